#include "ui/navigation/Navigator.h"

#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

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
    const QSignalBlocker block(tree);
    tree->setCurrentItem(node);
}

void Navigator::SetNavigatorTree(const QList<NavigatorNode> &topLevel)
{
    const QSignalBlocker block(m_tree);
    m_tree->setUpdatesEnabled(false);
    m_tree->clear();
    for (const NavigatorNode &node : topLevel)
        fillItem(new QTreeWidgetItem(m_tree), node);
    m_tree->setUpdatesEnabled(true);
    if (m_tree->topLevelItemCount() > 0)
        m_tree->scrollToItem(m_tree->topLevelItem(0));
}

QTreeWidgetItem *Navigator::node(const QStringList &path, int &found) const
{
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
    qDeleteAll(parent->takeChildren());
    for (const NavigatorNode &child : children)
        fillItem(new QTreeWidgetItem(parent), child);
    parent->setExpanded(true);
    m_tree->setUpdatesEnabled(true);
    return found;
}

int Navigator::SelectNavigatorNode(const QStringList &path)
{
    int found = 0;
    if (QTreeWidgetItem *target = node(path, found))
        SelectTreeNodeSilently(m_tree, target);
    return found;
}
