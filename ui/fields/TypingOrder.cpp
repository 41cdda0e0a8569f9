#include "ui/fields/TypingOrder.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <optional>

namespace {

// How often the server's pointer is looked at while keys wait, and the
// longest they wait for a press that does not come (a window manager that
// keeps the click for itself, a button held down elsewhere...).
const int kPollMs = 10;
const qint64 kLongestWaitMs = 3000;

const Qt::MouseButtons kButtons = Qt::LeftButton | Qt::MiddleButton | Qt::RightButton;

xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The server's time in milliseconds wraps around after 49 days.
bool earlier(quint64 a, quint64 b)
{
    return qint32(quint32(a) - quint32(b)) < 0;
}

struct Pointer
{
    Qt::MouseButtons buttons;
    QPoint at; // on the screen, in the server's pixels
    xcb_window_t root = 0;
};

// Where the server has the pointer and which of its buttons are down, or
// nothing off X11.
std::optional<Pointer> serverPointer(QWindow *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window)
        return std::nullopt;
    xcb_query_pointer_reply_t *reply = xcb_query_pointer_reply(
        connection, xcb_query_pointer(connection, xcb_window_t(window->winId())), nullptr);
    if (!reply)
        return std::nullopt;
    Pointer pointer;
    if (reply->mask & XCB_BUTTON_MASK_1)
        pointer.buttons |= Qt::LeftButton;
    if (reply->mask & XCB_BUTTON_MASK_2)
        pointer.buttons |= Qt::MiddleButton;
    if (reply->mask & XCB_BUTTON_MASK_3)
        pointer.buttons |= Qt::RightButton;
    pointer.at = QPoint(reply->root_x, reply->root_y);
    pointer.root = reply->root;
    std::free(reply);
    return pointer;
}

bool overTheProgram(const Pointer &pointer, QWindow *window)
{
    const qreal ratio = window->screen() ? window->screen()->devicePixelRatio() : 1.0;
    return QGuiApplication::topLevelAt((QPointF(pointer.at) / ratio).toPoint()) != nullptr;
}

// The press of one of the three buttons as the server tells of it when it
// happens (the X Input extension's raw event).
bool isRawPress(const xcb_generic_event_t *event, int inputOpcode)
{
    if ((event->response_type & 0x7f) != XCB_GE_GENERIC || inputOpcode < 0)
        return false;
    const auto *raw = reinterpret_cast<const xcb_input_raw_button_press_event_t *>(event);
    return raw->extension == inputOpcode && raw->event_type == XCB_INPUT_RAW_BUTTON_PRESS && raw->detail >= 1
        && raw->detail <= 3;
}

// The window a press or release of one of the three buttons is reported to,
// or nothing for another event.
std::optional<xcb_window_t> buttonEventWindow(const xcb_generic_event_t *event, int inputOpcode)
{
    const quint8 type = event->response_type & 0x7f;
    if (type == XCB_BUTTON_PRESS || type == XCB_BUTTON_RELEASE) {
        const auto *button = reinterpret_cast<const xcb_button_press_event_t *>(event);
        if (button->detail >= 1 && button->detail <= 3)
            return button->event;
        return std::nullopt;
    }
    if (type != XCB_GE_GENERIC || inputOpcode < 0)
        return std::nullopt;
    const auto *device = reinterpret_cast<const xcb_input_button_press_event_t *>(event);
    if (device->extension != inputOpcode
        || (device->event_type != XCB_INPUT_BUTTON_PRESS && device->event_type != XCB_INPUT_BUTTON_RELEASE))
        return std::nullopt;
    // The program hears of a click from the mouse itself, at once, and
    // from the pointer it moves, once the window manager lets the click go;
    // it takes the pointer's. The mouse's own event (caused by no other
    // device) is no click on its way.
    if (device->deviceid == device->sourceid)
        return std::nullopt;
    if (device->detail >= 1 && device->detail <= 3)
        return device->event;
    return std::nullopt;
}

// Whether a modal window keeps the program's window with this id from
// getting the pointer's events: Qt drops them there, and they are never
// handled.
bool blockedByModal(xcb_window_t id)
{
    QWindow *modal = QGuiApplication::modalWindow();
    if (!modal)
        return false;
    QWindow *window = nullptr;
    for (QWindow *w : QGuiApplication::allWindows())
        if (w->handle() && xcb_window_t(w->winId()) == id)
            window = w;
    if (!window)
        return false;
    const auto parentOf = [](QWindow *w) { return w->transientParent() ? w->transientParent() : w->parent(); };
    // The modal window itself, and what it opens in turn, take clicks.
    for (QWindow *w = window; w; w = parentOf(w))
        if (w == modal)
            return false;
    if (modal->modality() != Qt::WindowModal)
        return true;
    for (QWindow *w = parentOf(modal); w; w = parentOf(w))
        if (w == window)
            return true;
    return false;
}

