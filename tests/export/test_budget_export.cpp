// The export of a task's budget: through the window (a budget typed into
// the budget grid, the action, the desktop's program) and through the
// library (budgets laid out as the window lays them out, and small budgets
// of chosen rows). What the file holds is read back twice: its XML parts
// for merges, fonts, borders, fills and number formats, and LibreOffice's
// view of it for what a user sees, with the cached results and with every
// formula calculated anew.
#include "document/Configuration.h"
#include "document/Errors.h"
#include "document/Money.h"
#include "document/document.h"
#include "export/BudgetExport.h"
#include "export/ExportHost.h"
#include "grid/BudgetRows.h"
#include "grid/CellEditor.h"
#include "grid/GridCell.h"
#include "grid/StringGridEx.h"
#include "tests/export/ShownByLibreOffice.h"
#include "tests/export/XlsxReadBack.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FakeDesktop.h"
#include "ui/budget/BudgetLayout.h"
#include "ui/budget/BudgetRecalculation.h"
#include "ui/tasks/ProjectType.h"
#include "ui/window/MainForm.h"
#include "ui/window/Startup.h"

#include "ui_Page_Zadania.h"
#include "ui_Page_Zalacznik5.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum Column { A = 1, B, C, D, E, F, G, H, I };

// A progress window and a desktop that only count.
class RecordingHost : public ExportHost
{
public:
    struct Progress : ExportProgress
    {
        explicit Progress(int &steps) : steps(steps) {}
        void StepIt() override { ++steps; }
        int &steps;
    };
    std::unique_ptr<ExportProgress> CreateProgress(const QString &text, int maximum) override
    {
        progressText = text;
        this->maximum = maximum;
        ++created;
        return std::make_unique<Progress>(steps);
    }
    void ShowWorkbook(const QString &fileName) override { shown << fileName; }

    QString progressText;
    int maximum = -1;
    int created = 0;
    int steps = 0;
    QStringList shown;
};

// The temporary folder of the program, private to each test, so that what
// an export leaves behind can be counted.
class TemporaryFolder
{
public:
    TemporaryFolder() : m_before(qgetenv("TMPDIR")) { qputenv("TMPDIR", QFile::encodeName(m_dir.path())); }
    ~TemporaryFolder() { qputenv("TMPDIR", m_before); }
    QStringList entries() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_before;
};

qint64 grosze(const QString &text)
{
    qint64 value = 0;
    if (!TryStrToCashHundredths(text, value))
        ADD_FAILURE() << "no amount: \"" << text.toStdString() << '"';
    return value;
}

qint64 hundredths(const QString &text)
{
    qint64 value = 0;
    if (!TryStrToPercentHundredths(text, value))
        ADD_FAILURE() << "no share: \"" << text.toStdString() << '"';
    return value;
}

// The grid rows that the sheet shows, in order: every row from the first
// body row on but the empty items.
QList<int> writtenRows(TStringGridEx *grid)
{
    QList<int> rows;
    for (int r = 3; r < grid->RowCount(); ++r)
        if (!BZ5RowIsEmpty(grid, r))
            rows << r;
    return rows;
}

int totalGridRow(TStringGridEx *grid)
{
    for (int r = 3; r < grid->RowCount(); ++r)
        if (BZ5_IsTotalRow(grid, r))
            return r;
    return -1;
}

// Every row of the budget and of its summary as the user sees them: numbers
// and names, the four amounts, the shares, the total row and the income,
// each amount equal to the grosz to what the program shows.
void expectBudgetShown(const ShownSheet &shown, TStringGridEx *grid, TStringGridEx *summary, const char *how)
{
    ASSERT_TRUE(shown.error.isEmpty()) << shown.error.toStdString();
    const QList<int> rows = writtenRows(grid);
    const int total = totalGridRow(grid);
    int row = 9;
    for (int g : rows) {
        const std::string where = std::string(how) + " sheet row " + std::to_string(row) + " (" +
                                  grid->Cells(0, g).toStdString() + ")";
        EXPECT_EQ(shown.at(A, row), g == total ? QStringLiteral("Razem (całkowite koszty kwalifikowalne zadania)")
                                                : grid->Cells(0, g))
            << where;
        if (g != total) {
            EXPECT_EQ(shown.at(B, row), grid->Cells(1, g)) << where;
        }
        if (g <= total) {
            for (int col = 5; col <= 8; ++col)
                EXPECT_EQ(grosze(shown.at(F + col - 5, row)), grosze(grid->Cells(col, g))) << where << " column " << col;
        } else {
            EXPECT_EQ(grosze(shown.at(F, row)), grosze(grid->Cells(5, g))) << where;
        }
        if (g < total && BZ5_IsCategoryRow(grid, g)) {
            if (grid->GetCell(4, g)->Kind() == TCellKind::Percent) {
                EXPECT_EQ(hundredths(shown.at(E, row)), hundredths(grid->Cells(4, g))) << where;
            } else {
                EXPECT_EQ(shown.at(E, row), QStringLiteral("X")) << where;
            }
        }
        ++row;
    }
    // The spacer, then the summary.
    EXPECT_EQ(shown.rows.value(row - 1).join(QString()), QString()) << how;
    const int s = row + 1;
    EXPECT_EQ(shown.at(A, s), QStringLiteral("L.p.")) << how;
    EXPECT_EQ(shown.at(B, s), QStringLiteral("Kategorie kosztów zadania")) << how;
    EXPECT_EQ(shown.at(D, s), QStringLiteral("Kwota (w zł)")) << how;
    EXPECT_EQ(shown.at(E, s), QStringLiteral("Uwagi")) << how;
    for (int i = 1; i < summary->RowCount(); ++i) {
        EXPECT_EQ(shown.at(A, s + i), summary->Cells(0, i)) << how << " summary " << i;
        EXPECT_EQ(shown.at(B, s + i), summary->Cells(1, i)) << how << " summary " << i;
        EXPECT_EQ(grosze(shown.at(D, s + i)), grosze(summary->Cells(2, i))) << how << " summary " << i;
        EXPECT_EQ(shown.at(E, s + i), summary->Cells(3, i)) << how << " summary " << i;
    }
}

// --- budgets of chosen rows -------------------------------------------------------

// A row of a small budget: its number ("1.", "1.1", "1.1.1", "total") and,
// for an item, its three amounts (empty for an empty item).
struct Line
{
    const char *number;
    const char *name = "";
    const char *talmo = "";
    const char *own = "";
    const char *inKind = "";
};

