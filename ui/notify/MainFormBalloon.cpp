// The balloon hint of the main window.
#include "ui/window/MainForm.h"

#include "grid/BalloonHints.h"
#include "ui/notify/Notifications.h"
#include "grid/StringGrid.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QTableView>

namespace {

// Counted from each show; the 300 ms timer checks it, so a hint goes on the first tick after 8
// seconds.
const qint64 kBalloonLifetimeMs = 8000;

} // namespace

void MainBalloonHints::show(QWidget *control, const QString &title, const QString &text, BalloonIcon icon,
                            bool focus)
{
    // The icon is handed on as its int value.
    m_main.ShowBalloonHint(control, title, text, static_cast<int>(icon), focus);
}

void MainBalloonHints::hide(bool keepTracking)
{
    m_main.HideBalloonHint(keepTracking);
}

void TMain::installBalloonHints()
{
    m_balloonHints = std::make_unique<MainBalloonHints>(*this);
    setBalloonHints(m_balloonHints.get());
}

void TMain::removeBalloonHints()
{
    // The window's hints are cleared only while they are still this object, so hints installed by
    // others stay registered.
    if (&balloonHints() == m_balloonHints.get())
        setBalloonHints(nullptr);
    m_balloonHints.reset();
}

bool TMain::balloonShown() const
{
    // m_balloon may be null; every method here checks it first.
    return m_balloon && m_balloon->isVisible();
}

void TMain::ShowBalloonHint(QWidget *control, const QString &title, const QString &text, int icon, bool focus)
{
    if (!control)
        return;
    if (focus) {
        // The focus goes to the control, or to its parent when the control takes no focus.
        if (control->focusPolicy() != Qt::NoFocus)
            control->setFocus(Qt::OtherFocusReason);
        else if (control->parentWidget())
            control->parentWidget()->setFocus(Qt::OtherFocusReason);
    }
    ShowBalloonHintAt(GetBalloonHintAnchor(control), title, text, icon);
    // Only a balloon actually shown follows the control; ShowBalloonHintAt has just cleared
    // m_balloonControl.
    if (balloonShown())
        m_balloonControl = control;
}

void TMain::ShowBalloonHintAt(const QPoint &screenPoint, const QString &title, const QString &text, int icon)
{
    if (!m_balloon)
        return;
    HideBalloonHint(false);
    const QRect windowRect(mapToGlobal(QPoint(0, 0)), size());
    // A point outside the window gets no balloon and no sound.
    if (!windowRect.contains(screenPoint))
        return;
    m_desktop.sounds->notification();
    m_balloon->showAt(screenPoint, title, text, icon);
    m_balloonExpiry = QDateTime::currentMSecsSinceEpoch() + kBalloonLifetimeMs;
    m_balloonAnchor = screenPoint;
    m_balloonTimer.start();
    m_balloonControl = nullptr;
}

void TMain::HideBalloonHint(bool /*keepTracking*/)
{
    if (!m_balloon)
        return;
    m_balloon->hide();
    m_balloonTimer.stop();
    m_balloonControl = nullptr;
}

QPoint TMain::GetBalloonHintAnchor(QWidget *control) const
{
    if (!control)
        return QPoint();
    QRect r;
    QWidget *coordinateOwner = control->parentWidget() ? control->parentWidget() : control;
    // A window points at its focus widget, or at a 16 by 16 square in its top left corner.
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
        // The cell rectangle is in viewport coordinates; moving it by the viewport's position puts
        // it in the grid's own.
        r = grid->CellRect(sel.Left, grid->Row()).translated(grid->viewport()->pos());
        coordinateOwner = control;
    } else if (auto *view = qobject_cast<QAbstractItemView *>(control); view && view->currentIndex().isValid()) {
        r = view->visualRect(view->currentIndex()).translated(view->viewport()->pos());
        coordinateOwner = control;
    } else {
        r = control->geometry();
    }
    const QPoint topLeft = coordinateOwner->mapToGlobal(r.topLeft());
    // One pixel past the rectangle's bottom right corner.
    const QPoint bottomRight = coordinateOwner->mapToGlobal(r.topLeft() + QPoint(r.width(), r.height()));
    // Example: left 100, width 100 and bottom edge ending at y 220 give the point (150, 215), the
    // middle five pixels above the bottom edge.
    return QPoint(topLeft.x() + (bottomRight.x() - topLeft.x()) / 2, bottomRight.y() - 5);
}

void TMain::BalloonHintTimerTimer()
{
    if (!balloonShown())
        return;
    const bool expired = QDateTime::currentMSecsSinceEpoch() > m_balloonExpiry;
    // A balloon shown at a bare point has nothing to follow and only expires.
    if (!m_balloonControl) {
        if (expired)
            HideBalloonHint(false);
        return;
    }
    const QPoint anchor = GetBalloonHintAnchor(m_balloonControl);
    const QPoint moved = anchor - m_balloonAnchor;
    // The hint goes once the anchor moves 4 pixels or more on either axis, the time is up or the
    // control is hidden.
    if (std::abs(moved.x()) >= 4 || std::abs(moved.y()) >= 4 || expired || !m_balloonControl->isVisible())
        HideBalloonHint(false);
}
