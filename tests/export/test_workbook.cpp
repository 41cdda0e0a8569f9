// The workbook held in memory: number formats in the file's codes,
// formulas in R1C1 form turned into A1 form and computed, the limits of a
// sheet, merged areas, shared borders, and a file written whole or not at
// all.
#include "export/Formulas.h"
#include "export/NumberFormats.h"
#include "export/Workbook.h"
#include "tests/export/XlsxReadBack.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileModes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <limits>
#include <sys/resource.h>

using namespace sheet;

namespace {

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

class SheetTest : public ::testing::Test
{
protected:
    Application app;
    Workbook &book = app.Workbooks().Add(Template::Worksheet);
    Worksheet &ws = book.Worksheets().Item(1);
    Range cell(const QString &name)
    {
        // "G9" and the like, enough for the tests.
        int column = 0, i = 0;
        while (i < name.size() && name[i].isLetter())
            column = column * 26 + (name[i++].unicode() - 'A' + 1);
        return ws.Cells().Item(name.mid(i).toInt(), column);
    }
    Range range(const QString &from, const QString &to) { return ws.Range(cell(from), cell(to)); }
};

} // namespace

TEST(NumberFormats, PolishFormatsBecomeTheFilesCodes)
{
    const struct
    {
        const char *polish;
        const char *file;
    } cases[] = {
        {"# ##0,00 zł;-# ##0,00 zł", "#,##0.00\\ \"zł\";-#,##0.00\\ \"zł\""},
        {"0,00 %", "0.00\\ %"},
        {"@", "@"},
        {"", "General"},
        {"0", "0"},
        {"# ##0", "#,##0"},
        {"0,000", "0.000"},
        {"#\u00A0##0,0", "#,##0.0"}, // a non-breaking space groups as well
        {"0,00 \"szt.\"", "0.00\\ \"szt.\""},
        {"0,00E+00", "0.00E+00"},
        {"[Red]-0,00", "[Red]-0.00"},
        {"(0)", "(0)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileNumberFormat(QString::fromUtf8(c.polish)), QString::fromUtf8(c.file)) << c.polish;
    for (const char *refused : {"rrrr-mm-dd", "dd.mm.yyyy", "0,00 \"zł", "hh:mm"})
        EXPECT_THROW(FileNumberFormat(QString::fromUtf8(refused)), ESheetError) << refused;
}

TEST(Formulas, R1C1BecomesA1SeenFromTheCell)
{
    const struct
    {
        const char *r1c1;
        int row, column;
        const char *a1;
    } cases[] = {
        {"=SUM(RC[1]:RC[3])", 9, 6, "=SUM(G9:I9)"},
        {"=SUM(R[1]C,R[2]C)", 10, 7, "=SUM(G11,G12)"},
        {"=SUM(R[-6]C,R[-2]C)", 15, 8, "=SUM(H9,H13)"},
        {"=SUM(R[1]C:R[3]C,R[7]C)", 9, 9, "=SUM(I10:I12,I16)"},
        {"=R[-3]C[2]", 18, 4, "=F15"},
        {"=R[-4]C+R[-3]C", 22, 4, "=D18+D19"},
        {"=IF(R[6]C[2]=0,0,RC[2]/R[6]C[2])", 9, 5, "=IF(G15=0,0,G9/G15)"},
        {"=R5C3", 100, 100, "=$C$5"},
        {"=R5C[1]", 1, 1, "=B$5"},
        {"=R[1]C2", 1, 1, "=$B2"},
        {"=RC[25]", 1, 1, "=Z1"},
        {"=RC[26]", 1, 1, "=AA1"},
        {"=RC[51]", 1, 1, "=AZ1"},
        {"=RC[702]", 1, 1, "=AAA1"},
        {"=RC[-1]", 1, 16384, "=XFC1"},
        {"=-(RC[1]-2.5)*3/R[1]C", 1, 1, "=-(B1-2.5)*3/A2"},
        {"=IF(RC[1]<>\"X\",1,\"a\"\"b\")", 2, 1, "=IF(B2<>\"X\",1,\"a\"\"b\")"},
        {"=sum( RC[1] , 1E+2 )", 1, 1, "=SUM(B1,1E+2)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Formula::ParseR1C1(QString::fromUtf8(c.r1c1))->TextA1(c.row, c.column), QString::fromUtf8(c.a1))
            << c.r1c1;
}

TEST(Formulas, WhatCannotBeComputedIsRefused)
{
    QStringList manyArguments;
    for (int i = 0; i < 256; ++i)
        manyArguments << QStringLiteral("R[%1]C").arg(i + 1);
    const QString refused[] = {
        QStringLiteral("SUM(RC[1])"),           // no "="
        QStringLiteral("=ROUND(RC[1],2)"),      // a function not known
        QStringLiteral("=SUM(RC[1]"),           // unclosed
        QStringLiteral("=1+"),                  // ends early
        QStringLiteral("=RC[1] RC[2]"),         // two references side by side
        QStringLiteral("=R[1]"),                // a whole row
        QStringLiteral("=IF(RC[1])"),           // too few arguments
        QStringLiteral("=\"open"),              // unclosed text
        QStringLiteral("=SUM(") + manyArguments.join(QLatin1Char(',')) + QLatin1Char(')'),
        QStringLiteral("=") + QString(8192, QLatin1Char('1')),
    };
    for (const QString &text : refused)
        EXPECT_THROW(Formula::ParseR1C1(text), ESheetError) << text.left(60).toStdString();
}

TEST_F(SheetTest, FormulasComputeAsASheetDoes)
{
    cell("A1").SetValue2(100.25);
    cell("A2").SetValue2(QStringLiteral("tekst"));
    cell("A3").SetValue2(-0.25);
    cell("A4").SetValue2(true);
    // A5 stays empty.
    const struct
    {
        const char *formula;
        double expected;
    } numbers[] = {
        {"=SUM(R1C1:R5C1)", 100},          // the text and the boolean of the area do not add up
        {"=R1C1+R3C1", 100},
        {"=R5C1*2", 0},                     // an empty cell is 0
        {"=IF(R5C1=0,0,R1C1/R5C1)", 0},     // the share of nothing
        {"=IF(R1C1=0,0,R3C1/R1C1)", -0.25 / 100.25},
        {"=-R1C1", -100.25},
        {"=(R1C1-0.25)/4", 25},
        {"=IF(R2C1=\"TEKST\",1,2)", 1},     // texts compare without regard to case
        {"=IF(R1C1<R3C1,1,2)", 2},
        {"=R5C1", 0},                       // a formula showing an empty cell shows 0
        {"=SUM(R1C1,7)", 107.25},
        {"=SUM(R2C2:R3C2)", 0},             // nothing to add up
    };
    for (const auto &c : numbers) {
        cell("C1").SetFormulaR1C1(QString::fromUtf8(c.formula));
        EXPECT_DOUBLE_EQ(cell("C1").Value2().toDouble(), c.expected) << c.formula;
    }
    for (const char *error : {"=R1C1/R5C1", "=R2C1+1", "=SUM(R1C1,R2C1+1)"}) {
        cell("C1").SetFormulaR1C1(QString::fromUtf8(error));
        EXPECT_THROW(cell("C1").Value2(), ESheetError) << error;
    }
    // Results follow the cells they read.
    cell("D1").SetFormulaR1C1(QStringLiteral("=RC[-3]*2"));
    EXPECT_DOUBLE_EQ(cell("D1").Value2().toDouble(), 200.5);
    cell("A1").SetValue2(1.0);
    EXPECT_DOUBLE_EQ(cell("D1").Value2().toDouble(), 2);
    // A formula that reads its own result.
    cell("E1").SetFormulaR1C1(QStringLiteral("=R[1]C"));
    cell("E2").SetFormulaR1C1(QStringLiteral("=R[-1]C+1"));
    EXPECT_THROW(cell("E1").Value2(), ESheetError);
}

TEST_F(SheetTest, NothingLiesBeyondTheSheet)
{
    EXPECT_NO_THROW(ws.Cells().Item(1048576, 16384).SetValue2(1.0));
    const struct
    {
        int row, column;
    } outside[] = {{1048577, 1}, {1, 16385}, {0, 1}, {1, 0}, {-5, 3}, {2147483647, 1}};
    for (const auto &c : outside)
        EXPECT_THROW(ws.Cells().Item(c.row, c.column), ESheetError) << c.row << "," << c.column;
    // Nothing was written in place of the row that does not exist.
    EXPECT_EQ(ws.CellsByPosition().size(), 1u);
    // An item beyond a range's end is counted from the range and may pass
    // its end, not the sheet's.
    EXPECT_EQ(range("B2", "C3").Item(3, 3).Address(), (Area{4, 4, 4, 4}));
    EXPECT_THROW(cell("A1048576").Item(2, 1), ESheetError);
    // A formula reaching above the first row is refused in every cell
    // before any cell changes.
    cell("A2").SetValue2(5.0);
    EXPECT_THROW(range("A1", "A2").SetFormulaR1C1(QStringLiteral("=R[-1]C")), ESheetError);
    EXPECT_DOUBLE_EQ(cell("A2").Value2().toDouble(), 5);
}

TEST_F(SheetTest, ValuesACellCannotHoldAreRefused)
{
    EXPECT_NO_THROW(cell("A1").SetValue2(QString(32767, QLatin1Char('x'))));
    EXPECT_THROW(cell("A1").SetValue2(QString(32768, QLatin1Char('x'))), ESheetError);
    EXPECT_THROW(cell("A1").SetValue2(std::numeric_limits<double>::quiet_NaN()), ESheetError);
    EXPECT_THROW(cell("A1").SetValue2(std::numeric_limits<double>::infinity()), ESheetError);
    EXPECT_THROW(cell("A1").SetValue2(QVariant::fromValue(QStringList{"a"})), ESheetError);
    // A text is a text, also one that looks like a formula.
    cell("A2").SetValue2(QStringLiteral("=SUM(A1)"));
    EXPECT_EQ(cell("A2").FormulaR1C1(), QStringLiteral("=SUM(A1)"));
    EXPECT_EQ(cell("A2").Value2(), QVariant(QStringLiteral("=SUM(A1)")));
}

TEST_F(SheetTest, AMergedAreaShowsItsTopLeftValue)
{
    range("B2", "D2").SetValue2(QStringLiteral("każda"));
    range("B2", "D3").SetMergeCells(true);
    EXPECT_TRUE(range("B2", "D3").MergeCells());
    EXPECT_EQ(cell("B2").Value2(), QVariant(QStringLiteral("każda")));
    EXPECT_FALSE(cell("C2").Value2().isValid()) << "merging keeps the top-left value only";
    // A value given to the area lands in its top-left cell.
    range("B2", "D3").SetValue2(2.0);
    EXPECT_DOUBLE_EQ(cell("B2").Value2().toDouble(), 2);
    EXPECT_FALSE(cell("D3").Value2().isValid());
    // An area crossing it is refused; one covering it takes its place; one
    // cell merges with nothing.
    EXPECT_THROW(range("C3", "E3").SetMergeCells(true), ESheetError);
    range("A1", "E4").SetMergeCells(true);
    EXPECT_EQ(ws.MergedAreas(), (std::vector<Area>{{1, 1, 4, 5}}));
    cell("G7").SetMergeCells(true);
    EXPECT_EQ(ws.MergedAreas().size(), 1u);
    range("A1", "A1").SetMergeCells(false);
    EXPECT_TRUE(ws.MergedAreas().empty());
}

TEST_F(SheetTest, NeighboursShareTheLineBetweenThem)
{
    const Range r = range("B2", "C3");
    r.Borders().Item(Edge::Bottom).SetLineStyle(Line::Continuous);
    r.Borders().Item(Edge::Bottom).SetWeight(Weight::Thick);
    r.Borders().Item(Edge::InsideVertical).SetWeight(Weight::Thin);
    r.Borders().Item(Edge::Left).SetWeight(Weight::Medium);
    auto side = [&](const char *name, Side s) {
        const Cell *c = ws.CellAt(cell(QString::fromLatin1(name)).Row(), cell(QString::fromLatin1(name)).Column());
        return c ? c->style.borders[s] : BorderLine();
    };
    const BorderLine thick{Line::Continuous, Weight::Thick};
    const BorderLine thin{Line::Continuous, Weight::Thin};
    const BorderLine medium{Line::Continuous, Weight::Medium};
    EXPECT_EQ(side("B3", BottomSide), thick);
    EXPECT_EQ(side("C3", BottomSide), thick);
    EXPECT_EQ(side("B4", TopSide), thick);
    EXPECT_EQ(side("B2", BottomSide), BorderLine()) << "the edge is the range's bottom only";
    EXPECT_EQ(side("B2", RightSide), thin);
    EXPECT_EQ(side("C2", LeftSide), thin);
    EXPECT_EQ(side("C2", RightSide), BorderLine());
    EXPECT_EQ(side("A3", RightSide), medium);
    EXPECT_EQ(side("B3", LeftSide), medium);
    // The refused constants.
    EXPECT_THROW(r.Borders().Item(5), ESheetError);
    EXPECT_THROW(r.Borders().Item(Edge::Top).SetWeight(3), ESheetError);
    EXPECT_THROW(r.Borders().Item(Edge::Top).SetLineStyle(-4115), ESheetError);
}

TEST_F(SheetTest, FormatsOutsideTheirRangesAreRefused)
{
    const Range r = cell("A1");
    EXPECT_THROW(r.SetRowHeight(409.5), ESheetError);
    EXPECT_THROW(r.SetColumnWidth(256), ESheetError);
    EXPECT_THROW(r.Font().SetSize(0), ESheetError);
    EXPECT_THROW(r.Interior().SetColorIndex(57), ESheetError);
    EXPECT_THROW(r.Interior().SetPattern(-4126), ESheetError);
    EXPECT_THROW(r.SetHorizontalAlignment(3), ESheetError);
    EXPECT_THROW(r.AutoFit(), ESheetError) << "only whole rows fit";
    EXPECT_THROW(ws.SetName(QStringLiteral("a/b")), ESheetError);
    EXPECT_THROW(ws.SetName(QString(32, QLatin1Char('a'))), ESheetError);
    EXPECT_THROW(ws.PageSetup().SetCenterHeader(QString(254, QLatin1Char('a'))), ESheetError);
    EXPECT_THROW(ws.PageSetup().SetPrintTitleRows(QStringLiteral("5:8")), ESheetError);
    EXPECT_THROW(ws.PageSetup().SetZoom(true), ESheetError);
    EXPECT_THROW(ws.PageSetup().SetZoom(5), ESheetError);
    EXPECT_THROW(app.ActiveWindow().SetZoom(401), ESheetError);
    EXPECT_THROW(app.Workbooks().Add(-4109), ESheetError);
    EXPECT_THROW(app.Workbooks().Item(2), ESheetError);
    ws.PageSetup().SetPrintTitleRows(QStringLiteral("$5:$8"));
    EXPECT_EQ(ws.PageSetup().PrintTitleRows(), QStringLiteral("$5:$8"));
    // The row fits its contents again after AutoFit.
    r.SetRowHeight(30);
    EXPECT_EQ(ws.RowHeights().count(1), 1u);
    r.EntireRow().AutoFit();
    EXPECT_EQ(ws.RowHeights().count(1), 0u);
}

TEST_F(SheetTest, TheFileHoldsFormulasWithTheirResults)
{
    QTemporaryDir dir;
    ws.SetName(QStringLiteral("Budżet"));
    cell("A1").SetValue2(QStringLiteral("Wiersz\r\ndrugi"));
    cell("B1").SetValue2(1234.5);
    cell("C1").SetValue2(-5.0);
    cell("D1").SetFormulaR1C1(QStringLiteral("=SUM(RC[-2]:RC[-1])"));
    cell("D1").SetNumberFormat(QStringLiteral("# ##0,00 zł;-# ##0,00 zł"));
    cell("E1").SetFormulaR1C1(QStringLiteral("=IF(RC[-1]=0,0,RC[-2]/RC[-1])"));
    const QString file = dir.filePath(QStringLiteral("a.xlsx"));
    book.SaveAs(file);
    EXPECT_EQ(book.FullName(), file);
    const XlsxReadBack back(file);
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    EXPECT_EQ(back.sheetName, QStringLiteral("Budżet"));
    EXPECT_EQ(back.value(QStringLiteral("A1")), QStringLiteral("Wiersz\ndrugi"));
    EXPECT_EQ(back.formula(QStringLiteral("D1")), QStringLiteral("SUM(B1:C1)"));
    EXPECT_EQ(back.value(QStringLiteral("D1")), QStringLiteral("1229.5"));
    EXPECT_EQ(cell("D1").NumberFormat(), QStringLiteral("# ##0,00 zł;-# ##0,00 zł")) << "kept as it was given";
    EXPECT_EQ(back.style(QStringLiteral("D1")).numberFormat, QStringLiteral("#,##0.00\\ \"zł\";-#,##0.00\\ \"zł\""));
    EXPECT_EQ(back.formula(QStringLiteral("E1")), QStringLiteral("IF(D1=0,0,C1/D1)"));
    EXPECT_DOUBLE_EQ(back.value(QStringLiteral("E1")).toDouble(), -5.0 / 1229.5);
}

TEST_F(SheetTest, AFileIsWrittenWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("budżet.xlsx"));
    cell("A1").SetValue2(1.0);
    book.SaveAs(file);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray before = written.readAll();
    written.close();

    // A formula that gives an error: the earlier file stays as it was, and
    // nothing else is left in the folder.
    cell("B1").SetFormulaR1C1(QStringLiteral("=RC[-1]/0"));
    EXPECT_THROW(book.SaveAs(file), ESheetError);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), before);
    written.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("budżet.xlsx")});

    // A folder that does not exist: a Polish message naming the file.
    try {
        book.SaveAs(dir.filePath(QStringLiteral("brak/b.xlsx")));
        FAIL() << "written into a missing folder";
    } catch (const ESheetError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Nie można zapisać pliku"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("b.xlsx")));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("brak/b.xlsx"))));
}

