#pragma once

class QMenuBar;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QTreeWidget;
class QVBoxLayout;
class QWidget;

// The controls of the window's editing page: its menu and toolbar above a
// splitter that holds the navigator's tree on the left and, on the right, the
// column of the notification strip over the notebook of pages.
struct EditPageControls
{
    QWidget *page = nullptr;
    QMenuBar *menuBar = nullptr;
    QToolBar *toolBar = nullptr;
    QSplitter *splitter = nullptr;
    QWidget *treePanel = nullptr;
    QTreeWidget *navigatorTree = nullptr;
    QWidget *notebookPanel = nullptr;
    QVBoxLayout *notebookColumn = nullptr; // the strip goes on top of it
    QStackedWidget *notebook = nullptr;
};

// Builds the editing page with its controls named; the window fills the
// menu, the toolbar and the notebook.
EditPageControls BuildEditPage();
