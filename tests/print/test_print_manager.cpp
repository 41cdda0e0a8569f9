// Layout of print units on pages, the page frame, and printing with the
// recording printer.
#include "tests/print/PrintTestSupport.h"
#include "print/PrintLabel.h"
#include "print/RecordingPrinter.h"

#include "document/XmlFields.h"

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
        manager = std::make_unique<TPrintManager>(nullptr, printer.get(), &host);
        form = new TestForm(manager.get());
    }
    void TearDown() override
    {
        manager.reset();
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

// Pages are laid out on one sheet whatever the printer's unprintable edges:
// A4 less 1/6 inch on every side.
TEST_F(ManagerTest, PageMetricsAreThoseOfTheLayoutSheet)
{
    Block(QStringLiteral("U1"), 10);
    for (const int edge : {100, 0, 300}) {
        SCOPED_TRACE(edge);
        device->marginLeft = device->marginTop = device->marginRight = device->marginBottom = edge;
        manager->SetupPage(PageOrientation::Portrait);
        // 600 dpi: A4 less 100 pixels on every side.
        EXPECT_EQ(manager->PageWidth(), (4961 - 200) * 96 / 600);
        EXPECT_EQ(manager->PageHeight(), (7016 - 200) * 96 / 600);
        EXPECT_EQ(manager->PhysicalOffsetX(), 16);
        EXPECT_EQ(manager->BindingMargin(), 55 - 16);
        EXPECT_EQ(manager->ContentWidth(), manager->PageWidth() - manager->BindingMargin() - 20);
        EXPECT_EQ(manager->ContentHeight(), manager->PageHeight() - 20);
        manager->SetupPage(PageOrientation::Landscape);
        EXPECT_EQ(manager->PageWidth(), (7016 - 200) * 96 / 600);
        EXPECT_EQ(manager->PageHeight(), (4961 - 200) * 96 / 600);
    }
    device->marginLeft = device->marginTop = device->marginRight = device->marginBottom = 100;
    manager->PreparePages();
    EXPECT_EQ(form->findChild<QFrame *>(QStringLiteral("U1"))->width(), manager->ContentWidth());
}

// A page goes onto a printer's sheet at its own place and size; where the
// printable area is narrower it is shrunk to fit and moved as little as
// needed, never cut and never stretched.
TEST(PageTarget, PagesKeepTheirPlaceOrShrinkIntoThePrintableArea)
{
    // A device of this resolution whose unprintable edges are given in
    // pixels of the layout sheet's 600 dpi.
    const auto device = [](PageOrientation orientation, int dpi, int left, int top, int right, int bottom) {
        const DeviceMetrics sheet = LayoutSheetMetrics(orientation);
        DeviceMetrics m;
        m.dpiX = m.dpiY = dpi;
        m.physicalOffsetX = left * dpi / 600;
        m.physicalOffsetY = top * dpi / 600;
        m.printableWidth = (sheet.physicalWidth - left - right) * dpi / 600;
        m.printableHeight = (sheet.physicalHeight - top - bottom) * dpi / 600;
        return m;
    };
    const DeviceMetrics portrait = LayoutSheetMetrics(PageOrientation::Portrait);
    const DeviceMetrics landscape = LayoutSheetMetrics(PageOrientation::Landscape);
    ASSERT_EQ(portrait.physicalOffsetX, 100);
    ASSERT_EQ(portrait.physicalOffsetY, 100);
    const int w = portrait.printableWidth, h = portrait.printableHeight;
    struct Case
    {
        const char *what;
        DeviceMetrics device;
        PageOrientation orientation;
        QRectF target;
    };
    const Case cases[] = {
        {"the layout sheet itself", portrait, PageOrientation::Portrait, QRectF(0, 0, w, h)},
        {"no unprintable edge, 300 dpi", device(PageOrientation::Portrait, 300, 0, 0, 0, 0), PageOrientation::Portrait,
         QRectF(50, 50, w / 2.0, h / 2.0)},
        {"a narrower edge on the left", device(PageOrientation::Portrait, 600, 60, 100, 100, 100),
         PageOrientation::Portrait, QRectF(40, 0, w, h)},
        {"a wider edge on the left only: moved", device(PageOrientation::Portrait, 600, 130, 100, 40, 100),
         PageOrientation::Portrait, QRectF(0, 0, w, h)},
        {"landscape, no edge", device(PageOrientation::Landscape, 600, 0, 0, 0, 0), PageOrientation::Landscape,
         QRectF(100, 100, landscape.printableWidth, landscape.printableHeight)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QRectF target = PageTargetOnDevice(c.device, c.orientation);
        EXPECT_NEAR(target.left(), c.target.left(), 1);
        EXPECT_NEAR(target.top(), c.target.top(), 1);
        EXPECT_NEAR(target.width(), c.target.width(), 1);
        EXPECT_NEAR(target.height(), c.target.height(), 1);
    }

    // Wider edges: a quarter inch at the sides, half an inch at top and
    // bottom. The page shrinks by the height it lacks, keeps its shape and
    // stays centred on the sheet.
    const DeviceMetrics wide = device(PageOrientation::Portrait, 600, 150, 300, 150, 300);
    const QRectF shrunk = PageTargetOnDevice(wide, PageOrientation::Portrait);
    EXPECT_NEAR(shrunk.height(), wide.printableHeight, 1);
    EXPECT_NEAR(shrunk.width() / shrunk.height(), double(w) / h, 0.001);
    EXPECT_GE(shrunk.left(), 0);
    EXPECT_LE(shrunk.right(), wide.printableWidth);
    EXPECT_NEAR(shrunk.center().x() + wide.physicalOffsetX, portrait.physicalWidth / 2.0, 1);
    EXPECT_NEAR(shrunk.center().y() + wide.physicalOffsetY, portrait.physicalHeight / 2.0, 1);
}

TEST_F(ManagerTest, UnitsStackInOrderAndBreakToNewPages)
{
    Block(QStringLiteral("U1"), 400);
    Block(QStringLiteral("U2"), 400);
    Block(QStringLiteral("U3"), 400);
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
    // One progress step per unit.
    EXPECT_EQ(host.progressTexts, QStringList{QStringLiteral("Przygotowywanie danych...")});
    EXPECT_EQ(host.steps, 4);
}

// Fit and overflow at the page's end, empty units, and units that can never fit.
TEST_F(ManagerTest, FitAtTheEndOfThePage)
{
    Block(QStringLiteral("U1"), 10);
    manager->PreparePages(); // only to learn the content height
    const int content = manager->ContentHeight();

    struct Case
    {
        const char *name;
        int second; // height of the unit after a 100 px one
        int pages;
    };
    const Case cases[] = {
        {"exactly the remaining height", content - 100, 1},
        {"one pixel more", content - 99, 2},
        {"the whole content height", content, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        manager = std::make_unique<TPrintManager>(nullptr, printer.get());
        form = new TestForm(manager.get());
        Block(QStringLiteral("A"), 100);
        Block(QStringLiteral("B"), c.second);
        manager->PreparePages();
        EXPECT_EQ(manager->PageCount(), c.pages);
        EXPECT_EQ(PageOf(QStringLiteral("B")), c.pages - 1);
    }
}

TEST_F(ManagerTest, HiddenUnitsTakeNoSpaceAndStartNoPage)
{
    Block(QStringLiteral("U1"), 300);
    QFrame *hidden = Block(QStringLiteral("Hidden"), 5000);
    form->behaviours[hidden].hidden = true;
    Block(QStringLiteral("U2"), 300);
    manager->PreparePages();
    EXPECT_EQ(manager->PageCount(), 1);
    EXPECT_FALSE(RecordPage(*manager->GetPage(0)).hasText(QStringLiteral("Hidden")));
    const PageDrawing page = RecordPage(*manager->GetPage(0));
    EXPECT_NEAR(page.find(QStringLiteral("U2"))->at.y() - page.find(QStringLiteral("U1"))->at.y(), 300, 0.5);
}

TEST_F(ManagerTest, Errors)
{
    // No units at all.
    try {
        manager->PreparePages();
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Brak danych do wydruku."));
    }
    EXPECT_EQ(manager->PageCount(), 0);

    const QString tooTall = QStringLiteral(
        "Wysokość jednostki drukowania jest większa niż dostępna wysokiość strony! Opracja została przerwana.");
    // A unit taller than an empty page, even as the first unit.
    Block(QStringLiteral("Huge"), 5000);
    try {
        manager->PreparePages();
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), tooTall);
    }
    EXPECT_FALSE(manager->Prepared());
}

// A unit that asks to be filled again but never changes would make pages
// without end; the layout stops with the height message instead.
TEST_F(ManagerTest, UnitThatNeverFitsEndsTheLayout)
{
    const QString tooTall = QStringLiteral(
        "Wysokość jednostki drukowania jest większa niż dostępna wysokiość strony! Opracja została przerwana.");

    class StuckForm : public TestForm
    {
    public:
        using TestForm::TestForm;
        int height = 0;
        void FillPrintUnit(QWidget *unit, bool &again) override
        {
            ++fills[unit];
            unit->setFixedHeight(height); // always the same, always again
            again = true;
        }
    };
    for (int height : {0, 700}) {
        SCOPED_TRACE(height);
        manager = std::make_unique<TPrintManager>(nullptr, printer.get());
        auto *stuck = new StuckForm(manager.get());
        stuck->height = height;
        QFrame *unit = stuck->AddBlock(QStringLiteral("Stuck"), 10);
        manager->AddPrintUnit(unit);
        try {
            manager->PreparePages();
            FAIL() << "no exception";
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), tooTall);
        }
        EXPECT_LT(stuck->fills[unit], 20000);
    }
}

