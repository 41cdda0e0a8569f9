/*
 * Runs an Xvfb server for tests that need a real X display, and feeds it input through the XTest
 * extension on a connection of its own. The first RealDisplay becomes the current one. It points
 * DISPLAY and the Qt platform at its server and strips the user's desktop settings from the
 * environment, so the QApplication made after it connects there. Text and keys are sent as
 * keysyms, which are looked up in the server's keyboard map or added to it. waitHandled then
 * writes a property change that the program receives after that input, so a test knows the program
 * has seen what was sent. DesktopWindowManager runs openbox on the same display and can freeze and
 * resume it.
 */
#include "tests/support/RealDisplay.h"
#include "tests/support/FakeDesktop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#include <xcb/xtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Only the first RealDisplay to start becomes current; one made while another is current returns
// at once without starting a server.
RealDisplay *g_current = nullptr;
// What failure() reports until a start or connection fails with a reason of its own; it stays as
// is when no RealDisplay was made.
QString g_failure = QStringLiteral("this test program has no real display");

// Keysyms (X11/keysymdef.h).
constexpr quint32 kShiftL = 0xffe1;
constexpr quint32 kControlL = 0xffe3;
constexpr quint32 kAltL = 0xffe9;
constexpr quint32 kTab = 0xff09;
constexpr quint32 kReturn = 0xff0d;

quint32 keysymOfCharacter(char32_t c)
{
    // Newline and tab go to the Return and Tab keys, as a person types them.
    if (c == U'\n')
        return kReturn;
    if (c == U'\t')
        return kTab;
    // Latin-1 keysyms are the characters' codes; every other character has
    // the keysym of its Unicode code point.
    if ((c >= 0x20 && c <= 0x7e) || (c >= 0xa0 && c <= 0xff))
        return quint32(c);
    // For example 'é' (0xe9) gives keysym 0xe9, while 'ł' (U+0142) gives 0x01000142.
    return 0x01000000u | quint32(c);
}

// Maps a Qt key to the keysym that types it unshifted; 0 for a key with no entry, which key()
// reports as a failure.
quint32 keysymOfKey(int key)
{
    // Letters take the lower-case keysym: Qt::Key_A gives 'a', and any Shift comes from the
    // modifiers, not the keysym.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return quint32('a' + (key - Qt::Key_A));
    // Qt's digit keys have the ASCII codes, which are also their keysyms.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return quint32(key);
    // F1 to F12 run in order in both, so Key_F5 gives 0xffbe + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return 0xffbe + quint32(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Tab:
    // Backtab is Tab; key() adds the Shift.
    case Qt::Key_Backtab: return kTab;
    case Qt::Key_Return: return kReturn;
    case Qt::Key_Enter: return 0xff8d;
    case Qt::Key_Escape: return 0xff1b;
    case Qt::Key_Backspace: return 0xff08;
    case Qt::Key_Delete: return 0xffff;
    case Qt::Key_Insert: return 0xff63;
    case Qt::Key_Home: return 0xff50;
    case Qt::Key_Left: return 0xff51;
    case Qt::Key_Up: return 0xff52;
    case Qt::Key_Right: return 0xff53;
    case Qt::Key_Down: return 0xff54;
    case Qt::Key_PageUp: return 0xff55;
    case Qt::Key_PageDown: return 0xff56;
    case Qt::Key_End: return 0xff57;
    case Qt::Key_Space: return 0x20;
    default: return 0;
    }
}

} // namespace

