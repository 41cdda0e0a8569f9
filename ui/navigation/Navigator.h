#pragma once

#include "document/DocumentView.h"

#include <QList>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

// The navigator tree beside the pages: the document builds its nodes (the
// sections, the tasks, the attachments), and nodes are found by the path of
// their texts from the top.
class Navigator
{
public:
    explicit Navigator(QTreeWidget *tree) : m_tree(tree) {}

    void SetNavigatorTree(const QList<NavigatorNode> &topLevel);
    // The children of the node at path replaced; returns how many texts of
    // the path were found.
    int SetNavigatorChildren(const QStringList &path, const QList<NavigatorNode> &children);
    // Selects the node at path without running the tree's change handlers;
    // returns how many texts of the path were found.
    int SelectNavigatorNode(const QStringList &path);

private:
    QTreeWidgetItem *node(const QStringList &path, int &found) const;
    QTreeWidget *m_tree;
};

// Selects the node without running the tree's change handlers.
void SelectTreeNodeSilently(QTreeWidget *tree, QTreeWidgetItem *node);
