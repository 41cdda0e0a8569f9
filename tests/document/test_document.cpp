#include "tests/document/Fakes.h"
#include "tests/support/CannotRun.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileModes.h"
#include "tests/support/FileSizeLimit.h"

#include "document/Checksum.h"
#include "document/Errors.h"
#include "document/FileBackup.h"
#include "document/XmlPrecheck.h"
#include "document/document.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <atomic>
#include <cerrno>
#include <clocale>

#include <csignal>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>

namespace {

QByteArray readFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString valueOf(const xml::Document &document, const QString &id)
{
    return GetNodeValue(GetNodeById(document, id));
}

QString checksumLines(const QString &stored, const QString &computed)
{
    return QStringLiteral("\r\n\r\n  [%1] - Suma kontrolna z pliku\r\n  [%2] - Suma kontrolna obliczona").arg(stored, computed);
}

QString rightText(const QString &stored, const QString &computed)
{
    return QStringLiteral("Suma kontrolna poprawna!") + checksumLines(stored, computed);
}

QString wrongText(const QString &stored, const QString &computed)
{
    return QStringLiteral("Błędna suma kontrolna!") + checksumLines(stored, computed);
}

QString versionError(const QString &fileVersion)
{
    return QStringLiteral("Plik Wniosku który chcesz wczytać został utworzony w innej wersji Formulant (%1).\r\n\r\n"
                          "Niestety plik nie jest kompatybilny z tą wersją Formulant (1.0.000.001), i w związku z "
                          "tym nie może być poprawnie wczytany.\r\nAby poprawnie wczytać ten plik powinieneś użyć "
                          "Formulant w wersji 1.0.000.XXX (ostatnia cyfra nie jest istotna z punktu widzenia "
                          "kompatybilności).")
        .arg(fileVersion);
}

const QString kStopped = QStringLiteral("Wczytywanie wniosku zostało wstrzymane!");

} // namespace

// --- New ----------------------------------------------------------------------

TEST_F(DocumentTest, NewApplicationIsTheTemplateWithoutRepeatableNodes)
{
    const auto document = TDocument::Create(view, messages, QStringLiteral("  "));
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->FileName().isEmpty());
    EXPECT_EQ(document->JobCount(), 0);
    EXPECT_EQ(document->CurrentJob(), -1);

    // Below the root: the template's elements up to the (empty) container,
    // then the application's attachments in the order they were added.
    const xml::Document &x = document->Xml();
    QStringList ids;
    for (xml::Node c = x.documentElement().firstChildElement(); c; c = c.nextSiblingElement())
        ids << c.attribute(sr::Id);
    QStringList templateIds;
    for (xml::Node c = document->TemplateXml().documentElement().firstChildElement(); c; c = c.nextSiblingElement())
        templateIds << c.attribute(sr::Id);
    const qsizetype container = templateIds.indexOf(sr::ChaptersB_Container);
    const QStringList attachments{"A_OswONieposWymZobow", "A_OswOPosRachBank", "A_AttHarmonogram"};
    EXPECT_EQ(ids, templateIds.mid(0, container + 1) + attachments);
    EXPECT_FALSE(GetNodeById(x, sr::ChaptersB_Container).hasChildren());
    for (TXmlterator it(x.documentElement(), imElement); !it.Eof(); it.Next())
        EXPECT_TRUE(it.Current().name() != QStringLiteral("template") && it.Current().name() != sr::Tr)
            << it.Current().toXml().toStdString();
    EXPECT_FALSE(GetNodeById(x, QStringLiteral("AZ3_Rachunki")).hasChildren());

    ASSERT_EQ(document->GetAttachmentsCount(), 3);
    EXPECT_EQ(document->GetAttachmentName(0), QStringLiteral("Oświadczenie o nieposiadaniu wymagalnych zobowiązań"));
    EXPECT_EQ(document->GetAttachmentName(1), QStringLiteral("Oświadczenie o posiadaniu rachunku bankowego"));
    EXPECT_EQ(document->GetAttachmentName(2), QStringLiteral("Harmonogram realizacji projektu"));
    const TAttachment *schedule = document->GetAttachment(2);
    EXPECT_EQ(schedule->Kind, AttachmentKind::ProjectSchedule);
    EXPECT_EQ(schedule->Panel, QStringLiteral("AZ4_ScrollBox"));
    EXPECT_EQ(schedule->JobNo, -1);
    EXPECT_EQ(schedule->XmlId, QStringLiteral("A_AttHarmonogram"));
    EXPECT_EQ(schedule->Document, document.get());

    // The competition's number and date from the configuration.
    EXPECT_EQ(valueOf(x, QStringLiteral("W_NumerKonkursu")), QStringLiteral("5"));
    EXPECT_EQ(valueOf(x, QStringLiteral("W_DataKonkursu")), QStringLiteral("2009-12-16"));

    // The window: reset, navigator built, budget grids, then the values shown.
    EXPECT_EQ(view.calls.first(), QStringLiteral("ResetView"));
    EXPECT_EQ(view.calls.at(1), QStringLiteral("SetNavigatorTree"));
    EXPECT_EQ(view.calls.at(2), QStringLiteral("RebuildBudgetGrids"));
    EXPECT_EQ(view.calls.last(), QStringLiteral("CopyXmlToControls"));
    QStringList topLevel;
    for (const NavigatorNode &n : view.tree)
        topLevel << n.text;
    EXPECT_EQ(topLevel, (QStringList{"Wniosek", "Załączniki", "Weryfikacja Wniosku"}));
    EXPECT_EQ(view.childTexts({"Wniosek"}),
              (QStringList{"Wstęp", "Dane i informacje o Wnioskodawcy", "Informacje dotyczące Projektu i jego zadań"}));
    EXPECT_EQ(view.childTexts({"Wniosek", "Wstęp"}), QStringList{"Pouczenie"});
    const QStringList applicant = view.childTexts({"Wniosek", "Dane i informacje o Wnioskodawcy"});
    ASSERT_EQ(applicant.size(), 10);
    EXPECT_EQ(applicant.at(8), QStringLiteral("Informacja o korzystaniu ze środków TALMO "));
    EXPECT_TRUE(view.node({"Wniosek"})->expanded);
    EXPECT_TRUE(view.node({"Wniosek", "Wstęp"})->expanded);
    EXPECT_TRUE(view.childTexts({"Wniosek", "Informacje dotyczące Projektu i jego zadań"}).isEmpty());
    EXPECT_EQ(view.childTexts({"Załączniki"}),
              (QStringList{"Oświadczenie o nieposiadaniu wymagalnych zobowiązań",
                           "Oświadczenie o posiadaniu rachunku bankowego", "Harmonogram realizacji projektu"}));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(DocumentTest, NewApplicationWithoutProjectSchedule)
{
    UseSwitches(false, false);
    const auto document = TDocument::CreateNew(view, messages);
    EXPECT_EQ(document->GetAttachmentsCount(), 2);
    EXPECT_FALSE(GetNodeById(document->Xml(), QStringLiteral("A_AttHarmonogram")));
    EXPECT_THROW(document->GetAttachmentByName(QStringLiteral("Harmonogram realizacji projektu")), Exception);
}

// --- Open -----------------------------------------------------------------------

