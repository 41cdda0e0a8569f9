#pragma once

#include <QObject>

class CommitWatcher;
class TMain;
class TStringGridEx;
class UserMessages;
struct Pages;

// The budget of the selected task on the budget page: the budget grid
// BZ5_Grid and its summary BZ5_GridSmall. A new or opened application gets
// the budget of a new task laid out (the stored budget of a task then takes
// its place); every committed change of a cell of either grid recalculates
// the budget and writes the amounts of the task's budget section (period 1).
// Until an application exists the grids hold no fixed rows or columns.
class BudgetGrids : public QObject
{
    Q_OBJECT
public:
    BudgetGrids(TMain &main, Pages &pages, UserMessages &messages);

    TStringGridEx *GetBZ5Grid() const;
    TStringGridEx *GetBZ5GridSmall() const;

    // Lays both grids out as the budget of a new task, headed with the
    // period of the project type. Raises no change event and does not
    // recalculate.
    void BuildBudzetGrids();

    // The change handlers of the two grids.
    void BZ5_GridRowsChanged();
    void BZ5_GridSmallRowsChanged();
    void BZ5_Recalculate();

private:
    void RecalculateGuarded();

    TMain &m_main;
    Pages &m_pages;
    UserMessages &m_messages;
    CommitWatcher *m_gridCommits = nullptr;
    CommitWatcher *m_summaryCommits = nullptr;
    // A build or a recalculation is under way.
    bool m_busy = false;
};
