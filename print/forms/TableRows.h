#pragma once

#include "document/Xml.h"

#include <QList>
#include <QStringList>

#include <optional>

class QWidget;
class TPrintFormBase;

// A table of the document printed one row per fill of its unit: the unit
// holds a panel of column headings above one row of labels, and the manager
// paints each row as a unit of its own. The headings show above the table's
// first row and again above the first row of every further page.
class TableRows
{
public:
    // The decoded values of the "td" cells of every "tr" below table, row by
    // row in document order (heading cells, "th", are not values); a row of
    // headings gives an empty list.
    static QList<QStringList> ReadCells(xml::Node table);
    // Whether every cell is empty once line breaks and blanks are left out.
    static bool IsEmptyRow(const QStringList &cells);
    // The entries of a table that ends in the empty row where the next entry
    // is typed: every row with a value cell, cells as they stand, the last
    // row left out when it is empty and not the only one.
    static QList<QStringList> EntryRows(xml::Node table);

    bool InProgress() const { return m_rows.has_value(); }
    // The rows to print; the first shows the headings.
    void Begin(QList<QStringList> rows);
    // The cells of the row being printed, at least count of them: cells the
    // stored row lacks are empty.
    QStringList Current(int count) const;
    // After the row's labels are filled: shows the headings when the row
    // begins the table or goes to a new page, and moves on to the next row.
    // again is set while rows are left.
    void Place(TPrintFormBase &form, QWidget *unit, QWidget *headings, bool &again);

private:
    std::optional<QList<QStringList>> m_rows;
    bool m_showHeading = false;
};
