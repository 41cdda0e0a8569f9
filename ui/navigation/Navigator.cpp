/*
 * Keeps a QTreeWidget navigator in step with the nodes the document supplies, and sizes its pane
 * of the enclosing splitter to fit the texts that show. Building the tree or replacing a node's
 * children runs with the tree's signals blocked and painting off, then asks for one deferred width
 * fit. Expanding, collapsing and resizing the splitter refit the width at once. Nodes are looked
 * up by walking their path of texts down from the top level, taking the first match at each level.
 * The only shared state is the pending flag that folds several deferred fit requests into one.
 */
#include "ui/navigation/Navigator.h"
#include "ui/navigation/ClickFocus.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace {

// The navigator's usual width, and the pages' usual width beside it.
constexpr int kNavigatorWidth = 230;
constexpr int kPagesWidth = 670;

// The nearest QSplitter among the tree's ancestors, not necessarily its direct parent. When there
// is none, fitting and the resize filter do nothing.
QSplitter *splitterOf(QTreeWidget *tree)
{
    for (QWidget *w = tree->parentWidget(); w; w = w->parentWidget())
        if (auto *splitter = qobject_cast<QSplitter *>(w))
            return splitter;
    return nullptr;
}

// Builds the subtree depth first; the expanded state is applied once the item's children exist.
void fillItem(QTreeWidgetItem *item, const NavigatorNode &node)
{
    item->setText(0, node.text);
    for (const NavigatorNode &child : node.children)
        fillItem(new QTreeWidgetItem(item), child);
    item->setExpanded(node.expanded);
}

} // namespace

void SelectTreeNodeSilently(QTreeWidget *tree, QTreeWidgetItem *node)
{
    if (!tree)
        return;
    // The blocker stops signals such as the current-item change from reaching their handlers, and
    // lifts when the function returns.
    const QSignalBlocker block(tree);
    tree->setCurrentItem(node);
}

Navigator::Navigator(QTreeWidget *tree) : m_tree(tree)
{
    TakeFocusOnItemsOnly(tree);
    // The filter goes on the splitter, so eventFilter sees the splitter's resizes.
    if (QSplitter *splitter = splitterOf(tree))
        splitter->installEventFilter(this);
    // Expanding or collapsing changes which nodes show, so the width is refitted right away rather
    // than deferred.
    connect(tree, &QTreeWidget::itemExpanded, this, &Navigator::fitWidth);
    connect(tree, &QTreeWidget::itemCollapsed, this, &Navigator::fitWidth);
}

void Navigator::SetNavigatorTree(const QList<NavigatorNode> &topLevel)
{
    // With signals blocked, clearing and refilling reach no change handlers, and with updates off
    // the half-built tree is never painted.
    const QSignalBlocker block(m_tree);
    m_tree->setUpdatesEnabled(false);
    m_tree->clear();
    for (const NavigatorNode &node : topLevel)
        fillItem(new QTreeWidgetItem(m_tree), node);
    m_tree->setUpdatesEnabled(true);
    // A rebuilt tree starts scrolled to its first node.
    if (m_tree->topLevelItemCount() > 0)
        m_tree->scrollToItem(m_tree->topLevelItem(0));
    fitWidthSoon();
}

QTreeWidgetItem *Navigator::node(const QStringList &path, int &found) const
{
    // Example: for {"A","B"}, "A" matches at the top level (found 1) but "B" is not among A's
    // children, so the result is null with found 1. An empty path gives null with found 0.
    found = 0;
    QTreeWidgetItem *current = nullptr;
    for (const QString &text : path) {
        QTreeWidgetItem *next = nullptr;
        const int count = current ? current->childCount() : m_tree->topLevelItemCount();
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem *candidate = current ? current->child(i) : m_tree->topLevelItem(i);
            if (candidate->text(0) == text)
                next = candidate;
        }
        if (!next)
            return nullptr;
        current = next;
        ++found;
    }
    return current;
}

int Navigator::SetNavigatorChildren(const QStringList &path, const QList<NavigatorNode> &children)
{
    int found = 0;
    QTreeWidgetItem *parent = node(path, found);
    if (!parent)
        return found;
    const QSignalBlocker block(m_tree);
    m_tree->setUpdatesEnabled(false);
    // takeChildren detaches the old children from the tree and qDeleteAll frees them.
    qDeleteAll(parent->takeChildren());
    for (const NavigatorNode &child : children)
        fillItem(new QTreeWidgetItem(parent), child);
    // The parent is expanded so the new children show.
    parent->setExpanded(true);
    m_tree->setUpdatesEnabled(true);
    fitWidthSoon();
    return found;
}

int Navigator::SelectNavigatorNode(const QStringList &path)
{
    int found = 0;
    if (QTreeWidgetItem *target = node(path, found))
        SelectTreeNodeSilently(m_tree, target);
    return found;
}

int Navigator::neededWidth() const
{
    // The widest node that shows, with its indentation.
    QStyleOptionViewItem option;
    option.initFrom(m_tree);
    option.font = m_tree->font();
    option.fontMetrics = m_tree->fontMetrics();
    option.features = QStyleOptionViewItem::HasDisplay;
    const int rootIndent = m_tree->rootIsDecorated() ? m_tree->indentation() : 0;
    int widest = 0;
    // A std::function, so that the lambda can call itself for the children.
    std::function<void(QTreeWidgetItem *, int)> measure = [&](QTreeWidgetItem *item, int depth) {
        if (item->isHidden())
            return;
        const QModelIndex index = m_tree->indexFromItem(item);
        // Each level adds one indentation, plus one more for the root decoration when the tree
        // shows it.
        const int width = rootIndent + depth * m_tree->indentation() + m_tree->itemDelegate()->sizeHint(option, index).width();
        widest = std::max(widest, width);
        if (item->isExpanded())
            for (int i = 0; i < item->childCount(); ++i)
                measure(item->child(i), depth + 1);
    };
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        measure(m_tree->topLevelItem(i), 0);
    // Both frame edges and 4 pixels of slack; a scroll bar adds its width only while it is
    // visible.
    int width = widest + 2 * m_tree->frameWidth() + 4;
    if (m_tree->verticalScrollBar()->isVisible())
        width += m_tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_tree);
    return width;
}

void Navigator::fitWidthSoon()
{
    // Calls made before the zero-delay timer fires share that one timer, so the tree is measured
    // once its current build has finished.
    if (m_fitPending)
        return;
    m_fitPending = true;
    QTimer::singleShot(0, this, [this] {
        m_fitPending = false;
        fitWidth();
    });
}

void Navigator::fitWidth()
{
    QSplitter *splitter = splitterOf(m_tree);
    // Only a two-pane splitter that already has a width is fitted.
    if (!splitter || splitter->count() != 2 || splitter->width() <= 0)
        return;
    const int room = splitter->width() - splitter->handleWidth();
    const int current = splitter->sizes().value(0);
    // Example: room 1200 gives min(400, 530) = 400; room 800 gives min(266, 130) = 130, raised to
    // 230, so the navigator is never limited below 230.
    const int limit = std::max(kNavigatorWidth, std::min(room / 3, room - kPagesWidth));
    int target = current;
    // The pane grows to what the texts need, up to the limit, but is not shrunk to it: current
    // 300, need 250, limit 400 stays 300; current 500 becomes 400.
    if (current < neededWidth())
        target = std::min(neededWidth(), limit);
    target = std::min(target, limit);
    if (target != current)
        splitter->setSizes({target, room - target});
}

bool Navigator::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == splitterOf(m_tree))
        fitWidth();
    // Returning false lets the splitter handle its own resize as well.
    return false;
}
