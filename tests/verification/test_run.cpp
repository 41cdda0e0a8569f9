// The verification run in the real window: its progress, the status it
// leaves, what is refused while it goes on, the result list's filter and
// scrolling, the jump from an entry to its field, the status that printing
// requires and the offer to save and print.
#include "tests/print/ScriptedPrintDialog.h"
#include "tests/verification/VerificationFixture.h"

#include "document/Configuration.h"
#include "document/Guard.h"
#include "document/XmlFields.h"
#include "document/document.h"
#include "grid/StringGridEx.h"
#include "ui/notify/Notifications.h"
#include "ui/tasks/ProjectType.h"
#include "ui/tasks/TaskList.h"
#include "ui/verification/Verification.h"
#include "ui/verification/VerificationEntry.h"
#include "ui/window/Pages.h"

#include "ui_Page_Walidacja.h"
#include "ui_Page_Zadania.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace {

class RunTest : public VerificationTest
{
protected:
    Ui::Page_Walidacja &page() const { return *main->pages().pageWalidacja; }

    void showVerificationPage()
    {
        main->action(QStringLiteral("EditVerify"))->trigger();
        QApplication::setActiveWindow(main.get());
        QApplication::processEvents();
    }

    // Every item comes a screen's time after the one before: the window
    // repaints between any two.
    void everyItemRepaints()
    {
        main->verification().SetClock([now = qint64(0)]() mutable { return now += Verification::RepaintInterval; });
    }
    void TearDown() override { main->verification().SetClock(nullptr); }

    // The button, as the user clicks it: whatever goes wrong is told.
    void clickVerify() { page().WeryfikujSpeedButton->click(); }

    TWeryfikacjaElement *entryOf(const QString &label) const
    {
        for (TWeryfikacjaElement *e : listed())
            if (e->Text().contains(QLatin1Char('"') + label + QLatin1Char('"')) || e->Text().startsWith(label + QLatin1Char(':')))
                return e;
        ADD_FAILURE() << "no entry of " << label.toStdString();
        return nullptr;
    }

    QString printoutCrcInMemory() const
    {
        return GetNodeValue(GetNodeById(main->document()->Xml(), QStringLiteral("printout_crc")));
    }

    // The value a file holds for an id.
    static QString storedValue(const QString &fileName, const QString &id)
    {
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const xml::Document saved = xml::Document::parse(file.readAll());
        return GetNodeValue(GetNodeById(saved, id));
    }
};

// Records, whenever the progress bar paints during a run, where it stands
// and what the counters say.
class ProgressWatch : public QObject
{
public:
    struct Seen
    {
        int position;
        int all;
    };
    QList<Seen> seen;
    bool busyEachTime = true;

    ProgressWatch(TMain &main, Ui::Page_Walidacja &page) : m_main(main), m_page(page)
    {
        page.WeryfikacjaProgress->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_main.verificationStatus() == 1) {
            seen.append({m_page.WeryfikacjaProgress->value(), m_page.WerAllCount->text().toInt()});
            busyEachTime = busyEachTime && m_main.isBusy() && !m_page.WeryfikujSpeedButton->isEnabled()
                        && !m_main.navigator()->isEnabled()
                        && !m_main.findChild<QToolBar *>(QStringLiteral("ActionToolBar"))->isEnabled()
                        && !m_main.findChild<QMenuBar *>(QStringLiteral("ActionMainMenuBar"))->isEnabled()
                        && m_page.WeryfikacjaStatus->text() == QStringLiteral("Trwa weryfikacja...");
        }
        return false;
    }

private:
    TMain &m_main;
    Ui::Page_Walidacja &m_page;
};

// Message boxes that note the window's state at the moment they show.
class StateAtMessage : public FakeMessages
{
public:
    TMain *main = nullptr;
    QList<int> statuses;
    QList<bool> busy;
    MessageButton ask(MessageKind kind, const QString &text, MessageButtons buttons, MessageButton def) override
    {
        if (main) {
            statuses << main->verificationStatus();
            busy << main->isBusy();
        }
        return FakeMessages::ask(kind, text, buttons, def);
    }
};

} // namespace

