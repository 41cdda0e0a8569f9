#include "tests/support/FakeDesktop.h"
#include "ui/window/MainForm.h"
#include "ui/notify/Balloon.h"
#include "ui/notify/Notifications.h"
#include "ui/tasks/TaskList.h"
#include "ui/notify/Notifications.h"
#include "document/FileBackup.h"
#include "document/XmlPrecheck.h"
#include "document/document.h"
#include "document/XmlFields.h"
#include "document/XmlIterator.h"
#include "grid/GridCell.h"
#include "grid/StringGridEx.h"

#include "ui_Page_DaneWnioskodawcy.h"
#include "ui_Page_JednoZadanie.h"
#include "ui_Page_Zadania.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <functional>

namespace {

// What the user can see of a window, one line per item: the title, the
// status bar, the actions, the page shown, the navigator, the notifications
// and each named control of the page shown, or of every page (its text, its
// state, a grid's texts and column widths; a hidden control only as such).
enum class Controls { OfThePageShown, OfEveryPage };
QStringList visibleState(TMain &window, Controls controls)
{
    window.ApplicationEventsIdle();
    QStringList state{QStringLiteral("title: ") + window.windowTitle(),
                      QStringLiteral("status bar: ") + window.statusPanelText(0) + QStringLiteral(" | ")
                          + window.statusPanelText(1),
                      QStringLiteral("page: %1").arg(window.mainNotebook()->currentIndex()),
                      QStringLiteral("notifications: %1").arg(window.notifications().notes().size())};
    for (const QString &name : window.actionNames()) {
        const QAction *a = window.action(name);
        state << QStringLiteral("action %1: %2%3")
                     .arg(name, a->isEnabled() ? "on" : "off", a->isChecked() ? ", checked" : "");
    }
    for (QTreeWidgetItemIterator it(window.navigator()); *it; ++it)
        state << QStringLiteral("node: ") + (*it)->text(0);
    const auto flag = [](bool on, const char *name) {
        return on ? QStringLiteral(", ") + QLatin1String(name) : QString();
    };
    QWidget *pages = controls == Controls::OfEveryPage ? window.mainNotebook() : window.mainNotebook()->currentWidget();
    for (QWidget *w : pages->findChildren<QWidget *>()) {
        // The parts of a combo box and of a tab bar are Qt's own.
        if (w->objectName().isEmpty() || qobject_cast<QComboBox *>(w->parentWidget())
            || qobject_cast<QTabBar *>(w->parentWidget()))
            continue;
        QString value;
        if (w->isHidden())
            value = QStringLiteral("hidden");
        else if (auto *label = qobject_cast<QLabel *>(w))
            value = label->text();
        else if (auto *line = qobject_cast<QLineEdit *>(w))
            value = line->text();
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
            value = memo->toPlainText();
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            value = QStringLiteral("%1 of %2").arg(combo->currentText()).arg(combo->count());
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            value = button->text() + flag(button->isChecked(), "checked");
        else if (auto *bar = qobject_cast<QProgressBar *>(w))
            value = QString::number(bar->value());
        else if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i))
                    value += tabs->tabText(i) + QStringLiteral("; ");
        } else if (auto *grid = qobject_cast<StringGrid *>(w)) {
            value = QStringLiteral("%1 x %2 from %3, at %4")
                        .arg(grid->ColCount())
                        .arg(grid->RowCount())
                        .arg(grid->LeftCol())
                        .arg(grid->Row());
            for (int col = 0; col < grid->ColCount(); ++col)
                value += QStringLiteral(", column %1 wide").arg(grid->ColWidths(col));
            for (int row = 0; row < grid->RowCount(); ++row)
                for (int col = 0; col < grid->ColCount(); ++col)
                    value += QStringLiteral(" [%1]").arg(grid->Cells(col, row));
        } else
            continue;
        state << w->objectName() + QStringLiteral(": ") + value + flag(!w->isEnabled(), "disabled");
    }
    return state;
}

// The lines of one state that the other lacks, each marked with the state
// it stands in.
QStringList differences(const QStringList &expected, const QStringList &actual)
{
    QStringList out;
    for (const QString &line : expected)
        if (!actual.contains(line))
            out << QStringLiteral("expected: ") + line;
    for (const QString &line : actual)
        if (!expected.contains(line))
            out << QStringLiteral("  actual: ") + line;
    return out;
}

