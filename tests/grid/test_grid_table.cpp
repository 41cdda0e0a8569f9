/*
 * Tests how TStringGridEx writes its table into an XHTML element and reads one back. The Table
 * fixture keeps one XML document whose outer element holds an empty div. Tests save into that div
 * through container() and compare text() against the whole expected document. errorOf loads a
 * separate document and turns a thrown Exception into its message. The cases cover exact written
 * markup, cell-for-cell round trips, a grid growing to fit the rows and spans it reads, class
 * words, style values, error messages, input the reader ignores, clamped counts and spans, and the
 * time taken to free many cells.
 */
#include "document/Errors.h"
#include "tests/grid/GridTestSupport.h"
#include "document/Xml.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

namespace {

class Table : public GridTest
{
protected:
    // Shared by every test of the fixture. Its div is the container that SaveToXHtml fills, and
    // its id and class appear unchanged in the first test's expected text.
    xml::Document doc = xml::Document::parse("<wniosek><div id=\"A3\" class=\"TStringGridEx\"/></wniosek>");
    // The document element is the outer element, so its first child is the div; this holds only
    // because the source has no whitespace or comment before the div.
    xml::Node container() const { return doc.documentElement().firstChild(); }
    // Serialises the whole document, XML declaration included, as the first test's expected string
    // shows.
    QString text() const { return QString::fromUtf8(doc.toBytes()); }

    // Returns the message of the Exception thrown while loading, or an empty string when loading
    // succeeds. Any other exception type passes through and fails the test. The grid keeps
    // whatever the load changed before it threw, which the error test relies on.
    QString errorOf(TStringGridEx &grid, const char *xmlText)
    {
        // The root element of xmlText is passed to the grid directly, so it must be the div that
        // holds the table.
        xml::Document d = xml::Document::parse(QByteArray(xmlText));
        try {
            grid.LoadFromXHtml(d.documentElement());
        } catch (const Exception &e) {
            return e.message();
        }
        return QString();
    }
};

} // namespace

TEST_F(Table, WrittenTableHasTheExactLayout)
{
    // A grid of 4 columns by 2 rows, with one fixed column and one fixed row, as the written
    // FixedCols and FixedRows show. Every cell of row 0 and column 0 is therefore written as th,
    // with the ButtonFace background and the SGE_ReadOnly SGE_Fixed classes.
    auto grid = makeGrid(4, 2);
    grid->SetColWidths(0, 40);
    grid->SetColWidths(1, 120);
    grid->SetColWidths(2, 80);
    grid->SetColWidths(3, 60);
    grid->SetRowHeights(0, 30);
    grid->SetRowHeights(1, 20);
    grid->SetCells(1, 0, QStringLiteral("Nagłówek"));
    grid->GetCell(1, 1)->SetText(QStringLiteral("Zażółć"));
    TCell *cash = grid->GetCell(2, 1);
    // Right alone, with no Top or Bottom flag, is written as vertical-align middle and only the
    // class SGE_A_Right. The text cell instead gets the default SGE_A_Top SGE_A_Left.
    cash->SetKind(TCellKind::Cash);
    cash->SetAlignment(CellAlignment::Right);
    cash->SetCash(1234.5);
    TCell *percent = grid->GetCell(3, 1);
    percent->SetKind(TCellKind::Percent);
    percent->SetAlignment(CellAlignment::Right);
    percent->SetPercent(12.5);
    grid->SaveToXHtml(container());

    // Shared by the fixed cells of the first row; %1 takes each column's width, so the first fixed
    // cell gets 40px.
    const QString fixed = QStringLiteral(
        " style=\"background-color: ButtonFace; width: %1px; height: 30px; vertical-align: top; text-align: left\""
        " class=\"SGE_ReadOnly SGE_Fixed SGE_A_Top SGE_A_Left SGE_K_Text\"");
    // Cells without text close themselves, cell text is written with encoding base64 even in
    // header cells, and only the non-fixed cells carry a crc attribute that follows their kind.
    const QString expected =
        QStringLiteral("<table border=\"1\" width=\"100%\" ColCount=\"4\" RowCount=\"2\" FixedCols=\"1\" FixedRows=\"1\"><tr>")
        + QStringLiteral("<th colspan=\"1\" rowspan=\"1\" encoding=\"base64\"") + fixed.arg(40) + QStringLiteral("/>")
        + QStringLiteral("<th colspan=\"1\" rowspan=\"1\" encoding=\"base64\"") + fixed.arg(120)
        + QStringLiteral(">TmFns/N3ZWs=</th>")
        + QStringLiteral("<th colspan=\"1\" rowspan=\"1\" encoding=\"base64\"") + fixed.arg(80) + QStringLiteral("/>")
        + QStringLiteral("<th colspan=\"1\" rowspan=\"1\" encoding=\"base64\"") + fixed.arg(60) + QStringLiteral("/>")
        + QStringLiteral("</tr><tr>")
        + QStringLiteral("<th colspan=\"1\" rowspan=\"1\" encoding=\"base64\" style=\"background-color: ButtonFace; "
                         "width: 40px; height: 20px; vertical-align: top; text-align: left\" class=\"SGE_ReadOnly "
                         "SGE_Fixed SGE_A_Top SGE_A_Left SGE_K_Text\"/>")
        + QStringLiteral("<td colspan=\"1\" rowspan=\"1\" encoding=\"base64\" style=\"background-color: Window; width: "
                         "120px; height: 20px; vertical-align: top; text-align: left\" class=\"SGE_A_Top SGE_A_Left "
                         "SGE_K_Text\" crc=\"text\">WmG/87Pm</td>")
        + QStringLiteral("<td colspan=\"1\" rowspan=\"1\" encoding=\"base64\" style=\"background-color: Window; width: "
                         "80px; height: 20px; vertical-align: middle; text-align: right\" class=\"SGE_A_Right "
                         "SGE_K_Cash\" crc=\"cash\">MSAyMzQsNTAgerM=</td>")
        + QStringLiteral("<td colspan=\"1\" rowspan=\"1\" encoding=\"base64\" style=\"background-color: Window; width: "
                         "60px; height: 20px; vertical-align: middle; text-align: right\" class=\"SGE_A_Right "
                         "SGE_K_Percent\" crc=\"percent\">MTIsNSAl</td>")
        + QStringLiteral("</tr></table>");
    // The save keeps the div's own attributes and puts the table inside it as its only child, and
    // the serialised text ends with a newline.
    const QString document = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<wniosek><div id=\"A3\" "
                                            "class=\"TStringGridEx\">")
                             + expected + QStringLiteral("</div></wniosek>\n");
    // As UTF-8 text, so that a difference is printed readably.
    EXPECT_EQ(text().toStdString(), document.toStdString());
}

