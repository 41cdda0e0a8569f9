#pragma once

#include "document/Errors.h"

#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;

// Every refusal and failure of the printer layer.
class EAdvPrinter : public Exception
{
public:
    using Exception::Exception;
};

enum class PageOrientation { Portrait = 0, Landscape = 1 };

enum class DuplexMode { None, LongEdge, ShortEdge };

// What the user set for the current printer (copies, collation, orientation,
// duplex, and the file of the PDF printer). The printer object keeps one set
// per chosen printer; changing the printer starts from that printer's defaults.
struct PrinterSettings
{
    int copies = 1;
    bool collate = false;
    PageOrientation orientation = PageOrientation::Portrait;
    DuplexMode duplex = DuplexMode::None;
    QString outputFileName; // the PDF printer only
};

// Measurements of one sheet as the device prints it, in device pixels.
struct DeviceMetrics
{
    int dpiX = 0, dpiY = 0;
    int printableWidth = 0, printableHeight = 0; // the area that can be printed on
    int physicalOffsetX = 0, physicalOffsetY = 0; // unprintable left and top edge
    int physicalWidth = 0, physicalHeight = 0;    // the whole sheet
    int printableHeightMm = 0;                    // height of the printable area in millimetres
};

// One printer as the system offers it: a print queue, the PDF file, or a fake
// in tests. The printer object drives it through one job at a time.
class PrinterDevice
{
public:
    virtual ~PrinterDevice() = default;

    virtual QString Name() const = 0;
    // The PDF printer: its output is the file named in the settings.
    virtual bool IsFile() const { return false; }
    virtual PrinterSettings DefaultSettings() const { return {}; }
    virtual bool SupportsA4() const = 0;
    virtual bool CanChangeOrientation() const = 0;
    virtual bool SupportsCopies() const { return true; }
    virtual bool SupportsCollation() const { return true; }
    // A4 paper in the orientation of the settings.
    virtual DeviceMetrics Metrics(const PrinterSettings &settings) const = 0;

    // A job: StartJob, then pages, then FinishJob, which hands the whole job
    // over (or writes the file) and throws when that fails. AbortJob drops a
    // started job so that nothing of it is printed or written. Every failure
    // throws EAdvPrinter with a Polish message.
    virtual void StartJob(const QString &title, const PrinterSettings &settings) = 0;
    // The painter works in device pixels with (0, 0) at the top-left corner of
    // the printable area; it stays valid until EndPage.
    virtual QPainter &StartPage(const PrinterSettings &settings) = 0;
    virtual void EndPage() = 0;
    virtual void FinishJob() = 0;
    virtual void AbortJob() noexcept = 0;
};

// The printers installed on the machine.
class PrinterSystem
{
public:
    virtual ~PrinterSystem() = default;
    virtual std::vector<std::unique_ptr<PrinterDevice>> Devices() = 0;
    // The name of the default printer; empty when the system names none.
    virtual QString DefaultPrinterName() = 0;
    // A printer chosen by name that the list did not hold; nullptr when the
    // system does not know it either.
    virtual std::unique_ptr<PrinterDevice> DeviceNamed(const QString &name) = 0;
};

// The program's one printer: the list of printers, the chosen printer with
// its settings, and the print job with its pages. A job and a page are
// separate brackets: BeginDoc starts no page, every page is begun by
// BeginPage, which applies the current settings, so that the orientation may
// change from page to page within one job.
class TAdvPrinter
{
public:
    // Flags of CheckPrinting.
    struct PrintCheck {
        enum : int {
            Printing = 1,    // must be printing
            NotPrinting = 2, // must not be printing
            InPage = 4,      // must be inside a page
            NotInPage = 8,   // must not be inside a page
        };
    };

    explicit TAdvPrinter(std::unique_ptr<PrinterSystem> system);
    ~TAdvPrinter();
    TAdvPrinter(const TAdvPrinter &) = delete;
    TAdvPrinter &operator=(const TAdvPrinter &) = delete;

