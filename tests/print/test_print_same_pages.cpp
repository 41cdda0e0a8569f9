// The preview and the printout lay out the same pages: what the user sees on
// a page of the preview is what that page prints.
#include "tests/print/ApplicationFixture.h"

#include "print/Printout.h"
#include "print/RecordingPrinter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

namespace {

// The watermark of a trial printout, across the whole printable area.
bool IsWatermark(const QString &text)
{
    return text == QLatin1String("WYDRUK") || text == QStringLiteral("PRÓBNY");
}

// The texts of a page, trimmed, without the empty ones and without what only
// the printout or only the preview carries (the checksum's value, the
// watermark's words).
QStringList PageTexts(const PageDrawing &drawing)
{
    QStringList texts;
    for (const DrawnText &t : drawing.texts) {
        const QString text = t.text.trimmed();
        if (text.isEmpty() || IsWatermark(text) || text.startsWith(QLatin1String("Suma kontrolna")))
            continue;
        texts << text;
    }
    return texts;
}

class SamePagesTest : public ApplicationTest
{
};

// A printer whose pages take the drawing at the printer's own resolution, as
// a real printer's pages take it, and record it in its pixels.
class DrawingPrinterDevice : public RecordingPrinterDevice
{
public:
    using RecordingPrinterDevice::RecordingPrinterDevice;
    std::deque<PageDrawing> drawn;

    QPainter &StartPage(const PrinterSettings &settings) override
    {
        RecordingPrinterDevice::StartPage(settings);
        drawn.emplace_back();
        m_device = MakeRecordingDevice(&drawn.back(), dpi);
        m_painter = std::make_unique<QPainter>(m_device.get());
        return *m_painter;
    }
    void EndPage() override
    {
        m_painter.reset();
        m_device.reset();
        RecordingPrinterDevice::EndPage();
    }

private:
    std::unique_ptr<QPaintDevice> m_device;
    std::unique_ptr<QPainter> m_painter;
};

// The machine's printers: this one.
class OnePrinter : public PrinterSystem
{
public:
    explicit OnePrinter(std::unique_ptr<PrinterDevice> device) : m_name(device->Name()), m_device(std::move(device)) {}
    std::vector<std::unique_ptr<PrinterDevice>> Devices() override
    {
        std::vector<std::unique_ptr<PrinterDevice>> devices;
        if (m_device)
            devices.push_back(std::move(m_device));
        return devices;
    }
    QString DefaultPrinterName() override { return m_name; }
    std::unique_ptr<PrinterDevice> DeviceNamed(const QString &) override { return nullptr; }

private:
    QString m_name;
    std::unique_ptr<PrinterDevice> m_device;
};

} // namespace

// A filled application of two tasks with long budgets: the preview is laid
// out while one printer is chosen, the printout goes to another whose sheet
// has wider unprintable edges (as the user may choose in the print dialog).
// Every page prints with the rows the preview showed on it, in its
// orientation, inside the printable area of the printer.
TEST_F(SamePagesTest, PreviewAndPrintoutBreakPagesAtTheSameRows)
{
    FillPartA();
    SetField(QStringLiteral("RodzajProjektu"), QStringLiteral("Projekt wieloletni"));
    document->AddJob();
    document->AddJob();
    for (int job = 0; job < 2; ++job) {
        FillTask(job, 2);
        WriteBudget(*document, job, 10, 3);
    }
    auto system = std::make_unique<RecordingPrinterSystem>();
    RecordingPrinterDevice *office = system->Add(QStringLiteral("Biurowa"));
    RecordingPrinterDevice *wide = system->Add(QStringLiteral("Szerokie marginesy"));
    // A quarter and a half inch, as a common PDF queue leaves.
    wide->marginLeft = wide->marginRight = 150;
    wide->marginTop = wide->marginBottom = 300;
    system->defaultName = office->name;
    TAdvPrinter printer(std::move(system));

    const std::unique_ptr<TPrintManager> preview =
        DocumentPrintout(*document, nullptr, &printer).GetPrintManagerForPreview();
    printer.SetPrinterByName(wide->name);
    DocumentPrintout(*document, nullptr, &printer).Print(false, 0, -1);

    ASSERT_EQ(wide->jobs.size(), 1u);
    const auto &printed = wide->jobs.back().pages;
    ASSERT_EQ(int(printed.size()), preview->PageCount());
    int landscape = 0;
    for (int k = 0; k < preview->PageCount(); ++k) {
        SCOPED_TRACE(k + 1);
        const TPage &shown = *preview->GetPage(k);
        EXPECT_EQ(printed[k].orientation, shown.Orientation);
        landscape += shown.Orientation == PageOrientation::Landscape ? 1 : 0;
        const PageDrawing drawing = RecordDrawing(*printed[k].picture);
        EXPECT_EQ(PageTexts(drawing), PageTexts(RecordPage(shown)));
        PrinterSettings settings;
        settings.orientation = shown.Orientation;
        const DeviceMetrics sheet = wide->Metrics(settings);
        for (const DrawnText &t : drawing.texts) {
            if (IsWatermark(t.text))
                continue;
            EXPECT_GE(t.at.x(), 0) << t.text.toStdString();
            EXPECT_LT(t.at.x(), sheet.printableWidth) << t.text.toStdString();
            EXPECT_GE(t.at.y(), 0) << t.text.toStdString();
            EXPECT_LT(t.at.y(), sheet.printableHeight) << t.text.toStdString();
        }
    }
    EXPECT_GE(landscape, 6);
}

