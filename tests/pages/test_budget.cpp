// The budget of a task through the real window: the layout of a new budget,
// its recalculation after every committed change (items that come and go,
// sums in grosze, shares and their limits, the summary and the budget
// section of the task) and its way through save, open and task switches.
#include "document/Configuration.h"
#include "document/Money.h"
#include "document/TableBounds.h"
#include "document/Xml.h"
#include "document/XmlFields.h"
#include "document/document.h"
#include "grid/CellEditor.h"
#include "grid/GridCell.h"
#include "grid/StringGridEx.h"
#include "tests/support/FakeDesktop.h"
#include "tests/support/TableFullHint.h"
#include "ui/budget/BudgetGrids.h"
#include "ui/budget/BudgetLayout.h"
#include "grid/BudgetRows.h"
#include "ui/tasks/ProjectType.h"
#include "ui/tasks/TaskList.h"
#include "ui/notify/Balloon.h"
#include "ui/window/MainForm.h"

#include "ui_Page_JednoZadanie.h"
#include "ui_Page_Zalacznik5.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The colours as their names, so that a failure reads.
QString colourName(const TCell *cell)
{
    // The budget colours are tried before face and window, and the first match wins; any other
    // colour falls back to its hex name, so an unexpected colour still reads in a failure.
    const QColor c = cell->Color();
    if (c == BudgetColors::Category)
        return QStringLiteral("category");
    if (c == BudgetColors::CostKind)
        return QStringLiteral("kind");
    if (c == BudgetColors::Total)
        return QStringLiteral("total");
    if (c == BudgetColors::OverLimit)
        return QStringLiteral("over");
    if (c == cell->Grid()->FixedColor())
        return QStringLiteral("face");
    if (c == cell->Grid()->Color())
        return QStringLiteral("window");
    return c.name();
}

// Everything a cell is: kind, editable or read-only, fixed, alignment,
// multi-line, colour and span.
QString shape(const TCell *cell)
{
    // Indexed by the numeric value of Kind(), so the table's order has to follow the order of the
    // kind enumeration.
    static const char *const kinds[] = {"text", "cash", "date", "int", "percent", "email", "phone", "iban", "empty"};
    QString s = QString::fromLatin1(kinds[int(cell->Kind())]);
    s += cell->ReadOnly() ? QStringLiteral(" ro") : QStringLiteral(" rw");
    if (cell->Fixed())
        s += QStringLiteral(" fixed");
    // Left wins over Right, and neither gives "centre"; either vertical flag adds "not-middle". A
    // typical result reads "cash rw right window".
    const quint8 a = cell->Alignment();
    s += (a & CellAlignment::Left) ? QStringLiteral(" left") : (a & CellAlignment::Right) ? QStringLiteral(" right")
                                                                                         : QStringLiteral(" centre");
    if (a & (CellAlignment::Top | CellAlignment::Bottom))
        s += QStringLiteral(" not-middle");
    if (cell->Multiline())
        s += QStringLiteral(" multi");
    s += QLatin1Char(' ') + colourName(cell);
    // The span is added only when the cell covers more than one position, as columns x rows: a
    // category's share over three rows prints "1x3".
    if (cell->ColSpan() != 1 || cell->RowSpan() != 1)
        s += QStringLiteral(" %1x%2").arg(cell->ColSpan()).arg(cell->RowSpan());
    return s;
}

// A row's role as the row tests tell it.
QString role(TStringGridEx *grid, int row)
{
    // Roles are joined with '+', and fixed rows give an empty string. Item rows are split into
    // "item" and "last item", so the empty item at the end of a group is told apart.
    QStringList roles;
    if (BZ5_IsItemRow(grid, row))
        roles << (BZ5_IsLastItemInGroup(grid, row) ? QStringLiteral("last item") : QStringLiteral("item"));
    if (BZ5_IsCategoryRow(grid, row))
        roles << QStringLiteral("category");
    if (BZ5_IsCostKindRow(grid, row))
        roles << QStringLiteral("kind");
    if (BZ5_IsTotalRow(grid, row))
        roles << QStringLiteral("total");
    return roles.join(QLatin1Char('+'));
}

// The whole of a grid, cell by cell, with its sizes: what save and open
// must bring back.
QString snapshot(TStringGridEx *grid)
{
    // The first line gives the grid's size and fixed counts, the second its column widths. Each
    // further line holds a row's height and every cell once, at its own origin; positions covered
    // by a span are skipped, so a spanned cell appears only once.
    QStringList lines;
    lines << QStringLiteral("%1x%2 fixed %3/%4").arg(grid->ColCount()).arg(grid->RowCount()).arg(grid->FixedCols()).arg(grid->FixedRows());
    QStringList widths;
    for (int c = 0; c < grid->ColCount(); ++c)
        widths << QString::number(grid->ColWidths(c));
    lines << widths.join(QLatin1Char(','));
    for (int r = 0; r < grid->RowCount(); ++r) {
        QStringList cells{QString::number(grid->RowHeights(r))};
        for (int c = 0; c < grid->ColCount(); ++c) {
            TCell *cell = grid->GetCell(c, r);
            if (cell->Col() == c && cell->Row() == r)
                cells << shape(cell) + QStringLiteral(" \"") + cell->Text() + QLatin1Char('"');
        }
        lines << cells.join(QStringLiteral(" | "));
    }
    return lines.join(QLatin1Char('\n'));
}

// Each test starts from a new application with one task selected, so the budget grids hold that
// task's budget.
class BudgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main->NewWniosekExecute();
        ASSERT_TRUE(main->document());
        main->document()->AddJob();
        main->document()->SelectJob(0, true);
    }
    // Frees the configuration so that a limit changed by useCategory1Limit does not carry into the
    // next test.
    void TearDown() override { FreeConfiguration(); }

    // The row of an item, cost kind or category by its number.
    int row(const QString &number) const
    {
        // Finds the first data row whose column 0 holds the number. When none does, it records a
        // failure and returns the last row, so the test goes on without indexing out of range.
        for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
            if (grid->Cells(0, r) == number)
                return r;
        ADD_FAILURE() << "no row " << number.toStdString();
        return grid->RowCount() - 1;
    }
    // For a position inside a span, GetCell returns the spanning cell; the tests rely on this when
    // they compare an item's column 4 with its category's share.
    TCell *cell(int col, const QString &number) const { return grid->GetCell(col, row(number)); }
    // The budget's page shown in the active window, as the user has it.
    void showBudgetPage() const
    {
        // The window is shown, switched to the budget page, made active and given one round of
        // events, so the cell editor and keyboard focus behave as they do for a user.
        main->show();
        main->mainNotebook()->setCurrentIndex(TMain::PageZalacznik5);
        QApplication::setActiveWindow(main.get());
        QApplication::processEvents();
    }
    QString at(int col, const QString &number) const { return cell(col, number)->Text(); }
    // A change of one cell, as a committed entry stores it: an amount
    // formatted, an emptied amount as 0,00 zł.
    void put(int col, const QString &number, const QString &text) const
    {
        // An empty text or a readable amount goes into a cash cell as whole grosze (empty becomes
        // 0,00 zł). Anything else, such as "(Nie dotyczy)" or "nic", and every text in a non-cash
        // cell, is stored as it is.
        TCell *target = cell(col, number);
        qint64 grosze = 0;
        if (target->Kind() == TCellKind::Cash && (text.isEmpty() || TryStrToCashHundredths(text, grosze)))
            target->SetCashHundredths(grosze);
        else
            target->SetText(text);
    }
    // An item's name, calculation and the three amounts it is funded by.
    void item(const QString &number, const QString &name, const char *talmo, const char *own, const char *inKind) const
    {
        // Column 1 takes the name; columns 6, 7 and 8 take the requested funding, the own
        // financial contribution and the own non-financial one, as the amounts header names them.
        put(1, number, name);
        put(6, number, QString::fromUtf8(talmo));
        put(7, number, QString::fromUtf8(own));
        put(8, number, QString::fromUtf8(inKind));
    }
    QStringList numbers() const
    {
        QStringList out;
        for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
            out << grid->Cells(0, r);
        return out;
    }
    // The four amounts of a row.
    QString amounts(const QString &number) const
    {
        // Columns 5 to 8 in order: the row's total, then the three sources that make it up.
        return QStringList{at(5, number), at(6, number), at(7, number), at(8, number)}.join(QStringLiteral(" | "));
    }
    int totalRow() const
    {
        for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
            if (BZ5_IsTotalRow(grid, r))
                return r;
        return -1;
    }
    QString totals() const
    {
        const int r = totalRow();
        return QStringList{grid->Cells(5, r), grid->Cells(6, r), grid->Cells(7, r), grid->Cells(8, r)}.join(QStringLiteral(" | "));
    }
    QStringList budgetSection() const
    {
        QStringList out;
        for (QLineEdit *field : {b.B9_CalkowityKoszt, b.B9_WkladWlasny, b.B9_LaczneKoszty, b.B9_WkladWlasny2,
                                 b.B9_WysSrotFinans, b.B9_WartWkladuNiefinans, b.B9_WnioskowanaKwota,
                                 b.B9_KosztyBiezace, b.B9_KosztyInwest})
            out << field->text();
        return out;
    }
    // The built-in configuration with another limit for category 1.
    static void useCategory1Limit(const QString &limit)
    {
        // Reads the built-in configuration as text, so only the one value can differ from what the
        // application uses.
        QFile resource(QStringLiteral(":/config.xml"));
        ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(resource.readAll());
        // The lazy .*? with DotMatchesEverythingOption stops at the first <value> after that
        // item's opening tag, even across lines. The two groups keep the tags around the value, so
        // only the value is replaced.
        const QRegularExpression item(QStringLiteral("(<item id=\"BZ5_Section1.Percentage\"[^>]*>.*?<value>)[^<]*(</value>)"),
                                      QRegularExpression::DotMatchesEverythingOption);
        // An ASSERT here returns only from this helper, as in any void function under GoogleTest.
        ASSERT_TRUE(text.contains(item));
        text.replace(item, QStringLiteral("\\1%1\\2").arg(limit));
        // The edited text becomes the active configuration until TearDown or the next
        // FreeConfiguration.
        SetConfiguration(std::make_unique<TConfiguration>(text.toUtf8()));
    }

    // Declaration order matters: fake is built before main, which receives its desktop, and main
    // before the three pointers read from its pages.
    FakeDesktop fake;
    std::unique_ptr<TMain> main = std::make_unique<TMain>(fake.desktop);
    TStringGridEx *grid = main->pages().pageBZ5->BZ5_Grid;
    TStringGridEx *summary = main->pages().pageBZ5->BZ5_GridSmall;
    Ui::Page_JednoZadanie &b = *main->pages().pageB;
};

} // namespace

