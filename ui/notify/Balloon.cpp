#include "ui/notify/Balloon.h"
#include "ui/notify/SeverityPicture.h"

#include "document/Guard.h"
#include "document/LineBreaks.h"
#include "grid/StringGrid.h"
#include "ui/desktop/Desktop.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBitmap>
#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace {

const qint64 kBalloonLifetimeMs = 8000;
const int kStem = 12; // height of the pointer towards the anchor
const int kTipInset = 16; // where the pointer stands when nothing moves it
const int kTipMargin = 10; // the pointer keeps clear of the rounded corners
const int kStemBase = 12; // width of the pointer where it meets the body
const int kMaxTextWidth = 200;
const int kPadding = 8;
const qreal kCornerRadius = 8;

// The X server's number of the default screen, from the display name
// ("host:display.screen").
int x11ScreenNumber()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
    const qsizetype dot = display.indexOf(QLatin1Char('.'), colon + 1);
    return dot < 0 ? 0 : display.mid(dot + 1).toInt();
}

// A compositing manager of X11 owns the selection _NET_WM_CM_S<screen>.
bool x11CompositorRunning()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(x11ScreenNumber());
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool running = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return running;
}

// The cell a hint on a grid or a list points at (column, row); none for
// other controls.
QPoint anchorCell(QWidget *control)
{
    if (auto *grid = qobject_cast<StringGrid *>(control))
        return QPoint(grid->Selection().Left, grid->Row());
    if (auto *view = qobject_cast<QAbstractItemView *>(control); view && view->currentIndex().isValid())
        return QPoint(view->currentIndex().column(), view->currentIndex().row());
    return QPoint(-1, -1);
}

} // namespace

bool TranslucentWindowsAvailable()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return x11CompositorRunning();
    // Wayland, Windows and macOS compose every window; the frame buffer and
    // off-screen platforms compose none.
    return platform.startsWith(QLatin1String("wayland")) || platform == QLatin1String("windows")
        || platform == QLatin1String("cocoa");
}

// --- the balloon widget ---------------------------------------------------------------

Balloon::Balloon(QWidget *owner) : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("BalloonHint"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    hide();
}

void Balloon::showAt(const QPoint &anchor, const QString &title, const QString &text, Severity icon)
{
    m_clickTarget = nullptr;
    m_title = title;
    m_text = text;
    m_lines = ToLf(text);
    m_icon = icon;
    const QFontMetrics fm(font());
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics bfm(bold);
    const QRect textRect = fm.boundingRect(QRect(0, 0, kMaxTextWidth, 10000), Qt::TextWordWrap, m_lines);
    const bool hasIcon = icon != Severity::None;
    const int iconSize = hasIcon ? 16 : 0;
    const int titleWidth = bfm.horizontalAdvance(title) + iconSize + (hasIcon ? 4 : 0) + 20;
    const int width = std::max({textRect.width(), titleWidth, 60}) + 2 * kPadding;
    const int titleHeight = std::max(bfm.height(), iconSize);
    const int height = titleHeight + 4 + textRect.height() + 2 * kPadding;
    placeOnScreen(anchor, QSize(width, height));
    shapeWithoutCompositor();
    show();
    raise();
    update();
}

void Balloon::placeOnScreen(const QPoint &anchor, const QSize &body)
{
    const QSize whole(body.width() + 1, body.height() + kStem + 1);
    resize(whole);
    QScreen *screen = QGuiApplication::screenAt(anchor);
    if (!screen)
        screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(anchor - QPoint(5000, 5000), QSize(10000, 10000));

    // Across: the pointer a little in from the left edge, unless the screen's
    // edge pushes the balloon aside; then the pointer moves along the body.
    const int left = std::clamp(anchor.x() - kTipInset, room.left(),
                                std::max(room.left(), room.right() + 1 - whole.width()));
    const int tipX = std::clamp(anchor.x() - left, kTipMargin, body.width() - kTipMargin);
    // Down: below the anchor, or above it where the screen ends first.
    const bool fitsBelow = anchor.y() + whole.height() - 1 <= room.bottom();
    m_above = !fitsBelow && anchor.y() - room.top() > room.bottom() - anchor.y();
    m_body = m_above ? QRect(QPoint(0, 0), body) : QRect(QPoint(0, kStem), body);
    m_tip = QPoint(tipX, m_above ? body.height() + kStem - 1 : 0);
    const int top = std::clamp(anchor.y() - m_tip.y(), room.top(),
                               std::max(room.top(), room.bottom() + 1 - whole.height()));
    move(left, top);
}

