// Printing to a CUPS queue. The test runs its own CUPS daemon on a socket of
// its own, with queues on the generic PDF driver that write into files, one
// of them the default as on most desktops, and stops the daemon by its
// process id. Without CUPS installed it is skipped (under CI it fails).
// The daemon's page log records each finished job with the options it carried,
// so what the printer layer asked for can be read back as CUPS understood it.
#include "tests/print/PrintTestSupport.h"
#include "print/RecordingPrinter.h"
#include "tests/print/ScriptedPrintDialog.h"
#include "tests/support/CannotRun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

const QString kPpd = QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd");

class CupsDaemon
{
public:
    bool Start(QString &why)
    {
        const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/usr/bin"});
        const QString lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {"/usr/sbin", "/usr/bin"});
        if (cupsd.isEmpty() || lpadmin.isEmpty() || !QFile::exists(kPpd)) {
            why = QStringLiteral("CUPS is not installed");
            return false;
        }
        const QString d = dir.path();
        for (const char *sub : {"root", "spool", "tmp", "cache", "state", "log", "out"})
            QDir(d).mkpath(QString::fromLatin1(sub));
        // The filters run as the user lp: they must reach the spool and the output.
        QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                     | QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup
                                     | QFileDevice::ExeGroup);
        for (const char *open : {"out", "tmp"})
            QFile::setPermissions(d + QLatin1Char('/') + QString::fromLatin1(open), QFileDevice::Permissions(0x7777));
        socket = d + QStringLiteral("/cups.sock");
        write(d + QStringLiteral("/root/cupsd.conf"),
              QStringLiteral("Listen %1\nLogLevel warn\nDefaultAuthType None\n"
                             "PageLogFormat %{job-name}|%P|%{sides}|%{copies}|%{multiple-document-handling}|%C\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n")
                  .arg(socket));
        write(d + QStringLiteral("/root/cups-files.conf"),
              QStringLiteral("ServerRoot %1/root\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                             "StateDir %1/state\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                             "PageLog %1/log/page_log\nFileDevice Yes\nSandboxing Relaxed\nUser lp\nGroup lp\n"
                             "SystemGroup root\nPrintcap %1/state/printcap\n")
                  .arg(d));
        daemon.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/root/cupsd.conf"),
                             QStringLiteral("-s"), d + QStringLiteral("/root/cups-files.conf")});
        if (!daemon.waitForStarted(5000)) {
            why = QStringLiteral("cupsd did not start");
            return false;
        }
        QElapsedTimer timer;
        timer.start();
        while (!QFileInfo::exists(socket) && timer.elapsed() < 10000)
            QThread::msleep(50);
        if (!QFileInfo::exists(socket)) {
            why = QStringLiteral("cupsd opened no socket");
            return false;
        }
        qputenv("CUPS_SERVER", socket.toLocal8Bit());
        output = d + QStringLiteral("/out/out.pdf");
        // The jobs that check options go to a queue of their own, so their
        // output never passes for the printout another test waits for.
        if (!run(lpadmin, {"-p", "TestPdf", "-E", "-v", "file://" + output, "-P", kPpd})
            || !run(lpadmin, {"-p", "TestReject", "-E", "-v", "file://" + d + "/out/reject.pdf", "-P", kPpd})
            || !run(lpadmin, {"-p", "TestOptions", "-E", "-v", "file://" + d + "/out/options.pdf", "-P", kPpd})
            || !run(QStringLiteral("cupsreject"), {"TestReject"})
            || !run(lpadmin, {"-d", "TestPdf"})) {
            why = QStringLiteral("lpadmin failed");
            return false;
        }
        return true;
    }

    ~CupsDaemon()
    {
        if (daemon.state() != QProcess::NotRunning) {
            daemon.terminate(); // by its own process id
            if (!daemon.waitForFinished(5000))
                daemon.kill();
        }
    }

    // Waits until the queue wrote a whole PDF.
    bool WaitForOutput()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 60000) {
            QFile f(output);
            // The generic PDF driver wraps the PDF in printer job language.
            if (f.open(QIODevice::ReadOnly) && f.size() > 300) {
                f.seek(f.size() - 300);
                if (f.read(300).contains("%%EOF"))
                    return true;
            }
            QThread::msleep(100);
        }
        for (const QFileInfo &fi : QDir(dir.path() + QStringLiteral("/out")).entryInfoList(QDir::Files))
            std::fprintf(stderr, "OUT %s %lld\n", qPrintable(fi.fileName()), fi.size());
        QFile log(dir.path() + QStringLiteral("/log/error_log"));
        if (log.open(QIODevice::ReadOnly))
            std::fprintf(stderr, "%s\n", log.readAll().right(3000).constData());
        return false;
    }

    // The page log's summary of a finished job, split at '|': job name,
    // "total", sides, copies, multiple-document-handling, pages printed with
    // every copy.
    // Empty when the job does not finish in time.
    QStringList WaitForJobSummary(const QString &jobName)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 60000) {
            QFile log(dir.path() + QStringLiteral("/log/page_log"));
            if (log.open(QIODevice::ReadOnly)) {
                for (const QString &line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'))) {
                    const QStringList fields = line.split(QLatin1Char('|'));
                    if (fields.size() == 6 && fields[0] == jobName && fields[1] == QLatin1String("total"))
                        return fields;
                }
            }
            QThread::msleep(100);
        }
        QFile log(dir.path() + QStringLiteral("/log/error_log"));
        if (log.open(QIODevice::ReadOnly))
            std::fprintf(stderr, "%s\n", log.readAll().right(3000).constData());
        return {};
    }

    QString socket;
    QString output;

