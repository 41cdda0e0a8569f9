// The pictures of the actions tell an action that can be used from one that
// cannot at a glance.
#include "tests/support/FakeDesktop.h"
#include "ui/window/MainForm.h"

#include <QAction>
#include <QImage>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// How much a picture stands out from its background (its top-left pixel):
// the sum over its pixels of their distance in grey from it.
double Ink(const QImage &image)
{
    const QImage x = image.convertToFormat(QImage::Format_ARGB32);
    const int background = qGray(x.pixel(0, 0));
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            sum += std::abs(qGray(x.pixel(col, row)) - background);
    return sum;
}

} // namespace

// The page buttons of the preview, as the toolbar draws them: disabled,
// each keeps well under half of its picture's strength.
TEST(ActionPictures, PageButtonsOfThePreviewLookDisabledWhenDisabled)
{
    FakeDesktop fake;
    TMain main(fake.desktop);
    auto *bar = main.findChild<QToolBar *>(QStringLiteral("ActionToolBar1"));
    ASSERT_TRUE(bar);
    for (const char *name : {"PreviewFirstPage", "PreviewPrevPage", "PreviewNextPage", "PreviewLastPage"}) {
        SCOPED_TRACE(name);
        QAction *action = main.action(QString::fromLatin1(name));
        ASSERT_FALSE(action->icon().isNull());
        QWidget *button = bar->widgetForAction(action);
        ASSERT_TRUE(button);
        action->setEnabled(true);
        const double enabled = Ink(button->grab().toImage());
        action->setEnabled(false);
        const double disabled = Ink(button->grab().toImage());
        EXPECT_GT(enabled, 0);
        EXPECT_LT(disabled, 0.4 * enabled);
    }
}
