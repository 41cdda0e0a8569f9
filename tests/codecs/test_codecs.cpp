#include "document/Cp1250.h"
#include "document/Crc.h"
#include "document/base64.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <zlib.h>

#include <random>

TEST(Cp1250, EveryByteSurvivesRoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = Cp1250::toUnicode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Cp1250::fromUnicode(text), all);
    EXPECT_TRUE(Cp1250::canEncode(text));
}

TEST(Cp1250, AssignedBytesMatchIconv)
{
    iconv_t cd = iconv_open("UTF-16LE", "CP1250");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    int assigned = 0;
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        char16_t out[4] = {};
        char *inPtr = &in;
        char *outPtr = reinterpret_cast<char *>(out);
        size_t inLeft = 1, outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
            continue; // one of the unassigned bytes
        ++assigned;
        EXPECT_EQ(Cp1250::toUnicode(QByteArray(1, in)).at(0).unicode(), out[0]) << "byte " << b;
    }
    iconv_close(cd);
    EXPECT_EQ(assigned, 251);
}

TEST(Cp1250, UnassignedBytesMapToC1Controls)
{
    for (int b : {0x81, 0x83, 0x88, 0x90, 0x98})
        EXPECT_EQ(Cp1250::toUnicode(QByteArray(1, static_cast<char>(b))).at(0).unicode(), b);
}

TEST(Cp1250, ForeignCharactersAreNotEncodable)
{
    const QString text = QStringLiteral("a€ł") + QChar(0x0416) + QChar(0x00E6);
    EXPECT_FALSE(Cp1250::canEncode(text));
    EXPECT_EQ(Cp1250::unencodableChars(text), QString(QChar(0x0416)) + QChar(0x00E6));
    EXPECT_EQ(Cp1250::fromUnicode(text), QByteArray("a\x80\xb3??"));
}

TEST(Base64, PolishTextInCodePage1250)
{
    EXPECT_EQ(EncodeBase64(Cp1250::fromUnicode(QStringLiteral("Zażółć"))), QByteArray("WmG/87Pm"));
    EXPECT_EQ(Cp1250::toUnicode(DecodeBase64("WmG/87Pm")), QStringLiteral("Zażółć"));
}

TEST(Base64, Encode)
{
    const std::pair<const char *, const char *> cases[] = {
        {"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"abcd", "YWJjZA=="},
    };
    for (auto [plain, encoded] : cases)
        EXPECT_EQ(EncodeBase64(plain), QByteArray(encoded)) << plain;
}

TEST(Base64, LenientDecode)
{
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
        QByteArray junk(rng() % 64, Qt::Uninitialized);
        for (char &c : junk)
            c = static_cast<char>(rng());
        const QByteArray out = DecodeBase64(junk);
        EXPECT_LE(out.size(), junk.size() / 4 * 3 + 2);
    }
    QByteArray high;
    for (int b = 0x80; b < 0x100; ++b)
        high.append(static_cast<char>(b));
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
        EXPECT_EQ(enc.size(), (n + 2) / 3 * 4);
        EXPECT_EQ(DecodeBase64(enc), data);
    }
}

TEST(Crc, RegisterWithoutFinalInversion)
{
    uint32_t crc = 0;
    CrcInit(crc);
    EXPECT_EQ(crc, 0xFFFFFFFFu);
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
        EXPECT_EQ(ours, static_cast<uint32_t>(~theirs));
    }
}
