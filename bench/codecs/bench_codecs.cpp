// The codecs over 1 MiB of Base64 text, each beside the plain work it must
// keep up with, timed in the same run on the same bytes, pass for pass:
//   ratio_to_zlib   our checksum / zlib's crc32
//   ratio_to_plain  our decoder or encoder / a plain table-driven one below
// The reported time is ours; a ratio above 2 is a regression.
#include "bench/common/InTurn.h"
#include "document/Crc.h"
#include "document/base64.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <random>
#include <vector>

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

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The textbook decoder: whole groups through a table, padding only at the
// end, nothing skipped. On clean text ours must come close to it.
QByteArray plainDecode(const QByteArray &text)
{
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int i = 0; i < 64; ++i)
            t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<unsigned char>(i);
        return t;
    }();
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == '=')
        --n;
    // The output allocated and cut to length as ours is.
    QByteArray out(text.size() / 4 * 3 + 3, Qt::Uninitialized);
    const auto *src = reinterpret_cast<const unsigned char *>(text.constData());
    char *dst = out.data();
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        const unsigned v = (table[src[i]] << 18) | (table[src[i + 1]] << 12) | (table[src[i + 2]] << 6)
            | table[src[i + 3]];
        *dst++ = static_cast<char>(v >> 16);
        *dst++ = static_cast<char>(v >> 8);
        *dst++ = static_cast<char>(v);
    }
    if (n - i >= 2) {
        const unsigned v = (table[src[i]] << 18) | (table[src[i + 1]] << 12)
            | (n - i == 3 ? table[src[i + 2]] << 6 : 0);
        *dst++ = static_cast<char>(v >> 16);
        if (n - i == 3)
            *dst++ = static_cast<char>(v >> 8);
    }
    out.truncate(dst - out.constData());
    return out;
}

QByteArray plainEncode(const QByteArray &data)
{
    const qsizetype n = data.size();
    QByteArray out((n + 2) / 3 * 4, Qt::Uninitialized);
    const auto *src = reinterpret_cast<const unsigned char *>(data.constData());
    char *dst = out.data();
    qsizetype i = 0;
    for (; i + 3 <= n; i += 3) {
        const unsigned v = (src[i] << 16) | (src[i + 1] << 8) | src[i + 2];
        *dst++ = kAlphabet[v >> 18];
        *dst++ = kAlphabet[(v >> 12) & 63];
        *dst++ = kAlphabet[(v >> 6) & 63];
        *dst++ = kAlphabet[v & 63];
    }
    if (n > i) {
        const unsigned v = (src[i] << 16) | (n - i == 2 ? src[i + 1] << 8 : 0);
        dst[0] = kAlphabet[v >> 18];
        dst[1] = kAlphabet[(v >> 12) & 63];
        dst[2] = n - i == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        dst[3] = '=';
    }
    return out;
}

// Each pass times ours and the plain work in turn, the order turned at every
// pass, so that neither always finds the caches warmed by the other; the
// output of each is freed before the other starts. The counter is the median
// of the passes' ratios.
template<typename Ours, typename Plain>
void runBeside(benchmark::State &state, const char *counter, Ours ours, Plain plain)
{
    std::vector<double> ratios;
    bool oursFirst = true;
    for (auto _ : state) {
        const auto [oursSeconds, plainSeconds] = InTurn(
            oursFirst, [&] { return SecondsOf(ours); }, [&] { return SecondsOf(plain); });
        ratios.push_back(oursSeconds / plainSeconds);
        state.SetIterationTime(oursSeconds);
    }
    state.SetBytesProcessed(state.iterations() * base64Text().size());
    state.counters[counter] = MedianOf(ratios);
}

void BM_Crc32(benchmark::State &state)
{
    const QByteArray &t = base64Text();
    runBeside(
        state, "ratio_to_zlib",
        [&] {
            uint32_t crc = 0;
            CrcInit(crc);
            CrcUpdate(t.constData(), t.size(), crc);
            benchmark::DoNotOptimize(crc);
        },
        [&] {
            benchmark::DoNotOptimize(
                crc32(0L, reinterpret_cast<const Bytef *>(t.constData()), static_cast<uInt>(t.size())));
        });
}

void BM_Base64Decode(benchmark::State &state)
{
    const QByteArray &t = base64Text();
    if (DecodeBase64(t) != plainDecode(t)) {
        state.SkipWithError("the decoders disagree");
        return;
    }
    runBeside(
        state, "ratio_to_plain", [&] { benchmark::DoNotOptimize(DecodeBase64(t)); },
        [&] { benchmark::DoNotOptimize(plainDecode(t)); });
}

void BM_Base64Encode(benchmark::State &state)
{
    const QByteArray raw = DecodeBase64(base64Text());
    if (EncodeBase64(raw) != plainEncode(raw)) {
        state.SkipWithError("the encoders disagree");
        return;
    }
    runBeside(
        state, "ratio_to_plain", [&] { benchmark::DoNotOptimize(EncodeBase64(raw)); },
        [&] { benchmark::DoNotOptimize(plainEncode(raw)); });
}

} // namespace

BENCHMARK(BM_Crc32)->UseManualTime();
BENCHMARK(BM_Base64Decode)->UseManualTime();
BENCHMARK(BM_Base64Encode)->UseManualTime();
BENCHMARK_MAIN();