TEST_F(Table, WrittenAndReadBackIsEqualCellForCell)
{
    // The cells set up below exercise every property the loop compares: a 2 by 2 span, a
    // full-width fixed row, and the Percent, Date and IBAN kinds.
    auto grid = makeGrid(5, 5);
    grid->SetColWidths(3, 111);
    grid->SetRowHeights(3, 33);
    // Columns 1 and 2 of rows 1 and 2 become one cell. The test never deletes it; it is left with
    // the grid it was given to.
    auto *span = new TCell(grid.get(), 1, 1, 2, 2);
    span->SetText(QStringLiteral("Wiersz 1\r\nWiersz 2 ąęłńóśźż"));
    span->SetMultiline(true);
    span->SetColor(QColor(0x99, 0xCC, 0xFF));
    span->SetAlignment(CellAlignment::Bottom | CellAlignment::Right);
    auto *wide = new TCell(grid.get(), 0, 4, 5, 1); // a whole row from the fixed column on
    // Fixed and read-only are set by hand, since row 4 is not one of the grid's fixed rows.
    wide->SetFixed(true);
    wide->SetReadOnly(true);
    wide->SetText(QStringLiteral("Razem"));
    // Alignment 0 is what read cells without class words get, so it must also survive the round
    // trip.
    wide->SetAlignment(0);
    TCell *percent = grid->GetCell(3, 1);
    percent->SetKind(TCellKind::Percent);
    percent->SetPercent(12.5);
    percent->SetColor(QColor(0x88, 0x88, 0xFF));
    TCell *date = grid->GetCell(4, 2);
    date->SetKind(TCellKind::Date);
    date->SetDate(QDate(2009, 12, 31));
    TCell *iban = grid->GetCell(3, 3);
    iban->SetKind(TCellKind::IBAN);
    iban->SetReadOnly(true);
    iban->SetIBAN(QStringLiteral("61109010140000071219812874"));
    grid->SaveToXHtml(container());

    // Through the file's text, as a saved and reopened application.
    xml::Document reread = xml::Document::parse(doc.toBytes());
    // A fresh grid rather than one from makeGrid, so its counts and sizes can come only from the
    // file.
    auto copy = std::make_unique<TStringGridEx>();
    int changes = 0;
    // Counts change notifications; loading must raise none, as the next check shows.
    copy->OnChange = [&](TStringGridEx *) { ++changes; };
    copy->LoadFromXHtml(reread.documentElement().firstChild());
    EXPECT_EQ(changes, 0);
    ASSERT_EQ(copy->ColCount(), 5);
    ASSERT_EQ(copy->RowCount(), 5);
    EXPECT_EQ(copy->FixedCols(), 1);
    EXPECT_EQ(copy->FixedRows(), 1);
    EXPECT_EQ(copy->ColWidths(3), 111);
    EXPECT_EQ(copy->RowHeights(3), 33);
    // All 25 positions are compared. Where a span covers a position, the two cells found there
    // must also agree on origin and span.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            TCell *a = grid->GetCell(c, r);
            TCell *b = copy->GetCell(c, r);
            const std::string at = std::to_string(c) + "," + std::to_string(r);
            EXPECT_EQ(b->Col(), a->Col()) << at;
            EXPECT_EQ(b->Row(), a->Row()) << at;
            EXPECT_EQ(b->ColSpan(), a->ColSpan()) << at;
            EXPECT_EQ(b->RowSpan(), a->RowSpan()) << at;
            EXPECT_EQ(b->Kind(), a->Kind()) << at;
            EXPECT_EQ(b->ReadOnly(), a->ReadOnly()) << at;
            EXPECT_EQ(b->Fixed(), a->Fixed()) << at;
            EXPECT_EQ(b->Multiline(), a->Multiline()) << at;
            EXPECT_EQ(b->Alignment(), a->Alignment()) << at;
            EXPECT_EQ(b->Color(), a->Color()) << at;
            EXPECT_EQ(b->Text(), a->Text()) << at;
        }
    // Written again, the table is the same text.
    xml::Document again = xml::Document::parse("<wniosek><div/></wniosek>");
    copy->SaveToXHtml(again.documentElement().firstChild());
    // section(..., 1) keeps only what follows the first "<table", so the differing div attributes
    // are left out of the comparison.
    EXPECT_EQ(QString::fromUtf8(again.toBytes()).section(QStringLiteral("<table"), 1),
              text().section(QStringLiteral("<table"), 1));
    // A row covered wholly from above is written as an empty row.
    xml::Document tall = xml::Document::parse("<wniosek><div/></wniosek>");
    // Two columns by three rows. The new cell starts in row 1 and covers both columns of rows 1
    // and 2, so row 2 has no cell of its own.
    auto g2 = makeGrid(2, 3);
    new TCell(g2.get(), 0, 1, 2, 2);
    g2->SaveToXHtml(tall.documentElement().firstChild());
    EXPECT_TRUE(QString::fromUtf8(tall.toBytes()).contains(QStringLiteral("</tr><tr/></table>")));
}

