#include "ui/schedule/ScheduleGrids.h"

#include "ui/navigation/PageLayout.h"

#include "document/document.h"
#include "grid/GridDrawing.h"
#include "grid/GridHelpers.h"
#include "grid/StringGrid.h"
#include "ui/idle/IdleUpdate.h"
#include "ui/tasks/ProjectType.h"
#include "ui/verification/Verification.h"
#include "ui/window/MainForm.h"
#include "ui/window/Pages.h"

#include "ui_Page_Zalacznik4A.h"
#include "ui_Page_Zalacznik4B.h"

#include <QLineEdit>
#include <QPainter>
#include <QStackedWidget>
#include <QStyle>

#include <algorithm>

namespace {

// Column 0 of a project schedule row names it: (task + 1) * 10000 for a
// task, plus sub-task + 1 for one of its sub-tasks; 0 for the row where a
// new sub-task is typed. A row that stands for nothing (the one row of a
// schedule without tasks) carries kNoRow.
constexpr qint64 kTaskFactor = 10000;
constexpr qint64 kNoRow = -1;

// Month columns of the project schedule start here; month m is column m + 1.
constexpr int kFirstMonthCol = 2;
// The header row whose month cells sum up the marks of the whole project.
constexpr int kProjectSummaryRow = 2;
// The task schedule: sub-task names in column 0, months in the columns after
// it, the header row of its summary boxes.
constexpr int kTaskMonthCol = 1;
constexpr int kTaskSummaryRow = 1;

const QString kMark = QStringLiteral("X");

qint64 rowId(int task, int subTask)
{
    return (task + 1) * kTaskFactor + (subTask + 1);
}

void setEditing(StringGrid *grid, bool on)
{
    const GridOptions options = grid->Options();
    const GridOptions wanted = on ? (options | GridOption::Editing) : (options & ~GridOptions(GridOption::Editing));
    if (wanted != options)
        grid->SetOptions(wanted);
    if (!on)
        grid->HideEditor();
}

int scrollBarHeight(const QWidget *control)
{
    return control->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, control);
}

// Rows of the project schedule: where the text of a cell sits.
unsigned projectTextFlags(int col, int row)
{
    unsigned flags = GridTextFlag::WordBreak;
    if (col == 0)
        flags |= GridTextFlag::Center;
    else if (col == 1)
        flags |= row <= kProjectSummaryRow ? GridTextFlag::Right : GridTextFlag::Left;
    else if (row <= 1)
        flags |= GridTextFlag::Center;
    return flags;
}

} // namespace

ScheduleGrids::ScheduleGrids(TMain &main, Pages &pages)
    : QObject(&main), Main(main), AZ4_Grid(pages.pageAZ4->AZ4_Grid), BZ4_Grid(pages.pageBZ4->BZ4_Grid)
{
    setUpProjectSchedule();
    setUpTaskSchedule(pages);
}

