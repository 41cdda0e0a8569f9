/*
 * Tests how the grid draws itself on screen, in print and in recorded pages. Pixel checks paint
 * the Paint fixture's budget grid into a white image and look for dark pixels with hasInk.
 * Printing goes to PDF files read back with pdftotext, and captions come from header sections,
 * some read from page layout files by headerSections. Text placement is compared in two ways: the
 * TextPositions device records each text item's baseline for comparison with QTextLayout, and
 * QPicture bytes of DrawGridText are compared with those of QPainter::drawText.
 */
#include "document/XmlIterator.h"
#include "grid/GridDrawing.h"
#include "grid/GridHelpers.h"
#include "tests/grid/GridTestSupport.h"

#include <QFile>
#include <QImage>
#include <QPaintEngine>
#include <QPicture>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtMath>

namespace {

// Whether any pixel inside rect is darker than mid grey (text).
bool hasInk(const QImage &image, const QRect &rect)
{
    // QRect's right and bottom are inclusive, so both loops use <= to cover the last row and
    // column.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (qGray(image.pixel(x, y)) < 110)
                return true;
    return false;
}

// The "sections" of a header control in a page's layout file.
QStringList headerSections(const QString &page, const QString &control)
{
    // A page file that cannot be opened yields no sections, which the caption test then rejects
    // with its ASSERT_GT on the section count.
    QFile file(QStringLiteral(PAGES_DIR "/") + page);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const xml::Document layout = xml::Document::parse(file.readAll());
    // Finds the element whose "name" attribute equals control, then collects the text of each
    // "string" element under it, in document order.
    TXmlterator widget(layout.documentElement(), imAttributeValue, QStringLiteral("name"), control);
    QStringList sections;
    if (!widget.Eof())
        for (TXmlterator it(widget.Current(), imTagName, QString(), QStringLiteral("string")); !it.Eof(); it.Next())
            sections << it.Current().text();
    return sections;
}

// A recording device that keeps where each text item was put: the baseline
// point and the text, in the order they came.
class TextPositions : public QPaintDevice
{
public:
    // One recorded text item: the point the engine received it at and its text.
    struct Item
    {
        QPointF baseline;
        QString text;
    };
    std::vector<Item> items;

    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    // 1000 × 1000 device pixels at 96 dpi, so the size in millimetres is 1000 / 96 × 25.4 ≈ 264.6,
    // given as 265.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 1000;
        case PdmWidthMM:
        case PdmHeightMM:
            return 265;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        // Reports a device pixel ratio of 1 in the scaled form Qt asks for.
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 1;
        }
    }

private:
    // Records only text; state changes and pixmaps are accepted and dropped, and begin and end
    // always succeed.
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(TextPositions &device) : m_device(device) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawTextItem(const QPointF &p, const QTextItem &item) override { m_device.items.push_back({p, item.text()}); }
        // A page recorded as a picture, as the printout's pages are.
        Type type() const override { return Picture; }

    private:
        TextPositions &m_device;
    };
    // Bound to the device so drawTextItem can append to items; mutable because paintEngine is a
    // const override that hands out a non-const engine.
    mutable Engine m_engine{*this};
};

class Paint : public GridTest
{
protected:
    // A three-column grid 40, 200 and 120 wide, with a header caption, Polish text, a
    // right-aligned cash amount of 1234.5, and a fixed "Razem" cell at column 0, row 3, that the
    // paint test measures as 40 + 1 + 200 wide, spanning two columns.
    std::unique_ptr<TStringGridEx> budget()
    {
        auto grid = makeGrid(3, 4);
        grid->SetColWidths(0, 40);
        grid->SetColWidths(1, 200);
        grid->SetColWidths(2, 120);
        grid->SetCells(1, 0, QStringLiteral("Rodzaj kosztu"));
        grid->GetCell(1, 1)->SetText(QStringLiteral("Zażółć gęślą jaźń"));
        TCell *cash = grid->GetCell(2, 1);
        cash->SetKind(TCellKind::Cash);
        cash->SetAlignment(CellAlignment::Right);
        cash->SetCash(1234.5);
        auto *total = new TCell(grid.get(), 0, 3, 2, 1);
        total->SetFixed(true);
        total->SetText(QStringLiteral("Razem"));
        total->SetAlignment(0);
        return grid;
    }
};

} // namespace

