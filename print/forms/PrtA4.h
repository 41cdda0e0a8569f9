#pragma once

#include "print/PrintFormBase.h"

#include <memory>

namespace Ui {
class PrtA4;
}

// Part A, section 10 (the attachments of the application), the note on the
// formal assessment, and the opening page of part B.
class TPA4 : public TPrintFormBase
{
    Q_OBJECT

public:
    explicit TPA4(TPrintManager *manager);
    ~TPA4() override;

    void FillPrintUnit(QWidget *unit, bool &again) override;

private:
    std::unique_ptr<Ui::PrtA4> m_ui;
};
