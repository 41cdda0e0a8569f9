/*
 * Loads XML into xml::Document, finds elements by id, and reads and writes field values, which are
 * kept as Base64 of code page 1250 bytes, either in an input's value attribute or in an element's
 * text marked by an encoding attribute. GetNodeValue and SetNodeValue follow the same order of
 * cases (input, textarea, lone child), so a value written by one is read back by the other.
 * OverlongTextFinder is fed enter and leave calls for each node of a walk. It keeps a stack of
 * open textarea and table-cell frames that sum their texts, and records the first element whose
 * text exceeds the stored limits. CopyNode rebuilds a node kind by kind inside another document.
 */
#include "document/XmlFields.h"
#include "document/XmlIterator.h"

#include "document/Cp1250.h"
#include "document/Errors.h"
#include "document/Formats.h"
#include "document/LineBreaks.h"
#include "document/XmlPrecheck.h"
#include "document/base64.h"
#include "document/stringResources.h"

#include <QFile>

#include <algorithm>

#include <libxml/tree.h>

#include <cstring>
#include <vector>

namespace {

// Only reinterprets the pointer for libxml2's unsigned character API; nothing is copied.
const xmlChar *X(const char *s)
{
    return reinterpret_cast<const xmlChar *>(s);
}

bool isTextLike(xmlNodePtr n)
{
    // A null node counts as not text-like, so callers may pass a possibly absent first child.
    return n && (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE);
}

// Compares an attribute's value with a UTF-8 text without allocating.
bool attributeEquals(xmlNodePtr element, const char *attr, const QByteArray &value)
{
    // The first attribute with the name decides the result. No children means an empty value, and
    // a lone text is compared in place. Any other list, such as one with entity references, is
    // joined into a temporary string and then freed. A missing attribute gives false even when the
    // wanted value is empty.
    for (xmlAttrPtr a = element->properties; a; a = a->next) {
        if (std::strcmp(reinterpret_cast<const char *>(a->name), attr) != 0)
            continue;
        xmlNodePtr c = a->children;
        if (!c)
            return value.isEmpty();
        if (!c->next && c->type == XML_TEXT_NODE)
            return std::strcmp(reinterpret_cast<const char *>(c->content), value.constData()) == 0;
        xmlChar *v = xmlNodeListGetString(element->doc, c, 1);
        const bool eq = std::strcmp(reinterpret_cast<const char *>(v ? v : X("")), value.constData()) == 0;
        xmlFree(v);
        return eq;
    }
    return false;
}

// Only descendants are searched, never node itself, so GetNodeById tests the root separately.
xmlNodePtr findById(xmlNodePtr node, const QByteArray &id)
{
    // Pre-order walk with an explicit path, so that deep trees cannot exhaust
    // the call stack.
    xmlNodePtr cur = node->children;
    while (cur) {
        if (cur->type == XML_ELEMENT_NODE && attributeEquals(cur, "id", id))
            return cur;
        // Descends only into elements; the children of entity references are not searched.
        if (cur->type == XML_ELEMENT_NODE && cur->children) {
            cur = cur->children;
            continue;
        }
        // Climbs until an ancestor has a next sibling. Reaching node ends the search, so node's
        // own siblings are never visited.
        while (cur && !cur->next) {
            cur = cur->parent;
            if (cur == node)
                return nullptr;
        }
        if (cur)
            cur = cur->next;
    }
    return nullptr;
}

QString attr(xmlNodePtr n, const char *name)
{
    // A missing attribute gives a null QString, which callers can tell apart from an empty one.
    xmlChar *v = xmlGetProp(n, X(name));
    QString out = v ? QString::fromUtf8(reinterpret_cast<const char *>(v)) : QString();
    xmlFree(v);
    return out;
}

bool flagIsBase64(xmlNodePtr n, const char *flag)
{
    // Built once on first use; the flag attribute must equal this marker word exactly.
    static const QByteArray base64 = sr::Base64.toUtf8();
    return attributeEquals(n, flag, base64);
}

QString contentOf(xmlNodePtr n)
{
    // Joins every text under the node, nested elements included.
    xmlChar *v = xmlNodeGetContent(n);
    QString out = v ? QString::fromUtf8(reinterpret_cast<const char *>(v)) : QString();
    xmlFree(v);
    return out;
}

QString maybeDecode(const QString &text, bool flagged)
{
    return flagged ? DecodeValue(text) : text;
}

void setInputValue(xmlNodePtr input, const QByteArray &stored)
{
    // Both attributes are set on every write, so reading the input back always goes through
    // DecodeValue.
    xmlSetProp(input, X("value"), X(stored.constData()));
    xmlSetProp(input, X("value_encoding"), X("base64"));
}

void setTextNode(xmlNodePtr textNode, const QByteArray &stored)
{
    // Passes the length explicitly; the Base64 bytes are plain ASCII.
    xmlNodeSetContentLen(textNode, X(stored.constData()), stored.size());
}

// The field an element belongs to, for messages: its id, or the id of the
// nearest element above it that has one, followed by its own name.
QString fieldName(xmlNodePtr n)
{
    // Climbs through elements only. For a span with no id under an element with id "a", the result
    // is "a / span".
    for (xmlNodePtr e = n; e && e->type == XML_ELEMENT_NODE; e = e->parent) {
        if (xmlHasProp(e, X("id"))) {
            const QString id = attr(e, "id");
            return e == n ? id : id + QStringLiteral(" / ") + QString::fromUtf8(reinterpret_cast<const char *>(n->name));
        }
    }
    return n && n->name ? QString::fromUtf8(reinterpret_cast<const char *>(n->name)) : QString();
}

} // namespace

