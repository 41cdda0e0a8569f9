// Writing, reading and painting the XHTML table of a 200-row budget grid.
#include "grid/StringGridEx.h"
#include "document/Xml.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A budget-like grid: 9 columns, 3 fixed header rows, 200 body rows in
// groups of 10 whose category cell spans the group, money in four columns.
std::unique_ptr<TStringGridEx> makeBudget()
{
    auto grid = std::make_unique<TStringGridEx>();
    // Every cell below is set between this BeginUpdate and the EndUpdate after the last body row.
    grid->BeginUpdate();
    grid->SetColCount(9);
    // 203 rows: the 3 fixed header rows plus 200 body rows.
    grid->SetRowCount(203);
    grid->SetFixedCols(1);
    grid->SetFixedRows(3);
    const int widths[] = {50, 220, 160, 60, 70, 100, 100, 100, 100};
    for (int c = 0; c < 9; ++c)
        grid->SetColWidths(c, widths[c]);
    grid->SetDefaultRowHeight(18);
    for (int c = 0; c < 9; ++c) {
        TCell *h = grid->GetCell(c, 0);
        h->SetMultiline(true);
        h->SetAlignment(0);
        h->SetText(QStringLiteral("Nagłówek kolumny %1 z opisem").arg(c));
    }
    for (int r = 3; r < 203; ++r) {
        // Each body row gets a label of group and place in the group, counted from 1. For example,
        // r = 17 gives group (17 - 3) / 10 = 1 and place (17 - 3) % 10 + 1 = 5, so "2.5".
        const int group = (r - 3) / 10;
        grid->GetCell(0, r)->SetText(QStringLiteral("%1.%2").arg(group + 1).arg((r - 3) % 10 + 1));
        TCell *name = grid->GetCell(1, r);
        name->SetMultiline(r % 3 == 0);
        name->SetText(QStringLiteral("Wynagrodzenie koordynatora zadania – pozycja %1, żółta gęś").arg(r));
        grid->GetCell(2, r)->SetText(QStringLiteral("12 mies. x 1 500 zł"));
        grid->GetCell(3, r)->SetText(QStringLiteral("X"));
        // Only the first row of each group (r = 3, 13, …, 193) builds a read-only percent cell at
        // column 4, passing 1 and 10 to the TCell constructor.
        if ((r - 3) % 10 == 0) {
            auto *share = new TCell(grid.get(), 4, r, 1, 10);
            share->SetKind(TCellKind::Percent);
            share->SetReadOnly(true);
            share->SetPercent(7.25);
        }
        for (int c = 5; c < 9; ++c) {
            TCell *cash = grid->GetCell(c, r);
            cash->SetKind(TCellKind::Cash);
            cash->SetAlignment(CellAlignment::Right);
            // Each amount comes from its row and column, so no two money cells hold the same
            // value. For example, r = 3, c = 5 gives 370376 hundredths.
            cash->SetCashHundredths(qint64(r) * 123457 + c);
        }
    }
    grid->EndUpdate();
    // Adds up every row's height plus a grid line, so the resize below makes the whole grid fit.
    int height = 0;
    for (int r = 0; r < grid->RowCount(); ++r)
        height += grid->RowHeights(r) + grid->GridLineWidth();
    // With scroll bars and border hidden, the resize leaves all 203 rows in the client area that
    // BM_PaintAllRows paints.
    grid->SetScrollBarsVisible(false);
    grid->SetBorderVisible(false);
    grid->resize(994, height); // every row shows
    return grid;
}

void BM_SaveToXHtml(benchmark::State &state)
{
    auto grid = makeBudget();
    // The grid's table is written into the single div, the root's first child. Each iteration
    // saves into that same node again.
    xml::Document doc = xml::Document::parse("<wniosek><div id=\"BZ5_1_Grid\"/></wniosek>");
    for (auto _ : state) {
        grid->SaveToXHtml(doc.documentElement().firstChild());
        benchmark::DoNotOptimize(doc.raw());
    }
}
BENCHMARK(BM_SaveToXHtml)->Unit(benchmark::kMillisecond);

void BM_LoadFromXHtml(benchmark::State &state)
{
    auto grid = makeBudget();
    xml::Document doc = xml::Document::parse("<wniosek><div id=\"BZ5_1_Grid\"/></wniosek>");
    // Saved once outside the loop, so only LoadFromXHtml into the separate target grid is timed.
    grid->SaveToXHtml(doc.documentElement().firstChild());
    auto target = std::make_unique<TStringGridEx>();
    for (auto _ : state)
        target->LoadFromXHtml(doc.documentElement().firstChild());
    state.counters["rows"] = target->RowCount();
}
BENCHMARK(BM_LoadFromXHtml)->Unit(benchmark::kMillisecond);

// The bare work underneath loading: libxml2 parsing the same text.
void BM_ParseTableText(benchmark::State &state)
{
    auto grid = makeBudget();
    xml::Document doc = xml::Document::parse("<wniosek><div id=\"BZ5_1_Grid\"/></wniosek>");
    grid->SaveToXHtml(doc.documentElement().firstChild());
    // The whole document is serialised once, so the parse below reads the same text that loading
    // reads.
    const QByteArray text = doc.toBytes();
    for (auto _ : state) {
        xml::Document parsed = xml::Document::parse(text);
        benchmark::DoNotOptimize(parsed.raw());
    }
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_ParseTableText)->Unit(benchmark::kMillisecond);

void BM_PaintAllRows(benchmark::State &state)
{
    auto grid = makeBudget();
    // The image takes the grid's full client size. A fresh painter is made and ended on each
    // iteration.
    QImage image(grid->ClientSize(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        grid->PaintClient(painter, image.rect());
    }
    state.counters["height"] = image.height();
}
BENCHMARK(BM_PaintAllRows)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Painting as the window does: the client area of the budget page with the
// header rows and the body rows that fit in it.
void BM_PaintScreen(benchmark::State &state)
{
    auto grid = makeBudget();
    // Cut down to 600 pixels high, so only the header rows and the body rows that fit get painted.
    grid->resize(994, 600);
    QImage image(grid->ClientSize(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        grid->PaintClient(painter, image.rect());
    }
    state.counters["rows"] = grid->VisibleRowCount() + grid->FixedRows();
}
BENCHMARK(BM_PaintScreen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Keeps a platform already set in the environment, and otherwise uses offscreen. It is set
    // before the QApplication is built.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // Qt sees only the program name, so every command-line flag is left for benchmark::Initialize.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
