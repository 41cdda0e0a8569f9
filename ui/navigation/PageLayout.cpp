/*
 * Sizes and colours the fields of the form's pages on each idle pass and on resizes. AdjustLayout
 * walks a page's widget tree: memos and selected grids get heights from their content through
 * applyHeight, which may move only part of the way and then ask for another idle pass, and fields
 * get colours by enabled, focus and emptiness state. A counter of heights written tells
 * AdjustLayout whether anything moved, and only then are layouts settled and the page scrolled so
 * the focused field keeps its place on screen. Event filters installed by the constructor send
 * resizes of four widgets, and presses that open three combo boxes' lists, to handlers run through
 * RunGuarded.
 */
#include "ui/navigation/PageLayout.h"

#include "document/Configuration.h"
#include "document/Guard.h"
#include "document/TableBounds.h"
#include "grid/GridHelpers.h"
#include "grid/StringGridEx.h"
#include "ui/budget/BudgetLayout.h"
#include "ui/idle/IdleUpdate.h"
#include "ui/notify/Notifications.h"
#include "ui/window/MainForm.h"
#include "ui/window/Pages.h"
#include "ui/window/WindowHelpers.h"

#include "ui_Page_DaneWnioskodawcy.h"
#include "ui_Page_JednoZadanie.h"
#include "ui_Page_Walidacja.h"
#include "ui_Page_Wstep.h"
#include "ui_Page_Zadania.h"
#include "ui_Page_Zalacznik2.h"
#include "ui_Page_Zalacznik3.h"
#include "ui_Page_Zalacznik4A.h"
#include "ui_Page_Zalacznik4B.h"
#include "ui_Page_Zalacznik5.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTextBlock>

#include <algorithm>
#include <limits>

namespace {

// The colours of a field by its state.
const QColor kFocusedColour(0xFF, 0xFF, 0xCC); // light yellow
const QColor kEmptyColour(0xFF, 0xD6, 0xD6);   // light red

QColor buttonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

QColor windowColour()
{
    return QApplication::palette().color(QPalette::Base);
}

// The style's scroll bar thickness, used as part of the extra height given to grids and unwrapped
// memos.
int scrollBarHeight(const QWidget *control)
{
    return control->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, control);
}

// The height a control has been given: its fixed height, or its height
// where the layout decides it.
int givenHeight(const QWidget *control)
{
    // Example: a control fixed at 120 (minimum and maximum both 120) gives 120 even before its
    // layout has applied it; any other gives its current height.
    return control->minimumHeight() == control->maximumHeight() ? control->maximumHeight() : control->height();
}

// Fields inside a grid serve it as editors: they are not sized as memos and not marked red when
// empty.
bool insideGrid(const QWidget *control)
{
    for (const QWidget *w = control->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<const StringGrid *>(w))
            return true;
    return false;
}

// The lines the memo shows, wrapped at its width, counting an empty text as
// one line.
int shownLineCount(QPlainTextEdit *memo)
{
    QTextDocument *document = memo->document();
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    int lines = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (!block.isVisible())
            continue;
        // A block not yet laid out reports zero lines; asking for its bounding rect lays it out,
        // so the count reflects the wrapping.
        if (block.layout()->lineCount() == 0)
            layout->blockBoundingRect(block); // lays the block out at the memo's width
        // An empty block still takes a line: "abc", "", and a block wrapping onto two lines count
        // 1 + 1 + 2 = 4.
        lines += std::max(block.layout()->lineCount(), 1);
    }
    return std::max(lines, 1);
}

void setFieldColour(QWidget *control, const QColor &colour, bool face)
{
    const QPalette &current = control->palette();
    // A palette already in the wanted colours is left untouched, so the per-pass colouring causes
    // no repaint.
    if (current.color(QPalette::Base) == colour && (!face || current.color(QPalette::Button) == colour))
        return;
    QPalette palette = current;
    palette.setColor(QPalette::Base, colour);
    if (face)
        palette.setColor(QPalette::Button, colour);
    control->setPalette(palette);
    control->update();
}

