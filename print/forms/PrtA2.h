#pragma once

#include "print/PrintFormBase.h"

#include <memory>

namespace Ui {
class PrtA2;
}

// Part A, sections 5 and 6: facts about the applicant and its statutory
// activity, unpaid and paid (long texts).
class TPA2 : public TPrintFormBase
{
    Q_OBJECT

public:
    explicit TPA2(TPrintManager *manager);
    ~TPA2() override;

    void FillPrintUnit(QWidget *unit, bool &again) override;

private:
    std::unique_ptr<Ui::PrtA2> m_ui;
};