void ScheduleGrids::setUpProjectSchedule()
{
    // Two name columns, the months of the project type follow; four fixed
    // rows: years, month names, the project's summary, the heading of the
    // tasks.
    StringGrid *grid = AZ4_Grid;
    grid->SetRowCount(6);
    grid->SetColCount(14);
    grid->SetColWidths(0, 45);
    grid->SetColWidths(1, 300);
    for (int c = kFirstMonthCol; c < grid->ColCount(); ++c)
        grid->SetColWidths(c, 30);
    grid->SetCells(0, 0, QString());
    grid->SetCells(0, 1, QString());
    grid->SetCells(1, 0, QStringLiteral("Rok"));
    grid->SetCells(1, 1, QStringLiteral("Miesiąc"));
    grid->SetCells(0, 2, QStringLiteral(" "));
    grid->SetCells(0, 3, QStringLiteral(" "));
    grid->SetCells(1, 2, QStringLiteral("Czas trwania całego projektu"));
    grid->SetCells(1, 3, QStringLiteral("Nazwa zadania i jego podzadań"));
    grid->SetOptions(GridOption::FixedVertLine | GridOption::FixedHorzLine | GridOption::VertLine
                     | GridOption::HorzLine | GridOption::RowSizing | GridOption::ColSizing | GridOption::Tabs
                     | GridOption::ThumbTracking);
    grid->SetFixedRows(4);
    grid->SetFixedCols(1);
    grid->SetDefaultDrawing(false);

    grid->OnDrawCell = [this](StringGrid *g, QPainter &p, int c, int r, const QRect &rect, unsigned s) {
        AZ4_GridDrawCell(g, p, c, r, rect, s);
    };
    grid->OnKeyDown = [this](StringGrid *g, int &key, Qt::KeyboardModifiers m) { tabToSelectableCell(g, key, m); };
    grid->OnKeyPress = [this](StringGrid *g, QChar &key) { AZ4_GridKeyPress(g, key); };
    grid->OnMouseMove = [this](StringGrid *g, Qt::KeyboardModifiers m, int x, int y) { AZ4_GridMouseMove(g, m, x, y); };
    grid->OnMouseUp = [this](StringGrid *g, Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
        AZ4_GridMouseUp(g, b, m, x, y);
    };
    grid->OnSelectCell = [this](StringGrid *g, int c, int r, bool &can) { AZ4_GridSelectCell(g, c, r, can); };
    grid->OnSetEditText = [this](StringGrid *g, int c, int r, const QString &v) { AZ4_GridSetEditText(g, c, r, v); };
    grid->OnTopLeftChanged = [this](StringGrid *g) { AZ4_GridTopLeftChanged(g); };
    // The grid is drawn again when the pointer leaves it: no box stays hot.
    grid->viewport()->setAttribute(Qt::WA_Hover);
}

void ScheduleGrids::setUpTaskSchedule(Pages &pages)
{
    // Sub-task names against the twelve months; three fixed rows: month
    // names, the task's summary, the heading of the names.
    StringGrid *grid = BZ4_Grid;
    SetupGridFromHeader(grid, pages.pageBZ4->BZ4_Grid_Cfg);
    grid->SetRowCount(grid->RowCount() + 2);
    grid->SetFixedRows(grid->FixedRows() + 2);
    // The name column is current at first: its editor shows.
    grid->SetOptions(GridOption::FixedVertLine | GridOption::FixedHorzLine | GridOption::VertLine
                     | GridOption::HorzLine | GridOption::ColSizing | GridOption::Tabs | GridOption::AlwaysShowEditor
                     | GridOption::ThumbTracking | GridOption::Editing);
    grid->SetCells(0, 0, QStringLiteral("Miesiąc"));
    grid->SetCells(0, 1, QStringLiteral("Czas trwania całego zadania"));
    grid->SetCells(0, 2, QStringLiteral("Nazwa podzadania"));
    grid->SetDefaultDrawing(false);

    grid->OnDrawCell = [this](StringGrid *g, QPainter &p, int c, int r, const QRect &rect, unsigned s) {
        BZ4_GridDrawCell(g, p, c, r, rect, s);
    };
    grid->OnKeyPress = [this](StringGrid *g, QChar &key) { BZ4_GridKeyPress(g, key); };
    grid->OnMouseMove = [this](StringGrid *g, Qt::KeyboardModifiers m, int x, int y) { BZ4_GridMouseMove(g, m, x, y); };
    grid->OnMouseUp = [this](StringGrid *g, Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
        BZ4_GridMouseUp(g, b, m, x, y);
    };
    grid->OnSelectCell = [this](StringGrid *g, int c, int r, bool &can) { BZ4_GridSelectCell(g, c, r, can); };
    // The names are typed into the grid's own cells.
    grid->OnSetEditText = [this](StringGrid *, int, int, const QString &) { userEdited(); };
    grid->viewport()->setAttribute(Qt::WA_Hover);
}

void ScheduleGrids::userEdited()
{
    // The schedules are edited in their grids, not in fields; what the user
    // changes there was not verified either.
    Main.verification().UserEdited();
}

// --- the project schedule: its rows --------------------------------------------------

