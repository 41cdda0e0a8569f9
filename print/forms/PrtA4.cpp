/*
 * Fills the A10 units by reading each one's text, and on unit B_0 starts a new page before filling
 * the captions RodzajProjektu and LacznieZadan.
 */
#include "print/forms/PrtA4.h"

#include "ui_PrtA4.h"

TPA4::TPA4(TPrintManager *manager) : TPrintFormBase(manager), m_ui(std::make_unique<Ui::PrtA4>())
{
    m_ui->setupUi(this);
}

TPA4::~TPA4() = default;

// again is left untouched for every unit.
void TPA4::FillPrintUnit(QWidget *unit, bool &)
{
    Ui::PrtA4 &ui = *m_ui;
    if (unit == ui.A10_1) {
        GetTextsFor({ui.A10_Wypis});
    } else if (unit == ui.A10_2) {
        GetTextsFor({ui.A10_Statut});
    } else if (unit == ui.A10_3) {
        GetTextsFor({ui.A10_Pelno});
    } else if (unit == ui.A10_6) {
        GetTextsFor({ui.A10_Umowa});
    } else if (unit == ui.A10_7) {
        GetTextsFor({ui.A10_OpisPID});
    } else if (unit == ui.A10_8) {
        GetTextsFor({ui.A10_SchematPID});
    } else if (unit == ui.B_0) {
        StartNewPage(unit);
        // Only the task count is trimmed; the project type goes to FormatCaption as read.
        FormatCaption(ui.RodzajProjektu, {GetNodeText(QStringLiteral("RodzajProjektu"))});
        // Every printout writes the document's task count into its field
        // first, as a save does.
        FormatCaption(ui.LacznieZadan, {GetNodeText(QStringLiteral("Zadania_Count")).trimmed()});
    }
}
