/*
 * A scrollable table widget that is painted by hand on the viewport of a QAbstractScrollArea. Each
 * row's RowData holds the row's height and one Slot per column, carrying text, an object pointer
 * and 64-bit data. Column widths live in parallel vectors, and beside each width and height sits a
 * stored value that ShowColWidth and ShowRowHeight keep apart from the shown one. Fixed rows and
 * columns stay in place, while m_topRow and m_leftCol scroll the rest in whole rows and columns.
 * Changes of counts, sizes or scroll position clamp the current cell, reset the scroll bars and
 * repaint. Keys, the mouse and one lazily created QLineEdit in-place editor all move the current
 * cell through FocusCell, with the handler callbacks run inside RunGuarded.
 */
#include "grid/StringGrid.h"

#include "document/Guard.h"

#include "grid/BalloonHints.h"
#include "document/Cp1250.h"
#include "document/Errors.h"
#include "grid/GridDrawing.h"
#include "document/UserMessages.h"
#include "document/XmlFields.h"
#include "grid/ValueLength.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <limits>

namespace {

// PaintClient uses the black colour for lines in any quadrant that touches a fixed band, and the
// grey one for lines between scrollable cells.
const QColor kFixedLineColor(0, 0, 0);
const QColor kLineColor(192, 192, 192);
// The pointer counts as on a sizing line within 3 pixels either side of a column's right edge or a
// row's bottom edge.
constexpr int kSizingMargin = 3;
constexpr int kMaxExtent = 1 << 20; // no column or row is wider or higher

// True when widget is root itself or has root among its parents. An in-place editor inside the
// viewport therefore counts as inside the grid.
bool isInside(const QWidget *widget, const QWidget *root)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w == root)
            return true;
    return false;
}

} // namespace

StringGrid::StringGrid(QWidget *parent) : QAbstractScrollArea(parent)
{
    // Every column starts at the default width. A stored width of -1 means "none": StoredColWidth
    // then reports the shown width.
    m_colWidths.assign(m_colCount, m_defaultColWidth);
    m_storedColWidths.assign(m_colCount, -1);
    // The grid starts with five rows, each holding one slot per column at the default height.
    m_rows.resize(5);
    for (RowData &r : m_rows) {
        r.items.resize(m_colCount);
        r.height = m_defaultRowHeight;
    }
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Scroll bar values are row and column indexes, not pixels. m_settingScrollBars keeps the grid
    // from answering its own setValue calls in UpdateScrollBars.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_settingScrollBars)
            SetTopLeft(m_leftCol, v);
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_settingScrollBars)
            SetTopLeft(v, m_topRow);
    });
    // Entering and leaving count for the grid with its editors: moving the
    // focus into an in-place editor is no exit.
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        const bool wasIn = old && isInside(old, this);
        const bool isIn = now && isInside(now, this);
        // Exit fires only when the focus lands on another widget. If the focus goes to no widget
        // at all, for example when the application loses focus, the grid is not taken as left.
        if (wasIn && !isIn && now && OnExit)
            RunGuarded(Host().messages(), [this] { OnExit(this); });
        if (!wasIn && isIn && OnEnter)
            RunGuarded(Host().messages(), [this] { OnEnter(this); });
    });
    UpdateScrollBars();
}

StringGrid::~StringGrid()
{
    // Destroying the children moves the focus: no handler of a grid that is
    // going away may run then.
    disconnect(m_focusConnection);
}

// ---- counts ---------------------------------------------------------------

void StringGrid::SetColCount(int value)
{
    // Allows 1 to 4096 columns. An unchanged count does nothing.
    value = std::clamp(value, 1, 4096);
    if (value == m_colCount)
        return;
    m_colCount = value;
    // Added columns get the default width and no stored width. Shrinking drops the trailing
    // columns and their slots in every row.
    m_colWidths.resize(value, m_defaultColWidth);
    m_storedColWidths.resize(value, -1);
    for (RowData &r : m_rows)
        r.items.resize(value);
    // At least one scrollable column remains: with 3 fixed columns, SetColCount(2) leaves 1 fixed.
    if (m_fixedCols > value - 1)
        m_fixedCols = value - 1;
    ClampCurrent();
    SizeChanged();
    UpdateScrollBars();
    InvalidateGrid();
}

void StringGrid::SetRowCount(int value)
{
    // At least one row, with no upper bound.
    value = std::max(value, 1);
    if (value == RowCount())
        return;
    const int old = RowCount();
    m_rows.resize(value);
    // Only the added rows get slots and the default height. The kept rows keep theirs.
    for (int r = old; r < value; ++r) {
        m_rows[r].items.resize(m_colCount);
        m_rows[r].height = m_defaultRowHeight;
    }
    if (m_fixedRows > value - 1)
        m_fixedRows = value - 1;
    ClampCurrent();
    SizeChanged();
    UpdateScrollBars();
    InvalidateGrid();
}

void StringGrid::SetFixedCols(int value)
{
    // Out-of-range values are clamped, so 5 fixed columns in a 3-column grid become 2.
    value = std::clamp(value, 0, m_colCount - 1);
    if (value == m_fixedCols)
        return;
    // A grid that starts at its first scrollable column still does with
    // fewer fixed ones, rather than with its first column scrolled away.
    if (m_leftCol == m_fixedCols)
        m_leftCol = value;
    // The current column follows the same rule as the left column.
    if (m_col == m_fixedCols)
        m_col = value;
    m_fixedCols = value;
    ClampCurrent();
    UpdateScrollBars();
    InvalidateGrid();
}

void StringGrid::SetFixedRows(int value)
{
    value = std::clamp(value, 0, RowCount() - 1);
    if (value == m_fixedRows)
        return;
    if (m_topRow == m_fixedRows)
        m_topRow = value;
    if (m_row == m_fixedRows)
        m_row = value;
    m_fixedRows = value;
    ClampCurrent();
    UpdateScrollBars();
    InvalidateGrid();
}

void StringGrid::TellWhenFull(bool full)
{
    // A call with full false re-arms the hint, so it shows at most once for each time the table
    // fills.
    if (!full) {
        m_toldFull = false;
        return;
    }
    const QWidget *focused = QApplication::focusWidget();
    // Nothing shows unless the focus is on the grid or on one of its children, such as its editor.
    if (m_toldFull || !focused || (focused != this && !isAncestorOf(focused)))
        return;
    m_toldFull = true;
    // Once the change that filled the table has run its course: a commit
    // hides the hints that stand when it ends.
    QTimer::singleShot(0, this, [this] {
        if (m_toldFull)
            Host().hints().show(this, HintTitle, TableFullText(RowCount() - FixedRows()), Severity::Information,
                                false);
    });
}

