#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// What a written .xlsx file holds, read back from its XML parts (unpacked
// with unzip): the cells of its first sheet with their values, formulas and
// looks, merged areas, row heights, column widths, page set-up and window.
// Reading the file itself rather than the workbook in memory shows what a
// spreadsheet program will find.
struct ReadStyle
{
    QString numberFormat; // the file's code: "General", "@", "0.00\ %"
    bool bold = false;
    double size = 11;
    QString pattern;      // "solid", "mediumGray", "" for none
    QString foreground;   // RRGGBB of the pattern (the fill of "solid")
    QString background;   // RRGGBB behind the pattern
    QString left, top, bottom, right; // "thin", "medium", "thick", "" for none
    QString horizontal, vertical;     // "center", "left", "top", "" for the default
    bool wrap = false;
};

struct ReadCell
{
    QString type;    // "s" shared text, "str" text of a formula, "" number
    QString value;   // the number, the text, or the formula's result
    QString formula; // without "="
    int style = 0;
};

class XlsxReadBack
{
public:
    explicit XlsxReadBack(const QString &fileName);
    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    QString sheetName;
    QMap<QString, ReadCell> cells; // by "A1"
    QStringList merges;            // "A1:I1", in the file's order
    QMap<int, double> rowHeights;  // rows with a height of their own
    QMap<int, double> columnWidths;
    QString header, footer;
    QHash<QString, QString> pageSetup;    // attributes of <pageSetup>
    QHash<QString, QString> printOptions; // attributes of <printOptions>
    QHash<QString, QString> sheetView;    // attributes of <sheetView>
    bool fitToPage = false;
    QString printTitles; // the defined name of the rows repeated on each page

    bool has(const QString &ref) const { return cells.contains(ref); }
    // The shown text or number of a cell (a formula's result).
    QString value(const QString &ref) const;
    QString formula(const QString &ref) const { return cells.value(ref).formula; }
    ReadStyle style(const QString &ref) const;

private:
    QString m_error;
    QStringList m_sharedStrings;
    QList<ReadStyle> m_styles;
};

// The cell name of a column (1 = A) and row.
QString CellRef(int column, int row);
