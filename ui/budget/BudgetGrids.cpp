#include "ui/budget/BudgetGrids.h"

#include "grid/StringGridEx.h"
#include "ui/window/Pages.h"

#include "ui_Page_Zalacznik5.h"

BudgetGrids::BudgetGrids(QObject *owner, Pages &pages) : QObject(owner)
{
    for (TStringGridEx *grid : {pages.pageBZ5->BZ5_Grid, pages.pageBZ5->BZ5_GridSmall}) {
        grid->SetFixedRows(0);
        grid->SetFixedCols(0);
    }
}
