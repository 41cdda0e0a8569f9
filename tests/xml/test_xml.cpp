/*
 * Tests the XML layer: parsing and writing xml::Document, the precheck that reads raw text before
 * libxml2 does, and the field helpers that find elements by id and store base64 values. Most tests
 * parse a literal through the local parse helper and act on the tree. They then either compare the
 * toBytes output or catch EXmlError or Exception and compare its message exactly. Each
 * precheckText verdict is paired with a real parse, so any text the precheck lets through must
 * also parse. Timing tests compare the process CPU time of a text against a baseline of the same
 * size that repeats one name. Random tests use fixed seeds, so every run builds the same inputs.
 */
#include "document/Errors.h"
#include "document/Xml.h"
#include "document/XmlFields.h"
#include "document/XmlPrecheck.h"
#include "document/stringResources.h"

#include <QBuffer>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <random>
#include <set>

#include <libxml/tree.h>

namespace {

// Wraps a C string in a QByteArray so each test can pass a literal; the text stops at the first
// zero byte, so cases that need embedded zeros build their QByteArray with an explicit length
// instead.
xml::Document parse(const char *text)
{
    return xml::Document::parse(QByteArray(text));
}

} // namespace

TEST(XmlParse, ByteOrderMarkIsSkipped)
{
    // The three bytes before the declaration form the UTF-8 byte order mark; the root still comes
    // out named a, so parsing starts past them.
    const xml::Document doc = xml::Document::parse(QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><a id=\"x\"/>"));
    EXPECT_EQ(doc.documentElement().name(), QStringLiteral("a"));
}

TEST(XmlParse, WhiteSpaceBetweenElementsIsDropped)
{
    // The newlines and indentation between elements are dropped but the comment stays, so the root
    // keeps exactly three children: b, the comment and c.
    const xml::Document indented = parse("<a>\n  <b>YWJj</b>\n  <!-- note -->\n  <c/>\n</a>");
    const xml::Node a = indented.documentElement();
    ASSERT_EQ(a.childCount(), 3);
    EXPECT_EQ(a.childAt(0).name(), QStringLiteral("b"));
    EXPECT_EQ(a.childAt(1).type(), xml::NodeType::Comment);
    EXPECT_EQ(a.childAt(2).name(), QStringLiteral("c"));
    // Both forms write the same bytes, so no whitespace text node survives the read.
    EXPECT_EQ(indented.toBytes(), parse("<a><b>YWJj</b><!-- note --><c/></a>").toBytes());
}

