/*
 * Builds the editing page as plain widgets. A zero-margin column holds the menu bar, the toolbar
 * and a horizontal splitter that takes all spare height. The splitter has the navigator tree on
 * the left and, on the right, a column holding the stacked notebook. That column is returned so
 * the caller can insert a strip above the notebook. Each control gets an object name so it can be
 * looked up by name, and the page is created without a parent.
 */
#include "ui/window/EditPage.h"

#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QVBoxLayout *tightColumn(QWidget *owner)
{
    auto *column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

} // namespace

EditPageControls BuildEditPage()
{
    EditPageControls c;
    c.page = new QWidget;
    c.page->setObjectName(QStringLiteral("Edit"));
    QVBoxLayout *pageColumn = tightColumn(c.page);
    c.menuBar = new QMenuBar(c.page);
    c.menuBar->setObjectName(QStringLiteral("ActionMainMenuBar"));
    // The menu bar stays inside the page instead of moving to a platform menu, so each page shows
    // its own bar.
    c.menuBar->setNativeMenuBar(false);
    pageColumn->addWidget(c.menuBar);
    c.toolBar = new QToolBar(c.page);
    c.toolBar->setObjectName(QStringLiteral("ActionToolBar"));
    pageColumn->addWidget(c.toolBar);

    c.splitter = new QSplitter(Qt::Horizontal, c.page);
    c.splitter->setObjectName(QStringLiteral("MainSplitter"));
    c.splitter->setChildrenCollapsible(false);
    pageColumn->addWidget(c.splitter, 1);

    c.treePanel = new QWidget;
    c.treePanel->setObjectName(QStringLiteral("TreePanel"));
    c.treePanel->setMinimumWidth(50);
    c.navigatorTree = new QTreeWidget(c.treePanel);
    c.navigatorTree->setObjectName(QStringLiteral("NavigatorTreeView"));
    c.navigatorTree->setHeaderHidden(true);
    tightColumn(c.treePanel)->addWidget(c.navigatorTree);
    c.splitter->addWidget(c.treePanel);

    c.notebookPanel = new QWidget;
    c.notebookPanel->setObjectName(QStringLiteral("MainNotebookPanel"));
    c.notebookColumn = tightColumn(c.notebookPanel);
    c.notebook = new QStackedWidget(c.notebookPanel);
    c.notebook->setObjectName(QStringLiteral("MainNotebook"));
    c.notebookColumn->addWidget(c.notebook, 1);
    c.splitter->addWidget(c.notebookPanel);
    // On a resize only the notebook's pane grows. The starting sizes of 230 and 670 are
    // proportions that the splitter scales to its real width.
    c.splitter->setStretchFactor(1, 1);
    c.splitter->setSizes({230, 670});
    return c;
}
