/*
 * Gives the printing tests an application object, print forms built in code, a page frame, and a
 * paint device that records drawing. TestForm::FillPrintUnit is called for each fill of a unit;
 * the per-unit Behaviour map decides title, page break, hiding and repeats, while fills counts the
 * calls. RecordDrawing replays a QPicture through a RecordingDevice, whose engine stores texts,
 * lines and ellipses into a PageDrawing, mapped by the current transform. The PDF helpers run
 * pdftotext and pdfinfo and parse their output. DrawnTexts and TextsBetween flatten recorded pages
 * into text lists for checks on order.
 */
#include "tests/print/PrintTestSupport.h"

#include "print/RecordingPrinter.h"

#include <QApplication>
#include <QPainter>
#include <QPicture>
#include <QProcess>
#include <QRegularExpression>
#include <QVBoxLayout>

void EnsureApplication()
{
    // Static because QApplication keeps references to argc and argv for its whole life; locals
    // would dangle after this returns.
    static int argc = 1;
    static char name[] = "print-tests";
    static char *argv[] = {name, nullptr};
    // Later calls find qApp set and reuse the same object, which is never deleted.
    if (!qApp)
        new QApplication(argc, argv);
}

TestForm::TestForm(TPrintManager *manager, int width)
    : TPrintFormBase(manager)
{
    setObjectName(QStringLiteral("TestForm"));
    resize(width, 1000);
    // AddBlock and AddText add their units through layout(), so they rely on this vertical layout
    // existing.
    new QVBoxLayout(this);
}

QFrame *TestForm::AddBlock(const QString &name, int height)
{
    auto *unit = new QFrame(this);
    unit->setObjectName(name);
    // A fixed height makes the unit take exactly height pixels, whatever its label shows.
    unit->setFixedHeight(height);
    auto *label = new QLabel(name, unit);
    label->setObjectName(name + QStringLiteral("_label"));
    label->move(0, 0);
    layout()->addWidget(unit);
    return unit;
}

QFrame *TestForm::AddText(const QString &name, const QString &text)
{
    auto *unit = new QFrame(this);
    unit->setObjectName(name);
    auto *layout = new QVBoxLayout(unit);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(text, unit);
    label->setObjectName(name + QStringLiteral("_label"));
    // Wrapping at the form's width lets the label, and so the unit, grow taller as the text gets
    // longer.
    label->setWordWrap(true);
    layout->addWidget(label);
    this->layout()->addWidget(unit);
    return unit;
}

void TestForm::FillPrintUnit(QWidget *unit, bool &again)
{
    // The post-increment yields the count before this call, so the first fill sees 0. A unit
    // missing from either map gets a default entry: no repeats, no page break, no title, shown.
    const int fill = fills[unit]++;
    const Behaviour b = behaviours[unit];
    // Title and page break apply only on the first fill, so repeated fills of a unit continue
    // where the previous one ended.
    if (fill == 0) {
        if (!b.title.isEmpty())
            SetPageTitle(b.title);
        if (b.newPageBefore)
            StartNewPage(b.orientation, unit);
    }
    unit->setHidden(b.hidden);
    // With again = 2, fills 0 and 1 set again to true and fill 2 sets it to false, giving three
    // fills labelled "część 1" to "część 3". When again is 0, the flag is left as the caller
    // passed it.
    if (b.again > 0) {
        // The first QLabel child is the one AddBlock or AddText created.
        auto *label = unit->findChild<QLabel *>();
        label->setText(QStringLiteral("%1 część %2").arg(unit->objectName()).arg(fill + 1));
        // Resizing the label keeps the longer numbered text from being clipped.
        label->adjustSize();
        again = fill < b.again;
    }
}

