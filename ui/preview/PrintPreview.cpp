/*
 * Drives printing and the print preview of the main window's document. Printouts with verification
 * first check it and, for a final one, a saved file, then hold a UserInterfaceLock around the
 * print dialog and DocumentPrintout; the printout without verification brackets itself only in
 * BeginUpdate and EndUpdate. The preview keeps a print manager, the shown page index and the zoom.
 * Zoom choices, page actions and view port resizes lead to RenderPreview, which computes the zoom,
 * sizes the canvas and hands it the page to paint.
 */
#include "ui/preview/PrintPreview.h"

#include "document/Errors.h"
#include "document/Guard.h"
#include "document/document.h"
#include "grid/GridDrawing.h"
#include "print/AdvPrintDialog.h"
#include "print/AdvPrinters.h"
#include "print/PrintMgr.h"
#include "print/Printout.h"
#include "ui/desktop/Desktop.h"
#include "ui/verification/Verification.h"
#include "ui/window/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>
#include <QWheelEvent>

namespace {

// The zooms of the choices from "Powiększenie 25 %" on, in hundredths of a
// per cent.
const int kPresets[] = {2500, 5000, 7500, 10000, 12500, 15000, 17500, 20000, 25000, 30000, 40000};
// Combo indexes of the first and last preset, so index i shows kPresets[i - 2]; kZoom100 is index
// 5, whose preset is kPresets[3], 10000.
const int kFirstPreset = 2;
const int kLastPreset = 12;
const int kZoom100 = 5;
const int kMargin = 26; // the workspace around the page: frame, shadow, air

// The actions a printout or the building of a preview takes away from the
// user while it runs; the last two come back with the idle update.
const char *const kLockedActions[] = {"OpenWniosek", "SaveWniosek", "SaveWnisekAs", "NewWniosek", "PrintWniosek",
                                      "EditCut", "EditCopy", "EditPaste", "ExitApplication", "EditClear",
                                      "EditSelectAll", "EditNieDotyczy", "EditVerify", "TestPrint", "PrintPreview"};
// Restores indexes 0 to 12 of kLockedActions, up to EditVerify; inserting a name above TestPrint
// changes which entries come back unless this count grows with it.
const int kRestoredActions = 13;

// While a printout or a preview is made, the window is busy: its actions,
// navigator, toolbar, menu and pages are out of reach; all come back on
// every way out.
class UserInterfaceLock
{
public:
    // m_busy starts before the body disables anything and, as a member, ends only after the
    // destructor body has restored everything.
    explicit UserInterfaceLock(TMain &main) : m_main(main), m_busy(main)
    {
        m_main.BeginUpdate();
        for (const char *name : kLockedActions)
            m_main.action(QString::fromLatin1(name))->setEnabled(false);
        for (QWidget *w : widgets())
            w->setEnabled(false);
    }
    // Runs on each way out of the scope holding the lock, including the SilentAbort and Exception
    // throws in the print and preview paths.
    ~UserInterfaceLock()
    {
        for (int i = 0; i < kRestoredActions; ++i)
            m_main.enableAction(QString::fromLatin1(kLockedActions[i]), true);
        m_main.EndUpdate();
        for (QWidget *w : widgets())
            w->setEnabled(true);
    }
    UserInterfaceLock(const UserInterfaceLock &) = delete;
    UserInterfaceLock &operator=(const UserInterfaceLock &) = delete;

private:
    QList<QWidget *> widgets() const
    {
        // The navigator is always listed; the other three are looked up by object name both when
        // locking and when unlocking, and skipped when not found.
        QList<QWidget *> out{m_main.navigator()};
        for (const char *name : {"ActionToolBar", "ActionMainMenuBar", "MainNotebookPanel"})
            if (auto *w = m_main.findChild<QWidget *>(QString::fromLatin1(name)))
                out << w;
        return out;
    }
    TMain &m_main;
    TMain::BusyScope m_busy;
};

} // namespace

// --- the canvas -----------------------------------------------------------------------

