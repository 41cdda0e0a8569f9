#include "ui/budget/BudgetRecalculation.h"

#include "document/Money.h"
#include "document/TableBounds.h"
#include "grid/GridCell.h"
#include "grid/StringGridEx.h"
#include "ui/budget/BudgetLayout.h"
#include "grid/BudgetRows.h"
#include "ui/budget/GridHold.h"

#include <array>

namespace {

constexpr int kNameCol = 1;
constexpr int kShareCol = 4;
constexpr int kTotalCol = 5;
constexpr int kRequestedCol = 6;
constexpr int kSummaryAmountCol = 2;
constexpr int kSummaryEligibleRow = 1;
constexpr int kSummaryNonEligibleRow = 2;
constexpr int kSummaryTotalRow = 5;

// The four amounts of a row: total, TALMO, own financial, own non-financial.
using Amounts = std::array<qint64, 4>;

void add(Amounts &sum, const Amounts &amounts)
{
    for (size_t i = 0; i < sum.size(); ++i)
        AddCash(sum[i], amounts[i]);
}

// A computed cell is written only when it is a money cell (an "X" stays),
// and only when its text changes.
void putCash(TCell *cell, qint64 grosze)
{
    if (!cell || cell->Kind() != TCellKind::Cash)
        return;
    const QString text = FormatCashHundredths(grosze);
    if (cell->Text() != text)
        cell->SetText(text);
}

void putPercent(TCell *cell, qint64 hundredths)
{
    if (!cell || cell->Kind() != TCellKind::Percent)
        return;
    const QString text = FormatPercentHundredths(hundredths);
    if (cell->Text() != text)
        cell->SetText(text);
}

void putAmounts(TStringGridEx *grid, int row, const Amounts &amounts)
{
    if (row < 0)
        return;
    for (size_t i = 0; i < amounts.size(); ++i)
        putCash(BudgetCellAt(grid, kTotalCol + int(i), row), amounts[i]);
}

void removeEmptyItems(TStringGridEx *grid)
{
    // The row that moves up into the place of a removed one is examined too.
    for (int row = grid->FixedRows(); row < grid->RowCount();) {
        if (BZ5_IsItemRow(grid, row) && !BZ5_IsLastItemInGroup(grid, row) && BZ5RowIsEmpty(grid, row)) {
            TCell *share = BudgetCellAt(grid, kShareCol, row);
            grid->DeleteRow(row);
            if (share && share->RowSpan() > 1)
                share->ShrinkRowSpan(1);
            BZ5_RenumberItems(grid);
        } else {
            ++row;
        }
    }
}

// Returns whether a group's filled last item got no empty one below it: the
// budget holds the most rows it may.
bool addEmptyItems(TStringGridEx *grid)
{
    // A budget at its largest size (a file with a larger one is refused)
    // gets no further item.
    const std::optional<TableSize> largest = LargestTable(grid->objectName());
    // The new row is the group's last and empty: the walk goes on below it.
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        if (BZ5_IsLastItemInGroup(grid, row) && !BZ5RowIsEmpty(grid, row)) {
            if (largest && grid->RowCount() >= largest->rows)
                return true;
            row = BZ5_AddItemRow(grid, row);
        }
    return false;
}

void fitItemHeights(TStringGridEx *grid)
{
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        if (BZ5_IsItemRow(grid, row) && !BZ5RowIsEmpty(grid, row))
            FitBZ5RowHeight(grid, row);
}

// The sums of the eligible costs down to the total row; returns the total
// row, or -1 when the budget has none.
int sumEligibleCosts(TStringGridEx *grid, BudgetTotals &totals)
{
    Amounts category{}, costKind{}, all{};
    int categoryRow = -1;
    int costKindRow = -1;
    bool current = false;
    bool investment = false;
    int totalRow = -1;
    for (int row = grid->FixedRows(); row < grid->RowCount() && totalRow < 0; ++row) {
        if (BZ5_IsItemRow(grid, row)) {
            Amounts item{};
            for (int i = 1; i < 4; ++i)
                item[size_t(i)] = BudgetCashOf(BudgetCellAt(grid, kTotalCol + i, row));
            TCell *itemTotal = BudgetCellAt(grid, kTotalCol, row);
            if (itemTotal && itemTotal->ReadOnly()) {
                item[0] = SumCash({item[1], item[2], item[3]});
                putCash(itemTotal, item[0]);
            } else {
                item[0] = BudgetCashOf(itemTotal);
            }
            add(category, item);
            add(costKind, item);
            add(all, item);
            if (current)
                AddCash(totals.current, item[1]);
            if (investment)
                AddCash(totals.investment, item[1]);
        } else if (BZ5_IsCategoryRow(grid, row)) {
            putAmounts(grid, categoryRow, category);
            putAmounts(grid, costKindRow, costKind);
            category = costKind = Amounts{};
            current = investment = false;
            categoryRow = row;
            costKindRow = -1;
        } else if (BZ5_IsCostKindRow(grid, row)) {
            // Each cost kind says for itself which kind its items are.
            const TCell *name = BudgetCellAt(grid, kNameCol, row);
            const QString text = name ? name->Text() : QString();
            current = text.contains(QStringLiteral("bieżące"));
            investment = text.contains(QStringLiteral("inwestycyjne"));
            putAmounts(grid, costKindRow, costKind);
            costKind = Amounts{};
            costKindRow = row;
        } else if (BZ5_IsTotalRow(grid, row)) {
            totalRow = row;
        }
    }
    putAmounts(grid, categoryRow, category);
    putAmounts(grid, costKindRow, costKind);
    putAmounts(grid, totalRow, all);
    totals.eligible = all[0];
    totals.requested = all[1];
    totals.ownFinancial = all[2];
    totals.ownNonFinancial = all[3];
    return totalRow;
}

void sumSummary(TStringGridEx *summary, BudgetTotals &totals)
{
    GridHold hold(summary);
    putCash(BudgetCellAt(summary, kSummaryAmountCol, kSummaryEligibleRow), totals.eligible);
    totals.nonEligible = BudgetCashOf(BudgetCellAt(summary, kSummaryAmountCol, kSummaryNonEligibleRow));
    TCell *total = BudgetCellAt(summary, kSummaryAmountCol, kSummaryTotalRow);
    putCash(total, SumCash({totals.eligible, totals.nonEligible}));
    totals.totalCosts = BudgetCashOf(total);
}

// The income below the total row adds up in its category rows only.
void sumIncome(TStringGridEx *grid, int totalRow)
{
    int categoryRow = -1;
    qint64 sum = 0;
    for (int row = totalRow + 1; row < grid->RowCount(); ++row) {
        if (BZ5_IsCategoryRow(grid, row)) {
            if (categoryRow >= 0)
                putCash(BudgetCellAt(grid, kTotalCol, categoryRow), sum);
            categoryRow = row;
            sum = 0;
        } else if (BZ5_IsItemRow(grid, row)) {
            AddCash(sum, BudgetCashOf(BudgetCellAt(grid, kTotalCol, row)));
        }
    }
    if (categoryRow >= 0)
        putCash(BudgetCellAt(grid, kTotalCol, categoryRow), sum);
}

// The share of each category that shows one, in the requested funding,
// coloured by its limit. A share of nothing is 0 % and within every limit.
void writeShares(TStringGridEx *grid, qint64 requested)
{
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
        if (!BZ5_IsCategoryRow(grid, row))
            continue;
        TCell *share = BudgetCellAt(grid, kShareCol, row);
        if (!share || share->Kind() != TCellKind::Percent)
            continue;
        const qint64 part = BudgetCashOf(BudgetCellAt(grid, kRequestedCol, row));
        qint64 percent = 0;
        if (!ShareOfAmount(part, requested, percent)) {
            putPercent(share, 0);
            share->SetColor(grid->FixedColor());
            continue;
        }
        putPercent(share, percent);
        qint64 limit = 0;
        if (BudgetCategoryLimit(grid->Cells(0, row), limit))
            share->SetColor(ExceedsPercentLimit(part, requested, limit) ? BudgetColors::OverLimit : grid->FixedColor());
    }
}

} // namespace

BudgetTotals RecalculateBudget(TStringGridEx *grid, TStringGridEx *summary)
{
    BudgetTotals totals;
    if (!grid || !summary)
        return totals;
    GridHold hold(grid);
    removeEmptyItems(grid);
    totals.full = addEmptyItems(grid);
    fitItemHeights(grid);
    const int totalRow = sumEligibleCosts(grid, totals);
    if (totalRow >= 0) {
        totals.complete = true;
        sumSummary(summary, totals);
        sumIncome(grid, totalRow);
    }
    writeShares(grid, totals.requested);
    return totals;
}