TEST(XmlParse, WritesUnindentedUtf8)
{
    xml::Document doc = parse("<a><b x=\"1\"/></a>");
    // setText replaces b's content; the output must start with the UTF-8 declaration and hold the
    // elements with no newline or indent between them, Polish letters written as UTF-8 bytes.
    doc.documentElement().firstChild().setText(QStringLiteral("Zażółć"));
    const QByteArray out = doc.toBytes();
    EXPECT_TRUE(out.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(out.contains(QStringLiteral("<a><b x=\"1\">Zażółć</b></a>").toUtf8())) << out.constData();
}

TEST(XmlParse, SpecialCharactersSurviveWriteAndRead)
{
    xml::Document doc = parse("<a><b/></a>");
    // The value holds every character XML must escape plus an already escaped &amp;, which must
    // come back as those five characters and not as a lone &.
    const QString tricky = QStringLiteral("R&D <tag> \"q\" 'a' &amp;");
    doc.documentElement().firstChild().setText(tricky);
    doc.documentElement().setAttribute(QStringLiteral("v"), tricky);
    // Reading the written bytes again checks that escaping is undone exactly, both in text and in
    // an attribute.
    const xml::Document again = xml::Document::parse(doc.toBytes());
    EXPECT_EQ(again.documentElement().firstChild().text(), tricky);
    EXPECT_EQ(again.documentElement().attribute(QStringLiteral("v")), tricky);
}

// The user reads Polish only: the parser's common errors are told in Polish
// with their line and column, from libxml2's first error (its later ones
// follow from the first).
TEST(XmlParse, ErrorsArePolishAndNameLineAndColumn)
{
    // Pairs a faulty input with the sentence expected after the common prefix the loop adds.
    struct Case
    {
        const char *text;
        const char *message;
    };
    const Case cases[] = {
        {"to nie jest XML", "błąd w wierszu 1, w kolumnie 1. Tekst nie jest dokumentem XML: brak znacznika otwierającego „<”."},
        {"<a>\n<b>\n</a>", "błąd w wierszu 3, w kolumnie 5. Znacznik zamykający </a> nie pasuje do znacznika <b> otwartego w wierszu 2."},
        {"<a>\n  <b>tekst", "błąd w wierszu 2, w kolumnie 11. Dokument kończy się, zanim zamknięto znacznik <b> otwarty w wierszu 2."},
        {"<a x=\"1", "błąd w wierszu 1, w kolumnie 8. Dokument kończy się przedwcześnie. Wartość atrybutu nie jest zamknięta cudzysłowem lub apostrofem."},
        {"<a><!-- c", "błąd w wierszu 1, w kolumnie 10. Dokument kończy się przedwcześnie. Komentarz nie jest zakończony znakami „-->”."},
        {"<a x=1/>", "błąd w wierszu 1, w kolumnie 6. Wartość atrybutu musi być ujęta w cudzysłów lub apostrofy."},
        {"<a x=\"1\" x=\"2\"/>", "błąd w wierszu 1, w kolumnie 15. Atrybut x występuje w jednym znaczniku dwa razy."},
        {"<a/><b/>", "błąd w wierszu 1, w kolumnie 5. Po zamknięciu głównego elementu dokumentu jest dalsza treść."},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\xC5</a>", "błąd w wierszu 2, w kolumnie 4. Tekst zawiera znak niedozwolony w XML albo bajty, które nie są znakami w kodowaniu UTF-8."},
        {"<a>R&D</a>", "błąd w wierszu 1, w kolumnie 7. Odwołanie do encji nie jest zakończone średnikiem; sam znak „&” zapisuje się jako „&amp;”."},
        {"<a>&#xZZ;</a>", "błąd w wierszu 1, w kolumnie 7. Nieprawidłowe odwołanie do znaku („&#…;”)."},
        {"<a><?xml version=\"1.0\"?></a>", "błąd w wierszu 1, w kolumnie 9. Deklaracja XML („<?xml … ?>”) może stać tylko na samym początku dokumentu."},
    };
    // Each case must throw EXmlError; a parse that returns records a failure and moves on to the
    // next case instead of ending the test.
    for (const Case &c : cases) {
        try {
            parse(c.text);
            ADD_FAILURE() << "no exception for " << c.text;
        } catch (const EXmlError &e) {
            // The full message is the fixed prefix followed by the case's sentence, compared as
            // std::string so a mismatch prints readable UTF-8.
            EXPECT_EQ(e.message().toStdString(), std::string("Nieprawidłowy dokument XML: ") + c.message) << c.text;
        }
    }
}

TEST(XmlParse, BadInputNeverCrashes)
{
    // Whatever the fault, the message is ours: where, then a Polish sentence.
    const QRegularExpression polish(QStringLiteral(
        "^Nieprawidłowy dokument XML: (błąd w wierszu \\d+, w kolumnie \\d+\\. [A-ZĄĆĘŁŃÓŚŹŻ]|tekst |kodowanie )"));
    // Any input handed to this lambda must throw EXmlError with one of those messages; another
    // exception type or a crash fails the whole test.
    auto expectRefused = [&polish](const QByteArray &text) {
        try {
            xml::Document::parse(text);
            ADD_FAILURE() << "parsed " << text.toHex().constData();
        } catch (const EXmlError &e) {
            EXPECT_TRUE(e.message() == QStringLiteral("Dokument XML jest pusty.") || polish.match(e.message()).hasMatch())
                << e.message().toStdString();
        }
    };
    // Every proper prefix of this valid document, from the empty one to one byte short, is
    // incomplete and must be refused; cut never reaches good.size(), so the whole text is never
    // tried.
    const QByteArray good = "<?xml version=\"1.0\"?><wniosek><a id=\"x\" value=\"YWJj\"/></wniosek>";
    for (int cut = 0; cut < good.size(); ++cut)
        expectRefused(good.left(cut));

    // A fixed seed makes the hundred random byte strings the same on each run; each is 0 to 299
    // bytes of any value, zeros included.
    std::mt19937 rng(5);
    for (int round = 0; round < 100; ++round) {
        // Qt::Uninitialized skips filling, since the loop below writes every byte.
        QByteArray junk(rng() % 300, Qt::Uninitialized);
        for (char &c : junk)
            c = static_cast<char>(rng());
        expectRefused(junk);
    }
}

TEST(XmlParse, NoNetworkAndNoEntityExpansion)
{
    // An external entity must neither be fetched nor expanded: a document
    // type that declares entities is refused before the parser sees it.
    const char *text = "<?xml version=\"1.0\"?>"
                       "<!DOCTYPE a [<!ENTITY ext SYSTEM \"file:///etc/passwd\"><!ENTITY in \"inner\">]>"
                       "<a>&ext;|&in;</a>";
    try {
        parse(text);
        FAIL() << "no exception";
    } catch (const EXmlError &e) {
        // A message holding root: would mean the file the system entity names had been read into
        // the output.
        EXPECT_FALSE(e.message().contains(QStringLiteral("root:")));
        // The refusal quotes the entity declaration, so it comes from the precheck, before libxml2
        // ever sees the text.
        EXPECT_TRUE(e.message().contains(QStringLiteral("„<!ENTITY”"))) << e.message().toStdString();
    }
}

// What the look before parsing lets through and what it refuses; what it
// lets through parses.
TEST(XmlParse, PrecheckBeforeParsing)
{
    using P = xml::Precheck;
    // Builds one empty element with the given number of attributes b0, b1, …, each holding a lone
    // "=", so an equals sign inside a value must not count as another attribute; tag(2) gives <a
    // b0="=" b1="="/>.
    auto tag = [](int attributes) {
        QByteArray text = "<a";
        for (int i = 0; i < attributes; ++i)
            text += " b" + QByteArray::number(i) + "=\"=\"";
        return text + "/>";
    };
    struct Case
    {
        QByteArray text;
        P::Problem problem;
    };
    // References to the five predefined entities and character references pass, any other named
    // reference is refused. UTF-8 and US-ASCII declarations pass, while ISO-8859-2, UTF-16, texts
    // padded with zero bytes and the text of other bytes are refused. A document type naming only
    // an outside address or holding only a comment passes, one declaring entities, elements or
    // notations is refused. Each limit is tried at its value and one past it, and tags inside
    // comments or CDATA add no depth.
    const Case cases[] = {
        {"<a x=\"&amp;&lt;&gt;&quot;&apos;&#261;&#x105;\">&amp;&lt;&gt;&quot;&apos;&#261;&#x105;</a>", P::None},
        {"<?xml version='1.0' encoding='utf-8'?><a/>", P::None},
        {"<?xml version=\"1.0\" encoding=\"US-ASCII\"?><a/>", P::None},
        {"<!DOCTYPE a SYSTEM \"http://example.invalid/a.dtd\"><a/>", P::None},
        {"<!DOCTYPE a [<!-- nothing declared -->]><a/>", P::None},
        {tag(xml::kMaxAttributesPerTag), P::None},
        {tag(xml::kMaxAttributesPerTag + 1), P::TooManyAttributes},
        {"<a b='\"'" + tag(xml::kMaxAttributesPerTag - 1).mid(2), P::None},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><a/>", P::UnsupportedEncoding},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>", P::UnsupportedEncoding},
        {QByteArray("<\0a\0/\0>\0", 8), P::UnsupportedEncoding},
        {QByteArray("\0\0\0<\0\0\0a\0\0\0/\0\0\0>", 16), P::UnsupportedEncoding},
        {"\x4C\x6F\xA7\x94\x93\x40", P::UnsupportedEncoding},
        {"<!DOCTYPE a [<!ENTITY % p \"\">]><a/>", P::Declarations},
        {"<!DOCTYPE a [<!ELEMENT a ANY>]><a/>", P::Declarations},
        {"<!DOCTYPE a [<!NOTATION n SYSTEM \"n\">]><a/>", P::Declarations},
        {QByteArray("<a>").repeated(xml::kMaxDepth) + QByteArray("</a>").repeated(xml::kMaxDepth), P::None},
        {QByteArray("<a>").repeated(xml::kMaxDepth + 1) + QByteArray("</a>").repeated(xml::kMaxDepth + 1), P::TooDeep},
        {"<a><!--" + QByteArray("<a>").repeated(2 * xml::kMaxDepth) + "--><![CDATA[" +
             QByteArray("<a>").repeated(2 * xml::kMaxDepth) + "]]></a>",
         P::None},
        {"<" + QByteArray(xml::kMaxNameBytes, 'a') + "/>", P::None},
        {"<" + QByteArray(xml::kMaxNameBytes + 1, 'a') + "/>", P::NameTooLong},
        {"<a " + QByteArray(xml::kMaxNameBytes + 1, 'b') + "=''/>", P::NameTooLong},
        {"<a>&e;</a>", P::EntityReference},
        {"<a x='&amp;&e;'/>", P::EntityReference},
        {"<a>&ąę;</a>", P::EntityReference},
    };
    // The case that puts a single-quoted value holding a double quote in front of
    // kMaxAttributesPerTag - 1 more attributes totals exactly the per-tag limit, so a quote of the
    // other kind must not end the value.
    for (const Case &c : cases) {
        const P check = xml::precheckText(c.text);
        EXPECT_EQ(check.problem, c.problem) << c.text.constData() << " " << check.message.toStdString();
        // A text the precheck passes must also parse; a refused one must carry a message for the
        // user.
        if (c.problem == P::None)
            EXPECT_NO_THROW(xml::Document::parse(c.text)) << c.text.constData();
        else
            EXPECT_EQ(check.message.isEmpty(), false);
    }
    // A run of lone < characters counts as that many tags or attributes: exactly
    // kMaxTagsAndAttributes passes, one more gives TooManyParts.
    EXPECT_EQ(xml::precheckText(QByteArray(xml::kMaxTagsAndAttributes, '<')).problem, P::None);
    EXPECT_EQ(xml::precheckText(QByteArray(xml::kMaxTagsAndAttributes + 1, '<')).problem, P::TooManyParts);
    // Attributes alone have a limit of their own, below that of tags and
    // attributes together: each costs more once parsed.
    static_assert(xml::kMaxAttributes % xml::kMaxAttributesPerTag == 0);
    // The static_assert makes this division exact, so fullTags holds exactly kMaxAttributes
    // attributes in tags each at the per-tag limit; one more attribute in a further tag crosses
    // the overall limit without crossing the per-tag one.
    const QByteArray fullTags = tag(xml::kMaxAttributesPerTag).repeated(xml::kMaxAttributes / xml::kMaxAttributesPerTag);
    EXPECT_EQ(xml::precheckText(fullTags).problem, P::None);
    EXPECT_EQ(xml::precheckText(fullTags + "<a b=\"\"/>").problem, P::TooManyAttributesInAll);
}