class FileActionsTest : public ::testing::Test
{
protected:
    // As in the running program, the idle update has set the actions'
    // enabled state before the user can reach them.
    void trigger(const char *name)
    {
        main->ApplicationEventsIdle();
        main->action(QString::fromLatin1(name))->trigger();
    }
    QStringList topLevelNodes() const
    {
        QStringList out;
        for (int i = 0; i < main->navigator()->topLevelItemCount(); ++i)
            out << main->navigator()->topLevelItem(i)->text(0);
        return out;
    }
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    FakeDesktop fake;
    std::unique_ptr<TMain> main = std::make_unique<TMain>(fake.desktop);
};

} // namespace

TEST_F(FileActionsTest, NewBuildsTheNavigatorAndShowsTheFirstPage)
{
    trigger("NewWniosek");
    ASSERT_TRUE(main->hasDocument());
    EXPECT_TRUE(fake.messages.shown.isEmpty());
    EXPECT_EQ(topLevelNodes(), (QStringList{"Wniosek", "Załączniki", "Weryfikacja Wniosku"}));
    EXPECT_GT(main->navigator()->topLevelItem(1)->childCount(), 0); // the attachments
    EXPECT_EQ(main->mainNotebook()->currentIndex(), TMain::PageWstep);
    main->ApplicationEventsIdle();
    EXPECT_EQ(main->windowTitle(), QStringLiteral("TALMO - Formulant RVX - [Nowy Wniosek]"));
    EXPECT_TRUE(main->action(QStringLiteral("SaveWniosek"))->isEnabled());
}

TEST_F(FileActionsTest, SaveAsksForANameThenSaysSaved)
{
    trigger("NewWniosek");
    fake.files.saveAnswers = {QString()}; // cancel: silent, nothing written
    trigger("SaveWniosek");
    EXPECT_EQ(fake.files.saveAsked, 1);
    EXPECT_TRUE(fake.messages.shown.isEmpty());
    EXPECT_EQ(fake.files.lastRequest.filter, QStringLiteral("Wniosek RVX (*.rvx)"));
    EXPECT_EQ(fake.files.lastRequest.initialName, QStringLiteral("Wniosek"));

    fake.files.saveAnswers = {path("abc.rvx")};
    trigger("SaveWniosek");
    EXPECT_TRUE(QFile::exists(path("abc.rvx")));
    EXPECT_EQ(fake.messages.texts(), QStringList{"Dokument zapisany!"});
    main->ApplicationEventsIdle();
    EXPECT_EQ(main->windowTitle(), QStringLiteral("TALMO - Formulant RVX - [abc.rvx]"));

    // With a name, Save asks nothing more; Save As writes under the new name.
    trigger("SaveWniosek");
    EXPECT_EQ(fake.files.saveAsked, 2);
    EXPECT_TRUE(QFile::exists(path("abc.bak")));
    fake.files.saveAnswers = {path("other.rvx")};
    trigger("SaveWnisekAs");
    EXPECT_TRUE(QFile::exists(path("other.rvx")));
    EXPECT_EQ(fake.messages.shown.size(), 2); // Save As says nothing
    EXPECT_EQ(main->documentFileName(), path("other.rvx"));
}

