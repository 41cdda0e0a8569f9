// The processor time of the program idle with a field focused (its cursor
// blinking), as a whole process, beside a bare Qt main window with a focused
// line edit: each round runs both, one after the other (the order turned at
// every round), on the same display for the same span, and the medians are
// reported. The program opens a generated application of 20 or 200 tasks.
#include "bench/common/ChildOutput.h"
#include "bench/common/InTurn.h"
#include "bench/common/LargeApplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double kSpanSeconds = 4.0;

// The processor seconds the program wrote for its span; < 0 when it failed.
double runOnce(const std::vector<std::string> &args)
{
    const std::optional<std::string> written = OutputOf(args);
    return written ? std::atof(written->c_str()) : -1;
}

std::string applicationFile(int tasks)
{
    static QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("idle%1.rvx").arg(tasks));
    if (!QFile::exists(name))
        WriteLargeApplication(name, tasks);
    return name.toStdString();
}

void BM_IdleWithFocusedField(benchmark::State &state)
{
    // Without a display the windows are shown on the offscreen platform.
    setenv("QT_QPA_PLATFORM", std::getenv("DISPLAY") ? "xcb" : "offscreen", 0);
    const std::string span = std::to_string(kSpanSeconds);
    const std::vector<std::string> program{FORMULANT_IDLE_WINDOW, applicationFile(int(state.range(0))), span};
    const std::vector<std::string> bare{FORMULANT_IDLE_BARE, span};
    std::vector<double> programCpu;
    std::vector<double> bareCpu;
    std::vector<double> ratios;
    bool programFirst = true;
    for (auto _ : state) {
        const auto [p, b] = InTurn(programFirst, [&] { return runOnce(program); }, [&] { return runOnce(bare); });
        if (p < 0 || b < 0) {
            state.SkipWithError("an idle program failed");
            return;
        }
        programCpu.push_back(p);
        bareCpu.push_back(b);
        ratios.push_back(b > 0 ? p / b : 0);
        state.SetIterationTime(p);
    }
    state.counters["program_core_pct"] = 100.0 * MedianOf(programCpu) / kSpanSeconds;
    state.counters["bare_core_pct"] = 100.0 * MedianOf(bareCpu) / kSpanSeconds;
    state.counters["ratio_to_bare"] = MedianOf(ratios);
}
BENCHMARK(BM_IdleWithFocusedField)->Arg(20)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace

int main(int argc, char **argv)
{
    // The application files are written with the program's own document.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
