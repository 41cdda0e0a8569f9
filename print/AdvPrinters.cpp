/*
 * Drives the chosen printer through a job as a small state machine: BeginDoc, then BeginPage and
 * EndPage pairs, then EndDoc or Abort. Each step is guarded by CheckPrinting against m_printing
 * and m_inPage. The device list is read from the PrinterSystem once and kept beside a parallel
 * list of names. The chosen index and its settings are picked lazily, so any call that reaches
 * Device() or settings() first selects the default printer. Free functions map the fixed A4 layout
 * sheet onto a device's printable area, and a lazily created global holds the program's one
 * printer.
 */
#include "print/AdvPrinters.h"

#include <QPainter>

#include <algorithm>

namespace {

const QString kNotSupported = QStringLiteral("Operacja nieobsługiwana na wybranej drukarce");
const QString kIndexOutOfRange = QStringLiteral("Indeks drukarki spoza zakresu");
const QString kNoDefaultPrinter = QStringLiteral("Nie wybrano domyślnej drukarki");

// Created by Printer() on first use, replaced by InstallPrinter and destroyed by FreePrinter;
// destroying it drops any open job through the destructor.
std::unique_ptr<TAdvPrinter> g_printer;

} // namespace

TAdvPrinter::TAdvPrinter(std::unique_ptr<PrinterSystem> system)
    : m_system(std::move(system))
{
}

TAdvPrinter::~TAdvPrinter()
{
    // A job still open when the program ends is dropped, never sent half done.
    Abort();
}

void TAdvPrinter::CheckPrinting(int flags) const
{
    // The flags are tested in a fixed order and the first failure throws; so EndPage with no job
    // (Printing plus InPage) reports that the printer is not printing rather than that no page is
    // open.
    if ((flags & PrintCheck::NotPrinting) && m_printing)
        throw EAdvPrinter(QStringLiteral("Właśnie drukuje"));
    if ((flags & PrintCheck::Printing) && !m_printing)
        throw EAdvPrinter(QStringLiteral("Drukarka obecnie nie drukuje"));
    if ((flags & PrintCheck::NotInPage) && m_inPage)
        throw EAdvPrinter(QStringLiteral("Właśnie drukuje stronę"));
    if ((flags & PrintCheck::InPage) && !m_inPage)
        throw EAdvPrinter(QStringLiteral("Drukarka obecnie drukuje dokument, ale nie rozpoczęła drukowania strony"));
}

void TAdvPrinter::BeginDoc()
{
    CheckPrinting(PrintCheck::NotPrinting | PrintCheck::NotInPage);
    PrinterDevice &device = Device();
    // The job is started before m_printing is set, so a StartJob that throws leaves the printer
    // idle.
    device.StartJob(Title, settings());
    m_printing = true;
    m_aborted = false;
    m_pageNumber = 1;
}

void TAdvPrinter::BeginPage()
{
    CheckPrinting(PrintCheck::Printing | PrintCheck::NotInPage);
    // Each page takes the current settings, so an orientation changed between pages applies from
    // this page on.
    m_canvas = &Device().StartPage(settings());
    m_inPage = true;
    ++m_pageNumber;
}

void TAdvPrinter::EndPage()
{
    CheckPrinting(PrintCheck::Printing | PrintCheck::InPage);
    // The state is cleared before the device ends the page, so an EndPage that throws still leaves
    // the printer outside a page; the painter is dropped because it is valid only until EndPage.
    m_inPage = false;
    m_canvas = nullptr;
    Device().EndPage();
}

void TAdvPrinter::EndDoc()
{
    CheckPrinting(PrintCheck::Printing | PrintCheck::NotInPage);
    // The state is reset before FinishJob, so a refused hand-over still leaves the printer idle
    // and ready for a new BeginDoc; an aborted job is not handed over.
    const bool aborted = m_aborted;
    m_printing = false;
    m_aborted = false;
    m_pageNumber = 0;
    if (!aborted)
        Device().FinishJob();
}

