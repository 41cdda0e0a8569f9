// The printer object: its state checks, printers, settings and jobs, on the
// recording printer and on the machine's PDF printer.
#include "tests/print/PrintTestSupport.h"
#include "print/RecordingPrinter.h"
#include "tests/support/CannotRun.h"
#include "tests/support/FileModes.h"
#include "document/FileBackup.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kPrinting = QStringLiteral("Właśnie drukuje");
const QString kNotPrinting = QStringLiteral("Drukarka obecnie nie drukuje");
const QString kInPage = QStringLiteral("Właśnie drukuje stronę");
const QString kNotInPage = QStringLiteral("Drukarka obecnie drukuje dokument, ale nie rozpoczęła drukowania strony");

// The message of the call, or an empty text when it succeeded.
template<typename F>
QString messageOf(F &&call)
{
    try {
        call();
    } catch (const Exception &e) {
        return e.message();
    }
    return QString();
}

struct Recording
{
    Recording(int devices = 1)
    {
        auto system = std::make_unique<RecordingPrinterSystem>();
        for (int i = 0; i < devices; ++i)
            this->devices.push_back(system->Add(QStringLiteral("Drukarka %1").arg(i + 1)));
        if (devices > 0)
            system->defaultName = this->devices[0]->name;
        this->system = system.get();
        printer = std::make_unique<TAdvPrinter>(std::move(system));
    }
    RecordingPrinterSystem *system;
    std::vector<RecordingPrinterDevice *> devices;
    std::unique_ptr<TAdvPrinter> printer;
};

} // namespace

class PrinterTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureApplication(); }
};

// Every check in every state: the first failing test, in the order 2, 1, 8, 4,
// gives its message.
TEST_F(PrinterTest, StateChecks)
{
    enum State { Idle, OutOfPage, InPage };
    struct Case
    {
        State state;
        int flags;
        QString message;
    };
    const Case cases[] = {
        {Idle, 1, kNotPrinting},          {Idle, 2, QString()},     {Idle, 4, kNotInPage},
        {Idle, 8, QString()},             {Idle, 1 + 4, kNotPrinting}, {Idle, 2 + 8, QString()},
        {Idle, 1 + 8, kNotPrinting},      {Idle, 0, QString()},
        {OutOfPage, 1, QString()},        {OutOfPage, 2, kPrinting},   {OutOfPage, 4, kNotInPage},
        {OutOfPage, 8, QString()},        {OutOfPage, 1 + 4, kNotInPage}, {OutOfPage, 1 + 8, QString()},
        {OutOfPage, 2 + 8, kPrinting},    {OutOfPage, 2 + 4, kPrinting},
        {InPage, 1, QString()},           {InPage, 2, kPrinting},      {InPage, 4, QString()},
        {InPage, 8, kInPage},             {InPage, 1 + 4, QString()},  {InPage, 1 + 8, kInPage},
        {InPage, 2 + 8, kPrinting},       {InPage, 15, kPrinting},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " flags " << c.flags);
        Recording r;
        if (c.state != Idle)
            r.printer->BeginDoc();
        if (c.state == InPage)
            r.printer->BeginPage();
        EXPECT_EQ(messageOf([&] { r.printer->CheckPrinting(c.flags); }), c.message);
    }
}

TEST_F(PrinterTest, JobsAndPages)
{
    Recording r;
    TAdvPrinter &p = *r.printer;
    RecordingPrinterDevice &d = *r.devices[0];

    // Drawing outside a page, a second BeginPage, EndDoc inside a page.
    EXPECT_EQ(messageOf([&] { p.Canvas(); }), kNotPrinting);
    EXPECT_EQ(messageOf([&] { p.EndDoc(); }), kNotPrinting);
    p.BeginDoc();
    EXPECT_EQ(p.PageNumber(), 1);
    EXPECT_EQ(messageOf([&] { p.Canvas(); }), kNotInPage);
    EXPECT_EQ(messageOf([&] { p.BeginDoc(); }), kPrinting);
    EXPECT_EQ(messageOf([&] { p.EndPage(); }), kNotInPage);
    p.BeginPage();
    EXPECT_EQ(p.PageNumber(), 2);
    EXPECT_EQ(messageOf([&] { p.BeginPage(); }), kInPage);
    EXPECT_EQ(messageOf([&] { p.EndDoc(); }), kInPage);
    p.Canvas().drawText(QPointF(10, 10), QStringLiteral("strona"));
    p.EndPage();
    p.EndDoc();
    EXPECT_FALSE(p.Printing());
    EXPECT_EQ(p.PageNumber(), 0);
    ASSERT_EQ(d.jobs.size(), 1u);
    EXPECT_TRUE(d.jobs[0].finished);
    EXPECT_TRUE(RecordDrawing(*d.jobs[0].pages[0].picture).hasText(QStringLiteral("strona")));

    // A job without pages.
    p.BeginDoc();
    p.EndDoc();
    ASSERT_EQ(d.jobs.size(), 2u);
    EXPECT_TRUE(d.jobs[1].finished);
    EXPECT_TRUE(d.jobs[1].pages.empty());

    // An aborted job is never handed over.
    p.BeginDoc();
    p.BeginPage();
    p.Abort();
    EXPECT_FALSE(p.Printing());
    EXPECT_FALSE(p.InPage());
    EXPECT_TRUE(d.jobs[2].aborted);
    EXPECT_FALSE(d.jobs[2].finished);
    EXPECT_EQ(d.events.last(), QStringLiteral("AbortJob"));
}

