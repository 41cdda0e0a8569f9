/*
 * Checks, against fixed tables of cases, how the document reads and formats money, percentages,
 * dates and identifiers. Amounts are read either as doubles or as whole hundredths in a qint64.
 * Each reader comes as a Try form that returns false, a throwing form that raises EConvertError
 * and, for hundredths, a lenient form that gives 0; the tables run every form on the same text so
 * that they must agree. Arithmetic on hundredths is checked for rounding half away from zero and
 * for stopping at the ends of the qint64 range instead of wrapping.
 */
#include "document/Errors.h"
#include "document/Formats.h"
#include "document/functions.h"
#include "document/Money.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

TEST(Amounts, Reading)
{
    // Each case pairs a text with the double it reads as, or with nullopt when every reader must
    // refuse it. As the cases show, the currency may be zł or PLN, with or without a space; pln is
    // accepted as well, and thousands are grouped by spaces, never by dots.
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
        // Seeding with -1 makes a successful read that leaves v unwritten fail the comparison,
        // since no expected value here is -1.
        double v = -1;
        EXPECT_EQ(TryStrToCash(t, v), expected.has_value()) << text;
        if (expected) {
            EXPECT_DOUBLE_EQ(v, *expected) << text;
            EXPECT_DOUBLE_EQ(StrToCash(t), *expected) << text;
            EXPECT_DOUBLE_EQ(StrToCashStrict(t), *expected) << text;
        } else {
            // For refused text the lenient reader gives 0 while the strict one throws.
            EXPECT_EQ(StrToCash(t), 0.0) << text;
            EXPECT_THROW(StrToCashStrict(t), EConvertError) << text;
        }
    }
}