void StringGrid::ClampCurrent()
{
    // The current cell is kept inside the scrollable area.
    m_col = std::clamp(m_col, m_fixedCols, m_colCount - 1);
    m_row = std::clamp(m_row, m_fixedRows, RowCount() - 1);
    // std::max keeps the upper bound at or above the lower one, which std::clamp requires, even
    // when MaxTopRow falls below the fixed rows.
    m_topRow = std::clamp(m_topRow, m_fixedRows, std::max(m_fixedRows, MaxTopRow()));
    m_leftCol = std::clamp(m_leftCol, m_fixedCols, std::max(m_fixedCols, MaxLeftCol()));
    UpdateEditorGeometry();
}

// ---- contents -------------------------------------------------------------

QString StringGrid::Cells(int col, int row) const
{
    // Out-of-range positions read as an empty string. The setters below ignore them.
    return InsideGrid(col, row) ? m_rows[row].items[col].text : QString();
}

void StringGrid::SetCells(int col, int row, const QString &text)
{
    if (!InsideGrid(col, row))
        return;
    m_rows[row].items[col].text = text;
    // Only the cell's own area is repainted.
    InvalidateCell(col, row);
}

QObject *StringGrid::Objects(int col, int row) const
{
    return InsideGrid(col, row) ? m_rows[row].items[col].object : nullptr;
}

void StringGrid::SetObjects(int col, int row, QObject *object)
{
    if (InsideGrid(col, row))
        m_rows[row].items[col].object = object;
}

qint64 StringGrid::Data(int col, int row) const
{
    return InsideGrid(col, row) ? m_rows[row].items[col].data : 0;
}

void StringGrid::SetData(int col, int row, qint64 value)
{
    if (InsideGrid(col, row))
        m_rows[row].items[col].data = value;
}

// ---- sizes ----------------------------------------------------------------

int StringGrid::ColWidths(int col) const
{
    // Returns 0 for a column out of range.
    return col >= 0 && col < m_colCount ? m_colWidths[col] : 0;
}

void StringGrid::SetColWidths(int col, int width)
{
    if (col < 0 || col >= m_colCount)
        return;
    // An explicit width drops any stored width. ShowColWidth relies on this and puts the stored
    // width back afterwards.
    m_storedColWidths[col] = -1;
    // Negative widths become 0, and widths above kMaxExtent are capped.
    width = std::clamp(width, 0, kMaxExtent);
    if (m_colWidths[col] == width)
        return;
    m_colWidths[col] = width;
    UpdateScrollBars();
    UpdateEditorGeometry();
    InvalidateGrid();
}

int StringGrid::RowHeights(int row) const
{
    return row >= 0 && row < RowCount() ? m_rows[row].height : 0;
}

void StringGrid::SetRowHeights(int row, int height)
{
    if (row < 0 || row >= RowCount())
        return;
    m_rows[row].storedHeight = -1;
    height = std::clamp(height, 0, kMaxExtent);
    if (m_rows[row].height == height)
        return;
    m_rows[row].height = height;
    UpdateScrollBars();
    UpdateEditorGeometry();
    InvalidateGrid();
}

void StringGrid::ShowColWidth(int col, int width)
{
    if (col < 0 || col >= m_colCount)
        return;
    // The stored width is read before SetColWidths clears it, then restored. For a column the user
    // set to 80, ShowColWidth(c, 120) shows 120 while StoredColWidth still returns 80.
    const int stored = StoredColWidth(col);
    SetColWidths(col, width);
    m_storedColWidths[col] = stored;
}

void StringGrid::ShowRowHeight(int row, int height)
{
    if (row < 0 || row >= RowCount())
        return;
    // Keeps the stored height the same way ShowColWidth keeps the stored width.
    const int stored = StoredRowHeight(row);
    SetRowHeights(row, height);
    m_rows[row].storedHeight = stored;
}

int StringGrid::StoredColWidth(int col) const
{
    if (col < 0 || col >= m_colCount)
        return 0;
    // -1 means no separate stored width, so the shown width is returned.
    return m_storedColWidths[col] >= 0 ? m_storedColWidths[col] : m_colWidths[col];
}

int StringGrid::StoredRowHeight(int row) const
{
    if (row < 0 || row >= RowCount())
        return 0;
    return m_rows[row].storedHeight >= 0 ? m_rows[row].storedHeight : m_rows[row].height;
}

void StringGrid::SetDefaultColWidth(int width)
{
    m_defaultColWidth = std::clamp(width, 0, kMaxExtent);
    // Every column is reset to the default and all stored widths are dropped.
    std::fill(m_colWidths.begin(), m_colWidths.end(), m_defaultColWidth);
    std::fill(m_storedColWidths.begin(), m_storedColWidths.end(), -1);
    UpdateScrollBars();
    UpdateEditorGeometry();
    InvalidateGrid();
}

void StringGrid::SetDefaultRowHeight(int height)
{
    m_defaultRowHeight = std::clamp(height, 0, kMaxExtent);
    // Every row's shown height is overwritten. Stored heights are left untouched.
    for (RowData &r : m_rows)
        r.height = m_defaultRowHeight;
    UpdateScrollBars();
    UpdateEditorGeometry();
    InvalidateGrid();
}

void StringGrid::SetGridLineWidth(int width)
{
    // Allows 0 to 16 pixels. At 0, PaintClient draws no lines and cells sit edge to edge.
    m_gridLineWidth = std::clamp(width, 0, 16);
    UpdateScrollBars();
    InvalidateGrid();
}

void StringGrid::SetColor(const QColor &color)
{
    m_color = color;
    InvalidateGrid();
}

void StringGrid::SetFixedColor(const QColor &color)
{
    m_fixedColor = color;
    InvalidateGrid();
}

void StringGrid::SetOptions(GridOptions options)
{
    if (m_options == options)
        return;
    m_options = options;
    // An open editor is closed when the new options no longer allow it.
    if (!CanShowInplaceEditor())
        HideEditor();
    InvalidateGrid();
}

void StringGrid::SetScrollBarsVisible(bool visible)
{
    // With AsNeeded, the scroll area shows a bar only while its range is not empty. AlwaysOff
    // hides the bars, but keys and the wheel still scroll.
    const Qt::ScrollBarPolicy policy = visible ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
}

void StringGrid::SetBorderVisible(bool visible)
{
    setFrameShape(visible ? QFrame::StyledPanel : QFrame::NoFrame);
}

// ---- geometry -------------------------------------------------------------

QSize StringGrid::ClientSize() const
{
    // A grid that was never shown (a print form's) lays its client area
    // out now rather than at its first showing.
    if (testAttribute(Qt::WA_PendingResizeEvent)) {
        // The pending resize is delivered at once so the viewport has its real size. The flag is
        // cleared first, so the event is sent only once.
        auto *self = const_cast<StringGrid *>(this);
        self->setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent event(size(), QSize());
        QCoreApplication::sendEvent(self, &event);
    }
    return viewport()->size();
}