void RefuseUnencodable(const QString &value, const QString &where)
{
    // Always throws; the message quotes the characters the code page lacks.
    QString refused;
    Cp1250::removeUnencodable(value, &refused);
    throw Exception(QStringLiteral("%1 holds characters that code page 1250 cannot store: \"%2\"").arg(where, refused));
}

QString EncodeValue(const QString &value)
{
    // The lambda names the value for whatever message Cp1250BytesOfValue gives about it.
    return QString::fromLatin1(EncodeBase64(Cp1250BytesOfValue(value, [] { return QStringLiteral("EncodeValue() >> the value"); })));
}

QString DecodeValue(const QString &stored)
{
    // Latin-1 suffices because Base64 text is ASCII; the inverse of EncodeValue.
    return Cp1250::toUnicode(DecodeBase64(stored.toLatin1()));
}

xml::Document LoadXmlFromStream(std::unique_ptr<QIODevice> stream)
{
    if (!stream)
        throw EXmlError(QStringLiteral("Brak danych XML do odczytu."));
    if (!stream->isOpen() && !stream->open(QIODevice::ReadOnly))
        throw EXmlError(QStringLiteral("Nie można odczytać danych XML: %1").arg(stream->errorString()));
    // A file too large for any document is refused before it is read.
    if (!stream->isSequential()) {
        const xml::Precheck size = xml::precheckSize(stream->size());
        if (size.refused())
            throw EXmlError(size.message);
        // Reading then starts at the beginning, even for a stream the caller had already moved
        // through.
        stream->seek(0);
    }
    // A sequential stream has no known size, so at most one byte beyond the limit is read; parse's
    // look before parsing can then see the text is too large without reading it all.
    const QByteArray bytes = stream->isSequential() ? stream->read(xml::kMaxDocumentBytes + 1) : stream->readAll();
    // The device is closed and freed before parsing, so the file is not held open meanwhile.
    stream.reset();
    return xml::Document::parse(bytes);
}

xml::Document LoadXmlFromFile(const QString &path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        throw EXmlError(QStringLiteral("Nie można otworzyć pliku \"%1\".").arg(path));
    return LoadXmlFromStream(std::move(file));
}

xml::Node GetNodeById(const xml::Document &document, const QString &id)
{
    xml::Node root = document.documentElement();
    if (!root)
        return xml::Node();
    if (attributeEquals(root.raw(), "id", id.toUtf8()))
        return root;
    return FindNodeById(root, id);
}

xml::Node FindNodeById(xml::Node node, const QString &id)
{
    if (!node)
        return xml::Node();
    return xml::Node(findById(node.raw(), id.toUtf8()));
}

xml::Node FieldElementOf(xml::Node element)
{
    // Stops at the nearest element with an id, or at the root element, whose parent is the
    // document rather than an element.
    while (element.parent().isElement() && !element.hasAttribute(sr::Id))
        element = element.parent();
    return element;
}

