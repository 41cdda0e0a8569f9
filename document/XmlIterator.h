#pragma once

#include "document/Xml.h"

#include <QByteArray>
#include <QString>

#include <libxml/tree.h>

#include <vector>

enum TXmlteratorMode : unsigned char {
    imAll = 0,            // every node
    imElement = 1,        // elements
    imTagName = 2,        // elements named Value (case-sensitive)
    imAttribute = 3,      // elements with the attribute AttrName
    imAttributeValue = 4, // elements whose attribute AttrName equals Value
    imClass = 5,          // elements with Value among their class words
};

// Pre-order walk over the descendants of Root (Root itself is never visited)
// that stops at the nodes matching the mode. A new iterator already stands on
// the first match:
//
//     for (TXmlterator it(root, imTagName, {}, "item"); !it.Eof(); it.Next())
//         use(it.Current());
//
// Child lists are read live at every step: children removed from Current
// before Next are not walked, children added to it are. Callers that remove
// matched nodes collect them during the walk and remove them after it; the
// current node must not be freed before Next.
class TXmlterator
{
public:
    TXmlterator(xml::Node root, int mode, const QString &attrName = QString(), const QString &value = QString());

    void Next();
    xml::Node Current() const { return m_current; }
    bool Eof() const { return m_eof; }

private:
    struct Level
    {
        xml::Node node;
        xml::Node parent; // null for the level of Root
        int index = 0;
        bool done = false;
    };

    void step();
    bool matches(xml::Node node) const;

    xml::Node m_root;
    xml::Node m_current;
    int m_mode;
    QString m_attrName;
    QString m_value;
    QByteArray m_attrNameUtf8;
    QByteArray m_valueUtf8;
    bool m_eof = false;
    std::vector<Level> m_stack; // the top of the walk is the back
};

// The element after current in document order below root (root itself is
// never visited; pass root as current for the first), or null past the last.
// It reads the tree's links as they stand at each step: between two steps a
// caller may change the children of the element it was given last (they are
// walked as they are then), nothing else. For the walks over every element
// of a whole application, where TXmlterator's care for any node added or
// removed during the walk costs more than the walk's own work.
_xmlNode *NextElementBelow(_xmlNode *root, _xmlNode *current);

// Whether node is an element of that name (compared exactly, as the tree
// holds it): for the walks that read the tree's own links.
bool IsElementNamed(const _xmlNode *node, const char *name);
// Whether node is a table cell, a <td> or a <th>.
bool IsTableCell(const _xmlNode *node);

// Asks memory, ahead of use, for what a walk reads after the node: its next
// sibling and, of an element, its first child and its attributes. The nodes
// of a large tree lie far apart (between the texts they hold), so that a
// walk spends most of its time waiting for each one it reads; asked
// together, they arrive together.
void PrefetchNeighbours(_xmlNode *node);

// Whether an element has the attribute, as xml::Node::hasAttribute tells it,
// with its value (UTF-8) in value: where libxml2 holds the value as one
// text, as the parser and the program always do, value shows that text in
// place, valid while the attribute is unchanged.
bool FindAttribute(_xmlNode *element, const char *name, QByteArray &value);

// Every node of the tree from root (root included) in document order, on
// the tree's links as they stand and changing nothing: enter(node) as the
// walk reaches a node, leave(node) as it goes back up past it (right after
// enter for a node without children); either stops the walk by returning
// true. Only the children of elements are walked. For the checks that read
// the whole application and need to know where an element ends.
template<typename Enter, typename Leave>
void WalkTree(_xmlNode *root, Enter enter, Leave leave)
{
    for (xmlNodePtr cur = root; cur;) {
        PrefetchNeighbours(cur);
        if (enter(cur))
            return;
        if (cur->type == XML_ELEMENT_NODE && cur->children) {
            cur = cur->children;
            continue;
        }
        if (leave(cur))
            return;
        while (cur != root && !cur->next) {
            cur = cur->parent;
            if (leave(cur))
                return;
        }
        cur = cur != root ? cur->next : nullptr;
    }
}