ScheduleGrids::ScheduleRow ScheduleGrids::rowAt(int row) const
{
    const StringGrid *grid = AZ4_Grid;
    if (row < grid->FixedRows() || row >= grid->RowCount())
        return {};
    const qint64 id = grid->Data(0, row);
    if (id == 0) {
        // The row for a new sub-task closes the rows of its task.
        const qint64 above = row - 1 >= grid->FixedRows() ? grid->Data(0, row - 1) : kNoRow;
        if (above < kTaskFactor)
            return {};
        return {RowKind::NewSubTask, int(above / kTaskFactor) - 1, -1};
    }
    if (id < kTaskFactor)
        return {};
    const int task = int(id / kTaskFactor) - 1;
    const int subTask = int(id % kTaskFactor) - 1;
    if (subTask < 0)
        return {RowKind::Task, task, -1};
    return {RowKind::SubTask, task, subTask};
}

bool ScheduleGrids::inDocument(const ScheduleRow &row) const
{
    // The grid is a picture of the document taken at its last filling: a
    // row is acted on only while the document still has what it names.
    const TDocument *document = Main.document();
    if (!document || row.kind == RowKind::None || row.task < 0 || row.task >= document->JobCount())
        return false;
    if (row.kind != RowKind::SubTask)
        return true;
    return row.subTask >= 0 && row.subTask < document->GetAZ4SubJobsCount(row.task);
}

bool ScheduleGrids::isSelectable(int col, int row) const
{
    const RowKind kind = rowAt(row).kind;
    if (col == 1)
        return kind == RowKind::SubTask || kind == RowKind::NewSubTask;
    return kind == RowKind::SubTask;
}

bool ScheduleGrids::isEditable(int col, int row) const
{
    return col == 1 && isSelectable(col, row);
}

bool ScheduleGrids::refilledForInput()
{
    if (!HarmonogramDirty)
        return false;
    if (TDocument *document = Main.document())
        FillHarmonogramGrid(*document);
    return true;
}

// --- the project schedule: filling and layout ------------------------------------------

void ScheduleGrids::MarkHarmonogramDirty()
{
    HarmonogramDirty = true;
}

void ScheduleGrids::FillHarmonogramGrid(TDocument &document)
{
    StringGrid *grid = AZ4_Grid;
    // Whatever the editor holds belongs to a row that may now be another.
    grid->HideEditor();
    const int months = std::min(Main.projectType().AZ4MonthCount, grid->ColCount() - kFirstMonthCol);
    const int tasks = document.JobCount();
    // Each task's sub-tasks are read once.
    std::vector<std::vector<TDocument::SubJob>> subTasks(size_t(std::max(tasks, 0)));
    int rows = grid->FixedRows();
    for (int task = 0; task < tasks; ++task) {
        subTasks[size_t(task)] = document.GetAZ4SubJobs(task);
        rows += int(subTasks[size_t(task)].size()) + 2;
    }
    // A grid keeps one row below its fixed ones.
    const bool noTasks = rows == grid->FixedRows();
    grid->SetRowCount(noTasks ? rows + 1 : rows);

    auto fillRow = [&](int row, qint64 id, const QString &number, const QString &name) {
        grid->SetData(0, row, id);
        grid->SetCells(0, row, number);
        grid->SetCells(1, row, name);
        for (int col = kFirstMonthCol; col < grid->ColCount(); ++col)
            grid->SetCells(col, row, QString());
    };
    int row = grid->FixedRows();
    for (int task = 0; task < tasks; ++task) {
        fillRow(row++, rowId(task, -1), QStringLiteral("%1.").arg(task + 1),
                QStringLiteral("%1, zatytułowane: \"%2\"").arg(document.GetJobName(task), document.GetJobTitle(task)));
        const auto &taskSubTasks = subTasks[size_t(task)];
        const int count = int(taskSubTasks.size());
        for (int subTask = 0; subTask < count; ++subTask) {
            const TDocument::SubJob &s = taskSubTasks[size_t(subTask)];
            fillRow(row, rowId(task, subTask), QStringLiteral("%1.%2").arg(task + 1).arg(subTask + 1), s.name);
            for (int month = 1; month <= std::min(months, int(s.months.size()) - 1); ++month)
                if (s.months[size_t(month)])
                    grid->SetCells(kFirstMonthCol + month - 1, row, kMark);
            ++row;
        }
        fillRow(row++, 0, QStringLiteral("%1.%2").arg(task + 1).arg(count + 1), QString());
    }
    if (noTasks)
        fillRow(row, kNoRow, QString(), QString());
    for (int r = 0; r < grid->RowCount(); ++r)
        grid->SetRowHeights(r, grid->DefaultRowHeight());
    HarmonogramDirty = false;

    // The current cell may now lie on a row that takes no typing.
    setEditing(grid, isEditable(grid->Col(), grid->Row()));
    grid->InvalidateGrid();
}

