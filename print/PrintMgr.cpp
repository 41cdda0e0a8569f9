#include "print/PrintMgr.h"

#include "grid/StringGridEx.h"

#include "print/CommaText.h"
#include "document/Configuration.h"
#include "print/PrintFormBase.h"
#include "print/PrintHost.h"
#include "print/PrintLabel.h"
#include "document/XmlFields.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QFrame>
#include <QtMath>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

const QString kNoData = QStringLiteral("Brak danych do wydruku.");
const QString kNoPages = QStringLiteral("Brak stron do wydruku.");
const QString kNoA4 = QStringLiteral("Ta drukarka nie wspiera papieru A4!");
const QString kNoLandscape = QStringLiteral("Ta drukarka nie wspiera zmiany orientacj papieru na \"Landscape\"!");
const QString kUnitTooTall = QStringLiteral(
    "Wysokość jednostki drukowania jest większa niż dostępna wysokiość strony! Opracja została przerwana.");

// A unit that asks to be filled again without ever taking space would be
// filled for ever; past this many fills in a row it counts as never fitting.
constexpr int kMaxFillsWithoutSpace = 10000;

const QColor kBindingColor(0xCC, 0xCC, 0xCC);
const QColor kWatermarkColor(0xAA, 0xAA, 0xAA);

// The typed grid paints itself for printing, in the render mode chosen in
// the print dialog; it frames its cells just outside them.
PrintPainter typedGridPainter()
{
    return {[](const QWidget *w) { return qobject_cast<const TStringGridEx *>(w) != nullptr; },
            [](QWidget *w, QPainter &painter, bool compatible) {
                const int overhang = 2;
                painter.setClipRect(QRect(-overhang, -overhang, w->width() + 1 + 2 * overhang,
                                          w->height() + 1 + 2 * overhang),
                                    Qt::IntersectClip);
                static_cast<TStringGridEx *>(w)->PrintTo(painter, compatible ? GridRenderMode::Compatible
                                                                              : GridRenderMode::Fast);
            }};
}

// The print forms' labels paint straight onto the page: a page holds
// hundreds of them. Unclipped: a clip for each would grow the recorded page
// by as much again, and what reaches past a label's edge (a line's end, a
// glyph's tail) lies on its neighbour's edge.
PrintPainter printLabelPainter()
{
    return {[](const QWidget *w) { return qobject_cast<const TPrintLabel *>(w) != nullptr; },
            [](QWidget *w, QPainter &painter, bool) { static_cast<TPrintLabel *>(w)->PaintInto(painter); }};
}

std::vector<PrintPainter> builtInPrintPainters()
{
    return {typedGridPainter(), printLabelPainter()};
}

std::vector<PrintPainter> &printPainters()
{
    static std::vector<PrintPainter> painters = builtInPrintPainters();
    return painters;
}

const PrintPainter *painterFor(const QWidget *widget)
{
    for (const PrintPainter &p : printPainters()) {
        if (p.handles && p.handles(widget))
            return &p;
    }
    return nullptr;
}

bool containsSpecialChild(const QWidget *widget)
{
    if (printPainters().empty())
        return false;
    const QList<QWidget *> children = widget->findChildren<QWidget *>();
    return std::any_of(children.begin(), children.end(), [](const QWidget *w) { return painterFor(w) != nullptr; });
}

// A panel that only holds others: a plain widget, or a frame without a frame
// line, that fills no background and has no style sheet paints nothing of
// its own. Qt's rendering would still lay out the whole print form again
// for each such panel before finding nothing to paint.
bool paintsNothingOfItsOwn(const QWidget *widget)
{
    const QMetaObject *type = widget->metaObject();
    if (type == &QFrame::staticMetaObject) {
        if (static_cast<const QFrame *>(widget)->frameShape() != QFrame::NoFrame)
            return false;
    } else if (type != &QWidget::staticMetaObject) {
        return false;
    }
    return !widget->autoFillBackground() && !widget->testAttribute(Qt::WA_StyledBackground) &&
           !widget->graphicsEffect() && widget->styleSheet().isEmpty() && qApp->styleSheet().isEmpty();
}

// Windows' MulDiv: a * b / c rounded to the nearest integer.
int mulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    return static_cast<int>(std::llround(static_cast<double>(a) * b / c));
}

