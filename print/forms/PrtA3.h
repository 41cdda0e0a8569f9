#pragma once

#include "print/PrintFormBase.h"
#include "print/forms/TableRows.h"

#include <memory>

namespace Ui {
class PrtA3;
}

// Part A, sections 7 to 9: business activity, activity for disabled people
// (long texts), and the earlier support from the fund (a table printed row by
// row, with its totals).
class TPA3 : public TPrintFormBase
{
    Q_OBJECT

public:
    explicit TPA3(TPrintManager *manager);
    ~TPA3() override;

    void FillPrintUnit(QWidget *unit, bool &again) override;

private:
    std::unique_ptr<Ui::PrtA3> m_ui;
    TableRows m_support;
};
