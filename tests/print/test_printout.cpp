// Printouts of a whole application: the composition of the print forms, the
// trial and the final printout to a PDF file read back with pdftotext, and
// the preview.
#include "tests/print/ApplicationFixture.h"

#include "print/Printout.h"
#include "print/RecordingPrinter.h"
#include "document/Errors.h"
#include "document/Checksum.h"
#include "document/Configuration.h"
#include "document/Formats.h"
#include "document/XmlFields.h"

#include <QDate>
#include <QImage>
#include <QPainter>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Joins the pages with a space and collapses every run of whitespace to one space, so a text that
// pdftotext breaks over lines or pages still matches as a plain substring: {"a\n b", "c"} gives "a
// b c".
QString Simplified(const QStringList &pages)
{
    return pages.join(QLatin1Char(' ')).simplified();
}

// Gives the file's bytes, or an empty array when it cannot be opened, so a missing file reads like
// an empty one. The tests compare these bytes from before and after a printout to show that the
// printout left the file as it was.
QByteArray ReadFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Copies the PDF only when PRINT_TEST_DUMP is set, so it can be looked at by hand. The earlier
// copy is removed first because QFile::copy does not overwrite an existing file.
void Dump(const QString &pdf, const QString &name)
{
    if (qEnvironmentVariableIsSet("PRINT_TEST_DUMP")) {
        QFile::remove(QStringLiteral("/tmp/") + name);
        QFile::copy(pdf, QStringLiteral("/tmp/") + name);
    }
}

// Adds nothing; document, path, values, messages and view, which the tests use, come from
// ApplicationTest.
class PrintoutTest : public ApplicationTest
{
};

} // namespace