TEST_F(BudgetTest, NewTaskBudgetHasTheRowsOfEveryCategory)
{
    ASSERT_EQ(grid->ColCount(), 9);
    // 44 rows are the 3 fixed rows plus 41 data rows: every category with its cost kinds and one
    // empty item each, the total row and the income category with its item.
    ASSERT_EQ(grid->RowCount(), 44);
    EXPECT_EQ(grid->FixedCols(), 1);
    EXPECT_EQ(grid->FixedRows(), 3);
    const int widths[] = {40, 200, 100, 130, 140, 100, 100, 100, 100};
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(grid->ColWidths(c), widths[c]) << c;
    EXPECT_EQ(grid->RowHeights(0), 45);
    EXPECT_EQ(grid->RowHeights(1), 55);
    EXPECT_EQ(grid->RowHeights(2), 15);
    // A default row holds one line of the window's font (DejaVu Sans 8, 13
    // pixels) within its margins, and not less than the layout's 18 pixels.
    const int unit = grid->DefaultRowHeight();
    EXPECT_EQ(unit, 19);

    // Number, role, height in default rows (in pixels where the caption needs
    // more in this font), the category's share cell.
    const QStringList expected = {
        "1.|category|2|percent ro centre face 1x3",  "1.1|kind|2", "1.1.1|last item|1",
        "2.|category|2|text ro centre face 1x3",     "2.1|kind|2", "2.1.1|last item|1",
        "3.|category|45px|text ro centre face 1x5",     "3.1|kind|2", "3.1.1|last item|1", "3.2|kind|2", "3.2.1|last item|1",
        "4.|category|3|percent ro centre face 1x3",  "4.1|kind|2", "4.1.1|last item|1",
        "5.|category|4|percent ro centre face 1x5",  "5.1|kind|2", "5.1.1|last item|1", "5.2|kind|2", "5.2.1|last item|1",
        "6.|category|3|percent ro centre face 1x5",  "6.1|kind|2", "6.1.1|last item|1", "6.2|kind|2", "6.2.1|last item|1",
        "7.|category|45px|text ro centre face 1x3",     "7.1|kind|2", "7.1.1|last item|1",
        "8.|category|3|percent ro centre face 1x3",  "8.1|kind|2", "8.1.1|last item|1",
        "9.|category|3|text ro centre face 1x3",     "9.1|kind|2", "9.1.1|last item|1",
        "10.|category|2|text ro centre face 1x5",    "10.1|kind|2", "10.1.1|last item|1", "10.2|kind|2", "10.2.1|last item|1",
        "Razem (całkowite koszty kwalifikowalne zadania)|total|1",
        "11.|category|2|text ro centre face",        "11.1|last item|1",
    };
    QStringList actual;
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r) {
        QString line = grid->Cells(0, r) + QLatin1Char('|') + role(grid, r) + QLatin1Char('|');
        // Heights that are whole multiples of a default row are printed as a count of rows, others
        // in pixels, such as 45px for the longest captions.
        line += grid->RowHeights(r) % unit == 0 ? QString::number(grid->RowHeights(r) / unit)
                                                : QStringLiteral("%1px").arg(grid->RowHeights(r));
        if (BZ5_IsCategoryRow(grid, r))
            line += QLatin1Char('|') + shape(grid->GetCell(4, r));
        actual << line;
    }
    EXPECT_EQ(actual.join(QLatin1Char('\n')), expected.join(QLatin1Char('\n')));
    // Every caption shows whole.
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r) {
        // Item rows are skipped; they start empty, and their height grows with the entry, as
        // tested further on.
        if (!BZ5_IsItemRow(grid, r)) {
            EXPECT_LE(grid->GetCell(1, r)->MeasureText().height(), grid->RowHeights(r)) << grid->Cells(0, r).toStdString();
        }
    }

    // The cells of each kind of row, columns 0 to 8 (the share cell of a
    // category covers column 4 of its cost kinds and items).
    auto cells = [&](int r) {
        QStringList out;
        for (int c = 0; c < 9; ++c) {
            TCell *cell = grid->GetCell(c, r);
            out << (cell->Row() == r && cell->Col() == c ? shape(cell) + QStringLiteral(" \"") + cell->Text() + QLatin1Char('"')
                                                         : QStringLiteral("(covered)"));
        }
        return out;
    };
    const QString category1 = QStringLiteral("Koszty osobowe administracji i obsługi zadania");
    const QStringList categoryCells = {
        "text ro fixed centre category \"1.\"", "text ro fixed left multi category \"" + category1 + "\"",
        "text ro centre face \"X\"", "text ro centre face \"X\"", "percent ro centre face 1x3 \"0 %\"",
        "cash ro right face \"0,00 zł\"", "cash ro right face \"0,00 zł\"", "cash ro right face \"0,00 zł\"",
        "cash ro right face \"0,00 zł\""};
    EXPECT_EQ(cells(row("1.")), categoryCells);
    const QStringList costKindCells = {
        "text ro fixed centre kind \"3.2\"",
        "text ro fixed left multi kind \"koszty inwestycyjne (podlegające ewidencji majątku trwałego)\"",
        "text ro centre face \"X\"", "text ro centre face \"X\"", "(covered)",
        "cash ro right face \"0,00 zł\"", "cash ro right face \"0,00 zł\"", "cash ro right face \"0,00 zł\"",
        "cash ro right face \"0,00 zł\""};
    EXPECT_EQ(cells(row("3.2")), costKindCells);
    EXPECT_EQ(at(1, "3.1"), QStringLiteral("koszty bieżące (niepodlegające ewidencji majątku trwałego)"));
    const QStringList itemCells = {
        "text ro fixed centre face \"3.2.1\"", "text rw left window \"\"", "text rw left window \"\"",
        "text rw left window \"\"", "(covered)", "cash ro right face \"0,00 zł\"", "cash rw right window \"0,00 zł\"",
        "cash rw right window \"0,00 zł\"", "cash rw right window \"0,00 zł\""};
    EXPECT_EQ(cells(row("3.2.1")), itemCells);
    const QStringList totalCells = {
        "text ro fixed centre total 5x1 \"Razem (całkowite koszty kwalifikowalne zadania)\"", "(covered)", "(covered)",
        "(covered)", "(covered)", "cash ro fixed right face \"0,00 zł\"", "cash ro fixed right face \"0,00 zł\"",
        "cash ro fixed right face \"0,00 zł\"", "cash ro fixed right face \"0,00 zł\""};
    EXPECT_EQ(cells(totalRow()), totalCells);
    const QStringList incomeCells = {
        "text ro fixed centre category \"11.\"",
        "text ro fixed left multi category \"Przychód zadania (należy wymienić kategorie przychodów)\"",
        "text ro centre face \"X\"", "text ro centre face \"X\"", "text ro centre face \"X\"",
        "cash ro right face \"0,00 zł\"", "text ro centre face \"X\"", "text ro centre face \"X\"",
        "text ro centre face \"X\""};
    EXPECT_EQ(cells(row("11.")), incomeCells);
    const QStringList incomeItemCells = {
        "text ro fixed centre face \"11.1\"", "text rw left window \"\"", "text rw left window \"\"",
        "text ro centre face \"X\"", "text ro centre face \"X\"", "cash rw right window \"0,00 zł\"",
        "text ro centre face \"X\"", "text ro centre face \"X\"", "text ro centre face \"X\""};
    EXPECT_EQ(cells(row("11.1")), incomeItemCells);

    // Every row of a kind looks like the one shown above, texts aside.
    auto shapes = [&](int r) {
        QStringList out;
        for (int c = 0; c < 9; ++c) {
            TCell *cell = grid->GetCell(c, r);
            out << (cell->Row() == r && cell->Col() == c && c != 4 ? shape(cell) : QString());
        }
        return out;
    };
    // Stops at the total row, so the total and the income rows after it, which are shaped
    // differently, are not compared.
    for (int r = grid->FixedRows(); r < totalRow(); ++r) {
        const QString number = grid->Cells(0, r);
        const QString like = BZ5_IsCategoryRow(grid, r) ? QStringLiteral("1.")
                             : BZ5_IsCostKindRow(grid, r) ? QStringLiteral("3.2")
                                                          : QStringLiteral("3.2.1");
        EXPECT_EQ(shapes(r), shapes(row(like))) << number.toStdString();
    }
    // Categories 2, 3, 7, 9, 10 and 11 never show a share.
    for (const char *n : {"2.", "3.", "7.", "9.", "10.", "11."})
        EXPECT_EQ(at(4, QString::fromLatin1(n)), QStringLiteral("X")) << n;

    // The header.
    const QStringList header = {
        "text ro fixed centre face 1x2 \"L.p.\"",
        "text ro fixed centre multi face 1x2 \"Rodzaje kosztów kwalifikowalnych\"",
        "text ro fixed centre multi face 1x2 \"Kalkulacja kosztu\"",
        "text ro fixed centre multi face 1x2 \"Rodzaj dokumentu rozliczeniowego, który będzie potwierdzać  poniesione "
        "koszty\"",
        "text ro fixed centre multi face 1x2 \"Procentowy udział sumy kosztów danej kategorii, finansowanych ze środków "
        "TALMO, do łącznej wysokości kwoty wnioskowanego dofinansowania zadania\"",
        "text ro fixed centre multi total 4x1 \"Wartość kosztów kwalifikowalnych\r\n w  (w zł)\"",
        "(covered)", "(covered)", "(covered)"};
    EXPECT_EQ(cells(0), header);
    const QStringList amountsHeader = {"(covered)", "(covered)", "(covered)", "(covered)", "(covered)",
                                       "text ro fixed centre multi face \"Ogółem\"",
                                       "text ro fixed centre multi face \"ze środków TALMO\"",
                                       "text ro fixed centre multi face \"Wkład własny Wnioskodawcy - finansowy\"",
                                       "text ro fixed centre multi face \"Wkład własny Wnioskodawcy - niefinansowy\""};
    EXPECT_EQ(cells(1), amountsHeader);
    // The third fixed row numbers the columns, "1." to "9.".
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(shape(grid->GetCell(c, 2)) + QLatin1Char(' ') + grid->Cells(c, 2),
                  QStringLiteral("text ro fixed centre face %1.").arg(c + 1));
}

