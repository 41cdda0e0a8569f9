/*
 * Test helpers that fill a new document's XML with the values and tables the print tests expect to
 * see printed. Tables are built as an in-memory TStringGridEx and saved as XHTML into the node
 * whose id names the table, so they reach the document as the grid would write them. WriteBudget
 * builds a task's budget from nested categories, cost kinds and items, sums them upward and
 * returns the texts a printout should show. The ApplicationTest fixture creates a fresh document
 * in SetUp; SetField writes a node and records the value in values, and the Fill methods use it to
 * seed part A, one task's chapter and the declarations.
 */
#include "tests/print/ApplicationFixture.h"

#include "document/Configuration.h"
#include "document/XmlFields.h"
#include "grid/GridCell.h"
#include "grid/StringGridEx.h"
#include "document/Money.h"
#include "document/XmlIterator.h"
#include "document/stringResources.h"

// Row 0 holds the headings, and each list in rows becomes one body row below it; an empty list
// sets no cell in its row.
void WriteTable(TDocument &document, const QString &id, const QStringList &headings, const QList<QStringList> &rows)
{
    TStringGridEx grid;
    const int columns = int(headings.size());
    grid.SetColCount(columns);
    grid.SetRowCount(int(rows.size()) + 1);
    grid.SetFixedCols(0);
    grid.SetFixedRows(1);
    for (int c = 0; c < columns; ++c)
        grid.SetCells(c, 0, headings[c]);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &cells = rows[r];
        for (int c = 0; c < cells.size(); ++c) {
            // A row shorter than the headings puts its last value in a new cell spanning the
            // remaining columns: with three headings and the row {"x"}, cell 0 spans all three. A
            // full-length row writes into the grid's existing cells.
            TCell *cell = c + 1 == cells.size() && cells.size() < columns
                              ? new TCell(&grid, c, r + 1, columns - c, 1)
                              : grid.GetCell(c, r + 1);
            cell->SetText(cells[c]);
        }
    }
    // The table is saved as XHTML into the document node with the given id.
    grid.SaveToXHtml(GetNodeById(document.Xml(), id));
}

namespace {

// Background colours of category rows, cost-kind rows and the total row.
const QColor kCategoryColour(0xFF, 0xCC, 0x99);
const QColor kCostKindColour(0xCC, 0xFF, 0xCC);
const QColor kTotalColour(0xCC, 0xFF, 0xFF);

// Every cell made here is multi-line; a fixed cell is also read-only, and an unfixed one stays
// writable. Spans default to one column and one row.
TCell *Cell(TStringGridEx &grid, int col, int row, const QString &text, bool fixed, int colSpan = 1, int rowSpan = 1)
{
    auto *cell = new TCell(&grid, col, row, colSpan, rowSpan);
    cell->SetFixed(fixed);
    cell->SetReadOnly(fixed);
    cell->SetMultiline(true);
    cell->SetText(text);
    return cell;
}

// Amounts are given in hundredths of a złoty and shown right-aligned as cash.
TCell *Money(TStringGridEx &grid, int col, int row, qint64 grosze, bool readOnly)
{
    auto *cell = new TCell(&grid, col, row);
    cell->SetKind(TCellKind::Cash);
    cell->SetReadOnly(readOnly);
    cell->SetAlignment(CellAlignment::Right);
    cell->SetCashHundredths(grosze);
    return cell;
}

} // namespace

