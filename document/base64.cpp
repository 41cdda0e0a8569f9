#include "document/base64.h"

#include <array>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 256 entries, indexed by the unsigned byte: a byte outside the alphabet
// decodes as 0, the value of "A".
const std::array<unsigned char, 256> &decodeTable()
{
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int i = 0; i < 64; ++i)
            t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<unsigned char>(i);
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
    unsigned group = 0;
    int symbols = 0;
    for (const char c : text) {
        if (c == '\n' || c == '\r' || c == ' ')
            continue;
        if (c == '=')
            break;
        group = (group << 6) | table[static_cast<unsigned char>(c)];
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
