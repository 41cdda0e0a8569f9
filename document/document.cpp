#include "document/document.h"

#include "document/ApplicationChecks.h"
#include "document/Checksum.h"
#include "document/Configuration.h"
#include "document/DocumentView.h"
#include "document/Errors.h"
#include "document/FileBackup.h"
#include "document/JobNumbering.h"
#include "document/MissingElements.h"
#include "document/TableBounds.h"
#include "document/Formats.h"
#include "document/UserMessages.h"
#include "document/Version.h"
#include "document/XmlFields.h"
#include "document/XmlIterator.h"
#include "document/XmlPrecheck.h"
#include "document/stringResources.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <set>
#include <vector>

namespace {

const QString kTemplateResource = QStringLiteral(":/xmltemplate.xml");

const QString kCrcId = QStringLiteral("crc");
const QString kPrintoutCrcId = QStringLiteral("printout_crc");
const QString kVersionIds[4] = {QStringLiteral("VersionMajor"), QStringLiteral("VersionMinor"),
                                QStringLiteral("VersionRelease"), QStringLiteral("VersionBuild")};

const QString kLoadStopped = QStringLiteral("Wczytywanie wniosku zostało wstrzymane!");
const QString kVersionUnreadable = QStringLiteral("Nie udało się odczytać numeru wersji z pliku wniosku!\r\n"
                                                 "Numer ten jest konieczny aby dało się poprawnie wczytać Wniosek.\r\n")
    + kLoadStopped;

// The checksum read from the file is shown cut to a sensible length.
QString checksumLines(const QString &stored, const QString &computed)
{
    return QStringLiteral("\r\n\r\n  [%1] - Suma kontrolna z pliku\r\n  [%2] - Suma kontrolna obliczona")
        .arg(ShownChecksum(stored), computed);
}

QString checksumWrongText(const QString &stored, const QString &computed)
{
    return QStringLiteral("Błędna suma kontrolna!") + checksumLines(stored, computed);
}

QString checksumRightText(const QString &stored, const QString &computed)
{
    return QStringLiteral("Suma kontrolna poprawna!") + checksumLines(stored, computed);
}

const QString kVersionFormat = QStringLiteral("%d.%d.%3.3d.%3.3d");

// Integers as the file stores them: blanks around are allowed.
bool readInteger(const QString &text, int &value)
{
    return TryStrToInt(text.trimmed(), value);
}

} // namespace

// --- Lifetime ---------------------------------------------------------------

TDocument::TDocument(DocumentView &view, UserMessages &messages) : m_view(view), m_messages(messages)
{
    QFile resource(kTemplateResource);
    if (!resource.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("TDocument.Create() >> resource \"XmlTemplate\" not found!"));
    m_templateText = resource.readAll();
    m_templateXml = xml::Document::parse(m_templateText);
}

std::unique_ptr<TDocument> TDocument::Create(DocumentView &view, UserMessages &messages, const QString &fileName)
{
    if (fileName.trimmed().isEmpty())
        return CreateNew(view, messages);
    return Open(view, messages, fileName);
}

std::unique_ptr<TDocument> TDocument::CreateNew(DocumentView &view, UserMessages &messages)
{
    std::unique_ptr<TDocument> document(new TDocument(view, messages));
    document->InitFromTemplate();
    document->Reset();
    document->BuildNavigatorTree();
    document->AddApplicationAttachments();
    document->WriteCompetitionData();
    document->SyncGuiToXml();
    return document;
}

std::unique_ptr<TDocument> TDocument::Open(DocumentView &view, UserMessages &messages, const QString &fileName)
{
    std::unique_ptr<TDocument> document(new TDocument(view, messages));
    document->Load(fileName);
    return document;
}

TDocument::~TDocument()
{
    // The next document starts from the plain control names.
    try {
        if (m_currentJob >= 0)
            m_view.RenameJobControls(m_currentJob, -1);
    } catch (...) {
    }
}