    // Tests the state in the order 2, 1, 8, 4 and throws EAdvPrinter for the
    // first that fails.
    void CheckPrinting(int flags) const;

    void BeginDoc();
    void BeginPage();
    void EndPage();
    // Hands the job over; throws when the printing system refuses it.
    void EndDoc();
    // Drops the running job: nothing of it is printed or written.
    void Abort() noexcept;

    // The page being printed: device pixels, (0, 0) at the printable area.
    QPainter &Canvas();

    // Printers.
    const QStringList &Printers();
    int PrinterIndex();             // chooses the default printer first when none is chosen
    void SetPrinterIndex(int index); // -1 chooses the default printer
    void SetToDefaultPrinter();
    // Chooses a printer by its name; a printer the list lacks is appended
    // when the system knows it, else throws "Indeks drukarki spoza zakresu".
    void SetPrinterByName(const QString &name);
    int FileDeviceIndex(); // the PDF printer's index, -1 when there is none
    PrinterDevice &Device();

    // Settings of the current printer.
    const PrinterSettings &Settings();
    PageOrientation Orientation();
    void SetOrientation(PageOrientation orientation);
    int NumCopies();
    void SetNumCopies(int copies);
    bool Collate();
    void SetCollate(bool collate);
    DuplexMode Duplex();
    void SetDuplex(DuplexMode duplex);
    bool IsDuplexVertical(); // long-edge duplex
    QString OutputFileName();
    void SetOutputFileName(const QString &fileName);

    bool CanChangeOrientation();
    bool CanCopy();
    bool CanCollate();
    DeviceMetrics Metrics();

    bool Printing() const { return m_printing; }
    bool InPage() const { return m_inPage; }
    bool Aborted() const { return m_aborted; }
    int PageNumber() const { return m_pageNumber; }

    // The name given to print jobs.
    QString Title;
    // The render mode chosen in the print dialog: compatible (true) or fast.
    bool CompatibleRendering = false;

private:
    void ensurePrinters();
    void select(int index);
    PrinterSettings &settings();

    std::unique_ptr<PrinterSystem> m_system;
    std::vector<std::unique_ptr<PrinterDevice>> m_devices;
    QStringList m_names;
    bool m_listed = false;
    int m_index = -1;
    PrinterSettings m_settings;
    QPainter *m_canvas = nullptr;
    bool m_printing = false;
    bool m_inPage = false;
    bool m_aborted = false;
    int m_pageNumber = 0;
};

// The sheet every page is laid out on, whatever printer prints it: A4 less
// the unprintable edge of a common office printer, 1/6 inch on every side.
// So the preview shows the pages that any printer prints, row for row; the
// PDF printer prints exactly this area.
QPageLayout LayoutSheet(PageOrientation orientation);

// The metrics of a device that paints that page layout at that resolution.
DeviceMetrics MetricsOfPageLayout(const QPageLayout &layout, int resolution);
// Its measurements at 600 pixels per inch.
DeviceMetrics LayoutSheetMetrics(PageOrientation orientation);
// Where a page laid out on the layout sheet is drawn on a device, in device
// pixels from the top-left corner of its printable area: at its own place
// and size on the sheet; shrunk (never stretched) and moved as little as
// needed where the printable area is narrower.
QRectF PageTargetOnDevice(const DeviceMetrics &device, PageOrientation orientation);

// The one printer of the program, created on first use with the printers of
// the machine (the print queues and the PDF file).
TAdvPrinter &Printer();
// Puts another printer object in its place (tests: a fake printing system);
// nullptr frees it, and the next Printer() creates the machine's again.
void InstallPrinter(std::unique_ptr<TAdvPrinter> printer);
void FreePrinter();

// The machine's printing system: the CUPS queues through Qt, and a PDF file.
std::unique_ptr<PrinterSystem> CreateSystemPrinters();
