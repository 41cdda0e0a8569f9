/*
 * Writes a budget grid and an optional summary grid as a formatted worksheet, saves it as a
 * workbook and returns the file's path. ExportBudzetToExcel first finds the total row, then has
 * BudgetSheet write the title, the column heading, the body with subtotal formulas, the total row,
 * the income rows, the borders, the summary and the page setup, stepping the progress window as it
 * goes. Sheet rows count only the grid's non-empty rows, so TotalSheetRow and Body must count
 * alike. The workbook is saved into a new temporary folder under a shared flock, while folders
 * left by killed exports are cleared under an exclusive one.
 */
#include "export/BudgetExport.h"

#include "document/Errors.h"
#include "document/FileBackup.h"
#include "export/ExportHost.h"
#include "export/Workbook.h"
#include "grid/BudgetRows.h"
#include "grid/GridCell.h"
#include "grid/StringGridEx.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace sheet;

// Money shows a space between thousands, a decimal comma and the "zł" unit, with a leading minus
// for negatives.
const QString kMoneyFormat = QStringLiteral("# ##0,00 zł;-# ##0,00 zł");
const QString kShareFormat = QStringLiteral("0,00 %");
const QString kTextFormat = QStringLiteral("@");

// Sheet columns A to I take grid columns 0 to 8.
enum Column { A = 1, B, C, D, E, F, G, H, I };
constexpr int kFirstBodyGridRow = 3; // the grid's own heading is not copied
// Rows 1 to 5 hold the title, rows 6 to 8 the column heading, and the body starts at row 9.
constexpr int kTableTop = 6;
constexpr int kBodyTop = 9;
// One heading row and five data rows; Summary's formulas refer to data rows 1, 2 and 5.
constexpr int kSummaryRows = 6;

// Grid columns of the budget.
constexpr int kNumberCol = 0;
constexpr int kNameCol = 1;
constexpr int kCalculationCol = 2;
constexpr int kShareCol = 4;
constexpr int kTotalCol = 5;

// Colours of the default palette.
constexpr int kGrey = 15;
constexpr int kWhite = 2;
constexpr int kTotalColour = 34;
constexpr int kCostKindColour = 35;
constexpr int kCategoryColour = 40;

const QString kTotalCaption = QStringLiteral("Razem (całkowite koszty kwalifikowalne zadania)");

// A format that the sheet refuses leaves the cell without it, and the
// export goes on. Values and formulas never pass through here.
template <typename Assign>
void Format(Assign &&assign)
{
    // Only ESheetError is swallowed; any other exception still ends the export.
    try {
        assign();
    } catch (const ESheetError &) {
    }
}

QString gridText(TStringGridEx *grid, int col, int row)
{
    return grid ? grid->Cells(col, row) : QString();
}

double amountOf(TStringGridEx *grid, int col, int row)
{
    // The cell's cash is an integer count that is divided by 100, so 12345 becomes 123.45.
    return double(BudgetCashOf(BudgetCellAt(grid, col, row))) / 100.0;
}

// "=SUM(R[1]C:R[3]C,R[7]C)": the rows as offsets from the row that sums
// them, runs of neighbouring rows as one area, so that a group of any
// number of items stays within the arguments a function may take.
QString sumOfRows(const std::vector<int> &rows, int from)
{
    // For example, rows {20, 21, 25} summed from row 18 become "=SUM(R[2]C:R[3]C,R[7]C)". Both
    // callers skip an empty list, which would give "=SUM()".
    QStringList parts;
    for (size_t i = 0; i < rows.size();) {
        // j walks on while the next row is one higher, so i..j is a run of neighbouring rows and i
        // then resumes just past it.
        size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        if (j == i)
            parts << QStringLiteral("R[%1]C").arg(rows[i] - from);
        else
            parts << QStringLiteral("R[%1]C:R[%2]C").arg(rows[i] - from).arg(rows[j] - from);
        i = j + 1;
    }
    return QStringLiteral("=SUM(%1)").arg(parts.join(QLatin1Char(',')));
}

