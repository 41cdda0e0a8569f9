#include "print/forms/PrtZA3.h"

#include "ui_PrtZA3.h"

namespace {

constexpr int kAccountColumns = 3;

} // namespace

TPZA3::TPZA3(TPrintManager *manager) : TPrintFormBase(manager), m_ui(std::make_unique<Ui::PrtZA3>())
{
    m_ui->setupUi(this);
}

TPZA3::~TPZA3() = default;

void TPZA3::FillPrintUnit(QWidget *unit, bool &again)
{
    Ui::PrtZA3 &ui = *m_ui;
    if (unit == ui.ZA3_1) {
        SetPageTitle(QStringLiteral("Załącznik nr 3 do Wniosku"));
        StartNewPage(unit);
        FormatCaption(ui.Miejscowosc_data,
                      {GetNodeText(QStringLiteral("AZ3_Miejscowosc")), GetNodeText(QStringLiteral("AZ3_DataOsw"))});
    } else if (unit == ui.ZA3_4) {
        FormatCaption(ui.Tresc, {GetNodeText(QStringLiteral("AZ3_Data")), GetNodeText(QStringLiteral("AZ3_Nazwa")),
                                 GetNodeText(QStringLiteral("AZ3_Adres")), GetNodeText(QStringLiteral("AZ3_NIP"))});
    } else if (unit == ui.ZA3_5) {
        // Only the empty row for the next account is left out: an account
        // typed into the last row is signed for like any other. A table
        // without an account prints one empty row.
        if (!m_accounts.InProgress()) {
            QList<QStringList> accounts = TableRows::EntryRows(FindNode(QStringLiteral("AZ3_Rachunki")));
            if (accounts.isEmpty())
                accounts << QStringList();
            m_accounts.Begin(accounts);
        }
        const QStringList cells = m_accounts.Current(kAccountColumns);
        ui.ZA2_Rach_1->setText(cells[0]);
        ui.ZA2_Rach_2->setText(cells[1]);
        ui.ZA2_Rach_3->setText(cells[2]);
        m_accounts.Place(*this, unit, ui.ZA3_ListHeader, again);
    } else if (unit == ui.ZA3_6) {
        GetTextsFor({ui.AZ3_Podpis});
    }
}
