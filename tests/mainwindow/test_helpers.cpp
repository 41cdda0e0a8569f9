#include "tests/support/FakeDesktop.h"
#include "document/Version.h"
#include "grid/GridDrawing.h"
#include "ui/navigation/Navigator.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

TEST(WindowHelpers, Colours)
{
    EXPECT_EQ(grid::BlendColors(Qt::black, Qt::white, 0, 0), QColor(128, 128, 128)); // 127.5 half to even
    EXPECT_EQ(grid::BlendColors(QColor(10, 20, 30), Qt::white, 1, 0), QColor(10, 20, 30));
    EXPECT_EQ(grid::BlendColors(QColor(10, 20, 30), Qt::white, -5, 0), QColor(132, 138, 142)); // negative counts as 0, halves to even
    EXPECT_EQ(grid::ScaleColor(QColor(100, 200, 50), 1.5), QColor(150, 255, 75));
    EXPECT_EQ(grid::ScaleColor(QColor(1, 3, 5), 0.5), QColor(0, 2, 2)); // 0.5, 1.5, 2.5 half to even
}

TEST(WindowHelpers, VersionTexts)
{
    EXPECT_EQ(GetFileVersionStr(QStringLiteral("Wersja Formulant: %d.%d.%3.3d.%3.3d")),
              QStringLiteral("Wersja Formulant: 1.0.000.001"));
    const ProgramVersion v{12, 3, 45, 1234};
    EXPECT_EQ(FormatVersion(v, QStringLiteral("%d.%d.%3.3d.%3.3d")), QStringLiteral("12.3.045.1234"));
    EXPECT_EQ(FormatVersion(v, QStringLiteral("%d.%d.%3.3d.XXX")), QStringLiteral("12.3.045.XXX"));
    EXPECT_EQ(FormatVersion(v, QStringLiteral("v%2.2d")), QStringLiteral("v12"));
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