xml::Node FindChildById(xml::Node node, const QString &id)
{
    if (!node)
        return xml::Node();
    const QByteArray wanted = id.toUtf8();
    // Direct element children only; deeper elements are not searched.
    for (xml::Node child = node.firstChildElement(); child; child = child.nextSiblingElement())
        if (attributeEquals(child.raw(), "id", wanted))
            return child;
    return xml::Node();
}

namespace {

// A text longer than a stored value may be: more characters (of UTF-8;
// counted only when the bytes are more), or as many as the longest stored
// value has but holding, as Base64, more than the longest value.
bool overlong(const xmlChar *text)
{
    if (!text)
        return false;
    const auto bytes = static_cast<qsizetype>(std::strlen(reinterpret_cast<const char *>(text)));
    // Texts shorter than the stored limit can never be too long.
    if (bytes < kMaxStoredValueLength)
        return false;
    // At exactly the limit, the decoded Base64 size is checked. For example, 8 bytes ending in
    // "==" decode to 8/4*3-2 = 4 bytes.
    if (bytes == kMaxStoredValueLength) {
        const int padding = (text[bytes - 1] == '=') + (text[bytes - 2] == '=');
        return bytes / 4 * 3 - padding > kMaxValueLength;
    }
    qsizetype characters = 0;
    // Counts UTF-8 lead bytes, skipping 10xxxxxx continuation bytes, so each character counts
    // once. It stops as soon as the count passes the limit.
    for (const xmlChar *p = text; *p; ++p)
        if ((*p & 0xC0) != 0x80 && ++characters > kMaxStoredValueLength)
            return true;
    return false;
}

bool holdsOverlongText(xmlNodePtr element)
{
    // Each piece is tested on its own: every attribute's text pieces, then the element's direct
    // text and CDATA children.
    for (xmlAttrPtr a = element->properties; a; a = a->next)
        for (xmlNodePtr c = a->children; c; c = c->next)
            if (overlong(c->content))
                return true;
    for (xmlNodePtr c = element->children; c; c = c->next)
        if (isTextLike(c) && overlong(c->content))
            return true;
    return false;
}

// Whether a memo's value is longer, as the window holds and saves it (every
// line break as CR LF, two characters), than a field takes. A file may hold
// lone line feeds, which the program never writes; only a value that could
// be so long is read.
bool memoOverlong(xmlNodePtr element, qsizetype characters)
{
    // If a value of up to half the limit had every character doubled as a line break, it would
    // still fit. Only longer values are decoded and measured.
    if (characters <= kMaxValueLength / 2)
        return false;
    return StoredLength(GetNodeValue(xml::Node(element))) > kMaxValueLength;
}

// The length of a grid cell's value as the grid reads it (every text inside
// the cell joined, then decoded when flagged) and as a save stores it again:
// whole, one character of the code page for each.
qsizetype cellValueLength(xmlNodePtr cell)
{
    const QString stored = contentOf(cell);
    return flagIsBase64(cell, "encoding") ? DecodeValue(stored).size() : stored.size();
}

} // namespace

QString ValueTooLongText()
{
    // The number is formatted with no decimals.
    return QStringLiteral("Pole przyjmuje najwyżej %1 znaków (koniec wiersza liczy się jako dwa znaki). Tekstu ponad "
                          "tę długość nie wstawiono.")
        .arg(FormatNumber(kMaxValueLength, 0));
}

bool OverlongTextFinder::enter(_xmlNode *cur)
{
    // After a find, every later call returns true at once.
    if (m_found)
        return true;
    if (cur->type == XML_ELEMENT_NODE) {
        // A memo's span reads its one text.
        if (holdsOverlongText(cur)
            || (IsElementNamed(cur, "span") && isTextLike(cur->children) && !cur->children->next
                && cur->children->content
                && memoOverlong(cur, static_cast<qsizetype>(
                                         std::strlen(reinterpret_cast<const char *>(cur->children->content)))))) {
            m_found = cur;
            return true;
        }
        // These elements are read with all their inner text joined, so a frame is opened to count
        // it until leave.
        if (IsElementNamed(cur, "textarea") || IsTableCell(cur))
            m_joined.push_back({cur, 0, 0, false});
    } else if (isTextLike(cur) && !m_joined.empty() && cur->content) {
        // Counts go into the innermost frame only; leave adds them to the outer frames.
        Open &open = m_joined.back();
        for (const xmlChar *p = cur->content; *p; ++p) {
            if ((*p & 0xC0) == 0x80)
                continue;
            ++open.characters;
            if (open.stopped)
                continue;
            // Base64 symbols are counted up to the first "="; padding and anything after it are
            // ignored, as are spaces and line breaks.
            if (*p == '=')
                open.stopped = true;
            else if (*p != ' ' && *p != '\r' && *p != '\n')
                open.symbols += *p >= 0xF0 ? 2 : 1; // as UTF-16 units, each read as one symbol
        }
    }
    return false;
}

