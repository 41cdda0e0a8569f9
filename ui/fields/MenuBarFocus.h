#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// A menu opened from the keyboard (Alt+E) gives the menu bar the keyboard
// focus, yet the user still works in the field he came from: the field keeps
// its selection, runs no exit check, and the edit actions (their enabled
// state too) act on it. Only when the focus goes on from the menu bar to
// another control has the user left the field; it is told so then.
class MenuBarFocus : public QObject
{
    Q_OBJECT
public:
    explicit MenuBarFocus(QObject *parent);
    ~MenuBarFocus() override;

    // The control the user works in: the one with the keyboard focus, or,
    // while a menu bar has it, the one that had it before.
    QWidget *control() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusChanged(QWidget *old, QWidget *now);

    QPointer<QWidget> m_beforeMenuBar;
    QPointer<QWidget> m_keptField; // a text field whose leaving is held back
};