TEST_F(RunTest, RunShowsItsProgressAndRepaintsBetweenItems)
{
    showVerificationPage();
    ProgressWatch watch(*main, page());
    everyItemRepaints();
    clickVerify();

    // An application without tasks: 60 steps, and 4 for the project
    // schedule of the configuration.
    EXPECT_EQ(page().WeryfikacjaProgress->maximum(), 64);
    EXPECT_EQ(page().WeryfikacjaProgress->value(), 64);
    // The bar was painted item after item, the counters growing with it.
    ASSERT_GE(watch.seen.size(), 30);
    for (qsizetype i = 1; i < watch.seen.size(); ++i) {
        EXPECT_GE(watch.seen[i].position, watch.seen[i - 1].position);
        EXPECT_GE(watch.seen[i].all, watch.seen[i - 1].all);
    }
    EXPECT_GT(watch.seen.last().position, watch.seen.first().position + 30);
    EXPECT_GT(watch.seen.last().all, watch.seen.first().all + 30);
    EXPECT_TRUE(watch.busyEachTime);

    // Afterwards all is as it was, and the result is told.
    EXPECT_FALSE(main->isBusy());
    EXPECT_TRUE(page().WeryfikujSpeedButton->isEnabled());
    EXPECT_TRUE(main->navigator()->isEnabled());
    EXPECT_EQ(main->updateCount(), 0);
    EXPECT_EQ(main->statusPanelText(1), QStringLiteral("Weryfikacja zakończona z błędami."));
}

TEST_F(RunTest, StatusTextsAndCounters)
{
    const struct
    {
        int status;
        const char *text;
    } statuses[] = {
        {0, "Wniosek nie został jeszcze zweryfikowany."},
        {1, "Trwa weryfikacja..."},
        {2, "Weryfikacja zakończona sukcesem."},
        {3, "Weryfikacja zakończona z błędami."},
        {7, "Nieznany kod statusu!"},
    };
    for (const auto &s : statuses) {
        main->setVerificationStatus(s.status);
        EXPECT_EQ(statusText(), QString::fromUtf8(s.text));
        EXPECT_EQ(main->statusPanelText(1), QString::fromUtf8(s.text));
        // Only errors can be singled out.
        EXPECT_EQ(page().WerShowOnlyErrors->isEnabled(), s.status == 3) << s.status;
    }
    main->setVerificationStatus(0);

    clickVerify();
    EXPECT_EQ(count("WerAllCount"), QStringLiteral("62"));
    // New empties the list and the counters.
    fake.messages.answers = {MessageButton::No};
    main->NewWniosekExecute();
    EXPECT_EQ(main->verificationStatus(), 0);
    EXPECT_TRUE(listed().isEmpty());
    for (const char *counter : {"WerAllCount", "WerOkCount", "WerErrCount"})
        EXPECT_EQ(count(counter), QStringLiteral("----"));
    EXPECT_EQ(page().WeryfikacjaProgress->value(), 0);
}

TEST_F(RunTest, NoRunWithoutDocument)
{
    // Open a file that is not there, not saving the new application: the
    // window is left without a document.
    fake.messages.answers = {MessageButton::No};
    fake.files.openAnswers = {QStringLiteral("/nonexistent/missing.rvx")};
    RunGuarded(*main->desktop().messages, [&] { main->OpenWniosekExecute(); });
    ASSERT_FALSE(main->hasDocument());
    fake.messages.shown.clear();
    clickVerify();
    EXPECT_EQ(fake.messages.texts(), QStringList{QStringLiteral("Brak Wniosku!")});
    EXPECT_EQ(main->verificationStatus(), 0);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(count("WerAllCount"), QStringLiteral("----"));
}

