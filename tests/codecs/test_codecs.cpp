/*
 * Tests the text codecs of the document library. The code page 1250 converter is checked against
 * iconv and by its own round trip. Line breaks are normalised to CR LF. A lenient Base64 coder is
 * checked against fixed cases, random data and a bit-stream reference decoder defined here. A
 * CRC-32 register is compared with zlib. The two Base64 agreement tests feed the same text to
 * DecodeBase64 and referenceDecode and compare the results byte for byte.
 */
#include "document/Cp1250.h"
#include "document/Crc.h"
#include "document/LineBreaks.h"
#include "document/base64.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <zlib.h>

#include <algorithm>
#include <random>

TEST(Cp1250, EveryByteSurvivesRoundTrip)
{
    QByteArray all;
    // All 256 byte values in order. Each must map to exactly one UTF-16 unit and back, the
    // unassigned bytes included, so the code page loses nothing in either direction.
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = Cp1250::toUnicode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Cp1250::fromUnicode(text), all);
    EXPECT_TRUE(Cp1250::canEncode(text));
}

TEST(Cp1250, AssignedBytesMatchIconv)
{
    // iconv is the independent reference for the code page; a failed open returns (iconv_t)-1,
    // which stops the test.
    iconv_t cd = iconv_open("UTF-16LE", "CP1250");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    int assigned = 0;
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        char16_t out[4] = {};
        char *inPtr = &in;
        char *outPtr = reinterpret_cast<char *>(out);
        size_t inLeft = 1, outLeft = sizeof out;
        // Resets the converter's shift state before each single byte, so a failure on the previous
        // byte cannot affect this one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // iconv returns (size_t)-1 for a byte it cannot convert; only converted bytes are
        // compared, and out[0] holds the one UTF-16LE unit written.
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
            continue; // one of the unassigned bytes
        ++assigned;
        EXPECT_EQ(Cp1250::toUnicode(QByteArray(1, in)).at(0).unicode(), out[0]) << "byte " << b;
    }
    iconv_close(cd);
    // 256 bytes less five unassigned ones, the five the next test lists.
    EXPECT_EQ(assigned, 251);
}

TEST(Cp1250, UnassignedBytesMapToC1Controls)
{
    // Each unassigned byte decodes to the code point equal to its own value, which is also why the
    // full round trip above keeps them.
    for (int b : {0x81, 0x83, 0x88, 0x90, 0x98})
        EXPECT_EQ(Cp1250::toUnicode(QByteArray(1, static_cast<char>(b))).at(0).unicode(), b);
}

TEST(Cp1250, ForeignCharactersAreNotEncodable)
{
    const QString text = QStringLiteral("a€ł") + QChar(0x0416) + QChar(0x00E6);
    EXPECT_FALSE(Cp1250::canEncode(text));
    QString removed;
    EXPECT_EQ(Cp1250::removeUnencodable(text, &removed), QStringLiteral("a€ł"));
    EXPECT_EQ(removed, QString(QChar(0x0416)) + QChar(0x00E6));
    // fromUnicode carries on past characters it cannot encode and writes one '?' for each of them.
    EXPECT_EQ(Cp1250::fromUnicode(text), QByteArray("a\x80\xb3??"));
}