// A combo box hands its colours on to its drop-down list; the list keeps
// the plain ones, since only the field itself shows its state.
void keepListPlain(QComboBox *combo)
{
    // The drop-down list's top-level container, whose palette is the one that shows around the
    // list.
    QWidget *list = combo->view()->window();
    const QPalette &plain = QApplication::palette(combo->view());
    QPalette palette = list->palette();
    bool changed = false;
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button}) {
        if (palette.color(role) != plain.color(role)) {
            palette.setColor(role, plain.color(role));
            changed = true;
        }
    }
    if (changed)
        list->setPalette(palette);
}

QRegion roundedShape(const QSize &size, int ellipse)
{
    if (size.isEmpty())
        return QRegion();
    QPainterPath path;
    // The radius is half the given ellipse size: 8 gives corners of 4 pixels.
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), ellipse / 2.0, ellipse / 2.0);
    return QRegion(path.toFillPolygon().toPolygon());
}

} // namespace

PageLayout::PageLayout(TMain &main, Pages &pages) : QObject(&main), m_main(main), m_pages(pages)
{
    for (QComboBox *combo : {pages.pageB->B1_CelZadania, pages.pageB->B1_NazwaZadania, pages.pageBZ4->BZ4_Rok}) {
        // An editable combo's own line edit receives its clicks and keys, so it gets the filter
        // too.
        combo->installEventFilter(this);
        if (QLineEdit *edit = combo->lineEdit())
            edit->installEventFilter(this);
    }
    m_main.mainNotebook()->parentWidget()->installEventFilter(this);
    pages.pageBZ5->BZ5_ScrollBox->installEventFilter(this);
    pages.pageBZ4->Panel148->installEventFilter(this);
    m_main.notifications().installEventFilter(this);
    // The shapes are applied once now rather than waiting for a first resize.
    MainNotebookPanelResize();
    NotificationsPanelResize();
}

// --- layout ----------------------------------------------------------------------------

void PageLayout::AdjustLayout(QWidget *container, bool animate)
{
    if (!container)
        return;
    QWidget *focused = m_main.focusedControl();

    // Where the focused field stands in the visible part of its scroll box.
    QScrollArea *anchorBox = nullptr;
    QPoint anchor;
    // The focused field's position within the viewport of its nearest scroll box, looked for only
    // below the notebook and the window.
    if (m_main.hasDocument() && focused) {
        for (QWidget *w = focused->parentWidget(); w && w != m_main.mainNotebook() && w != &m_main;
             w = w->parentWidget()) {
            if (auto *box = qobject_cast<QScrollArea *>(w)) {
                anchorBox = box;
                anchor = focused->mapTo(box->viewport(), QPoint(0, 0));
                break;
            }
        }
    }

    // Each applyHeight that writes a height bumps the counter; when it is unchanged, nothing moved
    // and there is nothing to settle or scroll.
    const int written = m_heightsWritten;
    layoutChildren(container, animate, focused);
    if (m_heightsWritten == written)
        return;

    // What moved stands in its new place before anything is painted.
    QScrollArea *box = anchorBox;
    // Without an anchored box, the nearest scroll box at or above the container is settled.
    for (QWidget *w = container; w && !box; w = w->parentWidget())
        box = qobject_cast<QScrollArea *>(w);
    SettleLayouts(box);
    // The page scrolls by as much as the focused field moved, so that the
    // field stays put.
    if (anchorBox) {
        // Example: the field stood at y 200; a memo above it grew 30 pixels, so it now stands at
        // 230 and the page scrolls down by 30, bringing it back to 200.
        const int moved = focused->mapTo(anchorBox->viewport(), QPoint(0, 0)).y() - anchor.y();
        if (moved != 0)
            anchorBox->verticalScrollBar()->setValue(anchorBox->verticalScrollBar()->value() + moved);
    }
}