// The library's close fails for a reason no write tells the user how to act
// on: the process may open no more files, so the part file takes the last
// one and the packed file finds none. The refusal gives the general reason,
// names the file, and leaves nothing in the folder.
TEST_F(SheetTest, AWorkbookTheLibraryCannotCloseForAnotherReasonIsRefusedInGeneral)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("budżet.xlsx"));
    cell("A1").SetValue2(1.0);
    const ChildResult run = RunInChild([&] {
        const int lowestFree = open("/dev/null", O_RDONLY | O_CLOEXEC);
        close(lowestFree);
        rlimit files{};
        getrlimit(RLIMIT_NOFILE, &files);
        files.rlim_cur = rlim_t(lowestFree + 1);
        if (setrlimit(RLIMIT_NOFILE, &files) != 0)
            _exit(2);
        try {
            book.SaveAs(file);
            return QStringLiteral("written");
        } catch (const ESheetError &e) {
            return e.message();
        }
    });
    ASSERT_EQ(run.signal, 0);
    ASSERT_EQ(run.status, 0);
    const QString refusal =
        QStringLiteral("Nie można zapisać pliku \"%1\": błąd zapisu pliku.").arg(QDir::toNativeSeparators(file));
    EXPECT_EQ(run.text.toStdString(), refusal.toStdString());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// The workbook holds the budget of an organisation: a new file is open only