// Builds the budget as three header rows followed, for each category, by a category row and two
// cost kinds with itemsPerKind item rows each, then a total row and an income row. With 2
// categories and 3 items per kind that is 3 + 2 × (1 + 2 × 4) + 2 = 23 rows, the value returned in
// texts.rows. Item amounts are summed into their kind, kinds into their category and categories
// into the total.
BudgetTexts WriteBudget(TDocument &document, int job, int categories, int itemsPerKind, const QString &itemRemark,
                        const QString &summaryRemark)
{
    BudgetTexts texts;
    TStringGridEx grid;
    grid.SetColCount(9);
    grid.SetFixedCols(1);
    grid.SetRowCount(4);
    grid.SetFixedRows(3);
    const int widths[] = {40, 200, 100, 130, 140, 100, 100, 100, 100};
    for (int c = 0; c < 9; ++c)
        grid.SetColWidths(c, widths[c]);
    grid.SetRowHeights(0, 45);
    grid.SetRowHeights(1, 55);
    grid.SetRowHeights(2, 15);
    const char *const headings[] = {"L.p.", "Rodzaje kosztów kwalifikowalnych", "Kalkulacja kosztu",
                                    "Rodzaj dokumentu rozliczeniowego, który będzie potwierdzać  poniesione koszty",
                                    "Procentowy udział sumy kosztów danej kategorii, finansowanych ze środków TALMO, do "
                                    "łącznej wysokości kwoty wnioskowanego dofinansowania zadania"};
    // Columns 0 to 4 have headings spanning header rows 0 and 1; column 5's heading spans the four
    // amount columns, whose own headings sit in row 1, and row 2 numbers all nine columns.
    for (int c = 0; c < 5; ++c)
        Cell(grid, c, 0, QString::fromUtf8(headings[c]), true, 1, 2);
    Cell(grid, 5, 0, QStringLiteral("Wartość kosztów kwalifikowalnych\r\n w okresie od 2010-01-01 do 2011-03-31 (w zł)"),
         true, 4, 1);
    const char *const amountHeadings[] = {"Ogółem", "ze środków TALMO", "Wkład własny Wnioskodawcy - finansowy",
                                          "Wkład własny Wnioskodawcy - niefinansowy"};
    for (int c = 5; c < 9; ++c)
        Cell(grid, c, 1, QString::fromUtf8(amountHeadings[c - 5]), true);
    for (int c = 0; c < 9; ++c)
        Cell(grid, c, 2, QStringLiteral("%1.").arg(c + 1), true);

    qint64 totalTalmo = 0, totalOwn = 0, totalInKind = 0;
    std::vector<std::pair<TCell *, qint64>> shareCells;
    // The body grows a row at a time below the three header rows.
    int rows = 3;
    // Returns the next free row index, adding one row to the grid when it is full; the grid
    // already has a fourth row, so the first call adds none.
    const auto newRow = [&grid, &rows] {
        if (rows >= grid.RowCount())
            grid.SetRowCount(rows + 1);
        return rows++;
    };
    // Column 5 is always the read-only sum of the three sources, which are editable only on item
    // rows. The four amounts go into texts.amounts in column order, so the list follows the build
    // order: items, their kind row, and after both kinds the category row, with the total row
    // last.
    const auto amounts = [&](int row, qint64 talmo, qint64 own, qint64 inKind, bool readOnly) {
        Money(grid, 5, row, talmo + own + inKind, true);
        Money(grid, 6, row, talmo, readOnly);
        Money(grid, 7, row, own, readOnly);
        Money(grid, 8, row, inKind, readOnly);
        for (qint64 a : {talmo + own + inKind, talmo, own, inKind})
            texts.amounts << FormatCashHundredths(a);
    };
    for (int k = 1; k <= categories; ++k) {
        const int categoryRow = newRow();
        Cell(grid, 0, categoryRow, QStringLiteral("%1.").arg(k), true)->SetColor(kCategoryColour);
        Cell(grid, 1, categoryRow, QStringLiteral("Kategoria kosztów nr %1 – wydatki bieżące i inwestycyjne").arg(k),
             true)->SetColor(kCategoryColour);
        Cell(grid, 2, categoryRow, QStringLiteral("X"), true);
        Cell(grid, 3, categoryRow, QStringLiteral("X"), true);
        qint64 categoryTalmo = 0, categoryOwn = 0, categoryInKind = 0;
        for (int kind = 1; kind <= 2; ++kind) {
            const int kindRow = newRow();
            Cell(grid, 0, kindRow, QStringLiteral("%1.%2").arg(k).arg(kind), true)->SetColor(kCostKindColour);
            Cell(grid, 1, kindRow,
                 kind == 1 ? QStringLiteral("koszty bieżące (niepodlegające ewidencji majątku trwałego)")
                           : QStringLiteral("koszty inwestycyjne (podlegające ewidencji majątku trwałego)"),
                 true)->SetColor(kCostKindColour);
            Cell(grid, 2, kindRow, QStringLiteral("X"), true);
            Cell(grid, 3, kindRow, QStringLiteral("X"), true);
            qint64 kindTalmo = 0, kindOwn = 0, kindInKind = 0;
            for (int i = 1; i <= itemsPerKind; ++i) {
                const int itemRow = newRow();
                // The name carries the job number, so items of different tasks differ.
                const QString name = QStringLiteral("Pozycja %1.%2.%3 z%4 – szkolenie").arg(k).arg(kind).arg(i).arg(job + 1);
                texts.items << name;
                Cell(grid, 0, itemRow, QStringLiteral("%1.%2.%3").arg(k).arg(kind).arg(i), true);
                Cell(grid, 1, itemRow, name, false);
                const bool first = k == 1 && kind == 1 && i == 1;
                // Only the first item of the first kind in the first category takes itemRemark,
                // and only when it is not empty.
                Cell(grid, 2, itemRow, first && !itemRemark.isEmpty() ? itemRemark : QStringLiteral("%1 h x 50 zł").arg(i * 10),
                     false);
                Cell(grid, 3, itemRow, QStringLiteral("faktura"), false);
                // Each item gets distinct amounts in hundredths: for category 1, kind 1, item 1
                // the sources are 101011, 5001 and 2500, giving 108512 in column 5.
                const qint64 talmo = 100000 * k + 1000 * i + 11 * kind;
                const qint64 own = 5000 * i + kind;
                const qint64 inKind = 2500 * k;
                kindTalmo += talmo;
                kindOwn += own;
                kindInKind += inKind;
                amounts(itemRow, talmo, own, inKind, false);
            }
            amounts(kindRow, kindTalmo, kindOwn, kindInKind, true);
            categoryTalmo += kindTalmo;
            categoryOwn += kindOwn;
            categoryInKind += kindInKind;
        }
        amounts(categoryRow, categoryTalmo, categoryOwn, categoryInKind, true);
        // The category's share covers its group.
        auto *share = new TCell(&grid, 4, categoryRow, 1, rows - categoryRow);
        share->SetKind(TCellKind::Percent);
        share->SetReadOnly(true);
        shareCells.emplace_back(share, categoryTalmo);
        totalTalmo += categoryTalmo;
        totalOwn += categoryOwn;
        totalInKind += categoryInKind;
    }
    const int totalRow = newRow();
    // The total caption spans columns 0 to 4, leaving the amounts in 5 to 8.
    Cell(grid, 0, totalRow, QStringLiteral("Razem (całkowite koszty kwalifikowalne zadania)"), true, 5)->SetColor(kTotalColour);
    amounts(totalRow, totalTalmo, totalOwn, totalInKind, true);
    for (auto &[cell, talmo] : shareCells) {
        // The share is in hundredths of a percent, rounded half up: a category with 100 of a 300
        // total gives (1000000 + 150) / 300 = 3333, that is 33.33 %. A zero total gives 0 instead
        // of dividing.
        const qint64 share = totalTalmo ? (talmo * 10000 + totalTalmo / 2) / totalTalmo : 0;
        // The expected share text is read back from the cell after it is set, so it matches the
        // cell's own formatting.
        cell->SetPercentHundredths(share);
        texts.shares << cell->Text();
    }
    const int incomeRow = newRow();
    Cell(grid, 0, incomeRow, QStringLiteral("11."), true)->SetColor(kCategoryColour);
    Cell(grid, 1, incomeRow, QStringLiteral("Przychód zadania (należy wymienić kategorie przychodów)"), true)
        ->SetColor(kCategoryColour);
    // Only column 5 of the income row holds an amount; every other column from 2 on shows X.
    for (int c = 2; c < 9; ++c) {
        if (c == 5)
            Money(grid, 5, incomeRow, 120000, true);
        else
            Cell(grid, c, incomeRow, QStringLiteral("X"), true);
    }
    // The income amount is the last entry of texts.amounts.
    texts.amounts << FormatCashHundredths(120000);
    texts.rows = grid.RowCount();
    grid.SaveToXHtml(GetNodeById(document.Xml(), QStringLiteral("BZ5_%1_Grid").arg(job + 1)));

    TStringGridEx small;
    small.SetColCount(4);
    small.SetRowCount(6);
    small.SetFixedCols(0);
    small.SetFixedRows(1);
    const int smallWidths[] = {40, 250, 100, 200};
    for (int c = 0; c < 4; ++c)
        small.SetColWidths(c, smallWidths[c]);
    const char *const smallHeadings[] = {"L.p.", "Kategorie kosztów zadania", "Kwota (w zł)", "Uwagi"};
    for (int c = 0; c < 4; ++c)
        Cell(small, c, 0, QString::fromUtf8(smallHeadings[c]), true);
    const char *const lines[][2] = {{"1.", "Koszty kwalifikowalne w okresie od 2010-01-01 do 2011-03-31"},
                                    {"2.", "Koszty niekwalifikowalne, w tym:"},
                                    {"2.1", "   - finansowane ze środków Wnioskodawcy"},
                                    {"2.2", "   - finansowane z innych źródeł"},
                                    {"3.", "Całkowite koszty zadania (1+2)"}};
    const qint64 eligible = totalTalmo + totalOwn + totalInKind;
    const qint64 amountsSmall[] = {eligible, 30000, 10000, 20000, eligible + 30000};
    for (int r = 1; r <= 5; ++r) {
        Cell(small, 0, r, QString::fromUtf8(lines[r - 1][0]), true);
        Cell(small, 1, r, QString::fromUtf8(lines[r - 1][1]), true);
        // Only the two derived lines, 1 and 5, are read-only.
        Money(small, 2, r, amountsSmall[r - 1], r == 1 || r == 5);
        // Only row 2 takes summaryRemark, when it is not empty; the other rows get a remark naming
        // the row and the task.
        const QString remark = r == 2 && !summaryRemark.isEmpty() ? summaryRemark
                                                                   : QStringLiteral("uwaga %1 z%2").arg(r).arg(job + 1);
        Cell(small, 3, r, remark, false);
        // texts.summary alternates amount and remark, row by row.
        texts.summary << FormatCashHundredths(amountsSmall[r - 1]) << remark;
    }
    // Saved beside the budget grid under the matching GridSmall id.
    small.SaveToXHtml(GetNodeById(document.Xml(), QStringLiteral("BZ5_%1_GridSmall").arg(job + 1)));
    return texts;
}

