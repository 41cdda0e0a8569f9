// The page layout and the navigator on the large generated application (20
// tasks, every field and grid filled), offscreen in a 1000 x 800 window,
// each beside the bare work underneath, measured in the same run:
//   vs_walk    our time / a bare walk over the page's controls that reads
//              each one's colour (the least a layout of the page must do)
//   vs_scroll  our time / a bare scroll of the task page in 15 steps, each
//              painted (what a glide must do at the least; the rest of a
//              step should cost little beside it)
// A navigator step to another task includes the change of task it makes
// (task_shown: the task the step ended at).
#include "bench/common/LargeApplication.h"
#include "bench/common/QuietDesktop.h"
#include "ui/idle/IdleUpdate.h"
#include "ui/navigation/PageNavigation.h"
#include "ui/window/MainForm.h"
#include "ui/window/Pages.h"
#include "document/document.h"

#include "ui_Page_JednoZadanie.h"
#include "ui_Page_Zadania.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The window with the large application open, its project type chosen, at
// rest on a page.
struct Window
{
    QuietDesktop services;
    QTemporaryDir folder;
    std::unique_ptr<TMain> main;

    Window()
    {
        services.files.file = folder.filePath(QStringLiteral("large.rvx"));
        WriteLargeApplication(services.files.file);
        main = std::make_unique<TMain>(services.desktop);
        main->resize(1000, 800);
        main->show();
        QApplication::processEvents();
        main->ApplicationEventsIdle();
        main->action(QStringLiteral("OpenWniosek"))->trigger();
        main->pages().pageZadania->RodzajProjektu1->setChecked(true);
        if (main->hasDocument())
            main->document()->SelectJob(0, false);
        settle();
    }
    void showPage(int page)
    {
        main->mainNotebook()->setCurrentIndex(page);
        settle();
    }
    void settle()
    {
        for (int round = 0, quiet = 0; quiet < 3 && round < 5000; ++round) {
            const int before = main->idleUpdate().passes();
            QApplication::processEvents();
            quiet = main->idleUpdate().passes() == before ? quiet + 1 : 0;
        }
    }
    QTreeWidgetItem *node(const QStringList &path) const
    {
        QTreeWidgetItem *current = nullptr;
        for (const QString &text : path) {
            QTreeWidgetItem *next = nullptr;
            const int count = current ? current->childCount() : main->navigator()->topLevelItemCount();
            for (int i = 0; i < count && !next; ++i) {
                QTreeWidgetItem *c = current ? current->child(i) : main->navigator()->topLevelItem(i);
                if (c->text(0) == text)
                    next = c;
            }
            current = next;
            if (!current)
                return nullptr;
        }
        return current;
    }
};

Window &window()
{
    static Window w;
    return w;
}

double medianOf(std::vector<double> times)
{
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

double medianSeconds(const std::function<void()> &work, int rounds = 31)
{
    for (int i = 0; i < 3; ++i)
        work();
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    return medianOf(times);
}

// Runs the loop, timing each iteration itself; the median goes into the
// ratio to the baseline.
void timed(benchmark::State &state, const std::function<void()> &work, const char *ratio, double baseline)
{
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    const double median = medianOf(times);
    state.counters["median_ms"] = median * 1000.0;
    state.counters[ratio] = median / baseline;
}

// Every control of the page visited once, its colour read.
int bareWalk(QWidget *page)
{
    int seen = 0;
    const auto controls = page->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        if (control->isHidden())
            continue;
        if (qobject_cast<QLineEdit *>(control))
            seen += control->palette().color(QPalette::Base).red() & 1;
        ++seen;
    }
    return seen;
}

void idlePass(benchmark::State &state, int page)
{
    Window &w = window();
    if (!w.main->hasDocument()) {
        state.SkipWithError("the large application did not open");
        return;
    }
    w.showPage(page);
    QScrollArea *box = w.main->pageScrollBox(page);
    const double baseline = medianSeconds([&] { benchmark::DoNotOptimize(bareWalk(box)); });
    timed(state, [&] { w.main->ApplicationEventsIdle(); }, "vs_walk", baseline);
}

void BM_IdlePassOnTheTaskPage(benchmark::State &state)
{
    idlePass(state, TMain::PageJednoZadanie);
}