// The look before parsing follows the text as the parser reads it: it knows
// how deep each element lies and which names the parser keeps, whatever
// stands in comments, CDATA sections, processing instructions, texts,
// values and the literals of a document type (where "<", ">", "/>" and
// "<!--" mean nothing), in documents put together at random.
TEST(XmlParse, PrecheckFollowsTheElementsAsTheParserReadsThem)
{
    // Seed 257 fixes the 400 documents, so the failing text printed by SCOPED_TRACE can be
    // rebuilt.
    std::mt19937 random(257);
    // Returns a number from 0 to n-1; pick(2) acts as a coin toss, and pick(3) is nonzero two
    // times in three.
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // Markup that is none, in an element's content; the processing
    // instruction's target is a name the parser keeps.
    const char *const inert[] = {
        "<!-- <q1><q2><q3 a=\"x\"> -->", "<![CDATA[<q4><q5/><!-- ]]>", "text &amp; &lt;q8&gt; it's \"> ",
        "&#60;q9&#62;",                 "<!---->",                    "<?p1 <q6><q7> > ?>",
    };
    // Values holding >, /> or escaped tags, with and without blanks around =, and an empty one;
    // none may end the tag or count as an element.
    const char *const values[] = {"='x>y'", "=\"/>\"", " = \"&lt;b&gt;\"", "=''"};
    // Walks the libxml2 tree directly and counts element levels only: an element with no element
    // children has depth 1, and each level of nesting adds one.
    const std::function<int(_xmlNode *)> depthOf = [&](_xmlNode *element) {
        int deepest = 0;
        for (_xmlNode *child = element->children; child; child = child->next)
            if (child->type == XML_ELEMENT_NODE)
                deepest = std::max(deepest, depthOf(child));
        return deepest + 1;
    };
    for (int round = 0; round < 400; ++round) {
        // text is the document being built, and names is the set of distinct names the parser
        // keeps; being a set, it counts e3 used twice as one name, matching check.foreignNames.
        QByteArray text;
        std::set<QByteArray> names;
        const auto add = [&](const char *piece) {
            text += piece;
            if (QByteArray(piece).startsWith("<?p1"))
                names.insert("p1");
        };
        if (pick(2))
            text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        if (pick(2)) {
            // The system literal holds < and <!--, which must be read as plain text inside quotes.
            text += "<!DOCTYPE e0 SYSTEM \"<q10><!--\"";
            if (pick(2)) {
                // The internal subset holds a comment and an instruction whose target p2 the
                // parser keeps; the tag-like text in both counts for nothing.
                text += " [<!-- <q11> --><?p2 <q12> ?>]";
                names.insert("p2");
            }
            text += ">";
        }
        // Puts a comment or an instruction before the root, so prolog content is covered too.
        if (pick(2))
            add(pick(2) ? inert[0] : inert[5]);
        // The deepest level the generator reaches, the root being level 1, checked against both
        // the parsed tree and the precheck.
        int deepest = 0;
        // Writes one element: a name from e0 to e5, each of five attributes a0 to a4 with one
        // chance in three, then either a self-closing end with one chance in four or up to three
        // children, each a nested element or an inert piece.
        std::function<void(int)> element = [&](int level) {
            deepest = std::max(deepest, level);
            const QByteArray name = "e" + QByteArray::number(pick(6));
            names.insert(name);
            text += "<" + name;
            for (int i = 0; i < 5; ++i) {
                if (pick(3))
                    continue;
                const QByteArray attribute = "a" + QByteArray::number(i);
                names.insert(attribute);
                text += " " + attribute + values[pick(std::size(values))];
            }
            if (pick(4) == 0) {
                // Both /> and " />" close the element at once, so neither may leave a level open
                // in the precheck.
                text += pick(2) ? "/>" : " />";
                return;
            }
            text += ">";
            for (int i = pick(4); i > 0; --i) {
                // Nesting stops at level 40, which bounds the depth; past it every child is an
                // inert piece.
                if (level < 40 && pick(3))
                    element(level + 1);
                else
                    add(inert[pick(std::size(inert))]);
            }
            // A blank before > is allowed in an end tag and must not be read as an attribute.
            text += "</" + name + (pick(2) ? " >" : ">");
        };
        element(1);
        // Content after the root: an instruction whose target p3 counts as a kept name, then a
        // comment.
        if (pick(2)) {
            text += "<?p3 x?><!-- -->";
            names.insert("p3");
        }
        SCOPED_TRACE(text.constData());
        const xml::Precheck check = xml::precheckText(text);
        // Every generated text stays within the limits, so a refusal here means the precheck
        // misread some markup.
        ASSERT_FALSE(check.refused()) << check.message.toStdString();
        const xml::Document document = xml::Document::parse(text);
        // The tree's real depth must equal what the generator built, and the precheck must report
        // the same depth and name count.
        EXPECT_EQ(depthOf(document.documentElement().raw()), deepest);
        EXPECT_EQ(check.deepest, deepest);
        EXPECT_EQ(check.foreignNames, int(names.size()));
    }
}