// to whom the user's umask lets it be, and one written over keeps its mode.
TEST_F(SheetTest, TheFileIsOpenToWhomTheUserLetsIt)
{
    const struct
    {
        const char *what;
        int existing; // the mode of the file written over; -1 for a new one
        mode_t umask;
        int written;
    } cases[] = {
        {"a new file, umask 077", -1, 077, 0600},
        {"a new file, umask 022", -1, 022, 0644},
        {"over a file of mode 0640, umask 077", 0640, 077, 0640},
    };
    QTemporaryDir dir;
    cell("A1").SetValue2(QStringLiteral("Budżet"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = dir.filePath(QStringLiteral("budżet.xlsx"));
        QFile::remove(file);
        if (c.existing >= 0) {
            ASSERT_TRUE(MakeEmptyFile(file, c.existing));
        }
        {
            const ScopedUmask mask(c.umask);
            book.SaveAs(file);
        }
        EXPECT_EQ(ModeOf(file), c.written) << std::oct << ModeOf(file);
        const XlsxReadBack back(file);
        EXPECT_EQ(back.value(QStringLiteral("A1")), QStringLiteral("Budżet")) << back.error().toStdString();
    }
}

TEST(Application, MakingItVisibleShowsTheWrittenWorkbooks)
{
    QTemporaryDir dir;
    QStringList shown;
    Application app([&](const QString &file) { shown << file; });
    EXPECT_THROW(app.ActiveWindow(), ESheetError);
    app.Workbooks().Add(Template::Worksheet);
    Workbook &written = app.Workbooks().Add(Template::Worksheet);
    written.SaveAs(dir.filePath(QStringLiteral("b.xlsx")));
    EXPECT_EQ(&app.ActiveWindow(), &written.Window());
    EXPECT_FALSE(app.Visible());
    app.SetVisible(true);
    EXPECT_TRUE(app.Visible());
    EXPECT_EQ(shown, QStringList{dir.filePath(QStringLiteral("b.xlsx"))}) << "an unwritten workbook has nothing to show";
    app.SetVisible(true);
    EXPECT_EQ(shown.size(), 1) << "shown once";
    EXPECT_EQ(app.Version(), QStringLiteral("12.0"));
}
