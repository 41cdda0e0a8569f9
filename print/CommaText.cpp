/*
 * Reads and writes lists held as one comma-separated text. SplitCommaText scans the text once with
 * a single index: it takes either a quoted item, where a doubled quote counts as one quote, or an
 * unquoted run up to a comma or blank, then skips blanks and at most one comma. JoinCommaText
 * quotes exactly the items that splitting would otherwise break.
 */
#include "print/CommaText.h"

namespace {

bool isSeparatorBlank(QChar c)
{
    // Blanks are the control characters and the space, codes 1 to 32; NUL is not one.
    return c.unicode() > 0 && c.unicode() <= 32;
}

} // namespace

QStringList SplitCommaText(const QString &text)
{
    // For example, a b,"c""d"x, splits into a, b, c"dx and a final empty item; an empty text gives
    // an empty list.
    QStringList items;
    const int n = text.size();
    int i = 0;
    auto skipBlanks = [&] {
        while (i < n && isSeparatorBlank(text[i]))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
            // Anything after the closing quote up to the separator belongs to the item.
            while (i < n && text[i] != QLatin1Char(',') && !isSeparatorBlank(text[i]))
                item += text[i++];
        } else {
            while (i < n && text[i] != QLatin1Char(',') && !isSeparatorBlank(text[i]))
                item += text[i++];
        }
        items << item;
        skipBlanks();
        if (i < n && text[i] == QLatin1Char(',')) {
            ++i;
            skipBlanks();
            if (i == n)
                items << QString(); // a trailing comma ends with an empty item
        }
    }
    return items;
}

QString JoinCommaText(const QStringList &items)
{
    QStringList parts;
    for (const QString &item : items) {
        // An empty item is quoted so that a list of one empty item joins to "" and splits back to
        // one item rather than to none.
        bool quote = item.isEmpty();
        for (QChar c : item) {
            if (c == QLatin1Char(',') || c == QLatin1Char('"') || isSeparatorBlank(c)) {
                quote = true;
                break;
            }
        }
        if (quote) {
            QString q = item;
            q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            parts << QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            parts << item;
        }
    }
    return parts.join(QLatin1Char(','));
}
