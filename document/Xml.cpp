#include "document/Xml.h"

#include "document/Errors.h"
#include "document/XmlParseErrors.h"
#include "document/XmlPrecheck.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace xml {
namespace {

QByteArray utf8(const QString &s)
{
    return s.toUtf8();
}

const xmlChar *xc(const QByteArray &b)
{
    return reinterpret_cast<const xmlChar *>(b.constData());
}

QString fromXml(const xmlChar *s)
{
    return s ? QString::fromUtf8(reinterpret_cast<const char *>(s)) : QString();
}

// Takes a string that libxml2 allocated and frees it.
QString takeXml(xmlChar *s)
{
    QString out = fromXml(s);
    if (s)
        xmlFree(s);
    return out;
}

bool isAttribute(xmlNodePtr n)
{
    return n && n->type == XML_ATTRIBUTE_NODE;
}

// Entity references are leaves: libxml2 hangs the entity's declaration below
// them, which is no child in the document's sense.
bool isLeaf(xmlNodePtr n)
{
    return n->type == XML_ATTRIBUTE_NODE || n->type == XML_ENTITY_REF_NODE;
}

// Links cur as the last child of parent without libxml2's merging of
// adjacent text nodes, so the tree keeps exactly the nodes it was given.
void linkLast(xmlNodePtr parent, xmlNodePtr cur)
{
    cur->parent = parent;
    cur->next = nullptr;
    cur->prev = parent->last;
    if (parent->last)
        parent->last->next = cur;
    else
        parent->children = cur;
    parent->last = cur;
}

void linkBefore(xmlNodePtr reference, xmlNodePtr cur)
{
    xmlNodePtr parent = reference->parent;
    cur->parent = parent;
    cur->next = reference;
    cur->prev = reference->prev;
    if (reference->prev)
        reference->prev->next = cur;
    else if (parent)
        parent->children = cur;
    reference->prev = cur;
}

void adopt(xmlNodePtr target, xmlNodePtr cur)
{
    if (cur->parent || cur->prev || cur->next)
        xmlUnlinkNode(cur);
    if (cur->doc != target->doc)
        xmlSetTreeDoc(cur, target->doc);
}

// Keeps the parser's first fatal error: libxml2 goes on after it and reports
// what follows from it, so its last error often names the wrong cause.
void recordFirstFailure(void *userData, xmlErrorPtr error)
{
    const auto ctxt = static_cast<xmlParserCtxtPtr>(userData);
    auto *failure = static_cast<XmlParseFailure *>(ctxt->_private);
    if (!failure || failure->code != 0 || !error || error->level != XML_ERR_FATAL)
        return;
    failure->code = error->code;
    failure->line = error->line;
    failure->column = error->int2;
    failure->number = error->int1;
    failure->first = QString::fromUtf8(error->str1);
    failure->second = QString::fromUtf8(error->str2);
    failure->atEnd = ctxt->input && ctxt->input->cur >= ctxt->input->end;
    // libxml2 reads on after its first fatal error and reports each that
    // follows (half a second for every million), though only the first is
    // ever told: its loops end where the parser stands at the end, as
    // after its own failure to find memory; nothing it reads is freed.
    ctxt->instate = XML_PARSER_EOF;
    ctxt->disableSAX = 1;
}

// Hands a text in memory to the parser piece by piece.
struct TextReader
{
    const char *data;
    int size;
    int at = 0;

    static int read(void *context, char *buffer, int length)
    {
        auto *reader = static_cast<TextReader *>(context);
        const int count = std::min(length, reader->size - reader->at);
        std::memcpy(buffer, reader->data + reader->at, static_cast<size_t>(count));
        reader->at += count;
        return count;
    }
};

// Collects what libxml2 writes straight into one QByteArray: the text is
// never copied out of a buffer of libxml2's own.
int appendToBytes(void *context, const char *buffer, int length)
{
    static_cast<QByteArray *>(context)->append(buffer, length);
    return length;
}

// Once the document has its dictionary, texts are kept out of it: libxml2
// puts there every short text it begins a text node with, and a file of
// many different ones would parse as slowly as one of many names. The
// names still go there (the nodes take theirs from the document's
// dictionary); each text then costs an allocation of its own.
void startDocumentKeepingTextsOut(void *context)
{
    xmlSAX2StartDocument(context);
    static_cast<xmlParserCtxtPtr>(context)->dictNames = 0;
}

} // namespace