PreviewCanvas::PreviewCanvas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PrintPreviewCanvas"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewCanvas::setPage(const TPage *page, const QSize &shownSize)
{
    // Only the pointer is kept; the page comes from the print manager's GetPage, and
    // ClosePrintPreviewExecute clears it here before releasing the manager.
    m_page = page;
    m_shown = shownSize;
    update();
}

void PreviewCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor workspace = palette().color(QPalette::Dark);
    p.fillRect(rect(), workspace);
    if (!m_page || m_shown.isEmpty())
        return;
    // Centred where the page fits, from the margin where it is larger.
    const int left = m_shown.width() + kMargin <= width() ? (width() - m_shown.width()) / 2 : kMargin / 2;
    const int top = m_shown.height() + kMargin <= height() ? (height() - m_shown.height()) / 2 : kMargin / 2;
    const QRect pageRect(left, top, m_shown.width(), m_shown.height());
    p.fillRect(pageRect, Qt::white);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(pageRect.adjusted(-1, -1, 0, 0));
    // A shadow that fades from the page into the workspace.
    for (int i = 1; i <= 5; ++i) {
        // Line i is shifted by i pixels along the right and bottom edges, its colour from
        // BlendColors with 6 - i and i for black and the workspace: 5 and 1 next to the page, 1
        // and 5 at the outer line.
        p.setPen(grid::BlendColors(Qt::black, workspace, 6 - i, i));
        const QRect r = pageRect.translated(i, i);
        p.drawLine(r.topRight(), r.bottomRight());
        p.drawLine(r.bottomRight(), r.bottomLeft() + QPoint(1, 0));
    }
    p.save();
    m_page->Draw(p, QRectF(pageRect));
    p.restore();
}

// --- the preview ----------------------------------------------------------------------

PrintPreview::PrintPreview(TMain &main, QScrollArea *viewPort, QComboBox *zoomCombo, QLabel *infoLabel)
    : QObject(&main), m_main(main), m_viewPort(viewPort), m_zoomCombo(zoomCombo), m_infoLabel(infoLabel),
      m_canvas(new PreviewCanvas)
{
    // The canvas becomes the scroll area's widget; with resizing off, its size comes only from
    // RenderPreview, which makes it larger than the view port when the page needs scrolling.
    m_viewPort->setWidget(m_canvas);
    m_viewPort->setWidgetResizable(false);
    m_viewPort->viewport()->installEventFilter(this);
    // The signal comes only when the index changes, so choosing the current zoom again renders
    // nothing; PrintPreviewExecute therefore also calls PrintPreviewZoomComboChange directly.
    connect(m_zoomCombo, &QComboBox::currentIndexChanged, this,
            [this] { RunGuarded(*m_main.desktop().messages, [this] { PrintPreviewZoomComboChange(); }); });
}

PrintPreview::~PrintPreview() = default;

void PrintPreview::windowClosing()
{
    m_viewPort->viewport()->removeEventFilter(this);
}

bool PrintPreview::previewShown() const
{
    return m_main.printPreviewNotebook()->currentIndex() == 1;
}

int PrintPreview::pageCount() const
{
    return m_manager ? m_manager->PageCount() : 0;
}

