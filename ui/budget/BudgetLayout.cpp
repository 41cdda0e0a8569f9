/*
 * Lays out the budget grid and its summary grid cell by cell, and fits their sizes to the text.
 * BuildBudgetGrid clears the grid and sets its columns and three header rows. It then drives a
 * BudgetBuilder: the header, then for each entry of kCategories a category row followed by a
 * cost-kind row and one item row per kind, then the total row and the income category with its one
 * item. BuildBudgetSummary lays out the summary's heading and five lines and sets the summary's
 * height from FitBudgetSummaryRows. Every cell is made through place, which applies a CellShape.
 */
#include "ui/budget/BudgetLayout.h"

#include "grid/GridCell.h"
#include "grid/GridDrawing.h"
#include "grid/StringGridEx.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

// How a cell looks and behaves. Without a colour of its own a cell takes
// the grid's colour (the fixed colour when it is fixed).
struct CellShape
{
    TCellKind kind = TCellKind::Text;
    // readOnly and fixed are separate: computed and "X" cells are read-only but not fixed, while
    // header and numbering cells are both.
    bool readOnly = false;
    bool fixed = false;
    quint8 alignment = 0; // centred both ways
    // The builders pass the grid's FixedColor here to give non-fixed read-only cells the face of
    // fixed ones.
    QColor color;
    bool multiline = false;
};

constexpr quint8 kLeft = CellAlignment::Left;
constexpr quint8 kRight = CellAlignment::Right;

// Returns the new cell so a caller can set its content or keep it, as CategoryRow keeps share
// cells for Finish.
TCell *place(TStringGridEx *grid, int col, int row, const CellShape &shape, int colSpan = 1, int rowSpan = 1)
{
    auto *cell = new TCell(grid, col, row, colSpan, rowSpan);
    cell->SetKind(shape.kind);
    cell->SetReadOnly(shape.readOnly);
    cell->SetFixed(shape.fixed);
    cell->SetAlignment(shape.alignment);
    if (shape.color.isValid())
        cell->SetColor(shape.color);
    cell->SetMultiline(shape.multiline);
    return cell;
}

void placeText(TStringGridEx *grid, int col, int row, const CellShape &shape, const QString &text, int colSpan = 1,
               int rowSpan = 1)
{
    place(grid, col, row, shape, colSpan, rowSpan)->SetText(text);
}

void placeCash(TStringGridEx *grid, int col, int row, const CellShape &shape)
{
    // Every cash cell starts at an amount of zero hundredths.
    place(grid, col, row, shape)->SetCashHundredths(0);
}

// ---- the budget -------------------------------------------------------------

constexpr int kColumns = 9;
constexpr int kHeaderRows = 3;
// Widths of columns 0 to 8 in the order of the header captions: number, category, calculation,
// document, share, then the four amounts.
constexpr int kColumnWidths[kColumns] = {40, 200, 100, 130, 140, 100, 100, 100, 100};
// Heights of header rows 0 to 2: the captions (spanning rows 0 and 1), the four amount parts, and
// the column numbers 1. to 9.
constexpr int kHeaderHeights[kHeaderRows] = {45, 55, 15};
// The total's caption covers columns 0 to 4, leaving columns 5 to 8 for its four sums.
constexpr int kTotalCaptionSpan = 5;

enum class CostKind { Current, Investment };

// A category of eligible costs. Its share of the requested funding is
// shown (and limited) only for some categories; the others show "X".
struct Category
{
    const char *text;
    std::initializer_list<CostKind> kinds;
    // The category row's height in default rows, before Caption may raise it; kinds gives one
    // cost-kind row and one item row each.
    int heightInRows;
    bool share;
};