RealDisplay::RealDisplay()
{
    if (g_current)
        return;
    // Environment changes come only after the server answers, so a failed start leaves the
    // process's environment as it was.
    if (start() && connect()) {
        g_current = this;
        // Set before the QApplication is made, which reads them when it picks its platform and
        // display.
        setenv("DISPLAY", m_name.toLocal8Bit().constData(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // The program sees this display alone, not the desktop the test may
        // be started from: no session bus, input method or desktop theme of
        // the user's.
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/session-bus", 1);
        for (const char *name : {"QT_QPA_PLATFORMTHEME", "QT_IM_MODULE", "XMODIFIERS", "XDG_CURRENT_DESKTOP",
                                 "DESKTOP_SESSION", "AT_SPI_BUS_ADDRESS"})
            unsetenv(name);
    } else {
        // Disconnects and ends whatever came up before the failure.
        stop();
    }
}

RealDisplay::~RealDisplay()
{
    // Only the current display clears the pointer, so one made while another was current leaves it
    // alone.
    if (g_current == this)
        g_current = nullptr;
    stop();
}

RealDisplay *RealDisplay::current()
{
    return g_current;
}

QString RealDisplay::failure()
{
    return g_failure;
}

bool RealDisplay::start()
{
    const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (server.isEmpty()) {
        g_failure = QStringLiteral("Xvfb is not installed (Debian package xvfb)");
        return false;
    }
    // Xvfb chooses a free display number itself and writes it to this pipe
    // once it accepts connections.
    int ready[2];
    if (pipe(ready) != 0) {
        g_failure = QStringLiteral("no pipe for Xvfb");
        return false;
    }
    // The read end closes on exec, so Xvfb holds only the write end; once the parent closes its
    // own copy, an Xvfb that exits ends the read with end of file.
    fcntl(ready[0], F_SETFD, FD_CLOEXEC);
    const QByteArray path = server.toLocal8Bit();
    const QByteArray fd = QByteArray::number(ready[1]);
    // -noreset keeps the server from resetting when its last client disconnects; -nolisten tcp
    // keeps it to local connections.
    const char *args[] = {path.constData(), "-displayfd", fd.constData(), "-screen", "0", "1366x768x24",
                          "-nolisten", "tcp", "-noreset", nullptr};
    // Taken before fork, so the child can tell whether this process died before the death signal
    // was armed.
    const pid_t parent = getpid();
    m_server = fork();
    if (m_server == 0) {
        // The server ends with this program, however it ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent ended between fork and prctl, so no signal would ever come: the child gives
        // up instead.
        if (getppid() != parent)
            _exit(1);
        // The server's output goes to /dev/null, not to the test's output.
        const int quiet = open("/dev/null", O_RDWR);
        dup2(quiet, 0);
        dup2(quiet, 1);
        dup2(quiet, 2);
        // Only a failed exec returns here; 127 is the shell's status for a command it could not
        // run.
        execv(path.constData(), const_cast<char *const *>(args));
        _exit(127);
    }
    close(ready[1]);
    // fork failed: nothing was started, so only the pipe's read end is left to close.
    if (m_server < 0) {
        close(ready[0]);
        g_failure = QStringLiteral("Xvfb could not be started");
        return false;
    }
    QByteArray number;
    pollfd waiting{ready[0], POLLIN, 0};
    char c = 0;
    // One byte at a time up to the newline, each wait capped at 60 seconds; a timeout, an error or
    // end of file ends the loop with c not a newline.
    while (poll(&waiting, 1, 60000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n')
        number.append(c);
    close(ready[0]);
    bool ok = false;
    number.toInt(&ok);
    // Both a number and its newline are needed: a partial write or a server that died leaves one
    // of them missing.
    if (!ok || c != '\n') {
        g_failure = QStringLiteral("Xvfb did not start");
        return false;
    }
    // A server that wrote "1\n" gives the name ":1".
    m_name = QStringLiteral(":") + QString::fromLatin1(number);
    return true;
}

void RealDisplay::stop()
{
    // Each step checks and resets its member, so a second call does nothing.
    if (m_connection) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
    }
    if (m_server > 0) {
        kill(m_server, SIGTERM);
        // The wait repeats only when a signal interrupted it, so the server is always reaped.
        while (waitpid(m_server, nullptr, 0) < 0 && errno == EINTR) {
        }
        m_server = -1;
    }
}

bool RealDisplay::connect()
{
    int screen = 0;
    // A connection of this side's own, apart from the program's, for faking input and asking the
    // server.
    m_connection = xcb_connect(m_name.toLocal8Bit().constData(), &screen);
    if (xcb_connection_has_error(m_connection)) {
        g_failure = QStringLiteral("no connection to Xvfb on ") + m_name;
        return false;
    }
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    // The first screen's root, on which motion events are placed.
    m_root = xcb_setup_roots_iterator(setup).data->root;
    const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(m_connection, &xcb_test_id);
    if (!xtest || !xtest->present) {
        g_failure = QStringLiteral("Xvfb has no XTest extension");
        return false;
    }
    // The map is fetched whole once and kept, so keycodeFor looks keysyms up without asking the
    // server.
    m_minKeycode = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *map = xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, count), nullptr);
    if (!map) {
        g_failure = QStringLiteral("Xvfb gave no keyboard map");
        return false;
    }
    // The map is flat: with 4 keysyms per keycode and a minimum keycode of 8, keycode 10's keysyms
    // start at index 8.
    m_keysymsPerKeycode = map->keysyms_per_keycode;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map);
    // The vector copies the keysyms, so the reply can be freed at once.
    m_keysyms = QVector<quint32>(syms, syms + xcb_get_keyboard_mapping_keysyms_length(map));
    free(map);
    return true;
}

