// The verification of the large generated application (20 tasks, every field
// filled, every task with sub-tasks in the project schedule and a budget of
// the budget page's own layout with three funded items in each category) in
// the main window, offscreen, with the verification page shown as the user
// runs it (the window repainting between items), and with it hidden. Beside
// the time, measured in each round right after the run, on the same
// application (the medians of the rounds' ratios):
//   vs_parse   our time / a bare libxml2 parse of the application's bytes
//   vs_copy    our time / the copy of the controls into the XML that starts
//              the run (the copy a save makes)
//   vs_switch  our time / a change of task, which the run makes once a task
// and the growth of the result list alone, entry by entry with the window
// repainted between them, for lists of the length that the tasks make.
#include "bench/common/InTurn.h"
#include "bench/common/LargeApplication.h"
#include "bench/common/QuietDesktop.h"
#include "document/document.h"
#include "grid/BudgetRows.h"
#include "grid/GridCell.h"
#include "grid/StringGridEx.h"
#include "ui/verification/Verification.h"
#include "ui/window/MainForm.h"
#include "ui/window/Pages.h"

#include "ui_Page_Walidacja.h"
#include "ui_Page_Zalacznik5.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {


QString largeFile()
{
    static QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("large.rvx"));
    if (!QFile::exists(name))
        WriteLargeApplication(name, 20);
    return name;
}

// Each task's budget laid out as the budget page lays out a new one, and
// every category given three items, funded by TALMO and from the applicant's
// money: the budget the checklist reads, recalculated as the user's entries
// recalculate it. The controls go into the document with the next task.
void fillBudgets(TMain &main)
{
    TDocument &document = *main.document();
    TStringGridEx *budget = main.pages().pageBZ5->BZ5_Grid;
    for (int job = 0; job < document.JobCount(); ++job) {
        document.SelectJob(job, false);
        main.RebuildBudgetGrids();
        for (int item = 1; item <= 3; ++item) {
            // The eligible costs, above the total row; from the bottom up: a
            // filled item gets the group's new empty item below it, the rows
            // above stay where they are.
            int total = budget->FixedRows();
            while (total < budget->RowCount() && !BZ5_IsTotalRow(budget, total))
                ++total;
            for (int row = total - 1; row >= budget->FixedRows(); --row) {
                if (!BZ5_IsLastItemInGroup(budget, row) || !BZ5RowIsEmpty(budget, row))
                    continue;
                budget->GetCell(1, row)->SetText(QStringLiteral("Pozycja %1 – wynagrodzenie i materiały").arg(item));
                budget->GetCell(2, row)->SetText(QStringLiteral("%1 godzin po 50,00 zł").arg(20 * item));
                budget->GetCell(6, row)->SetCashHundredths(100000 * item + row);
                budget->GetCell(7, row)->SetCashHundredths(10000 * item);
            }
        }
    }
    document.SelectJob(0, false);
}

void BM_Verification(benchmark::State &state)
{
    const bool pageShown = state.range(0) != 0;
    QuietDesktop s;
    s.files.file = largeFile();
    TMain main(s.desktop);
    main.resize(1024, 768);
    main.show();
    main.ApplicationEventsIdle();
    main.action(QStringLiteral("OpenWniosek"))->trigger();
    QApplication::processEvents();
    if (!main.hasDocument() || main.document()->JobCount() != 20) {
        state.SkipWithError("the large application did not open");
        return;
    }
    fillBudgets(main);
    if (pageShown)
        main.EditVerifyExecute();
    QApplication::processEvents();
    QFile file(largeFile());
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    const auto bareParse = [&] {
        xmlFreeDoc(xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr,
                                 XML_PARSE_NONET | XML_PARSE_NOBLANKS));
    };
    // Each round times the run and then its baselines, in turn, on the same
    // window; the ratios are those of each round's times, their medians
    // reported.
    std::vector<double> times, vsParse, vsCopy, vsSwitch;
    for (auto _ : state) {
        main.document()->SelectJob(0, true);
        const double run = SecondsOf([&] { main.VerifyWniosek(); });
        QApplication::processEvents();
        const double parse = SecondsOf(bareParse);
        const double copy = SecondsOf([&] { main.document()->SyncXmlToGui(); });
        // There and back, so that every round starts from the same task.
        const double taskChange = (SecondsOf([&] { main.document()->SelectJob(1, false); })
                                   + SecondsOf([&] { main.document()->SelectJob(0, false); }))
            / 2;
        times.push_back(run);
        vsParse.push_back(run / parse);
        vsCopy.push_back(run / copy);
        vsSwitch.push_back(run / taskChange);
    }
    state.counters["median_ms"] = MedianOf(times) * 1000;
    state.counters["vs_parse"] = MedianOf(vsParse);
    state.counters["vs_copy"] = MedianOf(vsCopy);
    state.counters["vs_switch"] = MedianOf(vsSwitch);
    state.counters["entries"] = double(main.verification().Entries().size());
    state.counters["budget_rows"] = double(main.pages().pageBZ5->BZ5_Grid->RowCount());
}

// The result list grown by `entries` entries through the checklists' report,
// one item each, the window repainted at a run's pace.
void BM_ResultListGrowth(benchmark::State &state)
{
    QuietDesktop s;
    TMain main(s.desktop);
    main.resize(1024, 768);
    main.show();
    main.NewWniosekExecute();
    main.EditVerifyExecute();
    QApplication::processEvents();
    QWidget *field = qobject_cast<QWidget *>(main.FindComponentByName(QStringLiteral("A1_Gmina")));
    Verification &verification = main.verification();
    CheckReport &report = verification;
    const QString label = QStringLiteral("Opis zadania");
    for (auto _ : state) {
        main.setVerificationStatus(0);
        for (int i = 0; i < state.range(0); ++i) {
            report.BeginCheckItem(label);
            const bool error = i % 4 == 0;
            report.AddEntry(error ? Severity::Error : Severity::Information, QStringLiteral("Błąd weryfikacji!"),
                            QStringLiteral("Pole \"Opis zadania\" nie zostało zweryfikowane jako poprawne.\r\n"
                                           "Opis błędu: Pole nie zostało wypełnione!"),
                            error ? field : nullptr);
        }
        verification.ShowNewEntries();
        QCoreApplication::processEvents();
    }
    state.counters["entries"] = double(state.range(0));
}

} // namespace

BENCHMARK(BM_Verification)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(11);
BENCHMARK(BM_ResultListGrowth)->Arg(100)->Arg(500)->Arg(1500)->Unit(benchmark::kMillisecond)->Iterations(3);
