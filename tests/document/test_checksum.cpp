/*
 * Checks the application checksum against an independent CRC-32 from zlib. Each case wraps a body
 * in a root element, parses it and compares ComputeChecksum with zlibChecksum over the text the
 * case says should be counted. Other cases cover the order of contributions, values counted in
 * their stored Base64 form, elements that hold no single value, and characters outside code page
 * 1250, each with its exact message. Hand-written fixture files must carry a stored checksum equal
 * to both computations.
 */
#include "tests/document/Printers.h"

#include "document/Checksum.h"
#include "document/Cp1250.h"
#include "document/Errors.h"
#include "document/Xml.h"
#include "document/XmlFields.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// The checksum computed independently of the program: zlib's CRC-32 inverts
// its register at both ends, the application checksum does not invert at the
// end, so it is the complement of zlib's value over the concatenated
// contributions.
QString zlibChecksum(const QString &contributions)
{
    // The expected text is turned into code page 1250 bytes because those are the bytes the
    // checksum is expected to cover, so Polish letters like "ż" count as one byte each.
    const QByteArray bytes = Cp1250::fromUnicode(contributions);
    const uLong value = crc32(0L, reinterpret_cast<const Bytef *>(bytes.constData()), static_cast<uInt>(bytes.size()));
    // Formats the value as eight upper-case hex digits padded with zeros, so a value such as
    // 0x93BD64 gives "0093BD64" as stored in the fixtures.
    return QStringLiteral("%1").arg(~static_cast<quint32>(value), 8, 16, QLatin1Char('0')).toUpper();
}

QString checksumOf(const char *body)
{
    // Wraps the body in a single root so that an empty body still parses, as an empty root.
    return ComputeChecksum(xml::Document::parse(QByteArray("<wniosek>") + body + "</wniosek>"));
}

QString fixture(const char *name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/") + QLatin1String(name));
    // EXPECT rather than ASSERT, because gtest's ASSERT cannot return from a function that returns
    // a value; a missing file yields empty text and the comparisons that follow fail.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

QString storedChecksum(const QString &fileText)
{
    // Only upper-case hex digits match, and "*" allows an empty value; with no match, captured(1)
    // is empty.
    const QRegularExpression crc(QStringLiteral("<input id=\"crc\" value=\"([0-9A-F]*)\""));
    return crc.match(fileText).captured(1);
}

} // namespace

