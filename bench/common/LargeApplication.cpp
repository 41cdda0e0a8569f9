/*
 * Builds application files for the benchmarks. It creates a new TDocument, adds tasks and their
 * sub-tasks, and fills each field found by id with a text suited to its kind. It then fills the
 * typed and plain grids and may put given tables in place of every task's budget. Finally it makes
 * the project multi-year with its longest period and saves it. Grids are gathered during the walk
 * over the tree and filled after it, so the walk never meets nodes that are being removed or
 * added. WriteLargeApplication is WriteApplication with only the task count set.
 * LargeApplicationBytes writes the default once into a temporary folder and keeps the bytes for
 * the life of the process.
 */
#include "bench/common/LargeApplication.h"

#include "document/Configuration.h"
#include "document/Errors.h"
#include "document/TableBounds.h"
#include "document/XmlFields.h"
#include "document/XmlIterator.h"
#include "document/document.h"
#include "document/stringResources.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

const QString kLongText = QStringLiteral(
    "Projekt obejmuje szkolenia zawodowe, doradztwo i wsparcie asystenta dla osób niepełnosprawnych "
    "z terenu województwa łódzkiego; zajęcia odbywają się w grupach dziesięcioosobowych.");

// Picks the text by the field's crc kind or class. For example, cash with serial 1234 gives "434
// 234,34": 1234 % 900 + 100, then 1234 % 1000 and 1234 % 100, padded. Radio fields alternate,
// "Tak" on odd serials, and a textarea gets two paragraphs with CRLF breaks.
QString textFor(const xml::Node &element, int serial)
{
    const QString kind = element.attribute(sr::Crc);
    if (kind == QLatin1String("cash") || kind == QLatin1String("percent"))
        return QStringLiteral("%1 %2,%3").arg(serial % 900 + 100).arg(serial % 1000, 3, 10, QLatin1Char('0')).arg(serial % 100, 2, 10, QLatin1Char('0'));
    if (kind == QLatin1String("nip"))
        return QStringLiteral("526-104-08-28");
    if (kind == QLatin1String("regon"))
        return QStringLiteral("012345675");
    if (NodeHasClass(element, sr::TEMPL_Radio))
        return serial % 2 ? QStringLiteral("Tak") : QStringLiteral("Nie");
    if (element.name() == sr::Textarea)
        return QStringLiteral("%1\r\n%2\r\nPozycja %3: zażółć gęślą jaźń.").arg(kLongText, kLongText).arg(serial);
    return QStringLiteral("Wartość pola nr %1 – Łódź").arg(serial);
}

// A typed grid as the window stores it: a header row and `rows` rows of six
// editable cells, or as many as the grid takes at most.
void fillTypedGrid(xml::Document &document, xml::Node container, int rows)
{
    // Cleared first, so the container ends up holding only the new table.
    container.removeChildren();
    int columns = 6;
    // A grid with a known largest size caps both counts. For example, a largest table of 4 columns
    // and 10 rows gives 4 columns and at most 9 data rows, since the header takes a row.
    if (const std::optional<TableSize> largest = LargestTable(container.attribute(sr::Id))) {
        columns = std::min(columns, largest->cols);
        rows = std::min(rows, largest->rows - 1);
    }
    xml::Node table = container.appendChild(document.createElement(QStringLiteral("table")));
    table.setAttribute(QStringLiteral("border"), QStringLiteral("1"));
    table.setAttribute(QStringLiteral("width"), QStringLiteral("100%"));
    table.setAttribute(QStringLiteral("ColCount"), QString::number(columns));
    // Counts the header row too.
    table.setAttribute(QStringLiteral("RowCount"), QString::number(rows + 1));
    table.setAttribute(QStringLiteral("FixedCols"), QStringLiteral("0"));
    table.setAttribute(QStringLiteral("FixedRows"), QStringLiteral("1"));
    for (int r = 0; r <= rows; ++r) {
        xml::Node tr = table.appendChild(document.createElement(sr::Tr));
        for (int c = 0; c < columns; ++c) {
            const bool header = r == 0;
            xml::Node cell = tr.appendChild(document.createElement(header ? sr::Th : sr::Td));
            cell.setAttribute(QStringLiteral("colspan"), QStringLiteral("1"));
            cell.setAttribute(QStringLiteral("rowspan"), QStringLiteral("1"));
            cell.setAttribute(QStringLiteral("encoding"), sr::Base64);
            cell.setAttribute(QStringLiteral("style"),
                              QStringLiteral("background-color: Window; width: 80px; height: 20px; vertical-align: "
                                             "middle; text-align: right"));
            // Data cells from column index 3 on hold cash. For example, r = 2, c = 4 gives "2
            // 444,50", since c * 111 is at most 555 and always has three digits.
            const bool cash = !header && c >= 3;
            cell.setAttribute(sr::Class, header ? QStringLiteral("SGE_ReadOnly SGE_Fixed SGE_K_Text")
                                                : (cash ? QStringLiteral("SGE_A_Right SGE_K_Cash")
                                                        : QStringLiteral("SGE_K_Text")));
            if (!header)
                cell.setAttribute(sr::Crc, cash ? QStringLiteral("cash") : QStringLiteral("text"));
            const QString text = header ? QStringLiteral("Kolumna %1").arg(c + 1)
                                 : cash ? QStringLiteral("%1 %2,50").arg(r).arg(c * 111, 3, 10, QLatin1Char('0'))
                                        : QStringLiteral("Pozycja %1.%2 – koszt osobowy").arg(r).arg(c);
            cell.setText(EncodeValue(text));
        }
    }
}

