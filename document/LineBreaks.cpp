#include "document/LineBreaks.h"

QString ToCrLf(const QString &text)
{
    QString s = text;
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

QString ToOneLine(QStringView text)
{
    QString s;
    s.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        switch (text[i].unicode()) {
        case '\r':
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            s += QLatin1Char(' ');
            break;
        case '\n':
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator:
            s += QLatin1Char(' ');
            break;
        default:
            s += text[i];
        }
    }
    return s;
}

qsizetype StoredLength(QStringView text)
{
    qsizetype length = text.size();
    for (qsizetype i = 0; i < text.size(); ++i) {
        switch (text[i].unicode()) {
        case '\r':
            // CR LF is already two; a lone CR becomes two.
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            else
                ++length;
            break;
        case '\n':
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator:
            ++length;
            break;
        default:
            break;
        }
    }
    return length;
}
