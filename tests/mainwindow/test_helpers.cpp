#include "tests/support/FakeDesktop.h"
#include "document/Version.h"
#include "grid/GridDrawing.h"
#include "ui/navigation/Navigator.h"
#include "ui/window/WindowHelpers.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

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

namespace {

// A wrapping label that counts how often its text is measured.
class CountingLabel : public QLabel
{
public:
    explicit CountingLabel(const QString &text) : QLabel(text) { setWordWrap(true); }
    int heightForWidth(int width) const override
    {
        ++measured;
        return QLabel::heightForWidth(width);
    }
    mutable int measured = 0;
};

} // namespace

TEST(WindowHelpers, WrappedTextsAreMeasuredAgainOnlyWhenTheyChange)
{
    const QString sentence = QStringLiteral("Zadanie obejmuje zajęcia dla dzieci i młodzieży z terenu gminy. ");
    // In a box layout and in a grid layout, beside a field whose height
    // changes (as a memo's does while it grows), on a panel within a page.
    const std::vector<std::function<void(QWidget *, QLabel *, QWidget *)>> layouts{
        [](QWidget *frame, QLabel *label, QWidget *field) {
            auto *box = new QVBoxLayout(frame);
            box->addWidget(label);
            box->addWidget(field);
        },
        [](QWidget *frame, QLabel *label, QWidget *field) {
            auto *grid = new QGridLayout(frame);
            grid->addWidget(field, 0, 0);
            grid->addWidget(label, 1, 0, Qt::AlignTop);
        },
    };
    for (size_t i = 0; i < layouts.size(); ++i) {
        SCOPED_TRACE(i);
        QWidget panel;
        auto *page = new QVBoxLayout(&panel);
        auto *frame = new QFrame;
        page->addWidget(frame);
        page->addStretch();
        auto *label = new CountingLabel(sentence.repeated(3));
        auto *field = new QWidget;
        field->setFixedHeight(20);
        layouts[i](frame, label, field);
        KeepWrappedTextHeights(&panel);
        panel.resize(300, 800);
        panel.show();
        SettleLayouts();
        const int height = label->height();
        EXPECT_GT(height, label->fontMetrics().height()); // it wraps

        // The field grows: the text, unchanged at the same width, is not
        // measured again.
        const int measured = label->measured;
        for (int step = 1; step <= 3; ++step) {
            field->setFixedHeight(20 + 10 * step);
            SettleLayouts();
        }
        EXPECT_EQ(label->measured, measured);
        EXPECT_EQ(label->height(), height);
        EXPECT_EQ(field->height(), 50);

        // Its text changes at the same width: it gets the new text's height,
        // and the old one's again when the text goes back.
        label->setText(sentence.repeated(9));
        SettleLayouts();
        EXPECT_GT(label->height(), height);
        EXPECT_EQ(label->height(), label->QLabel::heightForWidth(label->width()));
        label->setText(sentence.repeated(3));
        SettleLayouts();
        EXPECT_EQ(label->height(), height);
        // As does a change of its font.
        QFont larger = label->font();
        larger.setPointSize(larger.pointSize() * 2);
        label->setFont(larger);
        SettleLayouts();
        EXPECT_GT(label->height(), height);
        EXPECT_EQ(label->height(), label->QLabel::heightForWidth(label->width()));
    }
}
