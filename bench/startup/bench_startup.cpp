// Start-up of the program as a whole process until its window is first
// painted, beside a bare Qt main window started the same way in the same
// run, one after the other. The program writes the moment of its first
// paint; what it does on its way out is not timed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

long long steadyNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Seconds from spawning the program to its first painted window; < 0 when
// it failed.
double runOnce(const std::string &program)
{
    int out[2];
    if (pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char *argv[] = {const_cast<char *>(program.c_str()), nullptr};
    const long long start = steadyNanoseconds();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return -1;
    }
    std::string written;
    char buffer[64];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        written.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || written.empty())
        return -1;
    return double(std::atoll(written.c_str()) - start) / 1e9;
}

void BM_StartUpToFirstPaint(benchmark::State &state)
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
BENCHMARK(BM_StartUpToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
