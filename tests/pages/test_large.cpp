// An application as large as the suite can afford in its time, made as the
// benchmarks make the largest one a user can build (bench/scaling and
// bench/mainwindow give the figures for 200 tasks): every task with a
// budget of three filled items in every cost kind, eight sub-tasks with
// months marked and a task schedule of 50 rows, the applicant's tables of
// 50 rows. Opened in the window, it is saved, opened again and saved again
// byte for byte the same, verified task by task and printed.
#include "bench/common/FilledBudget.h"
#include "bench/common/LargeApplication.h"
#include "document/document.h"
#include "print/AdvPrinters.h"
#include "print/Printout.h"
#include "print/RecordingPrinter.h"
#include "tests/support/FakeDesktop.h"
#include "ui/verification/Verification.h"
#include "ui/verification/VerificationEntry.h"
#include "ui/window/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QStackedWidget>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

namespace {

constexpr int kTasks = 10;

QByteArray bytesOf(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(LargeApplication, IsSavedOpenedVerifiedAndPrinted)
{
    QTemporaryDir dir;
    const auto budget = FilledBudgetTables(3);
    ApplicationShape shape;
    shape.tasks = kTasks;
    shape.typedGridRows = 50;
    shape.plainGridRows = 50;
    shape.budget = budget.get();
    const QString written = dir.filePath(QStringLiteral("duzy.rvx"));
    WriteApplication(written, shape);

    FakeDesktop fake;
    TMain main(fake.desktop);
    main.resize(1024, 768);
    const auto open = [&](const QString &name) {
        fake.messages.shown.clear();
        fake.messages.answers = {MessageButton::No};
        fake.files.openAnswers = {name};
        main.ApplicationEventsIdle();
        main.action(QStringLiteral("OpenWniosek"))->trigger();
        ASSERT_TRUE(main.hasDocument());
        EXPECT_EQ(main.document()->JobCount(), kTasks);
        EXPECT_TRUE(fake.messages.texts().last().startsWith(QStringLiteral("Suma kontrolna poprawna!")))
            << fake.messages.texts().join(QLatin1Char('|')).toStdString();
    };
    const auto saveAs = [&](const QString &name) {
        fake.files.saveAnswers = {name};
        main.ApplicationEventsIdle();
        main.action(QStringLiteral("SaveWnisekAs"))->trigger();
        ASSERT_TRUE(QFile::exists(name));
    };

    // Saved from the window, opened, every page looked at and saved again:
    // the same bytes (what the window widens to show texts whole on this
    // screen stays on the screen).
    open(written);
    const QString first = dir.filePath(QStringLiteral("pierwszy.rvx"));
    saveAs(first);
    open(first);
    main.show();
    for (int page = 0; page < main.mainNotebook()->count(); ++page) {
        main.mainNotebook()->setCurrentIndex(page);
        main.setRelayoutPending(true);
        main.ApplicationEventsIdle();
        QApplication::processEvents();
    }
    const QString second = dir.filePath(QStringLiteral("drugi.rvx"));
    saveAs(second);
    const QByteArray saved = bytesOf(first);
    EXPECT_GT(saved.size(), kTasks * 100 * 1024);
    EXPECT_TRUE(saved == bytesOf(second));

    // Verified: every task is checked, and the run ends with its result.
    fake.messages.answers = {MessageButton::No};
    main.VerifyWniosek();
    EXPECT_TRUE(main.verificationStatus() == 2 || main.verificationStatus() == 3);
    std::set<int> tasksChecked;
    for (const TWeryfikacjaElement *entry : main.verification().Entries())
        tasksChecked.insert(entry->TaskIndex());
    for (int task = 0; task < kTasks; ++task)
        EXPECT_TRUE(tasksChecked.count(task)) << task;

    // Printed, as a trial, on a printer of the test's own.
    auto system = std::make_unique<RecordingPrinterSystem>();
    RecordingPrinterDevice *device = system->Add(QStringLiteral("Drukarka testowa"));
    system->defaultName = device->name;
    TAdvPrinter printer(std::move(system));
    DocumentPrintout(*main.document(), nullptr, &printer).Print(false, 0, -1);
    ASSERT_EQ(device->jobs.size(), 1u);
    EXPECT_TRUE(device->jobs[0].finished);
    EXPECT_GT(device->jobs[0].pages.size(), size_t(kTasks) * 10);
    // The printout changed nothing of the application: saved again, the same.
    const QString third = dir.filePath(QStringLiteral("trzeci.rvx"));
    saveAs(third);
    EXPECT_TRUE(saved == bytesOf(third));
}
