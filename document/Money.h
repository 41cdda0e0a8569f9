#pragma once

#include <QList>
#include <QString>

// Money and percentages as exact integers: amounts in grosze (1 234,50 zł is
// 123450) and percentages in hundredths of a percent (7,5 % is 750). Budget
// limits must hold to the grosz: in doubles 4 858,56 * 100 / 48 585,60 comes
// out a hair above 10, and a thousand times 0,10 zł is not 100,00 zł. Totals,
// shares and limit checks are therefore never done in floating point, and
// two amounts compare as the integers they are.
//
// Typical use for a table column and its limit:
//     qint64 total = 0;
//     for (int row = first; row <= last; ++row)
//         AddCash(total, CashHundredthsOrZero(grid->Cells(col, row)));
//     label->setText(FormatCashHundredths(total));
//     if (ExceedsPercentLimit(total, allCosts, limitText)) // "10", "7,5"
//         ...

// ---- reading what users type ----------------------------------------------
// Amounts are read as CashNumberText (functions.h) describes: blanks and
// thousands separators, then "zł" and "PLN", are dropped and the rest is a
// number with the decimal comma. More than two decimals round half away from
// zero ("0,005" is 1 grosz). Amounts of more than 16 digits in złoty are out
// of range and not read.

// Strict: false when the text is no amount (empty text included).
bool TryStrToCashHundredths(const QString &text, qint64 &grosze);
// As the strict reading, but throws EConvertError when the text is no amount.
qint64 StrToCashHundredths(const QString &text);
// Lenient, for totals of a column: empty or unreadable text (an unfinished
// entry, "(Nie dotyczy)") counts as 0 zł.
qint64 CashHundredthsOrZero(const QString &text);

// Percentages "12,5 %", "7,5", "10": as amounts, with "%" in place of the currency.
bool TryStrToPercentHundredths(const QString &text, qint64 &hundredths);
qint64 StrToPercentHundredths(const QString &text); // throws EConvertError

// ---- formatting -----------------------------------------------------------
// "#,##0.00 zł" with a plain blank between thousands: "1 234,50 zł", "-0,05 zł".
QString FormatCashHundredths(qint64 grosze);
// "#,##0.## %": "10 %", "7,5 %", "12,34 %".
QString FormatPercentHundredths(qint64 hundredths);

// ---- arithmetic -----------------------------------------------------------
// Adds an amount to a running total. A total that would leave the range of
// qint64 (about 92 million billion zł, reached only by adding up several
// amounts of 16 digits) stops at that end of the range and stays there, and
// the call returns false; a total stopped at the top is over every limit.
bool AddCash(qint64 &total, qint64 grosze);
// The total of the amounts, stopped at the range as AddCash does.
qint64 SumCash(const QList<qint64> &amounts);

// A percentage of an amount, rounded half away from zero to the grosz: 10 %
// of 0,05 zł is 0,01 zł, of -0,05 zł it is -0,01 zł.
qint64 PercentOfAmount(qint64 grosze, qint64 percentHundredths);

// The share of part in whole in hundredths of a percent, rounded half away
// from zero; false (and the share untouched) when whole is 0 zł, of which
// nothing is a share.
bool ShareOfAmount(qint64 partGrosze, qint64 wholeGrosze, qint64 &percentHundredths);
// Results of PercentOfAmount and ShareOfAmount beyond qint64 (a share of
// a billion billion percent) stop at its ends, as totals do.

// Whether the share of part in whole (part * 100 / whole, a negative whole
// included) is more than limit percent, compared exactly and not through a
// rounded share: a part exactly at its limit is not over it, one grosz more
// is. Of a whole of 0 zł any positive part is over.
bool ExceedsPercentLimit(qint64 partGrosze, qint64 wholeGrosze, qint64 limitPercentHundredths);
// The limit as text ("10", "7,5", "7,5 %"), as the configuration holds it;
// throws EConvertError when the limit is no percentage.
bool ExceedsPercentLimit(qint64 partGrosze, qint64 wholeGrosze, const QString &limitPercent);