// The final printout is placed on the sheet as the trial printout on the
// same printer, also where the printer's printable area differs from the
// layout sheet (here narrower and off its centre, so every page is shrunk
// and moved): page for page, both carry the same texts at the same places,
// the checksum's value and the watermark aside.
TEST_F(SamePagesTest, FinalAndTrialPrintoutsMatchPageForPage)
{
    FillPartA();
    document->AddJob();
    FillTask(0, 2);
    WriteBudget(*document, 0, 10, 3);
    auto system = std::make_unique<RecordingPrinterSystem>();
    RecordingPrinterDevice *device = system->Add(QStringLiteral("Szerokie marginesy"));
    device->marginLeft = 150;
    device->marginRight = 400;
    device->marginTop = 300;
    device->marginBottom = 120;
    system->defaultName = device->name;
    TAdvPrinter printer(std::move(system));
    ASSERT_TRUE(document->SaveAs(path(QStringLiteral("wniosek.rvx"))));

    DocumentPrintout(*document, nullptr, &printer).Print(false, 0, -1);
    DocumentPrintout(*document, nullptr, &printer).Print(true, 0, -1);
    ASSERT_EQ(device->jobs.size(), 2u);
    const auto &trial = device->jobs[0].pages;
    const auto &final = device->jobs[1].pages;
    ASSERT_EQ(final.size(), trial.size());
    ASSERT_GE(trial.size(), 3u);
    const auto placed = [](const QPicture &picture) {
        std::vector<DrawnText> texts;
        for (const DrawnText &t : RecordDrawing(picture).texts) {
            const QString text = t.text.trimmed();
            if (!text.isEmpty() && !IsWatermark(text) && !text.startsWith(QLatin1String("Suma kontrolna")))
                texts.push_back({text, t.at});
        }
        return texts;
    };
    for (size_t k = 0; k < trial.size(); ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(final[k].orientation, trial[k].orientation);
        const std::vector<DrawnText> onTrial = placed(*trial[k].picture);
        const std::vector<DrawnText> onFinal = placed(*final[k].picture);
        ASSERT_EQ(onFinal.size(), onTrial.size());
        ASSERT_FALSE(onTrial.empty());
        // The first text that differs, in words or in place.
        for (size_t i = 0; i < onTrial.size(); ++i) {
            const QPointF moved = onFinal[i].at - onTrial[i].at;
            if (onFinal[i].text != onTrial[i].text || std::abs(moved.x()) > 0.5 || std::abs(moved.y()) > 0.5) {
                ADD_FAILURE() << "trial: \"" << onTrial[i].text.toStdString() << "\" at " << onTrial[i].at.x() << ", "
                              << onTrial[i].at.y() << "; final: \"" << onFinal[i].text.toStdString() << "\" at "
                              << onFinal[i].at.x() << ", " << onFinal[i].at.y();
                break;
            }
        }
    }
}