void TDocument::Reset()
{
    m_fileName.clear();
    m_view.ResetView();
}

void TDocument::RemoveRepeatableNodes(xml::Node root)
{
    std::vector<xml::Node> found;
    for (TXmlterator it(root, imClass, QString(), sr::TEMPL_repeatable); !it.Eof(); it.Next()) {
        // Emptied as the walk passes it, so the walk does not enter it.
        it.Current().removeChildren();
        found.push_back(it.Current());
    }
    for (xml::Node node : found)
        node.remove();
}

void TDocument::InitFromTemplate()
{
    m_xml = xml::Document::parse(m_templateText);
    RemoveRepeatableNodes(m_xml.documentElement());
}

void TDocument::BuildNavigatorTree()
{
    auto node = [](const QString &text, bool expanded = false, QList<NavigatorNode> children = {}) {
        return NavigatorNode{text, expanded, std::move(children)};
    };
    QList<NavigatorNode> applicant;
    for (const char *text :
         {"Nazwa i adres Wnioskodawcy", "Osoby uprawnione do reprezentowania Wnioskodawcy",
          "Osoby upoważnione do składania wyjaśnień dotyczących wniosku",
          "Informacje o realizacji obowiązku wpłat na rzecz TALMO", "Informacje o Wnioskodawcy",
          "Przedmiot działalności statutowej", "Przedmiot działalności gospodarczej",
          "Informacje o prowadzonej działalności na rzecz osób niepełnosprawnych",
          "Informacja o korzystaniu ze środków TALMO ", "Załączniki wymagane do wniosku"})
        applicant << node(QString::fromUtf8(text));

    const QList<NavigatorNode> tree{
        node(QStringLiteral("Wniosek"), true,
             {node(QStringLiteral("Wstęp"), true, {node(QStringLiteral("Pouczenie"))}),
              node(QStringLiteral("Dane i informacje o Wnioskodawcy"), true, applicant),
              node(QStringLiteral("Informacje dotyczące Projektu i jego zadań"))}),
        node(QStringLiteral("Załączniki")),
        node(QStringLiteral("Weryfikacja Wniosku")),
    };
    m_view.SetNavigatorTree(tree);
    m_view.RebuildBudgetGrids();
}

void TDocument::AddApplicationAttachments()
{
    AddAttachment(QStringLiteral("Oświadczenie o nieposiadaniu wymagalnych zobowiązań"), AttachmentKind::LiabilitiesDeclaration,
                  QStringLiteral("AZ2_ScrollBox"), -1, QStringLiteral("A_OswONieposWymZobow"));
    AddAttachment(QStringLiteral("Oświadczenie o posiadaniu rachunku bankowego"), AttachmentKind::BankAccountDeclaration,
                  QStringLiteral("AZ3_ScrollBox"), -1, QStringLiteral("A_OswOPosRachBank"));
    if (ConfigItem(QStringLiteral("UseAZ4")).AsBoolean())
        AddAttachment(QStringLiteral("Harmonogram realizacji projektu"), AttachmentKind::ProjectSchedule,
                      QStringLiteral("AZ4_ScrollBox"), -1, QStringLiteral("A_AttHarmonogram"));
}

void TDocument::WriteCompetitionData()
{
    TConfiguration &configuration = GetConfiguration();
    if (configuration.Exists(QStringLiteral("NumerKonkursu"))) {
        if (xml::Node node = GetNodeById(m_xml, QStringLiteral("W_NumerKonkursu")))
            SetNodeValue(node, configuration.GetItem(QStringLiteral("NumerKonkursu")).Value);
    }
    if (configuration.Exists(QStringLiteral("DataKonkursu"))) {
        const TConfigurationItem &date = configuration.GetItem(QStringLiteral("DataKonkursu"));
        if (date.IsDate()) {
            if (xml::Node node = GetNodeById(m_xml, QStringLiteral("W_DataKonkursu")))
                SetNodeValue(node, FormatDate(date.AsDate()));
        }
    }
}

