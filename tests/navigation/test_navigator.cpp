// The navigator: every node leads to its page and chapter, a task wants a
// project type first, the chapter scroll jumps and glides, the navigation
// sound plays once per step, and nodes that name nothing known lead nowhere.
#include "tests/navigation/NavigationFixture.h"

#include "ui/navigation/PageNavigation.h"
#include "ui/notify/Balloon.h"

#include "ui_Page_DaneWnioskodawcy.h"
#include "ui_Page_JednoZadanie.h"
#include "ui_Page_Wstep.h"
#include "ui_Page_Zadania.h"
#include "ui_Page_Zalacznik5.h"

#include "grid/StringGridEx.h"

#include <QAction>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>

#include <functional>

namespace {

// Texts of the upper navigator nodes, which node() matches exactly, accents included.
const QString kApplication = QStringLiteral("Wniosek");
const QString kApplicant = QStringLiteral("Dane i informacje o Wnioskodawcy");
const QString kProject = QStringLiteral("Informacje dotyczące Projektu i jego zadań");
const QString kAttachments = QStringLiteral("Załączniki");
const QString kVerification = QStringLiteral("Weryfikacja Wniosku");

// A project type checked as a file that holds tasks already brings it: the
// window's own refusal of a change while tasks exist does not come into it.
void checkTypeAsLoaded(QRadioButton *button)
{
    // The blocker keeps setChecked from emitting the button's signals, so no slot reacts to the
    // change; it unblocks when it goes out of scope.
    const QSignalBlocker quiet(button);
    button->setChecked(true);
}

// One row: the navigator path, the notebook page it must show, and the chapter widget to bring to
// the top.
struct NodeCase
{
    QStringList path;
    int page;
    QWidget *chapter; // brought to the top; none: the page shows from its top
};

} // namespace