TEST(Cp1250, RemoveUnencodableLeavesOutWholeCharacters)
{
    const QString grin = QStringLiteral("😀");
    const QString beam = QStringLiteral("😁"); // the same high surrogate as grin
    const QChar loneHigh = grin.at(0);
    const QChar loneLow = grin.at(1);
    // position is the caret before removal; movedTo is where it must end up once the removed code
    // units before it are taken out.
    struct Case
    {
        QString text;
        QString kept;
        QString removed;
        int position; // given
        int movedTo;  // expected
    };
    // Removal works on whole characters: a surrogate pair counts as one, and so does a lone
    // surrogate. removed lists each distinct character once, in order of first appearance, as grin
    // + beam + grin shows. The caret moves back by the units removed before it, so "a😀b" at 3 goes
    // to 1, and a caret inside a removed pair goes to the pair's start. In the last case the six
    // units before 12 (a pair, two characters, a pair) bring it to 6.
    const Case cases[] = {
        {QString(), QString(), QString(), 0, 0},
        {QStringLiteral("Zażółć gęślą jaźń"), QStringLiteral("Zażółć gęślą jaźń"), QString(), 6, 6},
        {QStringLiteral("€ 100, „cytat” – ok"), QStringLiteral("€ 100, „cytat” – ok"), QString(), 3, 3},
        {QString(QChar(0x81)) + QChar(0x98), QString(QChar(0x81)) + QChar(0x98), QString(), 1, 1},
        {QStringLiteral("a") + grin + QStringLiteral("b"), QStringLiteral("ab"), grin, 3, 1},
        {QStringLiteral("a") + grin + QStringLiteral("b"), QStringLiteral("ab"), grin, 2, 1}, // caret inside the pair
        {grin + beam + grin, QString(), grin + beam, 6, 0},
        {QStringLiteral("a") + loneHigh + QStringLiteral("b"), QStringLiteral("ab"), QString(loneHigh), 3, 2},
        {QStringLiteral("ab") + loneLow, QStringLiteral("ab"), QString(loneLow), 3, 2},
        {QStringLiteral("ab") + loneHigh, QStringLiteral("ab"), QString(loneHigh), 1, 1},
        {QStringLiteral("漢字ok"), QStringLiteral("ok"), QStringLiteral("漢字"), 4, 2},
        // A lone surrogate after the pair it could be half of is a character of its own.
        {QStringLiteral("Łódź ") + grin + QStringLiteral("→漢") + grin + QStringLiteral("€→") + loneHigh
             + QStringLiteral("!"),
         QStringLiteral("Łódź €!"), grin + QStringLiteral("→漢") + loneHigh, 12, 6},
    };
    for (const Case &c : cases) {
        // Seeded with a stale value so the check shows that removed is overwritten, not appended
        // to.
        QString removed = QStringLiteral("stale");
        int position = c.position;
        EXPECT_EQ(Cp1250::removeUnencodable(c.text, &removed, &position), c.kept) << qPrintable(c.text);
        EXPECT_EQ(removed, c.removed) << qPrintable(c.text);
        EXPECT_EQ(position, c.movedTo) << qPrintable(c.text);
        // Whatever is kept must then pass canEncode.
        EXPECT_TRUE(Cp1250::canEncode(c.kept));
    }
}

