#pragma once

#include <QObject>

class TMain;

// The idle update of the main window: everything derived from the document
// and the controls (caption, enabled actions) is recomputed when the event
// queue has become empty, once per emptying, never re-entered, and nothing
// while the window brackets a change with BeginUpdate and EndUpdate.
class IdleUpdate : public QObject
{
    Q_OBJECT
public:
    explicit IdleUpdate(TMain &main);

    // One pass, now (the window's ApplicationEventsIdle).
    void run();
    // No pass any more: the window is closing.
    void stop() { m_stopped = true; }

private:
    void schedule();
    void captionAndActions();

    TMain &m_main;
    bool m_scheduled = false;
    bool m_running = false;
    bool m_stopped = false;
};