TEST_F(ManagerTest, UnitFilledAgainContinuesOnTheNextPages)
{
    Block(QStringLiteral("Before"), 600);
    QFrame *rows = Block(QStringLiteral("Rows"), 300);
    form->behaviours[rows].again = 3; // painted four times
    Block(QStringLiteral("After"), 10);
    manager->PreparePages();
    EXPECT_EQ(form->fills[rows], 4);
    // 600 + 300 + (300 + 300) + 300 + 10 on pages of about 1040 pixels.
    ASSERT_EQ(manager->PageCount(), 2);
    EXPECT_EQ(PageOf(QStringLiteral("Rows część 1")), 0);
    EXPECT_EQ(PageOf(QStringLiteral("Rows część 2")), 1);
    EXPECT_EQ(PageOf(QStringLiteral("Rows część 4")), 1);
    EXPECT_EQ(PageOf(QStringLiteral("After")), 1);
    // The progress advances once for the unit, however often it was filled.
    EXPECT_EQ(host.steps, 3);
}

TEST_F(ManagerTest, WrappedTextTakesItsHeight)
{
    const QString words = QStringLiteral("Zażółć gęślą jaźń ").repeated(200);
    manager->AddPrintUnit(form->AddText(QStringLiteral("Text"), words));
    Block(QStringLiteral("After"), 10);
    manager->PreparePages();
    auto *text = form->findChild<QFrame *>(QStringLiteral("Text"));
    auto *label = form->findChild<QLabel *>(QStringLiteral("Text_label"));
    EXPECT_EQ(text->height(), label->heightForWidth(manager->ContentWidth()));
    EXPECT_GT(text->height(), 300);
    const PageDrawing page = RecordPage(*manager->GetPage(0));
    EXPECT_GT(page.find(QStringLiteral("After"))->at.y(), text->height());
}

