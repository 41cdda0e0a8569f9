#pragma once

#include "print/PrintFormBase.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

namespace Ui {
class PrtZA4;
}

// Attachment 4: the schedule of the whole project, every task and its
// sub-tasks against the months of the project type, one row at a time. A
// month of a sub-task is marked for its task and for the whole project too.
class TPZA4 : public TPrintFormBase
{
    Q_OBJECT

public:
    explicit TPZA4(TPrintManager *manager);
    ~TPZA4() override;

    void FillPrintUnit(QWidget *unit, bool &again) override;

private:
    // A line of the schedule: its text and a mark, or nothing, per month.
    struct Line
    {
        QString text;
        QStringList marks;
    };

    void BuildHeader();
    QList<Line> BuildLines(QStringList &projectMarks) const;
    void FillLine(bool &again);

    std::unique_ptr<Ui::PrtZA4> m_ui;
    int m_months = 0;
    QList<QLabel *> m_lineMarks;
    std::optional<QList<Line>> m_lines;
};
