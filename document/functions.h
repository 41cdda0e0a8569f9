#pragma once

#include <QString>
#include <QStringList>

// Amounts, percentages and Polish identifiers as users type them.

// The number in an amount: thousands separators, blanks and non-breaking
// spaces are removed, then a trailing currency text ("zł") and after it a
// trailing "PLN" (both compared ignoring the case of A-Z); what is left is
// read as a number with the decimal comma.
QString CashNumberText(const QString &text);
// The number in a percentage: as in an amount, with a trailing "%" in place
// of the currency.
QString PercentNumberText(const QString &text);
// The error of a text that is no number, with the message the user sees.
[[noreturn]] void ThrowConvertError(const QString &numberText);

// Amounts and percentages as doubles: good for showing again what was typed,
// never for totals or comparisons, which are exact in grosze (document/Money.h).
double StrToCash(const QString &text);       // 0 when no number
double StrToCashStrict(const QString &text); // throws EConvertError
bool TryStrToCash(const QString &text, double &value);
double StrToPercent(const QString &text); // throws EConvertError
bool TryStrToPercent(const QString &text, double &value);

bool IsDigit(QChar c);
// True when every character of text is in set (true for empty text).
bool ConsistsOf(const QString &text, const QString &set);
// The character at the 1-based position, or the character with code 0.
QChar CharAt(const QString &text, qsizetype position);
int CharDigitToValue(QChar c); // throws on a non-digit
QString FilterChars(const QString &text, const QString &set);
QString JoinStrings(const QString &separator, const QStringList &list);

bool IsValidNIP(const QString &text);
bool IsValidREGON(const QString &text);
bool IsValidKRS(const QString &text);
bool IsValidIBAN(const QString &text);
bool IsValidTalmoNo(const QString &text);
QString FormatIBAN(const QString &text);

// The digits "0" to "9".
inline const QString DigitChars = QStringLiteral("0123456789");
