#include "document/Checksum.h"

#include "document/Cp1250.h"
#include "document/Crc.h"
#include "document/Errors.h"
#include "document/Formats.h"
#include "document/XmlFields.h"
#include "document/XmlIterator.h"
#include "document/stringResources.h"

#include <QByteArray>
#include <QRegularExpression>

#include <libxml/tree.h>

#include <algorithm>
#include <cstring>

namespace {

// A node whose stored text is well defined: an input with "value", an element
// without children, or one whose only child is text, CDATA or such a node.
bool isChecksumValueNode(xml::Node element)
{
    QByteArray value;
    for (xmlNodePtr node = element.raw(); node && node->type == XML_ELEMENT_NODE;) {
        if (IsElementNamed(node, "input") && FindAttribute(node, "value", value))
            return true;
        const xml::Node child = xml::Node(node).firstChild();
        if (!child)
            return true;
        if (child.nextSibling())
            return false;
        if (child.isText())
            return true;
        node = child.raw();
    }
    return false;
}

[[noreturn]] void failValue(int number, xml::Node element)
{
    // The element as the file has it, cut to what a message box can show:
    // a damaged file may hold megabytes in it.
    constexpr int kShown = 200;
    QString shown = element.toXml();
    if (shown.size() > kShown)
        shown = shown.left(kShown) + QChar(0x2026);
    throw Exception(QStringLiteral("TDocument.GetCRC() >> unable to rertieve node value for CRC %1!\r\n%2")
                        .arg(number)
                        .arg(shown));
}

QString keepOnly(const QString &text, bool (*keep)(QChar))
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text)
        if (keep(ch))
            out += ch;
    return out;
}

bool isDigit(QChar ch)
{
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

bool isAmountChar(QChar ch)
{
    return isDigit(ch) || ch == QLatin1Char('-') || ch == formats().decimalSeparator;
}

// StoredText's bytes (UTF-8) shown in place, where the tree holds them as
// one text: false where StoredText would join several.
bool storedTextInPlace(xml::Node element, QByteArray &bytes)
{
    bytes = QByteArray();
    for (xmlNodePtr node = element.raw(); node && node->type == XML_ELEMENT_NODE;) {
        if (IsElementNamed(node, "input")) {
            FindAttribute(node, "value", bytes);
            return true;
        }
        const xmlNodePtr child = node->children;
        const bool text = child && (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE);
        if (IsElementNamed(node, "textarea") && child && !(text && !child->next))
            return false;
        if (!child || child->next)
            return true;
        if (text) {
            if (child->content)
                bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(child->content),
                                                qsizetype(std::strlen(reinterpret_cast<const char *>(child->content))));
            return true;
        }
        if (!isChecksumValueNode(xml::Node(child)))
            return true;
        node = child;
    }
    return true;
}

// A checksummed text as the checksum takes it, refused when it holds a
// character that code page 1250 cannot store, whatever part of it the
// checksum counts: a value written into the file by hand, which the window
// would show but could never save.
QString encodable(xml::Node element, const QString &text)
{
    if (Cp1250::canEncode(text))
        return text;
    QString refused;
    Cp1250::removeUnencodable(text, &refused);
    const xml::Node field = FieldElementOf(element);
    const QString id = field.attribute(sr::Id);
    throw EUnencodableValue(id.isEmpty() ? field.name() : id.left(100), Cp1250CharacterList(refused));
}

bool isAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

QString StoredText(xml::Node element)
{
    while (element.isElement()) {
        if (IsElementNamed(element.raw(), "input"))
            return element.attribute(sr::Value);
        if (IsElementNamed(element.raw(), "textarea"))
            return element.text();
        const xml::Node child = element.firstChild();
        if (!child || child.nextSibling())
            return QString();
        if (child.isText())
            return child.text();
        if (!isChecksumValueNode(child))
            return QString();
        element = child;
    }
    return QString();
}

bool HoldsUnreadableChecksumValue(xml::Node element, const QByteArray &kind)
{
    return kind != "checkbox" && !isChecksumValueNode(element);
}

