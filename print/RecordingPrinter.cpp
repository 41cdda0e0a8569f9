/*
 * Plays a printer for tests: Metrics derives A4 geometry from dpi and the margin fields, and each
 * job call logs to events and records into jobs, every page drawn into its own QPicture through a
 * painter the device holds until EndPage. RecordingPrinterSystem hands the devices made with Add
 * out once.
 */
#include "print/RecordingPrinter.h"

#include <QPageSize>

RecordingPrinterDevice::RecordingPrinterDevice(const QString &name_)
    : name(name_)
{
}

DeviceMetrics RecordingPrinterDevice::Metrics(const PrinterSettings &settings) const
{
    ++metricsAsked;
    const QSize sheet = QPageSize(QPageSize::A4).sizePixels(dpi);
    DeviceMetrics m;
    m.dpiX = m.dpiY = dpi;
    // Landscape swaps the sheet's sides, while each margin stays on its own edge.
    const bool landscape = settings.orientation == PageOrientation::Landscape;
    m.physicalWidth = landscape ? sheet.height() : sheet.width();
    m.physicalHeight = landscape ? sheet.width() : sheet.height();
    m.physicalOffsetX = marginLeft;
    m.physicalOffsetY = marginTop;
    m.printableWidth = m.physicalWidth - marginLeft - marginRight;
    m.printableHeight = m.physicalHeight - marginTop - marginBottom;
    // Example: 6000 printable pixels at 600 dpi give qRound(254.0) = 254 mm.
    m.printableHeightMm = qRound(m.printableHeight * 25.4 / dpi);
    return m;
}

void RecordingPrinterDevice::StartJob(const QString &title, const PrinterSettings &settings)
{
    events << QStringLiteral("StartJob");
    // The event is logged before the check, so a failed start shows in events but adds no Job.
    if (failStart)
        throw EAdvPrinter(QStringLiteral("Nie można rozpocząć wydruku."));
    Job job;
    job.title = title;
    job.settings = settings;
    jobs.push_back(job);
    m_inJob = true;
}

QPainter &RecordingPrinterDevice::StartPage(const PrinterSettings &settings)
{
    Job &job = jobs.back();
    // Pages are numbered from 1, so a failPage of 0 never matches.
    const int number = static_cast<int>(job.pages.size()) + 1;
    events << QStringLiteral("StartPage %1 %2")
                  .arg(number)
                  .arg(settings.orientation == PageOrientation::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    if (failPage == number)
        throw EAdvPrinter(QStringLiteral("Nie można rozpocząć nowej strony wydruku."));
    Page page;
    page.orientation = settings.orientation;
    page.picture = std::make_shared<QPicture>();
    job.pages.push_back(page);
    // Replacing the painter ends the previous one, and a page's picture is complete once EndPage
    // releases its painter.
    m_painter = std::make_unique<QPainter>(page.picture.get());
    return *m_painter;
}

void RecordingPrinterDevice::EndPage()
{
    events << QStringLiteral("EndPage");
    m_painter.reset();
}

void RecordingPrinterDevice::FinishJob()
{
    events << QStringLiteral("FinishJob");
    // Cleared before the failure check, so after a failed FinishJob a later AbortJob does not mark
    // the job aborted, and finished stays false.
    m_inJob = false;
    if (failFinish)
        throw EAdvPrinter(QStringLiteral("Drukarka nie przyjęła wydruku."));
    jobs.back().finished = true;
}

void RecordingPrinterDevice::AbortJob() noexcept
{
    events << QStringLiteral("AbortJob");
    m_painter.reset();
    if (m_inJob && !jobs.empty())
        jobs.back().aborted = true;
    m_inJob = false;
}

RecordingPrinterDevice *RecordingPrinterSystem::Add(const QString &name)
{
    m_pending.push_back(std::make_unique<RecordingPrinterDevice>(name));
    return m_pending.back().get();
}

std::vector<std::unique_ptr<PrinterDevice>> RecordingPrinterSystem::Devices()
{
    std::vector<std::unique_ptr<PrinterDevice>> devices;
    for (auto &device : m_pending)
        devices.push_back(std::move(device));
    // A second call returns only the devices added since the first.
    m_pending.clear();
    return devices;
}

std::unique_ptr<PrinterDevice> RecordingPrinterSystem::DeviceNamed(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    return std::make_unique<RecordingPrinterDevice>(name);
}
