#include "document/XmlIterator.h"

#include "document/XmlFields.h"

#include <libxml/tree.h>

#include <cstring>

TXmlterator::TXmlterator(xml::Node root, int mode, const QString &attrName, const QString &value)
    : m_root(root), m_current(root), m_mode(mode), m_attrName(attrName), m_value(value),
      m_attrNameUtf8(attrName.toUtf8()), m_valueUtf8(value.toUtf8())
{
    if (!root) {
        m_eof = true;
        return;
    }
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
        if (!top.done && top.node.hasChildren()) {
            const xml::Node first = top.node.firstChild();
            m_stack.push_back(Level{first, top.node, 0, false});
            m_current = first;
            return;
        }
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
        return element && std::strcmp(reinterpret_cast<const char *>(n->name), m_valueUtf8.constData()) == 0;
    case imAttribute:
        return element && xmlHasProp(n, reinterpret_cast<const xmlChar *>(m_attrNameUtf8.constData()));
    case imAttributeValue: {
        if (!element)
            return false;
        xmlAttrPtr a = xmlHasProp(n, reinterpret_cast<const xmlChar *>(m_attrNameUtf8.constData()));
        if (!a)
            return false;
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