private:
    static void write(const QString &path, const QString &text)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text.toUtf8());
    }
    bool run(const QString &program, const QStringList &args)
    {
        QProcess p;
        p.start(program, args);
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QTemporaryDir dir;
    QProcess daemon;
};

CupsDaemon *g_daemon = nullptr;
QString g_why;

class CupsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        g_daemon = new CupsDaemon;
        if (!g_daemon->Start(g_why)) {
            delete g_daemon;
            g_daemon = nullptr;
        }
        // After CUPS_SERVER is set: Qt's CUPS support reads it once.
        EnsureApplication();
    }
    static void TearDownTestSuite()
    {
        delete g_daemon;
        g_daemon = nullptr;
    }
    void SetUp() override
    {
        if (!g_daemon)
            CANNOT_RUN(g_why.toStdString());
    }
};

} // namespace

TEST_F(CupsTest, TrialPrintoutReachesTheQueue)
{
    TAdvPrinter printer(CreateSystemPrinters());
    ASSERT_TRUE(printer.Printers().contains(QStringLiteral("TestPdf"))) << printer.Printers().join(", ").toStdString();
    EXPECT_TRUE(printer.Printers().contains(QStringLiteral("Plik PDF")));
    printer.SetPrinterByName(QStringLiteral("TestPdf"));
    EXPECT_FALSE(printer.Device().IsFile());
    const DeviceMetrics m = printer.Metrics();
    EXPECT_GT(m.printableWidth, 0);
    EXPECT_LT(m.printableWidth, m.physicalWidth + 1);

    TPrintManager manager(nullptr, &printer);
    auto *frame = new FrameForm(&manager, QStringLiteral("PRÓBA"));
    manager.SetHeader(frame->header);
    manager.SetFooter(frame->footer);
    auto *form = new TestForm(&manager);
    for (int i = 0; i < 3; ++i) {
        QFrame *unit = form->AddBlock(QStringLiteral("Treść strony %1").arg(i + 1), 200);
        form->behaviours[unit].newPageBefore = i > 0;
        form->behaviours[unit].orientation = i == 1 ? PageOrientation::Landscape : PageOrientation::Portrait;
        manager.AddPrintUnit(unit);
    }
    manager.Print(false);
    ASSERT_TRUE(g_daemon->WaitForOutput());
    const QStringList pages = PdfPageTexts(g_daemon->output);
    ASSERT_EQ(pages.size(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(pages[k].contains(QStringLiteral("Treść strony %1").arg(k + 1))) << pages[k].toStdString();
        EXPECT_TRUE(pages[k].contains(QStringLiteral("Suma kontrolna: PRÓBA")));
        EXPECT_TRUE(pages[k].contains(QStringLiteral("WYDRUK")));
    }
}

// A queue that refuses jobs: the printout ends with an error, not as printed.
TEST_F(CupsTest, RefusedJobIsAnError)
{
    TAdvPrinter printer(CreateSystemPrinters());
    printer.SetPrinterByName(QStringLiteral("TestReject"));
    TPrintManager manager(nullptr, &printer);
    auto *form = new TestForm(&manager);
    manager.AddPrintUnit(form->AddBlock(QStringLiteral("Treść"), 100));
    try {
        manager.Print(true);
        FAIL() << "no exception";
    } catch (const EAdvPrinter &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Drukarka \"TestReject\" nie przyjęła wydruku"))) << e.what();
    }
    EXPECT_FALSE(printer.Printing());
}