// Each test gets a new document built with the fixture's view and messages, after
// FreeConfiguration.
void ApplicationTest::SetUp()
{
    EnsureApplication();
    FreeConfiguration();
    document = TDocument::CreateNew(view, messages);
}

void ApplicationTest::TearDown()
{
    // The document is released before the printer, and FreeConfiguration runs again after both.
    document.reset();
    printer.reset();
    FreeConfiguration();
}

// values keeps the last value set for each id; Field reads the XML itself, not values.
void ApplicationTest::SetField(const QString &id, const QString &value)
{
    SetNodeValue(GetNodeById(document->Xml(), id), value);
    values[id] = value;
}

QString ApplicationTest::Field(const QString &id) const
{
    return GetNodeValue(GetNodeById(document->Xml(), id));
}

TAdvPrinter &ApplicationTest::PdfPrinter(const QString &fileName)
{
    // Each call replaces the earlier printer, so a reference from an earlier call must not be used
    // after it. The file device is selected and output goes to path(fileName).
    printer = std::make_unique<TAdvPrinter>(CreateSystemPrinters());
    printer->SetPrinterIndex(printer->FileDeviceIndex());
    printer->SetOutputFileName(path(fileName));
    return *printer;
}

void ApplicationTest::FillPartA()
{
    const QStringList texts = {
        "A1_PelnaNazwa", "A1_Miejscowosc", "A1_Ulica", "A1_NrPosesji", "A1_KodPocztowy", "A1_Gmina", "A1_Powiat",
        "A1_Wojewodztwo", "A1_Kierunkowy", "A1_NrTelefonu", "A1_NrFaxu", "A1_Email", "A1_Homesite", "A4_IdTalmo",
        "A4_Podstawa1", "A4_Kwota", "A5_Status", "A5_NrRejestru", "A5_DataRejestru", "A5_Organ", "A5_REGON",
        "A5_NIP", "A5_PodstawaZw", "A5_PodstawaNieObniz", "A7_Numer", "A8_Data"};
    // Each text field is set to its own id followed by " – Łódź", so every printed value shows
    // which field it came from.
    for (const QString &id : texts)
        SetField(id, id + QStringLiteral(" – Łódź"));
    // Choices: short, as the boxes beside the questions are narrow.
    const QStringList choices = {"A4_Zobowiazany", "A4_Zalega", "A5_ZawieraZapis", "A5_JestOrgPub",
                                 "A5_JestPodatnikiem", "A5_JestNieupraw", "A8_Prowadzi", "A9_CzyKorzystal",
                                 "A10_Wypis", "A10_Statut", "A10_Pelno", "A10_Umowa", "A10_OpisPID", "A10_SchematPID"};
    // Choices get a two-digit, zero-padded number: the first is "Tak 01", the fourteenth "Tak 14".
    for (int i = 0; i < choices.size(); ++i)
        SetField(choices[i], QStringLiteral("Tak %1").arg(i + 1, 2, 10, QLatin1Char('0')));
    SetField(QStringLiteral("A9_TotalPrzyznana"), QStringLiteral("20 500,00 zł"));
    SetField(QStringLiteral("A9_TotalRozliczona"), QStringLiteral("20 350,00 zł"));
    // These four fields get two paragraphs separated by a blank line with CR-LF line ends, each
    // paragraph naming the field.
    for (const char *id : {"A6_Nieodplatna", "A6_Odplatna", "A7_Przedmiot", "A8_Opis"}) {
        SetField(QLatin1String(id), QStringLiteral("Pierwszy akapit pola %1: zajęcia świetlicowe dla dzieci.\r\n\r\n"
                                                   "Drugi akapit pola %1: żółte źdźbła gęślą jaźń.")
                                        .arg(QLatin1String(id)));
    }
    SetField(QStringLiteral("W_NumerKonkursu"), QStringLiteral("12/%2/%s"));
    SetField(QStringLiteral("W_DataKonkursu"), QStringLiteral("2010-03-31"));
    SetField(QStringLiteral("RodzajProjektu"), QStringLiteral("Projekt wieloletni"));

    // Every table row here is as long as its headings, so no cell spans; the last row of each
    // table is left empty.
    WriteTable(*document, QStringLiteral("A2_Reprezentanci"), {"Imię i Nazwisko", "Funkcja"},
               {{"Jan Kowalski", "Prezes Zarządu"}, {"Anna Żółtowska", "Skarbnik"}, {"", ""}});
    WriteTable(*document, QStringLiteral("A3_OsobyUpowaznione"), {"Imię i Nazwisko", "Nr. Telefonu", "E-mail"},
               {{"Piotr Nowak", "42 630 12 12", "piotr@example.pl"}, {"", "", ""}});
    WriteTable(*document, QStringLiteral("A9_InfoOKorzystaniu"),
               {"Cel", "Numer umowy", "Data zawarcia umowy", "Kwota przyznana", "Termin rozliczenia",
                "Kwota przedstawiona do rozliczenia", "Kwota rozliczona"},
               {{"Warsztaty terapii zajęciowej", "UM/2008/17", "2008-02-01", "12 000,00 zł", "2008-12-31",
                 "11 950,00 zł", "11 950,00 zł"},
                {"Turnus rehabilitacyjny", "UM/2009/03", "2009-03-15", "8 500,00 zł", "2009-10-31", "8 500,00 zł",
                 "8 400,00 zł"},
                {"", "", "", "", "", "", ""}});
}

