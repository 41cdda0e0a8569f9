/*
 * Exercises the plain StringGrid: its geometry and scrolling, keyboard and mouse input, the
 * in-place line editor, setup from a header control, the row helper functions, replacing it with a
 * typed grid, and when its scroll bar shows. Each grid comes from the Base fixture or
 * GridTest::makeGrid and is wired to the recording host. That lets refused input and overlong
 * values be checked as balloon texts. Tests that send keys or need layout show the grid first.
 */
#include "document/XmlFields.h"
#include "document/Cp1250.h"
#include "grid/GridHelpers.h"
#include "tests/grid/GridTestSupport.h"
#include "grid/StringGrid.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

namespace {

class Base : public GridTest
{
protected:
    // A plain grid of 4 columns of width 50 and 10 rows of height 20 in a
    // client area of 200 x 100, one fixed row and column.
    std::unique_ptr<StringGrid> plain()
    {
        auto g = std::make_unique<StringGrid>();
        g->SetHost(host);
        g->SetScrollBarsVisible(false);
        g->SetBorderVisible(false);
        g->SetColCount(4);
        g->SetRowCount(10);
        g->SetDefaultColWidth(50);
        g->SetDefaultRowHeight(20);
        g->resize(200, 100);
        return g;
    }
};

} // namespace

TEST_F(Base, GeometryScrollsByWholeRowsWithFrozenFixedRows)
{
    auto g = plain();
    // Each cell advances by its size plus one pixel of grid line, so column 1 starts at 51 and row
    // 1 at 21. Cell (3,4) starts at 153, 84 and is cut to 200-153 = 47 by 100-84 = 16.
    ASSERT_EQ(g->ClientSize(), QSize(200, 100));
    EXPECT_EQ(g->CellRect(0, 0), QRect(0, 0, 50, 20));
    EXPECT_EQ(g->CellRect(1, 1), QRect(51, 21, 50, 20));
    EXPECT_EQ(g->CellRect(3, 4), QRect(153, 84, 47, 16)); // cut at the client area's edge
    EXPECT_TRUE(g->CellRect(1, 5).isEmpty());             // below the client area
    // Only whole scrollable rows count: below the 21-pixel fixed row, 79 pixels hold three rows of
    // 21, and the fourth is cut.
    EXPECT_EQ(g->VisibleRowCount(), 3);
    g->SetTopRow(4);
    EXPECT_EQ(g->TopRow(), 4);
    EXPECT_EQ(g->CellRect(1, 0), QRect(51, 0, 50, 20)); // the fixed row stays
    EXPECT_TRUE(g->CellRect(1, 1).isEmpty());          // scrolled out
    EXPECT_EQ(g->CellRect(1, 4), QRect(51, 21, 50, 20));
    // With 10 rows and three visible, the largest top row is 10 - 3 = 7, so 100 is clamped there.
    g->SetTopRow(100);
    EXPECT_EQ(g->TopRow(), 7); // the last rows fill the client area
    int c = -1, r = -1;
    // x 60 falls in column 1 (51 to 100), and y 25 falls in the first scrolled row, which is top
    // row 7.
    ASSERT_TRUE(g->MouseToCell(60, 25, c, r));
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 7);
    EXPECT_EQ(g->BoxRect(0, 0, 3, 9), QRect(0, 0, 200, 83)); // the last row ends above the edge
    // The current position scrolls into view.
    EXPECT_TRUE(g->FocusCell(2, 1));
    // Focusing row 1 while the top is 7 scrolls it to the top. Focusing row 9 then scrolls only as
    // far as needed, back to 7.
    EXPECT_EQ(g->TopRow(), 1);
    EXPECT_TRUE(g->FocusCell(2, 9));
    EXPECT_EQ(g->TopRow(), 7);
    // Counts keep the fixed ones below them and the position inside.
    g->SetRowCount(0);
    // A count of 0 is raised to one row, the fixed row count drops to fit, and the current row
    // moves to 0.
    EXPECT_EQ(g->RowCount(), 1);
    EXPECT_EQ(g->FixedRows(), 0);
    EXPECT_EQ(g->Row(), 0);
}