// Each contribution rule, checked against zlib over the contribution text.
TEST(Checksum, ContributionsByKind)
{
    struct Case
    {
        const char *body;
        const char *contribution;
    };
    // Traced from the cases: elements without crc count nothing, and Base64 text counts as stored,
    // not decoded. A check box counts its checked attribute, or "not checked" when it is absent.
    // The digit kinds keep digits only, so the nip text "NTI2MTA0MDgyOA==" gives "20". The percent
    // case also keeps "-" and ",", but cash drops "." from "12.5". A subjob counts its text and
    // then 12 columns for m1 to m12: "X" where the attribute exists, whatever its value. Kinds
    // named in another letter case count the whole text.
    const Case cases[] = {
        {"", ""},
        {"<span crc=\"text\"/>", ""},
        {"<span crc=\"text\">abc</span>", "abc"},
        {"<span id=\"x\">no crc</span><input id=\"crc\" value=\"ABCDEF01\"/>", ""},
        {"<input crc=\"text\" value=\"YWJj\" value_encoding=\"base64\"/>", "YWJj"},
        {"<input crc=\"text\"/>", ""},
        {"<textarea crc=\"text\" encoding=\"base64\">YQ0KYg==</textarea>", "YQ0KYg=="},
        {"<td crc=\"text\"><input value=\"v1\"/></td>", "v1"},
        {"<td crc=\"text\"><span><b>deep</b></span></td>", "deep"},
        {"<span crc=\"checkbox\" checked=\"true\">Napis</span>", "true"},
        {"<span crc=\"checkbox\">Napis</span>", "not checked"},
        {"<span crc=\"checkbox\" checked=\"\"><b>x</b><b>y</b></span>", ""},
        {"<span crc=\"cash\">MTIzNCw1MA==</span>", "1"},
        {"<span crc=\"percent\">-12,5 a9</span>", "-12,59"},
        {"<span crc=\"cash\">12.5</span>", "125"},
        {"<span crc=\"tele\">+48 (22) 555-01</span>", "482255501"},
        {"<span crc=\"nip\">NTI2MTA0MDgyOA==</span>", "20"},
        {"<span crc=\"regon\">12-3</span>", "123"},
        {"<subjob crc=\"subjob\" m1=\"true\" m3=\"false\">RXRhcA==</subjob>", "RXRhcA==X X         "},
        {"<subjob crc=\"subjob\" m12=\"\" m13=\"true\" m15=\"true\"/>", "           X"},
        {"<span crc=\"Text\">kind names are exact</span>", "kind names are exact"},
        {"<span crc=\"CASH\">a1b2</span>", "a1b2"},
        {"<a crc=\"text\">1</a><b><c crc=\"text\">2</c></b><d crc=\"text\">3</d>", "123"},
        {"<span crc=\"text\">Zażółć</span>", "Zażółć"},
    };
    // The body is printed with each failure, so the failing case can be found.
    for (const Case &c : cases)
        EXPECT_EQ(checksumOf(c.body), zlibChecksum(QString::fromUtf8(c.contribution))) << c.body;

    // Fixed literals guard against the program and the zlib helper drifting apart in the same way.
    EXPECT_EQ(checksumOf(""), QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(checksumOf("<span crc=\"text\">abc</span>"), QStringLiteral("CADBBE3D"));
}

TEST(Checksum, OrderMattersElementsWithoutCrcDoNot)
{
    const QString ab = checksumOf("<span crc=\"text\">a</span><span crc=\"text\">b</span>");
    // Swapping two contributions changes the result, so the checksum covers their concatenation in
    // document order.
    EXPECT_NE(ab, checksumOf("<span crc=\"text\">b</span><span crc=\"text\">a</span>"));
    EXPECT_EQ(ab, checksumOf("<span crc=\"text\">a</span><i>moved</i><span crc=\"text\">b</span>"));
    EXPECT_EQ(ab, checksumOf("<i>moved</i><span crc=\"text\">a</span><span crc=\"text\">b</span>"));
}

// Letter case changes the Base64 text; a digit filter sees only its digits.
TEST(Checksum, ValuesAreCheckedInTheirStoredForm)
{
    // Builds a span whose stored text is the Base64 encoding of the value, as the window stores
    // fields.
    auto withValue = [](const char *kind, const QString &value) {
        return ComputeChecksum(xml::Document::parse(
            QStringLiteral("<wniosek><span crc=\"%1\" encoding=\"base64\">%2</span></wniosek>")
                .arg(QLatin1String(kind), EncodeValue(value))
                .toUtf8()));
    };
    EXPECT_NE(withValue("text", QStringLiteral("Kowalski")), withValue("text", QStringLiteral("kowalski")));
    // "5,00" and "9,99" differ in a digit of their Base64 texts...
    ASSERT_EQ(EncodeValue(QStringLiteral("9,99")), QStringLiteral("OSw5OQ=="));
    EXPECT_NE(withValue("cash", QStringLiteral("5,00")), withValue("cash", QStringLiteral("9,99")));
    // ...while these two have Base64 texts with the same digits.
    ASSERT_EQ(EncodeValue(QStringLiteral("ab")), QStringLiteral("YWI="));
    ASSERT_EQ(EncodeValue(QStringLiteral("aB")), QStringLiteral("YUI="));
    // Neither "YWI=" nor "YUI=" holds a digit, so both cash values contribute an empty string and
    // their checksums are equal.
    EXPECT_EQ(withValue("cash", QStringLiteral("ab")), withValue("cash", QStringLiteral("aB")));
}

TEST(Checksum, ElementsWithoutSingleValueFail)
{
    struct Case
    {
        const char *body;
        int number;
    };
    // The number in each case is the one the message reports for that element's kind: 1 text, 2
    // cash and percent, 3 nip, tele and regon, 4 subjob. Mixed text and child elements, two
    // children, a comment or nested children all count as no single value.
    const Case cases[] = {
        {"<span crc=\"text\">t<b/></span>", 1},
        {"<span crc=\"cash\"><b/><b/></span>", 2},
        {"<span crc=\"percent\"><!--c--></span>", 2},
        {"<span crc=\"nip\"><b>1</b><b>2</b></span>", 3},
        {"<span crc=\"tele\">1<b/></span>", 3},
        {"<span crc=\"regon\"><b><c/><c/></b></span>", 3},
        {"<subjob crc=\"subjob\">a<b/></subjob>", 4},
    };
    for (const Case &c : cases) {
        const xml::Document document = xml::Document::parse(QByteArray("<wniosek>") + c.body + "</wniosek>");
        try {
            ComputeChecksum(document);
            ADD_FAILURE() << c.body;
        } catch (const Exception &e) {
            // The message quotes the failing element as the document serializes it; that element
            // is the root's first child.
            const QString element = document.documentElement().firstChild().toXml();
            EXPECT_EQ(e.message(),
                      QStringLiteral("TDocument.GetCRC() >> unable to rertieve node value for CRC %1!\r\n%2")
                          .arg(c.number)
                          .arg(element));
            // Guards against a passing comparison where the serialized element came out empty.
            EXPECT_TRUE(element.startsWith(QStringLiteral("<"))) << c.body;
        }
    }
}

// A stored text that code page 1250 cannot hold (a value written by hand)
// is refused, naming its field and the characters, whatever part of it the
// checksum counts: never counted as question marks, nor filtered away.
TEST(Checksum, CharactersOutsideCodePage1250AreRefused)
{
    // The field is the id of the element itself or of the nearest enclosing element that has one,
    // as in the item and grid cases. Characters that are not shown visibly, such as U+2028, are
    // listed by code point alone. Others are given as the character followed by its code point.
    const struct
    {
        const char *element;
        const char *field;
        const char *characters;
    } cases[] = {
        {"<span id=\"A1_PelnaNazwa\" crc=\"text\">abc漢😀def</span>", "A1_PelnaNazwa", "漢 (U+6F22), 😀 (U+1F600)"},
        {"<textarea id=\"A6_Nieodplatna\" crc=\"text\">a\u2028b</textarea>", "A6_Nieodplatna", "U+2028"},
        {"<span id=\"A9_TotalPrzyznana\" crc=\"cash\">12\u2028</span>", "A9_TotalPrzyznana", "U+2028"},
        {"<span id=\"A5_NIP\" crc=\"nip\">123\u200F456</span>", "A5_NIP", "U+200F"},
        {"<span id=\"B1_1_NazwaZadania_Podzadanie1\" crc=\"checkbox\" checked=\"tak\u2028\">x</span>",
         "B1_1_NazwaZadania_Podzadanie1", "U+2028"},
        {"<item id=\"B_1_AZ4_SubJobs\"><subjob crc=\"subjob\" m1=\"\">Etap→1</subjob></item>", "B_1_AZ4_SubJobs",
         "→ (U+2192)"},
        {"<div id=\"BZ5_1_Grid\"><table><tr><td crc=\"cash\">5\u2028</td></tr></table></div>", "BZ5_1_Grid", "U+2028"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.element);
        const xml::Document document =
            xml::Document::parse(QStringLiteral("<wniosek>%1</wniosek>").arg(QString::fromUtf8(c.element)).toUtf8());
        try {
            ComputeChecksum(document);
            ADD_FAILURE() << "computed";
        } catch (const EUnencodableValue &e) {
            EXPECT_EQ(e.FieldId(), QString::fromUtf8(c.field));
            EXPECT_EQ(e.Characters(), QString::fromUtf8(c.characters));
            // The message text is compared in full, so a change to its wording has to be made here
            // too.
            EXPECT_EQ(e.message(), QStringLiteral("Pole „%1” zawiera znaki, których program nie przyjmuje w żadnym polu "
                                                  "(nie ma ich w stronie kodowej 1250): %2.")
                                       .arg(QString::fromUtf8(c.field), QString::fromUtf8(c.characters)));
        } catch (const Exception &e) {
            // Any other Exception means the value was refused, but not as an unencodable one.
            ADD_FAILURE() << e.message().toStdString();
        }
    }
}

// The stored checksums of the hand-written files agree with zlib over the
// contributions listed here, and with the program.
TEST(Checksum, FixturesAgreeWithIndependentComputation)
{
    // Name, the digits of the NIP's Base64 text, the amount's filtered text.
    const QString base = QStringLiteral("WmG/87Pm") + QStringLiteral("20") + QStringLiteral("1");
    struct Case
    {
        const char *file;
        QString contributions;
    };
    // one_task adds the task count, the subjob name and its two month rows, the task name, a
    // checked and an unchecked box, a person's name and filtered digits. They are listed in the
    // order those elements take in the file.
    const Case cases[] = {
        {"checksum_ok.rvx", base + QStringLiteral("MA==")},
        {"version_other_build.rvx", base + QStringLiteral("MA==")},
        {"task_count_negative.rvx", base + QStringLiteral("LTE=")},
        {"one_task.rvx", base + QStringLiteral("MQ==")
                             + QStringLiteral("RXRhcCBwaWVyd3N6eQ==") + QStringLiteral("X X         ")
                             + QStringLiteral("           X") + QStringLiteral("U3prb2xlbmlh")
                             + QStringLiteral("true") + QStringLiteral("not checked")
                             + QStringLiteral("SmFuIEtvd2Fsc2tp") + QStringLiteral("02")},
    };
    for (const Case &c : cases) {
        const QString text = fixture(c.file);
        // One expected value is compared with both the checksum stored in the file's text and the
        // program's computation over the parsed file.
        const QString expected = zlibChecksum(c.contributions);
        EXPECT_EQ(storedChecksum(text), expected) << c.file;
        EXPECT_EQ(ComputeChecksum(xml::Document::parse(text.toUtf8())), expected) << c.file;
    }
}