QPainterPath Balloon::outline() const
{
    QPainterPath path;
    path.addRoundedRect(QRectF(m_body).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
    // The pointer leans to the right, or to the left where the body ends
    // beside it, and reaches one pixel into the body, so that no seam shows
    // where they meet.
    const qreal lean = m_tip.x() + 2 + kStemBase <= m_body.width() - kTipMargin ? 1 : -1;
    const qreal baseY = m_above ? m_body.bottom() - 1.0 : m_body.top() + 1.0;
    QPainterPath stem;
    stem.moveTo(m_tip);
    stem.lineTo(m_tip.x() + lean * (2 + kStemBase), baseY);
    stem.lineTo(m_tip.x() + lean * 2, baseY);
    stem.closeSubpath();
    return path.united(stem);
}

void Balloon::shapeWithoutCompositor()
{
    // Without a compositor the window is cut to the balloon's outline, so
    // that no black square corners show around it.
    if (TranslucentWindowsAvailable()) {
        clearMask();
        return;
    }
    QBitmap shape(size());
    shape.fill(Qt::color0);
    QPainter p(&shape);
    p.setPen(QPen(Qt::color1, 1));
    p.setBrush(Qt::color1);
    p.drawPath(outline());
    p.end();
    setMask(shape);
}

QRect Balloon::closeButtonRect() const
{
    return QRect(m_body.right() - kPadding - 12, m_body.top() + kPadding, 12, 12);
}

void Balloon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor fill(0xFF, 0xFF, 0xE1);
    // Where the window is cut to the outline, its soft edge blends into the
    // balloon's own colour rather than into black.
    if (!mask().isEmpty())
        p.fillRect(rect(), fill);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x76, 0x76, 0x76));
    p.setBrush(fill);
    p.drawPath(outline());

    const bool hasIcon = m_icon != Severity::None;
    int x = m_body.left() + kPadding;
    const int y = m_body.top() + kPadding;
    if (hasIcon) {
        p.drawPixmap(x, y, style()->standardIcon(SeverityPicture(m_icon)).pixmap(16, 16));
        x += 20;
    }
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(Qt::black);
    const QFontMetrics bfm(bold);
    p.drawText(QRect(x, y, m_body.width(), std::max(bfm.height(), 16)), Qt::AlignVCenter | Qt::AlignLeft, m_title);
    const QRect close = closeButtonRect();
    p.drawLine(close.topLeft() + QPoint(2, 2), close.bottomRight() - QPoint(2, 2));
    p.drawLine(close.topRight() + QPoint(-2, 2), close.bottomLeft() + QPoint(2, -2));
    p.setFont(font());
    const int textTop = y + std::max(bfm.height(), hasIcon ? 16 : 0) + 4;
    p.drawText(QRect(m_body.left() + kPadding, textTop, m_body.width() - 2 * kPadding, m_body.bottom() - textTop),
               Qt::TextWordWrap, m_lines);
}

void Balloon::mousePressEvent(QMouseEvent *event)
{
    if (closeButtonRect().adjusted(-3, -3, 3, 3).contains(event->pos())) {
        emit closeClicked();
        return;
    }
    hide();
    const QPoint global = event->globalPosition().toPoint();
    QWidget *target = QApplication::widgetAt(global);
    m_clickTarget = target && target->window() != this ? target : nullptr;
    if (!m_clickTarget)
        return;
    // The focus goes where a click on that spot would give it: Qt gives it
    // only for clicks that come from the desktop.
    QPoint local = target->mapFromGlobal(global);
    for (QWidget *w = target; w; w = w->parentWidget()) {
        if (w->isEnabled() && w->rect().contains(local) && (w->focusPolicy() & Qt::ClickFocus)) {
            if (!w->hasFocus())
                w->setFocus(Qt::MouseFocusReason);
            break;
        }
        if (w->isWindow())
            break;
        local += w->pos();
    }
    passOn(event);
}

void Balloon::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}

void Balloon::mouseMoveEvent(QMouseEvent *event)
{
    passOn(event);
}

void Balloon::mouseReleaseEvent(QMouseEvent *event)
{
    passOn(event);
    if (!event->buttons())
        m_clickTarget = nullptr;
}

void Balloon::passOn(QMouseEvent *event)
{
    if (!m_clickTarget)
        return;
    const QPointF global = event->globalPosition();
    QMouseEvent passed(event->type(), m_clickTarget->mapFromGlobal(global),
                       m_clickTarget->window()->mapFromGlobal(global), global, event->button(), event->buttons(),
                       event->modifiers(), event->pointingDevice());
    QApplication::sendEvent(m_clickTarget, &passed);
}

// --- the window's balloon hint ----------------------------------------------------------

BalloonHint::BalloonHint(QWidget *window, Sounds &sounds, UserMessages &messages)
    : QObject(window), m_window(window), m_sounds(sounds), m_balloon(new Balloon(window))
{
    connect(m_balloon, &Balloon::closeClicked, this, [this] { HideBalloonHint(false); });
    m_timer.setInterval(300);
    connect(&m_timer, &QTimer::timeout, this, [this, &messages] { RunGuarded(messages, [this] { BalloonHintTimerTimer(); }); });
    qApp->installEventFilter(this);
}

BalloonHint::~BalloonHint()
{
    qApp->removeEventFilter(this);
}

bool BalloonHint::isShown() const
{
    return m_balloon->isVisible();
}