// Numbered by position from 1. to 10., while the income category after them is numbered 11. by its
// own literal in BuildBudgetGrid.
const Category kCategories[] = {
    {"Koszty osobowe administracji i obsługi zadania", {CostKind::Current}, 2, true},
    {"Koszty osobowe merytoryczne", {CostKind::Current}, 2, false},
    {"Koszty związane z uczestnictwem beneficjentów ostatecznych zadania", {CostKind::Current, CostKind::Investment},
     2, false},
    {"Koszty funkcjonowania jednostek wskazanych przez Wnioskodawcę do realizacji zadania", {CostKind::Current}, 3,
     true},
    {"Nakłady na nabycie środków trwałych, wartości niematerialnych i prawnych oraz wyposażenia a także koszty najmu "
     "(leasingu, itp.) ww. składników majątkowych",
     {CostKind::Current, CostKind::Investment}, 4, true},
    {"Koszty remontów, adaptacji i modernizacji pomieszczeń dla celów realizacji zadania",
     {CostKind::Current, CostKind::Investment}, 3, true},
    {"Koszty podróży służbowych osób zaangażowanych w realizację zadania", {CostKind::Current}, 2, false},
    {"Koszty związane z działaniami informacyjnymi i promocyjnymi dotyczącymi zadania", {CostKind::Current}, 3, true},
    {"Koszty uzyskania zabezpieczeń prawidłowej realizacji umowy zawartej z TALMO", {CostKind::Current}, 3, false},
    {"Inne koszty związane z realizacją zadania", {CostKind::Current, CostKind::Investment}, 2, false},
};

const QString kIncomeText = QStringLiteral("Przychód zadania (należy wymienić kategorie przychodów)");
const QString kTotalText = QStringLiteral("Razem (całkowite koszty kwalifikowalne zadania)");
const QString kCurrentText = QStringLiteral("koszty bieżące (niepodlegające ewidencji majątku trwałego)");
const QString kInvestmentText = QStringLiteral("koszty inwestycyjne (podlegające ewidencji majątku trwałego)");
const QString kNotApplicable = QStringLiteral("X");

// Builds the budget one row after the other, each row added to the grid
// before its cells are placed.
class BudgetBuilder
{
public:
    explicit BudgetBuilder(TStringGridEx *grid) : m_grid(grid)
    {
        // Read-only cells that are not fixed take the grid's fixed colour so they look like fixed
        // ones.
        const QColor face = grid->FixedColor();
        m_header = {TCellKind::Text, true, true, 0, QColor(), false};
        m_notApplicable = {TCellKind::Text, true, false, 0, face, false};
        m_computed = {TCellKind::Cash, true, false, kRight, face, false};
        m_share = {TCellKind::Percent, true, false, 0, face, false};
        m_itemNumber = {TCellKind::Text, true, true, 0, QColor(), false};
        m_itemText = {TCellKind::Text, false, false, kLeft, QColor(), false};
        m_itemCash = {TCellKind::Cash, false, false, kRight, QColor(), false};
    }

    void Header(const QString &period)
    {
        // The three header rows already exist, since BuildBudgetGrid sets four rows before the
        // builder runs.
        for (int row = 0; row < kHeaderRows; ++row)
            m_grid->SetRowHeights(row, kHeaderHeights[row]);
        const char *const captions[] = {
            "L.p.", "Rodzaje kosztów kwalifikowalnych", "Kalkulacja kosztu",
            "Rodzaj dokumentu rozliczeniowego, który będzie potwierdzać  poniesione koszty",
            "Procentowy udział sumy kosztów danej kategorii, finansowanych ze środków TALMO, do łącznej wysokości "
            "kwoty wnioskowanego dofinansowania zadania"};
        // The captions of columns 0 to 4 span rows 0 and 1, which already exist, so unlike the
        // share cells they need no Finish; only column 0 ("L.p.") stays single-line.
        for (int col = 0; col < 5; ++col) {
            CellShape shape = m_header;
            shape.multiline = col > 0;
            placeText(m_grid, col, 0, shape, QString::fromUtf8(captions[col]), 1, 2);
        }
        CellShape amounts = m_header;
        amounts.multiline = true;
        amounts.color = BudgetColors::Total;
        // The amounts heading spans columns 5 to 8 of row 0, above the four parts placed in row 1.
        placeText(m_grid, 5, 0, amounts, BudgetAmountsHeading(period), 4, 1);
        const char *const parts[] = {"Ogółem", "ze środków TALMO", "Wkład własny Wnioskodawcy - finansowy",
                                     "Wkład własny Wnioskodawcy - niefinansowy"};
        for (int col = 5; col < kColumns; ++col) {
            CellShape shape = m_header;
            shape.multiline = true;
            placeText(m_grid, col, 1, shape, QString::fromUtf8(parts[col - 5]));
        }
        // Row 2 numbers the columns 1. to 9.
        for (int col = 0; col < kColumns; ++col)
            placeText(m_grid, col, 2, m_header, QStringLiteral("%1.").arg(col + 1));
    }

