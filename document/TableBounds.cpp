#include "document/TableBounds.h"

#include "document/Errors.h"
#include "document/Formats.h"
#include "document/XmlIterator.h"
#include "document/stringResources.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

bool IsIgnorableInTable(xml::Node node)
{
    switch (node.type()) {
    case xml::NodeType::Comment:
    case xml::NodeType::ProcessingInstruction:
        return true;
    case xml::NodeType::Text:
    case xml::NodeType::CData:
        return node.text().trimmed().isEmpty();
    default:
        return false;
    }
}

namespace {

struct Bound
{
    const char *id;
    TableSize size;
};

const Bound kBounds[] = {
    {"A2_Reprezentanci", {2, 1001}}, {"A3_OsobyUpowaznione", {3, 1001}}, {"A9_InfoOKorzystaniu", {7, 1001}},
    {"BZ5_Grid", {9, 290}},          {"BZ5_GridSmall", {4, 6}},
};

// A span as the grid reads it: at least 1, at most what one byte holds.
int spanOf(xml::Node cell, const QString &name)
{
    int span = 1;
    if (cell.hasAttribute(name) && TryStrToInt(cell.attribute(name).trimmed(), span))
        return std::clamp(span, 1, 255);
    return 1;
}

int countOf(xml::Node table, const QString &name)
{
    int value = 0;
    TryStrToInt(table.attribute(name).trimmed(), value);
    return value;
}


// Whether the table of the grid's element fits its bound, its cells placed
// as the grid places them: row by row, each cell at the first column its row
// leaves free from the spans above. Stops at the first position outside.
bool fits(xml::Node element, TableSize bound)
{
    xml::Node table = element.firstChild();
    while (table && IsIgnorableInTable(table))
        table = table.nextSibling();
    // Without a table first the grid reads nothing.
    if (!table || !table.isElement() || table.name() != QStringLiteral("table"))
        return true;
    if (countOf(table, QStringLiteral("ColCount")) > bound.cols || countOf(table, QStringLiteral("RowCount")) > bound.rows)
        return false;
    std::vector<bool> taken(size_t(bound.cols) * size_t(bound.rows), false);
    int row = 0;
    for (TXmlterator tr(element, imTagName, QString(), sr::Tr); !tr.Eof(); tr.Next(), ++row) {
        if (row >= bound.rows)
            return false;
        int col = 0;
        for (xml::Node cell = tr.Current().firstChild(); cell; cell = cell.nextSibling()) {
            if (IsIgnorableInTable(cell))
                continue;
            while (col < bound.cols && taken[size_t(row) * bound.cols + col])
                ++col;
            const int colSpan = spanOf(cell, QStringLiteral("colspan"));
            const int rowSpan = spanOf(cell, QStringLiteral("rowspan"));
            if (col + colSpan > bound.cols || row + rowSpan > bound.rows)
                return false;
            for (int r = row; r < row + rowSpan; ++r)
                std::fill_n(taken.begin() + r * bound.cols + col, colSpan, true);
            col += colSpan;
        }
    }
    return true;
}

} // namespace

std::optional<TableSize> LargestTable(const QString &gridId)
{
    static const QRegularExpression numbered(QStringLiteral("^(B[^_]*)_\\d+_(.+)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString plain = gridId;
    if (const QRegularExpressionMatch match = numbered.match(gridId); match.hasMatch())
        plain = match.captured(1) + QLatin1Char('_') + match.captured(2);
    for (const Bound &bound : kBounds)
        if (plain.compare(QLatin1String(bound.id), Qt::CaseInsensitive) == 0)
            return bound.size;
    return std::nullopt;
}

void CheckTableSizes(const xml::Document &application)
{
    const xml::Node root = application.documentElement();
    if (!root)
        return;
    for (TXmlterator it(root, imAttribute, sr::Id); !it.Eof(); it.Next()) {
        const QString id = it.Current().attribute(sr::Id);
        const std::optional<TableSize> bound = LargestTable(id);
        if (bound && !fits(it.Current(), *bound))
            throw Exception(QStringLiteral("Tabela \"%1\" w pliku wniosku jest większa niż największa, jaką program "
                                           "tworzy w tym miejscu (kolumn: %2, wierszy: %3).\r\n"
                                           "Plik może być uszkodzony lub zmodyfikowany.\r\n"
                                           "Wczytywanie wniosku zostało wstrzymane!")
                                .arg(id)
                                .arg(bound->cols)
                                .arg(bound->rows));
    }
}
