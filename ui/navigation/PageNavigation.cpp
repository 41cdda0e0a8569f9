/*
 * Maps navigator selections to notebook pages and back, and scrolls pages to chapters, to noted
 * controls and under the mouse wheel. A change of the tree's current item starts a step and finds
 * the node's top-level root and its chapter node. It then hands over to the branch for the
 * application, the attachments or the verification, which shows a page and may select a task or
 * glide to a chapter panel. In the other direction, each change of the notebook's page makes the
 * navigator select the node for that page, unless the current node already leads there.
 * m_soundPlayed joins the two: beginStep clears it, and playNavigationSound then sounds at most
 * once until the next beginStep.
 */
#include "ui/navigation/PageNavigation.h"

#include "document/Guard.h"
#include "document/document.h"
#include "ui/navigation/Navigator.h"
#include "ui/navigation/PageLayout.h"
#include "ui/tasks/TaskList.h"
#include "ui/window/MainForm.h"
#include "ui/window/Pages.h"
#include "ui/window/WindowHelpers.h"

#include "ui_Page_DaneWnioskodawcy.h"
#include "ui_Page_JednoZadanie.h"
#include "ui_Page_Wstep.h"
#include "ui_Page_Zadania.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// These are the captions of the navigator's nodes; the handlers compare node texts against them,
// so a node whose text differs leads nowhere.
const QString kApplicationNode = QStringLiteral("Wniosek");
const QString kIntroductionNode = QStringLiteral("Wstęp");
const QString kInstructionNode = QStringLiteral("Pouczenie");
const QString kApplicantNode = QStringLiteral("Dane i informacje o Wnioskodawcy");
const QString kProjectNode = QStringLiteral("Informacje dotyczące Projektu i jego zadań");
const QString kAttachmentsNode = QStringLiteral("Załączniki");
const QString kVerificationNode = QStringLiteral("Weryfikacja Wniosku");
// A task node reads "Zadanie <number>".
const int kTaskNumberAt = QStringLiteral("Zadanie ").size();

// The chapter panel of a chapter node's text, none for another text.
template <size_t N>
QWidget *chapterOf(const QString &text, const std::pair<const char *, QWidget *> (&chapters)[N])
{
    // The search is linear and the first caption that is exactly equal wins; each caption is
    // converted from UTF-8 on every comparison.
    for (const auto &[caption, panel] : chapters)
        if (text == QString::fromUtf8(caption))
            return panel;
    return nullptr;
}

