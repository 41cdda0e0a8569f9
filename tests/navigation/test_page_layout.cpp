// The page layout: memos and grids grow to their content within their
// limits, the task schedule keeps one empty last row, fields take the
// colours of their state, the focused field keeps its place, animations
// reach their targets by themselves, and the page panels keep their shapes.
#include "tests/navigation/NavigationFixture.h"

#include "document/Configuration.h"
#include "grid/StringGridEx.h"
#include "ui/navigation/PageLayout.h"
#include "ui/notify/Notifications.h"

#include "ui_Page_DaneWnioskodawcy.h"
#include "ui_Page_JednoZadanie.h"
#include "ui_Page_Wstep.h"
#include "ui_Page_Zalacznik4B.h"
#include "ui_Page_Zalacznik5.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>

#include <functional>

namespace {

// Builds a text of count numbered lines joined by newlines with no trailing newline, so lines(5)
// holds five lines and four '\n', and lines(0) gives an empty string.
QString lines(int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QStringLiteral("wiersz %1").arg(i);
    return out.join(QLatin1Char('\n'));
}

// Measures the memo's contents rectangle, the text area inside its frame, so the expectations
// below do not depend on the frame's width.
int clientHeight(const QPlainTextEdit *memo)
{
    return memo->contentsRect().height();
}

// Helpers over the window that NavigationTest provides: switch to a page, lay a page out at once,
// or reach a page's scroll box.
class PageLayoutTest : public NavigationTest
{
protected:
    // Calls settle() after the switch so that work queued by the change of page has run before a
    // test measures anything.
    void showPage(int index)
    {
        main->mainNotebook()->setCurrentIndex(index);
        settle();
    }
    // Passes false as AdjustLayout's second argument, the call the focus test labels "at once", in
    // contrast to ApplicationEventsIdle, which it labels "animated".
    void layOut(int index) { main->AdjustLayout(main->pageScrollBox(index), false); }
    QScrollArea *box(int index) const { return main->pageScrollBox(index); }
};

} // namespace

TEST_F(PageLayoutTest, MemosGrowToTheirLinesWithinTheirLimits)
{
    showPage(TMain::PageDaneWnioskodawcy);
    QPlainTextEdit *listed = pages().pageA->A6_Nieodplatna;  // a long text of the memo list
    QPlainTextEdit *other = pages().pageA->A4_Podstawa1;     // a short note
    // The two memos are chosen on either side of IsInMemoList because the cases below expect a
    // different floor and different spare room for members and non-members.
    ASSERT_TRUE(main->IsInMemoList(listed));
    ASSERT_FALSE(main->IsInMemoList(other));
    // Every expected height is a multiple of one line of the memo's font plus a fixed allowance,
    // so the cases hold under any font the test runs with.
    const int h = listed->fontMetrics().height();
    struct Case
    {
        QPlainTextEdit *memo;
        QString text;
        int client;
        bool whole; // every line shows without scrolling
    };
    // A listed memo never drops below three lines and keeps one line spare above its content:
    // empty, one and two lines give 3*h+8, five lines give 6*h+8, and a hundred lines stop at the
    // 550-pixel ceiling with a scroll bar. A memo outside the list fits its content exactly with a
    // one-line floor: three lines give 3*h+4, and forty lines stop at 150.
    const Case cases[] = {
        {listed, QString(), 3 * h + 8, true},
        {listed, QStringLiteral("jedna linia"), 3 * h + 8, true},
        {listed, lines(2), 3 * h + 8, true},
        {listed, lines(5), 6 * h + 8, true},
        {listed, lines(100), 550, false},
        {other, QString(), h + 4, true},
        {other, QStringLiteral("jedna linia"), h + 4, true},
        {other, lines(3), 3 * h + 4, true},
        {other, lines(40), 150, false},
    };
    for (const Case &c : cases) {
        // The text is set, the page laid out and settled for each case, so one case's height never
        // carries over into the next.
        c.memo->setPlainText(c.text);
        layOut(TMain::PageDaneWnioskodawcy);
        settle();
        // The label counts newlines plus one, so an empty text reports as one line.
        const std::string what =
            c.memo->objectName().toStdString() + " with " + std::to_string(c.text.count(QLatin1Char('\n')) + 1) + " lines";
        EXPECT_EQ(clientHeight(c.memo), c.client) << what;
        // The scroll bar is expected exactly where the content is clipped; only the two cases that
        // reach their ceiling show one.
        EXPECT_EQ(c.memo->verticalScrollBar()->isVisible(), !c.whole) << what;
    }

    // A paragraph counts the lines it wraps into, and shows whole.
    listed->setPlainText(QStringLiteral("słowo ").repeated(150));
    // A hundred and fifty words make one paragraph that wraps into several lines. The height lands
    // strictly between the floor and the ceiling, and a scroll maximum of zero shows that no
    // wrapped line is hidden.
    layOut(TMain::PageDaneWnioskodawcy);
    settle();
    EXPECT_GT(clientHeight(listed), 3 * h + 8);
    EXPECT_LT(clientHeight(listed), 550);
    EXPECT_EQ(listed->verticalScrollBar()->maximum(), 0);
}

