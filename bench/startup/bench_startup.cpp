// Start-up of the program as a whole process until its window is shown,
// beside a bare Qt main window started the same way in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char **environ;

namespace {

// Seconds from spawning the program to its end; < 0 when it failed.
double runOnce(const std::string &program)
{
    char *argv[] = {const_cast<char *>(program.c_str()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(end - start).count();
}

void BM_StartUpAsAProcess(benchmark::State &state)
{
    // Without a display the window is shown on the offscreen platform.
    setenv("QT_QPA_PLATFORM", std::getenv("DISPLAY") ? "xcb" : "offscreen", 0);
    double program = 0;
    double bare = 0;
    for (auto _ : state) {
        const double p = runOnce(FORMULANT_STARTUP_WINDOW);
        const double b = runOnce(FORMULANT_STARTUP_BARE);
        if (p < 0 || b < 0) {
            state.SkipWithError("a start-up program failed");
            return;
        }
        program += p;
        bare += b;
        state.SetIterationTime(p);
    }
    state.counters["bare_ms"] = 1000.0 * bare / double(state.iterations());
    state.counters["ratio_to_bare"] = program / bare;
}
BENCHMARK(BM_StartUpAsAProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
