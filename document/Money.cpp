#include "document/Money.h"

#include "document/Formats.h"
#include "document/functions.h"

#include <limits>

namespace {

// Products of two amounts or of an amount and a percentage need up to 127
// bits; they are taken in 128 bits so that no step can overflow.
using Wide = __int128;

Wide magnitude(Wide v)
{
    return v < 0 ? -v : v;
}

constexpr qint64 kLowest = std::numeric_limits<qint64>::min();
constexpr qint64 kHighest = std::numeric_limits<qint64>::max();

// numerator / denominator rounded half away from zero, stopped at the ends of
// qint64; denominator not 0.
qint64 divideRounded(Wide numerator, Wide denominator)
{
    const bool negative = (numerator < 0) != (denominator < 0);
    const Wide n = magnitude(numerator);
    const Wide d = magnitude(denominator);
    Wide result = n / d;
    if (n % d * 2 >= d)
        ++result;
    if (negative)
        result = -result;
    return result < kLowest ? kLowest : result > kHighest ? kHighest : static_cast<qint64>(result);
}

} // namespace

bool TryStrToCashHundredths(const QString &text, qint64 &grosze)
{
    return TryStrToHundredths(CashNumberText(text), grosze);
}

qint64 StrToCashHundredths(const QString &text)
{
    qint64 grosze = 0;
    if (!TryStrToCashHundredths(text, grosze))
        ThrowConvertError(CashNumberText(text));
    return grosze;
}

qint64 CashHundredthsOrZero(const QString &text)
{
    qint64 grosze = 0;
    return TryStrToCashHundredths(text, grosze) ? grosze : 0;
}

bool TryStrToPercentHundredths(const QString &text, qint64 &hundredths)
{
    return TryStrToHundredths(PercentNumberText(text), hundredths);
}

qint64 StrToPercentHundredths(const QString &text)
{
    qint64 hundredths = 0;
    if (!TryStrToPercentHundredths(text, hundredths))
        ThrowConvertError(PercentNumberText(text));
    return hundredths;
}

QString FormatCashHundredths(qint64 grosze)
{
    return FormatHundredths(grosze) + QLatin1Char(' ') + formats().currencyString;
}

QString FormatPercentHundredths(qint64 hundredths)
{
    return FormatHundredths(hundredths, true) + QStringLiteral(" %");
}

bool AddCash(qint64 &total, qint64 grosze)
{
    // A stopped total has lost what went past the end; adding to it could
    // only bring back a wrong number.
    if (total == kLowest || total == kHighest)
        return false;
    qint64 sum = 0;
    if (!__builtin_add_overflow(total, grosze, &sum)) {
        total = sum;
        return true;
    }
    // Only a sum of two amounts of the same sign overflows, past the end of that sign.
    total = grosze < 0 ? kLowest : kHighest;
    return false;
}

qint64 SumCash(const QList<qint64> &amounts)
{
    qint64 total = 0;
    for (qint64 grosze : amounts)
        AddCash(total, grosze);
    return total;
}

qint64 PercentOfAmount(qint64 grosze, qint64 percentHundredths)
{
    return divideRounded(Wide(grosze) * percentHundredths, 10000);
}

bool ShareOfAmount(qint64 partGrosze, qint64 wholeGrosze, qint64 &percentHundredths)
{
    if (wholeGrosze == 0)
        return false;
    percentHundredths = divideRounded(Wide(partGrosze) * 10000, wholeGrosze);
    return true;
}

bool ExceedsPercentLimit(qint64 partGrosze, qint64 wholeGrosze, qint64 limitPercentHundredths)
{
    // part * 10000 / whole > limit, with the division multiplied out: by a
    // negative whole the comparison turns.
    const Wide scaledPart = Wide(partGrosze) * 10000;
    const Wide scaledLimit = Wide(wholeGrosze) * limitPercentHundredths;
    return wholeGrosze < 0 ? scaledPart < scaledLimit : scaledPart > scaledLimit;
}

bool ExceedsPercentLimit(qint64 partGrosze, qint64 wholeGrosze, const QString &limitPercent)
{
    return ExceedsPercentLimit(partGrosze, wholeGrosze, StrToPercentHundredths(limitPercent));
}
