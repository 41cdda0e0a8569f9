// The print preview in the window: its pages at every zoom, the page
// actions, and the trial printout of the page on screen.
#include "print/AdvPrintDialog.h"
#include "print/AdvPrinters.h"
#include "print/PrintMgr.h"
#include "tests/print/ScriptedPrintDialog.h"
#include "tests/support/FakeDesktop.h"
#include "ui/preview/PrintPreview.h"
#include "ui/window/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// Unlike LayoutTest, each test gets its own desktop and window. SetUp opens a new application,
// switches to the preview and requires at least three pages, because the tests below move to the
// third page.
class PreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main->resize(1000, 800);
        main->show();
        main->NewWniosekExecute();
        trigger("PrintPreview");
        // Index 1 of the preview notebook is the preview and index 0 is the normal view, as
        // ClosePrintPreview's check shows.
        ASSERT_EQ(main->printPreviewNotebook()->currentIndex(), 1);
        ASSERT_TRUE(preview().manager());
        ASSERT_GE(preview().manager()->PageCount(), 3);
    }
    // Clears the scripted print dialog so it cannot answer dialogs in later tests.
    void TearDown() override { TAdvPrintDialog::SetRunner(nullptr); }

    PrintPreview &preview() { return main->printPreview(); }
    void trigger(const char *name)
    {
        // Idle processing before triggering brings each action's enabled state up to date, because
        // a disabled QAction ignores trigger(). Idle processing after triggering reflects the
        // result in the window.
        main->ApplicationEventsIdle();
        main->action(QString::fromLatin1(name))->trigger();
        main->ApplicationEventsIdle();
    }
    QString label() const { return main->findChild<QLabel *>(QStringLiteral("PrinPreviewInfoLabel"))->text(); }
    QComboBox *zoom() const { return main->findChild<QComboBox *>(QStringLiteral("PrintPreviewZoomCombo")); }

    FakeDesktop fake;
    // Declared after fake, so the window is built after the desktop and destroyed before it.
    std::unique_ptr<TMain> main = std::make_unique<TMain>(fake.desktop);
};

// Returns the program's standard output decoded as UTF-8. It waits at most 30 seconds. If the
// program cannot start or does not finish in time, only what was printed so far, possibly nothing,
// is returned.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST_F(PreviewTest, PageActionsWalkThePages)
{
    const int count = preview().manager()->PageCount();
    // The label counts from 1 while page() counts from 0. After two steps page() is 2 and the
    // label shows 3.
    EXPECT_EQ(label(), QStringLiteral("Strona 1 z %1").arg(count));
    EXPECT_FALSE(main->action(QStringLiteral("PreviewPrevPage"))->isEnabled());
    trigger("PreviewNextPage");
    trigger("PreviewNextPage");
    EXPECT_EQ(preview().page(), 2);
    EXPECT_EQ(label(), QStringLiteral("Strona 3 z %1").arg(count));
    trigger("PreviewPrevPage");
    EXPECT_EQ(preview().page(), 1);
    trigger("PreviewLastPage");
    EXPECT_EQ(preview().page(), count - 1);
    EXPECT_FALSE(main->action(QStringLiteral("PreviewNextPage"))->isEnabled());
    trigger("PreviewNextPage"); // nothing beyond the last
    EXPECT_EQ(preview().page(), count - 1);
    trigger("PreviewFirstPage");
    EXPECT_EQ(preview().page(), 0);
    // Closing returns to the normal view and drops the preview's manager.
    trigger("ClosePrintPreview");
    EXPECT_EQ(main->printPreviewNotebook()->currentIndex(), 0);
    EXPECT_FALSE(preview().manager());
}