// --- Load -------------------------------------------------------------------

bool TDocument::Load(const QString &fileName)
{
    try {
        LoadSteps(fileName);
    } catch (...) {
        // A failed load leaves no trace: plain control names, the window reset.
        try {
            if (m_currentJob >= 0)
                m_view.RenameJobControls(m_currentJob, -1);
            m_currentJob = -1;
            m_jobCount = 0;
            m_attachments.clear();
            Reset();
        } catch (...) {
        }
        throw;
    }
    return true;
}

void TDocument::LoadSteps(const QString &fileName)
{
    Reset();
    m_currentJob = -1;
    m_jobCount = 0;

    if (fileName.trimmed().isEmpty() || !QFileInfo(fileName).isFile())
        throw Exception(QStringLiteral("Plik wniosku \"%1\" nie istnieje.\r\n%2").arg(fileName, kLoadStopped));

    BuildNavigatorTree();
    m_fileName = fileName;

    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Nie można otworzyć pliku wniosku \"%1\" (%2).\r\n%3")
                            .arg(fileName, file->errorString(), kLoadStopped));
    m_xml = LoadXmlFromStream(std::move(file));
    // The tree's checks and its checksum, read in one walk; each fault is
    // reported where its own check stands.
    const ApplicationFindings findings(m_xml);
    RefuseOverlongValues(findings);

    const QString printoutCrc = GetPrintoutCRC();

    const xml::Node crcNode = GetNodeById(m_xml, kCrcId);
    if (!crcNode)
        throw Exception(QStringLiteral("Nie udało się odczytać sumy kontrolnej z pliku wniosku!\r\n"
                                       "Plik może być uszkodzony lub zmodyfikowany.\r\n")
                        + kLoadStopped);
    const QString storedCrc = GetNodeValue(crcNode).trimmed();
    RefuseUnreadableChecksumValue(findings.unreadableValue());
    QString computedCrc;
    try {
        computedCrc = findings.checksum();
    } catch (const EUnencodableValue &value) {
        throw Exception(QStringLiteral("Pole „%1” zawiera w pliku wniosku znaki, których program nie przyjmuje w żadnym "
                                       "polu (nie ma ich w stronie kodowej 1250): %2.\r\n"
                                       "Plik może być uszkodzony lub zmodyfikowany.\r\n%3")
                            .arg(value.FieldId(), value.Characters(), kLoadStopped));
    }

    // The program's version is built in and always readable.
    const ProgramVersion program = GetProgramVersion();

    int fileVersion[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const xml::Node node = GetNodeById(m_xml, kVersionIds[i]);
        if (!node)
            throw Exception(kVersionUnreadable);
        if (!readInteger(GetNodeValue(node), fileVersion[i])) {
            // Only the build may be anything: an unreadable major, minor or
            // release would pass for 0 and match the program's.
            if (i < 3)
                throw Exception(kVersionUnreadable);
            fileVersion[i] = 0;
        }
    }

    if (fileVersion[0] != program.major || fileVersion[1] != program.minor || fileVersion[2] != program.release) {
        if (computedCrc == storedCrc)
            m_messages.ask(MessageKind::Information, checksumRightText(storedCrc, computedCrc), MessageButton::Ok, MessageButton::Ok);
        else
            m_messages.ask(MessageKind::Error, checksumWrongText(storedCrc, computedCrc), MessageButton::Ok, MessageButton::Ok);
        throw Exception(
            QStringLiteral("Plik Wniosku który chcesz wczytać został utworzony w innej wersji Formulant (%1).\r\n\r\n"
                           "Niestety plik nie jest kompatybilny z tą wersją Formulant (%2), i w związku z tym nie "
                           "może być poprawnie wczytany.\r\n"
                           "Aby poprawnie wczytać ten plik powinieneś użyć Formulant w wersji %3 (ostatnia "
                           "cyfra nie jest istotna z punktu widzenia kompatybilności).")
                .arg(FormatVersion({fileVersion[0], fileVersion[1], fileVersion[2], fileVersion[3]}, kVersionFormat),
                     FormatVersion(program, kVersionFormat), FormatVersion(program, QStringLiteral("%d.%d.%3.3d.XXX"))));
    }

    // A table's size is taken from the file: none may be larger than the
    // program builds for its grid, and every one must be one its grid reads
    // (a task's tables are read only when the task is shown).
    RefuseTableFault(findings.tableFault());
    m_attachmentsPutBack.emplace();
    AddApplicationAttachments();
    ReadTaskCount();
    // The checksum message speaks of the file as it was read; what putting
    // the missing elements back changed is told with them.
    std::vector<RestoredElement> restored = RestoreMissingElements(m_xml, m_templateXml, m_jobCount);
    restored.insert(restored.end(), m_attachmentsPutBack->begin(), m_attachmentsPutBack->end());
    m_attachmentsPutBack.reset();
    // The first task is selected and the whole application shown; a value
    // that cannot be shown refuses the file.
    if (m_jobCount > 0) {
        m_view.RenameJobControls(m_currentJob, 0);
        m_currentJob = 0;
    }
    SyncGuiToXml();

    ShowChecksumMessage(storedCrc, computedCrc, printoutCrc);
    if (!restored.empty())
        m_messages.ask(MessageKind::Warning, MissingElementsText(NamesOfRestored(restored), computedCrc, GetCRC()),
                       MessageButton::Ok, MessageButton::Ok);
}