// The page header names the application's file: "&" is a code of the
// header and is doubled, and a long name keeps its end (the file's own
// name) behind "…" so that the header stays within its length.
QString headerNaming(const QString &prefix, const QString &fileName)
{
    auto escaped = [](QString s) { return s.replace(QLatin1Char('&'), QStringLiteral("&&")); };
    // room is what the header's length limit leaves after the prefix, counted in the escaped form.
    const int room = PageSetup::MaxTextLength - int(prefix.size());
    if (escaped(fileName).size() <= room)
        return prefix + escaped(fileName);
    const QString ellipsis = QStringLiteral("…");
    // Working backwards from the end with "…" already counted, each '&' costs 2 because it is
    // doubled. With room 5 and "abcdefgh", the characters h, g, f and e fit, d would make 6, so
    // the result is "…efgh".
    int start = int(fileName.size());
    int length = int(ellipsis.size());
    while (start > 0) {
        const int needs = fileName[start - 1] == QLatin1Char('&') ? 2 : 1;
        if (length + needs > room)
            break;
        length += needs;
        --start;
    }
    // Never half of a character written as two.
    if (start < fileName.size() && fileName[start].isLowSurrogate())
        ++start;
    return prefix + ellipsis + escaped(fileName.mid(start));
}

// A category or cost kind whose rows are being gathered for its subtotal.
struct OpenGroup
{
    // row is the sheet row of the group's heading, which receives the subtotal; parts are the
    // sheet rows it sums.
    int row = 0;
    std::vector<int> parts;
};

class BudgetSheet
{
public:
    BudgetSheet(Application &app, Worksheet &ws, TStringGridEx *grid, TStringGridEx *summary, ExportProgress &progress)
        : m_app(app), m_ws(ws), m_grid(grid), m_summary(summary), m_progress(progress)
    {
    }

    // The sheet row of the total row, counting only the rows written.
    static int TotalSheetRow(TStringGridEx *grid)
    {
        // For example, grid rows 3 and 5 with content, 4 empty and 6 the total give sheet rows 9
        // and 10, so the total lands on 11, just as Body writes it.
        int sheetRow = kBodyTop;
        for (int row = kFirstBodyGridRow; row < grid->RowCount(); ++row) {
            if (BZ5_IsTotalRow(grid, row))
                return sheetRow;
            if (!BZ5RowIsEmpty(grid, row))
                ++sheetRow;
        }
        throw Exception(QStringLiteral("ExportBudzetToExcel() >> unable to find totals row number!"));
    }

    void Write(const QString &fileName, const QString &jobText, const QString &period, int totalRow)
    {
        // This must come first: share formulas and the closing of the last share block use the
        // total row while Body runs, and Body sets m_lastRow for TableBorders and Summary.
        m_totalRow = totalRow;
        Format([&] { m_ws.SetName(QStringLiteral("Budżet")); });
        m_progress.StepIt();
        TitleRows(fileName, jobText, period);
        m_progress.StepIt();
        ColumnHeading(period);
        m_progress.StepIt();
        Body();
        TableBorders();
        m_progress.StepIt();
        Summary();
        m_progress.StepIt();
        Page(fileName);
        m_progress.StepIt();
    }

private:
    // Item takes the row first, while these helpers take the column first, as the letters read.
    Range Cell(int column, int row) { return m_ws.Cells().Item(row, column); }
    Range Span(int left, int top, int right, int bottom) { return m_ws.Range(Cell(left, top), Cell(right, bottom)); }

    // --- looks, each part on its own ---------------------------------------

