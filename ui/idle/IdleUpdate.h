#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QString>

class TMain;

// The idle update of the main window: everything derived from the document
// and the controls (caption, enabled actions) is recomputed once when the
// event queue has emptied after something happened — an input event, a
// timer, a change the program asks a pass for — never re-entered, and not
// while the window brackets a change with BeginUpdate and EndUpdate.
// Between passes the event loop sleeps: an idle window uses no processor.
class IdleUpdate : public QObject
{
    Q_OBJECT
public:
    explicit IdleUpdate(TMain &main);
    ~IdleUpdate() override;

    // One pass, now (the window's ApplicationEventsIdle).
    void run();
    // A pass once the events now waiting are handled.
    void request();
    // No pass any more: the window is closing.
    void stop();
    // Passes run so far.
    int passes() const { return m_passes; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void captionAndActions();
    void hintUnderMouse();

    TMain &m_main;
    QBasicTimer m_timer; // the pending pass
    QString m_hintShown; // the hint of the control under the mouse, last shown
    bool m_running = false;
    bool m_stopped = false;
    int m_passes = 0;
};
