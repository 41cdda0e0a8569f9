/*
 * Turns typed amounts and percentages into numbers, and checks Polish identifiers by their check
 * digits. Amounts and percentages first lose their separators and their trailing unit, then go to
 * TryStrToFloat; the plain, strict and Try variants differ only in returning 0, throwing
 * EConvertError or returning false. The identifier checks share three steps: ConsistsOf rejects
 * stray characters, FilterChars keeps the digits, and weightedSum with CharDigitToValue builds the
 * checksum that is compared with the last digit.
 */
#include "document/functions.h"

#include "document/Errors.h"
#include "document/Formats.h"

namespace {

// U+00A0, the non-breaking space, which a pasted amount may carry between its thousands.
const QChar kNbsp(0x00A0);

// Case-insensitive for the letters A-Z only, as the currency comparison is.
bool endsWithAsciiNoCase(const QString &text, const QString &suffix)
{
    // An empty suffix never matches, so an empty currency text chops nothing from an amount.
    if (suffix.isEmpty() || text.size() < suffix.size())
        return false;
    const qsizetype offset = text.size() - suffix.size();
    for (qsizetype i = 0; i < suffix.size(); ++i) {
        char16_t a = text[offset + i].unicode();
        char16_t b = suffix[i].unicode();
        // Subtracting 32 folds a-z onto A-Z; every other character, Polish letters included, must
        // match exactly.
        if (a >= 'a' && a <= 'z')
            a -= 32;
        if (b >= 'a' && b <= 'z')
            b -= 32;
        if (a != b)
            return false;
    }
    return true;
}

QString removeSeparators(QString text)
{
    text.remove(formats().thousandSeparator);
    text.remove(QLatin1Char(' '));
    text.remove(kNbsp);
    return text;
}

// Weighted sum of the first weights.size() digits.
int weightedSum(const QString &digits, std::initializer_list<int> weights)
{
    int sum = 0;
    int i = 0;
    for (int w : weights)
        sum += w * CharDigitToValue(digits[i++]);
    return sum;
}

bool regon9(const QString &d)
{
    const int s = weightedSum(d, {8, 9, 2, 3, 4, 5, 6, 7});
    // The remainder is taken mod 10 again, so a remainder of 10 expects check digit 0: a sum of
    // 153 gives 153 % 11 = 10, then 0.
    return s % 11 % 10 == CharDigitToValue(d[8]);
}

} // namespace

QString CashNumberText(const QString &text)
{
    QString s = removeSeparators(text);
    // For example, "1 234,50 zł" loses its blanks to become "1234,50zł", and then its currency,
    // leaving "1234,50"; each suffix is removed at most once.
    if (endsWithAsciiNoCase(s, formats().currencyString))
        s.chop(formats().currencyString.size());
    if (endsWithAsciiNoCase(s, QStringLiteral("PLN")))
        s.chop(3);
    return s;
}

QString PercentNumberText(const QString &text)
{
    QString s = removeSeparators(text);
    // For example, "15,5 %" becomes "15,5%" and then "15,5".
    if (s.endsWith(QLatin1Char('%')))
        s.chop(1);
    return s;
}

void ThrowConvertError(const QString &numberText)
{
    throw EConvertError(QStringLiteral("\"%1\" nie jest prawidłową liczbą.").arg(numberText));
}

double StrToCash(const QString &text)
{
    double v = 0;
    // Any text that is no number yields 0.0, the same as a typed zero.
    return TryStrToCash(text, v) ? v : 0.0;
}

double StrToCashStrict(const QString &text)
{
    double v = 0;
    // The message shows the cleaned text that failed to read, not the text as typed.
    if (!TryStrToFloat(CashNumberText(text), v))
        ThrowConvertError(CashNumberText(text));
    return v;
}

bool TryStrToCash(const QString &text, double &value)
{
    return TryStrToFloat(CashNumberText(text), value);
}

double StrToPercent(const QString &text)
{
    double v = 0;
    if (!TryStrToFloat(PercentNumberText(text), v))
        ThrowConvertError(PercentNumberText(text));
    return v;
}

bool TryStrToPercent(const QString &text, double &value)
{
    return TryStrToFloat(PercentNumberText(text), value);
}

bool IsDigit(QChar c)
{
    // Only ASCII 0 to 9 count; digits of other scripts are rejected.
    return c.unicode() >= '0' && c.unicode() <= '9';
}

bool ConsistsOf(const QString &text, const QString &set)
{
    for (QChar c : text)
        if (!set.contains(c))
            return false;
    return true;
}