TEST_F(NavigationTest, EveryNodeShowsItsPageAndBringsItsChapterToTheTop)
{
    // With a type checked, task nodes lead to the task page instead of the warning tested in
    // ATaskWantsAProjectTypeFirst.
    checkTypeAsLoaded(pages().pageZadania->RodzajProjektu1);
    const auto &w = *pages().pageWstep;
    const auto &a = *pages().pageA;
    const auto &b = *pages().pageB;
    const QStringList task2 = {kApplication, kProject, QStringLiteral("Zadanie 2")};
    // For example, inTask2("Budżet zadania") gives {kApplication, kProject, "Zadanie 2", "Budżet
    // zadania"}.
    auto inTask2 = [&](const char *chapter) { return task2 + QStringList{QString::fromUtf8(chapter)}; };
    auto applicant = [&](const char *chapter) { return QStringList{kApplication, kApplicant, QString::fromUtf8(chapter)}; };
    // The trailing space in one applicant chapter is part of its node text, since node() compares
    // exactly. The budgets of both tasks share PageZalacznik5, and CurrentJob tells which task is
    // shown.
    const std::vector<NodeCase> cases = {
        {{kApplication}, TMain::PageWstep, nullptr},
        {{kApplication, QStringLiteral("Wstęp")}, TMain::PageWstep, w.W_Chapter0},
        {{kApplication, QStringLiteral("Wstęp"), QStringLiteral("Pouczenie")}, TMain::PageWstep, w.W_Chapter1},
        {{kApplication, kApplicant}, TMain::PageDaneWnioskodawcy, nullptr},
        {applicant("Nazwa i adres Wnioskodawcy"), TMain::PageDaneWnioskodawcy, a.A_Chapter1},
        {applicant("Osoby uprawnione do reprezentowania Wnioskodawcy"), TMain::PageDaneWnioskodawcy, a.A_Chapter2},
        {applicant("Osoby upoważnione do składania wyjaśnień dotyczących wniosku"), TMain::PageDaneWnioskodawcy, a.A_Chapter3},
        {applicant("Informacje o realizacji obowiązku wpłat na rzecz TALMO"), TMain::PageDaneWnioskodawcy, a.A_Chapter4},
        {applicant("Informacje o Wnioskodawcy"), TMain::PageDaneWnioskodawcy, a.A_Chapter5},
        {applicant("Przedmiot działalności statutowej"), TMain::PageDaneWnioskodawcy, a.A_Chapter6},
        {applicant("Przedmiot działalności gospodarczej"), TMain::PageDaneWnioskodawcy, a.A_Chapter7},
        {applicant("Informacje o prowadzonej działalności na rzecz osób niepełnosprawnych"),
         TMain::PageDaneWnioskodawcy, a.A_Chapter8},
        {applicant("Informacja o korzystaniu ze środków TALMO "), TMain::PageDaneWnioskodawcy, a.A_Chapter9},
        {applicant("Załączniki wymagane do wniosku"), TMain::PageDaneWnioskodawcy, a.A_Chapter10},
        {{kApplication, kProject}, TMain::PageZadania, nullptr},
        {{kApplication, kProject, QStringLiteral("Zadanie 1")}, TMain::PageJednoZadanie, nullptr},
        {inTask2("Opis zadania"), TMain::PageJednoZadanie, b.B_Chapter1},
        {inTask2("Beneficjenci ostateczni zadania"), TMain::PageJednoZadanie, b.B_Chapter2},
        {inTask2("Przewidywana liczba beneficjentów ostatecznych"), TMain::PageJednoZadanie, b.B_Chapter3},
        {inTask2("Zakładane rezultaty zadania"), TMain::PageJednoZadanie, b.B_Chapter4},
        {inTask2("Wskaźniki ewaluacji"), TMain::PageJednoZadanie, b.B_Chapter5},
        {inTask2("Informacje o możliwościach wykonania zadania"), TMain::PageJednoZadanie, b.B_Chapter6},
        {inTask2("Udział Partnerów w realizacji zadania"), TMain::PageJednoZadanie, b.B_Chapter7},
        {inTask2("Udział wykonawców zewnętrznych w realizacji zadania"), TMain::PageJednoZadanie, b.B_Chapter8},
        {inTask2("Budżet zadania"), TMain::PageJednoZadanie, b.B_Chapter9},
        {inTask2("Informacje uzupełniające"), TMain::PageJednoZadanie, b.B_Chapter10},
        {inTask2("Załączniki wymagane do wniosku"), TMain::PageJednoZadanie, b.B_Chapter11},
        {inTask2("Oświadczenie"), TMain::PageJednoZadanie, b.B_Chapter12},
        {{kAttachments, QStringLiteral("Oświadczenie o nieposiadaniu wymagalnych zobowiązań")}, TMain::PageZalacznik2, nullptr},
        {{kAttachments, QStringLiteral("Oświadczenie o posiadaniu rachunku bankowego")}, TMain::PageZalacznik3, nullptr},
        {{kAttachments, QStringLiteral("Harmonogram realizacji projektu")}, TMain::PageZalacznik4A, nullptr},
        {{kAttachments, QStringLiteral("Zadanie 1: Budżet zadania")}, TMain::PageZalacznik5, nullptr},
        {{kAttachments, QStringLiteral("Zadanie 2: Budżet zadania")}, TMain::PageZalacznik5, nullptr},
        {{kVerification}, TMain::PageWalidacja, nullptr},
    };
    for (const NodeCase &c : cases) {
        const std::string name = c.path.join(QStringLiteral(" / ")).toStdString();
        // The page was left somewhere down and to the right.
        QScrollArea *box = main->pageScrollBox(c.page);
        // Both bars start at their maximum, so each case proves that the step resets the
        // horizontal bar to 0 and moves the vertical one. Pages without a scroll box only have
        // their page and task checked.
        if (box) {
            box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
            box->horizontalScrollBar()->setValue(box->horizontalScrollBar()->maximum());
        }
        choose(c.path);
        EXPECT_EQ(page(), c.page) << name;
        EXPECT_TRUE(fake.messages.shown.isEmpty()) << name;
        // A node of a task (or of its attachment) selects that task.
        for (int task : {1, 2}) {
            // Searching the joined path for "Zadanie N" covers both task nodes and "Zadanie N:
            // Budżet zadania" attachments. For example, ".../Zadanie 2/Opis zadania" expects
            // CurrentJob() to be 1.
            if (c.path.join(QLatin1Char('/')).contains(QStringLiteral("Zadanie %1").arg(task))) {
                EXPECT_EQ(main->document()->CurrentJob(), task - 1) << name;
            }
        }
        if (!box)
            continue;
        EXPECT_EQ(box->horizontalScrollBar()->value(), 0) << name;
        if (!c.chapter) {
            EXPECT_EQ(box->verticalScrollBar()->value(), 0) << name;
            continue;
        }
        // At the top, or as near as the page goes at its end.
        const int top = topIn(c.chapter, box);
        // A chapter near the end of its page cannot reach the top. There the bar must sit at its
        // maximum with the chapter still inside the viewport, for example 120 pixels down in a
        // 600-pixel viewport.
        const bool atEnd = box->verticalScrollBar()->value() == box->verticalScrollBar()->maximum();
        EXPECT_TRUE(top == 0 || (atEnd && top > 0 && top < box->viewport()->height()))
            << name << ": the chapter stands " << top << " pixels below the top";
    }
    // The chosen node stays chosen.
    EXPECT_EQ(main->navigator()->currentItem(), node({kVerification}));
}

