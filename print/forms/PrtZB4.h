#pragma once

#include "print/PrintFormBase.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

namespace Ui {
class PrtZB4;
}

// Attachment 4 of a task: its schedule, the sub-tasks against the twelve
// months of one year, one row at a time, under a row that marks every month
// any sub-task takes.
class TPZB4 : public TPrintFormBase
{
    Q_OBJECT

public:
    explicit TPZB4(TPrintManager *manager);
    ~TPZB4() override;

    void FillPrintUnit(QWidget *unit, bool &again) override;

private:
    void BuildRows();
    void FillRow(bool &again);

    std::unique_ptr<Ui::PrtZB4> m_ui;
    QList<QLabel *> m_taskMarks;
    QList<QLabel *> m_rowMarks;
    // Each row: the sub-task's name and its twelve months.
    std::optional<QList<QStringList>> m_rows;
};
