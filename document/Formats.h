#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The program's own number and date formats. They are Polish whatever the
// machine's locale says: Qt's Polish locale groups digits with a
// non-breaking space, the file format and the printouts need a plain blank.
struct Formats
{
    QString currencyString = QStringLiteral("zł");
    int currencyFormat = 2;    // symbol, blank, amount
    int negCurrFormat = 8;     // minus, amount, blank, symbol
    QChar thousandSeparator = QLatin1Char(' ');
    QChar decimalSeparator = QLatin1Char(',');
    int currencyDecimals = 2;
    QChar dateSeparator = QLatin1Char('-');
    QString shortDateFormat = QStringLiteral("yyyy-MM-dd");
    QString longDateFormat = QStringLiteral("d MMMM yyyy");
    QChar timeSeparator = QLatin1Char(':');
    QString timeAMString;
    QString timePMString;
    QString shortTimeFormat = QStringLiteral("hh:mm");
    QString longTimeFormat = QStringLiteral("hh:mm:ss");
    int twoDigitYearCenturyWindow = 50;

    // Words that the text-to-boolean conversion accepts.
    QStringList trueBoolStrs;
    QStringList falseBoolStrs;
};

// The process-wide formats. They start out Polish; the program's start-up
// sets them once more explicitly (SetPolishFormats) after creating its window.
const Formats &formats();
void SetPolishFormats();

// Appends a word to the true or false list of the boolean conversion unless
// the list already holds it (ignoring case).
void AddBoolStr(const QString &trueWord, const QString &falseWord);
// Text to boolean: a number is true when not zero, otherwise the registered
// words decide; ok is false for anything else.
bool TryStrToBool(const QString &text, bool &value);

// Numbers with the process's decimal separator, an optional sign and an
// optional exponent. Only the ASCII digits count; "inf" and "nan" are no
// numbers, and neither is text with blanks around it.
bool TryStrToFloat(const QString &text, double &value);
// The same number as an exact count of hundredths (grosze), rounded half away
// from zero; false when the text is no number or the value is out of range.
bool TryStrToHundredths(const QString &text, qint64 &value);
// A 32-bit signed integer: optional sign, ASCII digits only.
bool TryStrToInt(const QString &text, int &value);

// Dates: three groups of digits in the order of "yyyy-MM-dd", separated by
// the date separator; a year of one or two digits falls into the century
// window.
bool TryStrToDate(const QString &text, QDate &value);
QString FormatDate(const QDate &date);

// "#,##0.00": thousands grouped with the separator, exactly `decimals` places.
// "#,##0.##": up to `decimals` places, trailing zeros dropped.
QString FormatNumber(double value, int decimals, bool dropTrailingZeros = false);
QString FormatHundredths(qint64 hundredths, bool dropTrailingZeros = false);

// Amounts "#,##0.00 zł" and percentages "#,##0.## %" given as doubles; exact
// amounts in grosze are formatted by document/Money.h.
QString FormatCash(double value);
QString FormatPercent(double value);

// Rounds to `decimals` places half away from zero on the value's 15
// significant decimal digits (so 2.675 rounds to 2.68), as an integer count of
// 10^-decimals units. False when the value is not finite or too large.
bool RoundToScaled(double value, int decimals, qint64 &scaled);
