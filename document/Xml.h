#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

struct _xmlNode;
struct _xmlDoc;

// The one wrapper over libxml2 that every XML document of the program goes
// through: configuration, task list, template and application files.
namespace xml {

enum class NodeType {
    Element,
    Attribute,
    Text,
    CData,
    EntityReference,
    Entity,
    ProcessingInstruction,
    Comment,
    Document,
    DocumentType,
    DocumentFragment,
    Notation,
    Other,
};

class Document;

// A light handle on a node of a document; copying it copies the handle only.
// The node lives as long as its document (or until it is removed).
class Node
{
public:
    Node() = default;
    explicit Node(_xmlNode *node) : m_node(node) {}

    bool isNull() const { return m_node == nullptr; }
    explicit operator bool() const { return m_node != nullptr; }
    bool operator==(const Node &other) const { return m_node == other.m_node; }
    bool operator!=(const Node &other) const { return m_node != other.m_node; }
    _xmlNode *raw() const { return m_node; }

    NodeType type() const;
    bool isElement() const;
    bool isText() const; // text or CDATA
    QString name() const;

    // Attributes (elements only; other nodes have none).
    bool hasAttribute(const QString &name) const;
    QString attribute(const QString &name) const;
    void setAttribute(const QString &name, const QString &value);
    void removeAttribute(const QString &name);
    int attributeCount() const;
    Node attributeAt(int index) const; // an Attribute node

    // Text: of an element all its text content, of a text, CDATA, comment or
    // attribute node its value.
    QString text() const;
    // Of an element: replaces all children by one text node (no entity
    // parsing: "&" and "<" are stored as given). Of a text, CDATA, comment or
    // attribute node: sets its value.
    void setText(const QString &value);

    Node parent() const;
    Node firstChild() const;
    Node lastChild() const;
    Node nextSibling() const;
    Node previousSibling() const;
    bool hasChildren() const;
    int childCount() const;
    Node childAt(int index) const;
    Node firstChildElement(const QString &name = QString()) const;
    Node nextSiblingElement(const QString &name = QString()) const;

    // Tree changes. appendChild and insertBefore take a node of the same
    // document that is not attached anywhere, or move an attached one.
    Node appendChild(Node child);
    Node insertBefore(Node child, Node reference);
    // Detaches the node from its parent and frees it with all its children.
    void remove();
    // Frees every child of the node.
    void removeChildren();

    Document ownerDocument() const;

    // The node written out as XML text (UTF-8 serialisation, no indentation),
    // for messages that quote it.
    QString toXml() const;

private:
    _xmlNode *m_node = nullptr;
};

class Document
{
public:
    // An empty document (no root element).
    Document();
    // Wraps a document owned elsewhere (from ownerDocument()): not freed here.
    static Document borrow(_xmlDoc *doc);
    ~Document();
    Document(Document &&other) noexcept;
    Document &operator=(Document &&other) noexcept;
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    // Parses UTF-8 text (whatever encoding it declares). A UTF-8 byte-order
    // mark is skipped, no network access, no DTD loading, no entity
    // expansion, and white space between elements is dropped; a document
    // type is dropped from the tree. Throws EXmlError with a Polish message
    // on any fault: what the look before parsing refuses (XmlPrecheck.h), or
    // the parser's first error with its line and column.
    static Document parse(const QByteArray &text);
    // Parses a text that this program has just written from a document of
    // its own (the re-parse of the application after its values were copied
    // in). Nothing in it came from outside without passing parse() first, so
    // neither the look before parsing nor libxml2's own limits on sizes and
    // depths apply: whatever the user has built is read back whole.
    static Document parseOwnText(const QByteArray &text);

    // Reads the document back from its own text (parseOwnText), the tree
    // freed before its copy is built, so that no more than one tree is held
    // at a time. Throws EXmlError should libxml2 not read what it wrote;
    // the document then holds what could be read of the text.
    void reparse();

    // UTF-8, no indentation.
    QByteArray toBytes() const;

    bool isNull() const { return m_doc == nullptr; }
    _xmlDoc *raw() const { return m_doc; }

    Node documentElement() const;
    void setDocumentElement(Node element);

    Node createElement(const QString &name);
    Node createTextNode(const QString &text);
    Node createCDataSection(const QString &text);
    Node createComment(const QString &text);
    Node createEntityReference(const QString &name);

    // A copy of node (from any document) owned by this document, not attached.
    Node importNode(Node node, bool deep);

private:
    explicit Document(_xmlDoc *doc, bool owned) : m_doc(doc), m_owned(owned) {}
    static Document parseText(const QByteArray &text, bool fromOutside, bool keepTextsOut = false);
    _xmlDoc *m_doc = nullptr;
    bool m_owned = true;
    // Parsed with its texts kept out of libxml2's dictionary (a file of many
    // different short texts), and so read back by reparse().
    bool m_textsKeptOut = false;
};

} // namespace xml