// Every form a line break takes in a text (CR LF, a lone CR or LF, the line
// and paragraph separators of an editor's document) is stored as CR LF, and
// the measure of a value's stored length counts exactly what is stored.
TEST(LineBreaks, StoredLengthIsTheLengthOfWhatIsStored)
{
    const struct
    {
        QString text;
        QString stored;
    } cases[] = {
        {QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb")},
        {QStringLiteral("a\nb\rc"), QStringLiteral("a\r\nb\r\nc")},
        {QStringLiteral("\r\r\n\n"), QStringLiteral("\r\n\r\n\r\n")},
        {QStringLiteral("a\u2028b\u2029c"), QStringLiteral("a\r\nb\r\nc")},
        {QStringLiteral("\u2028\r"), QStringLiteral("\r\n\r\n")},
        {QStringLiteral("Zażółć"), QStringLiteral("Zażółć")},
        {QString(), QString()},
    };
    // "a\nb\rc" has 5 units but stores as 7, since each lone LF or CR grows to CR LF. "\r\r\n\n"
    // reads as a lone CR, then CR LF, then a lone LF, giving three CR LF.
    for (const auto &c : cases) {
        EXPECT_EQ(ToCrLf(c.text), c.stored);
        EXPECT_EQ(StoredLength(c.text), c.stored.size());
    }
}

TEST(Base64, PolishTextInCodePage1250)
{
    // Base64 is applied to the code page bytes, so this pair checks both codecs together.
    EXPECT_EQ(EncodeBase64(Cp1250::fromUnicode(QStringLiteral("Zażółć"))), QByteArray("WmG/87Pm"));
    EXPECT_EQ(Cp1250::toUnicode(DecodeBase64("WmG/87Pm")), QStringLiteral("Zażółć"));
}

TEST(Base64, Encode)
{
    // Output is padded with '=' to a whole group of four: one byte gives two symbols and "==", two
    // bytes give three symbols and "=".
    const std::pair<const char *, const char *> cases[] = {
        {"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"abcd", "YWJjZA=="},
    };
    for (auto [plain, encoded] : cases)
        EXPECT_EQ(EncodeBase64(plain), QByteArray(encoded)) << plain;
}

TEST(Base64, LenientDecode)
{
    // Decoding never fails. "=" stops reading even at the start, a trailing symbol with only six
    // bits ("Y") adds nothing, and missing padding is tolerated.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"", ""},
        {"YWJj", "abc"},
        {"YW Jj", "abc"},
        {"YW\r\nJj", "abc"},
        {"YWJj=xyz", "abc"},
        {"YQ", "a"},
        {"YQ==", "a"},
        {"YWI", "ab"},
        {"Y", ""},
        {" \r\n ", ""},
        {"=YWJj", ""},
        {"*WJj", DecodeBase64("AWJj")},   // a foreign character counts as "A"
        {"\tWJj", DecodeBase64("AWJj")},  // tabs are not skipped
    };
    for (const auto &[encoded, plain] : cases)
        EXPECT_EQ(DecodeBase64(encoded), plain) << encoded.constData();
}

TEST(Base64, AnyBytesDecodeWithoutFault)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        // Up to 63 arbitrary bytes, most of them no Base64 symbol at all.
        QByteArray junk(rng() % 64, Qt::Uninitialized);
        for (char &c : junk)
            c = static_cast<char>(rng());
        const QByteArray out = DecodeBase64(junk);
        // n characters carry at most 6n bits, which is 3 bytes per full group of four and at most
        // 2 for a remainder of three. For example, 7 characters give at most 5 bytes.
        EXPECT_LE(out.size(), junk.size() / 4 * 3 + 2);
    }
    QByteArray high;
    for (int b = 0x80; b < 0x100; ++b)
        high.append(static_cast<char>(b));
    // None of the 128 high bytes is skipped or ends the text, and each counts as "A", so 128 × 6 =
    // 768 zero bits make 96 zero bytes.
    EXPECT_EQ(DecodeBase64(high), QByteArray(96, '\0'));
}

TEST(Base64, RandomRoundTrip)
{
    std::mt19937 rng(11);
    for (int n = 0; n < 100; ++n) {
        QByteArray data(n, Qt::Uninitialized);
        for (char &c : data)
            c = static_cast<char>(rng());
        const QByteArray enc = EncodeBase64(data);
        // Four symbols per started group of three bytes; for example, n = 4 gives (4 + 2) / 3 * 4
        // = 8.
        EXPECT_EQ(enc.size(), (n + 2) / 3 * 4);
        EXPECT_EQ(DecodeBase64(enc), data);
    }
}

// The decoder's rules read as a bit stream, one character at a time: blanks,
// CR and LF skipped, "=" ends the text, a foreign byte is "A", and six bits
// left over at the end are dropped.
QByteArray referenceDecode(const QByteArray &text)
{
    static const QByteArray alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QByteArray out;
    // bits holds fewer than eight pending bits plus one new symbol, so it never needs more than 14
    // bits.
    unsigned bits = 0;
    int bitCount = 0;
    for (const char c : text) {
        if (c == ' ' || c == '\r' || c == '\n')
            continue;
        if (c == '=')
            break;
        // indexOf gives -1 for a byte outside the alphabet; clamping that to 0 makes the byte
        // count as "A".
        bits = (bits << 6) | static_cast<unsigned>(std::max<qsizetype>(alphabet.indexOf(c), 0));
        bitCount += 6;
        // A byte is written once eight bits are pending. For "YQ", Y gives 24 with 6 bits, and Q
        // makes (24 << 6) | 16 = 1552 with 12 bits. The top eight bits give 1552 >> 4 = 97, "a",
        // and four bits stay pending.
        if (bitCount >= 8) {
            bitCount -= 8;
            out.append(static_cast<char>(bits >> bitCount));
            // Keeps only the bits not yet written, so bits stays small however long the text is.
            bits &= (1u << bitCount) - 1;
        }
    }
    return out;
}