// Page titles, the page frame with the final page count on every page, the
// binding line and the punch-hole marks.
TEST_F(ManagerTest, PageFrameOnEveryPage)
{
    FrameForm *frame = AddFrame();
    QFrame *first = Block(QStringLiteral("U1"), 700);
    form->behaviours[first].title = QStringLiteral("Wniosek RVX");
    QFrame *second = Block(QStringLiteral("U2"), 700);
    form->behaviours[second].title = QStringLiteral("Załącznik nr 2 do Wniosku");
    form->behaviours[second].newPageBefore = true;
    Block(QStringLiteral("U3"), 700);
    manager->PreparePages();
    ASSERT_EQ(manager->PageCount(), 3);
    const int headerHeight = manager->HeaderHeight();
    EXPECT_GT(headerHeight, 10);
    EXPECT_EQ(manager->FooterHeight(), frame->footer->height());

    // A title belongs to the pages started after it was set: the first page,
    // begun before any unit, has none.
    const QString titles[] = {QString(), QStringLiteral("Załącznik nr 2 do Wniosku"),
                              QStringLiteral("Załącznik nr 2 do Wniosku")};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const TPage &page = *manager->GetPage(k);
        EXPECT_TRUE(page.Finalized());
        EXPECT_EQ(page.Title, titles[k]);
        const PageDrawing d = RecordPage(page);
        const QString pages = QStringLiteral(" Strona %1 z 3 ").arg(k + 1);
        int found = 0;
        for (const DrawnText &t : d.texts)
            found += t.text == pages.trimmed() || t.text == pages;
        EXPECT_EQ(found, 2) << d.textList().join(QLatin1Char('|')).toStdString();
        if (!titles[k].isEmpty()) {
            ASSERT_TRUE(d.hasText(titles[k]));
            EXPECT_LT(d.find(titles[k])->at.y(), 10 + headerHeight); // in the header
        }
        ASSERT_TRUE(d.hasText(QStringLiteral("Suma kontrolna: PRÓBA")));
        // The footer ends at the bottom margin.
        EXPECT_GT(d.find(QStringLiteral("Suma kontrolna"))->at.y(),
                  manager->PageHeight() - 10 - manager->FooterHeight());
        // The content starts below the header.
        const DrawnText *unit = d.find(QStringLiteral("U"));
        ASSERT_TRUE(unit);
        EXPECT_GT(unit->at.y(), 10 + headerHeight);

        // Binding line and two holes on the left (no duplex).
        const int bindingX = manager->BindingMargin() - 3;
        int bindingLines = 0;
        for (const DrawnLine &l : d.lines) {
            if (l.color == QColor(0xCC, 0xCC, 0xCC) && qFuzzyCompare(l.line.x1(), qreal(bindingX))
                && qFuzzyCompare(l.line.x2(), qreal(bindingX)) && l.line.y1() == 10
                && l.line.y2() == manager->PageHeight() - 10)
                ++bindingLines;
        }
        EXPECT_EQ(bindingLines, 1);
        ASSERT_EQ(d.ellipses.size(), 2u);
        const int h = manager->PageHeight(), hd = manager->HoleDistance();
        EXPECT_EQ(d.ellipses[0], QRectF(26 - manager->PhysicalOffsetX(), (h - hd - 20) / 2, 20, 20));
        EXPECT_EQ(d.ellipses[1], QRectF(26 - manager->PhysicalOffsetX(), (h + hd - 20) / 2, 20, 20));
        // 80 mm of the sheet's height for the printable area's millimetres.
        EXPECT_NEAR(hd, 80 * 7016 / qRound(6816 * 25.4 / 600) * 96.0 / 600, 1);
    }
}