// The window's action whose shortcut the key is, as Qt's own shortcut
// handling would have found it when the key arrived.
QAction *shortcutAction(QWindow *window, const QKeyEvent &key)
{
    QWidget *top = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window)
            top = w;
    if (!top)
        return nullptr;
    const QKeySequence pressed(key.keyCombination());
    QList<QAction *> actions = top->actions();
    actions += top->findChildren<QAction *>();
    for (QAction *action : std::as_const(actions)) {
        const Qt::ShortcutContext context = action->shortcutContext();
        if (action->isEnabled() && (context == Qt::WindowShortcut || context == Qt::ApplicationShortcut)
            && action->shortcuts().contains(pressed))
            return action;
    }
    return nullptr;
}

} // namespace

TypingOrder::TypingOrder(QObject *parent) : QObject(parent)
{
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &TypingOrder::poll);
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const char name[] = "XInputExtension";
    xcb_query_extension_reply_t *input = xcb_query_extension_reply(
        connection, xcb_query_extension(connection, sizeof name - 1, name), nullptr);
    if (input && input->present)
        m_inputOpcode = input->major_opcode;
    std::free(input);
    listenToRawPresses(connection);
    qApp->installEventFilter(this);
    qApp->installNativeEventFilter(this);
}

TypingOrder::~TypingOrder()
{
    qApp->removeNativeEventFilter(this);
    qApp->removeEventFilter(this);
    if (xcb_connection_t *connection = x11Connection(); connection && m_markWindow) {
        xcb_destroy_window(connection, m_markWindow);
        xcb_flush(connection);
    }
}

void TypingOrder::listenToRawPresses(xcb_connection_t *connection)
{
    if (m_inputOpcode < 0)
        return;
    // On the roots, for the pointers the user moves; the program's own
    // windows have their own choice of events, which this leaves alone.
    struct
    {
        xcb_input_event_mask_t head;
        quint32 bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
    for (auto root = xcb_setup_roots_iterator(xcb_get_setup(connection)); root.rem; xcb_screen_next(&root)) {
        // A server without raw events refuses; the pointer's state still
        // tells of a press held back.
        std::free(xcb_request_check(connection, xcb_input_xi_select_events_checked(connection, root.data->root, 1,
                                                                                    &mask.head)));
    }
}

bool TypingOrder::clickOnItsWay(QWindow *window, quint64 keyTime) const
{
    // A press the program has not seen, made before the key (or at once).
    if (!m_pressesOnTheirWay.empty() && !earlier(keyTime, m_pressesOnTheirWay.front()))
        return true;
    const std::optional<Pointer> pointer = serverPointer(window);
    if (!pointer)
        return false;
    const Qt::MouseButtons unseen = pointer->buttons & ~QGuiApplication::mouseButtons() & kButtons;
    return unseen && overTheProgram(*pointer, window);
}

bool TypingOrder::pointerSettled(QWindow *window) const
{
    const std::optional<Pointer> pointer = serverPointer(window);
    if (!pointer)
        return true;
    const Qt::MouseButtons seen = QGuiApplication::mouseButtons() & kButtons;
    // A press on its way to the program, or the release of one it has seen.
    const bool pressComing = (pointer->buttons & ~seen) && overTheProgram(*pointer, window);
    const bool releaseComing = seen & ~pointer->buttons;
    return !pressComing && !releaseComing;
}

bool TypingOrder::waitFor(QWindow *window, const QKeyEvent &key)
{
    if (m_decided && m_decidedTime == key.timestamp())
        return m_decidedToHold;
    return !m_waiting.empty() || clickOnItsWay(window, key.timestamp());
}

bool TypingOrder::eventFilter(QObject *watched, QEvent *event)
{
    // The events of the program's windows as they come from the server; the
    // widgets get them from there.
    if (m_delivering || !watched->isWindowType() || !event->spontaneous())
        return false;
    auto *window = static_cast<QWindow *>(watched);
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Qt asks the focused control, then looks for a shortcut, before the
        // key press itself: a key that waits waits with its shortcut.
        auto *key = static_cast<QKeyEvent *>(event);
        m_decided = false;
        m_decidedToHold = waitFor(window, *key);
        m_decided = true;
        m_decidedTime = key->timestamp();
        if (!m_decidedToHold)
            return false;
        event->accept();
        return true;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool shortcutHeld = m_decided && m_decidedTime == key->timestamp() && m_decidedToHold;
        const bool wait = waitFor(window, *key);
        m_decided = false;
        if (!wait)
            return false;
        hold(window, key, shortcutHeld);
        return true;
    }
    case QEvent::KeyRelease:
        if (m_waiting.empty())
            return false;
        hold(window, static_cast<QKeyEvent *>(event), false);
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        if (event->type() == QEvent::MouseButtonPress && (static_cast<QMouseEvent *>(event)->button() & kButtons)) {
            const quint64 time = static_cast<QInputEvent *>(event)->timestamp();
            while (!m_pressesOnTheirWay.empty() && !earlier(time, m_pressesOnTheirWay.front()))
                m_pressesOnTheirWay.pop_front();
        }
        if (!m_waiting.empty()) {
            if (static_cast<QMouseEvent *>(event)->button() & kButtons)
                ++m_buttonsHandled;
            const quint64 time = static_cast<QInputEvent *>(event)->timestamp();
            deliverTypedBefore(&time);
        }
        return false;
    default:
        return false;
    }
}

