#pragma once

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

// The processor time a window spends idle with a field focused: the window
// is shown at a fixed size and made active, the field takes the focus, the
// event loop runs a while so that whatever its showing queued has run, then
// the whole process's processor time (every thread) over the given span of
// the event loop is written to the standard output, in seconds.
inline double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

inline void runEventLoopFor(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

inline int MeasureIdleWithFocus(QWidget &window, QLineEdit *field, double seconds)
{
    if (!field)
        return 2;
    window.resize(1000, 720);
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus(Qt::OtherFocusReason);
    runEventLoopFor(1.5);
    // What the timer that ended the wait brings (the program's idle update
    // after any timer) runs before the span.
    QApplication::processEvents();
    QApplication::processEvents();
    if (QApplication::focusWidget() != field)
        return 3;
    const double start = processCpuSeconds();
    runEventLoopFor(seconds);
    std::printf("%.6f\n", processCpuSeconds() - start);
    std::fflush(stdout);
    return 0;
}

// The seconds to measure, from the command line's last argument.
inline double SpanSeconds(int argc, char *argv[])
{
    return argc > 1 ? std::atof(argv[argc - 1]) : 3.0;
}
