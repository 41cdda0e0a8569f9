// Open, save and the checksum of the large application (20 tasks, every
// field and grid filled), each beside the bare work underneath, measured in
// the same run on the same bytes:
//   vs_parse      our time / a bare libxml2 parse of the file's bytes
//   vs_serialise  our time / a bare libxml2 serialisation of the parsed file
//   vs_crc32      our time / zlib's crc32 over the file's bytes
// Then the look before parsing over heavy files, beside a bare pass over
// their bytes, and opening hostile files, each of which must be refused
// quickly and without much memory (peak_MB: the process's peak resident
// size so far; run one case alone, --benchmark_filter=NAME, to read it for
// that case).
#include "bench/common/HostileFiles.h"
#include "bench/common/LargeApplication.h"

#include "document/Errors.h"
#include "document/XmlPrecheck.h"
#include "document/document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

xmlDocPtr bareParse(const QByteArray &bytes)
{
    const int skip = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    return xmlReadMemory(bytes.constData() + skip, static_cast<int>(bytes.size() - skip), nullptr, nullptr,
                         XML_PARSE_NONET | XML_PARSE_NOBLANKS);
}

// The median of repeated timings of work, in seconds.
template<typename Work>
double medianSeconds(Work work, int rounds = 31)
{
    for (int i = 0; i < 5; ++i) // warm the caches and the allocator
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

struct Baseline
{
    double parse;
    double serialise;
    double crc32;
};

const Baseline &baseline()
{
    static const Baseline b = [] {
        const QByteArray &bytes = LargeApplicationBytes();
        Baseline result{};
        result.parse = medianSeconds([&] { xmlFreeDoc(bareParse(bytes)); });
        xmlDocPtr doc = bareParse(bytes);
        result.serialise = medianSeconds([&] {
            xmlChar *mem = nullptr;
            int size = 0;
            xmlDocDumpFormatMemoryEnc(doc, &mem, &size, "UTF-8", 0);
            xmlFree(mem);
        });
        xmlFreeDoc(doc);
        result.crc32 = medianSeconds([&] {
            benchmark::DoNotOptimize(
                crc32(0L, reinterpret_cast<const Bytef *>(bytes.constData()), static_cast<uInt>(bytes.size())));
        });
        return result;
    }();
    return b;
}

// Runs the loop, timing each iteration itself, and reports the ratios.
template<typename Work>
void runWithRatios(benchmark::State &state, Work work)
{
    const Baseline &base = baseline();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        work(state);
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    const double median = times[times.size() / 2];
    state.counters["vs_parse"] = median / base.parse;
    state.counters["vs_serialise"] = median / base.serialise;
    state.counters["vs_parse+serialise"] = median / (base.parse + base.serialise);
    state.counters["vs_crc32"] = median / base.crc32;
    state.counters["file_kB"] = LargeApplicationBytes().size() / 1024.0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * LargeApplicationBytes().size());
}

QString writeCopy(const QTemporaryDir &folder)
{
    const QString name = folder.filePath(QStringLiteral("duzy.rvx"));
    QFile file(name);
    file.open(QIODevice::WriteOnly);
    file.write(LargeApplicationBytes());
    return name;
}

void BM_BareParse(benchmark::State &state)
{
    runWithRatios(state, [](benchmark::State &) { xmlFreeDoc(bareParse(LargeApplicationBytes())); });
}

void BM_BareSerialise(benchmark::State &state)
{
    xmlDocPtr doc = bareParse(LargeApplicationBytes());
    runWithRatios(state, [doc](benchmark::State &) {
        xmlChar *mem = nullptr;
        int size = 0;
        xmlDocDumpFormatMemoryEnc(doc, &mem, &size, "UTF-8", 0);
        xmlFree(mem);
    });
    xmlFreeDoc(doc);
}

// Open: read, parse, checksum, version, attachments, 20 tasks, values shown.
void BM_Open(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString name = writeCopy(folder);
    NullDocumentView view;
    // The generated file must open as a good one.
    class Recorder : public SilentMessages
    {
    public:
        QString text;
        MessageButton ask(MessageKind kind, const QString &t, MessageButtons buttons, MessageButton b) override
        {
            text += t;
            return SilentMessages::ask(kind, t, buttons, b);
        }
    } first;
    TDocument::Open(view, first, name);
    if (!first.text.startsWith(QStringLiteral("Suma kontrolna poprawna!")))
        state.SkipWithError("the generated application does not open with a right checksum");
    SilentMessages messages;
    runWithRatios(state, [&](benchmark::State &) {
        auto document = TDocument::Open(view, messages, name);
        benchmark::DoNotOptimize(document.get());
    });
}

