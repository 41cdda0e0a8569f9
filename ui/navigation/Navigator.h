#pragma once

#include "document/DocumentView.h"

#include <QList>
#include <QObject>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

// The navigator tree beside the pages: the document builds its nodes (the
// sections, the tasks, the attachments), and nodes are found by the path of
// their texts from the top. Where the window is wide enough the navigator
// widens so that its texts show whole.
class Navigator : public QObject
{
    Q_OBJECT
public:
    explicit Navigator(QTreeWidget *tree);

    void SetNavigatorTree(const QList<NavigatorNode> &topLevel);
    // The children of the node at path replaced; returns how many texts of
    // the path were found.
    int SetNavigatorChildren(const QStringList &path, const QList<NavigatorNode> &children);
    // Selects the node at path without running the tree's change handlers;
    // returns how many texts of the path were found.
    int SelectNavigatorNode(const QStringList &path);

    // The navigator's width within the window: as wide as its texts need,
    // but no wider than a third of the room beside it, and never so wide
    // that the pages lose their usual width.
    void fitWidth();
    // fitWidth once the current event has been handled: a document that
    // builds the navigator in several steps has it measured once.
    void fitWidthSoon();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTreeWidgetItem *node(const QStringList &path, int &found) const;
    int neededWidth() const;
    QTreeWidget *m_tree;
    bool m_fitPending = false;
};

// Selects the node without running the tree's change handlers.
void SelectTreeNodeSilently(QTreeWidget *tree, QTreeWidgetItem *node);
