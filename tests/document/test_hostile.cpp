// Hostile and damaged application files: each is refused on open by the look
// at its bytes before libxml2 parses them, so that no value is read and no
// entity can be expanded.
#include "tests/document/Fakes.h"

#include "document/Checksum.h"
#include "document/Errors.h"
#include "document/FileBackup.h"
#include "document/Formats.h"
#include "document/XmlFields.h"
#include "document/XmlPrecheck.h"
#include "document/document.h"

#include <QFile>

#include <cctype>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

QByteArray readAll(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QString at(int line, int column, const QString &sentence)
{
    return QStringLiteral("Nieprawidłowy dokument XML: błąd w wierszu %1, w kolumnie %2. ").arg(line).arg(column) + sentence;
}

QString declaration(const char *keyword)
{
    return QStringLiteral("Dokument zawiera deklarację „%1”. Program nie przyjmuje dokumentów, które deklarują encje, "
                          "elementy lub atrybuty.")
        .arg(QLatin1String(keyword));
}

QString entityReference(const char *name)
{
    return QStringLiteral("Dokument zawiera odwołanie do encji „&%1;”. Program przyjmuje tylko odwołania do znaków "
                          "(„&#…;”) i encje &amp;, &lt;, &gt;, &quot; i &apos;.")
        .arg(QLatin1String(name));
}

QString unsupportedEncoding(const char *name)
{
    return QStringLiteral("Nieprawidłowy dokument XML: kodowanie znaków „%1” nie jest obsługiwane. Program czyta "
                          "dokumenty XML zapisane w kodowaniu UTF-8.")
        .arg(QLatin1String(name));
}

QString tooManyAttributes(const char *tag)
{
    return QStringLiteral("Znacznik <%1> ma więcej niż %2 atrybuty; żaden dokument programu nie ma takiego znacznika.")
        .arg(QLatin1String(tag))
        .arg(xml::kMaxAttributesPerTag);
}

// The beginning of a good application file, up to the element where a
// hostile part goes.
const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const QByteArray kBody = "<wniosek>\n  <input id=\"crc\" value=\"0093BD64\"/>\n  <input id=\"printout_crc\" value=\"\"/>\n"
                         "  <span id=\"Zadania_Count\" crc=\"text\" encoding=\"base64\">MA==</span>\n";

// One entity of 100 KB, referred to 4000 times from attributes that the
// checksum reads: expanded, 400 MB of text.
void writeEntityBomb(const QString &name)
{
    QByteArray text = kHead + "<!DOCTYPE wniosek [\n<!ENTITY big \"" + QByteArray(100 * 1024, 'x') + "\">\n]>\n" + kBody;
    for (int i = 0; i < 4000; ++i)
        text += "  <input crc=\"text\" value=\"&big;\"/>\n";
    writeAll(name, text + "</wniosek>\n");
}

// 40 000 attributes on one tag: libxml2's check for duplicates compares
// each with all before it.
void writeManyAttributes(const QString &name)
{
    QByteArray tag = "  <span";
    for (int i = 0; i < 40000; ++i)
        tag += " a" + QByteArray::number(i) + "=\"\"";
    writeAll(name, kHead + kBody + tag + "/>\n</wniosek>\n");
}

// One byte more than any document may have; never read, so its bytes may
// stay a hole in the file.
void writeTooLarge(const QString &name)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(xml::kMaxDocumentBytes + 1));
}

// A file well within the size allowed, made of the smallest tags, one tag
// more than any document may have: parsed, a gigabyte of nodes.
void writeLargestDense(const QString &name)
{
    QByteArray text = kHead + kBody;
    const QByteArray close = "</wniosek>\n";
    text.reserve(text.size() + 4 * qsizetype(xml::kMaxTagsAndAttributes) + close.size());
    for (int i = 0; i < xml::kMaxTagsAndAttributes; ++i)
        text += "<a/>";
    text += close;
    writeAll(name, text);
}

// A writer of the good beginning followed, on a line of its own, by count
// tags, the tag of each place given by tag.
std::function<void(const QString &)> writeTags(QByteArray (*tag)(int), int count)
{
    return [tag, count](const QString &name) {
        QByteArray text = kHead + kBody;
        for (int i = 0; i < count; ++i)
            text += tag(i);
        writeAll(name, text + "\n</wniosek>\n");
    };
}

} // namespace

