// Where a click leaves the keyboard focus, with clicks and keys sent through
// the X server as the desktop sends them.
#include "tests/support/FakeDesktop.h"
#include "tests/support/RealDisplay.h"

#include "document/Severity.h"
#include "document/document.h"
#include "grid/StringGrid.h"
#include "ui/notify/Notifications.h"
#include "ui/window/MainForm.h"
#include "ui/window/Pages.h"

#include "ui_Page_DaneWnioskodawcy.h"
#include "ui_Page_JednoZadanie.h"
#include "ui_Page_Wstep.h"
#include "ui_Page_Zadania.h"
#include "ui_Page_Zalacznik2.h"
#include "ui_Page_Zalacznik3.h"
#include "ui_Page_Zalacznik4A.h"
#include "ui_Page_Zalacznik4B.h"
#include "ui_Page_Zalacznik5.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// Returns the text of a line edit or plain-text edit, and an empty string for any other widget. A
// case whose field is neither must therefore have empty start and typed texts for its text checks
// to hold.
QString textOf(QWidget *field)
{
    if (auto *line = qobject_cast<QLineEdit *>(field))
        return line->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
        return memo->toPlainText();
    return QString();
}

// Class and object name for failure messages, or "nothing" when no widget has the focus.
std::string nameOf(QWidget *w)
{
    if (!w)
        return "nothing";
    return std::string(w->metaObject()->className()) + " \"" + w->objectName().toStdString() + "\"";
}

// A spot that a click may land on: a point of a widget.
struct Spot
{
    QWidget *widget;
    // The point is in the widget's own coordinates; callers map it to global coordinates when
    // clicking.
    QPoint point;
};

class ClickFocusTest : public RealDisplayTest
{
protected:
    void SetUp() override
    {
        RealDisplayTest::SetUp();
        // When the base class skipped or failed, gtest does not run the test body, so main staying
        // null is never used.
        if (IsSkipped() || HasFatalFailure())
            return;
        main = std::make_unique<TMain>(fake.desktop);
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        // A new document is created, project kind 1 is chosen, and one job is added and selected.
        // Each step is settled before the next.
        main->NewWniosekExecute();
        settle();
        main->pages().pageZadania->RodzajProjektu1->click();
        settle();
        main->document()->AddJob();
        main->document()->SelectJob(0, true);
        settle();
    }

    void settle()
    {
        // An ASSERT in a helper returns only from the helper, so a caller goes on after a failed
        // wait; gtest still records the failure.
        ASSERT_TRUE(display().waitHandled());
        SettleWindow(*main);
    }

    void showPage(int page)
    {
        main->mainNotebook()->setCurrentIndex(page);
        settle();
    }

    // The spots of the visible part of a page that no field takes: its
    // labels (links aside, whose click leads away) and its blank space.
    static QList<Spot> labelSpots(QScrollArea *box)
    {
        // Labels with a pointing-hand cursor are left out. A label counts only where its centre is
        // inside the viewport and not covered by another widget.
        QList<Spot> spots;
        for (QLabel *label : box->widget()->findChildren<QLabel *>())
            if (label->isVisible() && label->cursor().shape() != Qt::PointingHandCursor
                && shows(box, label, label->rect().center()))
                spots.append({label, label->rect().center()});
        return spots;
    }
    static QList<Spot> blankSpots(QScrollArea *box)
    {
        QList<Spot> spots;
        QWidget *viewport = box->viewport();
        // Probes the viewport from (5, 5) at points 41 px apart across and 29 px apart down. It
        // keeps the widget found under each point when that widget is inside the box and blank,
        // with the point mapped into the widget.
        for (int y = 5; y < viewport->height(); y += 29)
            for (int x = 5; x < viewport->width(); x += 41) {
                const QPoint global = viewport->mapToGlobal(QPoint(x, y));
                QWidget *w = QApplication::widgetAt(global);
                if (w && box->isAncestorOf(w) && isBlank(w, box))
                    spots.append({w, w->mapFromGlobal(global)});
            }
        return spots;
    }
    // A sample spread over the page keeps the test quick.
    static QList<Spot> sample(const QList<Spot> &spots, int count)
    {
        QList<Spot> some;
        // The step is size divided by count, at least 1, so the result can exceed count. For
        // example, 20 spots and a count of 8 give a step of 2 and ten spots; 5 spots give a step
        // of 1 and all five.
        const qsizetype step = std::max<qsizetype>(1, spots.size() / count);
        for (qsizetype i = 0; i < spots.size(); i += step)
            some.append(spots[i]);
        return some;
    }
    static bool shows(QScrollArea *box, QWidget *w, QPoint local)
    {
        const QPoint global = w->mapToGlobal(local);
        // The viewport's rectangle in global coordinates; a point outside it is scrolled out of
        // view.
        const QRect shown(box->viewport()->mapToGlobal(QPoint(0, 0)), box->viewport()->size());
        return shown.contains(global) && QApplication::widgetAt(global) == w;
    }
    // A panel or the page itself, not a part of a field or a grid.
    static bool isBlank(QWidget *w, QScrollArea *box)
    {
        // The exact class name is compared, so subclasses of QWidget or QFrame are never counted
        // as blank.
        const QByteArray kind(w->metaObject()->className());
        if (kind != "QWidget" && kind != "QFrame")
            return false;
        // The widget itself and every parent up to the box must take no focus and must not be a
        // scroll area.
        for (; w && w != box; w = w->parentWidget())
            if (w->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractScrollArea *>(w))
                return false;
        return true;
    }

