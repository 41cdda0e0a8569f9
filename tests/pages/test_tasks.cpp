// The project type and the tasks, driven through the real window: the
// layout each type gives the window, the refusal to change it once tasks
// exist, adding, removing and opening tasks, the task types with their
// descriptions and sub-tasks, and a file with all of it saved and opened.
#include "document/Configuration.h"
#include "document/XmlFields.h"
#include "document/document.h"
#include "grid/StringGrid.h"
#include "grid/StringGridEx.h"
#include "tests/support/DamagedTables.h"
#include "tests/support/FakeDesktop.h"
#include "ui/tasks/ProjectType.h"
#include "ui/tasks/TaskList.h"
#include "ui/verification/Verification.h"
#include "ui/window/MainForm.h"

#include "ui_Page_JednoZadanie.h"
#include "ui_Page_Walidacja.h"
#include "ui_Page_Zadania.h"
#include "ui_Page_Zalacznik4A.h"
#include "ui_Page_Zalacznik4B.h"
#include "ui_Page_Zalacznik5.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>

namespace {

// Compared with projectType().ProjectModeName and with the stored RodzajProjektu value, so these
// texts must match the configuration's type names letter for letter.
const QString kMultiYear = QStringLiteral("Projekt wieloletni");
const QString kOneYear = QStringLiteral("Projekt jednoroczny");
// Placeholder shown in the list, the captions and the removal questions for a task whose name is
// empty; kTitleNotEntered plays the same part for the title.
const QString kNameNotChosen = QStringLiteral("<Nazwa zadania jeszcze nie wybrana>");
const QString kTitleNotEntered = QStringLiteral("<Tytuł zadania jeszcze nie został wprowadzony>");
// The only message expected when a click on another project type is refused while tasks exist.
const QString kRefusal = QStringLiteral("Zmiana rodzaju projektu nie jest możliwa jesli rozpoczęto już edycję zadań!");
// Task names as the name combo lists them; the number before ")" is the 1-based position, so
// kType5 is index 4, kType6 index 5 and kType12 index 11.
const QString kType5 = QStringLiteral("5) Prowadzenie grupowych i indywidualnych zajęć, które...");
const QString kType6 = QStringLiteral("6) Organizowanie i prowadzenie zintegrowanych działań...");
const QString kType12 = QStringLiteral("12) Opracowywanie lub wydawanie publikacji i wydawnictw");

// Each test gets a fresh TMain built on the fake desktop, which answers the message boxes and file
// dialogs from queued answers and records what was shown.
class TasksTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The window goes first, while the configuration it was built with still exists; only then
        // is the configuration freed, so the next test's window reads it again.
        main.reset();
        FreeConfiguration(); // a test may have put another configuration in place
    }

    // The window as the user sees it, on the page of the tasks.
    void showWindow()
    {
        // The window must be shown and active for focus checks such as hasFocus() and for double
        // clicks on the grid to land.
        main->show();
        QApplication::setActiveWindow(main.get());
        main->mainNotebook()->setCurrentIndex(TMain::PageZadania);
        // Lets the show and the page switch take effect before a test starts clicking.
        QApplication::processEvents();
    }

    // Picks the type by clicking its radio button, so the same handler runs as for a user, then
    // refreshes the enabled states.
    void newApplicationOfType(QRadioButton *button)
    {
        main->NewWniosekExecute();
        ASSERT_TRUE(main->document());
        button->click();
        idle();
    }

    void addTask()
    {
        // Zadania_Dodaj's enabled state is refreshed by the idle handler, so it runs first;
        // clicking a disabled button would silently add nothing, hence the assertion.
        idle();
        ASSERT_TRUE(tasksPage().Zadania_Dodaj->isEnabled());
        tasksPage().Zadania_Dodaj->click();
    }

    // Runs the window's idle handler, which updates enabled states and captions; tests call it
    // wherever they check those.
    void idle() { main->ApplicationEventsIdle(); }

    // Removes the task of the list's row (1-based, as the list numbers its
    // tasks) with these answers to the questions.
    void removeTask(int number, std::deque<MessageButton> answers)
    {
        idle();
        // The grid's row is the header rows plus the 1-based number minus one: with one fixed row,
        // task 2 sits in grid row 2.
        tasksPage().Zadania->SetRow(tasksPage().Zadania->FixedRows() + number - 1);
        // Queued before the click; the fake answers the questions in order, one answer per
        // question.
        fake.messages.answers = std::move(answers);
        ASSERT_TRUE(tasksPage().Zadania_Usun->isEnabled());
        tasksPage().Zadania_Usun->click();
    }

    // Leaves the field the way Tab leaves it.
    static void leave(QWidget *field)
    {
        // A focus-out event is sent directly instead of moving the focus, so the field commits its
        // value even when it never held real focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }

    void doubleClickRow(int row)
    {
        StringGrid *tasks = tasksPage().Zadania;
        // Column 1 holds the task name; an empty rectangle means the row has no cell on screen,
        // and a click there would hit nothing.
        const QRect cell = tasks->CellRect(1, row);
        ASSERT_FALSE(cell.isEmpty()) << row;
        // The click goes to the viewport, in viewport coordinates, at the centre of the cell.
        QTest::mouseDClick(tasks->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    QString selectedNode() const
    {
        // Empty text when the navigator has no current item, so a comparison fails with a value
        // instead of a null dereference.
        const QTreeWidgetItem *item = main->navigator()->currentItem();
        return item ? item->text(0) : QString();
    }

    QString storedValue(const QString &id) const
    {
        // Reads from the document's XML by id; callers run SyncXmlToGui first where the XML must
        // hold what the window shows.
        return GetNodeValue(GetNodeById(main->document()->Xml(), id));
    }

    Ui::Page_Zadania &tasksPage() const { return *main->pages().pageZadania; }
    Ui::Page_JednoZadanie &taskPage() const { return *main->pages().pageB; }
    QRadioButton *multiYear() const { return tasksPage().RodzajProjektu1; }
    QRadioButton *oneYear() const { return tasksPage().RodzajProjektu2; }
    QComboBox *taskName() const { return taskPage().B1_NazwaZadania; }
    QLineEdit *taskTitle() const { return taskPage().B1_TytulZadania; }
    // The three sub-task boxes in their on-page order, which ticks() and subTasksShown() keep.
    std::array<QCheckBox *, 3> subTasks() const
    {
        return {taskPage().B1_NazwaZadania_Podzadanie1, taskPage().B1_NazwaZadania_Podzadanie2,
                taskPage().B1_NazwaZadania_Podzadanie3};
    }
    QList<bool> ticks() const
    {
        QList<bool> out;
        for (QCheckBox *box : subTasks())
            out << box->isChecked();
        return out;
    }
    QList<bool> subTasksShown() const
    {
        QList<bool> out;
        // isHidden rather than isVisible, so the answer does not depend on whether the window
        // itself is shown; several tests never show it.
        for (QCheckBox *box : subTasks())
            out << !box->isHidden();
        return out;
    }
    static QStringList items(const QComboBox *combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }
    // Only tabs left visible by the project type count; the tab widget keeps the hidden ones in
    // its count.
    static QStringList shownTabs(const QTabWidget *tabs)
    {
        QStringList out;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i))
                out << tabs->tabText(i);
        return out;
    }
    // Columns 0 to 2: the task's number text, its name and its title.
    QStringList gridRow(int row) const
    {
        StringGrid *tasks = tasksPage().Zadania;
        return {tasks->Cells(0, row), tasks->Cells(1, row), tasks->Cells(2, row)};
    }

    // Declared before main, so the fake is built first and destroyed last; the window is built on
    // fake.desktop.
    FakeDesktop fake;
    std::unique_ptr<TMain> main = std::make_unique<TMain>(fake.desktop);
};

