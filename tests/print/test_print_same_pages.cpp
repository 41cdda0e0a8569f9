// The preview and the printout lay out the same pages: what the user sees on
// a page of the preview is what that page prints.
#include "tests/print/ApplicationFixture.h"

#include "print/Printout.h"
#include "print/RecordingPrinter.h"

#include <gtest/gtest.h>

#include <cmath>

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