// Save: controls copied (re-parse), count, checksum, version, write through a
// temporary file flushed to disk, backup.
void BM_Save(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString name = writeCopy(folder);
    NullDocumentView view;
    SilentMessages messages;
    const auto document = TDocument::Open(view, messages, name);
    runWithRatios(state, [&](benchmark::State &) { document->Save(); });
}

void BM_Checksum(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString name = writeCopy(folder);
    NullDocumentView view;
    SilentMessages messages;
    const auto document = TDocument::Open(view, messages, name);
    runWithRatios(state, [&](benchmark::State &) { benchmark::DoNotOptimize(document->GetCRC()); });
}

// Opens a hostile file written once by write; it must be refused with a
// message that holds `expected`, or open when that is empty.
void runRefusal(benchmark::State &state, void (*write)(const QString &), const QString &expected)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("wrogi.rvx"));
    write(name);
    NullDocumentView view;
    SilentMessages messages;
    QString error;
    for (auto _ : state) {
        try {
            TDocument::Open(view, messages, name);
            error = QStringLiteral("(opened)");
        } catch (const Exception &e) {
            error = e.message();
        }
    }
    if (expected.isEmpty() ? error != QStringLiteral("(opened)") : !error.contains(expected))
        state.SkipWithError(("not refused as expected: " + error.toStdString()).c_str());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = usage.ru_maxrss / 1024.0;
    state.counters["file_MB"] = QFileInfo(name).size() / (1024.0 * 1024.0);
}

void writeTooLarge(const QString &name)
{
    QFile file(name);
    file.open(QIODevice::WriteOnly);
    file.resize(xml::kMaxDocumentBytes + 1);
}

void BM_RefuseEntityBomb(benchmark::State &state)
{
    runRefusal(state, WriteEntityBomb, QStringLiteral("„<!ENTITY”"));
}

void BM_RefuseManyAttributes(benchmark::State &state)
{
    runRefusal(state, WriteManyAttributes, QStringLiteral("ma więcej niż %1 atrybuty").arg(xml::kMaxAttributesPerTag));
}

void BM_RefuseLargestAllowed(benchmark::State &state)
{
    runRefusal(state, WriteLargestAllowed, QStringLiteral("ponad 3 100 000 znaczników i atrybutów"));
}

void BM_RefuseTooLarge(benchmark::State &state)
{
    runRefusal(state, writeTooLarge, QStringLiteral("Dokument XML jest zbyt duży."));
}

// Passes the look before parsing, is parsed whole and opens: what the
// limits let through at worst.
void BM_OpenHeaviestAccepted(benchmark::State &state)
{
    runRefusal(state, [](const QString &name) { WriteHeaviestAccepted(name); }, QString());
}

// The look before parsing over a heavy file written by write (the
// argument: 0 the largest application the benchmarks build, 1 to 3 the
// heaviest files the limits accept, of empty tags, of tags of 8 attributes,
// of tags with text between them, 4 a plain file of the largest size),
// beside a bare pass over the same bytes (counting the "<"): vs_count the
// ratio of the medians.
void BM_Precheck(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("ciezki.rvx"));
    switch (state.range(0)) {
    case 0:
        WriteLargeApplication(name, 200);
        break;
    case 1:
        WriteHeaviestAccepted(name, 0);
        break;
    case 2:
        WriteHeaviestAccepted(name, 8);
        break;
    case 3:
        WriteTagsWithTextBetween(name);
        break;
    default:
        WritePlainOfSize(name, xml::kMaxDocumentBytes);
        break;
    }
    QFile file(name);
    file.open(QIODevice::ReadOnly);
    const QByteArray text = file.readAll();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        const xml::Precheck check = xml::precheckText(text);
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        if (check.refused()) {
            state.SkipWithError(check.message.toStdString().c_str());
            return;
        }
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    const double bare = medianSeconds([&] { benchmark::DoNotOptimize(std::count(text.begin(), text.end(), '<')); }, 11);
    state.counters["median_ms"] = 1000.0 * times[times.size() / 2];
    state.counters["vs_count"] = times[times.size() / 2] / bare;
    state.counters["file_MB"] = text.size() / (1024.0 * 1024.0);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}

} // namespace

BENCHMARK(BM_Precheck)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSerialise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Checksum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseEntityBomb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseManyAttributes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseLargestAllowed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseTooLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenHeaviestAccepted)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