bool OverlongTextFinder::leave(_xmlNode *element)
{
    if (m_found)
        return true;
    // Only the element that opened the innermost frame closes it; leaving any other element
    // changes nothing.
    if (m_joined.empty() || m_joined.back().element != element)
        return false;
    const Open done = m_joined.back();
    m_joined.pop_back();
    // The inner totals fold into the outer frame. Symbols are added only while the outer frame has
    // not met "=", and the inner frame's stop then carries over.
    if (!m_joined.empty()) {
        Open &outer = m_joined.back();
        outer.characters += done.characters;
        if (!outer.stopped) {
            outer.symbols += done.symbols;
            outer.stopped = done.stopped;
        }
    }
    bool overlong = false;
    // Joined text beyond the stored limit is too long whatever its encoding.
    if (done.characters > kMaxStoredValueLength) {
        overlong = true;
    } else if (IsElementNamed(element, "textarea")) {
        overlong = memoOverlong(element, done.characters);
    } else if (IsTableCell(element) && done.characters > kMaxValueLength) {
        // Unpadded Base64 gives 3 bytes per 4 symbols, and r-1 bytes for a remainder of r. For
        // example, 10 symbols give 2*3+1 = 7. Cells no longer than kMaxValueLength never reach
        // this test.
        const qsizetype decoded = done.symbols / 4 * 3 + std::max(0, int(done.symbols % 4) - 1);
        overlong = (flagIsBase64(element, "encoding") ? decoded : done.characters) > kMaxValueLength;
    }
    if (overlong)
        m_found = element;
    return overlong;
}

qsizetype ValueLengthAsRead(xml::Node element)
{
    xmlNodePtr n = element.raw();
    // Anything but an element has length 0.
    if (!n || n->type != XML_ELEMENT_NODE)
        return 0;
    if (IsTableCell(n))
        return cellValueLength(n);
    return StoredLength(GetNodeValue(element));
}