// Two tasks are added but not filled, so part B is laid out for tasks with empty fields.
TEST_F(PrintoutTest, TrialPrintoutToPdf)
{
    FillPartA();
    document->AddJob();
    document->AddJob();
    ASSERT_TRUE(document->SaveAs(path(QStringLiteral("wniosek.rvx"))));
    const QByteArray saved = ReadFile(path(QStringLiteral("wniosek.rvx")));

    // false asks for a trial printout; the range 0 to -1 prints every page, as the range test's
    // case {0, -1, 8} shows.
    DocumentPrintout(*document, nullptr, &PdfPrinter(QStringLiteral("proba.pdf"))).Print(false, 0, -1);
    const QString pdf = path(QStringLiteral("proba.pdf"));
    Dump(pdf, QStringLiteral("printout-trial.pdf"));

    // PdfPageTexts gives one string per page of the PDF, in order.
    const QStringList pages = PdfPageTexts(pdf);
    ASSERT_GE(pages.size(), 3);
    // The same date is expected on every page of the printout.
    const QString today = FormatDate(QDate::currentDate());
    for (int k = 0; k < pages.size(); ++k) {
        SCOPED_TRACE(k);
        // On a trial printout the checksum line carries a fixed word instead of a computed value.
        EXPECT_TRUE(pages[k].contains(QStringLiteral("Suma kontrolna: PRÓBA"))) << pages[k].toStdString();
        // Pages are counted from 1 in the footer, hence k + 1.
        EXPECT_TRUE(pages[k].contains(QStringLiteral("Strona %1 z %2").arg(k + 1).arg(pages.size())));
        EXPECT_TRUE(pages[k].contains(today));
        EXPECT_TRUE(pages[k].contains(QStringLiteral("WYDRUK")));
    }
    // The title page: the fund's box, the title, the competition (its values
    // printed as they stand).
    const QString title = Simplified({pages[0]});
    for (const QString &text : {QStringLiteral("Wypełnia TALMO"), QStringLiteral("Wniosek złożono"),
                                QStringLiteral("Nr sprawy:"),
                                QStringLiteral("Wniosek dotyczy zadań wskazanych w ogłoszeniu o konkursie nr "
                                               "12/%2/%s z dnia 2010-03-31")})
        EXPECT_TRUE(title.contains(text)) << text.toStdString();

    // Every value of part A; long texts paragraph by paragraph.
    const QString all = Simplified(pages);
    // Only ids starting with 'A' belong to part A. Each value is split on CRLF with empty
    // paragraphs skipped, and each paragraph is simplified, so the PDF's own line breaks do not
    // matter.
    for (const auto &[id, value] : values) {
        if (!id.startsWith(QLatin1Char('A')))
            continue;
        for (const QString &paragraph : value.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            EXPECT_TRUE(all.contains(paragraph.simplified())) << id.toStdString();
    }
    // Table cells and an amount are expected exactly as the fixture entered them, the amount in
    // its formatted form with a space before the thousands.
    for (const char *cell : {"Jan Kowalski", "Prezes Zarządu", "Anna Żółtowska", "Skarbnik", "Piotr Nowak",
                             "piotr@example.pl", "Warsztaty terapii zajęciowej", "UM/2009/03", "8 400,00 zł"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(cell))) << cell;
    // Two tasks, from the two AddJob calls above; the total is printed whether or not the tasks
    // were filled.
    EXPECT_TRUE(all.contains(QStringLiteral("Rodzaj Projektu: Projekt wieloletni")));
    EXPECT_TRUE(all.contains(QStringLiteral("Łącznie zadań: 2")));
    // Part B opens on a page of its own.
    const auto partB = std::find_if(pages.begin(), pages.end(),
                                    [](const QString &page) { return page.contains(QStringLiteral("Część B WNIOSKU")); });
    // Part B must exist and must not start on the first page, which also makes partB - 1 a valid
    // page.
    ASSERT_NE(partB, pages.end());
    ASSERT_NE(partB, pages.begin());
    // The heading is not on the page before it, so part B starts a new page.
    EXPECT_FALSE((partB - 1)->contains(QStringLiteral("Część B WNIOSKU")));
    // The heading must come straight after the footer's page number in the extracted text. For
    // example, if part B starts on the fifth of twelve pages, this expects "Strona 5 z 12 Część B
    // WNIOSKU".
    const QString opening = QStringLiteral("Strona %1 z %2 Część B WNIOSKU").arg(partB - pages.begin() + 1).arg(pages.size());
    // Simplified because the footer and the heading sit on separate lines of the page's text.
    EXPECT_TRUE(partB->simplified().contains(opening)) << partB->toStdString();

    // A trial printout never saves.
    EXPECT_EQ(ReadFile(path(QStringLiteral("wniosek.rvx"))), saved);
}

// The checksum printed on every page is the one in the file afterwards, as
// "crc" and as "printout_crc", even when a task was added after the last
// save: the printout counts the tasks as the save does.
TEST_F(PrintoutTest, FinalPrintoutRecordsTheChecksum)
{
    // The file is saved with one task, and a second task is added without saving, so the printout
    // itself has to count and save both.
    FillPartA();
    document->AddJob();
    const QString file = path(QStringLiteral("wniosek.rvx"));
    ASSERT_TRUE(document->SaveAs(file));
    document->AddJob();

    // The range of the print dialog does not apply to a final printout.
    DocumentPrintout(*document, nullptr, &PdfPrinter(QStringLiteral("wydruk.pdf"))).Print(true, 2, 1);
    // The range 2 to 1 passed above would select one page at most on a trial printout, so matching
    // the trial's page count below shows that the final printout ignored it.
    const QString pdf = path(QStringLiteral("wydruk.pdf"));
    Dump(pdf, QStringLiteral("printout-final.pdf"));
    // The final printout must finish without any message of the confirmation kind.
    for (const RecordedMessage &m : messages.shown)
        EXPECT_NE(m.kind, MessageKind::Confirmation) << m.text.toStdString();

    // The file is read back from disk: the final printout has saved it, with crc equal to the
    // checksum of the saved content and printout_crc equal to crc.
    const xml::Document saved = LoadXmlFromFile(file);
    const QString crc = GetNodeValue(GetNodeById(saved, QStringLiteral("crc")));
    EXPECT_EQ(crc, ComputeChecksum(saved));
    EXPECT_EQ(GetNodeValue(GetNodeById(saved, QStringLiteral("printout_crc"))), crc);
    // 2 includes the task added after the last save.
    EXPECT_EQ(GetNodeValue(GetNodeById(saved, QStringLiteral("Zadania_Count"))), QStringLiteral("2"));

    // The final PDF's pages are read before the trial printout, so the two page counts are
    // compared.
    const QStringList pages = PdfPageTexts(pdf);
    DocumentPrintout(*document, nullptr, &PdfPrinter(QStringLiteral("proba.pdf"))).Print(false, 0, -1);
    EXPECT_EQ(pages.size(), PdfPageTexts(path(QStringLiteral("proba.pdf"))).size());
    for (int k = 0; k < pages.size(); ++k) {
        SCOPED_TRACE(k);
        // Each page carries the value written to the file's crc.
        EXPECT_TRUE(pages[k].contains(QStringLiteral("Suma kontrolna: ") + crc)) << pages[k].toStdString();
        EXPECT_TRUE(pages[k].contains(QStringLiteral("Strona %1 z %2").arg(k + 1).arg(pages.size())));
        // The watermark word appears on the trial printout only.
        EXPECT_FALSE(pages[k].contains(QStringLiteral("WYDRUK")));
    }

    // Opened again, the application tells that it was printed.
    FakeView otherView;
    // A second view and message sink keep the messages shown on reopening apart from the
    // fixture's; the notice must be the last message shown.
    FakeMessages otherMessages;
    const auto reopened = TDocument::Open(otherView, otherMessages, file);
    ASSERT_FALSE(otherMessages.shown.isEmpty());
    EXPECT_TRUE(otherMessages.shown.last().text.contains(QStringLiteral("Ten Wniosek został już wydrukowany.")))
        << otherMessages.shown.last().text.toStdString();
}

// An application never printed may come from a file without the element of
// the printout's checksum: the final printout records it all the same, in
// the element's place after "crc".
TEST_F(PrintoutTest, FinalPrintoutOfAFileWithoutThePrintoutChecksum)
{
    // An empty new application is saved, and printout_crc is then removed only from the document
    // in memory, so the final printout's own save starts without the element.
    const QString file = path(QStringLiteral("wniosek.rvx"));
    ASSERT_TRUE(document->SaveAs(file));
    GetNodeById(document->Xml(), QStringLiteral("printout_crc")).remove();

    DocumentPrintout(*document, nullptr, &PdfPrinter(QStringLiteral("wydruk.pdf"))).Print(true, 0, -1);
    const xml::Document saved = LoadXmlFromFile(file);
    const xml::Node printout = GetNodeById(saved, QStringLiteral("printout_crc"));
    ASSERT_TRUE(printout);
    // The element is put back directly after crc, not at the end of its parent.
    EXPECT_EQ(printout.previousSibling(), GetNodeById(saved, QStringLiteral("crc")));
    EXPECT_EQ(GetNodeValue(printout), GetNodeValue(GetNodeById(saved, QStringLiteral("crc"))));
}

// A new application, or one whose name is made only of blanks and control
// characters (no save writes such a file), has no file to match the paper.
TEST_F(PrintoutTest, FinalPrintoutNeedsASavedFile)
{
    // The empty name stands for a document never saved. The two blank names are refused by SaveAs,
    // so the document stays unsaved in those rounds as well.
    FillPartA();
    for (const QString &name : {QString(), QStringLiteral("   "), QStringLiteral(" \t\r\n ")}) {
        if (!name.isEmpty()) {
            ASSERT_FALSE(document->SaveAs(name));
        }
        // If Print returns normally, ADD_FAILURE records it. An exception of a type other than
        // Exception escapes the catch and fails the test.
        try {
            DocumentPrintout(*document, nullptr, &PdfPrinter(QStringLiteral("wydruk.pdf"))).Print(true, 0, -1);
            ADD_FAILURE() << "no exception for \"" << name.toStdString() << '"';
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Nie mozna dokonać końcowego wydruku jesli dokument nie został zapisany!"));
        }
        // The refusal comes before the printer opens its output, so no PDF file appears.
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("wydruk.pdf"))));
        // No checksum is computed into the document either.
        EXPECT_EQ(Field(QStringLiteral("crc")), QString());
    }
}

