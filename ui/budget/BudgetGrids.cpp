/*
 * Sets up the budget page's two grids, lays out a new budget in them and recalculates after
 * committed cells or row changes. The constructor shapes both grids and attaches a CommitWatcher
 * to each. BuildBudzetGrids rebuilds them and installs their change handlers. BZ5_Recalculate
 * computes totals from both grids and, when they are complete, writes them into the task's budget
 * fields. m_busy is shared: it is set during a build and during a recalculation, and a
 * recalculation asked for while it is set does nothing.
 */
#include "ui/budget/BudgetGrids.h"

#include "document/Configuration.h"
#include "document/Guard.h"
#include "document/Money.h"
#include "grid/StringGridEx.h"
#include "ui/budget/BudgetLayout.h"
#include "ui/budget/BudgetRecalculation.h"
#include "ui/budget/CommitWatcher.h"
#include "ui/budget/GridHold.h"
#include "ui/tasks/ProjectType.h"
#include "ui/window/MainForm.h"
#include "ui/window/Pages.h"

#include "ui_Page_JednoZadanie.h"
#include "ui_Page_Zalacznik5.h"

#include <QLineEdit>
#include <QScopedValueRollback>

#include <utility>

BudgetGrids::BudgetGrids(TMain &main, Pages &pages, UserMessages &messages)
    : QObject(&main), m_main(main), m_pages(pages), m_messages(messages)
{
    TStringGridEx *grid = GetBZ5Grid();
    TStringGridEx *summary = GetBZ5GridSmall();
    for (TStringGridEx *g : {grid, summary}) {
        g->SetFixedRows(0);
        g->SetFixedCols(0);
        g->SetOptions(g->Options() | GridOption::Tabs | GridOption::ThumbTracking);
    }
    // Each grid's rows are at least one line of its font tall, with the summary given its own
    // least height.
    grid->SetDefaultRowHeight(BudgetDefaultRowHeight(grid, BudgetRowHeight));
    summary->SetDefaultRowHeight(BudgetDefaultRowHeight(summary, BudgetSummaryRowHeight));
    // Each watcher recalculates through RecalculateGuarded when a cell of its grid commits.
    m_gridCommits = new CommitWatcher(grid, [this] { RecalculateGuarded(); });
    m_summaryCommits = new CommitWatcher(summary, [this] { RecalculateGuarded(); });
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
    // The period caption is read from the configuration under "BZ5_Periode1" followed by the
    // project type's IdSuffix.
    const QString period = ConfigItem(QStringLiteral("BZ5_Periode1") + m_main.projectType().IdSuffix).Value;
    {
        // The cell editor closes as the old cells go: nothing to recalculate.
        const QScopedValueRollback<bool> building(m_busy, true);
        // The summary's painting comes back first, then the budget's.
        GridHold holdGrid(grid);
        GridHold holdSummary(summary);
        BuildBudgetGrid(grid, period);
        BuildBudgetSummary(summary, period);
    }
    // The handlers are set only after the holds and the busy flag are released, and they
    // recalculate through RunGuarded.
    grid->OnChange = [this](TStringGridEx *) { RunGuarded(m_messages, [this] { BZ5_GridRowsChanged(); }); };
    summary->OnChange = [this](TStringGridEx *) { RunGuarded(m_messages, [this] { BZ5_GridSmallRowsChanged(); }); };
    m_gridCommits->Remember();
    m_summaryCommits->Remember();
}

void BudgetGrids::BZ5_GridRowsChanged()
{
    BZ5_Recalculate();
}

void BudgetGrids::BZ5_GridSmallRowsChanged()
{
    BZ5_Recalculate();
}

void BudgetGrids::RecalculateGuarded()
{
    RunGuarded(m_messages, [this] { BZ5_Recalculate(); });
}

void BudgetGrids::BZ5_Recalculate()
{
    // The cell editor may close or move while rows come and go; what it
    // commits meanwhile is part of this run.
    if (m_busy)
        return;
    BudgetTotals totals;
    {
        // Set while RecalculateBudget runs, so a commit raised meanwhile returns at once instead
        // of starting a second run; it is released before the fields are written.
        const QScopedValueRollback<bool> running(m_busy, true);
        totals = RecalculateBudget(GetBZ5Grid(), GetBZ5GridSmall());
    }
    // The watchers Remember after every run, just as after a build.
    m_gridCommits->Remember();
    m_summaryCommits->Remember();
    GetBZ5Grid()->TellWhenFull(totals.full);
    // Incomplete totals leave the section's fields as they were.
    if (!totals.complete)
        return;

    // The budget section of period 1 shows the budget's amounts; writing a
    // field runs its own change handler.
    Ui::Page_JednoZadanie &b = *m_pages.pageB;
    // Amounts are in hundredths (grosze). B9_WkladWlasny sums non-eligible costs and both own
    // contributions, while B9_WkladWlasny2 sums only the two contributions: e.g. 20000, 150000 and
    // 50000 give 220000 and 200000.
    const std::pair<QLineEdit *, qint64> fields[] = {
        {b.B9_CalkowityKoszt, totals.totalCosts},
        {b.B9_WkladWlasny, SumCash({totals.nonEligible, totals.ownFinancial, totals.ownNonFinancial})},
        {b.B9_LaczneKoszty, totals.eligible},
        {b.B9_WkladWlasny2, SumCash({totals.ownFinancial, totals.ownNonFinancial})},
        {b.B9_WysSrotFinans, totals.ownFinancial},
        {b.B9_WartWkladuNiefinans, totals.ownNonFinancial},
        {b.B9_WnioskowanaKwota, totals.requested},
        {b.B9_KosztyBiezace, totals.current},
        {b.B9_KosztyInwest, totals.investment},
    };
    for (const auto &[field, grosze] : fields)
        field->setText(FormatCashHundredths(grosze));
}
