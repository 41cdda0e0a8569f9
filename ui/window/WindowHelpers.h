#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QFrame;
class QScrollArea;
class QWidget;

// Small operations on the window's controls that several of its features use.

// Painting of a control and its children off, and on again with the whole
// control painted afresh.
void LockRedraw(QWidget *control);
void UnlockRedraw(QWidget *control);

// A control that sizes itself to its content (a panel with a layout, a
// label) computes its size again.
void RefreshAutoSize(QWidget *control);
// The same for every panel below the container, the innermost first.
void RefreshPanelsAutoSize(QWidget *container);

// A chapter panel: its caption (the label named like the panel with
// "_Caption" behind it) on a gradient band at the top, and the panel's
// shape with rounded top corners. The shape follows the panel's size from
// then on, so a chapter that grows is never cut.
void MakeCaptionPanel(QFrame *panel);

// Lays out at once whatever layouts wait to be laid out, and the scroll box's
// content to its new size, so that positions and sizes read afterwards are
// those the user will see (a scroll box follows its content's size only
// later otherwise).
void SettleLayouts(QScrollArea *box = nullptr);

// The box and grid layouts below root keep the height each wrapping text
// (a label, a wrapping check box) needs at a width until that text changes,
// as they already keep its height, instead of measuring the text again for
// its least height at every layout. What is laid out stays the same.
void KeepWrappedTextHeights(QWidget *root);

// The named controls of a type below root, by name, found in one walk: a
// page looks up many of its fields at once without a search of the whole
// page for each. Of two of the same name the first found is kept.
template<typename Control>
QHash<QString, Control *> ControlsByName(const QObject *root)
{
    QHash<QString, Control *> byName;
    for (Control *control : root->findChildren<Control *>())
        if (!control->objectName().isEmpty() && !byName.contains(control->objectName()))
            byName.insert(control->objectName(), control);
    return byName;
}