TEST_F(NavigationTest, ATaskWantsAProjectTypeFirst)
{
    const auto &z = *pages().pageZadania;
    struct Case
    {
        const char *what;
        std::function<void()> setUp;
        bool toTask;
    };
    // The cases build on one another: the type checked in the second stays checked while the third
    // hides every button. Only the first, with buttons shown and none checked, is refused.
    const Case cases[] = {
        {"two types shown, none chosen", [] {}, false},
        {"the second type chosen", [&] { checkTypeAsLoaded(z.RodzajProjektu2); }, true},
        {"no type shown at all",
         [&] {
             for (QRadioButton *button : {z.RodzajProjektu1, z.RodzajProjektu2, z.RodzajProjektu3})
                 button->hide();
         },
         true},
    };
    const QStringList chapter = {kApplication, kProject, QStringLiteral("Zadanie 2"), QStringLiteral("Opis zadania")};
    for (const Case &c : cases) {
        // Each case clears any balloon and starts from the introduction, so the step to the
        // chapter is always a change of page.
        main->HideBalloonHint();
        choose({kApplication, QStringLiteral("Wstęp")});
        // Scrolling the projects page down lets the refused case prove it comes back to its top.
        pages().pageZadania->B_Top_ScrollBox->verticalScrollBar()->setValue(100);
        c.setUp();
        choose(chapter);
        if (c.toTask) {
            EXPECT_EQ(page(), TMain::PageJednoZadanie) << c.what;
            EXPECT_FALSE(main->balloonHint().isShown()) << c.what;
            continue;
        }
        EXPECT_EQ(page(), TMain::PageZadania) << c.what;
        EXPECT_EQ(pages().pageZadania->B_Top_ScrollBox->verticalScrollBar()->value(), 0) << c.what;
        // After the refusal the navigator's current item falls back to the project node, not the
        // chapter that was chosen.
        EXPECT_EQ(main->navigator()->currentItem(), node({kApplication, kProject})) << c.what;
        ASSERT_TRUE(main->balloonHint().isShown()) << c.what;
        EXPECT_EQ(main->balloonHint().control(), z.RodzajProjektu1);
        EXPECT_EQ(main->balloonHint().balloon()->title(), QStringLiteral("Uwaga!"));
        EXPECT_EQ(main->balloonHint().balloon()->icon(), Severity::Warning);
        EXPECT_EQ(main->balloonHint().balloon()->text(),
                  QStringLiteral("Przed przejściem do edycji zadania należy najpierw wybrać rodzaj projektu."));
        // The balloon points at the first type button without giving it focus.
        EXPECT_FALSE(z.RodzajProjektu1->hasFocus());
    }
}

TEST_F(NavigationTest, TheVerificationCanBeChosenTwiceInARow)
{
    QTreeWidget *tree = main->navigator();
    // Scrolls the item into view and clicks inside its rectangle on the viewport, so the tree's
    // own mouse handling runs rather than setCurrentItem. The ASSERT returns from the lambda only.
    auto click = [&](const QStringList &path) {
        QTreeWidgetItem *item = node(path);
        ASSERT_TRUE(item);
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
    };
    click({kVerification});
    EXPECT_EQ(page(), TMain::PageWalidacja);
    EXPECT_EQ(tree->currentItem(), node({kVerification}));
    // The user goes elsewhere without the navigator, then back.
    main->mainNotebook()->setCurrentIndex(TMain::PageDaneWnioskodawcy);
    EXPECT_EQ(tree->currentItem(), node({kApplication, kApplicant}));
    click({kVerification});
    EXPECT_EQ(page(), TMain::PageWalidacja);
    EXPECT_EQ(tree->currentItem(), node({kVerification}));
}