// --- project type -----------------------------------------------------------------

struct TypeLayout
{
    // The radio button's object name, looked up with findChild.
    const char *button;
    QString name;
    QString suffix;
    int skippedPeriods;
    QString selectorLabel;
    QStringList periods;
    QStringList tabs;
    QStringList targets;
    // The schedule's total column count, its two leading name columns included.
    int scheduleColumns;
    QStringList years;   // row 0 from column 2 on
    QList<qint64> blocks; // the numbers of row 0 from column 2 on
    QStringList months;  // row 1 from column 2 on
    QString scheduleDescription;
    QString budgetDescription;
    QString budgetPeriod;
};

// Builds a list of count copies; a count of zero gives an empty list.
QStringList repeated(const QString &text, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << text;
    return out;
}

QList<qint64> repeatedNumber(qint64 number, int count)
{
    QList<qint64> out;
    for (int i = 0; i < count; ++i)
        out << number;
    return out;
}

// Month headings; a type's schedule shows them once per month column.
const QStringList kTwelveMonths = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
const QString kTarget1 = QStringLiteral("1) Wejście osób niepełnosprawnych (beneficjentów projektu) na rynek pracy");
const QString kTarget2 = QStringLiteral("2) Zwiększenie samodzielności osób niepełnosprawnych (beneficjentów projektu)");

const TypeLayout kMultiYearLayout{
    "RodzajProjektu1",
    QStringLiteral("Projekt wieloletni"),
    QStringLiteral("WieleLat"),
    1,
    QStringLiteral("Zadanie może obejmować od dwóch do trzech okresów, o przedziałach czasowych:\n"
                   "  1) od dnia 1 stycznia 2010 roku do dnia 31 marca 2011 roku,\n"
                   "  2) od dnia 1 kwietnia 2011 roku do dnia 31 marca 2012 roku,\n"
                   "  3) od dnia 1 kwietnia 2012 roku do dnia 31 marca 2013 roku,\n"
                   "\n"
                   "Na ile okresów to zadanie zostało zaplanowane:"),
    {QStringLiteral("2 okresy, łącznie od dnia 1 stycznia 2010 roku do dnia 31 marca 2012 roku"),
     QStringLiteral("3 okresy, łącznie od dnia 1 stycznia 2010 roku do dnia 31 marca 2013 roku")},
    {QStringLiteral("Okres od 1 stycznia 2010 roku do dnia 31 marca 2011 roku"),
     QStringLiteral("Okres od 1 kwietnia 2011 roku do dnia 31 marca 2012 roku"),
     QStringLiteral("Okres od 1 kwietnia 2012 roku do dnia 31 marca 2013 roku")},
    {kTarget1, kTarget2},
    17,
    repeated(QStringLiteral("2010"), 12) + repeated(QStringLiteral("2011"), 3),
    repeatedNumber(2014, 12) + repeatedNumber(14017, 3),
    kTwelveMonths + QStringList{"I", "II", "III"},
    QStringLiteral("Harmonogram dla okresu od 1 stycznia 2010 roku do dnia 31 marca 2011 roku."),
    QStringLiteral("Budżet dla okresu od 1 stycznia 2010 roku do dnia 31 marca 2011 roku."),
    QStringLiteral("okresie od 2010-01-01 do 2011-03-31"),
};

// Twelve month columns under 2010, so 2 + 12 = 14 columns, and five targets instead of the
// multi-year type's two.
const TypeLayout kOneYearLayout{
    "RodzajProjektu2",
    QStringLiteral("Projekt jednoroczny"),
    QStringLiteral("JedenRok"),
    0,
    QStringLiteral("Projekt roczny obejmuje okres od dnia 1 stycznia do dnia 31 grudnia.\nRok:"),
    {QStringLiteral("Rok 2010")},
    {QStringLiteral("Rok 2010")},
    {kTarget1, kTarget2, QStringLiteral("3) Rozwijanie form integracji społecznej osób niepełnosprawnych"),
     QStringLiteral("4) Poprawa jakości funkcjonowania otoczenia osób niepełnosprawnych"),
     QStringLiteral("5) Upowszechnianie pozytywnych postaw społecznych wobec osób niepełnosprawnych i wiedzy "
                    "dotyczącej niepełnosprawności")},
    14,
    repeated(QStringLiteral("2010"), 12),
    repeatedNumber(2014, 12),
    kTwelveMonths,
    QStringLiteral("Harmonogram dla roku 2010."),
    QStringLiteral("Budżet dla roku 2010."),
    QStringLiteral("roku 2010"),
};

} // namespace

TEST_F(TasksTest, EachProjectTypeLaysTheWindowOutAsTheConfigurationGivesIt)
{
    main->NewWniosekExecute();
    // The budget grids get their rows and columns with the task budget;
    // here they have the headings' cells already.
    main->pages().pageBZ5->BZ5_Grid->SetColCount(9);
    main->pages().pageBZ5->BZ5_GridSmall->SetRowCount(2);
    const Ui::Page_JednoZadanie &b = taskPage();
    StringGrid *schedule = main->pages().pageAZ4->AZ4_Grid;
    // Back and forth: each type replaces what the other one laid out.
    for (const TypeLayout *layout : {&kMultiYearLayout, &kOneYearLayout, &kMultiYearLayout}) {
        SCOPED_TRACE(layout->name.toStdString());
        // The button is found by the name in the layout, so the loop needs no code per type.
        auto *button = main->findChild<QRadioButton *>(QString::fromLatin1(layout->button));
        ASSERT_TRUE(button);
        button->click();
        // Read again after each click, since the click sets the type in force.
        const ProjectType &type = main->projectType();
        EXPECT_EQ(type.ProjectModeName, layout->name);
        EXPECT_EQ(type.IdSuffix, layout->suffix);
        EXPECT_EQ(type.SkipPeriodesCount, layout->skippedPeriods);
        // AZ4MonthCount equals the number of month columns: 15 for the multi-year type, 12 for the
        // one-year one.
        EXPECT_EQ(type.AZ4MonthCount, layout->months.size());

        EXPECT_EQ(b.B1_IleLat_Label->text(), layout->selectorLabel);
        EXPECT_EQ(items(b.B1_IleLat), layout->periods);
        EXPECT_EQ(shownTabs(b.B3_PageControl), layout->tabs);
        EXPECT_EQ(shownTabs(b.B9_PageControl), layout->tabs);
        EXPECT_EQ(items(b.B1_CelZadania), layout->targets);

        EXPECT_EQ(main->pages().pageAZ4->AZ4_DescriptionLabel->text(), layout->scheduleDescription);
        ASSERT_EQ(schedule->ColCount(), layout->scheduleColumns);
        QStringList years, months;
        QList<qint64> blocks;
        // Columns 0 and 1 are the name columns, so the months start at column 2, each column 30
        // wide.
        for (int col = 2; col < schedule->ColCount(); ++col) {
            years << schedule->Cells(col, 0);
            blocks << schedule->Data(col, 0);
            months << schedule->Cells(col, 1);
            EXPECT_EQ(schedule->ColWidths(col), 30) << col;
        }
        EXPECT_EQ(years, layout->years);
        EXPECT_EQ(blocks, layout->blocks);
        EXPECT_EQ(months, layout->months);
        EXPECT_EQ(schedule->Cells(1, 0), QStringLiteral("Rok")); // the name columns stay

        const Ui::Page_Zalacznik5 &budget = *main->pages().pageBZ5;
        EXPECT_EQ(budget.BZ5_DescriptionLabel->text(), layout->budgetDescription);
        EXPECT_EQ(budget.BZ5_Grid->Cells(5, 0),
                  QStringLiteral("Wartość kosztów kwalifikowalnych\r\n w %1 (w zł)").arg(layout->budgetPeriod));
        EXPECT_EQ(budget.BZ5_GridSmall->Cells(1, 1),
                  QStringLiteral("Koszty kwalifikowalne w %1").arg(layout->budgetPeriod));
    }
    // No task exists, so no type change here is refused and no message appears.
    EXPECT_TRUE(fake.messages.shown.isEmpty());

    // A new application starts without a type: nothing of the last one stays.
    fake.messages.answers = {MessageButton::No};
    // The new application first asks about the open one; the queued No drops it unsaved.
    main->NewWniosekExecute();
    EXPECT_EQ(main->projectType().ProjectModeName, QString());
    EXPECT_EQ(main->projectType().IdSuffix, QString());
    EXPECT_FALSE(multiYear()->isChecked());
    EXPECT_EQ(b.B1_IleLat->count(), 0);
    EXPECT_EQ(b.B1_CelZadania->count(), 0);
    EXPECT_EQ(shownTabs(b.B3_PageControl), QStringList());
    EXPECT_EQ(shownTabs(b.B9_PageControl), QStringList());
    // Only the two name columns are left once no type is chosen.
    EXPECT_EQ(schedule->ColCount(), 2);
}

