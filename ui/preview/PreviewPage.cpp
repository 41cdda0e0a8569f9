/*
 * Builds the print preview's page: a menu bar, then a row with the page toolbar, zoom choice, page
 * label and closing toolbar, then a scroll area taking the rest of the height. Each control gets
 * an object name so it can be found by name, and the page widget is the parent of all of them.
 */
#include "ui/preview/PreviewPage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

namespace {

template <typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

PreviewPageControls BuildPreviewPage()
{
    PreviewPageControls c;
    c.page = named(new QWidget, "PrintPreview");
    auto *layout = new QVBoxLayout(c.page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    c.menuBar = named(new QMenuBar(c.page), "ActionMainMenuBar1");
    // Keeps the menu inside the page rather than in a platform's global menu bar.
    c.menuBar->setNativeMenuBar(false);
    layout->addWidget(c.menuBar);

    auto *bars = new QHBoxLayout;
    c.pageBar = named(new QToolBar(c.page), "ActionToolBar1");
    bars->addWidget(c.pageBar);
    c.zoomCombo = named(new QComboBox(c.page), "PrintPreviewZoomCombo");
    // The preview relies on this order: index 0 fits the width, 1 shows the whole page, and 2 to
    // 12 are fixed zooms with 100 % at index 5.
    c.zoomCombo->addItems({QStringLiteral("Dopasuj do szerokości"), QStringLiteral("Cala strona"),
                           QStringLiteral("Powiększenie   25 %"), QStringLiteral("Powiększenie   50 %"),
                           QStringLiteral("Powiększenie   75 %"), QStringLiteral("Powiększenie 100 %"),
                           QStringLiteral("Powiększenie 125 %"), QStringLiteral("Powiększenie 150 %"),
                           QStringLiteral("Powiększenie 175 %"), QStringLiteral("Powiększenie 200 %"),
                           QStringLiteral("Powiększenie 250 %"), QStringLiteral("Powiększenie 300 %"),
                           QStringLiteral("Powiększenie 400 %")});
    bars->addWidget(c.zoomCombo);
    c.infoLabel = named(new QLabel(c.page), "PrinPreviewInfoLabel");
    bars->addWidget(c.infoLabel);
    bars->addStretch(1);
    c.closeBar = named(new QToolBar(c.page), "ActionToolBar2");
    c.closeBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bars->addWidget(c.closeBar);
    layout->addLayout(bars);

    c.viewPort = named(new QScrollArea(c.page), "PrintPreviewViewPort");
    // Stretch 1 hands the view port all the height the menu and the toolbar row leave.
    layout->addWidget(c.viewPort, 1);
    return c;
}