TEST_F(ManagerTest, LongEdgeDuplexPutsTheBindingOnTheRightOfEvenPages)
{
    device->defaults.duplex = DuplexMode::LongEdge;
    printer->SetPrinterIndex(-1);
    for (int i = 1; i <= 3; ++i)
        Block(QStringLiteral("U%1").arg(i), 1000);
    manager->PreparePages();
    ASSERT_EQ(manager->PageCount(), 3);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const PageDrawing d = RecordPage(*manager->GetPage(k));
        const bool even = (k + 1) % 2 == 0;
        ASSERT_EQ(d.lines.size(), 1u);
        EXPECT_EQ(d.lines[0].line.x1(),
                  even ? manager->PageWidth() - manager->BindingMargin() + 3 : manager->BindingMargin() - 3);
        EXPECT_EQ(d.ellipses.size(), even ? 0u : 2u);
        // The content begins 10 pixels from the left on even pages.
        EXPECT_NEAR(d.find(QStringLiteral("U"))->at.x(), even ? 10 : 10 + manager->BindingMargin(), 1);
    }
}

TEST_F(ManagerTest, LandscapePagesAndBack)
{
    Block(QStringLiteral("Portrait"), 100);
    QFrame *wide = Block(QStringLiteral("Wide"), 100);
    form->behaviours[wide].newPageBefore = true;
    form->behaviours[wide].orientation = PageOrientation::Landscape;
    QFrame *back = Block(QStringLiteral("Back"), 100);
    form->behaviours[back].newPageBefore = true;
    manager->PreparePages();
    ASSERT_EQ(manager->PageCount(), 3);
    EXPECT_EQ(manager->GetPage(0)->Orientation, PageOrientation::Portrait);
    EXPECT_EQ(manager->GetPage(1)->Orientation, PageOrientation::Landscape);
    EXPECT_EQ(manager->GetPage(2)->Orientation, PageOrientation::Portrait);
    EXPECT_GT(manager->GetPage(1)->Width(), manager->GetPage(1)->Height());
    // A print queue answers slowly: it is asked once for each orientation of
    // the printout, not at every page.
    EXPECT_EQ(device->supportsA4Asked, 2);
    EXPECT_EQ(form->findChild<QFrame *>(QStringLiteral("Wide"))->width(),
              manager->GetPage(1)->Width() - 1 - manager->BindingMargin() - 20);

    device->metricsAsked = 0;
    manager->Print(true);
    EXPECT_EQ(device->metricsAsked, 2);
    const QStringList expected = {
        QStringLiteral("StartJob"),   QStringLiteral("StartPage 1 portrait"),  QStringLiteral("EndPage"),
        QStringLiteral("StartPage 2 landscape"), QStringLiteral("EndPage"), QStringLiteral("StartPage 3 portrait"),
        QStringLiteral("EndPage"),    QStringLiteral("FinishJob")};
    EXPECT_EQ(device->events, expected);
}