// A fault inside the checklist ends the run with the window as before it:
// not "being verified" (it could not close) by the time the fault is told.
TEST_F(RunTest, FaultInsideTheChecklistLeavesTheWindowUsable)
{
    StateAtMessage messages;
    FakeDesktop other;
    other.desktop.messages = &messages;
    TMain window(other.desktop);
    messages.main = &window;
    window.show();
    window.NewWniosekExecute();
    QWidget *field = qobject_cast<QWidget *>(window.FindComponentByName(QStringLiteral("A1_Gmina")));
    field->setObjectName(QStringLiteral("Gmina"));

    window.pages().pageWalidacja->WeryfikujSpeedButton->click();
    field->setObjectName(QStringLiteral("A1_Gmina"));

    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, MessageKind::Error);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("A1_Gmina")));
    EXPECT_EQ(messages.statuses, QList<int>{0});
    EXPECT_EQ(messages.busy, QList<bool>{false});
    EXPECT_TRUE(window.pages().pageWalidacja->WeryfikujSpeedButton->isEnabled());
    EXPECT_TRUE(window.navigator()->isEnabled());
    EXPECT_EQ(window.updateCount(), 0);
    messages.answers = {MessageButton::No}; // not saving it
    EXPECT_TRUE(window.close());
}

// While the checklist reads the application nothing changes or frees it,
// and neither entries nor notifications lead anywhere.
TEST_F(RunTest, EverythingWaitsWhileARunGoesOn)
{
    showVerificationPage();
    TDocument *document = main->document();
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("x.rvx"));
    fake.files.saveAnswers = {fileName, fileName};
    fake.files.openAnswers = {fileName};
    QWidget *postCode = control("A1_KodPocztowy");
    bool tried = false;
    int beepsDuringRun = 0;
    int pageDuringRun = -1;
    int taskDuringRun = -2;
    QTimer attempt;
    attempt.setInterval(0);
    QObject::connect(&attempt, &QTimer::timeout, [&] {
        if (tried || main->verificationStatus() != 1 || listed().size() < 3)
            return;
        tried = true;
        const int beeps = fake.sounds.beeps;
        for (const char *name : {"NewWniosek", "OpenWniosek", "SaveWniosek", "SaveWnisekAs", "EditVerify",
                                 "ExitApplication"})
            main->action(QString::fromLatin1(name))->trigger();
        main->NewWniosekExecute();
        main->OpenWniosekExecute();
        main->SaveWniosekExecute();
        main->SaveWnisekAsExecute();
        EXPECT_FALSE(main->close());
        listed().first()->ElementClick();
        main->notifications().notify(Severity::Information, QStringLiteral("Uwaga"), QStringLiteral("Kod"), postCode)->click();
        beepsDuringRun = fake.sounds.beeps - beeps;
        pageDuringRun = main->mainNotebook()->currentIndex();
        taskDuringRun = main->currentTaskIndex();
    });
    attempt.start();
    everyItemRepaints();
    clickVerify();
    attempt.stop();

    ASSERT_TRUE(tried);
    EXPECT_EQ(beepsDuringRun, 11); // six actions, four direct calls, closing
    EXPECT_EQ(pageDuringRun, TMain::PageWalidacja);
    EXPECT_EQ(taskDuringRun, -1);
    EXPECT_EQ(main->document(), document);
    EXPECT_EQ(fake.files.saveAsked, 0);
    EXPECT_EQ(fake.files.openAsked, 0);
    EXPECT_FALSE(QFile::exists(fileName));
    EXPECT_EQ(main->verificationStatus(), 3);
    EXPECT_TRUE(main->isVisible());
}