void TDocument::ShowChecksumMessage(const QString &storedCrc, const QString &computedCrc, const QString &printoutCrc)
{
    if (storedCrc.isEmpty())
        return;
    if (computedCrc != storedCrc) {
        m_messages.ask(MessageKind::Error, checksumWrongText(storedCrc, computedCrc), MessageButton::Ok, MessageButton::Ok);
    } else if (printoutCrc.isEmpty()) {
        m_messages.ask(MessageKind::Information, checksumRightText(storedCrc, computedCrc), MessageButton::Ok, MessageButton::Ok);
    } else if (printoutCrc == storedCrc) {
        m_messages.ask(MessageKind::Information,
                       checksumRightText(storedCrc, computedCrc)
                           + QStringLiteral("\r\n\r\nTen Wniosek został już wydrukowany.\r\n"),
                       MessageButton::Ok, MessageButton::Ok);
    } else {
        m_messages.ask(
            MessageKind::Warning,
            checksumRightText(storedCrc, computedCrc)
                + QStringLiteral(
                      "\r\n\r\nTen Wniosek został już wydrukowany, ale wygląda na to ze Wniosek był później jeszcze "
                      "edytowany,\r\nponieważ suma kontrolna ostatniego wydruku ([%1]) jest różna od sumy kontrolnej "
                      "Wniosku.\r\n\r\n"
                      "Proszę pamiętać że plik Wniosku przesłany do TALMO powinien mieć taką samą sumę kontrolną jak "
                      "wydrukowany Wniosek.\r\n"
                      "Jeżeli suma kontrolna w pliku będzie różna od sumy kontrolnej na wydruku, Wniosek zostanie "
                      "automatycznie odrzucony jako niespełniający wymogów!")
                      .arg(ShownChecksum(printoutCrc)),
            MessageButton::Ok, MessageButton::Ok);
    }
}

