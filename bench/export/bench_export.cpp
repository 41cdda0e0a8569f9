// The export of a task's budget of 200 rows (items in every group, every
// item named, priced and funded from all three sources) to a workbook file,
// without opening it, beside the bare work underneath measured in the same
// run:
//   ratio_to_plain_write  our export / libxlsxwriter writing the same number
//                         of cells (the 200 rows' texts and amounts, no
//                         formats, no formulas) straight into a file
// The reported time is the export's; the goal is under 100 ms.
#include "bench/common/FilledBudget.h"
#include "document/Money.h"
#include "export/BudgetExport.h"
#include "export/ExportHost.h"
#include "grid/BudgetRows.h"
#include "grid/GridCell.h"
#include "grid/StringGridEx.h"
#include "ui/budget/BudgetLayout.h"
#include "ui/budget/BudgetRecalculation.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// The bare work: the grid's texts and amounts written as plain cells.
void plainWrite(TStringGridEx *grid, const QString &fileName)
{
    lxw_workbook *book = workbook_new(QFile::encodeName(fileName).constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    for (int row = 0; row < grid->RowCount(); ++row) {
        for (int col = 0; col < 4; ++col)
            worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(col), grid->Cells(col, row).toUtf8().constData(), nullptr);
        for (int col = 4; col < 9; ++col)
            worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(col),
                                   double(CashHundredthsOrZero(grid->Cells(col, row))) / 100.0, nullptr);
    }
    workbook_close(book);
}

void BM_Export200Rows(benchmark::State &state)
{
    auto budget = makeBudget(200);
    QTemporaryDir plainDir;
    double oursTotal = 0;
    double plainTotal = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const QString file = ExportBudzetToExcel(QStringLiteral("/dane/wniosek.rvx"),
                                                 QStringLiteral("Zadanie 1: Szkolenia\nzatytułowane: Kursy"),
                                                 budget->grid.get(), budget->summary.get(),
                                                 QStringLiteral("roku 2010"), QStringLiteral("Szkolenia"),
                                                 quietExportHost());
        const auto middle = Clock::now();
        plainWrite(budget->grid.get(), plainDir.filePath(QStringLiteral("plain.xlsx")));
        const auto end = Clock::now();
        const double ours = std::chrono::duration<double>(middle - start).count();
        oursTotal += ours;
        plainTotal += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(ours);
        QDir(QFileInfo(file).absolutePath()).removeRecursively();
    }
    state.counters["rows"] = budget->grid->RowCount();
    state.counters["ratio_to_plain_write"] = oursTotal / plainTotal;
}
BENCHMARK(BM_Export200Rows)->UseManualTime()->Unit(benchmark::kMillisecond);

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
