/*
 * Reads the role of each budget row from its cells and performs the row edits of the
 * recalculation: adding an item after the last item of a group, renumbering items under the row
 * above them, and growing rows to fit their texts. Lookups through BudgetCellAt give null outside
 * the grid, so the role tests answer false for a budget lacking a column. Text measuring goes
 * through a process-wide cache that is emptied when the grid font changes.
 */
#include "grid/BudgetRows.h"

#include "document/Configuration.h"
#include "document/Money.h"
#include "grid/GridCell.h"
#include "grid/StringGridEx.h"

#include <QFont>
#include <QHash>
#include <QSize>

#include <algorithm>

namespace {

// The columns of a budget: number, name, calculation, document, share, and
// the four amounts (total, TALMO, own financial, own non-financial).
constexpr int kNumberCol = 0;
constexpr int kNameCol = 1;
constexpr int kDocumentCol = 3;
constexpr int kShareCol = 4;
constexpr int kTotalCol = 5;
constexpr int kLastCol = 8;
constexpr int kTotalRowSpan = 5;

// Splits the column-0 number at its dots: "1." gives "1" and an empty part, "1.1" gives two
// numbers, and "1.1.2" gives three.
QStringList numberParts(TStringGridEx *grid, int row)
{
    return grid->Cells(kNumberCol, row).split(QLatin1Char('.'));
}

// The room a cell's text needs (its margins included) at the cell's width.
// Measuring is the dearest step of a recalculation, and the texts of a
// budget seldom change between two: the result is kept for each text, width
// and wrapping, for as long as the font stays (GUI thread only; never freed,
// so that nothing of Qt's is touched at exit).
QSize neededSize(TCell *cell, int width)
{
    struct Cache
    {
        QFont font;
        QHash<QString, QSize> sizes;
    };
    static Cache *cache = new Cache;
    // A cell of the empty kind shows no text and needs the room it has.
    if (cell->Kind() == TCellKind::Empty)
        return cell->MeasureText().size();
    const QFont &font = cell->Grid()->font();
    // A font change makes every stored size stale; past 20000 entries the store is emptied whole
    // rather than trimmed.
    if (!(font == cache->font) || cache->sizes.size() > 20000) {
        cache->font = font;
        cache->sizes.clear();
    }
    // At width 120, multi-line, the text "Rent" is keyed "120mRent"; the same text single-line is
    // keyed "120sRent".
    const QString key = QString::number(width) + (cell->Multiline() ? u'm' : u's') + cell->Text();
    if (const auto known = cache->sizes.constFind(key); known != cache->sizes.constEnd())
        return *known;
    const QSize size = cell->MeasureText().size();
    cache->sizes.insert(key, size);
    return size;
}

// Writes a text only when it differs: an unchanged cell needs no repaint.
void putText(TCell *cell, const QString &text)
{
    if (cell && cell->Text() != text)
        cell->SetText(text);
}

} // namespace

TCell *BudgetCellAt(TStringGridEx *grid, int col, int row)
{
    if (!grid || col < 0 || row < 0 || col >= grid->ColCount() || row >= grid->RowCount())
        return nullptr;
    return grid->GetCell(col, row);
}

qint64 BudgetCashOf(const TCell *cell)
{
    if (!cell || cell->Kind() != TCellKind::Cash)
        return 0;
    return CashHundredthsOrZero(cell->Text());
}

bool BZ5_IsItemRow(TStringGridEx *grid, int row)
{
    const TCell *name = BudgetCellAt(grid, kNameCol, row);
    return name && !name->Fixed();
}

bool BZ5_IsLastItemInGroup(TStringGridEx *grid, int row)
{
    if (!BZ5_IsItemRow(grid, row))
        return false;
    if (row == grid->RowCount() - 1)
        return true;
    const TCell *next = BudgetCellAt(grid, kNameCol, row + 1);
    return next && next->Fixed();
}

bool BZ5_IsCategoryRow(TStringGridEx *grid, int row)
{
    if (BZ5_IsItemRow(grid, row))
        return false;
    const QStringList parts = numberParts(grid, row);
    // "1." splits into "1" and an empty part, so it is a category; a number without a dot gives
    // one part and is neither a category nor a cost kind.
    return parts.size() >= 2 && parts[1].isEmpty();
}

bool BZ5_IsCostKindRow(TStringGridEx *grid, int row)
{
    if (BZ5_IsItemRow(grid, row))
        return false;
    const QStringList parts = numberParts(grid, row);
    return parts.size() >= 2 && !parts[1].isEmpty();
}

bool BZ5_IsTotalRow(TStringGridEx *grid, int row)
{
    const TCell *caption = BudgetCellAt(grid, kNumberCol, row);
    return caption && caption->ColSpan() == kTotalRowSpan;
}

bool BZ5RowIsEmpty(TStringGridEx *grid, int row)
{
    if (!BZ5_IsItemRow(grid, row))
        return false;
    for (int col = kNameCol; col < grid->ColCount(); ++col) {
        const TCell *cell = grid->GetCell(col, row);
        // Read-only cells do not count, whatever they hold.
        if (!cell->ReadOnly() && !cell->IsEmpty())
            return false;
    }
    return true;
}

