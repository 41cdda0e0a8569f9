/*
 * Reads back an .xlsx file for tests by extracting each needed part with the unzip tool and
 * scanning it with QXmlStreamReader. From these parts it fills the shared texts, the cell styles,
 * the workbook's sheet name and print titles, and the first worksheet's cells, sizes, merges and
 * page settings. All of this happens in the constructor, in that order, and m_error keeps the
 * first error met. value and style then resolve a cell reference through the shared texts and the
 * style list built here. CellRef turns column and row numbers into the references used as keys.
 */
#include "tests/export/XlsxReadBack.h"

#include <QProcess>
#include <QXmlStreamReader>

namespace {

// Streams one archive member to standard output. On timeout, abnormal exit or a non-zero code, it
// records a message only if no earlier error exists and returns empty bytes, leaving the reader
// over them nothing to fill.
QByteArray part(const QString &fileName, const QString &name, QString &error)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), fileName, name});
    if (!unzip.waitForFinished(30000) || unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0) {
        if (error.isEmpty())
            error = QStringLiteral("unzip -p %1 %2: %3 %4")
                        .arg(fileName, name, unzip.errorString(), QString::fromLocal8Bit(unzip.readAllStandardError()));
        return QByteArray();
    }
    return unzip.readAllStandardOutput();
}

QString attr(const QXmlStreamReader &x, const char *name)
{
    return x.attributes().value(QLatin1String(name)).toString();
}

// An eight-digit colour carries a leading alpha pair, which is cut, so FF1F4E79 compares as
// 1F4E79. Any other length, including a missing attribute, is returned unchanged.
QString rgbOf(const QXmlStreamReader &x)
{
    const QString rgb = attr(x, "rgb");
    return rgb.size() == 8 ? rgb.mid(2) : rgb;
}

// Copies every attribute by its name, so tests can check any attribute without a field for each.
QHash<QString, QString> attributesOf(const QXmlStreamReader &x)
{
    QHash<QString, QString> out;
    for (const QXmlStreamAttribute &a : x.attributes())
        out.insert(a.name().toString(), a.value().toString());
    return out;
}

} // namespace

// Works in bijective base 26: each step takes (n - 1) % 26 as a letter and continues with (n - 1)
// / 26. For column 28, 27 % 26 = 1 gives B, then n = 1 gives A, so CellRef(28, 3) is "AB3"; column
// 26 gives Z alone.
QString CellRef(int column, int row)
{
    QString letters;
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters + QString::number(row);
}

