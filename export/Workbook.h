#pragma once

#include "export/Formulas.h"
#include "export/SheetErrors.h"

#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

// A workbook held in memory and written as an .xlsx file: an application
// with its workbooks, each with worksheets of cells, ranges of cells with
// their values, formulas and formats, and each sheet's page set-up. Its
// members are named and numbered as the object model of spreadsheet
// programs names them (Workbooks.Add, Cells.Item, Range, Value2,
// FormulaR1C1, Borders.Item(9).Weight...), so that the code that fills a
// sheet reads like any code that fills one. Rows and columns count
// from 1. A member refuses what the file format cannot hold by throwing
// ESheetError: a cell beyond the sheet's last row or column, a text too
// long for a cell, a formula it cannot compute, an unknown constant.
namespace sheet {

// The numbers of the object model.
namespace Template {
constexpr int Worksheet = -4167; // a new workbook of one worksheet
}
namespace Align {
constexpr int General = 1;
constexpr int Center = -4108;
constexpr int Left = -4131;
constexpr int Right = -4152;
constexpr int Top = -4160;
constexpr int Bottom = -4107;
} // namespace Align
namespace Fill {
constexpr int None = -4142;
constexpr int Automatic = -4105;
constexpr int Solid = 1;
constexpr int Gray50 = -4125;
} // namespace Fill
namespace Edge {
constexpr int Left = 7;
constexpr int Top = 8;
constexpr int Bottom = 9;
constexpr int Right = 10;
constexpr int InsideVertical = 11;
constexpr int InsideHorizontal = 12;
} // namespace Edge
namespace Line {
constexpr int None = -4142;
constexpr int Continuous = 1;
} // namespace Line
namespace Weight {
constexpr int Hairline = 1;
constexpr int Thin = 2;
constexpr int Medium = -4138;
constexpr int Thick = 4;
} // namespace Weight
namespace Orientation {
constexpr int Portrait = 1;
constexpr int Landscape = 2;
} // namespace Orientation
namespace View {
constexpr int Normal = 1;
constexpr int PageLayout = 3;
} // namespace View

// One side of a cell's frame.
struct BorderLine
{
    int lineStyle = Line::None;
    int weight = Weight::Thin;
    bool operator==(const BorderLine &) const = default;
};

// The sides of a cell's frame, in this order.
enum Side { LeftSide, TopSide, BottomSide, RightSide };

// How a cell looks. The number format is kept as it was given (Polish); the
// colours are indexes of the default palette of 56 colours.
struct CellStyle
{
    QString numberFormat; // empty: general
    int horizontalAlignment = Align::General;
    int verticalAlignment = Align::Bottom;
    bool wrapText = false;
    bool bold = false;
    double fontSize = 11;
    int colorIndex = Fill::None;
    int pattern = Fill::None;
    int patternColorIndex = Fill::Automatic;
    std::array<BorderLine, 4> borders{};
    bool operator==(const CellStyle &) const = default;
};

// A cell: a value (a text, a number, a boolean or nothing) or a formula, and
// its look.
struct Cell
{
    QVariant value;
    std::shared_ptr<const Formula> formula;
    CellStyle style;
};

// A rectangle of cells, from its top-left to its bottom-right corner.
struct Area
{
    int top = 1;
    int left = 1;
    int bottom = 1;
    int right = 1;
    bool Contains(int row, int column) const
    {
        return row >= top && row <= bottom && column >= left && column <= right;
    }
    bool Overlaps(const Area &other) const
    {
        return top <= other.bottom && other.top <= bottom && left <= other.right && other.left <= right;
    }
    bool operator==(const Area &) const = default;
};

class Worksheet;
class Font;
class Interior;
class Borders;

// A range of one sheet: a handle, cheap to copy, whose setters change the
// sheet. Setting a property sets it on every cell of the range; a value
// lands only in the cells that show it (a merged area shows its top-left
// cell).
class Range
{
public:
    Range(Worksheet &sheet, const Area &area);

    Worksheet &Parent() const { return *m_sheet; }
    const Area &Address() const { return m_area; }
    int Row() const { return m_area.top; }
    int Column() const { return m_area.left; }

    // The cell at a row and column of the range, counted from 1; it may lie
    // beyond the range but not beyond the sheet.
    Range Item(int row, int column) const;
    // The whole rows of the range.
    Range EntireRow() const;

    bool MergeCells() const;
    // Merging keeps the top-left value only; an area that crosses a merged
    // area without covering it is refused.
    void SetMergeCells(bool merge) const;

