#pragma once

#include "document/Errors.h"
#include "document/Xml.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// The application checksum: the CRC-32 register (Crc.h) over the stored text
// of every element below the document element that carries the attribute
// "crc", in document order, as eight upper-case hexadecimal digits. The file
// sent to the fund and its printed pages are matched by this value, so every
// rule here is part of the file format.
//
// Contribution of an element, by the value of its "crc" attribute:
//   "subjob"                 stored text, then for each month m1..m12 "X" when
//                            the attribute is present, else a blank
//   "checkbox"               the attribute "checked", or "not checked"
//   "cash", "percent"        "-", digits and the decimal separator of the
//                            stored text
//   "tele", "nip", "regon"   the digits of the stored text
//   anything else            the stored text
// The stored text is the value as it stands in the file (Base64 for values the
// program wrote), never decoded.
//
// Throws Exception "TDocument.GetCRC() >> unable to rertieve node value for
// CRC n!" with the element's XML when an element holds no single value, and
// EUnencodableValue when the text it takes holds a character that code page
// 1250 cannot store.
QString ComputeChecksum(const xml::Document &document);

// A value whose text the checksum takes holds characters that code page 1250
// cannot store: written into the file by hand, since the window lets none
// into a field. The message names the field and the characters in Polish;
// the open and the save tell it in their own words.
class EUnencodableValue : public Exception
{
public:
    EUnencodableValue(const QString &fieldId, const QString &characters);
    // The id of the field (the nearest element that has one) holding it.
    const QString &FieldId() const { return m_fieldId; }
    // The characters, as Cp1250CharacterList lists them.
    const QString &Characters() const { return m_characters; }

private:
    QString m_fieldId;
    QString m_characters;
};

// The checksum built one element at a time, for a walk over the application
// that does other checks beside it: add each element with the attribute
// "crc" (given its value) in document order; add throws as ComputeChecksum
// does.
class ChecksumBuilder
{
public:
    ChecksumBuilder();
    void add(xml::Node element, const QByteArray &kind);
    QString text() const;

private:
    uint32_t m_crc = 0;
};

// Whether an element of the checksum, with that value of "crc", holds a
// value that is not one text (cut by a comment or by elements), so that
// ComputeChecksum cannot read it. The program writes every value whole.
bool HoldsUnreadableChecksumValue(xml::Node element, const QByteArray &kind);
// Opening a file: the first such value refuses it, naming the field (or the
// table) that holds it; nothing when the element is null.
void RefuseUnreadableChecksumValue(xml::Node unreadable);

// The stored text of an element: an input's "value", a textarea's text, the
// text of an element whose only child is text, or of its only value child.
QString StoredText(xml::Node element);

// A checksum read from a file as messages show it: eight hexadecimal digits
// as they stand; anything else, which never matches a computed checksum, at
// most its first 16 characters followed by "…" when there were more, with
// line breaks and other control characters shown as blanks. A damaged file
// may hold any text there, of any length.
QString ShownChecksum(const QString &stored);