void PageLayout::layoutChildren(QWidget *container, bool animate, QWidget *focused)
{
    const QObjectList &children = container->children();
    for (int i = 0; i < children.size(); ++i) {
        auto *child = qobject_cast<QWidget *>(children.at(i));
        // What is hidden is laid out when it shows: showing asks for an
        // idle pass.
        if (!child || child->isHidden() || child->isWindow())
            continue;
        if (auto *memo = qobject_cast<QPlainTextEdit *>(child)) {
            if (!insideGrid(memo))
                layoutMemo(memo, animate);
            colour(memo, focused);
            continue; // its viewport and scroll bars hold nothing to lay out
        }
        if (auto *grid = qobject_cast<StringGrid *>(child)) {
            // A row grid is its rows plus the scroll bar and 10 pixels, clamped to between 50 and
            // 350 (550 for A9_InfoOKorzystaniu).
            const int bar = scrollBarHeight(grid);
            if (grid == m_pages.pageA->A2_Reprezentanci || grid == m_pages.pageA->A3_OsobyUpowaznione) {
                WidenColumnsToTexts(grid, grid->FixedRows());
                layoutRowGrid(grid, bar + 10, 50, 350, animate);
            } else if (grid == m_pages.pageA->A9_InfoOKorzystaniu) {
                WidenColumnsToTexts(grid, grid->FixedRows());
                layoutRowGrid(grid, bar + 10, 50, 550, animate);
            } else if (grid == m_pages.pageAZ3->AZ3_Rachunki)
                WidenColumnsToTexts(grid, grid->FixedRows());
            else if (grid == m_pages.pageAZ4->AZ4_Grid) {
                // The schedule is laid out only once that callback has been set and the
                // configuration enables it.
                if (projectScheduleLayout && m_main.hasDocument()
                    && ConfigItem(QStringLiteral("UseAZ4")).AsBoolean())
                    projectScheduleLayout(animate);
            } else if (grid == m_pages.pageBZ4->BZ4_Grid) {
                keepOneEmptyLastRow(grid);
                layoutRowGrid(grid, bar + 10, 50, 350, animate);
            } else if (grid == m_pages.pageBZ5->BZ5_Grid) {
                FitBudgetNumberColumn(m_pages.pageBZ5->BZ5_Grid);
            } else if (grid == m_pages.pageBZ5->BZ5_GridSmall) {
                // The summary grid's height is the value FitBudgetSummaryRows returns.
                applyHeight(grid, FitBudgetSummaryRows(m_pages.pageBZ5->BZ5_GridSmall), animate);
            }
            colour(grid, focused);
        } else if (qobject_cast<QComboBox *>(child)) {
            colour(child, focused);
            continue; // its own edit takes the combo box's colour
        } else if (qobject_cast<QLineEdit *>(child)) {
            // The line edit inside a spin box is not coloured on its own.
            if (!qobject_cast<QAbstractSpinBox *>(container))
                colour(child, focused);
            continue;
        }
        // Grids fall through to here as well, so their editor fields are visited.
        layoutChildren(child, animate, focused);
    }
}

void PageLayout::applyHeight(QWidget *control, int target, bool animate)
{
    const int current = givenHeight(control);
    if (current == target)
        return;
    int next = target;
    if (animate) {
        // Example: from 100 toward 160 the steps are 10 (to 110), then 8 (to 118), and so on; once
        // the gap is under 6 the division gives 0 and the step becomes one pixel toward the
        // target.
        int step = (target - current) / 6;
        if (step == 0)
            step = target > current ? 1 : -1;
        next = current + step;
    }
    control->setFixedHeight(next);
    ++m_heightsWritten;
    // The next step comes with the next pass; without one the loop sleeps.
    if (next != target)
        m_main.idleUpdate().request();
}

