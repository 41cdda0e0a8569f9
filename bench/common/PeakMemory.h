#pragma once

// The process's peak resident memory, which can be started afresh before
// the work to be measured: the peak then tells what that work took at most,
// above all that the process already held (Linux: VmHWM, reset through
// clear_refs).

#include <QByteArray>
#include <QFile>

inline void ResetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// In megabytes; 0 when the system does not tell.
inline double PeakMemoryMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}
