// Every caption and every value a user typed shows whole at the window's
// smallest size: nothing is cut at the edge of its field, column, cell or
// box.
#include "document/document.h"
#include "grid/CellEditor.h"
#include "grid/GridCell.h"
#include "grid/StringGridEx.h"
#include "tests/support/FakeDesktop.h"
#include "ui/window/MainForm.h"

#include "ui_Page_DaneWnioskodawcy.h"
#include "ui_Page_JednoZadanie.h"
#include "ui_Page_Zadania.h"
#include "ui_Page_Zalacznik4A.h"

#include <QLineEdit>

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Each test starts from a new application shown at the window's minimum size, with two tasks added
// to a project of several years, so every check runs against the tightest layout.
class TextsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The window is shrunk before it is first shown, so no check sees a larger layout.
        main->resize(main->minimumSize());
        main->show();
        // One No is queued for the message NewWniosekExecute may show, and the queue is emptied
        // right after, so no later prompt takes that answer.
        fake.messages.answers = {MessageButton::No};
        main->NewWniosekExecute();
        fake.messages.answers.clear();
        main->ApplicationEventsIdle();
        main->pages().pageZadania->RodzajProjektu1->click(); // several years
        // Each add follows an idle pass, so the page has caught up with the previous click before
        // the next one.
        for (int i = 0; i < 2; ++i) {
            main->ApplicationEventsIdle();
            main->pages().pageZadania->Zadania_Dodaj->click();
        }
        main->ApplicationEventsIdle();
    }

    // Marking a relayout pending before the idle pass makes the page lay out again at the current
    // size even when nothing else changed; processEvents then handles the events left over, so
    // geometry read afterwards is current.
    void showPage(int page)
    {
        main->mainNotebook()->setCurrentIndex(page);
        main->setRelayoutPending(true);
        main->ApplicationEventsIdle();
        QApplication::processEvents();
    }

    FakeDesktop fake;
    // Declared after fake, main is built from fake.desktop once fake exists and is destroyed
    // before it.
    std::unique_ptr<TMain> main = std::make_unique<TMain>(fake.desktop);
};

// Opens the cell's editor as the user does, by moving to the cell.
TCellEditor *openEditor(TStringGridEx *grid, int col, int row)
{
    // When the cell is already the current one there is no move to make, so its editor is shown
    // directly; otherwise focusing the cell opens it.
    if (grid->Col() == col && grid->Row() == row)
        grid->GetCell(col, row)->ShowEditor();
    else
        grid->FocusCell(col, row);
    // Pending events are handled before the editor is returned, so its geometry and visibility can
    // be read at once.
    QApplication::processEvents();
    return grid->CellEditor();
}

// The room a combo box gives the text of its choice, as it paints it.
struct ComboBoxLook : QComboBox
{
    using QComboBox::initStyleOption;
};
int textRoom(QComboBox *combo)
{
    QStyleOptionComboBox option;
    // ComboBoxLook adds no members and only makes the protected initStyleOption reachable, so the
    // option filled here is the one the combo box paints with.
    static_cast<ComboBoxLook *>(combo)->initStyleOption(&option);
    // The edit-field sub-control is the part the style leaves for the text, without the frame and
    // the drop-down arrow.
    return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
}

} // namespace

TEST_F(TextsTest, EveryChoiceOfThePeriodsShowsWhole)
{
    main->document()->SelectJob(0, true);
    showPage(TMain::PageJednoZadanie);
    QComboBox *periods = main->pages().pageB->B1_IleLat;
    // At least two choices are needed for the loop to test a change of choice.
    ASSERT_GT(periods->count(), 1);
    for (int i = 0; i < periods->count(); ++i) {
        periods->setCurrentIndex(i);
        // The page is laid out again after each choice, as a longer choice may change the layout.
        showPage(TMain::PageJednoZadanie);
        EXPECT_LE(periods->fontMetrics().horizontalAdvance(periods->currentText()), textRoom(periods))
            << periods->currentText().toStdString();
    }
    // The page still scrolls vertically only.
    QScrollArea *box = main->pageScrollBox(TMain::PageJednoZadanie);
    // A horizontal maximum of 0 means the page's content is no wider than its view.
    EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0);
}