XlsxReadBack::XlsxReadBack(const QString &fileName)
{
    // Shared texts.
    {
        // One shared text may be split into several runs, so every t inside one si is
        // concatenated. The position in the list is the number stored in cells of type s.
        QXmlStreamReader x(part(fileName, QStringLiteral("xl/sharedStrings.xml"), m_error));
        QString current;
        bool inItem = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                inItem = true;
                current.clear();
            } else if (x.isStartElement() && x.name() == QLatin1String("t") && inItem) {
                current += x.readElementText();
            } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                m_sharedStrings << current;
                inItem = false;
            }
        }
    }

    // Styles.
    {
        // Seeded with the built-in formats 0 and 49; numFmt elements add to or replace them by id.
        QHash<int, QString> formats{{0, QStringLiteral("General")}, {49, QStringLiteral("@")}};
        struct FontPart { bool bold = false; double size = 11; };
        struct FillPart { QString pattern, fg, bg; };
        struct BorderPart { QString left, right, top, bottom; };
        QList<FontPart> fonts;
        QList<FillPart> fills;
        QList<BorderPart> borders;
        QXmlStreamReader x(part(fileName, QStringLiteral("xl/styles.xml"), m_error));
        // section holds the most recently entered container and is never reset. This keeps the
        // font, fill, border and xf elements inside dxfs and cellStyleXfs out of the lists that
        // cellXfs indexes.
        QString section;
        QString side;
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement())
                continue;
            const QStringView n = x.name();
            if (n == QLatin1String("fonts") || n == QLatin1String("fills") || n == QLatin1String("borders")
                || n == QLatin1String("cellXfs") || n == QLatin1String("cellStyleXfs") || n == QLatin1String("dxfs"))
                section = n.toString();
            else if (n == QLatin1String("numFmt"))
                formats.insert(attr(x, "numFmtId").toInt(), attr(x, "formatCode"));
            else if (section == QLatin1String("fonts") && n == QLatin1String("font"))
                fonts << FontPart();
            else if (section == QLatin1String("fonts") && n == QLatin1String("b"))
                fonts.last().bold = true;
            else if (section == QLatin1String("fonts") && n == QLatin1String("sz"))
                fonts.last().size = attr(x, "val").toDouble();
            else if (section == QLatin1String("fills") && n == QLatin1String("fill"))
                fills << FillPart();
            else if (section == QLatin1String("fills") && n == QLatin1String("patternFill"))
                fills.last().pattern = attr(x, "patternType") == QLatin1String("none") ? QString() : attr(x, "patternType");
            else if (section == QLatin1String("fills") && n == QLatin1String("fgColor"))
                fills.last().fg = rgbOf(x);
            else if (section == QLatin1String("fills") && n == QLatin1String("bgColor"))
                fills.last().bg = rgbOf(x);
            else if (section == QLatin1String("borders") && n == QLatin1String("border"))
                borders << BorderPart();
            else if (section == QLatin1String("borders")
                     && (n == QLatin1String("left") || n == QLatin1String("right") || n == QLatin1String("top")
                         || n == QLatin1String("bottom"))) {
                BorderPart &b = borders.last();
                QString &target = n == QLatin1String("left") ? b.left : n == QLatin1String("right") ? b.right
                                  : n == QLatin1String("top") ? b.top : b.bottom;
                target = attr(x, "style");
            } else if (section == QLatin1String("cellXfs") && n == QLatin1String("xf")) {
                ReadStyle s;
                // An id with no known format reads as "?" followed by the id, such as "?164", so a
                // test sees which format was missing.
                s.numberFormat = formats.value(attr(x, "numFmtId").toInt(), QStringLiteral("?%1").arg(attr(x, "numFmtId")));
                // QList::value gives a default part for a missing or out-of-range id: a non-bold
                // size-11 font, an empty fill and no borders.
                const FontPart font = fonts.value(attr(x, "fontId").toInt());
                s.bold = font.bold;
                s.size = font.size;
                const FillPart fill = fills.value(attr(x, "fillId").toInt());
                s.pattern = fill.pattern;
                s.foreground = fill.fg;
                s.background = fill.bg;
                const BorderPart border = borders.value(attr(x, "borderId").toInt());
                s.left = border.left;
                s.right = border.right;
                s.top = border.top;
                s.bottom = border.bottom;
                m_styles << s;
            } else if (section == QLatin1String("cellXfs") && n == QLatin1String("alignment")) {
                // alignment is a child of the xf just appended, so it amends the last style.
                // m_styles keeps cellXfs order, which is the index a cell's s attribute refers to.
                ReadStyle &s = m_styles.last();
                s.horizontal = attr(x, "horizontal");
                s.vertical = attr(x, "vertical");
                s.wrap = attr(x, "wrapText") == QLatin1String("1");
            }
        }
    }

    // The workbook: the sheet's name and the rows printed on every page.
    {
        QXmlStreamReader x(part(fileName, QStringLiteral("xl/workbook.xml"), m_error));
        while (!x.atEnd()) {
            x.readNext();
            // Only the first sheet's name is kept.
            if (x.isStartElement() && x.name() == QLatin1String("sheet") && sheetName.isEmpty())
                sheetName = attr(x, "name");
            else if (x.isStartElement() && x.name() == QLatin1String("definedName")
                     && attr(x, "name") == QLatin1String("_xlnm.Print_Titles"))
                printTitles = x.readElementText();
        }
    }

    // The sheet.
    {
        QXmlStreamReader x(part(fileName, QStringLiteral("xl/worksheets/sheet1.xml"), m_error));
        QString ref;
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement())
                continue;
            const QStringView n = x.name();
            if (n == QLatin1String("sheetView")) {
                sheetView = attributesOf(x);
            } else if (n == QLatin1String("pageSetUpPr")) {
                fitToPage = attr(x, "fitToPage") == QLatin1String("1");
            } else if (n == QLatin1String("col")) {
                // One col element covers min through max; min 2 and max 4 set the width of columns
                // 2, 3 and 4.
                for (int c = attr(x, "min").toInt(); c <= attr(x, "max").toInt(); ++c)
                    columnWidths.insert(c, attr(x, "width").toDouble());
            } else if (n == QLatin1String("row")) {
                // Only rows with customHeight get an entry in rowHeights.
                if (attr(x, "customHeight") == QLatin1String("1"))
                    rowHeights.insert(attr(x, "r").toInt(), attr(x, "ht").toDouble());
            } else if (n == QLatin1String("c")) {
                // ref remembers the open cell, so its following f and v children are stored on it.
                // A cell without an s attribute gets style 0.
                ref = attr(x, "r");
                ReadCell &c = cells[ref];
                c.type = attr(x, "t");
                c.style = attr(x, "s").toInt();
            } else if (n == QLatin1String("f")) {
                cells[ref].formula = x.readElementText();
            } else if (n == QLatin1String("v")) {
                cells[ref].value = x.readElementText();
            } else if (n == QLatin1String("mergeCell")) {
                merges << attr(x, "ref");
            } else if (n == QLatin1String("printOptions")) {
                printOptions = attributesOf(x);
            } else if (n == QLatin1String("pageSetup")) {
                pageSetup = attributesOf(x);
            } else if (n == QLatin1String("oddHeader")) {
                header = x.readElementText();
            } else if (n == QLatin1String("oddFooter")) {
                footer = x.readElementText();
            }
        }
        // Only the sheet's reader is checked for a parse error, and that error is recorded only if
        // nothing failed earlier.
        if (x.hasError() && m_error.isEmpty())
            m_error = x.errorString();
    }
}

// A cell of type s holds an index into the shared texts. Any other type returns the v text as
// written, and an absent cell gives an empty string.
QString XlsxReadBack::value(const QString &ref) const
{
    const ReadCell c = cells.value(ref);
    if (c.type == QLatin1String("s"))
        return m_sharedStrings.value(c.value.toInt());
    return c.value;
}

// An absent cell, or one without s, resolves to style 0; an index beyond the list gives a default
// ReadStyle.
ReadStyle XlsxReadBack::style(const QString &ref) const
{
    return m_styles.value(cells.value(ref).style);
}