TEST_F(PageLayoutTest, GridsGrowToTheirRowsWithinTheirLimits)
{
    showPage(TMain::PageDaneWnioskodawcy);
    struct Case
    {
        StringGrid *grid;
        int rows;
        int maximum;
    };
    const auto &a = *pages().pageA;
    const Case cases[] = {
        {a.A2_Reprezentanci, 1, 350}, {a.A2_Reprezentanci, 4, 350},    {a.A2_Reprezentanci, 40, 350},
        {a.A3_OsobyUpowaznione, 6, 350}, {a.A9_InfoOKorzystaniu, 3, 550}, {a.A9_InfoOKorzystaniu, 40, 550},
    };
    for (const Case &c : cases) {
        // SetRowCount counts the fixed rows too, so adding FixedRows() gives exactly c.rows data
        // rows.
        c.grid->SetRowCount(c.grid->FixedRows() + c.rows);
        layOut(TMain::PageDaneWnioskodawcy);
        // Rebuilds the expected height: the style's scroll-bar extent plus 10, plus every row's
        // height and one pixel per row. The sum is clamped between 50 and the grid's own maximum,
        // so forty rows stop at 350 or 550.
        int content = c.grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, c.grid) + 10;
        for (int r = 0; r < c.grid->RowCount(); ++r)
            content += c.grid->RowHeights(r) + 1;
        EXPECT_EQ(c.grid->height(), std::clamp(content, 50, c.maximum))
            << c.grid->objectName().toStdString() << " with " << c.rows << " rows";
    }
}