TEST_F(TextsTest, TheTaskListShowsEveryNameAndTitleWhole)
{
    main->document()->SelectJob(0, true);
    Ui::Page_JednoZadanie &b = *main->pages().pageB;
    // The longest name of the list.
    int longest = 0;
    // Starts from item 0 and keeps the first of equally long items; length is counted in
    // characters, not pixels.
    for (int i = 1; i < b.B1_NazwaZadania->count(); ++i)
        if (b.B1_NazwaZadania->itemText(i).size() > b.B1_NazwaZadania->itemText(longest).size())
            longest = i;
    b.B1_NazwaZadania->setCurrentIndex(longest);
    b.B1_TytulZadania->setText(QStringLiteral("Warsztaty terapii zajęciowej dla dorosłych osób z niepełnosprawnością "
                                              "intelektualną i ich opiekunów"));
    // The sync brings the new name and title into the task list; the assertion below confirms it
    // for the title in the first body row.
    main->document()->SyncXmlToGui();
    showPage(TMain::PageZadania);
    StringGrid *tasks = main->pages().pageZadania->Zadania;
    const QFontMetrics metrics(tasks->font());
    ASSERT_EQ(tasks->Cells(2, tasks->FixedRows()), b.B1_TytulZadania->text());
    // Each body cell must fit its text plus 4 pixels of margin: a text 180 pixels wide needs a
    // column of at least 184. Fixed rows are skipped, but every column is checked.
    const auto expectWhole = [&] {
        for (int row = tasks->FixedRows(); row < tasks->RowCount(); ++row)
            for (int col = 0; col < tasks->ColCount(); ++col)
                EXPECT_LE(metrics.horizontalAdvance(tasks->Cells(col, row)) + 4, tasks->ColWidths(col))
                    << tasks->Cells(col, row).toStdString();
    };
    expectWhole();
    // A column narrowed by hand widens back at the next pass, the texts as
    // they were; a title made longer still, after the list was measured,
    // widens its column too.
    tasks->ShowColWidth(2, 40);
    main->ApplicationEventsIdle();
    expectWhole();
    // A title or a name alone made longer, after the list was measured,
    // widens its column too: the other texts and the number of tasks stay.
    struct Longer
    {
        const char *field;
        int col;
        std::function<QString()> text;
        std::function<void(const QString &)> setText;
    };
    // Each entry names the field for the trace, the task-list column it fills and how to read and
    // write it on the page.
    const Longer longer[] = {
        {"title", 2, [&] { return b.B1_TytulZadania->text(); },
         [&](const QString &text) { b.B1_TytulZadania->setText(text); }},
        {"name", 1, [&] { return b.B1_NazwaZadania->currentText(); },
         [&](const QString &text) { b.B1_NazwaZadania->setCurrentText(text); }},
    };
    for (const Longer &field : longer) {
        SCOPED_TRACE(field.field);
        // The width before lengthening; the column must end strictly wider.
        const int width = tasks->ColWidths(field.col);
        // Both fields get the same tail appended, so the cell must then equal the lengthened value
        // read back from the page.
        field.setText(field.text() + QStringLiteral(" oraz wolontariuszy z całego powiatu"));
        main->document()->SyncXmlToGui();
        main->ApplicationEventsIdle();
        ASSERT_EQ(tasks->Cells(field.col, tasks->FixedRows()), field.text());
        EXPECT_GT(tasks->ColWidths(field.col), width);
        expectWhole();
    }
}

TEST_F(TextsTest, TheEntryTablesShowEveryTypedValueWhole)
{
    showPage(TMain::PageDaneWnioskodawcy);
    const Ui::Page_DaneWnioskodawcy &a = *main->pages().pageA;
    a.A3_OsobyUpowaznione->SetCells(0, 1, QStringLiteral("Małgorzata Wiśniewska-Kowalczyk"));
    a.A3_OsobyUpowaznione->SetCells(1, 1, QStringLiteral("+48 22 123 45 67 wew. 123"));
    a.A3_OsobyUpowaznione->SetCells(2, 1, QStringLiteral("malgorzata.wisniewska-kowalczyk@fundacja-przyklad.org.pl"));
    a.A9_InfoOKorzystaniu->SetCells(3, 1, QStringLiteral("1 234 567,89 zł"));
    // Shown a second time so the layout is measured with the typed values in place.
    showPage(TMain::PageDaneWnioskodawcy);
    for (TStringGridEx *grid : {a.A3_OsobyUpowaznione, a.A9_InfoOKorzystaniu}) {
        for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
            for (int col = grid->FixedCols(); col < grid->ColCount(); ++col) {
                const TCell *cell = grid->GetCell(col, row);
                if (!cell->Multiline()) {
                    // MeasureText gives the width the cell needs; unlike the task list check, no
                    // extra margin is added here.
                    EXPECT_LE(cell->MeasureText().width(), grid->ColWidths(col)) << cell->Text().toStdString();
                }
            }
        }
    }
}