QChar CharAt(const QString &text, qsizetype position)
{
    // For example, in "abc" position 1 gives 'a', while 0 or 4 give QChar(0).
    if (position < 1 || position > text.size())
        return QChar(0);
    return text[position - 1];
}

int CharDigitToValue(QChar c)
{
    if (!IsDigit(c))
        throw Exception(QStringLiteral("CharDigitToValue() >> invalid char!"));
    return c.unicode() - '0';
}

QString FilterChars(const QString &text, const QString &set)
{
    QString out;
    for (QChar c : text)
        if (set.contains(c))
            out += c;
    return out;
}

QString JoinStrings(const QString &separator, const QStringList &list)
{
    return list.join(separator);
}

bool IsValidNIP(const QString &text)
{
    // Blanks and hyphens may stand anywhere between the digits; any other character rejects the
    // text before the digits are counted.
    if (!ConsistsOf(text, QStringLiteral(" -") + DigitChars))
        return false;
    const QString d = FilterChars(text, DigitChars);
    if (d.size() != 10)
        return false;
    // The first nine digits are weighted and the tenth is the check digit; a remainder of 10
    // matches no digit, so such numbers are never valid.
    const int s = weightedSum(d, {6, 5, 7, 2, 3, 4, 5, 6, 7});
    return s % 11 == CharDigitToValue(d[9]);
}

bool IsValidREGON(const QString &text)
{
    if (!ConsistsOf(text, QStringLiteral(" -") + DigitChars))
        return false;
    const QString d = FilterChars(text, DigitChars);
    switch (d.size()) {
    case 7:
        // Seven digits: six are weighted and the seventh is checked, with a remainder of 10
        // expecting 0.
        return weightedSum(d, {2, 3, 4, 5, 6, 7}) % 11 % 10 == CharDigitToValue(d[6]);
    case 9:
        return regon9(d);
    case 14:
        // Fourteen digits must pass the nine-digit check on their first nine digits and a second
        // check over the first thirteen; the weight 0 leaves the fifth digit out of that second
        // sum.
        return regon9(d)
            && weightedSum(d, {2, 4, 8, 5, 0, 9, 7, 3, 6, 1, 2, 4, 8}) % 11 % 10 == CharDigitToValue(d[13]);
    default:
        return false;
    }
}

bool IsValidKRS(const QString &text)
{
    // Unlike NIP and REGON, only blanks may separate the digits here; a hyphen rejects the text.
    if (!ConsistsOf(text, QStringLiteral(" ") + DigitChars))
        return false;
    const QString d = FilterChars(text, DigitChars);
    return d.size() == 10 && d.startsWith(QStringLiteral("000"));
}

bool IsValidIBAN(const QString &text)
{
    QString s = text;
    s.remove(QLatin1Char(' '));
    // The country letters are optional and must be uppercase; any other letters fail the digit
    // check below.
    if (s.startsWith(QStringLiteral("PL")))
        s.remove(0, 2);
    if (s.size() != 26 || !ConsistsOf(s, DigitChars))
        return false;
    // The check digits move behind the account digits and the fixed digits 2521, giving 30 digits;
    // a valid number leaves remainder 1 mod 97.
    const QString check = s.mid(2) + QStringLiteral("2521") + s.left(2);
    int r = 0;
    for (QChar c : check)
        r = (10 * r + CharDigitToValue(c)) % 97;
    return r == 1;
}

bool IsValidTalmoNo(const QString &text)
{
    // digit, digit, letter, digit, digit, digit, digit, letter, digit
    static const char pattern[] = "DDLDDDDLD";
    // Exactly nine characters are needed, and lowercase letters fail the letter positions.
    if (text.size() != 9)
        return false;
    for (int i = 0; i < 9; ++i) {
        const char16_t c = text[i].unicode();
        const bool ok = pattern[i] == 'D' ? (c >= '0' && c <= '9') : (c >= 'A' && c <= 'Z');
        if (!ok)
            return false;
    }
    return true;
}

QString FormatIBAN(const QString &text)
{
    QString s = text;
    s.remove(QLatin1Char(' '));
    // Two leading digits mark a number typed without its country letters; any other start is kept
    // as it is, and nothing is validated.
    if (!s.startsWith(QStringLiteral("PL")) && s.size() >= 2 && IsDigit(s[0]) && IsDigit(s[1]))
        s.prepend(QStringLiteral("PL"));
    QStringList groups;
    // For example, 26 digits become 28 characters with "PL", which makes seven groups of four; a
    // shorter last group stays as it is.
    for (qsizetype i = 0; i < s.size(); i += 4)
        groups << s.mid(i, 4);
    return groups.join(QLatin1Char(' '));
}