    static void Centre(const Range &r)
    {
        Format([&] { r.SetHorizontalAlignment(Align::Center); });
        Format([&] { r.SetVerticalAlignment(Align::Center); });
    }
    static void Aligned(const Range &r, int horizontal, int vertical)
    {
        Format([&] { r.SetHorizontalAlignment(horizontal); });
        Format([&] { r.SetVerticalAlignment(vertical); });
    }
    static void Grey(const Range &r)
    {
        Format([&] { r.Interior().SetColorIndex(kGrey); });
        Format([&] { r.Interior().SetPattern(Fill::Gray50); });
        Format([&] { r.Interior().SetPatternColorIndex(kWhite); });
    }
    static void Solid(const Range &r, int colour)
    {
        Format([&] { r.Interior().SetColorIndex(colour); });
        Format([&] { r.Interior().SetPattern(Fill::Solid); });
    }
    static void Bold(const Range &r) { Format([&] { r.Font().SetBold(true); }); }
    static void Sized(const Range &r, double points) { Format([&] { r.Font().SetSize(points); }); }
    static void Wrap(const Range &r, bool wrap) { Format([&] { r.SetWrapText(wrap); }); }
    static void Formatted(const Range &r, const QString &f) { Format([&] { r.SetNumberFormat(f); }); }
    static void Merge(const Range &r) { Format([&] { r.SetMergeCells(true); }); }
    static void Tall(const Range &r, double points) { Format([&] { r.SetRowHeight(points); }); }
    static void Rule(const Range &r, int edge, int weight)
    {
        Format([&] { r.Borders().Item(edge).SetLineStyle(Line::Continuous); });
        Format([&] { r.Borders().Item(edge).SetWeight(weight); });
    }
    static void Frame(const Range &r, int weight)
    {
        for (int edge : {Edge::Left, Edge::Top, Edge::Bottom, Edge::Right})
            Rule(r, edge, weight);
    }
    static void AutoFitRows(const Range &r) { Format([&] { r.EntireRow().AutoFit(); }); }

    // --- the parts of the sheet ------------------------------------------------

    void TitleRows(const QString &fileName, const QString &jobText, const QString &period)
    {
        const Range first = Span(A, 1, I, 1);
        Merge(first);
        first.SetValue2(QStringLiteral("Załącznik nr 5 do wniosku: ") + fileName);
        Centre(first);
        Bold(first);
        Sized(first, 11);
        Tall(first, 16);
        Tall(Span(A, 2, I, 2), 6);
        const Range title = Span(A, 3, I, 3);
        Merge(title);
        title.SetValue2(
            QStringLiteral("Budżet zadania - kalkulacja wydatków kwalifikowalnych zadania realizowanego w %1").arg(period));
        Centre(title);
        Bold(title);
        Sized(title, 11);
        Tall(title, 16);
        const Range job = Span(A, 4, I, 4);
        Merge(job);
        job.SetValue2(jobText);
        Wrap(job, true);
        Centre(job);
        Sized(job, 10);
        Tall(job, 26);
        Tall(Span(A, 5, I, 5), 6);
    }

    void ColumnHeading(const QString &period)
    {
        // The three heading rows are styled as one block: rows 6 and 7 carry the captions and row
        // 8 the column numbers.
        const Range block = Span(A, kTableTop, I, kTableTop + 2);
        Wrap(block, true);
        Centre(block);
        Sized(block, 10);
        Grey(block);
        Tall(Span(A, kTableTop, I, kTableTop), 25);
        Tall(Span(A, kTableTop + 1, I, kTableTop + 1), 40);
        Rule(block, Edge::Bottom, Weight::Thick);
        Rule(block, Edge::InsideVertical, Weight::Thin);
        Rule(block, Edge::InsideHorizontal, Weight::Thin);

        struct Heading
        {
            int column;
            const char *text;
            bool bold;
        };
        const Heading headings[] = {
            {A, "L.p.", true},
            {B, "Rodzaje kosztów kwalifikowalnych", true},
            {C, "Kalkulacja kosztu", false},
            {D, "Rodzaj dokumentu rozliczeniowego, który będzie potwierdzać  poniesione koszty", false},
            {E, "Procentowy udział sumy kosztów danej kategorii, finansowanych ze środków TALMO, do łącznej "
                "wysokości kwoty wnioskowanego dofinansowania zadania",
             false},
        };
        // Columns A to E have one caption each, merged over rows 6 and 7.
        for (const Heading &h : headings) {
            const Range r = Span(h.column, kTableTop, h.column, kTableTop + 1);
            Merge(r);
            r.SetValue2(QString::fromUtf8(h.text));
            if (h.bold)
                Bold(r);
        }
        const Range amounts = Span(F, kTableTop, I, kTableTop);
        Merge(amounts);
        amounts.SetValue2(QStringLiteral("Wartość kosztów kwalifikowalnych w %1 (w zł)").arg(period));
        Solid(amounts, kTotalColour);
        const char *const parts[] = {"Ogółem", "ze środków TALMO", "Wkład własny Wnioskodawcy - finansowy",
                                     "Wkład własny Wnioskodawcy - niefinansowy"};
        for (int column = F; column <= I; ++column)
            Cell(column, kTableTop + 1).SetValue2(QString::fromUtf8(parts[column - F]));
        for (int column = A; column <= I; ++column) {
            Cell(column, kTableTop + 2).SetValue2(QStringLiteral("%1.").arg(column));
            // Grid pixels become column width at 6 per unit, rounded up: 100 pixels give 17. A
            // sheet column beyond the grid's columns gets width 0.
            const int pixels = column - 1 < m_grid->ColCount() ? m_grid->ColWidths(column - 1) : 0;
            Format([&] { Cell(column, 1).SetColumnWidth(std::ceil(pixels / 6.0)); });
        }
    }

