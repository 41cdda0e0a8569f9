/*
 * Writes the hostile and heavy application files for the opening benchmarks. Every writer streams
 * its bytes through Writer, which buffers up to 1 MiB before writing, so the process's memory
 * stays small whatever the file's size. Three files are written from scratch from kHead and kBody.
 * The others start from a small one-task application, which is written, read back and split at its
 * closing "</wniosek>" tag. The load goes in between, and the small part's own counts are
 * subtracted from the xml limits so that the result stays just under them. WriteHeaviestValues
 * instead opens a generated application as a TDocument, fills its values in the window's order and
 * saves it.
 */
#include "bench/common/HostileFiles.h"

#include "bench/common/LargeApplication.h"

#include "document/Errors.h"
#include "document/XmlFields.h"
#include "document/XmlIterator.h"
#include "document/XmlPrecheck.h"
#include "document/document.h"
#include "document/stringResources.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

namespace {

const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// The start of the document element with its two checksum inputs, shared by the three files
// written from scratch.
const QByteArray kBody = "<wniosek>\n  <input id=\"crc\" value=\"0093BD64\"/>\n  <input id=\"printout_crc\" value=\"\"/>\n";

// Collects added bytes and writes them once 1 MiB has gathered. The destructor writes the rest, so
// the file is complete only once the Writer goes out of scope.
class Writer
{
public:
    explicit Writer(const QString &fileName) : m_file(fileName)
    {
        // Truncate, so that a longer file left at that name cannot keep its tail after the new
        // end.
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Exception(QStringLiteral("HostileFiles >> cannot write \"%1\"").arg(fileName));
    }
    ~Writer() { flush(); }

    void add(const QByteArray &bytes)
    {
        m_buffer += bytes;
        // Counts buffered bytes too, so callers fitting a file under a limit see its final size
        // before any flush.
        m_written += bytes.size();
        if (m_buffer.size() >= 1024 * 1024)
            flush();
    }
    qint64 written() const { return m_written; }

private:
    void flush()
    {
        m_file.write(m_buffer);
        m_buffer.clear();
    }

    QFile m_file;
    QByteArray m_buffer;
    qint64 m_written = 0;
};

} // namespace

void WriteEntityBomb(const QString &fileName)
{
    Writer out(fileName);
    out.add(kHead + "<!DOCTYPE wniosek [\n<!ENTITY big \"" + QByteArray(100 * 1024, 'x') + "\">\n]>\n" + kBody);
    // 4000 references to one 100 KiB entity: 4000 × 102 400 = 409 600 000 bytes once expanded,
    // from a file of little more than 100 KB.
    for (int i = 0; i < 4000; ++i)
        out.add("  <input crc=\"text\" value=\"&big;\"/>\n");
    out.add("</wniosek>\n");
}

void WriteManyAttributes(const QString &fileName)
{
    Writer out(fileName);
    out.add(kHead + kBody + "  <span");
    for (int i = 0; i < 40000; ++i)
        out.add(" a" + QByteArray::number(i) + "=\"\"");
    out.add("/>\n</wniosek>\n");
}

void WriteLargestAllowed(const QString &fileName)
{
    Writer out(fileName);
    out.add(kHead + kBody);
    const QByteArray close = "</wniosek>\n";
    const QByteArray tags = QByteArray("<a/>").repeated(1024);
    // Adds blocks of 1024 "<a/>" (4096 bytes) while a block and the closing tag still fit, so
    // afterwards written() + close.size() never exceeds the limit.
    while (out.written() + tags.size() + close.size() <= xml::kMaxDocumentBytes)
        out.add(tags);
    out.add(close);
    // Pads after the closing tag with newlines, whitespace that XML allows after the document
    // element, so the file ends at exactly xml::kMaxDocumentBytes. The loop above keeps this count
    // from going negative.
    out.add(QByteArray(xml::kMaxDocumentBytes - out.written(), '\n'));
}

namespace {

QByteArray readFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("HostileFiles >> cannot read \"%1\"").arg(fileName));
    return file.readAll();
}

// A text as long as a value may be, as the file stores it.
QString longestValue()
{
    const QString words = QStringLiteral("Zażółć gęślą jaźń – opis zadania. ");
    // kMaxValueLength / size + 1 copies always run past kMaxValueLength, and left() cuts them to
    // exactly that many UTF-16 units. The Polish letters take two UTF-8 bytes each.
    return words.repeated(kMaxValueLength / words.size() + 1).left(kMaxValueLength);
}

// A small application, whose text goes before the load of a heavy file and
// ends in its closing tag ("</wniosek>" at end).
struct SmallApplication
{
    QByteArray text;
    // Offset of the closing tag: text.left(end) is the head that the load follows, and
    // text.mid(end) closes the document.
    qsizetype end = 0;
    // Its tags and attributes, and its attributes, as the look before
    // parsing counts them.
    qint64 parts = 0;
    qint64 attributes = 0;
};