TEST_F(DocumentTest, HostileFilesAreRefusedBeforeParsing)
{
    struct Case
    {
        const char *file;
        std::function<void(const QString &)> write; // empty: checked in under tests/data
        xml::Precheck::Problem problem;
        QString message;
    };
    using P = xml::Precheck;
    const Case cases[] = {
        {"hostile_entity_declared.rvx", {}, P::Declarations, at(3, 3, declaration("<!ENTITY"))},
        {"hostile_attribute_defaults.rvx", {}, P::Declarations, at(3, 3, declaration("<!ATTLIST"))},
        {"hostile_entity_in_attribute.rvx", {}, P::EntityReference, at(5, 35, entityReference("wydruk"))},
        {"hostile_entity_in_text.rvx", {}, P::EntityReference, at(10, 61, entityReference("nazwa"))},
        {"hostile_encoding_utf7.rvx", {}, P::UnsupportedEncoding, unsupportedEncoding("UTF-7")},
        {"hostile_utf16.rvx", {}, P::UnsupportedEncoding, unsupportedEncoding("UTF-16")},
        {"hostile_many_attributes.rvx", {}, P::TooManyAttributes, at(14, 3, tooManyAttributes("span"))},
        {"entity_bomb.rvx", writeEntityBomb, P::Declarations, at(3, 1, declaration("<!ENTITY"))},
        {"many_attributes.rvx", writeManyAttributes, P::TooManyAttributes, at(6, 3, tooManyAttributes("span"))},
        {"too_large.rvx", writeTooLarge, P::TooLarge,
         QStringLiteral("Dokument XML jest zbyt duży. Program otwiera dokumenty o rozmiarze do 128 MB, a ten ma "
                        "134 217 729 bajtów.")},
        {"largest_dense.rvx", writeLargestDense, P::TooManyParts,
         QStringLiteral("Nieprawidłowy dokument XML: dokument ma ponad 3 100 000 znaczników i atrybutów; żaden "
                        "dokument programu nie jest tak rozbudowany.")},
        {"many_names.rvx", writeTags([](int i) { return "<t" + QByteArray::number(1000 + i) + "/>"; }, 1001),
         P::TooManyNames,
         at(6, 1 + 1000 * 8 + 1,
            QStringLiteral("Dokument ma ponad 1 000 różnych nazw znaczników i atrybutów, których program nie używa "
                           "(tu: „t2000”); żaden dokument programu nie ma takich nazw."))},
        {"many_attribute_names.rvx",
         writeTags([](int i) { return "<td a" + QByteArray::number(1000 + i) + "=\"\"/>"; }, 1001), P::TooManyNames,
         at(6, 1 + 1000 * 14 + 4,
            QStringLiteral("Dokument ma ponad 1 000 różnych nazw znaczników i atrybutów, których program nie używa "
                           "(tu: „a2000”); żaden dokument programu nie ma takich nazw."))},
        {"long_name.rvx", writeTags([](int) { return "<" + QByteArray(xml::kMaxNameBytes + 1, 'n') + "/>"; }, 1),
         P::NameTooLong,
         at(6, 2,
            QStringLiteral("Nazwa „%1…” ma ponad 1 000 bajtów; żaden dokument programu nie ma tak długich nazw.")
                .arg(QString(100, QLatin1Char('n'))))},
        // The document element is the first level; libxml2 told nesting
        // deeper than 257 levels by a number, and let 257 through.
        {"deep.rvx", writeTags([](int) { return QByteArray("<a>"); }, xml::kMaxDepth), P::TooDeep,
         at(6, 1 + (xml::kMaxDepth - 1) * 3,
            QStringLiteral("Znacznik <a> jest zagnieżdżony głębiej niż na 256 poziomach; żaden dokument programu nie "
                           "ma tak głęboko zagnieżdżonych znaczników."))},
        {"very_deep.rvx", writeTags([](int) { return QByteArray("<a>"); }, 4 * xml::kMaxDepth), P::TooDeep,
         at(6, 1 + (xml::kMaxDepth - 1) * 3,
            QStringLiteral("Znacznik <a> jest zagnieżdżony głębiej niż na 256 poziomach; żaden dokument programu nie "
                           "ma tak głęboko zagnieżdżonych znaczników."))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        QString name = dataFile(c.file);
        if (c.write) {
            name = path(QLatin1String(c.file));
            c.write(name);
        }

        // The look before parsing refuses it, with this message.
        const qint64 size = QFile(name).size();
        const xml::Precheck check = size > xml::kMaxDocumentBytes ? xml::precheckSize(size) : xml::precheckText(readAll(name));
        EXPECT_EQ(check.problem, c.problem);
        EXPECT_EQ(check.message, c.message);

        // Opening gives that very message, before any value was read: no
        // checksum box, no value shown, the window reset.
        FakeView caseView;
        FakeMessages caseMessages;
        QString error;
        try {
            TDocument::Open(caseView, caseMessages, name);
        } catch (const Exception &e) {
            error = e.message();
        }
        EXPECT_EQ(error, c.message);
        EXPECT_TRUE(caseMessages.shown.isEmpty());
        EXPECT_FALSE(caseView.calls.contains(QStringLiteral("CopyXmlToControls")));
        EXPECT_EQ(caseView.calls.last(), QStringLiteral("ResetView"));
        if (c.write)
            QFile::remove(name);
    }

}

// The look before parsing passes over the bytes its rules do not read many
// at a time: each byte they read is still found wherever it stands, beside
// any other byte (a zero, the bytes of Polish letters in UTF-8 or in code
// page 1250), in a text of any length, as a count byte by byte finds it.
TEST(Precheck, FindsEveryByteItsRulesReadWhereverItStands)
{
    int restoreTag = 0;
    const std::unique_ptr<void, void (*)(void *)> restore(&restoreTag,
                                                          [](void *) { xml::SetDocumentLimitsForTests(nullptr); });
    const char passedOver[] = {'a', '9', ' ', '\n', '>', '/', '\0', '\xC5', '\x82', '\xB9', '\x80', '\xFF'};
    const char read[] = {'<', '=', '"', '\'', '&'};
    std::mt19937 random(1250);
    const auto filler = [&](qsizetype length) {
        QByteArray bytes(length, ' ');
        for (char &c : bytes)
            c = passedOver[random() % std::size(passedOver)];
        return bytes;
    };
    // Every "<", and every "=" outside quotes in a start tag (from "<" and
    // the first byte of a name to ">" outside quotes), as the rules count
    // them.
    const auto counted = [](const QByteArray &text) {
        qint64 tags = 0;
        qint64 attributes = 0;
        bool inStartTag = false;
        char quote = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '<') {
                ++tags;
                quote = 0;
                const auto next = static_cast<unsigned char>(i + 1 < text.size() ? text[i + 1] : 0);
                inStartTag = next >= 0x80 || std::isalpha(next) || next == '_' || next == ':';
            } else if (!inStartTag) {
                continue;
            } else if (c == '"' || c == '\'') {
                quote = !quote ? c : quote == c ? 0 : quote;
            } else if (!quote && c == '>') {
                inStartTag = false;
            } else if (!quote && c == '=') {
                ++attributes;
            }
        }
        return std::pair{tags, attributes};
    };
    std::vector<QByteArray> bodies;
    for (int length = 1; length <= 120; ++length)
        for (int at = 0; at < length; ++at)
            for (const char c : read) {
                QByteArray body = filler(length);
                body[at] = c;
                bodies.push_back(body);
            }
    for (int length = 0; length <= 100; ++length)
        for (int n = 0; n < 30; ++n) {
            QByteArray body = filler(length);
            for (char &c : body)
                if (random() % 6 == 0)
                    c = read[random() % std::size(read)];
            bodies.push_back(body);
        }
    const qint64 many = 1'000'000'000;
    for (const QByteArray &body : bodies) {
        // Four bytes of a tag first: a zero among the first four is refused
        // for itself.
        const QByteArray text = "<r  " + body;
        const auto [tags, attributes] = counted(text);
        xml::DocumentLimits noAttributes{xml::kMaxDocumentBytes, many, 0, int(many)};
        xml::SetDocumentLimitsForTests(&noAttributes);
        const xml::Precheck byAttributes = xml::precheckWrittenText(text);
        EXPECT_EQ(byAttributes.problem, attributes ? xml::Precheck::TooManyAttributesInAll : xml::Precheck::None)
            << text.toHex().toStdString();
        EXPECT_EQ(byAttributes.found, attributes) << text.toHex().toStdString();
        xml::DocumentLimits noParts{xml::kMaxDocumentBytes, 0, many, int(many)};
        xml::SetDocumentLimitsForTests(&noParts);
        const xml::Precheck byParts = xml::precheckWrittenText(text);
        EXPECT_EQ(byParts.problem, xml::Precheck::TooManyParts) << text.toHex().toStdString();
        EXPECT_EQ(byParts.found, tags + attributes) << text.toHex().toStdString();
    }
    xml::SetDocumentLimitsForTests(nullptr);
    // What a rule reads beyond its first byte, at every place.
    for (int at = 0; at <= 40; ++at)
        for (const auto &[piece, problem] : {std::pair{"&x;", xml::Precheck::EntityReference},
                                             std::pair{"<!ENTITY", xml::Precheck::Declarations}}) {
            const QByteArray text = "<r  " + filler(at) + piece + filler(20);
            EXPECT_EQ(xml::precheckText(text).problem, problem) << text.toHex().toStdString();
        }
}

