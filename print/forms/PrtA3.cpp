/*
 * Fills the units of sections A7 to A9: plain texts and long-text chunks by unit, and the A9 table
 * one row per call for A9_Line. Its rows are loaded into m_support only when no run is in
 * progress, and each row is placed with the heading widget A9_ListHeader.
 */
#include "print/forms/PrtA3.h"

#include "grid/GridCell.h"

#include "ui_PrtA3.h"

namespace {

// One column per label, A9_1 to A9_7; both the filler row and the label loop depend on this count.
constexpr int kSupportColumns = 7;

// The contracts; a table without any prints one row "(Nie dotyczy)".
QList<QStringList> SupportRows(xml::Node table)
{
    QList<QStringList> contracts = TableRows::EntryRows(table);
    if (contracts.isEmpty())
        contracts << QStringList(QList<QString>(kSupportColumns, NieDotyczy));
    return contracts;
}

} // namespace

TPA3::TPA3(TPrintManager *manager) : TPrintFormBase(manager), m_ui(std::make_unique<Ui::PrtA3>())
{
    m_ui->setupUi(this);
}

TPA3::~TPA3() = default;

void TPA3::FillPrintUnit(QWidget *unit, bool &again)
{
    Ui::PrtA3 &ui = *m_ui;
    if (unit == ui.A7_1) {
        GetTextsFor({ui.A7_Numer});
    } else if (unit == ui.A7_3) {
        GetTextChunkFor(unit, ui.A7_Przedmiot, again);
    } else if (unit == ui.A8_1) {
        GetTextsFor({ui.A8_Prowadzi, ui.A8_Data});
    } else if (unit == ui.A8_3) {
        GetTextChunkFor(unit, ui.A8_Opis, again);
    } else if (unit == ui.A9_Head) {
        GetTextsFor({ui.A9_CzyKorzystal});
    } else if (unit == ui.A9_Line) {
        if (!m_support.InProgress())
            m_support.Begin(SupportRows(FindNode(QStringLiteral("A9_InfoOKorzystaniu"))));
        // cells is read at indexes 0 to 6, so Current is asked for exactly that many.
        const QStringList cells = m_support.Current(kSupportColumns);
        QLabel *const labels[kSupportColumns] = {ui.A9_1, ui.A9_2, ui.A9_3, ui.A9_4, ui.A9_5, ui.A9_6, ui.A9_7};
        for (int i = 0; i < kSupportColumns; ++i)
            labels[i]->setText(cells[i]);
        m_support.Place(*this, unit, ui.A9_ListHeader, again);
    } else if (unit == ui.A9_Foot) {
        GetTextsFor({ui.A9_TotalPrzyznana, ui.A9_TotalRozliczona});
    }
}
