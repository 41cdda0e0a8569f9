#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

// Ends the program as soon as the window has painted itself once: the
// moment the user sees it.
class ShownOnce : public QObject
{
public:
    explicit ShownOnce(QWidget *window) { window->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            QCoreApplication::exit(0);
        }
        return false;
    }
};

// Runs the event loop until the window has painted (it may have already).
inline int RunUntilShown(const ShownOnce &shown)
{
    return shown.painted ? 0 : QCoreApplication::exec();
}