void BalloonHint::ShowBalloonHint(QWidget *control, const QString &title, const QString &text, Severity icon,
                                  bool focus)
{
    if (!control)
        return;
    if (focus) {
        if (control->focusPolicy() != Qt::NoFocus)
            control->setFocus(Qt::OtherFocusReason);
        else if (control->parentWidget())
            control->parentWidget()->setFocus(Qt::OtherFocusReason);
    }
    ShowBalloonHintAt(GetBalloonHintAnchor(control), title, text, icon);
    if (isShown()) {
        m_control = control;
        m_controlAt = control->mapToGlobal(QPoint(0, 0));
        m_controlSize = control->size();
        m_controlCell = anchorCell(control);
    }
}

void BalloonHint::ShowBalloonHintAt(const QPoint &screenPoint, const QString &title, const QString &text,
                                    Severity icon)
{
    HideBalloonHint(false);
    const QRect windowRect(m_window->mapToGlobal(QPoint(0, 0)), m_window->size());
    if (!windowRect.contains(screenPoint))
        return;
    m_sounds.notification();
    m_balloon->showAt(screenPoint, title, text, icon);
    m_expiry = QDateTime::currentMSecsSinceEpoch() + kBalloonLifetimeMs;
    m_anchor = screenPoint;
    m_timer.start();
    m_control = nullptr;
}

void BalloonHint::HideBalloonHint(bool /*keepTracking*/)
{
    m_balloon->hide();
    m_timer.stop();
    m_control = nullptr;
}

QPoint BalloonHint::GetBalloonHintAnchor(QWidget *control) const
{
    if (!control)
        return QPoint();
    QRect r;
    QWidget *coordinateOwner = control->parentWidget() ? control->parentWidget() : control;
    if (control->isWindow()) {
        QWidget *active = control->focusWidget();
        if (active && active != control) {
            r = active->geometry();
            coordinateOwner = active->parentWidget();
        } else {
            r = QRect(0, 0, 16, 16);
            coordinateOwner = control;
        }
    } else if (auto *grid = qobject_cast<StringGrid *>(control)) {
        // The selected cell (of the first column when several are selected).
        const GridRect sel = grid->Selection();
        r = grid->CellRect(sel.Left, grid->Row()).translated(grid->viewport()->pos());
        coordinateOwner = control;
    } else if (auto *view = qobject_cast<QAbstractItemView *>(control); view && view->currentIndex().isValid()) {
        r = view->visualRect(view->currentIndex()).translated(view->viewport()->pos());
        coordinateOwner = control;
    } else {
        r = control->geometry();
    }
    const QPoint topLeft = coordinateOwner->mapToGlobal(r.topLeft());
    const QPoint bottomRight = coordinateOwner->mapToGlobal(r.topLeft() + QPoint(r.width(), r.height()));
    QRect onScreen(topLeft, bottomRight - QPoint(1, 1));
    // Of a control partly scrolled out of view (a memo taller than the
    // window), the part the user sees.
    QRect shown = onScreen;
    for (QWidget *w = coordinateOwner; w && !shown.isEmpty(); w = w->parentWidget()) {
        shown &= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (w->isWindow())
            break;
    }
    if (!shown.isEmpty())
        onScreen = shown;
    return QPoint(onScreen.left() + (onScreen.width()) / 2, onScreen.bottom() + 1 - 5);
}

void BalloonHint::BalloonHintTimerTimer()
{
    if (!isShown())
        return;
    const bool expired = QDateTime::currentMSecsSinceEpoch() > m_expiry;
    if (!m_control) {
        if (expired)
            HideBalloonHint(false);
        return;
    }
    const auto farFrom = [](const QPoint &a, const QPoint &b) {
        return std::abs(a.x() - b.x()) >= 4 || std::abs(a.y() - b.y()) >= 4;
    };
    if (expired || !m_control->isVisible() || farFrom(m_control->mapToGlobal(QPoint(0, 0)), m_controlAt)) {
        HideBalloonHint(false);
        return;
    }
    const QPoint anchor = GetBalloonHintAnchor(m_control);
    if (!farFrom(anchor, m_anchor))
        return;
    // The control stands where it stood but changed its size: the hint
    // stays, pointing at it where it ends now. Another spot of the same
    // control (another cell of a grid, also one the grid grew by) is another
    // matter: the hint goes.
    if (m_control->size() == m_controlSize || anchorCell(m_control) != m_controlCell) {
        HideBalloonHint(false);
        return;
    }
    m_balloon->showAt(anchor, m_balloon->title(), m_balloon->text(), m_balloon->icon());
    m_anchor = anchor;
    m_controlSize = m_control->size();
}

void BalloonHint::show(QWidget *control, const QString &title, const QString &text, Severity icon, bool focus)
{
    ShowBalloonHint(control, title, text, icon, focus);
}

void BalloonHint::hide(bool keepTracking)
{
    HideBalloonHint(keepTracking);
}

bool BalloonHint::draws(char32_t code) const
{
    return QFontMetrics(m_balloon->font()).inFontUcs4(code);
}

bool BalloonHint::eventFilter(QObject *watched, QEvent *event)
{
    // A click anywhere in the program hides the balloon (also a click on it).
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) && isShown())
        HideBalloonHint(false);
    return QObject::eventFilter(watched, event);
}