// Every check of opening a file, with the messages in their order.
TEST_F(DocumentTest, OpenMessagesAndRefusals)
{
    const QString c = QStringLiteral("0093BD64");
    using Messages = QList<std::pair<MessageKind, QString>>;
    const QString invalidCount = QStringLiteral("Nieprawidłowa liczba zadań zapisana w pliku wniosku: \"%1\".\r\n"
                                                "Plik może być uszkodzony lub zmodyfikowany.\r\n")
        + kStopped;
    const QString countMismatch = QStringLiteral("Liczba zadań zapisana w pliku wniosku (%1) nie zgadza się z liczbą "
                                                 "zadań, których opis zawiera plik (%2).\r\n"
                                                 "Plik może być uszkodzony lub zmodyfikowany.\r\n")
        + kStopped;
    const QString versionUnreadable = QStringLiteral("Nie udało się odczytać numeru wersji z pliku wniosku!\r\nNumer "
                                                     "ten jest konieczny aby dało się poprawnie wczytać Wniosek.\r\n")
        + kStopped;
    struct Case
    {
        const char *file;
        Messages shown;
        QString error; // empty: the file opens
    };
    const Case cases[] = {
        {"checksum_ok.rvx", {{MessageKind::Information, rightText(c, c)}}, {}},
        {"checksum_printed.rvx",
         {{MessageKind::Information, rightText(c, c) + QStringLiteral("\r\n\r\nTen Wniosek został już wydrukowany.\r\n")}},
         {}},
        {"checksum_printed_changed.rvx",
         {{MessageKind::Warning,
           rightText(c, c)
               + QStringLiteral(
                   "\r\n\r\nTen Wniosek został już wydrukowany, ale wygląda na to ze Wniosek był później jeszcze "
                   "edytowany,\r\nponieważ suma kontrolna ostatniego wydruku ([0BADF00D]) jest różna od sumy "
                   "kontrolnej Wniosku.\r\n\r\nProszę pamiętać że plik Wniosku przesłany do TALMO powinien mieć taką "
                   "samą sumę kontrolną jak wydrukowany Wniosek.\r\nJeżeli suma kontrolna w pliku będzie różna od sumy "
                   "kontrolnej na wydruku, Wniosek zostanie automatycznie odrzucony jako niespełniający wymogów!")}},
         {}},
        {"checksum_wrong.rvx", {{MessageKind::Error, wrongText(QStringLiteral("12345678"), c)}}, {}},
        {"checksum_empty.rvx", {}, {}},
        {"no_printout_crc.rvx", {{MessageKind::Information, rightText(c, c)}}, {}},
        {"version_other_build.rvx", {{MessageKind::Information, rightText(c, c)}}, {}},
        {"version_other_release.rvx",
         {{MessageKind::Information, rightText(c, c)}},
         versionError(QStringLiteral("1.0.001.001"))},
        {"version_other_release_no_crc.rvx",
         {{MessageKind::Error, wrongText(QString(), c)}},
         versionError(QStringLiteral("1.0.001.001"))},
        {"version_other_major.rvx",
         {{MessageKind::Error, wrongText(QStringLiteral("FFFFFFFF"), c)}},
         versionError(QStringLiteral("2.0.000.001"))},
        // A version number that is no number is not read as 0, which could
        // pass for this version's; only the build may be anything.
        {"version_not_number.rvx", {}, versionUnreadable},
        {"version_release_not_number.rvx", {}, versionUnreadable},
        {"value_split_by_comment.rvx",
         {},
         QStringLiteral("Pole „A1_PelnaNazwa” zawiera w pliku wniosku wartość przedzieloną komentarzem lub "
                        "znacznikami, której nie da się odczytać. Program zapisuje każdą wartość w całości.\r\n"
                        "Plik może być uszkodzony lub zmodyfikowany.\r\n")
             + kStopped},
        {"missing_crc.rvx",
         {},
         QStringLiteral("Nie udało się odczytać sumy kontrolnej z pliku wniosku!\r\nPlik może być uszkodzony lub "
                        "zmodyfikowany.\r\n")
             + kStopped},
        {"missing_version.rvx", {}, versionUnreadable},
        {"task_count_missing.rvx", {}, QStringLiteral("TDocument.Load() >> \"Zadania_Count\" node not found!")},
        {"task_count_negative.rvx", {}, invalidCount.arg(QStringLiteral("-1"))},
        {"task_count_text.rvx", {}, invalidCount.arg(QStringLiteral("dwa"))},
        {"task_count_huge.rvx", {}, countMismatch.arg(2147483647).arg(0)},
        {"task_count_above_chapters.rvx", {}, countMismatch.arg(2).arg(1)},
        {"task_count_below_chapters.rvx", {}, countMismatch.arg(1).arg(2)},
        {"task_count_below_attachments.rvx", {}, countMismatch.arg(1).arg(2)},
        // The chapters a file holds are told as they are, the first missing
        // too; as many as the tasks, the one missing is named.
        {"task_chapters_without_first.rvx", {}, countMismatch.arg(3).arg(2)},
        {"task_chapter_first_missing.rvx",
         {},
         QStringLiteral("W pliku wniosku brakuje opisu zadania 1, choć liczba zadań zapisana w pliku to 2.\r\n"
                        "Plik może być uszkodzony lub zmodyfikowany.\r\n")
             + kStopped},
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.file);
        FakeView caseView;
        FakeMessages caseMessages;
        std::unique_ptr<TDocument> document;
        QString error;
        try {
            document = TDocument::Open(caseView, caseMessages, dataFile(tc.file));
        } catch (const Exception &e) {
            error = e.message();
        }
        EXPECT_EQ(error, tc.error);
        EXPECT_EQ(takeRestoredNotice(caseMessages), tc.error.isEmpty());
        ASSERT_EQ(caseMessages.shown.size(), tc.shown.size());
        for (int i = 0; i < tc.shown.size(); ++i) {
            EXPECT_EQ(caseMessages.shown[i].kind, tc.shown[i].first);
            EXPECT_EQ(caseMessages.shown[i].text, tc.shown[i].second);
            EXPECT_EQ(caseMessages.shown[i].buttons, MessageButton::Ok);
        }
        if (tc.error.isEmpty()) {
            ASSERT_TRUE(document);
            EXPECT_EQ(document->FileName(), dataFile(tc.file));
            EXPECT_EQ(document->GetAttachmentsCount(), 3);
            EXPECT_EQ(caseView.calls.last(), QStringLiteral("CopyXmlToControls"));
        } else {
            // No document, and the window as after a reset.
            EXPECT_FALSE(document);
            EXPECT_EQ(caseView.calls.last(), QStringLiteral("ResetView"));
            EXPECT_TRUE(caseView.tree.isEmpty());
        }
    }
}

// A damaged file may hold any text of any length as its checksums: the
// messages show it cut, and it never matches.
TEST_F(DocumentTest, LongStoredChecksumsAreShownCut)
{
    EXPECT_EQ(ShownChecksum(QStringLiteral("0093bd64")), QStringLiteral("0093bd64"));
    EXPECT_EQ(ShownChecksum(QString()), QString());
    EXPECT_EQ(ShownChecksum(QStringLiteral("PRÓBA")), QStringLiteral("PRÓBA"));
    EXPECT_EQ(ShownChecksum(QStringLiteral("0123456789ABCDEFG")), QStringLiteral("0123456789ABCDEF…"));
    EXPECT_EQ(ShownChecksum(QStringLiteral("12\r\n34\t5")), QStringLiteral("12  34 5"));

    const QByteArray fixture = readFile(dataFile("checksum_ok.rvx"));
    // Nearly as long as a stored value may be: a longer one refuses the file.
    const QByteArray huge(kMaxStoredValueLength - 4, 'A');
    const QString cut = QStringLiteral("AAAAAAAAAAAAAAAA…");
    const QString c = QStringLiteral("0093BD64");

    const QString wrong = path(QStringLiteral("dlugi_crc.rvx"));
    writeFile(wrong, QByteArray(fixture).replace("value=\"0093BD64\"", "value=\"" + huge + "\""));
    TDocument::Open(view, messages, wrong);
    EXPECT_TRUE(takeRestoredNotice(messages));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(messages.shown[0].text, wrongText(cut, c));

    messages.shown.clear();
    const QString printed = path(QStringLiteral("dlugi_wydruk.rvx"));
    writeFile(printed, QByteArray(fixture).replace("<input id=\"printout_crc\" value=\"\"/>",
                                                   "<input id=\"printout_crc\" value=\"" + huge + "\"/>"));
    const auto document = TDocument::Open(view, messages, printed);
    EXPECT_TRUE(takeRestoredNotice(messages));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, MessageKind::Warning);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("suma kontrolna ostatniego wydruku ([%1])").arg(cut)));
    EXPECT_LT(messages.shown[0].text.size(), 1000);

    messages.answers = {MessageButton::Cancel};
    EXPECT_THROW(document->Save(), SilentAbort);
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_TRUE(messages.shown[1].text.startsWith(
        QStringLiteral("Plik Wniosku został już wydrukowany, z sumą kontrolną [%1]!\r\n").arg(cut)));
    EXPECT_LT(messages.shown[1].text.size(), 1000);
}

TEST_F(DocumentTest, OpenFileThatIsNotThere)
{
    for (const QString &name : {path(QStringLiteral("brak.rvx")), folder.path()}) {
        try {
            TDocument::Create(view, messages, name);
            ADD_FAILURE() << "opened " << name.toStdString();
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Plik wniosku \"%1\" nie istnieje.\r\n").arg(name) + kStopped);
        }
        EXPECT_EQ(view.calls.last(), QStringLiteral("ResetView"));
    }
    try {
        TDocument::Open(view, messages, dataFile("malformed.rvx"));
        ADD_FAILURE() << "opened a malformed file";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Nieprawidłowy dokument XML: błąd w wierszu 5, w kolumnie 11. Znacznik "
                                              "zamykający </wniosek> nie pasuje do znacznika <span> otwartego w wierszu 4."));
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(DocumentTest, OpenWithATaskSelectsIt)
{
    view.addControl(QStringLiteral("B1_NazwaZadania"));
    view.addControl(QStringLiteral("B1_NazwaZadania_Podzadanie1"), FakeControl::CheckBox);
    view.addControl(QStringLiteral("A1_PelnaNazwa"));
    auto document = TDocument::Open(view, messages, dataFile("one_task.rvx"));
    EXPECT_EQ(document->JobCount(), 1);
    EXPECT_EQ(document->CurrentJob(), 0);
    EXPECT_EQ(document->GetJobName(0), QStringLiteral("Szkolenia"));
    EXPECT_EQ(view.control(QStringLiteral("B1_1_NazwaZadania"))->text, QStringLiteral("Szkolenia"));
    EXPECT_TRUE(view.control(QStringLiteral("B1_1_NazwaZadania_Podzadanie1"))->checked);
    EXPECT_EQ(view.control(QStringLiteral("A1_PelnaNazwa"))->text, QStringLiteral("Zażółć"));
    EXPECT_EQ(document->GetAttachmentName(3), QStringLiteral("Zadanie 1: Budżet zadania"));
    EXPECT_TRUE(GetNodeById(document->Xml(), QStringLiteral("BZ5_1_Grid")));
    EXPECT_EQ(view.childTexts({"Wniosek", "Informacje dotyczące Projektu i jego zadań"}), QStringList{"Zadanie 1"});
    EXPECT_EQ(document->GetAZ4SubJobsCount(0), 2);
    EXPECT_EQ(document->GetAZ4SubJobName(0, 0), QStringLiteral("Etap pierwszy"));
    EXPECT_TRUE(takeRestoredNotice(messages));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, rightText(QStringLiteral("2A521A91"), QStringLiteral("2A521A91")));

    // Freed, the document gives the controls their plain names back.
    document.reset();
    EXPECT_TRUE(view.control(QStringLiteral("B1_NazwaZadania")));
    EXPECT_FALSE(view.control(QStringLiteral("B1_1_NazwaZadania")));
}

