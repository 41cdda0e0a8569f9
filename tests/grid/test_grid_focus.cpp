#include "grid/CellEditor.h"
#include "grid/GridHelpers.h"
#include "tests/grid/GridTestSupport.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A small window as the pages have it: an edit, a grid set up from its
// header (three columns, no fixed column, one fixed row, tabs) and an edit.
class Focus : public GridTest
{
protected:
    void build(bool typed, int width = 400)
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        before = new QLineEdit(window.get());
        before->setObjectName(QStringLiteral("before"));
        grid = typed ? new TStringGridEx(window.get()) : new StringGrid(window.get());
        after = new QLineEdit(window.get());
        after->setObjectName(QStringLiteral("after"));
        layout->addWidget(before);
        layout->addWidget(grid);
        layout->addWidget(after);
        grid->SetHost(host);
        auto *header = new HeaderControl(window.get());
        header->SetSections({QStringLiteral("100:Imię i Nazwisko"), QStringLiteral("100:Funkcja"),
                             QStringLiteral("100:Uwagi")});
        SetupGridFromHeader(grid, header);
        grid->SetRowCount(3);
        if (!typed)
            grid->SetOptions(grid->Options() | GridOption::Editing);
        window->resize(width, 200);
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }
    TStringGridEx *typedGrid() const { return qobject_cast<TStringGridEx *>(grid); }
    bool editorOpen() const { return typedGrid() ? typedGrid()->CellEditor()->IsOpen() : grid->EditorMode(); }
    // Makes a position current with its editor open, as the user leaves it.
    void editAt(int col, int row)
    {
        grid->setFocus();
        grid->FocusCell(col, row);
        QApplication::processEvents();
        if (!editorOpen()) {
            if (typedGrid())
                typedGrid()->GetCell(col, row)->ShowEditor();
            else
                grid->ShowEditor();
        }
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
        QApplication::processEvents();
    }
    // Where the focus is: "before", "grid" (or one of its editors), "after".
    QString focus() const
    {
        QWidget *w = QApplication::focusWidget();
        if (w && (w == grid || grid->isAncestorOf(w)))
            return QStringLiteral("grid");
        return w ? w->objectName() : QString();
    }

    std::unique_ptr<QWidget> window;
    QLineEdit *before = nullptr;
    StringGrid *grid = nullptr;
    QLineEdit *after = nullptr;
};

} // namespace

TEST_F(Focus, TabAndCtrlTabLeadOutOfEveryGrid)
{
    using Key = std::pair<int, Qt::KeyboardModifiers>;
    const Key tab{Qt::Key_Tab, {}};
    const Key shiftTab{Qt::Key_Backtab, Qt::ShiftModifier};
    const Key ctrlTab{Qt::Key_Tab, Qt::ControlModifier};
    const Key ctrlShiftTab{Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier};
    struct Case
    {
        bool typed;
        int col;
        int row;
        bool editing; // with the cell's editor open
        std::vector<Key> keys;
        QString where; // in the grid: one cell further
    };
    const Case cases[] = {
        {true, 2, 2, true, {tab}, "after"},
        {true, 0, 1, true, {shiftTab}, "before"},
        {true, 0, 1, true, {{Qt::Key_Tab, Qt::ShiftModifier}}, "before"},
        {true, 1, 1, true, {ctrlTab}, "after"},
        {true, 1, 2, true, {ctrlShiftTab}, "before"},
        {true, 2, 2, true, {{Qt::Key_Escape, {}}, tab}, "after"},
        {true, 1, 1, true, {tab}, "grid"},
        {false, 2, 2, true, {tab}, "after"},
        {false, 0, 1, true, {shiftTab}, "before"},
        {false, 1, 1, false, {ctrlTab}, "after"},
        {false, 1, 1, true, {ctrlShiftTab}, "before"},
        {false, 1, 1, false, {tab}, "grid"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.typed ? "typed" : "plain") << " grid at " << c.col << "," << c.row
                                        << " first key " << c.keys.front().first << " modifiers "
                                        << c.keys.front().second.toInt());
        build(c.typed);
        if (c.editing) {
            editAt(c.col, c.row);
        } else {
            grid->FocusCell(c.col, c.row);
            grid->setFocus();
        }
        ASSERT_EQ(focus(), QStringLiteral("grid"));
        ASSERT_EQ(editorOpen(), c.editing);
        for (const auto &[key, modifiers] : c.keys)
            press(key, modifiers);
        EXPECT_EQ(focus(), c.where);
        if (c.where == QStringLiteral("grid")) {
            EXPECT_EQ(grid->Col(), c.col + 1);
        }
    }
}

TEST_F(Focus, MovingBetweenCellsNeverLendsTheFocusToAnotherControl)
{
    // A control that gets the focus for a moment runs its handlers, and a
    // grid that loses it runs its exit handler, in the middle of a move.
    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "typed grid" : "plain grid");
        build(typed);
        int exits = 0;
        grid->OnExit = [&](StringGrid *) { ++exits; };
        QStringList visited;
        const QMetaObject::Connection watch =
            QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget *, QWidget *) { visited << focus(); });
        editAt(0, 1);
        press(Qt::Key_Tab);
        press(Qt::Key_Down);
        editAt(1, 1);
        press(Qt::Key_Escape);
        QObject::disconnect(watch);
        EXPECT_EQ(grid->Col(), 1);
        EXPECT_EQ(visited.filter(QStringLiteral("grid")).size(), visited.size())
            << visited.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(exits, 0);
    }
}

