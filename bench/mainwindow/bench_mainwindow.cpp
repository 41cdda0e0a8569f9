// The main window on the large generated application, offscreen: start-up to
// the shown window, New, Open with the values copied into the controls, and
// Save with the values copied out of them, a change of task with the events
// that follow it. Then opening the largest
// application the benchmarks build and the heaviest files the limits of
// opening accept, each with the most memory the process held meanwhile (run
// one alone, --benchmark_filter=NAME, to have the process to itself).
#include "bench/common/FilledBudget.h"
#include "bench/common/HostileFiles.h"
#include "bench/common/LargeApplication.h"
#include "bench/common/PeakMemory.h"
#include "bench/common/QuietDesktop.h"
#include "bench/common/Rounds.h"
#include "ui/idle/IdleUpdate.h"
#include "ui/tasks/TaskList.h"
#include "ui/window/MainForm.h"
#include "document/Cp1250.h"
#include "document/XmlPrecheck.h"
#include "document/document.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QAction>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include <malloc.h>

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
// makes it: the controls into the XML, the task's controls renamed, its
// values into them, the task's page shown, then the events that follow
// (layouts, repaints, the idle pass) handled to the end. Every task has a
// budget with three filled items in every cost kind. Counters: median_ms
// of the rounds, change_ms the median of the change alone (before its
// events), first_frame_ms the median of the change with the first idle
// pass after it and its layout and repaint (the page as first seen with the
// new task; the passes after it step the fields' heights toward the new
// task's, a sixth of the way each), and frames, median_ms in frames of a
// 60 Hz display.
void BM_TaskSwitch(benchmark::State &state)
{
    static const auto budget = FilledBudgetTables(3);
    const int tasks = int(state.range(0));
    QuietDesktop s;
    s.files.file = folder().filePath(QStringLiteral("budgets%1.rvx").arg(tasks));
    if (!QFile::exists(s.files.file)) {
        ApplicationShape shape;
        shape.tasks = tasks;
        shape.budget = budget.get();
        WriteApplication(s.files.file, shape);
    }
    TMain main(s.desktop);
    main.resize(1024, 768);
    main.show();
    trigger(main, "OpenWniosek");
    ProcessEventsUntilIdle();
    TDocument *document = main.document();
    if (!document || document->JobCount() != tasks) {
        state.SkipWithError("the large application did not open");
        return;
    }
    int next = tasks - 1;
    std::vector<double> times;
    std::vector<double> switches;
    std::vector<double> firstFrames;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    for (auto _ : state) {
        double change = 0;
        double firstFrame = 0;
        const int passes = main.idleUpdate().passes();
        times.push_back(SecondsOf([&] {
            const auto start = std::chrono::steady_clock::now();
            main.taskList().SelectJob(next);
            change = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // As ProcessEventsUntilIdle, noting when the first idle pass
            // after the change has run and what it posted (the layout, the
            // repaint) has been handled.
            for (int round = 0; round < 1000; ++round) {
                QCoreApplication::sendPostedEvents();
                if (firstFrame == 0 && main.idleUpdate().passes() > passes)
                    firstFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                if (!dispatcher || !dispatcher->processEvents(QEventLoop::AllEvents))
                    break;
            }
        }));
        switches.push_back(change);
        firstFrames.push_back(firstFrame);
        next = next == 0 ? tasks - 1 : 0;
    }
    const double median = MedianOf(times);
    state.counters["median_ms"] = 1000.0 * median;
    state.counters["change_ms"] = 1000.0 * MedianOf(switches);
    state.counters["first_frame_ms"] = 1000.0 * MedianOf(firstFrames);
    state.counters["frames"] = median * 60.0;
}

// Opens the file in the window after New, with what the last file held
// given back first: the seconds the open took, and whether it opened.
struct OpenRound
{
    double seconds = 0;
    bool opened = false;
};

// New in the window, what the last file held given back.
void startAfresh(TMain &main)
{
    main.ApplicationEventsIdle();
    main.action(QStringLiteral("NewWniosek"))->trigger();
    QApplication::processEvents();
    malloc_trim(0);
}