// A file of this version without some of the template's elements: they are
// put back, empty and in their place, the user is told which, and what is
// then typed into such a field is saved. The checksum message speaks of the
// file as read; the notice tells what putting the elements back changed.
TEST_F(DocumentTest, MissingTemplateElementsArePutBack)
{
    const QString name = path(QStringLiteral("wniosek.rvx"));
    {
        const auto document = TDocument::CreateNew(view, messages);
        document->AddJob();
        document->AddJob();
        ASSERT_TRUE(document->SaveAs(name));
    }
    const QByteArray complete = readFile(name);
    // The window's captions, as its controls are named with the first task
    // shown.
    view.captions[QStringLiteral("A1_PelnaNazwa")] = {QStringLiteral("Pełna nazwa Wnioskodawcy (zgodnie z wpisem\ndo "
                                                                     "rejestru):"),
                                                      QStringLiteral("Nazwa i adres Wnioskodawcy")};
    view.captions[QStringLiteral("B12_1_NieDotyczy")] = {QStringLiteral("Nie dotyczy"), QStringLiteral("Oświadczenie")};
    view.captions[QStringLiteral("BZ5_1_Podpis")] = {QString(), QStringLiteral("Budżet zadania")};
    const QString crc = valueOf(xml::Document::parse(complete), QStringLiteral("crc"));
    auto without = [&complete](std::initializer_list<const char *> ids) {
        xml::Document document = xml::Document::parse(complete);
        for (const char *id : ids)
            GetNodeById(document, QString::fromLatin1(id)).remove();
        return document.toBytes();
    };
    view.addControl(QStringLiteral("A1_PelnaNazwa"));

    // An empty text adds nothing to the checksum: right before and after.
    writeFile(name, without({"A1_PelnaNazwa"}));
    {
        const auto document = TDocument::Open(view, messages, name);
        ASSERT_EQ(messages.shown.size(), 2);
        EXPECT_EQ(messages.shown[0].text, rightText(crc, crc));
        EXPECT_EQ(messages.shown[1].kind, MessageKind::Warning);
        EXPECT_EQ(messages.shown[1].text,
                  QStringLiteral("W pliku wniosku brakowało elementów, które zawiera wzorzec wniosku (1):\r\n"
                                 "„Pełna nazwa Wnioskodawcy (zgodnie z wpisem do rejestru)” w części „Nazwa i adres "
                                 "Wnioskodawcy” (A1_PelnaNazwa)\r\n\r\nZostały one odtworzone z wzorca jako puste. "
                                 "Plik mógł zostać uszkodzony lub zmodyfikowany: sprawdź te pola przed zapisaniem "
                                 "wniosku."));
        const xml::Node restored = GetNodeById(document->Xml(), QStringLiteral("A1_PelnaNazwa"));
        ASSERT_TRUE(restored);
        EXPECT_EQ(restored.previousSibling().attribute(sr::Id), QStringLiteral("W_DataKonkursu"));
        EXPECT_EQ(restored.attribute(QStringLiteral("crc")), QStringLiteral("text"));
        EXPECT_EQ(document->GetCRC(), crc);

        view.control(QStringLiteral("A1_PelnaNazwa"))->text = QStringLiteral("Fundacja Zażółć");
        ASSERT_TRUE(document->Save());
    }
    messages.shown.clear();
    TDocument::Open(view, messages, name);
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(view.control(QStringLiteral("A1_PelnaNazwa"))->text, QStringLiteral("Fundacja Zażółć"));

    // An unchecked check box adds "not checked": without it the file's
    // checksum is wrong, and putting it back makes it what the file says.
    // Fields of a task and of an attachment are put back too, each named by
    // the captions the window has for it (those of another task than the
    // one shown as its control), else by its id.
    writeFile(name, without({"A1_PelnaNazwa", "B12_2_NieDotyczy", "AZ2_Podpis", "BZ5_1_Podpis"}));
    messages.shown.clear();
    const auto document = TDocument::Open(view, messages, name);
    const QString computed = ComputeChecksum(xml::Document::parse(readFile(name)));
    ASSERT_NE(computed, crc);
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[0].text, wrongText(crc, computed));
    EXPECT_TRUE(messages.shown[1].text.startsWith(
        QStringLiteral("W pliku wniosku brakowało elementów, które zawiera wzorzec wniosku (4):\r\n"
                       "„Pełna nazwa Wnioskodawcy (zgodnie z wpisem do rejestru)” w części „Nazwa i adres "
                       "Wnioskodawcy” (A1_PelnaNazwa)\r\n"
                       "„Nie dotyczy” w części „Oświadczenie” zadania 2 (B12_2_NieDotyczy)\r\n"
                       "AZ2_Podpis\r\n"
                       "w części „Budżet zadania” zadania 1 (BZ5_1_Podpis)\r\n\r\n")));
    EXPECT_TRUE(messages.shown[1].text.endsWith(
        QStringLiteral("\r\n\r\nOdtworzenie elementów zmieniło sumę kontrolną wniosku:\r\n"
                       "  [%1] - Suma kontrolna obliczona z pliku\r\n"
                       "  [%2] - Suma kontrolna po odtworzeniu elementów")
            .arg(computed, crc)));
    EXPECT_EQ(document->GetCRC(), crc);
    // Every element back in its place.
    auto ids = [](const xml::Document &x) {
        QStringList out;
        for (TXmlterator it(x.documentElement(), imAttribute, sr::Id); !it.Eof(); it.Next())
            out << it.Current().attribute(sr::Id);
        return out;
    };
    EXPECT_EQ(ids(document->Xml()), ids(xml::Document::parse(complete)));
}

// A load that fails after the task controls were renamed leaves no trace.
TEST_F(DocumentTest, FailedLoadRestoresPlainControlNames)
{
    class FailingView : public FakeView
    {
    public:
        void CopyXmlToControls(const xml::Document &) override
        {
            throw Exception(QStringLiteral("TDocument.SyncSingleControlGuiToXml() >> LoadPanelWithRadio() >> Radio "
                                           "buttons not found!"));
        }
    } failing;
    failing.addControl(QStringLiteral("B1_NazwaZadania"));
    failing.addControl(QStringLiteral("BZ5_Sporzadzil"));
    EXPECT_THROW(TDocument::Open(failing, messages, dataFile("one_task.rvx")), Exception);
    EXPECT_EQ(failing.controlNames(), (QStringList{"B1_NazwaZadania", "BZ5_Sporzadzil"}));
    ASSERT_GE(failing.calls.size(), 2);
    EXPECT_TRUE(failing.calls.contains(QStringLiteral("RenameJobControls -1 0")));
    EXPECT_EQ(failing.calls.mid(failing.calls.size() - 2), (QStringList{"RenameJobControls 0 -1", "ResetView"}));
    EXPECT_TRUE(failing.tree.isEmpty());

    // The next document starts as if nothing had happened.
    view.controls = failing.controls;
    const auto document = TDocument::CreateNew(view, messages);
    document->AddJob();
    document->SelectJob(0, false);
    EXPECT_TRUE(view.control(QStringLiteral("B1_1_NazwaZadania")));
}

// --- Save -----------------------------------------------------------------------

TEST_F(DocumentTest, SaveWithoutFileNameDoesNothing)
{
    const auto document = TDocument::CreateNew(view, messages);
    view.calls.clear();
    EXPECT_FALSE(document->Save());
    EXPECT_TRUE(view.calls.isEmpty());
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(DocumentTest, SaveWritesCountChecksumVersionAndKeepsBackup)
{
    const QString name = path(QStringLiteral("wniosek.rvx"));
    writeFile(name, "old content");
    writeFile(path(QStringLiteral("wniosek.bak")), "older backup");
    // A file only its owner may read stays so, in the new version and in the backup.
    ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), 0600), 0);
    const auto document = TDocument::CreateNew(view, messages);
    document->AddJob();
    ASSERT_TRUE(document->SaveAs(name));

    EXPECT_EQ(readFile(path(QStringLiteral("wniosek.bak"))), QByteArray("old content"));
    const auto modeOf = [](const QString &file) {
        struct stat s {};
        return ::stat(QFile::encodeName(file).constData(), &s) == 0 ? int(s.st_mode & 07777) : -1;
    };
    EXPECT_EQ(modeOf(name), 0600);
    EXPECT_EQ(modeOf(path(QStringLiteral("wniosek.bak"))), 0600);
    const xml::Document saved = xml::Document::parse(readFile(name));
    EXPECT_EQ(valueOf(saved, sr::Zadania_Count), QStringLiteral("1"));
    EXPECT_EQ(valueOf(saved, QStringLiteral("crc")), ComputeChecksum(saved));
    EXPECT_EQ(valueOf(saved, QStringLiteral("crc")), document->GetCRC());
    const QStringList versions{valueOf(saved, QStringLiteral("VersionMajor")),
                               valueOf(saved, QStringLiteral("VersionMinor")),
                               valueOf(saved, QStringLiteral("VersionRelease")),
                               valueOf(saved, QStringLiteral("VersionBuild"))};
    EXPECT_EQ(versions, (QStringList{"1", "0", "000", "001"}));
    const xml::Node release = GetNodeById(saved, QStringLiteral("VersionRelease"));
    EXPECT_EQ(release.text(), QStringLiteral("MDAw"));
    EXPECT_EQ(release.attribute(sr::Encoding), sr::Base64);
    const xml::Node crc = GetNodeById(saved, QStringLiteral("crc"));
    EXPECT_EQ(crc.attribute(sr::ValueEncoding), sr::Base64);
    EXPECT_EQ(document->FileName(), name);
    // Only the file and its backup: no temporary file is left behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"wniosek.bak", "wniosek.rvx"}));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(DocumentTest, BackupNames)
{
    EXPECT_EQ(BackupFileName(QStringLiteral("/a/wniosek.rvx")), QStringLiteral("/a/wniosek.bak"));
    EXPECT_EQ(BackupFileName(QStringLiteral("/a/wniosek")), QStringLiteral("/a/wniosek.bak"));
    EXPECT_EQ(BackupFileName(QStringLiteral("/a.b/wniosek")), QStringLiteral("/a.b/wniosek.bak"));
    EXPECT_EQ(BackupFileName(QStringLiteral("/a/w.2010.rvx")), QStringLiteral("/a/w.2010.bak"));
    EXPECT_EQ(BackupFileName(QStringLiteral("wniosek.rvx")), QStringLiteral("wniosek.bak"));

    // A file whose name is its own backup name is replaced, never lost.
    const QString name = path(QStringLiteral("kopia.bak"));
    writeFile(name, "old");
    const auto document = TDocument::CreateNew(view, messages);
    ASSERT_TRUE(document->SaveAs(name));
    EXPECT_TRUE(readFile(name).contains("<wniosek>"));
    const QString plain = path(QStringLiteral("wniosek"));
    writeFile(plain, "old");
    ASSERT_TRUE(document->SaveAs(plain));
    EXPECT_EQ(readFile(path(QStringLiteral("wniosek.bak"))), QByteArray("old"));
}

namespace {

SaveStep stopAt = SaveStep::TemporaryWritten;

void crashAtStep(SaveStep step)
{
    if (step == stopAt)
        _exit(0);
}

} // namespace