// A budget of the given rows, its cells shaped as the window shapes them
// (categories "1.", "4." ... with a share, the others "X"), amounts summed
// by the program's recalculation where it has a total row.
struct SmallBudget
{
    std::unique_ptr<TStringGridEx> grid = std::make_unique<TStringGridEx>();
    std::unique_ptr<TStringGridEx> summary = std::make_unique<TStringGridEx>();

    explicit SmallBudget(std::initializer_list<Line> lines)
    {
        grid->SetDefaultRowHeight(BudgetDefaultRowHeight(grid.get(), BudgetRowHeight));
        summary->SetDefaultRowHeight(BudgetDefaultRowHeight(summary.get(), BudgetSummaryRowHeight));
        grid->BeginUpdate();
        BuildBudgetGrid(grid.get(), QStringLiteral("roku 2010"));
        BuildBudgetSummary(summary.get(), QStringLiteral("roku 2010"));
        grid->ClearCells();
        grid->SetRowCount(3 + int(lines.size()));
        TCell *share = nullptr;
        int row = 3;
        for (const Line &line : lines) {
            const QString number = QString::fromLatin1(line.number);
            if (number == QLatin1String("total")) {
                auto *caption = new TCell(grid.get(), 0, row, 5, 1);
                caption->SetFixed(true);
                caption->SetReadOnly(true);
                caption->SetText(QStringLiteral("Razem (całkowite koszty kwalifikowalne zadania)"));
                for (int col = 5; col <= 8; ++col)
                    cash(col, row, true);
                share = nullptr;
            } else {
                const bool item = number.count(QLatin1Char('.')) == 2 && !number.endsWith(QLatin1Char('.'));
                text(0, row, number, true);
                text(1, row, QString::fromUtf8(line.name), !item);
                if (item) {
                    text(2, row, QString(), false);
                    text(3, row, QString(), false);
                    cash(5, row, true);
                    for (int col = 6; col <= 8; ++col) {
                        const char *amount = col == 6 ? line.talmo : col == 7 ? line.own : line.inKind;
                        TCell *c = cash(col, row, false);
                        qint64 g = 0;
                        if (*amount && TryStrToCashHundredths(QString::fromUtf8(amount), g))
                            c->SetCashHundredths(g);
                    }
                    if (share)
                        share->GrowRowSpan(1);
                } else {
                    text(2, row, QStringLiteral("X"), true);
                    text(3, row, QStringLiteral("X"), true);
                    for (int col = 5; col <= 8; ++col)
                        cash(col, row, true);
                    if (number.endsWith(QLatin1Char('.'))) {
                        const int n = number.chopped(1).toInt();
                        share = new TCell(grid.get(), 4, row);
                        share->SetReadOnly(true);
                        if (n == 1 || n == 4 || n == 5 || n == 6 || n == 8) {
                            share->SetKind(TCellKind::Percent);
                            share->SetPercentHundredths(0);
                        } else {
                            share->SetText(QStringLiteral("X"));
                        }
                    } else if (share) {
                        share->GrowRowSpan(1);
                    }
                }
            }
            ++row;
        }
        grid->EndUpdate();
        if (totalGridRow(grid.get()) >= 0)
            RecalculateBudget(grid.get(), summary.get());
    }

private:
    void text(int col, int row, const QString &value, bool fixed)
    {
        auto *c = new TCell(grid.get(), col, row);
        c->SetFixed(fixed);
        c->SetReadOnly(fixed);
        c->SetText(value);
    }
    TCell *cash(int col, int row, bool readOnly)
    {
        auto *c = new TCell(grid.get(), col, row);
        c->SetKind(TCellKind::Cash);
        c->SetReadOnly(readOnly);
        c->SetCashHundredths(0);
        return c;
    }
};

// The budget of a new task, as the window lays it out and recalculates it.
struct NewBudget
{
    std::unique_ptr<TStringGridEx> grid = std::make_unique<TStringGridEx>();
    std::unique_ptr<TStringGridEx> summary = std::make_unique<TStringGridEx>();
    NewBudget()
    {
        grid->SetDefaultRowHeight(BudgetDefaultRowHeight(grid.get(), BudgetRowHeight));
        summary->SetDefaultRowHeight(BudgetDefaultRowHeight(summary.get(), BudgetSummaryRowHeight));
        grid->BeginUpdate();
        BuildBudgetGrid(grid.get(), QStringLiteral("roku 2010"));
        BuildBudgetSummary(summary.get(), QStringLiteral("roku 2010"));
        grid->EndUpdate();
        RecalculateBudget(grid.get(), summary.get());
    }
};

QString exportBudget(TStringGridEx *grid, TStringGridEx *summary, ExportHost &host,
                     const QString &fileName = QStringLiteral("/dane/wniosek.rvx"))
{
    return ExportBudzetToExcel(fileName, QStringLiteral("Zadanie 1: Szkolenia\nzatytułowane: Kursy"), grid, summary,
                               QStringLiteral("roku 2010"), QStringLiteral("Szkolenia"), host);
}

// --- through the window -----------------------------------------------------------

class WindowExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main->NewWniosekExecute();
        ASSERT_TRUE(main->document());
        // Tasks come after their project type.
        main->projectType().SetProjectMode(main->pages().pageZadania->RodzajProjektu1->text());
        main->document()->AddJob();
        main->document()->SelectJob(0, true);
    }
    void TearDown() override { FreeConfiguration(); }

    int row(const char *number) const
    {
        for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
            if (grid->Cells(0, r) == QLatin1String(number))
                return r;
        ADD_FAILURE() << "no row " << number;
        return grid->RowCount() - 1;
    }
    // An entry as a committed edit stores it; each recalculates the budget.
    void put(int col, const char *number, const char *text) const
    {
        TCell *target = grid->GetCell(col, row(number));
        qint64 g = 0;
        if (target->Kind() == TCellKind::Cash && TryStrToCashHundredths(QString::fromUtf8(text), g))
            target->SetCashHundredths(g);
        else
            target->SetText(QString::fromUtf8(text));
    }
    void item(const char *number, const char *name, const char *calculation, const char *talmo, const char *own,
              const char *inKind) const
    {
        put(1, number, name);
        put(2, number, calculation);
        put(3, number, "umowa zlecenie");
        put(6, number, talmo);
        put(7, number, own);
        put(8, number, inKind);
    }
    void fillBudget() const
    {
        item("1.1.1", "Koordynator", "12 mies. x 1 000 zł", "12 000", "1 500,50", "0");
        item("1.1.2", "Księgowa & kadry", "12 mies. x 300,02 zł", "3 600,25", "0", "250");
        item("3.2.1", "Laptop", "1 szt.", "4 999,99", "0", "0");
        item("5.1.1", "Najem sali", "24 h x 125 zł", "2 400", "0", "600");
        item("8.1.1", "Ulotki", "1 000 szt.", "1 234,56", "0", "0");
        item("10.2.1", "Projektor", "1 szt.", "0", "3 000", "0");
        put(1, "11.1", "Opłaty uczestników");
        put(5, "11.1", "1 500");
        put(1, "11.2", "Sprzedaż publikacji");
        put(5, "11.2", "320,10");
        summary->GetCell(2, 2)->SetCashHundredths(200000);
        summary->GetCell(2, 3)->SetCashHundredths(120000);
        summary->GetCell(2, 4)->SetCashHundredths(80000);
        summary->GetCell(3, 2)->SetText(QStringLiteral("Catering"));
    }
    // As the button does, once the idle update has enabled the action.
    void exportBudget() const
    {
        main->ApplicationEventsIdle();
        main->action(QStringLiteral("ExportBudzetToExcel"))->trigger();
    }

    TemporaryFolder temporary;
    FakeDesktop fake;
    std::unique_ptr<TMain> main = std::make_unique<TMain>(fake.desktop);
    TStringGridEx *grid = main->pages().pageBZ5->BZ5_Grid;
    TStringGridEx *summary = main->pages().pageBZ5->BZ5_GridSmall;
};

} // namespace

TEST_F(WindowExportTest, TheWorkbookShowsEveryRowAndSumOfTheBudget)
{
    QTemporaryDir saved;
    const QString fileName = saved.filePath(QStringLiteral("Wniosek & partnerzy.rvx"));
    fake.files.saveAnswers = {fileName};
    main->SaveWnisekAsExecute();
    ASSERT_EQ(main->document()->FileName(), fileName);
    fillBudget();
    ASSERT_EQ(grosze(grid->Cells(6, totalGridRow(grid))), 2423480) << "the program's own total";
    fake.messages.shown.clear();

    exportBudget();
    ASSERT_EQ(fake.messages.texts(), QStringList());
    ASSERT_EQ(fake.shell.opened.size(), 1);
    const QString file = fake.shell.opened.first();
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("Nazwa zadania jeszcze nie wybrana.xlsx"));
    EXPECT_TRUE(file.startsWith(temporary.path() + QStringLiteral("/formulant-budzet-")));

    const QString period = ConfigItem(QStringLiteral("BZ5_Periode1") + main->projectType().IdSuffix).Value;
    ASSERT_FALSE(period.isEmpty());
    for (Formulas formulas : {Formulas::AsCached, Formulas::Recalculated}) {
        const char *how = formulas == Formulas::AsCached ? "cached" : "recalculated";
        const ShownSheet shown = ShowWithLibreOffice(file, formulas);
        expectBudgetShown(shown, grid, summary, how);
        EXPECT_EQ(shown.at(A, 1), QStringLiteral("Załącznik nr 5 do wniosku: ") + fileName) << how;
        EXPECT_EQ(shown.at(A, 3),
                  QStringLiteral("Budżet zadania - kalkulacja wydatków kwalifikowalnych zadania realizowanego w %1").arg(period))
            << how;
        EXPECT_EQ(shown.at(A, 4), QStringLiteral("Zadanie 1: <Nazwa zadania jeszcze nie wybrana>\nzatytułowane: <Tytuł "
                                                 "zadania jeszcze nie został wprowadzony>"))
            << how;
        EXPECT_EQ(shown.at(F, 6), QStringLiteral("Wartość kosztów kwalifikowalnych w %1 (w zł)").arg(period)) << how;
    }

    // The page header names the application's file with its "&" kept.
    const XlsxReadBack back(file);
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    EXPECT_EQ(back.header, QStringLiteral("&CBudżet - ") + QString(fileName).replace(QStringLiteral("&"), QStringLiteral("&&")));
}

TEST_F(WindowExportTest, WhenNothingOpensTheWorkbookTheUserLearnsWhereItIs)
{
    fillBudget();
    fake.shell.succeed = false;
    exportBudget();
    ASSERT_EQ(fake.shell.opened.size(), 1);
    const QString file = fake.shell.opened.first();
    EXPECT_TRUE(QFileInfo::exists(file));
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_EQ(fake.messages.shown.first().kind, MessageKind::Warning); // the user's step was not done
    EXPECT_TRUE(fake.messages.shown.first().text.contains(fake.shell.failure));
    EXPECT_TRUE(fake.messages.shown.first().text.contains(QDir::toNativeSeparators(file)));
    EXPECT_FALSE(main->isBusy()) << "the window is free again";
}

TEST_F(WindowExportTest, AnAmountStillBeingTypedIsExported)
{
    item("1.1.1", "Koordynator", "", "100", "0", "0");
    // A right entry is committed first, a wrong one stays in its editor.
    const struct
    {
        const char *typed;
        bool exported;
    } cases[] = {{"250,50", true}, {"dwieście", false}};
    for (const auto &c : cases) {
        fake.shell.opened.clear();
        grid->GetCell(6, row("1.1.1"))->ShowEditor();
        ASSERT_TRUE(grid->CellEditor()->IsOpen());
        grid->CellEditor()->SetText(QString::fromUtf8(c.typed));
        exportBudget();
        EXPECT_EQ(fake.shell.opened.size(), c.exported ? 1 : 0) << c.typed;
        EXPECT_EQ(grid->CellEditor()->IsOpen(), !c.exported) << c.typed;
        if (c.exported) {
            const XlsxReadBack back(fake.shell.opened.first());
            EXPECT_EQ(back.value(QStringLiteral("G11")), QStringLiteral("250.5")) << c.typed;
            EXPECT_EQ(back.value(QStringLiteral("G9")), QStringLiteral("250.5")) << c.typed;
        }
    }
}

TEST_F(WindowExportTest, WithoutATaskThereIsNoBudgetToExport)
{
    fake.messages.answers = {MessageButton::No};
    main->NewWniosekExecute();
    ASSERT_EQ(main->document()->JobCount(), 0);
    fake.messages.shown.clear();
    exportBudget();
    EXPECT_TRUE(fake.shell.opened.isEmpty());
    EXPECT_EQ(fake.messages.texts(), QStringList());
    EXPECT_EQ(temporary.entries(), QStringList());
}

