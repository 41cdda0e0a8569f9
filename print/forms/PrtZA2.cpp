/*
 * Prints attachment 2. Its first unit sets the page title, starts a new page and fills the place
 * and date; the declaration's text and the signature follow.
 */
#include "print/forms/PrtZA2.h"

#include "ui_PrtZA2.h"

TPZA2::TPZA2(TPrintManager *manager) : TPrintFormBase(manager), m_ui(std::make_unique<Ui::PrtZA2>())
{
    m_ui->setupUi(this);
}

TPZA2::~TPZA2() = default;

void TPZA2::FillPrintUnit(QWidget *unit, bool &)
{
    Ui::PrtZA2 &ui = *m_ui;
    if (unit == ui.ZA2_1) {
        SetPageTitle(QStringLiteral("Załącznik nr 2 do Wniosku"));
        StartNewPage(unit);
        // The place and then the date fill the caption's placeholders.
        FormatCaption(ui.Miejscowosc_data,
                      {GetNodeText(QStringLiteral("AZ2_Miejscowosc")), GetNodeText(QStringLiteral("AZ2_DataOsw"))});
    } else if (unit == ui.ZA2_4) {
        // Four values fill the text's placeholders in this order: date, name, address, tax number.
        FormatCaption(ui.Tresc, {GetNodeText(QStringLiteral("AZ2_Data")), GetNodeText(QStringLiteral("AZ2_Nazwa")),
                                 GetNodeText(QStringLiteral("AZ2_Adres")), GetNodeText(QStringLiteral("AZ2_NIP"))});
    } else if (unit == ui.ZA2_5) {
        GetTextsFor({ui.AZ2_Podpis});
    }
}