TEST_F(Paint, TextsShowInTheirCells)
{
    auto grid = budget();
    // A white background makes any dark pixel ink that PaintClient drew.
    QImage image(grid->ClientSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter is closed before the image is read, so all drawing has been flushed into it.
        QPainter painter(&image);
        grid->PaintClient(painter, image.rect());
    }
    // Insets each cell by 3 pixels so grid lines and borders are not taken for text.
    const auto inner = [&](int c, int r) { return grid->CellRect(c, r).adjusted(3, 3, -3, -3); };
    EXPECT_TRUE(hasInk(image, inner(1, 0)));
    EXPECT_TRUE(hasInk(image, inner(1, 1)));
    EXPECT_TRUE(hasInk(image, inner(2, 1)));
    EXPECT_FALSE(hasInk(image, inner(1, 2))); // an empty cell
    EXPECT_FALSE(hasInk(image, inner(2, 2)));
    // The right-aligned amount sits at the right of its cell.
    const QRect cash = inner(2, 1);
    // The leftmost 20 pixels of the cash cell stay blank because the amount is right-aligned.
    EXPECT_FALSE(hasInk(image, QRect(cash.left(), cash.top(), 20, cash.height())));
    // The spanning total is written once, across its columns' line.
    const QRect span = grid->GetCell(0, 3)->GetRect();
    // Two column widths plus the one-pixel grid line between them.
    EXPECT_EQ(span.width(), 40 + 1 + 200);
    EXPECT_TRUE(hasInk(image, span.adjusted(3, 3, -3, -3)));
    EXPECT_EQ(image.pixelColor(span.center().x(), span.top() + 1).red() > 200, true);
}

