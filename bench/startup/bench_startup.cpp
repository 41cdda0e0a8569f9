// Start-up of the program as a whole process until its window is ready
// (painted, and the set-up that first paint queued has run), beside a bare
// Qt main window showing a line of text started the same way in the same
// run: each round starts both, one after the other, the order turned at every
// round, and the medians are reported. Each writes the moment it was ready;
// what it does on its way out is not timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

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

// Seconds from spawning the program to its ready window; < 0 when it failed.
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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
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
        double p = 0;
        double b = 0;
        if (programFirst) {
            p = runOnce(FORMULANT_STARTUP_WINDOW);
            b = runOnce(FORMULANT_STARTUP_BARE);
        } else {
            b = runOnce(FORMULANT_STARTUP_BARE);
            p = runOnce(FORMULANT_STARTUP_WINDOW);
        }
        programFirst = !programFirst;
        if (p < 0 || b < 0) {
            state.SkipWithError("a start-up program failed");
            return;
        }
        program.push_back(p);
        bare.push_back(b);
        ratios.push_back(p / b);
        state.SetIterationTime(p);
    }
    state.counters["program_ms"] = 1000.0 * median(program);
    state.counters["bare_ms"] = 1000.0 * median(bare);
    state.counters["ratio_to_bare"] = median(ratios);
}
BENCHMARK(BM_StartUpToReady)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

BENCHMARK_MAIN();
