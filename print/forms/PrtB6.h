#pragma once

#include "print/PrintFormBase.h"

#include <QList>

#include <memory>

namespace Ui {
class PrtB6;
}

// Part B of one task, section 12: the declarations the applicant signs for
// the task, on a portrait page of their own. Two of them read as the answers
// given: the words of the other answer are left out, and with no answer both
// variants print.
class TPB6 : public TPrintFormBase
{
    Q_OBJECT

public:
    explicit TPB6(TPrintManager *manager);
    ~TPB6() override;

    void FillPrintUnit(QWidget *unit, bool &again) override;

private:
    void ShowAnswer(QWidget *sentence, const QList<QLabel *> &yesWords, QLabel *separator,
                    const QList<QLabel *> &noWords);
    QString TaskFieldId(const char *name) const;

    std::unique_ptr<Ui::PrtB6> m_ui;
};