TEST_F(PageLayoutTest, TheTaskScheduleEndsWithExactlyOneEmptyRow)
{
    showPage(TMain::PageZalacznik4B);
    StringGrid *grid = pages().pageBZ4->BZ4_Grid;
    const int fixed = grid->FixedRows();
    // Reads column 0 of every data row, the text the empty-row rule is checked against.
    auto rows = [&] {
        QStringList out;
        for (int r = fixed; r < grid->RowCount(); ++r)
            out << grid->Cells(0, r);
        return out;
    };
    struct Case
    {
        QStringList before;
        QStringList after;
    };
    // Blank rows in the middle are removed and trailing blanks collapse to one. A list with no
    // blank row gains one, and an all-blank or empty list ends as a single empty row.
    const Case cases[] = {
        {{"szkolenie", "", "warsztaty", "", ""}, {"szkolenie", "warsztaty", ""}},
        {{"szkolenie", "warsztaty"}, {"szkolenie", "warsztaty", ""}},
        {{"", "", ""}, {""}},
        {{}, {""}},
    };
    for (const Case &c : cases) {
        // Every cell of a row is cleared before column 0 is set, so text an earlier case left in
        // another column cannot make a row count as filled.
        grid->SetRowCount(fixed + c.before.size());
        for (int r = 0; r < c.before.size(); ++r) {
            for (int col = 0; col < grid->ColCount(); ++col)
                grid->SetCells(col, fixed + r, QString());
            grid->SetCells(0, fixed + r, c.before[r]);
        }
        // The single layOut has to apply the rule by itself; nothing is settled before the rows
        // are compared.
        layOut(TMain::PageZalacznik4B);
        EXPECT_EQ(rows(), c.after) << c.before.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(PageLayoutTest, OnlyTheFieldOfAnEmptyComboBoxTurnsRedNotItsList)
{
    const QColor red(0xFF, 0xD6, 0xD6);
    // A list to choose from and a name to type or choose.
    for (QComboBox *combo : {pages().pageA->A1_Wojewodztwo, pages().pageB->B1_NazwaZadania}) {
        SCOPED_TRACE(combo->objectName().toStdString());
        // Index -1 clears the choice, and setEditText clears what an editable box shows, so both
        // the list-only box and the typed name end up empty.
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
        // Focus goes to the navigator first, because the next test expects a focused empty field
        // to turn yellow, not red.
        main->navigator()->setFocus();
        // Both pages are laid out because the two combo boxes sit on different pages.
        layOut(TMain::PageDaneWnioskodawcy);
        layOut(TMain::PageJednoZadanie);
        ASSERT_EQ(combo->palette().color(QPalette::Base), red);
        QAbstractItemView *list = combo->view();
        // The popup list, its viewport and its window are checked in three colour roles each, so
        // the red set on the field must not reach any part of the list.
        for (QWidget *w : {static_cast<QWidget *>(list), list->viewport(), list->window()})
            for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
                EXPECT_NE(w->palette().color(role), red) << w->metaObject()->className() << " role " << int(role);
        // The list keeps its colours when the field turns back.
        combo->setCurrentIndex(1);
        // After a choice is made the field must lose its red, and the list must still not have
        // taken it.
        layOut(TMain::PageDaneWnioskodawcy);
        layOut(TMain::PageJednoZadanie);
        EXPECT_NE(combo->palette().color(QPalette::Base), red);
        EXPECT_NE(list->palette().color(QPalette::Base), red);
    }
}

TEST_F(PageLayoutTest, FieldsTakeTheColoursOfTheirState)
{
    showPage(TMain::PageDaneWnioskodawcy);
    const auto &a = *pages().pageA;
    const QColor yellow(0xFF, 0xFF, 0xCC);
    const QColor red(0xFF, 0xD6, 0xD6);
    // The plain and disabled colours come from the application palette rather than fixed values,
    // so they follow whatever style the test runs under.
    const QColor window = QApplication::palette().color(QPalette::Base);
    const QColor face = QApplication::palette().color(QPalette::Button);
    QLineEdit *edit = a.A1_Ulica;
    QPlainTextEdit *memo = a.A6_Nieodplatna;
    QComboBox *combo = a.A1_Wojewodztwo;
    struct Case
    {
        const char *what;
        QWidget *field;
        std::function<void()> setUp;
        QColor colour;
    };
    // Empty and blank-only text count as empty and turn red. Focus wins over emptiness with
    // yellow, and disabled or read-only fields take the button face whatever their content.
    const Case cases[] = {
        {"empty edit", edit, [&] { edit->clear(); }, red},
        {"edit of blanks", edit, [&] { edit->setText(QStringLiteral("   ")); }, red},
        {"filled edit", edit, [&] { edit->setText(QStringLiteral("Długa")); }, window},
        {"focused empty edit", edit, [&] { edit->clear(); edit->setFocus(); }, yellow},
        {"disabled edit", edit, [&] { edit->setEnabled(false); }, face},
        {"read-only edit", edit, [&] { edit->setReadOnly(true); }, face},
        {"empty memo", memo, [&] { memo->clear(); }, red},
        {"memo of blank lines", memo, [&] { memo->setPlainText(QStringLiteral(" \n \n")); }, red},
        {"filled memo", memo, [&] { memo->setPlainText(QStringLiteral("opis")); }, window},
        {"focused memo", memo, [&] { memo->setFocus(); }, yellow},
        {"read-only memo", memo, [&] { memo->setReadOnly(true); }, face},
        {"combo box without choice", combo, [&] { combo->setCurrentIndex(-1); }, red},
        {"combo box with a choice", combo, [&] { combo->setCurrentIndex(1); }, window},
        {"focused combo box", combo, [&] { combo->setCurrentIndex(-1); combo->setFocus(); }, yellow},
        {"disabled combo box", combo, [&] { combo->setEnabled(false); }, face},
    };
    // Every case starts from the same state (enabled, writable, focus on the navigator), so a flag
    // or focus left by an earlier case cannot decide a later one.
    for (const Case &c : cases) {
        edit->setEnabled(true);
        edit->setReadOnly(false);
        memo->setReadOnly(false);
        combo->setEnabled(true);
        main->navigator()->setFocus();
        c.setUp();
        layOut(TMain::PageDaneWnioskodawcy);
        // Only the Base role is compared, the same role for edits, memos and combo boxes.
        EXPECT_EQ(c.field->palette().color(QPalette::Base), c.colour) << c.what;
    }

    // A plain grid shows whether it can be edited.
    showPage(TMain::PageZalacznik4B);
    StringGrid *grid = pages().pageBZ4->BZ4_Grid;
    // A grid's colour is read through Color() rather than its palette: button face while disabled,
    // the palette's base once enabled again.
    grid->setEnabled(false);
    layOut(TMain::PageZalacznik4B);
    EXPECT_EQ(grid->Color(), face);
    grid->setEnabled(true);
    layOut(TMain::PageZalacznik4B);
    EXPECT_EQ(grid->Color(), window);
}

TEST_F(PageLayoutTest, TheFocusedFieldKeepsItsPlaceWhenAMemoAboveItGrows)
{
    showPage(TMain::PageDaneWnioskodawcy);
    const auto &a = *pages().pageA;
    QScrollArea *page = box(TMain::PageDaneWnioskodawcy);
    QLineEdit *field = a.A7_Numer;
    QPlainTextEdit *memo = a.A6_Odplatna;
    // The scenario runs twice, once laid out directly and once through ApplicationEventsIdle,
    // which the failure labels call animated.
    for (const bool animated : {false, true}) {
        memo->clear();
        layOut(TMain::PageDaneWnioskodawcy);
        // Scrolls so that the field's top stands 300 pixels below the top of the view, giving the
        // memo above room to grow while the field stays visible.
        page->verticalScrollBar()->setValue(field->mapTo(page->widget(), QPoint(0, 0)).y() - 300);
        field->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), field);
        // topIn, from the fixture, gives the field's position within the page box; its value
        // before the memo grows is the reference.
        const int before = topIn(field, page);
        const int memoBefore = memo->height();
        memo->setPlainText(lines(20));
        if (animated)
            main->ApplicationEventsIdle();
        else
            layOut(TMain::PageDaneWnioskodawcy);
        settle();
        // The memo must grow by more than 100 pixels, so a page that did not scroll to compensate
        // would visibly move the field.
        EXPECT_GT(memo->height(), memoBefore + 100) << (animated ? "animated" : "at once");
        // On failure the scroll value and maximum are printed, since a maximum too small to absorb
        // the growth is one way the field could shift.
        EXPECT_EQ(topIn(field, page), before) << (animated ? "animated" : "at once") << " value " << page->verticalScrollBar()->value() << " max " << page->verticalScrollBar()->maximum();
    }
}