    // The share (or its "X") spans the category's whole group of rows; the
    // income category has no amounts of its own beside its total.
    void CategoryRow(const QString &number, const QString &text, int heightInRows, bool shareShown, int groupRows,
                     bool amounts)
    {
        // On every category row the calculation and document columns (2 and 3) show "X".
        const int row = NextRow(heightInRows);
        Caption(row, number, text, BudgetColors::Category);
        placeText(m_grid, 2, row, m_notApplicable, kNotApplicable);
        placeText(m_grid, 3, row, m_notApplicable, kNotApplicable);
        // The share cell is placed with its full span while only the category's own row exists,
        // hence the m_spanning list that Finish goes through.
        TCell *shareCell = place(m_grid, 4, row, shareShown ? m_share : m_notApplicable, 1, groupRows);
        if (shareShown)
            shareCell->SetPercentHundredths(0);
        else
            shareCell->SetText(kNotApplicable);
        m_spanning.push_back(shareCell);
        // Column 5, the total, is computed on every category row, including income, whose parts
        // are "X".
        placeCash(m_grid, 5, row, m_computed);
        for (int col = 6; col < kColumns; ++col) {
            if (amounts)
                placeCash(m_grid, col, row, m_computed);
            else
                placeText(m_grid, col, row, m_notApplicable, kNotApplicable);
        }
    }

    void CostKindRow(const QString &number, CostKind kind)
    {
        // A cost-kind row is two default rows tall and places nothing in column 4, which lies
        // under the category's spanning share cell.
        const int row = NextRow(2);
        Caption(row, number, kind == CostKind::Current ? kCurrentText : kInvestmentText, BudgetColors::CostKind);
        placeText(m_grid, 2, row, m_notApplicable, kNotApplicable);
        placeText(m_grid, 3, row, m_notApplicable, kNotApplicable);
        for (int col = 5; col < kColumns; ++col)
            placeCash(m_grid, col, row, m_computed);
    }

    void ItemRow(const QString &number)
    {
        // Columns 1 to 3 are editable texts that start empty; column 4 is again under the
        // category's share, column 5 is computed and columns 6 to 8 are typed amounts.
        const int row = NextRow(1);
        placeText(m_grid, 0, row, m_itemNumber, number);
        placeText(m_grid, 1, row, m_itemText, QString());
        placeText(m_grid, 2, row, m_itemText, QString());
        placeText(m_grid, 3, row, m_itemText, QString());
        placeCash(m_grid, 5, row, m_computed);
        for (int col = 6; col < kColumns; ++col)
            placeCash(m_grid, col, row, m_itemCash);
    }

    void TotalRow()
    {
        const int row = NextRow(1);
        CellShape caption = m_header;
        caption.color = BudgetColors::Total;
        placeText(m_grid, 0, row, caption, kTotalText, kTotalCaptionSpan, 1);
        CellShape total = m_computed;
        // The total's cash cells are fixed as well as read-only, unlike the computed cells of the
        // categories.
        total.fixed = true;
        for (int col = 5; col < kColumns; ++col)
            placeCash(m_grid, col, row, total);
    }

    // An income item has its amount in column 5 and nothing else to count.
    void IncomeItemRow(const QString &number)
    {
        const int row = NextRow(1);
        placeText(m_grid, 0, row, m_itemNumber, number);
        placeText(m_grid, 1, row, m_itemText, QString());
        placeText(m_grid, 2, row, m_itemText, QString());
        // Unlike a cost item, the document column and the share show "X", and the one amount is
        // typed into column 5.
        placeText(m_grid, 3, row, m_notApplicable, kNotApplicable);
        placeText(m_grid, 4, row, m_notApplicable, kNotApplicable);
        placeCash(m_grid, 5, row, m_itemCash);
        for (int col = 6; col < kColumns; ++col)
            placeText(m_grid, col, row, m_notApplicable, kNotApplicable);
    }

