/*
 * A typed grid built on StringGrid in which every position resolves to a TCell: either one placed
 * in the grid's object slots or a new one made from a per-column or default prototype. One
 * TCellEditor edits the current cell. It opens after a selection move (queued), on Tab, on a click
 * or on a key, and it is hidden before rows change. A BeginUpdate/EndUpdate counter holds back
 * drawing, selection and OnChange, and reaching zero repaints the grid. Printing lays the grid out
 * once and then paints it at screen or triple resolution, and the whole content round-trips
 * through an XHTML table carrying its counts as attributes.
 */
#include "grid/StringGridEx.h"

#include "grid/BalloonHints.h"
#include "grid/CellEditor.h"
#include "document/Errors.h"
#include "document/Formats.h"
#include "document/TableBounds.h"
#include "grid/GridDrawing.h"
#include "document/XmlIterator.h"
#include "document/functions.h"
#include "document/stringResources.h"

#include <QImage>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Element name used both when writing the table and when recognising it on load.
const QString kTable = QStringLiteral("table");

// Reads a required integer attribute of the table element; a missing attribute, or text that is
// not an integer after trimming, throws EXmlError, which LoadFromXHtml's catch passes on after
// ending its update mode. Negative values pass here.
int requiredCount(xml::Node table, const QString &name)
{
    if (!table.hasAttribute(name))
        throw EXmlError(QStringLiteral("StringGridEx.LoadFromXHtml() >> required attribute \"%1\" not found!").arg(name));
    int value = 0;
    if (!TryStrToInt(table.attribute(name).trimmed(), value))
        throw EXmlError(QStringLiteral("StringGridEx.LoadFromXHtml() >> attribute \"%1\" is not an integer!").arg(name));
    return value;
}

// Only an upper bound is checked: ColCount 300 against 256 throws, while 0 or a negative count
// passes and is raised to 1 by the caller.
void checkLimit(const QString &name, int value, int limit)
{
    if (value > limit)
        throw EXmlError(QStringLiteral("StringGridEx.LoadFromXHtml() >> attribute \"%1\" out of range!").arg(name));
}

} // namespace

// Both prototypes sit at position -1,-1 with a 1x1 span; the fixed one is also read-only, so fixed
// positions built from it never open the editor.
TStringGridEx::TStringGridEx(QWidget *parent) : StringGrid(parent)
{
    FPlacedCells = new QObject(this);
    FCellEditor = new TCellEditor(this);
    FdefaultCell = new TCell(this, -1, -1, 1, 1);
    FdefaultCell->setObjectName(QStringLiteral("FdefaultCell"));
    FdefaultFixedCell = new TCell(this, -1, -1, 1, 1);
    FdefaultFixedCell->SetFixed(true);
    FdefaultFixedCell->SetReadOnly(true);
    FdefaultFixedCell->setObjectName(QStringLiteral("FdefaultFixedCell"));
    SetDefaultDrawing(false);
}

// Destroying() reports true for the whole teardown below.
TStringGridEx::~TStringGridEx()
{
    FDestroying = true;
    delete FCellEditor; // before the cells it may point at
    FCellEditor = nullptr;
    delete FPlacedCells;
    FPlacedCells = nullptr;
    // The prototypes, a few.
    const QList<TCell *> cells = findChildren<TCell *>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(cells);
}

// A fresh parent is installed before the old one is deleted, so cells made while the old ones go
// still find a live parent; the flag brackets exactly the deletion.
void TStringGridEx::FreePlacedCells()
{
    QObject *placed = FPlacedCells;
    FPlacedCells = new QObject(this);
    FFreeingPlacedCells = true;
    delete placed;
    FFreeingPlacedCells = false;
}