    // Columns A and B of a written row, the same above and below the total.
    void NumberAndName(int gridRow, int row, bool header, bool category, bool costKind)
    {
        const Range a = Cell(A, row);
        // The text format is set before the value, so a number such as "1.1" stays text.
        Formatted(a, kTextFormat);
        a.SetValue2(gridText(m_grid, kNumberCol, gridRow));
        Aligned(a, Align::Center, Align::Top);
        Grey(a);
        // Each sheet row takes the height of its grid row plus 2 points.
        Tall(a, m_grid->RowHeights(gridRow) + 2);
        const Range b = Cell(B, row);
        Formatted(b, kTextFormat);
        b.SetValue2(gridText(m_grid, kNameCol, gridRow));
        Wrap(b, true);
        Aligned(b, Align::Left, Align::Top);
        if (header) {
            for (const Range &r : {a, b}) {
                Bold(r);
                Sized(r, 9);
            }
            if (category)
                Solid(b, kCategoryColour);
            else if (costKind)
                Solid(b, kCostKindColour);
        }
    }

    void TextCell(int column, int row, const QString &text, bool header)
    {
        const Range r = Cell(column, row);
        Formatted(r, kTextFormat);
        r.SetValue2(text);
        Wrap(r, true);
        if (header) {
            Grey(r);
            Centre(r);
        } else {
            Aligned(r, Align::Left, Align::Top);
        }
    }

    void MoneyCell(const Range &r)
    {
        Formatted(r, kMoneyFormat);
        Wrap(r, false);
        Aligned(r, Align::Right, Align::Top);
    }

    void BodyRow(int gridRow, int row)
    {
        const bool header = !BZ5_IsItemRow(m_grid, gridRow);
        const bool category = BZ5_IsCategoryRow(m_grid, gridRow);
        const bool costKind = BZ5_IsCostKindRow(m_grid, gridRow);
        NumberAndName(gridRow, row, header, category, costKind);
        for (int column : {C, D})
            TextCell(column, row, gridText(m_grid, column - 1, gridRow), header);
        if (category)
            ShareCell(gridRow, row);
        const Range f = Cell(F, row);
        MoneyCell(f);
        Grey(f);
        // F of every row adds up its own G to I, the relative references keeping it within the
        // row.
        f.SetFormulaR1C1(QStringLiteral("=SUM(RC[1]:RC[3])"));
        for (int column = G; column <= I; ++column) {
            const Range r = Cell(column, row);
            MoneyCell(r);
            if (header)
                Grey(r);
            else
                r.SetValue2(amountOf(m_grid, column - 1, gridRow));
        }

        // Each row is summed by the group it belongs to: an item by its cost
        // kind, a cost kind by its category, a category by the total row
        // (and whatever has no group above it by the next group up), as the
        // budget's own recalculation adds them up.
        if (category) {
            // A new category ends any open cost kind and the previous category, writing their
            // subtotals, before it starts gathering its own rows.
            CloseCostKind();
            CloseCategory();
            m_totalParts.push_back(row);
            m_category = OpenGroup{row, {}};
        } else if (costKind) {
            CloseCostKind();
            (m_category ? m_category->parts : m_totalParts).push_back(row);
            m_costKind = OpenGroup{row, {}};
        } else if (!header) {
            (m_costKind ? m_costKind->parts : m_category ? m_category->parts : m_totalParts).push_back(row);
        }
    }