TEST_F(TasksTest, TheTypeCannotChangeOnceTasksExist)
{
    newApplicationOfType(oneYear());
    addTask();
    // A status that is not zero, so the test can see whether the refused change keeps it and
    // whether a later accepted change resets it.
    main->setVerificationStatus(2);

    // Another type: refused with the message, the type and its button stay,
    // and the file records the type in force.
    multiYear()->click();
    EXPECT_EQ(fake.messages.texts(), QStringList{kRefusal});
    EXPECT_EQ(fake.messages.shown.value(0).kind, MessageKind::Error);
    EXPECT_TRUE(oneYear()->isChecked());
    EXPECT_FALSE(multiYear()->isChecked());
    EXPECT_EQ(main->projectType().ProjectModeName, kOneYear);
    EXPECT_EQ(items(taskPage().B1_IleLat), QStringList{QStringLiteral("Rok 2010")});
    EXPECT_EQ(main->verificationStatus(), 2);
    // The stored type is checked only after the XML is synced with the window, so it reflects the
    // buttons after the refusal.
    main->document()->SyncXmlToGui();
    EXPECT_EQ(storedValue(QStringLiteral("RodzajProjektu")), kOneYear);

    // The type in force: nothing at all happens.
    fake.messages.shown.clear();
    // A click on the button already in force must not count as a change: no message, and the
    // status stays.
    oneYear()->click();
    EXPECT_TRUE(fake.messages.shown.isEmpty());
    EXPECT_TRUE(oneYear()->isChecked());
    EXPECT_EQ(main->verificationStatus(), 2);

    // The window offers only the type in force while tasks exist, and both
    // again once the last task is gone.
    idle();
    EXPECT_FALSE(multiYear()->isEnabled());
    EXPECT_TRUE(oneYear()->isEnabled());
    // A task never filled in asks only one question, so one Yes removes it.
    removeTask(1, {MessageButton::Yes});
    ASSERT_EQ(main->document()->JobCount(), 0);
    idle();
    EXPECT_TRUE(multiYear()->isEnabled());
    multiYear()->click();
    EXPECT_EQ(main->projectType().ProjectModeName, kMultiYear);
    // The accepted change resets the status to 0.
    EXPECT_EQ(main->verificationStatus(), 0);
}

// Another type of project makes another application, which no run has
// verified: the status, its text in the status bar and on the verification
// page, and the list of what a failed run found are all gone.
TEST_F(TasksTest, AnotherTypeForgetsAFailedVerification)
{
    newApplicationOfType(oneYear());
    // No task exists, so the later type change is allowed.
    ASSERT_EQ(main->document()->JobCount(), 0);
    main->VerifyWniosek();
    // A run on this empty application ends with status 3 and leaves entries in the verification
    // list.
    ASSERT_EQ(main->verificationStatus(), 3);
    const Ui::Page_Walidacja &page = *main->pages().pageWalidacja;
    ASSERT_FALSE(main->verification().Entries().isEmpty());

    multiYear()->click();
    EXPECT_EQ(main->projectType().ProjectModeName, kMultiYear);
    EXPECT_TRUE(fake.messages.shown.isEmpty());
    const QString notVerified = QStringLiteral("Wniosek nie został jeszcze zweryfikowany.");
    EXPECT_EQ(main->verificationStatus(), 0);
    EXPECT_EQ(main->statusPanelText(1), notVerified);
    EXPECT_EQ(page.WeryfikacjaStatus->text(), notVerified);
    EXPECT_TRUE(main->verification().Entries().isEmpty());
    // The error count shows this text when no run has results.
    EXPECT_EQ(page.WerErrCount->text(), QStringLiteral("----"));
    EXPECT_FALSE(page.WerShowOnlyErrors->isEnabled());
}

