#pragma once

#include "document/Guard.h"

#include "grid/BalloonHints.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QLineEdit;
class QPainter;

// Options of a grid.
namespace GridOption {
enum : unsigned {
    FixedVertLine = 1u << 0,
    FixedHorzLine = 1u << 1,
    VertLine = 1u << 2,
    HorzLine = 1u << 3,
    RangeSelect = 1u << 4,
    DrawFocusSelected = 1u << 5,
    RowSizing = 1u << 6,
    ColSizing = 1u << 7,
    Editing = 1u << 10,
    Tabs = 1u << 11,
    RowSelect = 1u << 12,
    AlwaysShowEditor = 1u << 13,
    ThumbTracking = 1u << 14,
};
} // namespace GridOption
using GridOptions = unsigned;

// State of a position being drawn.
namespace GridDrawState {
enum : unsigned {
    Selected = 1u << 0,
    Focused = 1u << 1,
    Fixed = 1u << 2,
};
} // namespace GridDrawState

// A range of positions, inclusive on every side.
struct GridRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const GridRect &o) const
    {
        return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
    }
};

// The string grid all grids of the program are built on: a table of texts
// with an object slot and a number per position, fixed rows and columns that
// stay in place while the rest scrolls by whole rows and columns, a current
// position and selection, keyboard and mouse navigation, column and row
// sizing and a simple in-place line editor. It paints itself with a
// QPainter, so the same code serves the screen, pictures and printers; all
// geometry is in the pixels of the client area (the viewport).
class StringGrid : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit StringGrid(QWidget *parent = nullptr);
    ~StringGrid() override;

    // The window's services: its balloon, beep and message boxes.
    GridHost &Host() const { return *m_host; }
    void SetHost(GridHost &host) { m_host = &host; }

    // Counts. RowCount and ColCount are at least 1; the fixed counts stay
    // below them.
    int ColCount() const { return m_colCount; }
    void SetColCount(int value);
    int RowCount() const { return int(m_rows.size()); }
    void SetRowCount(int value);
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int value);
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int value);
    // A table that holds the most rows the application can hold and that
    // the user has just filled to its last row (full: it would take a new
    // row but may not) says so in a hint on itself, once; again only after
    // it has been below that (not full). Only the user at work in the table
    // is told: a table loaded full says it when the user next fills it.
    void TellWhenFull(bool full);
    // The table's rows were replaced (another task's, a file's): whether it
    // is full is for the user's next entry to tell.
    void ForgetToldFull() { m_toldFull = false; }

    // Contents of a position: a text, an object and a number. Positions
    // outside the grid read as empty and ignore writes.
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString &text);
    QObject *Objects(int col, int row) const;
    void SetObjects(int col, int row, QObject *object);
    qint64 Data(int col, int row) const;
    void SetData(int col, int row, qint64 value);

    // Sizes.
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    int RowHeights(int row) const;
    void SetRowHeights(int row, int height);
    // A size the window gives a column or row so that its texts show whole
    // on this screen. The table keeps, for the file and the printout, the
    // size it was built or read with, which these return.
    void ShowColWidth(int col, int width);
    void ShowRowHeight(int row, int height);
    int StoredColWidth(int col) const;
    int StoredRowHeight(int row) const;
    int DefaultColWidth() const { return m_defaultColWidth; }
    void SetDefaultColWidth(int width); // every column takes it
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    void SetDefaultRowHeight(int height); // every row takes it
    int GridLineWidth() const { return m_gridLineWidth; }
    void SetGridLineWidth(int width);

    // Look.
    QColor Color() const { return m_color; }
    void SetColor(const QColor &color);
    QColor FixedColor() const { return m_fixedColor; }
    void SetFixedColor(const QColor &color);
    GridOptions Options() const { return m_options; }
    void SetOptions(GridOptions options);
    // With default drawing the grid fills and writes every position before
    // OnDrawCell runs; without it OnDrawCell draws alone.
    bool DefaultDrawing() const { return m_defaultDrawing; }
    void SetDefaultDrawing(bool value) { m_defaultDrawing = value; }
    void SetScrollBarsVisible(bool visible);
    void SetBorderVisible(bool visible);

    // Scrolling by whole rows and columns.
    int TopRow() const { return m_topRow; }
    void SetTopRow(int row);
    int LeftCol() const { return m_leftCol; }
    void SetLeftCol(int col);
    // Non-fixed rows (columns) from TopRow (LeftCol) that are fully visible.
    int VisibleRowCount() const;
    int VisibleColCount() const;

    // Geometry in client coordinates. A position scrolled out of view or
    // lying beyond the client area gives an empty rectangle; one partly
    // visible is cut at the client area's edge.
    QRect CellRect(int col, int row) const;
    QRect BoxRect(int left, int top, int right, int bottom) const;
    // The visible part of one column (row): its start and its width (height)
    // cut at the client area's edge; false when it does not show.
    bool ColumnExtent(int col, int &x, int &width) const;
    bool RowExtent(int row, int &y, int &height) const;
    // The position at a client point; false outside every cell.
    bool MouseToCell(int x, int y, int &col, int &row) const;
    // The client area's size.
    QSize ClientSize() const;

    // Current position and selection.
    int Col() const { return m_col; }
    int Row() const { return m_row; }
    void SetCol(int col) { FocusCell(col, m_row); }
    void SetRow(int row) { FocusCell(m_col, row); }
    // Moves the current position there (through SelectCell) and scrolls it
    // into view; false when the move was refused.
    bool FocusCell(int col, int row);
    GridRect Selection() const;
    void SetSelection(const GridRect &rect);

    // The simple in-place line editor (grids with GridOption::Editing).
    bool EditorMode() const;
    void ShowEditor();
    void HideEditor();
    QLineEdit *InplaceEditor() const { return m_editor; }
    // Brings what an open editor holds into the grid before anything reads
    // the grid; false when the entry cannot be stored (it stays in its
    // editor). The plain editor stores every change at once.
    virtual bool CommitEdit() { return true; }

    // Paints the client area with painter, whose origin is the client
    // area's top-left corner; clip limits the work.
    void PaintClient(QPainter &painter, const QRect &clip);

    // Moves rows: the row at from takes the place to, the rows between
    // shift by one; texts, objects, numbers and heights move along.
    void MoveRow(int from, int to);
    // Removes a row: the rows below move up, the count drops by one.
    virtual void DeleteRow(int row);

    void InvalidateCell(int col, int row);
    void InvalidateGrid();

    // Events, named after the form designer's events.
    std::function<void(StringGrid *, QPainter &, int col, int row, const QRect &, unsigned state)> OnDrawCell;
    std::function<void(StringGrid *, int col, int row, bool &canSelect)> OnSelectCell;
    std::function<void(StringGrid *, int col, int row, const QString &value)> OnSetEditText;
    std::function<void(StringGrid *)> OnTopLeftChanged;
    std::function<void(StringGrid *, int &key, Qt::KeyboardModifiers)> OnKeyDown;
    std::function<void(StringGrid *, QChar &key)> OnKeyPress;
    std::function<void(StringGrid *, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> OnMouseDown;
    std::function<void(StringGrid *, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> OnMouseUp;
    std::function<void(StringGrid *, Qt::KeyboardModifiers, int x, int y)> OnMouseMove;
    std::function<void(StringGrid *)> OnDblClick;
    std::function<void(StringGrid *)> OnEnter;
    std::function<void(StringGrid *)> OnExit;

    // The grid's own handling of a key (navigation and the key events),
    // also used by in-place editors that pass keys on.
    void GridKeyDown(int &key, Qt::KeyboardModifiers modifiers);
    // Moves the focus to the control after (before) the grid in the
    // window's tab order, as Tab (Shift+Tab) does between other controls;
    // false when the focus stays (an entry that cannot be stored).
    bool LeaveGrid(bool forward);
    void GridKeyPress(QChar &key);
    bool GridMouseWheel(QWheelEvent *event);

    // The character of a key as the key-press handling sees it: Enter 13,
    // Escape 27, Tab 9, Backspace 8, Ctrl+letter its control code, else the
    // typed text's first character (null when the key types nothing).
    static QChar KeyChar(const QKeyEvent *event);

protected:
    // Drawing of one position; the default fills and writes it (with
    // DefaultDrawing) and then runs OnDrawCell.
    virtual void DrawCell(QPainter &painter, int col, int row, const QRect &rect, unsigned state);
    // Whether the current position may move there (runs OnSelectCell).
    virtual bool SelectCell(int col, int row);
    virtual void TopLeftChanged();
    // A click on the position that is already current.
    virtual void CurrentCellClicked() {}
    // Focus coming in by Tab (forward) or Shift+Tab: the first (last)
    // position that can be edited becomes current and shows.
    virtual void EnterByTab(bool forward);
    virtual bool CanEditCell(int, int) { return true; }
    // Tab (forward) or Shift+Tab within the grid: the next (previous)
    // position that can be edited becomes current; false past the last
    // (first) one.
    bool TabToEditableCell(bool forward);
    // Whether the simple line editor may open (typed grids have their own).
    virtual bool CanShowInplaceEditor() const { return (m_options & GridOption::Editing) != 0; }
    virtual QString GetEditText(int col, int row) const { return Cells(col, row); }
    virtual void SetEditText(int col, int row, const QString &value);
    // Hook after the counts changed.
    virtual void SizeChanged() {}

    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void scrollContentsBy(int, int) override {}

    // Positions of the visible columns and rows are cached; every change of
    // sizes, counts or scrolling marks them stale.
    void MarkLayoutDirty() { m_positionsDirty = true; }
    int FixedWidth() const;  // fixed columns with their lines
    int FixedHeight() const; // fixed rows with their lines
    void UpdateScrollBars();
    void UpdateEditorGeometry();
    bool InsideGrid(int col, int row) const
    {
        return col >= 0 && row >= 0 && col < m_colCount && row < RowCount();
    }

    struct Slot
    {
        QString text;
        QObject *object = nullptr;
        qint64 data = 0;
    };
    struct RowData
    {
        std::vector<Slot> items;
        int height = 0;
        int storedHeight = -1; // before ShowRowHeight, else -1
    };
    std::vector<RowData> m_rows;

private:
    void EnsurePositions() const;
    int MaxTopRow() const;
    int MaxLeftCol() const;
    void ClampView();
    void ScrollIntoView(int col, int row);
    void SetTopLeft(int col, int row);
    void MoveBy(int dCol, int dRow);
    void ClampCurrent();
    int SizingLineAt(const QPoint &pos, bool &isColumn) const;

    int m_colCount = 5;
    int m_fixedCols = 1;
    int m_fixedRows = 1;
    std::vector<int> m_colWidths;
    std::vector<int> m_storedColWidths; // before ShowColWidth, else -1
    int m_defaultColWidth = 64;
    int m_defaultRowHeight = 24;
    GridHost *m_host = &quietGridHost();
    bool m_toldFull = false;
    int m_gridLineWidth = 1;
    QColor m_color = QColor(255, 255, 255);
    QColor m_fixedColor = QColor(240, 240, 240);
    GridOptions m_options = GridOption::FixedVertLine | GridOption::FixedHorzLine | GridOption::VertLine | GridOption::HorzLine | GridOption::RangeSelect;
    bool m_defaultDrawing = true;
    int m_topRow = 1;
    int m_leftCol = 1;
    int m_col = 1;
    int m_row = 1;
    QLineEdit *m_editor = nullptr;
    QString m_editorOriginal;
    bool m_updatingEditor = false;
    bool m_settingScrollBars = false;
    // Sizing of a column or row by dragging its line.
    int m_sizingIndex = -1;
    bool m_sizingColumn = false;
    int m_sizingStart = 0;
    int m_sizingOriginal = 0;
    QMetaObject::Connection m_focusConnection;
    mutable std::vector<int> m_colPos; // start of each column, -1 when hidden
    mutable std::vector<int> m_rowPos;
    mutable bool m_positionsDirty = true;
    mutable QSize m_positionsClient;
};