// A plain grid: copies of the template's row, each cell's value holder
// filled.
void fillPlainGrid(TDocument &document, xml::Node table, int rows)
{
    QStringList parts = table.attribute(sr::Id).split(QLatin1Char('_'));
    if (parts.size() > 2)
        parts.removeAt(1);
    const xml::Node source = GetNodeById(document.TemplateXml(), parts.join(QLatin1Char('_')));
    const TXmlterator rowTemplate(source, imClass, QString(), sr::TEMPL_repeatable);
    // A template with no repeatable row leaves the table as it is.
    if (rowTemplate.Eof())
        return;
    for (int r = 0; r < rows; ++r) {
        xml::Node row = table.appendChild(CopyNode(document.Xml(), document.TemplateXml(), rowTemplate.Current(), true));
        int c = 0;
        for (TXmlterator cell(row, imTagName, QString(), sr::Td); !cell.Eof(); cell.Next(), ++c) {
            xml::Node holder = cell.Current();
            // The innermost first-child element is the one that holds the cell's value.
            while (holder.firstChildElement())
                holder = holder.firstChildElement();
            SetNodeValue(holder, QStringLiteral("w%1 k%2").arg(r + 1).arg(c + 1));
        }
    }
}

// Every task's budget and summary replaced by the tables given.
void fillBudgets(TDocument &document, const xml::Document &budget)
{
    // The first two children of the root, in the order FilledBudgetTables stores them.
    const xml::Node grid = budget.documentElement().firstChildElement();
    const xml::Node summary = grid.nextSiblingElement();
    for (int job = 0; job < document.JobCount(); ++job) {
        // Tasks are numbered from 1 in the element ids.
        const std::pair<QString, xml::Node> targets[] = {{QStringLiteral("BZ5_%1_Grid").arg(job + 1), grid},
                                                         {QStringLiteral("BZ5_%1_GridSmall").arg(job + 1), summary}};
        for (const auto &[id, source] : targets) {
            xml::Node element = document.JobNode(job, id);
            // Both the task's element and the source table must exist, otherwise this throws.
            if (!element || !source)
                throw Exception(QStringLiteral("WriteApplication() >> no budget for \"%1\"").arg(id));
            element.removeChildren();
            // Deep copies into this document. The source tables are left untouched, so the same
            // ones serve every task.
            for (xml::Node child = source.firstChild(); child; child = child.nextSibling())
                element.appendChild(document.Xml().importNode(child, true));
        }
    }
}

} // namespace

void WriteLargeApplication(const QString &fileName, int tasks)
{
    ApplicationShape shape;
    shape.tasks = tasks;
    WriteApplication(fileName, shape);
}

