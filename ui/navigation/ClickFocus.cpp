#include "ui/navigation/ClickFocus.h"

#include <QAbstractItemView>
#include <QMouseEvent>

namespace {

bool isPress(const QEvent *event)
{
    return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
}

// Sees the presses that reach the box's viewport: those on the viewport and
// those that its children (labels, panels) let through.
class BoxClicks : public QObject
{
public:
    explicit BoxClicks(QAbstractScrollArea *box) : QObject(box), m_box(box) { box->viewport()->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (isPress(event)) {
            // The window's own focus widget: the click may be the one that
            // makes the window active again.
            QWidget *focused = m_box->window()->focusWidget();
            if (focused != m_box && !m_box->isAncestorOf(focused))
                m_box->setFocus(Qt::MouseFocusReason);
        }
        return false;
    }

private:
    QAbstractScrollArea *m_box;
};

class ItemClicks : public QObject
{
public:
    explicit ItemClicks(QAbstractItemView *view) : QObject(view), m_view(view)
    {
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (isPress(event) && m_view->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint()).isValid())
            m_view->setFocus(Qt::MouseFocusReason);
        return false;
    }

private:
    QAbstractItemView *m_view;
};

} // namespace

void KeepFocusOnClicksInBox(QAbstractScrollArea *box)
{
    box->setFocusPolicy(Qt::NoFocus);
    new BoxClicks(box);
}

void TakeFocusOnItemsOnly(QAbstractItemView *view)
{
    view->setFocusPolicy(Qt::TabFocus);
    new ItemClicks(view);
}
