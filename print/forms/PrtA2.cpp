/*
 * Fills the labels of sections A5 and A6. FillPrintUnit matches the unit by pointer, reads plain
 * texts for the A5 units, and hands A6_2 and A6_4 with again to GetTextChunkFor.
 */
#include "print/forms/PrtA2.h"

#include "ui_PrtA2.h"

TPA2::TPA2(TPrintManager *manager) : TPrintFormBase(manager), m_ui(std::make_unique<Ui::PrtA2>())
{
    m_ui->setupUi(this);
}

TPA2::~TPA2() = default;

void TPA2::FillPrintUnit(QWidget *unit, bool &again)
{
    Ui::PrtA2 &ui = *m_ui;
    // Units that match no branch are left as they are, with again untouched.
    if (unit == ui.A5_1)
        GetTextsFor({ui.A5_Status, ui.A5_NrRejestru, ui.A5_DataRejestru, ui.A5_Organ, ui.A5_REGON, ui.A5_NIP});
    else if (unit == ui.A5_2)
        GetTextsFor({ui.A5_ZawieraZapis});
    else if (unit == ui.A5_3)
        GetTextsFor({ui.A5_JestOrgPub});
    else if (unit == ui.A5_4)
        GetTextsFor({ui.A5_JestPodatnikiem, ui.A5_PodstawaZw});
    else if (unit == ui.A5_5)
        GetTextsFor({ui.A5_JestNieupraw, ui.A5_PodstawaNieObniz});
    else if (unit == ui.A6_2)
        GetTextChunkFor(unit, ui.A6_Nieodplatna, again);
    else if (unit == ui.A6_4)
        GetTextChunkFor(unit, ui.A6_Odplatna, again);
}
