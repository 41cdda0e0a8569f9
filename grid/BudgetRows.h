#pragma once

#include <QString>

class TCell;
class TStringGridEx;

// The roles of the rows of a task budget and the row operations of its
// recalculation. A stored budget may hold any number of items in a group,
// so a row's role is read from its cells (the flags of column 1, the number
// in column 0, the span of the total row's caption), never from its index.
// Only body rows (from the first non-fixed row on) are passed. The
// verification and the budget export ask the same questions.

// The column-1 cell is not fixed: the user names the item there.
bool BZ5_IsItemRow(TStringGridEx *grid, int row);
// An item row that is the grid's last row or is followed by a row whose
// column-1 cell is fixed (a cost kind, a category or the total row).
bool BZ5_IsLastItemInGroup(TStringGridEx *grid, int row);
// Not an item row, and numbered like "1." or "11.".
bool BZ5_IsCategoryRow(TStringGridEx *grid, int row);
// Not an item row, and numbered like "1.1" or "10.2".
bool BZ5_IsCostKindRow(TStringGridEx *grid, int row);
// The caption in column 0 spans exactly five columns.
bool BZ5_IsTotalRow(TStringGridEx *grid, int row);

// An item row whose editable cells from column 1 on hold nothing (no text,
// "(Nie dotyczy)", or an amount that is 0 or no amount). A row whose
// column-1 cell is fixed is never empty.
bool BZ5RowIsEmpty(TStringGridEx *grid, int row);

// Inserts an empty item below the last item of the group that row belongs
// to, numbered one higher, its cells shaped like those of the item above.
// Returns the index of the new row.
int BZ5_AddItemRow(TStringGridEx *grid, int row);
// Numbers every item after the cost kind or category above it: "1.1.1",
// "1.1.2", ... below "1.1", "11.1", "11.2", ... below "11.".
void BZ5_RenumberItems(TStringGridEx *grid);
// Makes an item row as tall as the texts of its columns 1 to 3 need (never
// lower); a single-line text wider than its cell makes the cell multi-line.
void FitBZ5RowHeight(TStringGridEx *grid, int row);

// The highest share of a budget category ("1.", "4.") in the requested
// funding, in hundredths of a percent, as the configuration sets it; false
// when it sets none for the category (no item, or a value that is no
// number). "7,5" is 7,5 %.
bool BudgetCategoryLimit(const QString &categoryNumber, qint64 &limitHundredths);

// The cell at a position, or none outside the grid: a budget read from a
// file may lack columns, and a missing cell is passed over like an "X".
TCell *BudgetCellAt(TStringGridEx *grid, int col, int row);
// A money cell's amount in grosze; 0 for any other cell, for an unreadable
// text and for "(Nie dotyczy)".
qint64 BudgetCashOf(const TCell *cell);
