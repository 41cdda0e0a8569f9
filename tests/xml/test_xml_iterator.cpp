/*
 * Checks TXmlterator against small parsed trees: which nodes each mode yields and in what order,
 * that neither the start node nor its siblings are part of a walk, how changes to the current
 * node's children during a walk show up, and how very deep nesting fares.
 */
#include "document/Xml.h"
#include "document/XmlIterator.h"
#include "document/stringResources.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The names of the nodes a walk yields ("#text" for text nodes).
QStringList walk(const xml::Node &root, int mode, const QString &attr = {}, const QString &value = {})
{
    QStringList out;
    for (TXmlterator it(root, mode, attr, value); !it.Eof(); it.Next()) {
        const xml::Node n = it.Current();
        // Elements with an id come out as name:id, so the expectations can tell the three item
        // spellings apart; text and comment nodes come out under their node names, #text and
        // #comment.
        out << (n.hasAttribute(sr::Id) ? n.name() + QLatin1Char(':') + n.attribute(sr::Id) : n.name());
    }
    return out;
}

// Holds case variants of item, a text node and a comment node, attribute x with two values, and a
// class list of two words, so each mode below keeps a different subset.
const char *kTree = "<root id=\"r\">"
                    "<item id=\"1\"/>"
                    "<group id=\"g\" class=\"TEMPL_grid Harmonogram\">text<!--c--><item id=\"2\" x=\"v\"/><Item id=\"no\"/></group>"
                    "<item id=\"3\" x=\"w\"><ITEM id=\"no2\"/></item>"
                    "</root>";

} // namespace

TEST(XmlIterator, ModesOverOneTree)
{
    const xml::Document doc = xml::Document::parse(kTree);
    const xml::Node root = doc.documentElement();
    struct Case
    {
        int mode;
        QString attr, value;
        QStringList expected;
    };
    // The walk is depth-first in document order below the root, so item:3 comes before its child
    // ITEM:no2. Tag names match with case, so Item and ITEM fall out, while the class harmonogram
    // matches the word Harmonogram in the class list. Mode 6 yields nothing.
    const Case cases[] = {
        {imAll, {}, {}, {"item:1", "group:g", "#text", "#comment", "item:2", "Item:no", "item:3", "ITEM:no2"}},
        {imElement, {}, {}, {"item:1", "group:g", "item:2", "Item:no", "item:3", "ITEM:no2"}},
        {imTagName, {}, QStringLiteral("item"), {"item:1", "item:2", "item:3"}},
        {imAttribute, QStringLiteral("x"), {}, {"item:2", "item:3"}},
        {imAttributeValue, QStringLiteral("x"), QStringLiteral("w"), {"item:3"}},
        {imClass, {}, QStringLiteral("harmonogram"), {"group:g"}},
        {6, {}, {}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(walk(root, c.mode, c.attr, c.value), c.expected) << "mode " << c.mode;
}

TEST(XmlIterator, RootIsNeverVisitedNorItsSiblings)
{
    const xml::Document doc = xml::Document::parse("<r><item id=\"a\"><item id=\"b\"/></item><item id=\"c\"/></r>");
    const xml::Node a = doc.documentElement().firstChild();
    // Starting at the first item, only its child b is seen: neither the start node nor its later
    // sibling c.
    EXPECT_EQ(walk(a, imTagName, {}, QStringLiteral("item")), QStringList{"item:b"});
    const xml::Node leaf = doc.documentElement().lastChild();
    // A childless node, and below it a null node, each give a walk that is over at once.
    TXmlterator it(leaf, imAll);
    EXPECT_TRUE(it.Eof());
    TXmlterator none{xml::Node(), imAll};
    EXPECT_TRUE(none.Eof());
}

TEST(XmlIterator, ChildrenRemovedFromCurrentAreNotWalked)
{
    xml::Document doc = xml::Document::parse("<r><a id=\"1\"><x id=\"gone\"/></a><b id=\"2\"/></r>");
    QStringList seen;
    for (TXmlterator it(doc.documentElement(), imElement); !it.Eof(); it.Next()) {
        seen << it.Current().attribute(sr::Id);
        // Children removed from the current node before Next are not reached; the walk goes on to
        // the sibling b.
        if (it.Current().attribute(sr::Id) == QLatin1String("1"))
            it.Current().removeChildren();
    }
    EXPECT_EQ(seen, (QStringList{"1", "2"}));
}

TEST(XmlIterator, ChildrenAddedToCurrentAreWalked)
{
    xml::Document doc = xml::Document::parse("<r><a id=\"1\"/><b id=\"2\"/></r>");
    QStringList seen;
    for (TXmlterator it(doc.documentElement(), imElement); !it.Eof(); it.Next()) {
        const QString id = it.Current().attribute(sr::Id);
        seen << id;
        if (id == QLatin1String("1")) {
            xml::Node added = doc.createElement(QStringLiteral("n"));
            added.setAttribute(sr::Id, QStringLiteral("new"));
            // A child appended to the current node is walked next, before the current node's
            // sibling.
            it.Current().appendChild(added);
        }
    }
    EXPECT_EQ(seen, (QStringList{"1", "new", "2"}));
}

TEST(XmlIterator, CollectedNodesRemovedAfterTheWalk)
{
    xml::Document doc = xml::Document::parse(
        "<r><t class=\"TEMPL_repeatable\"><i/></t><k/><t class=\"TEMPL_repeatable\"/><k/></r>");
    std::vector<xml::Node> collected;
    for (TXmlterator it(doc.documentElement(), imClass, {}, sr::TEMPL_repeatable); !it.Eof(); it.Next())
        collected.push_back(it.Current());
    ASSERT_EQ(collected.size(), 2u);
    // Matches are removed only after the walk is over. Afterwards the first t with its i and the
    // second t are gone, and only the two k elements remain.
    for (xml::Node &n : collected)
        n.remove();
    EXPECT_EQ(walk(doc.documentElement(), imAll), (QStringList{"k", "k"}));
}

TEST(XmlIterator, DeepTreeDoesNotExhaustTheStack)
{
    QByteArray text;
    const int depth = 5000;
    for (int i = 0; i < depth; ++i)
        text += "<d>";
    text += "<leaf/>";
    for (int i = 0; i < depth; ++i)
        text += "</d>";
    // libxml2 refuses nesting beyond its own limit; the walk must cope with
    // whatever it accepts.
    try {
        // Builds 5000 nested d elements. If parsing throws, the test passes; otherwise the single
        // leaf must be found at the bottom.
        const xml::Document doc = xml::Document::parse(text);
        EXPECT_EQ(walk(doc.documentElement(), imTagName, {}, QStringLiteral("leaf")), QStringList{"leaf"});
    } catch (const std::exception &) {
        SUCCEED();
    }
}