TEST_F(TasksTest, WithOneProjectTypeItsButtonIsCheckedAndDisabled)
{
    // The window is destroyed before the configuration is replaced, and the new one built after,
    // so it reads the edited configuration when it is constructed.
    main.reset();
    QFile resource(QStringLiteral(":/config.xml"));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(resource.readAll());
    // Non-greedy and with the dot matching newlines, so it finds the first value element after the
    // NumberOfProjectModes item, even on another line.
    const QRegularExpression modes(QStringLiteral("<item id=\"NumberOfProjectModes\"[^>]*>.*?<value>([^<]*)</value>"),
                                   QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = modes.match(text);
    ASSERT_TRUE(match.hasMatch());
    // Only the captured value is replaced; the rest of the configuration text stays as the
    // resource has it.
    text.replace(match.capturedStart(1), match.capturedLength(1), QStringLiteral("1"));
    // TearDown's FreeConfiguration removes this configuration after the test.
    SetConfiguration(std::make_unique<TConfiguration>(text.toUtf8()));
    main = std::make_unique<TMain>(fake.desktop);

    EXPECT_TRUE(multiYear()->isChecked());
    EXPECT_FALSE(multiYear()->isEnabled());
    EXPECT_EQ(multiYear()->text(), kMultiYear);
    // With one mode, RodzajProjektu2 and RodzajProjektu3 stay hidden and unchecked, with "#" as
    // their text.
    for (QRadioButton *unused : {tasksPage().RodzajProjektu2, tasksPage().RodzajProjektu3}) {
        EXPECT_TRUE(unused->isHidden());
        EXPECT_FALSE(unused->isChecked());
        EXPECT_EQ(unused->text(), QStringLiteral("#"));
    }
    EXPECT_EQ(main->projectType().ProjectModeName, kMultiYear);
    EXPECT_EQ(items(taskPage().B1_IleLat), kMultiYearLayout.periods);
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

// --- the list of tasks ---------------------------------------------------------------

TEST_F(TasksTest, TasksAreAddedListedAndOpened)
{
    showWindow();
    // The window is shown before the new application is made, so the page switch and the grid
    // below act on a visible window.
    main->NewWniosekExecute();
    main->mainNotebook()->setCurrentIndex(TMain::PageZadania);
    idle();
    // No type yet: nothing to add to, nothing to remove.
    EXPECT_FALSE(tasksPage().Zadania_Dodaj->isEnabled());
    EXPECT_FALSE(tasksPage().Zadania->isEnabled());
    EXPECT_FALSE(tasksPage().Zadania_Usun->isEnabled());
    // Even without tasks the grid has two rows: the header and one empty row.
    EXPECT_EQ(tasksPage().Zadania->RowCount(), 2);
    EXPECT_EQ(gridRow(1), (QStringList{"", "", ""}));
    EXPECT_EQ(tasksPage().Zadania_Count->text(), QStringLiteral("0"));

    multiYear()->click();
    addTask();
    addTask();
    // The new task is shown at once: its page from the top, its node.
    EXPECT_EQ(main->document()->JobCount(), 2);
    // Task indexes are 0-based while the node and the list count from 1: index 1 is "Zadanie 2" in
    // grid row 2.
    EXPECT_EQ(main->currentTaskIndex(), 1);
    EXPECT_EQ(main->mainNotebook()->currentIndex(), TMain::PageJednoZadanie);
    EXPECT_EQ(selectedNode(), QStringLiteral("Zadanie 2"));
    EXPECT_EQ(tasksPage().Zadania->Row(), 2);
    EXPECT_EQ(main->verificationStatus(), 0);

    // The name and title reach the list when their fields are left.
    taskName()->setCurrentText(kType5);
    // Setting the text alone does not reach the list; the focus-out carries it over.
    leave(taskName());
    taskTitle()->setText(QStringLiteral("Warsztaty „Razem” – Łódź"));
    leave(taskTitle());
    idle();
    EXPECT_TRUE(tasksPage().Zadania_Dodaj->isEnabled());
    EXPECT_TRUE(tasksPage().Zadania_Usun->isEnabled());
    EXPECT_EQ(tasksPage().Zadania->RowCount(), 3);
    // Task 1 was never edited, so both of its cells show the placeholders.
    EXPECT_EQ(gridRow(1), (QStringList{"Zadanie 1", kNameNotChosen, kTitleNotEntered}));
    EXPECT_EQ(gridRow(2), (QStringList{"Zadanie 2", kType5, QStringLiteral("Warsztaty „Razem” – Łódź")}));
    EXPECT_EQ(tasksPage().Zadania_Count->text(), QStringLiteral("2"));
    // The captions of the task's attachment pages; the file holds their
    // line break as CR LF.
    const QString caption = QStringLiteral("Zadanie 2: %1\nzatytułowane: Warsztaty „Razem” – Łódź").arg(kType5);
    EXPECT_EQ(main->pages().pageBZ4->BZ4_NazwaZadania->text(), caption);
    EXPECT_EQ(main->pages().pageBZ5->BZ5_NazwaZadania->text(), caption);
    main->document()->SyncXmlToGui();
    // The same caption as stored: the line break becomes CR LF.
    EXPECT_EQ(storedValue(QStringLiteral("BZ5_2_NazwaZadania")),
              QStringLiteral("Zadanie 2: %1\r\nzatytułowane: Warsztaty „Razem” – Łódź").arg(kType5));

    // A double click opens the task of its row; the header row opens none.
    main->mainNotebook()->setCurrentIndex(TMain::PageZadania);
    QApplication::processEvents();
    // Grid row 1 is the first task, index 0; the page and node switch with it.
    doubleClickRow(1);
    EXPECT_EQ(main->currentTaskIndex(), 0);
    EXPECT_EQ(main->mainNotebook()->currentIndex(), TMain::PageJednoZadanie);
    EXPECT_EQ(selectedNode(), QStringLiteral("Zadanie 1"));
    idle();
    EXPECT_EQ(main->pages().pageBZ5->BZ5_NazwaZadania->text(),
              QStringLiteral("Zadanie 1: %1\nzatytułowane: %2").arg(kNameNotChosen, kTitleNotEntered));
    main->mainNotebook()->setCurrentIndex(TMain::PageZadania);
    QApplication::processEvents();
    // Row 0 is the header, so the double click leaves both the page and the current task as they
    // were.
    doubleClickRow(0);
    EXPECT_EQ(main->mainNotebook()->currentIndex(), TMain::PageZadania);
    EXPECT_EQ(main->currentTaskIndex(), 0);
    // On failure, every message shown is listed, joined with "|".
    EXPECT_TRUE(fake.messages.shown.isEmpty()) << fake.messages.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(TasksTest, TheFirstFrameOfAnOpenedTaskShowsItsFieldsOnTheirWayToTheirHeights)
{
    showWindow();
    newApplicationOfType(multiYear());
    addTask();
    addTask();
    // The second task's description is long, the first task's empty.
    QPlainTextEdit *memo = taskPage().B1_OpisZadania;
    // Twelve lines make the second task's description much taller than the first task's empty one.
    QStringList lines;
    for (int i = 1; i <= 12; ++i)
        lines << QStringLiteral("Wiersz opisu nr %1").arg(i);
    memo->setPlainText(lines.join(QLatin1Char('\n')));
    // A hundred rounds of event processing, so deferred layout passes have run before heights are
    // read.
    const auto settle = [] {
        for (int round = 0; round < 100; ++round)
            QApplication::processEvents();
    };
    settle();
    // The height with the long text, which the shrinking heights are compared against.
    const int tall = memo->height();

    // The heights the description is painted with, from the change on.
    struct PaintedHeights : QObject
    {
        QList<int> heights;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                heights << static_cast<QWidget *>(watched)->height();
            return false;
        }
    } painted;
    main->mainNotebook()->setCurrentIndex(TMain::PageZadania);
    settle();
    // Installed only after the page switch has settled, so only the paints caused by opening task
    // 1 are recorded.
    memo->installEventFilter(&painted);
    doubleClickRow(1);
    ASSERT_EQ(main->currentTaskIndex(), 0);
    settle();
    memo->removeEventFilter(&painted);

    // It shrinks by steps, and already the first frame is one of them.
    ASSERT_GE(painted.heights.size(), 2);
    EXPECT_LT(painted.heights.first(), tall);
    EXPECT_GT(painted.heights.first(), memo->height());
    EXPECT_EQ(painted.heights.last(), memo->height());
    EXPECT_LT(memo->height(), tall);
    // The page's scroll box must paint again afterwards, not stay frozen once the task is shown.
    EXPECT_TRUE(main->pageScrollBox(TMain::PageJednoZadanie)->updatesEnabled());

    // A task that cannot be shown (its budget damaged in memory) leaves the
    // page painted as before, with the task it showed.
    ASSERT_NO_FATAL_FAILURE(DamageFirstBudgetCell(main->document()->Xml(), 2));
    main->mainNotebook()->setCurrentIndex(TMain::PageZadania);
    settle();
    // Grid row 2 is the damaged second task; opening it fails with one message and leaves task 1
    // current.
    doubleClickRow(2);
    settle();
    EXPECT_EQ(main->currentTaskIndex(), 0);
    EXPECT_EQ(fake.messages.shown.size(), 1);
    // After the failure, the scroll box paints again too.
    EXPECT_TRUE(main->pageScrollBox(TMain::PageJednoZadanie)->updatesEnabled());
}

TEST_F(TasksTest, TheTaskPagePaintsAgainWhateverFollowsASwitch)
{
    // What may come right after a task is opened, before the window is
    // idle again.
    const std::vector<std::pair<const char *, std::function<void(TMain &, FakeDesktop &)>>> followUps{
        {"nothing", [](TMain &, FakeDesktop &) {}},
        {"a bracketed change",
         [](TMain &main, FakeDesktop &) {
             main.BeginUpdate();
             QApplication::processEvents();
             main.EndUpdate();
         }},
        {"a new application",
         [](TMain &main, FakeDesktop &fake) {
             fake.messages.answers = {MessageButton::No};
             main.NewWniosekExecute();
         }},
        {"the window hidden and shown",
         [](TMain &main, FakeDesktop &) {
             main.hide();
             QApplication::processEvents();
             main.show();
         }},
        {"the other task opened", [](TMain &main, FakeDesktop &) { main.taskList().SelectJob(1); }},
        {"another page shown",
         [](TMain &main, FakeDesktop &) { main.mainNotebook()->setCurrentIndex(TMain::PageZadania); }},
        {"a verification", [](TMain &main, FakeDesktop &) { main.action(QStringLiteral("EditVerify"))->trigger(); }},
        {"the preview shown",
         [](TMain &main, FakeDesktop &) {
             main.action(QStringLiteral("PrintPreview"))->trigger();
             // The preview replaces the edit page, which the check below relies on.
             EXPECT_FALSE(main.isEditPageShown());
         }},
    };
    // Each step gets a fresh window, so a window hidden, previewed or replaced in one case does
    // not reach the next.
    for (const auto &[name, followUp] : followUps) {
        SCOPED_TRACE(name);
        // The old window is destroyed before the new one is made on the same fake desktop.
        main.reset();
        main = std::make_unique<TMain>(fake.desktop);
        showWindow();
        newApplicationOfType(multiYear());
        addTask();
        addTask();
        // Lets the two added tasks settle before switching back to the list.
        for (int round = 0; round < 20; ++round)
            QApplication::processEvents();
        main->mainNotebook()->setCurrentIndex(TMain::PageZadania);
        QApplication::processEvents();
        doubleClickRow(1);
        // Right after the double click the scroll box has its painting turned off; without this
        // the case would test nothing.
        ASSERT_FALSE(main->pageScrollBox(TMain::PageJednoZadanie)->updatesEnabled()); // held until laid out
        followUp(*main, fake);
        // Time for the deferred layout to finish and painting to be turned back on.
        for (int round = 0; round < 50; ++round)
            QApplication::processEvents();
        EXPECT_TRUE(main->pageScrollBox(TMain::PageJednoZadanie)->updatesEnabled());
        // The hide, preview and new-application steps must not leave the window hidden.
        EXPECT_TRUE(main->isVisible());
    }
}

TEST_F(TasksTest, TheEmptyRowOfAnApplicationWithoutTasksOpensNothing)
{
    showWindow();
    newApplicationOfType(multiYear());
    main->mainNotebook()->setCurrentIndex(TMain::PageZadania);
    QApplication::processEvents();
    // The empty row of an application without tasks: the double click must open no task.
    doubleClickRow(1);
    // Also once the only task is gone (its number is still the controls').
    addTask();
    main->mainNotebook()->setCurrentIndex(TMain::PageZadania);
    removeTask(1, {MessageButton::Yes});
    ASSERT_EQ(main->document()->JobCount(), 0);
    idle();
    QApplication::processEvents();
    // Clears the removal question, so only what the double click and the direct removal show is
    // counted.
    fake.messages.shown.clear();
    doubleClickRow(1);
    tasksPage().Zadania->SetRow(1);
    main->taskList().Zadania_UsunClick(); // the button is disabled; the row still removes nothing
    EXPECT_TRUE(fake.messages.shown.isEmpty()) << fake.messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(main->mainNotebook()->currentIndex(), TMain::PageZadania);
    EXPECT_EQ(main->document()->JobCount(), 0);
}

TEST_F(TasksTest, RemovingATaskAsksOnceForANeverFilledTaskAndTwiceOtherwise)
{
    // One removal scenario: whether name and title are set, the answers given, how many questions
    // are expected, and whether the task goes.
    struct Case
    {
        const char *what;
        bool named;
        bool titled;
        std::deque<MessageButton> answers;
        int questions;
        bool removed;
    };
    const Case cases[] = {
        {"never filled, declined", false, false, {MessageButton::No}, 1, false},
        {"never filled, confirmed", false, false, {MessageButton::Yes}, 1, true},
        {"filled, first declined", true, true, {MessageButton::No}, 1, false},
        {"filled, second declined", true, true, {MessageButton::Yes, MessageButton::Cancel}, 2, false},
        {"filled, both confirmed", true, true, {MessageButton::Yes, MessageButton::Yes}, 2, true},
        {"named only, both confirmed", true, false, {MessageButton::Yes, MessageButton::Yes}, 2, true},
        {"titled only, second declined", false, true, {MessageButton::Yes, MessageButton::Cancel}, 2, false},
    };
    // Two tasks, so removing the second leaves one and never empties the list.
    newApplicationOfType(oneYear());
    addTask();
    addTask();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The second task, its name and its title given or not.
        main->taskList().SelectJob(1);
        // Name and title are set in every case, so one case's values do not carry into the next.
        taskName()->setCurrentText(c.named ? kType12 : QString());
        taskTitle()->setText(c.titled ? QStringLiteral("Poradnik") : QString());
        leave(taskTitle());
        // The questions quote the placeholder texts for an empty name or title.
        const QString name = c.named ? kType12 : kNameNotChosen;
        const QString title = c.titled ? QStringLiteral("Poradnik") : kTitleNotEntered;

        // Status 2 before each removal, so a removal shows as a reset to 0 and a refusal as an
        // unchanged 2.
        main->setVerificationStatus(2);
        fake.messages.shown.clear();
        removeTask(2, c.answers);

        // The first question always comes; the second is added only when name or title was given.
        QStringList expected{QStringLiteral("Czy na pewno chcesz usunąć zadanie nr. 2?\r\n\r\nNazwa Zadania: \"%1\"\r\n"
                                            "Tytuł Zadania: \"%2\"\r\n\r\n")
                                 .arg(name, title)};
        if (c.questions == 2)
            expected << QStringLiteral("Czy na pewno chcesz usunąć to zadanie?\r\n\r\nNumer Zadania: 2\r\nNazwa "
                                       "Zadania: \"%1\"\r\nTytuł Zadania: \"%2\"\r\n\r\nPo usunięciu zadania szystkie "
                                       "dane z nim powiązane zostaną utracone!")
                            .arg(name, title);
        EXPECT_EQ(fake.messages.texts(), expected);
        // The first question offers Yes and No; the second, Yes and Cancel.
        EXPECT_EQ(fake.messages.shown.value(0).buttons, MessageButton::Yes | MessageButton::No);
        if (c.questions == 2) {
            EXPECT_EQ(fake.messages.shown.value(1).buttons, MessageButton::Yes | MessageButton::Cancel);
        }
        EXPECT_EQ(main->document()->JobCount(), c.removed ? 1 : 2);
        EXPECT_EQ(main->verificationStatus(), c.removed ? 0 : 2);
        // Puts the second task back, so the next case again removes task 2 of two.
        if (c.removed)
            addTask();
    }
}

TEST_F(TasksTest, TheValuesOfARemovedTaskNeverReachTheNextTaskAdded)
{
    // Every field of the task that the user fills in.
    auto fillTask = [this] {
        const auto controls = main->pageScrollBox(TMain::PageJednoZadanie)->widget()->findChildren<QWidget *>();
        for (QWidget *w : controls) {
            if (auto *line = qobject_cast<QLineEdit *>(w); line && !line->isReadOnly()
                                                           && !qobject_cast<QComboBox *>(line->parentWidget()))
                line->setText(QStringLiteral("wartość"));
            else if (auto *memo = qobject_cast<QPlainTextEdit *>(w); memo && !memo->isReadOnly())
                memo->setPlainText(QStringLiteral("opis"));
            else if (auto *check = qobject_cast<QCheckBox *>(w))
                check->setChecked(true);
            else if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->count() > 0)
                combo->setCurrentIndex(combo->count() - 1);
        }
    };
    // Lists each line edit with its text, and each non-empty text box and checked box by name;
    // combos are left out.
    auto filledFields = [this] {
        QStringList filled;
        const auto controls = main->pageScrollBox(TMain::PageJednoZadanie)->widget()->findChildren<QWidget *>();
        for (QWidget *w : controls) {
            if (auto *line = qobject_cast<QLineEdit *>(w); line && !line->text().isEmpty())
                filled << w->objectName() + QStringLiteral(" = ") + line->text();
            else if (auto *memo = qobject_cast<QPlainTextEdit *>(w); memo && !memo->toPlainText().isEmpty())
                filled << w->objectName();
            else if (auto *check = qobject_cast<QCheckBox *>(w); check && check->isChecked())
                filled << w->objectName();
        }
        return filled;
    };
    // The grid number is the current index plus one, and the two Yes answers cover both questions
    // of a filled task.
    auto removeCurrentTask = [this] {
        main->mainNotebook()->setCurrentIndex(TMain::PageZadania);
        removeTask(main->currentTaskIndex() + 1, {MessageButton::Yes, MessageButton::Yes});
    };
    newApplicationOfType(multiYear());

    // The only task.
    addTask();
    fillTask();
    removeCurrentTask();
    ASSERT_EQ(main->document()->JobCount(), 0);
    // What is typed meanwhile into the fields left behind counts for no task.
    taskTitle()->setText(QStringLiteral("pozostałość"));
    addTask();
    EXPECT_EQ(filledFields(), QStringList());
    // The title of the new task is still the placeholder.
    EXPECT_EQ(main->document()->GetJobTitle(0), kTitleNotEntered);

    // The last of several, selected.
    addTask();
    fillTask();
    removeCurrentTask();
    ASSERT_EQ(main->document()->JobCount(), 1);
    addTask();
    // The new task is appended after the remaining one, so it has index 1.
    EXPECT_EQ(main->currentTaskIndex(), 1);
    EXPECT_EQ(filledFields(), QStringList());
    // The XML is synced with the window before the title is read this time.
    main->document()->SyncXmlToGui();
    EXPECT_EQ(main->document()->GetJobTitle(1), kTitleNotEntered);
    // Messages may have been shown on the way, but none of them may be an error.
    for (const auto &shown : fake.messages.shown)
        EXPECT_NE(shown.kind, MessageKind::Error) << shown.text.toStdString();
}

