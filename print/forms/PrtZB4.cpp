#include "print/forms/PrtZB4.h"

#include "print/PrintMgr.h"
#include "print/forms/TableRows.h"

#include "ui_PrtZB4.h"

namespace {

constexpr int kMonths = 12;
const QString kNoData = QStringLiteral("(Brak danych!)");
const QString kMark = QStringLiteral("X");

// A month's cell keeps its place and its frame in the table whether it is
// marked or not.
void ShowMark(QLabel *cell, bool marked)
{
    cell->setText(marked ? kMark : QString());
}

} // namespace

TPZB4::TPZB4(TPrintManager *manager) : TPrintFormBase(manager), m_ui(std::make_unique<Ui::PrtZB4>())
{
    m_ui->setupUi(this);
    Ui::PrtZB4 &ui = *m_ui;
    m_taskMarks = {ui.T1, ui.T2, ui.T3, ui.T4, ui.T5, ui.T6, ui.T7, ui.T8, ui.T9, ui.T10, ui.T11, ui.T12};
    m_rowMarks = {ui.V1, ui.V2, ui.V3, ui.V4, ui.V5, ui.V6, ui.V7, ui.V8, ui.V9, ui.V10, ui.V11, ui.V12};
}

TPZB4::~TPZB4() = default;

void TPZB4::FillPrintUnit(QWidget *unit, bool &again)
{
    Ui::PrtZB4 &ui = *m_ui;
    if (unit == ui.ZB4_1) {
        SetPageTitle(QStringLiteral("Załącznik nr 4 do Wniosku"));
        // The schedule is a portrait page, also after the landscape budget
        // of the task before.
        StartNewPage(PageOrientation::Portrait, unit);
        GetTextsFor({ui.BZ4_NazwaZadania});
    } else if (unit == ui.ZB4_2) {
        GetTextsFor({ui.BZ4_Rok});
        if (!m_rows)
            BuildRows();
    } else if (unit == ui.ZB4_2a) {
        FillRow(again);
    } else if (unit == ui.ZB4_3) {
        GetTextsFor({ui.BZ4_Podpis, ui.BZ4_Sporzadzil, ui.BZ4_Telefon});
    }
}

// A month any row of the stored schedule marks is marked for the whole
// task; the rows of a sub-task (a name and twelve months) with anything in
// them print.
void TPZB4::BuildRows()
{
    for (QLabel *mark : m_taskMarks)
        ShowMark(mark, false);
    QList<QStringList> rows;
    const QString id = QStringLiteral("BZ4_%1_Grid").arg(JobNumber() + 1);
    for (const QStringList &cells : TableRows::ReadCells(FindNode(id))) {
        for (int c = 1; c < cells.size() && c <= kMonths; ++c) {
            if (!cells[c].isEmpty())
                ShowMark(m_taskMarks[c - 1], true);
        }
        if (cells.size() == kMonths + 1 && !TableRows::IsEmptyRow(cells))
            rows << cells;
    }
    if (rows.isEmpty())
        rows << (QStringList{kNoData} + QStringList(kMonths, QString()));
    m_rows = rows;
}

void TPZB4::FillRow(bool &again)
{
    if (!m_rows)
        BuildRows();
    const QStringList row = m_rows->isEmpty() ? QStringList() : m_rows->takeFirst();
    m_ui->V0->setText(row.value(0));
    for (int m = 0; m < kMonths; ++m)
        ShowMark(m_rowMarks[m], !row.value(m + 1).isEmpty());
    again = !m_rows->isEmpty();
}