// The largest file allowed opens; one byte more is refused by its size, told
// in words that agree with the number as Polish counts: by its last digit,
// the teens apart.
TEST_F(DocumentTest, FileSizeLimitAcceptsItsLastByte)
{
    // A good application whose document element holds, after its fields,
    // elements of long texts up to the limit (elements no field reads).
    const QByteArray application = readAll(dataFile("checksum_ok.rvx"));
    const QByteArray close = "</wniosek>\n";
    const qsizetype end = application.lastIndexOf("</wniosek>");
    ASSERT_GT(end, 0);
    QByteArray text = application.left(end);
    const QByteArray piece = "<t>" + QByteArray(kMaxValueLength, 'x') + "</t>";
    while (text.size() + piece.size() + close.size() <= xml::kMaxDocumentBytes)
        text += piece;
    const qsizetype rest = xml::kMaxDocumentBytes - text.size() - close.size();
    text += rest >= 7 ? "<t>" + QByteArray(rest - 7, 'x') + "</t>" : QByteArray(rest, ' ');
    text += close;
    const QString name = path(QStringLiteral("najwiekszy.rvx"));
    writeAll(name, text);
    text.clear();
    ASSERT_EQ(QFile(name).size(), xml::kMaxDocumentBytes);
    EXPECT_FALSE(xml::precheckSize(xml::kMaxDocumentBytes).refused());
    {
        const auto document = TDocument::Open(view, messages, name);
        EXPECT_TRUE(takeRestoredNotice(messages));
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("Suma kontrolna poprawna!")));
    }

    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::Append));
    ASSERT_EQ(file.write("\n"), 1);
    file.close();
    messages.shown.clear();
    QString error;
    try {
        TDocument::Open(view, messages, name);
    } catch (const Exception &e) {
        error = e.message();
    }
    const xml::Precheck over = xml::precheckSize(xml::kMaxDocumentBytes + 1);
    EXPECT_EQ(over.problem, xml::Precheck::TooLarge);
    EXPECT_EQ(error, over.message);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Dokument XML jest zbyt duży.")));
    EXPECT_TRUE(messages.shown.isEmpty());
    QFile::remove(name);

    const auto grouped = [](qint64 value) {
        QString digits = QString::number(value);
        for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, QLatin1Char(' '));
        return digits;
    };
    // Sizes over the limit with every ending that decides the word.
    const qint64 hundreds = (xml::kMaxDocumentBytes / 100 + 1) * 100;
    const std::pair<int, const char *> endings[] = {
        {0, "bajtów"},  {1, "bajtów"},  {2, "bajty"},   {3, "bajty"},   {4, "bajty"},   {5, "bajtów"},
        {11, "bajtów"}, {12, "bajtów"}, {13, "bajtów"}, {14, "bajtów"}, {22, "bajty"},  {34, "bajty"},
        {40, "bajtów"}, {42, "bajty"},  {101, "bajtów"}, {112, "bajtów"}, {114, "bajtów"}, {123, "bajty"},
    };
    for (const auto &[ending, word] : endings) {
        const qint64 size = hundreds + ending;
        const QString message = xml::precheckSize(size).message;
        EXPECT_TRUE(message.endsWith(QStringLiteral(", a ten ma %1 %2.").arg(grouped(size), QString::fromUtf8(word))))
            << message.toStdString();
    }
}

// A document type that names an outside address declares nothing: the file
// opens, and the program writes it back without the document type, as it
// writes every file.
TEST_F(DocumentTest, DocumentTypeIsNeverWrittenBack)
{
    const QString name = path(QStringLiteral("z_adresem.rvx"));
    QFile::copy(dataFile("doctype_outside_address.rvx"), name);
    const auto document = TDocument::Open(view, messages, name);
    EXPECT_TRUE(takeRestoredNotice(messages));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("Suma kontrolna poprawna!")));
    ASSERT_TRUE(document->Save());
    const QByteArray saved = readAll(name);
    EXPECT_FALSE(saved.contains("DOCTYPE")) << saved.constData();
    EXPECT_FALSE(saved.contains("example.invalid"));
    EXPECT_TRUE(saved.startsWith(kHead.trimmed() + "\n<wniosek>"));
}

// The application may hold more than a file may (a text node over libxml2's
// own limit, more attributes on a tag than the look before parsing takes),
// but a file that opening would refuse is never written: the save is
// refused, saying which limit and by how much, the file on disk stays as it
// was and the application keeps all it holds.
TEST_F(DocumentTest, ASaveBeyondTheLimitsOfOpeningKeepsTheApplicationWhole)
{
    auto document = TDocument::CreateNew(view, messages);
    document->AddJob();
    document->AddAZ4SubJob(0);
    const QString name = path(QStringLiteral("wniosek.rvx"));
    ASSERT_TRUE(document->SaveAs(name));
    const QByteArray saved = readAll(name);
    // More attributes on one tag than a file may have.
    for (int month = 1; month <= xml::kMaxAttributesPerTag + 10; ++month)
        document->SetAZ4SubJobMonthChecked(0, 0, month, true);
    // A text node over libxml2's own limit of 10 MB.
    const QString huge = QStringLiteral("Bardzo długa nazwa ").repeated(8 * 1024 * 1024 / 19);
    SetNodeValue(GetNodeById(document->Xml(), QStringLiteral("A1_PelnaNazwa")), huge);
    const auto saveError = [&] {
        QString error;
        try {
            document->Save();
        } catch (const Exception &e) {
            error = e.message();
        }
        return error;
    };
    // The value longer than a field takes is told first, then, once it is
    // cut to the bound, the tag.
    QString error = saveError();
    EXPECT_TRUE(error.startsWith(QStringLiteral("Wniosek nie został zapisany: długość tekstu pola A1_PelnaNazwa "
                                                "wyniosłaby")))
        << error.left(300).toStdString();
    EXPECT_TRUE(readAll(name) == saved);
    EXPECT_TRUE(GetNodeValue(GetNodeById(document->Xml(), QStringLiteral("A1_PelnaNazwa"))) == huge);
    SetNodeValue(GetNodeById(document->Xml(), QStringLiteral("A1_PelnaNazwa")), huge.left(kMaxValueLength));
    error = saveError();
    EXPECT_TRUE(error.startsWith(QStringLiteral("Wniosek nie został zapisany: Liczba atrybutów XML jednego ze "
                                                "znaczników pliku wniosku wyniosłaby")))
        << error.toStdString();
    EXPECT_EQ(readAll(name), saved);
    EXPECT_TRUE(document->GetAZ4SubJobMonthChecked(0, 0, xml::kMaxAttributesPerTag + 10));
}

