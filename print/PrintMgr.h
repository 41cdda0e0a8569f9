#pragma once

#include "print/AdvPrinters.h"

#include "document/Xml.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMargins>
#include <QPicture>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PrintHost;
class QPainter;
class QWidget;
class TPrintFormBase;
namespace xml {
class Document;
}

// Layout runs at a fixed 96 pixels per inch on the layout sheet, whatever the
// printer (LayoutSheet); the pages are placed on the printer's sheet
// (PageTargetOnDevice), or scaled to the preview's zoom, when drawn.
constexpr int kPageDpi = 96;

// One page of a printout, recorded as a picture in page pixels. The page is
// open for drawing until FinalizePage; after that it is read-only.
class TPage
{
public:
    TPage(int width, int height, const QString &title, PageOrientation orientation);
    ~TPage();
    TPage(const TPage &) = delete;
    TPage &operator=(const TPage &) = delete;

    // The recording painter; throws once the page is finalized.
    QPainter &GetCanvas();
    void FinalizePage();
    bool Finalized() const { return m_finalized; }

    // The page's frame: (page width + 1) x (page height + 1) page pixels.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    QString Title;
    PageOrientation Orientation;

    // Draws the finished page stretched into target (in the painter's
    // coordinates): the one routine for the preview and the printer. A
    // target without area draws nothing.
    void Draw(QPainter &painter, const QRectF &target) const;
    const QPicture &Picture() const { return m_picture; }

private:
    int m_width;
    int m_height;
    bool m_finalized = false;
    QPicture m_picture;
    std::unique_ptr<QPainter> m_canvas;
};

// Widgets that paint themselves for printing in their own way (the typed
// grid, with the render mode chosen in the print dialog; the print label). A
// unit's child that one of these handles is painted by it, translated to its
// place; everything else through Qt's own widget rendering.
struct PrintPainter
{
    std::function<bool(const QWidget *widget)> handles;
    std::function<void(QWidget *widget, QPainter &painter, bool compatibleRendering)> paint;
};
void RegisterPrintPainter(const PrintPainter &painter);
// Back to the built-in painters (the typed grid's and the print label's).
void ClearPrintPainters();

// Paints a widget with its visible children into painter, its top-left corner
// at (x, y).
void PaintTo(QPainter &painter, QWidget *widget, int x, int y, bool compatibleRendering);

// Turns an ordered list of print units (top-aligned panels of print forms)
// into A4 pages, and prints or previews them. The forms fill the units one at
// a time; a unit may ask to be filled again to continue on the next page.
class TPrintManager
{
public:
    // document: the application XML whose values the forms print (may be
    // nullptr in tests); printer: the printer whose pages are laid out,
    // the program's one printer when nullptr.
    // Without a printer the program's one printer prints; without a host no
    // progress is shown.
    explicit TPrintManager(const xml::Document *document, TAdvPrinter *printer = nullptr, PrintHost *host = nullptr);
    ~TPrintManager();
    TPrintManager(const TPrintManager &) = delete;
    TPrintManager &operator=(const TPrintManager &) = delete;

    // Units, in print order. Each unit's parent widget is its print form.
    void AddPrintUnit(QWidget *unit);
    QWidget *GetPrintUnit(int index) const { return m_units.at(index); }
    int PrintUnitCount() const { return static_cast<int>(m_units.size()); }

    // The page frame: filled and painted on every page.
    void SetHeader(QWidget *unit);
    void SetFooter(QWidget *unit);
    QWidget *Header() const { return m_header; }
    QWidget *Footer() const { return m_footer; }

    // Layout and decoration; done once (later calls return at once).
    void PreparePages();
    bool Prepared() const { return m_prepared; }
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    TPage *GetPage(int index) const { return m_pages.at(index).get(); }

    // Prints pages FromPage to ToPage (0-based; a negative ToPage means the
    // last page), with a watermark unless final. Throws on every failure of
    // the printing system; then nothing of the job is printed.
    void Print(bool final, int fromPage = 0, int toPage = -1);