// Marks every layout of the widget tree as changed, deepest first, so that
// texts and visibility set by the form are measured anew. The root itself is
// left alone: its form's layout need not know (it no longer places the unit,
// and waking it for every unit would cost time in proportion to all units).
void invalidateLayouts(QWidget *widget, bool root = true)
{
    for (QObject *child : widget->children()) {
        if (child->isWidgetType() && !static_cast<QWidget *>(child)->isWindow())
            invalidateLayouts(static_cast<QWidget *>(child), false);
    }
    if (QLayout *layout = widget->layout())
        layout->invalidate();
    if (!root)
        widget->updateGeometry();
}

// The unit leaves its form's layout: from now on the manager alone gives it
// its width, and its height follows its content.
void detachFromFormLayout(QWidget *unit)
{
    if (QWidget *parent = unit->parentWidget()) {
        if (QLayout *layout = parent->layout(); layout && layout->indexOf(unit) >= 0)
            layout->removeWidget(unit);
    }
}

// What a unit shows, to tell whether a unit filled again changed at all.
QString unitFingerprint(QWidget *unit, int height)
{
    QString text = QString::number(height);
    for (QWidget *w : unit->findChildren<QWidget *>()) {
        text += w->isHidden() ? QLatin1Char('-') : QLatin1Char('+');
        if (const auto *label = qobject_cast<QLabel *>(w))
            text += label->text();
        text += QChar(0x1f);
    }
    return text;
}

// "WYDRUK PRÓBNY" across the middle of the page, in two layers. Its outlines
// are drawn over the content as grey strokes without fill, so that no table
// or picture hides them and nothing on the page needs transparency (which
// makes some drivers rasterise the whole page). Its words are also written as
// real text in white under the content, where they hide nothing: invisible,
// but found by a search in the PDF.
class Watermark
{
public:
    Watermark(const QPaintDevice *device, const QRectF &area)
        : m_font(QStringLiteral("Liberation Serif"))
    {
        const int cellHeight = static_cast<int>(area.width()) / 4;
        m_font.setPixelSize(100);
        const QFontMetricsF reference(m_font, device);
        m_font.setPixelSize(qMax(1, qRound(100.0 * cellHeight / (reference.ascent() + reference.descent()))));
        const QFontMetricsF fm(m_font, device);

        const int textWidth = qCeil(qMax(fm.horizontalAdvance(kFirst), fm.horizontalAdvance(kSecond)));
        const int textHeight = qCeil(fm.height() + fm.lineSpacing());
        const int width = static_cast<int>(area.width());
        const int height = static_cast<int>(area.height());
        const qreal x = area.left() + (width - textWidth) / 2;
        m_first = QPointF(x, area.top() + (height - textHeight) / 2 + fm.ascent());
        m_second = QPointF(x, area.top() + height / 2 + fm.ascent());
        m_outline.addText(m_first, m_font, kFirst);
        m_outline.addText(m_second, m_font, kSecond);
    }

    void DrawWordsUnder(QPainter &painter) const
    {
        painter.save();
        painter.setFont(m_font);
        painter.setPen(Qt::white);
        painter.drawText(m_first, kFirst);
        painter.drawText(m_second, kSecond);
        painter.restore();
    }

    void DrawOutlineOver(QPainter &painter) const
    {
        painter.save();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(kWatermarkColor, 5, Qt::SolidLine));
        painter.drawPath(m_outline);
        painter.restore();
    }

private:
    static inline const QString kFirst = QStringLiteral("WYDRUK");
    static inline const QString kSecond = QStringLiteral("PRÓBNY");
    QFont m_font;
    QPointF m_first;
    QPointF m_second;
    QPainterPath m_outline;
};

// Draws a finished page onto the printer's page, under the watermark when
// one is given.
void printPage(QPainter &canvas, const TPage &page, const DeviceMetrics &m, const Watermark *watermark)
{
    const QRectF target = PageTargetOnDevice(m, page.Orientation);
    canvas.save();
    if (watermark)
        watermark->DrawWordsUnder(canvas);
    page.Draw(canvas, target);
    if (watermark)
        watermark->DrawOutlineOver(canvas);
    canvas.restore();
}

} // namespace

// ---------------------------------------------------------------- TPage

TPage::TPage(int width, int height, const QString &title, PageOrientation orientation)
    : Title(title), Orientation(orientation), m_width(width + 1), m_height(height + 1)
{
    m_picture.setBoundingRect(QRect(0, 0, m_width, m_height));
    m_canvas = std::make_unique<QPainter>(&m_picture);
}

