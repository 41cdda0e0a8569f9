/*
 * A check box that paints its own indicator and a caption wrapped to its current width, and
 * reports heights that follow width. Measuring and painting share textRect and the same flags, so
 * the height a layout is given matches the text drawn. The indicator sits beside the caption's
 * first line, and the whole area, wrapped lines included, takes clicks.
 */
#include "ui/window/WrapCheckBox.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// Shared by measuring and painting so both wrap at the same places.
const int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

} // namespace

WrapCheckBox::WrapCheckBox(QWidget *parent) : QCheckBox(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred, QSizePolicy::CheckBox);
    // Without this flag, layouts would not ask heightForWidth and the wrapped lines would be cut.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

WrapCheckBox::WrapCheckBox(const QString &text, QWidget *parent) : WrapCheckBox(parent)
{
    setText(text);
}

int WrapCheckBox::indicatorWidth() const
{
    QStyleOptionButton option;
    option.initFrom(this);
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this)
        + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
}

QRect WrapCheckBox::indicatorRect() const
{
    QStyleOptionButton option;
    option.initFrom(this);
    const int w = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
    const int h = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
    // Beside the first line of the caption.
    const int lineHeight = fontMetrics().height();
    // The indicator is centred on the first line, one pixel down: with a 16-pixel line and a
    // 13-pixel indicator, (16 - 13) / 2 + 1 puts it at y = 2.
    return QRect(0, qMax(0, (lineHeight - h) / 2) + 1, w, h);
}

QRect WrapCheckBox::textRect(int width) const
{
    const int left = indicatorWidth();
    // At least 1, so a box narrower than its indicator still measures a positive width.
    const int textWidth = qMax(1, width - left);
    // The 100000-pixel height never limits the wrapping, so the bounds give the full height of
    // every line.
    const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, textWidth, 100000), kTextFlags, text());
    return QRect(left, 1, textWidth, bounds.height());
}

int WrapCheckBox::heightForWidth(int width) const
{
    const int textHeight = text().isEmpty() ? 0 : textRect(width).height();
    // The larger of indicator and text, with a margin: an indicator at y 2, 13 high, gives 16; one
    // 16-pixel line of text gives 18, so 18.
    return qMax(indicatorRect().bottom() + 2, textHeight + 2);
}

bool WrapCheckBox::hasHeightForWidth() const
{
    return true;
}

QSize WrapCheckBox::sizeHint() const
{
    // As wide as the caption on one line, at most a comfortable reading width.
    const int oneLine = indicatorWidth() + fontMetrics().horizontalAdvance(text()) + 4;
    // A caption 600 pixels long gets a 400-wide hint and the height it wraps to there.
    const int width = qMin(oneLine, 400);
    return QSize(width, heightForWidth(width));
}

QSize WrapCheckBox::minimumSizeHint() const
{
    // The caption may narrow to about eight wide characters before the layout stops shrinking it.
    const int width = indicatorWidth() + fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMM"));
    return QSize(width, heightForWidth(width));
}

bool WrapCheckBox::hitButton(const QPoint &pos) const
{
    // Any point of the control toggles it, including the lines below the first.
    return rect().contains(pos);
}

bool WrapCheckBox::event(QEvent *event)
{
    // A new caption or font needs a new height.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateGeometry();
    return QCheckBox::event(event);
}

void WrapCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws only the indicator, since the caption is drawn below with wrapping.
    option.text.clear();
    option.rect = indicatorRect();
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);

    const QRect r = textRect(width());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(r, kTextFlags, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = r.adjusted(-1, 0, 1, 0);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
