#include "ui/schedule/ScheduleGrids.h"

#include "grid/GridHelpers.h"
#include "grid/StringGrid.h"
#include "ui/window/Pages.h"

#include "ui_Page_Zalacznik4A.h"
#include "ui_Page_Zalacznik4B.h"

ScheduleGrids::ScheduleGrids(QObject *owner, Pages &pages) : QObject(owner)
{
    // The project schedule: two name columns, the months of the project type
    // follow; four fixed rows.
    StringGrid *schedule = pages.pageAZ4->AZ4_Grid;
    schedule->SetRowCount(6);
    schedule->SetColCount(14);
    schedule->SetColWidths(0, 45);
    schedule->SetColWidths(1, 300);
    for (int c = 2; c < schedule->ColCount(); ++c)
        schedule->SetColWidths(c, 30);
    schedule->SetCells(0, 0, QString());
    schedule->SetCells(0, 1, QString());
    schedule->SetCells(1, 0, QStringLiteral("Rok"));
    schedule->SetCells(1, 1, QStringLiteral("Miesiąc"));
    schedule->SetCells(0, 2, QStringLiteral(" "));
    schedule->SetCells(0, 3, QStringLiteral(" "));
    schedule->SetCells(1, 2, QStringLiteral("Czas trwania całego projektu"));
    schedule->SetCells(1, 3, QStringLiteral("Nazwa zadania i jego podzadań"));
    schedule->SetOptions(GridOption::FixedVertLine | GridOption::FixedHorzLine | GridOption::VertLine
                         | GridOption::HorzLine | GridOption::RowSizing | GridOption::ColSizing | GridOption::Tabs
                         | GridOption::ThumbTracking);
    schedule->SetFixedRows(4);
    schedule->SetFixedCols(1);

    // The task schedule: sub-task names against the twelve months.
    StringGrid *taskSchedule = pages.pageBZ4->BZ4_Grid;
    SetupGridFromHeader(taskSchedule, pages.pageBZ4->BZ4_Grid_Cfg);
    taskSchedule->SetRowCount(taskSchedule->RowCount() + 2);
    taskSchedule->SetFixedRows(taskSchedule->FixedRows() + 2);
    taskSchedule->SetOptions(GridOption::FixedVertLine | GridOption::FixedHorzLine | GridOption::VertLine
                             | GridOption::HorzLine | GridOption::ColSizing | GridOption::Tabs
                             | GridOption::AlwaysShowEditor | GridOption::ThumbTracking);
    taskSchedule->SetCells(0, 0, QStringLiteral("Miesiąc"));
    taskSchedule->SetCells(0, 1, QStringLiteral("Czas trwania całego zadania"));
    taskSchedule->SetCells(0, 2, QStringLiteral("Nazwa podzadania"));
}