// A crash between any two steps of a save (the child process ends there):
// the application's name always holds the old or the new file, and the
// backup's name a backup, never neither.
TEST_F(DocumentTest, CrashDuringSaveKeepsFileAndBackupAndNextSaveRemovesLeftovers)
{
    const QString name = path(QStringLiteral("wniosek.rvx"));
    const QByteArray oldBytes = "old application";
    const QByteArray newBytes = "new application";
    for (SaveStep step : {SaveStep::TemporaryWritten, SaveStep::BackupWritten, SaveStep::BackupMade, SaveStep::Replaced}) {
        SCOPED_TRACE(static_cast<int>(step));
        writeFile(name, oldBytes);
        writeFile(path(QStringLiteral("wniosek.bak")), "older backup");
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            stopAt = step;
            SetSaveStepHookForTests(crashAtStep);
            try {
                WriteFileKeepingBackup(name, newBytes);
            } catch (...) {
            }
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save never reached the step";
        EXPECT_EQ(readFile(name), step == SaveStep::Replaced ? newBytes : oldBytes);
        // The backup name always holds a backup: the older one or the new.
        const QByteArray backup = readFile(path(QStringLiteral("wniosek.bak")));
        EXPECT_TRUE(backup == "older backup" || backup == oldBytes) << backup.toStdString();
    }

    // The next save that succeeds removes the hidden files those killed saves
    // left, and nothing but files of its own pattern for this file.
    const QStringList leftovers = QDir(folder.path()).entryList({QStringLiteral(".wniosek.*")}, QDir::Files | QDir::Hidden);
    EXPECT_GE(leftovers.size(), 4) << leftovers.join(QLatin1Char(' ')).toStdString();
    const QStringList others{".inny.rvx.Ab12Cd", ".wniosek.rvx.Ab12C", ".wniosek.rvx.Ab12Cde", ".wniosek.rvx.Ab-2Cd",
                             ".wniosek.rvx", "wniosek.rvx.Ab12Cd", ".wniosek.rvx.Ab12Cd.txt"};
    for (const QString &other : others)
        writeFile(path(other), "not ours");
    QDir(folder.path()).mkdir(QStringLiteral(".wniosek.rvx.Folder"));
    WriteFileKeepingBackup(name, newBytes);
    QStringList expected = others + QStringList{".wniosek.rvx.Folder", "wniosek.bak", "wniosek.rvx"};
    expected.sort();
    QStringList left = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, expected);
}

namespace {

// Gives a file the modification time of hours ago.
void makeOld(const QString &name)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-2 * 3600), QFileDevice::FileModificationTime));
}

// Holds a file under an advisory lock as a save in progress holds its own
// (or, exclusive, as another program may hold it).
class LockedFile
{
public:
    explicit LockedFile(const QString &name, int lock = LOCK_SH)
        : m_fd(open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC))
    {
        EXPECT_EQ(flock(m_fd, lock), 0);
    }
    ~LockedFile() { close(m_fd); }

private:
    int m_fd;
};

QStringList entriesOf(const QString &folder)
{
    QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    entries.sort();
    return entries;
}

// Writes the text under the name with a backup of the old file: the message
// of the save that failed, or nothing when it was saved.
QString saveFailure(const QString &name, const QByteArray &text)
{
    try {
        WriteFileKeepingBackup(name, text);
        return QString();
    } catch (const Exception &e) {
        return e.message();
    }
}

} // namespace

// Beside the file live other programs' hidden files of a like name: a
// user's own backup, a copy tool's file in transfer, a hard link. A save
// leaves them all, and of the program's own leftovers, of this file or of
// another in the folder, only this user's that no save holds and that it can
// tell from a save that has just begun.
TEST_F(DocumentTest, SaveRemovesNothingButItsOwnDeadLeftovers)
{
    const QString name = path(QStringLiteral("wniosek.rvx"));
    writeFile(name, "old application");
    const struct
    {
        const char *name;
        bool old;
        bool locked;
        bool empty;
        bool removed;
        bool othersFile = false;
    } cases[] = {
        // Not the program's names.
        {".wniosek.rvx.backup", false, false, false, false},
        {".wniosek.rvx.Ab12Cd", false, false, false, false},
        {".wniosek.bak.orig01", true, false, false, false},
        {".wniosek.rvx.formulant-Ab12C", true, false, false, false},
        {".wniosek.rvx.formulant-Ab12Cd.txt", true, false, false, false},
        {".nowy.rvx.formulant_Ab12Cd", true, false, false, false},
        {"nowy.rvx.formulant-Ab12Cd", true, false, false, false},
        {".formulant-Ab12Cd", true, false, false, false},
        // The program's own: written into and held by nobody (a killed save).
        {".wniosek.rvx.formulant-Kil1ed", false, false, false, true},
        {".wniosek.bak.formulant-Kil2ed", false, false, false, true},
        // Held by a save that is writing it.
        {".wniosek.rvx.formulant-Wr1tes", true, true, false, false},
        // Just made by a save that has not locked it yet; or an hour old.
        {".wniosek.rvx.formulant-Fresh1", false, false, true, false},
        {".wniosek.rvx.formulant-Stale1", true, false, true, true},
        // Of other files of the folder (a Save As under another name killed
        // midway): held by nobody and an hour old; never one held, one that
        // may still be written, or another user's.
        {".nowy.rvx.formulant-Kil3ed", true, false, false, true},
        {".nowy.bak.formulant-Stale2", true, false, true, true},
        {".nowy.rvx.formulant-Wr2tes", true, true, false, false},
        {".nowy.rvx.formulant-Fresh2", false, false, false, false},
        {".nowy.rvx.formulant-Fresh3", false, false, true, false},
        {".nowy.rvx.formulant-Other1", true, false, false, false, true},
        {".wniosek.rvx.formulant-Other2", true, false, false, false, true},
    };
    std::vector<std::unique_ptr<LockedFile>> locks;
    QStringList made;
    for (const auto &c : cases) {
        // Only the superuser can make a file of another user.
        if (c.othersFile && geteuid() != 0)
            continue;
        const QString file = path(QLatin1String(c.name));
        writeFile(file, c.empty ? QByteArray() : QByteArray("not to be lost"));
        if (c.othersFile) {
            ASSERT_EQ(chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
        }
        if (c.old)
            makeOld(file);
        if (c.locked)
            locks.push_back(std::make_unique<LockedFile>(file));
        if (!c.removed)
            made << QLatin1String(c.name);
    }
    // A hard link of the application under a name of the program's pattern
    // of old, and a folder and a link under the program's own pattern.
    ASSERT_EQ(link(QFile::encodeName(name).constData(), QFile::encodeName(path(QStringLiteral(".wniosek.rvx.Hard1k"))).constData()), 0);
    QDir(folder.path()).mkdir(QStringLiteral(".wniosek.rvx.formulant-Folder"));
    QFile::link(name, path(QStringLiteral(".wniosek.rvx.formulant-Link01")));

    WriteFileKeepingBackup(name, "new application");

    QStringList expected = made + QStringList{"wniosek.rvx", "wniosek.bak", ".wniosek.rvx.Hard1k",
                                              ".wniosek.rvx.formulant-Folder", ".wniosek.rvx.formulant-Link01"};
    expected.sort();
    EXPECT_EQ(entriesOf(folder.path()), expected);
    EXPECT_EQ(readFile(path(QStringLiteral(".wniosek.rvx.Hard1k"))), QByteArray("old application"));
    EXPECT_EQ(readFile(path(QStringLiteral(".wniosek.rvx.backup"))), QByteArray("not to be lost"));
}

// The name saved is a link the user made to the application kept in
// another folder: the save goes to that file, its backup beside it, and the
// link stays a link, so the file the user keeps is the one saved. A link
// another user made (in /tmp, or in their own folder for the superuser to
// save through) is never followed to the file it points at: it is replaced.
TEST_F(DocumentTest, ASaveThroughALinkGoesToTheFileLinkedTo)
{
    const QString kept = path(QStringLiteral("wnioski"));
    const QString shortcuts = path(QStringLiteral("pulpit"));
    ASSERT_TRUE(QDir().mkdir(kept));
    ASSERT_TRUE(QDir().mkdir(shortcuts));
    const QString application = kept + QStringLiteral("/wniosek.rvx");
    const QString link = shortcuts + QStringLiteral("/wniosek.rvx");
    writeFile(application, "old application");
    ASSERT_TRUE(QFile::link(QStringLiteral("../wnioski/wniosek.rvx"), link));

    WriteFileKeepingBackup(link, "new application");
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), QFileInfo(application).absoluteFilePath());
    EXPECT_EQ(readFile(application), QByteArray("new application"));
    EXPECT_EQ(readFile(kept + QStringLiteral("/wniosek.bak")), QByteArray("old application"));
    EXPECT_EQ(entriesOf(kept), (QStringList{"wniosek.bak", "wniosek.rvx"}));
    EXPECT_EQ(entriesOf(shortcuts), QStringList{"wniosek.rvx"});

    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can make a link of another user";
    ASSERT_EQ(lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
    WriteFileKeepingBackup(link, "planted");
    EXPECT_EQ(readFile(application), QByteArray("new application"));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(link), QByteArray("planted"));
}

// A user recovers the application from what a killed save left and saves
// it where it is: under that name a save of any file of the folder would
// remove it an hour later, so the save is refused and the file kept as it
// was. A name that only looks alike saves.
TEST_F(DocumentTest, AnApplicationIsNeverSavedUnderTheNameOfAHiddenFileOfASave)
{
    const struct
    {
        const char *name;
        bool refused;
    } cases[] = {
        {".nowy.rvx.formulant-Ab12Cd", true},
        {".formulant-Ab12Cd.formulant-Ab12Cd", true},
        {".nowy.rvx.formulant-Ab12Cd.rvx", false},
        {"nowy.rvx.formulant-Ab12Cd", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = path(QLatin1String(c.name));
        writeFile(name, "recovered application");
        const QString refusal = saveFailure(name, "saved application");
        if (c.refused) {
            EXPECT_EQ(refusal, QStringLiteral("Nie udało się zapisać pliku wniosku:\r\n%1\r\n\r\nNazwy tej postaci "
                                              "(kropka, nazwa pliku, „.formulant-” i sześć liter lub cyfr) program "
                                              "nadaje plikom, które dopiero zapisuje, i usuwa je jako pozostałości "
                                              "przerwanego zapisu. Zapisz wniosek pod inną nazwą (polecenie „Zapisz "
                                              "wniosek jako...”).\r\n\r\nPoprzedni plik wniosku pozostał bez zmian.")
                                   .arg(name));
            EXPECT_EQ(readFile(name), QByteArray("recovered application"));
        } else {
            EXPECT_EQ(refusal, QString());
            EXPECT_EQ(readFile(name), QByteArray("saved application"));
        }
    }
}

// Saves killed at any moment, as a user's session ends or the system stops
// the program: the next save leaves nothing of them behind, not even a file
// made just before the kill with nothing in it yet.
TEST_F(DocumentTest, SavesKilledAtRandomMomentsLeaveNothingAfterTheNextSave)
{
    const QString name = path(QStringLiteral("wniosek.rvx"));
    writeFile(name, "first");
    std::mt19937 random(7);
    for (int kill = 0; kill < 300; ++kill) {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            for (int i = 0;; ++i) {
                try {
                    WriteFileKeepingBackup(name, QByteArray(2000 + i % 1000, 'a' + i % 26));
                } catch (...) {
                }
            }
        }
        usleep(useconds_t(random() % 4000));
        ::kill(child, SIGKILL);
        ASSERT_EQ(waitpid(child, nullptr, 0), child);
    }
    WriteFileKeepingBackup(name, "last");
    EXPECT_EQ(readFile(name), QByteArray("last"));
    EXPECT_FALSE(readFile(path(QStringLiteral("wniosek.bak"))).isEmpty());
    EXPECT_EQ(entriesOf(folder.path()), (QStringList{"wniosek.bak", "wniosek.rvx"}));
}

