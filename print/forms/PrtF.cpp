/*
 * Prints the staff's page, whose only work is to start a new page at its first unit, F_1; the
 * again flag is never set.
 */
#include "print/forms/PrtF.h"

#include "ui_PrtF.h"

TPF::TPF(TPrintManager *manager) : TPrintFormBase(manager), m_ui(std::make_unique<Ui::PrtF>())
{
    m_ui->setupUi(this);
}

TPF::~TPF() = default;

void TPF::FillPrintUnit(QWidget *unit, bool &)
{
    if (unit == m_ui->F_1)
        StartNewPage(unit);
}
