/*
 * Parses and formats numbers, amounts and dates against one process-wide Formats record, which
 * formats() reads and only SetPolishFormats and AddBoolStr change. parseDecimal splits text into
 * sign, significant digits and a power of ten. TryStrToFloat hands those to a C-locale conversion,
 * and TryStrToHundredths shifts them into an exact integer. For output, RoundToScaled turns a
 * double into a count of 10^-decimals units, and formatScaled prints that count with grouped
 * thousands and the decimal separator.
 */
#include "document/Formats.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

Formats &mutableFormats()
{
    // Built on the first call only; every field but the two word lists keeps the Formats defaults,
    // so the boolean conversion starts out knowing just "True" and "False".
    static Formats f = [] {
        Formats init;
        init.trueBoolStrs = {QStringLiteral("True")};
        init.falseBoolStrs = {QStringLiteral("False")};
        return init;
    }();
    return f;
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// A decimal number taken apart: the value is (neg ? -1 : 1) * digits * 10^exp10.
struct Decimal
{
    bool negative = false;
    QByteArray digits; // without leading zeros; empty for zero
    int exp10 = 0;
};

bool parseDecimal(const QString &text, QChar separator, Decimal &out)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    out = Decimal();
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        out.negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int mantissaDigits = 0;
    int fractionDigits = 0;
    bool inFraction = false;
    // Only one separator is accepted: a second one ends the loop and then fails the i != n check.
    // Example "0,050": digits "50", fractionDigits 3, so exp10 = -3.
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (isAsciiDigit(c)) {
            ++mantissaDigits;
            if (inFraction)
                ++fractionDigits;
            // Leading zeros carry no value; in the fraction they are still
            // counted by fractionDigits, which sets the scale.
            if (!(out.digits.isEmpty() && c == QLatin1Char('0')))
                out.digits.append(static_cast<char>(c.unicode()));
        } else if (c == separator && !inFraction) {
            inFraction = true;
        } else {
            break;
        }
    }
    // Empty text, or a sign or separator alone, has no digit and is refused; "5," passes.
    if (mantissaDigits == 0)
        return false;
    long long exponent = 0;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        bool negExp = false;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
            negExp = text[i] == QLatin1Char('-');
            ++i;
        }
        int expDigits = 0;
        for (; i < n && isAsciiDigit(text[i]); ++i) {
            ++expDigits;
            // Digits past a magnitude of 100000 are read but not added, so exponent stays below a
            // million and fits exp10.
            if (exponent < 100000)
                exponent = exponent * 10 + (text[i].unicode() - '0');
        }
        if (expDigits == 0)
            return false;
        if (negExp)
            exponent = -exponent;
    }
    if (i != n)
        return false;
    out.exp10 = static_cast<int>(exponent) - fractionDigits;
    return true;
}

QString groupThousands(const QString &integerDigits)
{
    const QChar sep = formats().thousandSeparator;
    QString out;
    const qsizetype n = integerDigits.size();
    out.reserve(n + n / 3);
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes before each index whose remaining count is a multiple of three:
        // "1234567" has n = 7, so separators go before indexes 1 and 4, giving "1 234 567".
        if (i > 0 && (n - i) % 3 == 0)
            out += sep;
        out += integerDigits[i];
    }
    return out;
}

qint64 pow10(int n)
{
    qint64 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// A count of 10^-decimals units as "#,##0.00" (or "#,##0.##" with the
// trailing zeros dropped).
QString formatScaled(qint64 scaled, int decimals, bool dropTrailingZeros)
{
    const bool negative = scaled < 0;
    // Negating in unsigned arithmetic gives the lowest qint64 a magnitude too.
    const quint64 magnitude = negative ? quint64(0) - quint64(scaled) : quint64(scaled);
    const quint64 unit = quint64(pow10(decimals));
    QString out = groupThousands(QString::number(magnitude / unit));
    if (decimals > 0) {
        // The remainder is padded to full width: scaled 5 with decimals 2 gives "0,05"; with
        // dropTrailingZeros, 1200 gives "12" and no separator.
        QString fraction = QString::number(magnitude % unit).rightJustified(decimals, QLatin1Char('0'));
        if (dropTrailingZeros)
            while (fraction.endsWith(QLatin1Char('0')))
                fraction.chop(1);
        if (!fraction.isEmpty())
            out += formats().decimalSeparator + fraction;
    }
    if (negative)
        out.prepend(QLatin1Char('-'));
    return out;
}

} // namespace

