#pragma once

#include <QColor>
#include <QString>

class TStringGridEx;

// The colours of a budget (the grid's fixed colour, the button face, paints
// the computed cells and the "X" cells).
namespace BudgetColors {
inline const QColor Category(0xFF, 0xCC, 0x99);
inline const QColor CostKind(0xCC, 0xFF, 0xCC);
// The total row's caption and the heading over the four amounts.
inline const QColor Total(0xCC, 0xFF, 0xFF);
// A category whose share in the requested funding is above its limit.
inline const QColor OverLimit(0xFF, 0x88, 0x88);
} // namespace BudgetColors

// The least default row heights of the two grids, as the page lays them
// out; a row is at least one line of the grid's font high, so that an item
// does not grow when its first text is typed. Category and cost-kind rows
// are multiples of the budget's default row height.
constexpr int BudgetRowHeight = 18;
constexpr int BudgetSummaryRowHeight = 20;
int BudgetDefaultRowHeight(const TStringGridEx *grid, int least);

// The headings that name the period of the project type ("roku 2010"): over
// the four amount columns of the budget, and of the eligible costs in the
// summary. The project type writes them again when it changes.

QString BudgetAmountsHeading(const QString &period);
QString BudgetSummaryEligibleCaption(const QString &period);

// Lays out the budget of a new task: three header rows, the ten categories
// of eligible costs with their cost kinds and one empty item each, the total
// row and the income category 11 with one item; 44 rows, every amount
// 0,00 zł and every share 0 %. The grid must be in update mode.
void BuildBudgetGrid(TStringGridEx *grid, const QString &period);
// Lays out the summary below the budget: eligible costs (computed),
// non-eligible costs with their two parts, and the total costs (computed),
// each with a remark; the grid's height fits its six rows. The grid must be
// in update mode.
void BuildBudgetSummary(TStringGridEx *summary, const QString &period);

// Sizes that follow the texts, whatever font the window has and whichever
// budget was loaded: the number column widens to its widest number
// ("10.2.1"), and every row of the summary grows to its tallest text (the
// eligible costs of a period of several years take two lines), the grid's
// height following. Both only write what changes.
void FitBudgetNumberColumn(TStringGridEx *grid);
// Returns the height the summary needs to show every row.
int FitBudgetSummaryRows(TStringGridEx *summary);
