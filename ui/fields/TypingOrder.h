#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <memory>

class QKeyEvent;
class QWindow;
struct xcb_connection_t;

// Keys typed after a click go where the click put the focus, even when the
// X server hands them to the program before the click.
//
// A window manager that focuses a window on a click grabs the button
// synchronously: the server holds the press (and every pointer event after
// it) until the window manager, when it gets to run, lets the press go on to
// the program, while the keyboard is not held. On a busy machine the keys
// typed right after the click then reach the program first and go to the
// field that had the focus before; the rest follow the click into the field
// clicked. The server tells the program of every press as it happens, ahead
// of the press itself (a raw event, which no grab holds back): a press told
// of and not yet seen is on its way, also when the window manager has let
// it go and the program, busy, has not read it yet. Where the server tells
// no raw events, a press still held shows in the server's pointer state: a
// button down over one of the program's windows that the program has not
// seen pressed. While a press is on its way, the keys wait. A press the
// program does not get (one on another program) is known to have gone
// elsewhere once the pointer has settled and every event the server sent
// before has been read. The press, when it comes,
// lets the keys typed before it (by the server's clock) go ahead of itself;
// the keys typed after it follow once the server's pointer and the
// program's agree again and every button event the server sent before has
// been handled. A shortcut that waited runs when its key is delivered, as
// it would have then.
//
// Only on X11; elsewhere the keys arrive in the order they were typed.
class TypingOrder : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit TypingOrder(QObject *parent = nullptr);
    ~TypingOrder() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    struct Waiting
    {
        std::unique_ptr<QKeyEvent> key;
        QPointer<QWindow> window;
        bool shortcutHeld = false; // its shortcut check was put off with it
    };

    void listenToRawPresses(xcb_connection_t *connection);
    bool clickOnItsWay(QWindow *window, quint64 keyTime) const;
    bool pointerSettled(QWindow *window) const;
    bool waitFor(QWindow *window, const QKeyEvent &key);
    void hold(QWindow *window, QKeyEvent *key, bool shortcutHeld);
    void poll();
    void sendMark(QWindow *window);
    void markReturned();
    // The keys typed before the server's time (all when none is given).
    void deliverTypedBefore(const quint64 *time);
    void deliver(Waiting &waiting);

    std::deque<Waiting> m_waiting;
    QTimer m_poll;
    qint64 m_waitingSince = 0;
    bool m_delivering = false;
    // The key press whose shortcut check has just decided whether it waits.
    bool m_decided = false;
    quint64 m_decidedTime = 0;
    bool m_decidedToHold = false;
    // Button events read from the server and handled by the windows since
    // the keys began to wait: more read than handled, and some are still
    // on their way through Qt.
    int m_buttonsRead = 0;
    int m_buttonsHandled = 0;
    // The times of the presses the server told of as they happened and the
    // program has not seen yet, oldest first; how many it had told of in
    // all, then when the mark was sent.
    std::deque<quint64> m_pressesOnTheirWay;
    quint64 m_pressesToldOf = 0;
    quint64 m_pressesToldOfAtMark = 0;
    // A property change of a window of ours, asked for once the pointer had
    // settled: when it comes back, every event the server sent before it
    // has been read.
    quint32 m_markWindow = 0;
    bool m_markOnItsWay = false;
    int m_inputOpcode = -1; // the X Input extension's, for its button events
};
