/*
 * Checks the typed cells of TStringGridEx. Each cell kind has a setter that formats the Polish
 * way, and ValidateEdit checks the editor text against the kind, stores it and fires OnChange. The
 * tests also cover emptiness by kind, kind error messages, exact money arithmetic in hundredths,
 * cells spanning several positions that follow inserted and deleted rows, and the
 * BeginUpdate/EndUpdate counter that silences OnChange. Internal faults are compared through the
 * messages thrown as Exception.
 */
#include "grid/CellEditor.h"
#include "document/Errors.h"
#include "document/Formats.h"
#include "document/Money.h"
#include "tests/grid/GridTestSupport.h"

using Cells = GridTest;

namespace {

// Runs the action and returns the message of the Exception it throws, or an empty QString when
// nothing of that type is thrown.
QString thrownMessage(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Exception &e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST_F(Cells, TypedSettersFormatThePolishWay)
{
    auto grid = makeGrid();
    TCell *cell = grid->GetCell(1, 1);
    struct Case
    {
        TCellKind kind;
        std::function<void(TCell *)> set;
        QString expected;
    };
    // Amounts get a space between thousands, a decimal comma and " zł", and percents get " %". An
    // invalid date gives empty text. Phones keep only a leading "+", so "22+1" becomes "221". The
    // email drops the space and the "ą". The IBAN gains PL and groups of four. The hundredths
    // setters take integers, so the 19-digit percent keeps every digit.
    const Case cases[] = {
        {TCellKind::Cash, [](TCell *c) { c->SetCash(1234.5); }, QStringLiteral("1 234,50 zł")},
        {TCellKind::Cash, [](TCell *c) { c->SetCash(-0.5); }, QStringLiteral("-0,50 zł")},
        {TCellKind::Cash, [](TCell *c) { c->SetCashHundredths(123456789); }, QStringLiteral("1 234 567,89 zł")},
        {TCellKind::Percent, [](TCell *c) { c->SetPercent(12.5); }, QStringLiteral("12,5 %")},
        {TCellKind::Percent, [](TCell *c) { c->SetPercent(0); }, QStringLiteral("0 %")},
        // more digits than a double holds
        {TCellKind::Percent, [](TCell *c) { c->SetPercentHundredths(1234567890123456789); },
         QStringLiteral("12 345 678 901 234 567,89 %")},
        {TCellKind::Date, [](TCell *c) { c->SetDate(QDate(2024, 2, 29)); }, QStringLiteral("2024-02-29")},
        {TCellKind::Date, [](TCell *c) { c->SetDate(QDate()); }, QString()},
        {TCellKind::Integer, [](TCell *c) { c->SetInteger(-42); }, QStringLiteral("-42")},
        {TCellKind::Phone, [](TCell *c) { c->SetPhone(QStringLiteral("+48 (22) 123-45")); }, QStringLiteral("+48 22 12345")},
        {TCellKind::Phone, [](TCell *c) { c->SetPhone(QStringLiteral("22+1")); }, QStringLiteral("221")},
        {TCellKind::Email, [](TCell *c) { c->SetEmail(QStringLiteral("jan ą@x.pl")); }, QStringLiteral("jan@x.pl")},
        {TCellKind::IBAN, [](TCell *c) { c->SetIBAN(QStringLiteral("61109010140000071219812874")); },
         QStringLiteral("PL61 1090 1014 0000 0712 1981 2874")},
    };
    // The same cell is reused with a new kind each round. Comparing both Text and the grid's Cells
    // shows that the cell writes through to the grid.
    for (const Case &c : cases) {
        cell->SetKind(c.kind);
        c.set(cell);
        EXPECT_EQ(cell->Text(), c.expected) << c.expected.toStdString();
        EXPECT_EQ(grid->Cells(1, 1), c.expected);
    }
}

TEST_F(Cells, WrongKindIsAnInternalFaultNamingThePosition)
{
    auto grid = makeGrid();
    TCell *cell = grid->GetCell(2, 1);
    // Cell (2,1) keeps its default kind, so the typed setters and getters throw. The message holds
    // the formatted argument and the position in column, row order.
    EXPECT_EQ(thrownMessage([&] { cell->SetCash(1); }), QStringLiteral("TCell.SetCash(\"1,00 zł\") [2, 1] >> invalid Kind!"));
    EXPECT_EQ(thrownMessage([&] { cell->SetDate(QDate(2020, 1, 2)); }),
              QStringLiteral("TCell.SetDate(\"2020-01-02\") [2, 1] >> invalid Kind!"));
    EXPECT_EQ(thrownMessage([&] { cell->GetCash(); }), QStringLiteral("TCell.GetCash() [2, 1] >> invalid Kind!"));
    EXPECT_EQ(thrownMessage([&] { cell->GetPercent(); }), QStringLiteral("TCell.GetPercent() [2, 1] >> invalid Kind!"));
    cell->SetKind(TCellKind::Empty);
    EXPECT_EQ(thrownMessage([&] { cell->ValidateEdit(); }), QStringLiteral("TCell.ValidateEdit() >> Error 1!"));
    // Constructing a cell without a grid throws at once.
    EXPECT_EQ(thrownMessage([&] { TCell(static_cast<TStringGridEx *>(nullptr), 0, 0); }),
              QStringLiteral("TCell.Create() >> Grid not assigned!"));
}

TEST_F(Cells, EntriesAreValidatedAndStoredByKind)
{
    auto grid = makeGrid();
    int changes = 0;
    grid->OnChange = [&](TStringGridEx *) { ++changes; };
    struct Case
    {
        TCellKind kind;
        QString entry;
        bool accepted;
        QString stored; // the text afterwards
        bool fires;
    };
    const QString before = QStringLiteral("before");
    // Rejected entries leave "before" untouched and fire nothing. An empty entry turns Cash,
    // Percent and Integer into zero. Empty Email, Phone and IBAN end up as empty text without a
    // change event. The exact "(Nie dotyczy)" is kept as typed without an event, but its lowercase
    // form is refused for Cash. The second IBAN differs from the accepted one only in its last
    // digit.
    const Case cases[] = {
        {TCellKind::Cash, QStringLiteral("1234"), true, QStringLiteral("1 234,00 zł"), true},
        {TCellKind::Cash, QStringLiteral("1 234,50 PLN"), true, QStringLiteral("1 234,50 zł"), true},
        {TCellKind::Cash, QStringLiteral("1234,5zł"), true, QStringLiteral("1 234,50 zł"), true},
        {TCellKind::Cash, QString(), true, QStringLiteral("0,00 zł"), true},
        {TCellKind::Cash, QStringLiteral("(Nie dotyczy)"), true, QStringLiteral("(Nie dotyczy)"), false},
        {TCellKind::Cash, QStringLiteral("(nie dotyczy)"), false, before, false},
        {TCellKind::Cash, QStringLiteral("12a"), false, before, false},
        {TCellKind::Cash, QStringLiteral("1.234,50"), false, before, false},
        {TCellKind::Percent, QStringLiteral("12,5"), true, QStringLiteral("12,5 %"), true},
        {TCellKind::Percent, QStringLiteral("50%"), true, QStringLiteral("50 %"), true},
        {TCellKind::Percent, QString(), true, QStringLiteral("0 %"), true},
        {TCellKind::Percent, QStringLiteral("x%"), false, before, false},
        {TCellKind::Integer, QStringLiteral("-7"), true, QStringLiteral("-7"), true},
        {TCellKind::Integer, QString(), true, QStringLiteral("0"), true},
        {TCellKind::Integer, QStringLiteral("3000000000"), false, before, false},
        {TCellKind::Date, QStringLiteral("2024-02-29"), true, QStringLiteral("2024-02-29"), true},
        {TCellKind::Date, QStringLiteral("2023-02-29"), false, before, false},
        {TCellKind::Date, QString(), true, QString(), true},
        {TCellKind::Email, QStringLiteral("jan.kowalski@example.com"), true, QStringLiteral("jan.kowalski@example.com"), true},
        {TCellKind::Email, QStringLiteral("a@b@c.pl"), false, before, false},
        {TCellKind::Email, QStringLiteral("jan @x.pl"), false, before, false},
        {TCellKind::Email, QStringLiteral("jan@example"), false, before, false},
        {TCellKind::Email, QString(), true, QString(), false},
        {TCellKind::Phone, QStringLiteral("+48 22 123 45 67"), true, QStringLiteral("+48 22 123 45 67"), true},
        {TCellKind::Phone, QStringLiteral("22-123"), false, before, false},
        {TCellKind::Phone, QString(), true, QString(), false},
        {TCellKind::IBAN, QStringLiteral("PL61109010140000071219812874"), true,
         QStringLiteral("PL61 1090 1014 0000 0712 1981 2874"), true},
        {TCellKind::IBAN, QStringLiteral("61109010140000071219812875"), false, before, false},
        {TCellKind::IBAN, QString(), true, QString(), false},
        {TCellKind::Text, QStringLiteral("Zażółć\r\ngęślą"), true, QStringLiteral("Zażółć\r\ngęślą"), true},
        {TCellKind::Date, QStringLiteral("(Nie dotyczy)"), true, QStringLiteral("(Nie dotyczy)"), false},
    };
    for (const Case &c : cases) {
        TCell *cell = grid->GetCell(1, 1);
        cell->SetKind(c.kind);
        grid->SetCells(1, 1, before);
        grid->CellEditor()->SetText(c.entry);
        // The counter is cleared only after SetKind and SetCells, so only changes made by
        // ValidateEdit are counted.
        changes = 0;
        const std::string label = c.entry.toStdString() + " kind " + std::to_string(int(c.kind));
        EXPECT_EQ(cell->ValidateEdit(), c.accepted) << label;
        EXPECT_EQ(cell->Text(), c.stored) << label;
        EXPECT_EQ(changes, c.fires ? 1 : 0) << label;
    }
}

TEST_F(Cells, KindMessagesAreTheUsersTexts)
{
    EXPECT_EQ(TCell::KindErrorMessage(TCellKind::Cash),
              QStringLiteral("To nie jest prawidłowa kwota pieniężna!\r\nPrawidłowa kwota pieniężna ma ma format "
                             "\"9 999,00\", plus opcjonalnie \"zł\" lub \"PLN\"."));
    EXPECT_EQ(TCell::KindErrorMessage(TCellKind::Date),
              QStringLiteral("To nie jest prawidłowa data!\r\nPrawidłowa data składa się z trzech grup cyfr i dwóch "
                             "separatorów \"-\", w formacie \"RRRR-MM-DD\"."));
    EXPECT_EQ(TCell::KindErrorMessage(TCellKind::Phone),
              QStringLiteral("To nie jest prawidłowy numer telefoniczny!\r\nPrawidłowy numer telefoniczny składa się "
                             "ze cyfr i spacji, może też zawierać znak \"+\" na początku."));
    for (TCellKind k : {TCellKind::Integer, TCellKind::Percent, TCellKind::Email, TCellKind::IBAN})
        EXPECT_TRUE(TCell::KindErrorMessage(k).startsWith(QStringLiteral("To nie jest prawidłow")));
    EXPECT_TRUE(TCell::KindErrorMessage(TCellKind::Text).isEmpty());
    EXPECT_TRUE(TCell::KindErrorMessage(TCellKind::Empty).isEmpty());
}

TEST_F(Cells, EmptinessFollowsTheKind)
{
    auto grid = makeGrid();
    TCell *cell = grid->GetCell(1, 1);
    struct Case
    {
        TCellKind kind;
        QString text;
        bool empty;
    };
    // Cash, Percent and Integer cells are empty at zero and also when their text does not parse,
    // such as "abc" or "x". The not-applicable literal counts as empty in any letter case. Text is
    // empty only without characters, so "0" is an entry. An Empty cell is empty whatever its text.
    const Case cases[] = {
        {TCellKind::Cash, QStringLiteral("0,00 zł"), true},     {TCellKind::Cash, QStringLiteral("0,01 zł"), false},
        {TCellKind::Cash, QStringLiteral("abc"), true},         {TCellKind::Cash, QStringLiteral("(nie dotyczy)"), true},
        {TCellKind::Percent, QStringLiteral("0 %"), true},      {TCellKind::Percent, QStringLiteral("5 %"), false},
        {TCellKind::Integer, QStringLiteral("0"), true},        {TCellKind::Integer, QStringLiteral("x"), true},
        {TCellKind::Integer, QStringLiteral("3"), false},       {TCellKind::Text, QStringLiteral("0"), false},
        {TCellKind::Text, QString(), true},                     {TCellKind::Empty, QStringLiteral("x"), true},
        {TCellKind::Date, QStringLiteral("(NIE DOTYCZY)"), true}, {TCellKind::Email, QStringLiteral("x"), false},
    };
    for (const Case &c : cases) {
        cell->SetKind(c.kind);
        grid->SetCells(1, 1, c.text);
        EXPECT_EQ(cell->IsEmpty(), c.empty) << c.text.toStdString();
    }
}

TEST_F(Cells, KindChangeEmptiesAndFixedSwapsColours)
{
    auto grid = makeGrid();
    TCell *cell = grid->GetCell(1, 1);
    cell->SetText(QStringLiteral("abc"));
    // Switching to Cash clears the earlier text, while switching back to Text keeps "5".
    cell->SetKind(TCellKind::Cash);
    EXPECT_TRUE(cell->Text().isEmpty());
    cell->SetText(QStringLiteral("5"));
    cell->SetKind(TCellKind::Text);
    EXPECT_EQ(cell->Text(), QStringLiteral("5"));

    EXPECT_EQ(cell->Color(), grid->Color());
    cell->SetFixed(true);
    EXPECT_EQ(cell->Color(), grid->FixedColor());
    cell->SetFixed(false);
    EXPECT_EQ(cell->Color(), grid->Color());
    // A colour set explicitly wins over the fixed colour, so SetFixed(true) no longer changes it.
    cell->SetColor(QColor(0x99, 0xCC, 0xFF));
    cell->SetFixed(true);
    EXPECT_EQ(cell->Color(), QColor(0x99, 0xCC, 0xFF));
    EXPECT_EQ(cell->Alignment(), CellAlignment::Top | CellAlignment::Left); // cells made in code are top-left aligned
}

TEST_F(Cells, MoneyIsExactInGrosze)
{
    auto grid = makeGrid();
    TCell *amount = grid->GetCell(1, 1);
    TCell *share = grid->GetCell(2, 1);
    amount->SetKind(TCellKind::Cash);
    share->SetKind(TCellKind::Percent);
    grid->CellEditor()->SetText(QStringLiteral("48 585,60"));
    ASSERT_TRUE(amount->ValidateEdit());
    grid->CellEditor()->SetText(QStringLiteral("10"));
    ASSERT_TRUE(share->ValidateEdit());
    // 48 585,60 zł is 4858560 grosze and 10 % is 1000 hundredths, so the part is 4858560 × 1000 /
    // 10000 = 485856. ShareOfAmount turns it back into 1000.
    const qint64 part = PercentOfAmount(amount->GetCashHundredths(), share->GetPercentHundredths());
    EXPECT_EQ(part, 485856);
    EXPECT_EQ(FormatCashHundredths(part), QStringLiteral("4 858,56 zł"));
    qint64 percent = 0;
    ASSERT_TRUE(ShareOfAmount(part, amount->GetCashHundredths(), percent));
    EXPECT_EQ(percent, 1000);
    // A zero amount has no share, so the call reports failure.
    EXPECT_FALSE(ShareOfAmount(1, 0, percent));
    EXPECT_EQ(PercentOfAmount(-5, 1000), -1); // -0,005 zł rounds away from zero
    // The not-applicable literal reads as zero, while text that is not an amount throws
    // EConvertError from both getters.
    grid->SetCells(1, 1, QStringLiteral("(Nie dotyczy)"));
    EXPECT_EQ(amount->GetCashHundredths(), 0);
    grid->SetCells(1, 1, QStringLiteral("abc"));
    EXPECT_THROW(amount->GetCashHundredths(), EConvertError);
    EXPECT_THROW(amount->GetCash(), EConvertError);
    grid->SetCells(1, 1, QStringLiteral("1e20")); // a number, but none in hundredths
    grid->SetCells(2, 1, QStringLiteral("1e20 %"));
    EXPECT_THROW(amount->GetCashHundredths(), EConvertError);
    EXPECT_THROW(share->GetPercentHundredths(), EConvertError);
}

TEST_F(Cells, SpansCoverTheirPositionsAndMoveWithRows)
{
    auto grid = makeGrid(5, 6);
    // The span starts at column 1, row 1 and covers two columns and two rows, so GetCell returns
    // the same object at all four positions.
    auto *span = new TCell(grid.get(), 1, 1, 2, 2);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c)
            EXPECT_EQ(grid->GetCell(c, r), span);
    EXPECT_NE(grid->GetCell(3, 1), span);
    // A new cell over part of the span replaces the span everywhere.
    auto *other = new TCell(grid.get(), 2, 2, 1, 1);
    // The new cell takes (2,2), and the span is gone from all its former positions, not just the
    // covered one.
    EXPECT_EQ(grid->Objects(2, 2), other);
    EXPECT_EQ(grid->Objects(1, 1), nullptr); // the span left every slot it held
    EXPECT_EQ(grid->Objects(2, 1), nullptr);
    // A position outside the 5 × 6 grid throws rather than making a cell.
    EXPECT_THROW(grid->GetCell(9, 9), Exception);

    auto *tall = new TCell(grid.get(), 3, 2, 1, 2);
    // The tall cell starts at rows 2 to 3. Growing by one adds row 4, and shrinking by two leaves
    // only row 2, so row 3 no longer points to it.
    tall->GrowRowSpan(1);
    EXPECT_EQ(grid->GetCell(3, 4), tall);
    tall->ShrinkRowSpan(2);
    EXPECT_EQ(tall->RowSpan(), 1);
    EXPECT_NE(grid->Objects(3, 3), tall);

    grid->GetCell(4, 3)->SetText(QStringLiteral("moved"));
    // Inserting at row 2 returns that index and pushes the cell from row 3 to row 4, updating its
    // own Row as well. Deleting row 2 moves it back.
    const int inserted = grid->InsertRow(2);
    EXPECT_EQ(inserted, 2);
    EXPECT_EQ(grid->GetCell(4, 4)->Text(), QStringLiteral("moved"));
    EXPECT_EQ(grid->GetCell(4, 4)->Row(), 4);
    // An index past the end appends, and the new last index is returned.
    const int appended = grid->InsertRow(99);
    EXPECT_EQ(appended, grid->RowCount() - 1);
    grid->DeleteRow(2);
    EXPECT_EQ(grid->GetCell(4, 3)->Text(), QStringLiteral("moved"));
    EXPECT_EQ(grid->GetCell(4, 3)->Row(), 3);
    // Row 0 is the fixed row, so inserting or deleting there throws.
    EXPECT_EQ(thrownMessage([&] { grid->InsertRow(0); }), QStringLiteral("TStringGridEx.InsertRow() >> ARow too low!"));
    EXPECT_EQ(thrownMessage([&] { grid->DeleteRow(0); }), QStringLiteral("TStringGridEx.DeleteRow() >> ARow too low!"));
}

TEST_F(Cells, ChangeEventIsQuietWhileUpdating)
{
    auto grid = makeGrid();
    int changes = 0;
    grid->OnChange = [&](TStringGridEx *g) {
        EXPECT_EQ(g, grid.get());
        ++changes;
    };
    grid->GetCell(1, 1)->SetText(QStringLiteral("a"));
    EXPECT_EQ(changes, 1);
    // Updates nest: OnChange stays silent until both EndUpdate calls have balanced both
    // BeginUpdate calls. Reaching zero does not fire a deferred change, so the count stays at 1
    // until "d" is set.
    grid->BeginUpdate();
    grid->BeginUpdate();
    grid->GetCell(1, 1)->SetText(QStringLiteral("b"));
    grid->EndUpdate();
    grid->GetCell(1, 1)->SetText(QStringLiteral("c"));
    grid->EndUpdate();
    EXPECT_EQ(changes, 1);
    grid->EndUpdate(); // unbalanced: stays at zero
    grid->GetCell(1, 1)->SetText(QStringLiteral("d"));
    EXPECT_EQ(changes, 2);
}