// --- task types --------------------------------------------------------------------

TEST_F(TasksTest, EachTaskTypeShowsItsDescriptionAndSubTasks)
{
    // A type's 1-based number and the sub-task texts its boxes show; an empty list means every box
    // stays hidden.
    struct Case
    {
        int type; // 1-based, as the list numbers them
        QStringList subTasks;
    };
    const Case cases[] = {
        {1, {}},
        {2, {}},
        {3, {}},
        {4, {}},
        {5,
         {"a) Mają na celu nabywanie, rozwijanie i podtrzymywanie umiejętności niezbędnych do samodzielnego "
          "funkcjonowania osób niepełnosprawnych.",
          "b) Rozwijają umiejętności sprawnego komunikowania się z otoczeniem osób z uszkodzeniami słuchu, mowy, z "
          "autyzmem i z niepełnosprawnością intelektualną.",
          "c) Usprawniają i wspierają funkcjonowanie osób z autyzmem i z niepełnosprawnością intelektualną w różnych "
          "rolach społecznych i w różnych środowiskach."}},
        {6,
         {"a) Doradztwo zawodowe.", "b) Przygotowanie i wdrożenie indywidualnego planu drogi życiowej i zawodowej.",
          "c) Prowadzenie specjalistycznego poradnictwa zawodowego i pośrednictwa pracy, mających na celu "
          "przygotowanie do aktywnego poszukiwania pracy i utrzymania w zatrudnieniu osób niepełnosprawnych."}},
        {7, {}},
        {8, {}},
        {9, {}},
        {10, {}},
        {11, {}},
        {12,
         {"a) Dotyczących problematyki związanej z niepełnosprawnością.",
          "b) Kierowanych do osób niepełnosprawnych - w tym publikowanych drukiem powiększonym, pismem Braille'a lub "
          "publikowanych w tekście łatwym do czytania."}},
    };
    showWindow();
    newApplicationOfType(multiYear());
    addTask();
    // Twelve types, so index type − 1 is valid for every case.
    ASSERT_EQ(taskName()->count(), 12);
    QLabel *description = taskPage().B1_NazwaZadania_Opis;
    QStringList descriptions;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        taskName()->setCurrentIndex(c.type - 1);
        EXPECT_TRUE(taskName()->currentText().startsWith(QStringLiteral("%1) ").arg(c.type)));
        EXPECT_FALSE(description->isHidden());
        // Each description's length lies between 52 and 612 characters.
        EXPECT_GE(description->text().size(), 52);
        EXPECT_LE(description->text().size(), 612);
        // No two types share a description; the list collected here is also used below to look up
        // type 5's description.
        EXPECT_FALSE(descriptions.contains(description->text()));
        descriptions << description->text();
        QStringList shownSubTasks;
        // Hidden boxes are skipped, so only the boxes shown are compared, in their order.
        for (QCheckBox *box : subTasks())
            if (!box->isHidden())
                shownSubTasks << box->text();
        EXPECT_EQ(shownSubTasks, c.subTasks);
    }
    // The boxes shown stand one below the other, unchecked.
    taskName()->setCurrentText(kType5);
    // Lets the layout place the boxes before their geometry is compared.
    QApplication::processEvents();
    const auto boxes = subTasks();
    EXPECT_EQ(ticks(), (QList<bool>{false, false, false}));
    EXPECT_LT(description->geometry().bottom(), boxes[0]->geometry().top());
    EXPECT_LT(boxes[0]->geometry().bottom(), boxes[1]->geometry().top());
    EXPECT_LT(boxes[1]->geometry().bottom(), boxes[2]->geometry().top());

    // A typed name finds its type whatever the letter case.
    taskName()->setEditText(QStringLiteral("5) PROWADZENIE grupowych i INDYWIDUALNYCH zajęć, które..."));
    EXPECT_EQ(descriptions.indexOf(description->text()), 4);
    EXPECT_EQ(subTasksShown(), (QList<bool>{true, true, true}));
    // A name of no type hides the description and every sub-task.
    taskName()->setEditText(QStringLiteral("Nasze własne zadanie"));
    EXPECT_TRUE(description->isHidden());
    // The hidden description holds this placeholder text.
    EXPECT_EQ(description->text(), QStringLiteral("<brak opisu>"));
    EXPECT_EQ(subTasksShown(), (QList<bool>{false, false, false}));
}