// --- the sheet's layout ------------------------------------------------------------

TEST(BudgetSheet, TheSheetIsLaidOutAsThePrintedAttachment)
{
    TemporaryFolder temporary;
    NewBudget budget;
    TStringGridEx *grid = budget.grid.get();
    // One filled item in category 1 and one in category 11.
    grid->GetCell(6, 5)->SetCashHundredths(10000);
    grid->GetCell(1, 5)->SetText(QStringLiteral("Koordynator"));
    RecalculateBudget(grid, budget.summary.get());
    RecordingHost host;
    const QString file = exportBudget(grid, budget.summary.get(), host);
    const XlsxReadBack back(file);
    ASSERT_TRUE(back.ok()) << back.error().toStdString();

    // Sheet rows of the grid's rows.
    QMap<QString, int> sheetRow;
    int r = 9;
    for (int g : writtenRows(grid))
        sheetRow[BZ5_IsTotalRow(grid, g) ? QStringLiteral("total") : grid->Cells(0, g)] = r++;
    const int last = r - 1;
    const int t = sheetRow.value(QStringLiteral("total"));
    const int s = last + 2;
    ASSERT_EQ(sheetRow.value(QStringLiteral("1.1.1")), 11);
    ASSERT_FALSE(sheetRow.contains(QStringLiteral("1.1.2"))) << "an empty item takes no row";

    // Merged areas: the titles, the heading, each category's share over its
    // group, the total's caption and the summary's two wide columns.
    QStringList merges{"A1:I1", "A3:I3", "A4:I4", "A6:A7", "B6:B7", "C6:C7", "D6:D7", "E6:E7", "F6:I6"};
    QList<int> categories;
    for (const QString &n : sheetRow.keys())
        if (n.endsWith(QLatin1Char('.')) && sheetRow.value(n) < t)
            categories << sheetRow.value(n);
    std::sort(categories.begin(), categories.end());
    categories << t;
    for (int i = 0; i + 1 < categories.size(); ++i)
        if (categories[i + 1] - 1 > categories[i])
            merges << QStringLiteral("E%1:E%2").arg(categories[i]).arg(categories[i + 1] - 1);
    merges << QStringLiteral("A%1:E%1").arg(t);
    for (int row = s; row < s + 6; ++row)
        merges << QStringLiteral("B%1:C%1").arg(row) << QStringLiteral("E%1:I%1").arg(row);
    QStringList actual = back.merges;
    std::sort(actual.begin(), actual.end());
    std::sort(merges.begin(), merges.end());
    EXPECT_EQ(actual, merges);

    const QString money = QStringLiteral("#,##0.00\\ \"zł\";-#,##0.00\\ \"zł\"");
    const QString share = QStringLiteral("0.00\\ %");
    const QString text = QStringLiteral("@");
    const int category1 = sheetRow.value(QStringLiteral("1."));
    const int kind11 = sheetRow.value(QStringLiteral("1.1"));
    const int item111 = sheetRow.value(QStringLiteral("1.1.1"));
    const int category2 = sheetRow.value(QStringLiteral("2."));
    const int income = sheetRow.value(QStringLiteral("11."));
    const int incomeItem = sheetRow.value(QStringLiteral("11.1"), 0);
    EXPECT_EQ(incomeItem, 0) << "the empty income item takes no row";

    // Cell by cell: bold, size, number format, fill, borders (left, top,
    // bottom, right), alignment.
    struct Expect
    {
        QString ref;
        bool bold;
        double size;
        QString format;
        QString fill; // "grey", "solid RRGGBB" or ""
        QString borders;
    };
    auto fillOf = [](const ReadStyle &st) {
        if (st.pattern == QLatin1String("mediumGray") && st.background == QLatin1String("C0C0C0")
            && st.foreground == QLatin1String("FFFFFF"))
            return QStringLiteral("grey");
        if (st.pattern == QLatin1String("solid"))
            return QStringLiteral("solid ") + st.foreground;
        return st.pattern;
    };
    const QList<Expect> expected = {
        {"A1", true, 11, "General", "", "///"},
        {"A4", false, 10, "General", "", "///"},
        {"A6", true, 10, "General", "grey", "thick/thick/thin/medium"},
        {"C6", false, 10, "General", "grey", "thin/thick/thin/thin"},
        {"F6", false, 10, "General", "solid CCFFFF", "thin/thick/thin/thin"},
        {"I7", false, 10, "General", "grey", "thin/thin/thin/thick"},
        {"E8", false, 10, "General", "grey", "thin/thin/thick/thin"},
        {CellRef(A, category1), true, 9, text, "grey", "thick/thick/thin/medium"},
        {CellRef(B, category1), true, 9, text, "solid FFCC99", "medium/thick/thin/thin"},
        {CellRef(B, kind11), true, 9, text, "solid CCFFCC", "medium/thin/thin/thin"},
        {CellRef(C, kind11), false, 11, text, "grey", "thin/thin/thin/thin"},
        {CellRef(E, category1), false, 11, share, "grey", "thin/thick/thin/thin"},
        {CellRef(E, category2), false, 11, text, "grey", "thin/thin/thin/thin"},
        {CellRef(F, category1), false, 11, money, "grey", "thin/thick/thin/thin"},
        {CellRef(G, category1), false, 11, money, "grey", "thin/thick/thin/thin"},
        {CellRef(A, item111), false, 11, text, "grey", "thick/thin/thin/medium"},
        {CellRef(B, item111), false, 11, text, "", "medium/thin/thin/thin"},
        {CellRef(G, item111), false, 11, money, "", "thin/thin/thin/thin"},
        {CellRef(I, item111), false, 11, money, "", "thin/thin/thin/thick"},
        {CellRef(A, t), true, 11, "General", "solid CCFFFF", "thick/medium/medium/medium"},
        {CellRef(F, t), true, 11, money, "grey", "medium/medium/medium/medium"},
        {CellRef(I, t), true, 11, money, "grey", "medium/medium/medium/thick"},
        {CellRef(D, income), false, 11, "General", "grey", "thin/medium/thick/thin"},
        {CellRef(F, income), false, 11, money, "grey", "thin/medium/thick/thin"},
        {CellRef(A, s), false, 11, "General", "grey", "medium/thick/medium/thin"},
        {CellRef(D, s), false, 11, "General", "grey", "thin/thick/medium/thin"},
        {CellRef(A, s + 1), false, 11, text, "grey", "medium/medium/thin/thin"},
        {CellRef(B, s + 1), false, 11, text, "grey", "thin/medium/thin/thin"},
        {CellRef(D, s + 1), false, 11, money, "grey", "thin/medium/thin/thin"},
        {CellRef(D, s + 2), false, 11, money, "", "thin/thin/thin/thin"},
        {CellRef(I, s + 5), false, 11, text, "", "thin/thin/thick/thick"},
    };
    for (const Expect &e : expected) {
        const ReadStyle st = back.style(e.ref);
        EXPECT_EQ(st.bold, e.bold) << e.ref.toStdString();
        EXPECT_EQ(st.size, e.size) << e.ref.toStdString();
        EXPECT_EQ(st.numberFormat, e.format) << e.ref.toStdString();
        EXPECT_EQ(fillOf(st), e.fill) << e.ref.toStdString();
        EXPECT_EQ(QStringList({st.left, st.top, st.bottom, st.right}).join(QLatin1Char('/')), e.borders)
            << e.ref.toStdString();
    }
    // Alignments of the kinds of cells.
    EXPECT_EQ(back.style(CellRef(A, item111)).horizontal, QStringLiteral("center"));
    EXPECT_EQ(back.style(CellRef(A, item111)).vertical, QStringLiteral("top"));
    EXPECT_EQ(back.style(CellRef(C, item111)).horizontal, QStringLiteral("left"));
    EXPECT_TRUE(back.style(CellRef(C, item111)).wrap);
    EXPECT_EQ(back.style(CellRef(C, category1)).horizontal, QStringLiteral("center"));
    EXPECT_EQ(back.style(CellRef(G, item111)).horizontal, QStringLiteral("right"));
    EXPECT_FALSE(back.style(CellRef(G, item111)).wrap);
    EXPECT_TRUE(back.style(QStringLiteral("A4")).wrap);

    // Column widths from the grid's (40, 200, 100, 130, 140, 100 pixels
    // over 6, rounded up); the file adds the padding of a column.
    const int widths[] = {7, 34, 17, 22, 24, 17, 17, 17, 17};
    for (int c = A; c <= I; ++c)
        EXPECT_EQ(int(back.columnWidths.value(c)), widths[c - 1]) << c;
    // Row heights of the titles, the heading and the spacer as given; the
    // rows of the budget and of the summary fit their contents: a caption of
    // four lines makes its row four lines of 9 points high, a row of single
    // lines is as high as a line of 11 points (the file's default, 15).
    const QMap<int, double> heights{{1, 16}, {2, 6}, {3, 16}, {4, 26}, {5, 6}, {6, 25}, {7, 40}, {last + 1, 10}};
    QMap<int, double> given = back.rowHeights;
    given.removeIf([&](const auto &h) { return h.key() >= 9 && h.key() != last + 1; });
    EXPECT_EQ(given, heights);
    auto heightOf = [&](int row) { return back.rowHeights.value(row, 15.0); };
    EXPECT_EQ(heightOf(item111), 15);
    EXPECT_EQ(heightOf(sheetRow.value(QStringLiteral("2."))), 15);
    EXPECT_GE(heightOf(sheetRow.value(QStringLiteral("5."))), 4 * 9 * 15 / 11.0);
    EXPECT_NEAR(heightOf(sheetRow.value(QStringLiteral("1.1"))), 2 * 9 * 15 / 11.0, 0.25) << "a caption of two lines";
    for (int row = 9; row <= s + 5; ++row) {
        if (row != last + 1) {
            EXPECT_GE(heightOf(row), 15) << row;
            EXPECT_LE(heightOf(row), 409) << row;
        }
    }

    // Page set-up and window.
    EXPECT_EQ(back.sheetName, QStringLiteral("Budżet"));
    EXPECT_EQ(back.header, QStringLiteral("&CBudżet - /dane/wniosek.rvx"));
    EXPECT_EQ(back.footer, QStringLiteral("&CStrona &P / &N"));
    EXPECT_EQ(back.pageSetup.value(QStringLiteral("orientation")), QStringLiteral("landscape"));
    EXPECT_TRUE(back.fitToPage);
    EXPECT_EQ(back.pageSetup.value(QStringLiteral("fitToHeight")), QStringLiteral("1000"));
    EXPECT_EQ(back.pageSetup.value(QStringLiteral("fitToWidth"), QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(back.printOptions.value(QStringLiteral("horizontalCentered")), QStringLiteral("1"));
    EXPECT_FALSE(back.printOptions.contains(QStringLiteral("gridLines")));
    EXPECT_TRUE(back.printTitles.endsWith(QStringLiteral("!$5:$8"))) << back.printTitles.toStdString();
    EXPECT_EQ(back.sheetView.value(QStringLiteral("zoomScale"), QStringLiteral("100")), QStringLiteral("100"));
    EXPECT_FALSE(back.sheetView.contains(QStringLiteral("view")));
}

TEST(BudgetSheet, FormulasReferToTheRowsWritten)
{
    TemporaryFolder temporary;
    // 9 "1.", 10 "1.1", 11 and 12 its items, 13 "2.", 14 "2.1" whose only
    // item is empty, 15 the total row; nothing after it.
    SmallBudget budget({{"1."},
                        {"1.1"},
                        {"1.1.1", "Koordynator", "100", "20", "5"},
                        {"1.1.2", "Księgowa", "50,50", "", ""},
                        {"2."},
                        {"2.1"},
                        {"2.1.1"},
                        {"total"}});
    RecordingHost host;
    const QString file = exportBudget(budget.grid.get(), budget.summary.get(), host);
    const XlsxReadBack back(file);
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    const struct
    {
        const char *ref;
        const char *formula; // empty: a value
        const char *value;
    } cells[] = {
        {"G10", "SUM(G11:G12)", "150.5"}, {"H10", "SUM(H11:H12)", "20"}, {"I10", "SUM(I11:I12)", "5"},
        {"G9", "SUM(G10)", "150.5"},      {"G13", "SUM(G14)", "0"},       {"G14", "", "0"},
        {"H14", "", "0"},                 {"G15", "SUM(G9,G13)", "150.5"}, {"I15", "SUM(I9,I13)", "5"},
        {"F11", "SUM(G11:I11)", "125"},   {"F9", "SUM(G9:I9)", "175.5"},   {"F15", "SUM(G15:I15)", "175.5"},
        {"G11", "", "100"},               {"E9", "IF(G15=0,0,G9/G15)", "1"}, {"E13", "", "X"},
        {"D18", "F15", "175.5"},          {"D22", "D18+D19", "175.5"},     {"A17", "", "L.p."},
    };
    for (const auto &c : cells) {
        const QString ref = QString::fromLatin1(c.ref);
        EXPECT_EQ(back.formula(ref), QString::fromLatin1(c.formula)) << c.ref;
        EXPECT_EQ(back.value(ref), QString::fromUtf8(c.value)) << c.ref;
    }
    for (const char *merged : {"E9:E12", "E13:E14", "A15:E15"})
        EXPECT_TRUE(back.merges.contains(QString::fromLatin1(merged))) << merged;
    EXPECT_EQ(back.rowHeights.value(16), 10);
    EXPECT_EQ(back.value(QStringLiteral("A16")), QString());
    // The program's own sums of category 1 agree.
    EXPECT_EQ(budget.grid->Cells(6, 3), QStringLiteral("150,50 zł"));
    EXPECT_EQ(budget.grid->Cells(5, 3), QStringLiteral("175,50 zł"));
}

TEST(BudgetSheet, AGroupOfManyItemsStaysOneFormulaOfAFewArguments)
{
    TemporaryFolder temporary;
    NewBudget budget;
    TStringGridEx *grid = budget.grid.get();
    // 300 items under "1.1": more than a function's 255 arguments.
    grid->BeginUpdate();
    for (int i = 0; i < 300; ++i) {
        const int r = i == 0 ? 5 : BZ5_AddItemRow(grid, 5);
        grid->GetCell(1, r)->SetText(QStringLiteral("Pozycja %1").arg(i + 1));
        grid->GetCell(6, r)->SetCashHundredths(100 + i);
    }
    grid->EndUpdate();
    RecalculateBudget(grid, budget.summary.get());
    ASSERT_EQ(grid->Cells(0, 304), QStringLiteral("1.1.300"));
    RecordingHost host;
    const XlsxReadBack back(exportBudget(grid, budget.summary.get(), host));
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    EXPECT_EQ(back.formula(QStringLiteral("G10")), QStringLiteral("SUM(G11:G310)"));
    EXPECT_EQ(qRound64(back.value(QStringLiteral("G10")).toDouble() * 100), grosze(grid->Cells(6, 4)));
    EXPECT_EQ(qRound64(back.value(QStringLiteral("G9")).toDouble() * 100), grosze(grid->Cells(6, 3)));
}

TEST(BudgetSheet, ANewBudgetSharesNothingAndShowsNoError)
{
    TemporaryFolder temporary;
    NewBudget budget;
    RecordingHost host;
    const QString file = exportBudget(budget.grid.get(), budget.summary.get(), host);
    const XlsxReadBack back(file);
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    // Every category row follows its cost kinds' rows directly; each cost
    // kind sums nothing and shows 0.
    const ShownSheet shown = ShowWithLibreOffice(file, Formulas::Recalculated);
    expectBudgetShown(shown, budget.grid.get(), budget.summary.get(), "recalculated");
    int shares = 0;
    for (int row = 9; row < 40; ++row) {
        const QString ref = CellRef(E, row);
        if (back.style(ref).numberFormat != QLatin1String("0.00\\ %") || back.formula(ref).isEmpty())
            continue;
        ++shares;
        EXPECT_EQ(back.value(ref), QStringLiteral("0")) << ref.toStdString();
        EXPECT_EQ(shown.at(E, row), QStringLiteral("0,00 %")) << ref.toStdString();
    }
    EXPECT_EQ(shares, 5) << "categories 1, 4, 5, 6 and 8";
}

TEST(BudgetSheet, ProgressStepsUpToItsMaximumAndTheWorkbookIsShownOnce)
{
    TemporaryFolder temporary;
    NewBudget budget;
    RecordingHost host;
    const QString file = exportBudget(budget.grid.get(), budget.summary.get(), host);
    EXPECT_EQ(host.created, 1);
    EXPECT_EQ(host.progressText, QStringLiteral("Eksportowanie do Excela..."));
    EXPECT_EQ(host.maximum, budget.grid->RowCount() + 3 + budget.summary->RowCount());
    EXPECT_EQ(host.steps, host.maximum);
    EXPECT_EQ(host.shown, QStringList{file});
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("Szkolenia.xlsx"));
    EXPECT_EQ(temporary.entries().size(), 1);
}

TEST(BudgetSheet, ABudgetWithoutItsTotalRowWritesNothing)
{
    TemporaryFolder temporary;
    SmallBudget budget({{"1."}, {"1.1"}, {"1.1.1", "Koordynator", "100"}});
    RecordingHost host;
    try {
        exportBudget(budget.grid.get(), budget.summary.get(), host);
        FAIL() << "exported";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("ExportBudzetToExcel() >> unable to find totals row number!"));
    }
    EXPECT_EQ(host.created, 0) << "no progress shown";
    EXPECT_TRUE(host.shown.isEmpty());
    EXPECT_EQ(temporary.entries(), QStringList());
}

