#include "document/TableBounds.h"

#include "document/Errors.h"
#include "document/Formats.h"
#include "document/XmlIterator.h"
#include "document/stringResources.h"

#include <QRegularExpression>

#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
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

// How the grid reads its table from the element.
enum class Form
{
    Typed, // an XHTML table (TStringGridEx), its cells <th> and <td>
    Plain, // rows as the template repeats them, the cells their <td>
};

struct Bound
{
    const char *id;
    TableSize size;
    Form form;
};

const Bound kBounds[] = {
    {"A2_Reprezentanci", {2, 1001}, Form::Typed}, {"A3_OsobyUpowaznione", {3, 1001}, Form::Typed},
    {"A9_InfoOKorzystaniu", {7, 1001}, Form::Typed}, {"AZ3_Rachunki", {3, 1001}, Form::Typed},
    {"BZ4_Grid", {13, 1000}, Form::Plain},          {"BZ5_Grid", {9, 290}, Form::Typed},
    {"BZ5_GridSmall", {4, 6}, Form::Typed},
};

const Bound *boundOf(const QString &gridId)
{
    static const QRegularExpression numbered(QStringLiteral("^(B[^_]*)_\\d+_(.+)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString plain = gridId;
    if (const QRegularExpressionMatch match = numbered.match(gridId); match.hasMatch())
        plain = match.captured(1) + QLatin1Char('_') + match.captured(2);
    for (const Bound &bound : kBounds)
        if (plain.compare(QLatin1String(bound.id), Qt::CaseInsensitive) == 0)
            return &bound;
    return nullptr;
}

bool isIdCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Where name goes on after its start equals text (length bytes), ASCII
// case ignored; null when it does not start so.
const char *afterStart(const char *text, qsizetype length, const char *name)
{
    for (qsizetype i = 0; i < length; ++i, ++name)
        if (!*name || upperAscii(text[i]) != upperAscii(*name))
            return nullptr;
    return name;
}

// boundOf of an id as the tree holds it (UTF-8), without a copy for the
// ids made of letters, digits and underscores alone (all the program
// writes): for them the task's number is dropped and the case ignored
// exactly as boundOf does; any other id goes through boundOf itself.
const Bound *boundOfId(const QByteArray &id)
{
    const char *text = id.constData();
    const qsizetype length = id.size();
    for (qsizetype i = 0; i < length; ++i)
        if (!isIdCharacter(text[i]))
            return boundOf(QString::fromUtf8(id));
    // B, then up to the first underscore, the number, an underscore and at
    // least one more character: "BZ5_3_Grid" is read as "BZ5_Grid".
    qsizetype prefix = -1;
    qsizetype rest = -1;
    if (length > 0 && upperAscii(text[0]) == 'B') {
        if (const void *underscore = std::memchr(text, '_', size_t(length))) {
            const qsizetype at = static_cast<const char *>(underscore) - text;
            qsizetype i = at + 1;
            while (i < length && text[i] >= '0' && text[i] <= '9')
                ++i;
            if (i > at + 1 && i + 1 < length && text[i] == '_') {
                prefix = at;
                rest = i + 1;
            }
        }
    }
    for (const Bound &bound : kBounds) {
        if (rest < 0) {
            const char *end = afterStart(text, length, bound.id);
            if (end && !*end)
                return &bound;
            continue;
        }
        const char *middle = afterStart(text, prefix, bound.id);
        if (!middle || *middle != '_')
            continue;
        const char *end = afterStart(text + rest, length - rest, middle + 1);
        if (end && !*end)
            return &bound;
    }
    return nullptr;
}

// A span as the grid reads it: at least 1, at most what one byte holds.
int spanOf(xml::Node cell, const char *name)
{
    QByteArray value;
    if (!FindAttribute(cell.raw(), name, value))
        return 1;
    // A few digits, as the program writes a span, read in place: every cell
    // of every table is read at every open and every save.
    if (!value.isEmpty() && value.size() <= 9
        && std::all_of(value.cbegin(), value.cend(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::clamp(value.toInt(), 1, 255);
    int span = 1;
    if (TryStrToInt(QString::fromUtf8(value).trimmed(), span))
        return std::clamp(span, 1, 255);
    return 1;
}

// The rows of a grid's element: every <tr> below it, at any depth, in
// document order.
xmlNodePtr nextRow(xmlNodePtr element, xmlNodePtr current)
{
    do
        current = NextElementBelow(element, current);
    while (current && !IsElementNamed(current, "tr"));
    return current;
}

QString damaged(const QString &id, const QString &what)
{
    return QStringLiteral("Tabela \"%1\" w pliku wniosku jest uszkodzona: %2. Program nie może jej odczytać.\r\n"
                          "Plik może być uszkodzony lub zmodyfikowany.\r\n"
                          "Wczytywanie wniosku zostało wstrzymane!")
        .arg(id, what);
}

QString tooLarge(const QString &id, TableSize bound)
{
    return QStringLiteral("Tabela \"%1\" w pliku wniosku jest większa niż największa, jaką program "
                          "tworzy w tym miejscu (kolumn: %2, wierszy: %3).\r\n"
                          "Plik może być uszkodzony lub zmodyfikowany.\r\n"
                          "Wczytywanie wniosku zostało wstrzymane!")
        .arg(id)
        .arg(bound.cols)
        .arg(bound.rows);
}

TableFault damagedFault(const QString &what)
{
    TableFault fault;
    fault.damage = what;
    return fault;
}

TableFault tooLargeFault(const Bound &bound)
{
    TableFault fault;
    fault.bound = bound.size;
    return fault;
}

// What is wrong with the table of a grid's element, as the grid would meet
// it reading the table: empty when the grid takes it. The typed grid reads
// the counts of a table that comes first and then, row by row, places each
// cell at the first column its row leaves free from the spans above; every
// row of the element counts, and the printouts read them all. Stops at the
// first position outside the bound.
std::optional<TableFault> faultOf(xml::Node element, const Bound &bound)
{
    const TableSize size = bound.size;
    if (bound.form == Form::Typed) {
        xml::Node table = element.firstChild();
        while (table && IsIgnorableInTable(table))
            table = table.nextSibling();
        if (table && table.isElement() && table.name() == QStringLiteral("table")) {
            for (const char *name : {"ColCount", "RowCount", "FixedCols", "FixedRows"}) {
                const QString attribute = QString::fromLatin1(name);
                int value = 0;
                if (!table.hasAttribute(attribute))
                    return damagedFault(QStringLiteral("brak atrybutu %1").arg(attribute));
                if (!TryStrToInt(table.attribute(attribute).trimmed(), value))
                    return damagedFault(QStringLiteral("atrybut %1 nie jest liczbą całkowitą").arg(attribute));
                if ((attribute == QLatin1String("ColCount") && value > size.cols)
                    || (attribute == QLatin1String("RowCount") && value > size.rows))
                    return tooLargeFault(bound);
            }
        }
    }
    std::vector<bool> taken(size_t(size.cols) * size_t(size.rows), false);
    int row = 0;
    for (xmlNodePtr tr = nextRow(element.raw(), element.raw()); tr; tr = nextRow(element.raw(), tr), ++row) {
        if (row >= size.rows)
            return tooLargeFault(bound);
        int col = 0;
        for (xmlNodePtr child = tr->children; child; child = child->next) {
            PrefetchNeighbours(child);
            const xml::Node cell(child);
            if (child->type != XML_ELEMENT_NODE && IsIgnorableInTable(cell))
                continue;
            if (bound.form == Form::Typed && !IsTableCell(child))
                return damagedFault(cell.isElement()
                                       ? QStringLiteral("w wierszu %1 stoi element <%2> w miejscu komórki <td> lub <th>")
                                             .arg(row + 1)
                                             .arg(cell.name().left(40))
                                       : QStringLiteral("w wierszu %1 stoi tekst w miejscu komórki <td> lub <th>")
                                             .arg(row + 1));
            while (col < size.cols && taken[size_t(row) * size.cols + col])
                ++col;
            const int colSpan = bound.form == Form::Typed ? spanOf(cell, "colspan") : 1;
            const int rowSpan = bound.form == Form::Typed ? spanOf(cell, "rowspan") : 1;
            if (col + colSpan > size.cols || row + rowSpan > size.rows)
                return tooLargeFault(bound);
            for (int r = row; r < row + rowSpan; ++r)
                std::fill_n(taken.begin() + r * size.cols + col, colSpan, true);
            col += colSpan;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<TableSize> LargestTable(const QString &gridId)
{
    if (const Bound *bound = boundOfId(gridId.toUtf8()))
        return bound->size;
    return std::nullopt;
}

std::optional<TableFault> TableFaultOf(xml::Node element, const QByteArray &id)
{
    const Bound *bound = boundOfId(id);
    if (!bound)
        return std::nullopt;
    std::optional<TableFault> fault = faultOf(element, *bound);
    if (!fault)
        return std::nullopt;
    fault->element = element;
    fault->id = element.attribute(sr::Id).left(100);
    // The rows it has, to tell by how much it is over.
    if (fault->damage.isEmpty())
        for (xmlNodePtr tr = nextRow(element.raw(), element.raw()); tr; tr = nextRow(element.raw(), tr))
            ++fault->rows;
    return fault;
}

void RefuseTableFault(const std::optional<TableFault> &fault)
{
    if (fault)
        throw Exception(fault->damage.isEmpty() ? tooLarge(fault->id, fault->bound) : damaged(fault->id, fault->damage));
}