FrameForm::FrameForm(TPrintManager *manager, const QString &crc)
    : TPrintFormBase(manager)
{
    header = new QFrame(this);
    header->setObjectName(QStringLiteral("Header"));
    auto *hl = new QHBoxLayout(header);
    title = new QLabel(header);
    title->setObjectName(QStringLiteral("PageTitle"));
    headerPages = new QLabel(header);
    headerPages->setObjectName(QStringLiteral("hPages"));
    hl->addWidget(title, 1);
    hl->addWidget(headerPages);

    footer = new QFrame(this);
    footer->setObjectName(QStringLiteral("Footer"));
    auto *fl = new QHBoxLayout(footer);
    checksum = new QLabel(QStringLiteral(" Suma kontrolna: %1 ").arg(crc), footer);
    checksum->setObjectName(QStringLiteral("fCRC"));
    footerPages = new QLabel(footer);
    footerPages->setObjectName(QStringLiteral("fPages"));
    fl->addWidget(checksum, 1);
    fl->addWidget(footerPages);
}

void FrameForm::FillPrintUnit(QWidget *unit, bool &)
{
    // The page number and page count are read from the manager at fill time, so every header and
    // footer shows the page it is drawn on.
    const QString pages = QStringLiteral(" Strona %1 z %2 ").arg(Manager()->PageNo()).arg(Manager()->PageCount());
    if (unit == header) {
        headerPages->setText(pages);
        title->setText(Manager()->PageTitle());
    } else if (unit == footer) {
        footerPages->setText(pages);
    }
}

namespace {

class RecordingEngine : public QPaintEngine
{
public:
    // Declaring every feature makes QPainter pass calls straight to this engine instead of
    // emulating them through other calls.
    explicit RecordingEngine(PageDrawing *out) : QPaintEngine(QPaintEngine::AllFeatures), m_out(out) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    // Draw calls arrive in untransformed coordinates, so the latest transform and pen are kept to
    // map positions and to colour the lines.
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
        if (state.state() & QPaintEngine::DirtyPen)
            m_pen = state.pen();
    }
    // Pixmaps, paths and rectangles are dropped; only texts, lines and ellipses are recorded.
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        m_out->texts.push_back({item.text(), m_transform.map(p)});
    }
    void drawLines(const QLineF *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_out->lines.push_back({m_transform.map(lines[i]), m_pen.color()});
    }
    void drawLines(const QLine *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_out->lines.push_back({m_transform.map(QLineF(lines[i])), m_pen.color()});
    }
    void drawEllipse(const QRectF &r) override { m_out->ellipses.push_back(m_transform.mapRect(r)); }
    void drawEllipse(const QRect &r) override { drawEllipse(QRectF(r)); }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        // Lines may arrive as two-point polylines.
        if (mode == PolylineMode) {
            // Each pair of neighbouring points becomes one line, so a three-point polyline records
            // two lines. Polygons drawn in other modes are not recorded.
            for (int i = 0; i + 1 < count; ++i)
                m_out->lines.push_back({m_transform.map(QLineF(points[i], points[i + 1])), m_pen.color()});
        }
    }
    void drawPolygon(const QPoint *points, int count, PolygonDrawMode mode) override
    {
        QVector<QPointF> f;
        for (int i = 0; i < count; ++i)
            f << QPointF(points[i]);
        drawPolygon(f.constData(), count, mode);
    }
    void drawPath(const QPainterPath &) override {}
    void drawRects(const QRectF *, int) override {}
    void drawRects(const QRect *, int) override {}

private:
    PageDrawing *m_out;
    QTransform m_transform;
    QPen m_pen;
};

class RecordingDevice : public QPaintDevice
{
public:
    RecordingDevice(PageDrawing *out, int dpi) : m_engine(out), m_dpi(dpi) {}
    // paintEngine is const, but the returned engine changes its state while drawing.
    QPaintEngine *paintEngine() const override { return const_cast<RecordingEngine *>(&m_engine); }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        // A 10000-pixel square leaves room for a whole page. At 96 dpi, 10000 × 25.4 / 96 =
        // 2645.8, so the size in millimetres is 2646.
        case PdmHeight: return 10000;
        case PdmWidthMM:
        case PdmHeightMM: return qRound(10000 * 25.4 / m_dpi);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return m_dpi;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        // This metric is the pixel ratio times the scale factor; since the ratio is 1, it equals
        // the scale.
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    RecordingEngine m_engine;
    int m_dpi;
};

} // namespace

std::unique_ptr<QPaintDevice> MakeRecordingDevice(PageDrawing *out, int dpi)
{
    return std::make_unique<RecordingDevice>(out, dpi);
}

