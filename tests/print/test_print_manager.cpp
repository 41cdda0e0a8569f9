// Layout of print units on pages, the page frame, and printing with the
// recording printer.
#include "PrintTestSupport.h"
#include "RecordingPrinter.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

class ManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureApplication();
        printer = MakeRecordingPrinter(&device);
        setPrintHost(&host);
        manager = std::make_unique<TPrintManager>(nullptr, printer.get());
        form = new TestForm(manager.get());
    }
    void TearDown() override
    {
        manager.reset();
        setPrintHost(nullptr);
    }
    // A page frame; its header and footer become the manager's.
    FrameForm *AddFrame(const QString &crc = QStringLiteral("PRÓBA"))
    {
        auto *frame = new FrameForm(manager.get(), crc);
        manager->SetHeader(frame->header);
        manager->SetFooter(frame->footer);
        return frame;
    }
    QFrame *Block(const QString &name, int height)
    {
        QFrame *unit = form->AddBlock(name, height);
        manager->AddPrintUnit(unit);
        return unit;
    }
    // Which page (0-based) shows a text; -1 when none.
    int PageOf(const QString &text)
    {
        for (int k = 0; k < manager->PageCount(); ++k) {
            if (RecordPage(*manager->GetPage(k)).hasText(text))
                return k;
        }
        return -1;
    }

    CountingHost host;
    RecordingPrinterDevice *device = nullptr;
    std::unique_ptr<TAdvPrinter> printer;
    std::unique_ptr<TPrintManager> manager;
    TestForm *form = nullptr;
};

} // namespace

TEST_F(ManagerTest, PageMetricsFollowThePrinter)
{
    Block(QStringLiteral("U1"), 10);
    manager->PreparePages();
    // 600 dpi, A4 less 100 device pixels on every side.
    EXPECT_EQ(manager->PageWidth(), (4961 - 200) * 96 / 600);
    EXPECT_EQ(manager->PageHeight(), (7016 - 200) * 96 / 600);
    EXPECT_EQ(manager->PhysicalOffsetX(), 16);
    EXPECT_EQ(manager->BindingMargin(), 55 - 16);
    EXPECT_EQ(manager->ContentWidth(), manager->PageWidth() - manager->BindingMargin() - 20);
    EXPECT_EQ(manager->ContentHeight(), manager->PageHeight() - 20);
    EXPECT_EQ(form->findChild<QFrame *>(QStringLiteral("U1"))->width(), manager->ContentWidth());
}

TEST_F(ManagerTest, UnitsStackInOrderAndBreakToNewPages)
{
    Block(QStringLiteral("U1"), 400);
    Block(QStringLiteral("U2"), 400);
    QFrame *u3 = Block(QStringLiteral("U3"), 400);
    Block(QStringLiteral("U4"), 100);
    manager->PreparePages();
    ASSERT_EQ(manager->PageCount(), 2);
    EXPECT_EQ(PageOf(QStringLiteral("U1")), 0);
    EXPECT_EQ(PageOf(QStringLiteral("U2")), 0);
    EXPECT_EQ(PageOf(QStringLiteral("U3")), 1);
    EXPECT_EQ(PageOf(QStringLiteral("U4")), 1);
    const PageDrawing first = RecordPage(*manager->GetPage(0));
    const PageDrawing second = RecordPage(*manager->GetPage(1));
    // Top of the content area (no header): margin + 1; units one below the other.
    const qreal y1 = first.find(QStringLiteral("U1"))->at.y();
    EXPECT_NEAR(first.find(QStringLiteral("U2"))->at.y() - y1, 400, 0.5);
    EXPECT_NEAR(second.find(QStringLiteral("U3"))->at.y(), y1, 0.5);
    EXPECT_NEAR(second.find(QStringLiteral("U4"))->at.y() - y1, 400, 0.5);
    EXPECT_NEAR(first.find(QStringLiteral("U1"))->at.x(), manager->BindingMargin() + 10, 1);
    (void)u3;
    // One progress step per unit.
    EXPECT_EQ(host.progressTexts, QStringList{QStringLiteral("Przygotowywanie danych...")});
    EXPECT_EQ(host.steps, 4);
}
