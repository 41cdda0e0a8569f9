#pragma once

// What the benchmarks that compare with a baseline share beside the rounds
// in turn: the events that follow a step of the window handled to the end,
// and the bare work under a printout (Qt writing pages of text to a PDF
// file).

#include "bench/common/InTurn.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

// Handles events until none is waiting: what a step posted (layouts,
// repaints, the idle pass), and what those posted in turn.
inline void ProcessEventsUntilIdle()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    for (int round = 0; round < 1000; ++round) {
        QCoreApplication::sendPostedEvents();
        if (!dispatcher || !dispatcher->processEvents(QEventLoop::AllEvents))
            break;
    }
}

// Qt alone: pages of 50 lines of text written to a PDF file.
inline double BarePdfSeconds(int pages)
{
    QTemporaryDir dir;
    const QString line = QStringLiteral("Zażółć gęślą jaźń – wartość pola wniosku, wiersz tekstu o zwykłej długości");
    return SecondsOf([&] {
        QPdfWriter writer(dir.filePath(QStringLiteral("goly.pdf")));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(600);
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("Liberation Serif"), 11));
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                writer.newPage();
            for (int i = 0; i < 50; ++i)
                painter.drawText(200, 300 + i * 120, line);
        }
        painter.end();
    });
}