// A value longer than any field takes cannot come from the program: the
// file is refused, naming the field (or the table) that holds it.
void TDocument::RefuseOverlongValues(const ApplicationFindings &findings) const
{
    const xml::Node element = FieldElementOf(findings.overlongText());
    if (!element)
        return;
    const QString id = element.attribute(sr::Id);
    throw Exception(QStringLiteral("Pole „%1” zawiera w pliku wniosku wartość dłuższą niż %2 znaków. Żadne pole "
                                   "wniosku nie przyjmuje tak długiej wartości.\r\n"
                                   "Plik może być uszkodzony lub zmodyfikowany.\r\n%3")
                        .arg(id.isEmpty() ? element.name() : id.left(100), FormatNumber(kMaxValueLength, 0),
                             kLoadStopped));
}

// Every task needs its chapter B_n_Chapter (n = 1 .. count), and no other
// chapter may stand beside them: a chapter beyond the count would stay in the
// file, and the next task added would get a second chapter of that id. What
// is wrong, as one sentence; empty when the chapters match the count.
QString TDocument::TaskChaptersFault(int count) const
{
    std::set<QString> chapterIds;
    int held = 0;
    if (const xml::Node container = GetNodeById(m_xml, sr::ChaptersB_Container)) {
        for (xml::Node child = container.firstChildElement(); child; child = child.nextSiblingElement()) {
            chapterIds.insert(child.attribute(sr::Id));
            ++held;
        }
    }
    int chapters = 0;
    while (chapters < count && chapterIds.count(QStringLiteral("B_%1_Chapter").arg(chapters + 1)))
        ++chapters;
    // As many chapters as tasks, one of them not numbered so: the task
    // without its chapter is named. Otherwise the file is told by the
    // chapters it holds.
    if (chapters < count && held == count)
        return QStringLiteral("W pliku wniosku brakuje opisu zadania %1, choć liczba zadań zapisana w pliku to %2.")
            .arg(QString::number(chapters + 1), QString::number(count));
    if (chapters < count || held > count)
        chapters = held;
    // A task's attachments beyond the count would come back, with what they
    // held, as the attachments of the next task added.
    // The ids of what the document element holds are read where they lie,
    // as a file may hold millions of elements there that no field reads.
    static const QRegularExpression taskAttachment(QStringLiteral("^B_(\\d+)_Att"));
    QByteArray id;
    const xml::Node root = m_xml.documentElement();
    for (_xmlNode *child = root ? root.raw()->children : nullptr; child && chapters == count; child = child->next) {
        if (!FindAttribute(child, "id", id) || !id.startsWith("B_"))
            continue;
        const QRegularExpressionMatch match = taskAttachment.match(QString::fromUtf8(id));
        if (match.hasMatch() && match.captured(1).toInt() > count)
            chapters = match.captured(1).toInt();
    }
    if (chapters != count)
        return QStringLiteral("Liczba zadań zapisana w pliku wniosku (%1) nie zgadza się z liczbą zadań, których opis "
                              "zawiera plik (%2).")
            .arg(count)
            .arg(chapters);
    return QString();
}

// The task count of an opened file must match the task chapters it holds.
void TDocument::ReadTaskCount()
{
    const xml::Node countNode = GetNodeById(m_xml, sr::Zadania_Count);
    if (!countNode)
        throw Exception(QStringLiteral("TDocument.Load() >> \"Zadania_Count\" node not found!"));
    const QString text = GetNodeValue(countNode);
    int count = 0;
    if (!readInteger(text, count) || count < 0)
        throw Exception(QStringLiteral("Nieprawidłowa liczba zadań zapisana w pliku wniosku: \"%1\".\r\n"
                                       "Plik może być uszkodzony lub zmodyfikowany.\r\n%2")
                            .arg(text, kLoadStopped));

    if (const QString fault = TaskChaptersFault(count); !fault.isEmpty())
        throw Exception(fault + QStringLiteral("\r\nPlik może być uszkodzony lub zmodyfikowany.\r\n") + kLoadStopped);

    m_treeDeferred = true;
    try {
        for (int i = 0; i < count; ++i)
            AddJobImpl(false, false);
    } catch (...) {
        m_treeDeferred = false;
        throw;
    }
    m_treeDeferred = false;
    RebuildJobsTreeGUI();
    RebuildAttachmentsTreeGUI();
}