TEST_F(Base, KeysAndTheLineEditor)
{
    auto g = plain();
    g->SetOptions(g->Options() | GridOption::Editing | GridOption::Tabs);
    std::vector<QString> edits;
    g->OnSetEditText = [&](StringGrid *, int, int, const QString &v) { edits.push_back(v); };
    bool refuse = false;
    // The handler vetoes every cell change while refuse is set, so the Right key below leaves the
    // column at 2.
    g->OnSelectCell = [&](StringGrid *, int, int, bool &can) { can = !refuse; };
    g->show();
    QApplication::processEvents();
    QTest::keyClick(g.get(), Qt::Key_Down);
    EXPECT_EQ(g->Row(), 2);
    QTest::keyClick(g.get(), Qt::Key_Tab);
    EXPECT_EQ(g->Col(), 2);
    refuse = true;
    QTest::keyClick(g.get(), Qt::Key_Right);
    EXPECT_EQ(g->Col(), 2);
    refuse = false;
    // A printable key opens the editor with that character as its text, so after typing bc the
    // cell holds abc and the handler has seen each step.
    QTest::keyClick(g.get(), Qt::Key_A);
    ASSERT_TRUE(g->EditorMode());
    QTest::keyClicks(g->InplaceEditor(), QStringLiteral("bc"));
    EXPECT_EQ(g->Cells(2, 2), QStringLiteral("abc")); // every change is stored at once
    EXPECT_EQ(edits.back(), QStringLiteral("abc"));
    // Escape leaves editing and puts back the value the cell had before, here empty.
    QTest::keyClick(g->InplaceEditor(), Qt::Key_Escape);
    EXPECT_FALSE(g->EditorMode());
    EXPECT_EQ(g->Cells(2, 2), QString());
    QTest::keyClick(g.get(), Qt::Key_F2);
    ASSERT_TRUE(g->EditorMode());
    QTest::keyClicks(g->InplaceEditor(), QStringLiteral("x"));
    // Down inside the editor ends editing, keeps the typed value and moves from row 2 to row 3.
    QTest::keyClick(g->InplaceEditor(), Qt::Key_Down);
    EXPECT_FALSE(g->EditorMode());
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->Cells(2, 2), QStringLiteral("x"));
    // Clicking a cell selects it.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(1, 1).center());
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(g->Row(), 1);
}

TEST_F(Base, TheLineEditorLeavesOutWhatTheFileCannotHold)
{
    auto g = plain();
    g->SetOptions(g->Options() | GridOption::Editing);
    g->show();
    QTest::keyClick(g.get(), Qt::Key_F2);
    ASSERT_TRUE(g->EditorMode());
    QTest::keyClicks(g->InplaceEditor(), QStringLiteral("ab"));
    // The caret sits between a and b, so the kept character lands there and the caret ends after
    // it, at 2.
    g->InplaceEditor()->setCursorPosition(1);
    g->InplaceEditor()->insert(QStringLiteral("😀ż→")); // as a paste does it
    EXPECT_EQ(g->InplaceEditor()->text(), QStringLiteral("ażb"));
    EXPECT_EQ(g->InplaceEditor()->cursorPosition(), 2);
    EXPECT_EQ(g->Cells(g->Col(), g->Row()), QStringLiteral("ażb"));
    ASSERT_FALSE(balloons.shown.empty());
    EXPECT_EQ(balloons.shown.back().text, RefusedCharsHint(balloons, QStringLiteral("😀→")));
}

TEST_F(Base, TheLineEditorTakesNoMoreThanTheLongestValue)
{
    auto g = plain();
    g->SetOptions(g->Options() | GridOption::Editing);
    g->show();
    QTest::keyClick(g.get(), Qt::Key_F2);
    ASSERT_TRUE(g->EditorMode());
    // 11 characters repeated 2500 times make 27500, which is cut to kMaxValueLength in both the
    // editor and the stored cell.
    g->InplaceEditor()->insert(QStringLiteral("Podzadanie ").repeated(2500)); // as a paste does it
    EXPECT_EQ(g->InplaceEditor()->text().size(), kMaxValueLength);
    EXPECT_EQ(g->Cells(g->Col(), g->Row()).size(), kMaxValueLength);
    ASSERT_FALSE(balloons.shown.empty());
    EXPECT_EQ(balloons.shown.back().text, ValueTooLongText());
}

