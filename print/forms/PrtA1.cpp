#include "print/forms/PrtA1.h"

#include "grid/GridCell.h"

#include "ui_PrtA1.h"

namespace {

// The persons of a table: rows of no more cells than the table has columns
// (a row of headings has none), each cell trimmed, cells a row lacks empty,
// rows with nothing in them left out. A table without a person prints one
// row "(Nie dotyczy)".
QList<QStringList> PersonRows(xml::Node table, int columns)
{
    QList<QStringList> persons;
    for (QStringList cells : TableRows::ReadCells(table)) {
        if (cells.isEmpty() || cells.size() > columns)
            continue;
        for (QString &cell : cells)
            cell = cell.trimmed();
        while (cells.size() < columns)
            cells << QString();
        if (!TableRows::IsEmptyRow(cells))
            persons << cells;
    }
    if (persons.isEmpty())
        persons << QStringList(QList<QString>(columns, NieDotyczy));
    return persons;
}

} // namespace

TPA1::TPA1(TPrintManager *manager) : TPrintFormBase(manager), m_ui(std::make_unique<Ui::PrtA1>())
{
    m_ui->setupUi(this);
}

TPA1::~TPA1() = default;

void TPA1::FillPrintUnit(QWidget *unit, bool &again)
{
    Ui::PrtA1 &ui = *m_ui;
    if (unit == ui.A1) {
        GetTextsFor({ui.A1_PelnaNazwa});
    } else if (unit == ui.A1_1) {
        GetTextsFor({ui.A1_Miejscowosc, ui.A1_Ulica, ui.A1_NrPosesji, ui.A1_KodPocztowy, ui.A1_Gmina, ui.A1_Powiat,
                     ui.A1_Wojewodztwo, ui.A1_Kierunkowy, ui.A1_NrTelefonu, ui.A1_NrFaxu, ui.A1_Email, ui.A1_Homesite});
    } else if (unit == ui.A2_Line) {
        FillPersonRow(m_representatives, QStringLiteral("A2_Reprezentanci"), {ui.A2_1, ui.A2_2}, unit, ui.A2_ListHeader,
                      again);
    } else if (unit == ui.A3_Line) {
        FillPersonRow(m_explainers, QStringLiteral("A3_OsobyUpowaznione"), {ui.A3_1, ui.A3_2, ui.A3_3}, unit,
                      ui.A3_ListHeader, again);
    } else if (unit == ui.A4_1) {
        // The values of the next unit are read with these.
        GetTextsFor({ui.A4_Zobowiazany, ui.A4_IdTalmo, ui.A4_Podstawa1, ui.A4_Zalega, ui.A4_Kwota});
    }
}

void TPA1::FillPersonRow(TableRows &rows, const QString &tableId, const QList<QLabel *> &cells, QWidget *unit,
                         QWidget *headings, bool &again)
{
    if (!rows.InProgress())
        rows.Begin(PersonRows(FindNode(tableId), int(cells.size())));
    const QStringList values = rows.Current(int(cells.size()));
    for (qsizetype i = 0; i < cells.size(); ++i)
        cells[i]->setText(values[i]);
    rows.Place(*this, unit, headings, again);
}