TEST_F(PageLayoutTest, AnAnimationReachesItsTargetThroughThePassesItAsksFor)
{
    showPage(TMain::PageDaneWnioskodawcy);
    QPlainTextEdit *memo = pages().pageA->A6_Nieodplatna;
    // maximumHeight is what the test reads as the memo's animated height; its first step and its
    // end are measured on it.
    const int start = memo->maximumHeight();
    memo->setPlainText(lines(100));
    // Counts idle passes before the change; after settle() the count must be more than 10 higher,
    // showing that the animation kept asking for passes by itself.
    const int passes = main->idleUpdate().passes();
    main->ApplicationEventsIdle();
    const int firstStep = memo->maximumHeight() - start;
    // Nothing but the event loop from here on.
    settle();
    const int reached = memo->maximumHeight();
    EXPECT_GT(main->idleUpdate().passes(), passes + 10);
    // The first pass covers a sixth of the whole way, with integer division: from 60 to 660, for
    // example, the first step must be 100.
    EXPECT_EQ(firstStep, (reached - start) / 6);
    // A direct layout after settling must leave maximumHeight unchanged; a change would mean the
    // animation had stopped before its target.
    layOut(TMain::PageDaneWnioskodawcy);
    EXPECT_EQ(memo->maximumHeight(), reached) << "the animation stopped short of its target";
    EXPECT_EQ(clientHeight(memo), 550);
    // Arrived, it asks for nothing more: the loop sleeps.
    const int atRest = main->idleUpdate().passes();
    // Twenty rounds of processEvents with no new idle pass show that a finished animation
    // schedules no further work.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    EXPECT_EQ(main->idleUpdate().passes(), atRest);

    // And shrinking works the same way down to the last pixel.
    memo->setPlainText(QStringLiteral("krótko"));
    // Shrinking must end exactly at the listed memo's floor of three lines, the same 3*h+8 as the
    // first test.
    main->ApplicationEventsIdle();
    settle();
    EXPECT_EQ(clientHeight(memo), 3 * memo->fontMetrics().height() + 8);
}