// The orientation may change between pages of one job, never inside a page.
TEST_F(PrinterTest, OrientationPerPage)
{
    Recording r;
    TAdvPrinter &p = *r.printer;
    p.BeginDoc();
    p.BeginPage();
    EXPECT_EQ(messageOf([&] { p.SetOrientation(PageOrientation::Landscape); }), kInPage);
    EXPECT_EQ(messageOf([&] { p.SetOrientation(PageOrientation::Portrait); }), QString()); // unchanged: allowed
    p.EndPage();
    p.SetOrientation(PageOrientation::Landscape);
    p.BeginPage();
    p.EndPage();
    p.SetOrientation(PageOrientation::Portrait);
    p.BeginPage();
    p.EndPage();
    p.EndDoc();
    const auto &pages = r.devices[0]->jobs[0].pages;
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].orientation, PageOrientation::Portrait);
    EXPECT_EQ(pages[1].orientation, PageOrientation::Landscape);
    EXPECT_EQ(pages[2].orientation, PageOrientation::Portrait);

    r.devices[0]->canChangeOrientation = false;
    EXPECT_EQ(messageOf([&] { p.SetOrientation(PageOrientation::Landscape); }),
              QStringLiteral("Operacja nieobsługiwana na wybranej drukarce"));
}

TEST_F(PrinterTest, PrintersAndSettings)
{
    Recording r(3);
    TAdvPrinter &p = *r.printer;
    r.system->defaultName = QStringLiteral("drukarka 2"); // the name compares without case
    EXPECT_EQ(p.Printers(), (QStringList{"Drukarka 1", "Drukarka 2", "Drukarka 3"}));
    EXPECT_EQ(p.PrinterIndex(), 1);
    EXPECT_EQ(messageOf([&] { p.SetPrinterIndex(99); }), QStringLiteral("Indeks drukarki spoza zakresu"));
    EXPECT_EQ(messageOf([&] { p.SetPrinterIndex(-2); }), QStringLiteral("Indeks drukarki spoza zakresu"));
    p.SetPrinterIndex(2);
    EXPECT_EQ(p.Device().Name(), QStringLiteral("Drukarka 3"));
    p.SetPrinterIndex(-1);
    EXPECT_EQ(p.PrinterIndex(), 1);

    // A printer chosen by a name the list lacks is appended.
    p.SetPrinterByName(QStringLiteral("Nowa"));
    EXPECT_EQ(p.Printers().size(), 4);
    EXPECT_EQ(p.PrinterIndex(), 3);

    // Copies, collation and duplex only while no job runs.
    p.SetNumCopies(3);
    p.SetCollate(true);
    EXPECT_EQ(p.NumCopies(), 3);
    p.BeginDoc();
    EXPECT_EQ(messageOf([&] { p.SetNumCopies(2); }), kPrinting);
    EXPECT_EQ(messageOf([&] { p.SetPrinterIndex(0); }), kPrinting);
    EXPECT_EQ(messageOf([&] { p.SetDuplex(DuplexMode::LongEdge); }), kPrinting);
    p.EndDoc();

    // Long-edge duplex only counts as vertical.
    for (auto [mode, vertical] : {std::pair{DuplexMode::None, false}, std::pair{DuplexMode::ShortEdge, false},
                                  std::pair{DuplexMode::LongEdge, true}}) {
        p.SetDuplex(mode);
        EXPECT_EQ(p.IsDuplexVertical(), vertical);
    }

    // No printer at all.
    Recording none(0);
    EXPECT_EQ(messageOf([&] { none.printer->PrinterIndex(); }), QStringLiteral("Nie wybrano domyślnej drukarki"));
}

// The machine's printers always include the PDF file; it is the default
// where no print queue is.
TEST_F(PrinterTest, SystemListsThePdfPrinter)
{
    TAdvPrinter p(CreateSystemPrinters());
    EXPECT_TRUE(p.Printers().contains(QStringLiteral("Plik PDF")));
    ASSERT_GE(p.FileDeviceIndex(), 0);
    if (p.Printers().size() == 1) {
        EXPECT_EQ(p.PrinterIndex(), p.FileDeviceIndex());
    }
    const DeviceMetrics portrait = p.Metrics();
    EXPECT_EQ(portrait.dpiX, 600);
    p.SetOrientation(PageOrientation::Landscape);
    const DeviceMetrics landscape = p.Metrics();
    EXPECT_EQ(landscape.printableWidth, portrait.printableHeight);
}