void RealDisplay::fake(int type, int detail, QPoint at, int delayMs)
{
    // The delay goes in the time field, which XTest takes as milliseconds to wait before the
    // event. Only motion names the root, its point being absolute on it. Nothing is flushed here:
    // callers flush once after a batch.
    xcb_test_fake_input(m_connection, uint8_t(type), uint8_t(detail), xcb_timestamp_t(delayMs),
                        type == XCB_MOTION_NOTIFY ? m_root : XCB_NONE, int16_t(at.x()), int16_t(at.y()), XCB_NONE);
}

void RealDisplay::moveTo(QPoint global)
{
    fake(XCB_MOTION_NOTIFY, 0, global);
    xcb_flush(m_connection);
}

void RealDisplay::click(QPoint global, Qt::MouseButton button)
{
    // X numbers the buttons 1 left, 2 middle, 3 right; any other Qt button clicks as the left one.
    const int number = button == Qt::RightButton ? 3 : button == Qt::MiddleButton ? 2 : 1;
    fake(XCB_MOTION_NOTIFY, 0, global);
    // A millisecond after a key typed before it, as a person's click comes:
    // the server's clock tells which came first.
    fake(XCB_BUTTON_PRESS, number, QPoint(), 1);
    fake(XCB_BUTTON_RELEASE, number);
    xcb_flush(m_connection);
}

// The keycode that gives the keysym, unshifted or (shifted) with Shift. A
// keysym the keyboard lacks takes a key that gives nothing or only a
// vendor's keysym (a media key), for good: taking it back could change the
// key before the program has read it.
int RealDisplay::keycodeFor(quint32 keysym, bool &shifted)
{
    const int per = m_keysymsPerKeycode;
    // Level 0 is searched over every key before level 1, so a key that gives the keysym unshifted
    // wins over one that needs Shift.
    for (int level = 0; level < std::min(per, 2); ++level)
        for (int code = 0; code * per < m_keysyms.size(); ++code)
            if (m_keysyms[code * per + level] == keysym) {
                shifted = level == 1;
                return m_minKeycode + code;
            }
    shifted = false;
    const auto spare = [](quint32 s) { return s == 0 || (s & 0xffff0000u) == 0x10080000u; };
    for (int code = 0; code * per < m_keysyms.size(); ++code) {
        const auto first = m_keysyms.begin() + code * per;
        // A key is spare only when every keysym it has is.
        if (std::all_of(first, first + per, spare)) {
            const xcb_keysym_t both[2] = {keysym, keysym};
            // Both levels get the keysym, so the key types it with or without Shift held.
            xcb_change_keyboard_mapping(m_connection, 1, xcb_keycode_t(m_minKeycode + code), 2, both);
            // The kept copy is changed to match, so later lookups find the key without fetching
            // the map again.
            std::fill(first, first + per, 0);
            first[0] = keysym;
            first[1] = keysym;
            return m_minKeycode + code;
        }
    }
    ADD_FAILURE() << "no spare key left for keysym " << std::hex << keysym;
    // 0 is never a valid keycode, and press() and key() take it as no key.
    return 0;
}

