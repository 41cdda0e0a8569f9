#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A workbook as LibreOffice shows it: the text of every cell of its first
// sheet in a Polish locale ("1 234,50 zł", "12,35 %"), row by row, read
// through LibreOffice's own conversion to CSV in headless mode. Either the
// results cached in the file are shown, as a viewer that does not calculate
// shows them, or every formula is calculated anew on loading.
struct ShownSheet
{
    QList<QStringList> rows;
    QString error; // empty when LibreOffice read the file

    // The text of a cell (column 1 = A, row 1 = the first row), empty beyond
    // the rows and columns shown.
    QString at(int column, int row) const { return rows.value(row - 1).value(column - 1); }
};

enum class Formulas { AsCached, Recalculated };

ShownSheet ShowWithLibreOffice(const QString &xlsxFile, Formulas formulas);