TEST_F(Table, ReadingFollowsSpansAndGrowsTheGrid)
{
    auto grid = makeGrid();
    xml::Document d = xml::Document::parse(
        "<div><table ColCount=\"3\" RowCount=\"1\" FixedCols=\"5\" FixedRows=\"0\">"
        "<tr><td>a</td><td rowspan=\"2\" class=\"SGE_K_Integer sge_readonly\">1</td><td>c</td></tr>"
        "<tr><td>d</td><td>e</td><td>f</td></tr></table></div>");
    // FixedCols 5 exceeds the declared 3 columns and is reduced to 2. The rowspan of 2 reaches a
    // row the table did not declare, so the grid grows to 2 rows. In that row column 1 is covered,
    // so d, e and f land in columns 0, 2 and 3, and a fourth column is added.
    grid->LoadFromXHtml(d.documentElement());
    EXPECT_EQ(grid->FixedCols(), 2);
    EXPECT_EQ(grid->RowCount(), 2); // the span and the second row make it taller
    EXPECT_EQ(grid->ColCount(), 4); // the second row has one cell more
    EXPECT_EQ(grid->GetCell(1, 1)->Text(), QStringLiteral("1"));
    EXPECT_EQ(grid->GetCell(0, 1)->Text(), QStringLiteral("d"));
    EXPECT_EQ(grid->GetCell(2, 1)->Text(), QStringLiteral("e"));
    EXPECT_EQ(grid->GetCell(3, 1)->Text(), QStringLiteral("f"));
    EXPECT_TRUE(grid->GetCell(1, 0)->ReadOnly());
    EXPECT_EQ(grid->GetCell(1, 0)->Kind(), TCellKind::Integer);
    EXPECT_EQ(grid->GetCell(0, 0)->Alignment(), 0); // read cells without class words are centred
    EXPECT_EQ(grid->GetCell(0, 0)->Kind(), TCellKind::Text);

    xml::Document zero = xml::Document::parse(
        "<div><table ColCount=\"0\" RowCount=\"1\" FixedCols=\"0\" FixedRows=\"0\"/></div>");
    // A declared ColCount of 0 still leaves the grid one column.
    grid->LoadFromXHtml(zero.documentElement());
    EXPECT_EQ(grid->ColCount(), 1);
}

