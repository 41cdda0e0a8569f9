#include "tests/support/RealDisplay.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// What the tests on the real display rest on: clicks reach the widget under
// the point, keys the focused one, Polish letters whole.
TEST_F(RealDisplayTest, ClicksAndKeysArriveAsFromTheDesktop)
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *first = new QLineEdit(&window);
    auto *second = new QLineEdit(&window);
    auto *button = new QPushButton(QStringLiteral("Przycisk"), &window);
    column->addWidget(first);
    column->addWidget(second);
    column->addWidget(button);
    int pressed = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++pressed; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    display().click(centre(second));
    display().type(QStringLiteral("Zażółć gęślą jaźń, ĄĆĘŁŃÓŚŹŻ „1€”\t"));
    display().type(QStringLiteral("ok"));
    ASSERT_TRUE(display().waitHandled());
    EXPECT_EQ(second->text(), QStringLiteral("Zażółć gęślą jaźń, ĄĆĘŁŃÓŚŹŻ „1€”"));
    // The tab went on to the button; Shift+Tab twice back to the first field.
    EXPECT_TRUE(button->hasFocus());
    display().key(Qt::Key_Backtab);
    display().key(Qt::Key_Tab, Qt::ShiftModifier);
    display().type(QStringLiteral("A"));
    display().key(Qt::Key_Home);
    display().type(QStringLiteral("b"));
    display().click(centre(button));
    ASSERT_TRUE(display().waitHandled());
    EXPECT_EQ(first->text(), QStringLiteral("bA"));
    EXPECT_EQ(pressed, 1);
}
