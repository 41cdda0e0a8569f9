#pragma once

#include "print/PrintFormBase.h"

#include <memory>

namespace Ui {
class PrtF;
}

// The page the fund's staff fill in: completeness of the documents, the
// formal assessment of parts A and B, its justification and the handing on
// to the assessment of the merits. Nothing of the application prints on it.
class TPF : public TPrintFormBase
{
    Q_OBJECT

public:
    explicit TPF(TPrintManager *manager);
    ~TPF() override;

    void FillPrintUnit(QWidget *unit, bool &again) override;

private:
    std::unique_ptr<Ui::PrtF> m_ui;
};