// A job that fails, at any point, records nothing: the file stays as it
// was and the document holds no printout checksum.
TEST_F(PrintoutTest, FailedFinalPrintoutRecordsNothing)
{
    FillPartA();
    const QString file = path(QStringLiteral("wniosek.rvx"));
    ASSERT_TRUE(document->SaveAs(file));
    const QByteArray before = ReadFile(file);
    // failPage is the 1-based page whose start fails, as "the second page" with 2 shows; the two
    // other cases leave it at 0.
    struct Case
    {
        const char *what;
        bool failStart;
        int failPage;
        bool failFinish;
    };
    const Case cases[] = {
        {"the job does not start", true, 0, false},
        {"the second page does not begin", false, 2, false},
        {"the printer refuses the job", false, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingPrinterDevice *device = nullptr;
        // A new printer for each case, so the device's jobs hold only that case's jobs.
        // MakeRecordingPrinter sets device to the recording device it creates.
        const std::unique_ptr<TAdvPrinter> recording = MakeRecordingPrinter(&device);
        device->failStart = c.failStart;
        device->failPage = c.failPage;
        device->failFinish = c.failFinish;
        // Each of the three failures must leave Print as an EAdvPrinter.
        EXPECT_THROW(DocumentPrintout(*document, nullptr, recording.get()).Print(true, 0, -1), EAdvPrinter);
        // The file's bytes and the in-memory printout checksum stay as before the job, including
        // when the failure comes at the very end.
        EXPECT_EQ(ReadFile(file), before);
        EXPECT_EQ(document->GetPrintoutCRC(), QString());
        // Even the job refused at finish must not count as finished.
        for (const RecordingPrinterDevice::Job &job : device->jobs)
            EXPECT_FALSE(job.finished);
    }
}

TEST_F(PrintoutTest, PreviewPagesShowHyphensAndSaveNothing)
{
    FillPartA();
    const QString file = path(QStringLiteral("wniosek.rvx"));
    ASSERT_TRUE(document->SaveAs(file));
    const QByteArray before = ReadFile(file);
    // CountingHost records the progress texts the preparation reports; exactly one is expected.
    CountingHost host;
    const std::unique_ptr<TAdvPrinter> recording = MakeRecordingPrinter(nullptr);
    const std::unique_ptr<TPrintManager> preview = DocumentPrintout(*document, &host, recording.get()).GetPrintManagerForPreview();
    // GetPrintManagerForPreview returns a manager with its pages already laid out.
    ASSERT_TRUE(preview->Prepared());
    ASSERT_GE(preview->PageCount(), 3);
    for (int k = 0; k < preview->PageCount(); ++k) {
        SCOPED_TRACE(k);
        const PageDrawing page = RecordPage(*preview->GetPage(k));
        // The preview shows hyphens where a final printout shows the checksum.
        EXPECT_TRUE(page.hasText(QStringLiteral("Suma kontrolna: --------"))) << page.textList().join('|').toStdString();
        EXPECT_TRUE(page.hasText(QStringLiteral("Strona %1 z %2").arg(k + 1).arg(preview->PageCount())));
    }
    EXPECT_EQ(host.progressTexts, QStringList{QStringLiteral("Przygotowywanie danych...")});
    // The document's crc field holds the hyphens after the preview, yet the file's bytes are
    // unchanged, so the preview changes the field only in memory.
    EXPECT_EQ(Field(QStringLiteral("crc")), QStringLiteral("--------"));
    EXPECT_EQ(ReadFile(file), before);
}

// The forms in their order: the application's opening and part A, part B
// of every task, the fund's page and the application's attachments, then the
// attachments of every task. A new application has no project type (so no
// task targets, one period) and the built-in switches: the project schedule
// without the tasks' schedules.
TEST_F(PrintoutTest, UnitsInPrintOrder)
{
    // The forms printed once at the start, in order; they are compared by objectName.
    const QStringList opening = {
        "WypelniaTALMO", "W_Chapter0",
        "A0", "A1", "A1_1", "A2_Head", "A2_Line", "A2_Foot", "A3_Head", "A3_Line", "A3_Foot", "A4_1", "A4_2",
        "A5_1", "A5_2", "A5_3", "A5_4", "A5_5", "A6_1", "A6_2", "A6_3", "A6_4",
        "A7_1", "A7_2", "A7_3", "A8_1", "A8_2", "A8_3", "A9_Head", "A9_Line", "A9_Foot",
        "A10_1", "A10_2", "A10_3", "A10_4", "A10_5", "A10_6", "A10_7", "A10_8", "ATR", "B_0"};
    // The forms repeated for each task, one run per task.
    const QStringList task = {
        "B1_1", "B1_2", "B1_2_1", "B1_3", "B1_4a", "B1_4b", "B1_4c", "B1_5a", "B1_5b", "B1_6a", "B1_6bOpis",
        "B1_7", "B1_8", "B1_9", "B1_10", "B1_11", "B1_12", "B1_13", "B1_14", "B1_15", "B1_16",
        "B2_1", "B2_2", "B2_3", "B2_4", "B2_5",
        "B3_1", "B4_1", "B4_2", "B4_3", "B5_1", "B5_2", "B5_3", "B5_4", "B5_5", "B5_6", "B5_7", "B5_8", "B5_9",
        "B5_10", "B5_11",
        "B6_1", "B6_2", "B6_3", "B6_4", "B6_5", "B6_6", "B6_7", "B7_1", "B7_2", "B7_3", "B7_4", "B7_5", "B8_1", "B8_2",
        "B9_1", "B9_2", "B9_3", "B9_4",
        "B10_1", "B10_2", "B11_1", "B11_2", "B11_3", "B11_4", "B11_5", "B11_6", "B11_7", "B11_8", "B11_9", "B11_10",
        "BTR",
        "BO_1", "BO_2", "BO_3", "BO_4", "BO_5", "BO_6", "BO_7", "BO_8", "BO_9", "BO_10", "BO_11", "BO_12", "BO_13"};
    // The forms printed once after all tasks.
    const QStringList closing = {
        "F_1", "F_2", "F_3", "F_4", "F_5", "F_6", "F_8", "F_9", "F_10",
        "ZA2_1", "ZA2_2", "ZA2_3", "ZA2_4", "ZA2_5", "ZA2_6",
        "ZA3_1", "ZA3_2", "ZA3_3", "ZA3_4", "ZA3_5", "ZA3_6", "ZA3_7",
        "ZA4_1", "ZA4_2", "ZA4_2aa", "ZA4_2a", "ZA4_3"};
    // Each task's attachments, printed after the closing forms. With two tasks this list comes
    // twice in a row at the very end.
    const QStringList taskAttachments = {"ZB5_1", "ZB5_2", "ZB5_3", "ZB5_4"};
    const std::unique_ptr<TAdvPrinter> recording = MakeRecordingPrinter(nullptr);
    // With 0 tasks the expected list is opening plus closing only; with 2 it is opening, task
    // twice, closing, then taskAttachments twice.
    for (int tasks : {0, 2}) {
        QStringList expected = opening;
        for (int i = 0; i < tasks; ++i)
            expected += task;
        expected += closing;
        for (int i = 0; i < tasks; ++i)
            expected += taskAttachments;
        SCOPED_TRACE(tasks);
        // A fresh document in each round, so the tasks of the previous round are not carried over.
        document = TDocument::CreateNew(view, messages);
        for (int i = 0; i < tasks; ++i)
            document->AddJob();
        // PreparePrintout only fills the manager with its units, header and footer; nothing is
        // sent to the printer.
        TPrintManager manager(&document->Xml(), recording.get());
        DocumentPrintout(*document, nullptr, recording.get()).PreparePrintout(manager);
        QStringList units;
        for (int i = 0; i < manager.PrintUnitCount(); ++i)
            units << manager.GetPrintUnit(i)->objectName();
        EXPECT_EQ(units, expected);
        // Header and footer are kept apart from the units, so they do not appear in the list
        // above.
        ASSERT_TRUE(manager.Header() && manager.Footer());
        EXPECT_EQ(manager.Header()->objectName(), QStringLiteral("Header"));
        EXPECT_EQ(manager.Footer()->objectName(), QStringLiteral("Footer"));
    }
}

TEST_F(PrintoutTest, PeriodsOfATask)
{
    document->AddJob();
    // The configured value that stands for a choice of p periods in a multi-year project.
    const auto choice = [](int p) { return ConfigItem(QStringLiteral("PeriodesSelectorPeriod%1WieleLat").arg(p)).Value; };
    struct Case
    {
        QString suffix;
        QString chosen;
        int periods;
    };
    // The chosen text must equal a configured value exactly: a trailing blank or an empty value
    // falls back to one period, and so does an empty suffix (no project type) even with the
    // three-period value chosen.
    const Case cases[] = {
        {"WieleLat", choice(3), 3},
        {"WieleLat", choice(2), 2},
        {"WieleLat", choice(3) + QLatin1Char(' '), 1}, // compared exactly
        {"WieleLat", QString(), 1},
        {"", choice(3), 1}, // no project type
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        // TaskPeriodCount reads this field for task 0, the one task added above.
        SetField(QStringLiteral("B1_1_IleLat"), c.chosen);
        EXPECT_EQ(TaskPeriodCount(document->Xml(), c.suffix, 0), c.periods);
    }
    // A task without the field prints one period.
    EXPECT_EQ(TaskPeriodCount(document->Xml(), QStringLiteral("WieleLat"), 5), 1);
}

// ------------------------------------------------------------------ tables

TEST_F(PrintoutTest, PersonsPrintedRowByRow)
{
    // The text printed in each cell of a table that has no one to list.
    const QString none = QStringLiteral("(Nie dotyczy)");
    struct Case
    {
        const char *what;
        QList<QStringList> a2;
        QStringList printed;
    };
    // Rows whose cells are all empty or blank are not printed, wherever they stand, and values
    // print trimmed. A table of one empty row prints the placeholder once per column. A one-cell
    // row prints that cell alone.
    const Case cases[] = {
        {"three persons and the empty row",
         {{"Jan Kowalski", "Prezes"}, {"Anna Nowak", "Skarbnik"}, {"Ewa Zięba", "Członek Zarządu"}, {"", ""}},
         {"Jan Kowalski", "Prezes", "Anna Nowak", "Skarbnik", "Ewa Zięba", "Członek Zarządu"}},
        {"an empty row between persons, blanks around values",
         {{"  Jan Kowalski ", "Prezes"}, {" ", "\r\n"}, {"Anna Nowak", "Skarbnik  "}},
         {"Jan Kowalski", "Prezes", "Anna Nowak", "Skarbnik"}},
        {"nobody", {{"", ""}}, {none, none}},
        {"a row of one cell across the table", {{"Cały Zarząd łącznie"}, {"Jan Kowalski", "Prezes"}},
         {"Cały Zarząd łącznie", "Jan Kowalski", "Prezes"}},
    };
    const std::unique_ptr<TAdvPrinter> recording = MakeRecordingPrinter(nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // WriteTable replaces the whole table in each round.
        WriteTable(*document, QStringLiteral("A2_Reprezentanci"), {"Imię i Nazwisko", "Funkcja"}, c.a2);
        const auto preview = DocumentPrintout(*document, nullptr, recording.get()).GetPrintManagerForPreview();
        const QStringList texts = DrawnTexts(*preview);
        // TextsBetween gives the texts drawn between the two section headings, without the
        // headings, so the column headings come first.
        EXPECT_EQ(TextsBetween(texts, QStringLiteral("2. Osoby uprawnione"), QStringLiteral("3. Osoby upoważnione")),
                  QStringList({"Imię i Nazwisko", "Funkcja"}) + c.printed);
    }

    // Explainers need three cells: a row of four is none of theirs.
    WriteTable(*document, QStringLiteral("A3_OsobyUpowaznione"), {"Imię i Nazwisko", "Nr. Telefonu", "E-mail", "Uwagi"},
               {{"Piotr Nowak", "42 630 12 12", "piotr@example.pl", "—"}});
    // The row of four cells prints none of its values: three placeholders follow the first three
    // headings, and the fourth heading is not drawn.
    const auto preview = DocumentPrintout(*document, nullptr, recording.get()).GetPrintManagerForPreview();
    EXPECT_EQ(TextsBetween(DrawnTexts(*preview), QStringLiteral("3. Osoby upoważnione"), QStringLiteral("4. Informacje")),
              QStringList({"Imię i Nazwisko", "Nr. Telefonu", "E-mail", none, none, none}));
}

// The contracts of section 9: the last row of the table is left out only
// when it is the empty row for the next contract; cells a row lacks print
// empty.
TEST_F(PrintoutTest, ContractsPrintedRowByRow)
{
    // The seven columns of the section 9 table; each contract below fills all seven cells.
    const QStringList headings = {"Cel", "Numer umowy", "Data", "Kwota", "Termin", "Przedstawiona", "Rozliczona"};
    const QStringList first = {"Warsztaty", "UM/1", "2008-02-01", "100,00 zł", "2008-12-31", "90,00 zł", "80,00 zł"};
    const QStringList second = {"Turnus", "UM/2", "2009-03-15", "200,00 zł", "2009-10-31", "190,00 zł", "180,00 zł"};
    const QStringList third = {"Szkolenie", "UM/3", "2010-01-10", "300,00 zł", "2010-06-30", "290,00 zł", "280,00 zł"};
    struct Case
    {
        const char *what;
        QList<QStringList> rows;
        QStringList printed;
    };
    // The second case writes seven empty cells as the last row. In the third, a one-cell row does
    // not hide the full row after it.
    const Case cases[] = {
        {"three contracts, the last filled", {first, second, third}, first + second + third},
        {"two contracts and the empty row", {first, second, QStringList(7, QString())}, first + second},
        {"a contract of one cell across the table", {{"Umowa bez szczegółów"}, second},
         QStringList{"Umowa bez szczegółów"} + second},
    };
    const std::unique_ptr<TAdvPrinter> recording = MakeRecordingPrinter(nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WriteTable(*document, QStringLiteral("A9_InfoOKorzystaniu"), headings, c.rows);
        const auto preview = DocumentPrintout(*document, nullptr, recording.get()).GetPrintManagerForPreview();
        QStringList cells;
        // Only known cell values are kept, in the order drawn, so headings and other texts drop
        // out of the comparison.
        for (const QString &text : DrawnTexts(*preview)) {
            if ((first + second + third).contains(text) || text == QStringLiteral("Umowa bez szczegółów"))
                cells << text;
        }
        EXPECT_EQ(cells, c.printed);
    }
}

// A table that continues on a new page shows its headings again above its
// first row there.
TEST_F(PrintoutTest, HeadingsRepeatedOnEveryPageOfATable)
{
    // Ninety zero-padded persons, "Osoba 01" to "Osoba 90", enough to run the table over more than
    // one page.
    QList<QStringList> persons;
    for (int i = 1; i <= 90; ++i)
        persons << QStringList{QStringLiteral("Osoba %1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Członek")};
    WriteTable(*document, QStringLiteral("A2_Reprezentanci"), {"Imię i Nazwisko", "Funkcja"}, persons);
    const std::unique_ptr<TAdvPrinter> recording = MakeRecordingPrinter(nullptr);
    const auto preview = DocumentPrintout(*document, nullptr, recording.get()).GetPrintManagerForPreview();

    int pagesWithPersons = 0;
    int printed = 0;
    for (int k = 0; k < preview->PageCount(); ++k) {
        SCOPED_TRACE(k);
        const PageDrawing page = RecordPage(*preview->GetPage(k));
        // A page on which find matches no person is skipped.
        const DrawnText *firstPerson = page.find(QStringLiteral("Osoba "));
        if (!firstPerson)
            continue;
        ++pagesWithPersons;
        for (const DrawnText &t : page.texts)
            printed += t.text.startsWith(QLatin1String("Osoba ")) ? 1 : 0;
        const DrawnText *heading = page.find(QStringLiteral("Imię i Nazwisko"));
        ASSERT_NE(heading, nullptr);
        // The column heading must be drawn above the page's first person.
        EXPECT_LT(heading->at.y(), firstPerson->at.y());
    }
    // All 90 counted over at least two pages means no row was lost or repeated at the page break.
    EXPECT_GE(pagesWithPersons, 2);
    EXPECT_EQ(printed, 90);
}

// A long text across two pages loses no word: the words of both pages, in
// order, are the value's.
TEST_F(PrintoutTest, LongTextSpanningPagesLosesNoWord)
{
    // Zero-padding gives every word three digits, so the regex below matches each word whole and
    // in order. The two halves of 350 words are separate paragraphs joined by CRLF.
    FillPartA();
    QStringList words;
    for (int i = 1; i <= 700; ++i)
        words << QStringLiteral("słowo%1").arg(i, 3, 10, QLatin1Char('0'));
    SetField(QStringLiteral("A6_Nieodplatna"), words.mid(0, 350).join(QLatin1Char(' ')) + QStringLiteral("\r\n")
                                                   + words.mid(350).join(QLatin1Char(' ')));
    DocumentPrintout(*document, nullptr, &PdfPrinter(QStringLiteral("dlugi.pdf"))).Print(false, 0, -1);
    const QString pdf = path(QStringLiteral("dlugi.pdf"));
    Dump(pdf, QStringLiteral("printout-long.pdf"));

    // Collecting matches page after page and comparing with the full list checks that no word is
    // missing, repeated or out of order across the page break.
    static const QRegularExpression word(QStringLiteral("słowo\\d{3}"));
    QStringList printed;
    int pagesWithWords = 0;
    for (const QString &page : PdfPageTexts(pdf)) {
        const qsizetype before = printed.size();
        for (auto it = word.globalMatch(page); it.hasNext();)
            printed << it.next().captured();
        pagesWithWords += printed.size() > before ? 1 : 0;
    }
    EXPECT_EQ(printed, words);
    EXPECT_GE(pagesWithWords, 2);
}

// The preview draws a page into any view port; one without area shows
// nothing, however small the zoom that made it.
TEST_F(PrintoutTest, EmptyViewPortDrawsNothing)
{
    FillPartA();
    const std::unique_ptr<TAdvPrinter> recording = MakeRecordingPrinter(nullptr);
    const auto preview = DocumentPrintout(*document, nullptr, recording.get()).GetPrintManagerForPreview();
    const TPage &page = *preview->GetPage(0);
    QImage image(200, 200, QImage::Format_RGB32);
    // The view ports have zero width, zero height, negative width and NaN width.
    for (const QRectF &target : {QRectF(0, 0, 0, 150), QRectF(0, 0, 150, 0), QRectF(10, 10, -50, 80),
                                 QRectF(0, 0, qQNaN(), 100)}) {
        image.fill(Qt::white);
        QPainter painter(&image);
        page.Draw(painter, target);
        painter.end();
        // qRgb gives full alpha, the same as the white fill. Format_RGB32 rows are 800 bytes,
        // already 4-byte aligned, so constBits spans exactly 200 * 200 pixels.
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
        EXPECT_TRUE(std::all_of(reinterpret_cast<const QRgb *>(image.constBits()),
                                reinterpret_cast<const QRgb *>(image.constBits()) + 200 * 200,
                                [](QRgb p) { return p == qRgb(255, 255, 255); }));
    }
    // A page at a hundredth of its size stays within its view port.
    image.fill(Qt::white);
    QPainter painter(&image);
    // A view port of a hundredth of the page's width and height.
    page.Draw(painter, QRectF(0, 0, page.Width() / 100.0, page.Height() / 100.0));
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Beyond the scaled size plus one pixel, which allows for the pixel the edge partly
            // covers, every pixel must still be white.
            if (x > page.Width() / 100 + 1 || y > page.Height() / 100 + 1) {
                ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
            }
        }
    }
}

