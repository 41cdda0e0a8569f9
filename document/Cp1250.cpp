#include "document/Cp1250.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>

namespace {

const char16_t kHighHalf[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Reverse table over the whole Basic Multilingual Plane would be 64 KiB;
// the characters above 0x7F lie in a few small ranges, so a sorted search
// over 128 entries is cheap and compact.
struct Reverse
{
    std::array<std::pair<char16_t, unsigned char>, 128> entries{};
    Reverse()
    {
        for (int i = 0; i < 128; ++i)
            entries[i] = {kHighHalf[i], static_cast<unsigned char>(0x80 + i)};
        std::sort(entries.begin(), entries.end());
    }
    int lookup(char16_t ch) const
    {
        auto it = std::lower_bound(entries.begin(), entries.end(), std::make_pair(ch, static_cast<unsigned char>(0)));
        if (it != entries.end() && it->first == ch)
            return it->second;
        return -1;
    }
};

const Reverse &reverse()
{
    static const Reverse r;
    return r;
}

int encodeChar(char16_t ch)
{
    if (ch < 0x80)
        return ch;
    return reverse().lookup(ch);
}

} // namespace

namespace Cp1250 {

QString toUnicode(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        dst[i] = QChar(b < 0x80 ? char16_t(b) : kHighHalf[b - 0x80]);
    }
    return out;
}

QByteArray fromUnicode(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char *dst = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = encodeChar(text[i].unicode());
        dst[i] = static_cast<char>(b < 0 ? '?' : b);
    }
    return out;
}

bool canEncode(QChar ch)
{
    return encodeChar(ch.unicode()) >= 0;
}

bool canEncode(const QString &text)
{
    for (QChar ch : text)
        if (!canEncode(ch))
            return false;
    return true;
}

QString removeUnencodable(const QString &text, QString *removed, int *position)
{
    if (canEncode(text)) { // what nearly every keystroke brings
        if (removed)
            removed->clear();
        return text;
    }
    QString kept;
    kept.reserve(text.size());
    QString left;
    // A set: a paste of thousands of different characters (a Chinese text)
    // would otherwise compare each with all listed before it.
    QSet<char32_t> leftCodes;
    int keptBeforePosition = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (canEncode(ch)) {
            kept += ch;
            if (position && i < *position)
                ++keptBeforePosition;
            continue;
        }
        const bool pair = ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        // Compared by code point: a lone surrogate must not pass for half of a
        // pair already listed.
        const char32_t code = pair ? QChar::surrogateToUcs4(ch, text.at(i + 1)) : ch.unicode();
        if (!leftCodes.contains(code)) {
            leftCodes.insert(code);
            left += text.mid(i, pair ? 2 : 1);
        }
        if (pair)
            ++i;
    }
    if (removed)
        *removed = left;
    if (position)
        *position = keptBeforePosition;
    return kept;
}

} // namespace Cp1250

namespace {

std::function<bool(char32_t)> &characterDrawnTest()
{
    static std::function<bool(char32_t)> test;
    return test;
}

} // namespace

void SetCharacterDrawnTest(std::function<bool(char32_t)> drawn)
{
    characterDrawnTest() = std::move(drawn);
}

QString Cp1250CharacterList(const QString &chars, const std::function<bool(char32_t)> &drawnGiven)
{
    // Each character also by its code: the font may have no picture for it
    // (an emoji, a Chinese character) and would show an empty box; a long
    // list names the first few and counts the rest. A character without a
    // picture in the window's fonts, or with no picture of its own (a
    // direction mark, which would turn the rest of the text around, a
    // combining accent, a line separator) is named by its code alone.
    const std::function<bool(char32_t)> &drawn = drawnGiven ? drawnGiven : characterDrawnTest();
    const auto shown = [&drawn](char32_t code) {
        return (QChar::isLetterOrNumber(code) || QChar::isPunct(code) || QChar::isSymbol(code))
               && (!drawn || drawn(code));
    };
    const int kNamed = 8;
    QStringList named;
    int count = 0;
    for (qsizetype i = 0; i < chars.size(); ++i, ++count) {
        const bool pair = chars.at(i).isHighSurrogate() && i + 1 < chars.size() && chars.at(i + 1).isLowSurrogate();
        const QString ch = chars.mid(i, pair ? 2 : 1);
        if (pair)
            ++i;
        if (count < kNamed) {
            const char32_t code = pair ? QChar::surrogateToUcs4(ch.at(0), ch.at(1)) : ch.at(0).unicode();
            const QString hex = QString::number(quint32(code), 16).toUpper().rightJustified(4, QLatin1Char('0'));
            named << (shown(code) ? QStringLiteral("%1 (U+%2)").arg(ch, hex) : QStringLiteral("U+%1").arg(hex));
        }
    }
    QString list = named.join(QStringLiteral(", "));
    if (count > kNamed)
        list += QStringLiteral(", … (łącznie: %1)").arg(count);
    return list;
}

QString Cp1250RefusedText(const QString &chars, const std::function<bool(char32_t)> &drawn)
{
    return QStringLiteral("Pominięto znaki, których nie można zapisać we wniosku: %1\r\n"
                          "We wniosku można używać liter alfabetu polskiego i łacińskiego, cyfr oraz typowych "
                          "znaków interpunkcyjnych.")
        .arg(Cp1250CharacterList(chars, drawn));
}