    // Every cell spans the rows added after it was placed.
    void Finish()
    {
        for (TCell *cell : m_spanning)
            cell->AttachToGrid();
    }

private:
    // The first body row is the grid's fourth row, there from the start; every
    // further row is added first.
    int NextRow(int heightInRows)
    {
        // Example: the first call returns row 3 without adding a row; the second makes the count 5
        // and returns row 4. The height is heightInRows default rows, e.g. 4 × 22 = 88 for
        // category 5 when the default is 22.
        if (m_started)
            m_grid->SetRowCount(m_grid->RowCount() + 1);
        m_started = true;
        const int row = m_grid->RowCount() - 1;
        m_grid->SetRowHeights(row, heightInRows * m_grid->DefaultRowHeight());
        return row;
    }

    // The row is as tall as its caption needs when that is more than its
    // share of default rows: a font wider than the one the heights were
    // chosen for must not cut a caption.
    void Caption(int row, const QString &number, const QString &text, const QColor &color)
    {
        // The number and the caption share the section colour; the caption is left-aligned and
        // multiline so that long category texts wrap.
        placeText(m_grid, 0, row, {TCellKind::Text, true, true, 0, color, false}, number);
        TCell *caption = place(m_grid, 1, row, {TCellKind::Text, true, true, kLeft, color, true});
        caption->SetText(text);
        // Measured after the text is set; the row only grows past its share of default rows and
        // never shrinks below it.
        const int needed = caption->MeasureText().height();
        if (needed > m_grid->RowHeights(row))
            m_grid->SetRowHeights(row, needed);
    }

    TStringGridEx *m_grid;
    bool m_started = false;
    // A cell covers only the rows that exist when it is placed.
    std::vector<TCell *> m_spanning;
    CellShape m_header, m_notApplicable, m_computed, m_share, m_itemNumber, m_itemText, m_itemCash;
};

} // namespace

int BudgetDefaultRowHeight(const TStringGridEx *grid, int least)
{
    // One line of text within the cell's margins of 3 pixels.
    return std::max(least, grid::GetFontHeight(grid->font()) + 6);
}

QString BudgetAmountsHeading(const QString &period)
{
    // The \r\n splits the heading into two lines in its multiline cell; period is inserted as
    // given.
    return QStringLiteral("Wartość kosztów kwalifikowalnych\r\n w %1 (w zł)").arg(period);
}

QString BudgetSummaryEligibleCaption(const QString &period)
{
    return QStringLiteral("Koszty kwalifikowalne w %1").arg(period);
}

void FitBudgetNumberColumn(TStringGridEx *grid)
{
    // The column only widens: it starts from its current width and keeps the widest single-column
    // number text, so the total's caption spanning five columns is not measured.
    int width = grid->ColWidths(0);
    for (int row = 0; row < grid->RowCount(); ++row) {
        const TCell *number = grid->GetCell(0, row);
        // Only a cell anchored at this row counts, so a cell reached from a row it spans into, as
        // "L.p." is at row 1, is not measured twice.
        if (number->Col() == 0 && number->Row() == row && number->ColSpan() == 1)
            width = std::max(width, number->MeasureText().width());
    }
    // ShowColWidth runs only when the width changed.
    if (width != grid->ColWidths(0))
        grid->ShowColWidth(0, width);
}

int FitBudgetSummaryRows(TStringGridEx *summary)
{
    // The sum starts at 24, and each row adds its height plus one grid line: e.g. six rows of 22
    // with lines of 1 give 24 + 6 × 23 = 162.
    int height = 24;
    for (int row = 0; row < summary->RowCount(); ++row) {
        // Each row is at least the default height and grows to the tallest single-row cell
        // anchored in it; a row taller than that need is set back to it.
        int needed = summary->DefaultRowHeight();
        for (int col = 0; col < summary->ColCount(); ++col) {
            const TCell *cell = summary->GetCell(col, row);
            if (cell->Col() == col && cell->Row() == row && cell->RowSpan() == 1)
                needed = std::max(needed, cell->MeasureText().height());
        }
        if (needed != summary->RowHeights(row))
            summary->ShowRowHeight(row, needed);
        height += needed + summary->GridLineWidth();
    }
    return height;
}

