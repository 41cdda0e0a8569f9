#pragma once

#include <QString>

// Every text of the program separates its lines with CR LF; Qt's editors and
// the XML parser hand lines over with LF. These turn one into the other.
QString ToCrLf(const QString &text); // any of CR LF, CR, LF becomes CR LF
QString ToLf(const QString &text);   // CR LF becomes LF