TEST_F(Table, ClassWordsAreReadWholeWithoutRegardToCase)
{
    // One expected reading per class attribute; each case becomes one cell of a single row, in
    // order.
    struct Case
    {
        const char *words;
        TCellKind kind;
        bool readOnly, fixed, multiline;
        int alignment;
    };
    const Case cases[] = {
        {"  SGE_K_Cash   SGE_ReadOnly  ", TCellKind::Cash, true, false, false, 0},
        {"sge_k_cash SGE_MULTILINE", TCellKind::Cash, false, false, true, 0},
        // Words that only begin or end like a known one are no class words.
        {"SGE_K_Cas SGE_K_Cashx SGE_Read xSGE_Fixed", TCellKind::Text, false, false, false, 0},
        // Only spaces part the words: a tab is part of a word.
        {"SGE_K_Cash\tSGE_ReadOnly", TCellKind::Text, false, false, false, 0},
        {"SGE_K_Integer SGE_K_Date", TCellKind::Date, false, false, false, 0},
        {"SGE_A_Top Sge_A_Right SGE_A_BOTTOM SGE_FIXED", TCellKind::Text, false, true, false,
         CellAlignment::Top | CellAlignment::Right | CellAlignment::Bottom},
        {"", TCellKind::Text, false, false, false, 0},
    };
    QString cells;
    for (const Case &c : cases)
        cells += QStringLiteral("<td class=\"%1\">1</td>").arg(QString::fromUtf8(c.words).replace(u'\t', QStringLiteral("&#9;")));
    const int count = int(std::size(cases));
    auto grid = makeGrid();
    xml::Document d = xml::Document::parse(
        QStringLiteral("<div><table ColCount=\"%1\" RowCount=\"1\" FixedCols=\"0\" FixedRows=\"0\"><tr>%2</tr></table></div>")
            .arg(count)
            .arg(cells)
            .toUtf8());
    // The later kind word wins, so SGE_K_Integer followed by SGE_K_Date reads as Date. Alignment
    // words add up as flags. A cell with no recognised word stays Text with alignment 0.
    grid->LoadFromXHtml(d.documentElement());
    for (int i = 0; i < count; ++i) {
        // Prints the class text of the failing case.
        SCOPED_TRACE(cases[i].words);
        const TCell *cell = grid->GetCell(i, 0);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->Kind(), cases[i].kind);
        EXPECT_EQ(cell->ReadOnly(), cases[i].readOnly);
        EXPECT_EQ(cell->Fixed(), cases[i].fixed);
        EXPECT_EQ(cell->Multiline(), cases[i].multiline);
        EXPECT_EQ(cell->Alignment(), cases[i].alignment);
    }
}

TEST_F(Table, StyleColoursAndSizesAreRead)
{
    auto grid = makeGrid();
    xml::Document d = xml::Document::parse(
        "<div><table ColCount=\"3\" RowCount=\"2\" FixedCols=\"0\" FixedRows=\"0\"><tr>"
        "<td style=\"background-color: #99CCFF; width: 77px; height : 25px\">x</td>"
        "<td style=\"BACKGROUND-COLOR: buttonface;width:13\">y</td>"
        "<td colspan=\"1\" style=\"background-color: #f0a; color: red; broken\">z</td></tr>"
        "<tr><td colspan=\"2\" style=\"width: 500px; background-color: #GG0000\">w</td></tr></table></div>");
    // Property names and keywords match regardless of case, and spaces around the colon are
    // allowed. A three-digit colour repeats each digit, so #f0a becomes FF, 00, AA. Other
    // properties such as color, and a part with no colon, are skipped without error. A colour that
    // does not parse leaves the grid's own colour.
    grid->LoadFromXHtml(d.documentElement());
    EXPECT_EQ(grid->GetCell(0, 0)->Color(), QColor(0x99, 0xCC, 0xFF));
    EXPECT_EQ(grid->ColWidths(0), 77); // a spanning cell's width does not count
    EXPECT_EQ(grid->RowHeights(0), 25);
    // The buttonface keyword gives the grid's FixedColor even though this cell is not fixed.
    EXPECT_EQ(grid->GetCell(1, 0)->Color(), grid->FixedColor());
    EXPECT_EQ(grid->ColWidths(1), grid->DefaultColWidth()); // no "px"
    EXPECT_EQ(grid->GetCell(2, 0)->Color(), QColor(0xFF, 0x00, 0xAA));
    EXPECT_EQ(grid->GetCell(0, 1)->Color(), grid->Color());
}