TEST_F(BudgetTest, NewTaskSummaryHasSixRows)
{
    ASSERT_EQ(summary->ColCount(), 4);
    ASSERT_EQ(summary->RowCount(), 6);
    EXPECT_EQ(summary->FixedCols(), 1);
    EXPECT_EQ(summary->FixedRows(), 1);
    EXPECT_EQ(summary->DefaultRowHeight(), BudgetSummaryRowHeight);
    const QStringList expected = {
        "40,250,100,200",
        "text ro fixed centre face \"L.p.\" | text ro fixed centre multi face \"Kategorie kosztów zadania\" | text ro "
        "fixed centre multi face \"Kwota (w zł)\" | text ro fixed centre multi face \"Uwagi\"",
        "text ro fixed centre face \"1.\" | text ro fixed left multi face \"Koszty kwalifikowalne w \" | cash ro right "
        "face \"0,00 zł\" | text rw left multi window \"\"",
        "text ro fixed centre face \"2.\" | text ro fixed left multi face \"Koszty niekwalifikowalne, w tym:\" | cash "
        "rw right window \"0,00 zł\" | text rw left multi window \"\"",
        "text ro fixed centre face \"2.1\" | text ro fixed left multi face \"   - finansowane ze środków "
        "Wnioskodawcy\" | cash rw right window \"0,00 zł\" | text rw left multi window \"\"",
        "text ro fixed centre face \"2.2\" | text ro fixed left multi face \"   - finansowane z innych źródeł\" | "
        "cash rw right window \"0,00 zł\" | text rw left multi window \"\"",
        "text ro fixed centre face \"3.\" | text ro fixed left multi face \"Całkowite koszty zadania (1+2)\" | cash "
        "ro right face \"0,00 zł\" | text rw left multi window \"\"",
    };
    // The dimensions line is dropped and the widths line kept. Every row line after it must begin
    // with a height of 20, which is cut off before the comparison.
    QStringList lines = snapshot(summary).split(QLatin1Char('\n')).mid(1);
    for (int r = 1; r < lines.size(); ++r) {
        EXPECT_TRUE(lines[r].startsWith(QStringLiteral("20 | "))) << lines[r].toStdString();
        lines[r] = lines[r].mid(5);
    }
    EXPECT_EQ(lines.join(QLatin1Char('\n')), expected.join(QLatin1Char('\n')));
    // As tall as its six rows and the frame.
    EXPECT_EQ(summary->height(), 24 + 6 * 21);
}

TEST_F(BudgetTest, HeadingsNameThePeriodOfTheProjectType)
{
    const struct
    {
        const char *type;
        const char *period;
    } cases[] = {{"", ""}, {"Projekt jednoroczny", "roku 2010"}, {"Projekt wieloletni", "okresie od 2010-01-01 do 2011-03-31"}};
    // The empty type gives an empty period, which leaves the spaces around it in the heading, and
    // each rebuild must still give 44 rows.
    for (const auto &c : cases) {
        // As a file with its tasks brings its type.
        main->projectType().ProjectModeName = QString::fromUtf8(c.type);
        main->projectType().ApplyProjectMode();
        main->RebuildBudgetGrids();
        const QString period = QString::fromUtf8(c.period);
        EXPECT_EQ(grid->Cells(5, 0), QStringLiteral("Wartość kosztów kwalifikowalnych\r\n w %1 (w zł)").arg(period)) << c.type;
        EXPECT_EQ(summary->Cells(1, 1), QStringLiteral("Koszty kwalifikowalne w %1").arg(period)) << c.type;
        EXPECT_EQ(grid->RowCount(), 44);
    }
}

TEST_F(BudgetTest, NumbersAndTheSummaryShowWholeAtTheSmallestWindow)
{
    main->resize(main->minimumSize());
    main->show();
    main->projectType().ProjectModeName = QStringLiteral("Projekt wieloletni");
    main->projectType().ApplyProjectMode();
    main->RebuildBudgetGrids();
    ASSERT_EQ(grid->Cells(0, row(QStringLiteral("10.2.1"))), QStringLiteral("10.2.1"));
    // As a file written with narrower sizes brings them.
    grid->SetColWidths(0, 30);
    for (int r = 0; r < summary->RowCount(); ++r)
        summary->SetRowHeights(r, summary->DefaultRowHeight());
    main->mainNotebook()->setCurrentIndex(TMain::PageZalacznik5);
    main->setRelayoutPending(true);
    main->ApplicationEventsIdle();

    for (int r = 0; r < grid->RowCount(); ++r) {
        const TCell *number = grid->GetCell(0, r);
        // Only unspanned number cells at their own origin are measured; the total row's caption
        // spans five columns.
        if (number->Row() == r && number->ColSpan() == 1) {
            EXPECT_LE(number->MeasureText().width(), grid->ColWidths(0)) << grid->Cells(0, r).toStdString();
        }
    }
    int rows = 0;
    for (int r = 0; r < summary->RowCount(); ++r) {
        for (int c = 0; c < summary->ColCount(); ++c) {
            const TCell *cell = summary->GetCell(c, r);
            if (cell->Row() == r && cell->Col() == c) {
                EXPECT_LE(cell->MeasureText().height(), summary->RowHeights(r)) << cell->Text().toStdString();
            }
        }
        // Adds each row's height and one grid line, the space the viewport must hold for no row to
        // be hidden.
        rows += summary->RowHeights(r) + summary->GridLineWidth();
    }
    EXPECT_GT(summary->RowHeights(1), summary->DefaultRowHeight()) << "the period's two lines";
    EXPECT_GE(summary->viewport()->height(), rows) << "the summary hides a row";
    // What this screen needs is not the application's: the file and the
    // printout keep the sizes the tables came with.
    EXPECT_EQ(grid->StoredColWidth(0), 30);
    for (int r = 0; r < summary->RowCount(); ++r)
        EXPECT_EQ(summary->StoredRowHeight(r), summary->DefaultRowHeight());
}

TEST_F(BudgetTest, BuildingRaisesNoChangeAndKeepsTheHandlers)
{
    // The filled item gains an empty one below, giving 45 rows; the rebuild brings 44 back but
    // leaves the requested amount from before.
    put(6, "1.1.1", "100");
    ASSERT_EQ(grid->RowCount(), 45);
    main->RebuildBudgetGrids();
    EXPECT_EQ(grid->RowCount(), 44);
    EXPECT_EQ(b.B9_WnioskowanaKwota->text(), QStringLiteral("100,00 zł")) << "building does not recalculate";
    EXPECT_FALSE(grid->Updating());
    EXPECT_FALSE(summary->Updating());
    // A change after the rebuild still recalculates, so the change handlers are still connected.
    put(6, "1.1.1", "5");
    EXPECT_EQ(b.B9_WnioskowanaKwota->text(), QStringLiteral("5,00 zł"));
    // Text in a category's calculation cell is a change but moves no amount, so the requested
    // funding stays at 5,00 zł.
    put(2, "3.", "2,5");
    EXPECT_EQ(b.B9_WnioskowanaKwota->text(), QStringLiteral("5,00 zł"));
}

