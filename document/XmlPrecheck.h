#pragma once

#include <QByteArray>
#include <QString>

namespace xml {

// Limits of a text given to the parser. They stand well above the largest
// application a user can build: one of 200 tasks, each with a budget of
// three to five filled items in every cost kind, eight to fifteen sub-tasks
// with months marked and a task schedule of 50 rows, and the applicant's
// tables of 50 rows, is 36 to 46 MB with 1.5 to 1.9 million tags and
// attributes, at most 10 attributes on a tag. They keep libxml2 from
// spending minutes or gigabytes on a hostile file: its check for duplicate
// attributes is quadratic in the attributes of one tag, and every tag and
// attribute costs a node of some hundred bytes. The program's own text (the
// re-parse of the application after its values were copied in) is never
// held to them.
constexpr qint64 kMaxDocumentBytes = 128 * 1024 * 1024;
constexpr int kMaxAttributesPerTag = 64;
constexpr int kMaxTagsAndAttributes = 6000000;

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
    };
    Problem problem = None;
    QString message; // Polish; empty when nothing was found

    bool refused() const { return problem != None; }
};

// A document refused by its size alone, before it is read.
Precheck precheckSize(qint64 bytes);

// Looks at the bytes of a text before libxml2 sees them, and refuses what no
// document of the program holds. The program never writes a document type
// with declarations nor any entity reference, and with them out of the text
// no entity can be expanded, whatever libxml2 would do with it. Each rule
// looks at single bytes (the parser reads every text as UTF-8, where the
// bytes of "<", "=", "&" are those characters and nothing else), so no
// construct, however malformed, can hide from it:
//   - a tag's attributes all stand between its "<" and the next "<" (neither
//     a name nor a value may hold one), each with its own "=" outside quotes:
//     more such "=" than kMaxAttributesPerTag between two "<" is refused. Up
//     to the parser's first error in a tag its quotes are the look's quotes,
//     and after that error the parser reads no more attributes of the tag;
//   - every declaration begins with "<!ENTITY", "<!ATTLIST", "<!ELEMENT" or
//     "<!NOTATION";
//   - "&" + name + ";" is an entity reference.
// A comment or CDATA section holding such bytes is refused too; the program
// writes none.
Precheck precheckText(const QByteArray &text);

} // namespace xml
