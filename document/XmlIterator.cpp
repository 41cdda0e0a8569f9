/*
 * Walks libxml2 trees two ways. TXmlterator keeps an explicit stack of Levels, each holding a
 * node, its parent, its position among its siblings and whether its children have been walked.
 * Next repeats step, which moves one node in pre-order, until matches accepts the node for the
 * mode. The free functions read the raw links directly with no stack: NextElementBelow walks the
 * elements and prefetches neighbours as it goes, and FindAttribute reads an attribute's text in
 * place where it can.
 */
#include "document/XmlIterator.h"

#include "document/XmlFields.h"

#include <libxml/tree.h>

#include <cstdint>
#include <cstring>

// The UTF-8 copies are made once, so matches can compare bytes directly against libxml2's names.
// Calling Next at the end means a new iterator already stands on the first match or at Eof.
TXmlterator::TXmlterator(xml::Node root, int mode, const QString &attrName, const QString &value)
    : m_root(root), m_current(root), m_mode(mode), m_attrName(attrName), m_value(value),
      m_attrNameUtf8(attrName.toUtf8()), m_valueUtf8(value.toUtf8())
{
    // A null root gives an empty walk: Eof is set at once and Current stays null.
    if (!root) {
        m_eof = true;
        return;
    }
    // The root's level has a null parent, so step ends the walk instead of moving to the root's
    // siblings. Because Next steps before it tests, the root itself is never yielded.
    m_stack.push_back(Level{root, xml::Node(), 0, false});
    Next();
}

void TXmlterator::Next()
{
    do {
        if (m_eof)
            return;
        step();
    } while (!m_eof && !matches(m_current));
}

void TXmlterator::step()
{
    for (;;) {
        if (m_eof)
            return;
        if (m_stack.empty()) {
            m_eof = true;
            return;
        }
        Level &top = m_stack.back();
        // A level's children are entered only once. When the child level is popped, this level is
        // marked done, so coming back to it moves on to its next sibling instead of descending
        // again.
        if (!top.done && top.node.hasChildren()) {
            const xml::Node first = top.node.firstChild();
            m_stack.push_back(Level{first, top.node, 0, false});
            m_current = first;
            return;
        }
        // Only the root's level has no parent.
        if (!top.parent) {
            m_eof = true;
            return;
        }
        ++top.index;
        // While the node is still where it was, its next sibling is the child
        // at the new index; otherwise look the position up in the live list.
        const xml::Node next = top.node.parent() == top.parent ? top.node.nextSibling()
                                                                 : top.parent.childAt(top.index);
        if (next) {
            top.node = next;
            top.done = false;
            m_current = next;
            return;
        }
        // All the siblings of this level are used up. Its parent is marked done so the next pass
        // of the loop advances past the parent rather than re-entering it.
        m_stack.pop_back();
        if (m_stack.empty()) {
            m_eof = true;
            return;
        }
        m_stack.back().done = true;
    }
}

bool TXmlterator::matches(xml::Node node) const
{
    xmlNodePtr n = node.raw();
    if (!n)
        return false;
    const bool element = n->type == XML_ELEMENT_NODE;
    switch (m_mode) {
    case imAll:
        return true;
    case imElement:
        return element;
    case imTagName:
        // The tag name is compared byte for byte, with case kept.
        return element && std::strcmp(reinterpret_cast<const char *>(n->name), m_valueUtf8.constData()) == 0;
    case imAttribute:
        return element && xmlHasProp(n, reinterpret_cast<const xmlChar *>(m_attrNameUtf8.constData()));
    case imAttributeValue: {
        if (!element)
            return false;
        xmlAttrPtr a = xmlHasProp(n, reinterpret_cast<const xmlChar *>(m_attrNameUtf8.constData()));
        if (!a)
            return false;
        // The content joins every child of the attribute. A null result is compared as an empty
        // text, so an empty attribute matches an empty Value.
        xmlChar *v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
        const bool eq = std::strcmp(reinterpret_cast<const char *>(v ? v : reinterpret_cast<const xmlChar *>("")),
                                    m_valueUtf8.constData())
            == 0;
        xmlFree(v);
        return eq;
    }
    case imClass:
        return element && NodeHasClass(node, m_value);
    default:
        return false;
    }
}