TEST_F(BudgetTest, AnItemWithAValueGetsAnEmptyItemBelowAndLosesItWhenEmptied)
{
    // The same share object is kept across the changes below; only its RowSpan follows the items:
    // 3, then 4, 5 and 4 again.
    TCell *share = cell(4, "1.");
    put(6, "1.1.1", "100");
    EXPECT_EQ(numbers().mid(0, 5), (QStringList{"1.", "1.1", "1.1.1", "1.1.2", "2."}));
    EXPECT_EQ(role(grid, row("1.1.1")), QStringLiteral("item"));
    EXPECT_EQ(role(grid, row("1.1.2")), QStringLiteral("last item"));
    EXPECT_EQ(share->RowSpan(), 4);
    EXPECT_EQ(grid->GetCell(4, row("1.1.2")), share);
    // The new item is empty and shaped like the one above.
    EXPECT_EQ(at(1, "1.1.2"), QString());
    EXPECT_EQ(at(5, "1.1.2"), QStringLiteral("0,00 zł"));
    EXPECT_EQ(at(6, "1.1.2"), QStringLiteral("0,00 zł"));
    EXPECT_EQ(grid->RowHeights(row("1.1.2")), grid->DefaultRowHeight());
    for (int c : {0, 1, 2, 3, 5, 6, 7, 8})
        EXPECT_EQ(shape(cell(c, "1.1.2")), shape(cell(c, "1.1.1"))) << c;

    // Each entry that leaves the last item filled adds one more.
    put(1, "1.1.2", QStringLiteral("Księgowa"));
    put(2, "1.1.2", QStringLiteral("10 h x 50 zł"));
    EXPECT_EQ(numbers().mid(0, 6), (QStringList{"1.", "1.1", "1.1.1", "1.1.2", "1.1.3", "2."}));
    EXPECT_EQ(share->RowSpan(), 5);

    // Emptying the first item removes it; the others move up and are
    // numbered again; the share cell shrinks.
    put(6, "1.1.1", "");
    EXPECT_EQ(numbers().mid(0, 5), (QStringList{"1.", "1.1", "1.1.1", "1.1.2", "2."}));
    EXPECT_EQ(at(1, "1.1.1"), QStringLiteral("Księgowa"));
    EXPECT_EQ(share->RowSpan(), 4);
    EXPECT_EQ(grid->RowCount(), 45);

    // An item of income is numbered below its category; the category has
    // an "X" and no share to grow, so the new item gets its own "X".
    put(5, "11.1", "250");
    EXPECT_EQ(numbers().mid(numbers().size() - 3), (QStringList{"11.", "11.1", "11.2"}));
    EXPECT_EQ(shape(cell(4, "11.2")), QStringLiteral("text ro centre face"));
    EXPECT_EQ(at(4, "11.2"), QStringLiteral("X"));
    EXPECT_EQ(at(3, "11.2"), QStringLiteral("X"));
    EXPECT_EQ(at(5, "11.2"), QStringLiteral("0,00 zł"));
    EXPECT_EQ(at(6, "11.2"), QStringLiteral("X"));
}

TEST_F(BudgetTest, ItemsHoldingOnlyMarkersOrZerosCountAsEmpty)
{
    const struct
    {
        int col;
        const char *text;
        bool empty;
    } cases[] = {
        {1, "", true},
        {1, "(Nie dotyczy)", true},
        {6, "0", true},
        {6, "(Nie dotyczy)", true},
        {6, "nic", true},
        {7, "0,00 zł", true},
        {2, "x", false},
        {3, "(nie dotyczy)", true},
        {8, "0,01", false},
    };
    // Any change recalculates; a remark of the summary is one.
    auto recalculate = [&] { summary->GetCell(3, 1)->SetText(summary->Cells(3, 1) + QLatin1Char('.')); };
    for (const auto &c : cases) {
        put(1, "2.1.1", QStringLiteral("Trener"));
        ASSERT_TRUE(numbers().contains(QStringLiteral("2.1.2")));
        // As a stored budget may hold it, without a recalculation.
        grid->BeginUpdate();
        put(1, "2.1.1", QString());
        put(c.col, "2.1.1", QString::fromUtf8(c.text));
        grid->EndUpdate();
        // Markers in either case and unreadable or zero amounts count as empty; any real text,
        // even "x", and a single grosz count as filled.
        EXPECT_EQ(BZ5RowIsEmpty(grid, row("2.1.1")), c.empty) << c.col << " " << c.text;
        recalculate();
        EXPECT_EQ(numbers().contains(QStringLiteral("2.1.2")), !c.empty) << c.col << " " << c.text;
        // Back to one empty item.
        grid->BeginUpdate();
        // Every 2.1.x item is reset, text columns to empty and amounts to 0,00 zł, so that the
        // next recalculation leaves only 2.1.1.
        for (const QString &n : numbers())
            if (n.startsWith(QStringLiteral("2.1.")))
                for (int col : {1, 2, 3, 6, 7, 8})
                    put(col, n, col < 6 ? QString() : QStringLiteral("0,00 zł"));
        grid->EndUpdate();
        recalculate();
        ASSERT_FALSE(numbers().contains(QStringLiteral("2.1.2")));
    }
}

TEST_F(BudgetTest, TwoEmptyItemsInTheMiddleGoInOneRecalculation)
{
    for (const char *n : {"5.2.1", "5.2.2", "5.2.3", "5.2.4"})
        put(1, QString::fromLatin1(n), QStringLiteral("Pozycja %1").arg(QLatin1String(n)));
    // 9 rows: 5., 5.1, 5.1.1, 5.2, the four filled items 5.2.1 to 5.2.4, and the empty 5.2.5 added
    // after them.
    ASSERT_EQ(cell(4, "5.")->RowSpan(), 9);
    // As a stored budget may hold them: emptied without a recalculation.
    grid->BeginUpdate();
    put(1, "5.2.2", QString());
    put(1, "5.2.3", QString());
    grid->EndUpdate();
    // A change in a different category triggers the recalculation that removes both empty items at
    // once, so the recalculation covers the whole grid.
    put(1, "1.1.1", QStringLiteral("Koordynator"));
    // row("5.") minus FixedRows() is the category's index in numbers(), so the slice starts at
    // category 5.
    EXPECT_EQ(numbers().mid(row("5.") - grid->FixedRows(), 8),
              (QStringList{"5.", "5.1", "5.1.1", "5.2", "5.2.1", "5.2.2", "5.2.3", "6."}));
    EXPECT_EQ(at(1, "5.2.1"), QStringLiteral("Pozycja 5.2.1"));
    EXPECT_EQ(at(1, "5.2.2"), QStringLiteral("Pozycja 5.2.4"));
    EXPECT_EQ(at(1, "5.2.3"), QString());
    // 7 rows after two items leave: 5.2.4 is renumbered 5.2.2 and the empty 5.2.5 becomes 5.2.3.
    EXPECT_EQ(cell(4, "5.")->RowSpan(), 7);
    EXPECT_EQ(grid->GetCell(4, row("5.2.3")), cell(4, "5."));
    EXPECT_NE(grid->GetCell(4, row("6.")), cell(4, "5."));
}

TEST_F(BudgetTest, AnItemAddsUpInItsCostKindCategoryAndTotal)
{
    item(QStringLiteral("1.1.1"), QStringLiteral("Koordynator"), "100", "20", "5");
    EXPECT_EQ(amounts(QStringLiteral("1.1.1")), QStringLiteral("125,00 zł | 100,00 zł | 20,00 zł | 5,00 zł"));
    EXPECT_EQ(amounts(QStringLiteral("1.1")), QStringLiteral("125,00 zł | 100,00 zł | 20,00 zł | 5,00 zł"));
    EXPECT_EQ(amounts(QStringLiteral("1.")), QStringLiteral("125,00 zł | 100,00 zł | 20,00 zł | 5,00 zł"));
    EXPECT_EQ(totals(), QStringLiteral("125,00 zł | 100,00 zł | 20,00 zł | 5,00 zł"));
    EXPECT_EQ(amounts(QStringLiteral("2.")), QStringLiteral("0,00 zł | 0,00 zł | 0,00 zł | 0,00 zł"));
    EXPECT_EQ(summary->Cells(2, 1), QStringLiteral("125,00 zł"));
    EXPECT_EQ(summary->Cells(2, 5), QStringLiteral("125,00 zł"));
    // 125 is 100+20+5. The own contribution is 20+5 = 25, of which 20 is financial and 5
    // non-financial; 100 is requested, all of it in a current cost kind.
    EXPECT_EQ(budgetSection(), (QStringList{"125,00 zł", "25,00 zł", "125,00 zł", "25,00 zł", "20,00 zł", "5,00 zł",
                                            "100,00 zł", "100,00 zł", "0,00 zł"}));
}