int BZ5_AddItemRow(TStringGridEx *grid, int row)
{
    int templateRow = row;
    // Walks down to the last item of the group: starting on row 5 of a group whose items are rows
    // 5 to 7, the template is row 7. Running off the grid clamps to its last row.
    while (templateRow < grid->RowCount() && !BZ5_IsLastItemInGroup(grid, templateRow))
        ++templateRow;
    templateRow = std::min(templateRow, grid->RowCount() - 1);

    QStringList number = numberParts(grid, templateRow);
    // The last part goes up by one, so "1.1.3" gives "1.1.4"; a part that is no number counts as 0
    // and gives "1".
    number.last() = QString::number(number.last().toInt() + 1);

    const int newRow = grid->InsertRow(templateRow + 1);
    const int lastCol = std::min(kLastCol, grid->ColCount() - 1);
    for (int col = kNumberCol; col <= lastCol; ++col) {
        if (col == kShareCol)
            continue;
        auto *cell = new TCell(grid->GetCell(col, templateRow), col, newRow, 1, 1);
        if (col == kNumberCol) {
            cell->SetText(number.join(QLatin1Char('.')));
        } else if (col == kDocumentCol) {
            // A read-only document cell reads "X"; an editable one starts empty.
            cell->SetText(cell->ReadOnly() ? QStringLiteral("X") : QString());
        } else if (col >= kTotalCol) {
            // A computed total stays empty until the recalculation fills it.
            const bool editable = !cell->ReadOnly();
            // An editable amount starts at zero; a read-only amount right of the total reads "X".
            if (editable && cell->Kind() == TCellKind::Cash)
                cell->SetCashHundredths(0);
            else if (!editable && col > kTotalCol)
                cell->SetText(QStringLiteral("X"));
        }
    }

    if (kShareCol <= lastCol) {
        TCell *share = grid->GetCell(kShareCol, templateRow);
        // An editable share gets its own cell at 0 %, and a read-only share on a single row gets
        // an "X". A read-only share spanning rows stretches over the new row too (for example,
        // from 3 rows to 4), and no cell is made.
        if (!share->ReadOnly()) {
            auto *own = new TCell(share, kShareCol, newRow, 1, 1);
            own->SetKind(TCellKind::Percent);
            own->SetPercentHundredths(0);
        } else if (share->RowSpan() < 2) {
            auto *own = new TCell(share, kShareCol, newRow, 1, 1);
            own->SetText(QStringLiteral("X"));
        } else {
            share->GrowRowSpan(1);
        }
    }
    return newRow;
}

void BZ5_RenumberItems(TStringGridEx *grid)
{
    QString prefix = QStringLiteral("error");
    int counter = 0;
    // Goes through body rows in order, so each item takes the prefix of the nearest non-item row
    // above it.
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
        if (BZ5_IsItemRow(grid, row)) {
            ++counter;
            putText(BudgetCellAt(grid, kNumberCol, row), prefix + QString::number(counter));
        } else {
            QStringList parts = numberParts(grid, row);
            // "1.1" becomes the prefix "1.1." and "11." stays "11.", so items below read "1.1.1"
            // and "11.1"; the count restarts at each such row.
            if (!parts.last().isEmpty())
                parts << QString();
            prefix = parts.join(QLatin1Char('.'));
            counter = 0;
        }
    }
}

void FitBZ5RowHeight(TStringGridEx *grid, int row)
{
    // Starts from the present height, so the row is never made lower.
    int height = grid->RowHeights(row);
    const int lastCol = std::min(kDocumentCol, grid->ColCount() - 1);
    for (int col = kNameCol; col <= lastCol; ++col) {
        TCell *cell = grid->GetCell(col, row);
        if (cell->Fixed() || cell->RowSpan() != 1)
            continue;
        // Sums the width across the cell's spanned columns and the grid lines between them:
        // columns of 100 and 60 with lines of 1 give -1 + 101 + 61 = 161.
        int width = -grid->GridLineWidth();
        for (int c = cell->Col(); c < std::min(cell->Col() + cell->ColSpan(), grid->ColCount()); ++c)
            width += grid->ColWidths(c) + grid->GridLineWidth();
        // A hidden column or row (size below 1) is not measured, so a hidden row stays hidden.
        if (width < 1 || grid->RowHeights(row) < 1)
            continue;
        QSize needed = neededSize(cell, width);
        // A single-line text too wide for its cell is switched to wrapping and measured again, so
        // its wrapped height counts.
        if (!cell->Multiline() && needed.width() > width) {
            cell->SetMultiline(true);
            needed = neededSize(cell, width);
        }
        height = std::max(height, needed.height());
    }
    if (height > grid->RowHeights(row))
        grid->SetRowHeights(row, height);
}

bool BudgetCategoryLimit(const QString &categoryNumber, qint64 &limitHundredths)
{
    // Category "4." gives the key "BZ5_Section4.Percentage"; both a missing key and a value that
    // does not parse give false.
    const QString key = QStringLiteral("BZ5_Section%1Percentage").arg(categoryNumber);
    TConfiguration &configuration = GetConfiguration();
    if (!configuration.Exists(key))
        return false;
    return TryStrToPercentHundredths(configuration.GetItem(key).Value, limitHundredths);
}