bool NodeHasClass(xml::Node node, const QString &word)
{
    if (!node.isElement() || !node.hasAttribute(sr::Class))
        return false;
    // Split on single spaces. Words are compared without regard to case; the empty words left by
    // double spaces match only an empty word.
    const QStringList words = node.attribute(sr::Class).split(QLatin1Char(' '));
    for (const QString &w : words)
        if (w.compare(word, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool IsValueNode(xml::Node node)
{
    xmlNodePtr n = node.raw();
    // Follows a chain of single-child elements down to an input with a value or a lone text. For
    // example, <td><span>x</span></td> gives true, while <td><b/>x</td> gives false.
    while (n && n->type == XML_ELEMENT_NODE) {
        if (IsElementNamed(n, "input") && xmlHasProp(n, X("value")))
            return true;
        xmlNodePtr c = n->children;
        if (!c || c->next)
            return false;
        if (isTextLike(c))
            return true;
        n = c;
    }
    return false;
}

QString GetNodeValue(xml::Node node)
{
    xmlNodePtr n = node.raw();
    if (!n || n->type != XML_ELEMENT_NODE)
        return QString();
    if (IsElementNamed(n, "input")) {
        // An input without a value attribute gives a null string rather than an empty one.
        if (!xmlHasProp(n, X("value")))
            return QString();
        return maybeDecode(attr(n, "value"), flagIsBase64(n, "value_encoding"));
    }
    if (IsElementNamed(n, "textarea"))
        return maybeDecode(contentOf(n), flagIsBase64(n, "encoding"));
    xmlNodePtr c = n->children;
    // As in IsValueNode, only a lone child can carry the value.
    if (!c || c->next)
        return QString();
    if (isTextLike(c))
        return maybeDecode(contentOf(n), flagIsBase64(n, "encoding"));
    if (IsValueNode(xml::Node(c)))
        return GetNodeValue(xml::Node(c));
    return QString();
}

void SetNodeValue(xml::Node node, const QString &value)
{
    xmlNodePtr n = node.raw();
    if (!n)
        return;
    // Encoding happens before the node is examined, so whatever Cp1250BytesOfValue does with a
    // value it cannot encode happens for every node kind.
    const QByteArray stored = EncodeBase64(Cp1250BytesOfValue(
        value, [n] { return QStringLiteral("SetNodeValue() >> the value of field \"%1\"").arg(fieldName(n)); }));
    // A text or CDATA node takes the Base64 directly; no encoding flag is set on its parent here.
    if (isTextLike(n)) {
        setTextNode(n, stored);
        return;
    }
    if (n->type != XML_ELEMENT_NODE)
        return;
    if (IsElementNamed(n, "input")) {
        setInputValue(n, stored);
        return;
    }
    if (IsElementNamed(n, "textarea")) {
        node.setText(QString::fromLatin1(stored));
        xmlSetProp(n, X("encoding"), X("base64"));
        return;
    }
    // An input among the direct children takes the value before any text does.
    for (xmlNodePtr c = n->children; c; c = c->next) {
        if (IsElementNamed(c, "input")) {
            setInputValue(c, stored);
            return;
        }
    }
    // An empty element gets one text node and the flag.
    if (!n->children) {
        node.setText(QString::fromLatin1(stored));
        xmlSetProp(n, X("encoding"), X("base64"));
        return;
    }
    // The first text-like child takes the value and the other children stay. An element with
    // children but neither text nor an input among them is left unchanged.
    for (xmlNodePtr c = n->children; c; c = c->next) {
        if (isTextLike(c)) {
            if (stored.isEmpty() && c->type == XML_TEXT_NODE) {
                // An empty text is written as nothing and read back as no
                // text at all: the tree holds it so, as the file will.
                xmlUnlinkNode(c);
                xmlFreeNode(c);
            } else {
                setTextNode(c, stored);
            }
            xmlSetProp(n, X("encoding"), X("base64"));
            return;
        }
    }
}

xml::Node CopyNode(xml::Document &target, const xml::Document &source, xml::Node sourceNode, bool deep)
{
    xml::Node copy;
    // Each kind is created anew in target through its own factory rather than imported.
    switch (sourceNode.type()) {
    case xml::NodeType::Element:
        copy = target.createElement(sourceNode.name());
        break;
    case xml::NodeType::Attribute: {
        // An attribute stands alone until it is added to an element.
        const QByteArray name = sourceNode.name().toUtf8();
        const QByteArray value = sourceNode.text().toUtf8();
        // The text node is linked by hand as the attribute's only child, so the attribute carries
        // its value without an owner element.
        xmlAttrPtr a = xmlNewDocProp(target.raw(), X(name.constData()), nullptr);
        xmlNodePtr t = xmlNewDocText(target.raw(), X(value.constData()));
        a->children = a->last = t;
        t->parent = reinterpret_cast<xmlNodePtr>(a);
        return xml::Node(reinterpret_cast<xmlNodePtr>(a));
    }
    case xml::NodeType::Text:
        copy = target.createTextNode(sourceNode.text());
        break;
    case xml::NodeType::CData:
        copy = target.createCDataSection(sourceNode.text());
        break;
    case xml::NodeType::EntityReference:
        copy = target.createEntityReference(sourceNode.name());
        break;
    case xml::NodeType::Comment:
        copy = target.createComment(sourceNode.text());
        break;
    default:
        // Entity declarations live only in a document type, which no walk of
        // the program reaches; they are refused like the other kinds.
        throw Exception(QStringLiteral("CopyNode() >> unsupported "));
    }
    // Run for every kind. Nodes other than elements report no attributes, so for them this loop
    // does nothing.
    const int attributes = sourceNode.attributeCount();
    for (int i = 0; i < attributes; ++i) {
        const xml::Node a = sourceNode.attributeAt(i);
        copy.setAttribute(a.name(), a.text());
    }
    if (deep) {
        // The recursion depth follows the depth of the source tree.
        for (xml::Node child = sourceNode.firstChild(); child; child = child.nextSibling())
            copy.appendChild(CopyNode(target, source, child, true));
    }
    return copy;
}