bool TypingOrder::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if (m_markWindow && (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY
        && reinterpret_cast<const xcb_property_notify_event_t *>(event)->window == m_markWindow) {
        // Handled once Qt has passed on what it read before the mark.
        QMetaObject::invokeMethod(this, &TypingOrder::markReturned, Qt::QueuedConnection);
        return true;
    }
    if (isRawPress(event, m_inputOpcode)) {
        m_pressesOnTheirWay.push_back(reinterpret_cast<const xcb_input_raw_button_press_event_t *>(event)->time);
        ++m_pressesToldOf;
        return true;
    }
    if (m_waiting.empty())
        return false;
    if (const std::optional<xcb_window_t> target = buttonEventWindow(event, m_inputOpcode);
        target && !blockedByModal(*target))
        ++m_buttonsRead;
    return false;
}

void TypingOrder::hold(QWindow *window, QKeyEvent *key, bool shortcutHeld)
{
    if (m_waiting.empty()) {
        // Whatever the server sent before this key has been handled.
        m_waitingSince = QDateTime::currentMSecsSinceEpoch();
        m_buttonsRead = 0;
        m_buttonsHandled = 0;
    }
    m_waiting.push_back({std::unique_ptr<QKeyEvent>(key->clone()), window, shortcutHeld});
    if (!m_poll.isActive())
        m_poll.start();
}

void TypingOrder::poll()
{
    if (m_delivering)
        return;
    if (m_waiting.empty()) {
        m_poll.stop();
        return;
    }
    if (QDateTime::currentMSecsSinceEpoch() - m_waitingSince >= kLongestWaitMs) {
        deliverTypedBefore(nullptr);
        return;
    }
    if (m_markOnItsWay)
        return;
    QWindow *window = m_waiting.front().window;
    if (!window) {
        deliverTypedBefore(nullptr);
        return;
    }
    if (m_buttonsRead > m_buttonsHandled || !pointerSettled(window))
        return;
    sendMark(window);
}

void TypingOrder::sendMark(QWindow *window)
{
    xcb_connection_t *connection = x11Connection();
    const std::optional<Pointer> pointer = serverPointer(window);
    if (!connection || !pointer) {
        deliverTypedBefore(nullptr);
        return;
    }
    if (!m_markWindow) {
        m_markWindow = xcb_generate_id(connection);
        const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_markWindow, pointer->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    }
    const quint8 nothing = 0;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, m_markWindow, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 1,
                        &nothing);
    xcb_flush(connection);
    m_markOnItsWay = true;
    m_pressesToldOfAtMark = m_pressesToldOf;
}

void TypingOrder::markReturned()
{
    m_markOnItsWay = false;
    // A press told of since the mark was sent may be held back yet.
    if (m_pressesToldOf != m_pressesToldOfAtMark)
        return;
    // Every button event the server sent before the mark has been read; the
    // keys go on once the windows have handled them all. A press told of
    // and not seen went elsewhere.
    if (!m_waiting.empty() && m_buttonsRead <= m_buttonsHandled) {
        m_pressesOnTheirWay.clear();
        deliverTypedBefore(nullptr);
    }
}

void TypingOrder::deliverTypedBefore(const quint64 *time)
{
    if (m_delivering)
        return;
    m_delivering = true;
    while (!m_waiting.empty() && (!time || earlier(m_waiting.front().key->timestamp(), *time))) {
        Waiting waiting = std::move(m_waiting.front());
        m_waiting.pop_front();
        deliver(waiting);
    }
    m_delivering = false;
    if (m_waiting.empty())
        m_poll.stop();
    else if (time)
        m_waitingSince = QDateTime::currentMSecsSinceEpoch(); // a click came: the rest wait anew
}

void TypingOrder::deliver(Waiting &waiting)
{
    // Where keys go now: the window that has the focus since the click.
    QWindow *target = QGuiApplication::focusWindow();
    if (!target)
        target = waiting.window;
    if (!target)
        return;
    QKeyEvent &key = *waiting.key;
    if (key.type() == QEvent::KeyPress && waiting.shortcutHeld) {
        QKeyEvent check(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.nativeScanCode(),
                        key.nativeVirtualKey(), key.nativeModifiers(), key.text(), key.isAutoRepeat(),
                        ushort(key.count()));
        check.setTimestamp(key.timestamp());
        check.ignore();
        QCoreApplication::sendEvent(target, &check);
        if (!check.isAccepted()) {
            if (QAction *action = shortcutAction(target, key)) {
                action->trigger();
                return;
            }
        }
    }
    key.setAccepted(true);
    QCoreApplication::sendEvent(target, &key);
}