TEST_F(PageLayoutTest, AfterTheWindowIsResizedThePageIsLaidOutAtOnce)
{
    showPage(TMain::PageDaneWnioskodawcy);
    QPlainTextEdit *memo = pages().pageA->A6_Nieodplatna;
    memo->setPlainText(lines(100));
    main->resize(1100, 850);
    // The resize only marks the layout as pending. A single ApplicationEventsIdle must then bring
    // the memo straight to its 550 ceiling, clear the flag and leave updates enabled.
    ASSERT_TRUE(main->relayoutPending());
    main->ApplicationEventsIdle();
    EXPECT_EQ(clientHeight(memo), 550);
    EXPECT_FALSE(main->relayoutPending());
    EXPECT_TRUE(main->updatesEnabled());
}

TEST_F(PageLayoutTest, ListsOpenOnlyOnceTheirPageStandsStill)
{
    showPage(TMain::PageJednoZadanie);
    const auto &b = *pages().pageB;
    for (QComboBox *combo : {b.B1_CelZadania, b.B1_NazwaZadania}) {
        QPlainTextEdit *memo = b.B1_OpisZadania;
        // Toggles the memo between empty and thirty lines, so each combo box in the loop starts
        // from a height change whatever the previous round left.
        memo->setPlainText(memo->toPlainText().isEmpty() ? lines(30) : QString());
        const int before = memo->maximumHeight();
        // F4 opens the combo box's list. The memo's maximumHeight must already have changed by the
        // time the list is closed, and a later layout must leave it unchanged, showing the change
        // finished before the list opened.
        QTest::keyClick(combo, Qt::Key_F4);
        combo->hidePopup();
        const int after = memo->maximumHeight();
        EXPECT_NE(after, before) << combo->objectName().toStdString();
        layOut(TMain::PageJednoZadanie);
        EXPECT_EQ(memo->maximumHeight(), after) << combo->objectName().toStdString() << " opened on a moving page";
    }

    // The task schedule's year.
    showPage(TMain::PageZalacznik4B);
    StringGrid *grid = pages().pageBZ4->BZ4_Grid;
    // Twelve filled rows change the grid's height; clicking the year box must finish that change
    // before its list opens, as with the combo boxes above.
    grid->SetRowCount(grid->FixedRows() + 12);
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
        grid->SetCells(0, r, QStringLiteral("podzadanie"));
    const int before = grid->maximumHeight();
    QTest::mouseClick(pages().pageBZ4->BZ4_Rok, Qt::LeftButton);
    pages().pageBZ4->BZ4_Rok->hidePopup();
    EXPECT_NE(grid->maximumHeight(), before);
    const int after = grid->maximumHeight();
    layOut(TMain::PageZalacznik4B);
    EXPECT_EQ(grid->maximumHeight(), after);
}

TEST_F(PageLayoutTest, TheBudgetTakesThreeQuartersOfItsPage)
{
    for (const QSize size : {QSize(1000, 800), QSize(788, 546), QSize(1400, 1100)}) {
        main->resize(size);
        showPage(TMain::PageZalacznik5);
        const int page = pages().pageBZ5->BZ5_ScrollBox->height();
        // (page*3+2)/4 rounds three quarters to the nearest pixel: a page of 545 gives 1637/4 =
        // 409. The grid never goes below 300.
        EXPECT_EQ(pages().pageBZ5->BZ5_Grid->height(), std::max(300, (page * 3 + 2) / 4))
            << size.width() << " x " << size.height();
    }
}

TEST_F(PageLayoutTest, TheProjectScheduleTakesItsShareOfTheLayout)
{
    // What the schedule grids will do there is theirs; when it runs is the
    // page layout's: with the page, animated or at once like the page, and
    // only where the project has a schedule.
    QList<bool> calls;
    // The hook records each call's animate flag instead of laying out schedule grids; it is reset
    // to nullptr at the end so later tests see no recorder.
    main->pageLayout().projectScheduleLayout = [&](bool animate) { calls << animate; };
    showPage(TMain::PageZalacznik4A);
    // Cleared after the page switch, so only the idle passes below are counted.
    calls.clear();
    main->ApplicationEventsIdle();
    // An ordinary idle pass calls the hook animated; a pass after setRelayoutPending calls it with
    // false, at once like the page.
    EXPECT_EQ(calls, QList<bool>{true});
    main->setRelayoutPending(true);
    main->ApplicationEventsIdle();
    EXPECT_EQ(calls, (QList<bool>{true, false}));
    // With UseAZ4 set to "Nie", an idle pass must not call the hook. The old value is put back
    // right after that pass, before the check.
    TConfigurationItem &projectSchedule = ConfigItem(QStringLiteral("UseAZ4"));
    const QString used = projectSchedule.Value;
    projectSchedule.Value = QStringLiteral("Nie");
    main->ApplicationEventsIdle();
    projectSchedule.Value = used;
    EXPECT_EQ(calls.size(), 2);
    main->pageLayout().projectScheduleLayout = nullptr;
}