// The tasks and the project type stay as they are while a run reads them:
// their handlers refuse with the beep and leave the status to the run.
TEST_F(RunTest, TasksAndProjectTypeWaitWhileARunGoesOn)
{
    Ui::Page_Zadania &tasks = *main->pages().pageZadania;
    struct Phase
    {
        const char *what;
        int tasks; // added before the run
        std::function<void()> attempt;
        int beeps;
    };
    const Phase phases[] = {
        {"adding, removing and choosing a task", 2,
         [&] {
             tasks.Zadania_Dodaj->click();
             tasks.Zadania->SetRow(tasks.Zadania->FixedRows() + 1);
             fake.messages.answers = {MessageButton::Yes, MessageButton::Yes};
             tasks.Zadania_Usun->click();
             main->taskList().SelectJob(1);
         },
         3},
        {"another project type", 0, [&] { tasks.RodzajProjektu2->click(); }, 1},
    };
    for (const Phase &phase : phases) {
        fake.messages.answers = {MessageButton::No};
        main->NewWniosekExecute();
        chooseProjectType(1);
        for (int i = 0; i < phase.tasks; ++i)
            addTask();
        if (phase.tasks > 0)
            main->document()->SelectJob(0, true);
        showVerificationPage();
        const QString type = main->projectType().ProjectModeName;
        bool tried = false;
        int beeps = 0;
        QTimer attempt;
        attempt.setInterval(0);
        QObject::connect(&attempt, &QTimer::timeout, [&] {
            if (tried || main->verificationStatus() != 1 || listed().size() < 3)
                return;
            tried = true;
            const int before = fake.sounds.beeps;
            phase.attempt();
            beeps = fake.sounds.beeps - before;
        });
        attempt.start();
        everyItemRepaints();
        fake.messages.shown.clear();
        clickVerify();
        attempt.stop();

        ASSERT_TRUE(tried) << phase.what;
        EXPECT_EQ(beeps, phase.beeps) << phase.what;
        EXPECT_TRUE(fake.messages.shown.isEmpty()) << phase.what; // not even the question
        EXPECT_EQ(main->document()->JobCount(), phase.tasks) << phase.what;
        EXPECT_EQ(main->currentTaskIndex(), phase.tasks > 0 ? 0 : -1) << phase.what;
        EXPECT_EQ(main->projectType().ProjectModeName, type) << phase.what;
        EXPECT_TRUE(tasks.RodzajProjektu1->isChecked()) << phase.what;
        EXPECT_FALSE(tasks.RodzajProjektu2->isChecked()) << phase.what;
        EXPECT_EQ(main->verificationStatus(), 3) << phase.what;
    }
}

TEST_F(RunTest, OnlyErrorsKeepsTheCounters)
{
    clickVerify();
    ASSERT_EQ(main->verificationStatus(), 3);
    ASSERT_TRUE(page().WerShowOnlyErrors->isEnabled());
    page().WerShowOnlyErrors->click();
    QList<Entry> errors;
    for (const Entry &e : entries())
        EXPECT_EQ(e.kind, Severity::Error) << e.text.toStdString();
    EXPECT_EQ(listed().size(), 54);
    EXPECT_EQ(count("WerAllCount"), QStringLiteral("62"));
    EXPECT_EQ(count("WerOkCount"), QStringLiteral("8"));
    EXPECT_EQ(count("WerErrCount"), QStringLiteral("54"));
}

// "Pokaż tylko błędy" stays down while the list shows only the errors and
// warnings; released, it brings the correct entries back in their places.
// A new run starts with it up and the whole list.
TEST_F(RunTest, OnlyErrorsStaysDownWhileTheListIsFiltered)
{
    showVerificationPage();
    clickVerify();
    ASSERT_EQ(main->verificationStatus(), 3);
    QApplication::processEvents();
    const QList<Entry> all = entries();
    QToolButton *button = page().WerShowOnlyErrors;
    const auto shownInOrder = [this] {
        // Every entry listed is in sight on the list's widget, each below
        // the one before.
        int bottom = -1;
        for (TWeryfikacjaElement *e : listed()) {
            if (e->isHidden() || e->y() <= bottom)
                return false;
            bottom = e->geometry().bottom();
        }
        return true;
    };

    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(button->isChecked()) << "the button looks up while the list is filtered";
    EXPECT_EQ(listed().size(), 54);
    for (const Entry &e : entries())
        EXPECT_NE(e.kind, Severity::Information) << e.text.toStdString();
    EXPECT_TRUE(shownInOrder());
    EXPECT_EQ(count("WerOkCount"), QStringLiteral("8"));

    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(entries(), all);
    EXPECT_TRUE(shownInOrder());

    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(button->isChecked());
    clickVerify();
    QApplication::processEvents();
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(entries(), all);
    EXPECT_TRUE(shownInOrder());
}

