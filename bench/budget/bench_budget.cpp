// The recalculation of a task's budget of 200 rows (items in every group,
// every item named, priced and funded from all three sources), each pass
// beside the bare work underneath measured in the same run:
//   ratio_to_sum  our recalculation / a plain pass that reads the 200 rows'
//                 four amount columns as grosze and adds them up
// The reported time is the recalculation's; the goal is under 5 ms.
#include "bench/common/FilledBudget.h"
#include "document/Money.h"
#include "grid/GridCell.h"
#include "grid/StringGridEx.h"
#include "ui/budget/BudgetLayout.h"
#include "ui/budget/BudgetRecalculation.h"
#include "grid/BudgetRows.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// The bare work: read every amount of the four columns and add them up.
qint64 plainSum(TStringGridEx *grid)
{
    qint64 total = 0;
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        for (int col = 5; col <= 8; ++col)
            AddCash(total, CashHundredthsOrZero(grid->Cells(col, row)));
    return total;
}

// Each pass recalculates after one amount changed, as an entry does, and
// then runs the plain pass; the counter is the ratio of the sums.
void BM_Recalculate200Rows(benchmark::State &state)
{
    auto budget = makeBudget(200);
    TStringGridEx *grid = budget->grid.get();
    int changed = grid->FixedRows();
    while (!BZ5_IsItemRow(grid, changed) || BZ5RowIsEmpty(grid, changed))
        ++changed;
    double oursTotal = 0;
    double plainTotal = 0;
    qint64 amount = 100;
    for (auto _ : state) {
        grid->BeginUpdate();
        grid->GetCell(6, changed)->SetCashHundredths(++amount);
        grid->EndUpdate();
        const auto start = Clock::now();
        benchmark::DoNotOptimize(RecalculateBudget(grid, budget->summary.get()));
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(plainSum(grid));
        const auto end = Clock::now();
        const double ours = std::chrono::duration<double>(middle - start).count();
        oursTotal += ours;
        plainTotal += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(ours);
    }
    state.counters["rows"] = grid->RowCount();
    state.counters["ratio_to_sum"] = oursTotal / plainTotal;
}
BENCHMARK(BM_Recalculate200Rows)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
