#include "document/base64.h"

#include <array>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Marks the bytes the decoder treats apart: blanks, CR and LF are skipped and
// "=" ends the text. No symbol value has this bit.
constexpr unsigned char kNotSymbol = 0x80;

// 256 entries, indexed by the unsigned byte: a byte outside the alphabet
// decodes as 0, the value of "A".
const std::array<unsigned char, 256> &decodeTable()
{
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int i = 0; i < 64; ++i)
            t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<unsigned char>(i);
        for (const char c : {'\n', '\r', ' ', '='})
            t[static_cast<unsigned char>(c)] = kNotSymbol;
        return t;
    }();
    return table;
}

} // namespace

QByteArray EncodeBase64(const QByteArray &data)
{
    const qsizetype n = data.size();
    QByteArray out((n + 2) / 3 * 4, Qt::Uninitialized);
    const auto *src = reinterpret_cast<const unsigned char *>(data.constData());
    char *dst = out.data();
    qsizetype i = 0;
    for (; i + 3 <= n; i += 3) {
        const unsigned v = (src[i] << 16) | (src[i + 1] << 8) | src[i + 2];
        *dst++ = kAlphabet[(v >> 18) & 63];
        *dst++ = kAlphabet[(v >> 12) & 63];
        *dst++ = kAlphabet[(v >> 6) & 63];
        *dst++ = kAlphabet[v & 63];
    }
    if (n - i == 1) {
        const unsigned v = src[i] << 16;
        *dst++ = kAlphabet[(v >> 18) & 63];
        *dst++ = kAlphabet[(v >> 12) & 63];
        *dst++ = '=';
        *dst++ = '=';
    } else if (n - i == 2) {
        const unsigned v = (src[i] << 16) | (src[i + 1] << 8);
        *dst++ = kAlphabet[(v >> 18) & 63];
        *dst++ = kAlphabet[(v >> 12) & 63];
        *dst++ = kAlphabet[(v >> 6) & 63];
        *dst++ = '=';
    }
    return out;
}

QByteArray DecodeBase64(const QByteArray &text)
{
    const auto &table = decodeTable();
    QByteArray out(text.size() / 4 * 3 + 3, Qt::Uninitialized);
    char *dst = out.data();
    const auto *p = reinterpret_cast<const unsigned char *>(text.constData());
    const auto *const end = p + text.size();
    unsigned group = 0;
    int symbols = 0;
    while (p != end) {
        // Stored values are one unbroken line: between groups, whole groups
        // of four symbols go straight through until one holds a byte that
        // needs the careful reading below.
        if (symbols == 0) {
            for (; end - p >= 4; p += 4) {
                const unsigned a = table[p[0]], b = table[p[1]], c = table[p[2]], d = table[p[3]];
                if ((a | b | c | d) & kNotSymbol)
                    break;
                const unsigned v = (a << 18) | (b << 12) | (c << 6) | d;
                *dst++ = static_cast<char>(v >> 16);
                *dst++ = static_cast<char>(v >> 8);
                *dst++ = static_cast<char>(v);
            }
            if (p == end)
                break;
        }
        const unsigned char c = *p++;
        const unsigned value = table[c];
        if (value & kNotSymbol) {
            if (c == '=')
                break;
            continue;
        }
        group = (group << 6) | value;
        if (++symbols == 4) {
            *dst++ = static_cast<char>(group >> 16);
            *dst++ = static_cast<char>(group >> 8);
            *dst++ = static_cast<char>(group);
            group = 0;
            symbols = 0;
        }
    }
    if (symbols == 2) {
        *dst++ = static_cast<char>(group >> 4);
    } else if (symbols == 3) {
        *dst++ = static_cast<char>(group >> 10);
        *dst++ = static_cast<char>(group >> 2);
    }
    out.truncate(dst - out.constData());
    return out;
}
