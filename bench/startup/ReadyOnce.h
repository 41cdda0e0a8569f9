#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

// Ends the program as soon as its window is ready: painted once, and what
// that first paint queued (a window may put part of its set-up after the
// moment it is first seen) has run. That moment is written to the standard
// output as the steady clock's nanoseconds, which the benchmark compares with
// the moment it started the program (what the program does on its way out
// is no part of its start).
class ReadyOnce : public QObject
{
public:
    explicit ReadyOnce(QWidget *window) { window->installEventFilter(this); }
    bool ready = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            // The filter sees the paint before the window does: the first
            // call queued here runs before what the window queues while it
            // paints, the second one it queues runs after that.
            QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, [this] { finish(); }); });
        }
        return false;
    }

private:
    void finish()
    {
        ready = true;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    bool m_painted = false;
};

// Runs the event loop until the window is ready.
inline int RunUntilReady(const ReadyOnce &ready)
{
    return ready.ready ? 0 : QCoreApplication::exec();
}
