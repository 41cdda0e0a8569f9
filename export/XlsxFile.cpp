#include "export/XlsxFile.h"

#include "document/FileBackup.h"
#include "export/NumberFormats.h"
#include "export/RowFit.h"
#include "export/Workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <xlsxwriter.h>
#include <minizip/unzip.h>

#include <cerrno>
#include <cstdio>

#include <sys/resource.h>

namespace sheet {

namespace {

// The default palette of the spreadsheet programs, by index from 1.
constexpr unsigned kPalette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

// libxlsxwriter takes 0 for "no colour" and has its own value for black.
lxw_color_t colorOf(int index)
{
    const unsigned rgb = index >= 1 && index <= 56 ? kPalette[index - 1] : 0xFFFFFF;
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb);
}

uint8_t borderOf(const BorderLine &line)
{
    if (line.lineStyle != Line::Continuous)
        return LXW_BORDER_NONE;
    switch (line.weight) {
    case Weight::Hairline: return LXW_BORDER_HAIR;
    case Weight::Medium: return LXW_BORDER_MEDIUM;
    case Weight::Thick: return LXW_BORDER_THICK;
    default: return LXW_BORDER_THIN;
    }
}

QString cannotWrite(const QString &fileName, const QString &why)
{
    return QStringLiteral("Nie można zapisać pliku \"%1\": %2").arg(QDir::toNativeSeparators(fileName), why);
}

// Why a write failed, as the user can act on it; empty for an error that
// says nothing of a write.
QString writeFailure(int error)
{
    switch (error) {
    case ENOSPC: return QStringLiteral("brak miejsca na dysku.");
    case EDQUOT: return QStringLiteral("wyczerpany przydział miejsca na dysku.");
    case EFBIG: return QStringLiteral("plik przekroczyłby dopuszczalny rozmiar.");
    case EACCES:
    case EPERM: return QStringLiteral("brak dostępu do folderu.");
    case EROFS: return QStringLiteral("dysk jest tylko do odczytu.");
    case EIO: return QStringLiteral("błąd wejścia/wyjścia dysku.");
    default: return QString();
    }
}

// Whether an XML text ends with the end of its root element. A text that
// was cut short ends anywhere before.
bool endsWithItsRoot(const QByteArray &text)
{
    qsizetype at = 0;
    while ((at = text.indexOf('<', at)) >= 0 && (text.mid(at, 2) == "<?" || text.mid(at, 2) == "<!"))
        ++at;
    if (at < 0)
        return false;
    qsizetype end = at + 1;
    while (end < text.size() && !QByteArrayView(" \t\r\n/>").contains(text.at(end)))
        ++end;
    const QByteArray root = text.mid(at + 1, end - at - 1);
    const QByteArray tail = text.trimmed();
    if (tail.endsWith("</" + root + '>'))
        return true;
    // A root without content.
    return tail.endsWith("/>") && text.indexOf('<', at + 1) < 0;
}

// Whether every part of a written .xlsx file is whole. libxlsxwriter writes
// the parts into temporary files first and checks none of those writes: on
// a full disk a part ends where the disk was full, and the packed file,
// written after them (while the space of the parts already packed is given
// back), may still fit. So each part must unpack with its checksum and its
// length, and, being XML, end with the end of its root element. A part cut
// at the process's limit of a file's size (ulimit -f) sets atSizeLimit: the
// limit, not the disk, was what stopped it.
bool partsAreWhole(const QString &fileName, bool &atSizeLimit)
{
    rlimit limit {};
    const bool limited = ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    atSizeLimit = false;
    unzFile zip = unzOpen64(QFile::encodeName(fileName).constData());
    if (!zip)
        return false;
    bool whole = true;
    int parts = 0;
    for (int at = unzGoToFirstFile(zip); whole && at == UNZ_OK; at = unzGoToNextFile(zip), ++parts) {
        char name[1024];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK
            || unzOpenCurrentFile(zip) != UNZ_OK) {
            whole = false;
            break;
        }
        QByteArray data;
        char buffer[16384];
        int read = 0;
        while ((read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            data.append(buffer, read);
        // Closing checks the part's checksum.
        const bool closed = unzCloseCurrentFile(zip) == UNZ_OK;
        whole = read == 0 && closed && quint64(data.size()) == info.uncompressed_size;
        atSizeLimit = atSizeLimit || (limited && quint64(data.size()) >= limit.rlim_cur);
        const QByteArray partName(name);
        if (whole && (partName.endsWith(".xml") || partName.endsWith(".rels")))
            whole = endsWithItsRoot(data);
    }
    unzClose(zip);
    return whole && parts > 0;
}

// The file format's line break inside a cell is a line feed alone.
QByteArray cellText(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.toUtf8();
}

// One format of the file for each look that cells share.
class Formats
{
public:
    explicit Formats(lxw_workbook *book) : m_book(book) {}

    lxw_format *For(const CellStyle &style)
    {
        if (style == CellStyle())
            return nullptr;
        const QByteArray key = keyOf(style);
        if (lxw_format *known = m_formats.value(key))
            return known;
        lxw_format *f = workbook_add_format(m_book);
        if (!f)
            throw ESheetError(QStringLiteral("Workbook.SaveAs() >> no memory for a format"));
        if (!style.numberFormat.isEmpty())
            format_set_num_format(f, FileNumberFormat(style.numberFormat).toUtf8().constData());
        switch (style.horizontalAlignment) {
        case Align::Center: format_set_align(f, LXW_ALIGN_CENTER); break;
        case Align::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
        case Align::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
        default: break;
        }
        switch (style.verticalAlignment) {
        case Align::Center: format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
        case Align::Top: format_set_align(f, LXW_ALIGN_VERTICAL_TOP); break;
        default: break;
        }
        if (style.wrapText)
            format_set_text_wrap(f);
        if (style.bold)
            format_set_bold(f);
        if (style.fontSize != CellStyle().fontSize)
            format_set_font_size(f, style.fontSize);
        const bool coloured = style.colorIndex != Fill::None;
        if (style.pattern == Fill::Solid && coloured) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_fg_color(f, colorOf(style.colorIndex));
        } else if (style.pattern == Fill::Gray50) {
            // The pattern's dots in the pattern colour over the interior's colour.
            format_set_pattern(f, LXW_PATTERN_MEDIUM_GRAY);
            if (coloured)
                format_set_bg_color(f, colorOf(style.colorIndex));
            if (style.patternColorIndex != Fill::Automatic)
                format_set_fg_color(f, colorOf(style.patternColorIndex));
        }
        format_set_left(f, borderOf(style.borders[LeftSide]));
        format_set_top(f, borderOf(style.borders[TopSide]));
        format_set_bottom(f, borderOf(style.borders[BottomSide]));
        format_set_right(f, borderOf(style.borders[RightSide]));
        m_formats.insert(key, f);
        return f;
    }

private:
    static QByteArray keyOf(const CellStyle &s)
    {
        QByteArray key = s.numberFormat.toUtf8();
        key += '\0';
        for (double n : {double(s.horizontalAlignment), double(s.verticalAlignment), double(s.wrapText),
                         double(s.bold), s.fontSize, double(s.colorIndex), double(s.pattern),
                         double(s.patternColorIndex)})
            key += QByteArray::number(n) + ',';
        for (const BorderLine &b : s.borders)
            key += QByteArray::number(b.lineStyle) + '/' + QByteArray::number(b.weight) + ',';
        return key;
    }

    lxw_workbook *m_book;
    QHash<QByteArray, lxw_format *> m_formats;
};

// Closes the library's workbook whatever happens: closing is also what
// frees it. A workbook left half-way is written to the passing name, which
// is then removed.
class OpenBook
{
public:
    explicit OpenBook(lxw_workbook *book) : m_book(book) {}
    ~OpenBook()
    {
        if (m_book)
            workbook_close(m_book);
    }
    lxw_workbook *get() const { return m_book; }
    lxw_error Close()
    {
        lxw_workbook *book = m_book;
        m_book = nullptr;
        return workbook_close(book);
    }

private:
    lxw_workbook *m_book;
};

void check(lxw_error error, const char *what)
{
    if (error != LXW_NO_ERROR)
        throw ESheetError(QStringLiteral("Workbook.SaveAs() >> %1: %2").arg(QLatin1String(what), QLatin1String(lxw_strerror(error))));
}

// Each formula's result, computed before anything is written: a formula
// that gives an error stops the write before it starts.
std::map<std::pair<int, int>, Value> formulaResults(Worksheet &sheet)
{
    std::map<std::pair<int, int>, Value> results;
    for (const auto &[position, cell] : sheet.CellsByPosition()) {
        if (!cell.formula)
            continue;
        const Value v = sheet.ValueAt(position.first, position.second);
        if (v.IsError())
            throw ESheetError(QStringLiteral("Workbook.SaveAs() >> the formula %1 of %2 gives %3")
                                  .arg(cell.formula->TextR1C1(), CellNameA1(position.first, position.second), v.text));
        results.emplace(position, v);
    }
    return results;
}

void writeCells(lxw_worksheet *ws, Worksheet &sheet, Formats &formats)
{
    const auto results = formulaResults(sheet);
    // Merged areas first: merging writes the area's cells, which the cells'
    // own writes below then replace with their values and looks.
    for (const Area &a : sheet.MergedAreas()) {
        const Cell *topLeft = sheet.CellAt(a.top, a.left);
        check(worksheet_merge_range(ws, lxw_row_t(a.top - 1), lxw_col_t(a.left - 1), lxw_row_t(a.bottom - 1),
                                    lxw_col_t(a.right - 1), "", topLeft ? formats.For(topLeft->style) : nullptr),
              "merged cells");
    }
    for (const auto &[position, cell] : sheet.CellsByPosition()) {
        const lxw_row_t row = lxw_row_t(position.first - 1);
        const lxw_col_t column = lxw_col_t(position.second - 1);
        lxw_format *format = formats.For(cell.style);
        if (cell.formula) {
            const Value &v = results.at(position);
            const QByteArray a1 = cell.formula->TextA1(position.first, position.second).toUtf8();
            if (v.kind == Value::Kind::Text)
                check(worksheet_write_formula_str(ws, row, column, a1.constData(), format, cellText(v.text).constData()),
                      "a formula");
            else
                check(worksheet_write_formula_num(ws, row, column, a1.constData(), format, v.number), "a formula");
            continue;
        }
        switch (cell.value.typeId()) {
        case QMetaType::QString:
            if (!cell.value.toString().isEmpty()) {
                check(worksheet_write_string(ws, row, column, cellText(cell.value.toString()).constData(), format),
                      "a text");
                break;
            }
            [[fallthrough]];
        case QMetaType::UnknownType:
            if (format)
                check(worksheet_write_blank(ws, row, column, format), "a cell's format");
            break;
        case QMetaType::Double:
            check(worksheet_write_number(ws, row, column, cell.value.toDouble(), format), "a number");
            break;
        case QMetaType::Bool:
            check(worksheet_write_boolean(ws, row, column, cell.value.toBool() ? 1 : 0, format), "a boolean");
            break;
        default:
            break;
        }
    }
}

void writeLayout(lxw_worksheet *ws, const Worksheet &sheet, const Window &window)
{
    for (const auto &[column, width] : sheet.ColumnWidths())
        check(worksheet_set_column(ws, lxw_col_t(column - 1), lxw_col_t(column - 1), width, nullptr), "a column width");
    for (const auto &[row, height] : sheet.RowHeights())
        check(worksheet_set_row(ws, lxw_row_t(row - 1), height, nullptr), "a row height");
    RowFitter fitter;
    for (int row : sheet.FittedRows())
        check(worksheet_set_row(ws, lxw_row_t(row - 1), fitter.FittedHeight(sheet, row), nullptr), "a row height");

    const PageSetup &page = sheet.PageSetup();
    if (!page.CenterHeader().isEmpty())
        check(worksheet_set_header(ws, (QStringLiteral("&C") + page.CenterHeader()).toUtf8().constData()), "the header");
    if (!page.CenterFooter().isEmpty())
        check(worksheet_set_footer(ws, (QStringLiteral("&C") + page.CenterFooter()).toUtf8().constData()), "the footer");
    worksheet_gridlines(ws, page.PrintGridlines() ? LXW_SHOW_ALL_GRIDLINES : LXW_SHOW_SCREEN_GRIDLINES);
    if (page.FirstTitleRow() > 0)
        check(worksheet_repeat_rows(ws, lxw_row_t(page.FirstTitleRow() - 1), lxw_row_t(page.LastTitleRow() - 1)),
              "the title rows");
    if (page.CenterHorizontally())
        worksheet_center_horizontally(ws);
    if (page.Orientation() == Orientation::Landscape)
        worksheet_set_landscape(ws);
    if (page.Zoom().typeId() == QMetaType::Bool)
        worksheet_fit_to_pages(ws, uint16_t(page.FitToPagesWide()), uint16_t(page.FitToPagesTall()));
    else
        worksheet_set_print_scale(ws, uint16_t(page.Zoom().toInt()));

    worksheet_set_zoom(ws, uint16_t(window.Zoom()));
    if (window.View() == View::PageLayout)
        worksheet_set_page_view(ws);
}

} // namespace