const Formats &formats()
{
    return mutableFormats();
}

void SetPolishFormats()
{
    Formats &f = mutableFormats();
    const QStringList trueWords = f.trueBoolStrs;
    const QStringList falseWords = f.falseBoolStrs;
    // Every field returns to its default except the word lists, so words added with AddBoolStr
    // survive.
    f = Formats();
    f.trueBoolStrs = trueWords;
    f.falseBoolStrs = falseWords;
}

void AddBoolStr(const QString &trueWord, const QString &falseWord)
{
    Formats &f = mutableFormats();
    if (!f.trueBoolStrs.contains(trueWord, Qt::CaseInsensitive))
        f.trueBoolStrs.append(trueWord);
    if (!f.falseBoolStrs.contains(falseWord, Qt::CaseInsensitive))
        f.falseBoolStrs.append(falseWord);
}

bool TryStrToBool(const QString &text, bool &value)
{
    double number = 0;
    // Numbers come first, so "0" reads as false and "2,5" as true; only then are the words
    // compared, ignoring case.
    if (TryStrToFloat(text, number)) {
        value = number != 0;
        return true;
    }
    const Formats &f = formats();
    if (f.trueBoolStrs.contains(text, Qt::CaseInsensitive)) {
        value = true;
        return true;
    }
    if (f.falseBoolStrs.contains(text, Qt::CaseInsensitive)) {
        value = false;
        return true;
    }
    return false;
}

bool TryStrToFloat(const QString &text, double &value)
{
    Decimal d;
    if (!parseDecimal(text, formats().decimalSeparator, d))
        return false;
    if (d.digits.isEmpty()) {
        value = d.negative ? -0.0 : 0.0;
        return true;
    }
    // The parts are written in C-locale form, so the separator no longer matters: "-1,5" becomes
    // "-15e-1". Overflow fails through ok or the finiteness check.
    const QByteArray c = (d.negative ? "-" : "") + d.digits + 'e' + QByteArray::number(d.exp10);
    bool ok = false;
    const double v = c.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool TryStrToHundredths(const QString &text, qint64 &value)
{
    Decimal d;
    if (!parseDecimal(text, formats().decimalSeparator, d))
        return false;
    if (d.digits.isEmpty()) {
        value = 0;
        return true;
    }
    // value = digits * 10^(exp10 + 2), rounded half away from zero.
    const int shift = d.exp10 + 2;
    QByteArray digits = d.digits;
    // Example "12,345": digits "12345", exp10 -3, shift -1, so kept is "1234" and the dropped '5'
    // rounds it to 1235. "1,2" has shift 1 and becomes 120.
    if (shift >= 0) {
        // At most 18 digits keeps the value below 10^18, inside qint64.
        if (digits.size() + shift > 18)
            return false;
        digits.append(QByteArray(shift, '0'));
        value = digits.toLongLong();
    } else {
        const int drop = -shift;
        // With more digits dropped than exist, the value is below a tenth of a hundredth and
        // rounds to 0.
        if (drop > digits.size()) {
            value = 0;
        } else {
            const QByteArray kept = digits.left(digits.size() - drop);
            if (kept.size() > 18)
                return false;
            value = kept.isEmpty() ? 0 : kept.toLongLong();
            // The first dropped digit alone decides, and the sign is applied afterwards, so
            // rounding is half away from zero. With every digit dropped, "0,005" still rounds up
            // to 1.
            if (digits[digits.size() - drop] >= '5')
                ++value;
        }
    }
    if (d.negative)
        value = -value;
    return true;
}

bool TryStrToInt(const QString &text, int &value)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i == text.size())
        return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (!isAsciiDigit(text[i]))
            return false;
        v = v * 10 + (text[i].unicode() - '0');
        // Stops once the magnitude passes 2147483648 so v never overflows; the range check then
        // refuses +2147483648 while -2147483648 passes.
        if (v > 2147483648LL)
            return false;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        return false;
    value = static_cast<int>(v);
    return true;
}