// --- Save -------------------------------------------------------------------

namespace {

// A save refused before anything is written: what the file would hold that
// the open refuses, and what the user can do.
[[noreturn]] void refuseSave(const QString &what, const QString &remedy)
{
    throw Exception(QStringLiteral("Wniosek nie został zapisany: ") + what
                    + QStringLiteral("\r\nTak zapisanego pliku nie dałoby się ponownie wczytać.")
                    + (remedy.isEmpty() ? QString() : QLatin1Char(' ') + remedy)
                    + QStringLiteral("\r\nPlik na dysku pozostał bez zmian."));
}

// A file that opening would refuse is never written: the application stays
// open as it is, to be shortened, and the file on disk keeps its last good
// version. The limits are those of opening (XmlPrecheck.h).
void RefuseUnopenableText(const QByteArray &text)
{
    const xml::Precheck check = xml::precheckWrittenText(text);
    if (!check.refused())
        return;
    QString sentence;
    switch (check.problem) {
    case xml::Precheck::TooLarge:
        sentence = QStringLiteral("Plik wniosku miałby %1, o %2 więcej, niż program otwiera (%3).");
        break;
    case xml::Precheck::TooManyParts:
        sentence = QStringLiteral("Liczba znaczników i atrybutów XML w pliku wniosku wyniosłaby %1, o %2 więcej, "
                                  "niż program otwiera (%3).");
        break;
    case xml::Precheck::TooManyAttributesInAll:
        sentence = QStringLiteral("Liczba atrybutów XML w pliku wniosku wyniosłaby %1, o %2 więcej, niż program "
                                  "otwiera (%3).");
        break;
    case xml::Precheck::TooManyAttributes:
        sentence = QStringLiteral("Liczba atrybutów XML jednego ze znaczników pliku wniosku wyniosłaby %1, o %2 "
                                  "więcej, niż program otwiera (%3).");
        break;
    default: // the program writes nothing else that the look refuses
        sentence = check.message;
        break;
    }
    const auto count = [&](qint64 n) {
        return check.problem == xml::Precheck::TooLarge ? xml::BytesText(n) : FormatNumber(double(n), 0);
    };
    const QString what = check.limit > 0 ? sentence.arg(count(check.found), count(check.found - check.limit),
                                                        count(check.limit))
                                         : sentence;
    refuseSave(what, QStringLiteral("Skróć najdłuższe opisy lub usuń część wierszy tabel albo zadań i zapisz "
                                    "wniosek ponownie."));
}

// The 1-based place of a row among the rows, or of a cell among the cells,
// beside it.
int placeAmongSiblings(xml::Node element)
{
    int place = 1;
    for (xml::Node sibling = element.previousSibling(); sibling; sibling = sibling.previousSibling())
        place += IsTableCell(element.raw()) ? IsTableCell(sibling.raw())
                                            : sibling.isElement() && sibling.name() == element.name();
    return place;
}

} // namespace

// A field named as the user finds it: its caption and part, and the task
// whose page shows it, with its id.
QString TDocument::ShownFieldName(const QString &id) const
{
    static const QRegularExpression numbered(QStringLiteral("^B[^_]*_(\\d+)_"));
    const QRegularExpressionMatch match = numbered.match(id);
    const int jobNumber = match.hasMatch() ? match.captured(1).toInt() : 0;
    RestoredElement element;
    element.id = id;
    element.jobNumber = jobNumber;
    // The controls show the selected task: a field of any task is captioned
    // as that task's control of the same field.
    const QString control = jobNumber > 0 ? JobControlName(id, jobNumber - 1, m_currentJob) : id;
    return RestoredElementName(element, m_view.CaptionsOfControl(control));
}

