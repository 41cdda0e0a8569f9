// What the final printout shows is what was verified: a change the user makes
// to the application after a run without errors takes the status back to
// "not verified"; values the program writes into the controls do not.
#include "tests/verification/VerificationFixture.h"

#include "document/document.h"
#include "grid/CellEditor.h"
#include "grid/DatePicker.h"
#include "grid/StringGridEx.h"
#include "grid/BudgetRows.h"
#include "grid/GridCell.h"
#include "grid/StringGrid.h"
#include "ui/schedule/ScheduleGrids.h"
#include "ui/verification/Verification.h"
#include "ui/window/Pages.h"

#include "ui_Page_JednoZadanie.h"

#include "ui/tasks/ProjectType.h"

#include "ui_Page_Zadania.h"
#include "ui_Page_Zalacznik4A.h"
#include "ui_Page_Zalacznik4B.h"
#include "ui_Page_Zalacznik5.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// Helpers that bring the window to a verified state, drive its controls the way a user would
// through keys, clicks and dialogs, and then check that every visible sign of the verification was
// withdrawn.
class UserEditsTest : public VerificationTest
{
protected:
    // The ASSERTs stop the test unless the run ends in status 2 with something listed, so each
    // case starts from a state that expectNotVerified can see being cleared.
    void verified()
    {
        fillCorrectApplication();
        main->VerifyWniosek();
        ASSERT_EQ(main->verificationStatus(), 2);
        ASSERT_FALSE(listed().isEmpty());
    }

    void showPage(int page)
    {
        main->mainNotebook()->setCurrentIndex(page);
        // After the page switch, making the window active and processing events lets the page's
        // controls become visible and able to take focus before focus() checks hasFocus.
        QApplication::setActiveWindow(main.get());
        QApplication::processEvents();
    }

    void focus(QWidget *w)
    {
        // Events are processed so the focus change takes effect; the ASSERT names the widget by
        // its objectName when it still lacks focus.
        w->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(w->hasFocus()) << w->objectName().toStdString();
    }

    static void type(QWidget *w, const QString &text)
    {
        // Each character goes as a separate key click with Qt::Key_unknown and the character as
        // its text, so what arrives depends only on the text, including non-ASCII characters such
        // as the one typed below.
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }

