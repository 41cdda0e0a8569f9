// The schedule grids, driven through the real window: the months of each
// project type, marks set and cleared with the mouse and the Space key and
// stored on the sub-tasks, sub-tasks typed, renamed, emptied and removed,
// every task shown in the project schedule with its summary boxes, the task
// schedule's marks, the pointer's hot box, the grid's height, and a file
// with all of it saved and opened.
#include "document/Configuration.h"
#include "document/TableBounds.h"
#include "document/XmlFields.h"
#include "document/document.h"
#include "grid/StringGrid.h"
#include "tests/support/FakeDesktop.h"
#include "tests/support/TableFullHint.h"
#include "ui/notify/Balloon.h"
#include "ui/notify/Notifications.h"
#include "ui/schedule/ScheduleGrids.h"
#include "ui/tasks/ProjectType.h"
#include "ui/tasks/TaskList.h"
#include "ui/window/MainForm.h"

#include "ui_Page_JednoZadanie.h"
#include "ui_Page_Zadania.h"
#include "ui_Page_Zalacznik4A.h"
#include "ui_Page_Zalacznik4B.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace {

// The captions the window reports as ProjectModeName for the two project types; newApplication
// clicks RodzajProjektu1 for the multi-year caption and RodzajProjektu2 for any other, and the
// tests expect 15 months for the first and 12 for the second.
const QString kMultiYear = QStringLiteral("Projekt wieloletni");
const QString kOneYear = QStringLiteral("Projekt jednoroczny");
// The text a marked month cell holds. shownMarks and the task schedule checks compare cells
// against it, so an unmarked cell is anything else, normally empty.
const QString kMark = QStringLiteral("X");

// The months marked on a sub-task, as the document has them.
using Months = QList<int>;

// Each test gets its own FakeDesktop and window. The fake answers the window's message boxes from
// fake.messages.answers and its file dialogs from fake.files.saveAnswers and openAnswers, and it
// records every message shown, so a test queues answers before the call that asks.
class ScheduleTest : public ::testing::Test
{
protected:
    // The window is destroyed before the configuration is freed, so nothing of it is left when a
    // configuration installed by UseTaskSchedules goes; the next test builds its own window.
    void TearDown() override
    {
        main.reset();
        FreeConfiguration(); // a test may have put another configuration in place
    }

    // A new application of the type with that many tasks, the project
    // schedule shown and laid out.
    void newApplication(const QString &type, int tasks)
    {
        fake.messages.answers = {MessageButton::No}; // an open application is not saved
        main->NewWniosekExecute();
        idle(); // the project type's buttons are free again
        // Both lists are emptied once the new application exists, so later checks that
        // fake.messages.shown is empty see only what the test itself causes.
        fake.messages.shown.clear();
        fake.messages.answers.clear();
        ASSERT_TRUE(main->document());
        (type == kMultiYear ? tasksPage().RodzajProjektu1 : tasksPage().RodzajProjektu2)->click();
        // Confirms that the click changed the project type before any task is added, since the
        // month count of the schedule follows it.
        ASSERT_EQ(main->projectType().ProjectModeName, type);
        // Tasks go in through the task page's add button, one at a time, with an idle pass of the
        // window before every click, just as the type's click is preceded by one.
        for (int i = 0; i < tasks; ++i) {
            idle();
            tasksPage().Zadania_Dodaj->click();
        }
        // Only after the tasks exist is attachment 4A shown and laid out, so the project schedule
        // holds a row for every task when the test starts.
        showPage(TMain::PageZalacznik4A);
        layout();
    }

    // Sizes the window only when it is first shown, so a later call keeps the window's current
    // size and only switches the page.
    void showPage(int page)
    {
        // Wide enough for every month of either type.
        if (!main->isVisible())
            main->resize(1400, 900);
        main->show();
        // Making the window the active one lets the setFocus calls and the
        // QApplication::focusWidget checks of the tests act on its widgets.
        QApplication::setActiveWindow(main.get());
        // processEvents lets the page switch and its layout happen before the test reads any cell
        // rectangle.
        main->mainNotebook()->setCurrentIndex(page);
        QApplication::processEvents();
    }

    // The page layout's share of the project schedule, at once, and the
    // window drawn, over the idle passes that follow (drawing lets rows
    // grow to their texts).
    void layout()
    {
        // Two passes, because the second one sizes the grid from the row heights the first drawing
        // produced. The false argument asks for the final height at once; true animates it, as
        // TheGridGrowsToShowEveryRowUpToThePagesHeight shows.
        for (int pass = 0; pass < 2; ++pass) {
            main->scheduleGrids().AdjustProjectSchedule(false);
            QApplication::processEvents();
        }
    }

    // Runs the window's idle handler directly instead of waiting for the event loop to go idle, so
    // the tests control when that work happens.
    void idle() { main->ApplicationEventsIdle(); }

    // The project schedule is the grid of attachment 4A and the task schedule that of attachment
    // 4B; both are read through the pages the window keeps.
    StringGrid *schedule() const { return main->pages().pageAZ4->AZ4_Grid; }
    StringGrid *taskSchedule() const { return main->pages().pageBZ4->BZ4_Grid; }
    Ui::Page_Zadania &tasksPage() const { return *main->pages().pageZadania; }
    // Dereferences the window's document, so it may only be used once newApplication or an open
    // has given the window one.
    TDocument &document() const { return *main->document(); }

    // The project schedule's row whose column 0 reads number ("2." for task
    // 2, "2.1" for its first sub-task); -1 when there is none.
    int rowOf(const QString &number) const
    {
        // Only the rows below the fixed header are scanned, and the first row whose column 0
        // matches wins.
        for (int row = schedule()->FixedRows(); row < schedule()->RowCount(); ++row)
            if (schedule()->Cells(0, row) == number)
                return row;
        // Callers guard the result with ASSERT_GE before using it as a row.
        return -1;
    }
    // Column 0 of every row below the header in order; for two tasks without sub-tasks it is
    // {"1.", "1.1", "2.", "2.1"}, each task row followed by its sub-tasks and the row for a new
    // one.
    QStringList numbers() const
    {
        QStringList out;
        for (int row = schedule()->FixedRows(); row < schedule()->RowCount(); ++row)
            out << schedule()->Cells(0, row);
        return out;
    }
    // Column 0 holds the number and column 1 the name, so month 1 is column 2 and month 12 is
    // column 13; a one-year schedule thus has 14 columns.
    static int monthCol(int month) { return month + 1; }