// The hidden name of a save's new text is longer than the file's own: a
// file whose name is as long as the file system allows still saves, with its
// backup, and leaves nothing behind.
TEST_F(DocumentTest, AFileOfTheLongestNameSaves)
{
    const QString longest = QString(251, QLatin1Char('w')) + QStringLiteral(".rvx");
    const QString name = path(longest);
    writeFile(name, "old");
    WriteFileKeepingBackup(name, "new");
    WriteFileKeepingBackup(name, "newer");
    EXPECT_EQ(readFile(name), QByteArray("newer"));
    EXPECT_EQ(readFile(BackupFileName(name)), QByteArray("new"));
    EXPECT_EQ(entriesOf(folder.path()), (QStringList{QString(251, QLatin1Char('w')) + QStringLiteral(".bak"), longest}));
}

// Two windows save the same file at once, again and again: every save
// succeeds, and no hidden file is left.
TEST_F(DocumentTest, ConcurrentSavesOfOneFileAllSucceed)
{
    const QString name = path(QStringLiteral("wniosek.rvx"));
    writeFile(name, "first");
    constexpr int kSaves = 400;
    std::atomic<int> failed{0};
    QString firstFailure;
    std::mutex guard;
    auto saveRepeatedly = [&](char which) {
        for (int i = 0; i < kSaves; ++i) {
            try {
                WriteFileKeepingBackup(name, QByteArray(1000 + i, which));
            } catch (const Exception &e) {
                if (failed++ == 0) {
                    const std::lock_guard<std::mutex> lock(guard);
                    firstFailure = e.message();
                }
            }
        }
    };
    std::thread one(saveRepeatedly, 'a');
    std::thread other(saveRepeatedly, 'b');
    one.join();
    other.join();
    EXPECT_EQ(failed.load(), 0) << firstFailure.toStdString();
    const QByteArray last = readFile(name);
    EXPECT_TRUE(last == QByteArray(1000 + kSaves - 1, 'a') || last == QByteArray(1000 + kSaves - 1, 'b'));
    WriteFileKeepingBackup(name, "last");
    EXPECT_EQ(entriesOf(folder.path()), (QStringList{"wniosek.bak", "wniosek.rvx"}));
}

namespace {

QString cleanedFolder;
std::unique_ptr<LockedFile> anotherProgramsLock;

// The clean-up after a save of another file of the folder, run while this
// save's backup is made, once the program that held the file has let go.
void cleanUpAfterASaveOfAnotherFile(SaveStep step)
{
    if (step != SaveStep::BackupWritten)
        return;
    anotherProgramsLock.reset();
    RemoveOwnLeftovers(cleanedFolder, {QStringLiteral("inny.rvx"), QStringLiteral("inny.bak")});
}

} // namespace

// The backup is made as a second name of the old file, written hours ago,
// held by a save that another program's lock (or a network folder, whose
// locks other machines never see) keeps from holding it: another save's
// clean-up, meeting that name, tells it from a dead one by when the name was
// made, not by when the old text was written, and the backup is made.
TEST_F(DocumentTest, AnotherSavesCleanUpLeavesTheBackupBeingMade)
{
    const QString name = path(QStringLiteral("wniosek.rvx"));
    writeFile(name, "old application");
    makeOld(name);
    cleanedFolder = folder.path();
    anotherProgramsLock = std::make_unique<LockedFile>(name, LOCK_EX);
    SetSaveStepHookForTests(cleanUpAfterASaveOfAnotherFile);
    WriteFileKeepingBackup(name, "new application");
    SetSaveStepHookForTests(nullptr);
    anotherProgramsLock.reset();
    EXPECT_EQ(readFile(name), QByteArray("new application"));
    EXPECT_EQ(readFile(path(QStringLiteral("wniosek.bak"))), QByteArray("old application"));
    EXPECT_EQ(entriesOf(folder.path()), (QStringList{"wniosek.bak", "wniosek.rvx"}));
}

namespace {

QString foldersTakenAway;

// Takes away what a save writes, between the write of the new text and the
// rename that puts it in place: its hidden file, or the whole folder.
void removeTheTemporaryFile(SaveStep step)
{
    if (step != SaveStep::TemporaryWritten)
        return;
    for (const QFileInfo &file : QDir(foldersTakenAway).entryInfoList({QStringLiteral(".wniosek.rvx.*")},
                                                                      QDir::Files | QDir::Hidden))
        QFile::remove(file.filePath());
}

void moveTheFolderAway(SaveStep step)
{
    if (step == SaveStep::TemporaryWritten)
        QDir().rename(foldersTakenAway, foldersTakenAway + QStringLiteral("-przeniesiony"));
}

} // namespace

// A save that fails tells why: a hidden file taken away is not a missing
// folder.
TEST_F(DocumentTest, AFailedSaveTellsItsRealCause)
{
    const QString inner = path(QStringLiteral("wnioski"));
    ASSERT_TRUE(QDir().mkdir(inner));
    const QString name = inner + QStringLiteral("/wniosek.rvx");
    foldersTakenAway = inner;
    const struct
    {
        void (*hook)(SaveStep);
        QString reason;
    } cases[] = {
        {removeTheTemporaryFile, QStringLiteral("(plik tymczasowy \"%1/.wniosek.rvx.formulant-")},
        {moveTheFolderAway, QStringLiteral("(folder nie istnieje)")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        QDir().rename(inner + QStringLiteral("-przeniesiony"), inner);
        writeFile(name, "old");
        SetSaveStepHookForTests(c.hook);
        const QString message = saveFailure(name, "new");
        SetSaveStepHookForTests(nullptr);
        EXPECT_TRUE(message.startsWith(QStringLiteral("Nie udało się zapisać pliku wniosku:\r\n%1\r\n\r\nNie można "
                                                      "zastąpić pliku nową wersją ")
                                           .arg(name)))
            << message.toStdString();
        EXPECT_TRUE(message.contains(c.reason.arg(inner))) << message.toStdString();
    }
    EXPECT_TRUE(QFile::exists(inner + QStringLiteral("-przeniesiony/wniosek.rvx")));
}

// Under a file-size limit (ulimit -f), set in a child process as a user
// would set it in the shell, Save As fails with the reason and the program
// goes on; no hidden file stays.
TEST_F(DocumentTest, SaveAsPastTheFileSizeLimitFailsAndTheProgramGoesOn)
{
    const auto document = TDocument::CreateNew(view, messages);
    view.addControl(QStringLiteral("A6_Nieodplatna")).text = QString(20000, QLatin1Char('x'));
    const QString name = path(QStringLiteral("wniosek.rvx"));
    const ChildResult save = RunInChild([&] {
        KeepRunningPastTheFileSizeLimit();
        LimitFileSizeInChild(16384);
        try {
            document->SaveAs(name);
            return QStringLiteral("saved past the limit");
        } catch (const Exception &e) {
            return e.message();
        }
    });
    ASSERT_EQ(save.signal, 0) << "ended by signal " << save.signal;
    EXPECT_EQ(save.status, 0);
    EXPECT_EQ(entriesOf(folder.path()), QStringList());
    // The limit is told, and no free space is asked for: the disk is not full.
    ASSERT_TRUE(document->SaveAs(name));
    EXPECT_EQ(save.text,
              QStringLiteral("Nie udało się zapisać pliku wniosku:\r\n%1\r\n\r\nZapis danych na dysk nie powiódł się "
                             "(plik przekroczył największy rozmiar, na jaki pozwala system). Plik wniosku ma %2, a limit "
                             "rozmiaru pliku ustawiony dla programu (ulimit -f) pozwala zapisać najwyżej 16 384 bajty. "
                             "Uruchom program bez tego limitu lub z większym i zapisz wniosek ponownie.")
                  .arg(name, xml::BytesText(QFileInfo(name).size())));
}

// A full disk and a read-only one, each a small file system of its own
// mounted where only a child process sees it: the save tells which, and
// what the user can do.
TEST_F(DocumentTest, ASaveOnAFullOrReadOnlyDiskTellsWhy)
{
    const auto document = TDocument::CreateNew(view, messages);
    view.addControl(QStringLiteral("A6_Nieodplatna")).text = QString(20000, QLatin1Char('x'));
    const QString disk = path(QStringLiteral("dysk"));
    ASSERT_TRUE(QDir().mkdir(disk));
    const QString name = disk + QStringLiteral("/wniosek.rvx");
    const struct
    {
        unsigned long flags;
        const char *options;
        QString reason;
    } cases[] = {
        {0, "size=16k",
         QStringLiteral("Zapis danych na dysk nie powiódł się (na dysku zabrakło wolnego miejsca). Sprawdź, czy na "
                        "dysku jest wolne miejsce.")},
        {MS_RDONLY, "",
         QStringLiteral("Nie można utworzyć pliku w folderze \"%1\" (dysk lub folder jest tylko do odczytu). Zapisz "
                        "wniosek w innym miejscu.")
             .arg(disk)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options);
        const ChildResult save = RunInChild([&] {
            if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", c.flags, c.options) != 0)
                _exit(2);
            try {
                document->SaveAs(name);
                return QStringLiteral("saved");
            } catch (const Exception &e) {
                return e.message();
            }
        });
        if (save.status == 2)
            GTEST_SKIP() << "no file system of its own can be mounted here";
        EXPECT_EQ(save.status, 0);
        EXPECT_EQ(save.text, QStringLiteral("Nie udało się zapisać pliku wniosku:\r\n%1\r\n\r\n").arg(name) + c.reason);
    }
}

// On a machine that speaks Polish the reason of a failed save is the
// system's own text, which stands in the message's parentheses, inside a
// sentence: it starts with a small letter there.
TEST_F(DocumentTest, TheSystemsPolishReasonStandsInsideTheSentence)
{
    // The Polish locale, built for the test alone where the machine has
    // none.
    QTemporaryDir locales;
    const QString built = locales.filePath(QStringLiteral("pl_PL.UTF-8"));
    if (QProcess::execute(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("pl_PL"), QStringLiteral("-f"),
                                                          QStringLiteral("UTF-8"), built})
            > 1
        || !QFileInfo::exists(built))
        CANNOT_RUN("the Polish locale cannot be built (packages locales and libc-l10n)");
    const ChildResult reasons = RunInChild([&] {
        qputenv("LOCPATH", QFile::encodeName(locales.path()));
        if (!std::setlocale(LC_ALL, "pl_PL.UTF-8"))
            _exit(2);
        QStringList texts;
        for (const int error : {ENOSPC, EDQUOT, EFBIG, EROFS, EACCES, EIO})
            texts << SystemErrorText(error);
        return texts.join(QLatin1Char('|'));
    });
    if (reasons.status == 2)
        CANNOT_RUN("the Polish locale that was built cannot be used");
    ASSERT_EQ(reasons.status, 0);
    EXPECT_EQ(reasons.text, QStringLiteral("brak miejsca na urządzeniu|przekroczony limit dyskowy|plik zbyt duży|system "
                                           "plików wyłącznie do odczytu|brak dostępu|błąd wejścia/wyjścia"));
}

