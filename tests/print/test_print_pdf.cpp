// A whole printout through the machine's PDF printer, read back with
// poppler-utils, and the preview of a page at several zooms.
#include "grid/GridCell.h"
#include "tests/print/PrintTestSupport.h"
#include "grid/StringGridEx.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PdfPrintoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureApplication();
        printer = std::make_unique<TAdvPrinter>(CreateSystemPrinters());
        printer->SetPrinterIndex(printer->FileDeviceIndex());
        manager = std::make_unique<TPrintManager>(nullptr, printer.get());
        auto *frame = new FrameForm(manager.get(), QStringLiteral("PRÓBA"));
        manager->SetHeader(frame->header);
        manager->SetFooter(frame->footer);
        auto *form = new TestForm(manager.get());
        // Five pages: two portrait, one landscape, two portrait.
        const PageOrientation orientations[] = {PageOrientation::Portrait, PageOrientation::Portrait, PageOrientation::Landscape, PageOrientation::Portrait, PageOrientation::Portrait};
        for (int i = 0; i < 5; ++i) {
            QFrame *unit = form->AddBlock(QStringLiteral("Treść strony %1").arg(i + 1), 300);
            form->behaviours[unit].newPageBefore = i > 0;
            form->behaviours[unit].orientation = orientations[i];
            form->behaviours[unit].title = QStringLiteral("Tytuł %1").arg(i + 1);
            manager->AddPrintUnit(unit);
        }
    }
    QString Print(bool final, int from, int to)
    {
        const QString file = dir.filePath(QStringLiteral("wydruk-%1-%2-%3.pdf").arg(final).arg(from).arg(to));
        printer->SetOutputFileName(file);
        manager->Print(final, from, to);
        return file;
    }

    QTemporaryDir dir;
    std::unique_ptr<TAdvPrinter> printer;
    std::unique_ptr<TPrintManager> manager;
};

// The page as the preview draws it at a zoom, on a bitmap of the given dpi.
QImage Preview(const TPage &page, double zoom, int dpi = 96)
{
    QImage image(qRound(page.Width() * zoom), qRound(page.Height() * zoom), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    page.Draw(painter, QRectF(0, 0, image.width(), image.height()));
    return image;
}

// Where the ink lies, as fractions of the image.
QRectF InkBox(const QImage &image)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(line[x]) < 160) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
    }
    return QRectF(double(left) / image.width(), double(top) / image.height(), double(right - left) / image.width(),
                  double(bottom - top) / image.height());
}

// Mean difference of grey levels of two images of the same size (0..255).
double MeanDifference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            sum += qAbs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    }
    return sum / (a.width() * a.height());
}

} // namespace

TEST_F(PdfPrintoutTest, TrialPrintoutOfAllPages)
{
    const QString file = Print(false, 0, -1);
    EXPECT_EQ(PdfPageShapes(file), (QStringList{"portrait", "portrait", "landscape", "portrait", "portrait"}));
    const QStringList pages = PdfPageTexts(file);
    ASSERT_EQ(pages.size(), 5);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(pages[k].contains(QStringLiteral("Suma kontrolna: PRÓBA"))) << pages[k].toStdString();
        EXPECT_TRUE(pages[k].contains(QStringLiteral("Strona %1 z 5").arg(k + 1)));
        EXPECT_TRUE(pages[k].contains(QStringLiteral("Treść strony %1").arg(k + 1)));
        EXPECT_TRUE(pages[k].contains(QStringLiteral("WYDRUK")));
        EXPECT_TRUE(pages[k].contains(QStringLiteral("PRÓBNY")));
    }
    // A title belongs to the pages begun after it was set.
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Tytuł 3")));
}

TEST_F(PdfPrintoutTest, FinalPrintoutOfAPageRange)
{
    const QString file = Print(true, 1, 2);
    EXPECT_EQ(PdfPageShapes(file), (QStringList{"portrait", "landscape"}));
    const QStringList pages = PdfPageTexts(file);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Treść strony 2")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Strona 2 z 5")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Treść strony 3")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("WYDRUK")));
}