// On printers whose printable area is not the layout sheet's (A4 less 1/6
// inch on each side), at a resolution of their own, each text of the final
// printout lands where its page, laid out as the preview shows it, puts it
// once the page is placed on the sheet: at its own size and place where the
// printable area holds it, else shrunk in proportion until it fits and moved
// no further from its place than the area makes it.
TEST_F(SamePagesTest, FinalPrintoutPutsEachTextWhereItsPagePlacedOnTheSheetPutsIt)
{
    FillPartA();
    document->AddJob();
    FillTask(0, 2);
    WriteBudget(*document, 0, 10, 3);
    ASSERT_TRUE(document->SaveAs(path(QStringLiteral("wniosek.rvx"))));
    // At 300 dpi the layout sheet's page stands at (50, 50) and measures
    // 2380.5 x 3408 pixels (3408 x 2380.5 in landscape). Where it lands, from
    // the corner of each printer's printable area.
    struct Case
    {
        const char *what;
        int left, top, right, bottom; // unprintable edges, in the printer's pixels
        QRectF portrait, landscape;
    };
    const Case cases[] = {
        {"narrower edges, each of its own: at its own size and place", 20, 30, 40, 10,
         QRectF(30, 20, 2380.5, 3408), QRectF(30, 20, 3408, 2380.5)},
        {"a quarter inch at the sides, half an inch at top and bottom: shrunk to the height, centred", 75, 150, 75, 150,
         QRectF(44.85, 0, 2240.80, 3208), QRectF(118.52, 0, 3120.96, 2180)},
        {"a wider edge on the left only: shrunk to the width, at its own height", 150, 30, 30, 30,
         QRectF(0, 77.62, 2300, 3292.76), QRectF(0, 47.94, 3328, 2324.62)},
    };
    const std::unique_ptr<TPrintManager> laidOut =
        DocumentPrintout(*document, nullptr, &PdfPrinter(QStringLiteral("podglad.pdf"))).GetPrintManagerForPreview();
    int landscape = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto device = std::make_unique<DrawingPrinterDevice>();
        DrawingPrinterDevice *printerDevice = device.get();
        printerDevice->dpi = 300;
        printerDevice->marginLeft = c.left;
        printerDevice->marginTop = c.top;
        printerDevice->marginRight = c.right;
        printerDevice->marginBottom = c.bottom;
        TAdvPrinter printer(std::make_unique<OnePrinter>(std::move(device)));
        DocumentPrintout(*document, nullptr, &printer).Print(true, 0, -1);
        ASSERT_EQ(int(printerDevice->drawn.size()), laidOut->PageCount());
        for (int k = 0; k < laidOut->PageCount(); ++k) {
            SCOPED_TRACE(k + 1);
            const TPage &page = *laidOut->GetPage(k);
            const bool across = page.Orientation == PageOrientation::Landscape;
            landscape += across ? 1 : 0;
            const QRectF target = across ? c.landscape : c.portrait;
            const PageDrawing laidOutPage = RecordPage(page);
            const std::vector<DrawnText> &expected = laidOutPage.texts;
            const std::vector<DrawnText> &printed = printerDevice->drawn[size_t(k)].texts;
            ASSERT_EQ(printed.size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i) {
                const bool checksum = expected[i].text.trimmed().startsWith(QLatin1String("Suma kontrolna"));
                if (checksum) {
                    // Its value is the final printout's own.
                    EXPECT_TRUE(printed[i].text.trimmed().startsWith(QLatin1String("Suma kontrolna")));
                    continue;
                }
                const QPointF at(target.left() + expected[i].at.x() * target.width() / page.Width(),
                                 target.top() + expected[i].at.y() * target.height() / page.Height());
                // Within 2 pixels (1/150 inch): the sheet's sizes come
                // rounded to whole pixels.
                const QPointF off = printed[i].at - at;
                if (printed[i].text != expected[i].text || std::abs(off.x()) > 2 || std::abs(off.y()) > 2) {
                    ADD_FAILURE() << "\"" << expected[i].text.toStdString() << "\" belongs at " << at.x() << ", "
                                  << at.y() << "; printed: \"" << printed[i].text.toStdString() << "\" at "
                                  << printed[i].at.x() << ", " << printed[i].at.y();
                    break;
                }
            }
        }
    }
    EXPECT_GE(landscape, 3);
}
