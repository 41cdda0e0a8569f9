#pragma once

#include "print/PrintFormBase.h"
#include "print/forms/TableRows.h"

#include <memory>

namespace Ui {
class PrtA1;
}

// Part A, sections 1 to 4: name and address of the applicant, the persons
// who represent it and those who explain the application (two tables printed
// row by row), and the payments to the fund.
class TPA1 : public TPrintFormBase
{
    Q_OBJECT

public:
    explicit TPA1(TPrintManager *manager);
    ~TPA1() override;

    void FillPrintUnit(QWidget *unit, bool &again) override;

private:
    void FillPersonRow(TableRows &rows, const QString &tableId, const QList<QLabel *> &cells, QWidget *unit,
                       QWidget *headings, bool &again);

    std::unique_ptr<Ui::PrtA1> m_ui;
    TableRows m_representatives;
    TableRows m_explainers;
};