TEST_F(TasksTest, SubTaskTicksGoOnlyWhenTheUserChangesTheName)
{
    showWindow();
    newApplicationOfType(multiYear());
    addTask();
    addTask();
    // Task 0 gets type 5 and the ticks; task 1 stays without them.
    main->taskList().SelectJob(0);
    taskName()->setCurrentText(kType5);
    const auto boxes = subTasks();
    QApplication::processEvents();
    // The name combo takes the focus, as it does in the cases the comment below lists.
    taskName()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(taskName()->hasFocus());
    const QList<bool> ticked{true, false, true};
    auto tick = [&] {
        for (int i = 0; i < 3; ++i)
            boxes[i]->setChecked(ticked[i]);
    };

    // The program shows the description again while the name has the focus
    // (after opening a file, in the verification, from a notification): the
    // ticks stay.
    tick();
    // Called directly, the way the program refreshes the description, not through a user edit.
    main->taskList().B1_NazwaZadaniaChange(taskName());
    EXPECT_EQ(ticks(), ticked);
    // Going to the other task and back with the focus in the name: each
    // task keeps its own ticks.
    main->taskList().SelectJob(1);
    // Task 1 has its own, unticked boxes.
    EXPECT_EQ(ticks(), (QList<bool>{false, false, false}));
    main->taskList().SelectJob(0);
    taskName()->setFocus();
    EXPECT_EQ(taskName()->currentText(), kType5);
    EXPECT_EQ(ticks(), ticked);

    // The user chooses the same name again from the list: the ticks stay.
    taskName()->showPopup();
    QApplication::processEvents();
    QAbstractItemView *list = taskName()->view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(4, 0)).center());
    QApplication::processEvents();
    EXPECT_EQ(taskName()->currentText(), kType5);
    EXPECT_EQ(ticks(), ticked);

    // Another name from the list, with the mouse or the keyboard, or typed:
    // the ticks go.
    struct Choice
    {
        const char *what;
        std::function<void()> choose;
        QString name;
    };
    // Each way the user can change the name, with the name it should leave in the combo.
    const Choice choices[] = {
        {"list",
         [&] {
             taskName()->showPopup();
             QApplication::processEvents();
             QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                               list->visualRect(list->model()->index(5, 0)).center());
         },
         kType6},
        {"arrow key", [&] { QTest::keyClick(taskName(), Qt::Key_Up); },
         QStringLiteral("4) Prowadzenie poradnictwa oraz udzielanie informacji")},
        {"typing",
         [&] {
             // Moves the cursor to the end without selecting; Backspace then removes the last
             // character of kType5.
             taskName()->lineEdit()->end(false);
             QTest::keyClick(taskName(), Qt::Key_Backspace);
         },
         kType5.chopped(1)},
        {"\"(Nie dotyczy)\" put in", [&] {
             // Answers the question asked before a non-empty field is overwritten.
             fake.messages.answers = {MessageButton::Yes}; // over the name there
             // The idle handler updates the action's state before it is triggered.
             main->ApplicationEventsIdle();
             main->action(QStringLiteral("EditNieDotyczy"))->trigger();
         },
         QStringLiteral("(Nie dotyczy)")},
    };
    for (const Choice &choice : choices) {
        SCOPED_TRACE(choice.what);
        // Each round starts again from type 5 with the ticks set, so every choice is checked from
        // the same state.
        taskName()->setCurrentIndex(4);
        tick();
        choice.choose();
        QApplication::processEvents();
        EXPECT_EQ(taskName()->currentText(), choice.name);
        EXPECT_EQ(ticks(), (QList<bool>{false, false, false}));
    }
    // Only the question before "(Nie dotyczy)" replaced the name.
    EXPECT_EQ(fake.messages.shown.size(), 1) << fake.messages.texts().join(QLatin1Char('|')).toStdString();
}