void ScheduleGrids::removeEmptiedSubTasks(TDocument &document)
{
    // A sub-task left without a name and without a month is not kept. From
    // the bottom up, so that removing one leaves the rows above naming the
    // same sub-tasks.
    const StringGrid *grid = AZ4_Grid;
    for (int row = grid->RowCount() - 1; row >= grid->FixedRows(); --row) {
        const ScheduleRow at = rowAt(row);
        if (at.kind != RowKind::SubTask)
            continue;
        bool empty = true;
        for (int col = 1; col < grid->ColCount() && empty; ++col)
            empty = grid->Cells(col, row).trimmed().isEmpty();
        // The document is asked last: the layout runs after every pass.
        if (!empty || !inDocument(at))
            continue;
        document.RemoveAZ4SubJob(at.task, at.subTask);
        HarmonogramDirty = true;
    }
}

void ScheduleGrids::growEditedRow()
{
    StringGrid *grid = AZ4_Grid;
    const int col = grid->Col();
    const int row = grid->Row();
    const unsigned flags = projectTextFlags(col, row);
    const QRect room = QRect(0, 0, grid->ColWidths(col), grid->RowHeights(row)).adjusted(2, 2, -2, -2);
    const QRect text = DrawGridText(nullptr, grid->font(), room, grid->InplaceEditor()->text(), flags, true);
    const int needed = text.height() + 6;
    if (grid->RowHeights(row) < needed)
        grid->SetRowHeights(row, needed);
}

void ScheduleGrids::AdjustProjectSchedule(bool animate)
{
    TDocument *document = Main.document();
    if (!document)
        return;
    StringGrid *grid = AZ4_Grid;
    // The rows are read only once they show the document as it is.
    if (HarmonogramDirty)
        FillHarmonogramGrid(*document);
    if (!grid->EditorMode()) {
        removeEmptiedSubTasks(*document);
        if (HarmonogramDirty)
            FillHarmonogramGrid(*document);
    } else {
        growEditedRow();
    }

    int rows = 0;
    for (int row = 0; row < grid->RowCount(); ++row)
        rows += grid->RowHeights(row) + 1;
    // Measured without the notification strip above the page (the notebook's
    // panel holds both): the strip comes and goes within 20 seconds, and a
    // schedule that shrank under it and grew back would move the page below
    // it twice.
    const int highest = Main.mainNotebook()->parentWidget()->height() - 100;
    const int target = std::max(50, std::min(scrollBarHeight(grid) + 25 + rows, highest));
    Main.pageLayout().applyHeight(grid, target, animate);
}

// --- the project schedule: input --------------------------------------------------------

void ScheduleGrids::AZ4_GridSelectCell(StringGrid *grid, int col, int row, bool &canSelect)
{
    if (refilledForInput()) {
        canSelect = false;
        return;
    }
    canSelect = isSelectable(col, row);
    if (canSelect)
        setEditing(grid, isEditable(col, row));
}

void ScheduleGrids::tabToSelectableCell(StringGrid *grid, int &key, Qt::KeyboardModifiers modifiers)
{
    // Tab walks the cells that can be current and leaves the grid past the
    // last of them: the task rows and the rows for new sub-tasks never hold
    // the keyboard.
    if ((key != Qt::Key_Tab && key != Qt::Key_Backtab) || (modifiers & Qt::ControlModifier))
        return;
    if (!grid->CommitEdit())
        return;
    const bool back = key == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier);
    key = 0;
    const int width = grid->ColCount() - grid->FixedCols();
    int at = (grid->Row() - grid->FixedRows()) * width + grid->Col() - grid->FixedCols();
    const int count = width * (grid->RowCount() - grid->FixedRows());
    for (at += back ? -1 : 1; at >= 0 && at < count; at += back ? -1 : 1) {
        const int col = grid->FixedCols() + at % width;
        const int row = grid->FixedRows() + at / width;
        if (isSelectable(col, row)) {
            grid->FocusCell(col, row);
            return;
        }
    }
    grid->LeaveGrid(!back);
}