void PageLayout::layoutMemo(QPlainTextEdit *memo, bool animate)
{
    const int lineHeight = memo->fontMetrics().height();
    const int lines = shownLineCount(memo);
    int client = 0;
    // A memo that scrolls sideways gets its lines, the scroll bar and 10 pixels, up to 350.
    if (memo->lineWrapMode() == QPlainTextEdit::NoWrap && memo->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        client = std::min(lines * lineHeight + scrollBarHeight(memo) + 10, 350);
    else if (m_main.IsInMemoList(memo))
        client = std::min(std::max(lines + 1, 3) * lineHeight + 8, 550);
    else {
        // A short note is as high as its lines and four pixels: its text
        // keeps the smallest margin with which such lines show without a
        // scroll bar.
        if (memo->document()->documentMargin() != 1)
            memo->document()->setDocumentMargin(1);
        // Example: two lines at 16 pixels give 36, capped at 150.
        client = std::min(lines * lineHeight + 4, 150);
    }
    // The frame is the outer height minus the contents height, so the target set is the outer
    // height.
    const int frame = memo->height() - memo->contentsRect().height();
    applyHeight(memo, client + frame, animate);
}

void PageLayout::layoutRowGrid(StringGrid *grid, int extra, int minimum, int maximum, bool animate)
{
    int rows = 0;
    for (int r = 0; r < grid->RowCount(); ++r)
        rows += grid->RowHeights(r) + 1;
    applyHeight(grid, std::clamp(extra + rows, minimum, maximum), animate);
}

void PageLayout::keepOneEmptyLastRow(StringGrid *grid)
{
    // Empty rows between filled ones go; the last row is always an empty one,
    // but for a table at its largest (its rows below the fixed ones), which
    // gets no further row: a file with a larger one is refused.
    int row = grid->FixedRows();
    // The last row is never examined here; a deleted row's place is taken by the next one, so row
    // does not advance.
    while (row < grid->RowCount() - 1) {
        if (IsGridRowEmpty(grid, row))
            DeleteGridRow(grid, row);
        else
            ++row;
    }
    const std::optional<TableSize> largest = LargestTable(grid->objectName());
    // With no largest size known, the grid has no row limit.
    const int most = largest ? grid->FixedRows() + largest->rows : std::numeric_limits<int>::max();
    // Example: 1 fixed row and a largest of 5 give most 6; 7 rows with an empty last drop to 6; 4
    // rows with a filled last grow to 5.
    if (grid->RowCount() > most && IsGridRowEmpty(grid, grid->RowCount() - 1))
        grid->SetRowCount(grid->RowCount() - 1); // a full table loaded with its empty row
    else if (grid->RowCount() > 0 && grid->RowCount() < most && !IsGridRowEmpty(grid, grid->RowCount() - 1))
        grid->SetRowCount(grid->RowCount() + 1);
    // The grid is told it is full only at its limit with its last row filled.
    grid->TellWhenFull(grid->RowCount() >= most && !IsGridRowEmpty(grid, grid->RowCount() - 1));
}

void PageLayout::colour(QWidget *control, QWidget *focused)
{
    // Focus in a child, such as a combo box's line edit, counts as focus in the control.
    const bool hasFocus = focused && (control == focused || control->isAncestorOf(focused));
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        QColor colour = windowColour();
        // Disabled or read-only wins over focus, and focus over emptiness.
        if (!edit->isEnabled() || edit->isReadOnly())
            colour = buttonFace();
        else if (hasFocus)
            colour = kFocusedColour;
        else if (edit->text().trimmed().isEmpty() && !insideGrid(edit))
            colour = kEmptyColour;
        setFieldColour(edit, colour, false);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
        QColor colour = windowColour();
        if (!memo->isEnabled() || memo->isReadOnly())
            colour = buttonFace();
        else if (hasFocus)
            colour = kFocusedColour;
        else if (!insideGrid(memo) && memo->toPlainText().trimmed().isEmpty())
            colour = kEmptyColour;
        setFieldColour(memo, colour, false);
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        QColor colour = windowColour();
        if (!combo->isEnabled())
            colour = buttonFace();
        else if (hasFocus)
            colour = kFocusedColour;
        else if (combo->currentText().trimmed().isEmpty())
            colour = kEmptyColour;
        setFieldColour(combo, colour, true);
        keepListPlain(combo);
    } else if (auto *grid = qobject_cast<StringGrid *>(control); grid && !qobject_cast<TStringGridEx *>(grid)) {
        const QColor colour = grid->isEnabled() ? windowColour() : buttonFace();
        if (grid->Color() != colour)
            grid->SetColor(colour);
    }
}

