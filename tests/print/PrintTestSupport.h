#pragma once

// Helpers of the printing tests and benchmarks: an application object, small
// print forms whose units behave as a test asks, a page frame like the real
// one, and a paint device that records what a page draws.

#include "print/PrintFormBase.h"
#include "print/PrintHost.h"
#include "print/PrintMgr.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QRectF>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

// Creates the application object once (offscreen in the tests).
void EnsureApplication();

// A print form whose units are made in code.
class TestForm : public TPrintFormBase
{
public:
    struct Behaviour
    {
        int again = 0;                  // fills after the first one
        bool newPageBefore = false;     // the unit begins a new page
        PageOrientation orientation = PageOrientation::Portrait;
        QString title;                  // page title set before the unit
        bool hidden = false;
    };

    explicit TestForm(TPrintManager *manager, int width = 690);

    // A unit of a fixed height that shows its name.
    QFrame *AddBlock(const QString &name, int height);
    // A unit that wraps a text at the content width.
    QFrame *AddText(const QString &name, const QString &text);

    std::map<QWidget *, Behaviour> behaviours;
    std::map<QWidget *, int> fills;

    void FillPrintUnit(QWidget *unit, bool &again) override;
};

// The page frame: a header with the title and " Strona %d z %d ", a footer
// with " Suma kontrolna: %s " and the page numbers.
class FrameForm : public TPrintFormBase
{
public:
    FrameForm(TPrintManager *manager, const QString &checksum);
    QFrame *header;
    QFrame *footer;
    QLabel *title;
    QLabel *headerPages;
    QLabel *footerPages;
    QLabel *checksum;
    void FillPrintUnit(QWidget *unit, bool &again) override;
};

// What a page drew, in page coordinates.
struct DrawnText
{
    QString text;
    QPointF at;
};
struct DrawnLine
{
    QLineF line;
    QColor color;
};
struct PageDrawing
{
    std::vector<DrawnText> texts;
    std::vector<DrawnLine> lines;
    std::vector<QRectF> ellipses;
    QStringList textList() const;
    bool hasText(const QString &part) const;
    // The first text that contains part; nullptr when none.
    const DrawnText *find(const QString &part) const;
};

PageDrawing RecordDrawing(const QPicture &picture);
// A paint device of dpi pixels per inch that records into out what is
// painted on it, in its own pixels, as a printer's page takes the drawing.
std::unique_ptr<QPaintDevice> MakeRecordingDevice(PageDrawing *out, int dpi);
PageDrawing RecordPage(const TPage &page);

// The texts of the manager's pages in order, trimmed, empty ones left out.
QStringList DrawnTexts(const TPrintManager &manager);
// The texts after the first that begins with from, up to the next that
// begins with to.
QStringList TextsBetween(const QStringList &texts, const QString &from, const QString &to);

// Progress and event handling that only count.
class CountingHost : public PrintHost
{
public:
    QStringList progressTexts;
    std::vector<int> maxima;
    int steps = 0;
    std::unique_ptr<PrintProgress> CreateProgress(const QString &text, int maximum) override;
    void ProcessMessages() override {}
};

// Runs a tool (pdftotext, pdfinfo) and returns what it wrote, as UTF-8.
QString RunTool(const QString &program, const QStringList &arguments);
// The text of each page of a PDF file, by pdftotext.
QStringList PdfPageTexts(const QString &pdf);
// "portrait" or "landscape" for each A4 page of a PDF file, by pdfinfo;
// "other" for a page of any other size.
QStringList PdfPageShapes(const QString &pdf);

// A printer object over recording devices; the first device is returned.
class RecordingPrinterDevice;
std::unique_ptr<TAdvPrinter> MakeRecordingPrinter(RecordingPrinterDevice **device);