TEST_F(DocumentTest, SaveAsksWhenThePrintoutHadAnotherChecksum)
{
    const QString name = path(QStringLiteral("wniosek.rvx"));
    const auto document = TDocument::CreateNew(view, messages);
    ASSERT_TRUE(document->SaveAs(name));
    const QByteArray firstSave = readFile(name);
    const QString crc = document->GetCRC();

    // Printed with this checksum (written in lower case): nothing to ask.
    SetNodeValue(GetNodeById(document->Xml(), QStringLiteral("printout_crc")), crc.toLower());
    ASSERT_TRUE(document->Save());
    EXPECT_TRUE(messages.shown.isEmpty());

    // Changed after the printout: the question, and Cancel writes nothing.
    view.addControl(QStringLiteral("A1_PelnaNazwa")).text = QStringLiteral("Fundacja");
    const QByteArray beforeCancel = readFile(name);
    const QByteArray backupBeforeCancel = readFile(path(QStringLiteral("wniosek.bak")));
    messages.answers = {MessageButton::Cancel};
    EXPECT_THROW(document->Save(), SilentAbort);
    ASSERT_EQ(messages.shown.size(), 1);
    const QString newCrc = document->GetCRC();
    EXPECT_EQ(messages.shown[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(messages.shown[0].buttons, MessageButton::Yes | MessageButton::Cancel);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("Plik Wniosku został już wydrukowany, z sumą kontrolną [%1]!\r\nOd tego czasu wniosek "
                             "został jednak zmieniony, jego suma kontrolna to [%2].\r\n\r\nPlik Wniosku przesłany do "
                             "TALMO powinien mieć taką samą sumę kontrolną jak wydrukowany Wniosek.\r\nJeżeli suma "
                             "kontrolna w pliku będzie różna od sumy kontrolnej na wydruku, Wniosek zostanie "
                             "automatycznie odrzucony jako niespełniający wymogów!\r\n\r\nCzy mimo niezgodności sum "
                             "kontrolnych checsz kontynuować zapis Wniosku?")
                  .arg(crc.toLower(), newCrc));
    EXPECT_EQ(readFile(name), beforeCancel);
    EXPECT_EQ(readFile(path(QStringLiteral("wniosek.bak"))), backupBeforeCancel);
    EXPECT_EQ(valueOf(document->Xml(), QStringLiteral("A1_PelnaNazwa")), QStringLiteral("Fundacja"));

    // Yes saves.
    messages.answers = {MessageButton::Yes};
    ASSERT_TRUE(document->Save());
    EXPECT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(valueOf(xml::Document::parse(readFile(name)), QStringLiteral("A1_PelnaNazwa")), QStringLiteral("Fundacja"));
    EXPECT_NE(readFile(name), firstSave);
}

// The file of an application never printed may come without the element of
// the printout's checksum: it opens without a word about it, and the save
// writes back what it read. A final printout puts the element back in its
// template place to record its checksum.
TEST_F(DocumentTest, FileWithoutPrintoutChecksumOpensAndSaves)
{
    const QString name = path(QStringLiteral("bez_wydruku.rvx"));
    {
        const auto document = TDocument::CreateNew(view, messages);
        document->AddJob();
        ASSERT_TRUE(document->SaveAs(name));
    }
    xml::Document file = xml::Document::parse(readFile(name));
    const QString crc = valueOf(file, QStringLiteral("crc"));
    GetNodeById(file, QStringLiteral("printout_crc")).remove();
    writeFile(name, file.toBytes());

    const auto document = TDocument::Open(view, messages, name);
    EXPECT_TRUE(document->GetPrintoutCRC().isEmpty());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, MessageKind::Information);
    EXPECT_EQ(messages.shown[0].text, rightText(crc, crc));
    ASSERT_TRUE(document->Save());
    const xml::Document saved = xml::Document::parse(readFile(name));
    EXPECT_EQ(valueOf(saved, QStringLiteral("crc")), crc);
    EXPECT_FALSE(GetNodeById(saved, QStringLiteral("printout_crc")));

    const xml::Node printout =
        PutBackTemplateElement(document->Xml(), document->TemplateXml(), QStringLiteral("printout_crc"));
    ASSERT_TRUE(printout);
    EXPECT_EQ(printout.previousSibling(), GetNodeById(document->Xml(), QStringLiteral("crc")));
    EXPECT_TRUE(GetNodeValue(printout).isEmpty());
    EXPECT_EQ(PutBackTemplateElement(document->Xml(), document->TemplateXml(), QStringLiteral("printout_crc")),
              printout);
}

// Attachments missing whole are made again as the document adds them, and
// named as the navigator shows them, beside what else was put back.
TEST_F(DocumentTest, MissingAttachmentsAreNamed)
{
    const QString name = path(QStringLiteral("wniosek.rvx"));
    {
        const auto document = TDocument::CreateNew(view, messages);
        document->AddJob();
        document->AddJob();
        ASSERT_TRUE(document->SaveAs(name));
    }
    xml::Document file = xml::Document::parse(readFile(name));
    for (const char *id : {"A_OswONieposWymZobow", "A_OswOPosRachBank", "A_AttHarmonogram", "B_2_AttBudzet", "BZ5_1_Podpis"})
        GetNodeById(file, QString::fromLatin1(id)).remove();
    writeFile(name, file.toBytes());

    const auto document = TDocument::Open(view, messages, name);
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[1].kind, MessageKind::Warning);
    EXPECT_TRUE(messages.shown[1].text.startsWith(
        QStringLiteral("W pliku wniosku brakowało elementów, które zawiera wzorzec wniosku (5):\r\n"
                       "BZ5_1_Podpis\r\n"
                       "załącznik „Oświadczenie o nieposiadaniu wymagalnych zobowiązań” (A_OswONieposWymZobow)\r\n"
                       "załącznik „Oświadczenie o posiadaniu rachunku bankowego” (A_OswOPosRachBank)\r\n"
                       "załącznik „Harmonogram realizacji projektu” (A_AttHarmonogram)\r\n"
                       "załącznik „Zadanie 2: Budżet zadania” (B_2_AttBudzet)\r\n\r\n")))
        << messages.shown[1].text.toStdString();
    for (const char *id : {"A_OswONieposWymZobow", "AZ3_Podpis", "A_AttHarmonogram", "B_2_AttBudzet", "BZ5_2_Grid",
                           "BZ5_1_Podpis"})
        EXPECT_TRUE(GetNodeById(document->Xml(), QString::fromLatin1(id))) << id;
}

// A full disk: the write fails, the old file stays whole, the user is told.
TEST_F(DocumentTest, FailedWriteKeepsTheOldFile)
{
    const QString name = path(QStringLiteral("wniosek.rvx"));
    const auto document = TDocument::CreateNew(view, messages);
    ASSERT_TRUE(document->SaveAs(name));
    const QByteArray good = readFile(name);
    view.addControl(QStringLiteral("A6_Nieodplatna")).text = QString(20000, QLatin1Char('x'));

    QString error;
    {
        const FileSizeLimit small{4096};
        try {
            document->Save();
        } catch (const Exception &e) {
            error = e.message();
        }
    }

    // The system's reason in Polish, never "Unknown error".
    EXPECT_TRUE(error.startsWith(QStringLiteral("Nie udało się zapisać pliku wniosku:\r\n%1\r\n\r\nZapis danych na "
                                                "dysk nie powiódł się (plik przekroczył największy rozmiar, na jaki "
                                                "pozwala system). Plik wniosku ma ")
                                     .arg(name)))
        << error.toStdString();
    EXPECT_TRUE(error.endsWith(QStringLiteral("Uruchom program bez tego limitu lub z większym i zapisz wniosek "
                                              "ponownie.\r\n\r\nPoprzedni plik wniosku pozostał bez zmian.")))
        << error.toStdString();
    EXPECT_EQ(readFile(name), good);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"wniosek.rvx"});

    // A folder that does not exist: there was no previous file to keep.
    const QString missing = path(QStringLiteral("brak/wniosek.rvx"));
    try {
        document->SaveAs(missing);
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Nie udało się zapisać pliku wniosku:\r\n%1\r\n\r\nNie można utworzyć pliku "
                                              "w folderze \"%2\" (folder nie istnieje).")
                                   .arg(missing, path(QStringLiteral("brak"))));
    }
}

namespace {

// Runs the call in a child process that has given up the superuser's rights
// when this process has them (the superuser may write into any folder). An
// exit status of 2 when the rights could not be given up.
ChildResult runWithoutSuperuserRights(const std::function<QString()> &call)
{
    return RunInChild([&] {
        const uid_t nobody = 65534;
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(2);
        return call();
    });
}

} // namespace