// The question before "(Nie dotyczy)" is a modal box: it holds the focus
// while it is open, and the window manager may give the focus back to the
// window only later, or elsewhere. The name put in is the user's all the
// same: the ticks go, in the window and in the file.
TEST_F(TasksTest, SubTaskTicksGoWhenTheNameIsReplacedAfterAQuestion)
{
    // The temporary directory keeps the saved file for the test's duration and removes it
    // afterwards.
    QTemporaryDir dir;
    showWindow();
    newApplicationOfType(multiYear());
    addTask();
    main->taskList().SelectJob(0);
    taskName()->setCurrentIndex(4);
    subTasks()[0]->setChecked(true);
    subTasks()[2]->setChecked(true);
    taskName()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(taskName()->hasFocus());

    fake.messages.answers = {MessageButton::Yes};
    // Runs while the fake's question is open: a real modal dialog takes the active window, accepts
    // itself once its event loop starts, and afterwards the focus goes to the title, not the name.
    fake.messages.whileShown = [this] {
        QDialog box(main.get());
        box.setModal(true);
        // A zero-time single shot fires only once exec() is running the dialog's loop, so the
        // dialog is open when it is accepted.
        QTimer::singleShot(0, &box, [&box] {
            QApplication::setActiveWindow(&box);
            box.accept();
        });
        box.exec();
        // Back in the window, the focus is not (yet) where it was.
        taskTitle()->setFocus();
        QApplication::processEvents();
    };
    main->ApplicationEventsIdle();
    main->action(QStringLiteral("EditNieDotyczy"))->trigger();
    // Cleared, so later questions in this test do not open the dialog again.
    fake.messages.whileShown = nullptr;
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_TRUE(fake.messages.shown[0].text.startsWith(QStringLiteral("Aktualna kontrolka nie jest pusta!")));
    EXPECT_FALSE(taskName()->hasFocus());
    EXPECT_EQ(taskName()->currentText(), QStringLiteral("(Nie dotyczy)"));
    EXPECT_EQ(ticks(), (QList<bool>{false, false, false}));

    const QString path = dir.filePath(QStringLiteral("zadanie.rvx"));
    // The fake's save dialog returns this path.
    fake.files.saveAnswers = {path};
    main->SaveWniosekExecute();
    // On opening, the question about the open application is answered No.
    fake.messages.answers = {MessageButton::No};
    fake.files.openAnswers = {path};
    main->OpenWniosekExecute();
    // After opening, task 0 is selected so its name and boxes are on the page.
    main->taskList().SelectJob(0);
    EXPECT_EQ(taskName()->currentText(), QStringLiteral("(Nie dotyczy)"));
    EXPECT_EQ(ticks(), (QList<bool>{false, false, false}));
}