// Copies, collation and the edge of a duplex job reach the queue as set: a
// short-edge job bound on the long edge comes out upside down on every back.
TEST_F(CupsTest, JobCarriesCopiesCollationAndDuplex)
{
    struct Case
    {
        int copies;
        bool collate;
        DuplexMode duplex;
        const char *sides;
        const char *handling;
    };
    const Case cases[] = {
        {1, false, DuplexMode::None, "one-sided", "separate-documents-uncollated-copies"},
        {1, false, DuplexMode::LongEdge, "two-sided-long-edge", "separate-documents-uncollated-copies"},
        {1, false, DuplexMode::ShortEdge, "two-sided-short-edge", "separate-documents-uncollated-copies"},
        {3, true, DuplexMode::None, "one-sided", "separate-documents-collated-copies"},
        {2, false, DuplexMode::ShortEdge, "two-sided-short-edge", "separate-documents-uncollated-copies"},
        {2, true, DuplexMode::LongEdge, "two-sided-long-edge", "separate-documents-collated-copies"},
    };
    int number = 0;
    for (const Case &c : cases) {
        const QString job = QStringLiteral("opcje-%1").arg(++number);
        SCOPED_TRACE(job.toStdString());
        TAdvPrinter printer(CreateSystemPrinters());
        printer.SetPrinterByName(QStringLiteral("TestOptions"));
        printer.Title = job;
        printer.SetNumCopies(c.copies);
        printer.SetCollate(c.collate);
        printer.SetDuplex(c.duplex);
        TPrintManager manager(nullptr, &printer);
        auto *form = new TestForm(&manager);
        for (int i = 0; i < 2; ++i) {
            QFrame *unit = form->AddBlock(QStringLiteral("Strona %1").arg(i + 1), 200);
            form->behaviours[unit].newPageBefore = i > 0;
            manager.AddPrintUnit(unit);
        }
        manager.Print(true);
        const QStringList summary = g_daemon->WaitForJobSummary(job);
        ASSERT_EQ(summary.size(), 6) << "the job did not finish";
        EXPECT_EQ(summary[2].toStdString(), c.sides);
        EXPECT_EQ(summary[3].toInt(), c.copies);
        EXPECT_EQ(summary[4].toStdString(), c.handling);
        EXPECT_EQ(summary[5].toInt(), 2 * c.copies); // every copy of both pages was printed
    }
}

// Qt sets the print dialog's controls up anew for every printer chosen; what
// the printout would ignore stays out of sight all the same.
TEST_F(CupsTest, DialogKeepsIgnoredChoicesOutForEveryPrinter)
{
    TAdvPrinter printer(CreateSystemPrinters());
    printer.SetPrinterByName(QStringLiteral("TestOptions"));
    TAdvPrintDialog dialog(&printer);
    dialog.Options = PrintDialogOption::PageNums | PrintDialogOption::Selection;
    dialog.MinPage = 1;
    dialog.MaxPage = 9;
    ScriptedRunner runner;
    const RunnerInUse inUse(runner);

    runner.confirm = false;
    runner.script = [&](QPrintDialog &d) {
        auto *printers = control<QComboBox>(d, "printers");
        ASSERT_EQ(printers->currentText(), QStringLiteral("TestOptions"));
        for (const int index : {printers->count() - 1, printers->findText(QStringLiteral("TestOptions"))}) {
            printers->setCurrentIndex(index); // the PDF file (listed last), then the queue again
            SCOPED_TRACE(printers->currentText().toStdString());
            for (const char *name : kIgnoredChoices)
                EXPECT_TRUE(control<QWidget>(d, name)->isHidden()) << name;
        }
    };
    EXPECT_FALSE(dialog.Execute());
}

