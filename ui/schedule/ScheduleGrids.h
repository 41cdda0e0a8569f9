#pragma once

#include <QObject>

class QPainter;
class QRect;
class QString;
class StringGrid;
class TDocument;
class TMain;
struct Pages;

// The schedule grids: the project schedule (AZ4_Grid), with the months of
// the project type against the tasks and their sub-tasks, and the task
// schedule (BZ4_Grid), with the sub-tasks of one task against its twelve
// months.
//
// The project schedule is a view of the document's sub-tasks: it is filled
// from them, and every name typed and every month marked goes into the
// document at once. Column 0 of each of its rows below the header carries
// which row it is (see RowKind). The task schedule holds its own values
// until the controls are copied into the document.
class ScheduleGrids : public QObject
{
    Q_OBJECT
public:
    ScheduleGrids(TMain &main, Pages &pages);

    // The project schedule's share of the page layout: sub-tasks left with
    // no name and no month go, the grid is filled again when the document
    // changed under it, the row being typed in grows to its text, and the
    // grid's height follows its rows (a sixth of the way per call when
    // animated).
    void AdjustProjectSchedule(bool animate);

    // The tasks changed: the project schedule is filled again before it is
    // next laid out or read.
    void MarkHarmonogramDirty();
    void FillHarmonogramGrid(TDocument &document);

    // Handlers of the project schedule.
    void AZ4_GridDrawCell(StringGrid *grid, QPainter &painter, int col, int row, const QRect &rect, unsigned state);
    void AZ4_GridKeyPress(StringGrid *grid, QChar &key);
    void AZ4_GridMouseMove(StringGrid *grid, Qt::KeyboardModifiers modifiers, int x, int y);
    void AZ4_GridMouseUp(StringGrid *grid, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void AZ4_GridSelectCell(StringGrid *grid, int col, int row, bool &canSelect);
    void AZ4_GridSetEditText(StringGrid *grid, int col, int row, const QString &value);
    void AZ4_GridTopLeftChanged(StringGrid *grid);

    // Handlers of the task schedule.
    void BZ4_GridDrawCell(StringGrid *grid, QPainter &painter, int col, int row, const QRect &rect, unsigned state);
    void BZ4_GridKeyPress(StringGrid *grid, QChar &key);
    void BZ4_GridMouseMove(StringGrid *grid, Qt::KeyboardModifiers modifiers, int x, int y);
    void BZ4_GridMouseUp(StringGrid *grid, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void BZ4_GridSelectCell(StringGrid *grid, int col, int row, bool &canSelect);

private:
    // What a row of the project schedule below its header shows.
    enum class RowKind { None, Task, SubTask, NewSubTask };
    struct ScheduleRow
    {
        RowKind kind = RowKind::None;
        int task = -1;    // 0-based
        int subTask = -1; // 0-based, for a sub-task row
    };
    // The cell under the mouse pointer, one per grid.
    struct HoverCell
    {
        int col = -1;
        int row = -1;
        bool operator==(const HoverCell &) const = default;
    };

    void setUpProjectSchedule();
    void setUpTaskSchedule(Pages &pages);
    // A mark or a name that the user changed.
    void userEdited();

    // The row as its column 0 names it, checked against the document: a
    // sub-task that the document no longer has is no row.
    ScheduleRow rowAt(int row) const;
    bool inDocument(const ScheduleRow &row) const;
    bool isSelectable(int col, int row) const;
    bool isEditable(int col, int row) const;
    // Before input is read: a schedule marked for refilling is filled again
    // first, and the input, aimed at what it showed before, is dropped.
    bool refilledForInput();
    void tabToSelectableCell(StringGrid *grid, int &key, Qt::KeyboardModifiers modifiers);
    void toggleMonth(int col, int row);
    void removeEmptiedSubTasks(TDocument &document);
    void growEditedRow();
    void repaintColumn(StringGrid *grid, int col);
    void trackHover(StringGrid *grid, HoverCell &hover, int x, int y);
    static bool isHot(const StringGrid *grid, const HoverCell &hover, int col, int row);

    bool anyMonthMarked(int col, int firstRow, int endRow) const;
    bool anyMonthMarkedForTask(int col, int taskRow) const;
    // Lets the row grow to the text drawn in rect when it needs more height.
    void fitRowToText(StringGrid *grid, int row, const QRect &rect, const QString &text, unsigned flags);
    void drawBackground(StringGrid *grid, QPainter &painter, const QRect &rect, bool fixedLook, bool selected);

    TMain &Main;
    StringGrid *AZ4_Grid;
    StringGrid *BZ4_Grid;
    bool HarmonogramDirty = true;
    HoverCell ProjectHover;
    HoverCell TaskHover;
};