// Each limit of opening, lowered to what a small application holds: a save
// that would go beyond it is refused before anything is written, with the
// limit and the excess in the message, the file and its backup untouched
// and the application still open; a save that stays at the limit exactly
// writes a file that opens.
TEST_F(DocumentTest, ASaveThatOpeningWouldRefuseWritesNothing)
{
    using Limits = xml::DocumentLimits;
    // The program's limits come back whatever happens below.
    const std::unique_ptr<void, void (*)(void *)> restore(&view, [](void *) { xml::SetDocumentLimitsForTests(nullptr); });
    struct Case
    {
        const char *limit;
        std::function<void(Limits &, qint64)> set;
        std::function<void(TDocument &)> grow; // goes beyond what the saved file holds
        QString sentence; // %1 the count the text would have, %2 the excess, %3 the limit
        bool inBytes;
    };
    const Case cases[] = {
        {"bytes", [](Limits &l, qint64 n) { l.bytes = n; },
         [](TDocument &d) { SetNodeValue(GetNodeById(d.Xml(), QStringLiteral("A1_PelnaNazwa")), QStringLiteral("Fundacja Świętego Mikołaja")); },
         QStringLiteral("Plik wniosku miałby %1, o %2 więcej, niż program otwiera (%3)."), true},
        {"tags and attributes", [](Limits &l, qint64 n) { l.tagsAndAttributes = n; },
         [](TDocument &d) { d.AddAZ4SubJob(0); },
         QStringLiteral("Liczba znaczników i atrybutów XML w pliku wniosku wyniosłaby %1, o %2 więcej, niż program "
                        "otwiera (%3)."),
         false},
        {"attributes on a tag", [](Limits &l, qint64 n) { l.attributesPerTag = int(n); },
         [](TDocument &d) {
             for (int month = 1; month <= 12; ++month)
                 d.SetAZ4SubJobMonthChecked(0, 0, month, true);
         },
         QStringLiteral("Liczba atrybutów XML jednego ze znaczników pliku wniosku wyniosłaby %1, o %2 więcej, niż "
                        "program otwiera (%3)."),
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.limit);
        // What a text holds of the case's kind: with that limit at nothing,
        // the look before writing counts it.
        const auto count = [&](const QByteArray &text) {
            Limits none;
            c.set(none, 0);
            xml::SetDocumentLimitsForTests(&none);
            const qint64 found = xml::precheckWrittenText(text).found;
            xml::SetDocumentLimitsForTests(nullptr);
            return found;
        };
        const QString name = path(QStringLiteral("wniosek.rvx"));
        auto document = TDocument::CreateNew(view, messages);
        document->AddJob();
        document->AddAZ4SubJob(0);
        ASSERT_TRUE(document->SaveAs(name));
        Limits limits;
        c.set(limits, count(readAll(name)));
        xml::SetDocumentLimitsForTests(&limits);
        // At the limit exactly: saved again, and the look before parsing
        // lets it through (the template that opening reads first stands
        // above these limits).
        ASSERT_TRUE(document->Save());
        const QByteArray atLimit = readAll(name);
        const QByteArray backup = readAll(BackupFileName(name));
        EXPECT_FALSE(xml::precheckText(atLimit).refused());

        c.grow(*document);
        QString error;
        try {
            document->Save();
        } catch (const Exception &e) {
            error = e.message();
        }
        EXPECT_EQ(readAll(name), atLimit);
        EXPECT_EQ(readAll(BackupFileName(name)), backup);
        // What the refused text would have held is what it holds when the
        // limits are those of the program again.
        xml::SetDocumentLimitsForTests(nullptr);
        const QString other = path(QStringLiteral("bez_ograniczen.rvx"));
        ASSERT_TRUE(document->SaveAs(other));
        const qint64 found = count(readAll(other));
        const qint64 limit = count(atLimit);
        ASSERT_GT(found, limit);
        const auto shown = [&](qint64 n) { return c.inBytes ? xml::BytesText(n) : FormatNumber(double(n), 0); };
        EXPECT_EQ(error, QStringLiteral("Wniosek nie został zapisany: ")
                             + c.sentence.arg(shown(found), shown(found - limit), shown(limit))
                             + QStringLiteral("\r\nTak zapisanego pliku nie dałoby się ponownie wczytać. Skróć "
                                              "najdłuższe opisy lub usuń część wierszy tabel albo zadań i zapisz "
                                              "wniosek ponownie.\r\nPlik na dysku pozostał bez zmian."));
        QFile::remove(other);
        QFile::remove(BackupFileName(other));
        EXPECT_NO_THROW(TDocument::Open(view, messages, name));
    }
}

// A value longer than any field takes is refused on opening, naming its
// field; one as long as a field takes opens. A memo's line break takes two
// characters there, as the window holds and saves it, also where the file
// has a lone line feed.
TEST_F(DocumentTest, AValueLongerThanAnyFieldTakesIsRefused)
{
    const QString name = path(QStringLiteral("wniosek.rvx"));
    const QString sentence = QStringLiteral("Zażółć gęślą jaźń. ");
    const auto text = [&](int length) { return sentence.repeated(length / 19 + 1).left(length); };
    const struct
    {
        const char *field;
        QString value;
        bool refused;
    } cases[] = {
        {"A1_PelnaNazwa", text(kMaxValueLength), false},
        {"A1_PelnaNazwa", text(kMaxValueLength + 1), true},
        {"A6_Nieodplatna", text(kMaxValueLength - 20) + QStringLiteral("\r\n").repeated(10), false},
        {"A6_Nieodplatna", text(kMaxValueLength - 10) + QStringLiteral("\n").repeated(10), true},
        {"A6_Nieodplatna", text(kMaxValueLength - 10) + QStringLiteral("\r").repeated(10), true},
        {"A4_Podstawa1", text(kMaxValueLength - 10) + QStringLiteral("\n").repeated(10), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value.size()));
        {
            // The save refuses such a file: it is written as the tree stands.
            auto document = TDocument::CreateNew(view, messages);
            ASSERT_TRUE(document->SaveAs(name));
            SetNodeValue(GetNodeById(document->Xml(), QString::fromLatin1(c.field)), c.value);
            writeAll(name, document->Xml().toBytes());
        }
        QString error;
        try {
            TDocument::Open(view, messages, name);
        } catch (const Exception &e) {
            error = e.message();
        }
        if (!c.refused)
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        else
            EXPECT_EQ(error, QStringLiteral("Pole „%1” zawiera w pliku wniosku wartość dłuższą niż 20 000 znaków. "
                                            "Żadne pole wniosku nie przyjmuje tak długiej wartości.\r\n"
                                            "Plik może być uszkodzony lub zmodyfikowany.\r\n"
                                            "Wczytywanie wniosku zostało wstrzymane!")
                                 .arg(QLatin1String(c.field)));
    }
}

// A value cut into pieces (by comments, CDATA sections or elements) is read
// as the pieces joined: it is as long as they are together, and refused so,
// however short each piece is.
TEST_F(DocumentTest, AValueCutIntoPiecesIsMeasuredWhole)
{
    const QByteArray piece = QByteArray("x").repeated(10000);
    const QByteArray pieces = piece + "<!-- -->" + piece + "<![CDATA[" + piece + "]]>";
    struct Case
    {
        const char *field;
        QByteArray from;
        QByteArray to;
    };
    const Case cases[] = {
        {"A6_Nieodplatna", R"(<textarea id="A6_Nieodplatna" crc="text"/>)",
         R"(<textarea id="A6_Nieodplatna" crc="text">)" + pieces + "</textarea>"},
        {"A6_Nieodplatna", R"(<textarea id="A6_Nieodplatna" crc="text"/>)",
         R"(<textarea id="A6_Nieodplatna" crc="text"><b>)" + piece + "</b><b>" + piece + "</b><b>" + piece +
             "</b></textarea>"},
        {"A2_Reprezentanci", R"(<div id="A2_Reprezentanci" class="TStringGridEx"/>)",
         R"(<div id="A2_Reprezentanci" class="TStringGridEx"><table ColCount="2" RowCount="1"><tr><td>)" + pieces +
             "</td><td><b>" + piece + "</b>" + piece + "<i>" + piece + "</i></td></tr></table></div>"},
    };
    const QString name = path(QStringLiteral("wniosek.rvx"));
    {
        auto document = TDocument::CreateNew(view, messages);
        ASSERT_TRUE(document->SaveAs(name));
    }
    const QByteArray saved = readAll(name);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.to.left(60).toStdString());
        ASSERT_TRUE(saved.contains(c.from));
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(saved).replace(c.from, c.to));
        file.close();
        QString error;
        try {
            TDocument::Open(view, messages, name);
        } catch (const Exception &e) {
            error = e.message();
        }
        EXPECT_TRUE(error.startsWith(QStringLiteral("Pole „%1” zawiera w pliku wniosku wartość dłuższą niż 20 000 znaków.")
                                         .arg(QLatin1String(c.field))))
            << error.left(300).toStdString();
    }
}

