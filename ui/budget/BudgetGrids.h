#pragma once

#include <QObject>

class TMain;
class TStringGridEx;
struct Pages;

// The budget of the selected task on the budget page: the budget grid
// BZ5_Grid and its summary BZ5_GridSmall. A new or opened application gets
// the budget of a new task laid out; the stored budget of a task then takes
// its place. Until an application exists the grids hold no fixed rows or
// columns.
class BudgetGrids : public QObject
{
    Q_OBJECT
public:
    BudgetGrids(TMain &main, Pages &pages);

    TStringGridEx *GetBZ5Grid() const;
    TStringGridEx *GetBZ5GridSmall() const;

    // Lays both grids out as the budget of a new task, headed with the
    // period of the project type. Raises no change event.
    void BuildBudzetGrids();

private:
    TMain &m_main;
    Pages &m_pages;
};
