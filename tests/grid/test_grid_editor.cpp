/*
 * Tests the in-place cell editor of the typed grid by driving it as a user would: keys, pastes,
 * the date button and focus changes. Each test starts from a shown, active grid whose columns 1, 2
 * and 3 take a cash, a date and a multi-line column cell; column 4 keeps the grid's default. The
 * fixture's go() makes a position current and lets its editor open, and typeText() feeds
 * characters one key event at a time so the editor's key filter sees each of them. Results are
 * read from the cells, the editor, the OnChange counter and the base fixture's records of beeps
 * and balloons.
 */
#include "document/XmlFields.h"
#include "document/Cp1250.h"
#include "grid/CellEditor.h"
#include "grid/DatePicker.h"
#include "grid/StringGrid.h"
#include "tests/grid/GridTestSupport.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace {

class Editor : public GridTest
{
protected:
    // Column cells are installed before the grid is shown, so every editor opened later already
    // knows its column's kind, alignment and multi-line setting.
    void SetUp() override
    {
        GridTest::SetUp();
        grid = makeGrid(5, 4);
        auto *cash = new TCell(grid.get(), -1, -1);
        cash->SetKind(TCellKind::Cash);
        cash->SetAlignment(CellAlignment::Right);
        grid->SetColumnCell(1, cash);
        auto *date = new TCell(grid.get(), -1, -1);
        date->SetKind(TCellKind::Date);
        grid->SetColumnCell(2, date);
        auto *memo = new TCell(grid.get(), -1, -1);
        memo->SetMultiline(true);
        grid->SetColumnCell(3, memo);
        // Counts commits that reach OnChange: the first test expects 0 after typing alone and 1
        // after Enter.
        grid->OnChange = [this](TStringGridEx *) { ++changes; };
        grid->show();
        grid->activateWindow();
        QApplication::setActiveWindow(grid.get());
        // Flushes the show and activation so focus checks and editor opening in the tests start
        // from a settled window.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The date picker runner is static, so it is cleared here; otherwise a lambda capturing a
        // finished test's locals by reference could be called by a later test.
        TDatePickerForm::SetRunner(nullptr);
        // The grid goes before the base fixture tears down, while the base fixture's state that
        // the grid was set up with still exists.
        grid.reset();
        GridTest::TearDown();
    }

    // Moves to a position the way the user does and lets the editor open.
    void go(int col, int row)
    {
        // When the position is already current there is no move to open the editor, so the editor
        // is opened on the cell itself.
        if (grid->Col() == col && grid->Row() == row)
            grid->GetCell(col, row)->ShowEditor();
        else
            grid->FocusCell(col, row);
        QApplication::processEvents();
    }
    TCellEditor *editor() const { return grid->CellEditor(); }
    QLineEdit *line() const { return editor()->Edit()->LineEdit(); }
    // Unlike setText or insert, which bypass key handling, each character goes in as its own key
    // click with Key_unknown and the character as text, so per-character filtering and beeps
    // apply.
    void typeText(QWidget *w, const QString &text)
    {
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }

    std::unique_ptr<TStringGridEx> grid;
    int changes = 0;
};

} // namespace

// Trace: of "12a.3 4źzł" the cash filter refuses a, '.' and ź (three beeps) and keeps "123 4zł";
// Enter stores "1234" formatted as "1 234,00 zł". Escape then drops the typed "99", restores the
// committed text and hides a balloon.
TEST_F(Editor, OpensOnTheSelectedCellAndFiltersKeysByKind)
{
    go(1, 2);
    ASSERT_TRUE(editor()->IsOpen());
    EXPECT_EQ(editor()->Cell(), grid->GetCell(1, 2));
    EXPECT_EQ(editor()->geometry(), grid->GetCell(1, 2)->GetRect());
    EXPECT_FALSE(editor()->DateButton()->isVisibleTo(editor()));
    typeText(line(), QStringLiteral("12a.3 4źzł"));
    EXPECT_EQ(line()->text(), QStringLiteral("123 4zł"));
    EXPECT_EQ(beeps, 3); // a . ź
    EXPECT_EQ(changes, 0);
    QTest::keyClick(line(), Qt::Key_Return);
    EXPECT_EQ(grid->GetCell(1, 2)->Text(), QStringLiteral("1 234,00 zł"));
    EXPECT_EQ(line()->text(), QStringLiteral("1 234,00 zł"));
    EXPECT_TRUE(editor()->IsOpen()); // Enter stays in the cell
    EXPECT_EQ(changes, 1);
    typeText(line(), QStringLiteral("99"));
    QTest::keyClick(line(), Qt::Key_Escape);
    EXPECT_EQ(line()->text(), QStringLiteral("1 234,00 zł"));
    EXPECT_GE(balloons.hidden, 1);
    EXPECT_TRUE(editor()->IsOpen());
}

