#include "ui/notify/Balloon.h"
#include "ui/notify/SeverityPicture.h"

#include "document/Guard.h"
#include "document/LineBreaks.h"
#include "grid/StringGrid.h"
#include "ui/desktop/Desktop.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {

const qint64 kBalloonLifetimeMs = 8000;
const int kStem = 12; // height of the pointer towards the anchor
const int kMaxTextWidth = 200;
const int kPadding = 8;

} // namespace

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
    m_body = QRect(0, kStem, width, height);
    resize(width + 1, height + kStem + 1);
    // The stem's tip sits at the anchor, a little in from the left edge.
    move(anchor - QPoint(16, 0));
    show();
    raise();
    update();
}

QRect Balloon::closeButtonRect() const
{
    return QRect(m_body.right() - kPadding - 12, m_body.top() + kPadding, 12, 12);
}

void Balloon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(m_body).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    QPainterPath stem;
    stem.moveTo(16, 0);
    stem.lineTo(16 + 14, kStem + 1);
    stem.lineTo(16 + 2, kStem + 1);
    stem.closeSubpath();
    path = path.united(stem);
    p.setPen(QColor(0x76, 0x76, 0x76));
    p.setBrush(QColor(0xFF, 0xFF, 0xE1));
    p.drawPath(path);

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
    if (closeButtonRect().adjusted(-3, -3, 3, 3).contains(event->pos()))
        emit closeClicked();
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
    if (isShown())
        m_control = control;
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
    return QPoint(topLeft.x() + (bottomRight.x() - topLeft.x()) / 2, bottomRight.y() - 5);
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
    const QPoint moved = GetBalloonHintAnchor(m_control) - m_anchor;
    if (std::abs(moved.x()) >= 4 || std::abs(moved.y()) >= 4 || expired || !m_control->isVisible())
        HideBalloonHint(false);
}

void BalloonHint::show(QWidget *control, const QString &title, const QString &text, Severity icon, bool focus)
{
    ShowBalloonHint(control, title, text, icon, focus);
}

void BalloonHint::hide(bool keepTracking)
{
    HideBalloonHint(keepTracking);
}

bool BalloonHint::eventFilter(QObject *watched, QEvent *event)
{
    // A click anywhere in the program hides the balloon (also a click on it).
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) && isShown())
        HideBalloonHint(false);
    return QObject::eventFilter(watched, event);
}
