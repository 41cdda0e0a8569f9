// The project schedule of the large application (20 tasks, 8 sub-tasks
// each, of the multi-year type) in the main window, offscreen:
//   BM_FillProjectSchedule  the grid filled again from the document and laid
//                           out (goal: under 30 ms)
//   BM_ToggleMarkAndRelayout  Space on a month of a sub-task, the layout and
//                           the grid painted (goal: under 16 ms, one frame)
// Each beside the bare work underneath, measured in the same run:
//   vs_reads  our time / reading every name and month of the sub-tasks
//             through the document's accessors, without a grid
//   one_lookup_per_task_ms  the same reading with one look-up of each
//             task's sub-task list (each accessor looks its list up by id
//             over the whole document): what filling would cost if the
//             document read a task's sub-tasks in one call
#include "bench/common/LargeApplication.h"
#include "bench/common/QuietDesktop.h"

#include "document/XmlFields.h"
#include "document/document.h"
#include "grid/StringGrid.h"
#include "ui/schedule/ScheduleGrids.h"
#include "ui/window/MainForm.h"

#include "ui_Page_Zalacznik4A.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The large application with the multi-year type stored, so that its
// schedule has fifteen months.
QString largeMultiYearFile()
{
    const QString plain = folder().filePath(QStringLiteral("large.rvx"));
    const QString typed = folder().filePath(QStringLiteral("large_multiyear.rvx"));
    if (QFile::exists(typed))
        return typed;
    WriteLargeApplication(plain);
    NullDocumentView view;
    SilentMessages messages;
    const auto document = TDocument::Open(view, messages, plain);
    SetNodeValue(GetNodeById(document->Xml(), QStringLiteral("RodzajProjektu")), QStringLiteral("Projekt wieloletni"));
    document->SaveAs(typed);
    return typed;
}

// The window with the large application open, its project schedule shown.
struct ScheduleWindow
{
    QuietDesktop services;
    TMain main{services.desktop};
    StringGrid *grid = nullptr;

    bool open()
    {
        services.files.file = largeMultiYearFile();
        main.resize(1400, 900);
        main.show();
        main.OpenWniosekExecute();
        if (!main.document() || main.document()->JobCount() != 20)
            return false;
        main.mainNotebook()->setCurrentIndex(TMain::PageZalacznik4A);
        grid = main.pages().pageAZ4->AZ4_Grid;
        main.scheduleGrids().AdjustProjectSchedule(false);
        QApplication::processEvents();
        return grid->ColCount() == 17 && grid->RowCount() > 20 * 9;
    }
};

// The document's part alone: every name and month of every sub-task.
double bareReadsSeconds(TDocument &document)
{
    std::vector<double> times;
    for (int round = 0; round < 21; ++round) {
        const auto start = Clock::now();
        int marks = 0;
        for (int task = 0; task < document.JobCount(); ++task)
            for (int sub = 0; sub < document.GetAZ4SubJobsCount(task); ++sub) {
                benchmark::DoNotOptimize(document.GetAZ4SubJobName(task, sub));
                for (int month = 1; month <= 15; ++month)
                    marks += document.GetAZ4SubJobMonthChecked(task, sub, month) ? 1 : 0;
            }
        benchmark::DoNotOptimize(marks);
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// Each task's sub-task list looked up once, its children read in order.
double oneLookupPerTaskSeconds(TDocument &document)
{
    std::vector<double> times;
    for (int round = 0; round < 21; ++round) {
        const auto start = Clock::now();
        int marks = 0;
        for (int task = 0; task < document.JobCount(); ++task) {
            const xml::Node list = GetNodeById(document.Xml(), QStringLiteral("B_%1_AZ4_SubJobs").arg(task + 1));
            for (xml::Node sub = list.firstChildElement(); sub; sub = sub.nextSiblingElement()) {
                benchmark::DoNotOptimize(GetNodeValue(sub));
                for (int month = 1; month <= 15; ++month)
                    marks += sub.hasAttribute(QStringLiteral("m%1").arg(month)) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(marks);
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

template<typename Work>
void runBesideReads(benchmark::State &state, ScheduleWindow &window, Work work)
{
    const double reads = bareReadsSeconds(*window.main.document());
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        work();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        times.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    state.counters["vs_reads"] = times[times.size() / 2] / reads;
    state.counters["reads_ms"] = reads * 1000;
    state.counters["one_lookup_per_task_ms"] = oneLookupPerTaskSeconds(*window.main.document()) * 1000;
}

void BM_FillProjectSchedule(benchmark::State &state)
{
    ScheduleWindow window;
    if (!window.open()) {
        state.SkipWithError("the large application did not open with its schedule");
        return;
    }
    runBesideReads(state, window, [&] {
        window.main.scheduleGrids().MarkHarmonogramDirty();
        window.main.scheduleGrids().AdjustProjectSchedule(false);
    });
}

void BM_ToggleMarkAndRelayout(benchmark::State &state)
{
    ScheduleWindow window;
    if (!window.open()) {
        state.SkipWithError("the large application did not open with its schedule");
        return;
    }
    // Month 5 of sub-task 10.4, in the middle of the grid.
    StringGrid *grid = window.grid;
    int row = -1;
    for (int r = grid->FixedRows(); r < grid->RowCount() && row < 0; ++r)
        if (grid->Cells(0, r) == QLatin1String("10.4"))
            row = r;
    grid->setFocus();
    if (row < 0 || !grid->FocusCell(6, row)) {
        state.SkipWithError("no sub-task 10.4");
        return;
    }
    window.main.scheduleGrids().AdjustProjectSchedule(false);
    grid->viewport()->repaint();
    runBesideReads(state, window, [&] {
        QTest::keyClick(grid, Qt::Key_Space);
        window.main.scheduleGrids().AdjustProjectSchedule(false);
        grid->viewport()->repaint();
    });
}

} // namespace

BENCHMARK(BM_FillProjectSchedule)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToggleMarkAndRelayout)->UseManualTime()->Unit(benchmark::kMillisecond);