void RefuseUnreadableChecksumValue(xml::Node unreadable)
{
    const xml::Node element = FieldElementOf(unreadable);
    if (!element)
        return;
    const QString id = element.attribute(sr::Id);
    throw Exception(QStringLiteral("Pole „%1” zawiera w pliku wniosku wartość przedzieloną komentarzem lub "
                                   "znacznikami, której nie da się odczytać. Program zapisuje każdą wartość w "
                                   "całości.\r\nPlik może być uszkodzony lub zmodyfikowany.\r\n"
                                   "Wczytywanie wniosku zostało wstrzymane!")
                        .arg(id.isEmpty() ? element.name() : id.left(100)));
}

EUnencodableValue::EUnencodableValue(const QString &fieldId, const QString &characters)
    : Exception(QStringLiteral("Pole „%1” zawiera znaki, których program nie przyjmuje w żadnym polu (nie ma ich w "
                               "stronie kodowej 1250): %2.")
                    .arg(fieldId, characters))
    , m_fieldId(fieldId)
    , m_characters(characters)
{
}

ChecksumBuilder::ChecksumBuilder()
{
    CrcInit(m_crc);
}

void ChecksumBuilder::add(xml::Node element, const QByteArray &kind)
{
    static const QString checked = QStringLiteral("checked");
    static const QString notChecked = QStringLiteral("not checked");

    QString contribution;
    if (kind == "subjob") {
        if (!isChecksumValueNode(element))
            failValue(4, element);
        contribution = encodable(element, StoredText(element));
        for (int month = 1; month <= 12; ++month)
            contribution += element.hasAttribute(QStringLiteral("m%1").arg(month)) ? QLatin1Char('X')
                                                                                   : QLatin1Char(' ');
    } else if (kind == "checkbox") {
        contribution = element.hasAttribute(checked) ? encodable(element, element.attribute(checked)) : notChecked;
    } else if (kind == "cash" || kind == "percent") {
        if (!isChecksumValueNode(element))
            failValue(2, element);
        contribution = keepOnly(encodable(element, StoredText(element)), isAmountChar);
    } else if (kind == "tele" || kind == "nip" || kind == "regon") {
        if (!isChecksumValueNode(element))
            failValue(3, element);
        contribution = keepOnly(encodable(element, StoredText(element)), isDigit);
    } else {
        if (!isChecksumValueNode(element))
            failValue(1, element);
        // A value as the program stores it (Base64) is its own code page
        // 1250 bytes: read in place, with no copy, for each of the tens of
        // thousands of values at every open and every save.
        QByteArray stored;
        if (storedTextInPlace(element, stored) && isAscii(stored)) {
            if (!stored.isEmpty())
                CrcUpdate(stored.constData(), stored.size(), m_crc);
            return;
        }
        contribution = encodable(element, StoredText(element));
    }
    if (!contribution.isEmpty()) {
        const QByteArray bytes = Cp1250::fromUnicode(contribution);
        CrcUpdate(bytes.constData(), bytes.size(), m_crc);
    }
}

QString ChecksumBuilder::text() const
{
    return QStringLiteral("%1").arg(m_crc, 8, 16, QLatin1Char('0')).toUpper();
}

QString ComputeChecksum(const xml::Document &document)
{
    ChecksumBuilder checksum;
    xmlNodePtr root = document.documentElement().raw();
    if (!root)
        return checksum.text();
    // On the tree's own links: the walk goes over the whole application
    // whenever its checksum is asked for.
    QByteArray kind;
    for (xmlNodePtr element = NextElementBelow(root, root); element; element = NextElementBelow(root, element))
        if (FindAttribute(element, "crc", kind))
            checksum.add(xml::Node(element), kind);
    return checksum.text();
}

QString ShownChecksum(const QString &stored)
{
    constexpr int kShownLength = 16;
    static const QRegularExpression checksum(QStringLiteral("^[0-9A-Fa-f]{8}$"));
    if (checksum.match(stored).hasMatch())
        return stored;
    QString shown = stored.left(kShownLength);
    if (!shown.isEmpty() && shown.back().isHighSurrogate())
        shown.chop(1);
    for (QChar &c : shown)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    if (stored.size() > kShownLength)
        shown += QChar(0x2026);
    return shown;
}