TEST_F(PreviewTest, TheSamePageAtEveryZoom)
{
    const TPage *page = preview().manager()->GetPage(0);
    // Zoom in hundredths of a percent, so 10000 is 100 % and 40000 is 400 %. Combo items 2 to 12
    // are these presets in order, and items 0 and 1 are fit modes.
    const int presets[] = {2500, 5000, 7500, 10000, 12500, 15000, 17500, 20000, 25000, 30000, 40000};
    for (int item = 2; item <= 12; ++item) {
        zoom()->setCurrentIndex(item);
        EXPECT_EQ(preview().zoom(), presets[item - 2]);
        // The canvas holds the page at that size with its margin.
        EXPECT_GE(preview().canvas()->width(), page->Width() * presets[item - 2] / 10000 + 26) << item;
    }
    // Plus stops at 400 %, minus at 25 %.
    trigger("PreviewZoomPlus");
    EXPECT_EQ(zoom()->currentIndex(), 12);
    zoom()->setCurrentIndex(2);
    trigger("PreviewZoomMinus");
    EXPECT_EQ(zoom()->currentIndex(), 2);
    // A fit mode snaps to the nearest preset (of two as near, the smaller)
    // before it moves on.
    const auto nearestPreset = [&](int z) {
        int best = 0;
        for (int i = 1; i < int(std::size(presets)); ++i)
            if (std::abs(z - presets[i]) < std::abs(z - presets[best]))
                best = i;
        return best + 2;
    };
    for (const int fit : {0, 1}) {
        for (const int step : {1, -1}) {
            zoom()->setCurrentIndex(fit);
            const int nearest = nearestPreset(preview().zoom());
            trigger(step > 0 ? "PreviewZoomPlus" : "PreviewZoomMinus");
            // Clamped because a step past either end of the presets stays on the end item.
            EXPECT_EQ(zoom()->currentIndex(), std::clamp(nearest + step, 2, 12)) << "fit " << fit << " step " << step;
            EXPECT_FALSE(main->action(QStringLiteral("PreviewZoomPage"))->isChecked());
        }
    }
    // The wheel with Ctrl zooms as the actions do, and stops at the same ends.
    QWidget *viewPort = preview().canvas()->parentWidget();
    const struct
    {
        int from;
        int delta;
        int to;
    } wheels[] = {{5, 120, 6}, {5, -120, 4}, {2, -120, 2}, {12, 120, 12}};
    for (const auto &w : wheels) {
        zoom()->setCurrentIndex(w.from);
        const QPointF at(10, 10);
        QWheelEvent event(at, viewPort->mapToGlobal(at), QPoint(), QPoint(0, w.delta), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewPort, &event);
        EXPECT_EQ(zoom()->currentIndex(), w.to) << "from " << w.from << " by " << w.delta;
    }
    // A closing window takes its pages apart with the preview still there:
    // from then on the view port's events are no longer the preview's.
    preview().windowClosing();
    zoom()->setCurrentIndex(5);
    QWheelEvent late(QPointF(10, 10), viewPort->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewPort, &late);
    EXPECT_EQ(zoom()->currentIndex(), 5);
}

TEST_F(PreviewTest, PrintingTheCurrentPagePrintsExactlyThatPage)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("strona.pdf"));
    // Sends the printout to a PDF file in a temporary directory so that the page count and text
    // can be read back.
    Printer().SetPrinterIndex(Printer().FileDeviceIndex());
    Printer().SetOutputFileName(pdf);
    trigger("PreviewNextPage");
    trigger("PreviewNextPage");
    const int count = preview().manager()->PageCount();
    ScriptedRunner runner;
    // Checks the page range the dialog offers and chooses the selection option. This must print
    // only the page on screen, the third.
    runner.script = [&](QPrintDialog &d) {
        // The pages offered are the preview's.
        EXPECT_EQ(d.minPage(), 1);
        EXPECT_EQ(d.maxPage(), count);
        control<QRadioButton>(d, "printSelection")->setChecked(true);
    };
    TAdvPrintDialog::SetRunner(&runner);
    trigger("TestPrint");
    ASSERT_TRUE(QFile::exists(pdf));
    // The newline after 1 keeps a count such as 10 or 11 from matching. The check depends on the
    // pdfinfo and pdftotext tools being installed.
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Strona 3 z %1").arg(count))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("PRÓBA")));
}