// A Save As that fails (here the chosen folder is a file, which stops the
// superuser too) keeps the name the application had: the title, the next
// Ctrl+S and the save on closing all use it.
TEST_F(FileActionsTest, FailedSaveAsKeepsTheOldName)
{
    QFile notAFolder(path("plik"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    const QString failing = path("plik") + QStringLiteral("/wniosek.rvx");

    // Unsaved: the failed name is dropped and Ctrl+S asks for a name again.
    main->show();
    trigger("NewWniosek");
    fake.files.saveAnswers = {failing};
    trigger("SaveWnisekAs");
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_EQ(fake.messages.shown[0].kind, MessageKind::Error);
    EXPECT_TRUE(main->documentFileName().isEmpty());
    main->ApplicationEventsIdle();
    EXPECT_EQ(main->windowTitle(), QStringLiteral("TALMO - Formulant RVX - [Nowy Wniosek]"));
    fake.files.saveAnswers = {path("a.rvx")};
    trigger("SaveWniosek");
    EXPECT_EQ(fake.files.saveAsked, 2);
    EXPECT_EQ(fake.messages.shown.back().text, QStringLiteral("Dokument zapisany!"));

    // Saved: the application stays under its name.
    fake.messages.shown.clear();
    fake.files.saveAnswers = {failing};
    trigger("SaveWnisekAs");
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_EQ(fake.messages.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(main->documentFileName(), path("a.rvx"));
    main->ApplicationEventsIdle();
    EXPECT_EQ(main->windowTitle(), QStringLiteral("TALMO - Formulant RVX - [a.rvx]"));
    QFile::remove(path("a.rvx"));
    trigger("SaveWniosek");
    EXPECT_EQ(fake.files.saveAsked, 3); // no dialog: it has a name
    EXPECT_EQ(fake.messages.shown.back().text, QStringLiteral("Dokument zapisany!"));
    EXPECT_TRUE(QFile::exists(path("a.rvx")));
    QFile::remove(path("a.rvx"));
    fake.messages.answers = {MessageButton::Yes};
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(QFile::exists(path("a.rvx")));
}

// The question about an application printed before and changed since is
// asked before the file is written: while it is open, and after "Anuluj",
// the window's title keeps the name the application has; the new name
// shows once the file is written under it.
TEST_F(FileActionsTest, SaveAsTakesTheNewNameOnlyOnceWritten)
{
    main->show();
    trigger("NewWniosek");
    fake.files.saveAnswers = {path("a.rvx")};
    trigger("SaveWniosek");
    SetNodeValue(GetNodeById(main->document()->Xml(), QStringLiteral("printout_crc")), QStringLiteral("0BADF00D"));

    const QString titleA = QStringLiteral("TALMO - Formulant RVX - [a.rvx]");
    QStringList titlesDuringQuestion;
    fake.messages.whileShown = [&] {
        // The question's own event loop runs the idle update.
        main->ApplicationEventsIdle();
        titlesDuringQuestion << main->windowTitle();
    };
    for (const MessageButton answer : {MessageButton::Cancel, MessageButton::Yes}) {
        fake.messages.shown.clear();
        fake.messages.answers = {answer};
        fake.files.saveAnswers = {path("b.rvx")};
        trigger("SaveWnisekAs");
        ASSERT_EQ(fake.messages.shown.size(), 1);
        EXPECT_TRUE(fake.messages.shown[0].text.startsWith(QStringLiteral("Plik Wniosku został już wydrukowany")));
        main->ApplicationEventsIdle();
        if (answer == MessageButton::Cancel) {
            EXPECT_FALSE(QFile::exists(path("b.rvx")));
            EXPECT_EQ(main->documentFileName(), path("a.rvx"));
            EXPECT_EQ(main->windowTitle(), titleA);
        } else {
            EXPECT_TRUE(QFile::exists(path("b.rvx")));
            EXPECT_EQ(main->documentFileName(), path("b.rvx"));
            EXPECT_EQ(main->windowTitle(), QStringLiteral("TALMO - Formulant RVX - [b.rvx]"));
        }
    }
    fake.messages.whileShown = nullptr;
    EXPECT_EQ(titlesDuringQuestion, (QStringList{titleA, titleA}));
}

// A save that would write a file larger than opening takes (the limit
// lowered here to the file the application was last saved as) is refused
// with the reason in an error box: the file and its backup stay as they
// were, what was typed stays in the window, and once shortened the
// application saves.
TEST_F(FileActionsTest, ASaveOpeningWouldRefuseIsRefusedAndKeepsTheFile)
{
    const std::unique_ptr<void, void (*)(void *)> restore(this, [](void *) { xml::SetDocumentLimitsForTests(nullptr); });
    main->show();
    trigger("NewWniosek");
    main->mainNotebook()->setCurrentIndex(TMain::PageDaneWnioskodawcy);
    auto *name = main->findChild<QLineEdit *>(QStringLiteral("A1_PelnaNazwa"));
    ASSERT_TRUE(name);
    QTest::keyClicks(name, "Fundacja");
    fake.files.saveAnswers = {path("wniosek.rvx")};
    trigger("SaveWniosek");
    trigger("SaveWniosek");
    QFile file(path("wniosek.rvx"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();
    QFile backupFile(BackupFileName(path("wniosek.rvx")));
    ASSERT_TRUE(backupFile.open(QIODevice::ReadOnly));
    const QByteArray backup = backupFile.readAll();
    backupFile.close();
    xml::DocumentLimits limits;
    limits.bytes = saved.size();
    xml::SetDocumentLimitsForTests(&limits);

    fake.messages.shown.clear();
    name->setFocus();
    QTest::keyClicks(name, " Pomocy");
    trigger("SaveWniosek");
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_EQ(fake.messages.shown[0].kind, MessageKind::Error);
    EXPECT_TRUE(fake.messages.shown[0].text.startsWith(
        QStringLiteral("Wniosek nie został zapisany: Plik wniosku miałby %1, o ").arg(xml::BytesText(saved.size() + 8))))
        << fake.messages.shown[0].text.toStdString();
    EXPECT_TRUE(fake.messages.shown[0].text.contains(
        QStringLiteral("więcej, niż program otwiera (%1).").arg(xml::BytesText(saved.size()))));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), saved);
    file.close();
    ASSERT_TRUE(backupFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(backupFile.readAll(), backup);
    backupFile.close();
    ASSERT_TRUE(main->hasDocument());
    EXPECT_EQ(name->text(), QStringLiteral("Fundacja Pomocy"));
    EXPECT_EQ(main->documentFileName(), path("wniosek.rvx"));

    name->setText(QStringLiteral("Fundacja"));
    trigger("SaveWniosek");
    EXPECT_EQ(fake.messages.shown.back().text, QStringLiteral("Dokument zapisany!"));
}

TEST_F(FileActionsTest, OpenAfterSaveReportsTheChecksum)
{
    trigger("NewWniosek");
    fake.files.saveAnswers = {path("a.rvx")};
    trigger("SaveWniosek");
    fake.messages.shown.clear();

    fake.messages.answers = {MessageButton::No}; // do not save the current one
    fake.files.openAnswers = {path("a.rvx")};
    trigger("OpenWniosek");
    ASSERT_TRUE(main->hasDocument());
    ASSERT_EQ(fake.messages.shown.size(), 2);
    EXPECT_EQ(fake.messages.shown[0].text,
              QStringLiteral("Aktualny Wniosek mógł nie zostać zapisany od czasu ostatniej modyfikacji.\r\nCzy chcesz go zapisać teraz?"));
    EXPECT_EQ(fake.messages.shown[0].buttons, MessageButton::Yes | MessageButton::No | MessageButton::Cancel);
    EXPECT_TRUE(fake.messages.shown[1].text.startsWith(QStringLiteral("Suma kontrolna poprawna!\r\n\r\n  [")));
    EXPECT_EQ(fake.messages.shown[1].kind, MessageKind::Information);
}

// Elements put back on opening are named as the window shows their fields:
// the field's caption and that of the part of the page it stands on, the id
// in brackets; a field of a task other than the one shown by the caption of
// the same field of the shown task.
TEST_F(FileActionsTest, RestoredFieldsAreNamedByTheirCaptions)
{
    trigger("NewWniosek");
    main->document()->AddJob();
    main->document()->AddJob();
    fake.files.saveAnswers = {path("a.rvx")};
    trigger("SaveWniosek");
    xml::Document file = LoadXmlFromFile(path("a.rvx"));
    for (const char *id : {"A1_Miejscowosc", "B12_2_NieDotyczy", "AZ2_Podpis"})
        GetNodeById(file, QString::fromLatin1(id)).remove();
    QFile out(path("a.rvx"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(file.toBytes());
    out.close();

    fake.messages.shown.clear();
    fake.messages.answers = {MessageButton::No};
    fake.files.openAnswers = {path("a.rvx")};
    trigger("OpenWniosek");
    ASSERT_TRUE(main->hasDocument());
    ASSERT_FALSE(fake.messages.shown.isEmpty());
    EXPECT_EQ(fake.messages.shown.back().kind, MessageKind::Warning);
    const QString notice = fake.messages.shown.back().text;
    EXPECT_TRUE(notice.startsWith(QStringLiteral(
        "W pliku wniosku brakowało elementów, które zawiera wzorzec wniosku (3):\r\n"
        "„Miejscowość” w części „Nazwa i adres Wnioskodawcy” (A1_Miejscowosc)\r\n"
        "„Nie dotyczy (Wnioskodawca nie jest podatnikiem podatku VAT)” w części „Oświadczenie” zadania 2 "
        "(B12_2_NieDotyczy)\r\n"
        "„Pieczątki imienne i podpisy osób uprawnionych do reprezentacji Wnioskodawcy (imiona i nazwiska)” w części "
        "„Oświadczenie o nieposiadaniu wymagalnych zobowiązań” (AZ2_Podpis)\r\n\r\n")))
        << notice.toStdString();
}

TEST_F(FileActionsTest, FailedOpenLeavesTheWindowAsAfterStartUp)
{
    QFile broken(path("broken.rvx"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<wniosek><nie");
    broken.close();

    fake.files.openAnswers = {path("broken.rvx")};
    trigger("OpenWniosek"); // no document: no question before the dialog
    EXPECT_FALSE(main->hasDocument());
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_EQ(fake.messages.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(main->navigator()->topLevelItemCount(), 0);
    EXPECT_EQ(main->mainNotebook()->currentIndex(), TMain::PageTalmoLogo);
    main->ApplicationEventsIdle();
    EXPECT_EQ(main->windowTitle(), QStringLiteral("TALMO - Formulant RVX - [brak dokumentu]"));

    fake.files.openAnswers = {path("missing.rvx")};
    trigger("OpenWniosek");
    EXPECT_FALSE(main->hasDocument());
    EXPECT_EQ(fake.messages.shown.size(), 2);

    trigger("NewWniosek");
    EXPECT_TRUE(main->hasDocument());
    EXPECT_EQ(main->navigator()->topLevelItemCount(), 3);
}

namespace {

// An application of one type with a task whose name and title are longer
// than the task list's columns, saved after a verification that failed.
void saveApplicationWithALongTask(TMain &window, FakeDesktop &desktop, const QString &file)
{
    window.ApplicationEventsIdle();
    desktop.messages.answers = {MessageButton::No}; // the application open before, if any, goes unsaved
    window.action(QStringLiteral("NewWniosek"))->trigger();
    desktop.messages.answers.clear();
    window.pages().pageZadania->RodzajProjektu2->click();
    window.ApplicationEventsIdle();
    window.pages().pageZadania->Zadania_Dodaj->click();
    window.pages().pageB->B1_NazwaZadania->setCurrentIndex(1);
    window.pages().pageB->B1_TytulZadania->setText(
        QStringLiteral("Warsztaty terapii zajęciowej dla dorosłych osób z niepełnosprawnością intelektualną i ich "
                       "opiekunów oraz wolontariuszy z całego powiatu"));
    window.document()->SyncXmlToGui();
    window.VerifyWniosek();
    ASSERT_EQ(window.verificationStatus(), 3);
    desktop.files.saveAnswers = {file};
    window.ApplicationEventsIdle();
    window.action(QStringLiteral("SaveWniosek"))->trigger();
    ASSERT_TRUE(QFile::exists(file));
    desktop.messages.shown.clear();
}

bool anyColumnWiderThan(const StringGrid *grid, const StringGrid *fresh)
{
    for (int col = 0; col < grid->ColCount(); ++col)
        if (grid->ColWidths(col) > fresh->ColWidths(col))
            return true;
    return false;
}

} // namespace

// Whatever the window held before, an open that fails leaves it as a window
// just started shows itself (the greeting in the status bar, the actions,
// no navigator, the logo), and New then shows it as New after start-up:
// empty pages, a task list of the widths it starts with.
TEST_F(FileActionsTest, AFailedOpenLeavesEverythingAsAfterStartUp)
{
    FakeDesktop freshFake;
    TMain fresh(freshFake.desktop);
    const QStringList startUp = visibleState(fresh, Controls::OfThePageShown);
    fresh.ApplicationEventsIdle();
    fresh.action(QStringLiteral("NewWniosek"))->trigger();
    const QStringList newAfterStartUp = visibleState(fresh, Controls::OfEveryPage);
    QFile broken(path("broken.rvx"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<wniosek><nie");
    broken.close();

    struct Case
    {
        const char *before;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"no application", [] {}},
        {"an opened application", [&] {
             ASSERT_NO_FATAL_FAILURE(saveApplicationWithALongTask(*main, fake, path("a.rvx")));
             fake.messages.answers = {MessageButton::No};
             fake.files.openAnswers = {path("a.rvx")};
             trigger("OpenWniosek");
             ASSERT_TRUE(main->hasDocument());
             main->ApplicationEventsIdle();
             ASSERT_TRUE(anyColumnWiderThan(main->pages().pageZadania->Zadania, fresh.pages().pageZadania->Zadania));
             main->VerifyWniosek();
             ASSERT_EQ(main->verificationStatus(), 3);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.before);
        ASSERT_NO_FATAL_FAILURE(c.prepare());
        const bool hadApplication = main->hasDocument();
        fake.messages.shown.clear();
        fake.messages.answers = {MessageButton::No};
        fake.files.openAnswers = {path("broken.rvx")};
        trigger("OpenWniosek");
        ASSERT_FALSE(main->hasDocument());
        EXPECT_EQ(fake.messages.shown.size(), hadApplication ? 2 : 1);
        EXPECT_EQ(fake.messages.shown.back().kind, MessageKind::Error);
        EXPECT_EQ(differences(startUp, visibleState(*main, Controls::OfThePageShown)), QStringList());
        trigger("NewWniosek");
        EXPECT_EQ(differences(newAfterStartUp, visibleState(*main, Controls::OfEveryPage)), QStringList());
    }
}

// After an application with tasks, New shows the window as New shows it in
// a window just started: the task list empty, at its first widths, with no
// scroll bar across.
TEST_F(FileActionsTest, NewAfterOpenShowsTheWindowAsNewAfterStartUp)
{
    FakeDesktop freshFake;
    TMain fresh(freshFake.desktop);
    ASSERT_NO_FATAL_FAILURE(saveApplicationWithALongTask(*main, fake, path("a.rvx")));
    fake.messages.answers = {MessageButton::No};
    fake.files.openAnswers = {path("a.rvx")};
    trigger("OpenWniosek");
    ASSERT_TRUE(main->hasDocument());

    // The task list laid out as the user sees it.
    StringGrid *tasks = main->pages().pageZadania->Zadania;
    main->show();
    const auto showTasks = [this] {
        main->mainNotebook()->setCurrentIndex(TMain::PageZadania);
        main->ApplicationEventsIdle();
        for (int round = 0; round < 3; ++round)
            QApplication::processEvents();
    };
    showTasks();
    ASSERT_TRUE(anyColumnWiderThan(tasks, fresh.pages().pageZadania->Zadania));
    ASSERT_TRUE(tasks->horizontalScrollBar()->isVisible());

    fake.messages.answers = {MessageButton::No};
    trigger("NewWniosek");
    showTasks();
    EXPECT_FALSE(tasks->horizontalScrollBar()->isVisible());
    fresh.ApplicationEventsIdle();
    fresh.action(QStringLiteral("NewWniosek"))->trigger();
    fresh.mainNotebook()->setCurrentIndex(TMain::PageZadania);
    EXPECT_EQ(differences(visibleState(fresh, Controls::OfEveryPage), visibleState(*main, Controls::OfEveryPage)),
              QStringList());
}

TEST_F(FileActionsTest, OpenCancelledInTheFileDialogKeepsEverything)
{
    trigger("NewWniosek");
    TDocument *before = main->document();
    auto *postal = main->findChild<QLineEdit *>(QStringLiteral("A1_KodPocztowy"));
    ASSERT_TRUE(postal);
    postal->setText(QStringLiteral("00-950"));
    main->mainNotebook()->setCurrentIndex(TMain::PageDaneWnioskodawcy);
    main->setVerificationStatus(3);
    const int nodes = main->navigator()->topLevelItemCount();

    fake.messages.answers = {MessageButton::No}; // do not save, then cancel the dialog
    trigger("OpenWniosek");
    EXPECT_EQ(fake.files.openAsked, 1);
    ASSERT_EQ(main->document(), before);
    EXPECT_EQ(postal->text(), QStringLiteral("00-950"));
    EXPECT_EQ(main->mainNotebook()->currentIndex(), TMain::PageDaneWnioskodawcy);
    EXPECT_EQ(main->verificationStatus(), 3);
    EXPECT_EQ(main->navigator()->topLevelItemCount(), nodes);
    main->ApplicationEventsIdle();
    EXPECT_EQ(main->windowTitle(), QStringLiteral("TALMO - Formulant RVX - [Nowy Wniosek]"));
    EXPECT_TRUE(main->action(QStringLiteral("SaveWniosek"))->isEnabled());
}

TEST_F(FileActionsTest, CancelInTheSaveQuestionKeepsTheDocument)
{
    trigger("NewWniosek");
    TDocument *before = main->document();
    fake.messages.answers = {MessageButton::Cancel};
    trigger("NewWniosek");
    EXPECT_EQ(main->document(), before);
    // Yes, then a cancelled save dialog: the whole action ends, document kept.
    fake.messages.answers = {MessageButton::Yes};
    fake.files.saveAnswers = {QString()};
    trigger("NewWniosek");
    EXPECT_EQ(main->document(), before);
    EXPECT_EQ(fake.messages.shown.size(), 2);
}

TEST_F(FileActionsTest, CloseQuestion)
{
    main->show();
    trigger("NewWniosek");
    fake.messages.answers = {MessageButton::Cancel};
    EXPECT_FALSE(main->close());
    EXPECT_EQ(fake.messages.shown.back().text,
              QStringLiteral("Wniosek mógł nie zostać zapisany od czasu ostatniej modyfikacji.\r\n"
                             "Czy chcesz go zapisać przed zamknięciem aplikacji?"));
    EXPECT_TRUE(main->hasDocument());

    fake.messages.answers = {MessageButton::Yes};
    fake.files.saveAnswers = {path("closing.rvx")};
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(QFile::exists(path("closing.rvx")));
}

TEST_F(FileActionsTest, CloseWithoutSaving)
{
    main->show();
    trigger("NewWniosek");
    fake.messages.answers = {MessageButton::No};
    EXPECT_TRUE(main->close());
    EXPECT_EQ(fake.files.saveAsked, 0);
}

TEST_F(FileActionsTest, BusyWindowRefusesNewOpenAndClose)
{
    main->show();
    trigger("NewWniosek");
    TDocument *before = main->document();
    {
        const TMain::BusyScope busy(*main);
        trigger("NewWniosek");
        trigger("OpenWniosek");
        EXPECT_FALSE(main->close());
        EXPECT_EQ(fake.sounds.beeps, 3);
        EXPECT_EQ(main->document(), before);
        EXPECT_EQ(fake.files.openAsked, 0);
        EXPECT_TRUE(fake.messages.shown.isEmpty());
    }
    // The scope over, the window takes New again: it asks about the open one.
    fake.messages.answers = {MessageButton::Cancel};
    trigger("NewWniosek");
    EXPECT_EQ(fake.messages.shown.size(), 1);
    EXPECT_EQ(fake.sounds.beeps, 3);
}

TEST_F(FileActionsTest, NewFillsTheCompetitionFields)
{
    trigger("NewWniosek");
    auto *number = main->findChild<QLineEdit *>(QStringLiteral("W_NumerKonkursu"));
    auto *date = main->findChild<QLineEdit *>(QStringLiteral("W_DataKonkursu"));
    ASSERT_TRUE(number && date);
    EXPECT_EQ(number->text(), QStringLiteral("5"));
    EXPECT_EQ(date->text(), QStringLiteral("2009-12-16"));
}

TEST_F(FileActionsTest, NotificationsLeadBackToTheirFieldAndTask)
{
    main->show();
    QApplication::setActiveWindow(main.get());
    trigger("NewWniosek");
    TDocument *doc = main->document();
    doc->AddJob();
    doc->AddJob();
    doc->SelectJob(0, true);
    // The title field of the first task, named for it.
    auto *title = main->findChild<QLineEdit *>(QStringLiteral("B1_1_TytulZadania"));
    ASSERT_TRUE(title);
    auto *note = main->notifications().notify(Severity::Error, QStringLiteral("Błąd weryfikacji!"),
                                   QStringLiteral("Pole nie może być puste."), title);
    doc->SelectJob(1, true);
    EXPECT_EQ(title->objectName(), QStringLiteral("B1_2_TytulZadania"));
    main->mainNotebook()->setCurrentIndex(TMain::PageWstep);

    note->click();
    EXPECT_EQ(doc->CurrentJob(), 0);
    EXPECT_EQ(title->objectName(), QStringLiteral("B1_1_TytulZadania"));
    EXPECT_EQ(main->mainNotebook()->currentIndex(), TMain::PageJednoZadanie);
    EXPECT_TRUE(title->hasFocus());

    // A field outside the tasks: its page, the task selection untouched.
    auto *postal = main->findChild<QLineEdit *>(QStringLiteral("A1_KodPocztowy"));
    ASSERT_TRUE(postal);
    doc->SelectJob(1, true);
    auto *second = main->notifications().notify(Severity::Warning, QString(), QStringLiteral("x"), postal);
    second->click();
    EXPECT_EQ(main->mainNotebook()->currentIndex(), TMain::PageDaneWnioskodawcy);
    EXPECT_EQ(doc->CurrentJob(), 1);
    EXPECT_TRUE(postal->hasFocus());
}

TEST_F(FileActionsTest, OpenSetsTheSupportTableUpAgain)
{
    TStringGridEx *grid = main->pages().pageA->A9_InfoOKorzystaniu;
    const QString caption = grid->Cells(0, 0);
    trigger("NewWniosek");
    fake.files.saveAnswers = {path("a.rvx")};
    trigger("SaveWniosek");
    // The file carries its own header texts and heights for the table.
    QFile file(path("a.rvx"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    xml::Document xml = xml::Document::parse(file.readAll());
    file.close();
    const xml::Node table = GetNodeById(xml, QStringLiteral("A9_InfoOKorzystaniu"));
    ASSERT_TRUE(table);
    TXmlterator th(table, imTagName, QString(), QStringLiteral("th"));
    ASSERT_FALSE(th.Eof());
    SetNodeValue(th.Current(), QStringLiteral("Zmieniony nagłówek"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xml.toBytes());
    file.close();

    fake.messages.answers = {MessageButton::No};
    fake.files.openAnswers = {path("a.rvx")};
    trigger("OpenWniosek");
    ASSERT_TRUE(main->hasDocument());
    EXPECT_EQ(grid->ColCount(), 7);
    EXPECT_EQ(grid->Cells(0, 0), caption);
    EXPECT_EQ(grid->height(), 450);
    EXPECT_EQ(grid->GetCell(3, grid->FixedRows())->Kind(), TCellKind::Cash);
}

// The window is ready before it builds the pages beyond the start page; an
// application opened then reaches every field, also on a page never shown,
// and a save takes what the field holds from there.
TEST_F(FileActionsTest, PagesBuiltOnFirstNeedLoadAndSaveEveryField)
{
    {
        FakeDesktop otherFake;
        TMain writer(otherFake.desktop);
        writer.ApplicationEventsIdle();
        writer.action(QStringLiteral("NewWniosek"))->trigger();
        auto *place = qobject_cast<QLineEdit *>(writer.FindComponentByName(QStringLiteral("AZ3_Miejscowosc")));
        ASSERT_NE(place, nullptr);
        place->setText(QStringLiteral("Kraków"));
        otherFake.files.saveAnswers = {path("a.rvx")};
        writer.ApplicationEventsIdle();
        writer.action(QStringLiteral("SaveWniosek"))->trigger();
        ASSERT_TRUE(QFile::exists(path("a.rvx")));
    }

    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    // The first paint and what it queued have run.
    for (int round = 0; round < 3; ++round)
        QApplication::processEvents();
    EXPECT_FALSE(main->pagesBuilt());

    fake.files.openAnswers = {path("a.rvx")};
    trigger("OpenWniosek");
    ASSERT_TRUE(main->hasDocument());
    ASSERT_TRUE(main->pagesBuilt());
    auto *place = qobject_cast<QLineEdit *>(main->FindComponentByName(QStringLiteral("AZ3_Miejscowosc")));
    ASSERT_NE(place, nullptr);
    EXPECT_NE(main->mainNotebook()->currentIndex(), TMain::PageZalacznik3);
    EXPECT_FALSE(place->isVisible());
    EXPECT_EQ(place->text(), QStringLiteral("Kraków"));

    place->setText(QStringLiteral("Gdańsk"));
    trigger("SaveWniosek");
    EXPECT_EQ(GetNodeValue(GetNodeById(LoadXmlFromFile(path("a.rvx")), QStringLiteral("AZ3_Miejscowosc"))),
              QStringLiteral("Gdańsk"));
}

// Before the first New or Open the pages are not built: the shortcuts of the
// start page, the idle update and closing the window neither build them nor
// reach a control, and say nothing; a cancelled Open leaves them unbuilt too.
TEST_F(FileActionsTest, ShortcutsAndClosingBeforeAnyApplicationLeaveThePagesUnbuilt)
{
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    for (int round = 0; round < 3; ++round)
        QApplication::processEvents();
    main->activateWindow();
    for (const QKeySequence &keys : {QKeySequence(QStringLiteral("Ctrl+S")), QKeySequence(QStringLiteral("Ctrl+P")),
                                    QKeySequence(QStringLiteral("Ctrl+N")), QKeySequence(QStringLiteral("Ctrl+A")),
                                    QKeySequence(QStringLiteral("Ctrl+Del"))}) {
        QTest::keySequence(main.get(), keys);
        main->ApplicationEventsIdle();
    }
    fake.files.openAnswers = {QString()};
    QTest::keySequence(main.get(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(fake.files.openAsked, 1);
    main->ApplicationEventsIdle();
    EXPECT_FALSE(main->hasDocument());
    EXPECT_FALSE(main->pagesBuilt());
    EXPECT_EQ(fake.files.saveAsked, 0);
    EXPECT_TRUE(fake.messages.shown.isEmpty());
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(fake.messages.shown.isEmpty());
    EXPECT_FALSE(main->pagesBuilt());
}