    // The category's share of the requested funding, beside its sum of
    // TALMO-funded costs (column G) and over the total of that column: a
    // budget that requests nothing shows 0.
    void ShareCell(int gridRow, int row)
    {
        // The previous category's share ends on the row above this category.
        CloseShareBlock(row - 1);
        const Range e = Cell(E, row);
        Grey(e);
        Centre(e);
        Wrap(e, false);
        const TCell *share = BudgetCellAt(m_grid, kShareCol, gridRow);
        if (share && share->Kind() == TCellKind::Percent) {
            Formatted(e, kShareFormat);
            const int toTotal = m_totalRow - row;
            // C[2] from column E is G; for a total on row 40 and a category on row 12, the formula
            // reads R[28]C[2], G of the total row.
            e.SetFormulaR1C1(QStringLiteral("=IF(R[%1]C[2]=0,0,RC[2]/R[%1]C[2])").arg(toTotal));
        } else {
            Formatted(e, kTextFormat);
            // A share that is not a percentage is copied as its text, or left empty when the grid
            // has no such cell.
            e.SetValue2(share ? share->Text() : QString());
        }
        m_shareBlockStart = row;
    }

    // A category's share covers the rows of its group.
    void CloseShareBlock(int lastRow)
    {
        // A block of a single row is left unmerged.
        if (m_shareBlockStart && lastRow > *m_shareBlockStart)
            Merge(Span(E, *m_shareBlockStart, E, lastRow));
        m_shareBlockStart.reset();
    }

    void Subtotal(const OpenGroup &group, int left, int right)
    {
        const Range target = Span(left, group.row, right, group.row);
        // A group with no rows gets 0 rather than an empty SUM.
        if (group.parts.empty())
            target.SetValue2(0.0);
        else
            target.SetFormulaR1C1(sumOfRows(group.parts, group.row));
    }

    void CloseCostKind()
    {
        if (m_costKind)
            Subtotal(*m_costKind, G, I);
        m_costKind.reset();
    }

    void CloseCategory()
    {
        if (m_category)
            Subtotal(*m_category, G, I);
        m_category.reset();
    }

    void TotalRow()
    {
        const int t = m_totalRow;
        const Range caption = Span(A, t, E, t);
        Merge(caption);
        caption.SetValue2(kTotalCaption);
        Bold(caption);
        Sized(caption, 11);
        Tall(caption, 16);
        Solid(caption, kTotalColour);
        const Range amounts = Span(F, t, I, t);
        MoneyCell(amounts);
        Bold(amounts);
        Sized(amounts, 11);
        Grey(amounts);
        Cell(F, t).SetFormulaR1C1(QStringLiteral("=SUM(RC[1]:RC[3])"));
        if (!m_totalParts.empty())
            Span(G, t, I, t).SetFormulaR1C1(sumOfRows(m_totalParts, t));
    }

    // The income below the total row: its items show their amounts in F, and
    // each income category sums its items there.
    void IncomeRow(int gridRow, int row)
    {
        const bool header = !BZ5_IsItemRow(m_grid, gridRow);
        const bool category = BZ5_IsCategoryRow(m_grid, gridRow);
        NumberAndName(gridRow, row, header, category, BZ5_IsCostKindRow(m_grid, gridRow));
        TextCell(C, row, gridText(m_grid, kCalculationCol, gridRow), header);
        const Range empty = Span(D, row, E, row);
        Grey(empty);
        Centre(empty);
        const Range f = Cell(F, row);
        MoneyCell(f);
        if (header)
            Grey(f);
        else
            f.SetValue2(amountOf(m_grid, kTotalCol, gridRow));
        const Range rest = Span(G, row, I, row);
        Grey(rest);
        Centre(rest);
        // m_category is empty again here, because Body closes the expense groups before the total
        // row. An income item with no category above it joins no sum.
        if (category) {
            CloseIncomeCategory();
            m_category = OpenGroup{row, {}};
        } else if (!header && m_category) {
            m_category->parts.push_back(row);
        }
    }

    void CloseIncomeCategory()
    {
        if (m_category)
            Subtotal(*m_category, F, F);
        m_category.reset();
    }