void PageLayout::layoutCurrentPage()
{
    // A pending relayout lays the page out at once, unanimated and unpainted until done.
    const bool atOnce = m_main.relayoutPending();
    const int page = m_main.mainNotebook()->currentIndex();
    // While the whole page changes at once, nothing of it is painted half way.
    if (atOnce)
        LockRedraw(&m_main);
    struct Unlock
    {
        bool locked;
        QWidget *window;
        // The destructor unlocks on every way out of the function.
        ~Unlock()
        {
            if (locked)
                UnlockRedraw(window);
        }
    } unlock{atOnce, &m_main};
    switch (page) {
    // These two pages are not laid out here.
    case Pages::PageTalmoLogo:
    case Pages::PageWalidacja:
        break;
    default:
        if (QScrollArea *box = m_pages.scrollBox(page))
            AdjustLayout(box, !atOnce);
        else
            AdjustLayout(m_main.mainNotebook(), true);
        break;
    }
    m_main.setRelayoutPending(false);
}

void PageLayout::holdPaintingUntilLaidOut(QWidget *page)
{
    // Only one page is held at a time; the QPointer clears itself if the held page is destroyed.
    if (!page || m_heldPage || !page->updatesEnabled())
        return;
    m_heldPage = page;
    LockRedraw(page);
    m_main.idleUpdate().request();
}

void PageLayout::releaseHeldPainting()
{
    if (QWidget *page = m_heldPage) {
        m_heldPage = nullptr;
        UnlockRedraw(page);
    }
}

void PageLayout::layoutShownPageAtOnce()
{
    // The shown page's scroll box is laid out unanimated and settled, so its final positions exist
    // right away.
    if (QScrollArea *box = m_pages.scrollBox(m_main.mainNotebook()->currentIndex())) {
        AdjustLayout(box, false);
        SettleLayouts(box);
    }
}

// --- resizing ----------------------------------------------------------------------------

void PageLayout::MainNotebookPanelResize()
{
    QWidget *panel = m_main.mainNotebook()->parentWidget();
    // Painting of the panel is off while all the chapter captions are rebuilt, and resumes after
    // the budget grid is fitted.
    LockRedraw(panel);
    const Pages &p = m_pages;
    QFrame *const chapters[] = {
        p.pageWstep->W_Chapter, p.pageWstep->W_Chapter0, p.pageWstep->W_Chapter1,
        p.pageA->A_Chapter, p.pageA->A_Chapter1, p.pageA->A_Chapter2, p.pageA->A_Chapter3, p.pageA->A_Chapter4,
        p.pageA->A_Chapter5, p.pageA->A_Chapter6, p.pageA->A_Chapter7, p.pageA->A_Chapter8, p.pageA->A_Chapter9,
        p.pageA->A_Chapter10,
        p.pageZadania->B_Top_Chapter, p.pageZadania->B_All_Chapter1, p.pageZadania->B_All_Chapter2,
        p.pageB->B_Chapter, p.pageB->B_Chapter1, p.pageB->B_Chapter2, p.pageB->B_Chapter3, p.pageB->B_Chapter4,
        p.pageB->B_Chapter5, p.pageB->B_Chapter6, p.pageB->B_Chapter7, p.pageB->B_Chapter8, p.pageB->B_Chapter9,
        p.pageB->B_Chapter10, p.pageB->B_Chapter11, p.pageB->B_Chapter12,
        p.pageAZ2->AZ2_Chapter, p.pageAZ3->AZ3_Chapter, p.pageAZ4->AZ4_Chapter, p.pageBZ4->BZ4_Chapter,
        p.pageBZ5->BZ5_Chapter, p.pageWalidacja->Wer_Chapter};
    for (QFrame *chapter : chapters)
        MakeCaptionPanel(chapter);
    fitBudgetGrid();
    UnlockRedraw(panel);
}