// The key that gives the keysym pressed and released, with Shift where the
// keysym is the key's second.
void RealDisplay::press(quint32 keysym)
{
    bool shifted = false;
    const int code = keycodeFor(keysym, shifted);
    if (!code)
        return;
    bool unused = false;
    // Shift_L is found the same way, on the keyboard or bound to a spare key.
    const int shift = shifted ? keycodeFor(kShiftL, unused) : 0;
    // Shift goes down before the key and up after it, around the one keystroke.
    if (shift)
        fake(XCB_KEY_PRESS, shift);
    fake(XCB_KEY_PRESS, code);
    fake(XCB_KEY_RELEASE, code);
    if (shift)
        fake(XCB_KEY_RELEASE, shift);
}

void RealDisplay::type(const QString &text)
{
    // toUcs4 joins surrogate pairs, so a character beyond the basic plane is one keysym.
    for (const char32_t c : text.toUcs4())
        press(keysymOfCharacter(c));
    // One flush sends the whole text.
    xcb_flush(m_connection);
}

void RealDisplay::key(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const quint32 keysym = keysymOfKey(qtKey);
    if (!keysym) {
        ADD_FAILURE() << "no key for Qt key " << std::hex << qtKey;
        return;
    }
    // X sends Backtab as Tab with Shift.
    if (qtKey == Qt::Key_Backtab)
        modifiers |= Qt::ShiftModifier;
    QVector<int> held;
    bool shifted = false;
    // Modifiers go down in this order and come up in reverse, around the one key.
    for (const auto &[modifier, sym] : {std::pair{Qt::ShiftModifier, kShiftL}, std::pair{Qt::ControlModifier, kControlL},
                                        std::pair{Qt::AltModifier, kAltL}})
        if (modifiers & modifier)
            if (const int code = keycodeFor(sym, shifted)) {
                fake(XCB_KEY_PRESS, code);
                held << code;
            }
    press(keysym);
    for (auto code = held.rbegin(); code != held.rend(); ++code)
        fake(XCB_KEY_RELEASE, *code);
    xcb_flush(m_connection);
}

// A window of this side's whose property changes the program hears of: a
// change made after some input reaches the program after that input, as the
// server sends both to it in the order it handled them.
void RealDisplay::prepareMark()
{
    // Made once; later calls keep the first call's window and filter.
    if (m_filter.window)
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The program's own connection must select the property events, as X sends events only to the
    // client that selected them.
    xcb_connection_t *program = x11 ? x11->connection() : nullptr;
    if (!program) {
        ADD_FAILURE() << "the program does not run on the X display";
        return;
    }
    const xcb_window_t window = xcb_generate_id(m_connection);
    // An input-only window of 1 by 1 pixel, never mapped, that only carries the property.
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const char name[] = "_TEST_INPUT_HANDLED";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, sizeof name - 1, name), nullptr);
    m_filter.atom = atom ? atom->atom : 0;
    free(atom);
    // The window exists now (the atom's reply came after it was made).
    const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(program, window, XCB_CW_EVENT_MASK, &mask);
    // A round trip on the program's connection, so the selection is in place before any mark is
    // written.
    free(xcb_get_input_focus_reply(program, xcb_get_input_focus(program), nullptr));
    m_filter.window = window;
    // Installed last, after the window it matches against is set.
    qApp->installNativeEventFilter(&m_filter);
}

bool RealDisplay::MarkFilter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // Only xcb events concern it; other native event types pass on.
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit of response_type marks an event another client sent; masking it off matches
    // either kind.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *change = static_cast<const xcb_property_notify_event_t *>(message);
    // Any other window or property goes on to Qt as usual.
    if (change->window != window || change->atom != atom)
        return false;
    // Marks are counted rather than read: changes arrive in order, so the nth change seen is mark
    // n.
    ++seen;
    // True keeps Qt from handling the event.
    return true;
}

