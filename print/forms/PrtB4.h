#pragma once

#include "print/PrintFormBase.h"

#include <memory>

namespace Ui {
class PrtB4;
}

// Part B of one task, section 9: the budget of one period of the task. TPB4
// prints the first period, under the section's heading; TPB4r2 to TPB4r5 the
// later ones, each from the fields of its period. The period's name, the
// title of its page in the window, heads the amounts.
class TPB4 : public TPrintFormBase
{
    Q_OBJECT

public:
    explicit TPB4(TPrintManager *manager);
    ~TPB4() override;

    int Period() const { return m_period; }
    // Given before the task number.
    void SetTitle(const QString &title);

    void FillPrintUnit(QWidget *unit, bool &again) override;

protected:
    TPB4(TPrintManager *manager, int period);

private:
    std::unique_ptr<Ui::PrtB4> m_ui;
    int m_period;
};

class TPB4r2 : public TPB4
{
    Q_OBJECT

public:
    explicit TPB4r2(TPrintManager *manager) : TPB4(manager, 2) {}
};

class TPB4r3 : public TPB4
{
    Q_OBJECT

public:
    explicit TPB4r3(TPrintManager *manager) : TPB4(manager, 3) {}
};

class TPB4r4 : public TPB4
{
    Q_OBJECT

public:
    explicit TPB4r4(TPrintManager *manager) : TPB4(manager, 4) {}
};

class TPB4r5 : public TPB4
{
    Q_OBJECT

public:
    explicit TPB4r5(TPrintManager *manager) : TPB4(manager, 5) {}
};
