// The main window on the large generated application, offscreen: start-up to
// the shown window, New, Open with the values copied into the controls, and
// Save with the values copied out of them, a change of task with the events
// that follow it. Then opening the largest
// application the benchmarks build and the heaviest files the limits of
// opening accept, each with the most memory the process held meanwhile (run
// one alone, --benchmark_filter=NAME, to have the process to itself).
#include "bench/common/FilledBudget.h"
#include "bench/common/HostileFiles.h"
#include "bench/common/LargeApplication.h"
#include "bench/common/PeakMemory.h"
#include "bench/common/QuietDesktop.h"
#include "bench/common/Rounds.h"
#include "ui/tasks/TaskList.h"
#include "ui/window/MainForm.h"
#include "document/document.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QAction>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

#include <malloc.h>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString largeFile(int tasks = 20)
{
    const QString name = folder().filePath(QStringLiteral("large%1.rvx").arg(tasks));
    if (!QFile::exists(name))
        WriteLargeApplication(name, tasks);
    return name;
}

void trigger(TMain &main, const char *name)
{
    main.ApplicationEventsIdle();
    main.action(QString::fromLatin1(name))->trigger();
}

void BM_StartUpToShownWindow(benchmark::State &state)
{
    QuietDesktop s;
    for (auto _ : state) {
        TMain main(s.desktop);
        main.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(main.isVisible());
    }
}

void BM_New(benchmark::State &state)
{
    QuietDesktop s;
    TMain main(s.desktop);
    main.show();
    for (auto _ : state) {
        trigger(main, "NewWniosek");
        QApplication::processEvents();
    }
}

void BM_OpenIntoControls(benchmark::State &state)
{
    QuietDesktop s;
    s.files.file = largeFile();
    TMain main(s.desktop);
    main.show();
    for (auto _ : state) {
        trigger(main, "OpenWniosek");
        QApplication::processEvents();
        if (!main.hasDocument())
            state.SkipWithError("the large application did not open");
    }
}

void BM_SaveFromControls(benchmark::State &state)
{
    QuietDesktop s;
    s.files.file = largeFile();
    TMain main(s.desktop);
    main.show();
    trigger(main, "OpenWniosek");
    s.files.file = folder().filePath(QStringLiteral("saved.rvx"));
    trigger(main, "SaveWnisekAs");
    for (auto _ : state)
        trigger(main, "SaveWniosek");
}

// A change of the selected task (first and last in turn), as the task list
// makes it: the controls into the XML, the task's controls renamed, its
// values into them, the task's page shown, then the events that follow
// (layouts, repaints, the idle pass) handled to the end. Every task has a
// budget with three filled items in every cost kind. Counters: median_ms
// of the rounds, change_ms the median of the change alone (before its
// events), and frames, median_ms in frames of a 60 Hz display.
void BM_TaskSwitch(benchmark::State &state)
{
    static const auto budget = FilledBudgetTables(3);
    const int tasks = int(state.range(0));
    QuietDesktop s;
    s.files.file = folder().filePath(QStringLiteral("budgets%1.rvx").arg(tasks));
    if (!QFile::exists(s.files.file)) {
        ApplicationShape shape;
        shape.tasks = tasks;
        shape.budget = budget.get();
        WriteApplication(s.files.file, shape);
    }
    TMain main(s.desktop);
    main.resize(1024, 768);
    main.show();
    trigger(main, "OpenWniosek");
    ProcessEventsUntilIdle();
    TDocument *document = main.document();
    if (!document || document->JobCount() != tasks) {
        state.SkipWithError("the large application did not open");
        return;
    }
    int next = tasks - 1;
    std::vector<double> times;
    std::vector<double> switches;
    for (auto _ : state) {
        double change = 0;
        times.push_back(SecondsOf([&] {
            change = SecondsOf([&] { main.taskList().SelectJob(next); });
            ProcessEventsUntilIdle();
        }));
        switches.push_back(change);
        next = next == 0 ? tasks - 1 : 0;
    }
    const double median = MedianOf(times);
    state.counters["median_ms"] = 1000.0 * median;
    state.counters["change_ms"] = 1000.0 * MedianOf(switches);
    state.counters["frames"] = median * 60.0;
}

// Opening in the window a file written by write, each iteration timed;
// peak_MB is the most memory the process held while a file opened (above
// it, what it held before: before_MB).
void openInWindow(benchmark::State &state, const std::function<void(const QString &)> &write)
{
    QuietDesktop s;
    s.files.file = folder().filePath(QStringLiteral("ciezki.rvx"));
    write(s.files.file);
    TMain main(s.desktop);
    main.resize(1024, 768);
    main.show();
    QApplication::processEvents();
    double peak = 0;
    double before = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The last file's document goes, and what it held is given back.
        main.ApplicationEventsIdle();
        main.action(QStringLiteral("NewWniosek"))->trigger();
        QApplication::processEvents();
        malloc_trim(0);
        ResetPeakMemory();
        before = std::max(before, PeakMemoryMB());
        state.ResumeTiming();
        main.action(QStringLiteral("OpenWniosek"))->trigger();
        main.ApplicationEventsIdle();
        QApplication::processEvents();
        state.PauseTiming();
        peak = std::max(peak, PeakMemoryMB());
        const bool opened = main.hasDocument() && !main.document()->FileName().isEmpty();
        state.ResumeTiming();
        if (!opened) {
            state.SkipWithError("the file did not open");
            break;
        }
    }
    state.counters["peak_MB"] = peak;
    state.counters["before_MB"] = before;
    state.counters["file_MB"] = QFileInfo(s.files.file).size() / (1024.0 * 1024.0);
}

// Tasks with that budget, and every table with 50 rows.
ApplicationShape fullShape(int tasks, const xml::Document &budget)
{
    ApplicationShape shape;
    shape.tasks = tasks;
    shape.typedGridRows = 50;
    shape.plainGridRows = 50;
    shape.budget = &budget;
    return shape;
}

// The largest application a user can build that the benchmarks generate:
// 200 tasks, each with three filled items in every cost kind of its budget,
// eight sub-tasks with months marked and a task schedule of 50 rows, the
// applicant's tables of 50 rows.
void BM_OpenLargestApplication(benchmark::State &state)
{
    openInWindow(state, [](const QString &name) {
        const auto budget = FilledBudgetTables(3);
        WriteApplication(name, fullShape(200, *budget));
    });
}

// The file as heavy in values as the limits allow: every value the window
// shows once it is open as long as a value may be, the rest of the largest
// size allowed in the values of further tasks.
void BM_OpenHeaviestValues(benchmark::State &state)
{
    openInWindow(state, [](const QString &name) {
        const auto budget = FilledBudgetTables(3);
        WriteHeaviestValues(name, fullShape(9, *budget));
    });
}

// The file as heavy for the parser as the limits allow (most tags and
// attributes, then text up to the largest size), opening as an application.
void BM_OpenHeaviestAccepted(benchmark::State &state)
{
    openInWindow(state, WriteHeaviestAccepted);
}

} // namespace

BENCHMARK(BM_StartUpToShownWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_New)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenIntoControls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFromControls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaskSwitch)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Iterations(41);
BENCHMARK(BM_OpenLargestApplication)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenHeaviestValues)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenHeaviestAccepted)->Unit(benchmark::kMillisecond)->Iterations(3);
