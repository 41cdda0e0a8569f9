#pragma once

#include <memory>

namespace sheet {

class Worksheet;

// The height in points that a row needs for its contents, as a sheet's
// AutoFit gives it: each cell's lines at its font size, a wrapped text
// broken into lines at its column's width (a merged area of one row at the
// width of its columns; a merged area of several rows fits none of them).
// Texts are measured in Liberation Sans, which is as wide as the fonts a
// spreadsheet shows or wider, so that a fitted row never cuts its text.
// One measurer serves a whole file: it keeps its fonts.
class RowFitter
{
public:
    RowFitter();
    ~RowFitter();
    double FittedHeight(const Worksheet &sheet, int row);

private:
    struct Fonts;
    std::unique_ptr<Fonts> m_fonts;
};

} // namespace sheet
