/*
 * Builds, measures and paints one hidden entry of the result list, and takes the user to its field
 * on a click. The constructor appends the frame to the layout of the list's contents and fixes its
 * title, link and task index at that moment. LayOut places the title, text and link beside the
 * icon for a width, and LinesFor keeps up to four such layouts, which heightForWidth and
 * paintEvent share. A font change empties that store, and a left click reaches ElementClick
 * through RunGuarded.
 */
#include "ui/verification/VerificationEntry.h"
#include "ui/notify/SeverityPicture.h"

#include "document/Guard.h"
#include "document/LineBreaks.h"
#include "grid/GridDrawing.h"
#include "ui/window/MainForm.h"

#include <QBoxLayout>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>

namespace {

const QColor kLightYellow(0xFF, 0xFF, 0xCC);
const QColor kLightRed(0xFF, 0xCC, 0xCC);
const QColor kLinkColour(0, 0, 0xCC);
constexpr int kPadding = 4;
constexpr int kIconSize = 32;
// The texts start after the padding, the icon and a 3-pixel gap: 4 + 32 + 3 = 39.
constexpr int kTextLeft = kPadding + kIconSize + 3;
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

} // namespace

TWeryfikacjaElement::TWeryfikacjaElement(TMain &main, QScrollArea *list, Severity kind, const QString &title,
                                         const QString &text, QWidget *control)
    : QFrame(list->widget()), m_main(main), m_kind(kind), m_title(title.trimmed().isEmpty() ? QString() : title),
      m_text(text), m_link(control ? LinkCaption(kind) : QString()), m_taskIndex(main.currentTaskIndex()),
      m_control(control)
{
    setObjectName(QStringLiteral("WeryfikacjaElement"));
    setFrameShape(QFrame::NoFrame);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_icon = style()->standardIcon(SeverityPicture(kind)).pixmap(kIconSize, kIconSize);
    if (control)
        setCursor(Qt::PointingHandCursor);
    // Below every earlier entry, above the list's closing stretch; hidden
    // until the list shows its new entries together.
    setVisible(false);
    list->widget()->layout()->addWidget(this);
}

TWeryfikacjaElement::~TWeryfikacjaElement() = default;

QString TWeryfikacjaElement::LinkCaption(Severity kind)
{
    return kind == Severity::Error
               ? QStringLiteral("Kliknij tutaj aby przejść do pola które musi byc poprawione.")
               : QStringLiteral("Kliknij tutaj aby przejść do pola którego dotyczy ten komunikat.");
}

QFont TWeryfikacjaElement::TitleFont() const
{
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

TWeryfikacjaElement::Lines TWeryfikacjaElement::LayOut(int width) const
{
    // Title, text and link stacked beside the icon; the title and the link
    // on one line each, the text wrapped at words.
    const int textWidth = std::max(width - kTextLeft - kPadding, 1);
    Lines lines;
    int y = kPadding;
    if (!m_title.isEmpty()) {
        const QFontMetrics bold(TitleFont());
        lines.title = QRect(kTextLeft, y + 1, textWidth, bold.height());
        y = lines.title.bottom() + 2;
    }
    // The huge height leaves only the width to limit the wrapping. paintEvent draws the same ToLf
    // text with the same flags, so the measured height matches what is painted.
    const QRect wrapped = fontMetrics().boundingRect(QRect(kTextLeft, y + 1, textWidth, 1 << 20), kTextFlags, ToLf(m_text));
    lines.text = QRect(kTextLeft, y + 1, textWidth, wrapped.height());
    y = lines.text.bottom() + 2;
    if (!m_link.isEmpty()) {
        lines.link = QRect(kTextLeft, y + 3, textWidth, fontMetrics().height());
        y = lines.link.bottom() + 2;
    }
    // The entry is never shorter than the icon: with one short text line the height is 4 + 32 + 4
    // = 40.
    lines.height = std::max(y, kPadding + kIconSize) + kPadding;
    return lines;
}

const TWeryfikacjaElement::Lines &TWeryfikacjaElement::LinesFor(int width) const
{
    for (const Measured &m : m_measured)
        if (m.width == width)
            return m.lines;
    // On a miss the slots are replaced in turn, so a fifth width overwrites the oldest one.
    Measured &slot = m_measured[m_nextMeasured];
    m_nextMeasured = (m_nextMeasured + 1) % m_measured.size();
    // The reference points into the store, and a later call for a new width may overwrite it.
    slot = {width, LayOut(width)};
    return slot.lines;
}

int TWeryfikacjaElement::heightForWidth(int width) const
{
    return LinesFor(width).height;
}

QSize TWeryfikacjaElement::sizeHint() const
{
    return {400, heightForWidth(400)};
}

QSize TWeryfikacjaElement::minimumSizeHint() const
{
    return {kTextLeft + 50, kPadding + kIconSize + kPadding};
}

void TWeryfikacjaElement::changeEvent(QEvent *event)
{
    // Another font measures the texts anew.
    if (event->type() == QEvent::FontChange)
        m_measured.fill({});
    QFrame::changeEvent(event);
}

void TWeryfikacjaElement::ElementClick()
{
    // m_control is a QPointer: once the field is deleted it reads null and the click does nothing.
    if (m_control && m_main.hasDocument())
        m_main.GoToControl(m_control, m_taskIndex);
}

void TWeryfikacjaElement::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QFrame::mousePressEvent(event);
    RunGuarded(*m_main.desktop().messages, [this] { ElementClick(); });
}

void TWeryfikacjaElement::paintEvent(QPaintEvent *)
{
    // A rounded panel, lighter at the top than at the bottom.
    const QColor colour = m_kind == Severity::Error ? kLightRed : kLightYellow;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, height());
    // The panel is 5% brighter at the top and 15% darker at the bottom.
    gradient.setColorAt(0, grid::ScaleColor(colour, 1.05));
    gradient.setColorAt(1, grid::ScaleColor(colour, 0.85));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
    painter.setRenderHint(QPainter::Antialiasing, false);

    painter.drawPixmap(kPadding, kPadding, m_icon);
    const Lines &lines = LinesFor(width());
    painter.setPen(palette().color(QPalette::WindowText));
    if (!m_title.isEmpty()) {
        painter.setFont(TitleFont());
        painter.drawText(lines.title, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_title);
        painter.setFont(font());
    }
    painter.drawText(lines.text, kTextFlags, ToLf(m_text));
    if (!m_link.isEmpty()) {
        painter.setPen(kLinkColour);
        painter.drawText(lines.link, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_link);
    }
}
