// The machine's printers: the CUPS queues and a PDF file, both printed
// through QPrinter. Every job is first written as a PDF into a file of its
// own; only a job that was written whole reaches its destination (the queue,
// or the chosen file by an atomic rename). So a failure in the middle of a
// printout never sends or leaves a partial document.
#include "print/AdvPrinters.h"

#include "document/FileBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <cups/cups.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// The few functions of the CUPS library a job sent to a queue needs, found
// when the first such job is sent.
struct CupsFunctions
{
    decltype(&cupsAddOption) addOption = nullptr;
    decltype(&cupsPrintFile) printFile = nullptr;
    decltype(&cupsFreeOptions) freeOptions = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;
    bool loaded() const { return addOption && printFile && freeOptions && lastErrorString; }
};

const CupsFunctions &cups()
{
    static const CupsFunctions functions = [] {
        CupsFunctions found;
        QLibrary library(QStringLiteral("cups"), 2);
        if (!library.load())
            return found;
        found.addOption = reinterpret_cast<decltype(&cupsAddOption)>(library.resolve("cupsAddOption"));
        found.printFile = reinterpret_cast<decltype(&cupsPrintFile)>(library.resolve("cupsPrintFile"));
        found.freeOptions = reinterpret_cast<decltype(&cupsFreeOptions)>(library.resolve("cupsFreeOptions"));
        found.lastErrorString =
            reinterpret_cast<decltype(&cupsLastErrorString)>(library.resolve("cupsLastErrorString"));
        return found;
    }();
    return functions;
}

const QString kPdfPrinterName = QStringLiteral("Plik PDF");
constexpr int kPdfResolution = 600;

QPageLayout::Orientation toQt(PageOrientation orientation)
{
    return orientation == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// Whether the file is a PDF document written to its end.
bool isCompletePdf(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 32)
        return false;
    if (!file.read(5).startsWith("%PDF-"))
        return false;
    file.seek(file.size() - 32);
    return file.read(32).contains("%%EOF");
}

// One job written as a PDF file through QPrinter, page by page, each page in
// its own orientation.
class PdfJob
{
public:
    PdfJob(const QString &fileName, const QPageLayout &layout, int resolution, const QString &title)
        : m_fileName(fileName)
    {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(fileName);
        m_printer->setResolution(resolution);
        m_printer->setFullPage(false);
        m_printer->setPageLayout(layout);
        m_printer->setDocName(title);
        m_printer->setCreator(QStringLiteral("Formulant RVX"));
    }

    QPainter &StartPage(PageOrientation orientation)
    {
        // The next page takes the orientation set before it begins.
        m_printer->setPageOrientation(toQt(orientation));
        if (!m_painter) {
            m_painter = std::make_unique<QPainter>();
            if (!m_painter->begin(m_printer.get())) {
                m_painter.reset();
                throw EAdvPrinter(QStringLiteral("Nie można rozpocząć wydruku: pliku \"%1\" nie można zapisać.")
                                      .arg(QDir::toNativeSeparators(m_fileName)));
            }
        } else if (!m_printer->newPage()) {
            throw EAdvPrinter(QStringLiteral("Nie można rozpocząć nowej strony wydruku."));
        }
        m_painter->save();
        m_pageOpen = true;
        return *m_painter;
    }

    void EndPage()
    {
        m_painter->restore();
        m_pageOpen = false;
    }

    // Ends the document; false when the job had no page at all.
    bool Finish()
    {
        if (!m_painter)
            return false;
        const bool ended = m_painter->end();
        m_painter.reset();
        if (!ended || !isCompletePdf(m_fileName))
            throw EAdvPrinter(QStringLiteral("Nie można zapisać wydruku do pliku \"%1\".")
                                  .arg(QDir::toNativeSeparators(m_fileName)));
        return true;
    }

    ~PdfJob()
    {
        if (m_painter && m_painter->isActive()) {
            if (m_pageOpen)
                m_painter->restore();
            m_painter->end();
        }
    }

private:
    QString m_fileName;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    bool m_pageOpen = false;
};

// The PDF printer prints the sheet the pages are laid out on.
QPageLayout pdfLayout(PageOrientation orientation)
{
    return LayoutSheet(orientation);
}

