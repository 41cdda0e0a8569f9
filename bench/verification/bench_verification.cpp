// The verification of the large generated application (20 tasks, every field
// filled) in the main window, offscreen, with the verification page shown as
// the user runs it, and with it hidden. Beside the time, measured in the same
// run on the same application:
//   vs_parse  our time / a bare libxml2 parse of the application's bytes
//   vs_copy   our time / the copy of the controls into the XML that starts
//             the run (the copy a save makes)
// and the growth of the result list alone, entry by entry with the window
// repainted between them, for the lists that a checklist of the tasks will
// make (about 70 entries a task).
#include "bench/common/LargeApplication.h"
#include "document/document.h"
#include "ui/verification/Verification.h"
#include "ui/window/MainForm.h"
#include "ui/window/Pages.h"

#include "ui_Page_Walidacja.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Fakes that answer at once: No to questions (no save and print after the
// run), the prepared file to dialogs.
class QuietMessages : public UserMessages
{
public:
    MessageButton ask(MessageKind, const QString &, MessageButtons buttons, MessageButton) override
    {
        return (buttons & MessageButton::No) ? MessageButton::No : MessageButton::Ok;
    }
};

class FixedFiles : public FileDialogs
{
public:
    QString file;
    QString openFileName(QWidget *, const FileDialogSpec &) override { return file; }
    QString saveFileName(QWidget *, const FileDialogSpec &) override { return file; }
};

class NoShell : public Shell
{
public:
    bool open(const QString &, QString &) override { return true; }
};

class NoSounds : public Sounds
{
public:
    void beep() override {}
    void notification() override {}
    void navigation() override {}
};

class NoClipboard : public Clipboard
{
public:
    bool hasText() const override { return false; }
};

struct Services
{
    QuietMessages messages;
    FixedFiles files;
    NoShell shell;
    NoSounds sounds;
    NoClipboard clipboard;
    Desktop desktop{&messages, &files, &shell, &sounds, &clipboard};
};

QString largeFile()
{
    static QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("large.rvx"));
    if (!QFile::exists(name))
        WriteLargeApplication(name, 20);
    return name;
}

template<typename Work>
double medianSeconds(Work work, int rounds = 11)
{
    work();
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + rounds / 2, times.end());
    return times[rounds / 2];
}

double bareParseSeconds()
{
    static const double seconds = [] {
        QFile file(largeFile());
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        return medianSeconds([&] {
            xmlFreeDoc(xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOBLANKS));
        });
    }();
    return seconds;
}

void BM_Verification(benchmark::State &state)
{
    const bool pageShown = state.range(0) != 0;
    Services s;
    s.files.file = largeFile();
    TMain main(s.desktop);
    main.resize(1024, 768);
    main.show();
    main.ApplicationEventsIdle();
    main.action(QStringLiteral("OpenWniosek"))->trigger();
    QApplication::processEvents();
    if (!main.hasDocument() || main.document()->JobCount() != 20) {
        state.SkipWithError("the large application did not open");
        return;
    }
    main.document()->SelectJob(0, true);
    if (pageShown)
        main.EditVerifyExecute();
    QApplication::processEvents();
    const double copy = medianSeconds([&] { main.document()->SyncXmlToGui(); });

    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        main.VerifyWniosek();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        QApplication::processEvents();
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    const double median = times[times.size() / 2];
    state.counters["median_ms"] = median * 1000;
    state.counters["vs_parse"] = median / bareParseSeconds();
    state.counters["vs_copy"] = median / copy;
    state.counters["entries"] = double(main.verification().Entries().size());
}

// The result list grown by `entries` entries through the checklists' report,
// one item each, the window repainted at a run's pace.
void BM_ResultListGrowth(benchmark::State &state)
{
    Services s;
    TMain main(s.desktop);
    main.resize(1024, 768);
    main.show();
    main.NewWniosekExecute();
    main.EditVerifyExecute();
    QApplication::processEvents();
    QWidget *field = qobject_cast<QWidget *>(main.FindComponentByName(QStringLiteral("A1_Gmina")));
    Verification &verification = main.verification();
    CheckReport &report = verification;
    const QString label = QStringLiteral("Opis zadania");
    for (auto _ : state) {
        main.setVerificationStatus(0);
        for (int i = 0; i < state.range(0); ++i) {
            report.BeginCheckItem(label);
            const bool error = i % 4 == 0;
            report.AddEntry(error ? Severity::Error : Severity::Information, QStringLiteral("Błąd weryfikacji!"),
                            QStringLiteral("Pole \"Opis zadania\" nie zostało zweryfikowane jako poprawne.\r\n"
                                           "Opis błędu: Pole nie zostało wypełnione!"),
                            error ? field : nullptr);
        }
        verification.ShowNewEntries();
        QCoreApplication::processEvents();
    }
    state.counters["entries"] = double(state.range(0));
}

} // namespace

BENCHMARK(BM_Verification)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(11);
BENCHMARK(BM_ResultListGrowth)->Arg(100)->Arg(500)->Arg(1500)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
