#pragma once

#include "print/PrintFormBase.h"

#include <QDate>

#include <memory>

namespace Ui {
class PrtMain;
}

// The page frame and the opening of the printout: the header (date, page
// title, page numbers) and the footer (date, checksum, page numbers) of every
// page, the fund's reception box and the title of the application.
class TPMain : public TPrintFormBase
{
    Q_OBJECT

public:
    explicit TPMain(TPrintManager *manager);
    ~TPMain() override;

    void FillPrintUnit(QWidget *unit, bool &again) override;

private:
    std::unique_ptr<Ui::PrtMain> m_ui;
    // One date on every page, even for a printout that runs past midnight.
    QDate m_today;
};