    // The top-left cell's value; a formula's result. Throws when the formula
    // gives an error.
    QVariant Value2() const;
    // A text, a number (no infinity, no NaN), a boolean or nothing (an
    // invalid QVariant). A text stays a text, also one that begins with "=".
    void SetValue2(const QVariant &value) const;
    QString FormulaR1C1() const;
    void SetFormulaR1C1(const QString &formula) const;
    QString NumberFormat() const;
    void SetNumberFormat(const QString &polishFormat) const;

    void SetHorizontalAlignment(int alignment) const;
    void SetVerticalAlignment(int alignment) const;
    void SetWrapText(bool wrap) const;
    // In points, 0 to 409.
    void SetRowHeight(double points) const;
    // In characters of the standard font, 0 to 255.
    void SetColumnWidth(double characters) const;
    // The rows take the height their contents need (RowFitter). Whole rows
    // only.
    void AutoFit() const;

    sheet::Font Font() const;
    sheet::Interior Interior() const;
    sheet::Borders Borders() const;

    // Sets a part of the look of every cell of the range.
    void ApplyStyle(const std::function<void(CellStyle &)> &change) const;

private:
    Worksheet *m_sheet;
    Area m_area;
};

class Font
{
public:
    explicit Font(const Range &range) : m_range(range) {}
    void SetBold(bool bold);
    void SetSize(double points); // 1 to 409

private:
    Range m_range;
};

class Interior
{
public:
    explicit Interior(const Range &range) : m_range(range) {}
    // A colour of the palette (1 to 56) or Fill::None; a colour without a
    // pattern fills solid.
    void SetColorIndex(int index);
    void SetPattern(int pattern); // Fill::None, Fill::Solid, Fill::Gray50
    void SetPatternColorIndex(int index);

private:
    Range m_range;
};

class Border
{
public:
    Border(const Range &range, int index) : m_range(range), m_index(index) {}
    void SetLineStyle(int lineStyle); // Line::Continuous or Line::None
    void SetWeight(int weight);       // a line without a style becomes continuous

private:
    // Sets the line on the sides of the cells that the index names. Two
    // neighbouring cells share the line between them, as a sheet shows it:
    // the bottom of one is the top of the other.
    void Apply(const std::function<void(BorderLine &)> &change) const;
    Range m_range;
    int m_index;
};

class Borders
{
public:
    explicit Borders(const Range &range) : m_range(range) {}
    // The left, top, bottom or right edge of the range, or the lines inside
    // it (Edge::...).
    Border Item(int index) const;

private:
    Range m_range;
};

class PageSetup
{
public:
    // Header and footer texts with their codes ("&P" the page, "&N" the
    // pages, "&&" an ampersand); at most MaxTextLength characters (the file
    // holds 255 with the code of the text's place).
    static constexpr int MaxTextLength = 253;
    QString CenterHeader() const { return m_centerHeader; }
    void SetCenterHeader(const QString &text);
    QString CenterFooter() const { return m_centerFooter; }
    void SetCenterFooter(const QString &text);
    bool PrintGridlines() const { return m_printGridlines; }
    void SetPrintGridlines(bool print);
    // Rows repeated on every page: "$5:$8".
    QString PrintTitleRows() const;
    void SetPrintTitleRows(const QString &rows);
    int FirstTitleRow() const { return m_titleRows.first; }
    int LastTitleRow() const { return m_titleRows.second; }
    bool CenterHorizontally() const { return m_centerHorizontally; }
    void SetCenterHorizontally(bool center);
    int Orientation() const { return m_orientation; }
    void SetOrientation(int orientation);
    // A percentage from 10 to 400, or false: the pages are fitted, as wide
    // and as tall as FitToPagesWide and FitToPagesTall say.
    QVariant Zoom() const { return m_zoom; }
    void SetZoom(const QVariant &zoom);
    int FitToPagesTall() const { return m_fitTall; }
    void SetFitToPagesTall(int pages);
    int FitToPagesWide() const { return m_fitWide; }
    void SetFitToPagesWide(int pages);

private:
    QString m_centerHeader;
    QString m_centerFooter;
    bool m_printGridlines = false;
    std::pair<int, int> m_titleRows{0, 0};
    bool m_centerHorizontally = false;
    int m_orientation = Orientation::Portrait;
    QVariant m_zoom = 100;
    int m_fitTall = 1;
    int m_fitWide = 1;
};

class Worksheet : public CellSource
{
public:
    Worksheet();
    ~Worksheet() override;