    void Body()
    {
        int row = kBodyTop;
        int gridRow = kFirstBodyGridRow;
        for (; gridRow < m_grid->RowCount() && !BZ5_IsTotalRow(m_grid, gridRow); ++gridRow) {
            if (!BZ5RowIsEmpty(m_grid, gridRow))
                BodyRow(gridRow, row++);
            m_progress.StepIt();
        }
        CloseCostKind();
        CloseCategory();
        // The last category's share runs down to the row just above the total.
        CloseShareBlock(m_totalRow - 1);
        m_progress.StepIt();
        TotalRow();
        // Here row equals m_totalRow, as TotalSheetRow counted, and this steps over it; ++gridRow
        // steps over the grid's total row.
        ++row;
        ++gridRow;
        for (; gridRow < m_grid->RowCount(); ++gridRow) {
            if (!BZ5RowIsEmpty(m_grid, gridRow))
                IncomeRow(gridRow, row++);
            m_progress.StepIt();
        }
        CloseIncomeCategory();
        m_progress.StepIt();
        // m_lastRow is the last written sheet row, the bottom edge for TableBorders and the anchor
        // for Summary.
        m_lastRow = row - 1;
    }

    void TableBorders()
    {
        const int last = m_lastRow;
        Frame(Span(A, kTableTop, I, last), Weight::Thick);
        const Range body = Span(A, kBodyTop, I, last);
        Rule(body, Edge::InsideVertical, Weight::Thin);
        Rule(body, Edge::InsideHorizontal, Weight::Thin);
        AutoFitRows(body);
        const Range total = Span(A, m_totalRow, I, m_totalRow);
        for (int edge : {Edge::Top, Edge::Bottom, Edge::InsideVertical})
            Rule(total, edge, Weight::Medium);
        Rule(Span(A, kTableTop, A, last), Edge::Right, Weight::Medium);
        // The row below the table serves as a gap, since Summary starts two rows after the last
        // row.
        Tall(Span(A, last + 1, I, last + 1), 10);
    }

    void Summary()
    {
        const int s = m_lastRow + 2;
        // The table covers at least six rows, or as many as the summary grid has, but the merging
        // and formatting below reach only the first six.
        const int rows = std::max(kSummaryRows, m_summary ? m_summary->RowCount() : 0);
        const int last = s + rows - 1;
        const Range body = Span(A, s + 1, I, s + kSummaryRows - 1);
        Formatted(body, kTextFormat);
        Aligned(body, Align::Left, Align::Center);
        for (int row = s; row < s + kSummaryRows; ++row) {
            for (const Range &r : {Span(B, row, C, row), Span(E, row, I, row)}) {
                Merge(r);
                Wrap(r, true);
            }
        }
        const Range amounts = Span(D, s + 1, D, s + kSummaryRows - 1);
        Formatted(amounts, kMoneyFormat);
        Wrap(amounts, false);
        Format([&] { amounts.SetHorizontalAlignment(Align::Right); });
        const Range heading = Span(A, s, I, s);
        Centre(heading);
        Grey(heading);
        Format([&] { Span(A, s, A, s + kSummaryRows - 1).SetHorizontalAlignment(Align::Center); });
        Cell(A, s).SetValue2(QStringLiteral("L.p."));
        Span(B, s, C, s).SetValue2(QStringLiteral("Kategorie kosztów zadania"));
        Cell(D, s).SetValue2(QStringLiteral("Kwota (w zł)"));
        Span(E, s, I, s).SetValue2(QStringLiteral("Uwagi"));

        // Summary grid row 0 is not copied, since the heading above is written as fixed text.
        for (int i = 1; m_summary && i < m_summary->RowCount(); ++i) {
            const int row = s + i;
            Cell(A, row).SetValue2(gridText(m_summary, 0, i));
            Span(B, row, C, row).SetValue2(gridText(m_summary, 1, i));
            const Range d = Cell(D, row);
            if (i == 1) {
                // The eligible costs: column F of the total row.
                d.SetFormulaR1C1(QStringLiteral("=R[%1]C[2]").arg(m_totalRow - row));
                Grey(d);
            } else if (i == 5) {
                // The total costs: eligible and non-eligible.
                d.SetFormulaR1C1(QStringLiteral("=R[-4]C+R[-3]C"));
                Grey(d);
            } else {
                d.SetValue2(amountOf(m_summary, 2, i));
            }
            Span(E, row, I, row).SetValue2(gridText(m_summary, 3, i));
            m_progress.StepIt();
        }

        const Range table = Span(A, s, I, last);
        Frame(table, Weight::Thick);
        Rule(table, Edge::InsideVertical, Weight::Thin);
        Rule(table, Edge::InsideHorizontal, Weight::Thin);
        AutoFitRows(table);
        Rule(heading, Edge::Bottom, Weight::Medium);
        const Range captions = Span(A, s, C, last);
        Rule(captions, Edge::Left, Weight::Medium);
        // Columns A to C are greyed over the whole table after the borders.
        Grey(captions);
    }