void PrintPreview::PrintWniosekExecute(bool final)
{
    if (!m_main.printingAvailable() || !m_main.document())
        return;
    // A final printout shows what was verified; none while a run goes on.
    if (!m_main.verification().PrintoutAllowed(final))
        return;
    UserMessages &messages = *m_main.desktop().messages;
    // A blank or whitespace-only file name counts as unsaved; any answer but Yes ends the action
    // silently, before the window is locked.
    if (final && m_main.documentFileName().trimmed().isEmpty()) {
        if (messages.ask(MessageKind::Information,
                         QStringLiteral("Plik Wniosku nie został jeszcze zapisany!\r\n\r\nAby możliwy był wydruk "
                                        "Wniosku, musi on najpierw zostać zapisany na dysku.\r\nMa to na celu "
                                        "upewnienie się że plik Wniosku na dysku ma taką samą sumę kontrolną jak "
                                        "wydrukowany Wniosek.\r\nJeżeli suma kontrolna w pliku będzie różna od sumy "
                                        "kontrolnej na wydruku, Wniosek zostanie automatycznie odrzucony jako "
                                        "niespełniający wymogów!\r\n\r\nCzy chcesz teraz zapisać Wniosek?"),
                         MessageButton::Yes | MessageButton::Cancel, MessageButton::Yes)
            != MessageButton::Yes)
            throw SilentAbort();
        m_main.SaveWniosekExecute();
    }

    const UserInterfaceLock lock(m_main);
    TAdvPrintDialog &dialog = *m_main.printDialog();
    // Page numbers are bounded by the real page count only while the preview is shown with a
    // manager; otherwise pageCount would be 0.
    const bool fromPreview = previewShown() && m_manager;
    if (final) {
        dialog.Options = 0;
        dialog.MinPage = 0;
        dialog.MaxPage = 0;
    } else if (fromPreview) {
        dialog.Options = PrintDialogOption::PageNums | PrintDialogOption::Selection;
        dialog.MinPage = 1;
        dialog.MaxPage = pageCount();
    } else {
        dialog.Options = PrintDialogOption::PageNums;
        dialog.MinPage = 1;
        dialog.MaxPage = 9999;
        dialog.ToPage = 9999;
    }
    dialog.DocumentFileName = m_main.documentFileName();
    if (!dialog.Execute(&m_main))
        throw SilentAbort();
    // A final printout ignores the dialog's range and passes 0 and -1; otherwise ZeroBasedRange
    // gets the current preview page, or -1 when printing from the editing pages.
    const auto [fromPage, toPage] = final ? std::pair{0, -1} : dialog.ZeroBasedRange(fromPreview ? m_page : -1);
    DocumentPrintout(*m_main.document(), &m_main.printHost(), &Printer()).Print(final, fromPage, toPage);
}

void PrintPreview::PrintNoVerifyClick()
{
    if (!m_main.printingAvailable())
        return;
    // Unlike PrintWniosekExecute, this path checks no verification and takes no UserInterfaceLock;
    // the local object below balances BeginUpdate on every return and on exceptions.
    m_main.BeginUpdate();
    struct EndUpdate
    {
        TMain &main;
        ~EndUpdate() { main.EndUpdate(); }
    } endUpdate{m_main};
    if (!m_main.document())
        return;
    TAdvPrintDialog &dialog = *m_main.printDialog();
    const bool fromPreview = previewShown() && m_manager;
    dialog.Options = fromPreview ? PrintDialogOption::PageNums | PrintDialogOption::Selection
                                 : PrintDialogOption::PageNums;
    dialog.MinPage = 1;
    dialog.MaxPage = fromPreview ? pageCount() : 9999;
    if (!fromPreview)
        dialog.ToPage = 9999;
    dialog.DocumentFileName = m_main.documentFileName();
    if (!dialog.Execute(&m_main))
        return;
    const auto [fromPage, toPage] = dialog.ZeroBasedRange(fromPreview ? m_page : -1);
    DocumentPrintout(*m_main.document(), &m_main.printHost(), &Printer()).Print(false, fromPage, toPage);
}

void PrintPreview::PrintPreviewExecute()
{
    if (!m_main.printingAvailable() || !m_main.document())
        return;
    const UserInterfaceLock lock(m_main);
    std::unique_ptr<TPrintManager> manager =
        DocumentPrintout(*m_main.document(), &m_main.printHost(), &Printer()).GetPrintManagerForPreview();
    if (!manager)
        throw Exception(
            QStringLiteral("TMain.PrintPreviewExecute() >> result of GetPrintManagerForPreview is not a TPrintManager!"));
    // This replaces any earlier preview's manager; the renders below swap the canvas's old page
    // pointer for one from the new manager, or for none, before control returns to the event loop.
    m_manager = std::move(manager);
    m_viewPort->horizontalScrollBar()->setValue(0);
    m_viewPort->verticalScrollBar()->setValue(0);
    m_zoomCombo->setCurrentIndex(kZoom100);
    PrintPreviewZoomComboChange();
    ShowPreviewPage(0);
    m_main.printPreviewNotebook()->setCurrentIndex(1);
}