class PdfPrinterTest : public PrinterTest
{
protected:
    void SetUp() override
    {
        PrinterTest::SetUp();
        printer = std::make_unique<TAdvPrinter>(CreateSystemPrinters());
        printer->SetPrinterIndex(printer->FileDeviceIndex());
    }
    void PrintPages(const QString &file, const std::vector<PageOrientation> &orientations, int failAt = -1)
    {
        printer->SetOutputFileName(file);
        printer->BeginDoc();
        try {
            for (int i = 0; i < int(orientations.size()); ++i) {
                printer->SetOrientation(orientations[i]);
                printer->BeginPage();
                if (i == failAt)
                    throw Exception(QStringLiteral("przerwano"));
                printer->Canvas().drawText(QPointF(100, 100), QStringLiteral("Strona numer %1").arg(i + 1));
                printer->EndPage();
            }
        } catch (...) {
            printer->Abort();
            throw;
        }
        printer->EndDoc();
    }
    QTemporaryDir dir;
    std::unique_ptr<TAdvPrinter> printer;
};

TEST_F(PdfPrinterTest, PagesInTheirOrientations)
{
    const QString file = dir.filePath(QStringLiteral("wydruk.pdf"));
    PrintPages(file, {PageOrientation::Portrait, PageOrientation::Landscape, PageOrientation::Portrait});
    EXPECT_EQ(PdfPageShapes(file), (QStringList{"portrait", "landscape", "portrait"}));
    const QStringList texts = PdfPageTexts(file);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[1].contains(QStringLiteral("Strona numer 2")));
    // Nothing else is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("wydruk.pdf")});
}

// A job that fails half way leaves the file as it was; a file that cannot be
// written is an error, never a finished printout.
TEST_F(PdfPrinterTest, FailuresLeaveNoPartialFile)
{
    const QString file = dir.filePath(QStringLiteral("wydruk.pdf"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("poprzedni wydruk");
    }
    EXPECT_THROW(PrintPages(file, {PageOrientation::Portrait, PageOrientation::Portrait, PageOrientation::Portrait}, 2), Exception);
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("poprzedni wydruk"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("wydruk.pdf")});

    const QString missing = dir.filePath(QStringLiteral("brak/wydruk.pdf"));
    const QString message = messageOf([&] { PrintPages(missing, {PageOrientation::Portrait}); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Nie można zapisać pliku"))) << message.toStdString();
    EXPECT_FALSE(printer->Printing());
    EXPECT_FALSE(QFile::exists(missing));

    EXPECT_EQ(messageOf([&] { PrintPages(QString(), {PageOrientation::Portrait}); }),
              QStringLiteral("Nie wybrano pliku, do którego ma trafić wydruk."));

    // Written whole, the printout cannot take a folder's name: the message
    // says why, and the written pages go.
    const QString folder = dir.filePath(QStringLiteral("folder.pdf"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.pdf")));
    EXPECT_EQ(messageOf([&] { PrintPages(folder, {PageOrientation::Portrait}); }),
              QStringLiteral("Nie można zapisać pliku \"%1\": %2.")
                  .arg(QDir::toNativeSeparators(folder), SystemErrorText(EISDIR)));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("wydruk.pdf")});
}

// The printout written over a file keeps that file's mode; a new one gets
// the mode of any new file: 0666 less the umask.
TEST_F(PdfPrinterTest, FileModeOfThePrintout)
{
    struct Case
    {
        const char *name;
        int existing; // the mode of the file already there; -1 for none
        mode_t umask;
        int expected;
    };
    const Case cases[] = {
        {"new file, umask 022", -1, 022, 0644},
        {"new file, umask 007", -1, 007, 0660},
        {"replaces a file of mode 0640", 0640, 022, 0640},
        {"replaces a file of mode 0666", 0666, 077, 0666},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QStringLiteral("tryb.pdf"));
        QFile::remove(file);
        if (c.existing >= 0) {
            ASSERT_TRUE(MakeEmptyFile(file, c.existing));
        }
        {
            const ScopedUmask mask(c.umask);
            PrintPages(file, {PageOrientation::Portrait});
        }
        EXPECT_EQ(ModeOf(file), c.expected) << std::oct << ModeOf(file);
        EXPECT_EQ(PdfPageTexts(file).size(), 1);
    }
}

// A printout written over one that was kept from others stays kept from
// them: in a folder whose default access list shares the files made in it,
// it takes on no such list; and one of another user, printed over by the
// superuser, stays that user's.
TEST_F(PdfPrinterTest, APrintoutWrittenOverKeepsWhoMayUseIt)
{
    const QString file = dir.filePath(QStringLiteral("wydruk.pdf"));
    ASSERT_TRUE(MakeEmptyFile(file, 0640));
    if (!SetDefaultAccessList(dir.path(), AccessListReadableBy(65534)))
        CANNOT_RUN("the file system keeps no access lists");
    PrintPages(file, {PageOrientation::Portrait});
    EXPECT_EQ(AccessListOf(file), QByteArray());
    EXPECT_EQ(ModeOf(file), 0640) << std::oct << ModeOf(file);

    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can make a file of another user";
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
    PrintPages(file, {PageOrientation::Portrait});
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &status), 0);
    EXPECT_EQ(status.st_uid, uid_t(65534));
    EXPECT_EQ(status.st_gid, gid_t(65534));
    EXPECT_EQ(PdfPageTexts(file).size(), 1);
}