// The new grid copies the old one's look and sizes, then takes its place in the layout;
// replaceWidget returns the old layout item, which is deleted. Visibility follows isHidden, the
// explicit hidden state of the old grid. The name is set only after the old grid is deleted, so
// two siblings never carry it at once.
TStringGridEx *TStringGridEx::CreateReplacing(StringGrid *grid)
{
    QWidget *parent = grid->parentWidget();
    auto *result = new TStringGridEx(parent);
    result->setSizePolicy(grid->sizePolicy());
    result->setContentsMargins(grid->contentsMargins());
    result->SetOptions(grid->Options());
    result->SetDefaultColWidth(grid->DefaultColWidth());
    result->SetDefaultRowHeight(grid->DefaultRowHeight());
    result->SetColor(grid->Color());
    result->setFont(grid->font());
    result->setHorizontalScrollBarPolicy(grid->horizontalScrollBarPolicy());
    result->setVerticalScrollBarPolicy(grid->verticalScrollBarPolicy());
    result->setFrameShape(grid->frameShape());
    result->setMinimumSize(grid->minimumSize());
    result->setMaximumSize(grid->maximumSize());
    result->setGeometry(grid->geometry());
    result->setToolTip(grid->toolTip());
    if (parent && parent->layout())
        delete parent->layout()->replaceWidget(grid, result);
    result->setVisible(!grid->isHidden());
    grid->hide();
    const QString name = grid->objectName();
    delete grid;
    result->setObjectName(name);
    return result;
}

// ---- cells ----------------------------------------------------------------

TCell *TStringGridEx::GetCell(int col, int row)
{
    // A spanning cell sits in every slot it covers, so the cell returned can report a Col and Row
    // other than the position asked for.
    if (!InsideGrid(col, row))
        throw Exception(QStringLiteral("TStringGridEx.GetCell() >> position [%1, %2] out of range!").arg(col).arg(row));
    if (QObject *object = Objects(col, row)) {
        auto *cell = qobject_cast<TCell *>(object);
        if (!cell)
            throw Exception(QStringLiteral("Invalid class typecast"));
        return cell;
    }
    // An empty slot gets a new cell from a prototype. With FixedCols 1 and FixedRows 1, position
    // (0,3) uses the fixed prototype; (2,3) uses column 2's cell if one was set, else
    // FdefaultCell.
    const TCell *prototype = FdefaultFixedCell;
    if (col >= FixedCols() && row >= FixedRows()) {
        prototype = GetColumnCell(col);
        if (!prototype)
            prototype = FdefaultCell;
    }
    return new TCell(prototype, col, row, 1, 1);
}

// Returns null for negative columns, for columns beyond the vector and for slots left null when
// the vector grew.
TCell *TStringGridEx::GetColumnCell(int col) const
{
    if (col < 0 || col >= int(FColumnCells.size()))
        return nullptr;
    return FColumnCells[col];
}

// The vector grows with null slots; any earlier column cell is deleted and replaced by a new cell
// made from cell at -1,-1, so the caller keeps its own cell.
void TStringGridEx::SetColumnCell(int col, const TCell *cell)
{
    if (col < 0 || !cell)
        return;
    if (col >= int(FColumnCells.size()))
        FColumnCells.resize(col + 1, nullptr);
    delete FColumnCells[col];
    FColumnCells[col] = new TCell(cell, -1, -1, 1, 1);
}

// ---- rows -----------------------------------------------------------------