void PrintPreview::ClosePrintPreviewExecute()
{
    // The canvas drops its page pointer before the manager it came from is destroyed.
    m_canvas->setPage(nullptr, QSize());
    m_manager.reset();
    m_page = 0;
    m_main.printPreviewNotebook()->setCurrentIndex(0);
}

void PrintPreview::PreviewFirstPageExecute()
{
    ShowPreviewPage(0);
}

void PrintPreview::PreviewLastPageExecute()
{
    // With a manager but no pages this asks for index -1; ShowPreviewPage then labels it page 0 of
    // 0 and RenderPreview leaves the canvas empty.
    ShowPreviewPage(pageCount() - 1);
}

void PrintPreview::PreviewNextPageExecute()
{
    if (m_page < pageCount() - 1)
        ShowPreviewPage(m_page + 1);
}

void PrintPreview::PreviewPrevPageExecute()
{
    if (m_page > 0)
        ShowPreviewPage(m_page - 1);
}

void PrintPreview::PreviewZoom100Execute()
{
    m_zoomCombo->setCurrentIndex(kZoom100);
}

void PrintPreview::PreviewZoomPageExecute()
{
    m_zoomCombo->setCurrentIndex(1);
}

void PrintPreview::PreviewZoomWidthExecute()
{
    m_zoomCombo->setCurrentIndex(0);
}

void PrintPreview::PreviewZoomPlusExecute()
{
    // From a fit mode the zoom first snaps to the nearest preset, and the step goes up from there.
    SnapZoomToPreset();
    if (m_zoomCombo->currentIndex() < kLastPreset)
        m_zoomCombo->setCurrentIndex(m_zoomCombo->currentIndex() + 1);
}

void PrintPreview::PreviewZoomMinusExecute()
{
    SnapZoomToPreset();
    // Steps down only from index 3, so 25 % at index 2 is the lowest; updateActions disables Minus
    // there.
    if (m_zoomCombo->currentIndex() >= kFirstPreset + 1)
        m_zoomCombo->setCurrentIndex(m_zoomCombo->currentIndex() - 1);
}

void PrintPreview::PrintPreviewZoomComboChange()
{
    RenderPreview();
}

void PrintPreview::ShowPreviewPage(int index)
{
    if (!m_main.document() || !m_manager)
        return;
    m_page = index;
    m_infoLabel->setText(QStringLiteral("Strona %1 z %2").arg(index + 1).arg(pageCount()));
    RenderPreview();
}

void PrintPreview::SnapZoomToPreset()
{
    // In the fit modes the nearest preset becomes the choice.
    if (m_zoomCombo->currentIndex() >= kFirstPreset)
        return;
    // Ties keep the smaller preset, as only a strictly smaller distance replaces the best; a
    // fitted zoom of 8700 lies 1200 from 7500 and 1300 from 10000 and so becomes index 4, 75 %.
    int best = kZoom100;
    int distance = std::numeric_limits<int>::max();
    for (int i = 0; i < int(std::size(kPresets)); ++i) {
        const int d = std::abs(m_zoom - kPresets[i]);
        if (d < distance) {
            distance = d;
            best = kFirstPreset + i;
        }
    }
    m_zoomCombo->setCurrentIndex(best);
}

