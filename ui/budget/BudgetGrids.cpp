#include "ui/budget/BudgetGrids.h"

#include "document/Configuration.h"
#include "grid/StringGridEx.h"
#include "ui/budget/BudgetLayout.h"
#include "ui/budget/GridHold.h"
#include "ui/tasks/ProjectType.h"
#include "ui/window/MainForm.h"
#include "ui/window/Pages.h"

#include "ui_Page_Zalacznik5.h"

BudgetGrids::BudgetGrids(TMain &main, Pages &pages) : QObject(&main), m_main(main), m_pages(pages)
{
    TStringGridEx *grid = GetBZ5Grid();
    TStringGridEx *summary = GetBZ5GridSmall();
    for (TStringGridEx *g : {grid, summary}) {
        g->SetFixedRows(0);
        g->SetFixedCols(0);
        g->SetOptions(g->Options() | GridOption::Tabs | GridOption::ThumbTracking);
    }
    grid->SetDefaultRowHeight(BudgetDefaultRowHeight(grid, BudgetRowHeight));
    summary->SetDefaultRowHeight(BudgetDefaultRowHeight(summary, BudgetSummaryRowHeight));
}

TStringGridEx *BudgetGrids::GetBZ5Grid() const
{
    return m_pages.pageBZ5->BZ5_Grid;
}

TStringGridEx *BudgetGrids::GetBZ5GridSmall() const
{
    return m_pages.pageBZ5->BZ5_GridSmall;
}

void BudgetGrids::BuildBudzetGrids()
{
    TStringGridEx *grid = GetBZ5Grid();
    TStringGridEx *summary = GetBZ5GridSmall();
    const QString period = ConfigItem(QStringLiteral("BZ5_Periode1") + m_main.projectType().IdSuffix).Value;
    // The summary's painting comes back first, then the budget's.
    GridHold holdGrid(grid);
    GridHold holdSummary(summary);
    BuildBudgetGrid(grid, period);
    BuildBudgetSummary(summary, period);
}