int StringGrid::FixedWidth() const
{
    int w = 0;
    for (int c = 0; c < m_fixedCols; ++c)
        w += m_colWidths[c] + m_gridLineWidth;
    return w;
}

int StringGrid::FixedHeight() const
{
    int h = 0;
    for (int r = 0; r < m_fixedRows; ++r)
        h += m_rows[r].height + m_gridLineWidth;
    return h;
}

int StringGrid::VisibleRowCount() const
{
    const int limit = ClientSize().height();
    int y = FixedHeight();
    int n = 0;
    for (int r = m_topRow; r < RowCount(); ++r) {
        // Only rows that fit whole are counted. With a client 100 high, rows 30 high and 1-pixel
        // lines, the rows start at 0, 31 and 62; the next would end at 123, so the count is 3.
        if (y + m_rows[r].height > limit)
            break;
        ++n;
        y += m_rows[r].height + m_gridLineWidth;
    }
    return n;
}

int StringGrid::VisibleColCount() const
{
    const int limit = ClientSize().width();
    int x = FixedWidth();
    int n = 0;
    for (int c = m_leftCol; c < m_colCount; ++c) {
        if (x + m_colWidths[c] > limit)
            break;
        ++n;
        x += m_colWidths[c] + m_gridLineWidth;
    }
    return n;
}

int StringGrid::MaxTopRow() const
{
    const int avail = ClientSize().height() - FixedHeight();
    // Walks up from the last row while the row above still fits whole, giving the top row that
    // shows the last row at the bottom. With 100 pixels free, rows 30 high and 1-pixel lines,
    // three rows fit (92 pixels), so the top is the last row minus 2.
    int top = RowCount() - 1;
    int used = m_rows[top].height;
    while (top - 1 >= m_fixedRows && used + m_gridLineWidth + m_rows[top - 1].height <= avail) {
        --top;
        used += m_gridLineWidth + m_rows[top].height;
    }
    // Never returns a fixed row.
    return std::max(top, m_fixedRows);
}

int StringGrid::MaxLeftCol() const
{
    const int avail = ClientSize().width() - FixedWidth();
    // Does for columns what MaxTopRow does for rows.
    int left = m_colCount - 1;
    int used = m_colWidths[left];
    while (left - 1 >= m_fixedCols && used + m_gridLineWidth + m_colWidths[left - 1] <= avail) {
        --left;
        used += m_gridLineWidth + m_colWidths[left];
    }
    return std::max(left, m_fixedCols);
}

QRect StringGrid::CellRect(int col, int row) const
{
    return BoxRect(col, row, col, row);
}

void StringGrid::EnsurePositions() const
{
    const QSize client = ClientSize();
    // The cached positions are reused until the layout is marked dirty, the client size changes or
    // the counts change.
    if (!m_positionsDirty && client == m_positionsClient && int(m_colPos.size()) == m_colCount
        && int(m_rowPos.size()) == RowCount())
        return;
    m_positionsDirty = false;
    m_positionsClient = client;
    auto lay = [this](std::vector<int> &pos, int count, int fixed, int first, int limit,
                      const std::function<int(int)> &extent) {
        // -1 marks a column or row that is scrolled away or starts past the client edge.
        // ColumnExtent and RowExtent report such lines as not visible.
        pos.assign(count, -1);
        int p = 0;
        for (int i = 0; i < fixed && p < limit; ++i) {
            pos[i] = p;
            p += extent(i) + m_gridLineWidth;
        }
        // Scrollable lines begin at first, directly after the fixed ones. The lines in between get
        // no position.
        for (int i = std::max(first, fixed); i < count && p < limit; ++i) {
            pos[i] = p;
            p += extent(i) + m_gridLineWidth;
        }
    };
    lay(m_colPos, m_colCount, m_fixedCols, m_leftCol, client.width(), [this](int c) { return m_colWidths[c]; });
    lay(m_rowPos, RowCount(), m_fixedRows, m_topRow, client.height(), [this](int r) { return m_rows[r].height; });
}

bool StringGrid::ColumnExtent(int col, int &x, int &width) const
{
    if (col < 0 || col >= m_colCount)
        return false;
    EnsurePositions();
    x = m_colPos[col];
    if (x < 0)
        return false;
    // The width is cut at the client edge, so a partly visible last column reports only its
    // visible part.
    width = std::min(m_colWidths[col], m_positionsClient.width() - x);
    return width > 0;
}

bool StringGrid::RowExtent(int row, int &y, int &height) const
{
    if (row < 0 || row >= RowCount())
        return false;
    EnsurePositions();
    y = m_rowPos[row];
    if (y < 0)
        return false;
    height = std::min(m_rows[row].height, m_positionsClient.height() - y);
    return height > 0;
}

// Accepts the corners in any order and clamps them to the grid. It joins the visible extents of
// the columns and rows in the box, skipping scrolled-away lines, and returns an empty rect when
// nothing is visible.
QRect StringGrid::BoxRect(int left, int top, int right, int bottom) const
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_colCount - 1);
    bottom = std::min(bottom, RowCount() - 1);
    if (left > right || top > bottom)
        return QRect();
    int x0 = INT_MAX, x1 = INT_MIN, y0 = INT_MAX, y1 = INT_MIN;
    int p, e;
    for (int c = left; c <= right; ++c)
        if (ColumnExtent(c, p, e)) {
            x0 = std::min(x0, p);
            x1 = std::max(x1, p + e);
        }
    for (int r = top; r <= bottom; ++r)
        if (RowExtent(r, p, e)) {
            y0 = std::min(y0, p);
            y1 = std::max(y1, p + e);
        }
    if (x0 >= x1 || y0 >= y1)
        return QRect();
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

bool StringGrid::MouseToCell(int x, int y, int &col, int &row) const
{
    col = -1;
    row = -1;
    int pos = 0;
    for (int c = 0; c < m_colCount; ++c) {
        // After the fixed columns, the walk jumps to leftCol so scrolled-away columns take no
        // pixels. A column's hit range includes its grid line. Example: one fixed column 50 wide
        // with 1-pixel lines, and leftCol 3 at 40 wide; x = 60 misses column 0 (0 to 50), so
        // column 3 covers 51 to 91 and is hit.
        if (c == m_fixedCols)
            c = std::max(c, m_leftCol);
        if (c >= m_colCount)
            break;
        if (x >= pos && x < pos + m_colWidths[c] + m_gridLineWidth) {
            col = c;
            break;
        }
        pos += m_colWidths[c] + m_gridLineWidth;
    }
    pos = 0;
    for (int r = 0; r < RowCount(); ++r) {
        if (r == m_fixedRows)
            r = std::max(r, m_topRow);
        if (r >= RowCount())
            break;
        if (y >= pos && y < pos + m_rows[r].height + m_gridLineWidth) {
            row = r;
            break;
        }
        pos += m_rows[r].height + m_gridLineWidth;
    }
    // Succeeds only if both axes hit. A point past the last row or column fails.
    return col >= 0 && row >= 0;
}

