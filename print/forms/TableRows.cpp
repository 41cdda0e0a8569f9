/*
 * Turns a stored table into rows of cell texts and walks them one row per fill of a print unit.
 * Begin loads the rows, Current gives the first row padded to a width, and Place picks whether
 * headings show and then drops that row. After the last row the state is cleared, so InProgress
 * turns false until Begin is called again.
 */
#include "print/forms/TableRows.h"

#include "print/PrintFormBase.h"
#include "print/PrintMgr.h"
#include "document/XmlFields.h"
#include "document/XmlIterator.h"
#include "document/stringResources.h"

#include <QWidget>

QList<QStringList> TableRows::ReadCells(xml::Node table)
{
    QList<QStringList> rows;
    for (TXmlterator row(table, imTagName, QString(), sr::Tr); !row.Eof(); row.Next()) {
        QStringList cells;
        for (TXmlterator cell(row.Current(), imTagName, QString(), sr::Td); !cell.Eof(); cell.Next())
            cells << GetNodeValue(cell.Current());
        rows << cells;
    }
    return rows;
}

bool TableRows::IsEmptyRow(const QStringList &cells)
{
    // Joining and then removing the separators also drops line breaks inside cells; {" ", "\r\n"}
    // becomes "  ", which trims to empty.
    return cells.join(QStringLiteral("\r\n")).remove(QStringLiteral("\r\n")).trimmed().isEmpty();
}

QList<QStringList> TableRows::EntryRows(xml::Node table)
{
    QList<QStringList> entries;
    for (const QStringList &cells : ReadCells(table)) {
        if (!cells.isEmpty())
            entries << cells;
    }
    // A single row stays even when empty, so a one-row table still gives one entry.
    if (entries.size() > 1 && IsEmptyRow(entries.last()))
        entries.removeLast();
    return entries;
}

void TableRows::Begin(QList<QStringList> rows)
{
    m_rows = std::move(rows);
    m_showHeading = true;
}

QStringList TableRows::Current(int count) const
{
    // With no rows left or none begun, the result is count empty cells.
    QStringList cells = m_rows && !m_rows->isEmpty() ? m_rows->first() : QStringList();
    while (cells.size() < count)
        cells << QString();
    return cells;
}

void TableRows::Place(TPrintFormBase &form, QWidget *unit, QWidget *headings, bool &again)
{
    // Measured without its headings, a row taller than what is left of the
    // page goes to the next page, and the headings go with it.
    headings->setHidden(true);
    if (TPrintManager::MeasureUnit(unit) > form.Manager()->RemainingHeight())
        m_showHeading = true;
    headings->setHidden(!m_showHeading);
    m_showHeading = false;

    if (m_rows && !m_rows->isEmpty())
        m_rows->removeFirst();
    // Resetting the optional once the list is used up makes InProgress false, so the next print
    // starts with Begin again.
    again = m_rows && !m_rows->isEmpty();
    if (!again)
        m_rows.reset();
}
