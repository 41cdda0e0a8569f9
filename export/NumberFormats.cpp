#include "export/NumberFormats.h"

#include "export/SheetErrors.h"

namespace sheet {

namespace {

bool isDigitPlace(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('?');
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x00A0);
}

// Letters that are date or time codes in one language or another (the
// Polish year is "r").
bool isDateCode(QChar c)
{
    return QStringLiteral("dmyrhsbg").contains(c.toLower());
}

[[noreturn]] void refuse(const QString &format, const QString &problem)
{
    throw ESheetError(QStringLiteral("Range.NumberFormat() >> %1 in \"%2\"").arg(problem, format));
}

// Characters that stand for themselves in the file's codes.
bool isPlainLiteral(QChar c)
{
    return QStringLiteral("$-+/():!^&'~{}<>=").contains(c);
}

} // namespace

QString FileNumberFormat(const QString &polishFormat)
{
    if (polishFormat.isEmpty())
        return QStringLiteral("General");
    const QString &f = polishFormat;
    QString out;
    // The last character written that was a digit place, so that a blank or
    // a comma knows whether it stands between digits.
    bool afterDigit = false;
    for (int i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        const QChar next = i + 1 < f.size() ? f[i + 1] : QChar();
        if (c == QLatin1Char('"')) {
            const int end = int(f.indexOf(QLatin1Char('"'), i + 1));
            if (end < 0)
                refuse(f, QStringLiteral("an unclosed quote"));
            out += f.mid(i, end - i + 1);
            i = end;
            afterDigit = false;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            // The next character is taken as it is (escaped, as a width, as a fill).
            if (next.isNull())
                refuse(f, QStringLiteral("\"%1\" at the end").arg(c));
            out += c;
            out += next;
            ++i;
            afterDigit = false;
        } else if (c == QLatin1Char('[')) {
            const int end = int(f.indexOf(QLatin1Char(']'), i + 1));
            if (end < 0)
                refuse(f, QStringLiteral("an unclosed \"[\""));
            out += f.mid(i, end - i + 1);
            i = end;
        } else if (isDigitPlace(c)) {
            out += c;
            afterDigit = true;
        } else if (isBlank(c)) {
            if (afterDigit && isDigitPlace(next))
                out += QLatin1Char(',');
            else
                out += QStringLiteral("\\ ");
        } else if (c == QLatin1Char(',')) {
            if (afterDigit || isDigitPlace(next))
                out += QLatin1Char('.');
            else
                out += QStringLiteral("\\,");
            afterDigit = false;
        } else if (c == QLatin1Char(';')) {
            out += c;
            afterDigit = false;
        } else if (c == QLatin1Char('%') || c == QLatin1Char('@')) {
            out += c;
            afterDigit = false;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e'))
                   && (next == QLatin1Char('+') || next == QLatin1Char('-')) && afterDigit) {
            out += c;
            out += next;
            ++i;
            afterDigit = false;
        } else if (c.isLetter()) {
            if (isDateCode(c))
                refuse(f, QStringLiteral("date and time codes are not supported"));
            // A run of letters is one quoted text: "zł".
            int end = i;
            while (end < f.size() && f[end].isLetter() && !isDateCode(f[end]))
                ++end;
            out += QLatin1Char('"') + f.mid(i, end - i) + QLatin1Char('"');
            i = end - 1;
            afterDigit = false;
        } else if (isPlainLiteral(c)) {
            out += c;
            afterDigit = false;
        } else {
            out += QLatin1Char('\\');
            out += c;
            afterDigit = false;
        }
    }
    return out;
}

} // namespace sheet