TPage::~TPage() = default;

QPainter &TPage::GetCanvas()
{
    if (m_finalized || !m_canvas)
        throw Exception(QStringLiteral("TPage.GetCanvas() >> Page already finalized!"));
    return *m_canvas;
}

void TPage::FinalizePage()
{
    if (m_canvas)
        m_canvas->end();
    m_canvas.reset();
    // The recording may have grown the frame (an outline one pixel outside);
    // the page keeps its own.
    m_picture.setBoundingRect(QRect(0, 0, m_width, m_height));
    m_finalized = true;
}

void TPage::Draw(QPainter &painter, const QRectF &target) const
{
    // A view port without area shows nothing (and a zero scale would make
    // the painter's transformation singular).
    if (!(target.width() > 0 && target.height() > 0))
        return;
    // Playing a picture back scales it once more by the target's resolution
    // over the picture's: take that out, so that the page fills target.
    const QPaintDevice *device = painter.device();
    const qreal compensateX = device ? qreal(m_picture.logicalDpiX()) / device->logicalDpiX() : 1.0;
    const qreal compensateY = device ? qreal(m_picture.logicalDpiY()) / device->logicalDpiY() : 1.0;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / m_width * compensateX, target.height() / m_height * compensateY);
    painter.drawPicture(0, 0, m_picture);
    painter.restore();
}

// ---------------------------------------------------------------- painting units

void RegisterPrintPainter(const PrintPainter &painter)
{
    printPainters().push_back(painter);
}

void ClearPrintPainters()
{
    printPainters() = builtInPrintPainters();
}

namespace {

// The visible children of widget, each at its place; widget's top-left
// corner is at (x, y). A page holds hundreds of labels side by side: a run
// of them shares one saved state of the painter, as each sets the pen and
// font it draws with, so the recorded page keeps no state changes that draw
// nothing. Each is still moved to its place by a translation of its own:
// drawn at their places without one, a page replayed by Qt's raster engine
// at 100 % lost the frames of labels drawn after labels with cut texts.
void paintChildren(QPainter &painter, QWidget *widget, int x, int y, bool compatibleRendering)
{
    bool inLabels = false;
    for (QObject *child : widget->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->isWindow() || w->isHidden())
            continue;
        if (const auto *label = qobject_cast<const TPrintLabel *>(w)) {
            if (!inLabels)
                painter.save();
            inLabels = true;
            const QPoint place(x + w->x(), y + w->y());
            painter.translate(place);
            label->PaintInto(painter);
            painter.translate(-place);
            continue;
        }
        if (inLabels)
            painter.restore();
        inLabels = false;
        PaintTo(painter, w, x + w->x(), y + w->y(), compatibleRendering);
    }
    if (inLabels)
        painter.restore();
}

} // namespace

void PaintTo(QPainter &painter, QWidget *widget, int x, int y, bool compatibleRendering)
{
    painter.save();
    if (const PrintPainter *special = painterFor(widget)) {
        painter.translate(x, y);
        special->paint(widget, painter, compatibleRendering);
    } else if (!containsSpecialChild(widget)) {
        widget->render(&painter, QPoint(x, y), QRegion(), QWidget::DrawChildren);
    } else {
        if (paintsNothingOfItsOwn(widget)) {
            // What Qt's rendering would do first: its children take their
            // places in its layout.
            widget->ensurePolished();
            if (QLayout *layout = widget->layout())
                layout->activate();
        } else {
            widget->render(&painter, QPoint(x, y), QRegion(), {});
        }
        paintChildren(painter, widget, x, y, compatibleRendering);
    }
    painter.restore();
}

// ---------------------------------------------------------------- TPrintManager

TPrintManager::TPrintManager(const xml::Document *document, TAdvPrinter *printer, PrintHost *host)
    : m_document(document), m_printer(printer ? printer : &::Printer()), m_host(host ? host : &quietPrintHost())
{
    if (m_document) {
        const xml::Node node = GetNodeById(*m_document, QStringLiteral("RodzajProjektu"));
        if (!node.isNull())
            m_projectModeName = GetNodeValue(node);
    }
    const int modes = ConfigItem(QStringLiteral("NumberOfProjectModes")).AsInteger();
    for (int i = 1; i <= modes; ++i) {
        if (ConfigItem(QStringLiteral("ProjectMode%1_name").arg(i)).Value == m_projectModeName)
            m_idSuffix = ConfigItem(QStringLiteral("ProjectMode%1_IdSuffix").arg(i)).Value;
    }
    // Job targets are printed when any target is offered for this project type.
    const int targets = ConfigItem(QStringLiteral("NumberOfJobTargets")).AsInteger();
    for (int i = 1; i <= targets && !m_hasJobTargets; ++i) {
        const QStringList modesOfTarget =
            SplitCommaText(ConfigItem(QStringLiteral("JobTarget%1_ProjectModes").arg(i)).Value);
        m_hasJobTargets = !m_projectModeName.isEmpty() && modesOfTarget.contains(m_projectModeName);
    }
}