void PageLayout::fitBudgetGrid()
{
    // Three quarters of the page, but never so low that a few rows fill it.
    const int page = m_pages.pageBZ5->BZ5_ScrollBox->height();
    // Example: a 500-pixel page gives (1500 + 2) / 4 = 375; a 300-pixel one gives 225, raised to
    // 300.
    applyHeight(m_pages.pageBZ5->BZ5_Grid, std::max((page * 3 + 2) / 4, 300), false);
}

void PageLayout::Panel148Resize()
{
    RefreshAutoSize(m_pages.pageBZ4->BZ4_NazwaZadania);
    RefreshAutoSize(m_pages.pageBZ4->Label216);
    RefreshAutoSize(m_pages.pageBZ4->Label218);
}

void PageLayout::NotificationsPanelResize()
{
    NotificationStrip &strip = m_main.notifications();
    // The mask follows the strip's new size.
    strip.setMask(roundedShape(strip.size(), 8));
}

// --- lists opening ---------------------------------------------------------------------

void PageLayout::B1_CelZadaniaDropDown()
{
    // The list opens under the combo box where it will stay: nothing above
    // it may still be growing.
    AdjustLayout(&m_main, false);
    SettleLayouts(m_pages.scrollBox(m_main.mainNotebook()->currentIndex()));
}

void PageLayout::B1_NazwaZadaniaDropDown()
{
    layoutShownPageAtOnce();
}

void PageLayout::BZ4_RokDropDown()
{
    layoutShownPageAtOnce();
}

bool PageLayout::opensList(QObject *watched, QEvent *event) const
{
    auto *combo = qobject_cast<QComboBox *>(watched);
    // The event may come from the combo box's own line edit, whose parent is the combo box.
    if (!combo)
        combo = qobject_cast<QComboBox *>(watched->parent());
    if (!combo || !combo->isEnabled())
        return false;
    if (event->type() == QEvent::MouseButtonPress)
        return watched == combo && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool alt = key->modifiers() & Qt::AltModifier;
    // F4, Alt with an up or down arrow, or Space when the combo box is not editable.
    return key->key() == Qt::Key_F4 || (alt && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up))
        || (key->key() == Qt::Key_Space && !combo->isEditable());
}

bool PageLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        RunGuarded(*m_main.desktop().messages, [&] {
            if (watched == m_main.mainNotebook()->parentWidget())
                MainNotebookPanelResize();
            else if (watched == m_pages.pageBZ5->BZ5_ScrollBox)
                fitBudgetGrid();
            else if (watched == m_pages.pageBZ4->Panel148)
                Panel148Resize();
            else if (watched == &m_main.notifications())
                NotificationsPanelResize();
        });
        // Resizes are never consumed, so the widgets still handle them.
        return false;
    }
    if (opensList(watched, event)) {
        QObject *combo = qobject_cast<QComboBox *>(watched) ? watched : watched->parent();
        RunGuarded(*m_main.desktop().messages, [&] {
            if (combo == m_pages.pageB->B1_CelZadania)
                B1_CelZadaniaDropDown();
            else if (combo == m_pages.pageB->B1_NazwaZadania)
                B1_NazwaZadaniaDropDown();
            else if (combo == m_pages.pageBZ4->BZ4_Rok)
                BZ4_RokDropDown();
        });
    }
    // The event goes on, so the list opens after the page has been laid out.
    return false;
}
