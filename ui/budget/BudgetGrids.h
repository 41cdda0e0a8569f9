#pragma once

#include <QObject>

struct Pages;

// The budget of the selected task: the budget grid BZ5_Grid and the small
// grid BZ5_GridSmall on the budget page. Their rows are laid out with each
// task's budget; at start the grids hold no fixed rows or columns.
class BudgetGrids : public QObject
{
    Q_OBJECT
public:
    BudgetGrids(QObject *owner, Pages &pages);
};