namespace {

// CPU time used by this process in seconds; unlike wall time it leaves out time spent waiting
// while other processes run, so the comparisons below vary less.
double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The number in seven digits.
void numbered(QByteArray &text, int i)
{
    // Appends i as seven zero-padded digits, so 42 gives 0000042; every name then has the same
    // length, which keeps each text the size of its baseline.
    char digits[16];
    text.append(digits, std::snprintf(digits, sizeof digits, "%07d", i));
}

// Three letters, digits or signs that mean nothing in XML, different for
// each number below 85 to the third.
QByteArray threeBytes(int i)
{
    // The characters from ( to ~ without < and ], which could start markup or end a CDATA section;
    // & lies below ( and is left out too, leaving 85 signs.
    static const QByteArray signs = [] {
        QByteArray all;
        for (char c = '('; c <= '~'; ++c)
            if (c != '<' && c != ']')
                all += c;
        return all;
    }();
    QByteArray bytes;
    // Writes i in base 85, lowest digit first; 86 gives signs[1], signs[1], signs[0], that is
    // "))(" , and numbers below 85 cubed all differ.
    for (int k = 0; k < 3; ++k, i /= int(signs.size()))
        bytes += signs[i % signs.size()];
    return bytes;
}

} // namespace

// A text that spreads its tags over many different names or short texts
// is read, or refused naming the limit, in about the time of the text of
// the same size and count that repeats one of them: libxml2 keeps each name
// and short text in one dictionary, which slowed down with many (a file of
// a million names took half a minute to open). A text that goes on after
// the parser's first error is refused as fast as the same without errors
// is read.
TEST(XmlParse, ManyDifferentNamesOrShortTextsTakeNoLongerThanOneRepeated)
{
    // 200000 tags make a text of several megabytes, large enough for a slowdown with many names to
    // stand out against the baseline.
    const int count = 200000;
    // Each tag written by tag with its number (0 for every tag of the text
    // that repeats one).
    const auto tags = [count](void (*tag)(QByteArray &, int)) {
        return [tag, count](bool different) {
            QByteArray text = "<r>";
            text.reserve(40 * count);
            for (int i = 0; i < count; ++i)
                tag(text, different ? i : 0);
            return text + "</r>";
        };
    };
    // The name cases must be refused with a message containing this text, while their baselines,
    // repeating one name, are read.
    const QString tooManyNames = QStringLiteral("Dokument ma ponad 1 000 różnych nazw");
    struct Case
    {
        const char *what;
        std::function<QByteArray(bool different)> text;
        QString refusal; // empty: the text is read
    };
    // Name cases are refused. Short texts and values of three signs each, and blank texts spelt in
    // spaces and tabs, are read. The last case sets 8 × count ampersands, each an error, against
    // as many > characters, which are plain text.
    const Case cases[] = {
        {"tag names", tags([](QByteArray &text, int i) { text += "<t", numbered(text, i), text += "/>"; }),
         tooManyNames},
        {"attribute names",
         tags([](QByteArray &text, int i) { text += "<t a", numbered(text, i), text += "=\"\"/>"; }), tooManyNames},
        {"tag and attribute names", tags([](QByteArray &text, int i) {
             text += "<t", numbered(text, i), text += " a", numbered(text, i), text += "=\"\"/>";
         }),
         tooManyNames},
        {"short texts", tags([](QByteArray &text, int i) { text += "<t>" + threeBytes(i) + "</t>"; }), QString()},
        {"short values", tags([](QByteArray &text, int i) { text += "<t a=\"" + threeBytes(i) + "\"/>"; }),
         QString()},
        {"blank texts", tags([](QByteArray &text, int i) {
             text += "<t>";
             // Bit k of i picks a tab or a space, so each i below count gives its own
             // twenty-character blank text.
             for (int k = 0; k < 20; ++k)
                 text += (i >> k & 1) ? '\t' : ' ';
             text += "</t>";
         }),
         QString()},
        // Each "&" an error of its own, against as many ">", which are none.
        {"an error after the first",
         [count](bool different) { return "<r>" + QByteArray(8 * count, different ? '&' : '>') + "</r>"; },
         QStringLiteral("brak wymaganej nazwy")},
    };
    // Times one parse in CPU seconds and leaves the caught message in error, or clears it when the
    // text is read.
    const auto parsed = [](const QByteArray &text, QString &error) {
        error.clear();
        const double start = processSeconds();
        try {
            xml::Document::parse(text);
        } catch (const EXmlError &e) {
            error = e.message();
        }
        return processSeconds() - start;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray text = c.text(true);
        const QByteArray baseline = c.text(false);
        // The comparison means nothing unless both texts have the same size.
        ASSERT_EQ(text.size(), baseline.size());
        std::vector<double> times;
        std::vector<double> baselineTimes;
        QString error;
        QString baselineError;
        // The rounds alternate the two texts, so a slow moment on the machine tends to hit both
        // alike.
        for (int round = 0; round < 3; ++round) {
            times.push_back(parsed(text, error));
            baselineTimes.push_back(parsed(baseline, baselineError));
        }
        EXPECT_TRUE(baselineError.isEmpty()) << baselineError.toStdString();
        if (c.refusal.isEmpty())
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        else
            EXPECT_TRUE(error.contains(c.refusal)) << error.toStdString();
        // The least of each: what the rest of the machine added the least.
        const double time = *std::min_element(times.begin(), times.end());
        const double baselineTime = *std::min_element(baselineTimes.begin(), baselineTimes.end());
        // The spread text may take up to three times as long as the baseline: 0.2 s against 0.1 s
        // passes, 0.35 s against 0.1 s fails.
        EXPECT_LT(time, 3 * baselineTime) << time << " s against " << baselineTime << " s";
    }
}