TEST_F(ManagerTest, PrinterWithoutA4OrLandscapeIsRefused)
{
    QFrame *wide = Block(QStringLiteral("Wide"), 100);
    form->behaviours[wide].newPageBefore = true;
    form->behaviours[wide].orientation = PageOrientation::Landscape;
    device->canChangeOrientation = false;
    try {
        manager->PreparePages();
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Ta drukarka nie wspiera zmiany orientacj papieru na \"Landscape\"!"));
    }
    device->supportsA4 = false;
    try {
        manager->PreparePages();
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Ta drukarka nie wspiera papieru A4!"));
    }
}

TEST_F(ManagerTest, PagesArePreparedOnce)
{
    QFrame *unit = Block(QStringLiteral("U1"), 100);
    manager->PreparePages();
    manager->PreparePages();
    manager->Print(false);
    EXPECT_EQ(form->fills[unit], 1);
    EXPECT_EQ(manager->PageCount(), 1);
    try {
        manager->GetPage(0)->GetCanvas();
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("TPage.GetCanvas() >> Page already finalized!"));
    }
}

// Page ranges are 0-based, clamped to the pages that exist, and swapped when
// reversed.
TEST_F(ManagerTest, PrintedRanges)
{
    for (int i = 1; i <= 4; ++i)
        Block(QStringLiteral("Strona-%1").arg(i), 1000);
    manager->PreparePages();
    ASSERT_EQ(manager->PageCount(), 4);
    struct Case
    {
        int from, to;
        QStringList pages;
    };
    const Case cases[] = {
        {0, -1, {"Strona-1", "Strona-2", "Strona-3", "Strona-4"}},
        {5, 2, {"Strona-3", "Strona-4"}},
        {1, 2, {"Strona-2", "Strona-3"}},
        {-3, 0, {"Strona-1"}},
        {99, 99, {"Strona-4"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to);
        device->jobs.clear();
        manager->Print(true, c.from, c.to);
        ASSERT_EQ(device->jobs.size(), 1u);
        const auto &job = device->jobs[0];
        EXPECT_TRUE(job.finished);
        QStringList printed;
        for (const auto &page : job.pages) {
            const PageDrawing d = RecordDrawing(*page.picture);
            for (int i = 1; i <= 4; ++i) {
                if (d.hasText(QStringLiteral("Strona-%1").arg(i)))
                    printed << QStringLiteral("Strona-%1").arg(i);
            }
        }
        EXPECT_EQ(printed, c.pages);
    }
}

TEST_F(ManagerTest, TrialPrintoutCarriesTheWatermark)
{
    Block(QStringLiteral("Treść"), 100);
    manager->Print(false);
    manager->Print(true);
    ASSERT_EQ(device->jobs.size(), 2u);
    const PageDrawing trial = RecordDrawing(*device->jobs[0].pages[0].picture);
    const PageDrawing final = RecordDrawing(*device->jobs[1].pages[0].picture);
    EXPECT_TRUE(trial.hasText(QStringLiteral("WYDRUK")));
    EXPECT_TRUE(trial.hasText(QStringLiteral("PRÓBNY")));
    EXPECT_FALSE(final.hasText(QStringLiteral("WYDRUK")));
    // Its searchable words lie under the content: drawn before it.
    EXPECT_EQ(trial.texts.front().text, QStringLiteral("WYDRUK"));
    EXPECT_TRUE(trial.hasText(QStringLiteral("Treść")));
    // Both are drawn in the printer's pixels: the page is stretched to the
    // printable area (600 dpi), the content keeps its place.
    const DrawnText *text = final.find(QStringLiteral("Treść"));
    EXPECT_NEAR(text->at.x(), (manager->BindingMargin() + 10) * 600.0 / 96, 600.0 / 96 * 2);
}

// A failure of the printing system ends the printout with an error and
// nothing of it is printed.
TEST_F(ManagerTest, FailuresAbortTheJob)
{
    for (int i = 1; i <= 3; ++i)
        Block(QStringLiteral("U%1").arg(i), 1000);

    device->failStart = true;
    EXPECT_THROW(manager->Print(true), EAdvPrinter);
    EXPECT_FALSE(printer->Printing());

    device->failStart = false;
    device->failPage = 2;
    device->events.clear();
    EXPECT_THROW(manager->Print(true), EAdvPrinter);
    EXPECT_TRUE(device->events.contains(QStringLiteral("AbortJob")));
    EXPECT_FALSE(device->events.contains(QStringLiteral("FinishJob")));
    EXPECT_TRUE(device->jobs.back().aborted);
    EXPECT_FALSE(printer->Printing());
    EXPECT_FALSE(printer->InPage());

    device->failPage = 0;
    device->failFinish = true;
    EXPECT_THROW(manager->Print(true), EAdvPrinter);
    EXPECT_FALSE(device->jobs.back().finished);
    EXPECT_FALSE(printer->Printing());

    // The printer works again afterwards.
    device->failFinish = false;
    manager->Print(true);
    EXPECT_TRUE(device->jobs.back().finished);
    EXPECT_EQ(device->jobs.back().pages.size(), 3u);
}

// The progress window of the printout: one step per printed page.
TEST_F(ManagerTest, PrintingProgress)
{
    for (int i = 1; i <= 3; ++i)
        Block(QStringLiteral("U%1").arg(i), 1000);
    manager->Print(true, 1, 2);
    EXPECT_EQ(host.progressTexts, (QStringList{QStringLiteral("Przygotowywanie danych..."), QStringLiteral("Drukowanie...")}));
    EXPECT_EQ(host.maxima, (std::vector<int>{3, 2}));
    EXPECT_EQ(host.steps, 3 + 2);
}

// The project type of the document gives the configuration suffix, and job
// targets are printed for both shipped project types.
TEST_F(ManagerTest, ProjectTypeOfTheDocument)
{
    struct Case
    {
        QString mode, suffix;
        bool targets;
    };
    const Case cases[] = {
        {QStringLiteral("Projekt wieloletni"), QStringLiteral("WieleLat"), true},
        {QStringLiteral("Projekt jednoroczny"), QStringLiteral("JedenRok"), true},
        {QStringLiteral("Projekt inny"), QString(), false},
    };
    for (const Case &c : cases) {
        xml::Document doc = xml::Document::parse(
            QStringLiteral("<wniosek><input id=\"RodzajProjektu\" value=\"%1\" value_encoding=\"base64\"/></wniosek>")
                .arg(EncodeValue(c.mode))
                .toUtf8());
        TPrintManager m(&doc, printer.get());
        EXPECT_EQ(m.ProjectModeName(), c.mode);
        EXPECT_EQ(m.IdSuffix(), c.suffix);
        EXPECT_EQ(m.HasJobTargets(), c.targets);
    }
}

// A unit's child that paints itself for printing (the typed grid) is painted
// by its own routine with the chosen render mode; the rest of the unit by Qt.
TEST_F(ManagerTest, SelfPaintingChildren)
{
    QFrame *unit = Block(QStringLiteral("WithGrid"), 200);
    auto *grid = new QWidget(unit);
    grid->setObjectName(QStringLiteral("FakeGrid"));
    grid->setGeometry(5, 40, 100, 50);
    std::vector<bool> modes;
    RegisterPrintPainter({[](const QWidget *w) { return w->objectName() == QLatin1String("FakeGrid"); },
                          [&modes](QWidget *, QPainter &p, bool compatible) {
                              modes.push_back(compatible);
                              p.drawText(QPointF(0, 10), QStringLiteral("siatka"));
                          }});
    printer->CompatibleRendering = true;
    manager->PreparePages();
    ClearPrintPainters();
    EXPECT_EQ(modes, std::vector<bool>{true});
    const PageDrawing d = RecordPage(*manager->GetPage(0));
    ASSERT_TRUE(d.hasText(QStringLiteral("siatka")));
    EXPECT_TRUE(d.hasText(QStringLiteral("WithGrid")));
    EXPECT_NEAR(d.find(QStringLiteral("siatka"))->at.x() - d.find(QStringLiteral("WithGrid"))->at.x(), 5, 1);
}

// The print labels paint straight onto the page, spared a paint event each:
// a unit of labels of every kind (shaded, framed, aligned, wrapped, with a
// text colour of their own, a text too long for its label, elided, empty)
// shows within each label exactly as Qt's own rendering of the unit shows it
// (the labels stand apart: a line's end reaches past its label, onto the
// edge of a neighbour).
TEST_F(ManagerTest, PrintLabelsShowAsQtRendersThem)
{
    QFrame *unit = Block(QStringLiteral("Etykiety"), 150);
    unit->setFixedWidth(400);
    std::vector<TPrintLabel *> labels;
    const auto label = [&](const QRect &geometry, const QString &text) {
        auto *l = new TPrintLabel(unit);
        l->setGeometry(geometry);
        l->setText(text);
        labels.push_back(l);
        return l;
    };
    TPrintLabel *shaded = label(QRect(0, 0, 200, 20), QStringLiteral("Nazwa wnioskodawcy"));
    shaded->SetShaded(true);
    shaded->SetBorders(QStringLiteral("LTRB"));
    TPrintLabel *right = label(QRect(204, 0, 196, 20), QStringLiteral("1 234 567,89 zł"));
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->SetBorders(QStringLiteral("TRB"));
    right->SetBorderColor(QColor(0x80, 0x80, 0x80));
    TPrintLabel *wrapped = label(QRect(0, 24, 400, 56),
                                 QStringLiteral("Zażółć gęślą jaźń – opis zadania, który zajmuje kilka wierszy "
                                                "etykiety i łamie się na spacjach jak każdy tekst wydruku."));
    wrapped->setWordWrap(true);
    wrapped->setMargin(3);
    TPrintLabel *coloured = label(QRect(0, 84, 146, 20), QStringLiteral("Kolor własny"));
    QPalette palette = coloured->palette();
    palette.setColor(coloured->foregroundRole(), QColor(0x20, 0x40, 0xA0));
    coloured->setPalette(palette);
    coloured->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    label(QRect(150, 84, 56, 20), QStringLiteral("Tekst dłuższy niż jego etykieta"));
    TPrintLabel *elided = label(QRect(210, 84, 90, 20), QStringLiteral("Tytuł strony ucięty wielokropkiem"));
    elided->SetElide(true);
    label(QRect(0, 108, 100, 20), QString())->SetBorders(QStringLiteral("LB"));

    const QPoint at(5, 5);
    const auto paint = [&](const std::function<void(QPainter &)> &draw) {
        QImage image(420, 140, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        draw(painter);
        return image;
    };
    const QImage page = paint([&](QPainter &p) { PaintTo(p, unit, at.x(), at.y(), false); });
    const QImage qt = paint([&](QPainter &p) { unit->render(&p, at, QRegion(), QWidget::DrawChildren); });
    for (const TPrintLabel *l : labels) {
        const QRect bounds = l->geometry().translated(at);
        int differing = 0;
        for (int y = bounds.top(); y <= bounds.bottom(); ++y)
            for (int x = bounds.left(); x <= bounds.right(); ++x)
                differing += page.pixel(x, y) != qt.pixel(x, y);
        EXPECT_EQ(differing, 0) << l->text().toStdString();
    }
    // Something was painted at all.
    EXPECT_FALSE(page == paint([](QPainter &) {}));
}

// A value wider than its label is cut at the label's edge, whatever makes it
// wide: a tab reaches to the next tab stop, far wider than any letter of the
// font, in a label painted straight onto the page as in one painted by Qt.
TEST_F(ManagerTest, PrintLabelTextStaysWithinTheLabel)
{
    QFrame *unit = Block(QStringLiteral("Etykiety"), 60);
    unit->setFixedWidth(400);
    const struct
    {
        const char *name;
        QString text;
        bool wordWrap;
    } cases[] = {
        {"tabs", QStringLiteral("\t\t\t12"), false},
        {"tabs between words", QStringLiteral("Łódź\tul.\tŻółta\t7"), false},
        {"wrapped tabs", QStringLiteral("\t\t\tx"), true},
        {"long word", QStringLiteral("Konstantynopolitańczykowianeczkówna"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto *label = new TPrintLabel(unit);
        label->setGeometry(0, 0, 120, 40);
        label->setWordWrap(c.wordWrap);
        label->setText(c.text);
        QImage page(420, 60, QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            PaintTo(painter, label, 0, 0, false);
        }
        int inkBeyond = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = label->width(); x < page.width(); ++x)
                inkBeyond += page.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_EQ(inkBeyond, 0);
        delete label;
    }
}

// A page shown at full size (as the preview shows it at 100 %) keeps the
// frame of a label that follows labels whose text was cut at their edge.
TEST_F(ManagerTest, AFrameAfterCutTextsShowsOnAPageAtFullSize)
{
    QFrame *unit = Block(QStringLiteral("Etykiety"), 120);
    for (int row = 0; row < 3; ++row) {
        auto *cut = new TPrintLabel(unit);
        cut->setGeometry(0, row * 23, 150, 23);
        cut->setText(QString(200, QLatin1Char('.')));
    }
    auto *framed = new TPrintLabel(unit);
    framed->setGeometry(0, 80, 200, 30);
    framed->setText(QStringLiteral("Data przekazania"));
    framed->SetBorders(QStringLiteral("LTRB"));
    manager->PreparePages();
    const TPage &page = *manager->GetPage(0);
    QImage image(page.Width(), page.Height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        page.Draw(painter, QRectF(0, 0, image.width(), image.height()));
    }
    // The frame's upright edges: columns dark all along the label's height.
    int edges = 0;
    for (int x = 0; x < image.width(); ++x) {
        int run = 0, longest = 0;
        for (int y = 0; y < image.height(); ++y) {
            run = qGray(image.pixel(x, y)) < 100 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        edges += longest >= 28;
    }
    EXPECT_EQ(edges, 2);
}
