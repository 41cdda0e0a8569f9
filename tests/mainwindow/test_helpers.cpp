#include "tests/support/FakeDesktop.h"
#include "ui/window/WindowHelpers.h"

#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(WindowHelpers, Colours)
{
    EXPECT_EQ(BlendColors(Qt::black, Qt::white, 0, 0), QColor(128, 128, 128)); // 127.5 half to even
    EXPECT_EQ(BlendColors(QColor(10, 20, 30), Qt::white, 1, 0), QColor(10, 20, 30));
    EXPECT_EQ(BlendColors(QColor(10, 20, 30), Qt::white, -5, 0), QColor(132, 138, 142)); // negative counts as 0, halves to even
    EXPECT_EQ(ScaleColor(QColor(100, 200, 50), 1.5), QColor(150, 255, 75));
    EXPECT_EQ(ScaleColor(QColor(1, 3, 5), 0.5), QColor(0, 2, 2)); // 0.5, 1.5, 2.5 half to even
}

TEST(WindowHelpers, SplitString)
{
    EXPECT_EQ(SplitString(";", "a;;b"), (QStringList{"a", "", "b"}));
    EXPECT_EQ(SplitString(";", ""), QStringList());
    EXPECT_EQ(SplitString(",", "x,"), (QStringList{"x", ""}));
}

TEST(WindowHelpers, Version)
{
    EXPECT_EQ(GetFileVersionStr(QStringLiteral("Wersja Formulant: %d.%d.%3.3d.%3.3d")),
              QStringLiteral("Wersja Formulant: 1.0.000.001"));
}

TEST(WindowHelpers, ExpandEnvStr)
{
    qputenv("FORMULANT_TEST_DIR", "/tmp/x");
    EXPECT_EQ(ExpandEnvStr(QStringLiteral("  ${FORMULANT_TEST_DIR}/a.wav ")), QStringLiteral("/tmp/x/a.wav"));
    EXPECT_EQ(ExpandEnvStr(QStringLiteral("$NO_SUCH_VARIABLE_HERE")), QStringLiteral("$NO_SUCH_VARIABLE_HERE"));
}

TEST(WindowHelpers, DisableAndEnableControls)
{
    QWidget root;
    auto *layout = new QVBoxLayout(&root);
    auto *a = new QLineEdit;
    auto *b = new QLineEdit;
    layout->addWidget(a);
    layout->addWidget(b);
    b->setEnabled(false);
    const auto list = DisableControls(&root);
    EXPECT_FALSE(a->isEnabled());
    EnableControls(&root, list);
    EXPECT_TRUE(a->isEnabled());
    EXPECT_FALSE(b->isEnabled()); // was disabled before: stays so
}

TEST(WindowHelpers, SelectTreeNodeSilently)
{
    QTreeWidget tree;
    auto *first = new QTreeWidgetItem(&tree, {QStringLiteral("a")});
    auto *second = new QTreeWidgetItem(&tree, {QStringLiteral("b")});
    int changes = 0;
    QObject::connect(&tree, &QTreeWidget::currentItemChanged, [&] { ++changes; });
    tree.setCurrentItem(first);
    SelectTreeNodeSilently(&tree, second);
    EXPECT_EQ(tree.currentItem(), second);
    EXPECT_EQ(changes, 1);
}