void BM_IdlePassOnTheApplicantPage(benchmark::State &state)
{
    idlePass(state, TMain::PageDaneWnioskodawcy);
}

void BM_IdlePassWhileAMemoGrows(benchmark::State &state)
{
    // Every pass takes a step of the memo's height and moves the page
    // under the focused field below it.
    Window &w = window();
    w.showPage(TMain::PageJednoZadanie);
    const Ui::Page_JednoZadanie &b = *w.main->pages().pageB;
    QScrollArea *box = b.B_ScrollBox;
    box->verticalScrollBar()->setValue(b.B_Chapter2->mapTo(box->widget(), QPoint(0, 0)).y());
    b.B2_NalezyWykazac->setFocus();
    QPlainTextEdit *memo = b.B2_Beneficjenci;
    const QString shortText = QStringLiteral("krótko");
    const QString longText = QStringLiteral("wiersz\n").repeated(40);
    const double baseline = medianSeconds([&] { benchmark::DoNotOptimize(bareWalk(box)); });
    int pass = 0;
    timed(
        state,
        [&] {
            if (pass++ % 12 == 0)
                memo->setPlainText(memo->toPlainText() == shortText ? longText : shortText);
            w.main->ApplicationEventsIdle();
        },
        "vs_walk", baseline);
    w.settle();
}

// The task page scrolled by hand in 15 painted steps.
double bareScroll(QScrollArea *box)
{
    return medianSeconds([box] {
        QScrollBar *bar = box->verticalScrollBar();
        bar->setValue(0);
        for (int step = 1; step <= 15; ++step) {
            bar->setValue(step * 100);
            box->viewport()->repaint();
        }
    });
}

// Steps between two nodes of the navigator, each iteration one step.
void navigatorSteps(benchmark::State &state, const QStringList &first, const QStringList &second)
{
    Window &w = window();
    if (!w.main->hasDocument()) {
        state.SkipWithError("the large application did not open");
        return;
    }
    QTreeWidgetItem *a = w.node(first);
    QTreeWidgetItem *b = w.node(second);
    if (!a || !b) {
        state.SkipWithError("no such node");
        return;
    }
    w.showPage(TMain::PageJednoZadanie);
    QScrollArea *box = w.main->pageScrollBox(TMain::PageJednoZadanie);
    const double baseline = bareScroll(box);
    bool toFirst = true;
    timed(
        state,
        [&] {
            w.main->navigator()->setCurrentItem(toFirst ? a : b);
            toFirst = !toFirst;
        },
        "vs_scroll", baseline);
    state.counters["task_shown"] = w.main->document()->CurrentJob() + 1;
    w.settle();
}

const QString kApplication = QStringLiteral("Wniosek");
const QString kProject = QStringLiteral("Informacje dotyczące Projektu i jego zadań");

void BM_NavigatorStepToATaskChapter(benchmark::State &state)
{
    navigatorSteps(state, {kApplication, kProject, QStringLiteral("Zadanie 3"), QStringLiteral("Budżet zadania")},
                   {kApplication, kProject, QStringLiteral("Zadanie 17"), QStringLiteral("Informacje uzupełniające")});
}

void BM_NavigatorStepToATask(benchmark::State &state)
{
    // The same step without bringing a chapter up: no glide.
    navigatorSteps(state, {kApplication, kProject, QStringLiteral("Zadanie 3")},
                   {kApplication, kProject, QStringLiteral("Zadanie 17")});
}

void BM_ChapterGlide(benchmark::State &state)
{
    // The glide alone, from the top of the task page to a chapter far down.
    Window &w = window();
    w.showPage(TMain::PageJednoZadanie);
    const Ui::Page_JednoZadanie &b = *w.main->pages().pageB;
    const double baseline = bareScroll(b.B_ScrollBox);
    timed(
        state,
        [&] {
            b.B_ScrollBox->verticalScrollBar()->setValue(0);
            w.main->pageNavigation().scrollToChapter(b.B_ScrollBox, b.B_Chapter10);
        },
        "vs_scroll", baseline);
}

} // namespace

BENCHMARK(BM_IdlePassOnTheTaskPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdlePassOnTheApplicantPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdlePassWhileAMemoGrows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavigatorStepToATask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavigatorStepToATaskChapter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChapterGlide)->Unit(benchmark::kMillisecond);