bool RealDisplay::waitHandled(int timeoutMs)
{
    prepareMark();
    if (!m_filter.window)
        return false;
    // Each call waits for its own mark: a mark from an earlier call that timed out arrives first
    // and only raises the count toward this one.
    const quint32 mark = ++m_marksSent;
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_filter.window, m_filter.atom, XCB_ATOM_CARDINAL, 32,
                        1, &mark);
    xcb_flush(m_connection);
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(timeoutMs);
    // WaitForMoreEvents sleeps until an event or the timer's expiry wakes the loop, so the wait
    // does not spin.
    while (m_filter.seen < mark && limit.isActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (m_filter.seen < mark)
        return false;
    // What the input brought (Qt's own events made of it, posted events)
    // runs out.
    for (int round = 0; round < 100; ++round) {
        // Events from deleteLater are sent by hand, as processEvents alone does not deliver them;
        // up to 100 rounds, until one finds nothing to do.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents))
            break;
    }
    return true;
}

// Compares where Qt thinks the window is with where the server has put it; they differ while a
// window manager still places or resizes it. A window Qt puts at (100, 50) with a size of 400 by
// 300 is placed once the translation gives (100, 50) and the geometry gives 400 by 300.
bool RealDisplay::waitPlaced(QWidget &window, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    do {
        // Each round first lets the program handle what the server sent, such as configure events;
        // every round can use the full timeout, so the whole may last longer than timeoutMs.
        if (!waitHandled(timeoutMs))
            return false;
        const xcb_window_t id = xcb_window_t(window.winId());
        xcb_translate_coordinates_reply_t *at = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, id, m_root, 0, 0), nullptr);
        xcb_get_geometry_reply_t *size =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, id), nullptr);
        const bool placed = at && size && window.mapToGlobal(QPoint(0, 0)) == QPoint(at->dst_x, at->dst_y)
            && window.size() == QSize(size->width, size->height);
        free(at);
        free(size);
        if (placed)
            return true;
        QThread::msleep(10);
    } while (waited.elapsed() < timeoutMs);
    return false;
}

bool RealDisplay::answers(int timeoutMs)
{
    // Whether the server replies within the time: a client that holds the server to itself keeps
    // every other client's replies back.
    const xcb_get_input_focus_cookie_t asked = xcb_get_input_focus(m_connection);
    xcb_flush(m_connection);
    QElapsedTimer waited;
    waited.start();
    void *reply = nullptr;
    xcb_generic_error_t *error = nullptr;
    // Polled, not waited on, so a held server cannot block the test.
    while (!xcb_poll_for_reply(m_connection, asked.sequence, &reply, &error)) {
        if (waited.elapsed() >= timeoutMs) {
            // The reply still to come is dropped, so it does not wait in the connection's queue.
            xcb_discard_reply(m_connection, asked.sequence);
            return false;
        }
        QThread::msleep(5);
    }
    // Exactly one of reply and error is set, and free does nothing with a null pointer.
    std::free(reply);
    std::free(error);
    return true;
}

quint32 RealDisplay::inputFocus()
{
    xcb_get_input_focus_reply_t *focus =
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
    // 0 when the server gave no reply.
    const quint32 window = focus ? focus->focus : 0;
    std::free(focus);
    return window;
}

Qt::MouseButtons RealDisplay::buttonsDown()
{
    xcb_query_pointer_reply_t *pointer =
        xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr);
    Qt::MouseButtons down;
    // Only the first three buttons are reported; no reply gives no buttons.
    if (pointer) {
        if (pointer->mask & XCB_BUTTON_MASK_1)
            down |= Qt::LeftButton;
        if (pointer->mask & XCB_BUTTON_MASK_2)
            down |= Qt::MiddleButton;
        if (pointer->mask & XCB_BUTTON_MASK_3)
            down |= Qt::RightButton;
    }
    free(pointer);
    return down;
}

namespace {

// Whether a window manager manages the windows shown on the display: it
// has put a window just shown into a frame of its own.
bool windowsManaged(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    // An unmanaged top-level window's parent is the root; a window manager that frames it makes
    // its frame the parent.
    const bool framed = tree && tree->parent != tree->root;
    free(tree);
    return framed;
}

} // namespace

