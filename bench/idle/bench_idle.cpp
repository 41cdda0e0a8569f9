// The processor time of the program idle with a field focused (its cursor
// blinking), as a whole process, beside a bare Qt main window with a focused
// line edit: each round runs both, one after the other (the order turned at
// every round), on the same display for the same span, and the medians are
// reported. The program opens a generated application of 20 or 200 tasks.
#include "bench/common/LargeApplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr double kSpanSeconds = 4.0;

// The processor seconds the program wrote for its span; < 0 when it failed.
double runOnce(const std::vector<std::string> &args)
{
    int out[2];
    if (pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char *> argv;
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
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
    return std::atof(written.c_str());
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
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
        double p = 0;
        double b = 0;
        if (programFirst) {
            p = runOnce(program);
            b = runOnce(bare);
        } else {
            b = runOnce(bare);
            p = runOnce(program);
        }
        programFirst = !programFirst;
        if (p < 0 || b < 0) {
            state.SkipWithError("an idle program failed");
            return;
        }
        programCpu.push_back(p);
        bareCpu.push_back(b);
        ratios.push_back(b > 0 ? p / b : 0);
        state.SetIterationTime(p);
    }
    state.counters["program_core_pct"] = 100.0 * median(programCpu) / kSpanSeconds;
    state.counters["bare_core_pct"] = 100.0 * median(bareCpu) / kSpanSeconds;
    state.counters["ratio_to_bare"] = median(ratios);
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