// Checks the static KindAllowsChar directly; text is what the editor already holds, so IBAN
// answers depend on position. Traces: 'P' or 'L' passes at the start or after "P", but after "PL"
// another letter or a blank is refused, and after "1" a letter is refused. QChar(8), backspace,
// passes in the phone and IBAN cases shown.
TEST_F(Editor, FiltersOfEveryKind)
{
    struct Case
    {
        TCellKind kind;
        QString text;
        QChar ch;
        bool allowed;
    };
    const Case cases[] = {
        {TCellKind::Cash, {}, QLatin1Char(' '), true},     {TCellKind::Cash, {}, QChar(0x0141), true},
        {TCellKind::Cash, {}, QLatin1Char('x'), false},    {TCellKind::Cash, {}, QLatin1Char('.'), false},
        {TCellKind::Date, {}, QLatin1Char('-'), true},     {TCellKind::Date, {}, QLatin1Char(' '), false},
        {TCellKind::Integer, {}, QLatin1Char('5'), true},  {TCellKind::Integer, {}, QLatin1Char(','), false},
        {TCellKind::Percent, {}, QLatin1Char('%'), true},  {TCellKind::Percent, {}, QLatin1Char(','), false},
        {TCellKind::Email, {}, QLatin1Char('@'), true},    {TCellKind::Email, {}, QChar(0x0105), false},
        {TCellKind::Email, {}, QLatin1Char(' '), false},   {TCellKind::Phone, {}, QLatin1Char('+'), true},
        {TCellKind::Phone, {}, QLatin1Char('-'), false},   {TCellKind::Text, {}, QChar(0x017C), true},
        {TCellKind::Phone, {}, QLatin1Char('a'), false},   {TCellKind::Phone, {}, QLatin1Char('W'), false},
        {TCellKind::Phone, {}, QChar(0x0142), false},      {TCellKind::Phone, {}, QLatin1Char('7'), true},
        {TCellKind::Phone, {}, QLatin1Char(' '), true},    {TCellKind::Phone, {}, QChar(8), true},
        {TCellKind::IBAN, {}, QLatin1Char('P'), true},     {TCellKind::IBAN, {}, QLatin1Char(' '), true},
        {TCellKind::IBAN, QStringLiteral("P"), QLatin1Char('L'), true},
        {TCellKind::IBAN, QStringLiteral("P"), QLatin1Char(' '), true},
        {TCellKind::IBAN, QStringLiteral("PL"), QLatin1Char(' '), false},
        {TCellKind::IBAN, QStringLiteral("PL"), QLatin1Char('P'), false},
        {TCellKind::IBAN, QStringLiteral("1"), QLatin1Char('L'), false},
        {TCellKind::IBAN, QStringLiteral("PL6"), QLatin1Char('1'), true},
        {TCellKind::IBAN, QStringLiteral("PL6"), QChar(8), true},
    };
    // The message prints kind, held text and character code so a failing row of the table can be
    // identified.
    for (const Case &c : cases)
        EXPECT_EQ(TCellEditor::KindAllowsChar(int(c.kind), c.ch, c.text), c.allowed)
            << int(c.kind) << " " << c.text.toStdString() << " " << int(c.ch.unicode());
}