// The PDF printer: the job goes to a file beside the chosen one and replaces
// it only when it was written whole.
class PdfFileDevice : public PrinterDevice
{
public:
    QString Name() const override { return kPdfPrinterName; }
    bool IsFile() const override { return true; }
    bool SupportsA4() const override { return true; }
    bool CanChangeOrientation() const override { return true; }
    bool SupportsCopies() const override { return false; }
    bool SupportsCollation() const override { return false; }
    DeviceMetrics Metrics(const PrinterSettings &settings) const override
    {
        return MetricsOfPageLayout(pdfLayout(settings.orientation), kPdfResolution);
    }

    void StartJob(const QString &title, const PrinterSettings &settings) override
    {
        m_target = settings.outputFileName.trimmed();
        if (m_target.isEmpty())
            throw EAdvPrinter(QStringLiteral("Nie wybrano pliku, do którego ma trafić wydruk."));
        m_target = QFileInfo(m_target).absoluteFilePath();
        m_temp = std::make_unique<QTemporaryFile>(m_target + QStringLiteral(".XXXXXX"));
        if (!m_temp->open()) {
            m_temp.reset();
            throw EAdvPrinter(QStringLiteral("Nie można zapisać pliku \"%1\": %2")
                                  .arg(QDir::toNativeSeparators(m_target), QStringLiteral("brak dostępu do folderu.")));
        }
        m_temp->close();
        m_job = std::make_unique<PdfJob>(m_temp->fileName(), pdfLayout(settings.orientation), kPdfResolution, title);
    }

    QPainter &StartPage(const PrinterSettings &settings) override { return m_job->StartPage(settings.orientation); }
    void EndPage() override { m_job->EndPage(); }

    void FinishJob() override
    {
        struct Cleanup {
            PdfFileDevice *d;
            ~Cleanup() { d->AbortJob(); }
        } cleanup{this};
        if (!m_job->Finish())
            return; // a job without pages writes nothing
        const QByteArray temp = QFile::encodeName(m_temp->fileName());
        // The temporary file is made private to the user; the printout takes
        // the access of the file it replaces, or that of any new file.
        const int fd = ::open(temp.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        // On the disk before it takes the name, so that a crash leaves the
        // old printout or the new one whole, never an empty file.
        bool written = fd >= 0;
        if (written) {
            GiveAccessOf(fd, m_target);
            written = ::fsync(fd) == 0;
            const int error = errno;
            ::close(fd);
            errno = error;
        }
        if (!written || ::rename(temp.constData(), QFile::encodeName(m_target).constData()) != 0)
            throw EAdvPrinter(QStringLiteral("Nie można zapisać pliku \"%1\": %2.")
                                  .arg(QDir::toNativeSeparators(m_target), SystemErrorText(errno)));
        m_temp->setAutoRemove(false); // renamed: it is the target now
    }

    void AbortJob() noexcept override
    {
        m_job.reset();
        m_temp.reset(); // removes the unfinished file
    }

private:
    QString m_target;
    std::unique_ptr<QTemporaryFile> m_temp;
    std::unique_ptr<PdfJob> m_job;
};

// A CUPS queue. Its metrics and paper come from the queue through QPrinter;
// the job is spooled as a PDF and handed to CUPS whole.
class CupsQueueDevice : public PrinterDevice
{
public:
    explicit CupsQueueDevice(const QPrinterInfo &info) : m_info(info) {}

    QString Name() const override { return m_info.printerName(); }

    PrinterSettings DefaultSettings() const override
    {
        PrinterSettings s;
        switch (m_info.defaultDuplexMode()) {
        case QPrinter::DuplexLongSide: s.duplex = DuplexMode::LongEdge; break;
        case QPrinter::DuplexShortSide: s.duplex = DuplexMode::ShortEdge; break;
        default: break;
        }
        return s;
    }

    bool SupportsA4() const override
    {
        const QList<QPageSize> sizes = m_info.supportedPageSizes();
        if (sizes.isEmpty())
            return true; // the queue does not say: its driver takes the PDF's page size
        for (const QPageSize &size : sizes) {
            if (size.id() == QPageSize::A4)
                return true;
        }
        return false;
    }

    bool CanChangeOrientation() const override { return true; }

    DeviceMetrics Metrics(const PrinterSettings &settings) const override
    {
        int resolution = 0;
        const QPageLayout pageLayout = layout(settings.orientation, resolution);
        return MetricsOfPageLayout(pageLayout, resolution);
    }