// Writes the small application beside fileName, keeps its bytes and removes it before the caller
// opens its own Writer on fileName. Throws when no closing tag is found.
SmallApplication smallApplication(const QString &fileName)
{
    const QString small = fileName + QStringLiteral(".small");
    WriteLargeApplication(small, 1);
    SmallApplication application;
    application.text = readFile(small);
    QFile::remove(small);
    // The last occurrence, because only whitespace may follow the document element's closing tag.
    application.end = application.text.lastIndexOf("</wniosek>");
    if (application.end < 0)
        throw Exception(QStringLiteral("HostileFiles >> no document element"));
    // Counted the way the look before parsing counts them, so that the limits below are in the
    // same units.
    const xml::Precheck counted = xml::precheckWrittenText(application.text);
    application.parts = counted.tagsAndAttributes;
    application.attributes = counted.attributes;
    return application;
}

} // namespace

void WriteHeaviestAccepted(const QString &fileName, int attributesPerTag)
{
    const SmallApplication small = smallApplication(fileName);
    const QByteArray &application = small.text;
    const qsizetype end = small.end;
    const qint64 parts = small.parts;
    const qint64 attributes = small.attributes;

    Writer out(fileName);
    out.add(application.left(end));
    // Tags of that many attributes, leaving the two tags of every piece of
    // text that can follow, as long as a value's text may be (Base64 of the
    // longest value).
    const QByteArray piece = "<t>" + QByteArray(kMaxValueLength / 3 * 4, 'x') + "</t>";
    // More pieces than could ever fit in the largest file, plus one. Two parts are reserved for
    // each piece, so the tags below never eat the count the pieces need.
    const qint64 pieces = xml::kMaxDocumentBytes / piece.size() + 1;
    QByteArray tag = "<a";
    for (int i = 0; i < attributesPerTag; ++i)
        tag += " a" + QByteArray::number(i) + "=\"\"";
    tag += "/>";
    // Each tag costs one part for itself and one for each attribute. For example, with 9000 parts
    // left after the reservations and the margin of 10, 8 attributes per tag give 9000 / 9 = 1000
    // tags.
    qint64 tags = (xml::kMaxTagsAndAttributes - parts - 2 * pieces - 10) / (attributesPerTag + 1);
    // With attributes, the attribute limit may be the tighter one, and the smaller count wins.
    // With none, only the tag limit applies.
    if (attributesPerTag > 0)
        tags = std::min<qint64>(tags, (xml::kMaxAttributes - attributes - 10) / attributesPerTag);
    const QByteArray rest = application.mid(end);
    // Stops early once the bytes run out, always keeping room for the closing rest.
    for (qint64 i = 0; i < tags && out.written() + tag.size() + rest.size() <= xml::kMaxDocumentBytes; ++i)
        out.add(tag);
    // Each piece holds as many bytes as the Base64 text of the longest value: kMaxValueLength / 3
    // * 4.
    while (out.written() + piece.size() + rest.size() <= xml::kMaxDocumentBytes)
        out.add(piece);
    out.add(rest);
}

void WriteManyNames(const QString &fileName, NameShape shape, int count, bool different)
{
    const SmallApplication small = smallApplication(fileName);
    Writer out(fileName);
    out.add(small.text.left(small.end));
    char name[16];
    for (int i = 0; i < count; ++i) {
        // Seven digits in either case, so a file with all names the same has the same size and
        // count as one with all names different. For example, i = 42 gives "<t0000042/>" against
        // "<t0000000/>".
        std::snprintf(name, sizeof name, "%07d", different ? i : 0);
        switch (shape) {
        case NameShape::TagNames:
            out.add(QByteArray("<t") + name + "/>");
            break;
        case NameShape::AttributeNames:
            out.add(QByteArray("<t a") + name + "=\"\"/>");
            break;
        case NameShape::TagAndAttributeNames:
            out.add(QByteArray("<t") + name + " a" + name + "=\"\"/>");
            break;
        }
    }
    out.add(small.text.mid(small.end));
}

void WriteTagsWithTextBetween(const QString &fileName)
{
    const SmallApplication small = smallApplication(fileName);
    const QByteArray rest = small.text.mid(small.end);
    // The most parts the limit leaves after the small application, less a margin of 10; each
    // "<a/>" is one part.
    const qint64 tags = xml::kMaxTagsAndAttributes - small.parts - 10;
    const qint64 room = xml::kMaxDocumentBytes - small.end - rest.size();
    const QByteArray tag = "<a/>";
    // Spreads the free bytes evenly over the tags. For example, a room of 1000 bytes over 100 tags
    // gives units of "<a/>" plus 6 x's. The division's remainder stays unused.
    const QByteArray unit = tag + QByteArray(room / tags - tag.size(), 'x');
    Writer out(fileName);
    out.add(small.text.left(small.end));
    for (qint64 i = 0; i < tags; ++i)
        out.add(unit);
    out.add(rest);
}