    // Into the field, its text typed over.
    void typeInto(QWidget *field, const QString &text)
    {
        // Ctrl+A selects the field's text, so the typing replaces it.
        display().click(centre(field));
        display().key(Qt::Key_A, Qt::ControlModifier);
        display().type(text);
        settle();
    }

    QTreeWidgetItem *navigatorNode(const QString &text) const
    {
        // Exact and recursive match; the first node found is used, or null when there is none.
        const QList<QTreeWidgetItem *> found = main->navigator()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    // Declared before main, so it is destroyed after the window that was built on its desktop.
    FakeDesktop fake;
    std::unique_ptr<TMain> main;
};

} // namespace

// A click on a label or on blank space of a page leaves the focus in the
// field that had it: what is typed next goes on into the field, and Tab and
// Shift+Tab go on from it.
TEST_F(ClickFocusTest, ClicksBesideTheFieldsLeaveTheFocusInTheField)
{
    struct Case
    {
        int page;
        // Picks the field from the pages at run time, since the pages exist only once SetUp has
        // built the window.
        std::function<QWidget *(const Pages &)> field;
        QString start; // typed over the field's text after the click into it
        QString typed; // typed after each click beside it
    };
    const QString letter = QStringLiteral("ż");
    const Case cases[] = {
        {Pages::PageWstep, [](const Pages &p) { return p.pageWstep->W_DataKonkursu; }, "2024-01-0", "1"},
        {Pages::PageDaneWnioskodawcy, [](const Pages &p) { return p.pageA->A1_Miejscowosc; }, "Łódź", letter},
        {Pages::PageDaneWnioskodawcy, [](const Pages &p) { return p.pageA->A4_Podstawa1; }, "ustawa", letter},
        {Pages::PageZadania, [](const Pages &p) { return p.pageZadania->Zadania; }, "", ""},
        {Pages::PageJednoZadanie, [](const Pages &p) { return p.pageB->B1_TytulZadania; }, "Tytuł", letter},
        {Pages::PageJednoZadanie, [](const Pages &p) { return p.pageB->B1_OpisZadania; }, "Opis", letter},
        {Pages::PageZalacznik2, [](const Pages &p) { return p.pageAZ2->AZ2_Nazwa; }, "Nazwa", letter},
        {Pages::PageZalacznik3, [](const Pages &p) { return p.pageAZ3->AZ3_Nazwa; }, "Nazwa", letter},
        {Pages::PageZalacznik4A, [](const Pages &p) { return p.pageAZ4->AZ4_Sporzadzil; }, "Jan", letter},
        {Pages::PageZalacznik4B, [](const Pages &p) { return p.pageBZ4->BZ4_Sporzadzil; }, "Jan", letter},
        {Pages::PageZalacznik5, [](const Pages &p) { return p.pageBZ5->BZ5_Sporzadzil; }, "Jan", letter},
    };
    for (const Case &c : cases) {
        QWidget *field = c.field(main->pages());
        const std::string what = field->objectName().toStdString();
        SCOPED_TRACE(what);
        showPage(c.page);
        QScrollArea *box = main->pages().scrollBox(c.page);
        box->ensureWidgetVisible(field, 50, 150);
        settle();
        if (c.start.isEmpty()) {
            display().click(centre(field));
            settle();
        } else {
            typeInto(field, c.start);
        }
        ASSERT_EQ(QApplication::focusWidget(), field) << nameOf(QApplication::focusWidget());
        const QString before = textOf(field);
        EXPECT_EQ(before, c.start);

        // Up to about eight label spots and eight blank spots, taken from whatever part of the
        // page shows once the field is scrolled into view. Fewer than four means the page gave too
        // little to test.
        const QList<Spot> spots = sample(labelSpots(box), 8) + sample(blankSpots(box), 8);
        ASSERT_GT(spots.size(), 3);
        bool first = true;
        // Before each click after the first, Backspace removes the text typed after the previous
        // click. The field should therefore always hold before plus one typed text; for the first
        // case that is its start text followed by 1.
        for (const Spot &spot : spots) {
            if (!first)
                display().key(Qt::Key_Backspace, Qt::NoModifier);
            first = false;
            display().click(spot.widget->mapToGlobal(spot.point));
            display().type(c.typed);
            settle();
            if (QApplication::focusWidget() != field || textOf(field) != before + c.typed) {
                ADD_FAILURE() << "after a click on " << nameOf(spot.widget) << " the focus is in "
                              << nameOf(QApplication::focusWidget()) << ", the field holds \""
                              << textOf(field).toStdString() << '"';
                // Stops at the first failure, since later clicks would start from the wrong focus.
                break;
            }
        }

        // Tab must move the focus to a widget other than the field or its scroll area, and
        // Shift+Tab must bring it back with the text unchanged.
        display().key(Qt::Key_Tab);
        settle();
        QWidget *next = QApplication::focusWidget();
        EXPECT_NE(next, field);
        EXPECT_NE(next, box);
        display().key(Qt::Key_Backtab);
        settle();
        EXPECT_EQ(QApplication::focusWidget(), field) << "Shift+Tab from " << nameOf(next);
        EXPECT_EQ(textOf(field), before + c.typed);
    }
}