xml::Node TPrintManager::FindField(const QString &id) const
{
    if (!m_document)
        return xml::Node();
    if (!m_fields) {
        m_fields.emplace();
        // Pre-order, so that the first of two elements with one id wins.
        const xml::Node root = m_document->documentElement();
        for (xml::Node node = root; node;) {
            const QString nodeId = node.attribute(QStringLiteral("id"));
            if (!nodeId.isEmpty() && !m_fields->contains(nodeId))
                m_fields->insert(nodeId, node);
            xml::Node next = node.firstChildElement();
            while (!next && node && node != root) {
                next = node.nextSiblingElement();
                if (!next)
                    node = node.parent();
            }
            node = next;
        }
    }
    return m_fields->value(id);
}

TPrintManager::~TPrintManager()
{
    m_currentPage.reset();
    m_pages.clear();
    // The forms own the units.
    std::vector<TPrintFormBase *> forms;
    forms.swap(m_forms);
    for (TPrintFormBase *form : forms) {
        form->m_manager = nullptr;
        delete form;
    }
}

void TPrintManager::AdoptForm(TPrintFormBase *form)
{
    m_forms.push_back(form);
}

void TPrintManager::ReleaseForm(TPrintFormBase *form)
{
    m_forms.erase(std::remove(m_forms.begin(), m_forms.end(), form), m_forms.end());
}

void TPrintManager::AddPrintUnit(QWidget *unit)
{
    detachFromFormLayout(unit);
    m_units.push_back(unit);
}

void TPrintManager::SetHeader(QWidget *unit)
{
    if (unit)
        detachFromFormLayout(unit);
    m_header = unit;
}

void TPrintManager::SetFooter(QWidget *unit)
{
    if (unit)
        detachFromFormLayout(unit);
    m_footer = unit;
}

TPrintFormBase *TPrintManager::formOf(QWidget *unit) const
{
    auto *form = qobject_cast<TPrintFormBase *>(unit->parentWidget());
    if (!form)
        throw Exception(QStringLiteral("TPrintManager.PreparePages() >> print unit \"%1\" has no print form!")
                            .arg(unit->objectName()));
    return form;
}

int TPrintManager::MeasureUnit(QWidget *unit)
{
    if (unit->isHidden())
        return 0;
    invalidateLayouts(unit);
    int height = unit->height();
    if (QLayout *layout = unit->layout()) {
        const int width = unit->width();
        height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
        height = qBound(unit->minimumHeight(), height, unit->maximumHeight());
        unit->resize(width, height);
        layout->activate();
    }
    return height;
}

void TPrintManager::PreparePrintUnit(QWidget *unit)
{
    detachFromFormLayout(unit);
    const int width = qMax(0, m_contentWidth);
    if (unit->minimumWidth() != width || unit->maximumWidth() != width || unit->width() != width)
        unit->setFixedWidth(width);
}

int TPrintManager::fillFrameUnit(QWidget *unit)
{
    if (!unit)
        return 0;
    PreparePrintUnit(unit);
    bool again = false;
    formOf(unit)->FillPrintUnit(unit, again);
    return MeasureUnit(unit);
}