// A field whose value the checksum cannot read refuses the file on opening,
// named as other damaged values are; the checksum itself, should it meet
// one, names the element as the file has it, cut to what a message box
// shows.
TEST_F(DocumentTest, AnUnreadableValueIsShownCut)
{
    const QString name = path(QStringLiteral("wniosek.rvx"));
    {
        auto document = TDocument::CreateNew(view, messages);
        ASSERT_TRUE(document->SaveAs(name));
    }
    const QByteArray piece = "<b>" + QByteArray("x").repeated(10000) + "</b>";
    writeAll(name, readAll(name).replace(R"(<textarea id="A6_Nieodplatna" crc="text"/>)",
                                         R"(<textarea id="A6_Nieodplatna" crc="text">)" + piece + piece + "</textarea>"));
    QString error;
    try {
        TDocument::Open(view, messages, name);
    } catch (const Exception &e) {
        error = e.message();
    }
    EXPECT_EQ(error, QStringLiteral("Pole „A6_Nieodplatna” zawiera w pliku wniosku wartość przedzieloną komentarzem "
                                    "lub znacznikami, której nie da się odczytać. Program zapisuje każdą wartość w "
                                    "całości.\r\nPlik może być uszkodzony lub zmodyfikowany.\r\nWczytywanie wniosku "
                                    "zostało wstrzymane!"));
    EXPECT_TRUE(messages.shown.isEmpty());

    error.clear();
    try {
        ComputeChecksum(LoadXmlFromFile(name));
    } catch (const Exception &e) {
        error = e.message();
    }
    EXPECT_TRUE(error.startsWith(QStringLiteral("TDocument.GetCRC() >> unable to rertieve node value for CRC 1!\r\n"
                                                "<textarea id=\"A6_Nieodplatna\"")))
        << error.left(300).toStdString();
    EXPECT_LT(error.size(), 400);
    EXPECT_TRUE(error.endsWith(QChar(0x2026)));
}

namespace {

// A typed table of rows × cols cells, each holding text, put into the grid
// element of the id as the window writes its tables.
void putTable(TDocument &document, const QString &gridId, int rows, int cols, const QString &text = QString())
{
    xml::Document &x = document.Xml();
    xml::Node grid = GetNodeById(x, gridId);
    ASSERT_TRUE(grid);
    grid.removeChildren();
    xml::Node table = grid.appendChild(x.createElement(QStringLiteral("table")));
    table.setAttribute(QStringLiteral("ColCount"), QString::number(cols));
    table.setAttribute(QStringLiteral("RowCount"), QString::number(rows));
    table.setAttribute(QStringLiteral("FixedCols"), QStringLiteral("0"));
    table.setAttribute(QStringLiteral("FixedRows"), QStringLiteral("1"));
    for (int r = 0; r < rows; ++r) {
        xml::Node row = table.appendChild(x.createElement(QStringLiteral("tr")));
        for (int c = 0; c < cols; ++c) {
            xml::Node cell = row.appendChild(x.createElement(QStringLiteral("td")));
            cell.setText(EncodeValue(text));
            cell.setAttribute(QStringLiteral("encoding"), QStringLiteral("base64"));
        }
    }
}

xml::Node cellAt(TDocument &document, const QString &gridId, int row, int col)
{
    xml::Node tr = GetNodeById(document.Xml(), gridId).firstChildElement().firstChildElement();
    for (int r = 0; r < row; ++r)
        tr = tr.nextSiblingElement();
    xml::Node td = tr.firstChildElement();
    for (int c = 0; c < col; ++c)
        td = td.nextSiblingElement();
    return td;
}

QString saveRefused(const QString &what, const QString &remedy)
{
    return QStringLiteral("Wniosek nie został zapisany: ") + what
           + QStringLiteral("\r\nTak zapisanego pliku nie dałoby się ponownie wczytać. ") + remedy
           + QStringLiteral("\r\nPlik na dysku pozostał bez zmian.");
}

QString tooLongValue(const QString &where, qsizetype length)
{
    return saveRefused(QStringLiteral("długość tekstu %1 wyniosłaby %2, o %3 więcej, niż pole przyjmuje (%4 znaków; "
                                      "koniec wiersza liczy się jako dwa znaki).")
                           .arg(where, FormatNumber(double(length), 0), FormatNumber(double(length - kMaxValueLength), 0),
                                FormatNumber(kMaxValueLength, 0)),
                       QStringLiteral("Skróć ten tekst i zapisz wniosek ponownie."));
}

QString letters(qsizetype length)
{
    return QStringLiteral("Zażółć gęślą jaźń. ").repeated(length / 19 + 1).left(length);
}

} // namespace