OpenRound openOnce(TMain &main, QuietDesktop &s, const QString &file)
{
    startAfresh(main);
    s.files.file = file;
    s.messages.last.clear();
    OpenRound round;
    round.seconds = SecondsOf([&] {
        main.action(QStringLiteral("OpenWniosek"))->trigger();
        main.ApplicationEventsIdle();
        QApplication::processEvents();
    });
    round.opened = main.hasDocument() && !main.document()->FileName().isEmpty();
    return round;
}

// Opening in the window a file written by write, each iteration timed, and
// in turn with it a plain file of the same size (WritePlainOfSize):
// median_ms and plain_ms are the medians of the two, vs_plain their ratio.
// peak_MB is the most memory the process held while the heavy file opened
// (above it, what it held before: before_MB). The file must open, or, when
// refusal is given, be refused with a message that holds it.
void openInWindow(benchmark::State &state, const std::function<void(const QString &)> &write,
                  const QString &refusal = QString())
{
    QuietDesktop s;
    const QString heavy = folder().filePath(QStringLiteral("ciezki.rvx"));
    write(heavy);
    const QString plain = folder().filePath(QStringLiteral("zwykly.rvx"));
    WritePlainOfSize(plain, QFileInfo(heavy).size());
    TMain main(s.desktop);
    main.resize(1024, 768);
    main.show();
    QApplication::processEvents();
    double peak = 0;
    double before = 0;
    std::vector<double> heavyTimes;
    std::vector<double> plainTimes;
    for (auto _ : state) {
        state.PauseTiming();
        startAfresh(main);
        ResetPeakMemory();
        before = std::max(before, PeakMemoryMB());
        state.ResumeTiming();
        const OpenRound round = openOnce(main, s, heavy);
        state.PauseTiming();
        heavyTimes.push_back(round.seconds);
        peak = std::max(peak, PeakMemoryMB());
        const QString message = s.messages.last;
        const OpenRound plainRound = openOnce(main, s, plain);
        plainTimes.push_back(plainRound.seconds);
        state.ResumeTiming();
        if (refusal.isEmpty() ? !round.opened : round.opened || !message.contains(refusal)) {
            state.SkipWithError(("not as expected: " + message.left(300).toStdString()).c_str());
            break;
        }
        if (!plainRound.opened) {
            state.SkipWithError(("the plain file did not open: " + s.messages.last.left(300).toStdString()).c_str());
            break;
        }
    }
    if (heavyTimes.empty())
        return;
    state.counters["median_ms"] = 1000.0 * MedianOf(heavyTimes);
    state.counters["plain_ms"] = 1000.0 * MedianOf(plainTimes);
    state.counters["vs_plain"] = MedianOf(heavyTimes) / MedianOf(plainTimes);
    state.counters["peak_MB"] = peak;
    state.counters["before_MB"] = before;
    state.counters["file_MB"] = QFileInfo(heavy).size() / (1024.0 * 1024.0);
    // Tags and attributes as the look before parsing counts them, and the
    // most attributes on one tag.
    QFile file(heavy);
    file.open(QIODevice::ReadOnly);
    const xml::Precheck counted = xml::precheckWrittenText(file.readAll());
    state.counters["tags"] = double(counted.tagsAndAttributes - counted.attributes);
    state.counters["attributes"] = double(counted.attributes);
    state.counters["most_on_tag"] = counted.mostAttributesOnTag;
}

// Tasks with that budget, and every table with 50 rows.
ApplicationShape fullShape(int tasks, const xml::Document &budget)
{
    ApplicationShape shape;
    shape.tasks = tasks;
    shape.typedGridRows = 50;
    shape.plainGridRows = 50;
    shape.budget = &budget;
    return shape;
}

// The largest application a user can build that the benchmarks generate:
// 200 tasks, each with three filled items in every cost kind of its budget,
// eight sub-tasks with months marked and a task schedule of 50 rows, the
// applicant's tables of 50 rows.
void BM_OpenLargestApplication(benchmark::State &state)
{
    openInWindow(state, [](const QString &name) {
        const auto budget = FilledBudgetTables(3);
        WriteApplication(name, fullShape(200, *budget));
    });
}

