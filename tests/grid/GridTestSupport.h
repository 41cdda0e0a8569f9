#pragma once

#include "document/UserMessages.h"
#include "grid/BalloonHints.h"
#include "grid/StringGridEx.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

// One application object for the whole test program.
inline QApplication &testApp()
{
    static int argc = 1;
    static char name[] = "test_grid";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        auto *a = new QApplication(argc, argv);
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
        return a;
    }();
    return *app;
}

// Records the balloon hints the grid shows.
struct RecordingBalloons : BalloonHints
{
    struct Shown
    {
        QWidget *control;
        QString title;
        QString text;
        Severity icon;
    };
    std::vector<Shown> shown;
    int hidden = 0;
    void show(QWidget *control, const QString &title, const QString &text, Severity icon, bool) override
    {
        shown.push_back({control, title, text, icon});
    }
    void hide(bool) override { ++hidden; }
};

// The window of the grids under test: it records the balloon hints and
// counts the beeps.
struct RecordingGridHost : GridHost
{
    RecordingBalloons balloons;
    int beeps = 0;
    BalloonHints &hints() override { return balloons; }
    UserMessages &messages() override { return userMessages(); }
    void beep() override { ++beeps; }
};

// A fixture with an application and a recording window for its grids.
class GridTest : public ::testing::Test
{
protected:
    void SetUp() override { testApp(); }

    // A shown typed grid of cols x rows with one fixed row and column.
    std::unique_ptr<TStringGridEx> makeGrid(int cols = 4, int rows = 4)
    {
        auto grid = std::make_unique<TStringGridEx>();
        grid->SetColCount(cols);
        grid->SetRowCount(rows);
        grid->SetFixedCols(1);
        grid->SetFixedRows(1);
        grid->resize(500, 300);
        grid->SetHost(host);
        return grid;
    }

    RecordingGridHost host;
    RecordingBalloons &balloons = host.balloons;
    int &beeps = host.beeps;
};
