#pragma once

#include "print/PrintFormBase.h"

#include <memory>

namespace Ui {
class PrtB1;
}

// Part B of one task, sections 1 and 2: what the task is, where and when it
// runs, and whom it serves. Every task after the first begins a new page.
class TPB1 : public TPrintFormBase
{
    Q_OBJECT

public:
    explicit TPB1(TPrintManager *manager);
    ~TPB1() override;

    void FillPrintUnit(QWidget *unit, bool &again) override;
    void JobNumberChanged() override;

private:
    void FillSubTasks();

    std::unique_ptr<Ui::PrtB1> m_ui;
};
