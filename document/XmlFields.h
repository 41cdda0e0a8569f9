#pragma once

#include "document/Cp1250.h"
#include "document/Xml.h"

#include <QIODevice>
#include <QString>

#include <memory>
#include <vector>

// Loading XML documents and reading and writing field values in their stored
// form: every value is Base64 of its code page 1250 bytes, flagged by an
// attribute ("value_encoding" on an input, "encoding" elsewhere); a reader
// decodes only what carries the flag "base64".

// Reads the whole stream from its start and parses it (the stream is
// consumed). Throws EXmlError on a malformed document.
xml::Document LoadXmlFromStream(std::unique_ptr<QIODevice> stream);
// Reads a file of the program's resources (":/...") or of the disk.
xml::Document LoadXmlFromFile(const QString &path);

// The document element if it carries the id, else the first element below it.
xml::Node GetNodeById(const xml::Document &document, const QString &id);
// Depth-first, pre-order over the descendants of node (node itself excluded).
xml::Node FindNodeById(xml::Node node, const QString &id);
// The first child element of node (the children only) with the id.
xml::Node FindChildById(xml::Node node, const QString &id);
// The element that names a field for the user: the nearest one, from
// element up, with an id.
xml::Node FieldElementOf(xml::Node element);

// Whether word is one of the blank-separated words of the "class" attribute,
// ignoring case.
bool NodeHasClass(xml::Node node, const QString &word);

// The longest value a field may hold, in characters, and the longest text
// that stores a value (its Base64 form). No one types as much into one field
// (some ten pages of text); a file that holds a longer text is refused, so
// that what one value costs the window and the printout stays bounded.
constexpr int kMaxValueLength = 20000;
constexpr int kMaxStoredValueLength = (kMaxValueLength + 2) / 3 * 4;
// The hint of every editor that left out what went beyond the longest value.
QString ValueTooLongText();
// Finds the first element whose text (a text or CDATA child) or one of
// whose attributes is longer than kMaxStoredValueLength characters, or a
// memo or table cell whose texts together are, or whose value as it is read
// is longer than kMaxValueLength. It reads the tree one node at a time,
// beside the other checks of the same walk (ApplicationChecks.h): WalkTree
// (XmlIterator.h) from the document element, each node given to enter and
// leave as the walk meets it; both return true once the element is found,
// and do nothing more after. Run on a tree before it is saved, it finds
// what the open of the saved file would refuse.
//
// The characters of the text inside each open element that is read as
// one value, all of its pieces joined (a memo, a table cell): a value
// may come cut into pieces by comments, CDATA sections or elements, and
// is then as long as the pieces together; every text is counted once.
// A cell is also measured as the grid reads it: pieces that are each
// Base64 may together decode to one character more than the bound of
// their joined length lets through, and a cell not flagged as Base64 is
// read as it stands. So that the open accepts no cell the next save
// would write too long, each open element also counts, as the pieces
// join, the symbols the decoder reads (every character but blanks, CR
// and LF, up to the first "="), without reading any text twice.
class OverlongTextFinder
{
public:
    bool enter(_xmlNode *node);
    bool leave(_xmlNode *element);
    xml::Node found() const { return xml::Node(m_found); }

private:
    struct Open
    {
        _xmlNode *element;
        qsizetype characters;
        qsizetype symbols;
        bool stopped;
    };
    std::vector<Open> m_joined;
    _xmlNode *m_found = nullptr;
};

// The length of the value an element holds, as its reader reads it and a
// save stores it: a grid cell's texts joined and decoded, any other value by
// StoredLength.
qsizetype ValueLengthAsRead(xml::Node element);

bool IsValueNode(xml::Node node);
QString GetNodeValue(xml::Node node);
void SetNodeValue(xml::Node node, const QString &value);

// A copy of sourceNode created in target and not attached anywhere; throws
// "CopyNode() >> unsupported " for node kinds that cannot be copied.
xml::Node CopyNode(xml::Document &target, const xml::Document &source, xml::Node sourceNode, bool deep);

// The stored form of a value and back: Base64 of the code page 1250 bytes.
// A value with a character the code page cannot hold is refused: Exception
// "EncodeValue() >> the value holds characters ..." (SetNodeValue names the
// field in the same way).
QString EncodeValue(const QString &value);
QString DecodeValue(const QString &stored);

// The code page 1250 bytes of a value. The window keeps characters that the
// code page cannot hold out of every field; a value that still holds one is
// refused rather than stored with question marks in their place: Exception
// "<where()> holds characters that code page 1250 cannot store: "<them>"".
[[noreturn]] void RefuseUnencodable(const QString &value, const QString &where);
template<typename Where>
QByteArray Cp1250BytesOfValue(const QString &value, Where where)
{
    if (!Cp1250::canEncode(value))
        RefuseUnencodable(value, where());
    return Cp1250::fromUnicode(value);
}