NodeType Node::type() const
{
    if (!m_node)
        return NodeType::Other;
    switch (m_node->type) {
    case XML_ELEMENT_NODE: return NodeType::Element;
    case XML_ATTRIBUTE_NODE: return NodeType::Attribute;
    case XML_TEXT_NODE: return NodeType::Text;
    case XML_CDATA_SECTION_NODE: return NodeType::CData;
    case XML_ENTITY_REF_NODE: return NodeType::EntityReference;
    case XML_ENTITY_NODE:
    case XML_ENTITY_DECL: return NodeType::Entity;
    case XML_PI_NODE: return NodeType::ProcessingInstruction;
    case XML_COMMENT_NODE: return NodeType::Comment;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return NodeType::Document;
    case XML_DOCUMENT_TYPE_NODE:
    case XML_DTD_NODE: return NodeType::DocumentType;
    case XML_DOCUMENT_FRAG_NODE: return NodeType::DocumentFragment;
    case XML_NOTATION_NODE: return NodeType::Notation;
    default: return NodeType::Other;
    }
}

bool Node::isElement() const
{
    return m_node && m_node->type == XML_ELEMENT_NODE;
}

bool Node::isText() const
{
    return m_node && (m_node->type == XML_TEXT_NODE || m_node->type == XML_CDATA_SECTION_NODE);
}

QString Node::name() const
{
    if (!m_node)
        return QString();
    switch (m_node->type) {
    case XML_TEXT_NODE: return QStringLiteral("#text");
    case XML_CDATA_SECTION_NODE: return QStringLiteral("#cdata-section");
    case XML_COMMENT_NODE: return QStringLiteral("#comment");
    case XML_DOCUMENT_NODE: return QStringLiteral("#document");
    default: return fromXml(m_node->name);
    }
}

bool Node::hasAttribute(const QString &name) const
{
    return isElement() && xmlHasProp(m_node, xc(utf8(name))) != nullptr;
}

QString Node::attribute(const QString &name) const
{
    if (!isElement())
        return QString();
    return takeXml(xmlGetProp(m_node, xc(utf8(name))));
}

void Node::setAttribute(const QString &name, const QString &value)
{
    if (isElement())
        xmlSetProp(m_node, xc(utf8(name)), xc(utf8(value)));
}

void Node::removeAttribute(const QString &name)
{
    if (!isElement())
        return;
    if (xmlAttrPtr a = xmlHasProp(m_node, xc(utf8(name))))
        xmlRemoveProp(a);
}

int Node::attributeCount() const
{
    int n = 0;
    if (isElement())
        for (xmlAttrPtr a = m_node->properties; a; a = a->next)
            ++n;
    return n;
}

Node Node::attributeAt(int index) const
{
    if (!isElement() || index < 0)
        return Node();
    xmlAttrPtr a = m_node->properties;
    for (; a && index > 0; a = a->next)
        --index;
    return Node(reinterpret_cast<xmlNodePtr>(a));
}

QString Node::text() const
{
    if (!m_node)
        return QString();
    return takeXml(xmlNodeGetContent(m_node));
}

void Node::setText(const QString &value)
{
    if (!m_node)
        return;
    const QByteArray v = utf8(value);
    switch (m_node->type) {
    case XML_ELEMENT_NODE:
        removeChildren();
        if (!v.isEmpty())
            linkLast(m_node, xmlNewDocTextLen(m_node->doc, xc(v), v.size()));
        break;
    case XML_ATTRIBUTE_NODE:
        if (m_node->parent)
            xmlSetProp(m_node->parent, m_node->name, xc(v));
        break;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        // For these node kinds libxml2 stores the content as given.
        xmlNodeSetContentLen(m_node, xc(v), v.size());
        break;
    default:
        break;
    }
}

Node Node::parent() const
{
    return Node(m_node ? m_node->parent : nullptr);
}

Node Node::firstChild() const
{
    return Node(m_node && !isLeaf(m_node) ? m_node->children : nullptr);
}

Node Node::lastChild() const
{
    return Node(m_node && !isLeaf(m_node) ? m_node->last : nullptr);
}

Node Node::nextSibling() const
{
    return Node(m_node ? m_node->next : nullptr);
}

Node Node::previousSibling() const
{
    return Node(m_node ? m_node->prev : nullptr);
}

bool Node::hasChildren() const
{
    return m_node && !isLeaf(m_node) && m_node->children;
}

int Node::childCount() const
{
    int n = 0;
    for (Node c = firstChild(); c; c = c.nextSibling())
        ++n;
    return n;
}

Node Node::childAt(int index) const
{
    if (index < 0)
        return Node();
    Node c = firstChild();
    for (; c && index > 0; c = c.nextSibling())
        --index;
    return c;
}

