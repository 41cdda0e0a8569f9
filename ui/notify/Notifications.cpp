/*
 * Shows notes in a strip that slides open above a page. Each TNotification enters the strip's
 * scroll box in its constructor and leaves it in its destructor, so creating and deleting notes
 * drives the strip. The strip's height follows the newest note, and the page under the pointer
 * stays in place through a ScrollAnchor at every height step. The strip hides when the last note
 * goes. A note deletes itself when clicked or after 20 seconds; a click on a note with a control
 * hands that control and the note's job to the window's goTo.
 */
#include "ui/notify/Notifications.h"
#include "ui/notify/SeverityPicture.h"

#include "document/LineBreaks.h"
#include "ui/desktop/Desktop.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>

namespace {

const QColor kLightYellow(0xFF, 0xFF, 0xCC);

} // namespace

// --- the strip ---------------------------------------------------------------------

NotificationStrip::NotificationStrip(Sounds &sounds, Window window, QWidget *parent)
    : QFrame(parent), m_sounds(sounds), m_window(std::move(window))
{
    setObjectName(QStringLiteral("NotificationsPanel"));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#NotificationsPanel { background: #FFFFCC; }"));
    auto *stripLayout = new QVBoxLayout(this);
    stripLayout->setContentsMargins(3, 3, 3, 3);
    m_scrollBox = new QScrollArea(this);
    m_scrollBox->setObjectName(QStringLiteral("NotificationsScrollBox"));
    m_scrollBox->setFrameShape(QFrame::NoFrame);
    m_scrollBox->setWidgetResizable(true);
    m_scrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A click on the strip leaves the focus in the field being typed into;
    // a note leads to its own field itself.
    m_scrollBox->setFocusPolicy(Qt::NoFocus);
    // The scroll box's content. Its black background shows through the one-pixel spacing between
    // the notes.
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("NotificationsScrollBox_Contents"));
    host->setAutoFillBackground(true);
    QPalette black = host->palette();
    black.setColor(QPalette::Window, Qt::black);
    host->setPalette(black);
    m_notesLayout = new QVBoxLayout(host);
    // The strip's black shows as a line between the notes.
    m_notesLayout->setContentsMargins(0, 0, 0, 0);
    m_notesLayout->setSpacing(1);
    // The trailing stretch keeps the notes at the top; new notes go in at index 0, before it.
    m_notesLayout->addStretch(1);
    m_scrollBox->setWidget(host);
    stripLayout->addWidget(m_scrollBox);
    // The strip starts four pixels high and hidden, and the first note slides it open from there.
    setFixedHeight(4);
    hide();
}

NotificationStrip::~NotificationStrip()
{
    // The notes go without sliding the strip shut.
    m_closing = true;
    // m_closing makes each note's noteGone return at once.
    qDeleteAll(notes());
}

TNotification *NotificationStrip::notify(Severity severity, const QString &title, const QString &text,
                                         QWidget *control)
{
    return new TNotification(this, severity, title, text, control);
}

QList<TNotification *> NotificationStrip::notes() const
{
    // Direct children only, so the labels inside the notes are not counted, nor is a note whose
    // parent noteGone has already removed.
    return m_scrollBox->widget()->findChildren<TNotification *>(QString(), Qt::FindDirectChildrenOnly);
}

int NotificationStrip::heightFor(const QList<TNotification *> &notes) const
{
    // With no notes the strip is one pixel high.
    if (notes.isEmpty())
        return 1;
    // The newest note whole, at the width it is shown in; a strip of older
    // notes below shows that there are more.
    const QMargins margins = layout()->contentsMargins();
    // Example: width 400 and margins of 3 leave 394. A note 30 high makes 36, which is raised to
    // 40, and 60 when there are older notes.
    const int available = width() - margins.left() - margins.right();
    const int noteHeight = notes.first()->hasHeightForWidth() ? notes.first()->heightForWidth(available)
                                                              : notes.first()->sizeHint().height();
    int target = std::max(noteHeight + margins.top() + margins.bottom(), 40);
    if (notes.size() > 1)
        target += 20;
    return target;
}