// The preview draws the same page at every zoom and on bitmaps of any
// resolution: the same ink in the same relative places.
TEST_F(PdfPrintoutTest, PreviewAtSeveralZooms)
{
    manager->PreparePages();
    const TPage &page = *manager->GetPage(0);
    const QImage reference = Preview(page, 1.0);
    if (qEnvironmentVariableIsSet("PRINT_TEST_DUMP")) {
        reference.save(QStringLiteral("/tmp/preview-100.png"));
        Preview(page, 0.5).save(QStringLiteral("/tmp/preview-50.png"));
        QFile::copy(Print(false, 0, -1), QStringLiteral("/tmp/printout.pdf"));
    }
    const QRectF box = InkBox(reference);
    ASSERT_GT(box.width(), 0.3); // the frame's texts span the page
    for (double zoom : {0.5, 1.5, 2.0, 4.0}) {
        SCOPED_TRACE(zoom);
        const QImage image = Preview(page, zoom);
        EXPECT_EQ(image.width(), qRound(page.Width() * zoom));
        const QRectF b = InkBox(image);
        // Small zooms lighten thin strokes at the edges of the ink.
        const double tolerance = zoom < 1 ? 0.03 : 0.01;
        EXPECT_NEAR(b.left(), box.left(), tolerance);
        EXPECT_NEAR(b.top(), box.top(), tolerance);
        EXPECT_NEAR(b.right(), box.right(), tolerance);
        EXPECT_NEAR(b.bottom(), box.bottom(), tolerance);
        if (zoom > 1) {
            const QImage down = image.scaled(reference.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            EXPECT_LT(MeanDifference(down, reference), 3.0);
        }
    }
    // A bitmap of twice the resolution shows the page just the same.
    const QRectF hiDpi = InkBox(Preview(page, 1.0, 192));
    EXPECT_NEAR(hiDpi.left(), box.left(), 0.01);
    EXPECT_NEAR(hiDpi.bottom(), box.bottom(), 0.01);
}

// A typed grid inside a unit prints through its own painting: as text in the
// fast mode, as a picture in the compatible one.
TEST(PdfGridPrintout, TypedGridPrintsInTheChosenMode)
{
    EnsureApplication();
    QTemporaryDir dir;
    for (const bool compatible : {false, true}) {
        SCOPED_TRACE(compatible);
        TAdvPrinter printer(CreateSystemPrinters());
        printer.SetPrinterIndex(printer.FileDeviceIndex());
        printer.CompatibleRendering = compatible;
        TPrintManager manager(nullptr, &printer);
        auto *form = new TestForm(&manager);
        QFrame *unit = form->AddBlock(QStringLiteral("Tabela"), 200);
        auto *grid = new TStringGridEx(unit);
        grid->SetColCount(2);
        grid->SetRowCount(2);
        grid->SetFixedCols(0);
        grid->SetFixedRows(1);
        grid->SetColWidths(0, 200);
        grid->SetColWidths(1, 200);
        grid->GetCell(0, 0)->SetText(QStringLiteral("Nazwa kosztu"));
        grid->GetCell(1, 0)->SetText(QStringLiteral("Kwota"));
        grid->GetCell(0, 1)->SetText(QStringLiteral("Wynajem sali"));
        grid->GetCell(1, 1)->SetText(QStringLiteral("1200"));
        grid->setGeometry(0, 40, 401, 100);
        grid->PrepareForPrint();
        manager.AddPrintUnit(unit);
        const QString file = dir.filePath(QStringLiteral("grid-%1.pdf").arg(compatible));
        printer.SetOutputFileName(file);
        manager.Print(false, 0, -1);
        const QStringList pages = PdfPageTexts(file);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(pages[0].contains(QStringLiteral("Wynajem sali")), !compatible) << pages[0].toStdString();
        EXPECT_EQ(pages[0].contains(QStringLiteral("Kwota")), !compatible);
    }
}

namespace {

// A page of the PDF file as pdftoppm draws it, in grey levels.
QImage RenderPdfPage(const QString &pdf, int page, int dpi)
{
    const QString prefix = pdf + QStringLiteral("-page");
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                         QString::number(page), QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-gray"), QStringLiteral("-singlefile"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

// The box of the pixels of one grey level, give or take a few levels.
QRect BoxOfGrey(const QImage &image, int grey)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (qAbs(line[x] - grey) <= 3)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// How many pixels of box differ clearly between two images of the same size.
int ChangedPixels(const QImage &a, const QImage &b, const QRect &box)
{
    int changed = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x)
            changed += qAbs(a.constScanLine(y)[x] - b.constScanLine(y)[x]) > 40;
    }
    return changed;
}

// The first mark of transparency in a PDF file (a constant alpha below one or
// a soft mask in a graphics state), which makes some printer drivers
// rasterise the page; empty when there is none.
QString TransparencyIn(const QString &pdf)
{
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("no file");
    const QString text = QString::fromLatin1(file.readAll());
    static const QRegularExpression alpha(QStringLiteral(R"(/(?:CA|ca)\s+([\d.]+))"));
    for (auto it = alpha.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1).toDouble() < 1)
            return m.captured(0);
    }
    static const QRegularExpression mask(QStringLiteral(R"(/SMask\s*(?!/None)\S+)"));
    return mask.match(text).captured(0);
}

} // namespace

