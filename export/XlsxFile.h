#pragma once

#include <QString>

namespace sheet {

class Workbook;

// Writes a workbook as an .xlsx file through libxlsxwriter: every sheet with
// its cells (formulas in A1 form with their results), merged areas, formats,
// row heights, column widths, page set-up and window settings. The file
// appears whole or not at all: it is written beside its place under a
// passing name and takes its name only when complete. Throws ESheetError
// when a formula gives an error (a sheet must not show one) or the file
// cannot be written (a Polish message naming the file).
void WriteXlsxFile(Workbook &book, const QString &fileName);

} // namespace sheet