template<typename Change>
void NotificationStrip::keepingThePage(Change change)
{
    // With no shownPage callback the anchor holds nothing and restore does nothing.
    m_pageAnchor.hold(m_window.shownPage ? m_window.shownPage() : nullptr);
    change();
    m_pageAnchor.restore();
}

// Moves the strip's height towards the target by a third of the difference
// per step, repainting at once, as the strip slides open or closed. The page
// below scrolls by each step, so what the user points at stays under the
// pointer while the strip moves.
void NotificationStrip::slideTo(int target)
{
    int h = height();
    // Example from 4 to 60: steps of 18, 12, 8, 6, 4, 2, 2, 1, 1, 1, 1 reach 60 in eleven steps.
    while (h != target) {
        // The strip is painted at once at each height; the 10 ms pause paces the slide.
        repaint();
        QThread::msleep(10);
        const int diff = target - h;
        int step = diff / 3;
        if (step == 0)
            step = diff > 0 ? 1 : -1;
        h += step;
        // h is captured by value, and each height change is made between hold and restore.
        keepingThePage([this, h] { setFixedHeight(h); });
    }
}

void NotificationStrip::noteAdded(TNotification *note)
{
    // Showing the strip takes room from the page, so it is done while the page is anchored.
    keepingThePage([this] { show(); });
    m_scrollBox->show();
    // Newest on top.
    m_notesLayout->insertWidget(0, note);
    note->show();
    // Scrolls back to the top, where the new note stands.
    m_scrollBox->verticalScrollBar()->setValue(0);
    if (note->severity() == Severity::Error)
        m_sounds.beep();
    else
        m_sounds.notification();
    // The note is sized before heightFor measures it.
    note->adjustSize();
    const int target = heightFor(notes());
    // The strip only grows here; a smaller target leaves its height as it is.
    if (height() < target)
        slideTo(target);
}

void NotificationStrip::noteGone(TNotification *note)
{
    // Nothing is done while the strip is destroyed or when it is already hidden.
    if (m_closing || isHidden())
        return;
    note->hide();
    // Without a parent the note drops out of notes(), so rest holds only the notes that stay.
    note->setParent(nullptr);
    const QList<TNotification *> rest = notes();
    const int target = heightFor(rest);
    if (height() > target)
        slideTo(target);
    // Hiding the strip gives room back to the page, which is kept in place.
    keepingThePage([this, &rest] { setVisible(!rest.isEmpty()); });
    m_scrollBox->setVisible(!rest.isEmpty());
    // When the last note goes, page contents that were made taller get their own minimum height
    // back.
    if (rest.isEmpty())
        m_pageAnchor.giveBackRoom();
}

// --- one note ---------------------------------------------------------------------

TNotification::TNotification(NotificationStrip *strip, Severity severity, const QString &title, const QString &text,
                             QWidget *control)
    : QFrame(strip->scrollBox()->widget()), m_strip(strip), m_severity(severity), m_control(control),
      m_job(strip->m_window.currentTask ? strip->m_window.currentTask() : -1)
{
    setObjectName(QStringLiteral("Notification"));
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kLightYellow);
    setPalette(p);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("NotificationIcon"));
    icon->setPixmap(style()->standardIcon(SeverityPicture(severity)).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    // A click on the icon, title, text or link counts as a click on the note.
    icon->installEventFilter(this);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    // A blank title gets no label, and title() returns an empty string.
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
    // The link line is shown only when the note has a control to lead to.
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

    m_timer.setInterval(20000);
    m_timer.setSingleShot(true);
    // After 20 seconds the note deletes itself, and its destructor takes it out of the strip.
    connect(&m_timer, &QTimer::timeout, this, [this] { deleteLater(); });
    m_timer.start();

    // Called last, once the labels exist, so the strip measures the whole note.
    strip->noteAdded(this);
}

TNotification::~TNotification()
{
    m_timer.stop();
    // The strip's destructor deletes its notes while m_closing is set, before the strip itself
    // goes.
    m_strip->noteGone(this);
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
    if (m_control && m_strip->m_window.goTo)
        m_strip->m_window.goTo(m_control, m_job);
    // deleteLater, because a click arrives inside the note's own event handling.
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
        // The press is consumed, so the label under the pointer does not get it.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
