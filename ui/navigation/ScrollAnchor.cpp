/*
 * Keeps the widget under the pointer, or else the scroll box's content, at the same height on the
 * screen while the layout around the box changes. hold notes that widget's screen y before the
 * change and restore runs after it: the layouts settle, then the box scrolls by as far as the
 * widget moved. Content too short to scroll that far is first given a taller minimum height. Each
 * stretched content keeps its own minimum so that giveBackRoom can restore it.
 */
#include "ui/navigation/ScrollAnchor.h"

#include "ui/window/WindowHelpers.h"

#include <QCursor>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

void ScrollAnchor::hold(QScrollArea *box)
{
    m_box = box;
    m_anchor = nullptr;
    // With no box, a hidden box or no content, the anchor stays null and restore does nothing.
    QWidget *content = box && box->isVisible() ? box->widget() : nullptr;
    if (!content)
        return;
    m_anchor = content;
    const QPoint pointer = QCursor::pos();
    // The pointer counts only inside the viewport; elsewhere the content itself is the anchor.
    if (box->viewport()->rect().contains(box->viewport()->mapFromGlobal(pointer))) {
        if (QWidget *under = content->childAt(content->mapFromGlobal(pointer)))
            m_anchor = under;
    }
    m_screenY = m_anchor->mapToGlobal(QPoint(0, 0)).y();
}

void ScrollAnchor::restore()
{
    if (!m_box || !m_anchor)
        return;
    QScrollBar *bar = m_box->verticalScrollBar();
    // Twice at most: a content too short to scroll that far first grows.
    for (int pass = 0; pass < 2; ++pass) {
        SettleLayouts(m_box);
        // Example: the anchor stood at screen y 300 and now stands at 340, so moved is 40 and the
        // bar should go 40 further down.
        const int moved = m_anchor->mapToGlobal(QPoint(0, 0)).y() - m_screenY;
        if (moved == 0)
            return;
        const int wanted = bar->value() + moved;
        if (wanted > bar->maximum() && pass == 0) {
            // Example: maximum 100 and wanted 130, so the content grows by 30; the second pass
            // then measures again and clamps.
            stretch(m_box->widget(), m_box->widget()->height() + wanted - bar->maximum());
            continue;
        }
        bar->setValue(std::clamp(wanted, bar->minimum(), bar->maximum()));
        return;
    }
}

void ScrollAnchor::stretch(QWidget *content, int height)
{
    const auto known = std::find_if(m_stretched.begin(), m_stretched.end(),
                                    [content](const Stretched &s) { return s.content == content; });
    // Only the first stretch of a content records its own minimum, so later stretches never
    // overwrite it.
    if (known == m_stretched.end())
        m_stretched.append({content, content->minimumHeight()});
    // A stretch only raises the minimum height, never lowers it.
    content->setMinimumHeight(std::max(height, content->minimumHeight()));
}

void ScrollAnchor::giveBackRoom()
{
    // A content deleted since it was stretched is skipped.
    for (const Stretched &s : std::as_const(m_stretched))
        if (s.content)
            s.content->setMinimumHeight(s.ownMinimum);
    m_stretched.clear();
}
