/*
 * Draws a form label's text through DrawGridText and measures it with the same call, so layouts
 * reserve exactly what is painted. Measures live in mutable members keyed on caption, text flags
 * and padding. MeasuresHold compares that key with the current values and, on a change, drops the
 * cached heights and measures the one-line size again. A font change voids them all through
 * ForgetMeasures. Size hints and heightForWidth go through HeightFor, and PaintInto serves both
 * the paint event and printed pages.
 */
#include "print/PrintLabel.h"

#include "grid/GridDrawing.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace {

const QColor kShade(0xE6, 0xE6, 0xE6);

// Widths a wrapped label asks for: its layout, not its text, decides how
// wide it is.
constexpr int kWrappedHintWidth = 200;
constexpr int kWrappedMinimumWidth = 40;

} // namespace

TPrintLabel::TPrintLabel(QWidget *parent) : QLabel(parent)
{
    // Values print as they stand: never as rich text, never with mnemonics.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TPrintLabel::SetBorders(const QString &borders)
{
    // Upper-cased so that "lt" frames the left and top edges just as "LT" does.
    m_borders = borders.toUpper();
    update();
}

void TPrintLabel::SetBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void TPrintLabel::SetShaded(bool shaded)
{
    m_shaded = shaded;
    update();
}

void TPrintLabel::SetElide(bool elide)
{
    m_elide = elide;
    // Eliding changes the size hints, so the layout is told to ask again.
    updateGeometry();
}

// Right wins over centre, bottom over vertical centre, and eliding over wrapping; left and top
// need no flag.
unsigned TPrintLabel::TextFlags() const
{
    const Qt::Alignment a = alignment();
    unsigned flags = 0;
    if (a & Qt::AlignRight)
        flags |= GridTextFlag::Right;
    else if (a & Qt::AlignHCenter)
        flags |= GridTextFlag::Center;
    if (a & Qt::AlignBottom)
        flags |= GridTextFlag::Bottom;
    else if (a & Qt::AlignVCenter)
        flags |= GridTextFlag::VCenter;
    if (m_elide)
        flags |= GridTextFlag::SingleLine | GridTextFlag::EndEllipsis;
    else if (wordWrap())
        flags |= GridTextFlag::WordBreak;
    return flags;
}

// Contents margins of 2, a frame 1 wide and a margin of 3 give 2 + 2 + 2 + 6 = 12.
int TPrintLabel::HorizontalPadding() const
{
    const QMargins m = contentsMargins();
    return m.left() + m.right() + 2 * frameWidth() + 2 * margin();
}

int TPrintLabel::VerticalPadding() const
{
    const QMargins m = contentsMargins();
    return m.top() + m.bottom() + 2 * frameWidth() + 2 * margin();
}

QRect TPrintLabel::TextRect() const
{
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

void TPrintLabel::changeEvent(QEvent *event)
{
    // The cached measures are not keyed on the font, so a new font must void them.
    if (event->type() == QEvent::FontChange)
        ForgetMeasures();
    QLabel::changeEvent(event);
}

void TPrintLabel::ForgetMeasures() const
{
    m_measuredPadding = QSize();
    m_heights.clear();
}

bool TPrintLabel::MeasuresHold() const
{
    const unsigned flags = TextFlags();
    const QSize padding(HorizontalPadding(), VerticalPadding());
    if (m_measuredPadding == padding && m_measuredFlags == flags && m_measuredText == text())
        return true;
    m_heights.clear();
    m_measuredText = text();
    m_measuredFlags = flags;
    m_measuredPadding = padding;
    // The text on one line, line breaks kept: the width a label without
    // wrapping needs.
    m_naturalSize =
        DrawGridText(nullptr, font(), QRect(0, 0, 1, 1), text(), m_elide ? unsigned(GridTextFlag::SingleLine) : 0u, true)
            .size();
    return false;
}

QSize TPrintLabel::NaturalSize() const
{
    MeasuresHold();
    return m_naturalSize;
}

// Only the label's own caption is cached per width, after MeasuresHold has emptied a stale table;
// other texts are measured every time.
int TPrintLabel::HeightFor(const QString &text, int width) const
{
    const bool own = text == this->text();
    if (own) {
        MeasuresHold();
        const auto known = m_heights.constFind(width);
        if (known != m_heights.cend())
            return *known;
    }
    // The text gets the width less the padding, at least 1: width 100 with padding 12 leaves 88.
    const QRect room(0, 0, std::max(1, width - HorizontalPadding()), 1);
    const int height =
        DrawGridText(nullptr, font(), room, text, TextFlags() | GridTextFlag::HeightOnly, true).height() + VerticalPadding();
    if (own)
        m_heights.insert(width, height);
    return height;
}

QSize TPrintLabel::sizeHint() const
{
    const QSize natural = NaturalSize();
    // An elided label takes whatever width it is given, so it asks only for its padding.
    if (m_elide)
        return QSize(HorizontalPadding(), natural.height() + VerticalPadding());
    if (!wordWrap())
        return QSize(natural.width() + HorizontalPadding(), natural.height() + VerticalPadding());
    // Wrapped text asks for its natural width up to 200: a 350-wide text with padding 12 asks for
    // 212 and the height it needs there.
    const int width = std::min(natural.width(), kWrappedHintWidth) + HorizontalPadding();
    return QSize(width, HeightFor(text(), width));
}

QSize TPrintLabel::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    if (!hasHeightForWidth())
        return hint;
    // A wrapped label may shrink to 40 plus padding, or to its hint if that is narrower, with its
    // height measured at that width.
    const int width = std::min(hint.width(), kWrappedMinimumWidth + HorizontalPadding());
    return QSize(width, HeightFor(text(), width));
}

bool TPrintLabel::hasHeightForWidth() const
{
    return wordWrap() && !m_elide;
}

int TPrintLabel::heightForWidth(int width) const
{
    if (!hasHeightForWidth())
        return sizeHint().height();
    return HeightFor(text(), width);
}

void TPrintLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintInto(painter);
}

void TPrintLabel::PaintInto(QPainter &painter) const
{
    // The pen a paint event's painter starts with.
    painter.setPen(QPen(palette().brush(foregroundRole()), 1));
    if (m_shaded)
        painter.fillRect(rect(), kShade);
    DrawGridText(&painter, font(), TextRect(), text(), TextFlags());
    if (m_borders.isEmpty())
        return;
    // Lines one pixel wide lying just inside the label's edges: neighbours
    // that frame the edge they share only once draw no doubled line.
    painter.setPen(QPen(m_borderColor, 1));
    // Half-pixel coordinates put each 1-pixel line exactly on the edge pixels: a label 100 wide
    // has its right line over column 99.
    const qreal left = 0.5, top = 0.5, right = width() - 0.5, bottom = height() - 0.5;
    if (m_borders.contains(QLatin1Char('L')))
        painter.drawLine(QLineF(left, 0, left, height()));
    if (m_borders.contains(QLatin1Char('T')))
        painter.drawLine(QLineF(0, top, width(), top));
    if (m_borders.contains(QLatin1Char('R')))
        painter.drawLine(QLineF(right, 0, right, height()));
    if (m_borders.contains(QLatin1Char('B')))
        painter.drawLine(QLineF(0, bottom, width(), bottom));
}