    void StartJob(const QString &title, const PrinterSettings &settings) override
    {
        m_title = title;
        m_settings = settings;
        m_spool = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/formulant-XXXXXX.pdf"));
        if (!m_spool->open()) {
            m_spool.reset();
            throw EAdvPrinter(QStringLiteral("Nie można utworzyć pliku tymczasowego wydruku w folderze \"%1\".")
                                  .arg(QDir::toNativeSeparators(QDir::tempPath())));
        }
        m_spool->close();
        int resolution = 0;
        const QPageLayout pageLayout = layout(settings.orientation, resolution);
        m_job = std::make_unique<PdfJob>(m_spool->fileName(), pageLayout, resolution, title);
    }

    QPainter &StartPage(const PrinterSettings &settings) override { return m_job->StartPage(settings.orientation); }
    void EndPage() override { m_job->EndPage(); }

    void FinishJob() override
    {
        struct Cleanup {
            CupsQueueDevice *d;
            ~Cleanup() { d->AbortJob(); }
        } cleanup{this};
        if (!m_job->Finish())
            return;
        const CupsFunctions &cups = ::cups();
        if (!cups.loaded())
            throw EAdvPrinter(QStringLiteral("Drukarka \"%1\" nie przyjęła wydruku: %2")
                                  .arg(m_info.printerName(), QStringLiteral("brak biblioteki CUPS")));
        cups_option_t *options = nullptr;
        int count = 0;
        // The queue's default paper may be another: every page is A4.
        count = cups.addOption("media", "A4", count, &options);
        count = cups.addOption("copies", QByteArray::number(qMax(1, m_settings.copies)).constData(), count, &options);
        count = cups.addOption("multiple-document-handling",
                               m_settings.collate ? "separate-documents-collated-copies"
                                                  : "separate-documents-uncollated-copies",
                               count, &options);
        const char *sides = m_settings.duplex == DuplexMode::LongEdge    ? "two-sided-long-edge"
                            : m_settings.duplex == DuplexMode::ShortEdge ? "two-sided-short-edge"
                                                                         : "one-sided";
        count = cups.addOption("sides", sides, count, &options);
        const QByteArray queue = m_info.printerName().toLocal8Bit();
        const QByteArray file = QFile::encodeName(m_spool->fileName());
        const QByteArray title = m_title.toUtf8();
        const int jobId = cups.printFile(queue.constData(), file.constData(), title.constData(), count, options);
        cups.freeOptions(count, options);
        if (jobId == 0)
            throw EAdvPrinter(QStringLiteral("Drukarka \"%1\" nie przyjęła wydruku: %2")
                                  .arg(m_info.printerName(), QString::fromUtf8(cups.lastErrorString())));
    }

    void AbortJob() noexcept override
    {
        m_job.reset();
        m_spool.reset();
    }

private:
    QPageLayout layout(PageOrientation orientation, int &resolution) const
    {
        QPrinter printer(m_info, QPrinter::HighResolution);
        printer.setFullPage(false);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(toQt(orientation));
        resolution = printer.resolution();
        return printer.pageLayout();
    }

    QPrinterInfo m_info;
    QString m_title;
    PrinterSettings m_settings;
    std::unique_ptr<QTemporaryFile> m_spool;
    std::unique_ptr<PdfJob> m_job;
};

class SystemPrinters : public PrinterSystem
{
public:
    std::vector<std::unique_ptr<PrinterDevice>> Devices() override
    {
        std::vector<std::unique_ptr<PrinterDevice>> devices;
        for (const QPrinterInfo &info : QPrinterInfo::availablePrinters())
            devices.push_back(std::make_unique<CupsQueueDevice>(info));
        devices.push_back(std::make_unique<PdfFileDevice>());
        return devices;
    }

    QString DefaultPrinterName() override { return QPrinterInfo::defaultPrinterName(); }

    std::unique_ptr<PrinterDevice> DeviceNamed(const QString &name) override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return nullptr;
        return std::make_unique<CupsQueueDevice>(info);
    }
};

} // namespace

std::unique_ptr<PrinterSystem> CreateSystemPrinters()
{
    return std::make_unique<SystemPrinters>();
}