TEST(BudgetSheet, ItemsOutsideAnyCostKindAddUpAsTheProgramAddsThem)
{
    TemporaryFolder temporary;
    // Items straight under a category, a cost kind below them, items above
    // the first category, and an empty item in the middle of a group, as a
    // stored budget may hold them.
    SmallBudget budget({{"0.0.1", "Przed kategorią", "7", "", ""},
                        {"1."},
                        {"1.0.1", "Bez rodzaju", "10", "1", ""},
                        {"1.0.2", "Bez rodzaju 2", "20,25", "", "3"},
                        {"1.1"},
                        {"1.1.1", "Z rodzajem", "100", "", ""},
                        {"1.1.2"},
                        {"1.1.3", "Z rodzajem 2", "0,75", "2", ""},
                        {"4."},
                        {"4.1"},
                        {"4.1.1", "Inna", "50", "", "4"},
                        {"total"}});
    RecordingHost host;
    const QString file = exportBudget(budget.grid.get(), budget.summary.get(), host);
    for (Formulas formulas : {Formulas::AsCached, Formulas::Recalculated})
        expectBudgetShown(ShowWithLibreOffice(file, formulas), budget.grid.get(), budget.summary.get(),
                          formulas == Formulas::AsCached ? "cached" : "recalculated");
    EXPECT_EQ(budget.grid->Cells(6, totalGridRow(budget.grid.get())), QStringLiteral("188,00 zł"));
}

