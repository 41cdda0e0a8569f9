/*
 * Fills the section 9 budget amounts of one period of the task. The period is fixed when the
 * object is built: the public constructor gives period 1, and the subclasses pass 2 to 5 to the
 * protected one. For a later period, the constructor renames the amount labels to that period's
 * field names and hides the section heading.
 */
#include "print/forms/PrtB4.h"

#include "ui_PrtB4.h"

TPB4::TPB4(TPrintManager *manager) : TPB4(manager, 1) {}

TPB4::TPB4(TPrintManager *manager, int period)
    : TPrintFormBase(manager), m_ui(std::make_unique<Ui::PrtB4>()), m_period(period)
{
    m_ui->setupUi(this);
    Ui::PrtB4 &ui = *m_ui;
    // The layout names the amounts of the first period; a later period's
    // fields carry its prefix in place of "B9_".
    if (period > 1) {
        const QString prefix = QStringLiteral("B9R%1_").arg(period);
        for (QLabel *label : {ui.B9_CalkowityKoszt, ui.B9_WkladWlasny, ui.B9_LaczneKoszty, ui.B9_WkladWlasny2,
                              ui.B9_WysSrotFinans, ui.B9_WysSrotFinansBenefi, ui.B9_WartWkladuNiefinans,
                              ui.B9_WartWkladuNiefinansWolont, ui.B9_WartWkladuRzecz, ui.B9_WnioskowanaKwota,
                              ui.B9_KosztyBiezace, ui.B9_KosztyInwest})
            label->setObjectName(prefix + label->objectName().mid(3));
    }
    // The heading shows only for period 1.
    ui.B9_Heading->setHidden(period > 1);
}

TPB4::~TPB4() = default;

void TPB4::SetTitle(const QString &title)
{
    m_ui->TitleLabel->setText(title);
}

// All amounts are single fields, so the again flag is never set here.
void TPB4::FillPrintUnit(QWidget *unit, bool &)
{
    Ui::PrtB4 &ui = *m_ui;
    if (unit == ui.B9_1)
        GetTextsFor({ui.B9_CalkowityKoszt, ui.B9_WkladWlasny});
    else if (unit == ui.B9_2)
        GetTextsFor({ui.B9_LaczneKoszty});
    else if (unit == ui.B9_3)
        GetTextsFor({ui.B9_WkladWlasny2, ui.B9_WysSrotFinans, ui.B9_WysSrotFinansBenefi, ui.B9_WartWkladuNiefinans,
                     ui.B9_WartWkladuNiefinansWolont, ui.B9_WartWkladuRzecz});
    else if (unit == ui.B9_4)
        GetTextsFor({ui.B9_WnioskowanaKwota, ui.B9_KosztyBiezace, ui.B9_KosztyInwest});
}
