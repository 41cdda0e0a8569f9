/*
 * Helps widget test programs: settles a main window by counting its idle passes, and runs
 * GoogleTest inside a QApplication.
 */
#include "tests/support/FakeDesktop.h"

#include "document/Formats.h"
#include "ui/idle/IdleUpdate.h"
#include "ui/window/MainForm.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

void SettleWindow(TMain &main)
{
    // Any pass resets the quiet count; 5000 rounds end a window that never settles.
    for (int round = 0, quiet = 0; quiet < 3 && round < 5000; ++round) {
        const int before = main.idleUpdate().passes();
        QApplication::processEvents();
        quiet = main.idleUpdate().passes() == before ? quiet + 1 : 0;
    }
}

int RunWidgetTests(int argc, char **argv)
{
    // Offscreen unless the caller chose a platform, as RealDisplay does.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // Whatever the machine's locale, the program's formats must hold.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