void TPrintManager::SetupPage(PageOrientation orientation)
{
    TAdvPrinter &printer = *m_printer;
    // The printer is asked once per orientation in a printout: a print
    // queue answers slowly, and its answers do not change while the window
    // is locked for the printout.
    std::optional<PrinterPage> &asked = m_printerPages[orientation == PageOrientation::Landscape ? 1 : 0];
    if (!asked) {
        if (!printer.Device().SupportsA4())
            throw Exception(kNoA4);
        if (orientation == PageOrientation::Landscape && !printer.CanChangeOrientation())
            throw Exception(kNoLandscape);
        printer.SetOrientation(orientation);
        asked = PrinterPage{printer.IsDuplexVertical()};
    }
    printer.SetOrientation(orientation);
    m_duplexVertical = asked->duplexVertical;

    // The same sheet whatever the printer, so that the preview and every
    // printout break their pages at the same rows.
    const DeviceMetrics m = LayoutSheetMetrics(orientation);
    m_pageWidth = static_cast<int>(std::floor(double(m.printableWidth) * kPageDpi / m.dpiX));
    m_pageHeight = static_cast<int>(std::floor(double(m.printableHeight) * kPageDpi / m.dpiY));
    m_physicalOffsetX = mulDiv(m.physicalOffsetX, kPageDpi, m.dpiX);
    m_holeDistance = mulDiv(mulDiv(m.physicalHeight, 80, m.printableHeightMm), kPageDpi, m.dpiX);
    m_bindingMargin = 55 - m_physicalOffsetX;
    m_margins = QMargins(10, 10, 10, 10);
    m_contentWidth = m_pageWidth - m_bindingMargin - m_margins.left() - m_margins.right();
    m_contentHeight = m_pageHeight - m_margins.top() - m_margins.bottom();

    m_headerHeight = fillFrameUnit(m_header);
    m_footerHeight = fillFrameUnit(m_footer);
    m_contentHeight -= m_headerHeight + m_footerHeight;
}

int TPrintManager::bindingX(int pageNo)
{
    // On the even pages of a long-edge duplex job the binding is on the right.
    return m_margins.left() + ((pageNo % 2 == 1 || !m_duplexVertical) ? m_bindingMargin : 0);
}

void TPrintManager::NewPage(PageOrientation orientation)
{
    SetupPage(orientation);
    m_remainingHeight = m_contentHeight;
    m_currentY = m_headerHeight + 1 + m_margins.top();
    m_currentPage = std::make_unique<TPage>(m_pageWidth, m_pageHeight, m_pageTitle, orientation);
    ++m_pageNo;
    m_currentX = bindingX(m_pageNo);
}

void TPrintManager::FinishPage()
{
    if (m_currentPage)
        m_pages.push_back(std::move(m_currentPage));
}

void TPrintManager::PreparePages()
{
    if (m_prepared)
        return;
    if (m_units.empty())
        throw Exception(kNoData);
    // A failed earlier attempt left its pages; the layout starts afresh,
    // and asks the printer again.
    m_pages.clear();
    for (std::optional<PrinterPage> &asked : m_printerPages)
        asked.reset();
    m_currentPage.reset();
    m_pageNo = 0;
    try {
        NewPage(PageOrientation::Portrait);
        layoutUnits();
        FinishPage();
        decoratePages();
    } catch (...) {
        m_currentPage.reset();
        m_fields.reset();
        throw;
    }
    m_fields.reset();
    m_prepared = true;
}

void TPrintManager::layoutUnits()
{
    const int count = static_cast<int>(m_units.size());
    std::unique_ptr<PrintProgress> progress =
        m_host->CreateProgress(QStringLiteral("Przygotowywanie danych..."), count);
    const bool compatible = m_printer->CompatibleRendering;

    // Guards against a unit that is filled again and again without end.
    int fillsWithoutSpace = 0;
    bool previousMoved = false;
    QString previousMovedFingerprint;

    for (int i = 0; i < count;) {
        QWidget *unit = m_units[i];
        TPrintFormBase *form = formOf(unit);
        PreparePrintUnit(unit);
        bool again = false;
        form->FillPrintUnit(unit, again);
        const int height = MeasureUnit(unit);

        bool moved = false;
        if (height > 0) {
            processMessages();
            if (height > m_contentHeight)
                throw Exception(kUnitTooTall);
            if (height > m_remainingHeight) {
                const PageOrientation orientation = m_currentPage->Orientation;
                FinishPage();
                NewPage(orientation);
                moved = true;
            }
            PaintTo(m_currentPage->GetCanvas(), unit, m_currentX, m_currentY, compatible);
            m_currentY += height;
            m_remainingHeight -= height;
        }

        if (!again) {
            ++i;
            progress->StepIt();
            fillsWithoutSpace = 0;
            previousMoved = false;
            previousMovedFingerprint.clear();
            continue;
        }
        // Filled again: the unit must make progress. One that took no space
        // too often, or that went to a new page twice in a row showing the
        // very same content, never fits.
        if (height <= 0) {
            if (++fillsWithoutSpace > kMaxFillsWithoutSpace)
                throw Exception(kUnitTooTall);
            continue;
        }
        fillsWithoutSpace = 0;
        if (moved) {
            const QString fingerprint = unitFingerprint(unit, height);
            if (previousMoved && fingerprint == previousMovedFingerprint)
                throw Exception(kUnitTooTall);
            previousMovedFingerprint = fingerprint;
        }
        previousMoved = moved;
    }
}