    static void pickDate(QToolButton *button, QDate date, bool accept)
    {
        // The runner replaces the picker dialog's own run: it sets the calendar's date and returns
        // Accepted or Rejected, while the click still goes through the button's normal handler. It
        // is reset to nullptr afterwards so later pickers are unaffected.
        TDatePickerForm::SetRunner([date, accept](TDatePickerForm &form) {
            form.MonthCalendar()->setSelectedDate(date);
            return int(accept ? QDialog::Accepted : QDialog::Rejected);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        TDatePickerForm::SetRunner(nullptr);
    }

    void expectNotVerified(const char *what)
    {
        // All four visible signs are checked: status 0, an empty list, "----" in the count field
        // and the status text; each failure carries the case name.
        EXPECT_EQ(main->verificationStatus(), 0) << what;
        EXPECT_TRUE(listed().isEmpty()) << what;
        EXPECT_EQ(count("WerAllCount"), QStringLiteral("----")) << what;
        EXPECT_EQ(statusText(), QStringLiteral("Wniosek nie został jeszcze zweryfikowany.")) << what;
    }
};

} // namespace

TEST_F(UserEditsTest, ChangesByTheUserUndoTheVerification)
{
    // Each case pairs a name with one edit made through the keyboard, the mouse, a menu action or
    // a dialog.
    const struct
    {
        const char *what;
        std::function<void()> edit;
    } cases[] = {
        {"typing into an edit",
         [this] {
             showPage(TMain::PageDaneWnioskodawcy);
             QWidget *w = control("A1_Gmina");
             focus(w);
             type(w, QStringLiteral("ó"));
         }},
        {"typing into a memo",
         [this] {
             showPage(TMain::PageDaneWnioskodawcy);
             QWidget *w = control("A6_Odplatna");
             focus(w);
             type(w, QStringLiteral("x"));
         }},
        {"pasting with the Edit menu",
         [this] {
             showPage(TMain::PageDaneWnioskodawcy);
             focus(control("A1_Ulica"));
             // The fake clipboard is told text is present, and the idle update runs before the
             // action is triggered; the expected text is the field's filled value with the pasted
             // text appended.
             QGuiApplication::clipboard()->setText(QStringLiteral("Krótka"));
             fake.clipboard.text = true;
             main->ApplicationEventsIdle();
             main->action(QStringLiteral("EditPaste"))->trigger();
             EXPECT_EQ(qobject_cast<QLineEdit *>(control("A1_Ulica"))->text(), QStringLiteral("DługaKrótka"));
         }},
        {"\"(Nie dotyczy)\" into an edit",
         [this] {
             showPage(TMain::PageDaneWnioskodawcy);
             focus(control("A1_NrFaxu"));
             // The queued Yes answers the question asked because the field already holds a value.
             fake.messages.answers = {MessageButton::Yes}; // it was filled
             main->ApplicationEventsIdle();
             main->action(QStringLiteral("EditNieDotyczy"))->trigger();
             EXPECT_EQ(qobject_cast<QLineEdit *>(control("A1_NrFaxu"))->text(), QStringLiteral("(Nie dotyczy)"));
         }},
        {"a choice from a list",
         [this] {
             showPage(TMain::PageDaneWnioskodawcy);
             auto *w = qobject_cast<QComboBox *>(control("A1_Wojewodztwo"));
             focus(w);
             // Down moves the list to its next entry, which the check names.
             QTest::keyClick(w, Qt::Key_Down);
             EXPECT_EQ(w->currentText(), QStringLiteral("opolskie"));
         }},
        {"a click on another option",
         [this] {
             showPage(TMain::PageDaneWnioskodawcy);
             // The click at a fixed point near the top-left corner lands on the button itself.
             QTest::mouseClick(control("A5_JestOrgPub_Tak"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
             EXPECT_TRUE(qobject_cast<QRadioButton *>(control("A5_JestOrgPub_Tak"))->isChecked());
         }},
        {"a date picked",
         [this] {
             showPage(TMain::PageDaneWnioskodawcy);
             pickDate(qobject_cast<QToolButton *>(control("A5_DataRejestru_Btn")), QDate(2002, 2, 2), true);
             EXPECT_EQ(qobject_cast<QLineEdit *>(control("A5_DataRejestru"))->text(), QStringLiteral("2002-02-02"));
         }},
        {"typing into a table",
         [this] {
             showPage(TMain::PageDaneWnioskodawcy);
             TStringGridEx *grid = table("A2_Reprezentanci");
             focus(grid);
             // With cell (1,1) focused, the first typed character opens the cell editor, and the
             // check confirms it did.
             grid->FocusCell(1, 1);
             type(grid, QStringLiteral("W"));
             EXPECT_TRUE(grid->CellEditor()->IsOpen());
         }},
    };
    for (const auto &c : cases) {
        // Each case begins with a new application: No answers any message NewWniosekExecute
        // raises, then verified() fills and verifies it again.
        fake.messages.answers = {MessageButton::No};
        main->NewWniosekExecute();
        verified();
        c.edit();
        expectNotVerified(c.what);
    }
}

TEST_F(UserEditsTest, ValuesThatTheProgramWritesKeepTheVerification)
{
    TDocument *document = main->document();
    // Tasks come after their project type.
    main->projectType().SetProjectMode(main->pages().pageZadania->RodzajProjektu1->text());
    document->AddJob();
    document->AddJob();
    // Tasks are filled in the order 1, 0 so that task 0 is the one selected at the end, and the
    // description set next belongs to it.
    for (int task : {1, 0}) {
        document->SelectJob(task, true);
        fillCorrectTask();
    }
    // The task's controls carry the task's number in their names.
    QPlainTextEdit *description = main->pages().pageB->B1_OpisZadania;
    description->setPlainText(QStringLiteral("Opis pierwszego zadania."));
    verified();

    // Another task's values shown in the controls, the focus in one of them.
    showPage(TMain::PageJednoZadanie);
    focus(description);
    // Selecting task 1 while its description control has focus makes the program write another
    // task's text into a focused control; the status must stay 2.
    document->SelectJob(1, true);
    EXPECT_EQ(description->toPlainText(), QStringLiteral("Zajęcia usprawniające."));
    EXPECT_EQ(main->verificationStatus(), 2);

    // A click on the option already chosen, a date picker left without a
    // date, a cell editor opened and closed: nothing changed.
    showPage(TMain::PageDaneWnioskodawcy);
    QTest::mouseClick(control("A5_JestOrgPub_Nie"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The picker is rejected, so no date is written.
    pickDate(qobject_cast<QToolButton *>(control("A5_DataRejestru_Btn")), QDate(2002, 2, 2), false);
    TStringGridEx *grid = table("A2_Reprezentanci");
    // The editor is opened on cell (0,1) and hidden with nothing typed.
    grid->GetCell(0, 1)->ShowEditor();
    grid->CellEditor()->Hide();
    EXPECT_EQ(main->verificationStatus(), 2);

    // What the idle update derives.
    qobject_cast<QLineEdit *>(control("A4_IdTalmo"))->setText(QString());
    fill({{"A4_Zobowiazany_Nie", "checked"}});
    EXPECT_EQ(qobject_cast<QLineEdit *>(control("A4_IdTalmo"))->text(), QStringLiteral("(Nie dotyczy)"));
    EXPECT_EQ(main->verificationStatus(), 2);
}

// The schedules and the budget are edited in their grids, not in fields:
// a mark, a sub-task named, an amount typed count as the user's changes.
TEST_F(UserEditsTest, ScheduleAndBudgetEditsUndoTheVerification)
{
    const auto click = [](StringGrid *grid, int col, int row) {
        const QRect cell = grid->CellRect(col, row);
        // An empty rectangle means the cell is not laid out on screen; the ASSERT then returns
        // from the lambda without clicking.
        ASSERT_FALSE(cell.isEmpty()) << col << "," << row;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    };
    // Types into the grid's current cell as the keyboard does (the first
    // character opens the editor).
    const auto typeInto = [](StringGrid *grid, const QString &text) {
        for (const QChar ch : text) {
            // Once the first character has put the grid in editor mode, the remaining characters
            // go to the inplace editor instead of the grid.
            QWidget *target = grid->EditorMode() ? static_cast<QWidget *>(grid->InplaceEditor()) : grid;
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    };
    StringGrid *project = main->pages().pageAZ4->AZ4_Grid;
    StringGrid *task = main->pages().pageBZ4->BZ4_Grid;
    TStringGridEx *budget = main->pages().pageBZ5->BZ5_Grid;
    // The project schedule shown and laid out, and the row of a number in it
    // ("1.1": the first sub-task of task 1).
    const auto showProjectSchedule = [&] {
        // The window is enlarged and the schedule adjusted in two passes, with events processed
        // after each pass, so the rows are laid out before cells are clicked.
        main->resize(1400, 900);
        showPage(TMain::PageZalacznik4A);
        for (int pass = 0; pass < 2; ++pass) {
            main->scheduleGrids().AdjustProjectSchedule(false);
            QApplication::processEvents();
        }
    };
    const auto projectRow = [&](const char *number) {
        // Only column 0 below the fixed rows is searched; a missing number is reported as a
        // failure and yields -1.
        for (int row = project->FixedRows(); row < project->RowCount(); ++row)
            if (project->Cells(0, row) == QLatin1String(number))
                return row;
        ADD_FAILURE() << number;
        return -1;
    };
    // The task schedule shown with a sub-task named by the program.
    const auto showTaskSchedule = [&] {
        showPage(TMain::PageZalacznik4B);
        // Two rows are made: the first is named by the program, the second stays empty for the
        // case that names a sub-task.
        task->SetRowCount(task->FixedRows() + 2);
        task->SetCells(0, task->FixedRows(), QStringLiteral("Rekrutacja"));
    };
    const auto itemRow = [&] {
        // Returns the first budget row that BZ5_IsItemRow accepts, or -1 when there is none.
        for (int row = budget->FixedRows(); row < budget->RowCount(); ++row)
            if (BZ5_IsItemRow(budget, row))
                return row;
        return -1;
    };

    const struct
    {
        const char *what;
        std::function<void()> edit;
    } cases[] = {
        {"a month marked in the project schedule",
         [&] {
             showProjectSchedule();
             // Column 3 in row "1.1" is checked as month 2 of task 0, sub-task 0, so month columns
             // sit one place after the month index: column 2 is month 1.
             click(project, 3, projectRow("1.1"));
             EXPECT_TRUE(main->document()->GetAZ4SubJobMonthChecked(0, 0, 2));
         }},
        {"a month cleared with the Space key",
         [&] {
             showProjectSchedule();
             project->setFocus();
             project->FocusCell(2, projectRow("1.1"));
             // Space on column 2 clears month 1, which the correctly filled task has marked.
             QTest::keyClick(project, Qt::Key_Space);
             EXPECT_FALSE(main->document()->GetAZ4SubJobMonthChecked(0, 0, 1));
         }},
        {"a sub-task named in the project schedule",
         [&] {
             showProjectSchedule();
             // Typing into row "1.2" names a second sub-task, so task 0 ends with a count of 2.
             click(project, 1, projectRow("1.2"));
             typeInto(project, QStringLiteral("Wyjazd"));
             EXPECT_EQ(main->document()->GetAZ4SubJobsCount(0), 2);
         }},
        {"a month marked in the task schedule",
         [&] {
             showTaskSchedule();
             // A click in column 1 of the program-named row marks that month with "X".
             click(task, 1, task->FixedRows());
             EXPECT_EQ(task->Cells(1, task->FixedRows()), QStringLiteral("X"));
         }},
        {"a sub-task named in the task schedule",
         [&] {
             showTaskSchedule();
             click(task, 0, task->FixedRows() + 1);
             typeInto(task, QStringLiteral("Wyjazd"));
             EXPECT_EQ(task->Cells(0, task->FixedRows() + 1), QStringLiteral("Wyjazd"));
         }},
        {"an amount typed into the budget",
         [&] {
             showPage(TMain::PageZalacznik5);
             focus(budget);
             // Typing "7" into column 6 of the first item row opens the cell editor, and the check
             // confirms it is open.
             budget->FocusCell(6, itemRow());
             type(budget, QStringLiteral("7"));
             EXPECT_TRUE(budget->CellEditor()->IsOpen());
         }},
        {"\"(Nie dotyczy)\" into a budget cell",
         [&] {
             showPage(TMain::PageZalacznik5);
             focus(budget);
             budget->FocusCell(3, itemRow());
             // The editor is open when the action runs; after it is hidden, the cell holds "(Nie
             // dotyczy)".
             budget->GetCell(3, itemRow())->ShowEditor();
             main->ApplicationEventsIdle();
             main->action(QStringLiteral("EditNieDotyczy"))->trigger();
             budget->CellEditor()->Hide();
             EXPECT_EQ(budget->Cells(3, itemRow()), QStringLiteral("(Nie dotyczy)"));
         }},
    };
    for (const auto &c : cases) {
        fake.messages.answers = {MessageButton::No};
        main->NewWniosekExecute();
        // Besides the application, one task is added and filled, so that the schedule and budget
        // grids have a task to work with before verifying.
        fillCorrectApplication();
        addTask();
        fillCorrectTask();
        main->VerifyWniosek();
        ASSERT_EQ(main->verificationStatus(), 2) << c.what;
        c.edit();
        expectNotVerified(c.what);
    }
}

// After a run with errors the list stays while the user mends them.
TEST_F(UserEditsTest, ErrorsStayListedWhileTheyAreMended)
{
    // The run on the application as the fixture starts it ends in status 3, with the errors
    // listed.
    main->VerifyWniosek();
    ASSERT_EQ(main->verificationStatus(), 3);
    const qsizetype listedBefore = listed().size();
    showPage(TMain::PageDaneWnioskodawcy);
    QWidget *w = control("A1_Gmina");
    focus(w);
    // Several characters typed by the user leave both the status and the number of listed errors
    // unchanged.
    type(w, QStringLiteral("Bielany"));
    EXPECT_EQ(main->verificationStatus(), 3);
    EXPECT_EQ(listed().size(), listedBefore);
}
