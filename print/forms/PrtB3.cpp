/*
 * Fills part B sections 6 to 8 for the current task, matching the unit widget against the UI
 * members. Every long description goes through GetTextChunkFor with the again flag, and only
 * B8_1's single field goes through GetTextsFor. A unit not listed is left as laid out.
 */
#include "print/forms/PrtB3.h"

#include "ui_PrtB3.h"

TPB3::TPB3(TPrintManager *manager) : TPrintFormBase(manager), m_ui(std::make_unique<Ui::PrtB3>())
{
    m_ui->setupUi(this);
}

TPB3::~TPB3() = default;

void TPB3::FillPrintUnit(QWidget *unit, bool &again)
{
    Ui::PrtB3 &ui = *m_ui;
    if (unit == ui.B6_3)
        GetTextChunkFor(unit, ui.B6_Kadry, again);
    else if (unit == ui.B6_5)
        GetTextChunkFor(unit, ui.B6_Lokale, again);
    else if (unit == ui.B6_7)
        GetTextChunkFor(unit, ui.B6_Doswiadczenie, again);
    else if (unit == ui.B7_3)
        GetTextChunkFor(unit, ui.B7_NazwaAdres, again);
    else if (unit == ui.B7_5)
        GetTextChunkFor(unit, ui.B7_Opis, again);
    else if (unit == ui.B8_1)
        GetTextsFor({ui.B8_Udzial});
    else if (unit == ui.B8_2)
        GetTextChunkFor(unit, ui.B8_Opis, again);
}
