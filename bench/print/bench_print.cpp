// Lays out a 30-page printout of test units (wrapped Polish text under a
// page header and footer) and prints it as a trial to a PDF file. Counters:
// pages, and milliseconds per page of the whole run (layout + printing).
#include "tests/print/PrintTestSupport.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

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

} // namespace

BENCHMARK_MAIN();
