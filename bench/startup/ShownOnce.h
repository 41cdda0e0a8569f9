#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <ctime>

// Ends the program as soon as the window has painted itself once, the moment
// the user sees it, and writes that moment to the standard output: the
// steady clock's nanoseconds, which the benchmark compares with the moment
// it started the program (what the program does on its way out is no part
// of its start).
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
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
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
