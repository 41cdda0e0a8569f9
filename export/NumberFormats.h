#pragma once

#include <QString>

namespace sheet {

// A number format as a Polish user writes it ("# ##0,00 zł;-# ##0,00 zł",
// "0,00 %", "@") turned into the file format's own codes, which name the
// thousands separator "," and the decimal point "." whatever the viewer's
// language, and quote literal text: #,##0.00\ "zł";-#,##0.00\ "zł". A blank
// between two digit places groups thousands, a comma beside a digit place is
// the decimal point. Date and time codes differ between languages and are
// refused (ESheetError), as is an unclosed quote; an empty text is the
// general format.
QString FileNumberFormat(const QString &polishFormat);

} // namespace sheet