// What the open refuses of the tree, found in the tree before it is written:
// the same checks, so that every file the program saves opens again. The
// checks of the text's size and counts follow on the serialised text.
void TDocument::RefuseUnopenableTree(const ApplicationFindings &findings) const
{
    if (const xml::Node element = findings.overlongText()) {
        const xml::Node field = FieldElementOf(element);
        const QString name = ShownFieldName(field.attribute(sr::Id).left(100));
        QString where = QStringLiteral("pola %1").arg(name);
        if (IsTableCell(element.raw())) {
            const xml::Node row = element.parent();
            where = QStringLiteral("komórki w wierszu %1, w kolumnie %2 tabeli %3")
                        .arg(row.isElement() ? placeAmongSiblings(row) : 1)
                        .arg(placeAmongSiblings(element))
                        .arg(name);
        }
        const qsizetype length = ValueLengthAsRead(element);
        const QString bound = FormatNumber(kMaxValueLength, 0);
        refuseSave(length > kMaxValueLength
                       ? QStringLiteral("długość tekstu %1 wyniosłaby %2, o %3 więcej, niż pole przyjmuje (%4 znaków; "
                                        "koniec wiersza liczy się jako dwa znaki).")
                             .arg(where, FormatNumber(double(length), 0),
                                  FormatNumber(double(length - kMaxValueLength), 0), bound)
                       : QStringLiteral("tekst %1 byłby dłuższy, niż pole przyjmuje (%2 znaków).").arg(where, bound),
                   QStringLiteral("Skróć ten tekst i zapisz wniosek ponownie."));
    }
    if (const std::optional<TableFault> &fault = findings.tableFault()) {
        const QString name = ShownFieldName(fault->id);
        if (!fault->damage.isEmpty())
            refuseSave(QStringLiteral("tabela %1 byłaby uszkodzona: %2.").arg(name, fault->damage), QString());
        const QString bound =
            QStringLiteral("kolumn: %1, wierszy: %2").arg(fault->bound.cols).arg(fault->bound.rows);
        refuseSave(fault->rows > fault->bound.rows
                       ? QStringLiteral("liczba wierszy tabeli %1 wyniosłaby %2, o %3 więcej, niż program otwiera (%4).")
                             .arg(name, FormatNumber(fault->rows, 0), FormatNumber(fault->rows - fault->bound.rows, 0),
                                  bound)
                       : QStringLiteral("tabela %1 byłaby większa, niż program otwiera (%2).").arg(name, bound),
                   QStringLiteral("Usuń część wierszy tej tabeli i zapisz wniosek ponownie."));
    }
    if (const QString fault = TaskChaptersFault(m_jobCount); !fault.isEmpty())
        refuseSave(fault, QString());
    if (const xml::Node element = findings.unreadableValue())
        refuseSave(QStringLiteral("wartości pola %1 nie dałoby się odczytać: jest przedzielona komentarzem lub "
                                  "znacznikami.")
                       .arg(ShownFieldName(FieldElementOf(element).attribute(sr::Id).left(100))),
                   QStringLiteral("Wpisz tę wartość ponownie i zapisz wniosek."));
}

bool TDocument::Save()
{
    return SaveTo(m_fileName);
}