void WriteApplication(const QString &fileName, const ApplicationShape &shape)
{
    const int tasks = shape.tasks;
    NullDocumentView view;
    SilentMessages messages;
    const auto document = TDocument::CreateNew(view, messages);
    // Nothing to copy from the controls: the tasks are added without it.
    for (int i = 0; i < tasks; ++i)
        document->AddJobImpl(true, false);
    for (int job = 0; job < tasks; ++job) {
        for (int s = 0; s < shape.subJobs; ++s) {
            document->AddAZ4SubJob(job);
            document->SetAZ4SubJobName(job, s, QStringLiteral("Podzadanie %1.%2 – rekrutacja i szkolenia").arg(job + 1).arg(s + 1));
            // Every other month, the start shifting with the sub-task: s = 0 checks 1, 3 … 11; s =
            // 1 checks 2 … 12; s = 2 checks 3 … 11; s = 3 starts at 1 again.
            for (int month = 1 + s % 3; month <= 12; month += 2)
                document->SetAZ4SubJobMonthChecked(job, s, month, true);
        }
    }

    xml::Document &x = document->Xml();
    int serial = 0;
    std::vector<xml::Node> typedGrids;
    std::vector<xml::Node> plainGrids;
    for (TXmlterator it(x.documentElement(), imAttribute, sr::Id); !it.Eof(); it.Next()) {
        xml::Node element = it.Current();
        const QString id = element.attribute(sr::Id);
        // Grids are checked before the crc kinds, so a grid element is never filled as a plain
        // field.
        if (NodeHasClass(element, QStringLiteral("TStringGridEx")))
            typedGrids.push_back(element);
        else if (NodeHasClass(element, sr::TEMPL_grid))
            plainGrids.push_back(element);
        else if (element.attribute(sr::Crc) == QLatin1String("checkbox")) {
            element.setText(QStringLiteral("Nie dotyczy"));
            // One serial is shared by checkboxes and fields, so each element gets its own number,
            // and every other checkbox is checked.
            if (++serial % 2)
                element.setAttribute(QStringLiteral("checked"), QStringLiteral("true"));
        } else if (element.hasAttribute(sr::Crc) && id != sr::Zadania_Count)
            SetNodeValue(element, textFor(element, ++serial));
        else if (id.endsWith(QLatin1String("_Opis")))
            SetNodeValue(element, kLongText);
    }
    // Given budgets take the place of the plain tables in the budget grids.
    const auto isBudget = [&](const xml::Node &grid) {
        // Budget grids are left to fillBudgets only when a budget is given; otherwise they are
        // filled like any typed grid.
        return shape.budget && grid.attribute(sr::Id).startsWith(QLatin1String("BZ5_"));
    };
    for (xml::Node grid : typedGrids)
        if (!isBudget(grid))
            fillTypedGrid(x, grid, shape.typedGridRows);
    for (xml::Node grid : plainGrids)
        fillPlainGrid(*document, grid, shape.plainGridRows);
    if (shape.budget)
        fillBudgets(*document, *shape.budget);
    // A multi-year project whose every task spans as many periods as any.
    const QString suffix = ConfigItem(QStringLiteral("ProjectMode1_IdSuffix")).Value;
    SetNodeValue(GetNodeById(x, QStringLiteral("RodzajProjektu")), ConfigItem(QStringLiteral("ProjectMode1_name")).Value);
    const int periods = ConfigItem(QStringLiteral("NumberOfPeriodes") + suffix).AsInteger();
    const QString longest = ConfigItem(QStringLiteral("PeriodesSelectorPeriod%1%2").arg(periods).arg(suffix)).Value;
    for (int job = 0; job < tasks; ++job)
        SetNodeValue(document->JobNode(job, QStringLiteral("B1_%1_IleLat").arg(job + 1)), longest);

    // Throws when the document cannot be saved.
    if (!document->SaveAs(fileName))
        throw Exception(QStringLiteral("WriteLargeApplication() >> not saved"));
}

const QByteArray &LargeApplicationBytes()
{
    // Written once, on first use. The temporary folder and the file inside it are removed when the
    // lambda returns, after the bytes have been read.
    static const QByteArray bytes = [] {
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("duzy.rvx"));
        WriteLargeApplication(name);
        QFile file(name);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    return bytes;
}