// ---- scrolling ------------------------------------------------------------

void StringGrid::SetTopRow(int row)
{
    SetTopLeft(m_leftCol, row);
}

void StringGrid::SetLeftCol(int col)
{
    SetTopLeft(col, m_topRow);
}

void StringGrid::SetTopLeft(int col, int row)
{
    // The position is clamped first. If nothing moves, there is no repaint and no
    // OnTopLeftChanged.
    col = std::clamp(col, m_fixedCols, std::max(m_fixedCols, MaxLeftCol()));
    row = std::clamp(row, m_fixedRows, std::max(m_fixedRows, MaxTopRow()));
    if (col == m_leftCol && row == m_topRow)
        return;
    m_leftCol = col;
    m_topRow = row;
    UpdateScrollBars();
    UpdateEditorGeometry();
    InvalidateGrid();
    // The handler runs last, so it sees the new position and scroll bars.
    TopLeftChanged();
}

void StringGrid::TopLeftChanged()
{
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

void StringGrid::ScrollIntoView(int col, int row)
{
    int top = m_topRow;
    // A fixed row or column leaves that axis where it is.
    if (row >= m_fixedRows) {
        if (row < top) {
            // A row above the view becomes the new top row.
            top = row;
        } else {
            const int avail = ClientSize().height() - FixedHeight();
            // The smallest top at which row is fully visible.
            int used = m_rows[row].height;
            int t = row;
            // Walks up from row while the rows above still fit and the top is not passed, so the
            // top only moves down. With top 5, row 20 and room for 4 rows, the walk ends at 17. A
            // row already in view stops at the top and changes nothing.
            while (t - 1 >= top && used + m_gridLineWidth + m_rows[t - 1].height <= avail) {
                --t;
                used += m_gridLineWidth + m_rows[t].height;
            }
            top = std::max(top, t);
        }
    }
    int left = m_leftCol;
    if (col >= m_fixedCols) {
        if (col < left) {
            left = col;
        } else {
            const int avail = ClientSize().width() - FixedWidth();
            int used = m_colWidths[col];
            int l = col;
            while (l - 1 >= left && used + m_gridLineWidth + m_colWidths[l - 1] <= avail) {
                --l;
                used += m_gridLineWidth + m_colWidths[l];
            }
            left = std::max(left, l);
        }
    }
    SetTopLeft(left, top);
}

void StringGrid::UpdateScrollBars()
{
    // Cached positions go stale before the ranges below read the geometry.
    MarkLayoutDirty();
    QScrollBar *v = verticalScrollBar();
    QScrollBar *h = horizontalScrollBar();
    // Only the grid's own answer to a moved bar is held back: the scroll
    // area shows and hides the bars on their range's changes.
    const QScopedValueRollback settingScrollBars(m_settingScrollBars, true);
    // The range runs in row indexes from the first scrollable row to MaxTopRow, so the value
    // always equals m_topRow. The page step is the number of whole visible rows, at least 1.
    v->setRange(m_fixedRows, std::max(m_fixedRows, MaxTopRow()));
    v->setPageStep(std::max(1, VisibleRowCount()));
    v->setSingleStep(1);
    v->setValue(m_topRow);
    h->setRange(m_fixedCols, std::max(m_fixedCols, MaxLeftCol()));
    h->setPageStep(std::max(1, VisibleColCount()));
    h->setSingleStep(1);
    h->setValue(m_leftCol);
}

void StringGrid::ClampView()
{
    // Re-clamps the position to the client size, for example after a resize lets more rows fit.
    SetTopLeft(m_leftCol, m_topRow);
}

// ---- current position -----------------------------------------------------

GridRect StringGrid::Selection() const
{
    // With RowSelect, the selection covers the whole row from the first scrollable column on.
    if (m_options & GridOption::RowSelect)
        return GridRect{m_fixedCols, m_row, m_colCount - 1, m_row};
    return GridRect{m_col, m_row, m_col, m_row};
}

void StringGrid::SetSelection(const GridRect &rect)
{
    // Only the top-left corner is used, because the grid has a single current cell.
    FocusCell(rect.Left, rect.Top);
}

bool StringGrid::SelectCell(int col, int row)
{
    bool can = true;
    // The handler may set can to false to refuse the move.
    if (OnSelectCell)
        OnSelectCell(this, col, row, can);
    return can;
}

bool StringGrid::FocusCell(int col, int row)
{
    col = std::clamp(col, m_fixedCols, m_colCount - 1);
    row = std::clamp(row, m_fixedRows, RowCount() - 1);
    // Choosing the current cell again only scrolls it into view. OnSelectCell is not asked.
    if (col == m_col && row == m_row) {
        ScrollIntoView(col, row);
        return true;
    }
    if (!SelectCell(col, row))
        return false;
    // The editor closes before the current cell moves. Its text already reached the cell through
    // SetEditText on each change.
    HideEditor();
    const int oldCol = m_col;
    const int oldRow = m_row;
    m_col = col;
    m_row = row;
    ScrollIntoView(col, row);
    if (m_options & GridOption::RowSelect) {
        // With RowSelect, whole rows change look, so the whole grid repaints. Otherwise only the
        // old and new cells do.
        InvalidateGrid();
    } else {
        InvalidateCell(oldCol, oldRow);
        InvalidateCell(col, row);
    }
    // With AlwaysShowEditor, the editor reopens on the new cell.
    if ((m_options & GridOption::AlwaysShowEditor) && CanShowInplaceEditor())
        ShowEditor();
    return true;
}

void StringGrid::MoveBy(int dCol, int dRow)
{
    // FocusCell clamps, so moving past an edge stops on the edge cell.
    FocusCell(m_col + dCol, m_row + dRow);
}

// ---- the simple in-place editor --------------------------------------------

bool StringGrid::EditorMode() const
{
    return m_editor && !m_editor->isHidden();
}

void StringGrid::ShowEditor()
{
    if (!CanShowInplaceEditor())
        return;
    // The editor is created once, as a child of the viewport, and reused after that. Its event
    // filter sends its keys through eventFilter below.
    if (!m_editor) {
        m_editor = new QLineEdit(viewport());
        m_editor->setObjectName(QStringLiteral("InplaceEditor"));
        m_editor->setFrame(false);
        m_editor->hide();
        m_editor->installEventFilter(this);
        // A cell holds whatever the file holds, up to the longest value.
        LimitValueLength(m_editor, [this] {
            Host().hints().show(m_editor, HintTitle, ValueTooLongText(), Severity::Information, false);
        });
        connect(m_editor, &QLineEdit::textChanged, this, [this](const QString &text) {
            // Ignores changes that the grid's own setText calls cause.
            if (m_updatingEditor)
                return;
            // A character the application file cannot hold never enters.
            QString removed;
            int pos = m_editor->cursorPosition();
            // removeUnencodable returns the cleaned text, gives back the removed characters and
            // moves pos to match.
            const QString clean = Cp1250::removeUnencodable(text, &removed, &pos);
            if (!removed.isEmpty()) {
                m_updatingEditor = true;
                // setText raises textChanged again. The flag makes that call return at once, and
                // the cleaned text is stored just below.
                m_editor->setText(clean);
                m_editor->setCursorPosition(pos);
                m_updatingEditor = false;
                BalloonHints &hints = Host().hints();
                hints.show(m_editor, HintTitle, RefusedCharsHint(hints, removed), Severity::Information, false);
                RunGuarded(Host().messages(), [&] { SetEditText(m_col, m_row, clean); });
                return;
            }
            // Each change is written into the cell as it is typed, with no separate commit step.
            RunGuarded(Host().messages(), [&] { SetEditText(m_col, m_row, text); });
        });
    }
    m_updatingEditor = true;
    // The text at opening is kept so that Escape can restore it.
    m_editorOriginal = GetEditText(m_col, m_row);
    m_editor->setText(m_editorOriginal);
    // All text is selected so the first keystroke replaces it. The guard keeps setText from
    // writing back into the cell.
    m_editor->selectAll();
    m_updatingEditor = false;
    // The same pixel font as the cell painting keeps the text from shifting when the editor opens.
    m_editor->setFont(GridPixelFont(font()));
    UpdateEditorGeometry();
    m_editor->show();
    m_editor->raise();
    m_editor->setFocus();
}

void StringGrid::HideEditor()
{
    if (!EditorMode())
        return;
    // The grid takes the focus before its editor goes: a focused control
    // that hides hands the focus on to the next control of the window.
    if (m_editor->hasFocus())
        setFocus();
    m_editor->hide();
}

void StringGrid::SetEditText(int col, int row, const QString &value)
{
    if (!InsideGrid(col, row))
        return;
    m_rows[row].items[col].text = value;
    // The handler runs after the cell holds the new text, so Cells already returns it.
    if (OnSetEditText)
        OnSetEditText(this, col, row, value);
}

void StringGrid::UpdateEditorGeometry()
{
    if (!m_editor || m_editor->isHidden())
        return;
    const QRect r = CellRect(m_col, m_row);
    // A cell scrolled out of view parks the editor far off-screen instead of hiding it, so it
    // stays open and keeps the focus.
    m_editor->setGeometry(r.isEmpty() ? QRect(-10000, -10000, 10, 10) : r);
}

// ---- painting -------------------------------------------------------------

void StringGrid::InvalidateCell(int col, int row)
{
    const QRect r = CellRect(col, row);
    // The area is padded by the line width plus 1 on each side, so the surrounding lines and focus
    // frame repaint too.
    if (!r.isEmpty())
        viewport()->update(r.adjusted(-m_gridLineWidth - 1, -m_gridLineWidth - 1, m_gridLineWidth + 1,
                                      m_gridLineWidth + 1));
}

void StringGrid::InvalidateGrid()
{
    viewport()->update();
}

void StringGrid::PaintClient(QPainter &painter, const QRect &clip)
{
    const QSize client = ClientSize();
    // Only the part of the clip that lies inside the client is painted, filled first with the grid
    // colour.
    const QRect area = QRect(QPoint(0, 0), client) & clip;
    if (area.isEmpty())
        return;
    painter.fillRect(area, m_color);

    struct Band
    {
        std::vector<int> lines; // indexes
        std::vector<int> starts;
        int start = 0;
        int end = 0; // exclusive pixel extent of the band
        bool fixed = false;
    };
    auto makeBand = [](int from, int to, int pos, int limit, int lineWidth, bool fixed,
                       const std::function<int(int)> &extent) {
        Band b;
        b.start = pos;
        b.fixed = fixed;
        // A band stops at the first line that would start at or past limit. A partly visible last
        // line is still included.
        for (int i = from; i < to && pos < limit; ++i) {
            b.lines.push_back(i);
            b.starts.push_back(pos);
            pos += extent(i) + lineWidth;
        }
        // A fixed band ends where its lines end. A scrollable band reaches the client edge, so its
        // quadrant also covers the empty space after its last line.
        b.end = fixed ? pos : limit;
        return b;
    };
    const auto colExtent = [this](int c) { return m_colWidths[c]; };
    const auto rowExtent = [this](int r) { return m_rows[r].height; };
    // Scrollable columns start where the fixed ones end. Rows do the same.
    const Band fixedCols = makeBand(0, m_fixedCols, 0, client.width(), m_gridLineWidth, true, colExtent);
    const Band scrollCols =
        makeBand(m_leftCol, m_colCount, fixedCols.end, client.width(), m_gridLineWidth, false, colExtent);
    const Band fixedRows = makeBand(0, m_fixedRows, 0, client.height(), m_gridLineWidth, true, rowExtent);
    const Band scrollRows =
        makeBand(m_topRow, RowCount(), fixedRows.end, client.height(), m_gridLineWidth, false, rowExtent);

    const GridRect sel = Selection();
    const bool focused = hasFocus();
    // The bands form four quadrants: fixed with fixed, fixed with scrollable and scrollable with
    // scrollable. Each is clipped, so a cell never paints over another quadrant.
    const Band *rowBands[2] = {&fixedRows, &scrollRows};
    const Band *colBands[2] = {&fixedCols, &scrollCols};
    for (const Band *rows : rowBands) {
        for (const Band *cols : colBands) {
            // An empty band skips its quadrants, for example both with fixed columns when there
            // are none.
            if (rows->lines.empty() || cols->lines.empty())
                continue;
            const QRect quadrant = QRect(QPoint(cols->start, rows->start), QPoint(cols->end - 1, rows->end - 1)) & area;
            if (quadrant.isEmpty())
                continue;
            painter.save();
            painter.setClipRect(quadrant, Qt::IntersectClip);
            const bool fixedArea = rows->fixed || cols->fixed;
            // Grid lines first: cells paint over them where they choose to.
            if (m_gridLineWidth > 0) {
                const bool vert = fixedArea ? (m_options & GridOption::FixedVertLine) : (m_options & GridOption::VertLine);
                const bool horz = fixedArea ? (m_options & GridOption::FixedHorzLine) : (m_options & GridOption::HorzLine);
                const QColor lineColor = fixedArea ? kFixedLineColor : kLineColor;
                const int lastRow = rows->lines.back();
                const int lastCol = cols->lines.back();
                // Lines run to the end of the band's last line, including that line's own grid
                // line.
                const int bottom = rows->starts.back() + m_rows[lastRow].height + m_gridLineWidth;
                const int right = cols->starts.back() + m_colWidths[lastCol] + m_gridLineWidth;
                if (vert)
                    for (size_t i = 0; i < cols->lines.size(); ++i)
                        painter.fillRect(QRect(cols->starts[i] + m_colWidths[cols->lines[i]], rows->start,
                                               m_gridLineWidth, bottom - rows->start),
                                         lineColor);
                if (horz)
                    for (size_t i = 0; i < rows->lines.size(); ++i)
                        painter.fillRect(QRect(cols->start, rows->starts[i] + m_rows[rows->lines[i]].height,
                                               right - cols->start, m_gridLineWidth),
                                         lineColor);
            }
            for (size_t ri = 0; ri < rows->lines.size(); ++ri) {
                const int r = rows->lines[ri];
                for (size_t ci = 0; ci < cols->lines.size(); ++ci) {
                    const int c = cols->lines[ci];
                    const QRect rect(cols->starts[ci], rows->starts[ri], m_colWidths[c], m_rows[r].height);
                    if (!rect.intersects(quadrant) && !(rect.isEmpty()))
                        continue;
                    unsigned state = 0;
                    // Fixed cells are never marked selected. Focused is set only while the grid
                    // itself holds the focus; while its editor holds it, no cell is marked
                    // focused.
                    if (c < m_fixedCols || r < m_fixedRows)
                        state |= GridDrawState::Fixed;
                    else if (c >= sel.Left && c <= sel.Right && r >= sel.Top && r <= sel.Bottom)
                        state |= GridDrawState::Selected;
                    if (focused && c == m_col && r == m_row)
                        state |= GridDrawState::Focused;
                    DrawCell(painter, c, r, rect, state);
                }
            }
            painter.restore();
        }
    }
}

void StringGrid::DrawCell(QPainter &painter, int col, int row, const QRect &rect, unsigned state)
{
    if (m_defaultDrawing) {
        QColor back = (state & GridDrawState::Fixed) ? m_fixedColor : m_color;
        QColor fore = palette().color(QPalette::Text);
        const bool current = col == m_col && row == m_row;
        // Other selected cells highlight. The current cell highlights only with DrawFocusSelected
        // or RowSelect, so without RowSelect, where the selection is just the current cell,
        // nothing highlights unless DrawFocusSelected is set.
        if ((state & GridDrawState::Selected) && (!current || (m_options & (GridOption::DrawFocusSelected | GridOption::RowSelect)))) {
            back = palette().color(QPalette::Highlight);
            fore = palette().color(QPalette::HighlightedText);
        }
        painter.fillRect(rect, back);
        painter.setPen(fore);
        // The text is inset 2 pixels left, top and right.
        DrawGridText(&painter, font(), rect.adjusted(2, 2, -2, 0), Cells(col, row), GridTextFlag::SingleLine);
        if ((state & GridDrawState::Focused) && !(state & GridDrawState::Fixed) && !(m_options & GridOption::RowSelect)) {
            painter.save();
            // A dotted frame one pixel inside the cell marks the focused cell. It is skipped in
            // fixed cells and with RowSelect.
            painter.setPen(QPen(fore, 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
            painter.restore();
        }
    }
    // OnDrawCell runs after the default drawing so it can paint over it. With default drawing off,
    // it paints the cell alone.
    if (OnDrawCell)
        OnDrawCell(this, painter, col, row, rect, state);
}

void StringGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    // Painting runs inside RunGuarded, as the input handlers do.
    RunGuarded(Host().messages(), [&] { PaintClient(painter, event->rect()); });
}

bool StringGrid::viewportEvent(QEvent *event)
{
    return QAbstractScrollArea::viewportEvent(event);
}

void StringGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The view is clamped to the new size first, then the bars and the editor follow it.
    ClampView();
    UpdateScrollBars();
    UpdateEditorGeometry();
}

void StringGrid::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    // A change of enabled state or font repaints the whole grid.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        InvalidateGrid();
}

