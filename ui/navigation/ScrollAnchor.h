#pragma once

#include <QList>
#include <QPointer>

class QScrollArea;
class QWidget;

// Keeps what a scroll box shows where it stands on the screen while something
// beside the box takes room from it or gives room back (the notification
// strip above a page), as a browser's scroll anchoring does: the box scrolls
// by as much as the control under the pointer moved, so a click lands on
// what the user saw. The control under the pointer is the anchor (the box's
// content when the pointer is elsewhere), so that a text that wraps anew in
// a narrower box moves nothing under the pointer either.
//
// A box whose content is shorter than its visible area has nothing to scroll:
// while room is taken from it, its content is made as tall as it takes to
// stay put, and given back its own height once the room is returned.
class ScrollAnchor
{
public:
    // Notes where the anchor in the box stands before the change; no box, no
    // anchor.
    void hold(QScrollArea *box);
    // After the change: the layouts settle and the box scrolls the anchor
    // back, as far as the box can scroll. At the top of its content a box
    // cannot scroll up: room given back there moves the content up by what
    // the box cannot take.
    void restore();
    // The contents made taller get their own height again.
    void giveBackRoom();

private:
    struct Stretched
    {
        QPointer<QWidget> content;
        int ownMinimum = 0;
    };
    void stretch(QWidget *content, int height);

    QPointer<QScrollArea> m_box;
    QPointer<QWidget> m_anchor;
    int m_screenY = 0;
    QList<Stretched> m_stretched;
};