// A folder without write access, as an ordinary user meets it: the save run
// by the superuser runs in a child process without the superuser's rights.
TEST_F(DocumentTest, ReadOnlyFolderKeepsTheOldFile)
{
    const QString name = path(QStringLiteral("wniosek.rvx"));
    const auto document = TDocument::CreateNew(view, messages);
    ASSERT_TRUE(document->SaveAs(name));
    const QByteArray good = readFile(name);
    // Readable by all (the child may be another user), writable by none.
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                             | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    view.addControl(QStringLiteral("A1_PelnaNazwa")).text = QStringLiteral("zmiana");
    const ChildResult save = runWithoutSuperuserRights([&] {
        try {
            document->Save();
            return QStringLiteral("saved into a read-only folder");
        } catch (const Exception &e) {
            return e.message();
        }
    });
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (save.status == 2)
        CANNOT_RUN("the superuser's rights could not be given up");
    EXPECT_EQ(save.status, 0);
    EXPECT_TRUE(save.text.contains(QStringLiteral("(brak uprawnień do zapisu w tym miejscu)"))) << save.text.toStdString();
    EXPECT_EQ(readFile(name), good);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"wniosek.rvx"});
}

// A colleague's file in a shared folder, which the user may replace but not
// link (the system protects other users' files from hard links): one the
// user may read is kept as a copy, which those who could read the old file
// can still read; one the user may not read, which no copy can be made of,
// is moved to the backup's name as it is, never lost.
TEST_F(DocumentTest, TheBackupOfAnotherUsersFileKeepsItAndItsPermissions)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can make a file of another user";
    QFile protection(QStringLiteral("/proc/sys/fs/protected_hardlinks"));
    if (!protection.open(QIODevice::ReadOnly) || protection.readAll().trimmed() != "1")
        GTEST_SKIP() << "other users' files may be linked here: the backup is no copy";
    const QString name = path(QStringLiteral("wniosek.rvx"));
    const QString backup = path(QStringLiteral("wniosek.bak"));
    ASSERT_EQ(chown(QFile::encodeName(folder.path()).constData(), 65534, 65534), 0);
    for (const mode_t mode : {0644, 0600}) {
        SCOPED_TRACE(QByteArray::number(mode, 8).constData());
        QFile::remove(backup);
        QFile::remove(name);
        writeFile(name, "old");
        ASSERT_EQ(chmod(QFile::encodeName(name).constData(), mode), 0);
        const ChildResult save = runWithoutSuperuserRights([&] { return saveFailure(name, "new"); });
        ASSERT_EQ(save.status, 0);
        EXPECT_EQ(save.text, QString());
        EXPECT_EQ(readFile(name), QByteArray("new"));
        EXPECT_EQ(readFile(backup), QByteArray("old"));
        EXPECT_EQ(ModeOf(backup), int(mode)) << std::oct << ModeOf(backup);
        EXPECT_EQ(entriesOf(folder.path()), (QStringList{"wniosek.bak", "wniosek.rvx"}));
    }
}

namespace {

// The widest permissions that a save's hidden files had at any of its steps.
QString watchedFolder;
int widestHiddenMode = 0;

void recordHiddenModes(SaveStep)
{
    for (const QString &name : QDir(watchedFolder).entryList({QStringLiteral(".*.formulant-*")},
                                                              QDir::Files | QDir::Hidden | QDir::System))
        widestHiddenMode |= std::max(0, ModeOf(QDir(watchedFolder).filePath(name)));
}

} // namespace

// An application holds the names, addresses and accounts of an organisation
// and its people: a new file is open only to whom the user's umask lets it
// be, a file saved over keeps its mode, its backup the old file's, and at no
// step of the save is a file of it open to more.
TEST_F(DocumentTest, SavedFilesAreOpenToWhomTheUserLetsThem)
{
    const struct
    {
        const char *what;
        int existing; // the mode of the file saved over; -1 for Save As of a new one
        mode_t umask;
        int saved;
    } cases[] = {
        {"a new file, umask 077", -1, 077, 0600},
        {"a new file, umask 022", -1, 022, 0644},
        {"a new file, umask 002", -1, 002, 0664},
        {"over a file of mode 0640, umask 077", 0640, 077, 0640},
        {"over a file of mode 0600, umask 022", 0600, 022, 0600},
    };
    const auto document = TDocument::CreateNew(view, messages);
    SetSaveStepHookForTests(recordHiddenModes);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString inner = path(QString::fromLatin1(c.what));
        ASSERT_TRUE(QDir().mkdir(inner));
        const QString name = inner + QStringLiteral("/wniosek.rvx");
        if (c.existing >= 0) {
            writeFile(name, "old");
            ASSERT_EQ(chmod(QFile::encodeName(name).constData(), mode_t(c.existing)), 0);
        }
        watchedFolder = inner;
        widestHiddenMode = 0;
        {
            const ScopedUmask mask(c.umask);
            ASSERT_TRUE(document->SaveAs(name));
        }
        EXPECT_EQ(ModeOf(name), c.saved) << std::oct << ModeOf(name);
        EXPECT_EQ(ModeOf(inner + QStringLiteral("/wniosek.bak")), c.existing) << std::oct << ModeOf(inner + QStringLiteral("/wniosek.bak"));
        EXPECT_EQ(widestHiddenMode & ~c.saved, 0) << std::oct << widestHiddenMode;
    }
    SetSaveStepHookForTests(nullptr);
}

// A file saved over keeps who may use it: its owner and group where the one
// who saves may give them (the superuser may give any), else a group that
// may do no more than anyone; and the users its access list names.
TEST_F(DocumentTest, AFileSavedOverKeepsItsOwnerGroupAndAccessList)
{
    const QString name = path(QStringLiteral("wniosek.rvx"));
    writeFile(name, "old");
    const QByteArray list = AccessListReadableBy(65534);
    if (setxattr(QFile::encodeName(name).constData(), "system.posix_acl_access", list.constData(), size_t(list.size()), 0)
        != 0)
        CANNOT_RUN("the file system keeps no access lists");
    ASSERT_EQ(ModeOf(name), 0640);
    WriteFileKeepingBackup(name, "new");
    EXPECT_EQ(readFile(name), QByteArray("new"));
    EXPECT_EQ(AccessListOf(name), list);
    EXPECT_EQ(ModeOf(name), 0640);

    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can make a file of another user";
    const auto ownerOf = [](const QString &file) {
        struct stat status {};
        return stat(QFile::encodeName(file).constData(), &status) == 0 ? std::pair{status.st_uid, status.st_gid}
                                                                        : std::pair{uid_t(-1), gid_t(-1)};
    };
    // The superuser saves a user's file: it stays the user's.
    ASSERT_EQ(chown(QFile::encodeName(name).constData(), 65534, 65534), 0);
    WriteFileKeepingBackup(name, "newer");
    EXPECT_EQ(ownerOf(name), (std::pair{uid_t(65534), gid_t(65534)}));
    EXPECT_EQ(AccessListOf(name), list);

    // A user saves over a file of a group not theirs, which they may write:
    // the group's members may read the new file no more than anyone.
    ASSERT_EQ(chown(QFile::encodeName(name).constData(), 0, 0), 0);
    ASSERT_EQ(removexattr(QFile::encodeName(name).constData(), "system.posix_acl_access"), 0);
    ASSERT_EQ(chmod(QFile::encodeName(name).constData(), 0664), 0);
    ASSERT_EQ(chown(QFile::encodeName(folder.path()).constData(), 65534, 65534), 0);
    const ChildResult save = runWithoutSuperuserRights([&] { return saveFailure(name, "newest"); });
    ASSERT_EQ(save.status, 0);
    EXPECT_EQ(save.text, QString());
    EXPECT_EQ(readFile(name), QByteArray("newest"));
    EXPECT_EQ(ownerOf(name), (std::pair{uid_t(65534), gid_t(65534)}));
    EXPECT_EQ(ModeOf(name), 0644);
}

// A folder whose default access list lets another user read the files made
// in it: a file saved over that was kept from that user (no list of its
// own) stays kept from them, though the new file is made in that folder.
TEST_F(DocumentTest, AFileSavedOverInAFolderSharedByItsDefaultListStaysUnshared)
{
    const QString name = path(QStringLiteral("wniosek.rvx"));
    writeFile(name, "old");
    ASSERT_EQ(chmod(QFile::encodeName(name).constData(), 0640), 0);
    if (!SetDefaultAccessList(folder.path(), AccessListReadableBy(65534)))
        CANNOT_RUN("the file system keeps no access lists");
    WriteFileKeepingBackup(name, "new");
    EXPECT_EQ(readFile(name), QByteArray("new"));
    EXPECT_EQ(AccessListOf(name), QByteArray());
    EXPECT_EQ(ModeOf(name), 0640);
    EXPECT_EQ(AccessListOf(path(QStringLiteral("wniosek.bak"))), QByteArray());
}

// --- Round trip ----------------------------------------------------------------

