#pragma once

#include "print/PrintFormBase.h"

#include <memory>

namespace Ui {
class PrtB5;
}

// Part B of one task, sections 10 and 11: related projects and the
// documents attached to the task.
class TPB5 : public TPrintFormBase
{
    Q_OBJECT

public:
    explicit TPB5(TPrintManager *manager);
    ~TPB5() override;

    void FillPrintUnit(QWidget *unit, bool &again) override;

private:
    std::unique_ptr<Ui::PrtB5> m_ui;
};
