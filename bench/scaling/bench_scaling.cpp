// What each task of an application costs, on applications of 1, 5, 10, 20,
// 40, 80 and 200 tasks: opened in the window, saved from it, a change of
// task, the verification and a trial printout to a PDF file. Every task has
// its fields filled, a schedule of eight sub-tasks with months marked, a
// task schedule and a budget with three filled items in every cost kind;
// the applicant's tables have twelve rows. Offscreen, in a 1024 x 768 window.
// Counters:
//   ms_per_task  the median time over the number of tasks: flat when each
//                task costs the same whatever their number
//   vs_parse     the median time over a bare libxml2 parse of the same
//                file, measured in the same run, one after the other
//   file_MB      the size of the application file
#include "bench/common/FilledBudget.h"
#include "bench/common/LargeApplication.h"
#include "bench/common/QuietDesktop.h"
#include "document/document.h"
#include "print/AdvPrinters.h"
#include "print/Printout.h"
#include "ui/window/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The application of that many tasks, written once per run.
QString applicationFile(int tasks)
{
    static const auto budget = FilledBudgetTables(3);
    const QString name = folder().filePath(QStringLiteral("zadania%1.rvx").arg(tasks));
    if (!QFile::exists(name)) {
        ApplicationShape shape;
        shape.tasks = tasks;
        shape.budget = budget.get();
        WriteApplication(name, shape);
    }
    return name;
}

double seconds(const std::function<void()> &work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double bareParse(const QByteArray &bytes)
{
    return seconds([&] {
        xmlFreeDoc(xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr,
                                 XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_HUGE));
    });
}

double median(std::vector<double> times)
{
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// The window with the application of state.range(0) tasks opened.
struct Window
{
    QuietDesktop services;
    std::unique_ptr<TMain> main;
    QByteArray bytes;
    int tasks;

    explicit Window(int tasks) : tasks(tasks)
    {
        services.files.file = applicationFile(tasks);
        QFile file(services.files.file);
        file.open(QIODevice::ReadOnly);
        bytes = file.readAll();
        main = std::make_unique<TMain>(services.desktop);
        main->resize(1024, 768);
        main->show();
        QApplication::processEvents();
    }

    void open()
    {
        main->ApplicationEventsIdle();
        main->action(QStringLiteral("OpenWniosek"))->trigger();
        main->ApplicationEventsIdle();
    }

    bool opened() const { return main->hasDocument() && main->document()->JobCount() == tasks; }

    // Times work in every iteration, alternating with the bare parse.
    void run(benchmark::State &state, const std::function<void()> &work)
    {
        if (!opened()) {
            state.SkipWithError("the application did not open");
            return;
        }
        std::vector<double> times;
        std::vector<double> parses;
        for (auto _ : state) {
            times.push_back(seconds(work));
            parses.push_back(bareParse(bytes));
        }
        const double ours = median(times);
        state.counters["ms_per_task"] = 1000.0 * ours / tasks;
        state.counters["vs_parse"] = ours / median(parses);
        state.counters["file_MB"] = bytes.size() / (1024.0 * 1024.0);
    }
};

void BM_OpenInWindow(benchmark::State &state)
{
    Window w(int(state.range(0)));
    w.open();
    w.run(state, [&] { w.open(); });
}

void BM_Save(benchmark::State &state)
{
    Window w(int(state.range(0)));
    w.open();
    w.services.files.file = folder().filePath(QStringLiteral("zapis%1.rvx").arg(w.tasks));
    w.main->action(QStringLiteral("SaveWnisekAs"))->trigger();
    w.run(state, [&] { w.main->action(QStringLiteral("SaveWniosek"))->trigger(); });
}

// Every task selected in turn, as the task list selects them: a change of
// task per task (for a single task, from none to it).
void BM_TaskSwitch(benchmark::State &state)
{
    Window w(int(state.range(0)));
    w.open();
    w.run(state, [&] {
        TDocument &document = *w.main->document();
        if (w.tasks == 1)
            document.SwitchJobControls(-1, true);
        for (int i = 1; i <= w.tasks; ++i)
            document.SelectJob(i % w.tasks, true);
    });
}

void BM_Verification(benchmark::State &state)
{
    Window w(int(state.range(0)));
    w.open();
    w.main->EditVerifyExecute();
    QApplication::processEvents();
    w.run(state, [&] {
        w.main->VerifyWniosek();
        QApplication::processEvents();
    });
}

void BM_TrialPrintout(benchmark::State &state)
{
    Window w(int(state.range(0)));
    w.open();
    TAdvPrinter printer(CreateSystemPrinters());
    printer.SetPrinterIndex(printer.FileDeviceIndex());
    printer.SetOutputFileName(folder().filePath(QStringLiteral("wydruk.pdf")));
    w.run(state, [&] {
        DocumentPrintout printout(*w.main->document(), nullptr, &printer);
        printout.Print(false, 0, -1);
    });
    state.counters["pdf_MB"] = QFileInfo(folder().filePath(QStringLiteral("wydruk.pdf"))).size() / (1024.0 * 1024.0);
}

void sizes(benchmark::internal::Benchmark *b)
{
    for (int tasks : {1, 5, 10, 20, 40, 80, 200})
        b->Arg(tasks);
}

} // namespace

BENCHMARK(BM_OpenInWindow)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Save)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TaskSwitch)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(11);
BENCHMARK(BM_Verification)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TrialPrintout)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(1);