// What the open refuses, held by the tree, is refused by the save before
// anything is written, named as the user finds it, by how much it is over:
// the file and its backup stay as they were, the application keeps what it
// holds, and once shortened it saves and opens again.
TEST_F(DocumentTest, ASaveRefusesWhatTheOpenWouldRefuseOfTheTree)
{
    struct Case
    {
        const char *what;
        std::function<void(TDocument &)> grow;
        std::function<void(TDocument &)> shorten;
        QString error;
    };
    const QString field = QStringLiteral("A1_PelnaNazwa");
    const QString memo = QStringLiteral("A6_Nieodplatna");
    const QString people = QStringLiteral("A2_Reprezentanci");
    const QString budget = QStringLiteral("BZ5_2_Grid");
    const QString taskField = QStringLiteral("B1_2_OpisZadania");
    const auto set = [](const QString &id, QString value) {
        return [id, value](TDocument &d) { SetNodeValue(GetNodeById(d.Xml(), id), value); };
    };
    const Case cases[] = {
        {"a value", set(field, letters(kMaxValueLength + 1)), set(field, letters(kMaxValueLength)),
         tooLongValue(QStringLiteral("pola A1_PelnaNazwa"), kMaxValueLength + 1)},
        // One line break, counted as the file stores it.
        {"a memo", set(memo, letters(kMaxValueLength - 1) + QLatin1Char('\n')),
         set(memo, letters(kMaxValueLength - 2) + QLatin1Char('\n')),
         tooLongValue(QStringLiteral("pola A6_Nieodplatna"), kMaxValueLength + 1)},
        // A task that is not the one shown is named by its number, with the
        // captions its field has on the page.
        {"a field of another task", set(taskField, letters(kMaxValueLength + 5)),
         set(taskField, letters(kMaxValueLength)),
         tooLongValue(QStringLiteral("pola „Opis zadania” w części „Zadanie” zadania 2 (B1_2_OpisZadania)"),
                      kMaxValueLength + 5)},
        {"a budget cell",
         [&](TDocument &d) {
             putTable(d, budget, 3, 9, QStringLiteral("1"));
             SetNodeValue(cellAt(d, budget, 2, 4), letters(kMaxValueLength + 2));
         },
         [&](TDocument &d) { SetNodeValue(cellAt(d, budget, 2, 4), letters(kMaxValueLength)); },
         tooLongValue(QStringLiteral("komórki w wierszu 3, w kolumnie 5 tabeli BZ5_2_Grid"), kMaxValueLength + 2)},
        {"a table over its bound", [&](TDocument &d) { putTable(d, people, 1002, 2, QStringLiteral("Jan")); },
         [&](TDocument &d) { putTable(d, people, 1001, 2, QStringLiteral("Jan")); },
         saveRefused(QStringLiteral("liczba wierszy tabeli A2_Reprezentanci wyniosłaby 1 002, o 1 więcej, niż "
                                    "program otwiera (kolumn: 2, wierszy: 1001)."),
                     QStringLiteral("Usuń część wierszy tej tabeli i zapisz wniosek ponownie."))},
        {"a table wider than its bound", [&](TDocument &d) { putTable(d, people, 2, 3); },
         [&](TDocument &d) { putTable(d, people, 2, 2); },
         saveRefused(QStringLiteral("tabela A2_Reprezentanci byłaby większa, niż program otwiera (kolumn: 2, "
                                    "wierszy: 1001)."),
                     QStringLiteral("Usuń część wierszy tej tabeli i zapisz wniosek ponownie."))},
    };
    // Put together of what the open refuses, as the program never builds it.
    const Case broken[] = {
        {"a task without its chapter",
         [](TDocument &d) { GetNodeById(d.Xml(), QStringLiteral("B_2_Chapter")).remove(); }, nullptr,
         QStringLiteral("Wniosek nie został zapisany: Liczba zadań zapisana w pliku wniosku (2) nie zgadza się z "
                        "liczbą zadań, których opis zawiera plik (1).\r\nTak zapisanego pliku nie dałoby się "
                        "ponownie wczytać.\r\nPlik na dysku pozostał bez zmian.")},
        {"a value cut by a comment",
         [](TDocument &d) {
             xml::Node field = GetNodeById(d.Xml(), QStringLiteral("A1_PelnaNazwa"));
             field.appendChild(d.Xml().createComment(QStringLiteral(" ")));
             field.appendChild(d.Xml().createTextNode(QStringLiteral("QQ==")));
         },
         nullptr,
         saveRefused(QStringLiteral("wartości pola A1_PelnaNazwa nie dałoby się odczytać: jest przedzielona "
                                    "komentarzem lub znacznikami."),
                     QStringLiteral("Wpisz tę wartość ponownie i zapisz wniosek."))},
    };
    view.captions[QStringLiteral("B1_1_OpisZadania")] = {QStringLiteral("Opis zadania:"), QStringLiteral("Zadanie")};
    const QString name = path(QStringLiteral("wniosek.rvx"));
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.insert(all.end(), std::begin(broken), std::end(broken));
    for (const Case &c : all) {
        SCOPED_TRACE(c.what);
        auto document = TDocument::CreateNew(view, messages);
        document->AddJob();
        document->AddJob();
        document->SelectJob(0, false);
        ASSERT_TRUE(document->SaveAs(name));
        ASSERT_TRUE(document->Save());
        const QByteArray saved = readAll(name);
        const QByteArray backup = readAll(BackupFileName(name));
        ASSERT_FALSE(backup.isEmpty());

        c.grow(*document);
        const QString grown = QString::fromUtf8(document->Xml().toBytes());
        QString error;
        try {
            document->Save();
        } catch (const Exception &e) {
            error = e.message();
        }
        EXPECT_EQ(error, c.error);
        // Compared whole, not shown: they are long.
        EXPECT_TRUE(readAll(name) == saved);
        EXPECT_TRUE(readAll(BackupFileName(name)) == backup);
        EXPECT_TRUE(QString::fromUtf8(document->Xml().toBytes()) == grown);

        if (!c.shorten)
            continue;
        c.shorten(*document);
        ASSERT_TRUE(document->Save());
        document.reset();
        EXPECT_NO_THROW(TDocument::Open(view, messages, name));
    }
}

