#pragma once

#include "print/PrintFormBase.h"

#include <memory>

namespace Ui {
class PrtZA2;
}

// Attachment 2: the applicant's declaration that it owes nothing due to the
// social insurance and the tax office.
class TPZA2 : public TPrintFormBase
{
    Q_OBJECT

public:
    explicit TPZA2(TPrintManager *manager);
    ~TPZA2() override;

    void FillPrintUnit(QWidget *unit, bool &again) override;

private:
    std::unique_ptr<Ui::PrtZA2> m_ui;
};