TEST(Money, ReadingAmountsInGrosze)
{
    // Every reading at once: strict (with and without an exception) and the
    // lenient one that column totals use, where nothing readable counts 0.
    const std::pair<const char *, std::optional<qint64>> cases[] = {
        {"48 585,60 zł", 4858560},
        {"1 234 567,89", 123456789},
        {"1\xC2\xA0" "234,50 zł", 123450}, // non-breaking space
        {"1234,5zł", 123450},
        {"100 PLN", 10000},
        {"100 pln", 10000},
        {"-12,34 zł", -1234},
        {"+7", 700},
        {"0,005", 1},
        {"-0,005", -1},
        {"0,0049", 0},
        {"1,005", 101},
        {"2,675", 268}, // no binary fraction in between
        {"1,5e2", 15000},
        {"0", 0},
        {"9 999 999 999 999 999,99", 999999999999999999},
        {"99 999 999 999 999 999", std::nullopt}, // 17 digits of złoty: out of range
        {"1e20", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"zł", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1.234,50", std::nullopt},
        {"1,2,3", std::nullopt},
        {"100 zł PLN", std::nullopt},
        {"5 %", std::nullopt},
    };
    // Worked cases: 0,005 is half a grosz and rounds away from zero to 1, -0,005 to -1, and 0,0049
    // to 0. 2,675 gives 268 because its decimal digits are rounded as written. The largest value
    // accepted has 18 digits of grosze.
    for (const auto &[text, expected] : cases) {
        const QString t = QString::fromUtf8(text);
        qint64 v = -1;
        EXPECT_EQ(TryStrToCashHundredths(t, v), expected.has_value()) << text;
        // With value_or(0), refused text expects the lenient 0 too, so totals over blanks and
        // typing errors are checked here at once.
        EXPECT_EQ(CashHundredthsOrZero(t), expected.value_or(0)) << text;
        if (expected) {
            EXPECT_EQ(v, *expected) << text;
            EXPECT_EQ(StrToCashHundredths(t), *expected) << text;
        } else {
            EXPECT_THROW(StrToCashHundredths(t), EConvertError) << text;
        }
    }
}

TEST(Money, ReadingAndFormattingPercentages)
{
    // Percentages are read into hundredths of a percent, with or without a % sign and a space
    // before it; -0,125 is -12,5 hundredths and rounds away from zero to -13.
    const std::pair<const char *, std::optional<qint64>> reading[] = {
        {"10", 1000}, {"7,5", 750}, {"7,5 %", 750}, {"7,5%", 750}, {"-0,125", -13}, {"", std::nullopt},
        {"abc", std::nullopt}, {"7,5 zł", std::nullopt},
    };
    for (const auto &[text, expected] : reading) {
        const QString t = QString::fromUtf8(text);
        qint64 v = -1;
        EXPECT_EQ(TryStrToPercentHundredths(t, v), expected.has_value()) << text;
        if (expected) {
            EXPECT_EQ(v, *expected) << text;
            EXPECT_EQ(StrToPercentHundredths(t), *expected) << text;
        } else {
            EXPECT_THROW(StrToPercentHundredths(t), EConvertError) << text;
        }
    }
    // Formatting drops zero decimals (750 gives 7,5 %, 1000 gives 10 %) and groups thousands by
    // spaces.
    const std::pair<qint64, const char *> formatting[] = {
        {1000, "10 %"}, {750, "7,5 %"}, {1234, "12,34 %"}, {-5, "-0,05 %"}, {0, "0 %"}, {123456, "1 234,56 %"},
    };
    for (const auto &[hundredths, expected] : formatting)
        EXPECT_EQ(FormatPercentHundredths(hundredths), QString::fromUtf8(expected)) << expected;
    // The most negative qint64 must format in full, even though its negation does not fit in a
    // qint64.
    EXPECT_EQ(FormatCashHundredths(std::numeric_limits<qint64>::min()),
              QStringLiteral("-92 233 720 368 547 758,08 zł"));
}

TEST(Money, TotalsAreExact)
{
    // A thousand additions of 10 grosze give exactly 100,00 zł in hundredths, while the same sum
    // in doubles misses 100.0 because 0,10 has no exact binary value.
    qint64 total = 0;
    double inDoubles = 0;
    for (int i = 0; i < 1000; ++i) {
        EXPECT_TRUE(AddCash(total, CashHundredthsOrZero(QStringLiteral("0,10 zł"))));
        inDoubles += StrToCash(QStringLiteral("0,10 zł"));
    }
    EXPECT_EQ(FormatCashHundredths(total), QStringLiteral("100,00 zł"));
    EXPECT_NE(inDoubles, 100.0); // why the total is never kept in doubles

    // A column as typed: blanks and unreadable entries count nothing.
    QList<qint64> column;
    // Worked sum: 123450 + 0 + 0 + 50 - 3450 + 1200 + 0 = 121250; "12," reads as 12,00 and "1,2,"
    // counts nothing.
    for (const char *text : {"1 234,50 zł", "", "abc", "0,50", "-34,50 PLN", "12,", "1,2,"})
        column << CashHundredthsOrZero(QString::fromUtf8(text));
    EXPECT_EQ(SumCash(column), 121250);
    // An empty column sums to 0.
    EXPECT_EQ(SumCash({}), 0);
}

TEST(Money, TotalsStopAtTheEndsOfTheirRange)
{
    constexpr qint64 highest = std::numeric_limits<qint64>::max();
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    // largest is 999999999999999999 grosze; nine of them, 8999999999999999991, still fit under the
    // qint64 maximum, and a tenth does not.
    const qint64 largest = StrToCashHundredths(QStringLiteral("9 999 999 999 999 999,99"));
    qint64 total = 0;
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(AddCash(total, largest)) << i;
    // A failed AddCash leaves the total pinned at the end it reached instead of wrapping to a
    // negative value.
    EXPECT_FALSE(AddCash(total, largest));
    EXPECT_EQ(total, highest);
    EXPECT_FALSE(AddCash(total, -largest)); // what went past the end is lost: the total stays stopped
    EXPECT_EQ(total, highest);
    // A pinned total still counts as over 100 % of 1 000 000,00 zł.
    EXPECT_TRUE(ExceedsPercentLimit(total, 100000000, QStringLiteral("100")));

    // SumCash pins too: lowest + 5 - 10 goes below the range and stays at lowest even though 1000
    // follows, while highest - 5 + 4 - 10 never leaves the range and sums exactly.
    EXPECT_EQ(SumCash({lowest + 5, -10, 1000}), lowest);
    EXPECT_EQ(SumCash({highest - 5, 5}), highest);
    EXPECT_EQ(SumCash({highest - 5, 4, -10}), highest - 11);
}

TEST(Money, PercentOfAmountRoundsHalfAGroszAwayFromZero)
{
    struct Case
    {
        qint64 grosze;
        qint64 percent;
        qint64 expected;
    };
    // percent is in hundredths of a percent, so 1000 is 10 %: 4858560 * 1000 / 10000 = 485856, and
    // 5 * 1000 / 10000 is 0,5 gr, which rounds to 1. The sign of the result follows both signs,
    // and results past the qint64 range stop at its ends.
    const Case cases[] = {
        {4858560, 1000, 485856},
        {4858560, 750, 364392},
        {5, 1000, 1},    // 0,5 gr
        {-5, 1000, -1},
        {5, -1000, -1},
        {-5, -1000, 1},
        {15, 1000, 2},   // 1,5 gr
        {-15, 1000, -2},
        {4, 1000, 0},    // 0,4 gr
        {-4, 1000, 0},
        {1, 4999, 0},    // 0,4999 gr
        {-1, 5001, -1},  // 0,5001 gr
        {0, 1000, 0},
        {123456, 0, 0},
        {999999999999999999, 10000, 999999999999999999},
        {999999999999999999, 1000000, std::numeric_limits<qint64>::max()},
        {-999999999999999999, 1000000, std::numeric_limits<qint64>::min()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PercentOfAmount(c.grosze, c.percent), c.expected) << c.grosze << " * " << c.percent;
}

TEST(Money, ShareOfAmount)
{
    struct Case
    {
        qint64 part;
        qint64 whole;
        std::optional<qint64> expected;
    };
    // The share is part / whole in hundredths of a percent: 1/3 is 3333,33 and gives 3333, and 2/3
    // gives 6667. 1/20000 is exactly 0,5 and rounds away to 1, while 1/20001 falls under half and
    // gives 0.
    const Case cases[] = {
        {485856, 4858560, 1000}, {364392, 4858560, 750}, {1, 3, 3333},  {2, 3, 6667},     {-1, 3, -3333},
        {1, -3, -3333},          {1, 20000, 1},          {-1, 20000, -1}, {1, 20001, 0},  {0, 5, 0},
        {7, 7, 10000},           {1, 0, std::nullopt},   {0, 0, std::nullopt},
        {999999999999999999, 1, std::numeric_limits<qint64>::max()},
    };
    for (const Case &c : cases) {
        // Seeding with -7 checks that a zero whole makes ShareOfAmount return false and leave
        // share untouched.
        qint64 share = -7;
        EXPECT_EQ(ShareOfAmount(c.part, c.whole, share), c.expected.has_value()) << c.part << " / " << c.whole;
        EXPECT_EQ(share, c.expected.value_or(-7)) << c.part << " / " << c.whole;
    }
}

TEST(Money, OverTheLimit)
{
    struct Case
    {
        const char *part;
        const char *whole;
        const char *limit;
        bool over;
    };
    // These cases show the comparison is exact. 4 858,57 of 48 585,60 is just over 10 % and counts
    // as over, even where a share rounded to hundredths of a percent would read exactly at the
    // limit. With a zero whole, any part other than zero is over.
    const Case cases[] = {
        {"4 858,56", "48 585,60", "10", false}, // exactly 10 %
        {"4 858,57", "48 585,60", "10", true},  // one grosz over
        {"4 858,55", "48 585,60", "10", false},
        {"3 643,92", "48 585,60", "7,5", false}, // exactly 7,5 %
        {"3 643,93", "48 585,60", "7,5", true},
        {"3 643,93", "48 585,60", "7,5 %", true},
        {"3 643,93", "48 585,60", "8", false},
        {"10 000,01", "100 000,00", "10", true}, // the rounded share says 10,00 %
        {"0", "0", "10", false},
        {"0,01", "0", "10", true}, // anything at all of nothing
        {"0,01", "0", "100", true},
        {"0", "100", "0", false},
        {"0,01", "100", "0", true},
        {"100", "100", "100", false},
        // The share of a negative whole is part * 100 / whole as well.
        {"-20", "-100", "10", true},     // 20 %
        {"-10", "-100", "10", false},    // exactly 10 %
        {"-10,01", "-100", "10", true},
        {"0", "-100", "0", false},       // 0 %
        {"0", "-100", "10", false},
        {"10", "-100", "0", false},      // -10 %
        {"-120", "100", "10", false},    // -120 %
        {"-3 643,93", "-48 585,60", "7,5", true},
        {"-3 643,92", "-48 585,60", "7,5", false},
    };
    for (const Case &c : cases) {
        const qint64 part = StrToCashHundredths(QString::fromUtf8(c.part));
        const qint64 whole = StrToCashHundredths(QString::fromUtf8(c.whole));
        const QString limit = QString::fromUtf8(c.limit);
        EXPECT_EQ(ExceedsPercentLimit(part, whole, limit), c.over) << c.part << " of " << c.whole << " over " << c.limit;
        // A limit given already read as hundredths must agree with the limit given as text.
        EXPECT_EQ(ExceedsPercentLimit(part, whole, StrToPercentHundredths(limit)), c.over) << c.part;
    }
    // An unreadable or empty limit throws instead of counting as 0.
    EXPECT_THROW(ExceedsPercentLimit(1, 100, QStringLiteral("dziesięć")), EConvertError);
    EXPECT_THROW(ExceedsPercentLimit(1, 100, QString()), EConvertError);
}

TEST(Amounts, Percentages)
{
    double v = 0;
    // The double readers of percentages accept a trailing %, with or without a space, and refuse a
    // currency or a bare sign.
    EXPECT_TRUE(TryStrToPercent(QStringLiteral("12,5 %"), v));
    EXPECT_DOUBLE_EQ(v, 12.5);
    EXPECT_DOUBLE_EQ(StrToPercent(QStringLiteral("50%")), 50.0);
    EXPECT_FALSE(TryStrToPercent(QStringLiteral("50 zł"), v));
    EXPECT_THROW(StrToPercent(QStringLiteral("%")), EConvertError);
}

TEST(Amounts, FormattingIgnoresTheMachineLocale)
{
    // The default locale becomes US English, whose separators differ, so the expected texts show
    // that the formatters do not follow it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(FormatCash(1234.5), QStringLiteral("1 234,50 zł"));
    EXPECT_EQ(FormatCash(-1234567.891), QStringLiteral("-1 234 567,89 zł"));
    // Even 2.675, which a double holds slightly below the written value, formats as 2,68 zł.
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
    // Only the dashed year-month-day form with a real day is accepted; 2009-02-30 fails because
    // February has no such day.
    for (const char *bad : {"2009-02-30", "2009/12/16", "16-12", "2009-12-16-1", "2009-1a-01", "", "--"})
        EXPECT_FALSE(TryStrToDate(QString::fromUtf8(bad), d)) << bad;
}

TEST(CharHelpers, All)
{
    EXPECT_TRUE(IsDigit(QLatin1Char('0')));
    EXPECT_FALSE(IsDigit(QChar(0x0663)));
    // An empty string consists of any set of characters.
    EXPECT_TRUE(ConsistsOf(QString(), QStringLiteral("abc")));
    EXPECT_FALSE(ConsistsOf(QStringLiteral("abd"), QStringLiteral("abc")));
    // CharAt counts from 1 and gives QChar(0) outside the string, at 0 as well as past the end.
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
    // As the cases show, dashes or spaces may separate the groups of digits. REGON is accepted
    // with 7, 9 or 14 digits, and a 14-digit one only when both its 9th and 14th check digits
    // hold. KRS allows spaces but not dashes. IBAN may leave out the country code, but only an
    // upper-case PL passes. TalmoNo takes only upper-case A-Z letters where letters stand.
    for (const Case &c : cases)
        EXPECT_EQ(c.check(QString::fromUtf8(c.text)), c.valid) << c.text;
}

TEST(Identifiers, FormatIBAN)
{
    // FormatIBAN adds PL when no country is given, drops spaces, groups the rest by four after the
    // code, keeps another country's code and leaves empty text empty.
    EXPECT_EQ(FormatIBAN(QStringLiteral("61109010140000071219812874")),
              QStringLiteral("PL61 1090 1014 0000 0712 1981 2874"));
    EXPECT_EQ(FormatIBAN(QStringLiteral("PL 6110 90101400000712 19812874")),
              QStringLiteral("PL61 1090 1014 0000 0712 1981 2874"));
    EXPECT_EQ(FormatIBAN(QStringLiteral("DE89370400440532013000")), QStringLiteral("DE89 3704 0044 0532 0130 00"));
    EXPECT_EQ(FormatIBAN(QString()), QString());
}