// The navigator's empty area, the notification strip between its notes and
// a note that leads to no field take no focus either; the navigator's nodes
// do.
TEST_F(ClickFocusTest, ClicksOnTheNavigatorsEmptyAreaAndTheStripLeaveTheFocusInTheField)
{
    showPage(Pages::PageDaneWnioskodawcy);
    QLineEdit *field = main->pages().pageA->A1_Miejscowosc;
    typeInto(field, QStringLiteral("Łódź"));
    ASSERT_EQ(QApplication::focusWidget(), field);

    QTreeWidget *tree = main->navigator();
    // A point at mid-width, five pixels above the bottom of the viewport; the assertion below
    // confirms that no item lies there.
    const QPoint empty(tree->viewport()->width() / 2, tree->viewport()->height() - 5);
    ASSERT_FALSE(tree->indexAt(empty).isValid());
    display().click(tree->viewport()->mapToGlobal(empty));
    display().type(QStringLiteral("1"));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), field) << nameOf(QApplication::focusWidget());

    NotificationStrip &strip = main->notifications();
    strip.notify(Severity::Information, QString(), QStringLiteral("Starsza uwaga"), nullptr);
    // Two notes, each with no target. The newer one is clicked, and the point one pixel below it
    // falls on the strip's container, between the notes.
    TNotification *newest = strip.notify(Severity::Information, QString(), QStringLiteral("Nowa uwaga"), nullptr);
    settle();
    QWidget *notes = strip.scrollBox()->widget();
    const QPoint between = notes->mapToGlobal(QPoint(notes->width() / 2, newest->geometry().bottom() + 1));
    ASSERT_EQ(QApplication::widgetAt(between), notes);
    display().click(between);
    display().type(QStringLiteral("2"));
    display().click(centre(newest));
    display().type(QStringLiteral("3"));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), field) << nameOf(QApplication::focusWidget());
    // Each of the three clicks left the focus in the field, so 1, 2 and 3 were all appended to the
    // earlier text.
    EXPECT_EQ(field->text(), QStringLiteral("Łódź123"));

    QTreeWidgetItem *node = navigatorNode(QStringLiteral("Dane i informacje o Wnioskodawcy"));
    ASSERT_TRUE(node);
    // Unlike the empty area, a node takes the focus.
    display().click(tree->viewport()->mapToGlobal(tree->visualItemRect(node).center()));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), tree);
}

// The keys that scroll a page reach it after a click on its blank space:
// from the field that keeps the focus, and from the navigator, which gives
// the focus up to the page clicked on.
TEST_F(ClickFocusTest, ThePageClickedOnScrollsWithTheKeys)
{
    QTreeWidget *tree = main->navigator();
    QTreeWidgetItem *node = navigatorNode(QStringLiteral("Dane i informacje o Wnioskodawcy"));
    ASSERT_TRUE(node);
    // Starts with the focus in the navigator, after the page was chosen through its node.
    display().click(tree->viewport()->mapToGlobal(tree->visualItemRect(node).center()));
    settle();
    ASSERT_EQ(main->mainNotebook()->currentIndex(), int(Pages::PageDaneWnioskodawcy));
    ASSERT_EQ(QApplication::focusWidget(), tree);
    QScrollArea *box = main->pages().scrollBox(Pages::PageDaneWnioskodawcy);
    QScrollBar *bar = box->verticalScrollBar();
    // Clicks the last blank spot found and presses Page Down, then returns how far the scroll bar
    // moved. With no blank spot it returns 0, which fails the check.
    const auto pageDown = [&] {
        const QList<Spot> blanks = blankSpots(box);
        if (blanks.isEmpty())
            return 0;
        const int before = bar->value();
        display().click(blanks.last().widget->mapToGlobal(blanks.last().point));
        display().key(Qt::Key_PageDown);
        settle();
        return bar->value() - before;
    };
    EXPECT_GT(pageDown(), 0);
    // The click on the page leaves the navigator's current node unchanged.
    EXPECT_EQ(tree->currentItem(), node);

    // Scrolls back to the top, so the second Page Down has room to move.
    bar->setValue(0);
    QLineEdit *field = main->pages().pageA->A1_Miejscowosc;
    typeInto(field, QStringLiteral("Łódź"));
    EXPECT_GT(pageDown(), 0);
    EXPECT_EQ(QApplication::focusWidget(), field);
}