    void Page(const QString &fileName)
    {
        PageSetup &page = m_ws.PageSetup();
        Format([&] { page.SetCenterHeader(headerNaming(QStringLiteral("Budżet - "), fileName)); });
        // &P and &N are the header codes for the page number and the page count.
        Format([&] { page.SetCenterFooter(QStringLiteral("Strona &P / &N")); });
        Format([&] { page.SetPrintGridlines(false); });
        // Rows 5 to 8, the gap and the column heading, repeat at the top of every printed page.
        Format([&] { page.SetPrintTitleRows(QStringLiteral("$5:$8")); });
        Format([&] { page.SetCenterHorizontally(true); });
        Format([&] { page.SetOrientation(Orientation::Landscape); });
        Format([&] {
            // Scaling to a number of pages needs version 10 or later.
            if (m_app.Version().section(QLatin1Char('.'), 0, 0).toInt() < 10) {
                page.SetZoom(70);
            } else {
                page.SetFitToPagesTall(1000);
                page.SetFitToPagesWide(1);
                // Zoom is turned off so that the fit-to-pages settings take effect.
                page.SetZoom(false);
            }
        });
    }

    Application &m_app;
    Worksheet &m_ws;
    TStringGridEx *m_grid;
    TStringGridEx *m_summary;
    ExportProgress &m_progress;
    int m_totalRow = 0;
    int m_lastRow = 0;
    std::optional<int> m_shareBlockStart;
    std::optional<OpenGroup> m_category;
    std::optional<OpenGroup> m_costKind;
    std::vector<int> m_totalParts;
};

} // namespace

QString WorkbookFileBaseName(const QString &taskName)
{
    QString name;
    for (const QChar c : taskName)
        name += (c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c)) ? QLatin1Char('_') : c;
    auto trimmable = [](QChar c) { return c.isSpace() || c == QLatin1Char('_') || c == QLatin1Char('.'); };
    while (!name.isEmpty() && trimmable(name.front()))
        name.remove(0, 1);
    while (!name.isEmpty() && trimmable(name.back()))
        name.chop(1);
    if (name.size() > 100) {
        // The name is capped at 100 UTF-16 units, or 99 when unit 99 would split a surrogate pair,
        // then trimmed again: "  a/b. " becomes "a_b".
        name.truncate(name[99].isHighSurrogate() ? 99 : 100);
        while (!name.isEmpty() && trimmable(name.back()))
            name.chop(1);
    }
    // A name with nothing left after trimming falls back to "Budżet".
    return name.isEmpty() ? QStringLiteral("Budżet") : name;
}

namespace {

// Each export writes into a folder of its own under the system's temporary
// folder, named by this pattern, and holds the folder locked (flock) until
// its workbook is written or the export has failed.
const QString kExportFolderPattern = QStringLiteral("formulant-budzet-XXXXXX");

class HeldFolder
{
public:
    explicit HeldFolder(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC))
    {
        // If open fails, no lock is held and nothing throws. The shared lock is retried when a
        // signal interrupts it, and it lasts until the destructor closes m_fd.
        if (m_fd >= 0)
            while (::flock(m_fd, LOCK_SH) != 0 && errno == EINTR) {
            }
    }
    ~HeldFolder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    HeldFolder(const HeldFolder &) = delete;
    HeldFolder &operator=(const HeldFolder &) = delete;

private:
    int m_fd;
};