TEST_F(RunTest, ListShowsItsTopAfterErrorsAndItsEndAfterSuccess)
{
    showVerificationPage();
    QScrollBar *bar = page().WerifikacjaScrollBox->verticalScrollBar();
    clickVerify();
    QApplication::processEvents();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);

    fillCorrectApplication();
    showVerificationPage();
    clickVerify();
    ASSERT_EQ(main->verificationStatus(), 2);
    QApplication::processEvents();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(RunTest, EntryLeadsToItsFieldAndTask)
{
    TDocument *document = main->document();
    document->AddJob();
    document->AddJob();
    document->SelectJob(1, true);
    showVerificationPage();
    clickVerify();
    ASSERT_EQ(main->verificationStatus(), 3);

    struct Case
    {
        const char *label;
        const char *control;
        int page;
    };
    const Case cases[] = {
        {"Adres Email", "A1_Email", TMain::PageDaneWnioskodawcy},
        {"Osoby uprawnione do reprezentowania Wnioskodawcy", "A2_Reprezentanci", TMain::PageDaneWnioskodawcy},
        {"Czy Wnioskodawca korzystał ze środków TALMO", "A9_CzyKorzystal", TMain::PageDaneWnioskodawcy},
        {"Lista rachunków", "AZ3_Rachunki", TMain::PageZalacznik3},
        {"Rodzaj Projektu", "RodzajProjektu", TMain::PageZadania},
    };
    for (const Case &c : cases) {
        document->SelectJob(0, true);
        main->mainNotebook()->setCurrentIndex(TMain::PageWalidacja);
        TWeryfikacjaElement *entry = entryOf(QString::fromUtf8(c.label));
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->TaskIndex(), 1);
        EXPECT_EQ(entry->Link(), QStringLiteral("Kliknij tutaj aby przejść do pola które musi byc poprawione."));
        EXPECT_EQ(entry->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(entry, Qt::LeftButton);
        EXPECT_EQ(main->mainNotebook()->currentIndex(), c.page) << c.label;
        EXPECT_EQ(main->currentTaskIndex(), 1) << c.label;
        EXPECT_EQ(QApplication::focusWidget(), control(c.control)) << c.label;
    }
    EXPECT_TRUE(fake.messages.shown.size() <= 1); // the run's own question at most
}

// An entry of a task that is gone leads to its field and leaves the
// selection as it is; so does one made while no task was selected.
TEST_F(RunTest, EntryOfATaskThatIsGone)
{
    TDocument *document = main->document();
    document->AddJob();
    document->AddJob();
    document->SelectJob(1, true);
    clickVerify();
    document->SelectJob(0, true);
    document->RemoveJob(1);
    ASSERT_EQ(document->JobCount(), 1);
    fake.messages.shown.clear();

    TWeryfikacjaElement *entry = entryOf(QStringLiteral("Gmina"));
    ASSERT_EQ(entry->TaskIndex(), 1);
    QApplication::setActiveWindow(main.get());
    QTest::mouseClick(entry, Qt::LeftButton);
    EXPECT_TRUE(fake.messages.shown.isEmpty());
    EXPECT_EQ(main->currentTaskIndex(), 0);
    EXPECT_EQ(main->mainNotebook()->currentIndex(), TMain::PageDaneWnioskodawcy);
    EXPECT_EQ(QApplication::focusWidget(), control("A1_Gmina"));

    // A notification of that task as well.
    QWidget *street = control("A1_Ulica");
    document->AddJob();
    document->SelectJob(1, true);
    TNotification *note = main->notifications().notify(Severity::Error, QStringLiteral("Błąd"), QStringLiteral("x"), street);
    document->SelectJob(0, true);
    document->RemoveJob(1);
    note->click();
    EXPECT_TRUE(fake.messages.shown.isEmpty());
    EXPECT_EQ(main->currentTaskIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), street);
}