void ScheduleGrids::toggleMonth(int col, int row)
{
    TDocument *document = Main.document();
    const ScheduleRow at = rowAt(row);
    if (!document || at.kind != RowKind::SubTask || col < kFirstMonthCol || col >= AZ4_Grid->ColCount()
        || !inDocument(at))
        return;
    const int month = col - kFirstMonthCol + 1;
    const bool marked = document->GetAZ4SubJobMonthChecked(at.task, at.subTask, month);
    document->SetAZ4SubJobMonthChecked(at.task, at.subTask, month, !marked);
    AZ4_Grid->SetCells(col, row, marked ? QString() : kMark);
    // The summary boxes above follow.
    repaintColumn(AZ4_Grid, col);
    userEdited();
}

void ScheduleGrids::AZ4_GridKeyPress(StringGrid *grid, QChar &key)
{
    if (key != QLatin1Char(' '))
        return;
    if (refilledForInput()) {
        key = QChar();
        return;
    }
    if (grid->Col() < kFirstMonthCol || rowAt(grid->Row()).kind != RowKind::SubTask)
        return;
    toggleMonth(grid->Col(), grid->Row());
    key = QChar();
}

void ScheduleGrids::AZ4_GridMouseUp(StringGrid *grid, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    // A click marks the month it was pressed and released on; a press that
    // did not make the cell current (a task row, the row of a new sub-task)
    // marks nothing.
    int col = -1, row = -1;
    if (button != Qt::LeftButton || !grid->MouseToCell(x, y, col, row) || row < grid->FixedRows()
        || col < kFirstMonthCol || col != grid->Col() || row != grid->Row())
        return;
    if (refilledForInput())
        return;
    toggleMonth(col, row);
}

void ScheduleGrids::AZ4_GridSetEditText(StringGrid *grid, int col, int row, const QString &value)
{
    if (col != 1 || refilledForInput())
        return;
    TDocument *document = Main.document();
    ScheduleRow at = rowAt(row);
    if (!document || !inDocument(at))
        return;
    if (at.kind == RowKind::NewSubTask) {
        if (value.trimmed().isEmpty())
            return;
        document->AddAZ4SubJob(at.task);
        at = {RowKind::SubTask, at.task, document->GetAZ4SubJobsCount(at.task) - 1};
        grid->SetData(0, row, rowId(at.task, at.subTask));
        // The row for the next sub-task goes in below.
        grid->SetRowCount(grid->RowCount() + 1);
        grid->MoveRow(grid->RowCount() - 1, row + 1);
        grid->SetData(0, row + 1, 0);
        grid->SetCells(0, row + 1, QStringLiteral("%1.%2").arg(at.task + 1).arg(at.subTask + 2));
        for (int c = 1; c < grid->ColCount(); ++c)
            grid->SetCells(c, row + 1, QString());
        grid->SetRowHeights(row + 1, grid->DefaultRowHeight());
    }
    if (at.kind == RowKind::SubTask) {
        document->SetAZ4SubJobName(at.task, at.subTask, value);
        userEdited();
    }
}

void ScheduleGrids::AZ4_GridMouseMove(StringGrid *grid, Qt::KeyboardModifiers, int x, int y)
{
    trackHover(grid, ProjectHover, x, y);
}

void ScheduleGrids::AZ4_GridTopLeftChanged(StringGrid *grid)
{
    // A year's text spans the columns of its block, wherever they scrolled.
    grid->InvalidateGrid();
}

// --- the project schedule: drawing -------------------------------------------------------