// The hourglass for as long as it lives.
class WaitCursor
{
public:
    // The override cursor is restored in the destructor, so the hourglass goes away however the
    // scope is left, including by an exception.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

PageNavigation::PageNavigation(TMain &main, Pages &pages) : QObject(&main), m_main(main), m_pages(pages)
{
    // Because the lambdas are connected with this as context, Qt disconnects them when this object
    // is destroyed.
    connect(main.navigator(), &QTreeWidget::currentItemChanged, this, [this] {
        RunGuarded(*m_main.desktop().messages, [this] { NavigatorTreeViewChange(); });
    });
    // Whatever shows a page (a result entry, a notification, a link), the
    // navigator follows: it shows where the user is, and a node chosen then
    // leads to its page again.
    connect(main.mainNotebook(), &QStackedWidget::currentChanged, this, [this](int page) {
        RunGuarded(*m_main.desktop().messages, [this, page] { showPageInNavigator(page); });
    });
}

void PageNavigation::playNavigationSound()
{
    // After the first call in a step, further calls are silent until beginStep clears the flag.
    if (m_soundPlayed)
        return;
    m_soundPlayed = true;
    m_main.desktop().sounds->navigation();
}

void PageNavigation::showPage(int page)
{
    QStackedWidget *notebook = m_main.mainNotebook();
    // Asking for the page already shown does nothing: it plays no sound and settles no layouts.
    if (notebook->currentIndex() == page)
        return;
    playNavigationSound();
    notebook->setCurrentIndex(page);
    SettleLayouts(m_pages.scrollBox(page));
}

void PageNavigation::showPageFromTop(int page)
{
    showPage(page);
    // A page without a scroll box is shown without scrolling.
    if (QScrollArea *box = m_pages.scrollBox(page))
        box->verticalScrollBar()->setValue(0);
}

void PageNavigation::showAttachmentPage(int page)
{
    showPage(page);
    QScrollArea *box = m_pages.scrollBox(page);
    if (!box)
        return;
    // Unlike showPageFromTop, this also resets the horizontal bar and lays out both the box and
    // the notebook panel at once.
    box->horizontalScrollBar()->setValue(0);
    box->verticalScrollBar()->setValue(0);
    m_main.pageLayout().AdjustLayout(box, false);
    RefreshPanelsAutoSize(box);
    m_main.pageLayout().MainNotebookPanelResize();
}

void PageNavigation::scrollToChapter(QScrollArea *box, QWidget *chapter)
{
    SettleLayouts(box);
    QScrollBar *vertical = box->verticalScrollBar();
    QScrollBar *horizontal = box->horizontalScrollBar();
    // The distance is the chapter's top in viewport coordinates: positive while the chapter is
    // below the visible top, negative when above. It is measured again after every scroll.
    const auto distance = [&] { return chapter->mapTo(box->viewport(), QPoint(0, 0)).y(); };
    // The sound plays only when something is going to move.
    if (horizontal->value() != 0 || distance() != 0)
        playNavigationSound();
    horizontal->setValue(0);
    int d = distance();
    // With the chapter 1200 pixels below, the bar jumps by 750, leaving 450 to glide; with it 600
    // above (d = -600), the jump is -150, leaving -450.
    if (std::abs(d) > 450)
        vertical->setValue(vertical->value() + (d > 0 ? d - 450 : d + 450));
    for (;;) {
        d = distance();
        if (d == 0)
            break;
        // Each step covers a third of what is left, but at least 2 pixels, and is clamped so it
        // never overshoots: from 450 the steps are 150, 100, 66 and so on, and a remaining 1 is
        // closed in a single step of 1.
        const int step = std::max(std::abs(d) / 3, 2);
        const int before = vertical->value();
        vertical->setValue(before + std::clamp(d, -step, step));
        // Painting at once makes each step of the glide visible instead of merging all of them
        // into one update.
        box->viewport()->repaint();
        if (vertical->value() == before)
            break; // the page can go no further
    }
}

void PageNavigation::refreshTaskDescription()
{
    // This runs the task name field's change handler as though the field had been edited, after a
    // task or page change.
    m_main.taskList().B1_NazwaZadaniaChange(m_pages.pageB->B1_NazwaZadania);
}

void PageNavigation::selectTask(int index)
{
    // The navigation step shows the page and plays its sound itself; the
    // node chosen stays selected.
    const WaitCursor wait;
    m_main.document()->SelectJob(index, false);
}

// --- the navigator ---------------------------------------------------------------------

void PageNavigation::NavigatorTreeViewChange()
{
    QTreeWidget *tree = m_main.navigator();
    QTreeWidgetItem *node = tree->currentItem();
    // With no current node or no open document, nothing happens.
    if (!node || !m_main.hasDocument())
        return;
    // A new step begins even for nodes that later turn out to lead nowhere.
    beginStep();
    QTreeWidgetItem *root = node;
    while (root->parent())
        root = root->parent();
    // The chapter node is the node below the top level on the way to the
    // chosen one; a top-level node stands for its first chapter, or for
    // itself where it has none of its own.
    QTreeWidgetItem *chapter = node;
    if (!node->parent()) {
        // Choosing the application root stands for its first child; if the root has no child,
        // chapter becomes null and the check below ends the step.
        if (node->text(0) == kApplicationNode && tree->topLevelItem(0))
            chapter = tree->topLevelItem(0)->child(0);
        else if (node->text(0) != kVerificationNode)
            return;
    } else {
        // For example, a node below the applicant chapter climbs until its parent is the root,
        // which gives the applicant chapter itself.
        while (chapter->parent()->parent())
            chapter = chapter->parent();
    }
    if (!chapter)
        return;
    const QString top = root->text(0);
    if (top == kApplicationNode)
        applicationNode(node, chapter);
    else if (top == kAttachmentsNode)
        attachmentNode(node);
    else if (top == kVerificationNode)
        verificationNode();
}

void PageNavigation::applicationNode(QTreeWidgetItem *node, QTreeWidgetItem *chapter)
{
    const QString text = chapter->text(0);
    if (text == kIntroductionNode) {
        showPageFromTop(Pages::PageWstep);
        // The introduction chapter scrolls to its first panel and its instruction child to the
        // second; its other children only show the page.
        if (node == chapter)
            scrollToChapter(m_pages.pageWstep->W_ScrollBox, m_pages.pageWstep->W_Chapter0);
        else if (node->parent() == chapter && node->text(0) == kInstructionNode)
            scrollToChapter(m_pages.pageWstep->W_ScrollBox, m_pages.pageWstep->W_Chapter1);
    } else if (text == kApplicantNode) {
        const auto &a = *m_pages.pageA;
        showPageFromTop(Pages::PageDaneWnioskodawcy);
        m_main.pageLayout().AdjustLayout(a.A_ScrollBox, false);
        // Only direct children of the applicant chapter name panels; the chapter itself shows the
        // page from its top.
        if (node->parent() != chapter)
            return;
        const std::pair<const char *, QWidget *> chapters[] = {
            {"Nazwa i adres Wnioskodawcy", a.A_Chapter1},
            {"Osoby uprawnione do reprezentowania Wnioskodawcy", a.A_Chapter2},
            {"Osoby upoważnione do składania wyjaśnień dotyczących wniosku", a.A_Chapter3},
            {"Informacje o realizacji obowiązku wpłat na rzecz TALMO", a.A_Chapter4},
            {"Informacje o Wnioskodawcy", a.A_Chapter5},
            {"Przedmiot działalności statutowej", a.A_Chapter6},
            {"Przedmiot działalności gospodarczej", a.A_Chapter7},
            {"Informacje o prowadzonej działalności na rzecz osób niepełnosprawnych", a.A_Chapter8},
            {"Informacja o korzystaniu ze środków TALMO ", a.A_Chapter9},
            {"Załączniki wymagane do wniosku", a.A_Chapter10},
        };
        if (QWidget *panel = chapterOf(node->text(0), chapters))
            scrollToChapter(a.A_ScrollBox, panel);
    } else if (text == kProjectNode) {
        // The project chapter shows the list of tasks; any node below it is a task or one of a
        // task's chapters.
        if (node == chapter) {
            showPageFromTop(Pages::PageZadania);
            refreshTaskDescription();
        } else {
            taskNode(node, chapter);
        }
    }
}

void PageNavigation::taskNode(QTreeWidgetItem *node, QTreeWidgetItem *chapter)
{
    // A task is edited in the terms of its project type: without one, the
    // user is sent to choose it first.
    const auto &z = *m_pages.pageZadania;
    bool anyShown = false;
    bool anyChecked = false;
    for (QRadioButton *button : {z.RodzajProjektu1, z.RodzajProjektu2, z.RodzajProjektu3}) {
        if (button->isHidden())
            continue;
        anyShown = true;
        anyChecked = anyChecked || button->isChecked();
    }
    // A project type counts as chosen when a visible type button is checked, or when all three
    // buttons are hidden and there is nothing to choose.
    const bool chosen = !anyShown || anyChecked;
    if (!chosen) {
        // The navigator is moved back to the project chapter node, next to the page that the
        // warning points at.
        SelectTreeNodeSilently(m_main.navigator(), chapter);
        showPageFromTop(Pages::PageZadania);
        refreshTaskDescription();
        m_main.ShowBalloonHint(z.RodzajProjektu1, QStringLiteral("Uwaga!"),
                               QStringLiteral("Przed przejściem do edycji zadania należy najpierw wybrać rodzaj projektu."),
                               Severity::Warning, false);
        return;
    }

    // The task's number stands in its node's text; a node that names no
    // task of the application leads nowhere.
    QTreeWidgetItem *task = node->parent() == chapter ? node : node->parent();
    bool isNumber = false;
    // For example, "Zadanie 3" gives "3" from position 8 onward, so the index is 2; text that does
    // not parse as a number fails isNumber and leads nowhere.
    const int index = task->text(0).mid(kTaskNumberAt, 100).toInt(&isNumber) - 1;
    if (!isNumber || index < 0 || index >= m_main.document()->JobCount())
        return;

    // The wait cursor stays up while the document switches to the task.
    selectTask(index);
    const auto &b = *m_pages.pageB;
    showPageFromTop(Pages::PageJednoZadanie);
    m_main.pageLayout().AdjustLayout(b.B_ScrollBox, false);
    refreshTaskDescription();
    // The task node itself shows its page from the top; only its chapter children scroll.
    if (node == task)
        return;
    const std::pair<const char *, QWidget *> chapters[] = {
        {"Opis zadania", b.B_Chapter1},
        {"Beneficjenci ostateczni zadania", b.B_Chapter2},
        {"Przewidywana liczba beneficjentów ostatecznych", b.B_Chapter3},
        {"Zakładane rezultaty zadania", b.B_Chapter4},
        {"Wskaźniki ewaluacji", b.B_Chapter5},
        {"Informacje o możliwościach wykonania zadania", b.B_Chapter6},
        {"Udział Partnerów w realizacji zadania", b.B_Chapter7},
        {"Udział wykonawców zewnętrznych w realizacji zadania", b.B_Chapter8},
        {"Budżet zadania", b.B_Chapter9},
        {"Informacje uzupełniające", b.B_Chapter10},
        {"Załączniki wymagane do wniosku", b.B_Chapter11},
        {"Oświadczenie", b.B_Chapter12},
    };
    if (QWidget *panel = chapterOf(node->text(0), chapters))
        scrollToChapter(b.B_ScrollBox, panel);
}

void PageNavigation::attachmentNode(QTreeWidgetItem *node)
{
    // An attachment that the application does not have leads nowhere.
    TDocument *document = m_main.document();
    TAttachment *attachment = nullptr;
    // The first attachment whose name equals the node's text is taken.
    for (int i = 0; i < document->GetAttachmentsCount() && !attachment; ++i)
        if (document->GetAttachmentName(i) == node->text(0))
            attachment = document->GetAttachment(i);
    if (!attachment)
        return;
    int page = -1;
    // The page is the one whose scroll box has an object name equal to the attachment's Panel,
    // searched from PageWstep to PageZalacznik5.
    for (int p = Pages::PageWstep; p <= Pages::PageZalacznik5 && page < 0; ++p)
        if (m_pages.scrollBox(p)->objectName() == attachment->Panel)
            page = p;
    if (page < 0)
        return;
    // An attachment of a task first selects that task, JobNo being a zero-based task index; a
    // negative JobNo shows the page without changing the task.
    if (attachment->JobNo >= 0)
        selectTask(attachment->JobNo);
    showAttachmentPage(page);
}

void PageNavigation::verificationNode()
{
    showPage(Pages::PageWalidacja);
}

// --- the navigator follows the page ------------------------------------------------------

int PageNavigation::taskOfNode(const QTreeWidgetItem *node) const
{
    // A task node reads "Zadanie <number>", an attachment of a task
    // "Zadanie <number>: <caption>".
    for (; node; node = node->parent()) {
        const QString text = node->text(0);
        // The walk climbs from the node towards the root, and the first node reading "Zadanie "
        // followed by a number decides the task.
        if (!text.startsWith(QStringLiteral("Zadanie ")))
            continue;
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        bool isNumber = false;
        // For example, "Zadanie 2: Budżet zadania" has its colon at 9, so mid(8, 1) gives "2" and
        // the result is 1; "Zadanie 12" has no colon and gives 11.
        const int number = text.mid(kTaskNumberAt, colon < 0 ? 100 : colon - kTaskNumberAt).toInt(&isNumber);
        if (isNumber)
            return number - 1;
    }
    return -1;
}

bool PageNavigation::nodeLeadsTo(QTreeWidgetItem *node, int page) const
{
    if (!node)
        return false;
    const TDocument *document = m_main.document();
    const int task = taskOfNode(node);
    // A node of a task other than the current one never leads to the page, so a change of task
    // moves the navigator.
    if (task >= 0 && task != document->CurrentJob())
        return false;
    QTreeWidgetItem *root = node;
    while (root->parent())
        root = root->parent();
    const QString top = root->text(0);
    if (top == kVerificationNode)
        return page == Pages::PageWalidacja;
    if (top == kAttachmentsNode) {
        // The attachments root itself leads nowhere; an attachment node leads to the page whose
        // scroll box bears its Panel name.
        const TAttachment *attachment = node == root ? nullptr : document->GetAttachmentByName(node->text(0));
        return attachment && m_pages.scrollBox(page) && m_pages.scrollBox(page)->objectName() == attachment->Panel;
    }
    if (top != kApplicationNode)
        return false;
    QTreeWidgetItem *chapter = node;
    while (chapter->parent() && chapter->parent()->parent())
        chapter = chapter->parent();
    // The application root is treated as the introduction.
    const QString text = chapter == root ? kIntroductionNode : chapter->text(0);
    if (text == kIntroductionNode)
        return page == Pages::PageWstep;
    if (text == kApplicantNode)
        return page == Pages::PageDaneWnioskodawcy;
    if (text == kProjectNode)
        return page == (node == chapter ? Pages::PageZadania : Pages::PageJednoZadanie);
    return false;
}

QStringList PageNavigation::nodeOfPage(int page) const
{
    const TDocument *document = m_main.document();
    switch (page) {
    case Pages::PageWstep: return {kApplicationNode, kIntroductionNode};
    case Pages::PageDaneWnioskodawcy: return {kApplicationNode, kApplicantNode};
    case Pages::PageZadania: return {kApplicationNode, kProjectNode};
    case Pages::PageJednoZadanie:
        // With no task selected, the single task page has no node.
        if (document->CurrentJob() < 0)
            return {};
        // CurrentJob is zero-based, so job 0 gives "Zadanie 1".
        return {kApplicationNode, kProjectNode, QStringLiteral("Zadanie %1").arg(document->CurrentJob() + 1)};
    case Pages::PageWalidacja: return {kVerificationNode};
    default: break;
    }
    const QScrollArea *box = m_pages.scrollBox(page);
    if (!box)
        return {};
    for (int i = 0; i < document->GetAttachmentsCount(); ++i) {
        const TAttachment *attachment = document->GetAttachment(i);
        // An attachment of a task matches only under the current task, while one with a negative
        // JobNo matches under any task.
        if (attachment->Panel == box->objectName() && (attachment->JobNo < 0 || attachment->JobNo == document->CurrentJob()))
            return {kAttachmentsNode, document->GetAttachmentName(i)};
    }
    return {};
}

void PageNavigation::showPageInNavigator(int page)
{
    if (!m_main.hasDocument())
        return;
    QTreeWidget *tree = m_main.navigator();
    // This keeps the user's own choice when it already leads to the shown page, such as a chapter
    // node of the page now shown.
    if (nodeLeadsTo(tree->currentItem(), page))
        return;
    const QStringList path = nodeOfPage(page);
    // A path that is not matched in full clears the selection instead of leaving a node of another
    // page selected.
    if (path.isEmpty() || m_main.SelectNavigatorNode(path) < path.size())
        SelectTreeNodeSilently(tree, nullptr);
}

bool PageNavigation::FormMouseWheel(QWheelEvent *event, QWidget *target)
{
    QStackedWidget *notebook = m_main.mainNotebook();
    // Wheel events outside the notebook are left to other handlers.
    if (!notebook->rect().contains(notebook->mapFromGlobal(event->globalPosition().toPoint())))
        return false;
    QWidget *control = target;
    if (control) {
        // A focused memo or grid scrolls itself.
        QWidget *owner = control;
        // The loop finds the nearest enclosing text edit or scroll area of the control under the
        // mouse.
        while (owner && !qobject_cast<QPlainTextEdit *>(owner) && !qobject_cast<QAbstractScrollArea *>(owner))
            owner = owner->parentWidget();
        // A focused one keeps the wheel for itself; a QScrollArea does not count here, since page
        // scroll boxes are what the loop below looks for.
        if (owner && owner->hasFocus() && !qobject_cast<QScrollArea *>(owner))
            return false;
    }
    // From the control up to the scroll box of the current page.
    for (QWidget *w = control; w; w = w->parentWidget()) {
        auto *box = qobject_cast<QScrollArea *>(w);
        // A page's scroll box is recognised by the notebook being its grandparent, so scroll areas
        // nested inside a page are passed over.
        if (box && box->parentWidget() && box->parentWidget()->parentWidget() == notebook) {
            // A delta of +120 gives three steps of 40 pixels towards the top: start-40, start-80
            // and start-120.
            SmoothScrollBy(box, event->angleDelta().y());
            return true;
        }
    }
    return false;
}

void PageNavigation::SmoothScrollBy(QScrollArea *scrollBox, int delta)
{
    QScrollBar *bar = scrollBox->verticalScrollBar();
    const int start = bar->value();
    const double step = delta / 3.0;
    for (int i = 1; i <= 3; ++i) {
        const int target = start - static_cast<int>(std::nearbyint(i * step));
        bar->setValue(target);
        // The loop stops once the bar is clamped at an end, so no further repaints follow.
        if (bar->value() != target)
            break;
        scrollBox->repaint();
    }
}

void PageNavigation::GoToControl(QWidget *control, int taskIndex)
{
    // While a verification or a printout reads the document, no task changes
    // under it.
    if (m_main.isBusy())
        return;
    // The task that was selected when the note was made. A note of a field
    // outside the tasks (no task then) or of a task removed since leaves the
    // selection as it is.
    TDocument *document = m_main.document();
    if (document && taskIndex >= 0 && taskIndex < document->JobCount()) {
        WaitCursor wait;
        document->SelectJob(taskIndex, true);
    }
    if (!control)
        return;
    // Up the parents: tab pages are brought to the front on the way, the page
    // scroll box tells the page.
    QStackedWidget *notebook = m_main.mainNotebook();
    QScrollArea *box = nullptr;
    int page = -1;
    for (QWidget *w = control; w && !box; w = w->parentWidget()) {
        // A control that is not inside any page's scroll box reaches the notebook and is not
        // shown.
        if (w == notebook)
            return;
        // A QTabWidget holds its pages in a QStackedWidget, so a widget whose parent is such a
        // stack is a tab page and is brought to the front on the way up.
        if (auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget())) {
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                tabs->setCurrentWidget(w);
        }
        // The outer loop ends at the first ancestor that is a page's scroll box.
        for (int p = Pages::PageWstep; p <= Pages::PageZalacznik5; ++p) {
            if (m_pages.scrollBox(p) == w) {
                box = m_pages.scrollBox(p);
                page = p;
            }
        }
    }
    if (!box)
        return;
    // The page with the selected task's description, laid out at once, then
    // the control 35 pixels below the top of the visible area, focused.
    notebook->setCurrentIndex(page);
    refreshTaskDescription();
    m_main.setRelayoutPending(true);
    m_main.ApplicationEventsIdle();
    m_main.setRelayoutPending(false);
    box->horizontalScrollBar()->setValue(0);
    // The point is 35 pixels above the control's top, in viewport coordinates, and adding its y to
    // the bar brings it to the visible top. For example, a control at 500 gives 465, so the bar
    // moves by 465.
    const QPoint inBox = control->mapTo(box->viewport(), QPoint(0, -35));
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->value() + inBox.y());
    control->setFocus(Qt::OtherFocusReason);
}
