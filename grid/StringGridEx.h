#pragma once

#include "grid/GridCell.h"
#include "grid/StringGrid.h"
#include "document/Xml.h"

#include <functional>
#include <vector>

class TCellEditor;

// How a grid is painted for printing: straight onto the printer (fast, the
// text stays text) or as a picture of three times the resolution
// (compatible with printers that mishandle the fast mode).
enum class GridRenderMode { Fast, Compatible };

// The typed grid: every position belongs to a typed cell, cells may span
// rows and columns, one in-place cell editor per grid edits them, the grid
// paints itself for the screen and for printing, and its whole content is
// stored as an XHTML table.
class TStringGridEx : public StringGrid
{
    Q_OBJECT

public:
    // Largest tables read from a file.
    static constexpr int MaxTableRows = 10000;
    static constexpr int MaxTableCols = 256;

    explicit TStringGridEx(QWidget *parent = nullptr);
    ~TStringGridEx() override;

    // Puts a new typed grid in the place of a plain grid of a layout: it
    // takes the old grid's parent, place in the layout, geometry, look,
    // options, sizes and name; the old grid is destroyed. Counts, fixed
    // colour, column widths and events are the caller's to set.
    static TStringGridEx *CreateReplacing(StringGrid *grid);

    TCellEditor *CellEditor() const { return FCellEditor; }
    TCell *DefaultCell() const { return FdefaultCell; }
    TCell *DefaultFixedCell() const { return FdefaultFixedCell; }

    // The cell covering a position, created from the prototypes when there
    // is none. Throws for a position outside the grid.
    TCell *GetCell(int col, int row);
    TCell *GetColumnCell(int col) const;
    void SetColumnCell(int col, const TCell *cell);

    // Inserts an empty row (appends for a row beyond the count) and returns
    // its index; spans crossing it are the caller's to grow.
    int InsertRow(int row);
    void DeleteRow(int row) override;
    // Removes every placed cell and every text; prototypes stay.
    void ClearCells();

    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return FUpdateCount > 0; }
    // Fires OnChange unless the grid is updating.
    void Changed();

    // Commits an open cell editor: true when nothing is being edited or the
    // entry was stored; false when the entry is invalid (the editor stays
    // open with its message).
    bool CommitEdit() override;
    // Commits the open editors of every typed grid below root.
    static bool CommitAllEditors(QWidget *root);

    void ShowValidationError(TCell *cell);

    // Printing: the grid is laid out for paper once (9-point font, no scroll
    // bars or border, columns narrowed to the grid's width, rows grown to
    // their text) and stays so.
    void PrepareForPrint();
    bool Printing() const { return FPrinting; }
    // Paints the grid as it shows (fixed rows and the rows from TopRow that
    // fit) with its frame onto painter, whose origin is the grid's top-left
    // corner.
    void PrintTo(QPainter &painter, GridRenderMode mode);

    // The XHTML table inside the grid's container element.
    void SaveToXHtml(xml::Node container);
    void LoadFromXHtml(xml::Node container);

    std::function<void(TStringGridEx *)> OnChange;

    bool Destroying() const { return FDestroying; }

protected:
    void DrawCell(QPainter &painter, int col, int row, const QRect &rect, unsigned state) override;
    bool SelectCell(int col, int row) override;
    void TopLeftChanged() override;
    void CurrentCellClicked() override;
    bool CanShowInplaceEditor() const override { return false; }
    void EnterByTab(bool forward) override;
    bool CanEditCell(int col, int row) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    friend class TCell;
    friend class TCellEditor;
    void OpenEditorAtCurrent();
    void PostOpenEditor();

    TCellEditor *FCellEditor = nullptr;
    TCell *FdefaultCell = nullptr;
    TCell *FdefaultFixedCell = nullptr;
    std::vector<TCell *> FColumnCells;
    int FUpdateCount = 0;
    int FLastCol = 0;
    int FLastRow = 0;
    bool FPrinting = false;
    bool FDestroying = false;
    // The parent of every placed cell, and nothing else: freeing it frees
    // them all in one pass. Removing a child from a QObject's list of
    // children costs time in proportion to the list, so freeing cells one
    // by one from the grid itself costs the square of their number.
    QObject *FPlacedCells = nullptr;
    // Set while the placed cells go at once: their slots are emptied
    // already, and the grid repaints as a whole.
    bool FFreeingPlacedCells = false;
    void FreePlacedCells();
};