// A text far beyond the largest application but within the limits parses:
// libxml2 2.9 refuses some texts over 10 MB when it is told their encoding.
TEST(XmlParse, LargeTextWithinTheLimitsParses)
{
    QByteArray text = "<a>";
    // 24 elements of one million x each make about 24 MB, well past 10 MB, and all 24 must be
    // found as children after the parse.
    for (int i = 0; i < 24; ++i)
        text += "<t>" + QByteArray(1000 * 1000, 'x') + "</t>";
    text += "</a>";
    const xml::Document doc = xml::Document::parse(text);
    EXPECT_EQ(doc.documentElement().childCount(), 24);
}

// Character references and the five predefined entities are ordinary XML:
// the program itself writes "&amp;" and "&lt;" for values that hold them.
TEST(XmlParse, CharacterReferencesAndPredefinedEntitiesAreRead)
{
    // Both the attribute and the text hold each predefined entity and the same letter as a decimal
    // and a hexadecimal reference, so the two references must read as one character.
    const xml::Document doc = parse("<a x=\"&amp;&lt;&gt;&quot;&apos;&#261;&#x105;\">&amp;&lt;&gt;&quot;&apos;&#261;&#x105;</a>");
    const QString expected = QStringLiteral("&<>\"'ąą");
    EXPECT_EQ(doc.documentElement().attribute(QStringLiteral("x")), expected);
    EXPECT_EQ(doc.documentElement().text(), expected);
}

