/*
 * Fills part B sections 10 and 11 for the current task by matching the unit against the UI
 * members. Only the related-projects description in B10_2 is printed in chunks with the again
 * flag; every other unit reads its single field through GetTextsFor.
 */
#include "print/forms/PrtB5.h"

#include "ui_PrtB5.h"

TPB5::TPB5(TPrintManager *manager) : TPrintFormBase(manager), m_ui(std::make_unique<Ui::PrtB5>())
{
    m_ui->setupUi(this);
}

TPB5::~TPB5() = default;

void TPB5::FillPrintUnit(QWidget *unit, bool &again)
{
    Ui::PrtB5 &ui = *m_ui;
    if (unit == ui.B10_1)
        GetTextsFor({ui.B10_Powiazane});
    else if (unit == ui.B10_2)
        GetTextChunkFor(unit, ui.B10_Opis, again);
    else if (unit == ui.B11_3)
        GetTextsFor({ui.B11_Uzasadnienie});
    else if (unit == ui.B11_4)
        GetTextsFor({ui.B11_DokumentacjaTech});
    else if (unit == ui.B11_6)
        GetTextsFor({ui.B11_UzasDofin});
    else if (unit == ui.B11_7)
        GetTextsFor({ui.B11_InfOWyd});
    else if (unit == ui.B11_8)
        GetTextsFor({ui.B11_OcenMeryt});
    else if (unit == ui.B11_9)
        GetTextsFor({ui.B11_KwotaWnioskowana});
    else if (unit == ui.B11_10)
        GetTextsFor({ui.B11_Inne});
}
