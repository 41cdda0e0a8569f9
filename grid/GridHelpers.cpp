/*
 * Helpers that tie a grid to its header control and that measure, test and trim a grid's rows. A
 * HeaderControl keeps its sections as text and width pairs, and exchanges them with layout files
 * as a list of "width:title" strings. The setup functions copy these sections into row 0 and the
 * column widths of a StringGrid, then make the header a hidden child of that grid. The measuring
 * and row-test functions accept any StringGrid. When qobject_cast finds a TStringGridEx, they ask
 * its cells instead of reading the raw texts.
 */
#include "grid/GridHelpers.h"

#include "document/Formats.h"
#include "grid/GridDrawing.h"
#include "grid/StringGridEx.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <algorithm>

HeaderControl::HeaderControl(QWidget *parent) : QWidget(parent) {}

void HeaderControl::AddSection(const QString &text, int width)
{
    m_sections.push_back(Section{text, width});
}

QStringList HeaderControl::Sections() const
{
    QStringList items;
    for (const Section &s : m_sections)
        items << QStringLiteral("%1:%2").arg(s.width).arg(s.text);
    return items;
}

void HeaderControl::SetSections(const QStringList &items)
{
    m_sections.clear();
    for (const QString &item : items) {
        const qsizetype colon = item.indexOf(QLatin1Char(':'));
        // Matches the default width of a Section.
        int width = 64;
        // An item with no colon, or with no integer before its first colon, is taken whole as the
        // title at width 64: "Name" and "x:Name" keep their full text. A negative width such as
        // "-5:A" becomes 0.
        if (colon < 0 || !TryStrToInt(item.left(colon).trimmed(), width))
            AddSection(item, 64);
        else
            AddSection(item.mid(colon + 1), std::max(0, width));
    }
}

namespace {

void takeHeader(StringGrid *grid, HeaderControl *header)
{
    // As a child, the header lives and dies with the grid. Hiding it keeps it out of the grid's
    // area.
    header->setParent(grid);
    header->hide();
}

// Every caption of the header row is read whole: its words wrap, a column
// narrower than a caption's longest word widens to it (a word broken in two
// reads as two words) and the row grows to the tallest caption.
void fitCaptions(TStringGridEx *grid)
{
    // Starts from the row's current height, so the header row can only grow.
    int height = grid->RowHeights(0);
    for (int c = 0; c < grid->ColCount(); ++c) {
        const TCell *caption = grid->GetCell(c, 0);
        // Each column keeps the larger of its own width and the width its caption cell measures.
        grid->SetColWidths(c, std::max(grid->ColWidths(c), caption->MeasureText().width()));
        height = std::max(height, caption->MeasureText().height());
    }
    grid->SetRowHeights(0, height);
}

} // namespace

std::vector<int> ColumnTextWidths(StringGrid *grid, int fromRow)
{
    // For a plain grid, typed is null, and every non-empty text is measured with the grid's pixel
    // font.
    auto *typed = qobject_cast<TStringGridEx *>(grid);
    // The default drawing keeps 2 pixels clear on either side.
    const QFontMetrics metrics(GridPixelFont(grid->font()));
    std::vector<int> widths;
    for (int col = grid->FixedCols(); col < grid->ColCount(); ++col) {
        int width = 0;
        // A negative fromRow starts at row 0. A fromRow below FixedRows also measures the fixed
        // rows.
        for (int row = std::max(fromRow, 0); row < grid->RowCount(); ++row) {
            const QString text = grid->Cells(col, row);
            if (text.isEmpty())
                continue;
            if (!typed) {
                width = std::max(width, metrics.horizontalAdvance(text) + 5);
                continue;
            }
            const TCell *cell = typed->GetCell(col, row);
            // Only a cell anchored at this position counts, and only if it spans one column, keeps
            // to a single line and is not of the Empty kind. A spanning or wrapping cell never
            // asks its column to widen.
            if (cell->Col() == col && cell->Row() == row && cell->ColSpan() == 1 && !cell->Multiline()
                && cell->Kind() != TCellKind::Empty)
                width = std::max(width, cell->MeasureText().width());
        }
        // One entry per non-fixed column: index 0 is the first non-fixed column, and a column with
        // no counted text gets 0.
        widths.push_back(width);
    }
    return widths;
}