bool IsElementNamed(const _xmlNode *node, const char *name)
{
    return node && node->type == XML_ELEMENT_NODE
        && std::strcmp(reinterpret_cast<const char *>(node->name), name) == 0;
}

bool IsTableCell(const _xmlNode *node)
{
    return IsElementNamed(node, "td") || IsElementNamed(node, "th");
}

void PrefetchNeighbours(_xmlNode *node)
{
    // A prefetch only asks for memory and does not fault, so a null link needs no check.
    __builtin_prefetch(node->next);
    if (node->type != XML_ELEMENT_NODE)
        return;
    __builtin_prefetch(node->children);
    // The parser allocates an element's attributes and their texts one
    // after the other: the lines after the first one hold the rest. (Only
    // an address is asked for; nothing there is read, whatever lies there.)
    if (const auto attributes = reinterpret_cast<std::uintptr_t>(node->properties))
        for (std::uintptr_t line = 0; line < 16; ++line)
            __builtin_prefetch(reinterpret_cast<const void *>(attributes + 64 * line));
}

_xmlNode *NextElementBelow(_xmlNode *root, _xmlNode *current)
{
    // This walks children first. Otherwise it climbs to the nearest ancestor that has a next
    // sibling, and stops at root so that nothing beyond root is visited. Texts, comments and other
    // non-elements are passed over in the loop.
    xmlNodePtr cur = current;
    for (;;) {
        // Entity references are leaves, as for TXmlterator: what hangs below
        // them is their declaration, not part of the document.
        if (cur->children && cur->type != XML_ENTITY_REF_NODE && cur->type != XML_ATTRIBUTE_NODE) {
            cur = cur->children;
        } else {
            // For example, if current is the last child of root's last child, the loop climbs
            // twice, reaches root and returns null.
            while (cur != root && !cur->next)
                cur = cur->parent;
            if (cur == root)
                return nullptr;
            cur = cur->next;
        }
        PrefetchNeighbours(cur);
        if (cur->type == XML_ELEMENT_NODE)
            return cur;
    }
}

bool FindAttribute(_xmlNode *element, const char *name, QByteArray &value)
{
    if (!element || element->type != XML_ELEMENT_NODE)
        return false;
    for (xmlAttrPtr a = element->properties; a; a = a->next) {
        if (std::strcmp(reinterpret_cast<const char *>(a->name), name) != 0)
            continue;
        const xmlNodePtr c = a->children;
        // A value held as one text or CDATA child is shown in place with no copy (fromRawData).
        // Any other shape, such as several children, is joined by xmlGetProp into a fresh text,
        // which is copied and freed.
        if (c && !c->next && (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content) {
            value = QByteArray::fromRawData(reinterpret_cast<const char *>(c->content),
                                            qsizetype(std::strlen(reinterpret_cast<const char *>(c->content))));
        } else {
            xmlChar *text = xmlGetProp(element, a->name);
            // The attribute exists, so a null text still reports true, with an empty value.
            value = QByteArray(text ? reinterpret_cast<const char *>(text) : "");
            xmlFree(text);
        }
        return true;
    }
    // libxml2 would also offer a default declared by a document type; the
    // parser drops every document type, so only a tree that kept one asks it.
    if (element->doc && (element->doc->intSubset || element->doc->extSubset)) {
        // xmlHasProp is asked first so that a missing attribute gives false rather than an empty
        // value.
        if (!xmlHasProp(element, reinterpret_cast<const xmlChar *>(name)))
            return false;
        xmlChar *text = xmlGetProp(element, reinterpret_cast<const xmlChar *>(name));
        value = QByteArray(text ? reinterpret_cast<const char *>(text) : "");
        xmlFree(text);
        return true;
    }
    return false;
}