int TStringGridEx::InsertRow(int row)
{
    // Rows above the fixed ones throw, and a row beyond the count is clamped to an append. The
    // edited cell is held in a QPointer, so it reads null if that cell is freed meanwhile. The
    // editor is hidden before the rows change.
    if (row < FixedRows())
        throw Exception(QStringLiteral("TStringGridEx.InsertRow() >> ARow too low!"));
    if (row > RowCount())
        row = RowCount();
    QPointer<TCell> edited = FCellEditor->IsOpen() ? FCellEditor->Cell() : nullptr;
    FCellEditor->Hide();
    // The new row is appended and then moved into place. With 5 rows and row 2, the count becomes
    // 6 and row 5 moves to 2, so the loop below walks r = 5 down to 3.
    SetRowCount(RowCount() + 1);
    const int last = RowCount() - 1;
    MoveRow(last, row);
    // Cells whose top-left position moved down take their new row; from the
    // bottom up, so that a spanning cell moves once.
    for (int r = last; r > row; --r)
        for (int c = 0; c < ColCount(); ++c)
            if (auto *cell = qobject_cast<TCell *>(Objects(c, r)); cell && cell->m_col == c && cell->m_row == r - 1)
                cell->m_row = r;
    // The inserted row takes the default height rather than the height of whichever row it was
    // moved from.
    m_rows[row].height = DefaultRowHeight();
    MarkLayoutDirty();
    // If hiding failed, the editor is still open and is only moved over its cell's new place;
    // otherwise it reopens on the same cell, with failures reported through the host's messages.
    if (edited) {
        if (FCellEditor->IsOpen())
            FCellEditor->PlaceOverCell();
        else
            RunGuarded(Host().messages(), [&] { FCellEditor->Show(edited); });
    }
    InvalidateGrid();
    return row;
}

// A row at or beyond the count is ignored. With a single row, the base deletion is all there is to
// do.
void TStringGridEx::DeleteRow(int row)
{
    if (row < FixedRows())
        throw Exception(QStringLiteral("TStringGridEx.DeleteRow() >> ARow too low!"));
    if (row >= RowCount())
        return;
    FCellEditor->Hide();
    if (RowCount() == 1) {
        StringGrid::DeleteRow(row);
        return;
    }
    StringGrid::DeleteRow(row);
    // Cells whose top-left was one row lower now sit one slot up. Deleting row 2 moves a cell from
    // row 3 into slot 2, and its m_row becomes 2.
    for (int r = row; r < RowCount(); ++r)
        for (int c = 0; c < ColCount(); ++c)
            if (auto *cell = qobject_cast<TCell *>(Objects(c, r)); cell && cell->m_col == c && cell->m_row == r + 1)
                cell->m_row = r;
    InvalidateGrid();
}