TEST_F(Table, ReaderErrorsNameTheProblem)
{
    auto grid = makeGrid();
    // Gives the grid content, to show that a failed load still clears it.
    grid->GetCell(1, 1)->SetText(QStringLiteral("kept"));
    // FixedRows is checked after ColCount and RowCount, so the message names it and the two counts
    // already read are applied.
    EXPECT_EQ(errorOf(*grid, "<div><table ColCount=\"4\" RowCount=\"3\" FixedCols=\"1\"/></div>"),
              QStringLiteral("StringGridEx.LoadFromXHtml() >> required attribute \"FixedRows\" not found!"));
    EXPECT_EQ(grid->ColCount(), 4); // what came before the missing attribute is set
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_TRUE(grid->GetCell(1, 1)->Text().isEmpty()); // and the grid was cleared
    // The first missing attribute is the one reported.
    EXPECT_EQ(errorOf(*grid, "<div><table RowCount=\"3\"/></div>"),
              QStringLiteral("StringGridEx.LoadFromXHtml() >> required attribute \"ColCount\" not found!"));
    // Anything in a row other than th or td throws, and the message comes from the cell rather
    // than the grid.
    EXPECT_EQ(errorOf(*grid, "<div><table ColCount=\"2\" RowCount=\"1\" FixedCols=\"0\" FixedRows=\"0\">"
                             "<tr><span/></tr></table></div>"),
              QStringLiteral("TCell.Create() >> <th> or <td> expected!"));
}

TEST_F(Table, AnythingButATableLeavesTheGridAlone)
{
    auto grid = makeGrid();
    grid->GetCell(1, 1)->SetText(QStringLiteral("kept"));
    // An empty div, text before the table, or another element before it: in each of these the grid
    // is left as it was, so the text set at (1,1) survives.
    for (const char *text : {"<div/>", "<div>tekst<table ColCount=\"1\" RowCount=\"1\" FixedCols=\"0\" FixedRows=\"0\"/></div>",
                             "<div><p/><table ColCount=\"1\" RowCount=\"1\" FixedCols=\"0\" FixedRows=\"0\"/></div>"}) {
        xml::Document d = xml::Document::parse(QByteArray(text));
        grid->LoadFromXHtml(d.documentElement());
        EXPECT_EQ(grid->GetCell(1, 1)->Text(), QStringLiteral("kept")) << text;
    }
}

TEST_F(Table, CommentsAndWhiteSpaceBetweenElementsDoNotLoseTheTable)
{
    auto grid = makeGrid();
    // Whitespace text and comments sit between the elements here. The th has no encoding
    // attribute, so its content is taken as plain text, while both td cells are base64.
    xml::Document d = xml::Document::parse(
        "<wniosek><div id=\"A2\">\n  <!-- tabela -->\n  <table ColCount=\"2\" RowCount=\"2\" FixedCols=\"0\" "
        "FixedRows=\"1\">\n <tr>\n <th>TmFns/N3ZWs=</th>\n </tr>\n <tr><!-- wiersz -->\n <td encoding=\"base64\">"
        "WmG/87Pm</td> <td encoding=\"base64\">YQ==</td>\n </tr>\n </table>\n</div></wniosek>");
    xml::Node div = d.documentElement().firstChild();
    grid->LoadFromXHtml(div);
    EXPECT_EQ(grid->GetCell(0, 1)->Text(), QStringLiteral("Zażółć"));
    EXPECT_EQ(grid->GetCell(1, 1)->Text(), QStringLiteral("a"));
    EXPECT_EQ(grid->GetCell(0, 0)->Text(), QStringLiteral("TmFns/N3ZWs=")); // not flagged: taken as it stands
    // The next save writes the same values back.
    grid->SaveToXHtml(div);
    // A second grid reads the div after the save, so the check covers the rewritten markup rather
    // than the markup first parsed.
    auto copy = makeGrid();
    copy->LoadFromXHtml(div);
    EXPECT_EQ(copy->GetCell(0, 1)->Text(), QStringLiteral("Zażółć"));
    EXPECT_EQ(copy->GetCell(1, 1)->Text(), QStringLiteral("a"));
}

