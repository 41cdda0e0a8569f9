#pragma once

#include "print/PrintFormBase.h"
#include "print/forms/TableRows.h"

#include <memory>

namespace Ui {
class PrtZA3;
}

// Attachment 3: the applicant's declaration of its bank accounts, listed
// row by row under their column headings.
class TPZA3 : public TPrintFormBase
{
    Q_OBJECT

public:
    explicit TPZA3(TPrintManager *manager);
    ~TPZA3() override;

    void FillPrintUnit(QWidget *unit, bool &again) override;

private:
    std::unique_ptr<Ui::PrtZA3> m_ui;
    TableRows m_accounts;
};