// ---- rows -----------------------------------------------------------------

void StringGrid::MoveRow(int from, int to)
{
    if (from < 0 || to < 0 || from >= RowCount() || to >= RowCount() || from == to)
        return;
    // Rotation moves row from to position to, shifting the rows between by one, with heights and
    // slots going along. With A B C D, MoveRow(1,3) gives A C D B and MoveRow(3,1) gives A D B C.
    // The current cell index does not change.
    if (from < to)
        std::rotate(m_rows.begin() + from, m_rows.begin() + from + 1, m_rows.begin() + to + 1);
    else
        std::rotate(m_rows.begin() + to, m_rows.begin() + from, m_rows.begin() + from + 1);
    MarkLayoutDirty();
    InvalidateGrid();
}

void StringGrid::DeleteRow(int row)
{
    if (row < 0 || row >= RowCount())
        return;
    // The last remaining row is never removed. Its slots are emptied instead, and its height
    // stays.
    if (RowCount() == 1) {
        m_rows[0].items.assign(m_colCount, Slot());
        InvalidateGrid();
        return;
    }
    m_rows.erase(m_rows.begin() + row);
    // The fixed rows are capped so one scrollable row remains.
    if (m_fixedRows > RowCount() - 1)
        m_fixedRows = RowCount() - 1;
    ClampCurrent();
    SizeChanged();
    UpdateScrollBars();
    InvalidateGrid();
}

