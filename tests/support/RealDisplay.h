#pragma once

// A real X server for a test program that must drive the window as a desktop
// does: its own Xvfb (1366 x 768, 24 bits), where clicks and keys arrive as
// X events from the server (sent through the XTest extension), pass Qt's
// whole path from the X connection to the widget under the pointer or with
// the focus, and land where a user's would.
//
// Such a program runs every test on that display: its main() is
// RunRealDisplayTests, which starts the Xvfb, makes the QApplication on the
// xcb platform and stops the Xvfb when the program ends (or dies). The other
// test programs stay offscreen.
//
// Sending input does not wait for the program: a click and keys sent one
// after another arrive together, as from a quick user. waitHandled() waits
// until the program has taken and handled everything sent before it.

#include "tests/support/CannotRun.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QPoint>
#include <QString>
#include <QVector>
#include <Qt>

#include <gtest/gtest.h>
#include <sys/types.h>

struct xcb_connection_t;
class QWidget;

class RealDisplay
{
public:
    // Starts the Xvfb and points this process at it (DISPLAY, the xcb
    // platform), before any QApplication is made; without it, current() is
    // null and failure() says why.
    RealDisplay();
    ~RealDisplay();
    RealDisplay(const RealDisplay &) = delete;
    RealDisplay &operator=(const RealDisplay &) = delete;

    // The display this test program runs on, or null.
    static RealDisplay *current();
    static QString failure();

    // A left (or other) button pressed and released at a point of the screen.
    void click(QPoint global, Qt::MouseButton button = Qt::LeftButton);
    // The pointer moved there, no button.
    void moveTo(QPoint global);
    // Each character typed as its own key, Polish letters included; a line
    // feed is Return, a tab Tab.
    void type(const QString &text);
    // One key with modifiers held: Qt::Key_Tab, Qt::Key_Backtab (Shift+Tab),
    // Qt::Key_Return, arrows, Home/End, PageUp/PageDown, Escape, Backspace,
    // Delete, F1-F12, letters and digits (for shortcuts).
    void key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Waits until the window stands where the program thinks it does, after
    // a window manager placed it; false when it did not come to.
    bool waitPlaced(QWidget &window, int timeoutMs = 20000);

    // The buttons the server has down now: a press it holds back for a
    // window manager shows here, and is gone once it was let go on and
    // released.
    Qt::MouseButtons buttonsDown();

    // Whether the server answers within the time: it does not while a
    // window manager that holds it for itself is stopped.
    bool answers(int timeoutMs);
    // The window the keys go to.
    quint32 inputFocus();

    // Waits until the program has handled everything sent before the call,
    // then lets the events that brought run out; false when that took longer
    // than the time given (the program hung).
    bool waitHandled(int timeoutMs = 20000);

private:
    bool start();
    void stop();
    bool connect();
    void fake(int type, int detail, QPoint at = QPoint(), int delayMs = 0);
    int keycodeFor(quint32 keysym, bool &shifted);
    void press(quint32 keysym);
    void prepareMark();

    class MarkFilter : public QAbstractNativeEventFilter
    {
    public:
        bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
        quint32 window = 0;
        quint32 atom = 0;
        quint32 seen = 0;
    };

    pid_t m_server = -1;
    QString m_name;
    xcb_connection_t *m_connection = nullptr;
    quint32 m_root = 0;
    int m_minKeycode = 0;
    int m_keysymsPerKeycode = 0;
    QVector<quint32> m_keysyms; // the server's keyboard map, as this side knows it
    QHash<quint32, int> m_added; // keysyms given a spare keycode
    MarkFilter m_filter;
    quint32 m_marksSent = 0;
};

// The desktop's window manager (openbox) on the real display, as users
// have one: it focuses a window on a click, and the server holds the press
// back meanwhile. It can be made slow, as on a busy machine: stopped, it
// holds every click on a window until it goes on. It ends with the object.
class DesktopWindowManager
{
public:
    DesktopWindowManager();
    ~DesktopWindowManager();
    DesktopWindowManager(const DesktopWindowManager &) = delete;
    DesktopWindowManager &operator=(const DesktopWindowManager &) = delete;

    // Managing the display's windows, or else why not.
    bool running() const { return m_process > 0 && m_failure.isEmpty(); }
    QString failure() const { return m_failure; }
    void stop();
    void goOn();

private:
    pid_t m_process = -1;
    QString m_failure;
};

// A test on the real display; when this program has none, it cannot run
// (a failure under CI, else skipped). A fixture that derives from it calls
// its SetUp first and returns when that skipped or failed.
class RealDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!RealDisplay::current())
            CANNOT_RUN(RealDisplay::failure().toStdString());
    }
    static RealDisplay &display() { return *RealDisplay::current(); }
    // The middle of a widget, on the screen: where a click on it aims.
    static QPoint centre(const QWidget *w);
};

// main() of a test program whose tests run on the real display.
int RunRealDisplayTests(int argc, char **argv);
