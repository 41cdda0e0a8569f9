#pragma once

// The hint a table filled to the most rows the application can hold shows
// on itself, as the user sees it.

#include "ui/notify/Balloon.h"
#include "ui/window/MainForm.h"

#include <QString>
#include <gtest/gtest.h>

// Whether the window's hint is shown on the table and says that it holds
// the most rows it can, rows of them ("1 000").
inline ::testing::AssertionResult ToldFull(const TMain &main, const QWidget *table, const QString &rows)
{
    const BalloonHint &hint = main.balloonHint();
    if (!hint.isShown())
        return ::testing::AssertionFailure() << "no hint is shown";
    if (hint.control() != table)
        return ::testing::AssertionFailure() << "the hint is shown on another control";
    const QString expected = QStringLiteral("Ta tabela ma już tyle wierszy, ile najwięcej może mieć we wniosku: %1. "
                                            "Kolejnego wiersza nie można do niej dodać.")
                                 .arg(rows);
    if (hint.balloon()->title() != QStringLiteral("Wskazówka") || hint.balloon()->icon() != Severity::Information
        || hint.balloon()->text() != expected)
        return ::testing::AssertionFailure() << "the hint says \"" << hint.balloon()->title().toStdString() << "\": \""
                                             << hint.balloon()->text().toStdString() << "\"";
    return ::testing::AssertionSuccess();
}
