/*
 * Fills the units of part B sections 1 and 2 for the current task. FillPrintUnit gets one unit
 * widget at a time and finds it by comparing its pointer with the generated UI members, then loads
 * that unit's fields from the document. Long texts go through GetTextChunkFor, which is handed the
 * caller's again flag. Short fields go through GetTextsFor, which this file never hands the flag.
 * JobNumberChanged rewrites the heading with the task's number and count whenever the task
 * changes.
 */
#include "print/forms/PrtB1.h"

#include "print/PrintMgr.h"
#include "document/Configuration.h"
#include "grid/GridCell.h"

#include "ui_PrtB1.h"

// The child widgets exist only after setupUi, so every unit pointer compared in FillPrintUnit
// depends on this call.
TPB1::TPB1(TPrintManager *manager) : TPrintFormBase(manager), m_ui(std::make_unique<Ui::PrtB1>())
{
    m_ui->setupUi(this);
}

TPB1::~TPB1() = default;

// JobNumber is zero-based, so JobNumber 2 with a count of " 4 " fills the caption with "3" and
// "4"; the count is trimmed first.
void TPB1::JobNumberChanged()
{
    // Every printout writes the document's task count into its field first,
    // as a save does.
    FormatCaption(m_ui->NumerZadania,
                  {QString::number(JobNumber() + 1), GetNodeText(QStringLiteral("Zadania_Count")).trimmed()});
}

void TPB1::FillPrintUnit(QWidget *unit, bool &again)
{
    Ui::PrtB1 &ui = *m_ui;
    if (unit == ui.B1_1) {
        // JobNumber 0 is the first task, which goes on the current page; each later task breaks
        // the page here.
        if (JobNumber() >= 1)
            StartNewPage(unit);
    } else if (unit == ui.B1_2) {
        GetTextsFor({ui.B1_NazwaZadania});
    } else if (unit == ui.B1_2_1) {
        GetTextsFor({ui.B1_NazwaZadania_Opis});
        // The ticked sub-tasks are shown right after the task description has been filled.
        FillSubTasks();
    } else if (unit == ui.B1_3) {
        GetTextsFor({ui.B1_TytulZadania});
    } else if (unit == ui.B1_4a) {
        GetTextsFor({ui.B1_ZakresTeryt});
    } else if (unit == ui.B1_4b) {
        GetTextsFor({ui.B1_InneJednostki});
    } else if (unit == ui.B1_4c) {
        GetTextsFor({ui.B1_SrodkiDlaInnychJednostek});
        // An empty funds field prints the NieDotyczy text instead of a blank.
        if (ui.B1_SrodkiDlaInnychJednostek->text().isEmpty())
            ui.B1_SrodkiDlaInnychJednostek->setText(NieDotyczy);
    } else if (unit == ui.B1_5b) {
        GetTextChunkFor(unit, ui.B1_NazwyJednostek, again);
    } else if (unit == ui.B1_6b) {
        GetTextChunkFor(unit, ui.B1_CelZadania, again);
    } else if (unit == ui.B1_6bOpis) {
        GetTextChunkFor(unit, ui.B1_CelZadaniaOpis, again);
    } else if (unit == ui.B1_8) {
        GetTextChunkFor(unit, ui.B1_OpisZadania, again);
    } else if (unit == ui.B1_10) {
        GetTextChunkFor(unit, ui.B1_DoborInstrum, again);
    } else if (unit == ui.B1_12) {
        GetTextChunkFor(unit, ui.B1_Miejsca, again);
    } else if (unit == ui.B1_13) {
        GetTextsFor({ui.B1_CharakterZad});
    } else if (unit == ui.B1_14) {
        // The label's wording is looked up under a key that ends in the manager's IdSuffix, so
        // each suffix can have its own entry.
        ui.B1_IleLat_Label->setText(
            ConfigItem(QStringLiteral("PeriodesSelectorDescription") + Manager()->IdSuffix()).Value);
        GetTextsFor({ui.B1_IleLat});
    } else if (unit == ui.B1_15) {
        GetTextsFor({ui.B1_Od, ui.B1_Do});
    } else if (unit == ui.B1_16) {
        GetTextsFor({ui.B1_RealizWRamach});
    } else if (unit == ui.B2_3) {
        GetTextChunkFor(unit, ui.B2_Beneficjenci, again);
    } else if (unit == ui.B2_5) {
        GetTextChunkFor(unit, ui.B2_NalezyWykazac, again);
    }
}

// A ticked sub-task shows its caption, stored as the element's text; one
// not ticked takes no room at all.
void TPB1::FillSubTasks()
{
    // The three sub-task labels are treated alike, and each label's object name is its node's id.
    for (QLabel *label : {m_ui->B1_NazwaZadania_Podzadanie1, m_ui->B1_NazwaZadania_Podzadanie2,
                          m_ui->B1_NazwaZadania_Podzadanie3}) {
        const xml::Node node = FindNode(label->objectName());
        // Only the presence of the checked attribute counts; its value is never read.
        const bool ticked = node.hasAttribute(QStringLiteral("checked"));
        label->setText(ticked ? GetNodeText(label->objectName()) : QString());
        label->setHidden(!ticked);
    }
}