// The file as heavy in values as the limits allow: every value the window
// shows once it is open as long as a value may be, the rest of the largest
// size allowed in the values of further tasks.
void BM_OpenHeaviestValues(benchmark::State &state)
{
    openInWindow(state, [](const QString &name) {
        const auto budget = FilledBudgetTables(3);
        WriteHeaviestValues(name, fullShape(40, *budget));
    });
}

// Tables as large as the window lets them grow: the applicant's typed
// tables of 1000 entries, every task's budget of 290 rows filled, as many
// tasks as the argument (110 stay just within the limits of opening).
void BM_OpenLargestTables(benchmark::State &state)
{
    openInWindow(state, [&state](const QString &name) {
        const auto budget = FilledBudgetTables(1 << 30, 290);
        ApplicationShape shape = fullShape(int(state.range(0)), *budget);
        shape.typedGridRows = 1000;
        WriteApplication(name, shape);
    });
}

// The file as heavy for the parser as the limits allow (most tags and
// attributes, then text up to the largest size), opening as an application:
// tags with as many attributes each as the argument, from empty tags to the
// most a tag may have.
void BM_OpenHeaviestAccepted(benchmark::State &state)
{
    const int attributesPerTag = int(state.range(0));
    openInWindow(state, [attributesPerTag](const QString &name) { WriteHeaviestAccepted(name, attributesPerTag); });
}

// The most tags a file may hold, each followed by text, up to the largest
// size allowed.
void BM_OpenTagsWithTextBetween(benchmark::State &state)
{
    openInWindow(state, [](const QString &name) { WriteTagsWithTextBetween(name); });
}

// Tags of many names (the shape as the first argument, NameShape, the
// number of tags as the second), opened in the window beside the file of
// the same size and count whose names are all the same, each round in
// turn: different_ms and same_ms are the medians of the two, vs_same their
// ratio, and opened whether the file of many names opened (else the look
// before parsing refused it, naming the limit).
void BM_OpenManyNames(benchmark::State &state)
{
    const auto shape = NameShape(state.range(0));
    const int count = int(state.range(1));
    QuietDesktop s;
    const QString different = folder().filePath(QStringLiteral("nazwy.rvx"));
    const QString same = folder().filePath(QStringLiteral("jedna_nazwa.rvx"));
    WriteManyNames(different, shape, count, true);
    WriteManyNames(same, shape, count, false);
    TMain main(s.desktop);
    main.resize(1024, 768);
    main.show();
    QApplication::processEvents();
    std::vector<double> differentTimes;
    std::vector<double> sameTimes;
    bool opened = false;
    for (auto _ : state) {
        const OpenRound round = openOnce(main, s, different);
        differentTimes.push_back(round.seconds);
        opened = round.opened;
        const OpenRound baseline = openOnce(main, s, same);
        sameTimes.push_back(baseline.seconds);
        if (!baseline.opened) {
            state.SkipWithError("the file of one name did not open");
            break;
        }
    }
    if (differentTimes.empty())
        return;
    state.counters["different_ms"] = 1000.0 * MedianOf(differentTimes);
    state.counters["same_ms"] = 1000.0 * MedianOf(sameTimes);
    state.counters["vs_same"] = MedianOf(differentTimes) / MedianOf(sameTimes);
    state.counters["opened"] = opened;
    state.counters["file_MB"] = QFileInfo(different).size() / (1024.0 * 1024.0);
}

// The bare work under an open and a save of the same file: libxml2 parses
// it, every value stored as Base64 is decoded to text, and the tree is
// written out again.
qint64 bareParseDecodeSerialise(const QByteArray &bytes)
{
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_HUGE);
    qint64 characters = 0;
    const auto decode = [&](const xmlChar *stored) {
        if (stored)
            characters += Cp1250::toUnicode(QByteArray::fromBase64(reinterpret_cast<const char *>(stored))).size();
    };
    for (xmlNodePtr node = xmlDocGetRootElement(doc); node;) {
        if (node->type == XML_ELEMENT_NODE) {
            if (xmlChar *flag = xmlGetProp(node, BAD_CAST "value_encoding")) {
                xmlChar *value = xmlGetProp(node, BAD_CAST "value");
                decode(value);
                xmlFree(value);
                xmlFree(flag);
            } else if (xmlChar *flag2 = xmlGetProp(node, BAD_CAST "encoding")) {
                xmlChar *text = xmlNodeGetContent(node);
                decode(text);
                xmlFree(text);
                xmlFree(flag2);
            }
        }
        if (node->children && node->type == XML_ELEMENT_NODE) {
            node = node->children;
            continue;
        }
        while (node && !node->next)
            node = node->parent && node->parent->type == XML_ELEMENT_NODE ? node->parent : nullptr;
        if (node)
            node = node->next;
    }
    xmlChar *mem = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc, &mem, &size, "UTF-8", 0);
    xmlFree(mem);
    xmlFreeDoc(doc);
    return characters + size;
}