TEST(BudgetSheet, WhatCannotBeWrittenStopsTheExportAndLeavesNothing)
{
    {
        // A text longer than a cell holds.
        TemporaryFolder temporary;
        NewBudget budget;
        budget.grid->GetCell(2, 5)->SetText(QString(40000, QLatin1Char('x')));
        RecordingHost host;
        EXPECT_THROW(exportBudget(budget.grid.get(), budget.summary.get(), host), Exception);
        EXPECT_TRUE(host.shown.isEmpty());
        EXPECT_EQ(temporary.entries(), QStringList());
    }
    {
        // No folder for the file: the temporary folder is a file.
        TemporaryFolder temporary;
        QFile blocker(temporary.path() + QStringLiteral("/plik"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QByteArray before = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(blocker.fileName()));
        NewBudget budget;
        RecordingHost host;
        try {
            exportBudget(budget.grid.get(), budget.summary.get(), host);
            ADD_FAILURE() << "exported";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Nie można utworzyć folderu"))) << e.message().toStdString();
        }
        qputenv("TMPDIR", before);
        EXPECT_TRUE(host.shown.isEmpty());
        EXPECT_EQ(temporary.entries(), QStringList{QStringLiteral("plik")});
    }
}

TEST(BudgetSheet, TheHeaderNamesTheFileWithinItsLength)
{
    TemporaryFolder temporary;
    NewBudget budget;
    const QString tail = QStringLiteral("/ostatni & najważniejszy.rvx");
    const QString longName = QStringLiteral("/") + QString(300, QLatin1Char('k')) + QStringLiteral("&") + tail;
    const struct
    {
        QString fileName;
        QString header;
    } cases[] = {
        {QString(), QStringLiteral("&CBudżet - ")},
        {QStringLiteral("/a&b/R&D.rvx"), QStringLiteral("&CBudżet - /a&&b/R&&D.rvx")},
        {QStringLiteral("/dane/100&.rvx"), QStringLiteral("&CBudżet - /dane/100&&.rvx")},
    };
    for (const auto &c : cases) {
        RecordingHost host;
        const XlsxReadBack back(exportBudget(budget.grid.get(), budget.summary.get(), host, c.fileName));
        EXPECT_EQ(back.header, c.header);
        EXPECT_EQ(back.value(QStringLiteral("A1")), QStringLiteral("Załącznik nr 5 do wniosku: ") + c.fileName);
    }
    RecordingHost host;
    const XlsxReadBack back(exportBudget(budget.grid.get(), budget.summary.get(), host, longName));
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    EXPECT_LE(back.header.size(), 255);
    EXPECT_GE(back.header.size(), 250);
    EXPECT_TRUE(back.header.startsWith(QStringLiteral("&CBudżet - …k"))) << back.header.toStdString();
    EXPECT_TRUE(back.header.endsWith(QStringLiteral("/ostatni && najważniejszy.rvx")));
    // No "&" is left alone: the codes of the header stay as they were.
    EXPECT_EQ(QString(back.header).remove(QStringLiteral("&&")).count(QLatin1Char('&')), 1) << "only &C";
    EXPECT_EQ(back.value(QStringLiteral("A1")), QStringLiteral("Załącznik nr 5 do wniosku: ") + longName);
}

TEST(BudgetSheet, TheFileIsNamedAfterTheTask)
{
    const struct
    {
        const char *task;
        const char *file;
    } cases[] = {
        {"Szkolenia", "Szkolenia"},
        {"<Nazwa zadania jeszcze nie wybrana>", "Nazwa zadania jeszcze nie wybrana"},
        {"Kursy: A/B \"plus\"?", "Kursy_ A_B _plus"},
        {"  ..  ", "Budżet"},
        {"", "Budżet"},
        {"Zadanie\r\ndrugie", "Zadanie__drugie"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WorkbookFileBaseName(QString::fromUtf8(c.task)), QString::fromUtf8(c.file)) << c.task;
    EXPECT_EQ(WorkbookFileBaseName(QString(300, QLatin1Char('z'))).size(), 100);
}

// Under a file-size limit (ulimit -f), set in a child process that starts
// as the program does, the export fails with the reason and the program
// goes on; no part file stays.
TEST(BudgetSheet, AFileSizeLimitStopsTheExportNotTheProgram)
{
    TemporaryFolder temporary;
    NewBudget budget;
    RecordingHost host;
    const ChildResult run = RunInChild([&] {
        PrepareApplication();
        // The budget's sheet part alone is larger.
        LimitFileSizeInChild(4096);
        try {
            exportBudget(budget.grid.get(), budget.summary.get(), host);
            return QStringLiteral("exported past the limit");
        } catch (const Exception &e) {
            return e.message();
        }
    });
    ASSERT_EQ(run.signal, 0) << "ended by signal " << run.signal;
    EXPECT_EQ(run.status, 0);
    const QString message = run.text;
    EXPECT_TRUE(message.startsWith(QStringLiteral("Nie można zapisać pliku \""))) << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral("Szkolenia.xlsx\": plik przekroczyłby dopuszczalny rozmiar.")))
        << message.toStdString();
    EXPECT_EQ(temporary.entries(), QStringList());
}

