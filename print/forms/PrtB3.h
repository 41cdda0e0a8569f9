#pragma once

#include "print/PrintFormBase.h"

#include <memory>

namespace Ui {
class PrtB3;
}

// Part B of one task, sections 6 to 8: the applicant's means of carrying the
// task out, its partners and its outside contractors.
class TPB3 : public TPrintFormBase
{
    Q_OBJECT

public:
    explicit TPB3(TPrintManager *manager);
    ~TPB3() override;

    void FillPrintUnit(QWidget *unit, bool &again) override;

private:
    std::unique_ptr<Ui::PrtB3> m_ui;
};
