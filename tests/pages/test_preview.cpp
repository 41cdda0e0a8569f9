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
#include <gtest/gtest.h>

namespace {

class PreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main->resize(1000, 800);
        main->show();
        main->NewWniosekExecute();
        trigger("PrintPreview");
        ASSERT_EQ(main->printPreviewNotebook()->currentIndex(), 1);
        ASSERT_TRUE(preview().manager());
        ASSERT_GE(preview().manager()->PageCount(), 3);
    }
    void TearDown() override { TAdvPrintDialog::SetRunner(nullptr); }

    PrintPreview &preview() { return main->printPreview(); }
    void trigger(const char *name)
    {
        main->ApplicationEventsIdle();
        main->action(QString::fromLatin1(name))->trigger();
        main->ApplicationEventsIdle();
    }
    QString label() const { return main->findChild<QLabel *>(QStringLiteral("PrinPreviewInfoLabel"))->text(); }
    QComboBox *zoom() const { return main->findChild<QComboBox *>(QStringLiteral("PrintPreviewZoomCombo")); }

    FakeDesktop fake;
    std::unique_ptr<TMain> main = std::make_unique<TMain>(fake.desktop);
};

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
    trigger("ClosePrintPreview");
    EXPECT_EQ(main->printPreviewNotebook()->currentIndex(), 0);
    EXPECT_FALSE(preview().manager());
}

TEST_F(PreviewTest, TheSamePageAtEveryZoom)
{
    const TPage *page = preview().manager()->GetPage(0);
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
    // A fit mode snaps to the nearest preset before it moves on.
    zoom()->setCurrentIndex(1);
    const int fitted = preview().zoom();
    trigger("PreviewZoomPlus");
    EXPECT_GE(zoom()->currentIndex(), 3);
    EXPECT_GT(preview().zoom(), fitted - 2500);
    EXPECT_TRUE(main->action(QStringLiteral("PreviewZoomPage"))->isChecked() == (zoom()->currentIndex() == 1));
}

TEST_F(PreviewTest, PrintingTheCurrentPagePrintsExactlyThatPage)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("strona.pdf"));
    Printer().SetPrinterIndex(Printer().FileDeviceIndex());
    Printer().SetOutputFileName(pdf);
    ScriptedRunner runner;
    runner.script = [](QPrintDialog &d) { control<QRadioButton>(d, "printSelection")->setChecked(true); };
    TAdvPrintDialog::SetRunner(&runner);
    trigger("PreviewNextPage");
    trigger("PreviewNextPage");
    const int count = preview().manager()->PageCount();
    trigger("TestPrint");
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Strona 3 z %1").arg(count))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("PRÓBA")));
}