Node Node::firstChildElement(const QString &name) const
{
    for (Node c = firstChild(); c; c = c.nextSibling())
        if (c.isElement() && (name.isEmpty() || c.name() == name))
            return c;
    return Node();
}

Node Node::nextSiblingElement(const QString &name) const
{
    for (Node c = nextSibling(); c; c = c.nextSibling())
        if (c.isElement() && (name.isEmpty() || c.name() == name))
            return c;
    return Node();
}

Node Node::appendChild(Node child)
{
    if (!m_node || !child.m_node || child.m_node == m_node)
        return Node();
    if (isAttribute(child.m_node)) {
        if (!isElement())
            return Node();
        adopt(m_node, child.m_node);
        return Node(xmlAddChild(m_node, child.m_node));
    }
    adopt(m_node, child.m_node);
    linkLast(m_node, child.m_node);
    return child;
}

Node Node::insertBefore(Node child, Node reference)
{
    if (!reference)
        return appendChild(child);
    if (!m_node || !child.m_node || reference.m_node->parent != m_node || child.m_node == reference.m_node)
        return Node();
    adopt(m_node, child.m_node);
    linkBefore(reference.m_node, child.m_node);
    return child;
}

void Node::remove()
{
    if (!m_node)
        return;
    if (isAttribute(m_node)) {
        xmlRemoveProp(reinterpret_cast<xmlAttrPtr>(m_node));
    } else {
        xmlUnlinkNode(m_node);
        xmlFreeNode(m_node);
    }
    m_node = nullptr;
}

void Node::removeChildren()
{
    if (!m_node || isAttribute(m_node))
        return;
    xmlNodePtr c = m_node->children;
    while (c) {
        xmlNodePtr next = c->next;
        xmlUnlinkNode(c);
        xmlFreeNode(c);
        c = next;
    }
}

Document Node::ownerDocument() const
{
    return Document::borrow(m_node ? m_node->doc : nullptr);
}

QString Node::toXml() const
{
    if (!m_node)
        return QString();
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer)
        return QString();
    xmlNodeDump(buffer, m_node->doc, m_node, 0, 0);
    const QString out = QString::fromUtf8(reinterpret_cast<const char *>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return out;
}

// ---------------------------------------------------------------------------

