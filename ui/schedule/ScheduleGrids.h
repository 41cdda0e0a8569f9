#pragma once

#include <QObject>

struct Pages;

// The schedule grids: the project schedule (AZ4_Grid), with the months of
// the project type against the tasks and their sub-tasks, and the task
// schedule (BZ4_Grid), with the sub-tasks of one task against its twelve
// months.
class ScheduleGrids : public QObject
{
    Q_OBJECT
public:
    ScheduleGrids(QObject *owner, Pages &pages);
};
