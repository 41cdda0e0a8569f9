/*
 * Stacks its items top to bottom at the full inner width, each as tall as its height-for-width,
 * with spacing() between them. Heights are kept as running bottoms for each width, in a few cached
 * measurements that MeasuredAt fills lazily and reuses in turn; takeAt trims them through Forget.
 * setGeometry places only the items after those already placed, unless the width or the top-left
 * corner changes, so an appended entry moves none of the earlier ones. The first empty item ends
 * the measuring: nothing after it is measured or placed.
 */
#include "ui/verification/EntryListLayout.h"

#include <QWidget>

#include <algorithm>

EntryListLayout::EntryListLayout(QWidget *parent) : QLayout(parent)
{
}

EntryListLayout::~EntryListLayout()
{
    // The layout owns its items and deletes them; takeAt hands one back to the caller without
    // deleting it.
    qDeleteAll(m_items);
}

void EntryListLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem *EntryListLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    // Cached bottoms from this index on no longer hold, because every later entry moves up;
    // earlier entries keep theirs.
    Forget(index);
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

void EntryListLayout::Forget(int fromIndex)
{
    for (Measured &measured : m_measured)
        if (int(measured.bottoms.size()) > fromIndex)
            measured.bottoms.resize(size_t(fromIndex));
    m_placed = std::min(m_placed, fromIndex);
}

const EntryListLayout::Measured &EntryListLayout::MeasuredAt(int width) const
{
    auto found = std::find_if(m_measured.begin(), m_measured.end(), [width](const Measured &m) { return m.width == width; });
    if (found == m_measured.end()) {
        // A width not measured yet takes the next slot in turn and starts empty, overwriting
        // whatever width that slot held.
        found = m_measured.begin() + std::ptrdiff_t(m_nextMeasured);
        m_nextMeasured = (m_nextMeasured + 1) % m_measured.size();
        *found = Measured{width, {}};
    }
    // The entries after those measured, up to the first not shown yet.
    std::vector<int> &bottoms = found->bottoms;
    for (int i = int(bottoms.size()); i < m_items.size() && !m_items[i]->isEmpty(); ++i) {
        // With spacing 6 and items 20 and 30 high, the bottoms are 20 and 56.
        const int top = i == 0 ? 0 : bottoms.back() + spacing();
        bottoms.push_back(top + m_items[i]->heightForWidth(width));
    }
    return *found;
}

int EntryListLayout::HeightOf(const Measured &measured) const
{
    const QMargins margins = contentsMargins();
    return margins.top() + (measured.bottoms.empty() ? 0 : measured.bottoms.back()) + margins.bottom();
}

int EntryListLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // With margins of 10 on the left and right, a width of 300 is measured at 280; HeightOf adds
    // the vertical margins back.
    return HeightOf(MeasuredAt(std::max(width - margins.left() - margins.right(), 0)));
}

QSize EntryListLayout::sizeHint() const
{
    return minimumSize();
}

QSize EntryListLayout::minimumSize() const
{
    // Every entry has the same least width.
    const QMargins margins = contentsMargins();
    const int entry = m_items.isEmpty() ? 0 : m_items.first()->minimumSize().width();
    return QSize(margins.left() + entry + margins.right(), margins.top() + margins.bottom());
}

void EntryListLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    // The list grows taller with every entry: only another width or place
    // moves the entries already placed.
    if (inner.topLeft() != m_placedIn.topLeft() || inner.width() != m_placedIn.width()) {
        m_placedIn = inner;
        m_placed = 0;
    }
    const Measured &measured = MeasuredAt(std::max(inner.width(), 0));
    // Only items not yet placed get a geometry: after an append, only the new item is placed.
    for (int i = m_placed; i < int(measured.bottoms.size()); ++i) {
        const int top = i == 0 ? 0 : measured.bottoms[size_t(i) - 1] + spacing();
        const QRect place(inner.left(), inner.top() + top, inner.width(), measured.bottoms[size_t(i)] - top);
        // An entry takes its place as it is: the layout item would first ask
        // for its size hints, which measure its text at another width.
        if (QWidget *entry = m_items[i]->widget())
            entry->setGeometry(place);
        else
            m_items[i]->setGeometry(place);
    }
    m_placed = int(measured.bottoms.size());
}