// Each mode prints into its own PDF, read back with pdftotext, which must be installed. Fast
// output keeps the texts as text; Compatible output yields no "Razem" text.
TEST_F(Paint, PrintingFastKeepsTextThatPdftotextReads)
{
    auto grid = budget();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (GridRenderMode mode : {GridRenderMode::Fast, GridRenderMode::Compatible}) {
        const QString file = dir.filePath(mode == GridRenderMode::Fast ? QStringLiteral("fast.pdf")
                                                                       : QStringLiteral("compatible.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        {
            QPainter painter(&printer);
            // Scales 96-dpi grid units to the printer's logical resolution, then sets a 40-unit
            // margin.
            const double scale = printer.logicalDpiX() / 96.0;
            painter.scale(scale, scale);
            painter.translate(40, 40);
            grid->PrintTo(painter, mode);
        }
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        ASSERT_TRUE(pdftotext.waitForFinished(20000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        if (mode == GridRenderMode::Fast) {
            EXPECT_TRUE(text.contains(QStringLiteral("Zażółć gęślą jaźń"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("1 234,50 zł"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Razem")));
        } else {
            EXPECT_FALSE(text.contains(QStringLiteral("Razem"))); // a picture of the grid
        }
    }
    // The test expects the grid, after printing, to report Printing and a 12-pixel font.
    EXPECT_TRUE(grid->Printing());
    EXPECT_EQ(grid->font().pixelSize(), 12);
}

// The columns sum to 400 and are halved: 100 → 50 and 200 → 100. Row 1 grows to fit the wrapped
// multi-line text while row 2 keeps its height, and the client size ends equal to the widget size.
TEST_F(Paint, PreparingForPrintFitsColumnsAndRows)
{
    auto grid = makeGrid(3, 3);
    grid->resize(206, 400);
    grid->SetColWidths(0, 100);
    grid->SetColWidths(1, 200);
    grid->SetColWidths(2, 100);
    TCell *memo = grid->GetCell(1, 1);
    memo->SetMultiline(true);
    memo->SetText(QStringLiteral("jeden dwa trzy cztery pięć sześć siedem osiem dziewięć dziesięć jedenaście"));
    const int before = grid->RowHeights(1);
    grid->PrepareForPrint();
    EXPECT_EQ(grid->ColWidths(0), 50); // 200 of 400 pixels: halved
    EXPECT_EQ(grid->ColWidths(1), 100);
    EXPECT_GT(grid->RowHeights(1), before);
    EXPECT_EQ(grid->RowHeights(2), before); // rows only grow
    EXPECT_EQ(grid->ClientSize(), grid->size());
}

// For each header, from a page file or from inline sections, every caption's measured text must
// fit its column and the header row. A column differs from its section width only when a single
// word is too wide; that caption then wraps to more than one font line plus 6.
TEST_F(Paint, EveryHeaderCaptionShowsWhole)
{
    struct Case
    {
        QString page;
        QString control;
        QStringList sections; // without a page
        int headerHeight;     // the window's, after the set-up; 0: none
        std::vector<int> multiline = {}; // captions the window sets multi-line
        int widened = -1; // the column a word of its caption is too wide for
    };
    const QString partA = QStringLiteral("Page_DaneWnioskodawcy.ui");
    const Case cases[] = {
        {partA, QStringLiteral("A2_Reprezentanci_Cfg"), {}, 0},
        {partA, QStringLiteral("A3_OsobyUpowaznione_Cfg"), {}, 0},
        {partA, QStringLiteral("A9_InfoOKorzystaniu_Cfg"), {}, 50, {5, 6}},
        {QStringLiteral("Page_Zalacznik3.ui"), QStringLiteral("AZ3_Rachunki_Cfg"), {}, 0},
        // A word wider than its column.
        {{}, {}, {QStringLiteral("40:Nieprzekraczalny termin"), QStringLiteral("60:Kwota")}, 0, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control.toStdString());
        auto grid = makeGrid();
        HeaderControl header;
        // An empty page name selects the inline sections instead of a layout file.
        header.SetSections(c.page.isEmpty() ? c.sections : headerSections(c.page, c.control));
        ASSERT_GT(header.SectionCount(), 1);
        SetupGridFromHeader(grid.get(), &header);
        for (const int col : c.multiline)
            grid->GetCell(col, 0)->SetMultiline(true);
        if (c.headerHeight > 0)
            grid->SetRowHeights(0, c.headerHeight);
        for (int col = 0; col < grid->ColCount(); ++col) {
            SCOPED_TRACE(header.SectionAt(col).text.toStdString());
            const QRect needed = grid->GetCell(col, 0)->MeasureText();
            EXPECT_LE(needed.width(), grid->ColWidths(col));
            EXPECT_LE(needed.height(), grid->RowHeights(0));
            // Captions wrap: a column widens only for a word, never for a
            // whole caption.
            EXPECT_EQ(grid->ColWidths(col) != header.SectionAt(col).width, col == c.widened);
            if (col == c.widened) {
                EXPECT_GT(needed.height(), grid::GetFontHeight(grid->font()) + 6);
            }
        }
    }
}

// A page recorded for printing gets each line of text on the very baseline
// and at the very place the laid-out line of the screen has: a recorded page
// breaks and places its text as the measuring promised, in every font of
// the printouts and with every alignment.
TEST_F(Paint, RecordedTextStandsWhereTheLaidOutLineStands)
{
    QFont bold(QStringLiteral("Liberation Serif"));
    bold.setPixelSize(13);
    bold.setBold(true);
    QFont grid(QStringLiteral("DejaVu Sans"));
    grid.setPointSize(8);
    QFont values(QStringLiteral("Liberation Serif"));
    values.setPixelSize(12);
    const QString text = QStringLiteral("Zażółć gęślą jaźń – koszty osobowe\r\nDruga linia, 1 234,50 zł");
    const QRect rect(17, 23, 400, 80);
    // Each font is tried with left, centred and right alignment, always centred vertically.
    for (const QFont &font : {values, bold, grid}) {
        for (const unsigned align : {unsigned(GridTextFlag::Left), unsigned(GridTextFlag::Center),
                                     unsigned(GridTextFlag::Right)}) {
            SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(font.family()).arg(font.pixelSize()).arg(align).toStdString());
            TextPositions device;
            {
                QPainter painter(&device);
                DrawGridText(&painter, font, rect, text, align | GridTextFlag::VCenter);
            }
            const QFont pixelFont = GridPixelFont(font);
            const QStringList lines{QStringLiteral("Zażółć gęślą jaźń – koszty osobowe"),
                                    QStringLiteral("Druga linia, 1 234,50 zł")};
            const int lineHeight = QFontMetrics(pixelFont).height();
            // Vertical centring of the two lines: for example, with a 15-pixel line height, top =
            // 23 + (80 − 30) / 2 = 48.
            const int top = rect.top() + (rect.height() - lineHeight * 2) / 2;
            ASSERT_FALSE(device.items.empty());
            QString recorded;
            for (const TextPositions::Item &item : device.items)
                recorded += item.text;
            EXPECT_EQ(recorded, lines.join(QString()));
            int next = 0;
            for (int i = 0; i < lines.size(); ++i) {
                QTextLayout layout(lines[i], pixelFont);
                layout.beginLayout();
                QTextLine line = layout.createLine();
                layout.endLayout();
                const int width = qCeil(line.naturalTextWidth());
                // rect.right() is 416, inclusive, so a right-aligned line starts at 417 − width; a
                // centred one at 17 + (400 − width) / 2.
                const int left = align == GridTextFlag::Right    ? rect.right() + 1 - width
                                 : align == GridTextFlag::Center ? rect.left() + (rect.width() - width) / 2
                                                                 : rect.left();
                // The first item of the line: where the line begins.
                const TextPositions::Item &first = device.items.at(next);
                // The first item of each line must sit exactly on top + i × lineHeight + ascent,
                // within 1e-6.
                EXPECT_NEAR(first.baseline.y(), top + i * lineHeight + line.ascent(), 1e-6);
                EXPECT_NEAR(first.baseline.x(), left, 1e-6);
                QString shown;
                // A line may come as several items; they are joined until the line's length is
                // reached and must rebuild the line exactly.
                while (next < int(device.items.size()) && shown.size() < lines[i].size())
                    shown += device.items.at(next++).text;
                EXPECT_EQ(shown, lines[i]);
            }
        }
    }
}

// A page recorded twice with the same lines (the second time from the lines
// kept since the first) holds the very records of QPainter::drawText on the
// same baselines, whatever the characters: Polish letters, tabs, blanks at
// either end, characters of other scripts, and characters the font lacks,
// taken from a fallback font that stands taller.
TEST_F(Paint, RecordedLinesAreRecordedAsDrawTextRecordsThem)
{
    // Each line is drawn once with plain drawText at (left, top + ascent) and twice through
    // DrawGridText in single-line mode; the byte data of each DrawGridText picture must equal that
    // of drawText.
    QFont values(QStringLiteral("Liberation Serif"));
    values.setPixelSize(12);
    QFont grid(QStringLiteral("DejaVu Sans"));
    grid.setPointSize(8);
    const QStringList lines{QStringLiteral("Zażółć gęślą jaźń – „koszty” … 1 234,50 zł"),
                            QStringLiteral("  dwie\tkolumny\tz tabulacją  "),
                            QStringLiteral("ŁÓDŹ ™ € ‰ ˇ˘˛˝"),
                            QString::fromUtf8("שלום abc"),
                            QString::fromUtf8("abc \xF0\x9F\x98\x80 \xE4\xB8\xAD x"),
                            QStringLiteral("a\u200Fb\u00ADc"),
                            QString::fromUtf8("\xD5\x80\xD5\xA1\xD5\xB5 Armenian"),
                            QStringLiteral("\u2023 punkt \u2043 my\u015Blnik \u2047 \u205D"),
                            QStringLiteral("s\u0142owo\u00AD"),
                            QStringLiteral("\u00A0\u00A0 e\u0301 \u0250\u0283")};
    // Copies the picture's recorded data so two recordings can be compared with EXPECT_EQ.
    const auto bytes = [](const QPicture &picture) { return QByteArray(picture.data(), int(picture.size())); };
    for (const QFont &font : {values, grid}) {
        const QFont pixelFont = GridPixelFont(font);
        const QFontMetricsF metrics(pixelFont);
        for (const QString &line : lines) {
            SCOPED_TRACE(line.toStdString());
            const QRect rect(5, 7, 900, 40);
            QPicture expected;
            {
                QPainter painter(&expected);
                painter.setFont(pixelFont);
                painter.drawText(QPointF(rect.left(), rect.top() + metrics.ascent()), line);
            }
            // Two rounds, so the second recording goes through the lines DrawGridText kept from
            // the first and must still match drawText.
            for (int round = 0; round < 2; ++round) {
                QPicture recorded;
                {
                    QPainter painter(&recorded);
                    painter.setFont(pixelFont);
                    DrawGridText(&painter, font, rect, line, GridTextFlag::SingleLine);
                }
                EXPECT_EQ(bytes(recorded), bytes(expected));
            }
        }
    }
}
