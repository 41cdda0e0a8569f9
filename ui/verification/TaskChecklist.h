#pragma once

#include "document/document.h"
#include "ui/verification/Checklist.h"

#include <QHash>
#include <QString>

#include <span>

class TMain;
class TStringGridEx;
struct Pages;

// The items of a task, in the order of its sections, written as the list of
// items reads (see ChecklistItem). The periods after the first come between
// section B9 and section B10; the project schedule is checked once, with the
// first task, and the task schedule only where the competition uses one.
std::span<const ChecklistItem> TaskChecklistB1ToB9();
// The nine items of a period of the task's resources, 2 to 5.
std::span<const ChecklistItem> PeriodChecklist(int period);
std::span<const ChecklistItem> TaskChecklistB10ToB12();
std::span<const ChecklistItem> ProjectScheduleChecklist();
std::span<const ChecklistItem> TaskScheduleChecklist();
std::span<const ChecklistItem> TaskBudgetChecklist();

// The checklist of the tasks, run after that of part A: each task is
// selected in turn, so that the controls of the task pages show its values,
// and its items are checked. The task that was selected before the run is
// selected again at its end, its values in the controls.
class TaskChecklist : public Checklist
{
public:
    // The pages hold the resources of five periods.
    static constexpr int LastPeriod = 5;

    TaskChecklist(TMain &main, const Pages &pages, CheckReport &report);

    void CheckEveryTask();
    // The items of the selected task; the project schedule with the first.
    void CheckSelectedTask(bool firstTask);
    // The periods of the selected task: the first, and those its duration
    // adds to the ones the project type leaves out of the choice.
    int PeriodCount() const;

    // Every task has a sub-task in the project schedule, and every sub-task
    // a month marked; each failure is an error entry at the schedule.
    bool CheckJobsHaveSubJobs(QWidget *schedule);
    bool CheckSubJobMonths(const TDocument::SubJob &subJob, QWidget *schedule);
    // The selected task's budget is filled (its total funded by TALMO is
    // not 0) and no category funded by TALMO is over its limit, in the one
    // exact test of the budget's colours: a share at its limit passes.
    bool CheckJobBudget(TStringGridEx *budget);

    // The controls of the task pages that the items name, reached through
    // the pages' members: their object names carry the selected task's
    // number, the keys are the names without it.
    static QHash<QString, QWidget *> TaskControls(const Pages &pages);

protected:
    QWidget *Control(const QString &name) const override;
    void RunChecks(const ChecklistItem &item) override;

private:
    void SelectTask(int job);

    TMain &m_main;
    const Pages &m_pages;
    const QHash<QString, QWidget *> m_controls;
};
