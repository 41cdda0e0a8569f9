#include "ui/fields/MenuBarFocus.h"

#include "ui/fields/FieldEditor.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMenuBar>

MenuBarFocus::MenuBarFocus(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &MenuBarFocus::focusChanged);
}

MenuBarFocus::~MenuBarFocus()
{
    qApp->removeEventFilter(this);
}

QWidget *MenuBarFocus::control() const
{
    QWidget *focused = QApplication::focusWidget();
    if (qobject_cast<QMenuBar *>(focused))
        return m_beforeMenuBar;
    return focused;
}

bool MenuBarFocus::eventFilter(QObject *watched, QEvent *event)
{
    // A text field losing the focus to the menu bar has not been left: it
    // would drop its selection and run its exit check.
    if (event->type() != QEvent::FocusOut || static_cast<QFocusEvent *>(event)->reason() != Qt::MenuBarFocusReason)
        return false;
    auto *field = qobject_cast<QWidget *>(watched);
    if (!field || !FieldEditor::isTextControl(field) || !qobject_cast<QMenuBar *>(QApplication::focusWidget()))
        return false;
    m_keptField = field;
    return true;
}

void MenuBarFocus::focusChanged(QWidget *old, QWidget *now)
{
    if (qobject_cast<QMenuBar *>(now) && !qobject_cast<QMenuBar *>(old)) {
        m_beforeMenuBar = old;
        return;
    }
    // The focus comes to a control again (not while the window is left for
    // another one): back to the field, nothing was left; to another
    // control, the field is left now.
    if (!m_keptField || !now || qobject_cast<QMenuBar *>(now))
        return;
    const QPointer<QWidget> kept = m_keptField;
    m_keptField = nullptr;
    if (kept != now) {
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(kept, &out);
    }
}
