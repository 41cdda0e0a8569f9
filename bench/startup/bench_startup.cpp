// Start-up of the program as a whole process until its window is ready
// (painted, and the set-up that first paint queued has run), beside a bare
// Qt main window showing a line of text started the same way in the same
// run: each round starts both, one after the other, the order turned at every
// round, and the medians are reported. Each writes the moment it was ready;
// what it does on its way out is not timed.
#include "bench/common/ChildOutput.h"
#include "bench/common/InTurn.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace {

long long steadyNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Seconds from spawning the program to its ready window; < 0 when it failed.
double runOnce(const std::string &program)
{
    const long long start = steadyNanoseconds();
    const std::optional<std::string> written = OutputOf({program});
    return written ? double(std::atoll(written->c_str()) - start) / 1e9 : -1;
}

void BM_StartUpToReady(benchmark::State &state)
{
    // Without a display the window is shown on the offscreen platform.
    setenv("QT_QPA_PLATFORM", std::getenv("DISPLAY") ? "xcb" : "offscreen", 0);
    std::vector<double> program;
    std::vector<double> bare;
    std::vector<double> ratios;
    bool programFirst = true;
    for (auto _ : state) {
        const auto [p, b] = InTurn(
            programFirst, [] { return runOnce(FORMULANT_STARTUP_WINDOW); }, [] { return runOnce(FORMULANT_STARTUP_BARE); });
        if (p < 0 || b < 0) {
            state.SkipWithError("a start-up program failed");
            return;
        }
        program.push_back(p);
        bare.push_back(b);
        ratios.push_back(p / b);
        state.SetIterationTime(p);
    }
    state.counters["program_ms"] = 1000.0 * MedianOf(program);
    state.counters["bare_ms"] = 1000.0 * MedianOf(bare);
    state.counters["ratio_to_bare"] = MedianOf(ratios);
}
BENCHMARK(BM_StartUpToReady)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

BENCHMARK_MAIN();