// A cash entry "12,3,4" does not validate: FocusCell returns false, the row stays 1, the text
// stays for correction and an error balloon is anchored on the editor. Once corrected to "12,34",
// the same move commits "12,34 zł" and opens the editor on the next cell.
TEST_F(Editor, AWrongEntryStaysForCorrection)
{
    go(1, 1);
    ASSERT_TRUE(editor()->IsOpen());
    line()->setText(QStringLiteral("12,3,4"));
    EXPECT_FALSE(grid->FocusCell(1, 2));
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_TRUE(editor()->IsOpen());
    EXPECT_EQ(line()->text(), QStringLiteral("12,3,4"));
    ASSERT_FALSE(balloons.shown.empty());
    EXPECT_EQ(balloons.shown.back().title, QStringLiteral("Błąd weryfikacji!"));
    EXPECT_EQ(balloons.shown.back().text, TCell::KindErrorMessage(TCellKind::Cash));
    EXPECT_EQ(balloons.shown.back().icon, Severity::Error);
    EXPECT_EQ(balloons.shown.back().control, editor());
    QTest::keyClick(line(), Qt::Key_Return);
    // Each Enter on a wrong entry shows the balloon again, so there are two by now.
    EXPECT_EQ(balloons.shown.size(), 2u);
    // CommitEdit reports failure and stores nothing while the entry is invalid.
    EXPECT_FALSE(grid->CommitEdit()); // nothing stored while the entry is wrong
    EXPECT_TRUE(grid->GetCell(1, 1)->Text().isEmpty());
    // Corrected, the move goes through and the next cell's editor opens.
    line()->setText(QStringLiteral("12,34"));
    EXPECT_TRUE(grid->FocusCell(1, 2));
    QApplication::processEvents();
    EXPECT_EQ(grid->GetCell(1, 1)->Text(), QStringLiteral("12,34 zł"));
    EXPECT_EQ(editor()->Cell(), grid->GetCell(1, 2));
}

// Saving the grid to XHTML commits the typed "250" and closes the editor first, so the saved
// document and a fresh grid loaded from it both hold "250,00 zł".
TEST_F(Editor, TypedValueIsCommittedBeforeTheGridIsRead)
{
    go(1, 1);
    typeText(line(), QStringLiteral("250"));
    xml::Document doc = xml::Document::parse("<w><div/></w>");
    grid->SaveToXHtml(doc.documentElement().firstChild());
    EXPECT_EQ(grid->GetCell(1, 1)->Text(), QStringLiteral("250,00 zł"));
    EXPECT_FALSE(editor()->IsOpen());
    auto copy = makeGrid();
    copy->LoadFromXHtml(doc.documentElement().firstChild());
    EXPECT_EQ(copy->GetCell(1, 1)->Text(), QStringLiteral("250,00 zł"));

    go(1, 2);
    typeText(line(), QStringLiteral("7"));
    // CommitAllEditors reaches the grid through the window that parents it.
    QWidget window;
    grid->setParent(&window);
    EXPECT_TRUE(TStringGridEx::CommitAllEditors(&window));
    EXPECT_EQ(grid->GetCell(1, 2)->Text(), QStringLiteral("7,00 zł"));
    // The grid is owned by the unique_ptr, so it is detached before the stack window is destroyed
    // and would delete its children.
    grid->setParent(nullptr);
}

