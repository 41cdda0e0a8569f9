/*
 * Arranges items in lines, like words. arrange walks the visible items from left to right and
 * wraps when the next one would pass the right edge. heightForWidth and minimumSize use it only to
 * measure, and setGeometry uses it to place the items. The layout owns its items and deletes them
 * in the destructor.
 */
#include "print/WordFlowLayout.h"

#include <QWidget>

#include <algorithm>

WordFlowLayout::WordFlowLayout(QWidget *parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

WordFlowLayout::~WordFlowLayout()
{
    // takeAt returns nullptr once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void WordFlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *WordFlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int WordFlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize WordFlowLayout::sizeHint() const
{
    // All on one line.
    int width = 0, height = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

QSize WordFlowLayout::minimumSize() const
{
    // The widest word, the height of the paragraph at that width.
    int width = 0;
    for (const QLayoutItem *item : m_items) {
        if (!item->isEmpty())
            width = std::max(width, item->sizeHint().width());
    }
    const QMargins m = contentsMargins();
    // Example: words 30, 50 and 40 wide give a width of 50; 30 fits, but 50 and 40 each wrap, so
    // the height covers three lines.
    return QSize(width + m.left() + m.right(), heightForWidth(width + m.left() + m.right()));
}

void WordFlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WordFlowLayout::arrange(const QRect &rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        // With area x at 0 and width 100 (right() is 99), a word at x 70 that is 30 wide ends
        // exactly at 100 and stays, while one 31 wide wraps; a word wider than the line at its
        // start stays and overflows.
        const QSize size = item->sizeHint();
        // A word that does not fit begins a new line, unless it is the
        // line's first.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            x = area.x();
            y += lineHeight;
            lineHeight = 0;
        }
        if (place)
            item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width();
        lineHeight = std::max(lineHeight, size.height());
    }
    const QMargins m = contentsMargins();
    // Measured from rect's top, with the top margin already inside y, so with no visible item the
    // result is the top margin plus the bottom margin.
    return y + lineHeight - rect.y() + m.bottom();
}