    // Used by the print forms while they fill their units.
    void SetupPage(PageOrientation orientation);
    void NewPage(PageOrientation orientation);
    void FinishPage();
    void PreparePrintUnit(QWidget *unit);
    void SetPageTitle(const QString &title) { m_pageTitle = title; }

    // Read by the print forms.
    const xml::Document *Document() const { return m_document; }
    // The document's element of this id (the first in document order), null
    // when there is none. The forms of a printout look thousands of ids up:
    // the ids are indexed at the first look-up, and the index is dropped
    // when the pages are prepared, as the document may change afterwards.
    xml::Node FindField(const QString &id) const;
    TAdvPrinter &Printer() const { return *m_printer; }
    int PageNo() const { return m_pageNo; }
    QString PageTitle() const { return m_pageTitle; }
    int RemainingHeight() const { return m_remainingHeight; }
    QString ProjectModeName() const { return m_projectModeName; }
    QString IdSuffix() const { return m_idSuffix; }
    bool HasJobTargets() const { return m_hasJobTargets; }

    // Metrics of the current page, in page pixels.
    int PageWidth() const { return m_pageWidth; }
    int PageHeight() const { return m_pageHeight; }
    int ContentWidth() const { return m_contentWidth; }
    int ContentHeight() const { return m_contentHeight; }
    int HeaderHeight() const { return m_headerHeight; }
    int FooterHeight() const { return m_footerHeight; }
    int BindingMargin() const { return m_bindingMargin; }
    int PhysicalOffsetX() const { return m_physicalOffsetX; }
    int HoleDistance() const { return m_holeDistance; }
    int CurrentX() const { return m_currentX; }
    int CurrentY() const { return m_currentY; }
    QMargins Margins() const { return m_margins; }
    TPage *CurrentPage() const { return m_currentPage.get(); }

    // The print forms belong to the manager; a form registers itself when it
    // is created and is freed with the manager.
    void AdoptForm(TPrintFormBase *form);
    void ReleaseForm(TPrintFormBase *form);

    // The vertical space a filled unit takes: 0 for a hidden unit, otherwise
    // the height its layout needs at the unit's width, within the unit's own
    // height limits (a fixed height set by its form wins).
    static int MeasureUnit(QWidget *unit);

private:
    TPrintFormBase *formOf(QWidget *unit) const;
    int fillFrameUnit(QWidget *unit);
    void layoutUnits();
    void decoratePages();
    void processMessages();
    int bindingX(int pageNo);

    // What the printer answered for a page of each orientation.
    struct PrinterPage
    {
        bool duplexVertical = false;
    };
    std::optional<PrinterPage> m_printerPages[2];

    const xml::Document *m_document;
    mutable std::optional<QHash<QString, xml::Node>> m_fields;
    TAdvPrinter *m_printer;
    PrintHost *m_host;
    QElapsedTimer m_sinceMessages; // since pending events were last handled
    std::vector<std::unique_ptr<TPage>> m_pages;
    std::vector<QWidget *> m_units;
    std::vector<TPrintFormBase *> m_forms;
    bool m_prepared = false;

    int m_pageWidth = -1, m_pageHeight = -1;
    int m_headerHeight = -1, m_footerHeight = -1;
    int m_currentY = -1;
    int m_contentWidth = 0, m_contentHeight = 0, m_remainingHeight = 0, m_bindingMargin = 0, m_currentX = 0;
    QMargins m_margins;
    int m_physicalOffsetX = 0;
    int m_holeDistance = 0;
    bool m_duplexVertical = false;
    int m_pageNo = 0;
    QString m_pageTitle;
    QWidget *m_header = nullptr;
    QWidget *m_footer = nullptr;
    QString m_projectModeName;
    QString m_idSuffix;
    bool m_hasJobTargets = false;
    std::unique_ptr<TPage> m_currentPage;
};
