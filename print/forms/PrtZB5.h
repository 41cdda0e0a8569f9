#pragma once

#include "print/PrintFormBase.h"

#include <memory>

class TStringGridEx;

namespace Ui {
class PrtZB5;
}

// Attachment 5 of a task: its budget calculation as the window's budget
// grids stored it, on landscape pages. The calculation is split between
// pages at whole rows, each page under the grid's header rows; the summary
// below it is never split.
class TPZB5 : public TPrintFormBase
{
    Q_OBJECT

public:
    explicit TPZB5(TPrintManager *manager);
    ~TPZB5() override;

    void FillPrintUnit(QWidget *unit, bool &again) override;

private:
    void FillCalculation(QWidget *unit, bool &again);
    void FillSummary(QWidget *unit);
    // Loads the grid from the stored table of the task's field; false, with
    // the unit showing that there is nothing to print, when the field holds
    // no table.
    bool LoadGrid(QWidget *unit, TStringGridEx *grid, QLabel *noData, const char *field);

    std::unique_ptr<Ui::PrtZB5> m_ui;
    // The first row of the calculation not printed yet; -1 before the first
    // part.
    int m_nextRow = -1;
};