// A trial printout prints the pages chosen in the print dialog, the range
// held within the printout.
TEST_F(PrintoutTest, TrialPrintoutOfAPageRange)
{
    FillPartA();
    RecordingPrinterDevice *device = nullptr;
    const std::unique_ptr<TAdvPrinter> recording = MakeRecordingPrinter(&device);
    // The page count comes from laying out the preview; trial printouts of ranges are then
    // compared with it.
    const int pages = DocumentPrintout(*document, nullptr, recording.get()).GetPrintManagerForPreview()->PageCount();
    // Part A, the fund's page, the declarations and the project schedule.
    ASSERT_EQ(pages, 8);
    struct Case
    {
        int from, to;
        size_t printed;
    };
    // The counts imply 0-based pages with -1 meaning the last page, bounds held within 0 to 7, and
    // a reversed range taken in order. 2 to -1 prints pages 2 to 7, six pages. 9 to 3 prints 3 to
    // 7, five pages. -3 to 0 prints one page. 7 to 99 prints one page.
    const Case cases[] = {{0, -1, 8}, {1, 1, 1}, {2, -1, 6}, {9, 3, 5}, {-3, 0, 1}, {7, 99, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to);
        DocumentPrintout(*document, nullptr, recording.get()).Print(false, c.from, c.to);
        // Every round adds a job to the same device, so the last job is the one this round
        // printed.
        ASSERT_FALSE(device->jobs.empty());
        EXPECT_TRUE(device->jobs.back().finished);
        EXPECT_EQ(device->jobs.back().pages.size(), c.printed);
    }
}