// A document type names no more than an outside address; it is dropped from
// the tree and never written.
TEST(XmlParse, DocumentTypeIsDropped)
{
    const xml::Document doc = parse("<!DOCTYPE a SYSTEM \"http://example.invalid/a.dtd\"><a/>");
    // The output holds only the declaration, the root and newlines, so no DOCTYPE line is written.
    EXPECT_EQ(doc.toBytes(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>\n"));
}

TEST(XmlParse, LoadFromStreamReadsFromTheStart)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData("\xEF\xBB\xBF<a><b/></a>");
    buffer->open(QIODevice::ReadOnly);
    // The stream is moved in already positioned inside the root, yet the root's child is found, so
    // the loader reads from the start and skips the byte order mark.
    buffer->seek(5);
    const xml::Document doc = LoadXmlFromStream(std::move(buffer));
    EXPECT_EQ(doc.documentElement().firstChild().name(), QStringLiteral("b"));
}

TEST(XmlFields, GetNodeByIdFindsRootAndFirstInDocumentOrder)
{
    // Three elements share the id dup; in document order p (n=1) comes first, before its child q
    // (n=2) and its sibling s (n=3).
    const xml::Document doc = parse("<r id=\"root\"><p id=\"dup\" n=\"1\"><q id=\"dup\" n=\"2\"/></p><s id=\"dup\" n=\"3\"/></r>");
    EXPECT_EQ(GetNodeById(doc, QStringLiteral("root")), doc.documentElement());
    EXPECT_EQ(GetNodeById(doc, QStringLiteral("dup")).attribute(QStringLiteral("n")), QStringLiteral("1"));
    // An unknown id gives a null node, not an exception.
    EXPECT_TRUE(GetNodeById(doc, QStringLiteral("none")).isNull());
    // FindNodeById never tests the node it starts from.
    const xml::Node p = GetNodeById(doc, QStringLiteral("dup"));
    // Starting from p skips p itself and finds q, its descendant.
    EXPECT_EQ(FindNodeById(p, QStringLiteral("dup")).attribute(QStringLiteral("n")), QStringLiteral("2"));
    // From the root, whose own id is root, nothing is found, since the start is never tested.
    EXPECT_TRUE(FindNodeById(doc.documentElement(), QStringLiteral("root")).isNull());
}

TEST(XmlFields, NodeHasClass)
{
    const xml::Document doc = parse("<r><a class=\"TEMPL_grid Harmonogram\"/><b class=\"x  y\"/><c/></r>");
    const xml::Node a = doc.documentElement().childAt(0);
    EXPECT_TRUE(NodeHasClass(a, QStringLiteral("TEMPL_grid")));
    // Matching ignores case but takes whole words only: Harmonogram matches harmonogram, but
    // TEMPL, a prefix of a word, does not.
    EXPECT_TRUE(NodeHasClass(a, QStringLiteral("harmonogram")));
    EXPECT_FALSE(NodeHasClass(a, QStringLiteral("TEMPL")));
    EXPECT_TRUE(NodeHasClass(doc.documentElement().childAt(1), QString())); // empty word between two blanks
    // c has no class attribute, so not even the empty word matches; a null node matches nothing.
    EXPECT_FALSE(NodeHasClass(doc.documentElement().childAt(2), QString()));
    EXPECT_FALSE(NodeHasClass(xml::Node(), QStringLiteral("x")));
}

// Where a value goes, for every placement of the stored form.
TEST(XmlFields, ValuePlacement)
{
    struct Case
    {
        const char *before;
        const char *after;
    };
    // Storing abc, written YWJj in base64, goes by element: into value plus value_encoding on an
    // input; as the only text plus encoding on a textarea or span, replacing old text; into the
    // first input inside a td, leaving later inputs alone; after a span's child element when text
    // is there; nowhere when a span has children but no text.
    const Case cases[] = {
        {"<input value=\"\"/>", "<input value=\"YWJj\" value_encoding=\"base64\"/>"},
        {"<textarea/>", "<textarea encoding=\"base64\">YWJj</textarea>"},
        {"<textarea>old</textarea>", "<textarea encoding=\"base64\">YWJj</textarea>"},
        {"<td><input value=\"x\"/></td>", "<td><input value=\"YWJj\" value_encoding=\"base64\"/></td>"},
        {"<td><b/><input/><input/></td>", "<td><b/><input value=\"YWJj\" value_encoding=\"base64\"/><input/></td>"},
        {"<span/>", "<span encoding=\"base64\">YWJj</span>"},
        {"<span>old</span>", "<span encoding=\"base64\">YWJj</span>"},
        {"<span><b/>old</span>", "<span encoding=\"base64\"><b/>YWJj</span>"},
        {"<span><b/></span>", "<span><b/></span>"},
    };
    for (const Case &c : cases) {
        xml::Document doc = parse(c.before);
        // contains rather than equality leaves out the declaration and newlines around the written
        // element.
        SetNodeValue(doc.documentElement(), QStringLiteral("abc"));
        const QByteArray out = doc.toBytes();
        EXPECT_TRUE(out.contains(c.after)) << c.before << " gave " << out.constData();
    }
}

TEST(XmlFields, ReadingDecodesOnlyFlaggedValues)
{
    struct Case
    {
        const char *xml;
        const char *value;
    };
    // Only value_encoding or encoding equal to base64 in lower case triggers decoding; an
    // upper-case flag or no flag returns the raw text. Values are found inside a td and a nested
    // div, CDATA counts as text, and a span mixing text with an element, or an empty one, reads as
    // empty.
    const Case cases[] = {
        {"<input value=\"YWJj\" value_encoding=\"base64\"/>", "abc"},
        {"<input value=\"YWJj\"/>", "YWJj"},
        {"<input value=\"YWJj\" value_encoding=\"BASE64\"/>", "YWJj"},
        {"<input/>", ""},
        {"<textarea encoding=\"base64\">YWJj</textarea>", "abc"},
        {"<span encoding=\"base64\">YWJj</span>", "abc"},
        {"<span encoding=\"base64\"><![CDATA[YWJj]]></span>", "abc"},
        {"<span>plain</span>", "plain"},
        {"<td><input value=\"YWJj\" value_encoding=\"base64\"/></td>", "abc"},
        {"<td><div><span encoding=\"base64\">YWJj</span></div></td>", "abc"},
        {"<span>text<b/></span>", ""},
        {"<span/>", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetNodeValue(parse(c.xml).documentElement()), QString::fromUtf8(c.value)) << c.xml;
}

TEST(XmlFields, PolishMultiLineValueRoundTrip)
{
    xml::Document doc = parse("<r><textarea id=\"t\"/></r>");
    const QString value = QStringLiteral("Zażółć gęślą jaźń\r\nŁódź – „cudzysłów” € ©");
    SetNodeValue(GetNodeById(doc, QStringLiteral("t")), value);
    const xml::Document again = xml::Document::parse(doc.toBytes());
    EXPECT_EQ(GetNodeValue(GetNodeById(again, QStringLiteral("t"))), value);
    // Pins the stored form of one Polish word, so a change of code page or base64 handling shows
    // up here.
    EXPECT_EQ(EncodeValue(QStringLiteral("Zażółć")), QStringLiteral("WmG/87Pm"));
}

TEST(XmlFields, IsValueNode)
{
    // An input with a value attribute, even an empty one, an element holding text, and an element
    // with such an input below it are value nodes; an input without value, an element with only
    // empty children and an empty element are not.
    EXPECT_TRUE(IsValueNode(parse("<input value=\"\"/>").documentElement()));
    EXPECT_FALSE(IsValueNode(parse("<input/>").documentElement()));
    EXPECT_TRUE(IsValueNode(parse("<a>x</a>").documentElement()));
    EXPECT_TRUE(IsValueNode(parse("<a><b><input value=\"\"/></b></a>").documentElement()));
    EXPECT_FALSE(IsValueNode(parse("<a><b/><c/></a>").documentElement()));
    EXPECT_FALSE(IsValueNode(parse("<a/>").documentElement()));
}

TEST(XmlFields, CopyNodeBetweenDocuments)
{
    // The cell holds text with an escaped ampersand, a comment and a CDATA section, so a deep copy
    // must carry every one of these kinds.
    const xml::Document source = parse("<r><tr id=\"row\" class=\"TEMPL_repeatable\"><td a=\"1\">x &amp; y<!--c--><![CDATA[z]]></td></tr></r>");
    xml::Document target = parse("<t/>");
    const xml::Node row = GetNodeById(source, QStringLiteral("row"));

    // A shallow copy keeps the attributes but no children, and it belongs to target without a
    // parent until appended.
    const xml::Node shallow = CopyNode(target, source, row, false);
    EXPECT_TRUE(shallow.parent().isNull());
    EXPECT_EQ(shallow.attribute(sr::Class), QStringLiteral("TEMPL_repeatable"));
    EXPECT_FALSE(shallow.hasChildren());

    const xml::Node deep = CopyNode(target, source, row, true);
    // In the tree, the copies go with the document.
    target.documentElement().appendChild(shallow);
    target.documentElement().appendChild(deep);
    // Both copies keep the row's id, so the target then holds two elements with id row; the
    // expected bytes are built with a plain declaration, then given the UTF-8 one.
    EXPECT_EQ(target.toBytes(), QByteArray("<?xml version=\"1.0\"?>\n<t><tr id=\"row\" class=\"TEMPL_repeatable\"/><tr id=\"row\" class=\"TEMPL_repeatable\"><td a=\"1\">x &amp; y<!--c--><![CDATA[z]]></td></tr></t>\n")
                                     .replace("<?xml version=\"1.0\"?>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

TEST(XmlFields, CopyNodeRefusesUnsupportedKinds)
{
    const xml::Document source = parse("<r><?pi data?></r>");
    xml::Document target = parse("<t/>");
    try {
        // A processing instruction is not a kind CopyNode copies; the refusal is a plain Exception
        // whose message ends in a blank.
        CopyNode(target, source, source.documentElement().firstChild(), true);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("CopyNode() >> unsupported "));
    }
}

// A character that code page 1250 cannot hold is refused with the field's
// name; the stored value stays as it was, never "abc???def".
TEST(XmlFields, CharactersOutsideCodePage1250AreRefused)
{
    struct Case
    {
        const char *xml;
        const char *id; // of the element given the value; empty: the root
        const char *message;
    };
    // Covers a base64 span, an input's value attribute, and a subjob element without id under a
    // root that has one, where the field is named by the root's id and the element name joined by
    // " / ". Each message lists only the characters outside the code page, leaving out abc and
    // def.
    const Case cases[] = {
        {"<r><span id=\"A1_PelnaNazwa\" encoding=\"base64\">WmG/87Pm</span></r>", "A1_PelnaNazwa",
         "SetNodeValue() >> the value of field \"A1_PelnaNazwa\" holds characters that code page 1250 cannot store: \"漢😀\""},
        {"<r><input id=\"crc\" value=\"\"/></r>", "crc",
         "SetNodeValue() >> the value of field \"crc\" holds characters that code page 1250 cannot store: \"漢😀\""},
        {"<r id=\"B_1_AZ4_SubJobs\"><subjob crc=\"subjob\">YQ==</subjob></r>", "",
         "SetNodeValue() >> the value of field \"B_1_AZ4_SubJobs / subjob\" holds characters that code page 1250 cannot store: \"漢😀\""},
    };
    for (const Case &c : cases) {
        xml::Document doc = parse(c.xml);
        // An empty id picks the root's first child, the subjob element.
        const xml::Node node = *c.id ? GetNodeById(doc, QString::fromUtf8(c.id)) : doc.documentElement().firstChild();
        // The bytes before the attempt are kept so the document can be shown unchanged after the
        // refusal.
        const QByteArray before = doc.toBytes();
        try {
            SetNodeValue(node, QStringLiteral("abc漢😀def"));
            ADD_FAILURE() << "stored in " << c.xml;
        } catch (const Exception &e) {
            EXPECT_EQ(e.message().toStdString(), c.message);
        }
        EXPECT_EQ(doc.toBytes(), before) << c.xml;
    }
    try {
        // EncodeValue refuses on its own, with no field name to report.
        EncodeValue(QStringLiteral("abc漢😀def"));
        ADD_FAILURE() << "encoded";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message().toStdString(), "EncodeValue() >> the value holds characters that code page 1250 cannot store: \"漢😀\"");
    }
    // Everything the code page holds still goes in, its five unassigned bytes
    // included.
    EXPECT_EQ(DecodeValue(EncodeValue(QStringLiteral("Zażółć €\u0081\u0098"))), QStringLiteral("Zażółć €\u0081\u0098"));
}

// A re-read that fails (a tree holding a character XML cannot carry) stops
// with the error and leaves the document readable and able to be read again.
TEST(XmlParse, AFailedReparseLeavesAUsableDocument)
{
    xml::Document document = xml::Document::parse("<r><a id=\"x\">abc</a><b/></r>");
    xml::Node b = document.documentElement().lastChild();
    // The character 0x01, which XML text cannot carry, goes into the tree directly, so the next
    // re-read must throw EXmlError.
    b.appendChild(document.createTextNode(QString(QChar(0x01))));
    EXPECT_THROW(document.reparse(), EXmlError);
    // After the failure the tree is still there: root r, and a still holds abc.
    ASSERT_TRUE(document.documentElement());
    EXPECT_EQ(document.documentElement().name(), QStringLiteral("r"));
    EXPECT_EQ(document.documentElement().firstChild().text(), QStringLiteral("abc"));
    xml::Node root = document.documentElement();
    // A new element followed by a successful reparse shows the document still works, with c as the
    // last child.
    root.appendChild(document.createElement(QStringLiteral("c")));
    document.reparse();
    EXPECT_EQ(document.documentElement().lastChild().name(), QStringLiteral("c"));
}