void WidenColumnsTo(StringGrid *grid, const std::vector<int> &widths)
{
    // Stops at the shorter of the column count and the list, so a list taken before columns were
    // added is not read past its end.
    for (int col = grid->FixedCols(); col < grid->ColCount() && size_t(col - grid->FixedCols()) < widths.size();
         ++col) {
        const int width = widths[size_t(col - grid->FixedCols())];
        // Columns only grow. ShowColWidth keeps the width stored for the column apart from the one
        // shown.
        if (width > grid->ColWidths(col))
            grid->ShowColWidth(col, width);
    }
}

void WidenColumnsToTexts(StringGrid *grid, int fromRow)
{
    WidenColumnsTo(grid, ColumnTextWidths(grid, fromRow));
}

void SetupGridFromHeaderShort(StringGrid *grid, HeaderControl *header)
{
    if (!grid || !header)
        return;
    // An empty header still leaves one column.
    grid->SetColCount(std::max(1, header->SectionCount()));
    for (int c = 0; c < header->SectionCount(); ++c)
        grid->SetCells(c, 0, header->SectionAt(c).text);
    takeHeader(grid, header);
}

void SetupGridFromHeader(StringGrid *grid, HeaderControl *header)
{
    if (!grid || !header)
        return;
    grid->SetColCount(std::max(1, header->SectionCount()));
    // The whole option set is replaced, not added to.
    grid->SetOptions(GridOption::FixedVertLine | GridOption::FixedHorzLine | GridOption::VertLine | GridOption::HorzLine | GridOption::ColSizing | GridOption::Tabs
                     | GridOption::ThumbTracking);
    grid->SetDefaultRowHeight(grid::GetFontHeight(grid->font()) + 6);
    // Two rows are set before one is made fixed, because the fixed-row count is clamped below the
    // row count.
    grid->SetRowCount(2);
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    for (int c = 0; c < header->SectionCount(); ++c) {
        grid->SetCells(c, 0, header->SectionAt(c).text);
        grid->SetColWidths(c, header->SectionAt(c).width);
    }
    // Runs after the header widths are set, so it only widens columns and the header row.
    if (auto *typed = qobject_cast<TStringGridEx *>(grid))
        fitCaptions(typed);
    takeHeader(grid, header);
}

bool IsGridRowEmpty(StringGrid *grid, int row)
{
    auto *typed = qobject_cast<TStringGridEx *>(grid);
    for (int c = grid->FixedCols(); c < grid->ColCount(); ++c) {
        if (typed) {
            if (!typed->GetCell(c, row)->IsEmpty())
                return false;
        } else if (!grid->Cells(c, row).isEmpty()) {
            return false;
        }
    }
    return true;
}

bool IsGridRowValid(StringGrid *grid, int row)
{
    for (int c = grid->FixedCols(); c < grid->ColCount(); ++c)
        if (auto *cell = qobject_cast<TCell *>(grid->Objects(c, row)); cell && !cell->IsValid())
            return false;
    return true;
}

bool IsGridEmpty(StringGrid *grid)
{
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
        for (int c = grid->FixedCols(); c < grid->ColCount(); ++c)
            if (!grid->Cells(c, r).isEmpty())
                return false;
    return true;
}

void DeleteGridRow(StringGrid *grid, int row)
{
    if (row < 0 || row >= grid->RowCount())
        return;
    // A typed grid moves its cells' positions along.
    if (auto *typed = qobject_cast<TStringGridEx *>(grid)) {
        typed->DeleteRow(row);
        return;
    }
    // The row is rotated to the end and then cut off, so the rows below shift up by one. A grid
    // with a single row keeps it, because the count never drops below 1.
    grid->MoveRow(row, grid->RowCount() - 1);
    grid->SetRowCount(grid->RowCount() - 1);
}

QString MemoText(const QPlainTextEdit *memo)
{
    QString text = memo->document()->toRawText();
    // Only separator characters are swapped for LF, one for one, so the text keeps its length.
    for (QChar &ch : text) {
        switch (ch.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case 0xFDD0: // the beginning and end of a frame
        case 0xFDD1:
            ch = QLatin1Char('\n');
            break;
        default:
            break;
        }
    }
    return text;
}
