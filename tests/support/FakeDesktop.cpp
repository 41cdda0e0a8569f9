#include "tests/support/FakeDesktop.h"

#include "document/Formats.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int RunWidgetTests(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // Whatever the machine's locale, the program's formats must hold.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