    static void click(StringGrid *grid, int col, int row)
    {
        const QRect cell = grid->CellRect(col, row);
        // An empty rectangle fails the test instead of clicking somewhere else. In a void helper
        // ASSERT_FALSE ends only the helper, and the caller goes on.
        ASSERT_FALSE(cell.isEmpty()) << col << "," << row;
        // The click goes to the cell's centre in viewport coordinates, since the viewport, not the
        // grid, receives mouse events.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    static void pressSpace(StringGrid *grid, int col, int row)
    {
        // The grid takes focus first and the current cell is moved, so the Space key acts on
        // exactly that cell.
        grid->setFocus();
        grid->FocusCell(col, row);
        QTest::keyClick(grid, Qt::Key_Space);
    }
    // Types text into the grid's current cell as the keyboard does, one
    // character after the other (the first one opens the editor).
    static void type(StringGrid *grid, const QString &text)
    {
        // The target is chosen anew for each character: the first key goes to the grid and opens
        // the in-place editor, and every later key must reach that editor.
        for (const QChar ch : text) {
            // Qt::Key_unknown with the character as text lets any character, Polish letters
            // included, be sent without a key code of its own.
            QWidget *target = grid->EditorMode() ? static_cast<QWidget *>(grid->InplaceEditor()) : grid;
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    // A sub-task typed into the row for a new one of its task.
    void typeSubTask(int task, const QString &name)
    {
        // The row for a new sub-task is numbered one past the task's count; a first task with two
        // sub-tasks has it at "1.3".
        const int row = rowOf(QStringLiteral("%1.%2").arg(task + 1).arg(document().GetAZ4SubJobsCount(task) + 1));
        ASSERT_GE(row, 0);
        // Scrolls the name column into view, since an earlier click may have scrolled to late
        // months.
        schedule()->SetLeftCol(1);
        click(schedule(), 1, row);
        type(schedule(), name);
        // Enter closes the editor; the layout follows the keys.
        QTest::keyClick(schedule()->InplaceEditor(), Qt::Key_Return);
        layout();
    }

    // Reads what the document stores, not what the grid shows, for all 15 possible months whatever
    // the project type.
    Months marks(int task, int subTask) const
    {
        Months out;
        // Months are returned in ascending order, so the expected lists in the tests are written
        // sorted.
        for (int month = 1; month <= 15; ++month)
            if (document().GetAZ4SubJobMonthChecked(task, subTask, month))
                out << month;
        return out;
    }
    // The months the grid shows marked on a row.
    Months shownMarks(int row) const
    {
        Months out;
        for (int col = 2; col < schedule()->ColCount(); ++col)
            if (schedule()->Cells(col, row) == kMark)
                out << col - 1;
        return out;
    }
    // Names come from the document in order; a sub-task whose name was emptied appears as an empty
    // string.
    QStringList subTaskNames(int task) const
    {
        QStringList out;
        for (int i = 0; i < document().GetAZ4SubJobsCount(task); ++i)
            out << document().GetAZ4SubJobName(task, i);
        return out;
    }

    // What a cell looks like on the screen.
    static QImage cellImage(StringGrid *grid, int col, int row)
    {
        const QRect cell = grid->CellRect(col, row);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_FALSE(cell.isEmpty()) << col << "," << row;
        return grid->viewport()->grab(cell).toImage();
    }

    // Declared before main: members are built in declaration order, so fake.desktop exists when
    // the window is constructed, and the window is destroyed before the fake.
    FakeDesktop fake;
    // Tests that need another configuration reset this and build a new window after installing it.
    std::unique_ptr<TMain> main = std::make_unique<TMain>(fake.desktop);
};

// --- months ---------------------------------------------------------------------------------

TEST_F(ScheduleTest, EachProjectTypeGivesTheScheduleItsMonthsAndEveryOneIsStored)
{
    // Pairs each project type with the month count its schedule must offer.
    struct Case
    {
        QString type;
        int months;
    };
    // Both types run in the same fixture; the second newApplication answers No when asked about
    // saving the first one.
    for (const Case &c : {Case{kOneYear, 12}, Case{kMultiYear, 15}}) {
        SCOPED_TRACE(c.type.toStdString());
        newApplication(c.type, 1);
        // Two columns besides the months: the number and the name.
        ASSERT_EQ(schedule()->ColCount(), c.months + 2);
        typeSubTask(0, QStringLiteral("Rekrutacja"));
        const int row = rowOf(QStringLiteral("1.1"));
        ASSERT_GE(row, 0);
        Months all;
        for (int month = 1; month <= c.months; ++month) {
            // Scrolls so that the month is visible; the clamp keeps the column inside the grid, as
            // month 15 is column 16 and the multi-year grid has 17 columns.
            schedule()->SetLeftCol(std::min(monthCol(month), schedule()->ColCount() - 1));
            click(schedule(), monthCol(month), row);
            all << month;
        }
        // The document and the grid must agree on the same full set of months.
        EXPECT_EQ(marks(0, 0), all);
        EXPECT_EQ(shownMarks(row), all);
        // Stored as the attributes m1, m2, ... of the sub-task.
        const xml::Node subTask = GetNodeById(document().Xml(), QStringLiteral("B_1_AZ4_SubJobs")).firstChildElement();
        ASSERT_TRUE(subTask);
        // All 15 attributes are checked for both types: a one-year sub-task must have no m13 to
        // m15 at all, while a multi-year one has all fifteen set to "true".
        for (int month = 1; month <= 15; ++month)
            EXPECT_EQ(subTask.attribute(QStringLiteral("m%1").arg(month)),
                      month <= c.months ? QStringLiteral("true") : QString())
                << month;
        // Marking every month must raise no message.
        EXPECT_TRUE(fake.messages.shown.isEmpty()) << fake.messages.texts().join(QLatin1Char('|')).toStdString();
    }
}

// --- marks ----------------------------------------------------------------------------------

TEST_F(ScheduleTest, MarksAreSetAndClearedByMouseAndSpaceOnSubTaskRowsOnly)
{
    // Drag presses on one row and releases on another in the same column.
    enum How { Mouse, Key, Drag };
    struct Step
    {
        How how;
        const char *row; // the number in column 0
        int col;
        const char *releasedOn = nullptr; // a drag's row, in the same column
    };
    struct Case
    {
        const char *what;
        std::vector<Step> steps;
        Months stored; // of sub-task 1.1
    };
    // Every case starts from a new application with sub-tasks 1.1 and 1.2 named and 1.3 as the row
    // for a new one. An even number of toggles on one month leaves nothing stored, and clicks on
    // the name, the task row or the new row, or a drag across rows, store no mark.
    const std::vector<Case> cases = {
        {"a click on a month", {{Mouse, "1.1", monthCol(3)}}, {3}},
        {"Space on a month", {{Key, "1.1", monthCol(3)}}, {3}},
        {"two clicks", {{Mouse, "1.1", monthCol(3)}, {Mouse, "1.1", monthCol(3)}}, {}},
        {"Space twice", {{Key, "1.1", monthCol(5)}, {Key, "1.1", monthCol(5)}}, {}},
        {"a click, then Space", {{Mouse, "1.1", monthCol(7)}, {Key, "1.1", monthCol(7)}}, {}},
        {"two months", {{Mouse, "1.1", monthCol(1)}, {Key, "1.1", monthCol(12)}}, {1, 12}},
        {"a click on the name", {{Mouse, "1.1", 1}}, {}},
        {"a click on the task's row", {{Mouse, "1.", monthCol(3)}}, {}},
        {"a click on the row for a new sub-task", {{Mouse, "1.3", monthCol(3)}}, {}},
        {"pressed on one sub-task, released on the other", {{Drag, "1.1", monthCol(4), "1.2"}}, {}},
        {"pressed on the other sub-task, released on this one", {{Drag, "1.2", monthCol(4), "1.1"}}, {}},
    };
    // Each case builds its own application, so no mark carries over from the case before.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        newApplication(kOneYear, 1);
        typeSubTask(0, QStringLiteral("Szkolenia"));
        typeSubTask(0, QStringLiteral("Warsztaty"));
        for (const Step &step : c.steps) {
            const int row = rowOf(QString::fromLatin1(step.row));
            ASSERT_GE(row, 0) << step.row;
            if (step.how == Mouse) {
                click(schedule(), step.col, row);
            } else if (step.how == Key) {
                pressSpace(schedule(), step.col, row);
            } else {
                // The press, the move and the release all use the same column's centres, so only
                // the row changes between them.
                const QPoint from = schedule()->CellRect(step.col, row).center();
                const QPoint to = schedule()->CellRect(step.col, rowOf(QString::fromLatin1(step.releasedOn))).center();
                QTest::mousePress(schedule()->viewport(), Qt::LeftButton, Qt::NoModifier, from);
                QTest::mouseMove(schedule()->viewport(), to);
                QTest::mouseRelease(schedule()->viewport(), Qt::LeftButton, Qt::NoModifier, to);
            }
        }
        // The document and the grid of sub-task 1.1 must agree with the expected months.
        EXPECT_EQ(marks(0, 0), c.stored);
        EXPECT_EQ(shownMarks(rowOf(QStringLiteral("1.1"))), c.stored);
        // Sub-task 1.2 is never meant to be marked, including by the drags that start or end on
        // it.
        EXPECT_EQ(marks(0, 1), Months{});
        EXPECT_EQ(subTaskNames(0), (QStringList{QStringLiteral("Szkolenia"), QStringLiteral("Warsztaty")}));
        // The task's row and the row for a new sub-task hold no mark.
        EXPECT_EQ(shownMarks(rowOf(QStringLiteral("1."))), Months{});
        EXPECT_EQ(shownMarks(rowOf(QStringLiteral("1.3"))), Months{});
        EXPECT_TRUE(fake.messages.shown.isEmpty()) << fake.messages.texts().join(QLatin1Char('|')).toStdString();
    }
}

// Counted months change GetCRC when marked; months 13 to 15 of a multi-year project leave it as it
// was.
TEST_F(ScheduleTest, TheChecksumCountsTheMarksOfTheFirstTwelveMonths)
{
    struct Case
    {
        int month;
        bool counted;
    };
    newApplication(kMultiYear, 1);
    typeSubTask(0, QStringLiteral("Rekrutacja"));
    const int row = rowOf(QStringLiteral("1.1"));
    // Each case marks one month and clears it again, so the next case starts with no marks and the
    // same checksum.
    for (const Case &c : {Case{1, true}, Case{3, true}, Case{12, true}, Case{13, false}, Case{15, false}}) {
        SCOPED_TRACE(c.month);
        const QString before = document().GetCRC();
        // Makes the month the first visible column, so months 13 to 15 can be clicked.
        schedule()->SetLeftCol(monthCol(c.month));
        click(schedule(), monthCol(c.month), row);
        ASSERT_EQ(marks(0, 0), Months{c.month});
        // For month 13 the checksum must stay equal to the one before the mark; for month 3 it
        // must differ.
        EXPECT_EQ(document().GetCRC() != before, c.counted);
        pressSpace(schedule(), monthCol(c.month), row);
        ASSERT_EQ(marks(0, 0), Months{});
        // Clearing the mark must restore the exact checksum, not merely some other value.
        EXPECT_EQ(document().GetCRC(), before);
    }
}

// --- sub-tasks ------------------------------------------------------------------------------

TEST_F(ScheduleTest, ASubTaskIsAddedByTypingItsNameAndRenamedAtEveryKey)
{
    // Each task starts with only its row for a new sub-task.
    newApplication(kOneYear, 2);
    EXPECT_EQ(numbers(), (QStringList{"1.", "1.1", "2.", "2.1"}));

    // Blanks alone name no sub-task.
    click(schedule(), 1, rowOf(QStringLiteral("1.1")));
    // Typing two blanks opens the editor but must not add a sub-task.
    type(schedule(), QStringLiteral("  "));
    EXPECT_EQ(document().GetAZ4SubJobsCount(0), 0);
    // Escape closes the editor; the count checked above stays 0.
    QTest::keyClick(schedule()->InplaceEditor(), Qt::Key_Escape);

    // The first letter adds the sub-task and the row for the next one.
    click(schedule(), 1, rowOf(QStringLiteral("2.1")));
    // A single letter adds the sub-task and a new row 2.2 below it at once.
    type(schedule(), QStringLiteral("Z"));
    EXPECT_EQ(subTaskNames(1), QStringList{QStringLiteral("Z")});
    EXPECT_EQ(numbers(), (QStringList{"1.", "1.1", "2.", "2.1", "2.2"}));
    // The following keys go to the open editor and rename the sub-task as they arrive.
    type(schedule(), QStringLiteral("ażółć gęślą jaźń"));
    EXPECT_EQ(subTaskNames(1), QStringList{QStringLiteral("Zażółć gęślą jaźń")});
    // Backspace renames too: the last letter goes from the stored name.
    QTest::keyClick(schedule()->InplaceEditor(), Qt::Key_Backspace);
    EXPECT_EQ(subTaskNames(1), QStringList{QStringLiteral("Zażółć gęślą jaź")});
    QTest::keyClick(schedule()->InplaceEditor(), Qt::Key_Return);
    layout();
    EXPECT_EQ(numbers(), (QStringList{"1.", "1.1", "2.", "2.1", "2.2"}));
    EXPECT_EQ(schedule()->Cells(1, rowOf(QStringLiteral("2.1"))), QStringLiteral("Zażółć gęślą jaź"));

    // Typing over a name renames the sub-task; nothing is added.
    typeSubTask(1, QStringLiteral("Szkolenia"));
    // The first key typed over a named row replaces the old name, so the stored name becomes
    // "Rekrutacja", not the old text with more letters.
    click(schedule(), 1, rowOf(QStringLiteral("2.1")));
    type(schedule(), QStringLiteral("Rekrutacja"));
    EXPECT_EQ(subTaskNames(1), (QStringList{"Rekrutacja", "Szkolenia"}));
    // Typing in task 2's rows leaves task 1 without sub-tasks.
    EXPECT_EQ(document().GetAZ4SubJobsCount(0), 0);
    QTest::keyClick(schedule()->InplaceEditor(), Qt::Key_Return);
    layout();
    // 2.3 is the new row after the second named sub-task.
    EXPECT_EQ(numbers(), (QStringList{"1.", "1.1", "2.", "2.1", "2.2", "2.3"}));
    EXPECT_TRUE(fake.messages.shown.isEmpty()) << fake.messages.texts().join(QLatin1Char('|')).toStdString();
}

// A sub-task's name is one line: a pasted line break becomes the blank the
// editor shows, and the name is kept whole up to the longest value.
TEST_F(ScheduleTest, APastedSubTaskNameIsKeptWholeUpToTheLongestValue)
{
    // One character short of the longest value, so that with the typed "Z" the name is exactly
    // kMaxValueLength long.
    const QString longest(kMaxValueLength - 1, QLatin1Char('a'));
    const struct
    {
        QString pasted;
        QString name;
    } cases[] = {
        {longest, QStringLiteral("Z") + longest},
        {QStringLiteral("ajęcia\nw świetlicy\r\n"), QStringLiteral("Zajęcia w świetlicy ")},
    };
    // Each case starts with a new application, so its sub-task is the only one.
    for (const auto &c : cases) {
        newApplication(kOneYear, 1);
        click(schedule(), 1, rowOf(QStringLiteral("1.1")));
        type(schedule(), QStringLiteral("Z"));
        auto *editor = qobject_cast<QLineEdit *>(schedule()->InplaceEditor());
        ASSERT_TRUE(editor);
        // insert puts the whole text into the editor at once. In the second case "\n" and "\r\n"
        // each become one blank: "Z" plus "ajęcia\nw świetlicy\r\n" is stored as "Zajęcia w
        // świetlicy " with one blank at the end.
        editor->insert(c.pasted); // as a paste does it
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_EQ(document().GetAZ4SubJobsCount(0), 1);
        // Compared with == and only the length printed, so a failure does not print a string of
        // kMaxValueLength characters.
        EXPECT_TRUE(document().GetAZ4SubJobName(0, 0) == c.name) << document().GetAZ4SubJobName(0, 0).size();
    }
}

// A sub-task whose name is emptied goes when its editor closes only if it has no month; with a
// month it stays with an empty name.
TEST_F(ScheduleTest, ASubTaskEmptiedOfNameAndMonthsGoesOnceItsEditorCloses)
{
    struct Case
    {
        const char *what;
        Months marked;
        QStringList namesAfter;
        QStringList rowsAfter;
    };
    // After leaving the edited row, the first case keeps only Szkolenia at 1.1 and the row 1.2 for
    // a new one; the second keeps the empty sub-task, so Szkolenia moves to 1.2 and the new row to
    // 1.3.
    const std::vector<Case> cases = {
        {"with no month", {}, {"Szkolenia"}, {"1.", "1.1", "1.2"}},
        {"with a month", {4}, {"", "Szkolenia"}, {"1.", "1.1", "1.2", "1.3"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        newApplication(kOneYear, 1);
        typeSubTask(0, QStringLiteral("Rekrutacja"));
        typeSubTask(0, QStringLiteral("Szkolenia"));
        const int row = rowOf(QStringLiteral("1.1"));
        for (int month : c.marked)
            click(schedule(), monthCol(month), row);

        // The typed "R" replaces the name and Backspace empties it, so the sub-task is left with
        // no name.
        click(schedule(), 1, row);
        type(schedule(), QStringLiteral("R"));
        QTest::keyClick(schedule()->InplaceEditor(), Qt::Key_Backspace);
        EXPECT_EQ(subTaskNames(0), (QStringList{"", "Szkolenia"}));
        // While the name is being typed the sub-task stays.
        layout();
        EXPECT_EQ(subTaskNames(0), (QStringList{"", "Szkolenia"}));
        EXPECT_TRUE(schedule()->EditorMode());

        // Clicking another row closes the editor, and that is when the emptied sub-task may go.
        click(schedule(), 1, rowOf(QStringLiteral("1.2")));
        layout();
        EXPECT_EQ(subTaskNames(0), c.namesAfter);
        EXPECT_EQ(numbers(), c.rowsAfter);
        // Szkolenia sits at "1.N" where N is the number of names left: 1.1 when the empty one
        // went, 1.2 when it stayed.
        EXPECT_EQ(schedule()->Cells(1, rowOf(QStringLiteral("1.%1").arg(c.namesAfter.size()))),
                  QStringLiteral("Szkolenia"));
        EXPECT_TRUE(fake.messages.shown.isEmpty()) << fake.messages.texts().join(QLatin1Char('|')).toStdString();
    }
}

// --- the tasks in the project schedule ------------------------------------------------------

TEST_F(ScheduleTest, TheProjectScheduleShowsEveryTaskWithItsSubTasksAndFollowsTheTasks)
{
    // The third task is left without a name and a title to show the placeholders.
    newApplication(kOneYear, 3);
    // Names and titles as the task page gives them.
    struct Task
    {
        QString name;
        QString title;
        QStringList subTasks;
        QList<Months> marks;
    };
    // Each task gives its sub-tasks in order, with the months to mark on each at the same index.
    const std::vector<Task> tasks = {
        {QStringLiteral("5) Prowadzenie grupowych i indywidualnych zajęć, które..."), QStringLiteral("Zajęcia"),
         {"Rekrutacja", "Zajęcia w grupach"},
         {{1, 2}, {3, 4, 5, 6}}},
        {QStringLiteral("12) Opracowywanie lub wydawanie publikacji i wydawnictw"), QStringLiteral("Poradnik „Łódź”"),
         {"Redakcja"},
         {{6}}},
        {QString(), QString(), {}, {}},
    };
    Ui::Page_JednoZadanie &taskPage = *main->pages().pageB;
    for (int task = 0; task < int(tasks.size()); ++task) {
        // Selecting through the task list shows that task on the task page before its name and
        // title are set.
        main->taskList().SelectJob(task);
        taskPage.B1_NazwaZadania->setCurrentText(tasks[task].name);
        taskPage.B1_TytulZadania->setText(tasks[task].title);
        // The title field is sent the focus-out it would get when the user leaves it.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(taskPage.B1_TytulZadania, &out);
    }
    showPage(TMain::PageZalacznik4A);
    layout();
    // Sub-tasks are typed before their months are clicked, since a month click on the row for a
    // new sub-task stores nothing.
    for (int task = 0; task < int(tasks.size()); ++task) {
        for (const QString &name : tasks[task].subTasks)
            typeSubTask(task, name);
        for (int sub = 0; sub < tasks[task].marks.size(); ++sub)
            for (int month : tasks[task].marks[sub])
                click(schedule(), monthCol(month), rowOf(QStringLiteral("%1.%2").arg(task + 1).arg(sub + 1)));
    }

    // The texts shown for a task with no name chosen and no title entered.
    const QString noName = QStringLiteral("<Nazwa zadania jeszcze nie wybrana>");
    const QString noTitle = QStringLiteral("<Tytuł zadania jeszcze nie został wprowadzony>");
    // Number and name pairs, row by row: each task row reads its name, then ", zatytułowane: ",
    // then the title in quotes, followed by its sub-tasks and an empty row for a new one.
    const QStringList expected = {
        "1.",  tasks[0].name + QStringLiteral(", zatytułowane: \"Zajęcia\""),
        "1.1", "Rekrutacja",
        "1.2", "Zajęcia w grupach",
        "1.3", "",
        "2.",  tasks[1].name + QStringLiteral(", zatytułowane: \"Poradnik „Łódź”\""),
        "2.1", "Redakcja",
        "2.2", "",
        "3.",  QStringLiteral("%1, zatytułowane: \"%2\"").arg(noName, noTitle),
        "3.1", "",
    };
    // Columns 0 and 1 of every row below the header, flattened in the same pairs as expected.
    auto shownRows = [&] {
        QStringList out;
        for (int row = schedule()->FixedRows(); row < schedule()->RowCount(); ++row)
            out << schedule()->Cells(0, row) << schedule()->Cells(1, row);
        return out;
    };
    EXPECT_EQ(shownRows(), expected);
    EXPECT_EQ(shownMarks(rowOf(QStringLiteral("1.2"))), (Months{3, 4, 5, 6}));

    // The summary boxes: the project's is ticked in every month of any
    // sub-task, a task's in the months of its own sub-tasks.
    const int summaryRow = 2;
    // Row 2 holds the project's summary boxes. Task 1 marks months 1 to 6 between its two
    // sub-tasks and task 2 marks month 6, so months 1 to 6 are ticked and month 7 is not.
    const QImage ticked = cellImage(schedule(), monthCol(1), summaryRow);
    const QImage unticked = cellImage(schedule(), monthCol(7), summaryRow);
    EXPECT_NE(ticked, unticked);
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(cellImage(schedule(), monthCol(month), summaryRow), month <= 6 ? ticked : unticked) << month;
    // A task row's boxes follow only that task's sub-tasks: task 1 ticks months 1 to 6, task 2
    // only month 6.
    const int task1 = rowOf(QStringLiteral("1."));
    const int task2 = rowOf(QStringLiteral("2."));
    const QImage taskTicked = cellImage(schedule(), monthCol(6), task2);
    const QImage taskUnticked = cellImage(schedule(), monthCol(1), task2);
    EXPECT_NE(taskTicked, taskUnticked);
    // Every month is compared against the two reference images taken from task 2's row.
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(cellImage(schedule(), monthCol(month), task1), month <= 6 ? taskTicked : taskUnticked) << month;
        EXPECT_EQ(cellImage(schedule(), monthCol(month), task2), month == 6 ? taskTicked : taskUnticked) << month;
    }

    // A task removed on the task page: the schedule numbers the others anew.
    fake.messages.answers = {MessageButton::Yes, MessageButton::Yes};
    // The two Yes answers are queued before the removal, which asks for them.
    idle();
    // The first row below the header of the task list selects task 1 for removal.
    tasksPage().Zadania->SetRow(tasksPage().Zadania->FixedRows());
    tasksPage().Zadania_Usun->click();
    ASSERT_EQ(document().JobCount(), 2);
    showPage(TMain::PageZalacznik4A);
    layout();
    // mid(8) drops task 1's four rows, held as eight strings; then "2." prefixes become "1." and
    // "3." become "2.". The order matters, as renaming 3 first would turn it into 2 and then into
    // 1.
    EXPECT_EQ(shownRows(), expected.mid(8).replaceInStrings(QRegularExpression(QStringLiteral("^2\\.")), "1.")
                               .replaceInStrings(QRegularExpression(QStringLiteral("^3\\.")), "2."));
    // Task 2's month 6 now shows on row 1.1.
    EXPECT_EQ(shownMarks(rowOf(QStringLiteral("1.1"))), (Months{6}));
}

// --- the faults of a stale schedule ---------------------------------------------------------

TEST_F(ScheduleTest, AfterATaskIsRemovedTheStaleScheduleIsFilledAgainBeforeAKeyIsRead)
{
    // Each of the three tasks gets one named sub-task, so rows 1.1, 2.1 and 3.1 hold A, B and C.
    newApplication(kOneYear, 3);
    typeSubTask(0, QStringLiteral("A"));
    typeSubTask(1, QStringLiteral("B"));
    typeSubTask(2, QStringLiteral("C"));
    const int row = rowOf(QStringLiteral("2.1"));
    // The focus cell is month 4 of B's row before any task is removed.
    schedule()->setFocus();
    ASSERT_TRUE(schedule()->FocusCell(monthCol(4), row));

    // Task 1 goes while the schedule still shows it.
    fake.messages.answers = {MessageButton::Yes};
    // Task 1 is removed while the schedule is still filled from three tasks.
    idle();
    tasksPage().Zadania->SetRow(tasksPage().Zadania->FixedRows());
    tasksPage().Zadania_Usun->click();
    ASSERT_EQ(document().JobCount(), 2);
    // Cleared, so the check after Space sees only what the key causes.
    fake.messages.shown.clear();

    // Space where B's month was: B is now task 1, C task 2; neither is
    // marked for a row that no longer shows either.
    QTest::keyClick(schedule(), Qt::Key_Space);
    // Neither B, now the first task, nor C, now the second, gets a month from the key.
    EXPECT_EQ(marks(0, 0), Months{});
    EXPECT_EQ(marks(1, 0), Months{});
    EXPECT_TRUE(fake.messages.shown.isEmpty()) << fake.messages.texts().join(QLatin1Char('|')).toStdString();
    // The grid now shows two tasks, with B at 1.1.
    EXPECT_EQ(numbers(), (QStringList{"1.", "1.1", "1.2", "2.", "2.1", "2.2"}));
    EXPECT_EQ(schedule()->Cells(1, rowOf(QStringLiteral("1.1"))), QStringLiteral("B"));

    // A click likewise: removing the second task of two leaves rows that
    // name a task the document no longer has.
    click(schedule(), monthCol(2), rowOf(QStringLiteral("2.1")));
    // C, now the second task, has month 2 before the second removal.
    ASSERT_EQ(marks(1, 0), Months{2});
    fake.messages.answers = {MessageButton::Yes};
    idle();
    // The second row below the header selects the second task.
    tasksPage().Zadania->SetRow(tasksPage().Zadania->FixedRows() + 1);
    tasksPage().Zadania_Usun->click();
    ASSERT_EQ(document().JobCount(), 1);
    fake.messages.shown.clear();
    // rowOf still finds "2.1" in the stale grid, so the click lands on a row of a task the
    // document no longer has.
    click(schedule(), monthCol(2), rowOf(QStringLiteral("2.1")));
    // The remaining task B gets no mark from that click, and no message is raised.
    EXPECT_EQ(marks(0, 0), Months{});
    EXPECT_TRUE(fake.messages.shown.isEmpty()) << fake.messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(numbers(), (QStringList{"1.", "1.1", "1.2"}));
}

// Tab skips cells that take no input and leaves the grid after its last editable cell.
TEST_F(ScheduleTest, TabLeadsOverTheRowsThatTakeNoInputAndOutOfTheGrid)
{
    newApplication(kOneYear, 2);
    typeSubTask(0, QStringLiteral("Rekrutacja"));
    // From the last month of a sub-task to the name of the next row.
    schedule()->setFocus();
    // Tab from the last month of sub-task 1.1 lands on the name of row 1.2, not on its number.
    ASSERT_TRUE(schedule()->FocusCell(monthCol(12), rowOf(QStringLiteral("1.1"))));
    QTest::keyClick(schedule(), Qt::Key_Tab);
    EXPECT_EQ(schedule()->Row(), rowOf(QStringLiteral("1.2")));
    EXPECT_EQ(schedule()->Col(), 1);
    // Past the task row of task 2 to its row for a new sub-task.
    QTest::keyClick(schedule(), Qt::Key_Tab);
    // The months of row 1.2 and the whole task row 2. are passed over.
    EXPECT_EQ(schedule()->Row(), rowOf(QStringLiteral("2.1")));
    EXPECT_EQ(schedule()->Col(), 1);
    // And back.
    QTest::keyClick(schedule(), Qt::Key_Backtab);
    EXPECT_EQ(schedule()->Row(), rowOf(QStringLiteral("1.2")));
    // Nothing after the last row for a new sub-task: the grid is left.
    ASSERT_TRUE(schedule()->FocusCell(1, rowOf(QStringLiteral("2.1"))));
    // Tab from the last row for a new sub-task moves the focus out of the grid.
    QTest::keyClick(schedule(), Qt::Key_Tab);
    QWidget *focused = QApplication::focusWidget();
    // The focus must be neither the grid nor any widget inside it, such as its in-place editor.
    EXPECT_TRUE(focused != schedule() && !schedule()->isAncestorOf(focused));
}

// --- the task schedule ----------------------------------------------------------------------

TEST_F(ScheduleTest, TheTaskScheduleMarksTheMonthsOfNamedSubTasksOnly)
{
    // The task schedule is filled by setting rows directly instead of typing.
    newApplication(kOneYear, 1);
    showPage(TMain::PageZalacznik4B);
    StringGrid *grid = taskSchedule();
    // Names go in column 0; the months start at column 1, as the save test checks column 1 for
    // month 1.
    const int first = grid->FixedRows();
    grid->SetRowCount(first + 3);
    grid->SetCells(0, first, QStringLiteral("Rekrutacja"));
    grid->SetCells(0, first + 1, QStringLiteral("Szkolenia"));
    const int last = first + 2; // the row for a new sub-task
    QApplication::processEvents();

    enum How { Mouse, Key };
    struct Case
    {
        const char *what;
        How how;
        int col;
        int row;
        QString after;
    };
    // A click or Space toggles a named row's month; both leave the row for a new sub-task
    // unmarked.
    const std::vector<Case> cases = {
        {"a click", Mouse, 3, first, kMark},
        {"a second click", Mouse, 3, first, QString()},
        {"Space", Key, 5, first + 1, kMark},
        {"Space again", Key, 5, first + 1, QString()},
        {"a click on the new row", Mouse, 4, last, QString()},
        {"Space on the new row", Key, 4, last, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.how == Mouse)
            click(grid, c.col, c.row);
        else
            pressSpace(grid, c.col, c.row);
        // Each case checks only the cell it acted on, in order, so the second click undoes the
        // first.
        EXPECT_EQ(grid->Cells(c.col, c.row), c.after);
    }

    // The name column is typed in; the months are not.
    grid->FocusCell(0, first);
    // Focusing a name cell opens the editor at once.
    EXPECT_TRUE(grid->EditorMode());
    // Month cells never open an editor.
    grid->FocusCell(2, first);
    EXPECT_FALSE(grid->EditorMode());

    // The summary box of a month follows the named sub-tasks.
    const QImage unticked = cellImage(grid, 2, 1);
    // Marks column 2 of Szkolenia; the summary box in row 1 of that column must now look ticked.
    click(grid, 2, first + 1);
    QApplication::processEvents();
    const QImage ticked = cellImage(grid, 2, 1);
    EXPECT_NE(ticked, unticked);
    // Column 3 was marked and cleared again by the cases, so its summary box is back to unticked.
    EXPECT_EQ(cellImage(grid, 3, 1), unticked);
    EXPECT_TRUE(fake.messages.shown.isEmpty()) << fake.messages.texts().join(QLatin1Char('|')).toStdString();
}

// --- the hot box ----------------------------------------------------------------------------

// Draws a hot check box as a red square, so that a test sees which box the
// pointer makes hot.
class HotBoxStyle : public QProxyStyle
{
public:
    // Built on the Fusion style, so every box not drawn red looks the same wherever the test runs.
    HotBoxStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        // Only a check box under the pointer is painted red; every other primitive is drawn by the
        // base style.
        if (element == PE_IndicatorCheckBox && (option->state & State_MouseOver)) {
            painter->fillRect(option->rect, Qt::red);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

// A cell counts as hot when any of its pixels is exactly red.
bool isHot(const QImage &cell)
{
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            if (cell.pixelColor(x, y) == QColor(Qt::red))
                return true;
    return false;
}

TEST_F(ScheduleTest, EachGridMakesTheBoxUnderThePointerHotOnItsOwn)
{
    // The name of the current style is kept so the destructor below can restore it even when an
    // ASSERT ends the test early; QApplication::setStyle takes ownership of the new style.
    const QString previousStyle = QApplication::style()->name();
    QApplication::setStyle(new HotBoxStyle);
    struct RestoreStyle
    {
        QString name;
        ~RestoreStyle() { QApplication::setStyle(name); }
    } restore{previousStyle};

    newApplication(kOneYear, 1);
    typeSubTask(0, QStringLiteral("Rekrutacja"));
    const int row = rowOf(QStringLiteral("1.1"));
    // After moving the pointer, processEvents lets the grid repaint before a cell is grabbed.
    auto moveTo = [](StringGrid *grid, int col, int row) {
        QTest::mouseMove(grid->viewport(), grid->CellRect(col, row).center());
        QApplication::processEvents();
    };

    // The project schedule follows the pointer from the start.
    moveTo(schedule(), monthCol(3), row);
    // Only the box under the pointer is hot, not its neighbour.
    EXPECT_TRUE(isHot(cellImage(schedule(), monthCol(3), row)));
    EXPECT_FALSE(isHot(cellImage(schedule(), monthCol(4), row)));
    moveTo(schedule(), monthCol(4), row);
    EXPECT_FALSE(isHot(cellImage(schedule(), monthCol(3), row)));
    EXPECT_TRUE(isHot(cellImage(schedule(), monthCol(4), row)));
    // Boxes of the task's row and the summary are never hot.
    moveTo(schedule(), monthCol(4), rowOf(QStringLiteral("1.")));
    // Over the task row no box turns hot, and the box of 1.1 left behind is no longer hot either.
    EXPECT_FALSE(isHot(cellImage(schedule(), monthCol(4), rowOf(QStringLiteral("1.")))));
    EXPECT_FALSE(isHot(cellImage(schedule(), monthCol(4), row)));
    // The project schedule is left with its hot box at month 5 before the page changes.
    moveTo(schedule(), monthCol(5), row);

    // The task schedule has its own hot box; the project schedule keeps
    // its own.
    showPage(TMain::PageZalacznik4B);
    StringGrid *grid = taskSchedule();
    // One named row and the row for a new sub-task are enough for a hot box.
    grid->SetRowCount(grid->FixedRows() + 2);
    grid->SetCells(0, grid->FixedRows(), QStringLiteral("Rekrutacja"));
    QApplication::processEvents();
    // Column 5 of the task schedule turns hot and column 4 beside it does not.
    moveTo(grid, 5, grid->FixedRows());
    EXPECT_TRUE(isHot(cellImage(grid, 5, grid->FixedRows())));
    EXPECT_FALSE(isHot(cellImage(grid, 4, grid->FixedRows())));
    EXPECT_FALSE(isHot(cellImage(grid, 4, grid->FixedRows())));
    // Back on attachment 4A, the project schedule's hot box follows the pointer again.
    showPage(TMain::PageZalacznik4A);
    moveTo(schedule(), monthCol(6), row);
    EXPECT_TRUE(isHot(cellImage(schedule(), monthCol(6), row)));
    EXPECT_FALSE(isHot(cellImage(schedule(), monthCol(5), row)));
}

// --- layout ---------------------------------------------------------------------------------

TEST_F(ScheduleTest, TheGridGrowsToShowEveryRowUpToThePagesHeight)
{
    // With 40 tasks the rows no longer fit and the grid stops at the page's height.
    struct Case
    {
        int tasks;
        bool allRowsShow;
    };
    // Each case starts with a new application of that many tasks.
    for (const Case &c : {Case{1, true}, Case{4, true}, Case{40, false}}) {
        SCOPED_TRACE(c.tasks);
        newApplication(kOneYear, c.tasks);
        // Rows below the header, compared with how many the grid can show at its height.
        const int rowsBelowHeader = schedule()->RowCount() - schedule()->FixedRows();
        EXPECT_EQ(schedule()->VisibleRowCount() == rowsBelowHeader, c.allRowsShow);
        if (!c.allRowsShow) {
            // A grid that cannot show every row is exactly 100 pixels shorter than the notebook.
            EXPECT_EQ(schedule()->height(), main->mainNotebook()->height() - 100);
        }
    }

    // Animated, the height goes a sixth of the way per pass.
    newApplication(kOneYear, 1);
    // The height with one task, before four more tasks are added.
    const int before = schedule()->height();
    for (int i = 0; i < 4; ++i) {
        idle();
        tasksPage().Zadania_Dodaj->click();
    }
    // An immediate pass gives the target height for five tasks.
    main->scheduleGrids().AdjustProjectSchedule(false);
    const int target = schedule()->height();
    // The gap must exceed 12 pixels so that a sixth of it is a visible step.
    ASSERT_GT(target, before + 12);
    // The height is set back, so the animated pass starts from the old one.
    schedule()->setFixedHeight(before);
    // One animated pass covers a sixth of the gap, by integer division: from 200 towards 320 it
    // reaches 220.
    main->scheduleGrids().AdjustProjectSchedule(true);
    EXPECT_EQ(schedule()->height(), before + (target - before) / 6);
    // At most 100 passes; the loop stops once the target is reached.
    for (int pass = 0; pass < 100 && schedule()->height() != target; ++pass)
        main->scheduleGrids().AdjustProjectSchedule(true);
    EXPECT_EQ(schedule()->height(), target);
}

TEST_F(ScheduleTest, AGridAtThePagesHeightKeepsItWhileANotificationIsShownAboveThePage)
{
    // 40 tasks put the grid at the page's height, as in the test before.
    newApplication(kOneYear, 40);
    const int height = schedule()->height();
    ASSERT_EQ(height, main->mainNotebook()->height() - 100);
    // An error notification is shown above the page.
    TNotification *note = main->notifications().notify(Severity::Error, QStringLiteral("Błąd weryfikacji!"),
                                                       QStringLiteral("To nie jest prawidłowy NIP!"), nullptr);
    SettleWindow(*main);
    // The notification takes at least 40 pixels, so the page below it would have to give way.
    ASSERT_GE(main->notifications().height(), 40);
    EXPECT_EQ(schedule()->height(), height) << "the page below the grid moved";
    // Deleting the notification removes it; the grid's height must not change back either.
    delete note;
    SettleWindow(*main);
    EXPECT_EQ(schedule()->height(), height);
}

// The row being typed in gets taller with a long text and keeps that height after the editor
// closes.
TEST_F(ScheduleTest, TheRowBeingTypedInGrowsToItsText)
{
    newApplication(kOneYear, 1);
    const int row = rowOf(QStringLiteral("1.1"));
    // The height of the row before any text, as one line.
    const int oneLine = schedule()->RowHeights(row);
    click(schedule(), 1, row);
    type(schedule(), QStringLiteral("Krótko"));
    layout();
    EXPECT_EQ(schedule()->RowHeights(row), oneLine);
    type(schedule(), QStringLiteral(" i długo: zajęcia w grupach dziesięcioosobowych, doradztwo zawodowe oraz "
                                    "wsparcie asystenta dla każdego uczestnika projektu"));
    layout();
    // A long text must raise the row by more than 10 pixels.
    EXPECT_GT(schedule()->RowHeights(row), oneLine + 10);
    // The name stays whole on the screen once the editor is gone.
    QTest::keyClick(schedule()->InplaceEditor(), Qt::Key_Return);
    layout();
    EXPECT_GT(schedule()->RowHeights(row), oneLine + 10);
}

// --- file -----------------------------------------------------------------------------------

// The built-in configuration, with a schedule for each task as well.
void UseTaskSchedules()
{
    // Loads the built-in configuration from the resources and changes only the value of the UseBZ4
    // item.
    QFile resource(QStringLiteral(":/config.xml"));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(resource.readAll());
    // The lazy match keeps to the first <value> after that item, and DotMatchesEverythingOption
    // lets it span lines.
    const QRegularExpression item(QStringLiteral("(<item id=\"UseBZ4\"[^>]*>.*?<value>)[^<]*(</value>)"),
                                  QRegularExpression::DotMatchesEverythingOption);
    // The item must exist, or the replacement would change nothing; ASSERT here returns only from
    // this helper.
    ASSERT_TRUE(item.match(text).hasMatch());
    text.replace(item, QStringLiteral("\\1Tak\\2"));
    // The changed text becomes the configuration in place; TearDown frees it.
    SetConfiguration(std::make_unique<TConfiguration>(text.toUtf8()));
}

TEST_F(ScheduleTest, SaveAndOpenKeepEveryMarkOfBothSchedules)
{
    // The window is rebuilt after the configuration changes, so it is built with the task
    // schedules.
    main.reset();
    UseTaskSchedules();
    main = std::make_unique<TMain>(fake.desktop);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("harmonogram.rvx"));
    // Multi-year, so marks in months 13 to 15 can be saved.
    newApplication(kMultiYear, 2);
    const QList<QStringList> names = {{"Rekrutacja uczestników", "Zajęcia – grupa „Łódź”"}, {"Wydanie poradnika"}};
    // Months per sub-task, the second sub-task of task 1 spanning both years.
    const QList<QList<Months>> months = {{{1, 12, 13}, {2, 3, 14, 15}}, {{6, 7, 8}}};
    for (int task = 0; task < names.size(); ++task) {
        for (const QString &name : names[task])
            typeSubTask(task, name);
        for (int sub = 0; sub < months[task].size(); ++sub)
            for (int month : months[task][sub]) {
                // Scrolls so that the late months can be clicked.
                schedule()->SetLeftCol(monthCol(month));
                click(schedule(), monthCol(month), rowOf(QStringLiteral("%1.%2").arg(task + 1).arg(sub + 1)));
            }
    }
    // The first task's own schedule.
    main->taskList().SelectJob(0);
    showPage(TMain::PageZalacznik4B);
    StringGrid *grid = taskSchedule();
    // The task schedule rows are set directly, as in the task schedule test.
    const int first = grid->FixedRows();
    grid->SetRowCount(first + 3);
    grid->SetCells(0, first, QStringLiteral("Rekrutacja"));
    grid->SetCells(0, first + 1, QStringLiteral("Szkolenia"));
    QApplication::processEvents();
    // Column 1 is the first month of Rekrutacja.
    click(grid, 1, first);
    // Space marks column 12 of Szkolenia.
    pressSpace(grid, 12, first + 1);
    fake.files.saveAnswers = {path};
    // The file dialog answers with the temporary path.
    main->SaveWnisekAsExecute();
    ASSERT_TRUE(QFile::exists(path));

    fake.messages.shown.clear();
    fake.messages.answers = {MessageButton::No};
    fake.files.openAnswers = {path};
    main->OpenWniosekExecute();
    ASSERT_TRUE(main->document());
    // The open asks about saving the current application and then reports the checksum.
    ASSERT_EQ(fake.messages.shown.size(), 2); // the save question and the checksum
    EXPECT_TRUE(fake.messages.texts()[1].startsWith(QStringLiteral("Suma kontrolna poprawna!")));
    ASSERT_EQ(document().JobCount(), 2);
    showPage(TMain::PageZalacznik4A);
    layout();
    for (int task = 0; task < names.size(); ++task) {
        EXPECT_EQ(subTaskNames(task), names[task]);
        for (int sub = 0; sub < months[task].size(); ++sub) {
            EXPECT_EQ(marks(task, sub), months[task][sub]) << task << "." << sub;
            EXPECT_EQ(shownMarks(rowOf(QStringLiteral("%1.%2").arg(task + 1).arg(sub + 1))), months[task][sub]);
        }
    }
    // Selecting task 1 again shows its own schedule.
    main->taskList().SelectJob(0);
    EXPECT_EQ(grid->Cells(0, first), QStringLiteral("Rekrutacja"));
    EXPECT_EQ(grid->Cells(1, first), kMark);
    EXPECT_EQ(grid->Cells(12, first + 1), kMark);
    // Exactly two marks must be on the grid, the ones set before the save.
    int marked = 0;
    for (int row = first; row < grid->RowCount(); ++row)
        for (int col = 1; col < grid->ColCount(); ++col)
            marked += grid->Cells(col, row) == kMark ? 1 : 0;
    EXPECT_EQ(marked, 2);
}

// The task's schedule keeps to its largest table: a full one gets no empty
// row for another sub-task, opens again as it was saved, and a file with one
// row more is refused naming the table.
TEST_F(ScheduleTest, TheTaskScheduleKeepsToItsLargestTable)
{
    // The window is rebuilt with task schedules switched on, as in the save test.
    main.reset();
    UseTaskSchedules();
    main = std::make_unique<TMain>(fake.desktop);
    newApplication(kMultiYear, 1);
    main->taskList().SelectJob(0);
    showPage(TMain::PageZalacznik4B);
    StringGrid *grid = taskSchedule();
    // The largest table the program creates there, counted in grid rows including the header.
    const int largest = grid->FixedRows() + LargestTable(grid->objectName())->rows;
    // All but the last row are named, and the idle pass below adds one empty row, reaching the
    // limit.
    grid->SetRowCount(largest - 1);
    for (int row = grid->FixedRows(); row < largest - 1; ++row)
        grid->SetCells(0, row, QStringLiteral("Podzadanie %1").arg(row));
    // The idle pass is what adds the row for a new sub-task.
    idle();
    ASSERT_EQ(grid->RowCount(), largest); // the last one empty
    // The user who fills the last row is told, on the table, once.
    main->HideBalloonHint();
    // Typing into the last row fills the table.
    grid->setFocus();
    grid->FocusCell(0, largest - 1);
    type(grid, QStringLiteral("Ostatnie"));
    idle();
    QApplication::processEvents(); // the table tells once the pass is done
    // No row beyond the largest table is added.
    EXPECT_EQ(grid->RowCount(), largest);
    // ToldFull checks the balloon the table shows on this grid, with the limit written as "1 000".
    EXPECT_TRUE(ToldFull(*main, grid, QStringLiteral("1 000")));
    // Hidden again, so the next check shows whether further typing raises it a second time.
    main->HideBalloonHint();
    type(grid, QStringLiteral(" zadanie"));
    idle();
    QApplication::processEvents();
    EXPECT_FALSE(main->balloonHint().isShown());
    QTest::keyClick(grid->InplaceEditor(), Qt::Key_Return);
    idle();
    EXPECT_EQ(grid->Cells(0, largest - 1), QStringLiteral("Ostatnie zadanie"));
    EXPECT_FALSE(main->balloonHint().isShown());

    // Saved and opened again, the full table must come back without an extra empty row.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("harmonogram.rvx"));
    fake.files.saveAnswers = {path};
    main->SaveWnisekAsExecute();
    fake.messages.answers = {MessageButton::No};
    fake.files.openAnswers = {path};
    main->OpenWniosekExecute();
    ASSERT_TRUE(main->document());
    main->taskList().SelectJob(0);
    showPage(TMain::PageZalacznik4B);
    idle();
    // The reopened grid has exactly as many rows as the largest table.
    EXPECT_EQ(grid->RowCount(), largest);
    EXPECT_EQ(grid->Cells(0, largest - 1), QStringLiteral("Ostatnie zadanie"));

    // The file is edited to hold one row more than the program would write.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    // The first row after the grid's id; ASSERT_GT also catches a failed search, which gives -1.
    const qsizetype row = bytes.indexOf("<tr", bytes.indexOf("id=\"BZ4_1_Grid\""));
    ASSERT_GT(row, 0);
    // A copy of that row, up to and including its "</tr>" (5 characters), is inserted in front of
    // it.
    bytes.insert(row, bytes.mid(row, bytes.indexOf("</tr>", row) + 5 - row));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    fake.messages.shown.clear();
    fake.messages.answers = {MessageButton::No};
    fake.files.openAnswers = {path};
    idle();
    main->action(QStringLiteral("OpenWniosek"))->trigger(); // guarded: the refusal is shown
    // The refused file leaves the window with no document.
    EXPECT_FALSE(main->document());
    ASSERT_FALSE(fake.messages.shown.isEmpty());
    // The refusal names the table and its largest size.
    EXPECT_EQ(fake.messages.shown.back().text,
              QStringLiteral("Tabela \"BZ4_1_Grid\" w pliku wniosku jest większa niż największa, jaką program tworzy "
                             "w tym miejscu (kolumn: 13, wierszy: 1000).\r\nPlik może być uszkodzony lub "
                             "zmodyfikowany.\r\nWczytywanie wniosku zostało wstrzymane!"));
}

} // namespace