// ---- keyboard -------------------------------------------------------------

QChar StringGrid::KeyChar(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Keys map to control characters, so GridKeyPress and OnKeyPress see them as a character
        // stream.
        return QChar(13);
    case Qt::Key_Escape:
        return QChar(27);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QChar(9);
    case Qt::Key_Backspace:
        return QChar(8);
    default:
        break;
    }
    // Ctrl plus a letter gives 1 to 26: Ctrl+A gives 1, Ctrl+C gives 3.
    if ((event->modifiers() & Qt::ControlModifier) && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
        return QChar(event->key() - Qt::Key_A + 1);
    const QString text = event->text();
    // Any other Ctrl combination gives no character.
    if (text.isEmpty() || (event->modifiers() & Qt::ControlModifier))
        return QChar();
    return text.at(0);
}

void StringGrid::GridKeyDown(int &key, Qt::KeyboardModifiers modifiers)
{
    // OnKeyDown runs first. It may change key, or set it to 0 to swallow it, and the switch sees
    // its result.
    if (OnKeyDown)
        OnKeyDown(this, key, modifiers);
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Up:
        MoveBy(0, -1);
        break;
    case Qt::Key_Down:
        MoveBy(0, 1);
        break;
    case Qt::Key_Left:
        // With RowSelect, there is no current column to move, so Left and Right scroll the columns
        // instead.
        if (m_options & GridOption::RowSelect)
            SetLeftCol(m_leftCol - 1);
        else
            MoveBy(-1, 0);
        break;
    case Qt::Key_Right:
        if (m_options & GridOption::RowSelect)
            SetLeftCol(m_leftCol + 1);
        else
            MoveBy(1, 0);
        break;
    case Qt::Key_PageUp:
        // Page keys move by the number of whole visible rows, at least 1.
        MoveBy(0, -std::max(1, VisibleRowCount()));
        break;
    case Qt::Key_PageDown:
        MoveBy(0, std::max(1, VisibleRowCount()));
        break;
    case Qt::Key_Home:
        // Home goes to the first scrollable column, and with Ctrl also to the first scrollable
        // row. End goes to the last ones.
        FocusCell(m_fixedCols, ctrl ? m_fixedRows : m_row);
        break;
    case Qt::Key_End:
        FocusCell(m_colCount - 1, ctrl ? RowCount() - 1 : m_row);
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // No grid may trap the keyboard: Tab walks the cells of a grid with
        // tabs and leaves it past either end; Ctrl+Tab, and Tab in a grid
        // without tabs, leaves at once.
        const bool back = key == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier);
        // Because of short-circuiting, TabToEditableCell runs only for plain Tab in a grid with
        // the Tabs option.
        if (ctrl || !(m_options & GridOption::Tabs) || !TabToEditableCell(!back))
            LeaveGrid(!back);
        break;
    }
    case Qt::Key_F2:
        if (!CanShowInplaceEditor())
            return;
        ShowEditor();
        break;
    default:
        return;
    }
    // 0 marks the key as handled, and keyPressEvent then skips the character stage.
    key = 0;
}