void WriteXlsxFile(Workbook &book, const QString &fileName)
{
    const QFileInfo target(fileName);
    // The part is the program's own, held locked while the library writes
    // it under its name, and removed unless it takes the workbook's name.
    OwnTemporaryFile part(target.absolutePath(), target.fileName());
    if (!part.IsOpen()) {
        const QString why = writeFailure(part.Error());
        throw ESheetError(cannotWrite(fileName, why.isEmpty() ? SystemErrorText(part.Error()) + QLatin1Char('.') : why));
    }

    OpenBook lxw(workbook_new(part.EncodedName().constData()));
    if (!lxw.get())
        throw ESheetError(cannotWrite(fileName, QStringLiteral("brak pamięci")));
    Formats formats(lxw.get());
    for (int i = 1; i <= book.Worksheets().Count(); ++i) {
        Worksheet &sheet = book.Worksheets().Item(i);
        lxw_worksheet *ws = workbook_add_worksheet(lxw.get(), sheet.Name().toUtf8().constData());
        if (!ws)
            throw ESheetError(QStringLiteral("Workbook.SaveAs() >> the sheet \"%1\" cannot be added").arg(sheet.Name()));
        writeCells(ws, sheet, formats);
        writeLayout(ws, sheet, book.Window());
    }
    errno = 0;
    const lxw_error closed = lxw.Close();
    // The library's last failed write left its reason behind.
    const QString failure = writeFailure(errno);
    if (closed != LXW_NO_ERROR)
        throw ESheetError(cannotWrite(fileName, failure.isEmpty() ? QStringLiteral("błąd zapisu pliku.") : failure));
    bool atSizeLimit = false;
    if (!partsAreWhole(part.FileName(), atSizeLimit))
        throw ESheetError(cannotWrite(
            fileName, !failure.isEmpty() ? failure
                : atSizeLimit ? writeFailure(EFBIG)
                              : QStringLiteral("nie wszystkie dane zostały zapisane na dysku – sprawdź, czy jest na nim "
                                               "wolne miejsce.")));
    // The part was made private to the user, and the library's own write
    // kept its mode: the workbook gets that of a file it replaces, or that
    // of any new file of the user.
    GiveAccessOf(part.Descriptor(), fileName);
    // Only a complete file takes the name; a file there before is replaced
    // at once, never truncated first.
    if (std::rename(part.EncodedName().constData(), QFile::encodeName(fileName).constData()) != 0) {
        const int error = errno;
        const QString why = writeFailure(error);
        throw ESheetError(cannotWrite(fileName, why.isEmpty() ? SystemErrorText(error) + QLatin1Char('.') : why));
    }
    part.Release();
}

} // namespace sheet