void WritePlainOfSize(const QString &fileName, qint64 bytes)
{
    const SmallApplication small = smallApplication(fileName);
    const QByteArray rest = small.text.mid(small.end);
    const QByteArray piece = "<t>" + QByteArray(kMaxValueLength, 'x') + "</t>";
    Writer out(fileName);
    out.add(small.text.left(small.end));
    while (out.written() + piece.size() + rest.size() <= bytes)
        out.add(piece);
    const qint64 left = bytes - out.written() - rest.size();
    // "<t></t>" is 7 bytes, so left - 7 x's make the file exactly `bytes` long. With fewer than 7
    // bytes left, the file ends up to 6 bytes short.
    if (left >= 7)
        out.add("<t>" + QByteArray(left - 7, 'x') + "</t>");
    out.add(rest);
}

void WriteHeaviestValues(const QString &fileName, const ApplicationShape &shape)
{
    const QString plain = fileName + QStringLiteral(".plain");
    WriteApplication(plain, shape);
    NullDocumentView view;
    SilentMessages messages;
    // The generated file is only a starting point: it is opened with a null view and silent
    // messages, then removed, and the document in memory is what gets filled and saved.
    const auto document = TDocument::Open(view, messages, plain);
    QFile::remove(plain);
    xml::Document &x = document->Xml();

    // The values in the order of filling: what the window shows first, then
    // task after task.
    // A table's cells are left as the shape filled them: the window keeps a
    // cell's text as it is, so a cell holds a text of the longest length,
    // never that text in Base64.
    const auto inCell = [](const xml::Node &element) {
        // Walks up through the element ancestors and stops at the document node, whose type is not
        // an element.
        for (_xmlNode *n = element.raw(); n && n->type == XML_ELEMENT_NODE; n = n->parent)
            if (IsTableCell(n))
                return true;
        return false;
    };
    const auto isValue = [&inCell](const xml::Node &element) {
        if (inCell(element))
            return false;
        const QString kind = element.attribute(sr::Crc);
        const QString id = element.attribute(sr::Id);
        return !kind.isEmpty() && kind != QLatin1String("checkbox") && !NodeHasClass(element, sr::TEMPL_Radio)
               && id != sr::Zadania_Count && id != QLatin1String("RodzajProjektu");
    };
    // Each task's parts are kept in task order, and their raw nodes are noted so that the pass
    // over the top level skips them.
    std::vector<std::vector<xml::Node>> taskParts;
    std::set<_xmlNode *> inTasks;
    for (int job = 0; job < document->JobCount(); ++job) {
        taskParts.push_back(document->JobParts(job));
        for (const xml::Node &part : taskParts.back())
            inTasks.insert(part.raw());
    }
    std::vector<xml::Node> order;
    const auto collect = [&](const xml::Node &root) {
        if (isValue(root))
            order.push_back(root);
        for (TXmlterator it(root, imAttribute, sr::Crc); !it.Eof(); it.Next())
            if (isValue(it.Current()))
                order.push_back(it.Current());
    };
    for (xml::Node child = x.documentElement().firstChildElement(); child; child = child.nextSiblingElement()) {
        // The container of chapters and every task part are left to the task pass below.
        // Everything else is filled first, in document order.
        if (child.attribute(sr::Id) == sr::ChaptersB_Container || inTasks.count(child.raw()))
            continue;
        collect(child);
    }
    for (const std::vector<xml::Node> &parts : taskParts)
        for (const xml::Node &part : parts)
            collect(part);

    // Each value filled adds its stored text to the file.
    const QString value = longestValue();
    qint64 size = x.toBytes().size();
    for (const xml::Node &element : order) {
        // The old value's stored size is estimated as its UTF-8 length × 4 / 3; for example, 30
        // bytes count as 40. A margin of 64 KiB is kept below the limit.
        const qint64 before = GetNodeValue(element).toUtf8().size() * 4 / 3;
        if (size + kMaxStoredValueLength - before + 64 * 1024 > xml::kMaxDocumentBytes)
            break;
        SetNodeValue(element, value);
        size += kMaxStoredValueLength - before;
    }
    // Throws when the document cannot be saved.
    if (!document->SaveAs(fileName))
        throw Exception(QStringLiteral("WriteHeaviestValues() >> not saved"));
}