// Thirty times 0,10 plus 0,01 must give exactly 3,01 zł, which only whole-grosze arithmetic
// guarantees.
TEST_F(BudgetTest, SumsAreExactToTheGrosz)
{
    // Amounts add up as whole grosze: thirty times 0,10 zł and a grosz.
    for (int i = 1; i <= 30; ++i)
        put(6, QStringLiteral("7.1.%1").arg(i), QStringLiteral("0,10"));
    put(6, QStringLiteral("7.1.31"), QStringLiteral("0,01"));
    EXPECT_EQ(at(6, "7.1"), QStringLiteral("3,01 zł"));
    EXPECT_EQ(at(6, "7."), QStringLiteral("3,01 zł"));
    // 9 999 999 999,99 plus 3,01 gives 10 000 000 003,00; in grosze that is far above the range of
    // a 32-bit integer.
    put(6, QStringLiteral("8.1.1"), QStringLiteral("9 999 999 999,99"));
    EXPECT_EQ(at(6, "8."), QStringLiteral("9 999 999 999,99 zł"));
    EXPECT_EQ(b.B9_WnioskowanaKwota->text(), QStringLiteral("10 000 000 003,00 zł"));
}

TEST_F(BudgetTest, AFilledBudgetGivesItsGoldenValues)
{
    item(QStringLiteral("1.1.1"), QStringLiteral("Koordynator zadania"), "4 000,00", "500", "0");
    item(QStringLiteral("2.1.1"), QStringLiteral("Trener"), "12 000", "0", "1 500,00 zł");
    item(QStringLiteral("2.1.2"), QStringLiteral("Psycholog"), "6000", "1 000", "");
    item(QStringLiteral("3.1.1"), QStringLiteral("Materiały szkoleniowe"), "2 500,50", "", "");
    item(QStringLiteral("3.2.1"), QStringLiteral("Sprzęt rehabilitacyjny"), "3 000", "", "");
    item(QStringLiteral("4.1.1"), QStringLiteral("Czynsz"), "1 200", "300", "");
    item(QStringLiteral("5.2.1"), QStringLiteral("Komputer"), "2 400 PLN", "", "");
    item(QStringLiteral("6.1.1"), QStringLiteral("Malowanie sali"), "1 000", "", "500");
    item(QStringLiteral("8.1.1"), QStringLiteral("Ulotki"), "700", "", "");
    // Income goes into column 5 of 11.1; the summary rows 2 to 4 take 800, 300 and 500.
    put(1, "11.1", QStringLiteral("Opłaty uczestników"));
    put(5, "11.1", QStringLiteral("1 000"));
    summary->GetCell(2, 2)->SetText(QStringLiteral("800"));
    summary->GetCell(2, 3)->SetText(QStringLiteral("300"));
    summary->GetCell(2, 4)->SetText(QStringLiteral("500"));

    const struct
    {
        const char *number;
        const char *amounts;
    } rows[] = {
        {"1.", "4 500,00 zł | 4 000,00 zł | 500,00 zł | 0,00 zł"},
        {"1.1", "4 500,00 zł | 4 000,00 zł | 500,00 zł | 0,00 zł"},
        {"1.1.1", "4 500,00 zł | 4 000,00 zł | 500,00 zł | 0,00 zł"},
        {"1.1.2", "0,00 zł | 0,00 zł | 0,00 zł | 0,00 zł"},
        {"2.", "20 500,00 zł | 18 000,00 zł | 1 000,00 zł | 1 500,00 zł"},
        {"2.1", "20 500,00 zł | 18 000,00 zł | 1 000,00 zł | 1 500,00 zł"},
        {"2.1.1", "13 500,00 zł | 12 000,00 zł | 0,00 zł | 1 500,00 zł"},
        {"2.1.2", "7 000,00 zł | 6 000,00 zł | 1 000,00 zł | 0,00 zł"},
        {"3.", "5 500,50 zł | 5 500,50 zł | 0,00 zł | 0,00 zł"},
        {"3.1", "2 500,50 zł | 2 500,50 zł | 0,00 zł | 0,00 zł"},
        {"3.2", "3 000,00 zł | 3 000,00 zł | 0,00 zł | 0,00 zł"},
        {"4.", "1 500,00 zł | 1 200,00 zł | 300,00 zł | 0,00 zł"},
        {"5.", "2 400,00 zł | 2 400,00 zł | 0,00 zł | 0,00 zł"},
        {"5.1", "0,00 zł | 0,00 zł | 0,00 zł | 0,00 zł"},
        {"5.2", "2 400,00 zł | 2 400,00 zł | 0,00 zł | 0,00 zł"},
        {"6.", "1 500,00 zł | 1 000,00 zł | 0,00 zł | 500,00 zł"},
        {"7.", "0,00 zł | 0,00 zł | 0,00 zł | 0,00 zł"},
        {"8.", "700,00 zł | 700,00 zł | 0,00 zł | 0,00 zł"},
        {"10.", "0,00 zł | 0,00 zł | 0,00 zł | 0,00 zł"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(amounts(QString::fromLatin1(r.number)), QString::fromUtf8(r.amounts)) << r.number;
    // Requested funding is 4000 + 12000 + 6000 + 2500,50 + 3000 + 1200 + 2400 + 1000 + 700 = 32
    // 800,50. Own financial is 500 + 1000 + 300 = 1 800, and non-financial is 1500 + 500 = 2 000.
    EXPECT_EQ(totals(), QStringLiteral("36 600,50 zł | 32 800,50 zł | 1 800,00 zł | 2 000,00 zł"));
    // The income adds up in its category only.
    EXPECT_EQ(at(5, "11."), QStringLiteral("1 000,00 zł"));
    EXPECT_EQ(at(6, "11."), QStringLiteral("X"));

    // Shares of the requested funding; category 1 is over its limit of 10 %.
    const struct
    {
        const char *number;
        const char *share;
        const char *colour;
    } shares[] = {{"1.", "12,19 %", "over"}, {"4.", "3,66 %", "face"}, {"5.", "7,32 %", "face"},
                  {"6.", "3,05 %", "face"},  {"8.", "2,13 %", "face"}};
    for (const auto &s : shares) {
        EXPECT_EQ(at(4, QString::fromLatin1(s.number)), QString::fromUtf8(s.share)) << s.number;
        EXPECT_EQ(colourName(cell(4, QString::fromLatin1(s.number))), QString::fromLatin1(s.colour)) << s.number;
    }

    EXPECT_EQ(summary->Cells(2, 1), QStringLiteral("36 600,50 zł"));
    // 37 400,50 is 36 600,50 plus summary row 2 (800); rows 3 and 4 are parts of it and are not
    // added again.
    EXPECT_EQ(summary->Cells(2, 5), QStringLiteral("37 400,50 zł"));
    // 4 600 is 1 800 + 2 000 + 800, and 3 800 leaves out the 800. 32 800,50 splits into 27 400,50
    // current and 5 400 investment, from 3.2.1 (3 000) and 5.2.1 (2 400).
    EXPECT_EQ(budgetSection(), (QStringList{"37 400,50 zł", "4 600,00 zł", "36 600,50 zł", "3 800,00 zł", "1 800,00 zł",
                                            "2 000,00 zł", "32 800,50 zł", "27 400,50 zł", "5 400,00 zł"}));
}

TEST_F(BudgetTest, CostKindsSortTheRequestedFunding)
{
    // Each cost kind decides anew: an investment after a current kind of
    // the same category is an investment only. Only the requested funding
    // (column 6) counts, never the own contribution beside it.
    const struct
    {
        const char *item;
        const char *requested;
        const char *own;
        const char *current;
        const char *investment;
    } cases[] = {
        {"3.1.1", "100", "30", "100,00 zł", "0,00 zł"},
        {"3.2.1", "50", "20", "100,00 zł", "50,00 zł"},
        {"10.1.1", "7", nullptr, "107,00 zł", "50,00 zł"},
        {"10.2.1", "10", nullptr, "107,00 zł", "60,00 zł"},
    };
    // The two totals build up across the cases: 100 current, then 50 investment, then 107 current,
    // then 60 investment. The own amounts of 30 and 20 never count, so the requested funding ends
    // at 100+50+7+10 = 167.
    for (const auto &c : cases) {
        put(6, QString::fromLatin1(c.item), QString::fromLatin1(c.requested));
        if (c.own)
            put(7, QString::fromLatin1(c.item), QString::fromLatin1(c.own));
        EXPECT_EQ(b.B9_KosztyBiezace->text(), QString::fromUtf8(c.current)) << c.item;
        EXPECT_EQ(b.B9_KosztyInwest->text(), QString::fromUtf8(c.investment)) << c.item;
    }
    EXPECT_EQ(b.B9_WnioskowanaKwota->text(), QStringLiteral("167,00 zł"));
}

TEST_F(BudgetTest, NonEligibleCostsCountInTheTotalCostsOnly)
{
    put(6, "2.1.1", "1000");
    put(7, "2.1.1", "100");
    const struct
    {
        int row;
        const char *value;
        const char *total;
        const char *whole;
        const char *own;
    } cases[] = {
        {2, "250,50", "1 350,50 zł", "1 350,50 zł", "350,50 zł"},
        {3, "999", "1 350,50 zł", "1 350,50 zł", "350,50 zł"},
        {4, "1", "1 350,50 zł", "1 350,50 zł", "350,50 zł"},
        {2, "(Nie dotyczy)", "1 100,00 zł", "1 100,00 zł", "100,00 zł"},
        {2, "12,5", "1 112,50 zł", "1 112,50 zł", "112,50 zł"},
        {3, "0", "1 112,50 zł", "1 112,50 zł", "112,50 zł"},
    };
    // The base is 1 100 (1000 requested plus 100 own). Only summary row 2 adds to the totals and
    // the own contribution, so 250,50 there gives 1 350,50 whatever rows 3 and 4 hold, and "(Nie
    // dotyczy)" there counts as 0.
    for (const auto &c : cases) {
        summary->GetCell(2, c.row)->SetText(QString::fromUtf8(c.value));
        EXPECT_EQ(summary->Cells(2, 5), QString::fromUtf8(c.total)) << c.row << c.value;
        EXPECT_EQ(b.B9_CalkowityKoszt->text(), QString::fromUtf8(c.whole)) << c.row << c.value;
        EXPECT_EQ(b.B9_WkladWlasny->text(), QString::fromUtf8(c.own)) << c.row << c.value;
        EXPECT_EQ(b.B9_LaczneKoszty->text(), QStringLiteral("1 100,00 zł"));
    }
    // A remark changes nothing but is a change all the same.
    summary->GetCell(3, 1)->SetText(QStringLiteral("Uwaga"));
    EXPECT_EQ(summary->Cells(2, 5), QStringLiteral("1 112,50 zł"));
}

TEST_F(BudgetTest, AShareAtItsLimitPassesAndOneGroszMoreIsOver)
{
    const struct
    {
        const char *limit;
        const char *category1;
        const char *others;
        const char *share;
        const char *colour;
    } cases[] = {
        {nullptr, "4 858,56", "43 727,04", "10 %", "face"}, // exactly 10 % of 48 585,60 zł
        {nullptr, "4 858,57", "43 727,03", "10 %", "over"},
        {nullptr, "4 858,55", "43 727,05", "10 %", "face"},
        {"7,5", "3 643,92", "44 941,68", "7,5 %", "face"}, // the limit is read as 7,5
        {"7,5", "3 643,93", "44 941,67", "7,5 %", "over"},
        {"7,5", "0,01", "48 585,59", "0 %", "face"},
        {"10 %", "4 858,56", "43 727,04", "10 %", "face"},
        {"10 %", "4 858,57", "43 727,03", "10 %", "over"},
        {"dziesięć", "48 585,60", "0", "100 %", "over"}, // no number: no limit, the red stays
    };
    for (const auto &c : cases) {
        // Each case sets its configuration before its amounts; a null limit frees the changed one,
        // and the failure label calls that default 10.
        if (c.limit)
            useCategory1Limit(QString::fromUtf8(c.limit));
        else
            FreeConfiguration();
        put(6, "1.1.1", QString::fromUtf8(c.category1));
        put(6, "2.1.1", QString::fromUtf8(c.others));
        ASSERT_EQ(b.B9_WnioskowanaKwota->text(), QStringLiteral("48 585,60 zł"));
        EXPECT_EQ(at(4, "1."), QString::fromUtf8(c.share)) << c.category1 << " limit " << (c.limit ? c.limit : "10");
        EXPECT_EQ(colourName(cell(4, "1.")), QString::fromLatin1(c.colour)) << c.category1 << " limit " << (c.limit ? c.limit : "10");
    }
}

TEST_F(BudgetTest, TheSharesOfANegativeTotalAreColouredByTheirOwnLimits)
{
    // -20 zł of -100 zł is 20 %, over the 10 % of category 1; the categories
    // of nothing hold 0 %, within every limit.
    put(6, "1.1.1", "-20");
    put(6, "2.1.1", "-80");
    ASSERT_EQ(b.B9_WnioskowanaKwota->text(), QStringLiteral("-100,00 zł"));
    EXPECT_EQ(at(4, "1."), QStringLiteral("20 %"));
    EXPECT_EQ(colourName(cell(4, "1.")), QStringLiteral("over"));
    for (const char *n : {"4.", "5.", "6.", "8."}) {
        EXPECT_EQ(at(4, QString::fromLatin1(n)), QStringLiteral("0 %")) << n;
        EXPECT_EQ(colourName(cell(4, QString::fromLatin1(n))), QStringLiteral("face")) << n;
    }
}

TEST_F(BudgetTest, WithNothingRequestedEveryShareIsZeroAndNoneIsRed)
{
    put(6, "1.1.1", "500");
    put(6, "4.1.1", "100");
    // With 600 requested, 500 in category 1 and 100 in category 4 (16,67 %) are both over their
    // limits before the amounts go back to zero.
    ASSERT_EQ(colourName(cell(4, "1.")), QStringLiteral("over"));
    ASSERT_EQ(at(4, "4."), QStringLiteral("16,67 %"));
    ASSERT_EQ(colourName(cell(4, "4.")), QStringLiteral("over"));
    put(6, "1.1.1", "0");
    put(6, "4.1.1", "0");
    for (const char *n : {"1.", "4.", "5.", "6.", "8."}) {
        EXPECT_EQ(at(4, QString::fromLatin1(n)), QStringLiteral("0 %")) << n;
        EXPECT_EQ(colourName(cell(4, QString::fromLatin1(n))), QStringLiteral("face")) << n;
    }
    // The own contribution alone requests nothing either.
    put(7, "1.1.1", "300");
    EXPECT_EQ(at(4, "1."), QStringLiteral("0 %"));
    EXPECT_EQ(colourName(cell(4, "1.")), QStringLiteral("face"));
}

TEST_F(BudgetTest, AnUnreadableAmountCountsAsNothing)
{
    put(6, "1.1.1", "10");
    // Texts a stored budget may hold in its amount cells.
    for (const char *text : {"dziesięć", "(Nie dotyczy)", "1,2,3", "12 zł 50 gr"}) {
        // SetCells bypasses put, so the text is stored as it is. The row's total then counts only
        // its own 5 zł, the totals are 10 + 5, and no message is shown.
        grid->SetCells(6, row("2.1.1"), QString::fromUtf8(text));
        put(7, "2.1.1", "5");
        EXPECT_EQ(amounts(QStringLiteral("2.1.1")), QStringLiteral("5,00 zł | %1 | 5,00 zł | 0,00 zł").arg(QString::fromUtf8(text)));
        EXPECT_EQ(totals(), QStringLiteral("15,00 zł | 10,00 zł | 5,00 zł | 0,00 zł")) << text;
        EXPECT_EQ(at(4, "1."), QStringLiteral("100 %"));
        put(7, "2.1.1", "0");
    }
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

TEST_F(BudgetTest, AFailedRecalculationLeavesTheGridsWorking)
{
    put(6, "1.1.1", "10");
    // A position that holds something that is no cell fails the run half way.
    const int r = row("2.1.1");
    QObject stranger;
    // The slot's original object is kept so it can be put back once the failure has been seen.
    QObject *own = grid->Objects(6, r);
    grid->SetObjects(6, r, &stranger);
    // Filling 1.1.2 adds a row, which moves the foreign object down and fails the recalculation
    // half way through.
    put(1, "1.1.2", QStringLiteral("Pozycja"));
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_TRUE(fake.messages.shown[0].text.contains(QStringLiteral("Invalid class typecast")));
    // After the failure neither grid is left updating, and both keep their change handlers.
    EXPECT_FALSE(grid->Updating());
    EXPECT_FALSE(summary->Updating());
    EXPECT_TRUE(grid->OnChange);
    EXPECT_TRUE(summary->OnChange);

    // The rows went on moving until the run failed.
    int moved = r;
    // The foreign object now sits further down, because the rows had already moved before the
    // failure; it is found by scanning from its old row.
    while (grid->Objects(6, moved) != &stranger)
        ++moved;
    grid->SetObjects(6, moved, own);
    put(6, "2.1.1", "20");
    // After the repair, 10 + 20 gives 30 and the numbering is complete again, with no second
    // message.
    EXPECT_EQ(b.B9_WnioskowanaKwota->text(), QStringLiteral("30,00 zł"));
    EXPECT_EQ(numbers().mid(0, 5), (QStringList{"1.", "1.1", "1.1.1", "1.1.2", "1.1.3"}));
    EXPECT_EQ(fake.messages.shown.size(), 1);
}

TEST_F(BudgetTest, ALongTextMakesItsRowTallerAndNeverLower)
{
    put(1, "4.1.1", QStringLiteral("Czynsz"));
    const int before = grid->RowHeights(row("4.1.1"));
    EXPECT_EQ(before, grid->DefaultRowHeight()) << "one line fits a default row";
    put(2, "4.1.1", QStringLiteral("Czynsz za lokal przy ulicy Świętokrzyskiej w Łodzi, 12 miesięcy po 100 zł"));
    EXPECT_TRUE(cell(2, "4.1.1")->Multiline());
    EXPECT_FALSE(cell(1, "4.1.1")->Multiline());
    const int taller = grid->RowHeights(row("4.1.1"));
    // The wrapped calculation makes the row more than twice a default row. Shortening or emptying
    // the text later keeps that height, while the name cell stays single-line.
    EXPECT_GT(taller, 2 * before);
    put(2, "4.1.1", QStringLiteral("12 x 100 zł"));
    EXPECT_EQ(grid->RowHeights(row("4.1.1")), taller);
    put(2, "4.1.1", QString());
    EXPECT_EQ(grid->RowHeights(row("4.1.1")), taller);
}

// Entries through the cell editor, as the user makes them: every committed
// change recalculates, also "(Nie dotyczy)" and an emptied cell.
TEST_F(BudgetTest, EveryCommittedEntryRecalculates)
{
    showBudgetPage();
    TCellEditor *editor = grid->CellEditor();
    // The editor is opened only when it is not already on the cell, since Return leaves it open
    // there. Ctrl+A and Delete clear the entry, and each character is sent as text with
    // Key_unknown, so Polish letters arrive as typed.
    auto enter = [&](const char *number, int col, const QString &text) {
        TCell *target = cell(col, QString::fromLatin1(number));
        // Enter leaves the editor open on its cell.
        if (!editor->IsOpen() || editor->Cell() != target)
            target->ShowEditor();
        QApplication::processEvents();
        EXPECT_EQ(editor->Cell(), cell(col, QString::fromLatin1(number)));
        QWidget *edit = editor->Edit()->ActiveEdit();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        if (text == QStringLiteral("(Nie dotyczy)")) {
            main->EditNieDotyczyExecute(); // Ctrl+N
        } else {
            for (QChar ch : text)
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        ASSERT_EQ(editor->Text(), text);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    };
    const struct
    {
        int col;
        const char *text;
        const char *stored;
        const char *requested;
        const char *items;
    } cases[] = {
        {6, "250", "250,00 zł", "250,00 zł", "1.1.1 1.1.2"},
        {1, "Koordynator", "Koordynator", "250,00 zł", "1.1.1 1.1.2"},
        {6, "(Nie dotyczy)", "(Nie dotyczy)", "0,00 zł", "1.1.1 1.1.2"},
        {6, "1 000,50", "1 000,50 zł", "1 000,50 zł", "1.1.1 1.1.2"},
        {1, "", "", "1 000,50 zł", "1.1.1 1.1.2"},
        // Emptied, the item goes and the empty one below takes its number.
        {6, "", "0,00 zł", "0,00 zł", "1.1.1"},
        {1, "(Nie dotyczy)", "(Nie dotyczy)", "0,00 zł", "1.1.1"},
        {1, "Księgowość", "Księgowość", "0,00 zł", "1.1.1 1.1.2"},
        {1, "(Nie dotyczy)", "", "0,00 zł", "1.1.1"},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        enter("1.1.1", c.col, text);
        EXPECT_EQ(at(c.col, QStringLiteral("1.1.1")), QString::fromUtf8(c.stored)) << c.col << " " << c.text;
        EXPECT_EQ(b.B9_WnioskowanaKwota->text(), QString::fromUtf8(c.requested)) << c.col << " " << c.text;
        QStringList items;
        for (const QString &n : numbers())
            if (n.startsWith(QStringLiteral("1.1.")))
                items << n;
        EXPECT_EQ(items.join(QLatin1Char(' ')), QString::fromLatin1(c.items)) << c.col << " " << c.text;
    }

    // A commit by leaving the cell, in the summary too.
    put(6, "1.1.1", "100");
    TCell *nonEligible = summary->GetCell(2, 2);
    nonEligible->ShowEditor();
    QApplication::processEvents();
    summary->CellEditor()->SetText(QStringLiteral("40"));
    summary->CellEditor()->Hide();
    EXPECT_EQ(b.B9_CalkowityKoszt->text(), QStringLiteral("140,00 zł"));
    nonEligible->ShowEditor();
    QApplication::processEvents();
    summary->CellEditor()->SetText(QStringLiteral("(Nie dotyczy)"));
    summary->CellEditor()->Hide();
    EXPECT_EQ(nonEligible->Text(), QStringLiteral("(Nie dotyczy)"));
    EXPECT_EQ(b.B9_CalkowityKoszt->text(), QStringLiteral("100,00 zł"));
    EXPECT_TRUE(fake.messages.shown.isEmpty());
    main->hide();
}

// A budget with the most rows the application can hold gets no new empty
// item: the user who fills a group's last item is told so on the budget,
// once, and again only after the budget has had room.
TEST_F(BudgetTest, ABudgetFilledToItsMostRowsSaysItHoldsNoMore)
{
    // LargestTable gives the most rows this grid's name may hold.
    const int largest = LargestTable(grid->objectName())->rows;
    // One row short of the most, every group ending in its empty item.
    grid->BeginUpdate();
    // Items are added to the first group until the budget is one row short of the most. All of
    // them but the last are then named, so the group ends in one empty item.
    while (grid->RowCount() < largest - 1)
        BZ5_AddItemRow(grid, row(QStringLiteral("1.1.1")));
    const int lastOfFirstGroup = row(QStringLiteral("2.")) - 1; // just above the next category
    for (int r = row(QStringLiteral("1.1.1")); r < lastOfFirstGroup; ++r)
        grid->GetCell(1, r)->SetText(QStringLiteral("Pozycja"));
    grid->EndUpdate();
    showBudgetPage();
    TCellEditor *editor = grid->CellEditor();
    const auto enter = [&](const QString &number, int col, const QString &text) {
        grid->setFocus();
        cell(col, number)->ShowEditor();
        // The cell in view, as the user who types in it has it.
        main->pageScrollBox(TMain::PageZalacznik5)->ensureWidgetVisible(editor);
        QApplication::processEvents();
        QWidget *edit = editor->Edit()->ActiveEdit();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    };
    // The first group takes its last item and gets an empty one: the most
    // rows, and room still in every group.
    enter(grid->Cells(0, lastOfFirstGroup), 1, QStringLiteral("Pozycja"));
    ASSERT_EQ(grid->RowCount(), largest);
    EXPECT_FALSE(main->balloonHint().isShown());
    // The next group's only item, filled, would need a row more.
    enter(QStringLiteral("2.1.1"), 1, QStringLiteral("Kadra"));
    EXPECT_EQ(grid->RowCount(), largest);
    // Filling 2.1.1 would need a new row that the budget cannot take, so the row count stays and
    // the message appears.
    EXPECT_TRUE(ToldFull(*main, grid, QStringLiteral("287")));
    // More entries in the budget: it has said it.
    main->HideBalloonHint();
    enter(QStringLiteral("2.1.1"), 6, QStringLiteral("100"));
    enter(QStringLiteral("3.1.1"), 1, QStringLiteral("Bilety"));
    EXPECT_FALSE(main->balloonHint().isShown());
    // Emptied, the items leave room; filled again, the budget says it again.
    enter(QStringLiteral("3.1.1"), 1, QString());
    enter(QStringLiteral("2.1.1"), 6, QString());
    enter(QStringLiteral("2.1.1"), 1, QString());
    EXPECT_FALSE(main->balloonHint().isShown());
    // The message is shown again only after the items that had no empty one below were emptied,
    // and an item was filled again.
    enter(QStringLiteral("2.1.1"), 1, QStringLiteral("Kadra"));
    EXPECT_TRUE(main->balloonHint().isShown());
    // Shown again after another task's budget, the full budget is a table
    // loaded anew: it says so at the first entry that would need a row.
    main->HideBalloonHint();
    // Switching to another task and back loads the full budget anew, so the first entry that would
    // need a row brings the message again.
    main->document()->AddJob();
    main->document()->SelectJob(1, true);
    main->document()->SelectJob(0, true);
    showBudgetPage();
    ASSERT_EQ(grid->RowCount(), largest);
    EXPECT_FALSE(main->balloonHint().isShown());
    enter(QStringLiteral("3.1.1"), 1, QStringLiteral("Bilety"));
    EXPECT_TRUE(main->balloonHint().isShown());
    main->hide();
}

// Enter on an entry that wraps in its cell turns the cell's editor into the
// multi-line one in place: the focus stays in that cell, the next word
// typed goes there, and the page stays where it was.
TEST_F(BudgetTest, EnterOnAWrappingEntryKeepsTheFocusAndThePage)
{
    main->document()->AddJob();
    main->document()->AddJob();
    main->taskList().SelectJob(2);
    // Two extra tasks and a 700-pixel-high window make the budget page long enough to scroll,
    // which the next assertion requires.
    main->resize(1366, 700);
    main->show();
    main->mainNotebook()->setCurrentIndex(TMain::PageZalacznik5);
    QApplication::setActiveWindow(main.get());
    main->ApplicationEventsIdle();
    QApplication::processEvents();
    QScrollArea *page = main->pageScrollBox(TMain::PageZalacznik5);
    ASSERT_TRUE(page);
    ASSERT_GT(page->verticalScrollBar()->maximum(), 0) << "the page does not scroll";
    TCellEditor *editor = grid->CellEditor();
    TCell *target = cell(2, QStringLiteral("2.1.1"));
    ASSERT_FALSE(target->Multiline());
    target->ShowEditor();
    QApplication::processEvents();
    // The page at its top, the cell in view.
    page->ensureWidgetVisible(editor);
    main->ApplicationEventsIdle();
    QApplication::processEvents();
    const int scrolled = page->verticalScrollBar()->value();
    auto type = [](const QString &text) {
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
    };
    // Events are processed before and after the idle pass, so the passes queued by an Enter and by
    // the layout have both run.
    auto settle = [&] {
        QApplication::processEvents();
        main->ApplicationEventsIdle();
        QApplication::processEvents();
    };
    // The editor starts in its single-line edit; after Return on a wrapping entry, focus must move
    // to the memo editor on the same cell, without the page scrolling.
    ASSERT_EQ(QApplication::focusWidget(), editor->Edit()->LineEdit());
    type(QStringLiteral("80 godz. x 100 zł"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    ASSERT_TRUE(target->Multiline()) << "the entry fits one line of the cell";
    EXPECT_TRUE(editor->IsOpen());
    EXPECT_EQ(editor->Cell(), target);
    EXPECT_EQ(QApplication::focusWidget(), editor->Edit()->Memo());
    EXPECT_EQ(page->verticalScrollBar()->value(), scrolled);
    // The entry stands wholly selected, as after an Enter that keeps its
    // edit: the next key typed never goes unseen before the entry.
    auto expectTheEntrySelected = [&] {
        EXPECT_EQ(editor->Edit()->SelStart(), 0);
        EXPECT_EQ(editor->Edit()->SelEnd(), editor->Edit()->TextLength());
    };
    expectTheEntrySelected();

    // Ctrl+End clears the whole-entry selection and puts the caret at the end, so " faktura" is
    // added to the entry instead of replacing it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    type(QStringLiteral(" faktura"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_EQ(target->Text(), QStringLiteral("80 godz. x 100 zł faktura"));
    expectTheEntrySelected();
    // No summary cell may hold the typed word, and the summary's editor must stay closed, showing
    // the keys went only to the budget cell.
    for (int r = 0; r < summary->RowCount(); ++r)
        for (int c = 0; c < summary->ColCount(); ++c)
            EXPECT_FALSE(summary->Cells(c, r).contains(QStringLiteral("faktura"))) << c << "," << r;
    EXPECT_FALSE(summary->CellEditor()->IsOpen());
    EXPECT_EQ(page->verticalScrollBar()->value(), scrolled);
    EXPECT_TRUE(fake.messages.shown.isEmpty());
    main->hide();
}

// Tab and Shift+Tab walk the cells of the budget that take an entry, past
// an item's share and computed total; a key typed on a cell that takes none
// is refused with the beep, never dropped unheard.
TEST_F(BudgetTest, TabSkipsTheCellsThatTakeNoEntryAndTypingOnOneBeeps)
{
    showBudgetPage();
    TCellEditor *editor = grid->CellEditor();
    struct Case
    {
        const char *what;
        int key;
        Qt::KeyboardModifiers modifiers;
        int fromCol;
        const char *fromItem;
        QStringList reached; // item:column after each key
    };
    const Case cases[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, 1, "1.1.1", {"1.1.1:2", "1.1.1:3", "1.1.1:6", "1.1.1:7", "1.1.1:8", "2.1.1:1"}},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, 1, "2.1.1",
         {"1.1.1:8", "1.1.1:7", "1.1.1:6", "1.1.1:3", "1.1.1:2", "1.1.1:1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TCell *from = cell(c.fromCol, QString::fromLatin1(c.fromItem));
        if (editor->Cell() != from || !editor->IsOpen())
            from->ShowEditor();
        QApplication::processEvents();
        QStringList reached;
        for (int i = 0; i < c.reached.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(c.key), c.modifiers);
            QApplication::processEvents();
            // Position is read from the grid's current row and column, named by the row's number
            // in column 0.
            reached << QStringLiteral("%1:%2").arg(grid->Cells(0, grid->Row())).arg(grid->Col());
            EXPECT_TRUE(editor->IsOpen()) << reached.last().toStdString();
            EXPECT_TRUE(grid->isAncestorOf(QApplication::focusWidget())) << reached.last().toStdString();
        }
        EXPECT_EQ(reached, c.reached);
    }
    // Commits and closes the editor before the share cell is clicked, so the click starts with no
    // editor open.
    grid->CommitEdit();

    // The share of category 1 spans its items: clicked there, the grid
    // holds no editor, and the digits typed beep and change nothing.
    const int item = row(QStringLiteral("1.1.1"));
    TCell *share = grid->GetCell(4, item);
    ASSERT_TRUE(share->ReadOnly());
    const QString shown = share->Text();
    // Clicks the centre of the share's rectangle on the item's row; because of the span, the
    // current cell must be the category's share.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->CellRect(4, item).center());
    QApplication::processEvents();
    ASSERT_EQ(grid->GetCell(grid->Col(), grid->Row()), share);
    ASSERT_FALSE(editor->IsOpen());
    fake.sounds.beeps = 0;
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("50"));
    QApplication::processEvents();
    // Two keys typed give exactly two beeps, one per refused key, and the share's text stays as it
    // was.
    EXPECT_EQ(fake.sounds.beeps, 2);
    EXPECT_FALSE(editor->IsOpen());
    EXPECT_EQ(share->Text(), shown);
    EXPECT_TRUE(fake.messages.shown.isEmpty());
    main->hide();
}

TEST_F(BudgetTest, TheBudgetSurvivesSaveOpenAndTaskSwitches)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("budzet.rvx"));
    main->document()->AddJob();
    main->document()->SelectJob(0, true);
    // The dash, the ampersand and the angle brackets must come back unchanged after saving to XML
    // and opening again.
    item(QStringLiteral("1.1.1"), QStringLiteral("Koordynator – Łódź & <okolice>"), "4 000,00", "500", "0");
    item(QStringLiteral("1.1.2"), QStringLiteral("Księgowa"), "1 000", "", "");
    item(QStringLiteral("3.2.1"), QStringLiteral("Sprzęt"), "3 000", "", "");
    put(2, "3.2.1", QStringLiteral("Wózek rehabilitacyjny z pełnym wyposażeniem, 2 sztuki po 1 500 zł każda"));
    put(5, "11.1", QStringLiteral("120"));
    summary->GetCell(2, 2)->SetText(QStringLiteral("800"));
    summary->GetCell(3, 2)->SetText(QStringLiteral("Zakup\r\nlodówki"));
    const QString task1 = snapshot(grid);
    const QString summary1 = snapshot(summary);
    const QStringList section1 = budgetSection();
    // 48 is 44 plus one row for each group that got a new empty item: 1.1 twice, 3.2 once and 11
    // once.
    ASSERT_EQ(grid->RowCount(), 48);
    ASSERT_EQ(colourName(cell(4, "1.")), QStringLiteral("over"));

    main->document()->SelectJob(1, true);
    // The second task's budget is separate and new: 44 rows and an empty requested amount.
    EXPECT_EQ(grid->RowCount(), 44) << "the second task has a budget of its own";
    EXPECT_EQ(b.B9_WnioskowanaKwota->text(), QString());
    item(QStringLiteral("8.1.1"), QStringLiteral("Plakaty"), "70", "", "");
    const QString task2 = snapshot(grid);
    main->document()->SelectJob(0, true);
    EXPECT_EQ(snapshot(grid), task1);
    EXPECT_EQ(snapshot(summary), summary1);
    EXPECT_EQ(budgetSection(), section1);
    main->document()->SelectJob(1, true);
    EXPECT_EQ(snapshot(grid), task2);
    main->document()->SelectJob(0, true);

    fake.files.saveAnswers = {path};
    main->SaveWniosekExecute();
    // Reads the crc node back from the saved file, so the message shown on opening can be checked
    // against it.
    const QString checksum =
        GetNodeValue(FindNodeById(LoadXmlFromFile(path).documentElement(), QStringLiteral("crc"))).trimmed();
    ASSERT_EQ(checksum.size(), 8);

    fake.messages.shown.clear();
    fake.messages.answers = {MessageButton::No};
    fake.files.openAnswers = {path};
    main->OpenWniosekExecute();
    ASSERT_EQ(main->document()->JobCount(), 2);
    // On opening, the checksum message must quote the file's value twice, once as read and once as
    // computed.
    EXPECT_EQ(fake.messages.texts().value(1), QStringLiteral("Suma kontrolna poprawna!\r\n\r\n  [%1] - Suma kontrolna z "
                                                             "pliku\r\n  [%1] - Suma kontrolna obliczona")
                                                  .arg(checksum));
    EXPECT_EQ(snapshot(grid), task1);
    EXPECT_EQ(snapshot(summary), summary1);
    EXPECT_EQ(budgetSection(), section1);
    main->document()->SelectJob(1, true);
    EXPECT_EQ(snapshot(grid), task2);
    main->document()->SelectJob(0, true);

    // The restored budget goes on as before: its items are recognised by
    // their cells, however many there are.
    put(1, "1.1.2", QString());
    put(6, "1.1.2", "0");
    EXPECT_EQ(at(1, "1.1.2"), QString());
    EXPECT_EQ(grid->RowCount(), 47);
    EXPECT_EQ(b.B9_WnioskowanaKwota->text(), QStringLiteral("7 000,00 zł"));
    item(QStringLiteral("1.1.2"), QStringLiteral("Księgowa"), "1 000", "", "");
    EXPECT_EQ(snapshot(grid), task1);

    // Saving again without a change keeps the checksum.
    fake.messages.shown.clear();
    main->SaveWniosekExecute();
    // Saving without a change shows only the saved message, and the crc in the file is the same as
    // before.
    EXPECT_EQ(fake.messages.texts(), QStringList{QStringLiteral("Dokument zapisany!")});
    EXPECT_EQ(GetNodeValue(FindNodeById(LoadXmlFromFile(path).documentElement(), QStringLiteral("crc"))).trimmed(),
              checksum);
}
