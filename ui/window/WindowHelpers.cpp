#include "ui/window/WindowHelpers.h"

#include <QApplication>
#include <QEvent>
#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLayoutItem>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRegion>
#include <QScrollArea>

#include <algorithm>

namespace {

// A layout asks each of its controls for two heights at a width: the height
// it wants and the least it takes. For a control without a layout of its own
// both are the control's heightForWidth; Qt keeps the first, per width, until
// the control asks for a new layout (its text, font or margins changed), but
// measures the second afresh at every layout, and a wrapped text is measured
// by laying it out again. This item answers the second from the first.
class WrappedTextItem : public QWidgetItemV2
{
public:
    using QWidgetItemV2::QWidgetItemV2;
    int minimumHeightForWidth(int width) const override
    {
        return widget()->layout() ? QWidgetItemV2::minimumHeightForWidth(width) : heightForWidth(width);
    }
};

bool wantsWrappedTextItem(QLayoutItem *item)
{
    QWidget *control = item->widget();
    return control && !control->layout() && control->hasHeightForWidth() && !dynamic_cast<WrappedTextItem *>(item)
        && dynamic_cast<QWidgetItemV2 *>(item);
}

// The layout's item for control replaced by a WrappedTextItem in the same
// place, with the same stretch and alignment. The old item goes first: the
// control tells only the item it was first given when it changes.
void replaceItem(QLayout *layout, QWidget *control)
{
    const int index = layout->indexOf(control);
    if (index < 0)
        return;
    const Qt::Alignment alignment = layout->itemAt(index)->alignment();
    if (auto *box = qobject_cast<QBoxLayout *>(layout)) {
        const int stretch = box->stretch(index);
        delete box->takeAt(index);
        auto *item = new WrappedTextItem(control);
        item->setAlignment(alignment);
        box->insertItem(index, item);
        box->setStretch(index, stretch);
    } else if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        int row = 0, col = 0, rowSpan = 1, colSpan = 1;
        grid->getItemPosition(index, &row, &col, &rowSpan, &colSpan);
        delete grid->takeAt(index);
        grid->addItem(new WrappedTextItem(control), row, col, rowSpan, colSpan, alignment);
    }
}

// The shape of a chapter panel: a rounded rectangle over the whole panel
// (corner ellipse 16 x 16) whose lower corners are made square again by a
// plain rectangle from 8 pixels below the top. Only the top 8 rows follow
// the rounded outline, and they are the same for any height from 16 up: the
// outline is made 16 high at most, so that a tall panel's shape costs no
// more than a low one's.
QRegion roundedTopShape(const QSize &size)
{
    if (size.isEmpty())
        return QRegion();
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, size.width(), std::min(size.height(), 16)), 8, 8);
    QRegion shape(rounded.toFillPolygon().toPolygon());
    if (size.height() > 16)
        shape &= QRegion(0, 0, size.width(), 8);
    if (size.height() > 8)
        shape |= QRegion(0, 8, size.width(), size.height() - 8);
    return shape;
}

// Gives its panel the shape again whenever the panel's size changes: a
// shape of an older, smaller size would cut off what the panel grew by. The
// caption band at the top has the same rounded corners.
class CaptionPanelShape : public QObject
{
public:
    CaptionPanelShape(QWidget *panel, QWidget *caption) : QObject(panel), m_panel(panel), m_caption(caption)
    {
        setObjectName(QStringLiteral("CaptionPanelShape"));
        panel->installEventFilter(this);
        if (caption)
            caption->installEventFilter(this);
    }
    void fit()
    {
        // A shape is made only for a size it was not made for: the panels
        // below a field that grows move at every step of its growth, and a
        // tall panel's shape is costly to make.
        if (m_panel->size() != m_fitted) {
            m_fitted = m_panel->size();
            m_panel->setMask(roundedTopShape(m_fitted));
        }
        if (m_caption && m_caption->size() != m_captionFitted) {
            m_captionFitted = m_caption->size();
            const QRegion band = roundedTopShape(m_captionFitted);
            if (band != m_caption->mask())
                m_caption->setMask(band);
        }
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
            fit();
        return false;
    }

private:
    QWidget *m_panel;
    QWidget *m_caption;
    QSize m_fitted;
    QSize m_captionFitted;
};

void styleCaption(QLabel *caption)
{
    if (caption->autoFillBackground())
        return;
    // A band from deep to light blue, the caption in white on it.
    QLinearGradient band(0, 0, 1, 0);
    band.setCoordinateMode(QGradient::ObjectBoundingMode);
    band.setColorAt(0, QColor(0x3A, 0x6E, 0xA5));
    band.setColorAt(1, QColor(0xA9, 0xC4, 0xE6));
    QPalette palette = caption->palette();
    palette.setBrush(QPalette::Window, band);
    palette.setColor(QPalette::WindowText, Qt::white);
    caption->setPalette(palette);
    caption->setAutoFillBackground(true);
    caption->setContentsMargins(6, 3, 6, 3);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

} // namespace

void KeepWrappedTextHeights(QWidget *root)
{
    if (!root)
        return;
    for (QLayout *layout : root->findChildren<QLayout *>()) {
        if (!qobject_cast<QBoxLayout *>(layout) && !qobject_cast<QGridLayout *>(layout))
            continue;
        QList<QWidget *> controls;
        for (int i = 0; i < layout->count(); ++i)
            if (wantsWrappedTextItem(layout->itemAt(i)))
                controls << layout->itemAt(i)->widget();
        for (QWidget *control : controls)
            replaceItem(layout, control);
    }
}

void LockRedraw(QWidget *control)
{
    if (control)
        control->setUpdatesEnabled(false);
}

void UnlockRedraw(QWidget *control)
{
    if (!control)
        return;
    control->setUpdatesEnabled(true);
    control->update();
}

void RefreshAutoSize(QWidget *control)
{
    if (!control)
        return;
    if (QLayout *layout = control->layout())
        layout->invalidate();
    control->updateGeometry();
}

void RefreshPanelsAutoSize(QWidget *container)
{
    if (!container)
        return;
    const auto children = container->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        RefreshPanelsAutoSize(child);
        if (qobject_cast<QFrame *>(child) && child->layout())
            RefreshAutoSize(child);
    }
}

void MakeCaptionPanel(QFrame *panel)
{
    if (!panel)
        return;
    auto *caption = panel->findChild<QLabel *>(panel->objectName() + QStringLiteral("_Caption"),
                                               Qt::FindDirectChildrenOnly);
    if (caption) {
        styleCaption(caption);
        caption->raise();
    }
    auto *shape = static_cast<CaptionPanelShape *>(
        panel->findChild<QObject *>(QStringLiteral("CaptionPanelShape"), Qt::FindDirectChildrenOnly));
    if (!shape)
        shape = new CaptionPanelShape(panel, caption);
    shape->fit();
}

void SettleLayouts(QScrollArea *box)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (box) {
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(box, &request);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}