TEST_F(Table, HostileCountsAndSpansAreRefusedOrClamped)
{
    auto grid = makeGrid();
    // A RowCount of 100000000 is refused with an error rather than clamped.
    EXPECT_EQ(errorOf(*grid, "<div><table ColCount=\"2\" RowCount=\"100000000\" FixedCols=\"0\" FixedRows=\"0\"/></div>"),
              QStringLiteral("StringGridEx.LoadFromXHtml() >> attribute \"RowCount\" out of range!"));
    // A count that is not a number is refused as well.
    EXPECT_EQ(errorOf(*grid, "<div><table ColCount=\"abc\" RowCount=\"1\" FixedCols=\"0\" FixedRows=\"0\"/></div>"),
              QStringLiteral("StringGridEx.LoadFromXHtml() >> attribute \"ColCount\" is not an integer!"));
    // Negative and zero counts, spans out of the grid, zero and huge spans.
    const QString none = errorOf(
        *grid, "<div><table ColCount=\"-3\" RowCount=\"-1\" FixedCols=\"-2\" FixedRows=\"-9\">"
               "<tr><td colspan=\"0\" rowspan=\"-4\">a</td><td colspan=\"70000\" rowspan=\"300\">b</td></tr>"
               "<tr><td colspan=\"256\">c</td></tr></table></div>");
    EXPECT_TRUE(none.isEmpty()) << none.toStdString();
    EXPECT_EQ(grid->FixedCols(), 0);
    EXPECT_EQ(grid->FixedRows(), 0);
    EXPECT_EQ(grid->GetCell(0, 0)->ColSpan(), 1); // zero and negative spans count as 1
    EXPECT_EQ(grid->GetCell(0, 0)->RowSpan(), 1);
    // Spans are kept to one byte and the grid holds every span it read.
    EXPECT_LE(grid->ColCount(), TStringGridEx::MaxTableCols);
    EXPECT_LE(grid->RowCount(), TStringGridEx::MaxTableRows);
    for (int r = 0; r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->ColCount(); ++c) {
            TCell *cell = grid->GetCell(c, r);
            // Checked at every position, so a span that leaves the grid from any cell fails at
            // once.
            ASSERT_LE(cell->ColSpan(), 255);
            ASSERT_LE(cell->Col() + cell->ColSpan(), grid->ColCount());
            ASSERT_LE(cell->Row() + cell->RowSpan(), grid->RowCount());
        }
    // Row 1 begins with c in column 0, because the clamped span of b starts in column 1.
    EXPECT_EQ(grid->GetCell(0, 1)->Text(), QStringLiteral("c"));
    // Writing and painting such a grid touches nothing outside it.
    grid->SaveToXHtml(container());
    QImage image(300, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    grid->PaintClient(painter, image.rect());
}

// Freeing a grid's cells costs time in proportion to their number: clearing
// and destroying a grid of 300 000 cells takes well under a second, where
// removing them one by one from the grid's list of children took minutes.
TEST_F(Table, FreeingManyCellsTakesLinearTime)
{
    // Every position is touched with GetCell before the timing starts, and again after ClearCells,
    // so both the clear and the destructor have a full grid of cells to free.
    auto grid = makeGrid(10, 30000);
    grid->BeginUpdate();
    for (int row = 0; row < grid->RowCount(); ++row)
        for (int col = 0; col < grid->ColCount(); ++col)
            grid->GetCell(col, row);
    grid->EndUpdate();
    QElapsedTimer timer;
    timer.start();
    grid->ClearCells();
    const qint64 cleared = timer.elapsed();
    for (int row = 0; row < grid->RowCount(); ++row)
        for (int col = 0; col < grid->ColCount(); ++col)
            grid->GetCell(col, row);
    timer.restart();
    grid.reset();
    const qint64 destroyed = timer.elapsed();
    // Each phase is allowed 3000 ms.
    EXPECT_LT(cleared, 3000);
    EXPECT_LT(destroyed, 3000);
}
