#pragma once

#include <QByteArray>
#include <QString>

namespace xml {

// Limits of a text given to the parser. They keep libxml2 and the window
// from spending minutes or gigabytes on a hostile file: every tag costs a
// node of some 170 bytes once open, every attribute some 250 (a node and a
// text node beside its own), and libxml2's check for duplicate attributes
// is quadratic in the attributes of one tag. The largest application a user
// builds (200 tasks, each with a budget of three filled items in every cost
// kind, eight sub-tasks with months marked and a task schedule of 50 rows,
// the applicant's tables of 50 rows) is 36 MB with 0.40 million tags and
// 0.92 million attributes, at most 8 attributes on a tag, and opens in
// 0.4 GB: each limit stands at least twice above that. bench/mainwindow
// builds the heaviest file of each shape they accept (empty tags, tags full
// of attributes, tags with text between them, long values) and opens it in
// the window: each must open within 1.5 GB and 5 s. Saving never writes a
// file they refuse (Save looks at its text first); the program's own text
// read back for a printout is never held to them.
constexpr qint64 kMaxDocumentBytes = 128 * 1024 * 1024;
constexpr int kMaxAttributesPerTag = 32;
constexpr int kMaxTagsAndAttributes = 3100000;
constexpr int kMaxAttributes = 2300000;
// libxml2 keeps every name it reads (of tags, attributes, processing
// instructions, namespaces) in one dictionary whose table stops growing at
// some sixteen thousand chains: a file of a million different names (11 MB)
// took half a minute to parse. The program's own documents use a few dozen
// names, none of which counts here; a file may use this many others.
constexpr int kMaxForeignNames = 1000;
// The longest name, so that the names a file may use stay small together.
constexpr int kMaxNameBytes = 1000;
// Elements within elements, the document element the first: the program
// writes fewer than ten.
constexpr int kMaxDepth = 256;

struct DocumentLimits
{
    qint64 bytes = kMaxDocumentBytes;
    qint64 tagsAndAttributes = kMaxTagsAndAttributes;
    qint64 attributes = kMaxAttributes;
    int attributesPerTag = kMaxAttributesPerTag;
    int foreignNames = kMaxForeignNames;
    int nameBytes = kMaxNameBytes;
    int depth = kMaxDepth;
};

// The limits in force: the constants above, or those a test set.
const DocumentLimits &documentLimits();
// Test use only: limits lower than the constants, so that a small text can
// stand at them; nullptr gives the constants back.
void SetDocumentLimitsForTests(const DocumentLimits *limits);

// What the look at a text before parsing found.
struct Precheck
{
    enum Problem {
        None,
        TooLarge,
        UnsupportedEncoding, // the parser reads UTF-8 only
        Declarations,        // of entities, elements, attributes or notations
        EntityReference,     // other than the five that XML predefines
        TooManyAttributes,   // on one tag
        TooManyParts,        // tags and attributes in the whole text
        TooManyAttributesInAll, // in the whole text
        TooManyNames,        // different names that the program does not use
        NameTooLong,
        TooDeep,             // elements nested in elements
    };
    Problem problem = None;
    QString message; // Polish; empty when nothing was found
    // Of TooLarge and the counts of tags and attributes: the limit, and what
    // the text holds (the whole text's count, or the most attributes on one
    // tag) where it was counted to its end; else 0.
    qint64 limit = 0;
    qint64 found = 0;

    // What the look counted, up to where it stopped (the end of the text
    // when it refused nothing, or when it counts to the end).
    qint64 tagsAndAttributes = 0;
    qint64 attributes = 0;
    int mostAttributesOnTag = 0;
    int foreignNames = 0;
    int deepest = 0;
    // The text holds so many different short texts (of up to three bytes,
    // or blanks alone) that libxml2, which keeps each in its dictionary of
    // names, would slow down as with many names: the parser then keeps
    // the texts out of it.
    bool manyShortTexts = false;

    bool refused() const { return problem != None; }
};

// A count of bytes in words that agree with the number, as Polish counts:
// "1 bajt", "2 bajty", "5 bajtów", "22 bajty", "112 bajtów", "134 217 728
// bajtów" (digits grouped by blanks).
QString BytesText(qint64 count);

// A document refused by its size alone, before it is read.
Precheck precheckSize(qint64 bytes);

// Looks at the bytes of a text before libxml2 sees them, and refuses what no
// document of the program holds. The program never writes a document type
// with declarations nor any entity reference, and with them out of the text
// no entity can be expanded, whatever libxml2 would do with it. These rules
// look at single bytes (the parser reads every text as UTF-8, where the
// bytes of "<", "&" are those characters and nothing else), so no
// construct, however malformed, can hide from them:
//   - every "<" is a tag, and more of them with the attributes than
//     kMaxTagsAndAttributes are refused;
//   - every declaration begins with "<!ENTITY", "<!ATTLIST", "<!ELEMENT" or
//     "<!NOTATION";
//   - "&" + name + ";" is an entity reference.
// A comment or CDATA section holding such bytes is refused too; the program
// writes none. The rest follows the text as the parser reads it, up to its
// first error (where the parser stops reading): a start tag runs from its
// "<" and name to the first ">" outside quotes, its attributes are the "="
// outside quotes in it (more than kMaxAttributesPerTag on one tag refused,
// and more than kMaxAttributes in the whole text), and "/>" ends it as an
// empty element; "</" ends an element; comments, CDATA sections and
// processing instructions run to their "-->", "]]>" and "?>", and a
// document type to its ">" outside quotes, its literals and the comments
// in it. So the look knows how deep each element lies (more than kMaxDepth
// refused) and each name the parser will keep: a name longer than
// kMaxNameBytes, and more than kMaxForeignNames different names that the
// program does not use, are refused.
Precheck precheckText(const QByteArray &text);

// The look before parsing over a text the program is about to write: the
// same rules, but the text is counted to its end, so that the refusal tells
// by how much it goes beyond a limit (limit and found are set).
Precheck precheckWrittenText(const QByteArray &text);

} // namespace xml