void ApplicationTest::FillTask(int job, int periods)
{
    const int number = job + 1;
    // The id suffix follows the project kind stored in RodzajProjektu: the first mode's suffix
    // when it matches the first mode's name, otherwise the second's.
    const QString suffix = ConfigItem(QStringLiteral("ProjectMode1_name")).Value == Field(QStringLiteral("RodzajProjektu"))
                               ? ConfigItem(QStringLiteral("ProjectMode1_IdSuffix")).Value
                               : ConfigItem(QStringLiteral("ProjectMode2_IdSuffix")).Value;
    const xml::Node chapter = GetNodeById(document->Xml(), QStringLiteral("B_%1_Chapter").arg(number));
    int serial = 0;
    // serial counts every element visited, filled or not, so numbers follow the elements' order in
    // the chapter. Branches are tried in order: an id ending in NieDotyczy is set before its kind
    // is looked at, and elements matching no branch keep their text. A B3 count is number × 1000 +
    // serial, 1007 for task 1 at serial 7.
    for (TXmlterator it(chapter, imAttribute, sr::Id); !it.Eof(); it.Next()) {
        xml::Node element = it.Current();
        const QString id = element.attribute(sr::Id);
        const QString kind = element.attribute(sr::Crc);
        ++serial;
        if (id.endsWith(QLatin1String("NieDotyczy"))) {
            // The applicant pays VAT.
            element.setText(QStringLiteral("Nie dotyczy (Wnioskodawca nie jest podatnikiem podatku VAT)"));
        } else if (kind == QLatin1String("checkbox")) {
            // A sub-task: its caption is the element's text, the first and
            // the third are ticked.
            element.setText(QStringLiteral("Podzadanie %1.%2 – ćwiczenia").arg(number).arg(id.right(1)));
            // The text is set on the element directly, not through SetField, so values gets the
            // caption for a ticked sub-task and an empty string for the unticked one.
            const bool ticked = !id.endsWith(QLatin1String("Podzadanie2"));
            if (ticked)
                element.setAttribute(QStringLiteral("checked"), QStringLiteral("true"));
            values[id] = ticked ? element.text() : QString();
        } else if (element.name() == sr::Textarea) {
            SetField(id, QStringLiteral("Pierwszy akapit pola %1: zajęcia dla dzieci.\r\n\r\n"
                                        "Drugi akapit pola %1: żółte źdźbła gęślą jaźń.")
                             .arg(id));
        } else if (NodeHasClass(element, sr::TEMPL_Radio)) {
            // Answers: short, as their boxes are narrow.
            SetField(id, QStringLiteral("Tak %1.%2").arg(number).arg(serial, 3, 10, QLatin1Char('0')));
        } else if (kind == QLatin1String("cash")) {
            // Cash values carry the task and the serial: task 1 at serial 7 gives "1 007,00 zł".
            SetField(id, QStringLiteral("%1 %2,00 zł").arg(number).arg(serial, 3, 10, QLatin1Char('0')));
        } else if (id.startsWith(QLatin1String("B3"))) {
            // Counts of beneficiaries.
            SetField(id, QString::number(number * 1000 + serial));
        } else if (kind == QLatin1String("text")) {
            // Plain text fields get their id and the task number, such as "<id> – z1" for the
            // first task.
            SetField(id, QStringLiteral("%1 – z%2").arg(id).arg(number));
        }
    }
    // Values the printout reads as they were chosen.
    SetField(QStringLiteral("B1_%1_IleLat").arg(number),
             ConfigItem(QStringLiteral("PeriodesSelectorPeriod%1%2").arg(periods).arg(suffix)).Value);
    // Set after the loop, so these two answers hold whatever the loop wrote to them.
    SetField(QStringLiteral("B12_%1_Pt4").arg(number), QStringLiteral("Tak"));
    SetField(QStringLiteral("B12_%1_Pt7").arg(number), QStringLiteral("Nie"));
    SetField(QStringLiteral("B1_%1_NazwaZadania_Opis").arg(number),
             QStringLiteral("Opis rodzaju zadania %1 z ogłoszenia.").arg(number));
}

void ApplicationTest::FillDeclarations(const QList<QStringList> &accounts)
{
    for (const char *id : {"AZ2_Miejscowosc", "AZ2_DataOsw", "AZ2_Data", "AZ2_Nazwa", "AZ2_Adres", "AZ2_NIP",
                           "AZ2_Podpis", "AZ3_Miejscowosc", "AZ3_DataOsw", "AZ3_Data", "AZ3_Nazwa", "AZ3_Adres",
                           "AZ3_NIP", "AZ3_Podpis"})
        SetField(QLatin1String(id), QLatin1String(id) + QStringLiteral(" – Łódź"));
    // Rows shorter than the three headings get their last cell spanning the rest, as WriteTable
    // builds them.
    WriteTable(*document, QStringLiteral("AZ3_Rachunki"), {"Nazwa banku", "Nr rachunku", "Obciążenia"}, accounts);
}