TEST_F(RunTest, CorrectEntriesLeadNowhere)
{
    fillCorrectApplication();
    clickVerify();
    ASSERT_EQ(main->verificationStatus(), 2);
    main->mainNotebook()->setCurrentIndex(TMain::PageWalidacja);
    TWeryfikacjaElement *entry = listed().first();
    EXPECT_EQ(entry->Control(), nullptr);
    EXPECT_EQ(entry->Link(), QString());
    EXPECT_EQ(entry->Title(), QStringLiteral("Poprawna weryfikacja."));
    EXPECT_NE(entry->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(entry, Qt::LeftButton);
    EXPECT_EQ(main->mainNotebook()->currentIndex(), TMain::PageWalidacja);
}

// A final printout only after a run without errors; a trial one at any
// time but during a run.
TEST_F(RunTest, StatusDrivesPrinting)
{
    const QString notVerified = QStringLiteral(
        "Plik Wniosku nie został jeszcze zweryfikowany!\r\n\r\nAby możliwy był wydruk Wniosku, musi on najpierw "
        "przejść bezbłędnie procedurę Weryfikacji.\r\n\r\nCzy chcesz teraz przejść do Weryfikacji?");
    const QString withErrors = QStringLiteral(
        "Plik Wniosku nie został jeszcze poprawnie zweryfikowany!\r\n\r\nAby możliwy był wydruk Wniosku, musi on "
        "najpierw przejść bezbłędnie procedurę Weryfikacji!\r\n\r\nCzy chcesz teraz przejść do Weryfikacji?");
    const QString running = QStringLiteral(
        "Plik Wniosku jest właśnie weryfikowany!\r\nProszę poczekać z wydrukiem do końca Weryfikacji!");
    const struct
    {
        int status;
        bool final;
        MessageButton answer;
        bool allowed;
        QString message;
        MessageKind kind;
        bool toVerification;
    } cases[] = {
        {0, true, MessageButton::No, false, notVerified, MessageKind::Information, false},
        {0, true, MessageButton::Yes, false, notVerified, MessageKind::Information, true},
        {1, true, MessageButton::Ok, false, running, MessageKind::Error, false},
        {2, true, MessageButton::Ok, true, QString(), MessageKind::Plain, false},
        {3, true, MessageButton::No, false, withErrors, MessageKind::Warning, false},
        {3, true, MessageButton::Yes, false, withErrors, MessageKind::Warning, true},
        {0, false, MessageButton::Ok, true, QString(), MessageKind::Plain, false},
        {1, false, MessageButton::Ok, false, running, MessageKind::Error, false},
        {3, false, MessageButton::Ok, true, QString(), MessageKind::Plain, false},
    };
    for (const auto &c : cases) {
        main->mainNotebook()->setCurrentIndex(TMain::PageWstep);
        main->setVerificationStatus(c.status);
        fake.messages.shown.clear();
        fake.messages.answers = {c.answer};
        const bool allowed = main->verification().PrintoutAllowed(c.final);
        main->setVerificationStatus(0);
        EXPECT_EQ(allowed, c.allowed) << c.status << c.final;
        if (c.message.isEmpty()) {
            EXPECT_TRUE(fake.messages.shown.isEmpty()) << c.status << c.final;
        } else {
            ASSERT_EQ(fake.messages.shown.size(), 1);
            EXPECT_EQ(fake.messages.shown[0].text, c.message);
            EXPECT_EQ(fake.messages.shown[0].kind, c.kind);
        }
        EXPECT_EQ(main->mainNotebook()->currentIndex(), c.toVerification ? TMain::PageWalidacja : TMain::PageWstep)
            << c.status << c.final;
    }
}

namespace {

const QString kSaveAndPrint =
    QStringLiteral("Plik Wniosku został poprawnie zweryfikowany!\r\n\r\nCzy chcesz go teraz zapisać i wydrukować?");

} // namespace

// After a run without errors the file is saved without the checksum of an
// earlier printout, which the application in memory keeps, and then the
// final printout is asked for.
TEST_F(RunTest, SaveAndPrintAfterSuccess)
{
    fillCorrectApplication();
    SetNodeValue(GetNodeById(main->document()->Xml(), QStringLiteral("printout_crc")), QStringLiteral("0A1B2C3D"));
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("wniosek.rvx"));
    fake.files.saveAnswers = {fileName};
    fake.messages.answers = {MessageButton::Yes};
    // The print dialog that follows is cancelled: what counts here is the
    // checksum the printout starts from.
    ScriptedRunner runner;
    runner.confirm = false;
    const RunnerInUse inUse(runner);
    QAction *print = main->action(QStringLiteral("PrintWniosek"));
    QStringList printedWith;
    QObject::connect(print, &QAction::triggered, [&] { printedWith << printoutCrcInMemory(); });

    clickVerify();

    EXPECT_EQ(fake.messages.texts(), (QStringList{kSaveAndPrint, QStringLiteral("Dokument zapisany!")}));
    EXPECT_EQ(fake.messages.shown[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(fake.messages.shown[0].buttons, MessageButton::Yes | MessageButton::No);
    EXPECT_EQ(storedValue(fileName, QStringLiteral("printout_crc")), QString());
    EXPECT_EQ(printoutCrcInMemory(), QStringLiteral("0A1B2C3D"));
    EXPECT_EQ(printedWith, QStringList{QStringLiteral("0A1B2C3D")});
    EXPECT_EQ(main->verificationStatus(), 2);
}

// A final printout of an application without a file (or whose name is
// blanks only) asks to save it first: Cancel ends it, and so does a save
// whose file dialog is cancelled, silently; a save that writes the file goes
// on to the print dialog.
TEST_F(RunTest, TheSaveQuestionBeforeAFinalPrintout)
{
    const QString question = QStringLiteral(
        "Plik Wniosku nie został jeszcze zapisany!\r\n\r\nAby możliwy był wydruk Wniosku, musi on najpierw zostać "
        "zapisany na dysku.\r\nMa to na celu upewnienie się że plik Wniosku na dysku ma taką samą sumę kontrolną jak "
        "wydrukowany Wniosek.\r\nJeżeli suma kontrolna w pliku będzie różna od sumy kontrolnej na wydruku, Wniosek "
        "zostanie automatycznie odrzucony jako niespełniający wymogów!\r\n\r\nCzy chcesz teraz zapisać Wniosek?");
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("wniosek.rvx"));
    const struct
    {
        const char *what;
        QString fileName;
        MessageButton answer;
        QString chosen; // in the save dialog; empty: cancelled
        QStringList messages;
        int saveDialogs;
        int printDialogs;
    } cases[] = {
        {"cancelled", QString(), MessageButton::Cancel, QString(), {question}, 0, 0},
        {"blank name, cancelled", QStringLiteral("  "), MessageButton::Cancel, QString(), {question}, 0, 0},
        {"save dialog cancelled", QString(), MessageButton::Yes, QString(), {question}, 1, 0},
        {"saved", QString(), MessageButton::Yes, saved, {question, QStringLiteral("Dokument zapisany!")}, 1, 1},
    };
    ScriptedRunner runner;
    runner.confirm = false;
    int printDialogs = 0;
    runner.script = [&](QPrintDialog &) { ++printDialogs; };
    const RunnerInUse inUse(runner);
    for (const auto &c : cases) {
        fake.messages.answers = {MessageButton::No};
        main->NewWniosekExecute();
        if (!c.fileName.isEmpty()) {
            ASSERT_FALSE(main->document()->SaveAs(c.fileName));
        }
        main->setVerificationStatus(2);
        fake.messages.shown.clear();
        fake.messages.answers = {c.answer};
        fake.files.saveAnswers = {c.chosen};
        fake.files.saveAsked = 0;
        printDialogs = 0;
        QAction *print = main->action(QStringLiteral("PrintWniosek"));
        print->setEnabled(true);
        print->trigger();
        EXPECT_EQ(fake.messages.texts(), c.messages) << c.what;
        EXPECT_EQ(fake.files.saveAsked, c.saveDialogs) << c.what;
        EXPECT_EQ(printDialogs, c.printDialogs) << c.what;
        EXPECT_EQ(QFile::exists(saved), !c.chosen.isEmpty()) << c.what;
    }
}

// One error entry is enough for "with errors": no question to save and print.
TEST_F(RunTest, OneErrorEndsWithErrorsAndAsksNothing)
{
    const struct
    {
        const char *nip;
        int errors;
        int status;
        QStringList messages;
    } cases[] = {
        {"123 456 32 18", 0, 2, {kSaveAndPrint}},
        {"123 456 32 19", 1, 3, {}},
    };
    fillCorrectApplication();
    for (const auto &c : cases) {
        fill({{"A5_NIP", c.nip}});
        fake.messages.shown.clear();
        fake.messages.answers = {MessageButton::No};
        clickVerify();
        EXPECT_EQ(count("WerErrCount"), QString::number(c.errors)) << c.nip;
        EXPECT_EQ(main->verificationStatus(), c.status) << c.nip;
        EXPECT_EQ(fake.messages.texts(), c.messages) << c.nip;
    }
}

// The progress bar's length: 60 items of the application, per task 40 and
// 9 per period, 4 for the project schedule and 5 per task for the tasks'
// schedules where the competition uses them. The bar ends full.
TEST_F(RunTest, ProgressMaximumCountsTasksPeriodsAndSchedules)
{
    const struct
    {
        const char *useAZ4;
        const char *useBZ4;
        int tasks;
        int maximum;
    } cases[] = {
        {"Tak", "Nie", 0, 64},
        {"Tak", "Nie", 1, 113},        // 64 + 40 + 9
        {"Nie", "Tak", 2, 168},        // 60 + 2 × (40 + 9 + 5)
        {"Tak", "Tak", 3, 226},        // 64 + 3 × (40 + 9 + 5)
    };
    for (const auto &c : cases) {
        FreeConfiguration();
        ConfigItem(QStringLiteral("UseAZ4")).Value = QString::fromLatin1(c.useAZ4);
        ConfigItem(QStringLiteral("UseBZ4")).Value = QString::fromLatin1(c.useBZ4);
        fake.messages.answers = {MessageButton::No};
        main->NewWniosekExecute();
        chooseProjectType(2); // one period
        for (int i = 0; i < c.tasks; ++i)
            addTask();
        clickVerify();
        EXPECT_EQ(page().WeryfikacjaProgress->maximum(), c.maximum) << c.tasks << " tasks";
        EXPECT_EQ(page().WeryfikacjaProgress->value(), c.maximum) << c.tasks << " tasks";
    }
    FreeConfiguration();
}

// Whichever way the save ends, the application in memory keeps the
// checksum of its printout, and nothing is printed.
TEST_F(RunTest, SaveAndPrintThatEndsEarly)
{
    QTemporaryDir dir;
    const struct
    {
        const char *name;
        MessageButton answer;
        QString fileName;
        QStringList messages;
    } cases[] = {
        {"declined", MessageButton::No, QString(), {kSaveAndPrint}},
        {"dialog cancelled", MessageButton::Yes, QString(), {kSaveAndPrint}},
        {"save failed", MessageButton::Yes, dir.filePath(QStringLiteral("brak/wniosek.rvx")), {kSaveAndPrint}},
    };
    fillCorrectApplication();
    QAction *print = main->action(QStringLiteral("PrintWniosek"));
    int printed = 0;
    QObject::connect(print, &QAction::triggered, [&] { ++printed; });
    for (const auto &c : cases) {
        SetNodeValue(GetNodeById(main->document()->Xml(), QStringLiteral("printout_crc")), QStringLiteral("0A1B2C3D"));
        fake.messages.shown.clear();
        fake.messages.answers = {c.answer};
        fake.files.saveAnswers = {c.fileName};
        print->setEnabled(true);
        clickVerify();
        QStringList texts = fake.messages.texts();
        if (QByteArray(c.name) == "save failed") {
            ASSERT_EQ(texts.size(), 2) << c.name;
            EXPECT_EQ(fake.messages.shown[1].kind, MessageKind::Error);
            texts.removeLast();
        }
        EXPECT_EQ(texts, c.messages) << c.name;
        EXPECT_EQ(printoutCrcInMemory(), QStringLiteral("0A1B2C3D")) << c.name;
        EXPECT_EQ(printed, 0) << c.name;
        EXPECT_EQ(main->verificationStatus(), 2) << c.name;
    }
}