bool ScheduleGrids::anyMonthMarked(int col, int firstRow, int endRow) const
{
    for (int row = firstRow; row < endRow; ++row)
        if (rowAt(row).kind == RowKind::SubTask && !AZ4_Grid->Cells(col, row).isEmpty())
            return true;
    return false;
}

bool ScheduleGrids::anyMonthMarkedForTask(int col, int taskRow) const
{
    int end = taskRow + 1;
    while (end < AZ4_Grid->RowCount() && rowAt(end).kind == RowKind::SubTask)
        ++end;
    return anyMonthMarked(col, taskRow + 1, end);
}

void ScheduleGrids::drawBackground(StringGrid *grid, QPainter &painter, const QRect &rect, bool fixedLook,
                                   bool selected)
{
    const QPalette &palette = grid->palette();
    if (fixedLook) {
        grid::GradientFillRect(painter, rect, grid::ScaleColor(grid->FixedColor(), 0.85), 0,
                               grid::ScaleColor(grid->FixedColor(), 1.05));
        painter.setPen(palette.color(QPalette::Text));
    } else if (selected) {
        const QColor highlight = palette.color(QPalette::Highlight);
        grid::GradientFillRect(painter, rect, grid::ScaleColor(highlight, 0.85), 0, grid::ScaleColor(highlight, 1.75));
        painter.setPen(palette.color(QPalette::HighlightedText));
    } else {
        painter.fillRect(rect, grid->Color());
        painter.setPen(palette.color(QPalette::Text));
    }
}

void ScheduleGrids::fitRowToText(StringGrid *grid, int row, const QRect &rect, const QString &text, unsigned flags)
{
    if (text.isEmpty())
        return;
    const int needed = DrawGridText(nullptr, grid->font(), rect, text, flags, true).height();
    if (needed <= rect.height())
        return;
    grid->SetRowHeights(row, needed + 6);
    // The grid's own height follows at the next layout.
    Main.idleUpdate().request();
}

void ScheduleGrids::AZ4_GridDrawCell(StringGrid *grid, QPainter &painter, int col, int row, const QRect &rect,
                                     unsigned state)
{
    const ScheduleRow at = rowAt(row);
    drawBackground(grid, painter, rect, (state & GridDrawState::Fixed) || at.kind == RowKind::Task,
                   state & GridDrawState::Selected);
    QRect inner = rect.adjusted(2, 2, -2, -2);

    if (col >= kFirstMonthCol && row == kProjectSummaryRow) {
        grid::DrawCheckBox(painter, inner, anyMonthMarked(col, grid->FixedRows(), grid->RowCount()), false, false,
                           false, 0);
        return;
    }
    if (col >= kFirstMonthCol && row >= grid->FixedRows()) {
        if (at.kind == RowKind::Task)
            grid::DrawCheckBox(painter, inner, anyMonthMarkedForTask(col, row), false, false, false, 0);
        else if (at.kind == RowKind::SubTask)
            grid::DrawCheckBox(painter, inner, !grid->Cells(col, row).isEmpty(), false,
                               isHot(grid, ProjectHover, col, row), true, 0);
        return;
    }

    const QString text = grid->Cells(col, row);
    const unsigned flags = projectTextFlags(col, row);
    if (row == 0 && col >= kFirstMonthCol) {
        // A year is written once over the columns of its block: each cell
        // draws its own slice of it.
        const qint64 block = grid->Data(col, row);
        const QRect span = grid->BoxRect(std::max(int(block / 1000), grid->FixedCols()), row,
                                         int(block % 1000) - 1, row);
        if (block > 0 && !span.isEmpty()) {
            // The grid line between two months of one year runs under the
            // year, not through it: each cell paints the line at its right
            // too, unless the year ends there.
            QRect own = rect;
            if (col < int(block % 1000) - 1)
                own.setRight(own.right() + grid->GridLineWidth());
            drawBackground(grid, painter, own, true, false);
            inner = QRect(span.left(), rect.top(), span.width(), rect.height()).adjusted(2, 2, -2, -2);
            painter.save();
            painter.setClipRect(own, Qt::IntersectClip);
            DrawGridText(&painter, grid->font(), inner, text, flags);
            painter.restore();
            fitRowToText(grid, row, inner, text, flags);
            return;
        }
    }
    DrawGridText(&painter, grid->font(), inner, text, flags);
    fitRowToText(grid, row, inner, text, flags);
}