TEST_F(TextsTest, ADateBeingTypedShowsWholeBesideTheCalendarButton)
{
    showPage(TMain::PageDaneWnioskodawcy);
    TStringGridEx *support = main->pages().pageA->A9_InfoOKorzystaniu;
    // The grid holds focus before openEditor moves to a cell.
    support->setFocus();
    for (const int col : {2, 4}) {
        support->SetCells(col, 1, QStringLiteral("2010-12-31"));
        TCellEditor *editor = openEditor(support, col, 1);
        ASSERT_TRUE(editor->IsOpen());
        QLineEdit *line = editor->Edit()->LineEdit();
        // The calendar button is looked up by its object name among the editor's descendants and
        // must be shown for the checks below to mean anything.
        const auto *button = editor->findChild<QWidget *>(QStringLiteral("DateButton"));
        ASSERT_TRUE(button && button->isVisible());
        // The text and its two margins of 2 pixels, beside the button, in
        // the part of the grid that shows.
        EXPECT_GE(line->width(), line->fontMetrics().horizontalAdvance(line->text()) + 4) << col;
        // The line edit's rectangle is mapped into editor coordinates, then must not overlap the
        // button's geometry.
        EXPECT_FALSE(QRect(line->mapTo(editor, QPoint(0, 0)), line->size()).intersects(button->geometry()));
        // The whole editor must lie inside the viewport, so no part of the date is hidden by
        // scrolling.
        EXPECT_TRUE(support->viewport()->rect().contains(editor->geometry())) << col;
        // Escape then CommitEdit closes this editor before the next column, so each pass opens a
        // fresh one.
        QTest::keyClick(line, Qt::Key_Escape);
        support->CommitEdit();
    }
}

TEST_F(TextsTest, AOneLineTextInAMultiLineCellNeedsNoScrollBar)
{
    showPage(TMain::PageDaneWnioskodawcy);
    TStringGridEx *support = main->pages().pageA->A9_InfoOKorzystaniu;
    support->setFocus();
    // Columns 0 and 1 edit in a multi-line memo; a single line must fit without vertical
    // scrolling.
    for (const int col : {0, 1}) {
        support->SetCells(col, 1, QStringLiteral("Jedna linia"));
        TCellEditor *editor = openEditor(support, col, 1);
        ASSERT_TRUE(editor->IsOpen());
        QPlainTextEdit *memo = editor->Edit()->Memo();
        ASSERT_TRUE(memo->isVisible());
        EXPECT_FALSE(memo->verticalScrollBar()->isVisible()) << col;
        // Both are checked: a hidden bar with a nonzero maximum would still let the text scroll.
        EXPECT_EQ(memo->verticalScrollBar()->maximum(), 0) << col;
        QTest::keyClick(memo, Qt::Key_Escape);
        support->CommitEdit();
    }
}

TEST_F(TextsTest, NoGridLineRunsThroughTheYearsOfTheProjectSchedule)
{
    showPage(TMain::PageZalacznik4A);
    StringGrid *schedule = main->pages().pageAZ4->AZ4_Grid;
    // The header row must start its years at 2010 in column 2, so the view below holds known
    // years.
    ASSERT_EQ(schedule->Cells(2, 0), QStringLiteral("2010"));
    // The last months of the first year and the first of the next in view.
    schedule->SetLeftCol(10);
    QApplication::processEvents();
    // Pixels are read from the viewport as painted, grabbed into an image.
    const QImage picture = schedule->viewport()->grab().toImage();
    int x = 0, width = 0;
    int yearEnd = -1;
    // ColumnExtent gives each column's x and width in the viewport, and the loop stops once it
    // returns false; it also stops when the line falls past the picture's right edge.
    for (int col = schedule->LeftCol(); col < schedule->ColCount() && schedule->ColumnExtent(col, x, width); ++col) {
        const int line = x + width; // the grid line to the right of the column
        if (line >= picture.width())
            break;
        // A column ends its year when it is the last one or when the next column's header text or
        // data differs.
        const bool lastOfYear = col + 1 >= schedule->ColCount() || schedule->Cells(col + 1, 0) != schedule->Cells(col, 0)
                                || schedule->Data(col + 1, 0) != schedule->Data(col, 0);
        // The pixel two rows down on the line's x must be black only where a year ends.
        const QColor top = picture.pixelColor(line, 2);
        if (lastOfYear) {
            yearEnd = col;
            EXPECT_EQ(top, QColor(Qt::black)) << "the years are apart at column " << col;
        } else {
            EXPECT_NE(top, QColor(Qt::black)) << "a line through the year at column " << col;
        }
    }
    // yearEnd stays -1 unless a year boundary was in view.
    EXPECT_GE(yearEnd, 2) << "no year ends in view";
}