void BuildBudgetGrid(TStringGridEx *grid, const QString &period)
{
    // Old cells go first, so the layout starts empty before the counts and widths from the
    // constants are set.
    grid->ClearCells();
    grid->SetColCount(kColumns);
    grid->SetFixedCols(1);
    // Four rows: the three header rows and the first body row, which BudgetBuilder fills without
    // adding a row.
    grid->SetRowCount(kHeaderRows + 1);
    grid->SetFixedRows(kHeaderRows);
    for (int col = 0; col < kColumns; ++col)
        grid->SetColWidths(col, kColumnWidths[col]);

    BudgetBuilder build(grid);
    build.Header(period);
    int number = 0;
    for (const Category &category : kCategories) {
        ++number;
        // The rows under the category's share are its own row plus a cost-kind row and an item row
        // per kind, e.g. 1 + 2 × 2 = 5 for category 3; the ten categories fill 38 rows, 3 to 40.
        const int groupRows = 1 + 2 * int(category.kinds.size());
        build.CategoryRow(QStringLiteral("%1.").arg(number), QString::fromUtf8(category.text), category.heightInRows,
                          category.share, groupRows, true);
        int kind = 0;
        for (CostKind k : category.kinds) {
            ++kind;
            // Numbers follow category, kind and item: category 3's second kind is 3.2 and its item
            // 3.2.1.
            build.CostKindRow(QStringLiteral("%1.%2").arg(number).arg(kind), k);
            build.ItemRow(QStringLiteral("%1.%2.1").arg(number).arg(kind));
        }
    }
    // After the categories the total is row 41, the income category row 42 and its item row 43,
    // leaving 44 rows.
    build.TotalRow();
    // Income has no share, a group of one row and no amounts of its own, so columns 4 and 6 to 8
    // show "X" and only column 5 is computed.
    build.CategoryRow(QStringLiteral("11."), kIncomeText, 2, false, 1, false);
    build.IncomeItemRow(QStringLiteral("11.1"));
    // Must come last, because the share cells' spans cover rows added after they were placed.
    build.Finish();
}

void BuildBudgetSummary(TStringGridEx *summary, const QString &period)
{
    summary->ClearCells();
    summary->SetColCount(4);
    summary->SetFixedCols(1);
    summary->SetRowCount(2);
    summary->SetFixedRows(1);
    const int widths[] = {40, 250, 100, 200};
    for (int col = 0; col < 4; ++col)
        summary->SetColWidths(col, widths[col]);
    // Only the two starting rows get the default height here; FitBudgetSummaryRows sets every row
    // at the end.
    for (int row = 0; row < summary->RowCount(); ++row)
        summary->SetRowHeights(row, summary->DefaultRowHeight());

    const QColor face = summary->FixedColor();
    const CellShape heading{TCellKind::Text, true, true, 0, QColor(), false};
    const CellShape number{TCellKind::Text, true, true, 0, face, false};
    const CellShape caption{TCellKind::Text, true, true, kLeft, face, true};
    const CellShape computed{TCellKind::Cash, true, false, kRight, face, false};
    const CellShape amount{TCellKind::Cash, false, false, kRight, QColor(), false};
    const CellShape remark{TCellKind::Text, false, false, kLeft, QColor(), true};

    const char *const headings[] = {"L.p.", "Kategorie kosztów zadania", "Kwota (w zł)", "Uwagi"};
    for (int col = 0; col < 4; ++col) {
        CellShape shape = heading;
        shape.multiline = col > 0;
        placeText(summary, col, 0, shape, QString::fromUtf8(headings[col]));
    }

    struct Line
    {
        const char *number;
        QString caption;
        bool computed;
    };
    const Line lines[] = {
        {"1.", BudgetSummaryEligibleCaption(period), true},
        {"2.", QStringLiteral("Koszty niekwalifikowalne, w tym:"), false},
        {"2.1", QStringLiteral("   - finansowane ze środków Wnioskodawcy"), false},
        {"2.2", QStringLiteral("   - finansowane z innych źródeł"), false},
        {"3.", QStringLiteral("Całkowite koszty zadania (1+2)"), true},
    };
    int row = 1;
    for (const Line &line : lines) {
        // The row count grows one at a time, from 2 to 6 after the five lines.
        if (row == summary->RowCount())
            summary->SetRowCount(row + 1);
        placeText(summary, 0, row, number, QString::fromLatin1(line.number));
        placeText(summary, 1, row, caption, line.caption);
        placeCash(summary, 2, row, line.computed ? computed : amount);
        placeText(summary, 3, row, remark, QString());
        ++row;
    }

    // The summary's fixed height becomes the sum of its fitted rows that FitBudgetSummaryRows
    // returns.
    summary->setFixedHeight(FitBudgetSummaryRows(summary));
}
