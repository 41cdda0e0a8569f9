// Lays out a 30-page printout of test units (wrapped Polish text under a
// page header and footer) and prints it as a trial to a PDF file. Counters:
// pages, and milliseconds per page of the whole run (layout + printing).
//
// Then the large application (20 tasks, every field and grid filled): the
// preview's pages, and a trial printout to a PDF file, each beside the bare
// work underneath measured in the same run, in turn, over nine rounds:
//   median_ms     the median of the rounds; ms_per_page the same per page
//   bare_ms       the median of Qt writing as many A4 pages of plain text
//                 lines to a PDF file
//   vs_bare_pdf   median_ms / bare_ms
// With FORMULANT_BENCH_KEEP_PDF set to a file name, the last trial printout
// is copied there (untimed), to compare the pages of two builds.
#include "bench/common/LargeApplication.h"
#include "bench/common/Rounds.h"
#include "tests/print/PrintTestSupport.h"

#include "print/Printout.h"
#include "document/document.h"

#include <QFile>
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

// Each round times the work, then the bare PDF of as many pages: the two are
// measured in turn, under the same load of the machine, and compared by
// their medians.
template<typename Work>
void RunLarge(benchmark::State &state, Work work)
{
    LargeApplicationPrintout large;
    const int pages = DocumentPrintout(*large.document, nullptr, &large.printer).GetPrintManagerForPreview()->PageCount();
    std::vector<double> times;
    std::vector<double> bare;
    for (auto _ : state) {
        times.push_back(SecondsOf([&] { work(large); }));
        state.PauseTiming();
        bare.push_back(BarePdfSeconds(pages));
        state.ResumeTiming();
    }
    const QString printed = large.dir.filePath(QStringLiteral("wydruk.pdf"));
    if (const QString keep = qEnvironmentVariable("FORMULANT_BENCH_KEEP_PDF"); !keep.isEmpty() && QFile::exists(printed)) {
        QFile::remove(keep);
        QFile::copy(printed, keep);
    }
    const double median = MedianOf(times);
    state.counters["pages"] = pages;
    state.counters["median_ms"] = 1000.0 * median;
    state.counters["bare_ms"] = 1000.0 * MedianOf(bare);
    state.counters["ms_per_page"] = 1000.0 * median / std::max(1, pages);
    state.counters["vs_bare_pdf"] = median / MedianOf(bare);
}

// The preview: the print forms fill their units and the pages are recorded.
void BM_LargeApplicationPreview(benchmark::State &state)
{
    RunLarge(state, [](LargeApplicationPrintout &large) {
        benchmark::DoNotOptimize(
            DocumentPrintout(*large.document, nullptr, &large.printer).GetPrintManagerForPreview()->PageCount());
    });
}
BENCHMARK(BM_LargeApplicationPreview)->Unit(benchmark::kMillisecond)->Iterations(9);

// A trial printout to a PDF file: the same pages, then printed.
void BM_LargeApplicationPdfPrintout(benchmark::State &state)
{
    RunLarge(state, [](LargeApplicationPrintout &large) {
        DocumentPrintout(*large.document, nullptr, &large.printer).Print(false, 0, -1);
    });
}
BENCHMARK(BM_LargeApplicationPdfPrintout)->Unit(benchmark::kMillisecond)->Iterations(9);

} // namespace

BENCHMARK_MAIN();