void TAdvPrinter::Abort() noexcept
{
    if (!m_printing)
        return;
    m_aborted = true;
    m_canvas = nullptr;
    // The index is checked directly instead of going through Device(), which may throw or select
    // the default printer.
    if (m_index >= 0 && m_index < static_cast<int>(m_devices.size()))
        m_devices[m_index]->AbortJob();
    m_printing = false;
    m_inPage = false;
    m_aborted = false;
    m_pageNumber = 0;
}

QPainter &TAdvPrinter::Canvas()
{
    CheckPrinting(PrintCheck::Printing | PrintCheck::InPage);
    // The InPage check guarantees that BeginPage has set m_canvas.
    return *m_canvas;
}

void TAdvPrinter::ensurePrinters()
{
    // The list is read once. If Devices() throws, m_listed stays false and the next call tries
    // again; m_names is rebuilt so it stays parallel to m_devices.
    if (m_listed)
        return;
    m_devices = m_system->Devices();
    m_names.clear();
    for (const auto &device : m_devices)
        m_names << device->Name();
    m_listed = true;
}

const QStringList &TAdvPrinter::Printers()
{
    ensurePrinters();
    return m_names;
}

void TAdvPrinter::select(int index)
{
    m_index = index;
    // The index is not bounds-checked here; callers pass one that is already checked or found in
    // the list. Selecting resets the settings to the device's defaults, dropping earlier changes.
    m_settings = m_devices[index]->DefaultSettings();
}

int TAdvPrinter::PrinterIndex()
{
    // -1 means no printer has been chosen yet; choosing the default here throws when neither a
    // default nor a PDF printer exists.
    if (m_index == -1)
        SetToDefaultPrinter();
    return m_index;
}

void TAdvPrinter::SetPrinterIndex(int index)
{
    CheckPrinting(PrintCheck::NotPrinting | PrintCheck::NotInPage);
    ensurePrinters();
    if (index == -1) {
        SetToDefaultPrinter();
        return;
    }
    if (index < 0 || index >= static_cast<int>(m_devices.size()))
        throw EAdvPrinter(kIndexOutOfRange);
    // Choosing the current index again keeps its settings; only a different printer resets them,
    // whereas -1 always reselects the default and resets.
    if (index != m_index)
        select(index);
}

void TAdvPrinter::SetToDefaultPrinter()
{
    CheckPrinting(PrintCheck::NotPrinting | PrintCheck::NotInPage);
    ensurePrinters();
    const QString name = m_system->DefaultPrinterName();
    int found = -1;
    for (int i = 0; i < m_names.size() && found < 0; ++i) {
        // The name match ignores case; when the system names no default, the first PDF printer
        // found counts as the default.
        if (name.isEmpty() ? m_devices[i]->IsFile() : m_names[i].compare(name, Qt::CaseInsensitive) == 0)
            found = i;
    }
    // Without a default queue the PDF printer serves, so that a machine
    // without printers can still print to a file.
    if (found < 0)
        found = FileDeviceIndex();
    if (found < 0)
        throw EAdvPrinter(kNoDefaultPrinter);
    select(found);
}

void TAdvPrinter::SetPrinterByName(const QString &name)
{
    CheckPrinting(PrintCheck::NotPrinting | PrintCheck::NotInPage);
    ensurePrinters();
    // The listed names are searched first, with case-sensitive matching; SetPrinterIndex then
    // keeps the settings when this printer is already chosen.
    const int i = m_names.indexOf(name);
    if (i >= 0) {
        SetPrinterIndex(i);
        return;
    }
    std::unique_ptr<PrinterDevice> device = m_system->DeviceNamed(name);
    if (!device)
        throw EAdvPrinter(kIndexOutOfRange);
    // A device the system finds by name is appended to both lists, keeping names and devices at
    // the same indices.
    m_names << device->Name();
    m_devices.push_back(std::move(device));
    select(static_cast<int>(m_devices.size()) - 1);
}