bool StringGrid::TabToEditableCell(bool forward)
{
    // Tab stops where the user can type, as the tab order of a window skips
    // what takes no input: a cell that is read-only, or covered by another.
    const int width = m_colCount - m_fixedCols;
    const int count = width * (RowCount() - m_fixedRows);
    if (width <= 0 || count <= 0)
        return false;
    // Cells are numbered row by row from the first scrollable one. With width 3, 1 fixed row and
    // no fixed columns, cell (2,1) is 2, and a forward step to 3 lands on column 0 of row 2.
    const int here = (std::max(m_row, m_fixedRows) - m_fixedRows) * width + (std::max(m_col, m_fixedCols) - m_fixedCols);
    const int step = forward ? 1 : -1;
    // The scan stops at either end without wrapping. Returning false lets the caller leave the
    // grid.
    for (int at = here + step; at >= 0 && at < count; at += step) {
        const int col = m_fixedCols + at % width;
        const int row = m_fixedRows + at / width;
        if (CanEditCell(col, row)) {
            FocusCell(col, row);
            return true;
        }
    }
    return false;
}

bool StringGrid::LeaveGrid(bool forward)
{
    // An entry that cannot be stored keeps the focus in its editor.
    if (!CommitEdit())
        return false;
    HideEditor();
    // The window's tab order is walked from the grid itself: its editors are
    // its children and follow it in that order.
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    // The focus moves to the next or previous widget in the window's tab chain, and that move's
    // result is returned.
    return focusNextPrevChild(forward);
}

void StringGrid::GridKeyPress(QChar &key)
{
    // OnKeyPress may change the character or set it to null to swallow it.
    if (OnKeyPress)
        OnKeyPress(this, key);
    if (key.isNull())
        return;
    // Enter opens the editor and is consumed.
    if (key.unicode() == 13 && CanShowInplaceEditor() && !EditorMode()) {
        ShowEditor();
        key = QChar();
        return;
    }
    // A printable character opens the editor and is typed in, replacing the selected original
    // text. If the editor does not open, the key is left as it was.
    if (key.unicode() >= 32 && CanShowInplaceEditor() && !EditorMode()) {
        ShowEditor();
        if (EditorMode()) {
            m_editor->insert(QString(key));
            key = QChar();
        }
    }
}

void StringGrid::keyPressEvent(QKeyEvent *event)
{
    RunGuarded(Host().messages(), [&] {
        int key = event->key();
        GridKeyDown(key, event->modifiers());
        if (key == 0)
            return;
        QChar ch = KeyChar(event);
        if (!ch.isNull())
            GridKeyPress(ch);
    });
    // The event is accepted even when no step handled it, so it never reaches the parent.
    event->accept();
}

bool StringGrid::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // The grid decides where Tab leads, also out of it past its editors.
        if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) {
            keyPressEvent(ke);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

bool StringGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        bool consumed = false;
        RunGuarded(Host().messages(), [&] {
            int key = ke->key();
            const bool always = m_options & GridOption::AlwaysShowEditor;
            switch (key) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                // These keys leave the editor for another cell. FocusCell closes the editor on the
                // way.
                GridKeyDown(key, ke->modifiers());
                consumed = true;
                return;
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                GridKeyDown(key, ke->modifiers());
                consumed = true;
                return;
            case Qt::Key_Left:
            case Qt::Key_Home:
                // With AlwaysShowEditor, Left or Home at the start of the text, with nothing
                // selected, moves to the neighbouring cell. Otherwise the editor moves its cursor.
                if (always && (m_editor->cursorPosition() == 0 && !m_editor->hasSelectedText())) {
                    GridKeyDown(key, ke->modifiers());
                    consumed = true;
                }
                return;
            case Qt::Key_Right:
            case Qt::Key_End:
                // Right or End at the end of the text, with nothing selected, leave the cell in
                // the same way.
                if (always && m_editor->cursorPosition() == m_editor->text().size() && !m_editor->hasSelectedText()) {
                    GridKeyDown(key, ke->modifiers());
                    consumed = true;
                }
                return;
            case Qt::Key_Escape: {
                const QString original = m_editorOriginal;
                // setText raises textChanged unguarded, so the original text is written back to
                // the cell through SetEditText.
                m_editor->setText(original);
                if (!always)
                    HideEditor();
                consumed = true;
                return;
            }
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (!always)
                    HideEditor();
                else
                    m_editor->selectAll();
                consumed = true;
                return;
            default:
                break;
            }
            // Any other key goes to OnKeyDown and then OnKeyPress. A handler that clears the key
            // consumes it; otherwise the editor gets it.
            if (OnKeyDown) {
                OnKeyDown(this, key, ke->modifiers());
                if (key == 0) {
                    consumed = true;
                    return;
                }
            }
            QChar ch = KeyChar(ke);
            if (!ch.isNull() && OnKeyPress) {
                OnKeyPress(this, ch);
                if (ch.isNull())
                    consumed = true;
            }
        });
        return consumed;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// ---- mouse ----------------------------------------------------------------

