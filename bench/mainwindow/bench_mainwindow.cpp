// The main window on the large generated application, offscreen: start-up to
// the shown window, New, Open with the values copied into the controls, and
// Save with the values copied out of them.
#include "bench/common/LargeApplication.h"
#include "bench/common/QuietDesktop.h"
#include "ui/window/MainForm.h"
#include "document/document.h"

#include <QApplication>
#include <QFile>
#include <QAction>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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
// and the navigator make it: the controls into the XML, the task's controls
// renamed, its values into them.
void BM_TaskSwitch(benchmark::State &state)
{
    QuietDesktop s;
    s.files.file = largeFile(int(state.range(0)));
    TMain main(s.desktop);
    main.show();
    trigger(main, "OpenWniosek");
    TDocument *document = main.document();
    if (!document || document->JobCount() != state.range(0)) {
        state.SkipWithError("the large application did not open");
        return;
    }
    int next = document->JobCount() - 1;
    for (auto _ : state) {
        document->SelectJob(next, true);
        next = next == 0 ? document->JobCount() - 1 : 0;
    }
}

} // namespace

BENCHMARK(BM_StartUpToShownWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_New)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenIntoControls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFromControls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaskSwitch)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