// What exports killed midway left behind: the hidden parts in the folders of
// exports that nobody holds any more, and those folders once empty. A
// folder that holds a written workbook keeps it; an empty one that nobody
// holds is removed only when an hour old, since an export that has just made
// its folder may not hold it yet.
void removeLeftoversOfKilledExports()
{
    const QDir temporary(QDir::tempPath());
    // QTemporaryDir fills the six X characters with random ones, so each becomes a one-character
    // wildcard for the listing.
    const QString pattern = QString(kExportFolderPattern).replace(QStringLiteral("XXXXXX"), QStringLiteral("??????"));
    for (const QString &name : temporary.entryList({pattern}, QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot)) {
        const QByteArray path = QFile::encodeName(temporary.filePath(name));
        struct stat named {};
        // lstat checks the entry itself: it must be a directory owned by the effective user.
        if (::lstat(path.constData(), &named) != 0 || !S_ISDIR(named.st_mode) || named.st_uid != ::geteuid())
            continue;
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        // The exclusive lock is taken without waiting and succeeds only when no export holds the
        // folder's shared lock; otherwise the folder is skipped.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            const bool old = std::time(nullptr) - named.st_mtim.tv_sec >= 3600;
            // rmdir removes nothing while a workbook remains, so a folder with a finished workbook
            // is kept.
            if (RemoveOwnLeftovers(QFile::decodeName(path), {}, LeftoverRule::WriterGone) > 0 || old)
                ::rmdir(path.constData()); // only an empty folder goes
        }
        ::close(fd);
    }
}

} // namespace

QString ExportBudzetToExcel(const QString &FileName, const QString &JobText, TStringGridEx *BudgetGrid,
                            TStringGridEx *SummaryGrid, const QString &PeriodText, const QString &TaskName,
                            ExportHost &host)
{
    if (!BudgetGrid)
        throw Exception(QStringLiteral("ExportBudzetToExcel() >> no budget grid"));
    // Before anything is written: a budget without its total row has no
    // sums to refer to.
    const int totalRow = BudgetSheet::TotalSheetRow(BudgetGrid);

    // The callback hands the saved file to host.ShowWorkbook.
    Application app([&host](const QString &file) { host.ShowWorkbook(file); });
    QString fileName;
    {
        // The progress window lives in this block only, so it closes before SetVisible.
        std::unique_ptr<ExportProgress> progress = host.CreateProgress(
            QStringLiteral("Eksportowanie do Excela..."),
            BudgetGrid->RowCount() + 3 + (SummaryGrid ? SummaryGrid->RowCount() : 0));
        Workbook &book = app.Workbooks().Add(Template::Worksheet);
        // The first worksheet of the first workbook is the one that Add has just created.
        Worksheet &ws = app.Workbooks().Item(1).Worksheets().Item(1);
        BudgetSheet(app, ws, BudgetGrid, SummaryGrid, *progress).Write(FileName, JobText, PeriodText, totalRow);
        Format([&] { app.ActiveWindow().SetView(View::Normal); });
        Format([&] { app.ActiveWindow().SetZoom(100); });

        // Each export gets a folder of its own: two budgets of tasks of one
        // name never meet, and the file is opened after the export returns.
        removeLeftoversOfKilledExports();
        QTemporaryDir folder(QDir::tempPath() + QLatin1Char('/') + kExportFolderPattern);
        if (!folder.isValid())
            throw Exception(QStringLiteral("Nie można utworzyć folderu na plik budżetu: %1").arg(folder.errorString()));
        // The shared lock is taken before the save, so a concurrent sweep's exclusive lock fails
        // on this folder. held is declared after folder, so it unlocks before folder is destroyed.
        const HeldFolder held(folder.path());
        fileName = folder.filePath(WorkbookFileBaseName(TaskName) + QStringLiteral(".xlsx"));
        book.SaveAs(fileName);
        // Only after SaveAs succeeds is the folder kept; if SaveAs throws, QTemporaryDir removes
        // the folder.
        folder.setAutoRemove(false);
    }
    // The progress window is gone before the workbook is shown.
    app.SetVisible(true);
    return fileName;
}