// The largest application a user builds, opened in the window and saved
// from it, round after round, each round beside the bare work underneath
// (bareParseDecodeSerialise) on the same bytes. Reported: the most memory
// the process held while opening and while saving (each from what it held
// before: the window with no document, then with the opened one), the
// ratio of the two, and the median of open + save over the median of the
// bare work.
void BM_OpenAndSaveLargest(benchmark::State &state)
{
    QuietDesktop s;
    const QString source = folder().filePath(QStringLiteral("najwiekszy.rvx"));
    const auto budget = FilledBudgetTables(3);
    WriteApplication(source, fullShape(int(state.range(0)), *budget));
    QFile file(source);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    file.close();
    const QString saved = folder().filePath(QStringLiteral("zapisany.rvx"));
    TMain main(s.desktop);
    main.resize(1024, 768);
    main.show();
    QApplication::processEvents();
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point since) {
        return std::chrono::duration<double>(Clock::now() - since).count();
    };
    std::vector<double> program;
    std::vector<double> bare;
    double openPeak = 0;
    double savePeak = 0;
    for (auto _ : state) {
        startAfresh(main);
        QFile::remove(saved);
        QFile::copy(source, saved);
        s.files.file = saved;

        ResetPeakMemory();
        auto start = Clock::now();
        main.action(QStringLiteral("OpenWniosek"))->trigger();
        main.ApplicationEventsIdle();
        QApplication::processEvents();
        double took = seconds(start);
        openPeak = std::max(openPeak, PeakMemoryMB());
        if (!main.hasDocument() || main.document()->JobCount() != state.range(0)) {
            state.SkipWithError("the application did not open");
            break;
        }
        ResetPeakMemory();
        start = Clock::now();
        main.ApplicationEventsIdle();
        main.action(QStringLiteral("SaveWniosek"))->trigger();
        took += seconds(start);
        savePeak = std::max(savePeak, PeakMemoryMB());
        program.push_back(took);

        main.action(QStringLiteral("NewWniosek"))->trigger();
        QApplication::processEvents();
        malloc_trim(0);
        start = Clock::now();
        benchmark::DoNotOptimize(bareParseDecodeSerialise(bytes));
        bare.push_back(seconds(start));
    }
    if (program.empty())
        return;
    state.counters["open_peak_MB"] = openPeak;
    state.counters["save_peak_MB"] = savePeak;
    state.counters["save_vs_open_peak"] = savePeak / openPeak;
    state.counters["open+save_s"] = MedianOf(program);
    state.counters["bare_s"] = MedianOf(bare);
    state.counters["vs_bare"] = MedianOf(program) / MedianOf(bare);
    state.counters["file_MB"] = bytes.size() / (1024.0 * 1024.0);
}

} // namespace

BENCHMARK(BM_OpenAndSaveLargest)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_StartUpToShownWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_New)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenIntoControls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFromControls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaskSwitch)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Iterations(41);
BENCHMARK(BM_OpenLargestApplication)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenHeaviestValues)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenLargestTables)->Arg(110)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenHeaviestAccepted)
    ->Arg(0)
    ->Arg(4)
    ->Arg(xml::kMaxAttributesPerTag)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_OpenTagsWithTextBetween)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenManyNames)
    ->Args({int(NameShape::TagNames), 1000000})
    ->Args({int(NameShape::AttributeNames), 1000000})
    ->Args({int(NameShape::TagAndAttributeNames), 1000000})
    ->Args({int(NameShape::TagNames), 3000000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
