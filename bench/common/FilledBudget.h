#pragma once

// A task's budget for the benchmarks: the budget grid and its summary built
// as the window builds them, then filled, one round after the other, until
// the grid has the rows asked for: every item named, priced and funded from
// all three sources; each round's recalculation adds the next empty items.

#include "grid/BudgetRows.h"
#include "grid/GridCell.h"
#include "grid/StringGridEx.h"
#include "ui/budget/BudgetLayout.h"
#include "ui/budget/BudgetRecalculation.h"

#include "document/Xml.h"

#include <QString>

#include <memory>

struct Budget
{
    std::unique_ptr<TStringGridEx> grid = std::make_unique<TStringGridEx>();
    std::unique_ptr<TStringGridEx> summary = std::make_unique<TStringGridEx>();
};

// Fills rounds of items until the grid has `rows` rows or `rounds` rounds
// are done: after k rounds every group (each cost kind, each category
// without cost kinds, the income) has k filled items.
inline std::unique_ptr<Budget> makeBudget(int rows, int rounds = 1 << 30)
{
    auto budget = std::make_unique<Budget>();
    TStringGridEx *grid = budget->grid.get();
    grid->SetDefaultRowHeight(BudgetDefaultRowHeight(grid, BudgetRowHeight));
    budget->summary->SetDefaultRowHeight(BudgetDefaultRowHeight(budget->summary.get(), BudgetSummaryRowHeight));
    grid->BeginUpdate();
    BuildBudgetGrid(grid, QStringLiteral("roku 2010"));
    BuildBudgetSummary(budget->summary.get(), QStringLiteral("roku 2010"));
    grid->EndUpdate();
    int filled = 0;
    for (int round = 0; round < rounds && grid->RowCount() < rows; ++round) {
        grid->BeginUpdate();
        // Each filled item gets an empty one below: stop filling at the size.
        int added = 0;
        for (int row = grid->FixedRows(); row < grid->RowCount() && grid->RowCount() + added < rows; ++row) {
            if (!BZ5_IsItemRow(grid, row) || !BZ5RowIsEmpty(grid, row) || grid->GetCell(6, row)->Kind() != TCellKind::Cash)
                continue;
            ++filled;
            ++added;
            grid->GetCell(1, row)->SetText(QStringLiteral("Wynagrodzenie – pozycja %1, żółta gęś").arg(filled));
            grid->GetCell(2, row)->SetText(QStringLiteral("12 mies. x %1 zł").arg(filled * 10));
            grid->GetCell(3, row)->SetText(QStringLiteral("umowa zlecenie"));
            for (int col = 6; col <= 8; ++col)
                grid->GetCell(col, row)->SetCashHundredths(qint64(filled) * 12345 + col);
        }
        grid->EndUpdate();
        RecalculateBudget(grid, budget->summary.get());
    }
    return budget;
}

// A budget with `items` filled items in every group (or as many as `rows`
// rows hold) and its summary, stored as the budget page stores them: the
// root of the document holds the budget's element, then the summary's, each
// with its table (ApplicationShape::budget).
inline std::unique_ptr<xml::Document> FilledBudgetTables(int items, int rows = 1 << 30)
{
    const auto budget = makeBudget(rows, items);
    auto tables = std::make_unique<xml::Document>();
    tables->setDocumentElement(tables->createElement(QStringLiteral("budzet")));
    xml::Node root = tables->documentElement();
    budget->grid->SaveToXHtml(root.appendChild(tables->createElement(QStringLiteral("div"))));
    budget->summary->SaveToXHtml(root.appendChild(tables->createElement(QStringLiteral("div"))));
    return tables;
}
