/*
 * Implements the workbook's object model. A Range names an area of a Worksheet and changes its
 * cells, styles, merges, row heights and column widths. The sheet keeps its cells in a map keyed
 * by (row, column), with merged areas, row heights, column widths and the rows to fit beside them.
 * Setters check their arguments and throw ESheetError through refuse. Those that change values
 * call ValuesChanged afterwards. Font, Interior and Border wrap a Range and change styles through
 * ApplyStyle. Worksheet::ValueAt computes formula results on demand. Workbooks owns the workbooks
 * that Application holds, and Application hands saved files to its viewer when it becomes visible.
 */
#include "export/Workbook.h"

#include "export/NumberFormats.h"
#include "export/XlsxFile.h"

#include <QRegularExpression>

#include <cmath>

namespace sheet {

namespace {

// The longest text a cell holds.
constexpr int kMaxTextLength = 32767;
// One assignment to more cells than this is refused rather than left to
// fill the memory (the sheet holds 17 billion cells).
constexpr qint64 kMaxCellsAtOnce = qint64(1) << 22;
constexpr int kPaletteSize = 56;

[[noreturn]] void refuse(const char *member, const QString &problem)
{
    // A message reads like "Range.Value2() >> a value of the type QDate".
    throw ESheetError(QStringLiteral("%1() >> %2").arg(QLatin1String(member), problem));
}

void checkPosition(const char *member, int row, int column)
{
    if (row < 1 || row > MaxRows)
        refuse(member, QStringLiteral("row %1 lies outside a sheet's rows 1 to %2").arg(row).arg(MaxRows));
    if (column < 1 || column > MaxColumns)
        refuse(member,
               QStringLiteral("column %1 lies outside a sheet's columns 1 to %2").arg(column).arg(MaxColumns));
}

qint64 cellCount(const Area &a)
{
    // 64-bit arithmetic is needed: the whole sheet is 1048576 * 16384 = 17,179,869,184 cells, more
    // than an int holds.
    return qint64(a.bottom - a.top + 1) * qint64(a.right - a.left + 1);
}

void checkSize(const char *member, const Area &a)
{
    if (cellCount(a) > kMaxCellsAtOnce)
        refuse(member, QStringLiteral("%1 cells at once").arg(cellCount(a)));
}

bool isPaletteIndex(int index)
{
    return index >= 1 && index <= kPaletteSize;
}

Value valueOf(const QVariant &v)
{
    // Only these three types are stored by SetValue2, which turns every integer type into a
    // double. Anything else reads as blank.
    switch (v.typeId()) {
    case QMetaType::QString:
        return Value::OfText(v.toString());
    case QMetaType::Double:
        return Value::OfNumber(v.toDouble());
    case QMetaType::Bool:
        return Value::OfBoolean(v.toBool());
    default:
        return Value();
    }
}

} // namespace

// --- Range -----------------------------------------------------------------------

Range::Range(Worksheet &sheet, const Area &area) : m_sheet(&sheet), m_area(area)
{
    // Both corners are checked before the swap, so corners given in any order are accepted and
    // then put in order.
    checkPosition("Range", area.top, area.left);
    checkPosition("Range", area.bottom, area.right);
    if (m_area.top > m_area.bottom)
        std::swap(m_area.top, m_area.bottom);
    if (m_area.left > m_area.right)
        std::swap(m_area.left, m_area.right);
}

Range Range::Item(int row, int column) const
{
    // Item counts from 1 at the range's top-left: with top 5, row 3 gives row 7 and row 0 gives
    // row 4. The result may lie outside the range as long as it is on the sheet. The clamp keeps a
    // far-off value from wrapping when it is narrowed to int for the check.
    const qint64 r = qint64(m_area.top) + row - 1;
    const qint64 c = qint64(m_area.left) + column - 1;
    checkPosition("Range.Item", int(std::clamp<qint64>(r, -1, MaxRows + 1)),
                  int(std::clamp<qint64>(c, -1, MaxColumns + 1)));
    return Range(*m_sheet, Area{int(r), int(c), int(r), int(c)});
}

Range Range::EntireRow() const
{
    return Range(*m_sheet, Area{m_area.top, 1, m_area.bottom, MaxColumns});
}

bool Range::MergeCells() const
{
    // True when the area merged at the range's top-left also contains its bottom-right, even if
    // that merge is larger than the range.
    const Area *merged = m_sheet->MergedAreaAt(m_area.top, m_area.left);
    return merged && merged->Contains(m_area.bottom, m_area.right);
}

void Range::SetMergeCells(bool merge) const
{
    std::vector<Area> &areas = m_sheet->m_merged;
    if (!merge) {
        // Unmerging drops every merged area that touches the range, even one that only partly
        // overlaps it.
        std::erase_if(areas, [&](const Area &a) { return a.Overlaps(m_area); });
        return;
    }
    if (m_area.top == m_area.bottom && m_area.left == m_area.right)
        return; // one cell is merged with nothing
    // An existing merge that overlaps the new area but is not wholly inside it is refused. Merges
    // wholly inside are absorbed: they are erased next and replaced by the new area.
    for (const Area &a : areas)
        if (a.Overlaps(m_area) && !(m_area.top <= a.top && m_area.left <= a.left && m_area.bottom >= a.bottom
                                    && m_area.right >= a.right))
            refuse("Range.MergeCells",
                   QStringLiteral("%1:%2 crosses the merged %3:%4")
                       .arg(CellNameA1(m_area.top, m_area.left), CellNameA1(m_area.bottom, m_area.right),
                            CellNameA1(a.top, a.left), CellNameA1(a.bottom, a.right)));
    std::erase_if(areas, [&](const Area &a) { return a.Overlaps(m_area); });
    areas.push_back(m_area);
    // The merged area shows its top-left value; the others are gone.
    auto &cells = m_sheet->m_cells;
    // The walk starts at the top-left and stops after the bottom row. Cells of those rows in
    // columns outside the area are passed over by the test below.
    for (auto it = cells.lower_bound({m_area.top, m_area.left}); it != cells.end() && it->first.first <= m_area.bottom;
         ++it) {
        const auto [row, column] = it->first;
        if (column < m_area.left || column > m_area.right || (row == m_area.top && column == m_area.left))
            continue;
        it->second.value = QVariant();
        it->second.formula.reset();
    }
    m_sheet->ValuesChanged();
}

QVariant Range::Value2() const
{
    // Only the top-left cell is read. A formula is evaluated through ValueAt, and an error result
    // throws instead of being returned.
    const Value v = m_sheet->ValueAt(m_area.top, m_area.left);
    switch (v.kind) {
    case Value::Kind::Number:
        return v.number;
    case Value::Kind::Text:
        return v.text;
    case Value::Kind::Boolean:
        return v.number != 0;
    case Value::Kind::Error:
        refuse("Range.Value2", QStringLiteral("%1 gives %2").arg(CellNameA1(m_area.top, m_area.left), v.text));
    case Value::Kind::Blank:
        break;
    }
    return QVariant();
}

void Range::SetValue2(const QVariant &value) const
{
    QVariant stored;
    switch (value.typeId()) {
    // An invalid QVariant clears the cells' values and formulas.
    case QMetaType::UnknownType:
        break;
    case QMetaType::QString:
        if (value.toString().size() > kMaxTextLength)
            refuse("Range.Value2",
                   QStringLiteral("a text of %1 characters; a cell holds %2").arg(value.toString().size()).arg(kMaxTextLength));
        stored = value.toString();
        break;
    case QMetaType::Bool:
        stored = value.toBool();
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        // Every integer type becomes a double. NaN and the infinities are refused.
        if (!std::isfinite(value.toDouble()))
            refuse("Range.Value2", QStringLiteral("%1 is no number a cell holds").arg(value.toDouble()));
        stored = value.toDouble();
        break;
    default:
        refuse("Range.Value2", QStringLiteral("a value of the type %1").arg(QLatin1String(value.typeName())));
    }
    checkSize("Range.Value2", m_area);
    for (int row = m_area.top; row <= m_area.bottom; ++row) {
        for (int column = m_area.left; column <= m_area.right; ++column) {
            const Area *merged = m_sheet->MergedAreaAt(row, column);
            // Only a merge's top-left cell takes the value; the cells it covers are left as they
            // are.
            if (merged && (merged->top != row || merged->left != column))
                continue;
            // Clearing creates no cells where none exist.
            if (!stored.isValid() && !m_sheet->CellAt(row, column))
                continue;
            Cell &cell = m_sheet->CellFor(row, column);
            cell.value = stored;
            cell.formula.reset();
        }
    }
    m_sheet->ValuesChanged();
}

QString Range::FormulaR1C1() const
{
    const Cell *cell = m_sheet->CellAt(m_area.top, m_area.left);
    if (!cell)
        return QString();
    if (cell->formula)
        return cell->formula->TextR1C1();
    // A plain value comes back as its text, so a number gives its digits and a blank cell an empty
    // string.
    return cell->value.toString();
}

void Range::SetFormulaR1C1(const QString &formula) const
{
    // The formula is parsed once and shared by every cell. Its R1C1 references are relative, so
    // each cell reads its own neighbours.
    const std::shared_ptr<const Formula> parsed = Formula::ParseR1C1(formula);
    checkSize("Range.FormulaR1C1", m_area);
    // Every cell is checked before any is changed: a refused formula leaves
    // the range as it was.
    for (int row = m_area.top; row <= m_area.bottom; ++row)
        for (int column = m_area.left; column <= m_area.right; ++column)
            parsed->CheckFits(row, column);
    for (int row = m_area.top; row <= m_area.bottom; ++row) {
        for (int column = m_area.left; column <= m_area.right; ++column) {
            const Area *merged = m_sheet->MergedAreaAt(row, column);
            if (merged && (merged->top != row || merged->left != column))
                continue;
            Cell &cell = m_sheet->CellFor(row, column);
            cell.formula = parsed;
            // The stored value is dropped; ValueAt computes the result when it is asked for.
            cell.value = QVariant();
        }
    }
    m_sheet->ValuesChanged();
}

QString Range::NumberFormat() const
{
    const Cell *cell = m_sheet->CellAt(m_area.top, m_area.left);
    return cell ? cell->style.numberFormat : QString();
}

void Range::SetNumberFormat(const QString &polishFormat) const
{
    // The converted text is discarded; it is only made so that a format the file cannot hold
    // throws. The Polish text is what is stored.
    FileNumberFormat(polishFormat); // refuses what the file cannot say
    ApplyStyle([&](CellStyle &s) { s.numberFormat = polishFormat; });
}

void Range::SetHorizontalAlignment(int alignment) const
{
    if (alignment != Align::General && alignment != Align::Center && alignment != Align::Left
        && alignment != Align::Right)
        refuse("Range.HorizontalAlignment", QStringLiteral("unknown alignment %1").arg(alignment));
    ApplyStyle([&](CellStyle &s) { s.horizontalAlignment = alignment; });
}

void Range::SetVerticalAlignment(int alignment) const
{
    if (alignment != Align::Top && alignment != Align::Center && alignment != Align::Bottom)
        refuse("Range.VerticalAlignment", QStringLiteral("unknown alignment %1").arg(alignment));
    ApplyStyle([&](CellStyle &s) { s.verticalAlignment = alignment; });
}

void Range::SetWrapText(bool wrap) const
{
    ApplyStyle([&](CellStyle &s) { s.wrapText = wrap; });
}

void Range::SetRowHeight(double points) const
{
    // Written as a negation so that NaN is refused too.
    if (!(points >= 0 && points <= 409))
        refuse("Range.RowHeight", QStringLiteral("%1 points; a row is 0 to 409 points high").arg(points));
    for (int row = m_area.top; row <= m_area.bottom; ++row) {
        m_sheet->m_rowHeights[row] = points;
        // A fixed height takes the row out of the rows to fit; AutoFit does the reverse.
        m_sheet->m_fittedRows.erase(row);
    }
}

void Range::SetColumnWidth(double characters) const
{
    if (!(characters >= 0 && characters <= 255))
        refuse("Range.ColumnWidth", QStringLiteral("%1 characters; a column is 0 to 255 wide").arg(characters));
    for (int column = m_area.left; column <= m_area.right; ++column)
        m_sheet->m_columnWidths[column] = characters;
}

void Range::AutoFit() const
{
    if (m_area.left != 1 || m_area.right != MaxColumns)
        refuse("Range.AutoFit", QStringLiteral("only whole rows fit their contents"));
    auto &heights = m_sheet->m_rowHeights;
    // Removes the fixed heights of rows top to bottom inclusive, so those rows are fitted to their
    // contents.
    heights.erase(heights.lower_bound(m_area.top), heights.upper_bound(m_area.bottom));
    for (int row = m_area.top; row <= m_area.bottom; ++row)
        m_sheet->m_fittedRows.insert(row);
}

Font Range::Font() const
{
    return sheet::Font(*this);
}

Interior Range::Interior() const
{
    return sheet::Interior(*this);
}

Borders Range::Borders() const
{
    return sheet::Borders(*this);
}

void Range::ApplyStyle(const std::function<void(CellStyle &)> &change) const
{
    // CellFor creates a cell at every position, even an empty one, which is why the size is
    // checked first.
    checkSize("Range", m_area);
    for (int row = m_area.top; row <= m_area.bottom; ++row)
        for (int column = m_area.left; column <= m_area.right; ++column)
            change(m_sheet->CellFor(row, column).style);
}

// --- Font, Interior, Borders ----------------------------------------------------------

void Font::SetBold(bool bold)
{
    m_range.ApplyStyle([&](CellStyle &s) { s.bold = bold; });
}

void Font::SetSize(double points)
{
    // Written as a negation so that NaN is refused too.
    if (!(points >= 1 && points <= 409))
        refuse("Font.Size", QStringLiteral("%1 points; a font is 1 to 409 points").arg(points));
    m_range.ApplyStyle([&](CellStyle &s) { s.fontSize = points; });
}

void Interior::SetColorIndex(int index)
{
    // Fill::None clears both the colour and the pattern.
    if (index == Fill::None) {
        m_range.ApplyStyle([](CellStyle &s) {
            s.colorIndex = Fill::None;
            s.pattern = Fill::None;
        });
        return;
    }
    if (!isPaletteIndex(index))
        refuse("Interior.ColorIndex", QStringLiteral("%1 is no colour of the palette").arg(index));
    m_range.ApplyStyle([&](CellStyle &s) {
        s.colorIndex = index;
        // A colour makes the fill solid only where no pattern is set; a pattern already chosen
        // stays.
        if (s.pattern == Fill::None)
            s.pattern = Fill::Solid;
    });
}

void Interior::SetPattern(int pattern)
{
    if (pattern != Fill::None && pattern != Fill::Solid && pattern != Fill::Gray50)
        refuse("Interior.Pattern", QStringLiteral("unknown pattern %1").arg(pattern));
    m_range.ApplyStyle([&](CellStyle &s) { s.pattern = pattern; });
}

void Interior::SetPatternColorIndex(int index)
{
    if (index != Fill::Automatic && !isPaletteIndex(index))
        refuse("Interior.PatternColorIndex", QStringLiteral("%1 is no colour of the palette").arg(index));
    m_range.ApplyStyle([&](CellStyle &s) { s.patternColorIndex = index; });
}

void Border::SetLineStyle(int lineStyle)
{
    if (lineStyle != Line::Continuous && lineStyle != Line::None)
        refuse("Border.LineStyle", QStringLiteral("unknown line style %1").arg(lineStyle));
    Apply([&](BorderLine &line) { line.lineStyle = lineStyle; });
}

void Border::SetWeight(int weight)
{
    if (weight != Weight::Hairline && weight != Weight::Thin && weight != Weight::Medium && weight != Weight::Thick)
        refuse("Border.Weight", QStringLiteral("unknown weight %1").arg(weight));
    Apply([&](BorderLine &line) {
        line.weight = weight;
        // Giving a weight to a line that has no style also makes it continuous, so the weight
        // shows.
        if (line.lineStyle == Line::None)
            line.lineStyle = Line::Continuous;
    });
}

void Border::Apply(const std::function<void(BorderLine &)> &change) const
{
    const Area &a = m_range.Address();
    checkSize("Border", a);
    Worksheet &sheet = m_range.Parent();
    // The line between two cells: a side of one and the opposite side of the
    // other, where the other lies on the sheet.
    auto line = [&](int row, int column, Side side) {
        change(sheet.CellFor(row, column).style.borders[side]);
        int r = row, c = column;
        Side opposite = side;
        switch (side) {
        case LeftSide: c = column - 1; opposite = RightSide; break;
        case RightSide: c = column + 1; opposite = LeftSide; break;
        case TopSide: r = row - 1; opposite = BottomSide; break;
        case BottomSide: r = row + 1; opposite = TopSide; break;
        }
        // At the sheet's edge there is no neighbour: the left side of column 1 changes only its
        // own cell.
        if (r >= 1 && r <= MaxRows && c >= 1 && c <= MaxColumns)
            change(sheet.CellFor(r, c).style.borders[opposite]);
    };
    switch (m_index) {
    case Edge::Left:
        for (int row = a.top; row <= a.bottom; ++row)
            line(row, a.left, LeftSide);
        break;
    case Edge::Right:
        for (int row = a.top; row <= a.bottom; ++row)
            line(row, a.right, RightSide);
        break;
    case Edge::Top:
        for (int column = a.left; column <= a.right; ++column)
            line(a.top, column, TopSide);
        break;
    case Edge::Bottom:
        for (int column = a.left; column <= a.right; ++column)
            line(a.bottom, column, BottomSide);
        break;
    case Edge::InsideVertical:
        // The right side of every column but the last, so a one-column range gets no inside
        // vertical lines.
        for (int row = a.top; row <= a.bottom; ++row)
            for (int column = a.left; column < a.right; ++column)
                line(row, column, RightSide);
        break;
    case Edge::InsideHorizontal:
        for (int row = a.top; row < a.bottom; ++row)
            for (int column = a.left; column <= a.right; ++column)
                line(row, column, BottomSide);
        break;
    }
}

Border Borders::Item(int index) const
{
    // Any index from Edge::Left to Edge::InsideHorizontal is accepted.
    if (index < Edge::Left || index > Edge::InsideHorizontal)
        refuse("Borders.Item", QStringLiteral("unknown border %1").arg(index));
    return Border(m_range, index);
}

// --- PageSetup ------------------------------------------------------------------------

void PageSetup::SetCenterHeader(const QString &text)
{
    if (text.size() > PageSetup::MaxTextLength)
        refuse("PageSetup.CenterHeader", QStringLiteral("%1 characters; a header holds %2").arg(text.size()).arg(PageSetup::MaxTextLength));
    m_centerHeader = text;
}

void PageSetup::SetCenterFooter(const QString &text)
{
    if (text.size() > PageSetup::MaxTextLength)
        refuse("PageSetup.CenterFooter", QStringLiteral("%1 characters; a footer holds %2").arg(text.size()).arg(PageSetup::MaxTextLength));
    m_centerFooter = text;
}

void PageSetup::SetPrintGridlines(bool print)
{
    m_printGridlines = print;
}

QString PageSetup::PrintTitleRows() const
{
    // The pair {0, 0} means no title rows.
    if (m_titleRows.first == 0)
        return QString();
    return QStringLiteral("$%1:$%2").arg(m_titleRows.first).arg(m_titleRows.second);
}

void PageSetup::SetPrintTitleRows(const QString &rows)
{
    if (rows.isEmpty()) {
        m_titleRows = {0, 0};
        return;
    }
    // Only the form "$first:$last" is accepted, such as "$1:$3". "1:3" and "$A$1" are refused.
    static const QRegularExpression form(QStringLiteral("^\\$(\\d+):\\$(\\d+)$"));
    const QRegularExpressionMatch m = form.match(rows);
    // A text that does not match gives 0, which the check below refuses.
    const int first = m.hasMatch() ? m.captured(1).toInt() : 0;
    const int last = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (first < 1 || last < first || last > MaxRows)
        refuse("PageSetup.PrintTitleRows", QStringLiteral("\"%1\" is no span of rows").arg(rows));
    m_titleRows = {first, last};
}

void PageSetup::SetCenterHorizontally(bool center)
{
    m_centerHorizontally = center;
}

void PageSetup::SetOrientation(int orientation)
{
    if (orientation != Orientation::Portrait && orientation != Orientation::Landscape)
        refuse("PageSetup.Orientation", QStringLiteral("unknown orientation %1").arg(orientation));
    m_orientation = orientation;
}

void PageSetup::SetZoom(const QVariant &zoom)
{
    // false turns the zoom off; true is refused.
    if (zoom.typeId() == QMetaType::Bool) {
        if (zoom.toBool())
            refuse("PageSetup.Zoom", QStringLiteral("a zoom is a percentage or false"));
        m_zoom = false;
        return;
    }
    bool ok = false;
    // A number given as text, like "75", is accepted as well.
    const int percent = zoom.toInt(&ok);
    if (!ok || percent < 10 || percent > 400)
        refuse("PageSetup.Zoom", QStringLiteral("%1; a printout is scaled 10 to 400 %").arg(zoom.toString()));
    m_zoom = percent;
}

void PageSetup::SetFitToPagesTall(int pages)
{
    if (pages < 0 || pages > 32767)
        refuse("PageSetup.FitToPagesTall", QStringLiteral("%1 pages").arg(pages));
    m_fitTall = pages;
}

void PageSetup::SetFitToPagesWide(int pages)
{
    if (pages < 0 || pages > 32767)
        refuse("PageSetup.FitToPagesWide", QStringLiteral("%1 pages").arg(pages));
    m_fitWide = pages;
}

// --- Worksheet ---------------------------------------------------------------------------

Worksheet::Worksheet() = default;
Worksheet::~Worksheet() = default;

void Worksheet::SetName(const QString &name)
{
    static const QRegularExpression forbidden(QStringLiteral("[\\[\\]:*?/\\\\]"));
    // A name has 1 to 31 characters, none of the forbidden ones, and does not begin or end with an
    // apostrophe.
    if (name.isEmpty() || name.size() > 31 || name.contains(forbidden) || name.startsWith(QLatin1Char('\''))
        || name.endsWith(QLatin1Char('\'')))
        refuse("Worksheet.Name", QStringLiteral("\"%1\" cannot name a sheet").arg(name));
    m_name = name;
}

Range Worksheet::Cells()
{
    // The whole sheet: styling or filling it at once would be refused by checkSize.
    return sheet::Range(*this, Area{1, 1, MaxRows, MaxColumns});
}

Range Worksheet::Range(const sheet::Range &cell1, const sheet::Range &cell2)
{
    if (&cell1.Parent() != this || &cell2.Parent() != this)
        refuse("Worksheet.Range", QStringLiteral("the corners lie on another sheet"));
    const Area &a = cell1.Address();
    const Area &b = cell2.Address();
    // The result is the smallest area that holds both ranges.
    return sheet::Range(*this, Area{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
                                    std::max(a.right, b.right)});
}

const Cell *Worksheet::CellAt(int row, int column) const
{
    const auto it = m_cells.find({row, column});
    return it == m_cells.end() ? nullptr : &it->second;
}

Cell &Worksheet::CellFor(int row, int column)
{
    // operator[] creates an empty cell when none exists.
    return m_cells[{row, column}];
}

const Area *Worksheet::MergedAreaAt(int row, int column) const
{
    // Returns the first merged area that contains the cell. SetMergeCells removes overlapping
    // areas, so at most one can match.
    for (const Area &a : m_merged)
        if (a.Contains(row, column))
            return &a;
    return nullptr;
}

Value Worksheet::ValueAt(int row, int column)
{
    const Cell *cell = CellAt(row, column);
    if (!cell)
        return Value();
    if (!cell->formula)
        return valueOf(cell->value);
    const auto key = std::make_pair(row, column);
    // m_results maps a position to its result and a flag that is true while the cell is being
    // evaluated. Meeting a flagged entry means the formula reached itself, as when A1 reads B1 and
    // B1 reads A1.
    if (const auto known = m_results.find(key); known != m_results.end()) {
        if (known->second.second)
            refuse("Worksheet.Calculate",
                   QStringLiteral("the formula of %1 refers to its own result").arg(CellNameA1(row, column)));
        return known->second.first;
    }
    // The cell is marked busy before its formula runs, so a reference back to it is caught above.
    m_results[key] = {Value(), true};
    try {
        const Value result = cell->formula->Evaluate(row, column, *this);
        m_results[key] = {result, false};
        return result;
    } catch (...) {
        // On failure the entry is removed, so no busy mark stays behind and a later call evaluates
        // again.
        m_results.erase(key);
        throw;
    }
}

void Worksheet::ForEachIn(int top, int left, int bottom, int right, const std::function<void(const Value &)> &visit)
{
    // The cells are keyed by row, then column: the walk passes only the
    // rows of the area and jumps over their cells outside it.
    for (auto it = m_cells.lower_bound({top, left}); it != m_cells.end() && it->first.first <= bottom;) {
        const auto [row, column] = it->first;
        // For an area of columns 3 to 5, a cell at column 1 jumps to (row, 3) and one at column 7
        // jumps to (row + 1, 3).
        if (column < left) {
            it = m_cells.lower_bound({row, left});
        } else if (column > right) {
            it = m_cells.lower_bound({row + 1, left});
        } else {
            visit(ValueAt(row, column));
            ++it;
        }
    }
}

// --- Worksheets, Workbook, Workbooks, Application ---------------------------------------------

Worksheets::Worksheets() = default;
Worksheets::~Worksheets() = default;

Worksheet &Worksheets::Item(int index) const
{
    if (index < 1 || index > Count())
        refuse("Worksheets.Item", QStringLiteral("no sheet %1 of %2").arg(index).arg(Count()));
    // Sheets are numbered from 1.
    return *m_sheets[size_t(index - 1)];
}

void Window::SetView(int view)
{
    if (view != View::Normal && view != View::PageLayout)
        refuse("Window.View", QStringLiteral("unknown view %1").arg(view));
    m_view = view;
}

void Window::SetZoom(int percent)
{
    if (percent < 10 || percent > 400)
        refuse("Window.Zoom", QStringLiteral("%1; a window shows 10 to 400 %").arg(percent));
    m_zoom = percent;
}

Workbook::Workbook()
{
    // A new workbook holds one sheet.
    m_sheets.m_sheets.push_back(std::make_unique<Worksheet>());
}

void Workbook::SaveAs(const QString &fileName)
{
    WriteXlsxFile(*this, fileName);
    // If WriteXlsxFile throws, the workbook's name is left unchanged.
    m_fullName = fileName;
}

Workbooks::~Workbooks() = default;

Workbook &Workbooks::Add(int templateKind)
{
    if (templateKind != Template::Worksheet)
        refuse("Workbooks.Add", QStringLiteral("unknown template %1").arg(templateKind));
    m_books.push_back(std::make_unique<Workbook>());
    return *m_books.back();
}

Workbook &Workbooks::Item(int index) const
{
    if (index < 1 || index > Count())
        refuse("Workbooks.Item", QStringLiteral("no workbook %1 of %2").arg(index).arg(Count()));
    return *m_books[size_t(index - 1)];
}

Application::Application(Viewer viewer) : m_viewer(std::move(viewer)) {}

void Application::SetVisible(bool visible)
{
    // The viewer is called only when a hidden application becomes visible, and only for workbooks
    // that have been saved under a name.
    const bool shown = visible && !m_visible;
    m_visible = visible;
    if (!shown || !m_viewer)
        return;
    for (int i = 1; i <= m_books.Count(); ++i)
        if (!m_books.Item(i).FullName().isEmpty())
            m_viewer(m_books.Item(i).FullName());
}

Window &Application::ActiveWindow()
{
    if (m_books.Count() == 0)
        refuse("Application.ActiveWindow", QStringLiteral("no workbook is open"));
    // The active window is that of the workbook added last.
    return m_books.Item(m_books.Count()).Window();
}

} // namespace sheet