int TAdvPrinter::FileDeviceIndex()
{
    ensurePrinters();
    for (int i = 0; i < static_cast<int>(m_devices.size()); ++i) {
        if (m_devices[i]->IsFile())
            return i;
    }
    return -1;
}

PrinterDevice &TAdvPrinter::Device()
{
    ensurePrinters();
    // An empty list throws the same error that choosing a default would.
    if (m_devices.empty())
        throw EAdvPrinter(kNoDefaultPrinter);
    return *m_devices[PrinterIndex()];
}

PrinterSettings &TAdvPrinter::settings()
{
    Device(); // chooses the default printer with its settings first
    return m_settings;
}

const PrinterSettings &TAdvPrinter::Settings()
{
    return settings();
}

PageOrientation TAdvPrinter::Orientation()
{
    return settings().orientation;
}

void TAdvPrinter::SetOrientation(PageOrientation orientation)
{
    // Setting the current value is accepted even inside a page; only a real change is checked.
    if (settings().orientation == orientation)
        return;
    // During a job the change takes effect at the next page.
    CheckPrinting(PrintCheck::NotInPage);
    // Portrait is always accepted; only Landscape needs the device's support.
    if (orientation == PageOrientation::Landscape && !Device().CanChangeOrientation())
        throw EAdvPrinter(kNotSupported);
    m_settings.orientation = orientation;
}

int TAdvPrinter::NumCopies()
{
    return settings().copies;
}

void TAdvPrinter::SetNumCopies(int copies)
{
    CheckPrinting(PrintCheck::NotPrinting | PrintCheck::NotInPage);
    // A device without copies accepts only 1; on other devices a count of 0 or less is stored as
    // 1.
    if (!Device().SupportsCopies() && copies != 1)
        throw EAdvPrinter(kNotSupported);
    settings().copies = qMax(1, copies);
}

bool TAdvPrinter::Collate()
{
    return settings().collate;
}

void TAdvPrinter::SetCollate(bool collate)
{
    CheckPrinting(PrintCheck::NotPrinting | PrintCheck::NotInPage);
    settings().collate = collate;
}

DuplexMode TAdvPrinter::Duplex()
{
    return settings().duplex;
}

void TAdvPrinter::SetDuplex(DuplexMode duplex)
{
    CheckPrinting(PrintCheck::NotPrinting | PrintCheck::NotInPage);
    settings().duplex = duplex;
}

bool TAdvPrinter::IsDuplexVertical()
{
    return settings().duplex == DuplexMode::LongEdge;
}

QString TAdvPrinter::OutputFileName()
{
    return settings().outputFileName;
}

void TAdvPrinter::SetOutputFileName(const QString &fileName)
{
    CheckPrinting(PrintCheck::NotPrinting | PrintCheck::NotInPage);
    settings().outputFileName = fileName;
}

bool TAdvPrinter::CanChangeOrientation()
{
    return Device().CanChangeOrientation();
}

bool TAdvPrinter::CanCopy()
{
    return Device().SupportsCopies();
}

bool TAdvPrinter::CanCollate()
{
    return Device().SupportsCollation();
}

DeviceMetrics TAdvPrinter::Metrics()
{
    return Device().Metrics(settings());
}

QPageLayout LayoutSheet(PageOrientation orientation)
{
    constexpr qreal kEdgePt = 12.0; // 1/6 inch
    return QPageLayout(QPageSize(QPageSize::A4),
                       orientation == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(kEdgePt, kEdgePt, kEdgePt, kEdgePt), QPageLayout::Point);
}