// In the print dialog a queue takes the copies typed in, and the PDF printer
// holds them at one whatever the queue chosen before had.
TEST_F(CupsTest, DialogCopiesFollowTheChosenPrinter)
{
    QTemporaryDir dir;
    TAdvPrinter printer(CreateSystemPrinters());
    printer.SetPrinterByName(QStringLiteral("TestOptions"));
    TAdvPrintDialog dialog(&printer);
    ScriptedRunner runner;
    const RunnerInUse inUse(runner);

    runner.script = [&](QPrintDialog &d) {
        auto *printers = control<QComboBox>(d, "printers");
        auto *copies = control<QSpinBox>(d, "copies");
        ASSERT_EQ(printers->currentText(), QStringLiteral("TestOptions"));
        EXPECT_TRUE(copies->isEnabled());
        copies->setValue(3);
        printers->setCurrentIndex(printers->count() - 1); // the PDF file, listed last
        EXPECT_FALSE(copies->isEnabled());
        EXPECT_EQ(copies->value(), 1);
        printers->setCurrentIndex(printers->findText(QStringLiteral("TestOptions")));
        EXPECT_TRUE(copies->isEnabled());
        copies->setValue(3);
        control<QCheckBox>(d, "collate")->setChecked(true);
    };
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(printer.Device().Name(), QStringLiteral("TestOptions"));
    EXPECT_EQ(printer.NumCopies(), 3);
    EXPECT_TRUE(printer.Collate());

    // Opened again on the queue with its three copies, the PDF file is chosen.
    const QString file = dir.filePath(QStringLiteral("kopie.pdf"));
    runner.script = [&](QPrintDialog &d) {
        auto *printers = control<QComboBox>(d, "printers");
        printers->setCurrentIndex(printers->count() - 1);
        control<QLineEdit>(d, "filename")->setText(file);
        EXPECT_EQ(control<QSpinBox>(d, "copies")->value(), 1);
        EXPECT_FALSE(control<QSpinBox>(d, "copies")->isEnabled());
    };
    ASSERT_TRUE(dialog.Execute());
    EXPECT_TRUE(printer.Device().IsFile());
    EXPECT_EQ(printer.OutputFileName(), file);
    EXPECT_EQ(printer.NumCopies(), 1);
}

// On a desktop whose CUPS server has a default queue (here TestPdf), the
// program starts on that queue and lists the PDF file after the queues.
TEST_F(CupsTest, ADefaultQueueIsChosenFirst)
{
    TAdvPrinter printer(CreateSystemPrinters());
    EXPECT_EQ(printer.Device().Name(), QStringLiteral("TestPdf"));
    EXPECT_FALSE(printer.Device().IsFile());
    EXPECT_EQ(printer.Printers().last(), QStringLiteral("Plik PDF"));
    EXPECT_EQ(printer.FileDeviceIndex(), printer.Printers().size() - 1);
}

// With a default queue on the machine, the dialog opens on what was last
// confirmed: the PDF file with its name, not the default queue, so that OK
// keeps printing to the file.
TEST_F(CupsTest, DialogOpensOnTheConfirmedPdfFileDespiteADefaultQueue)
{
    // CUPS takes the default destination from PRINTER when the user names none.
    const QByteArray before = qgetenv("PRINTER");
    qputenv("PRINTER", "TestOptions");
    struct RestoreDefault {
        QByteArray value;
        ~RestoreDefault()
        {
            if (value.isEmpty())
                qunsetenv("PRINTER");
            else
                qputenv("PRINTER", value);
        }
    } restoreDefault{before};
    ASSERT_EQ(QPrinterInfo::defaultPrinterName(), QStringLiteral("TestOptions"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("wniosek.pdf"));
    TAdvPrinter printer(CreateSystemPrinters());
    printer.SetPrinterIndex(printer.FileDeviceIndex());
    printer.SetOutputFileName(file);
    TAdvPrintDialog dialog(&printer);
    ScriptedRunner runner;
    const RunnerInUse inUse(runner);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        runner.script = [&](QPrintDialog &d) {
            auto *printers = control<QComboBox>(d, "printers");
            EXPECT_EQ(printers->currentIndex(), printers->count() - 1) << printers->currentText().toStdString();
            EXPECT_EQ(control<QLineEdit>(d, "filename")->text(), file);
            EXPECT_FALSE(control<QSpinBox>(d, "copies")->isEnabled());
        };
        ASSERT_TRUE(dialog.Execute());
        EXPECT_TRUE(printer.Device().IsFile());
        EXPECT_EQ(printer.PrinterIndex(), printer.FileDeviceIndex());
        EXPECT_EQ(printer.OutputFileName(), file);
        EXPECT_TRUE(dialog.PrintToFile);
    }

    // A queue confirmed is the one the dialog opens on next time.
    runner.script = [&](QPrintDialog &d) {
        auto *printers = control<QComboBox>(d, "printers");
        printers->setCurrentIndex(printers->findText(QStringLiteral("TestPdf")));
    };
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(printer.Device().Name(), QStringLiteral("TestPdf"));
    runner.script = [&](QPrintDialog &d) {
        EXPECT_EQ(control<QComboBox>(d, "printers")->currentText(), QStringLiteral("TestPdf"));
    };
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(printer.Device().Name(), QStringLiteral("TestPdf"));
    EXPECT_FALSE(dialog.PrintToFile);
}