int StringGrid::SizingLineAt(const QPoint &pos, bool &isColumn) const
{
    // Columns can be resized only from within the fixed-row band, by their right edge. A
    // scrolled-away column has an empty rect and is skipped.
    if ((m_options & GridOption::ColSizing) && pos.y() < FixedHeight()) {
        for (int c = 0; c < m_colCount; ++c) {
            const QRect r = CellRect(c, 0);
            if (r.isEmpty())
                continue;
            const int edge = r.left() + m_colWidths[c];
            // The first edge within the margin wins.
            if (std::abs(pos.x() - edge) <= kSizingMargin) {
                isColumn = true;
                return c;
            }
        }
    }
    if ((m_options & GridOption::RowSizing) && pos.x() < FixedWidth()) {
        for (int r = 0; r < RowCount(); ++r) {
            const QRect rect = CellRect(0, r);
            if (rect.isEmpty())
                continue;
            const int edge = rect.top() + m_rows[r].height;
            if (std::abs(pos.y() - edge) <= kSizingMargin) {
                isColumn = false;
                return r;
            }
        }
    }
    return -1;
}

void StringGrid::mousePressEvent(QMouseEvent *event)
{
    RunGuarded(Host().messages(), [&] {
        const QPoint pos = event->position().toPoint();
        if (event->button() == Qt::LeftButton) {
            bool isColumn = false;
            const int line = SizingLineAt(pos, isColumn);
            if (line >= 0) {
                // A press on a sizing line starts a drag: it remembers the line, the press
                // coordinate and the original extent. It changes no focus and does not call
                // OnMouseDown.
                m_sizingIndex = line;
                m_sizingColumn = isColumn;
                m_sizingStart = isColumn ? pos.x() : pos.y();
                m_sizingOriginal = isColumn ? m_colWidths[line] : m_rows[line].height;
                return;
            }
            // The grid takes the focus only when neither it nor its editor has it.
            if (!hasFocus() && !EditorMode())
                setFocus(Qt::MouseFocusReason);
            int c, r;
            // Clicks on fixed cells leave the current cell where it is.
            if (MouseToCell(pos.x(), pos.y(), c, r) && c >= m_fixedCols && r >= m_fixedRows) {
                if (c == m_col && r == m_row)
                    CurrentCellClicked();
                else
                    FocusCell(c, r);
            }
        }
        if (OnMouseDown)
            OnMouseDown(this, event->button(), event->modifiers(), pos.x(), pos.y());
    });
}

void StringGrid::mouseMoveEvent(QMouseEvent *event)
{
    RunGuarded(Host().messages(), [&] {
        const QPoint pos = event->position().toPoint();
        if (m_sizingIndex >= 0) {
            // The new size is the original plus the distance moved since the press. A width of 64
            // pressed at x 100 and dragged to x 130 becomes 94. Dragging past the opposite side
            // stops at 0.
            const int delta = (m_sizingColumn ? pos.x() : pos.y()) - m_sizingStart;
            if (m_sizingColumn)
                SetColWidths(m_sizingIndex, std::max(0, m_sizingOriginal + delta));
            else
                SetRowHeights(m_sizingIndex, std::max(0, m_sizingOriginal + delta));
            return;
        }
        bool isColumn = false;
        const int line = SizingLineAt(pos, isColumn);
        // Hovering over a sizing line shows the split cursor.
        if (line >= 0)
            viewport()->setCursor(isColumn ? Qt::SplitHCursor : Qt::SplitVCursor);
        else
            viewport()->unsetCursor();
        if (OnMouseMove)
            OnMouseMove(this, event->modifiers(), pos.x(), pos.y());
    });
}

void StringGrid::mouseReleaseEvent(QMouseEvent *event)
{
    RunGuarded(Host().messages(), [&] {
        if (m_sizingIndex >= 0) {
            // Releasing the button ends a drag, and OnMouseUp is not called for it.
            m_sizingIndex = -1;
            return;
        }
        const QPoint pos = event->position().toPoint();
        if (OnMouseUp)
            OnMouseUp(this, event->button(), event->modifiers(), pos.x(), pos.y());
    });
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    RunGuarded(Host().messages(), [&] {
        if (OnDblClick)
            OnDblClick(this);
        const QPoint pos = event->position().toPoint();
        int c, r;
        // Only a double-click on the current cell opens the editor. The first press of the
        // double-click has already made the clicked cell current.
        if (CanShowInplaceEditor() && MouseToCell(pos.x(), pos.y(), c, r) && c == m_col && r == m_row)
            ShowEditor();
    });
}

bool StringGrid::GridMouseWheel(QWheelEvent *event)
{
    // One notch is 120 units. Smaller deltas, such as 40 from a touchpad, give 0 steps and leave
    // the event unaccepted for the parent.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0)
        return false;
    // Each notch scrolls 3 rows, and wheeling up moves toward the top. SetTopRow clamps the
    // result.
    SetTopRow(m_topRow - 3 * steps);
    return true;
}

void StringGrid::wheelEvent(QWheelEvent *event)
{
    bool handled = false;
    RunGuarded(Host().messages(), [&] { handled = GridMouseWheel(event); });
    event->setAccepted(handled);
}

void StringGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    // Only entering by Tab or Backtab moves the current cell. Focus from the mouse or from code
    // keeps it.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
        RunGuarded(Host().messages(), [&] { EnterByTab(reason == Qt::TabFocusReason); });
    // The current cell repaints to show or drop the focus frame.
    InvalidateCell(m_col, m_row);
}

void StringGrid::EnterByTab(bool forward)
{
    // A keyboard user meets the grid from its start, or from its end when
    // coming back, wherever the grid was left before.
    const int width = m_colCount - m_fixedCols;
    const int count = width * (RowCount() - m_fixedRows);
    int col = forward ? m_fixedCols : m_colCount - 1;
    // If no cell can be edited, the first or last scrollable cell is used.
    int row = forward ? m_fixedRows : RowCount() - 1;
    for (int i = 0; i < count; ++i) {
        // Forward scans from the first cell, backward from the last.
        const int at = forward ? i : count - 1 - i;
        if (CanEditCell(m_fixedCols + at % width, m_fixedRows + at / width)) {
            col = m_fixedCols + at % width;
            row = m_fixedRows + at / width;
            break;
        }
    }
    FocusCell(col, row);
    if ((m_options & GridOption::AlwaysShowEditor) && CanShowInplaceEditor() && !EditorMode())
        ShowEditor();
}

void StringGrid::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // Repaints the current cell to remove its focus frame.
    InvalidateCell(m_col, m_row);
}
