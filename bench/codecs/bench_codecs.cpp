// CRC-32 and Base64 over 1 MiB of Base64 text, each beside zlib's crc32 over
// the same bytes in the same run ("ratio_to_zlib" = our time / zlib's time).
#include "document/Crc.h"
#include "document/base64.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <random>

namespace {

const QByteArray &base64Text()
{
    static const QByteArray text = [] {
        std::mt19937 rng(1);
        QByteArray raw(768 * 1024, Qt::Uninitialized);
        for (char &c : raw)
            c = static_cast<char>(rng());
        return EncodeBase64(raw); // exactly 1 MiB
    }();
    return text;
}

// Seconds per zlib crc32 pass over the text, measured once per benchmark run.
double zlibSeconds()
{
    const QByteArray &t = base64Text();
    const int rounds = 50;
    const auto start = std::chrono::steady_clock::now();
    uLong sink = 0;
    for (int i = 0; i < rounds; ++i)
        sink ^= crc32(0L, reinterpret_cast<const Bytef *>(t.constData()), static_cast<uInt>(t.size()));
    benchmark::DoNotOptimize(sink);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

template <typename Work>
void runWithRatio(benchmark::State &state, Work work)
{
    const QByteArray &t = base64Text();
    const double zlib = zlibSeconds();
    const auto start = std::chrono::steady_clock::now();
    long long passes = 0;
    for (auto _ : state) {
        work(t);
        ++passes;
    }
    const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / passes;
    state.SetBytesProcessed(passes * t.size());
    state.counters["ratio_to_zlib"] = ours / zlib;
}

void BM_Crc32(benchmark::State &state)
{
    runWithRatio(state, [](const QByteArray &t) {
        uint32_t crc = 0;
        CrcInit(crc);
        CrcUpdate(t.constData(), t.size(), crc);
        benchmark::DoNotOptimize(crc);
    });
}

void BM_Base64Decode(benchmark::State &state)
{
    runWithRatio(state, [](const QByteArray &t) { benchmark::DoNotOptimize(DecodeBase64(t)); });
}

void BM_Base64Encode(benchmark::State &state)
{
    static const QByteArray raw = DecodeBase64(base64Text());
    runWithRatio(state, [](const QByteArray &) { benchmark::DoNotOptimize(EncodeBase64(raw)); });
}

void BM_ZlibCrc32(benchmark::State &state)
{
    runWithRatio(state, [](const QByteArray &t) {
        benchmark::DoNotOptimize(crc32(0L, reinterpret_cast<const Bytef *>(t.constData()), static_cast<uInt>(t.size())));
    });
}

} // namespace

BENCHMARK(BM_Crc32);
BENCHMARK(BM_Base64Decode);
BENCHMARK(BM_Base64Encode);
BENCHMARK(BM_ZlibCrc32);
BENCHMARK_MAIN();
