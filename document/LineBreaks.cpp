/*
 * Converts between the line-break forms and measures texts as stored; LineBreakAt is the one place
 * that says where a break begins and how long it is.
 */
#include "document/LineBreaks.h"

QString ToCrLf(const QString &text)
{
    QString s = text;
    // CR LF becomes LF first, so the lone-CR step after it cannot turn one break into two.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QChar::LineSeparator, QLatin1Char('\n'));
    s.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}

QString ToLf(const QString &text)
{
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

qsizetype LineBreakAt(QStringView text, qsizetype i)
{
    switch (text[i].unicode()) {
    case '\r':
        // i must lie inside text; a CR at the very end is a break of one.
        return i + 1 < text.size() && text[i + 1] == QLatin1Char('\n') ? 2 : 1;
    case '\n':
    case QChar::LineSeparator:
    case QChar::ParagraphSeparator:
        return 1;
    default:
        return 0;
    }
}

QString ToOneLine(QStringView text)
{
    QString s;
    s.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (const qsizetype breakLength = LineBreakAt(text, i)) {
            s += QLatin1Char(' ');
            i += breakLength - 1;
        } else {
            s += text[i];
        }
    }
    return s;
}

qsizetype StoredLength(QStringView text)
{
    // Every line break takes two: CR LF is two already, the others one more.
    qsizetype length = text.size();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (const qsizetype breakLength = LineBreakAt(text, i)) {
            // "a\nb" has size 3 and a break of 1, so 4, the size of "a\r\nb".
            length += 2 - breakLength;
            i += breakLength - 1;
        }
    }
    return length;
}