DeviceMetrics MetricsOfPageLayout(const QPageLayout &layout, int resolution)
{
    DeviceMetrics m;
    m.dpiX = m.dpiY = resolution;
    // The paint rectangle lies inside the full rectangle, whose top-left is (0, 0), so its left
    // and top are the margins: 12 pt at 600 dpi gives 12 / 72 * 600 = 100 pixels.
    const QRect paint = layout.paintRectPixels(resolution);
    const QRect full = layout.fullRectPixels(resolution);
    m.printableWidth = paint.width();
    m.printableHeight = paint.height();
    m.physicalOffsetX = paint.left();
    m.physicalOffsetY = paint.top();
    m.physicalWidth = full.width();
    m.physicalHeight = full.height();
    m.printableHeightMm = qRound(layout.paintRect(QPageLayout::Millimeter).height());
    return m;
}

DeviceMetrics LayoutSheetMetrics(PageOrientation orientation)
{
    // Asked for every page set up and printed.
    constexpr int kResolution = 600;
    // These are function-local statics: each orientation's metrics are computed once, on the first
    // call, and then reused.
    static const DeviceMetrics portrait = MetricsOfPageLayout(LayoutSheet(PageOrientation::Portrait), kResolution);
    static const DeviceMetrics landscape = MetricsOfPageLayout(LayoutSheet(PageOrientation::Landscape), kResolution);
    return orientation == PageOrientation::Landscape ? landscape : portrait;
}

QRectF PageTargetOnDevice(const DeviceMetrics &device, PageOrientation orientation)
{
    // A device that reports no resolution gets an empty target.
    if (device.dpiX <= 0 || device.dpiY <= 0)
        return QRectF();
    const DeviceMetrics sheet = LayoutSheetMetrics(orientation);
    // Both areas in the device's pixels from the sheet's top-left corner.
    const double toX = double(device.dpiX) / sheet.dpiX;
    const double toY = double(device.dpiY) / sheet.dpiY;
    const QRectF page(sheet.physicalOffsetX * toX, sheet.physicalOffsetY * toY, sheet.printableWidth * toX,
                      sheet.printableHeight * toY);
    const QRectF printable(device.physicalOffsetX, device.physicalOffsetY, device.printableWidth,
                           device.printableHeight);
    // A hundredth of an inch over is only the rounding of the sheet's size
    // (A4 is not a whole number of points): the page's own white margin
    // takes it, and the page keeps its size.
    const bool roundingOnly = page.width() - printable.width() <= device.dpiX / 100.0
                              && page.height() - printable.height() <= device.dpiY / 100.0;
    // At 300 dpi the rounding allowance is 3 pixels: a page 2 pixels wider than the printable area
    // keeps scale 1, while one 10% wider shrinks by about 0.91 on both axes, the smaller of the
    // two ratios winning.
    const double scale =
        roundingOnly ? 1.0 : std::min({1.0, printable.width() / page.width(), printable.height() / page.height()});
    const double width = page.width() * scale, height = page.height() * scale;
    // As near to the page's own place as the printable area allows.
    const auto place = [](double centre, double size, double start, double room) {
        // The target is centred on the page's own centre, then clamped into the room. For example,
        // centre 100, size 50 and room 0 to 120 give 75, which is clamped to 70 so the target ends
        // at 120. A target that fills or exceeds the room is centred in it instead.
        const double at = centre - size / 2;
        if (size >= room)
            return start + (room - size) / 2;
        return std::clamp(at, start, start + room - size);
    };
    const QRectF target(place(page.center().x(), width, printable.left(), printable.width()),
                        place(page.center().y(), height, printable.top(), printable.height()), width, height);
    // The rectangle was built from the sheet's corner; shifting it by the printable area's offset
    // puts (0, 0) at the printable area's corner, as the device's painter expects.
    return target.translated(-printable.topLeft());
}

TAdvPrinter &Printer()
{
    // After FreePrinter or InstallPrinter(nullptr), the next call builds a new printer over the
    // machine's printing system.
    if (!g_printer)
        g_printer = std::make_unique<TAdvPrinter>(CreateSystemPrinters());
    return *g_printer;
}

void InstallPrinter(std::unique_ptr<TAdvPrinter> printer)
{
    g_printer = std::move(printer);
}

void FreePrinter()
{
    g_printer.reset();
}