// A budget page: a typed grid whose filled cells cover the middle of the
// page, where the trial watermark lies. The watermark must show over the
// table as grey outlines, in both render modes (the compatible one prints
// the grid as a picture), and leave the table readable between its strokes.
TEST(PdfGridPrintout, WatermarkShowsOverAFilledTable)
{
    EnsureApplication();
    QTemporaryDir dir;
    const QColor fill(0xFF, 0xFF, 0xCC);
    for (const bool compatible : {false, true}) {
        SCOPED_TRACE(compatible);
        TAdvPrinter printer(CreateSystemPrinters());
        printer.SetPrinterIndex(printer.FileDeviceIndex());
        printer.CompatibleRendering = compatible;
        TPrintManager manager(nullptr, &printer);
        auto *form = new TestForm(&manager);
        QFrame *unit = form->AddBlock(QStringLiteral("Budżet"), 1000);
        auto *grid = new TStringGridEx(unit);
        const int cols = 6, rows = 40;
        grid->SetColCount(cols);
        grid->SetRowCount(rows);
        grid->SetFixedCols(0);
        grid->SetFixedRows(0);
        for (int c = 0; c < cols; ++c) {
            grid->SetColWidths(c, 120);
            for (int r = 0; r < rows; ++r) {
                TCell *cell = grid->GetCell(c, r);
                cell->SetColor(fill);
                cell->SetText(QStringLiteral("Koszt %1.%2").arg(r + 1).arg(c + 1));
            }
        }
        grid->setGeometry(0, 20, 721, 960);
        grid->PrepareForPrint();
        manager.AddPrintUnit(unit);

        QImage pages[2];
        for (const bool final : {false, true}) {
            const QString file = dir.filePath(QStringLiteral("budzet-%1-%2.pdf").arg(compatible).arg(final));
            printer.SetOutputFileName(file);
            manager.Print(final);
            pages[final] = RenderPdfPage(file, 1, 75);
            ASSERT_FALSE(pages[final].isNull());
        }
        const QImage &trial = pages[0], &final = pages[1];
        // The cells' fill, as pdftoppm shows it in grey.
        const QRect table = BoxOfGrey(final, qGray(fill.rgb()));
        const int middle = final.height() / 2;
        ASSERT_TRUE(table.top() < middle / 2 && table.bottom() > middle * 3 / 2)
            << "the table does not cover the middle of the page";
        const QRect inside = table.adjusted(4, 4, -4, -4);
        // Both words cross the table: "WYDRUK" above the page's middle,
        // "PRÓBNY" below it.
        const QRect upper(inside.left(), inside.top(), inside.width(), middle - inside.top());
        const QRect lower(inside.left(), middle, inside.width(), inside.bottom() - middle + 1);
        const int changedAbove = ChangedPixels(trial, final, upper);
        const int changedBelow = ChangedPixels(trial, final, lower);
        EXPECT_GT(changedAbove, 600);
        EXPECT_GT(changedBelow, 600);
        // Hollow letters: only their strokes cover the table.
        EXPECT_LT(changedAbove + changedBelow, inside.width() * inside.height() / 40);
        EXPECT_EQ(TransparencyIn(dir.filePath(QStringLiteral("budzet-%1-0.pdf").arg(compatible))).toStdString(), "");
    }
}