// A result entry or a notification leads to a field: the navigator shows
// that field's page, and the verification node leads back every time.
TEST_F(NavigationTest, TheNavigatorFollowsAJumpToAField)
{
    checkTypeAsLoaded(pages().pageZadania->RodzajProjektu1);
    QTreeWidget *tree = main->navigator();
    const auto &a = *pages().pageA;
    const auto &b = *pages().pageB;
    struct Case
    {
        const char *what;
        QWidget *control;
        int task;
        int page;
        QStringList node;
    };
    // task is -1 for fields outside any task. The budget grid passes 0 and expects the attachment
    // node of task 1.
    const Case cases[] = {
        {"a field of the applicant", a.A1_KodPocztowy, -1, TMain::PageDaneWnioskodawcy, {kApplication, kApplicant}},
        {"a field of the second task", b.B1_TytulZadania, 1, TMain::PageJednoZadanie,
         {kApplication, kProject, QStringLiteral("Zadanie 2")}},
        {"the budget of the first task", pages().pageBZ5->BZ5_Grid, 0, TMain::PageZalacznik5, {kAttachments, QStringLiteral("Zadanie 1: Budżet zadania")}},
        {"the competition's number", pages().pageWstep->W_NumerKonkursu, -1, TMain::PageWstep,
         {kApplication, QStringLiteral("Wstęp")}},
    };
    for (const Case &c : cases) {
        // Each case starts on the verification page, reached through the EditVerify action.
        main->action(QStringLiteral("EditVerify"))->trigger();
        ASSERT_EQ(page(), TMain::PageWalidacja) << c.what;
        ASSERT_EQ(tree->currentItem(), node({kVerification})) << c.what;
        main->GoToControl(c.control, c.task);
        EXPECT_EQ(page(), c.page) << c.what;
        EXPECT_EQ(tree->currentItem(), node(c.node)) << c.what;

        // The verification node leads back to the verification page.
        tree->setCurrentItem(node({kVerification}));
        EXPECT_EQ(page(), TMain::PageWalidacja) << c.what;
    }
}

TEST_F(NavigationTest, TheChapterScrollJumpsThenGlides)
{
    checkTypeAsLoaded(pages().pageZadania->RodzajProjektu1);
    choose({kApplication, kProject, QStringLiteral("Zadanie 1")});
    settle();
    const auto &b = *pages().pageB;
    QScrollArea *box = b.B_ScrollBox;
    QScrollBar *bar = box->verticalScrollBar();
    // The steps, from where the page starts, for a chapter 2,000 pixels away.
    const QList<int> down = {1550, 1700, 1800, 1866, 1910, 1940, 1960, 1973, 1982, 1988, 1992, 1994, 1996, 1998, 2000};
    for (const int sign : {+1, -1}) {
        // A chapter that the page can show 2,000 pixels below (above) it
        // and then bring to the top.
        QWidget *chapter = nullptr;
        int at = 0;
        // Takes the first chapter a 2,000-pixel distance fits. Below needs an offset of at least
        // 2000 and no more than the bar's maximum; above needs offset plus 2000 within the
        // maximum, so the starting position exists.
        for (QWidget *candidate : {b.B_Chapter2, b.B_Chapter3, b.B_Chapter4, b.B_Chapter5, b.B_Chapter6,
                                   b.B_Chapter7, b.B_Chapter8, b.B_Chapter9, b.B_Chapter10}) {
            at = candidate->mapTo(box->widget(), QPoint(0, 0)).y();
            const bool fits = sign > 0 ? at >= 2000 && at <= bar->maximum() : at + 2000 <= bar->maximum();
            if (fits) {
                chapter = candidate;
                break;
            }
        }
        ASSERT_TRUE(chapter) << "the task page is " << box->widget()->height() << " pixels high";
        // For example, a chapter at 2300 with sign +1 gives start 300, which leaves the chapter
        // 2,000 pixels below the top.
        const int start = at - sign * 2000;
        bar->setValue(start);
        ASSERT_EQ(topIn(chapter, box), sign * 2000);
        QList<int> steps;
        const QMetaObject::Connection record =
            QObject::connect(bar, &QScrollBar::valueChanged, [&](int value) { steps << value - start; });
        fake.sounds.navigations = 0;
        // Starting a step before the scroll lets the whole jump and glide count as one navigation
        // sound.
        main->pageNavigation().beginStep();
        main->pageNavigation().scrollToChapter(box, chapter);
        QObject::disconnect(record);
        QList<int> expected;
        for (int step : down)
            expected << sign * step;
        EXPECT_EQ(steps, expected) << (sign > 0 ? "below" : "above");
        EXPECT_EQ(topIn(chapter, box), 0);
        EXPECT_EQ(fake.sounds.navigations, 1);
    }
}