// --- the task schedule -------------------------------------------------------------------

void ScheduleGrids::BZ4_GridSelectCell(StringGrid *grid, int col, int, bool &)
{
    // The name is typed in place; the months are only marked.
    setEditing(grid, col == 0);
}

void ScheduleGrids::BZ4_GridKeyPress(StringGrid *grid, QChar &key)
{
    const int col = grid->Col();
    const int row = grid->Row();
    // The last row is where a new sub-task is named: it takes no mark until
    // it has a name, as the mouse already keeps it.
    if (key != QLatin1Char(' ') || col < kTaskMonthCol || row < grid->FixedRows() || row >= grid->RowCount() - 1)
        return;
    grid->SetCells(col, row, grid->Cells(col, row).isEmpty() ? kMark : QString());
    grid->InvalidateCell(col, kTaskSummaryRow);
    key = QChar();
    userEdited();
}

void ScheduleGrids::BZ4_GridMouseUp(StringGrid *grid, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    int col = -1, row = -1;
    if (button != Qt::LeftButton || !grid->MouseToCell(x, y, col, row) || col < kTaskMonthCol
        || row < grid->FixedRows() || row >= grid->RowCount() - 1 || col != grid->Col() || row != grid->Row())
        return;
    grid->SetCells(col, row, grid->Cells(col, row).isEmpty() ? kMark : QString());
    grid->InvalidateCell(col, kTaskSummaryRow);
    userEdited();
}

void ScheduleGrids::BZ4_GridMouseMove(StringGrid *grid, Qt::KeyboardModifiers, int x, int y)
{
    trackHover(grid, TaskHover, x, y);
}

void ScheduleGrids::BZ4_GridDrawCell(StringGrid *grid, QPainter &painter, int col, int row, const QRect &rect,
                                     unsigned state)
{
    const int lastRow = grid->RowCount() - 1;
    drawBackground(grid, painter, rect, state & GridDrawState::Fixed, state & GridDrawState::Selected);
    const QRect inner = rect.adjusted(2, 2, -2, -2);

    if (col >= kTaskMonthCol && row == kTaskSummaryRow) {
        bool marked = false;
        for (int r = grid->FixedRows(); r < lastRow && !marked; ++r)
            marked = !grid->Cells(col, r).isEmpty();
        grid::DrawCheckBox(painter, inner, marked, false, false, false, 0);
        return;
    }
    if (col >= kTaskMonthCol && row >= grid->FixedRows()) {
        if (row < lastRow)
            grid::DrawCheckBox(painter, inner, !grid->Cells(col, row).isEmpty(), false,
                               isHot(grid, TaskHover, col, row), true, 0);
        return;
    }

    unsigned flags = GridTextFlag::WordBreak;
    if (col == 0)
        flags |= row < grid->FixedRows() - 1 ? GridTextFlag::Right : GridTextFlag::Left;
    else
        flags |= GridTextFlag::Center;
    const QString text = grid->Cells(col, row);
    DrawGridText(&painter, grid->font(), inner, text, flags);
    fitRowToText(grid, row, inner, text, flags);
}

// --- both grids ----------------------------------------------------------------------------

void ScheduleGrids::repaintColumn(StringGrid *grid, int col)
{
    int x = 0, width = 0;
    if (grid->ColumnExtent(col, x, width))
        grid->viewport()->update(QRect(x, 0, width, grid->viewport()->height()));
}

void ScheduleGrids::trackHover(StringGrid *grid, HoverCell &hover, int x, int y)
{
    HoverCell now;
    if (!grid->MouseToCell(x, y, now.col, now.row))
        now = HoverCell{};
    if (now == hover)
        return;
    grid->InvalidateCell(hover.col, hover.row);
    grid->InvalidateCell(now.col, now.row);
    hover = now;
}

bool ScheduleGrids::isHot(const StringGrid *grid, const HoverCell &hover, int col, int row)
{
    return hover == HoverCell{col, row} && grid->viewport()->underMouse();
}
