// Lays out a 30-page printout of test units (wrapped Polish text under a
// page header and footer) and prints it as a trial to a PDF file. Counters:
// pages, and milliseconds per page of the whole run (layout + printing).
//
// Then the large application (20 tasks, every field and grid filled): the
// preview's pages, and a trial printout to a PDF file, each beside the bare
// work underneath measured in the same run:
//   vs_bare_pdf   our time / Qt writing as many A4 pages of plain text lines
//                 to a PDF file
#include "bench/common/LargeApplication.h"
#include "tests/print/PrintTestSupport.h"

#include "print/Printout.h"
#include "document/document.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

QString Paragraph(int i)
{
    const QString words = QStringLiteral(
        "Zadanie obejmuje warsztaty, doradztwo zawodowe i szkolenia dla osób niepełnosprawnych "
        "z terenu gminy; beneficjenci otrzymają wsparcie psychologa, trenera pracy i asystenta. ");
    return QStringLiteral("%1. ").arg(i + 1) + words.repeated(1 + i % 4);
}

// Builds the document into the manager: a page frame and text units enough
// for 30 A4 pages.
void Compose(TPrintManager &manager)
{
    auto *frame = new FrameForm(&manager, QStringLiteral("PRÓBA"));
    manager.SetHeader(frame->header);
    manager.SetFooter(frame->footer);
    auto *form = new TestForm(&manager);
    for (int i = 0; i < 350; ++i)
        manager.AddPrintUnit(form->AddText(QStringLiteral("T%1").arg(i), Paragraph(i)));
}

void BM_LayoutAndPrint30Pages(benchmark::State &state)
{
    EnsureApplication();
    QTemporaryDir dir;
    TAdvPrinter printer(CreateSystemPrinters());
    printer.SetPrinterIndex(printer.FileDeviceIndex());
    printer.SetOutputFileName(dir.filePath(QStringLiteral("wydruk.pdf")));
    int pages = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TPrintManager manager(nullptr, &printer);
        Compose(manager);
        manager.Print(false);
        pages = manager.PageCount();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["pages"] = pages;
    state.counters["ms_per_page"] = 1000.0 * seconds / state.iterations() / qMax(1, pages);
}
BENCHMARK(BM_LayoutAndPrint30Pages)->Unit(benchmark::kMillisecond);

// Layout alone (the preview's work).
void BM_Layout30Pages(benchmark::State &state)
{
    EnsureApplication();
    TAdvPrinter printer(CreateSystemPrinters());
    printer.SetPrinterIndex(printer.FileDeviceIndex());
    int pages = 0;
    for (auto _ : state) {
        TPrintManager manager(nullptr, &printer);
        Compose(manager);
        manager.PreparePages();
        pages = manager.PageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_Layout30Pages)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------------ the large application

using Clock = std::chrono::steady_clock;

// The large application opened as the program opens it, and a PDF printer.
struct LargeApplicationPrintout
{
    LargeApplicationPrintout() : printer(CreateSystemPrinters())
    {
        EnsureApplication();
        const QString name = dir.filePath(QStringLiteral("duzy.rvx"));
        QFile file(name);
        file.open(QIODevice::WriteOnly);
        file.write(LargeApplicationBytes());
        file.close();
        document = TDocument::Open(view, messages, name);
        printer.SetPrinterIndex(printer.FileDeviceIndex());
        printer.SetOutputFileName(dir.filePath(QStringLiteral("wydruk.pdf")));
    }

    QTemporaryDir dir;
    NullDocumentView view;
    SilentMessages messages;
    std::unique_ptr<TDocument> document;
    TAdvPrinter printer;
};

// Qt alone: pages of 50 lines of text written to a PDF file, once.
double BarePdfSeconds(int pages)
{
    QTemporaryDir dir;
    const QString line = QStringLiteral("Zażółć gęślą jaźń – wartość pola wniosku, wiersz tekstu o zwykłej długości");
    const auto start = Clock::now();
    QPdfWriter writer(dir.filePath(QStringLiteral("goly.pdf")));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(600);
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("Liberation Serif"), 11));
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        for (int i = 0; i < 50; ++i)
            painter.drawText(200, 300 + i * 120, line);
    }
    painter.end();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Each iteration times the work, then the bare PDF of as many pages: the two
// are measured in turn, under the same load of the machine.
template<typename Work>
void RunLarge(benchmark::State &state, Work work)
{
    LargeApplicationPrintout large;
    const int pages = DocumentPrintout(*large.document, nullptr, &large.printer).GetPrintManagerForPreview()->PageCount();
    std::vector<double> times;
    std::vector<double> bare;
    for (auto _ : state) {
        const auto start = Clock::now();
        work(large);
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        state.PauseTiming();
        bare.push_back(BarePdfSeconds(pages));
        state.ResumeTiming();
    }
    const double median = Median(times);
    state.counters["pages"] = pages;
    state.counters["median_ms"] = 1000.0 * median;
    state.counters["vs_bare_pdf"] = median / Median(bare);
}

// The preview: the print forms fill their units and the pages are recorded.
void BM_LargeApplicationPreview(benchmark::State &state)
{
    RunLarge(state, [](LargeApplicationPrintout &large) {
        benchmark::DoNotOptimize(
            DocumentPrintout(*large.document, nullptr, &large.printer).GetPrintManagerForPreview()->PageCount());
    });
}
BENCHMARK(BM_LargeApplicationPreview)->Unit(benchmark::kMillisecond);

// A trial printout to a PDF file: the same pages, then printed.
void BM_LargeApplicationPdfPrintout(benchmark::State &state)
{
    RunLarge(state, [](LargeApplicationPrintout &large) {
        DocumentPrintout(*large.document, nullptr, &large.printer).Print(false, 0, -1);
    });
}
BENCHMARK(BM_LargeApplicationPdfPrintout)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
