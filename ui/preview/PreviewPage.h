#pragma once

class QComboBox;
class QLabel;
class QMenuBar;
class QScrollArea;
class QToolBar;
class QWidget;

// The controls of the print preview's page: its own menu, the page and zoom
// toolbar with the zoom choice and the page label, the closing toolbar, and
// the view port the pages are drawn in.
struct PreviewPageControls
{
    QWidget *page = nullptr;
    QMenuBar *menuBar = nullptr;
    QToolBar *pageBar = nullptr;
    QComboBox *zoomCombo = nullptr;
    QLabel *infoLabel = nullptr;
    QToolBar *closeBar = nullptr;
    QScrollArea *viewPort = nullptr;
};

// Builds the preview's page with its controls named; the window fills the
// menu and toolbars with its actions.
PreviewPageControls BuildPreviewPage();