bool TryStrToDate(const QString &text, QDate &value)
{
    const QStringList parts = text.split(formats().dateSeparator);
    if (parts.size() != 3)
        return false;
    int numbers[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        const QString &p = parts[k];
        if (p.isEmpty() || p.size() > 4)
            return false;
        for (QChar c : p)
            if (!isAsciiDigit(c))
                return false;
        numbers[k] = p.toInt();
    }
    int year = numbers[0];
    // A year of one or two digits takes the century of windowStart, plus one century when it still
    // falls before windowStart. So it always lands in the 100 years from windowStart; a four-digit
    // "0005" stays year 5.
    if (parts[0].size() <= 2) {
        // Two-digit years fall into the window of 100 years that starts
        // `twoDigitYearCenturyWindow` years before the current year.
        const int current = QDate::currentDate().year();
        const int windowStart = current - formats().twoDigitYearCenturyWindow;
        year += windowStart / 100 * 100;
        if (year < windowStart)
            year += 100;
    }
    const QDate d(year, numbers[1], numbers[2]);
    if (!d.isValid())
        return false;
    value = d;
    return true;
}

QString FormatDate(const QDate &date)
{
    return date.toString(formats().shortDateFormat);
}

bool RoundToScaled(double value, int decimals, qint64 &scaled)
{
    if (!std::isfinite(value))
        return false;
    const bool negative = value < 0;
    const double a = std::fabs(value);
    if (a == 0) {
        scaled = 0;
        return true;
    }
    // 15 significant digits, as the value is meant to be read by people.
    char buf[40];
    // "%.14e" prints a digit, the point, 14 digits, 'e' and the exponent. buf[0] and buf[2..15]
    // therefore make a 15-digit integer, and the value is digits·10^(exponent-14).
    std::snprintf(buf, sizeof buf, "%.14e", a);
    qint64 digits = buf[0] - '0';
    for (int k = 2; k < 16; ++k)
        digits = digits * 10 + (buf[k] - '0');
    const int exponent = std::atoi(buf + 17);
    // Example 2.675 with decimals 2: digits 267500000000000, exponent 0, shift -12; dividing by
    // 10^12 gives 267, and the remainder, exactly half, makes it 268.
    const int shift = exponent - 14 + decimals;
    qint64 result = 0;
    if (shift >= 0) {
        // digits is below 10^15, so a shift up to 3 stays below 10^18; a larger one means too
        // large.
        if (shift > 3)
            return false;
        result = digits * pow10(shift);
    } else if (-shift <= 15) {
        const qint64 div = pow10(-shift);
        result = digits / div;
        if (digits % div * 2 >= div)
            ++result;
    } else {
        result = 0;
    }
    scaled = negative ? -result : result;
    return true;
}

QString FormatNumber(double value, int decimals, bool dropTrailingZeros)
{
    qint64 scaled = 0;
    if (!RoundToScaled(value, decimals, scaled))
        return QString::number(value, 'f', decimals);
    return formatScaled(scaled, decimals, dropTrailingZeros);
}

QString FormatHundredths(qint64 hundredths, bool dropTrailingZeros)
{
    return formatScaled(hundredths, 2, dropTrailingZeros);
}

QString FormatCash(double value)
{
    // The amount, a blank, then the currency string: "1 234,50 zł".
    return FormatNumber(value, 2) + QLatin1Char(' ') + formats().currencyString;
}

QString FormatPercent(double value)
{
    return FormatNumber(value, 2, true) + QStringLiteral(" %");
}
