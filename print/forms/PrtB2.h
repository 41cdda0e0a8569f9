#pragma once

#include "print/PrintFormBase.h"

#include <QList>

#include <array>
#include <memory>

namespace Ui {
class PrtB2;
}

// Part B of one task, sections 3 to 5: the final beneficiaries expected in
// each period of the task (one unit per period), the expected results and the
// evaluation indicators.
class TPB2 : public TPrintFormBase
{
    Q_OBJECT

public:
    static constexpr int MaxPeriods = 5;

    explicit TPB2(TPrintManager *manager);
    ~TPB2() override;

    void FillPrintUnit(QWidget *unit, bool &again) override;

private:
    // The unit of one period: its sentence, whose end names the period, and
    // the labels of its counts.
    struct Period
    {
        QWidget *unit = nullptr;
        QLabel *description = nullptr;
        QList<QLabel *> counts;
    };

    std::unique_ptr<Ui::PrtB2> m_ui;
    std::array<Period, MaxPeriods> m_periods;
};
