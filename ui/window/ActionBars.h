#pragma once

#include <QIcon>
#include <QString>

#include <functional>

class QAction;
class QMenuBar;
class QObject;
class QToolBar;

// The pictures of the actions come from the desktop's icon theme, or from the
// one the set-up installs where the desktop has none or lacks a picture.
void UseIconThemes();
// The picture of the theme of that name (or of a near one), faded when its
// action is disabled; null where the themes have none. The themes are
// searched once the picture is first drawn or asked about.
QIcon ActionIcon(const QString &name);

// The menus and toolbars of the window's two pages.
struct ActionBars
{
    QMenuBar *editMenuBar;
    QToolBar *editToolBar;
    QMenuBar *previewMenuBar;
    QToolBar *previewPageBar;
    QToolBar *previewCloseBar;
};

// Fills the bars with the window's actions, found by name; an entry with a
// caption of its own is an action owned by owner that triggers the real one.
void FillActionBars(const ActionBars &bars, QObject *owner, const std::function<QAction *(const QString &)> &action);