void TPrintManager::decoratePages()
{
    const bool compatible = m_printer->CompatibleRendering;
    for (int k = 0; k < PageCount(); ++k) {
        TPage &page = *m_pages[k];
        m_pageNo = k + 1;
        m_pageTitle = page.Title;
        // Fills the header and footer again, now with the final page count.
        SetupPage(page.Orientation);
        const int x = bindingX(m_pageNo);
        QPainter &canvas = page.GetCanvas();
        if (m_header)
            PaintTo(canvas, m_header, x, m_margins.top(), compatible);
        if (m_footer)
            PaintTo(canvas, m_footer, x, m_pageHeight - m_footerHeight - m_margins.bottom(), compatible);
        processMessages();

        canvas.save();
        canvas.setPen(QPen(kBindingColor, 1, Qt::SolidLine));
        canvas.setBrush(Qt::NoBrush);
        if (m_pageNo % 2 == 0 && m_duplexVertical) {
            const int lineX = m_pageWidth - m_bindingMargin + 3;
            canvas.drawLine(lineX, 10, lineX, m_pageHeight - 10);
        } else {
            const int lineX = m_bindingMargin - 3;
            canvas.drawLine(lineX, 10, lineX, m_pageHeight - 10);
            const int left = 26 - m_physicalOffsetX;
            canvas.drawEllipse(QRect(left, (m_pageHeight - m_holeDistance - 20) / 2, 20, 20));
            canvas.drawEllipse(QRect(left, (m_pageHeight + m_holeDistance - 20) / 2, 20, 20));
        }
        canvas.restore();
        page.FinalizePage();
    }
}

void TPrintManager::Print(bool final, int fromPage, int toPage)
{
    PreparePages();
    const int count = PageCount();
    if (count == 0)
        throw Exception(kNoPages);
    if (toPage < 0)
        toPage = count - 1;
    fromPage = std::clamp(fromPage, 0, count - 1);
    toPage = std::clamp(toPage, 0, count - 1);
    if (toPage < fromPage)
        std::swap(fromPage, toPage);

    TAdvPrinter &printer = *m_printer;
    printer.BeginDoc();
    try {
        std::unique_ptr<PrintProgress> progress =
            m_host->CreateProgress(QStringLiteral("Drukowanie..."), toPage - fromPage + 1);
        // A print queue answers slowly: its page metrics are asked once for
        // each orientation of the printout, not at every page. The watermark
        // of a trial printout, its outline laid out from the font, is the
        // same on every page of an orientation.
        std::optional<DeviceMetrics> metrics[2];
        std::optional<Watermark> watermarks[2];
        for (int k = fromPage; k <= toPage; ++k) {
            TPage &page = *m_pages[k];
            printer.SetOrientation(page.Orientation);
            printer.BeginPage();
            const int orientation = page.Orientation == PageOrientation::Landscape;
            std::optional<DeviceMetrics> &pageMetrics = metrics[orientation];
            if (!pageMetrics)
                pageMetrics = printer.Metrics();
            QPainter &canvas = printer.Canvas();
            std::optional<Watermark> &watermark = watermarks[orientation];
            if (!final && !watermark)
                watermark.emplace(canvas.device(), QRectF(0, 0, pageMetrics->printableWidth, pageMetrics->printableHeight));
            printPage(canvas, page, *pageMetrics, final ? nullptr : &*watermark);
            printer.EndPage();
            progress->StepIt();
            processMessages();
        }
    } catch (...) {
        // Nothing of a job that failed half way is printed.
        printer.Abort();
        throw;
    }
    printer.EndDoc();
}

// Pending events are handled some fifty times a second: often enough for
// repaints and the progress window, and a handling after every unit would
// cost a pass of the event loop over the layout requests the units post.
void TPrintManager::processMessages()
{
    if (m_sinceMessages.isValid() && m_sinceMessages.elapsed() < 20)
        return;
    m_host->ProcessMessages();
    m_sinceMessages.start();
}