QStringList PageDrawing::textList() const
{
    QStringList list;
    for (const DrawnText &t : texts)
        list << t.text;
    return list;
}

bool PageDrawing::hasText(const QString &part) const
{
    return find(part) != nullptr;
}

const DrawnText *PageDrawing::find(const QString &part) const
{
    for (const DrawnText &t : texts) {
        if (t.text.contains(part))
            return &t;
    }
    return nullptr;
}

PageDrawing RecordDrawing(const QPicture &picture)
{
    PageDrawing drawing;
    RecordingDevice device(&drawing, 96);
    QPainter painter(&device);
    // Replaying the picture sends each recorded command through RecordingEngine, which fills
    // drawing.
    painter.drawPicture(0, 0, picture);
    return drawing;
}

PageDrawing RecordPage(const TPage &page)
{
    return RecordDrawing(page.Picture());
}

namespace {
class CountingProgress : public PrintProgress
{
public:
    explicit CountingProgress(int *steps) : m_steps(steps) {}
    void StepIt() override { ++*m_steps; }

private:
    int *m_steps;
};
} // namespace

std::unique_ptr<PrintProgress> CountingHost::CreateProgress(const QString &text, int maximum)
{
    progressTexts << text;
    maxima.push_back(maximum);
    // Every progress object adds to the host's single steps counter, so the host must outlive the
    // progress objects it creates.
    return std::make_unique<CountingProgress>(&steps);
}

std::unique_ptr<TAdvPrinter> MakeRecordingPrinter(RecordingPrinterDevice **device)
{
    auto system = std::make_unique<RecordingPrinterSystem>();
    RecordingPrinterDevice *first = system->Add(QStringLiteral("Drukarka testowa"));
    // The single device becomes the default.
    system->defaultName = first->name;
    if (device)
        *device = first;
    return std::make_unique<TAdvPrinter>(std::move(system));
}

QString RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Gives an empty string on a 60-second timeout or a failed start; anything the tool writes to
    // standard error is dropped.
    if (!process.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList PdfPageTexts(const QString &pdf)
{
    // pdftotext ends every page with a form feed.
    QStringList pages = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    // The chunk after the last form feed is empty, so "a\fb\f" splits into three parts and this
    // leaves the two pages.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QStringList PdfPageShapes(const QString &pdf)
{
    // The -f and -l range makes pdfinfo report a size line for each page, not only the first.
    const QString info = RunTool(QStringLiteral("pdfinfo"),
                                 {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("9999"), pdf});
    QStringList shapes;
    static const QRegularExpression size(QStringLiteral(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)"));
    auto it = size.globalMatch(info);
    while (it.hasNext()) {
        const auto m = it.next();
        const double w = m.captured(1).toDouble(), h = m.captured(2).toDouble();
        // A4 in points is 595.3 × 841.9, allowed within 1 point; the same size swapped counts as
        // landscape.
        if (qAbs(w - 595.3) < 1 && qAbs(h - 841.9) < 1)
            shapes << QStringLiteral("portrait");
        else if (qAbs(h - 595.3) < 1 && qAbs(w - 841.9) < 1)
            shapes << QStringLiteral("landscape");
        else
            shapes << QStringLiteral("other");
    }
    return shapes;
}

QStringList DrawnTexts(const TPrintManager &manager)
{
    QStringList texts;
    for (int k = 0; k < manager.PageCount(); ++k) {
        // Each page is replayed separately, so texts keep page order and, within a page, drawing
        // order.
        for (const DrawnText &t : RecordPage(*manager.GetPage(k)).texts) {
            if (!t.text.trimmed().isEmpty())
                texts << t.text.trimmed();
        }
    }
    return texts;
}

QStringList TextsBetween(const QStringList &texts, const QString &from, const QString &to)
{
    QStringList between;
    bool inside = false;
    for (const QString &text : texts) {
        // The end marker is checked only after the start is found, so a text starting with to that
        // comes earlier does not stop the scan. The starting text itself is left out: ["A", "x",
        // "B"] from "A" to "B" gives ["x"]. If to never appears, everything after the start is
        // returned.
        if (inside && text.startsWith(to))
            break;
        if (inside)
            between << text;
        else if (text.startsWith(from))
            inside = true;
    }
    return between;
}