// A tree with several faults is told of the one whose check comes first,
// wherever the others stand in it: a save checks the length of the texts,
// then the tables, then the values the checksum cannot read, and all before
// the checksum; an open checks the length of the texts, then the values,
// then the checksum, then the tables. Each later fault stands before the
// earlier one in the file.
TEST_F(DocumentTest, SeveralFaultsAreToldByTheCheckThatComesFirst)
{
    const auto cutValue = [](TDocument &d, const QString &id) {
        xml::Node field = GetNodeById(d.Xml(), id);
        field.appendChild(d.Xml().createTextNode(QStringLiteral("QQ==")));
        field.appendChild(d.Xml().createComment(QStringLiteral(" ")));
        field.appendChild(d.Xml().createTextNode(QStringLiteral("QQ==")));
    };
    const auto outsideCodePage = [](TDocument &d, const QString &id) {
        GetNodeById(d.Xml(), id).setText(QStringLiteral("漢"));
    };
    const auto tooManyPeople = [](TDocument &d) { putTable(d, QStringLiteral("A2_Reprezentanci"), 2, 3); };
    const QString tableOnSave = saveRefused(
        QStringLiteral("tabela A2_Reprezentanci byłaby większa, niż program otwiera (kolumn: 2, wierszy: 1001)."),
        QStringLiteral("Usuń część wierszy tej tabeli i zapisz wniosek ponownie."));
    const auto cutOnSave = [](const char *id) {
        return saveRefused(QStringLiteral("wartości pola %1 nie dałoby się odczytać: jest przedzielona komentarzem "
                                          "lub znacznikami.")
                               .arg(QLatin1String(id)),
                           QStringLiteral("Wpisz tę wartość ponownie i zapisz wniosek."));
    };
    const auto cutOnOpen = [](const char *id) {
        return QStringLiteral("Pole „%1” zawiera w pliku wniosku wartość przedzieloną komentarzem lub znacznikami, "
                              "której nie da się odczytać. Program zapisuje każdą wartość w całości.\r\nPlik może "
                              "być uszkodzony lub zmodyfikowany.\r\nWczytywanie wniosku zostało wstrzymane!")
            .arg(QLatin1String(id));
    };
    const QString checksumOfA1 = QStringLiteral("Pole „A1_PelnaNazwa” zawiera w pliku wniosku znaki, których program "
                                                "nie przyjmuje w żadnym polu (nie ma ich w stronie kodowej 1250): 漢 "
                                                "(U+6F22).\r\nPlik może być uszkodzony lub zmodyfikowany.\r\n"
                                                "Wczytywanie wniosku zostało wstrzymane!");
    struct Case
    {
        const char *what;
        std::function<void(TDocument &)> damage;
        QString onSave;
        QString onOpen;
    };
    const Case cases[] = {
        {"a cut value before a table over its bound",
         [&](TDocument &d) {
             cutValue(d, QStringLiteral("A1_PelnaNazwa"));
             tooManyPeople(d);
         },
         tableOnSave, cutOnOpen("A1_PelnaNazwa")},
        {"a value outside the code page before a table over its bound",
         [&](TDocument &d) {
             outsideCodePage(d, QStringLiteral("A1_PelnaNazwa"));
             tooManyPeople(d);
         },
         tableOnSave, checksumOfA1},
        {"a cut value and a table over its bound before an overlong memo",
         [&](TDocument &d) {
             cutValue(d, QStringLiteral("A1_PelnaNazwa"));
             tooManyPeople(d);
             SetNodeValue(GetNodeById(d.Xml(), QStringLiteral("A6_Nieodplatna")), letters(kMaxValueLength + 1));
         },
         tooLongValue(QStringLiteral("pola A6_Nieodplatna"), kMaxValueLength + 1),
         QStringLiteral("Pole „A6_Nieodplatna” zawiera w pliku wniosku wartość dłuższą niż 20 000 znaków. Żadne pole "
                        "wniosku nie przyjmuje tak długiej wartości.\r\nPlik może być uszkodzony lub "
                        "zmodyfikowany.\r\nWczytywanie wniosku zostało wstrzymane!")},
        {"a value outside the code page alone",
         [&](TDocument &d) { outsideCodePage(d, QStringLiteral("A1_PelnaNazwa")); },
         saveRefused(QStringLiteral("pole A1_PelnaNazwa zawiera znaki, których program nie przyjmuje w żadnym polu (nie "
                                    "ma ich w stronie kodowej 1250): 漢 (U+6F22)."),
                     QStringLiteral("Usuń te znaki i zapisz wniosek ponownie.")),
         checksumOfA1},
        {"a value outside the code page before a cut value",
         [&](TDocument &d) {
             outsideCodePage(d, QStringLiteral("A1_PelnaNazwa"));
             cutValue(d, QStringLiteral("A6_Nieodplatna"));
         },
         cutOnSave("A6_Nieodplatna"), cutOnOpen("A6_Nieodplatna")},
    };
    const QString name = path(QStringLiteral("wniosek.rvx"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto document = TDocument::CreateNew(view, messages);
        ASSERT_TRUE(document->SaveAs(name));
        c.damage(*document);
        QString error;
        try {
            document->Save();
        } catch (const Exception &e) {
            error = e.message();
        }
        EXPECT_EQ(error, c.onSave);

        writeAll(name, document->Xml().toBytes());
        document.reset();
        error.clear();
        try {
            TDocument::Open(view, messages, name);
        } catch (const Exception &e) {
            error = e.message();
        }
        EXPECT_EQ(error, c.onOpen);
    }
}

// A grid cell is read as its texts joined and decoded, and a save writes it
// whole: cut into pieces that each are Base64 it is measured as it will be
// saved, so that one character over the bound is refused on opening, and
// one at the bound opens, saves and opens again. A cell not flagged as
// Base64 is read as it stands and measured so.
TEST_F(DocumentTest, ACellCutIntoPiecesIsMeasuredAsItWillBeSaved)
{
    const QString name = path(QStringLiteral("wniosek.rvx"));
    {
        auto document = TDocument::CreateNew(view, messages);
        ASSERT_TRUE(document->SaveAs(name));
    }
    const QByteArray saved = readAll(name);
    const QByteArray empty = R"(<div id="A2_Reprezentanci" class="TStringGridEx"/>)";
    ASSERT_TRUE(saved.contains(empty));
    const auto withCell = [&](const QByteArray &cell) {
        return QByteArray(saved).replace(empty, R"(<div id="A2_Reprezentanci" class="TStringGridEx"><table ColCount="2" )"
                                                R"(RowCount="1" FixedCols="0" FixedRows="0"><tr>)"
                                                    + cell + "<td/></tr></table></div>");
    };
    // Base64 of the length, cut at a group's end by a comment.
    const auto cutInTwo = [](qsizetype length) {
        const QByteArray stored = EncodeValue(letters(length)).toLatin1();
        return R"(<td encoding="base64">)" + stored.left(13332) + "<!-- -->" + stored.mid(13332) + "</td>";
    };
    const struct
    {
        const char *what;
        QByteArray cell;
        bool refused;
    } cases[] = {
        {"cut, one over", cutInTwo(kMaxValueLength + 1), true},
        {"cut, at the bound", cutInTwo(kMaxValueLength), false},
        {"not Base64, one over", "<td>" + QByteArray(kMaxValueLength + 1, 'x') + "</td>", true},
        {"not Base64, at the bound", "<td>" + QByteArray(kMaxValueLength, 'x') + "</td>", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(name, withCell(c.cell));
        QString error;
        try {
            auto document = TDocument::Open(view, messages, name);
            ASSERT_TRUE(document->Save());
            document.reset();
            TDocument::Open(view, messages, name);
        } catch (const Exception &e) {
            error = e.message();
        }
        if (c.refused)
            EXPECT_TRUE(error.startsWith(QStringLiteral("Pole „A2_Reprezentanci” zawiera w pliku wniosku wartość "
                                                        "dłuższą niż 20 000 znaków.")))
                << error.left(300).toStdString();
        else
            EXPECT_TRUE(error.isEmpty()) << error.left(300).toStdString();
    }
}

// Whatever edits the document takes through its own calls, a save either
// writes a file that opens again or refuses and leaves the file as it was.
TEST_F(DocumentTest, EverySavedApplicationOpensAgain)
{
    std::mt19937 random(20261213);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const QString name = path(QStringLiteral("wniosek.rvx"));
    auto document = TDocument::CreateNew(view, messages);
    ASSERT_TRUE(document->SaveAs(name));
    const QString fields[] = {QStringLiteral("A1_PelnaNazwa"), QStringLiteral("A6_Nieodplatna"),
                              QStringLiteral("A4_Podstawa1")};
    const QString breaks[] = {QString(), QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")};
    int saves = 0;
    int refusals = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        switch (pick(6)) {
        case 0:
            document->AddJob();
            break;
        case 1:
            if (document->JobCount() > 0)
                document->RemoveJob(pick(document->JobCount()));
            break;
        case 2:
            if (document->JobCount() > 0) {
                const int job = pick(document->JobCount());
                document->AddAZ4SubJob(job);
                document->SetAZ4SubJobName(job, 0, letters(kMaxValueLength - 2 + pick(5)));
            }
            break;
        case 3:
            putTable(*document, QStringLiteral("A3_OsobyUpowaznione"), 1000 + pick(3), 2 + pick(2), QStringLiteral("a"));
            break;
        default: {
            const QString &lineBreak = breaks[pick(4)];
            const int count = pick(3);
            QString value = letters(kMaxValueLength - 3 + pick(5) - count * lineBreak.size());
            for (int i = 0; i < count; ++i)
                value.insert(pick(int(value.size())), lineBreak);
            SetNodeValue(GetNodeById(document->Xml(), fields[pick(3)]), value);
            break;
        }
        }
        const QByteArray before = readAll(name);
        try {
            ASSERT_TRUE(document->Save());
            ++saves;
        } catch (const Exception &e) {
            ASSERT_TRUE(e.message().startsWith(QStringLiteral("Wniosek nie został zapisany: "))) << e.message().toStdString();
            ASSERT_EQ(readAll(name), before);
            ++refusals;
            // Shortened again, as the user would.
            for (const QString &field : fields)
                SetNodeValue(GetNodeById(document->Xml(), field), QString());
            for (int job = 0; job < document->JobCount(); ++job)
                for (int sub = document->GetAZ4SubJobsCount(job) - 1; sub >= 0; --sub)
                    document->RemoveAZ4SubJob(job, sub);
            putTable(*document, QStringLiteral("A3_OsobyUpowaznione"), 1, 3);
            continue;
        }
        EXPECT_NO_THROW(TDocument::Open(view, messages, name));
    }
    EXPECT_GT(saves, 5);
    EXPECT_GT(refusals, 5);
}

namespace {

// A good application file with load after its last element.
QByteArray applicationWith(const QByteArray &load)
{
    const QByteArray application = readAll(QStringLiteral(TEST_DATA_DIR "/checksum_ok.rvx"));
    const qsizetype end = application.lastIndexOf("</wniosek>");
    return application.left(end) + load + application.mid(end);
}

} // namespace

// What libxml2 refused by limits of its own, telling a wrong cause or a
// bare number, opens: a comment or a processing instruction over 10 MB
// (refused as not closed), long tags in a row that together pass 10 MB
// before libxml2 lets go of what it has read ("error number 1").
TEST_F(DocumentTest, WhatLibxml2RefusedByLimitsOfItsOwnOpens)
{
    const qsizetype over = 10 * 1000 * 1000 + 1;
    QByteArray longTag = "<t";
    for (int i = 0; i < 5; ++i)
        longTag += " a" + QByteArray::number(i) + "=\"" + QByteArray(kMaxValueLength, 'x') + "\"";
    longTag += "/>";
    const struct
    {
        const char *what;
        QByteArray load;
    } cases[] = {
        {"a comment", "<!--" + QByteArray(over, 'x') + "-->"},
        {"a processing instruction", "<?p " + QByteArray(over, 'x') + "?>"},
        {"long tags in a row", longTag.repeated(400)},
    };
    const QString name = path(QStringLiteral("wniosek.rvx"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(name, applicationWith(c.load));
        QString error;
        try {
            TDocument::Open(view, messages, name);
        } catch (const Exception &e) {
            error = e.message();
        }
        EXPECT_TRUE(error.isEmpty()) << error.left(300).toStdString();
    }
}

namespace {

qint64 attributesOf(xml::Node element)
{
    qint64 count = element.attributeCount();
    for (xml::Node child = element.firstChildElement(); child; child = child.nextSiblingElement())
        count += attributesOf(child);
    return count;
}

} // namespace

// The attributes a limit counts are those the file holds, in the text the
// open reads as in the text the save writes: the "=" that pads a value's
// Base64 is none.
TEST_F(DocumentTest, AttributesAreCountedAsTheFileHoldsThem)
{
    const std::unique_ptr<void, void (*)(void *)> restore(&view, [](void *) { xml::SetDocumentLimitsForTests(nullptr); });
    auto document = TDocument::CreateNew(view, messages);
    document->AddJob();
    SetNodeValue(GetNodeById(document->Xml(), QStringLiteral("A1_PelnaNazwa")), QStringLiteral("Fundacja Ś"));
    const QString name = path(QStringLiteral("wniosek.rvx"));
    ASSERT_TRUE(document->SaveAs(name));
    const QByteArray saved = readAll(name);
    ASSERT_TRUE(saved.contains("==</"));
    const qint64 attributes = attributesOf(LoadXmlFromFile(name).documentElement());
    EXPECT_EQ(xml::precheckWrittenText(saved).attributes, attributes);

    // At that many, the file opens; at one fewer, the open and the save
    // refuse it, the save telling how many it would hold.
    xml::DocumentLimits limits;
    limits.attributes = attributes;
    xml::SetDocumentLimitsForTests(&limits);
    EXPECT_FALSE(xml::precheckText(saved).refused());
    limits.attributes = attributes - 1;
    EXPECT_EQ(xml::precheckText(saved).problem, xml::Precheck::TooManyAttributesInAll);
    QString error;
    try {
        document->Save();
    } catch (const Exception &e) {
        error = e.message();
    }
    EXPECT_EQ(error, saveRefused(QStringLiteral("Liczba atrybutów XML w pliku wniosku wyniosłaby %1, o 1 więcej, niż "
                                                "program otwiera (%2).")
                                     .arg(FormatNumber(double(attributes), 0), FormatNumber(double(attributes - 1), 0)),
                                 QStringLiteral("Skróć najdłuższe opisy lub usuń część wierszy tabel albo zadań i "
                                                "zapisz wniosek ponownie.")));
}

// The names the program writes count toward no limit: a file with as many
// other names as a file may hold still saves, and opens again, once the
// program has added to it tasks, schedule sub-tasks with every month marked
// and a table, whose names it did not hold.
TEST_F(DocumentTest, NamesTheProgramAddsToAFileCountTowardNoLimit)
{
    const std::unique_ptr<void, void (*)(void *)> restore(&view, [](void *) { xml::SetDocumentLimitsForTests(nullptr); });
    xml::DocumentLimits limits;
    limits.foreignNames = 3;
    xml::SetDocumentLimitsForTests(&limits);
    const QString name = path(QStringLiteral("wniosek.rvx"));
    writeAll(name, applicationWith("<inne1/><inne2 inne3=\"\"/>"));
    auto document = TDocument::Open(view, messages, name);
    EXPECT_EQ(xml::precheckText(readAll(name)).foreignNames, 3);
    EXPECT_EQ(xml::precheckText(applicationWith("<inne1/><inne2 inne3=\"\" inne4=\"\"/>")).problem,
              xml::Precheck::TooManyNames);
    const QByteArray before = readAll(name);
    for (const char *added : {"subjob", "m15", "ColCount"})
        ASSERT_FALSE(before.contains(added)) << added;

    document->AddJob();
    document->AddAZ4SubJob(0);
    for (int month = 1; month <= 15; ++month)
        document->SetAZ4SubJobMonthChecked(0, 0, month, true);
    putTable(*document, QStringLiteral("A2_Reprezentanci"), 3, 2, QStringLiteral("Jan"));
    ASSERT_TRUE(document->Save());
    EXPECT_EQ(xml::precheckText(readAll(name)).foreignNames, 3);
    document.reset();
    EXPECT_NO_THROW(TDocument::Open(view, messages, name));
}
