#include "ui/notify/Notifications.h"

#include "document/LineBreaks.h"
#include "ui/window/MainForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>

namespace {

const QColor kLightYellow(0xFF, 0xFF, 0xCC);

QVBoxLayout *stripLayout(TMain *main)
{
    return qobject_cast<QVBoxLayout *>(main->notificationsScrollBox()->widget()->layout());
}

QList<TNotification *> notificationsOf(TMain *main)
{
    return main->notificationsScrollBox()->widget()->findChildren<TNotification *>(QString(), Qt::FindDirectChildrenOnly);
}

// Moves the strip's height towards the target by a third of the difference
// per step, repainting at once, as the strip slides open or closed.
void slideStrip(QFrame *strip, int target)
{
    int height = strip->height();
    while (height != target) {
        strip->repaint();
        QThread::msleep(10);
        const int diff = target - height;
        int step = diff / 3;
        if (step == 0)
            step = diff > 0 ? 1 : -1;
        height += step;
        strip->setFixedHeight(height);
    }
}

QStyle::StandardPixmap iconOf(int kind)
{
    switch (kind) {
    case TNotification::Error: return QStyle::SP_MessageBoxCritical;
    case TNotification::Warning: return QStyle::SP_MessageBoxWarning;
    default: return QStyle::SP_MessageBoxInformation;
    }
}

} // namespace

TNotification::TNotification(TMain *main, int kind, const QString &title, const QString &text, QWidget *control)
    : QFrame(main->notificationsScrollBox()->widget()), m_main(main), m_kind(kind), m_control(control),
      m_job(main->currentTaskIndex())
{
    setObjectName(QStringLiteral("Notification"));
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kLightYellow);
    setPalette(p);

    QFrame *strip = main->notificationsPanel();
    strip->show();
    main->notificationsScrollBox()->show();

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 1);
    row->setSpacing(3);
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("NotificationIcon"));
    icon->setPixmap(style()->standardIcon(iconOf(kind)).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    icon->installEventFilter(this);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    if (!title.trimmed().isEmpty()) {
        m_title = new QLabel(title, this);
        m_title->setObjectName(QStringLiteral("NotificationTitle"));
        QFont bold = m_title->font();
        bold.setBold(true);
        m_title->setFont(bold);
        m_title->installEventFilter(this);
        column->addWidget(m_title);
    }
    m_text = new QLabel(ToLf(text), this);
    m_text->setObjectName(QStringLiteral("NotificationText"));
    m_text->setWordWrap(true);
    m_text->installEventFilter(this);
    column->addWidget(m_text);
    if (control) {
        m_link = new QLabel(QStringLiteral("Kliknij tutaj aby przejść do pola które pokazało ten komunikat"), this);
        m_link->setObjectName(QStringLiteral("NotificationLink"));
        m_link->setCursor(Qt::PointingHandCursor);
        QPalette lp = m_link->palette();
        lp.setColor(QPalette::WindowText, QColor(0, 0, 0xCC));
        m_link->setPalette(lp);
        m_link->installEventFilter(this);
        column->addWidget(m_link);
    }
    row->addLayout(column, 1);
    setCursor(Qt::PointingHandCursor);

    // Newest on top.
    stripLayout(main)->insertWidget(0, this);
    show();

    m_timer.setInterval(20000);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { deleteLater(); });
    m_timer.start();

    main->notificationsScrollBox()->verticalScrollBar()->setValue(0);
    if (kind == Error)
        main->desktop().sounds->beep();
    else
        main->desktop().sounds->notification();

    adjustSize();
    int target = std::max(sizeHint().height() + 6, 40);
    if (notificationsOf(main).size() > 1)
        target += 20;
    if (strip->height() < target)
        slideStrip(strip, target);
}

TNotification::~TNotification()
{
    m_timer.stop();
    if (m_main->isDestroying() || m_main->notificationsPanel()->isHidden())
        return;
    hide();
    setParent(nullptr);
    shrinkStrip();
}

void TNotification::shrinkStrip()
{
    QFrame *strip = m_main->notificationsPanel();
    const QList<TNotification *> rest = notificationsOf(m_main);
    int target = 1;
    if (!rest.isEmpty()) {
        target = std::max(rest.first()->sizeHint().height() + 6, 40);
        if (rest.size() > 1)
            target += 20;
    }
    if (strip->height() > target)
        slideStrip(strip, target);
    strip->setVisible(!rest.isEmpty());
    m_main->notificationsScrollBox()->setVisible(!rest.isEmpty());
}

QString TNotification::title() const
{
    return m_title ? m_title->text() : QString();
}

QString TNotification::text() const
{
    return m_text->text();
}

void TNotification::click()
{
    m_timer.stop();
    if (m_control && m_main->hasDocument())
        m_main->GoToControl(m_control, m_job);
    deleteLater();
}

void TNotification::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        click();
}

bool TNotification::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        click();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

// --- balloon ---------------------------------------------------------------------

namespace {

const int kStem = 12;       // height of the pointer towards the anchor
const int kMaxTextWidth = 200;
const int kPadding = 8;

} // namespace

Balloon::Balloon(QWidget *owner) : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("BalloonHint"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    hide();
}

void Balloon::showAt(const QPoint &anchor, const QString &title, const QString &text, int icon)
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
    const int iconSize = icon ? 16 : 0;
    const int titleWidth = bfm.horizontalAdvance(title) + iconSize + (icon ? 4 : 0) + 20;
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

    int x = m_body.left() + kPadding;
    const int y = m_body.top() + kPadding;
    if (m_icon) {
        const QStyle::StandardPixmap sp = m_icon == 3 ? QStyle::SP_MessageBoxCritical
            : m_icon == 2                             ? QStyle::SP_MessageBoxWarning
                                                      : QStyle::SP_MessageBoxInformation;
        p.drawPixmap(x, y, style()->standardIcon(sp).pixmap(16, 16));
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
    const int textTop = y + std::max(bfm.height(), m_icon ? 16 : 0) + 4;
    p.drawText(QRect(m_body.left() + kPadding, textTop, m_body.width() - 2 * kPadding, m_body.bottom() - textTop),
               Qt::TextWordWrap, m_lines);
}

void Balloon::mousePressEvent(QMouseEvent *event)
{
    if (closeButtonRect().adjusted(-3, -3, 3, 3).contains(event->pos()))
        emit closeClicked();
}