    QString Name() const { return m_name; }
    // At most 31 characters, none of []:*?/\, not beginning or ending with '.
    void SetName(const QString &name);
    // The whole sheet: Cells().Item(row, column) is one cell.
    sheet::Range Cells();
    // The range from one cell's corner to the other's.
    sheet::Range Range(const sheet::Range &cell1, const sheet::Range &cell2);
    sheet::PageSetup &PageSetup() { return m_pageSetup; }
    const sheet::PageSetup &PageSetup() const { return m_pageSetup; }

    // What the file is written from: cells by row and column, merged areas,
    // row heights given, rows that fit their contents, column widths.
    using CellMap = std::map<std::pair<int, int>, Cell>;
    const CellMap &CellsByPosition() const { return m_cells; }
    const Cell *CellAt(int row, int column) const;
    const std::vector<Area> &MergedAreas() const { return m_merged; }
    const std::map<int, double> &RowHeights() const { return m_rowHeights; }
    const std::set<int> &FittedRows() const { return m_fittedRows; }
    const std::map<int, double> &ColumnWidths() const { return m_columnWidths; }
    // The merged area that covers a cell, if any.
    const Area *MergedAreaAt(int row, int column) const;

    // A cell's value, a formula's result included (errors as error values).
    // Throws ESheetError for a formula that refers to itself.
    Value ValueAt(int row, int column) override;
    void ForEachIn(int top, int left, int bottom, int right,
                   const std::function<void(const Value &)> &visit) override;

private:
    friend class sheet::Range;
    friend class sheet::Border;
    Cell &CellFor(int row, int column);
    void ValuesChanged() { m_results.clear(); }

    QString m_name = QStringLiteral("Arkusz1");
    CellMap m_cells;
    std::vector<Area> m_merged;
    std::map<int, double> m_rowHeights;
    std::set<int> m_fittedRows;
    std::map<int, double> m_columnWidths;
    sheet::PageSetup m_pageSetup;
    // Results of formulas, kept until a value or formula changes; a result
    // under way has the kind Blank and the flag set.
    std::map<std::pair<int, int>, std::pair<Value, bool>> m_results;
};

class Worksheets
{
public:
    Worksheets();
    ~Worksheets();
    int Count() const { return int(m_sheets.size()); }
    Worksheet &Item(int index) const;

private:
    friend class Workbook;
    std::vector<std::unique_ptr<Worksheet>> m_sheets;
};

// The window a workbook is shown in: how it shows its sheet.
class Window
{
public:
    int View() const { return m_view; }
    void SetView(int view); // View::Normal or View::PageLayout
    int Zoom() const { return m_zoom; }
    void SetZoom(int percent); // 10 to 400

private:
    int m_view = View::Normal;
    int m_zoom = 100;
};

class Workbook
{
public:
    Workbook();
    sheet::Worksheets &Worksheets() { return m_sheets; }
    const sheet::Worksheets &Worksheets() const { return m_sheets; }
    sheet::Window &Window() { return m_window; }
    const sheet::Window &Window() const { return m_window; }
    // Writes the workbook as an .xlsx file: whole, or not at all (a file of
    // that name is replaced only by a complete one). Throws ESheetError with
    // a Polish message when the file cannot be written.
    void SaveAs(const QString &fileName);
    QString FullName() const { return m_fullName; }

private:
    sheet::Worksheets m_sheets;
    sheet::Window m_window;
    QString m_fullName; // the file last written, empty before
};

class Workbooks
{
public:
    ~Workbooks();
    // A new workbook from a template; Template::Worksheet gives one of a
    // single worksheet.
    Workbook &Add(int templateKind);
    int Count() const { return int(m_books.size()); }
    Workbook &Item(int index) const;

private:
    std::vector<std::unique_ptr<Workbook>> m_books;
};

// The application that holds the workbooks. Making it visible shows the
// user every workbook that has been written, each opened with the desktop's
// program through the viewer it was created with.
class Application
{
public:
    using Viewer = std::function<void(const QString &fileName)>;
    explicit Application(Viewer viewer = {});

    sheet::Workbooks &Workbooks() { return m_books; }
    // The version of the format written: 12.0, the first whose files are
    // .xlsx. Scaling a printout to a number of pages needs 10.0 or later.
    QString Version() const { return QStringLiteral("12.0"); }
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    // The window of the workbook added last.
    Window &ActiveWindow();

private:
    sheet::Workbooks m_books;
    Viewer m_viewer;
    bool m_visible = false;
};

} // namespace sheet