TEST_F(NavigationTest, AStepPlaysTheNavigationSoundOnceAtMost)
{
    struct Case
    {
        QStringList from;
        QStringList to;
        int sounds;
    };
    const QStringList applicantPage = {kApplication, kApplicant};
    const Case cases[] = {
        // Another page and a chapter far down: one sound.
        {{kApplication, QStringLiteral("Wstęp")}, applicantPage + QStringList{QStringLiteral("Informacje o Wnioskodawcy")}, 1},
        // The same page, a chapter that moves: one sound.
        {applicantPage, applicantPage + QStringList{QStringLiteral("Osoby uprawnione do reprezentowania Wnioskodawcy")}, 1},
        // The same page, no chapter to bring: silence.
        {{kApplication, QStringLiteral("Wstęp"), QStringLiteral("Pouczenie")}, {kApplication}, 0},
        {applicantPage + QStringList{QStringLiteral("Nazwa i adres Wnioskodawcy")}, applicantPage, 0},
        // Another page: one sound.
        {{kVerification}, {kAttachments, QStringLiteral("Oświadczenie o posiadaniu rachunku bankowego")}, 1},
    };
    // Moving to `from` first and then clearing the counter counts only the sound of the step to
    // `to`.
    for (const Case &c : cases) {
        choose(c.from);
        fake.sounds.navigations = 0;
        choose(c.to);
        EXPECT_EQ(fake.sounds.navigations, c.sounds) << c.to.join(QStringLiteral(" / ")).toStdString();
    }
}

TEST_F(NavigationTest, NodesThatNameNothingKnownLeadNowhere)
{
    checkTypeAsLoaded(pages().pageZadania->RodzajProjektu1);
    // Nodes that the application does not know, as an older file or a
    // changed competition might leave them.
    new QTreeWidgetItem(node({kApplication, kProject}), {QStringLiteral("Zadanie 7")});
    new QTreeWidgetItem(node({kApplication, kProject}), {QStringLiteral("Zadanie siódme")});
    new QTreeWidgetItem(node({kAttachments}), {QStringLiteral("Zadanie 7: Budżet zadania")});
    new QTreeWidgetItem(node({kApplication}), {QStringLiteral("Część C")});
    const QList<QStringList> unknown = {
        {kApplication, kProject, QStringLiteral("Zadanie 7")},
        {kApplication, kProject, QStringLiteral("Zadanie siódme")},
        {kAttachments, QStringLiteral("Zadanie 7: Budżet zadania")},
        {kApplication, QStringLiteral("Część C")},
        {kAttachments},
    };
    for (const QStringList &path : unknown) {
        choose({kApplication, QStringLiteral("Wstęp")});
        fake.sounds.navigations = 0;
        choose(path);
        EXPECT_EQ(page(), TMain::PageWstep) << path.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(fake.sounds.navigations, 0);
        // On failure, the texts of the shown messages are printed to help tell what happened.
        EXPECT_TRUE(fake.messages.shown.isEmpty()) << fake.messages.texts().join(QStringLiteral("; ")).toStdString();
    }
}

class WideNavigationTest : public NavigationTest
{
protected:
    // Empty, so the test calls open itself with a wider window.
    void SetUp() override {}
};

TEST_F(WideNavigationTest, TheNavigatorShowsItsTextsWholeWhereTheWindowIsWide)
{
    open(QSize(1600, 1000));
    QTreeWidget *tree = main->navigator();
    // Every item is expanded so that visualItemRect gives a real rectangle; items under a
    // collapsed parent have none.
    std::function<void(QTreeWidgetItem *)> expand = [&](QTreeWidgetItem *item) {
        item->setExpanded(true);
        for (int i = 0; i < item->childCount(); ++i)
            expand(item->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        expand(tree->topLevelItem(i));
    settle();
    // Twice the style's focus-frame margin plus one on each side; for example, a margin of 1 needs
    // 4 pixels beyond the text's width.
    const int margins = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
    std::function<void(QTreeWidgetItem *)> check = [&](QTreeWidgetItem *item) {
        const int room = tree->visualItemRect(item).width();
        EXPECT_GE(room, tree->fontMetrics().horizontalAdvance(item->text(0)) + margins) << item->text(0).toStdString();
        for (int i = 0; i < item->childCount(); ++i)
            check(item->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        check(tree->topLevelItem(i));
    EXPECT_GE(main->pageScrollBox(TMain::PageWstep)->width(), 670);

    // Back at the smallest window the pages get their room again.
    main->resize(main->minimumSize());
    settle();
    EXPECT_EQ(tree->parentWidget()->width(), 230);
}