DesktopWindowManager::DesktopWindowManager()
{
    RealDisplay *display = RealDisplay::current();
    const QString program = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (!display || program.isEmpty()) {
        m_failure = display ? QStringLiteral("openbox is not installed (Debian package openbox)")
                            : RealDisplay::failure();
        return;
    }
    // Its settings are its own, not those of the user running the tests.
    static QTemporaryDir home;
    const QByteArray path = program.toLocal8Bit();
    const QByteArray config = QDir(home.path()).filePath(QStringLiteral("config")).toLocal8Bit();
    const QByteArray cache = QDir(home.path()).filePath(QStringLiteral("cache")).toLocal8Bit();
    const pid_t parent = getpid();
    m_process = fork();
    if (m_process == 0) {
        // As with Xvfb, the death signal and the parent check end openbox with the test program.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        setenv("XDG_CONFIG_HOME", config.constData(), 1);
        setenv("XDG_CACHE_HOME", cache.constData(), 1);
        const int quiet = open("/dev/null", O_RDWR);
        dup2(quiet, 0);
        dup2(quiet, 1);
        dup2(quiet, 2);
        // --sm-disable keeps it from contacting a session manager.
        execl(path.constData(), path.constData(), "--sm-disable", static_cast<char *>(nullptr));
        _exit(127);
    }
    if (m_process < 0) {
        m_failure = QStringLiteral("openbox could not be started");
        return;
    }
    // Ready once a window shown now gets its frame (a window shown while it
    // starts may never be).
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    QElapsedTimer waited;
    waited.start();
    bool managed = false;
    // Up to 20 seconds; each probe is watched for half a second (25 looks 20 ms apart), then
    // destroyed and a fresh one tried.
    while (!managed && waited.elapsed() < 20000) {
        const xcb_window_t probe = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(connection, probe);
        for (int look = 0; look < 25 && !managed; ++look) {
            QThread::msleep(20);
            managed = windowsManaged(connection, probe);
        }
        xcb_destroy_window(connection, probe);
    }
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    if (!managed)
        m_failure = QStringLiteral("openbox does not manage the display's windows");
    xcb_disconnect(connection);
}

DesktopWindowManager::~DesktopWindowManager()
{
    if (m_process <= 0)
        return;
    // SIGCONT first: a process left stopped by stop() would not act on SIGTERM until it went on.
    kill(m_process, SIGCONT);
    kill(m_process, SIGTERM);
    while (waitpid(m_process, nullptr, 0) < 0 && errno == EINTR) {
    }
}

namespace {

// Whether the process has come to a stop (a stop signal takes effect a
// little after it is sent).
bool hasStopped(pid_t process)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(process));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The state follows the command name in parentheses, which may itself hold ')', hence the last
    // one. In "123 (openbox) T ..." the index lands on T. T is stopped by a signal, t stopped
    // under tracing.
    const int state = line.lastIndexOf(')') + 2;
    return state >= 2 && state < line.size() && (line[state] == 'T' || line[state] == 't');
}

} // namespace

void DesktopWindowManager::stop()
{
    if (m_process <= 0)
        return;
    RealDisplay *display = RealDisplay::current();
    // Stopped while it holds the server for itself (as when it takes a new
    // window in), it would keep every other client waiting, the program and
    // this test alike: then it goes on a moment and is stopped anew.
    for (int attempt = 0; attempt < 100; ++attempt) {
        kill(m_process, SIGSTOP);
        // Up to a second (200 looks 5 ms apart) for the stop to take effect.
        for (int look = 0; look < 200 && !hasStopped(m_process); ++look)
            QThread::msleep(5);
        // With no display to ask, the stop is enough.
        if (!display || display->answers(200))
            return;
        kill(m_process, SIGCONT);
        // A moment to finish and let go of the server before the next try.
        QThread::msleep(20);
    }
    ADD_FAILURE() << "openbox keeps the server to itself";
}

void DesktopWindowManager::goOn()
{
    if (m_process > 0)
        kill(m_process, SIGCONT);
}

QPoint RealDisplayTest::centre(const QWidget *w)
{
    // In global coordinates, as moveTo and click take them.
    return w->mapToGlobal(w->rect().center());
}

int RunRealDisplayTests(int argc, char **argv)
{
    // Made before the QApplication in RunWidgetTests, so the environment it sets decides the
    // platform; it lives until the tests return and then stops the server.
    RealDisplay display;
    return RunWidgetTests(argc, argv);
}