// A print job is named after the application's file, "Wniosek" while it has
// none; the PDF file carries the name as its title.
TEST_F(PrintoutTest, JobsAreNamedAfterTheApplicationFile)
{
    FillPartA();
    RecordingPrinterDevice *device = nullptr;
    const std::unique_ptr<TAdvPrinter> recording = MakeRecordingPrinter(&device);
    // The range 0 to 0 prints one page, which is enough to see the job's title; the document has
    // no file yet.
    DocumentPrintout(*document, nullptr, recording.get()).Print(false, 0, 0);
    ASSERT_EQ(device->jobs.size(), 1u);
    EXPECT_EQ(device->jobs[0].title, QStringLiteral("Wniosek"));

    // A name with blanks and non-ASCII letters; the final printout's job takes it whole, extension
    // included.
    ASSERT_TRUE(document->SaveAs(path(QStringLiteral("Wniosek Fundacji Łódź.rvx"))));
    DocumentPrintout(*document, nullptr, recording.get()).Print(true, 0, -1);
    ASSERT_EQ(device->jobs.size(), 2u);
    EXPECT_EQ(device->jobs[1].title, QStringLiteral("Wniosek Fundacji Łódź.rvx"));

    // pdfinfo must report the file's name as the PDF's title.
    DocumentPrintout(*document, nullptr, &PdfPrinter(QStringLiteral("tytul.pdf"))).Print(false, 0, 0);
    EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {path(QStringLiteral("tytul.pdf"))})
                    .contains(QRegularExpression(QStringLiteral("Title:\\s+Wniosek Fundacji Łódź.rvx\\n"))));
}