// Every kind of value survives saving and opening, with the same checksum.
TEST_F(DocumentTest, RoundTripKeepsValuesAndChecksum)
{
    UseSwitches(true, true);
    const QString name = path(QStringLiteral("pelny.rvx"));
    auto fillControls = [](FakeView &v) {
        v.addControl(QStringLiteral("A1_PelnaNazwa"));
        v.addControl(QStringLiteral("A6_Nieodplatna"));
        v.addControl(QStringLiteral("A4_Zobowiazany"));
        v.addControl(QStringLiteral("A9_TotalPrzyznana"));
        v.addControl(QStringLiteral("AZ2_Miejscowosc"));
        v.addControl(QStringLiteral("B1_NazwaZadania"));
        v.addControl(QStringLiteral("B12_NieDotyczy"), FakeControl::CheckBox).text = QStringLiteral("Nie dotyczy");
        v.addControl(QStringLiteral("BZ4_Grid"), FakeControl::PlainGrid);
        v.addControl(QStringLiteral("BZ5_Podpis"));
    };
    fillControls(view);
    const QString polish = QStringLiteral("Stowarzyszenie „Zażółć gęślą jaźń” & Spółka <ŁÓDŹ>");
    const QString multiLine = QStringLiteral("Pierwszy wiersz\r\nDrugi wiersz\r\n\r\n  wcięty");
    // A row of the schedule table has 13 cells.
    const QList<QStringList> gridRows{{"1", "Rekrutacja", "X", "", "X", "", "", "", "", "", "", "", ""},
                                      {"2", "Szkolenie – część „A”", "", "", "", "", "", "", "", "", "", "", "X"}};

    QString savedCrc;
    {
        const auto document = TDocument::CreateNew(view, messages);
        view.control(QStringLiteral("A1_PelnaNazwa"))->text = polish;
        view.control(QStringLiteral("A6_Nieodplatna"))->text = multiLine;
        view.control(QStringLiteral("A4_Zobowiazany"))->text = QStringLiteral("Tak");
        view.control(QStringLiteral("A9_TotalPrzyznana"))->text = QStringLiteral("12 345,67 zł");
        view.control(QStringLiteral("AZ2_Miejscowosc"))->text = QStringLiteral("Kraków");
        for (int job = 0; job < 3; ++job) {
            document->SelectJob(document->AddJob(), false);
            view.control(QStringLiteral("B1_%1_NazwaZadania").arg(job + 1))->text = QStringLiteral("Zadanie nr %1").arg(job + 1);
            view.control(QStringLiteral("B12_%1_NieDotyczy").arg(job + 1))->checked = job != 1;
            view.control(QStringLiteral("BZ4_%1_Grid").arg(job + 1))->rows = job == 0 ? gridRows : QList<QStringList>{};
            view.control(QStringLiteral("BZ5_%1_Podpis").arg(job + 1))->text = QStringLiteral("Podpis %1").arg(job + 1);
            document->AddAZ4SubJob(job);
            document->SetAZ4SubJobName(job, 0, QStringLiteral("Podzadanie ąę %1").arg(job + 1));
            document->SetAZ4SubJobMonthChecked(job, 0, job + 1, true);
            document->SetAZ4SubJobMonthChecked(job, 0, 13, true);
        }
        // A typed grid as the window stores it.
        xml::Node div = GetNodeById(document->Xml(), QStringLiteral("A2_Reprezentanci"));
        xml::Document cells = xml::Document::parse(
            QStringLiteral("<table border=\"1\" width=\"100%\" ColCount=\"2\" RowCount=\"2\" FixedCols=\"0\" "
                           "FixedRows=\"1\"><tr><th colspan=\"1\" rowspan=\"1\" encoding=\"base64\" "
                           "class=\"SGE_Fixed\">%1</th><th colspan=\"1\" rowspan=\"1\" encoding=\"base64\" "
                           "class=\"SGE_Fixed\">%2</th></tr><tr><td colspan=\"1\" rowspan=\"1\" encoding=\"base64\" "
                           "crc=\"text\">%3</td><td colspan=\"1\" rowspan=\"1\" encoding=\"base64\" "
                           "crc=\"cash\">%4</td></tr></table>")
                .arg(EncodeValue(QStringLiteral("Imię")), EncodeValue(QStringLiteral("Kwota")),
                     EncodeValue(QStringLiteral("Jan Łęcki")), EncodeValue(QStringLiteral("-1 000,50")))
                .toUtf8());
        div.appendChild(CopyNode(document->Xml(), cells, cells.documentElement(), true));

        ASSERT_TRUE(document->SaveAs(name));
        savedCrc = document->GetCRC();
        EXPECT_TRUE(messages.shown.isEmpty());
    }

    FakeView reopenedView;
    fillControls(reopenedView);
    FakeMessages reopenedMessages;
    const auto reopened = TDocument::Open(reopenedView, reopenedMessages, name);
    ASSERT_EQ(reopenedMessages.shown.size(), 1);
    EXPECT_EQ(reopenedMessages.shown[0].kind, MessageKind::Information);
    EXPECT_EQ(reopenedMessages.shown[0].text, rightText(savedCrc, savedCrc));
    EXPECT_EQ(reopened->GetCRC(), savedCrc);

    EXPECT_EQ(reopenedView.control(QStringLiteral("A1_PelnaNazwa"))->text, polish);
    EXPECT_EQ(reopenedView.control(QStringLiteral("A6_Nieodplatna"))->text, multiLine);
    EXPECT_EQ(reopenedView.control(QStringLiteral("A4_Zobowiazany"))->text, QStringLiteral("Tak"));
    EXPECT_EQ(reopenedView.control(QStringLiteral("A9_TotalPrzyznana"))->text, QStringLiteral("12 345,67 zł"));
    EXPECT_EQ(reopenedView.control(QStringLiteral("AZ2_Miejscowosc"))->text, QStringLiteral("Kraków"));
    ASSERT_EQ(reopened->JobCount(), 3);
    EXPECT_EQ(reopened->CurrentJob(), 0);
    EXPECT_EQ(reopenedView.control(QStringLiteral("B1_1_NazwaZadania"))->text, QStringLiteral("Zadanie nr 1"));
    EXPECT_TRUE(reopenedView.control(QStringLiteral("B12_1_NieDotyczy"))->checked);
    EXPECT_EQ(reopenedView.control(QStringLiteral("BZ4_1_Grid"))->rows, gridRows);
    for (int job = 0; job < 3; ++job) {
        EXPECT_EQ(reopened->GetJobName(job), QStringLiteral("Zadanie nr %1").arg(job + 1));
        EXPECT_EQ(reopened->GetAZ4SubJobName(job, 0), QStringLiteral("Podzadanie ąę %1").arg(job + 1));
        EXPECT_TRUE(reopened->GetAZ4SubJobMonthChecked(job, 0, job + 1));
        EXPECT_TRUE(reopened->GetAZ4SubJobMonthChecked(job, 0, 13));
        EXPECT_FALSE(reopened->GetAZ4SubJobMonthChecked(job, 0, job + 2));
        EXPECT_EQ(GetNodeById(reopened->Xml(), QStringLiteral("B12_%1_NieDotyczy").arg(job + 1)).hasAttribute(QStringLiteral("checked")),
                  job != 1);
        EXPECT_EQ(valueOf(reopened->Xml(), QStringLiteral("BZ5_%1_Podpis").arg(job + 1)), QStringLiteral("Podpis %1").arg(job + 1));
    }
    EXPECT_EQ(reopened->GetAttachmentsCount(), 3 + 3 * 2);
    EXPECT_EQ(reopened->GetAttachmentName(8), QStringLiteral("Zadanie 3: Budżet zadania"));
    const xml::Node cell = GetNodeById(reopened->Xml(), QStringLiteral("A2_Reprezentanci")).firstChild().lastChild().lastChild();
    EXPECT_EQ(DecodeValue(cell.text()), QStringLiteral("-1 000,50"));

    // Saving again without a change writes the very same file.
    const QByteArray firstBytes = readFile(name);
    ASSERT_TRUE(reopened->Save());
    EXPECT_TRUE(readFile(name) == firstBytes);
    EXPECT_EQ(readFile(path(QStringLiteral("pelny.bak"))), firstBytes);
}

// Whatever a user can put into a field, a save writes a file whose checksum
// the open finds right and whose values come back as they were, and a save of
// the file just opened writes the very same bytes: also after a value was
// emptied, after a task was added and switched to, and for check boxes.
TEST_F(DocumentTest, EveryValueAUserEntersSavesToAFileThatOpensAndSavesTheSame)
{
    UseSwitches(true, true);
    const QString name = path(QStringLiteral("wartosci.rvx"));
    const auto fillControls = [](FakeView &v) {
        v.addControl(QStringLiteral("A1_PelnaNazwa"));
        v.addControl(QStringLiteral("A6_Nieodplatna"));
        v.addControl(QStringLiteral("A9_TotalPrzyznana"));
        v.addControl(QStringLiteral("B1_NazwaZadania"));
        v.addControl(QStringLiteral("B12_NieDotyczy"), FakeControl::CheckBox).text = QStringLiteral("Nie dotyczy");
        v.addControl(QStringLiteral("BZ5_Podpis"));
    };
    const QStringList values{
        QStringLiteral("Zażółć gęślą jaźń ŻÓŁW"), QStringLiteral("A & B <c> \"d\" 'e'"), QStringLiteral("]]> <![CDATA[ x"),
        QStringLiteral("wiersz\r\ndrugi\r\n"), QStringLiteral("sam\rCR"), QStringLiteral("sam\nLF"),
        QStringLiteral("\r\n\r\n"), QStringLiteral("   "), QStringLiteral("\t wcięcie \t"),
        QString(QChar(0x81)) + QStringLiteral("x") + QChar(0x98), QString()};
    for (const QString &value : values) {
        SCOPED_TRACE(value.toUtf8().toPercentEncoding().constData());
        FakeView v;
        fillControls(v);
        FakeMessages shown;
        QString savedCrc;
        {
            const auto document = TDocument::CreateNew(v, shown);
            // A value there before and then replaced, as a user edits.
            v.control(QStringLiteral("A1_PelnaNazwa"))->text = QStringLiteral("poprzednia");
            v.control(QStringLiteral("A6_Nieodplatna"))->text = QStringLiteral("poprzednia");
            ASSERT_TRUE(document->SaveAs(name));
            for (const char *id : {"A1_PelnaNazwa", "A6_Nieodplatna", "A9_TotalPrzyznana"})
                v.control(QString::fromLatin1(id))->text = value;
            document->SelectJob(document->AddJob(), false);
            v.control(QStringLiteral("B1_1_NazwaZadania"))->text = value;
            v.control(QStringLiteral("B12_1_NieDotyczy"))->checked = value.isEmpty();
            v.control(QStringLiteral("BZ5_1_Podpis"))->text = QStringLiteral("poprzednia");
            document->SelectJob(document->AddJob(), false);
            v.control(QStringLiteral("BZ5_2_Podpis"))->text = value;
            document->SelectJob(0, false);
            v.control(QStringLiteral("BZ5_1_Podpis"))->text = value;
            ASSERT_TRUE(document->Save());
            savedCrc = document->GetCRC();
        }
        const QByteArray saved = readFile(name);

        FakeView reopenedView;
        fillControls(reopenedView);
        FakeMessages reopenedMessages;
        const auto reopened = TDocument::Open(reopenedView, reopenedMessages, name);
        ASSERT_EQ(reopenedMessages.shown.size(), 1);
        EXPECT_EQ(reopenedMessages.shown[0].text, rightText(savedCrc, savedCrc));
        for (const char *id : {"A1_PelnaNazwa", "A6_Nieodplatna", "A9_TotalPrzyznana", "B1_1_NazwaZadania", "BZ5_1_Podpis"})
            EXPECT_EQ(reopenedView.control(QString::fromLatin1(id))->text, value) << id;
        EXPECT_EQ(reopenedView.control(QStringLiteral("B12_1_NieDotyczy"))->checked, value.isEmpty());
        EXPECT_EQ(valueOf(reopened->Xml(), QStringLiteral("BZ5_2_Podpis")), value);

        ASSERT_TRUE(reopened->Save());
        EXPECT_EQ(QString::fromUtf8(readFile(name)), QString::fromUtf8(saved));
    }
}