// An open editor whose cell turns multi-line, or single-line again, changes
// its edit on the next Enter: the edit that takes over has the focus, and no
// other control of the window has it even for a moment (it would run its
// handlers, and the editor, left, would close).
TEST_F(Focus, AnEditorSwitchedBetweenLineAndMemoKeepsTheFocus)
{
    build(true);
    int exits = 0;
    grid->OnExit = [&](StringGrid *) { ++exits; };
    editAt(0, 1);
    ASSERT_TRUE(editorOpen());
    TCellEditor *editor = typedGrid()->CellEditor();
    QStringList visited;
    const QMetaObject::Connection watch =
        QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget *, QWidget *) { visited << focus(); });
    for (const bool multiline : {true, false}) {
        SCOPED_TRACE(multiline ? "line to memo" : "memo to line");
        typedGrid()->GetCell(0, 1)->SetMultiline(multiline);
        press(Qt::Key_Return);
        ASSERT_EQ(editor->Edit()->Multiline(), multiline);
        EXPECT_TRUE(editorOpen());
        EXPECT_EQ(QApplication::focusWidget(), editor->Edit()->ActiveEdit());
    }
    QObject::disconnect(watch);
    EXPECT_EQ(visited.filter(QStringLiteral("grid")).size(), visited.size())
        << visited.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(exits, 0);
}

TEST_F(Focus, TabEntersAtTheFirstEditableCellShiftTabAtTheLastBothInView)
{
    struct Case
    {
        bool typed;
        bool firstColumnReadOnly;
        int firstCol; // where Tab enters, in the first row
    };
    const Case cases[] = {{true, false, 0}, {true, true, 1}, {false, false, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.typed ? "typed" : "plain") << " grid, first column read-only "
                                        << c.firstColumnReadOnly);
        build(c.typed, 180); // one column shows at a time
        EXPECT_EQ(grid->LeftCol(), 0);
        if (c.firstColumnReadOnly)
            for (int row = 1; row < grid->RowCount(); ++row)
                typedGrid()->GetCell(0, row)->SetReadOnly(true);
        // Left in its middle, scrolled along, the last time it was visited.
        grid->setFocus();
        grid->FocusCell(1, 2);
        QApplication::processEvents();
        before->setFocus();
        QApplication::processEvents();

        press(Qt::Key_Tab);
        ASSERT_EQ(focus(), QStringLiteral("grid"));
        EXPECT_EQ(grid->Col(), c.firstCol);
        EXPECT_EQ(grid->Row(), 1);
        EXPECT_EQ(grid->CellRect(c.firstCol, 1).width(), 100);
        if (c.typed) {
            EXPECT_TRUE(typedGrid()->CellEditor()->IsOpen());
            EXPECT_EQ(typedGrid()->CellEditor()->Cell(), typedGrid()->GetCell(c.firstCol, 1));
        }

        after->setFocus();
        QApplication::processEvents();
        grid->FocusCell(0, 1); // scrolled to the far left
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(focus(), QStringLiteral("grid"));
        EXPECT_EQ(grid->Col(), 2);
        EXPECT_EQ(grid->Row(), 2);
        EXPECT_EQ(grid->CellRect(2, 2).width(), 100);
        if (c.typed) {
            EXPECT_TRUE(typedGrid()->CellEditor()->IsOpen());
            EXPECT_EQ(typedGrid()->CellEditor()->Cell(), typedGrid()->GetCell(2, 2));
        }
    }
}

TEST_F(Focus, TabAndShiftTabPassOverCellsThatTakeNoEntry)
{
    // The last column takes no entry: Tab goes from the middle column on to
    // the next row, and past the last cell that takes one out of the grid.
    struct Case
    {
        int col;
        int row;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString where; // "grid" at col,row below, else the control reached
        int toCol;
        int toRow;
    };
    const Case cases[] = {
        {1, 1, Qt::Key_Tab, Qt::NoModifier, "grid", 0, 2},
        {0, 2, Qt::Key_Backtab, Qt::ShiftModifier, "grid", 1, 1},
        {1, 2, Qt::Key_Tab, Qt::NoModifier, "after", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.col << "," << c.row << " key " << c.key);
        build(true);
        for (int row = 1; row < grid->RowCount(); ++row)
            typedGrid()->GetCell(2, row)->SetReadOnly(true);
        editAt(c.col, c.row);
        press(c.key, c.modifiers);
        ASSERT_EQ(focus(), c.where);
        if (c.where == QStringLiteral("grid")) {
            EXPECT_EQ(grid->Col(), c.toCol);
            EXPECT_EQ(grid->Row(), c.toRow);
            EXPECT_TRUE(editorOpen());
        }
    }
}