bool TDocument::SaveTo(const QString &fileName)
{
    if (fileName.trimmed().isEmpty())
        return false;

    // The tree is written as it stands, not read back from its text first:
    // every change the program makes to it (values set as one text node or
    // attribute, elements copied from the parsed template, tables built
    // cell by cell) reads back from the text as the same elements with the
    // same stored texts, so the checksum computed here is the one opening
    // computes, and a save holds one tree and one text at a time.
    CopyControlsIntoXml();
    WriteTaskCount();
    const ApplicationFindings findings(m_xml);
    RefuseUnopenableTree(findings);

    QString newCrc;
    try {
        newCrc = findings.checksum();
    } catch (const EUnencodableValue &value) {
        refuseSave(QStringLiteral("pole %1 zawiera znaki, których program nie przyjmuje w żadnym polu (nie ma ich w "
                                  "stronie kodowej 1250): %2.")
                       .arg(ShownFieldName(value.FieldId()), value.Characters()),
                   QStringLiteral("Usuń te znaki i zapisz wniosek ponownie."));
    }
    const QString printoutCrc = GetPrintoutCRC();
    if (!printoutCrc.isEmpty() && printoutCrc.compare(newCrc, Qt::CaseInsensitive) != 0) {
        const MessageButton answer = m_messages.ask(
            MessageKind::Confirmation,
            QStringLiteral("Plik Wniosku został już wydrukowany, z sumą kontrolną [%1]!\r\n"
                           "Od tego czasu wniosek został jednak zmieniony, jego suma kontrolna to [%2].\r\n\r\n"
                           "Plik Wniosku przesłany do TALMO powinien mieć taką samą sumę kontrolną jak wydrukowany "
                           "Wniosek.\r\n"
                           "Jeżeli suma kontrolna w pliku będzie różna od sumy kontrolnej na wydruku, Wniosek zostanie "
                           "automatycznie odrzucony jako niespełniający wymogów!\r\n\r\n"
                           "Czy mimo niezgodności sum kontrolnych checsz kontynuować zapis Wniosku?")
                .arg(ShownChecksum(printoutCrc), newCrc),
            MessageButton::Yes | MessageButton::Cancel, MessageButton::Cancel);
        if (answer != MessageButton::Yes)
            throw SilentAbort();
    }

    const xml::Node crcNode = GetNodeById(m_xml, kCrcId);
    if (!crcNode)
        throw Exception(QStringLiteral("TDocument.Save() >> \"crc\" node not found!"));
    SetNodeValue(crcNode, newCrc);

    const ProgramVersion program = GetProgramVersion();
    // Each number of the version as it stands in the version text.
    const QStringList versionValues = FormatVersion(program, kVersionFormat).split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i) {
        const xml::Node node = GetNodeById(m_xml, kVersionIds[i]);
        if (!node)
            throw Exception(QStringLiteral("Plik Wniosku jest nieprawidłowy! Brak noda \"%1\"").arg(kVersionIds[i]));
        SetNodeValue(node, versionValues[i]);
    }

    const QByteArray text = m_xml.toBytes();
    RefuseUnopenableText(text);
    WriteFileKeepingBackup(fileName, text);
    return true;
}

void TDocument::WriteTaskCount()
{
    const xml::Node countNode = GetNodeById(m_xml, sr::Zadania_Count);
    if (!countNode)
        throw Exception(QStringLiteral("TDocument.WriteTaskCount() >> \"Zadania_Count\" node not found!"));
    SetNodeValue(countNode, QString::number(m_jobCount));
}

// The application takes the new name only once it is saved under it: while
// the checksum question is open, and after a failed or declined save, the
// title, the next Save and the save on closing still use the name it had.
bool TDocument::SaveAs(const QString &fileName)
{
    if (!SaveTo(fileName))
        return false;
    m_fileName = fileName;
    return true;
}

// --- Checksum and copying ---------------------------------------------------

QString TDocument::GetCRC() const
{
    return ComputeChecksum(m_xml);
}

QString TDocument::GetPrintoutCRC() const
{
    const xml::Node node = GetNodeById(m_xml, kPrintoutCrcId);
    return node ? GetNodeValue(node).trimmed() : QString();
}

void TDocument::ReparseXml()
{
    m_xml.reparse();
}

void TDocument::SyncXmlToGui()
{
    CopyControlsIntoXml();
    ReparseXml();
}

void TDocument::CopyControlsIntoXml()
{
    m_view.CopyControlsToXml(m_xml, m_templateXml);
}

void TDocument::SyncGuiToXml()
{
    m_view.CopyXmlToControls(m_xml);
}
