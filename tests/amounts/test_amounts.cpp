#include "document/Errors.h"
#include "document/Formats.h"
#include "document/functions.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

TEST(Amounts, Reading)
{
    const std::pair<const char *, std::optional<double>> cases[] = {
        {"1 234,50 zł", 1234.5},
        {"1234,50zł", 1234.5},
        {"1 234,50 PLN", 1234.5},
        {"1234,5", 1234.5},
        {"1\xC2\xA0" "234,50 ZŁ", std::nullopt}, // "Ł" is no A-Z letter: the currency is compared as typed
        {"1\xC2\xA0" "234,50 zŁ", std::nullopt},
        {"1\xC2\xA0" "234,50 zł", 1234.5},       // non-breaking space
        {"-5 zł", -5.0},
        {"+5", 5.0},
        {"1,5e3", 1500.0},
        {",5", 0.5},
        {"5,", 5.0},
        {"100 pln", 100.0},
        {"1.234,50", std::nullopt},
        {"100 zł PLN", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e999", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"zł", std::nullopt},
        {"1,2,3", std::nullopt},
        {"\xD9\xA3", std::nullopt}, // an Arabic-Indic digit is no digit here
    };
    for (const auto &[text, expected] : cases) {
        const QString t = QString::fromUtf8(text);
        double v = -1;
        EXPECT_EQ(TryStrToCash(t, v), expected.has_value()) << text;
        if (expected) {
            EXPECT_DOUBLE_EQ(v, *expected) << text;
            EXPECT_DOUBLE_EQ(StrToCash(t), *expected) << text;
            EXPECT_DOUBLE_EQ(StrToCashStrict(t), *expected) << text;
        } else {
            EXPECT_EQ(StrToCash(t), 0.0) << text;
            EXPECT_THROW(StrToCashStrict(t), EConvertError) << text;
        }
    }
}

TEST(Amounts, ExactHundredths)
{
    const std::pair<const char *, std::optional<qint64>> cases[] = {
        {"48 585,60 zł", 4858560}, {"0,005", 1}, {"-0,005", -1}, {"0,0049", 0}, {"1,005", 101},
        {"12", 1200}, {"1,5e2", 15000}, {"0", 0}, {"abc", std::nullopt},
    };
    for (const auto &[text, expected] : cases) {
        qint64 v = -1;
        EXPECT_EQ(TryStrToCashHundredths(QString::fromUtf8(text), v), expected.has_value()) << text;
        if (expected) {
            EXPECT_EQ(v, *expected) << text;
        }
    }
}

TEST(Amounts, Percentages)
{
    double v = 0;
    EXPECT_TRUE(TryStrToPercent(QStringLiteral("12,5 %"), v));
    EXPECT_DOUBLE_EQ(v, 12.5);
    EXPECT_DOUBLE_EQ(StrToPercent(QStringLiteral("50%")), 50.0);
    EXPECT_FALSE(TryStrToPercent(QStringLiteral("50 zł"), v));
    EXPECT_THROW(StrToPercent(QStringLiteral("%")), EConvertError);
}

TEST(Amounts, FormattingIgnoresTheMachineLocale)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(FormatCash(1234.5), QStringLiteral("1 234,50 zł"));
    EXPECT_EQ(FormatCash(-1234567.891), QStringLiteral("-1 234 567,89 zł"));
    EXPECT_EQ(FormatCash(2.675), QStringLiteral("2,68 zł"));
    EXPECT_EQ(FormatCash(0), QStringLiteral("0,00 zł"));
    EXPECT_EQ(FormatCashHundredths(485856), QStringLiteral("4 858,56 zł"));
    EXPECT_EQ(FormatCashHundredths(-5), QStringLiteral("-0,05 zł"));
    EXPECT_EQ(FormatPercent(12.5), QStringLiteral("12,5 %"));
    EXPECT_EQ(FormatPercent(10), QStringLiteral("10 %"));
    EXPECT_EQ(FormatPercent(1234.567), QStringLiteral("1 234,57 %"));
    EXPECT_EQ(FormatDate(QDate(2009, 12, 6)), QStringLiteral("2009-12-06"));
}

TEST(Amounts, Dates)
{
    QDate d;
    EXPECT_TRUE(TryStrToDate(QStringLiteral("2009-12-16"), d));
    EXPECT_EQ(d, QDate(2009, 12, 16));
    for (const char *bad : {"2009-02-30", "2009/12/16", "16-12", "2009-12-16-1", "2009-1a-01", "", "--"})
        EXPECT_FALSE(TryStrToDate(QString::fromUtf8(bad), d)) << bad;
}