namespace {

// Holds a folder locked as an export that is writing into it holds its own.
class HeldExportFolder
{
public:
    explicit HeldExportFolder(const QString &path)
        : m_fd(open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        EXPECT_EQ(flock(m_fd, LOCK_SH), 0);
    }
    ~HeldExportFolder() { close(m_fd); }

private:
    int m_fd;
};

} // namespace

// An export killed midway leaves its folder and hidden part file in the
// temporary folder; the next export removes them, and nothing else: not a
// folder whose export is still writing, nor a written workbook, nor another
// program's files, nor a folder just made.
TEST(BudgetSheet, AnExportRemovesTheLeftoversOfKilledExports)
{
    TemporaryFolder temporary;
    const QDir root(temporary.path());
    const struct
    {
        const char *folder;
        const char *file; // none for an empty folder
        const char *content;
        bool held;
        bool old;
        bool removed;
    } cases[] = {
        // Killed: the part cut short, or not yet written into.
        {"formulant-budzet-Kil1ed", ".Szkolenia.xlsx.formulant-Ab12Cd", "PK cut short", false, false, true},
        {"formulant-budzet-Kil2ed", ".Szkolenia.xlsx.formulant-Ef34Gh", "", false, false, true},
        {"formulant-budzet-Kil3ed", nullptr, "", false, true, true},
        // Being written by another export.
        {"formulant-budzet-Wr1tes", ".Szkolenia.xlsx.formulant-Ij56Kl", "", true, true, false},
        // Written: the workbook the spreadsheet program may have open.
        {"formulant-budzet-Done01", "Szkolenia.xlsx", "PK whole", false, true, false},
        // Just made by an export that does not hold it yet.
        {"formulant-budzet-Fresh1", nullptr, "", false, false, false},
        // Not the program's.
        {"formulant-budzet-Other1", ".Szkolenia.xlsx.Ab12Cd", "PK", false, true, false},
        {"inny-Kil1ed", ".Szkolenia.xlsx.formulant-Ab12Cd", "PK", false, true, false},
    };
    std::vector<std::unique_ptr<HeldExportFolder>> held;
    for (const auto &c : cases) {
        const QString folder = root.filePath(QLatin1String(c.folder));
        ASSERT_TRUE(root.mkdir(QLatin1String(c.folder)));
        if (c.file) {
            QFile file(QDir(folder).filePath(QLatin1String(c.file)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        if (c.old) {
            const timeval hoursAgo[2] = {{time(nullptr) - 7200, 0}, {time(nullptr) - 7200, 0}};
            ASSERT_EQ(utimes(QFile::encodeName(folder).constData(), hoursAgo), 0);
        }
        if (c.held)
            held.push_back(std::make_unique<HeldExportFolder>(folder));
    }

    NewBudget budget;
    RecordingHost host;
    const QString written = exportBudget(budget.grid.get(), budget.summary.get(), host);

    QStringList expected{QFileInfo(written).dir().dirName()};
    for (const auto &c : cases)
        if (!c.removed)
            expected << QLatin1String(c.folder);
    expected.sort();
    QStringList left = temporary.entries();
    left.sort();
    EXPECT_EQ(left, expected);
    for (const auto &c : cases) {
        if (!c.removed && c.file) {
            EXPECT_TRUE(root.exists(QStringLiteral("%1/%2").arg(QLatin1String(c.folder), QLatin1String(c.file))))
                << c.folder;
        }
    }
}

// A file-size limit (ulimit -f) met while the workbook is written: when the
// packed file itself cannot be written, and when only the parts that are
// written before it are cut short (a packed file of complete-looking parts,
// each ending at the limit). The export ends with the limit as its reason,
// never a full disk, nothing is opened and no file is left.
TEST(BudgetSheet, AFileSizeLimitMetByAnyPartIsToldAsTheLimit)
{
    qint64 whole = 0;
    {
        TemporaryFolder temporary;
        NewBudget budget;
        RecordingHost host;
        whole = QFileInfo(exportBudget(budget.grid.get(), budget.summary.get(), host)).size();
    }
    ASSERT_GT(whole, 4000);
    // The sheet's part is half as large again as the packed file.
    for (const qint64 room : {whole / 3, whole + 1000}) {
        SCOPED_TRACE(room);
        TemporaryFolder temporary;
        NewBudget budget;
        RecordingHost host;
        QString message;
        {
            const FileSizeLimit full{rlim_t(room)};
            ASSERT_TRUE(full.set());
            try {
                exportBudget(budget.grid.get(), budget.summary.get(), host);
            } catch (const Exception &e) {
                message = e.message();
            }
        }
        EXPECT_TRUE(message.startsWith(QStringLiteral("Nie można zapisać pliku \""))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("Szkolenia.xlsx"))) << message.toStdString();
        EXPECT_EQ(message.section(QStringLiteral("\": "), 1), QStringLiteral("plik przekroczyłby dopuszczalny rozmiar."));
        EXPECT_TRUE(host.shown.isEmpty());
        EXPECT_EQ(temporary.entries(), QStringList());
    }
}

// A disk that fills up while the workbook is written, a small file system
// mounted as the temporary folder where only a child process sees it, of
// every size from one that takes nothing to one that takes the workbook:
// when the packed file itself cannot be written, and when only the parts
// written before it are cut short. Each export that fails tells of the full
// disk and leaves nothing.
TEST(BudgetSheet, AFullDiskStopsTheExportAndLeavesNothing)
{
    NewBudget budget;
    RecordingHost host;
    const QString cutParts = QStringLiteral("nie wszystkie dane zostały zapisane na dysku – sprawdź, czy jest na nim "
                                            "wolne miejsce.");
    const QString packedFile = QStringLiteral("brak miejsca na dysku.");
    QSet<QString> reasons;
    for (int kilobytes = 4; kilobytes <= 256; kilobytes += 4) {
        SCOPED_TRACE(kilobytes);
        const ChildResult run = RunInChild([&] {
            if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || mount("tmpfs", "/tmp", "tmpfs", 0, ("size=" + QByteArray::number(kilobytes) + "k").constData()) != 0)
                _exit(2);
            qputenv("TMPDIR", "/tmp");
            QString message;
            try {
                exportBudget(budget.grid.get(), budget.summary.get(), host);
            } catch (const Exception &e) {
                message = e.message();
            }
            // What is left in the temporary folder, the export's own
            // folder taken as empty when the workbook is there.
            const QStringList left = QDir(QStringLiteral("/tmp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            return message + QLatin1Char('\n') + (message.isEmpty() ? QString() : left.join(QLatin1Char(' ')));
        });
        if (run.status == 2)
            GTEST_SKIP() << "no file system of its own can be mounted here";
        ASSERT_EQ(run.status, 0);
        const QString message = run.text.section(QLatin1Char('\n'), 0, 0);
        if (message.isEmpty())
            break; // the workbook fits
        EXPECT_TRUE(message.startsWith(QStringLiteral("Nie można zapisać pliku \""))) << message.toStdString();
        const QString reason = message.section(QStringLiteral("\": "), 1);
        EXPECT_TRUE(reason == cutParts || reason == packedFile) << message.toStdString();
        reasons.insert(reason);
        EXPECT_EQ(run.text.section(QLatin1Char('\n'), 1), QString()) << "left behind";
    }
    EXPECT_TRUE(reasons.contains(cutParts));
    EXPECT_TRUE(reasons.contains(packedFile));
}

int main(int argc, char **argv)
{
    return RunWidgetTests(argc, argv);
}