Document::Document() : m_doc(xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0"))), m_owned(true) {}

Document Document::borrow(_xmlDoc *doc)
{
    return Document(doc, false);
}

Document::~Document()
{
    if (m_doc && m_owned)
        xmlFreeDoc(m_doc);
}

Document::Document(Document &&other) noexcept
    : m_doc(other.m_doc), m_owned(other.m_owned), m_textsKeptOut(other.m_textsKeptOut)
{
    other.m_doc = nullptr;
}

Document &Document::operator=(Document &&other) noexcept
{
    if (this != &other) {
        if (m_doc && m_owned)
            xmlFreeDoc(m_doc);
        m_doc = other.m_doc;
        m_owned = other.m_owned;
        m_textsKeptOut = other.m_textsKeptOut;
        other.m_doc = nullptr;
    }
    return *this;
}

Document Document::parse(const QByteArray &text)
{
    return parseText(text, true);
}

Document Document::parseOwnText(const QByteArray &text)
{
    return parseText(text, false);
}

void Document::reparse()
{
    if (!m_doc || !m_owned)
        throw Exception(QStringLiteral("xml::Document.reparse() >> no document of its own"));
    const QByteArray text = toBytes();
    xmlFreeDoc(m_doc);
    m_doc = nullptr;
    try {
        *this = parseText(text, false, m_textsKeptOut);
    } catch (const EXmlError &) {
        // Never expected of a text libxml2 wrote; the document must not be
        // lost for it: what can be read of the text stays, and the caller
        // (a save, a printout) stops with the error.
        const int options = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING
                            | XML_PARSE_IGNORE_ENC | XML_PARSE_HUGE | XML_PARSE_RECOVER;
        m_doc = xmlReadMemory(text.constData(), static_cast<int>(text.size()), nullptr, nullptr, options);
        m_owned = true;
        throw;
    }
}

Document Document::parseText(const QByteArray &text, bool fromOutside, bool keepTextsOut)
{
    if (fromOutside) {
        const Precheck check = precheckText(text);
        if (check.refused())
            throw EXmlError(check.message);
        keepTextsOut = check.manyShortTexts;
    }
    if (text.size() > INT_MAX)
        throw EXmlError(QStringLiteral("Dokument XML jest zbyt duży."));
    const char *data = text.constData();
    int size = static_cast<int>(text.size());
    if (size >= 3 && static_cast<unsigned char>(data[0]) == 0xEF && static_cast<unsigned char>(data[1]) == 0xBB
        && static_cast<unsigned char>(data[2]) == 0xBF) {
        data += 3;
        size -= 3;
    }
    if (size == 0)
        throw EXmlError(QStringLiteral("Dokument XML jest pusty."));

    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        throw EXmlError(QStringLiteral("Brak pamięci do odczytu dokumentu XML."));
    XmlParseFailure failure;
    ctxt->_private = &failure;
    ctxt->sax->serror = recordFirstFailure;
    if (keepTextsOut)
        ctxt->sax->startDocument = startDocumentKeepingTextsOut;
    // Every text is read as UTF-8 whatever it declares (the look before
    // parsing refuses the byte patterns from which libxml2 would guess
    // another encoding), so that look sees what the parser sees. Naming
    // UTF-8 here instead would make libxml2 2.9 refuse texts over 10 MB.
    // libxml2's own limits are off (XML_PARSE_HUGE): those of the look
    // before parsing hold for a text from outside, each told in Polish.
    // libxml2 would refuse, with a bare number or a wrong cause, a text, a
    // comment or a value over 10 MB, names beyond its dictionary's size,
    // and, depending on where its pieces of the text happen to end, a file
    // of long tags in a row that together pass 10 MB before it lets go of
    // what it has read; nesting, which it no longer bounds, the look does.
    const int options = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING
                        | XML_PARSE_IGNORE_ENC | XML_PARSE_HUGE;
    // The parser reads the text in pieces from where it lies: given the
    // text whole, libxml2 would first copy all of it.
    TextReader reader{data, size};
    xmlDocPtr doc = xmlCtxtReadIO(ctxt, &TextReader::read, nullptr, &reader, nullptr, nullptr, options);
    if (!doc || !xmlDocGetRootElement(doc)) {
        if (failure.code == 0) {
            if (const xmlError *err = xmlCtxtGetLastError(ctxt)) {
                failure.code = err->code;
                failure.line = err->line;
                failure.column = err->int2;
            }
        }
        if (doc)
            xmlFreeDoc(doc);
        xmlFreeParserCtxt(ctxt);
        throw EXmlError(XmlParseFailureMessage(failure));
    }
    xmlFreeParserCtxt(ctxt);
    // The program writes no document type; one read from a file (an outside
    // address at most, declarations are refused above) is never written back.
    if (xmlDtdPtr type = xmlGetIntSubset(doc)) {
        xmlUnlinkNode(reinterpret_cast<xmlNodePtr>(type));
        xmlFreeDtd(type);
    }
    Document document(doc, true);
    document.m_textsKeptOut = keepTextsOut;
    return document;
}

QByteArray Document::toBytes() const
{
    if (!m_doc)
        return QByteArray();
    QByteArray out;
    xmlSaveCtxtPtr save = xmlSaveToIO(&appendToBytes, nullptr, &out, "UTF-8", XML_SAVE_AS_XML);
    if (!save)
        throw Exception(QStringLiteral("xml::Document.toBytes() >> cannot write the document"));
    const long written = xmlSaveDoc(save, m_doc);
    if (xmlSaveClose(save) < 0 || written < 0)
        throw Exception(QStringLiteral("xml::Document.toBytes() >> cannot write the document"));
    return out;
}

Node Document::documentElement() const
{
    return Node(m_doc ? xmlDocGetRootElement(m_doc) : nullptr);
}

void Document::setDocumentElement(Node element)
{
    if (!m_doc || !element)
        return;
    adopt(reinterpret_cast<xmlNodePtr>(m_doc), element.raw());
    if (xmlNodePtr old = xmlDocSetRootElement(m_doc, element.raw()))
        xmlFreeNode(old);
}

Node Document::createElement(const QString &name)
{
    return Node(xmlNewDocNode(m_doc, nullptr, xc(utf8(name)), nullptr));
}

Node Document::createTextNode(const QString &text)
{
    const QByteArray v = utf8(text);
    return Node(xmlNewDocTextLen(m_doc, xc(v), v.size()));
}

Node Document::createCDataSection(const QString &text)
{
    const QByteArray v = utf8(text);
    return Node(xmlNewCDataBlock(m_doc, xc(v), v.size()));
}

Node Document::createComment(const QString &text)
{
    return Node(xmlNewDocComment(m_doc, xc(utf8(text))));
}

Node Document::createEntityReference(const QString &name)
{
    return Node(xmlNewReference(m_doc, xc(utf8(name))));
}

Node Document::importNode(Node node, bool deep)
{
    if (!m_doc || !node)
        return Node();
    return Node(xmlDocCopyNode(node.raw(), m_doc, deep ? 1 : 2));
}

} // namespace xml