TEST(CharHelpers, All)
{
    EXPECT_TRUE(IsDigit(QLatin1Char('0')));
    EXPECT_FALSE(IsDigit(QChar(0x0663)));
    EXPECT_TRUE(ConsistsOf(QString(), QStringLiteral("abc")));
    EXPECT_FALSE(ConsistsOf(QStringLiteral("abd"), QStringLiteral("abc")));
    EXPECT_EQ(CharAt(QStringLiteral("abc"), 1), QLatin1Char('a'));
    EXPECT_EQ(CharAt(QStringLiteral("abc"), 0), QChar(0));
    EXPECT_EQ(CharAt(QStringLiteral("abc"), 4), QChar(0));
    EXPECT_EQ(CharDigitToValue(QLatin1Char('7')), 7);
    try {
        CharDigitToValue(QLatin1Char('x'));
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("CharDigitToValue() >> invalid char!"));
    }
    EXPECT_EQ(FilterChars(QStringLiteral("12-34 a5"), DigitChars), QStringLiteral("12345"));
    EXPECT_EQ(JoinStrings(QStringLiteral(", "), {}), QString());
    EXPECT_EQ(JoinStrings(QStringLiteral(", "), {"a", "b"}), QStringLiteral("a, b"));
}

TEST(Identifiers, Checks)
{
    struct Case
    {
        bool (*check)(const QString &);
        const char *text;
        bool valid;
    };
    const Case cases[] = {
        {IsValidNIP, "123-456-32-18", true},
        {IsValidNIP, "1234563218", true},
        {IsValidNIP, "123 456 32 18", true},
        {IsValidNIP, "1234563219", false},
        {IsValidNIP, "123456321A", false},
        {IsValidNIP, "123-456-32-1", false},
        {IsValidNIP, "0000000010", false}, // S = 7, d10 = 0
        {IsValidNIP, "1000000000", false}, // S = 6, d10 = 0
        {IsValidNIP, "1000000006", true},
        {IsValidNIP, "2000000001", true},  // S = 12, remainder 1
        {IsValidNIP, "9000000000", false}, // S = 54, remainder 10: never valid
        {IsValidREGON, "123456785", true},
        {IsValidREGON, "123-456-785", true},
        {IsValidREGON, "123456786", false},
        {IsValidREGON, "12345678", false},
        {IsValidREGON, "1234567", false},
        {IsValidREGON, "1234562", true},     // S = 112, 112 mod 11 = 2
        {IsValidREGON, "1234560", false},
        {IsValidREGON, "12345678512347", true},
        {IsValidREGON, "12345678612347", false}, // 9th and 14th check digits both wrong
        // The 14th check digit alone is right (weighted sum 266, 266 mod 11 = 2), but
        // the 9th is not the prefix's check digit (192 mod 11 = 5, not 6).
        {IsValidREGON, "12345678612342", false},
        {IsValidKRS, "000 000 00 00", true},
        {IsValidKRS, "0000123456", true},
        {IsValidKRS, "000-000-00-00", false},
        {IsValidKRS, "0010000000", false},
        {IsValidKRS, "000000000", false},
        {IsValidIBAN, "PL61 1090 1014 0000 0712 1981 2874", true},
        {IsValidIBAN, "61109010140000071219812874", true},
        {IsValidIBAN, "6110 9010 1400 0007 1219 8128 74", true},
        {IsValidIBAN, "pl61 1090 1014 0000 0712 1981 2874", false},
        {IsValidIBAN, "PL61 1090 1014 0000 0712 1981 2875", false},
        {IsValidIBAN, "PL61 1090 1014 0000 0712 1981 287", false},
        {IsValidIBAN, "DE61 1090 1014 0000 0712 1981 2874", false},
        {IsValidTalmoNo, "12A3456B7", true},
        {IsValidTalmoNo, "12a3456B7", false},
        {IsValidTalmoNo, "12A3456B", false},
        {IsValidTalmoNo, "123456789", false},
        {IsValidTalmoNo, "12Ą3456B7", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.check(QString::fromUtf8(c.text)), c.valid) << c.text;
}

TEST(Identifiers, FormatIBAN)
{
    EXPECT_EQ(FormatIBAN(QStringLiteral("61109010140000071219812874")),
              QStringLiteral("PL61 1090 1014 0000 0712 1981 2874"));
    EXPECT_EQ(FormatIBAN(QStringLiteral("PL 6110 90101400000712 19812874")),
              QStringLiteral("PL61 1090 1014 0000 0712 1981 2874"));
    EXPECT_EQ(FormatIBAN(QStringLiteral("DE89370400440532013000")), QStringLiteral("DE89 3704 0044 0532 0130 00"));
    EXPECT_EQ(FormatIBAN(QString()), QString());
}