TEST(Base64, DecoderAgreesWithReferenceOnOddText)
{
    // Every odd byte at every place of a clean text, so that each place in a
    // group of four and each group boundary meets each kind of byte.
    const QByteArray clean = "WmG/87PmYWJjZGVmZ2hp";
    // Bytes the decoder treats specially: blanks and line ends it skips, the "=" terminator, and
    // bytes outside the alphabet that count as "A".
    const char odd[] = {' ', '\r', '\n', '=', '\t', '\0', '*', '-', '_', '\x80', '\xff'};
    for (const char c : odd) {
        const QByteArray once(1, c);
        for (qsizetype at = 0; at <= clean.size(); ++at) {
            // Each odd byte is inserted once, twice, or around a real symbol, so the extra "Q" can
            // complete a group or shift the ones after it.
            for (const QByteArray &inserted : {once, once + once, once + "Q" + once}) {
                const QByteArray text = clean.left(at) + inserted + clean.mid(at);
                EXPECT_EQ(DecodeBase64(text), referenceDecode(text)) << text.toPercentEncoding().constData();
            }
        }
    }
    // Truncated groups after a long clean run, with and without a line end.
    for (qsizetype cut = clean.size() - 4; cut <= clean.size(); ++cut) {
        for (const QByteArray &tail : {QByteArray(), QByteArray("\r\n"), QByteArray(" ")}) {
            // Seven whole copies (140 characters), then cut characters of the eighth. cut runs
            // from 16 to 20, leaving 0 to 3 symbols of a final group.
            const QByteArray text = clean.repeated(8).left(8 * clean.size() - clean.size() + cut) + tail;
            EXPECT_EQ(DecodeBase64(text), referenceDecode(text)) << text.constData();
        }
    }
}

TEST(Base64, DecoderAgreesWithReferenceOnRandomText)
{
    // Mostly symbols, so that runs of whole groups occur, with every kind of
    // odd byte mixed in.
    const QByteArray symbols = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // The length is given explicitly because the literal holds a NUL.
    const QByteArray oddBytes(" \r\n=\t\0*\x80\xff", 9);
    std::mt19937 rng(5);
    for (int round = 0; round < 3000; ++round) {
        // Each byte is odd with a chance between 1 in 2 and 1 in 61, so the density of odd bytes
        // varies across rounds.
        const int oddOneIn = 2 + static_cast<int>(rng() % 60);
        QByteArray text(rng() % 160, Qt::Uninitialized);
        for (char &c : text)
            c = rng() % oddOneIn == 0 ? oddBytes[rng() % oddBytes.size()] : symbols[rng() % symbols.size()];
        // ASSERT stops at the first mismatch rather than reporting thousands of rounds.
        ASSERT_EQ(DecodeBase64(text), referenceDecode(text)) << text.toPercentEncoding().constData();
    }
}

TEST(Crc, RegisterWithoutFinalInversion)
{
    uint32_t crc = 0;
    // CrcInit overwrites the register with all ones, whatever it held.
    CrcInit(crc);
    EXPECT_EQ(crc, 0xFFFFFFFFu);
    // A zero or negative length leaves the register unchanged.
    CrcUpdate("abc", 0, crc);
    CrcUpdate("abc", -3, crc);
    EXPECT_EQ(crc, 0xFFFFFFFFu);
    CrcUpdate("abc", 3, crc);
    EXPECT_EQ(crc, 0xCADBBE3Du);
}

TEST(Crc, EqualsInverseOfZlibOnRandomBuffers)
{
    std::mt19937 rng(3);
    for (int round = 0; round < 50; ++round) {
        std::vector<unsigned char> buf(rng() % 5000);
        for (auto &b : buf)
            b = static_cast<unsigned char>(rng());
        uint32_t ours = 0;
        CrcInit(ours);
        // Folding in two pieces must equal one pass.
        const size_t half = buf.size() / 2;
        CrcUpdate(buf.data(), static_cast<long long>(half), ours);
        CrcUpdate(buf.data() + half, static_cast<long long>(buf.size() - half), ours);
        const uLong theirs = crc32(0L, buf.data(), static_cast<uInt>(buf.size()));
        // The register gets no final inversion, so it equals the bitwise complement of zlib's
        // finished crc32.
        EXPECT_EQ(ours, static_cast<uint32_t>(~theirs));
    }
}
