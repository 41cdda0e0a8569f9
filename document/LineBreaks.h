#pragma once

#include <QString>
#include <QStringView>

// Every text of the program separates its lines with CR LF; Qt's editors and
// the XML parser hand lines over with LF, and Qt's text documents hold a line
// break typed with Shift+Enter (or pasted) as the line separator U+2028 and
// one between paragraphs as U+2029. These turn one into the other.
QString ToCrLf(const QString &text); // any of CR LF, CR, LF, U+2028, U+2029 becomes CR LF
QString ToLf(const QString &text);   // CR LF becomes LF
// How many characters of text from i on make one line break: two for CR LF,
// one for CR, LF, U+2028 and U+2029; 0 where no line break begins there.
qsizetype LineBreakAt(QStringView text, qsizetype i);

// A one-line editor shows a line break as a blank: each of CR LF, CR, LF,
// U+2028 and U+2029 becomes one blank.
QString ToOneLine(QStringView text);

// The length of a text as the file stores it, ToCrLf(text).size() counted
// without building it: every line break in any of its forms takes two
// characters. The one measure of a value's length, for the editors that keep
// a value within the longest a field takes, for the save and for the open.
qsizetype StoredLength(QStringView text);
