// The budget of a task through the real window: the layout of a new budget
// and its headings.
#include "document/Configuration.h"
#include "document/Xml.h"
#include "document/XmlFields.h"
#include "document/document.h"
#include "grid/CellEditor.h"
#include "grid/GridCell.h"
#include "grid/StringGridEx.h"
#include "tests/support/FakeDesktop.h"
#include "ui/budget/BudgetGrids.h"
#include "ui/budget/BudgetLayout.h"
#include "ui/budget/BudgetRows.h"
#include "ui/tasks/ProjectType.h"
#include "ui/window/MainForm.h"

#include "ui_Page_JednoZadanie.h"
#include "ui_Page_Zalacznik5.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The colours as their names, so that a failure reads.
QString colourName(const TCell *cell)
{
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
    static const char *const kinds[] = {"text", "cash", "date", "int", "percent", "email", "phone", "iban", "empty"};
    QString s = QString::fromLatin1(kinds[int(cell->Kind())]);
    s += cell->ReadOnly() ? QStringLiteral(" ro") : QStringLiteral(" rw");
    if (cell->Fixed())
        s += QStringLiteral(" fixed");
    const quint8 a = cell->Alignment();
    s += (a & CellAlignment::Left) ? QStringLiteral(" left") : (a & CellAlignment::Right) ? QStringLiteral(" right")
                                                                                         : QStringLiteral(" centre");
    if (a & (CellAlignment::Top | CellAlignment::Bottom))
        s += QStringLiteral(" not-middle");
    if (cell->Multiline())
        s += QStringLiteral(" multi");
    s += QLatin1Char(' ') + colourName(cell);
    if (cell->ColSpan() != 1 || cell->RowSpan() != 1)
        s += QStringLiteral(" %1x%2").arg(cell->ColSpan()).arg(cell->RowSpan());
    return s;
}

// A row's role as the row tests tell it.
QString role(TStringGridEx *grid, int row)
{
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
    // The row of an item, cost kind or category by its number.
    int row(const QString &number) const
    {
        for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
            if (grid->Cells(0, r) == number)
                return r;
        ADD_FAILURE() << "no row " << number.toStdString();
        return grid->RowCount() - 1;
    }
    TCell *cell(int col, const QString &number) const { return grid->GetCell(col, row(number)); }
    QString at(int col, const QString &number) const { return cell(col, number)->Text(); }
    int totalRow() const
    {
        for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
            if (BZ5_IsTotalRow(grid, r))
                return r;
        return -1;
    }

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
        line += grid->RowHeights(r) % unit == 0 ? QString::number(grid->RowHeights(r) / unit)
                                                : QStringLiteral("%1px").arg(grid->RowHeights(r));
        if (BZ5_IsCategoryRow(grid, r))
            line += QLatin1Char('|') + shape(grid->GetCell(4, r));
        actual << line;
    }
    EXPECT_EQ(actual.join(QLatin1Char('\n')), expected.join(QLatin1Char('\n')));
    // Every caption shows whole.
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r) {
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
        const char *suffix;
        const char *period;
    } cases[] = {{"", ""}, {"JedenRok", "roku 2010"}, {"WieleLat", "okresie od 2010-01-01 do 2011-03-31"}};
    for (const auto &c : cases) {
        main->projectType().IdSuffix = QString::fromLatin1(c.suffix);
        main->RebuildBudgetGrids();
        const QString period = QString::fromUtf8(c.period);
        EXPECT_EQ(grid->Cells(5, 0), QStringLiteral("Wartość kosztów kwalifikowalnych\r\n w %1 (w zł)").arg(period)) << c.suffix;
        EXPECT_EQ(summary->Cells(1, 1), QStringLiteral("Koszty kwalifikowalne w %1").arg(period)) << c.suffix;
        EXPECT_EQ(grid->RowCount(), 44);
    }
}
