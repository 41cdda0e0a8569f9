#pragma once

#include <QtGlobal>

class TStringGridEx;

// The amounts of a task's budget that its budget section (period 1) shows,
// in grosze.
struct BudgetTotals
{
    // The total row was reached: the amounts below and the summary hold.
    bool complete = false;
    // A group's last item is filled and got no empty item below it: the
    // budget holds the most rows it may.
    bool full = false;
    qint64 eligible = 0;        // column 5: the eligible costs
    qint64 requested = 0;       // column 6: funded by TALMO
    qint64 ownFinancial = 0;    // column 7
    qint64 ownNonFinancial = 0; // column 8
    qint64 current = 0;         // column 6 of the items under current cost kinds
    qint64 investment = 0;      // column 6 of the items under investment cost kinds
    qint64 nonEligible = 0;     // the summary's non-eligible costs
    qint64 totalCosts = 0;      // the summary's total costs, as written there
};

// Brings a budget and its summary in line with what the user entered: one
// empty item ends every group of items and no other item is empty, items are
// numbered and as tall as their texts, and item totals, the subtotals of
// cost kinds and categories, the column totals, the income, the shares of
// the limited categories with their limit colour and the summary's computed
// amounts are written. Amounts are exact (grosze); an amount cell holding
// no amount counts 0. Neither grid raises a change event meanwhile.
BudgetTotals RecalculateBudget(TStringGridEx *grid, TStringGridEx *summary);