// The date button shows only for a date cell. The runner stands in for the dialog's result:
// Accepted writes the calendar's date into the line edit but not into the cell, Rejected leaves
// the text as it was. The calendar opens on today for an empty field and on the field's date
// otherwise.
TEST_F(Editor, DateButtonWritesTheChosenDate)
{
    go(2, 1);
    ASSERT_TRUE(editor()->IsOpen());
    EXPECT_TRUE(editor()->DateButton()->isVisibleTo(editor()));
    QDate shownOnOpen;
    TDatePickerForm::SetRunner([&](TDatePickerForm &form) {
        shownOnOpen = form.MonthCalendar()->selectedDate();
        form.MonthCalendar()->setSelectedDate(QDate(2024, 2, 29));
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(editor()->DateButton(), Qt::LeftButton);
    EXPECT_EQ(shownOnOpen, QDate::currentDate()); // an empty field opens on today
    EXPECT_EQ(line()->text(), QStringLiteral("2024-02-29"));
    // The picked date waits in the editor; the cell takes it only on Enter below.
    EXPECT_TRUE(grid->GetCell(2, 1)->Text().isEmpty()); // the cell takes it on commit
    TDatePickerForm::SetRunner([&](TDatePickerForm &form) {
        shownOnOpen = form.MonthCalendar()->selectedDate();
        form.MonthCalendar()->setSelectedDate(QDate(2000, 1, 1));
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(editor()->DateButton(), Qt::LeftButton);
    EXPECT_EQ(shownOnOpen, QDate(2024, 2, 29));
    EXPECT_EQ(line()->text(), QStringLiteral("2024-02-29"));
    QTest::keyClick(line(), Qt::Key_Return);
    EXPECT_EQ(grid->GetCell(2, 1)->Text(), QStringLiteral("2024-02-29"));
}

// In a multi-line cell Ctrl+Return adds a line break and a plain Return commits; the cell stores
// CRLF while the memo shows plain LF, and the editor's Text gives CRLF back.
TEST_F(Editor, MultilineCellsKeepCrLfAndFitTheirCell)
{
    grid->SetColWidths(3, 100);
    go(3, 1);
    ASSERT_TRUE(editor()->IsOpen());
    QPlainTextEdit *memo = editor()->Edit()->Memo();
    EXPECT_TRUE(memo->isVisibleTo(editor()));
    EXPECT_EQ(editor()->geometry(), grid->GetCell(3, 1)->GetRect());
    // A scroll bar only for a text taller than the editor.
    typeText(memo, QStringLiteral("Pierwsza"));
    QApplication::processEvents();
    EXPECT_FALSE(memo->verticalScrollBar()->isVisibleTo(memo));
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    typeText(memo, QStringLiteral("druga"));
    QApplication::processEvents();
    EXPECT_TRUE(memo->verticalScrollBar()->isVisibleTo(memo));
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(grid->GetCell(3, 1)->Text(), QStringLiteral("Pierwsza\r\ndruga"));
    // After SetCells changes the stored text, Escape reloads the memo from the cell.
    grid->SetCells(3, 1, QStringLiteral("a\r\nb"));
    QTest::keyClick(memo, Qt::Key_Escape);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(editor()->Text(), QStringLiteral("a\r\nb"));
}

// With AlwaysShowEditor and Tabs, Down commits and moves a row, Right leaves the cell only at the
// end of its text, and Tab moves a column. A read-only cell opens no editor, and a key typed on
// the grid without an editor opens one holding that character.
TEST_F(Editor, NavigationKeysMoveThroughTheGrid)
{
    grid->SetOptions(grid->Options() | GridOption::AlwaysShowEditor | GridOption::Tabs);
    go(1, 1);
    typeText(line(), QStringLiteral("5"));
    QTest::keyClick(line(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->GetCell(1, 1)->Text(), QStringLiteral("5,00 zł"));
    ASSERT_EQ(editor()->Cell(), grid->GetCell(1, 2));
    // Right moves the caret inside the text, and on at its end.
    typeText(line(), QStringLiteral("12"));
    // Trace: with "12" and the caret at 1, the first Right moves the caret to 2 (the end) and the
    // column stays 1; the second Right moves to column 2 and commits "12,00 zł".
    line()->setCursorPosition(1);
    QTest::keyClick(line(), Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(line()->cursorPosition(), 2);
    QTest::keyClick(line(), Qt::Key_Right);
    QApplication::processEvents();
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->GetCell(1, 2)->Text(), QStringLiteral("12,00 zł"));
    QTest::keyClick(editor()->Edit()->LineEdit(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(grid->Col(), 3);
    // A read-only cell gets no editor.
    grid->GetCell(4, 1)->SetReadOnly(true);
    go(4, 1);
    EXPECT_FALSE(editor()->IsOpen());
    // Typing on a cell without an editor starts one with that character.
    go(1, 3);
    // Commits and closes the editor opened by go, so the grid itself receives the key below.
    grid->CommitEdit();
    ASSERT_FALSE(editor()->IsOpen());
    grid->setFocus();
    QTest::keyClick(grid.get(), Qt::Key_7);
    ASSERT_TRUE(editor()->IsOpen());
    EXPECT_EQ(line()->text(), QStringLiteral("7"));
}

// Only characters outside code page 1250 are dropped: € and ™ stay, ✓ and the emoji go, the caret
// ends after the kept text and a hint balloon names what was refused.
TEST_F(Editor, CharactersOutsideTheFilesCodePageNeverEnter)
{
    go(4, 1);
    ASSERT_TRUE(editor()->IsOpen());
    line()->insert(QStringLiteral("Zażółć €™ ✓o😀k"));
    EXPECT_EQ(line()->text(), QStringLiteral("Zażółć €™ ok"));
    EXPECT_EQ(line()->cursorPosition(), line()->text().size());
    ASSERT_FALSE(balloons.shown.empty());
    EXPECT_EQ(balloons.shown.back().text, RefusedCharsHint(balloons, QStringLiteral("✓😀")));
    EXPECT_EQ(balloons.shown.back().title, QStringLiteral("Wskazówka"));
}

// A paste of 3000 copies of an 8-character word, 24000 characters, is cut to kMaxValueLength with
// a too-long hint.
TEST_F(Editor, NoCellTakesMoreThanTheLongestValue)
{
    go(4, 1);
    ASSERT_TRUE(editor()->IsOpen());
    line()->insert(QStringLiteral("Pozycja ").repeated(3000));
    EXPECT_EQ(line()->text().size(), kMaxValueLength);
    ASSERT_FALSE(balloons.shown.empty());
    EXPECT_EQ(balloons.shown.back().text, ValueTooLongText());
}

// A character the file cannot hold takes no room in a one-line editor: a
// paste of the longest value with an emoji in it keeps every character the
// file holds, and the hint names the emoji alone.
TEST_F(Editor, APasteOfTheLongestValueLosesOnlyWhatTheFileCannotHold)
{
    // value has 2 × (kMaxValueLength / 2) characters ending in 'z', and pasted is value with an
    // emoji after the first half. Expecting value back shows that the emoji, two UTF-16 units, was
    // not counted against the limit, since otherwise the final 'z' would be cut.
    const QString half(kMaxValueLength / 2, QLatin1Char('a'));
    const QString value = half + half.chopped(1) + QStringLiteral("z");
    const QString pasted = half + QStringLiteral("😀") + half.chopped(1) + QStringLiteral("z");
    // A plain StringGrid with editing switched on, sharing the fixture's host so its hints reach
    // the same balloon records.
    StringGrid plain;
    plain.SetHost(host);
    plain.SetOptions(plain.Options() | GridOption::Editing);
    plain.SetColCount(3);
    plain.SetRowCount(3);
    plain.show();
    // Both editors are opened through a lambda returning their QLineEdit, so one loop body checks
    // the typed and the plain grid alike.
    const struct
    {
        const char *editor;
        std::function<QLineEdit *()> open;
    } editors[] = {
        {"a typed grid's line editor", [this] { go(4, 1); return line(); }},
        {"a plain grid's editor", [&plain] { plain.ShowEditor(); return plain.InplaceEditor(); }},
    };
    for (const auto &e : editors) {
        SCOPED_TRACE(e.editor);
        balloons.shown.clear();
        QLineEdit *edit = e.open();
        ASSERT_TRUE(edit);
        edit->insert(pasted); // as a paste does it
        // On failure the length and last three characters show where the text was cut.
        EXPECT_TRUE(edit->text() == value) << edit->text().size() << " " << edit->text().right(3).toStdString();
        ASSERT_FALSE(balloons.shown.empty());
        EXPECT_EQ(balloons.shown.back().text, RefusedCharsHint(balloons, QStringLiteral("😀")));
    }
}

// A multi-line cell keeps to the longest value as the file will hold it: a
// line break, typed or pasted as a line separator, takes two characters
// there, so that one beyond the longest value is left out with the hint.
TEST_F(Editor, AMultiLineCellCountsEveryLineBreakAsTwo)
{
    // Trace: kMaxValueLength − 1 characters plus a break counted as two give kMaxValueLength + 1,
    // too long, so the break is left out with a hint and the cell keeps only the characters.
    // kMaxValueLength − 2 plus two gives exactly kMaxValueLength: it fits with no balloon and the
    // stored text, with CRLF, is kMaxValueLength long.
    const struct
    {
        int pasted;
        QString lineBreak;
    } cases[] = {
        {kMaxValueLength - 1, QStringLiteral("\n")},
        {kMaxValueLength - 1, QString(QChar::LineSeparator)},
        {kMaxValueLength - 2, QString(QChar::LineSeparator)},
    };
    int row = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pasted);
        // Each case gets its own empty cell, so an earlier case's text does not count against the
        // next.
        ++row; // a cell of its own
        balloons.shown.clear();
        go(3, row);
        QPlainTextEdit *memo = editor()->Edit()->Memo();
        memo->insertPlainText(QString(c.pasted, QLatin1Char('a')) + c.lineBreak); // as a paste does it
        const bool fits = c.pasted + 2 <= kMaxValueLength;
        EXPECT_EQ(balloons.shown.empty(), fits);
        // Guards back() so an unexpected empty record after a failed expectation does not crash
        // the test.
        if (!fits && !balloons.shown.empty()) {
            EXPECT_EQ(balloons.shown.back().text, ValueTooLongText());
        }
        QTest::keyClick(memo, Qt::Key_Return);
        EXPECT_EQ(grid->GetCell(3, row)->Text().size(), fits ? kMaxValueLength : c.pasted);
    }
}

// A text cell takes exactly kMaxValueLength characters, and a multi-line cell keeps the
// non-breaking space while its LF is stored as CRLF, without any hint.
TEST_F(Editor, LongTextsAndNonBreakingSpacesEnterWhole)
{
    // A text cell takes a pasted text as long as the longest value.
    go(4, 1);
    const QString pasted(kMaxValueLength, QLatin1Char('a'));
    line()->insert(pasted);
    QTest::keyClick(line(), Qt::Key_Return);
    EXPECT_EQ(grid->GetCell(4, 1)->Text().size(), pasted.size());
    // A multi-line cell keeps the non-breaking space (code page 1250 holds it).
    go(3, 1);
    QPlainTextEdit *memo = editor()->Edit()->Memo();
    memo->insertPlainText(QStringLiteral("10\u00A0000\nzł"));
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(grid->GetCell(3, 1)->Text(), QStringLiteral("10\u00A0000\r\nzł"));
    EXPECT_TRUE(balloons.shown.empty());
}

// Moving the focus to another control commits a valid entry and closes the editor. An invalid one
// keeps the editor open, takes the focus back and shows the cash error. The grid is detached at
// the end so the stack window does not delete it.
TEST_F(Editor, LeavingTheEditorCommitsOrKeepsAWrongEntry)
{
    QWidget window;
    auto *other = new QLineEdit(&window);
    grid->setParent(&window);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    go(1, 1);
    ASSERT_TRUE(editor()->IsOpen());
    line()->setFocus();
    typeText(line(), QStringLiteral("15"));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(editor()->IsOpen());
    EXPECT_EQ(grid->GetCell(1, 1)->Text(), QStringLiteral("15,00 zł"));

    go(1, 2);
    ASSERT_TRUE(editor()->IsOpen());
    line()->setFocus();
    line()->setText(QStringLiteral("1,2,3"));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(editor()->IsOpen());
    EXPECT_TRUE(line()->hasFocus()); // the focus comes back to the wrong entry
    EXPECT_EQ(balloons.shown.back().text, TCell::KindErrorMessage(TCellKind::Cash));
    grid->setParent(nullptr);
}