TEST_F(Base, HeaderConfigurationAndRowTests)
{
    auto g = plain();
    HeaderControl header;
    header.setObjectName(QStringLiteral("BZ4_Grid_Cfg"));
    // Each section reads width, colon, caption: 200 becomes column 0's width, and the caption
    // keeps its spaces, as the " I " check shows.
    header.SetSections({QStringLiteral("200:Nazwa podzadania"), QStringLiteral("30: I "), QStringLiteral("30: II")});
    SetupGridFromHeader(g.get(), &header);
    EXPECT_EQ(g->ColCount(), 3);
    EXPECT_EQ(g->RowCount(), 2);
    EXPECT_EQ(g->FixedRows(), 1);
    EXPECT_EQ(g->FixedCols(), 0);
    EXPECT_EQ(g->Cells(1, 0), QStringLiteral(" I "));
    EXPECT_EQ(g->ColWidths(0), 200);
    EXPECT_TRUE(g->Options() & GridOption::ColSizing);
    EXPECT_EQ(header.parentWidget(), g.get());
    EXPECT_TRUE(header.isHidden());
    EXPECT_EQ(header.Sections().at(0), QStringLiteral("200:Nazwa podzadania"));

    EXPECT_TRUE(IsGridEmpty(g.get()));
    g->SetRowCount(4);
    g->SetCells(1, 2, QStringLiteral("X"));
    EXPECT_TRUE(IsGridRowEmpty(g.get(), 1));
    EXPECT_FALSE(IsGridRowEmpty(g.get(), 2));
    EXPECT_FALSE(IsGridEmpty(g.get()));
    // Rows below the deleted one shift up, so the X moves from row 2 to row 1 and the count drops
    // to 3.
    DeleteGridRow(g.get(), 1);
    EXPECT_EQ(g->RowCount(), 3);
    EXPECT_EQ(g->Cells(1, 1), QStringLiteral("X"));
    DeleteGridRow(g.get(), 2); // the last row: only the count drops
    EXPECT_EQ(g->RowCount(), 2);

    // A typed grid asks its cells.
    auto typed = makeGrid(3, 3);
    TCell *cash = typed->GetCell(1, 1);
    cash->SetKind(TCellKind::Cash);
    cash->SetText(QStringLiteral("0,00 zł"));
    // For typed grids each cell decides: a zero amount leaves its row empty and valid, yet the
    // grid is not empty while the cell has text.
    EXPECT_TRUE(IsGridRowEmpty(typed.get(), 1));
    EXPECT_TRUE(IsGridRowValid(typed.get(), 1));
    EXPECT_FALSE(IsGridEmpty(typed.get())); // no entry, but text
    cash->SetText(QString());
    EXPECT_TRUE(IsGridEmpty(typed.get()));
    cash->SetText(QStringLiteral("(Nie dotyczy)"));
    EXPECT_TRUE(IsGridRowEmpty(typed.get(), 1));
    EXPECT_FALSE(IsGridEmpty(typed.get()));
    cash->SetText(QStringLiteral("12x"));
    EXPECT_TRUE(IsGridRowEmpty(typed.get(), 1));
    EXPECT_FALSE(IsGridRowValid(typed.get(), 1));
    cash->SetText(QStringLiteral("12 zł"));
    EXPECT_FALSE(IsGridRowEmpty(typed.get(), 1));
}

TEST_F(Base, ReplacingAPlainGridKeepsItsPlace)
{
    QWidget form;
    auto *old = new StringGrid(&form);
    old->setObjectName(QStringLiteral("A2_Reprezentanci"));
    old->setGeometry(10, 20, 300, 150);
    old->SetOptions(GridOption::FixedVertLine | GridOption::Tabs);
    old->SetDefaultRowHeight(18);
    // The new typed grid takes over the old one's name, parent, geometry, options and default row
    // height, and the form is left with one StringGrid child.
    TStringGridEx *typed = TStringGridEx::CreateReplacing(old);
    EXPECT_EQ(typed->objectName(), QStringLiteral("A2_Reprezentanci"));
    EXPECT_EQ(typed->parentWidget(), &form);
    EXPECT_EQ(typed->geometry(), QRect(10, 20, 300, 150));
    EXPECT_EQ(typed->Options(), GridOptions(GridOption::FixedVertLine | GridOption::Tabs));
    EXPECT_EQ(typed->DefaultRowHeight(), 18);
    EXPECT_EQ(form.findChildren<StringGrid *>().size(), 1);
}

TEST_F(Base, ScrollBarsShowWhileThereIsSomethingToScrollTo)
{
    StringGrid g;
    g.SetHost(host);
    g.SetColCount(4);
    g.SetRowCount(3);
    g.SetDefaultColWidth(40);
    g.resize(200, 150);
    g.show();
    QApplication::processEvents();
    const QScrollBar *bar = g.horizontalScrollBar();
    EXPECT_FALSE(bar->isVisibleTo(&g));
    g.SetColWidths(2, 150); // the last column no longer fits
    QApplication::processEvents();
    EXPECT_TRUE(bar->isVisibleTo(&g));
    g.SetColWidths(2, 40);
    QApplication::processEvents();
    EXPECT_FALSE(bar->isVisibleTo(&g));
}
