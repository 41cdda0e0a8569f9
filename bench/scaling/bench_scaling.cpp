// What each task of an application costs, on applications of 1, 5, 10, 20,
// 40, 80 and 200 tasks: opened in the window, saved from it, a change of
// task, the verification and a trial printout to a PDF file (program and
// baseline in turn, each round). Every task has
// its fields filled, a schedule of eight sub-tasks with months marked, a
// task schedule and a budget with three filled items in every cost kind;
// the applicant's tables have twelve rows. Offscreen, in a 1024 x 768 window.
// Counters:
//   ms_per_task  the median time over the number of tasks: flat when each
//                task costs the same whatever their number
//   vs_parse     the median time over a bare libxml2 parse of the same
//                file, measured in the same run, one after the other
//   file_MB      the size of the application file
//   vs_bare      (printout) the median time over Qt writing as many A4 pages
//                of plain text lines to a PDF file, in the same rounds
#include "bench/common/FilledBudget.h"
#include "bench/common/LargeApplication.h"
#include "bench/common/QuietDesktop.h"
#include "bench/common/Rounds.h"
#include "document/document.h"
#include "print/AdvPrinters.h"
#include "print/PrintMgr.h"
#include "print/Printout.h"
#include "ui/tasks/TaskList.h"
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

double bareParse(const QByteArray &bytes)
{
    return SecondsOf([&] {
        xmlFreeDoc(xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr,
                                 XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_HUGE));
    });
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

    // Times work in every iteration, alternating with the bare parse (and
    // with the bare work under it, when given: vs_bare).
    void run(benchmark::State &state, const std::function<void()> &work,
             const std::function<double()> &bareWork = {})
    {
        if (!opened()) {
            state.SkipWithError("the application did not open");
            return;
        }
        std::vector<double> times;
        std::vector<double> parses;
        std::vector<double> bare;
        for (auto _ : state) {
            times.push_back(SecondsOf(work));
            parses.push_back(bareParse(bytes));
            if (bareWork)
                bare.push_back(bareWork());
        }
        const double ours = MedianOf(times);
        state.counters["ms_per_task"] = 1000.0 * ours / tasks;
        state.counters["vs_parse"] = ours / MedianOf(parses);
        if (bareWork)
            state.counters["vs_bare"] = ours / MedianOf(bare);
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

// Every task selected once, as the task list selects them, each change
// followed by the events it brings (layouts, repaints, the idle pass)
// handled to the end; each step goes half the task list away, so that no
// task is a neighbour of the one before (for a single task, from none to
// it).
void BM_TaskSwitch(benchmark::State &state)
{
    Window w(int(state.range(0)));
    w.open();
    ProcessEventsUntilIdle();
    const int half = (w.tasks + 1) / 2;
    w.run(state, [&] {
        TDocument &document = *w.main->document();
        if (w.tasks == 1)
            document.SwitchJobControls(-1, true);
        for (int i = 0; i < w.tasks; ++i) {
            w.main->taskList().SelectJob(i % 2 == 0 ? i / 2 : half + i / 2);
            ProcessEventsUntilIdle();
        }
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
    const int pages = DocumentPrintout(*w.main->document(), nullptr, &printer).GetPrintManagerForPreview()->PageCount();
    w.run(
        state,
        [&] {
            DocumentPrintout printout(*w.main->document(), nullptr, &printer);
            printout.Print(false, 0, -1);
        },
        [&] { return BarePdfSeconds(pages); });
    state.counters["pages"] = pages;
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
BENCHMARK(BM_TrialPrintout)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(5);