// Runs in update mode so that no step repaints on its own. The editor forgets its cell before the
// cells are freed. The last position becomes -1,-1, which InsideGrid rejects, so SelectCell will
// not invalidate a freed cell. Slots are emptied before the cells are freed, so no slot points at
// a freed cell.
void TStringGridEx::ClearCells()
{
    BeginUpdate();
    try {
        FCellEditor->Forget();
        FLastCol = -1;
        FLastRow = -1;
        for (RowData &r : m_rows)
            for (Slot &s : r.items) {
                s.text.clear();
                s.object = nullptr;
            }
        FreePlacedCells();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// ---- update mode and change event -----------------------------------------

void TStringGridEx::BeginUpdate()
{
    ++FUpdateCount;
}

// Extra calls never take the count below zero; every call that leaves it at zero repaints,
// including a surplus one.
void TStringGridEx::EndUpdate()
{
    if (FUpdateCount > 0)
        --FUpdateCount;
    if (FUpdateCount == 0)
        InvalidateGrid();
}

void TStringGridEx::Changed()
{
    if (FUpdateCount == 0 && OnChange)
        OnChange(this);
}

// Hide stores a valid entry and closes the editor; success is read from whether the editor
// actually closed.
bool TStringGridEx::CommitEdit()
{
    if (!FCellEditor->IsOpen() || !FCellEditor->Cell())
        return true;
    FCellEditor->Hide();
    return !FCellEditor->IsOpen();
}

// Every grid is committed even after one fails, because CommitEdit is evaluated before the && with
// ok. The root is included, and first, when it is itself a typed grid.
bool TStringGridEx::CommitAllEditors(QWidget *root)
{
    bool ok = true;
    if (!root)
        return ok;
    QList<TStringGridEx *> grids = root->findChildren<TStringGridEx *>();
    if (auto *self = qobject_cast<TStringGridEx *>(root))
        grids.prepend(self);
    for (TStringGridEx *grid : grids)
        ok = grid->CommitEdit() && ok;
    return ok;
}

// The hint is anchored at the editor widget, where the invalid entry is being typed.
void TStringGridEx::ShowValidationError(TCell *cell)
{
    if (!cell)
        return;
    Host().hints().show(FCellEditor, ValidationErrorTitle, cell->ErrorMessage(), Severity::Error, false);
}

// ---- drawing and selection ------------------------------------------------

void TStringGridEx::DrawCell(QPainter &painter, int col, int row, const QRect &, unsigned)
{
    // The rectangle and state are ignored because the cell paints itself; nothing is drawn while
    // updating, and EndUpdate repaints at the end.
    if (FUpdateCount < 1)
        GetCell(col, row)->Draw(painter);
}

// Selection is refused while updating, or when an open editor cannot close because its entry is
// invalid. Focus returns to the grid once the editor closes.
bool TStringGridEx::SelectCell(int col, int row)
{
    if (FUpdateCount > 0)
        return false;
    if (FCellEditor->IsOpen()) {
        FCellEditor->Hide();
        if (FCellEditor->IsOpen())
            return false;
        setFocus();
    }
    if (!StringGrid::SelectCell(col, row))
        return false;
    // Both the previous cell and the new cell repaint so that the highlight moves.
    if (InsideGrid(FLastCol, FLastRow))
        GetCell(FLastCol, FLastRow)->Invalidate();
    FLastCol = col;
    FLastRow = row;
    TCell *cell = GetCell(col, row);
    cell->Invalidate();
    if (!cell->ReadOnly())
        PostOpenEditor();
    return true;
}

void TStringGridEx::PostOpenEditor()
{
    // The editor opens once the move of the current position is complete.
    QMetaObject::invokeMethod(this, [this] { OpenEditorAtCurrent(); }, Qt::QueuedConnection);
}

// Col and Row are read when the queued call runs, so the editor opens on the current position at
// that time. ReadOnly is checked again because the cell may differ from the one that was selected.
void TStringGridEx::OpenEditorAtCurrent()
{
    RunGuarded(Host().messages(), [this] {
        TCell *cell = GetCell(Col(), Row());
        if (!cell->ReadOnly())
            cell->ShowEditor();
    });
}

// Only the top-left position of a spanning cell counts as editable, and cells of the Empty kind
// never do.
bool TStringGridEx::CanEditCell(int col, int row)
{
    const TCell *cell = GetCell(col, row);
    return cell->Col() == col && cell->Row() == row && !cell->ReadOnly() && cell->Kind() != TCellKind::Empty;
}

void TStringGridEx::EnterByTab(bool forward)
{
    const int col = Col();
    const int row = Row();
    StringGrid::EnterByTab(forward);
    // The cell reached opens its editor, as every cell Tab reaches does; a
    // move of the current position has asked for that already.
    if (Col() == col && Row() == row && !FCellEditor->IsOpen())
        PostOpenEditor();
}

// A click on the current cell opens the editor at once, since no selection move is pending.
void TStringGridEx::CurrentCellClicked()
{
    if (!FCellEditor->IsOpen())
        OpenEditorAtCurrent();
}

// After scrolling, an open editor is moved to follow its cell.
void TStringGridEx::TopLeftChanged()
{
    StringGrid::TopLeftChanged();
    if (FCellEditor->IsOpen())
        FCellEditor->PlaceOverCell();
    InvalidateGrid();
}

void TStringGridEx::changeEvent(QEvent *event)
{
    StringGrid::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        InvalidateGrid();
}

void TStringGridEx::wheelEvent(QWheelEvent *event)
{
    StringGrid::wheelEvent(event);
    InvalidateGrid();
}

// GridKeyDown may consume the key by setting key to 0. Beyond that, a typed character opens the
// editor and is passed on to it. F2 and Enter only open the editor. Backspace opens nothing, and
// on a read-only or Empty cell it beeps, as every typed character does there; Enter on such a cell
// is silent.
void TStringGridEx::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    RunGuarded(Host().messages(), [&] {
        int key = event->key();
        GridKeyDown(key, event->modifiers());
        if (key == 0)
            return;
        // A key on a cell without an open editor starts editing it.
        const bool f2 = event->key() == Qt::Key_F2;
        QChar ch = KeyChar(event);
        if (!ch.isNull())
            GridKeyPress(ch);
        if (FCellEditor->IsOpen() || (ch.isNull() && !f2))
            return;
        const bool typed = !f2 && (ch.unicode() >= 32 || ch.unicode() == 8);
        if (!f2 && !typed && ch.unicode() != 13)
            return;
        TCell *cell = GetCell(Col(), Row());
        if (cell->ReadOnly() || cell->Kind() == TCellKind::Empty) {
            // What is typed on a cell that takes no input is refused aloud,
            // never dropped unheard.
            if (typed)
                Host().beep();
            return;
        }
        if (ch.unicode() == 8)
            return;
        cell->ShowEditor();
        if (!f2 && ch.unicode() >= 32)
            FCellEditor->TypeChar(ch);
    });
}

// ---- printing -------------------------------------------------------------

void TStringGridEx::PrepareForPrint()
{
    // The layout is applied only once. Columns shrink only when the total is wider than the grid:
    // width 606 and total 800 give a scale of 600/800 = 0.75, so a 100-pixel column becomes 75. A
    // scale of 1 or more leaves widths alone.
    if (FPrinting)
        return;
    FPrinting = true;
    QFont f = font();
    f.setPixelSize(12); // 9 points at 96 pixels per inch
    setFont(f);
    SetScrollBarsVisible(false);
    SetBorderVisible(false);
    // The layout of the frame changes the client area at once.
    setViewportMargins(0, 0, 0, 0);
    if (layout())
        layout()->activate();
    long long total = 0;
    for (int c = 0; c < ColCount(); ++c)
        total += ColWidths(c);
    if (total > 0) {
        const double scale = double(width() - 6) / double(total);
        if (scale < 1)
            for (int c = 0; c < ColCount(); ++c)
                SetColWidths(c, int(std::floor(ColWidths(c) * scale)));
    }
    // Rows only grow, and only cells spanning a single row are measured, since a spanning cell's
    // text is spread over several rows.
    for (int r = 0; r < RowCount(); ++r) {
        int h = RowHeights(r);
        for (int c = 0; c < ColCount(); ++c) {
            TCell *cell = GetCell(c, r);
            if (cell->RowSpan() == 1)
                h = std::max(h, cell->MeasureText().height());
        }
        if (h > RowHeights(r))
            SetRowHeights(r, h);
    }
}

void TStringGridEx::PrintTo(QPainter &painter, GridRenderMode mode)
{
    PrepareForPrint();
    // The box of all cells is widened by 2 pixels to hold the two frame lines drawn at the end.
    const QRect box = BoxRect(0, 0, ColCount() - 1, RowCount() - 1);
    const QRect r = box.adjusted(-2, -2, 2, 2);
    const QRect client(QPoint(0, 0), ClientSize());
    painter.save();
    // In compatible mode the grid is painted into an image three times the size of r (400x200
    // becomes 1200x600), shifted so that r's top-left lands at the image origin. The image is then
    // drawn back into r with smooth scaling.
    if (mode == GridRenderMode::Compatible) {
        QImage image(r.size() * 3, QImage::Format_RGB32);
        image.fill(Color());
        {
            QPainter ip(&image);
            ip.scale(3, 3);
            ip.translate(-r.left(), -r.top());
            PaintClient(ip, client);
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRectF(r), image);
    } else {
        PaintClient(painter, client);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    painter.drawRect(r.adjusted(1, 1, -2, -2));
    painter.restore();
}

// ---- XHTML table ----------------------------------------------------------

void TStringGridEx::SaveToXHtml(xml::Node container)
{
    // A value still being typed is stored first; an invalid one stays in
    // its editor and the stored value is written.
    CommitEdit();
    // Existing children are removed, so saving again replaces the table instead of adding a second
    // one.
    container.removeChildren();
    xml::Document doc = container.ownerDocument();
    xml::Node table = doc.createElement(kTable);
    table.setAttribute(QStringLiteral("border"), QStringLiteral("1"));
    table.setAttribute(QStringLiteral("width"), QStringLiteral("100%"));
    table.setAttribute(QStringLiteral("ColCount"), QString::number(ColCount()));
    table.setAttribute(QStringLiteral("RowCount"), QString::number(RowCount()));
    table.setAttribute(QStringLiteral("FixedCols"), QString::number(FixedCols()));
    table.setAttribute(QStringLiteral("FixedRows"), QString::number(FixedRows()));
    for (int r = 0; r < RowCount(); ++r) {
        xml::Node tr = table.appendChild(doc.createElement(sr::Tr));
        for (int c = 0; c < ColCount(); ++c) {
            TCell *cell = GetCell(c, r);
            // Only a spanning cell's top-left position writes it, so each cell appears once in the
            // table.
            if (cell->Col() == c && cell->Row() == r)
                cell->SaveToXHtml(tr);
        }
    }
    container.appendChild(table);
}

// If the first significant child is not a table, the grid is left as it was. Fixed counts are
// clamped to leave at least one non-fixed row and column: ColCount 3 with FixedCols 5 gives 2.
void TStringGridEx::LoadFromXHtml(xml::Node container)
{
    ForgetToldFull();
    BeginUpdate();
    try {
        // Comments and white space before the table do not hide it.
        xml::Node table = container.firstChild();
        while (table && IsIgnorableInTable(table))
            table = table.nextSibling();
        if (table && table.isElement() && table.name() == kTable) {
            ClearCells();
            const int colCount = requiredCount(table, QStringLiteral("ColCount"));
            checkLimit(QStringLiteral("ColCount"), colCount, MaxTableCols);
            SetColCount(std::max(colCount, 1));
            const int rowCount = requiredCount(table, QStringLiteral("RowCount"));
            checkLimit(QStringLiteral("RowCount"), rowCount, MaxTableRows);
            SetRowCount(std::max(rowCount, 1));
            SetFixedCols(std::clamp(requiredCount(table, QStringLiteral("FixedCols")), 0, ColCount() - 1));
            SetFixedRows(std::clamp(requiredCount(table, QStringLiteral("FixedRows")), 0, RowCount() - 1));

            int r = 0;
            // Each tr adds a row as needed, up to MaxTableRows, even beyond the RowCount
            // attribute.
            for (TXmlterator it(container, imTagName, QString(), sr::Tr); !it.Eof(); it.Next(), ++r) {
                checkLimit(QStringLiteral("RowCount"), r + 1, MaxTableRows);
                if (RowCount() < r + 1)
                    SetRowCount(r + 1);
                int c = 0;
                for (xml::Node child = it.Current().firstChild(); child; child = child.nextSibling()) {
                    if (IsIgnorableInTable(child))
                        continue;
                    // Positions already holding a cell, such as those covered by a span started in
                    // an earlier row, are skipped. After a 2-row span at column 0 in row 0, row
                    // 1's first cell goes to column 1.
                    while (qobject_cast<TCell *>(Objects(c, r)))
                        ++c;
                    checkLimit(QStringLiteral("ColCount"), c + 1, MaxTableCols);
                    if (ColCount() < c + 1)
                        SetColCount(c + 1);
                    auto *cell = new TCell(this, c, r, child);
                    c += cell->ColSpan();
                }
            }
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}