// --- a file with tasks ------------------------------------------------------------

TEST_F(TasksTest, TypeTasksNamesTitlesAndTicksComeBackFromTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zadania.rvx"));
    newApplicationOfType(oneYear());
    addTask();
    addTask();
    // Filled in as the user does it: fields left, the window updated.
    main->taskList().SelectJob(0);
    taskName()->setCurrentText(kType5);
    leave(taskName());
    subTasks()[0]->setChecked(true);
    subTasks()[2]->setChecked(true);
    taskTitle()->setText(QStringLiteral("Zajęcia „Krok po kroku”"));
    leave(taskTitle());
    idle();
    main->taskList().SelectJob(1);
    taskName()->setCurrentText(kType12);
    leave(taskName());
    subTasks()[1]->setChecked(true);
    taskTitle()->setText(QStringLiteral("Poradnik"));
    leave(taskTitle());
    idle();
    // The file keeps the description the first task showed when it was
    // saved, say by an earlier version of the program.
    main->taskList().SelectJob(0);
    idle();
    const QString description = taskPage().B1_NazwaZadania_Opis->text();
    taskPage().B1_NazwaZadania_Opis->setText(QStringLiteral("Opis z dawnej wersji programu."));
    fake.files.saveAnswers = {path};
    main->SaveWniosekExecute();
    // Saving shows exactly one message.
    ASSERT_EQ(fake.messages.texts(), QStringList{QStringLiteral("Dokument zapisany!")});

    fake.messages.shown.clear();
    fake.messages.answers = {MessageButton::No};
    fake.files.openAnswers = {path};
    main->OpenWniosekExecute();
    ASSERT_TRUE(main->document());
    // Opening shows two messages, the second reporting the checksum.
    ASSERT_EQ(fake.messages.shown.size(), 2); // the save question and the checksum
    EXPECT_TRUE(fake.messages.texts()[1].startsWith(QStringLiteral("Suma kontrolna poprawna!")));
    ASSERT_EQ(main->document()->JobCount(), 2);
    EXPECT_TRUE(oneYear()->isChecked());
    EXPECT_EQ(main->projectType().ProjectModeName, kOneYear);
    EXPECT_EQ(items(taskPage().B1_IleLat), QStringList{QStringLiteral("Rok 2010")});

    // The first task is shown with the description of its name and its
    // ticks.
    EXPECT_EQ(main->currentTaskIndex(), 0);
    EXPECT_EQ(taskName()->currentText(), kType5);
    EXPECT_EQ(taskTitle()->text(), QStringLiteral("Zajęcia „Krok po kroku”"));
    EXPECT_FALSE(taskPage().B1_NazwaZadania_Opis->isHidden());
    // After opening, the description is the one of the name, not the text the file holds.
    EXPECT_EQ(taskPage().B1_NazwaZadania_Opis->text(), description);
    EXPECT_EQ(subTasksShown(), (QList<bool>{true, true, true}));
    EXPECT_EQ(ticks(), (QList<bool>{true, false, true}));
    main->taskList().SelectJob(1);
    EXPECT_EQ(taskName()->currentText(), kType12);
    // Type 12 has two sub-tasks, so the third box stays hidden.
    EXPECT_EQ(subTasksShown(), (QList<bool>{true, true, false}));
    EXPECT_EQ(ticks(), (QList<bool>{false, true, false}));
    EXPECT_TRUE(subTasks()[1]->text().startsWith(QStringLiteral("b) Kierowanych do osób niepełnosprawnych")));

    idle();
    EXPECT_EQ(main->pages().pageBZ5->BZ5_NazwaZadania->text(),
              QStringLiteral("Zadanie 2: %1\nzatytułowane: Poradnik").arg(kType12));
    EXPECT_EQ(gridRow(1), (QStringList{"Zadanie 1", kType5, QStringLiteral("Zajęcia „Krok po kroku”")}));
    EXPECT_EQ(gridRow(2), (QStringList{"Zadanie 2", kType12, QStringLiteral("Poradnik")}));
    EXPECT_EQ(tasksPage().Zadania_Count->text(), QStringLiteral("2"));
    // The stored count matches the list's counter.
    EXPECT_EQ(storedValue(QStringLiteral("Zadania_Count")), QStringLiteral("2"));

    // Saved again without a change: the same checksum (the description
    // is none of its fields).
    const auto checksum = [&path] {
        const xml::Document file = LoadXmlFromFile(path);
        return GetNodeValue(GetNodeById(file, QStringLiteral("crc"))).trimmed();
    };
    const QString before = checksum();
    main->SaveWniosekExecute();
    EXPECT_EQ(checksum(), before);
}

// A file edited by hand may hold a task's sub-task ticks before its name:
// loading the name after them shows its sub-tasks and leaves the ticks as
// the file has them, when the file is opened and again once it is saved.
TEST_F(TasksTest, TicksBeforeTheNameInAHandEditedFileStay)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zadanie.rvx"));
    newApplicationOfType(oneYear());
    addTask();
    main->taskList().SelectJob(0);
    taskName()->setCurrentText(kType5);
    leave(taskName());
    subTasks()[0]->setChecked(true);
    subTasks()[2]->setChecked(true);
    fake.files.saveAnswers = {path};
    main->SaveWniosekExecute();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    // Matches each sub-task span of the first task, written either self-closed or with text
    // content; the attribute part is non-greedy so a match stays within one tag.
    static const QRegularExpression tick(
        QStringLiteral("<span id=\"B1_1_NazwaZadania_Podzadanie\\d\"[^>]*?(/>|>[^<]*</span>)"));
    QString moved;
    for (auto it = tick.globalMatch(text); it.hasNext();)
        moved += it.next().captured();
    // Exactly two of the matched spans carry a checked attribute: the first and the third box.
    ASSERT_EQ(moved.count(QStringLiteral("checked=")), 2) << text.toStdString();
    // All the sub-task spans are taken out, then put back together just before the name's span, so
    // the ticks come first in the file.
    text.remove(tick);
    const qsizetype name = text.indexOf(QStringLiteral("<span id=\"B1_1_NazwaZadania\""));
    // The name's span must be found and not at the very start of the text.
    ASSERT_GT(name, 0);
    text.insert(name, moved);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();

    // The second pass opens the file the first pass's save wrote.
    for (const char *step : {"opened", "saved and opened again"}) {
        SCOPED_TRACE(step);
        // On opening, the question about the open application is answered No.
        fake.messages.answers = {MessageButton::No};
        fake.files.openAnswers = {path};
        main->OpenWniosekExecute();
        ASSERT_TRUE(main->document());
        main->taskList().SelectJob(0);
        EXPECT_EQ(taskName()->currentText(), kType5);
        EXPECT_EQ(subTasksShown(), (QList<bool>{true, true, true}));
        EXPECT_EQ(ticks(), (QList<bool>{true, false, true}));
        // The next step opens what this save wrote.
        fake.messages.shown.clear();
        main->SaveWniosekExecute();
        // The save must not report an error, or the next pass would open a file it never wrote.
        for (const auto &shown : fake.messages.shown)
            ASSERT_NE(shown.kind, MessageKind::Error) << shown.text.toStdString();
    }
}