void PrintPreview::RenderPreview()
{
    if (!m_main.document() || !m_manager || pageCount() == 0) {
        m_canvas->setPage(nullptr, QSize());
        return;
    }
    // An out-of-range index is clamped and shown through ShowPreviewPage, which fixes the label
    // and calls back here once with a valid index.
    if (m_page > pageCount() - 1 || m_page < 0) {
        ShowPreviewPage(std::clamp(m_page, 0, pageCount() - 1));
        return;
    }
    const TPage *page = m_manager->GetPage(m_page);
    const int cw = m_viewPort->viewport()->width();
    const int ch = m_viewPort->viewport()->height();
    const int item = m_zoomCombo->currentIndex();
    // Indexes outside 0 to 12 keep 10000. Whole page takes the smaller of the width and height
    // fits, each leaving kMargin around the page.
    int zoom = 10000;
    // Fit width also subtracts the scroll bar's width: a view port 826 wide, a scroll bar extent
    // of 16 and a page Width of 800 give (826 - 26 - 16) * 10000 / 800 = 9800, that is 98 %.
    if (item == 0)
        zoom = int(qint64(cw - kMargin - m_viewPort->style()->pixelMetric(QStyle::PM_ScrollBarExtent)) * 10000
                   / page->Width());
    else if (item == 1)
        zoom = int(std::min(qint64(cw - kMargin) * 10000 / page->Width(), qint64(ch - kMargin) * 10000 / page->Height()));
    else if (item >= kFirstPreset && item <= kLastPreset)
        zoom = kPresets[item - kFirstPreset];
    // A view port too small to show anything still shows the page at 1 %.
    m_zoom = std::max(zoom, 100);
    // The on-screen size is the page's Width and Height times m_zoom / 10000, computed in 64 bits;
    // at 9800 an 800 by 1131 page shows as 784 by 1108.
    const QSize shown(int(qint64(page->Width()) * m_zoom / 10000), int(qint64(page->Height()) * m_zoom / 10000));
    // The canvas is at least the view port's size so the workspace fills it, and grows to the page
    // plus kMargin when that is larger, which brings up the scroll bars; 784 + 26 = 810 fits in
    // 826.
    const QSize area(std::max(shown.width() + kMargin, cw), std::max(shown.height() + kMargin, ch));
    if (m_canvas->size() != area)
        m_canvas->resize(area);
    m_canvas->setPage(page, shown);
}

void PrintPreview::updateActions()
{
    if (!previewShown() || !m_manager)
        return;
    const int z = m_zoomCombo->currentIndex();
    const int n = pageCount();
    // Setting the state only when it differs avoids a toggled signal on each idle update.
    const auto check = [this](const char *name, bool checked) {
        QAction *a = m_main.action(QString::fromLatin1(name));
        if (a->isChecked() != checked)
            a->setChecked(checked);
    };
    m_main.enableAction(QStringLiteral("PreviewZoomPlus"), z < kLastPreset);
    // Minus stays on in the fit modes, where SnapZoomToPreset picks a preset before the step, and
    // on each preset above 25 %.
    m_main.enableAction(QStringLiteral("PreviewZoomMinus"), z < kFirstPreset || z > kFirstPreset);
    check("PreviewZoomWidth", z == 0);
    check("PreviewZoomPage", z == 1);
    check("PreviewZoom100", z == kZoom100);
    for (const char *name : {"PreviewFirstPage", "PreviewPrevPage"})
        m_main.enableAction(QString::fromLatin1(name), m_page > 0);
    for (const char *name : {"PreviewNextPage", "PreviewLastPage"})
        m_main.enableAction(QString::fromLatin1(name), m_page < n - 1);
}

bool PrintPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_viewPort->viewport())
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Resize && m_manager) {
        RunGuarded(*m_main.desktop().messages, [this] { RenderPreview(); });
    } else if (event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        const int delta = wheel->angleDelta().y();
        RunGuarded(*m_main.desktop().messages, [&] {
            if (wheel->modifiers() & Qt::ControlModifier) {
                // A zero or negative vertical delta, wheeling toward the user, zooms out; a
                // positive one zooms in.
                if (delta < 1)
                    PreviewZoomMinusExecute();
                else
                    PreviewZoomPlusExecute();
            } else {
                // 120 pixels per notch of the wheel.
                m_viewPort->verticalScrollBar()->setValue(m_viewPort->verticalScrollBar()->value() - delta);
            }
        });
        // Each wheel event on the view port is consumed here, so the scroll area does not scroll a
        // second time.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