TEST_F(PageLayoutTest, TheTaskScheduleCaptionsShowWholeInANarrowWindow)
{
    const auto &z = *pages().pageBZ4;
    // The task name holds a \r\n and repeats a long phrase twice, so in a narrow window it needs
    // several lines.
    z.BZ4_NazwaZadania->setText(QStringLiteral("Zadanie 1: %1\r\nzatytułowane: %1")
                                    .arg(QStringLiteral("Szkolenia zawodowe i doradztwo dla osób niepełnosprawnych")));
    for (const QSize size : {QSize(1400, 900), main->minimumSize()}) {
        main->resize(size);
        showPage(TMain::PageZalacznik4B);
        // heightForWidth gives the height the label needs at its present width; a label at least
        // that tall shows every line.
        for (QLabel *label : {z.BZ4_NazwaZadania, z.Label216, z.Label218})
            EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                << label->objectName().toStdString() << " at " << size.width();
    }
}

TEST_F(PageLayoutTest, ChapterPanelsKeepRoundedTopCornersAndAreNeverCut)
{
    showPage(TMain::PageDaneWnioskodawcy);
    const auto &a = *pages().pageA;
    QFrame *chapter = a.A_Chapter6;
    // Thirty lines grow the memo inside chapter 6, so that panel's mask must follow a changed
    // height.
    a.A6_Nieodplatna->setPlainText(lines(30));
    layOut(TMain::PageDaneWnioskodawcy);
    settle();
    for (QFrame *panel : {a.A_Chapter1, chapter, pages().pageWstep->W_Chapter0}) {
        const QRegion shape = panel->mask();
        const std::string name = panel->objectName().toStdString();
        ASSERT_FALSE(shape.isEmpty()) << name;
        // The mask spans the whole panel, so nothing is cut off at the bottom. The two top corners
        // lie outside it (rounded) and the two bottom corners inside (square).
        EXPECT_EQ(shape.boundingRect(), panel->rect()) << name;
        EXPECT_FALSE(shape.contains(QPoint(0, 0))) << name;
        EXPECT_FALSE(shape.contains(QPoint(panel->width() - 1, 0))) << name;
        EXPECT_TRUE(shape.contains(QPoint(0, panel->height() - 1))) << name;
        EXPECT_TRUE(shape.contains(QPoint(panel->width() - 1, panel->height() - 1))) << name;
    }
}

TEST_F(PageLayoutTest, TheNotificationStripHasRoundedCorners)
{
    showPage(TMain::PageDaneWnioskodawcy);
    main->notifications().notify(Severity::Error, QStringLiteral("Błąd"), QStringLiteral("Zły kod pocztowy"),
                                 pages().pageA->A1_KodPocztowy);
    // Error notification on the postal code field; the strip slides open during settle().
    settle(); // the strip has slid open
    NotificationStrip &strip = main->notifications();
    // The strip must be open past 8 pixels before its corners are tested.
    ASSERT_GT(strip.height(), 8);
    const QRegion shape = strip.mask();
    // All four corners must lie outside the mask, the centre inside, and the mask's bounding
    // rectangle must still be the whole strip.
    for (const QPoint corner : {QPoint(0, 0), QPoint(strip.width() - 1, 0), QPoint(0, strip.height() - 1),
                                QPoint(strip.width() - 1, strip.height() - 1)})
        EXPECT_FALSE(shape.contains(corner)) << corner.x() << ", " << corner.y();
    EXPECT_TRUE(shape.contains(strip.rect().center()));
    EXPECT_EQ(shape.boundingRect(), strip.rect());
}

int main(int argc, char **argv)
{
    // RunWidgetTests, from the fixture, runs every test in this file.
    return RunWidgetTests(argc, argv);
}
