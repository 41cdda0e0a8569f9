/*
 * Tests the main window TMain on a FakeDesktop, whose recorded messages, beeps and clipboard state
 * let a test check effects without a real desktop. Each test gets a fresh window. The tests cover
 * its starting state, its action table, menus and toolbars, Polish formats, closing, the update
 * counter, edit actions, scrolling, the busy state and status bar hints. Several tests drive the
 * idle pass, whose counter must stay flat while nothing happens and rise once for each burst of
 * events. Tests that send keys or clicks first show the window and make it active. Tests that read
 * enabled states run ApplicationEventsIdle or the event loop first, so the idle pass has updated
 * them.
 */
#include "tests/support/FakeDesktop.h"
#include "document/Formats.h"
#include "ui/window/MainForm.h"
#include "ui/notify/Balloon.h"
#include "ui/notify/Notifications.h"
#include "ui/navigation/PageNavigation.h"
#include "ui/tasks/TaskList.h"
#include "ui/idle/IdleUpdate.h"
#include "print/PrintHost.h"
#include "ui/progress/Progress.h"
#include "document/document.h"
#include "document/functions.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusTipEvent>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QTimer>
#include <QToolBar>

#include <chrono>
#include <ctime>
#include <gtest/gtest.h>

namespace {

// fake is declared first, so it is built before the window and destroyed after it.
class MainWindowTest : public ::testing::Test
{
protected:
    FakeDesktop fake;
    std::unique_ptr<TMain> main = std::make_unique<TMain>(fake.desktop);
};

// Separators appear as "|", so a list also checks where the groups break.
QStringList entriesOf(const QList<QAction *> &actions)
{
    QStringList out;
    for (QAction *a : actions)
        out << (a->isSeparator() ? QStringLiteral("|") : a->text());
    return out;
}

} // namespace

TEST_F(MainWindowTest, StartsWithoutDocument)
{
    EXPECT_EQ(main->windowTitle(), QStringLiteral("TALMO - Formulant RVX - [brak dokumentu]"));
    EXPECT_EQ(main->statusPanelText(0), QStringLiteral("Wersja Formulant: 1.0.000.001"));
    EXPECT_EQ(main->statusPanelText(1), QStringLiteral("Aby rozpocząć utwórz nowy Wniosek lub otwórz już istniejący."));
    EXPECT_FALSE(main->hasDocument());
    // The notebook holds eleven pages and opens on the logo page.
    EXPECT_EQ(main->mainNotebook()->count(), 11);
    EXPECT_EQ(main->mainNotebook()->currentIndex(), TMain::PageTalmoLogo);
    EXPECT_EQ(main->verificationStatus(), 0);
    EXPECT_EQ(main->minimumSize(), QSize(788, 546));
    EXPECT_EQ(main->size(), QSize(900, 700));

    // "SaveWnisekAs" is spelled as the action is named.
    for (const char *name : {"SaveWniosek", "SaveWnisekAs", "EditVerify", "PrintWniosek", "PrintPreview", "TestPrint",
                             "ExportBudzetToExcel"})
        EXPECT_FALSE(main->action(QString::fromLatin1(name))->isEnabled()) << name;
    for (const char *name : {"OpenWniosek", "NewWniosek", "ExitApplication"})
        EXPECT_TRUE(main->action(QString::fromLatin1(name))->isEnabled()) << name;
}

TEST_F(MainWindowTest, ActionsOnTheDocumentAreEnabledAfterNew)
{
    main->NewWniosekExecute();
    // Runs the idle pass directly, so enabled states reflect the new document without the event
    // loop.
    main->ApplicationEventsIdle();
    ASSERT_TRUE(main->hasDocument());
    ASSERT_TRUE(main->printingAvailable());
    EXPECT_TRUE(main->action(QStringLiteral("SaveWniosek"))->isEnabled());
    EXPECT_TRUE(main->action(QStringLiteral("EditVerify"))->isEnabled());
    for (const char *name : {"PrintWniosek", "PrintPreview", "TestPrint", "ExportBudzetToExcel"})
        EXPECT_TRUE(main->action(QString::fromLatin1(name))->isEnabled()) << name;
}

TEST_F(MainWindowTest, ActionTable)
{
    struct Expected
    {
        const char *name, *caption, *shortcut, *hint;
    };
    const Expected actions[] = {
        {"NewWniosek", "&Nowy wniosek", "", "Tworzy nowy wniosek RVX"},
        {"OpenWniosek", "&Otwórz wniosek", "Ctrl+O", "Otwiera istniejący plik wniosku RVX"},
        {"SaveWniosek", "Zapi&sz wniosek", "Ctrl+S", "Zapisuje wniosek RVX."},
        {"SaveWnisekAs", "&Zapisz wniosek jako...", "", "Zapisuje wniosek RVX w pliku o innej nazwie."},
        {"PrintWniosek", "Drukuj...", "Ctrl+P", "Drukuje wniosek RVX"},
        {"EditCut", "&Wytnij", "Ctrl+X", "Wycina zaznaczenie i umieszcza je w schowku."},
        {"EditCopy", "&Kopiuj", "Ctrl+C", "Kopiuje zaznaczenie i umieszcza je w schowku."},
        {"EditPaste", "&Wklej", "Ctrl+V", "Wstawia zawartość schowka."},
        {"PrintPreview", "Podgląd wydruku", "", "Wyświetla podgląd wydruku."},
        {"ExitApplication", "Za&kończ", "", "Zamyka aplikację."},
        {"EditClear", "Usuń", "Ctrl+Del", "Kasuje zaznaczenie."},
        {"EditSelectAll", "Zaznacz wszystko", "Ctrl+A", "Zaznacza całe pole."},
        {"EditNieDotyczy", "Wstaw \"(Nie dotyczy)\"", "Ctrl+N", "Wstawia tekst \"(Nie dotyczy)\" do aktualnego pola."},
        {"EditVerify", "Weryfikacja", "", "Weryfikuje poprawność dokumentu."},
        {"ClosePrintPreview", "Zamknij podgląd", "", "Zamyka podgląd wydruku, pozwalając na dalszą edycję dokumentu."},
        {"TestPrint", "Wydruk próbny", "", "Pozwala na dokonanie próbnego wydruku dokumentu, nawet jeśli nie został on jeszcze zweryfikowany."},
        {"PreviewZoomPlus", "Powiększ", "", "Zwiększa powiększenie podglądu strony"},
        {"PreviewZoomMinus", "Pomniejsz", "", "Zmniejsza powiększenie podglądu strony"},
        {"PreviewZoomWidth", "Dostosuj do szerokości strony", "", "Zmienia powiększenie podglądu strony tak, aby zajmowała sałą dostępną szerokość"},
        {"PreviewZoomPage", "Pokaż całą stronę", "", "Zmienia powiększenie podglądu strony tak, aby pokazać calą stronę"},
        {"PreviewZoom100", "Powiększenie 100%", "", "Zmienia powiększenie podglądu strony tak, aby odpowiadało ono rzeczywistemu rozmiarowi wydruku"},
        {"PreviewFirstPage", "Pierwsza strona", "", "Pierwsza strona"},
        {"PreviewPrevPage", "Poprzednia strona", "", "Poprzednia strona"},
        {"PreviewNextPage", "Następna strona", "", "Następna strona"},
        {"PreviewLastPage", "Ostatnia strona", "", "Ostatnia strona"},
        {"ExportBudzetToExcel", "Eksportuj Budżet do Excela", "", ""},
    };
    // The count of 26 matches the table below, so an action added or dropped without a table entry
    // fails here.
    EXPECT_EQ(main->actionNames().size(), 26);
    for (const Expected &s : actions) {
        QAction *a = main->action(QString::fromLatin1(s.name));
        ASSERT_TRUE(a) << s.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(s.caption)) << s.name;
        // An empty shortcut string yields an empty key sequence, so an action without a shortcut
        // must have none.
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(s.shortcut))) << s.name;
        EXPECT_EQ(a->statusTip(), QString::fromUtf8(s.hint)) << s.name;
    }
}

TEST_F(MainWindowTest, MenusAndToolbars)
{
    auto *bar = main->findChild<QMenuBar *>(QStringLiteral("ActionMainMenuBar"));
    ASSERT_TRUE(bar);
    const QList<QAction *> menus = bar->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("P&lik"));
    // Menu captions differ from the action captions (&Podgląd wydruku against Podgląd wydruku), so
    // the menu entries are distinct actions.
    EXPECT_EQ(entriesOf(menus[0]->menu()->actions()),
              (QStringList{"&Nowy wniosek", "&Otwórz wniosek", "Zapi&sz wniosek", "&Zapisz wniosek jako...", "|",
                           "&Podgląd wydruku", "Wydruk próbny", "&Drukuj...", "|", "Za&kończ"}));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("&Edycja"));
    EXPECT_EQ(entriesOf(menus[1]->menu()->actions()),
              (QStringList{"&Wytnij", "&Kopiuj", "Wk&lej", "&Usuń", "&Zaznacz wszystko", "|",
                           "W&staw \"(Nie dotyczy)\"", "|", "W&eryfikacja"}));
    auto *tools = main->findChild<QToolBar *>(QStringLiteral("ActionToolBar"));
    ASSERT_TRUE(tools);
    EXPECT_EQ(entriesOf(tools->actions()),
              (QStringList{"&Nowy wniosek", "&Otwórz wniosek", "Zapi&sz wniosek", "|", "Drukuj...", "Wydruk próbny",
                           "Podgląd wydruku", "|", "&Wytnij", "&Kopiuj", "&Wklej", "Usuń", "|",
                           "Ws&taw \"(Nie dotyczy)\"", "|", "W&eryfikacja"}));

    auto *previewBar = main->findChild<QMenuBar *>(QStringLiteral("ActionMainMenuBar1"));
    ASSERT_TRUE(previewBar);
    const QList<QAction *> previewMenus = previewBar->actions();
    ASSERT_EQ(previewMenus.size(), 2);
    EXPECT_EQ(entriesOf(previewMenus[0]->menu()->actions()),
              (QStringList{"Zamknij podgląd", "|", "Zapi&sz wniosek", "|", "&Wydruk próbny", "&Drukuj...", "|", "Za&kończ"}));
    EXPECT_EQ(previewMenus[1]->text(), QStringLiteral("&Widok podglądu"));
    EXPECT_EQ(entriesOf(previewMenus[1]->menu()->actions()),
              (QStringList{"Pi&erwsza strona", "Pop&rzednia strona", "&Następna strona", "Os&tatnia strona", "|",
                           "P&owiększ", "Po&mniejsz", "|", "Do&stosuj do szerokości strony", "Po&każ całą stronę",
                           "Pow&iększenie 100%"}));
    EXPECT_EQ(entriesOf(main->findChild<QToolBar *>(QStringLiteral("ActionToolBar1"))->actions()),
              (QStringList{"Pierwsza strona", "Poprzednia strona", "Następna strona", "Ostatnia strona", "|",
                           "Drukuj...", "Wydruk próbny", "|", "Powiększenie 100%", "Pokaż całą stronę",
                           "Dostosuj do szerokości strony", "|", "Pomniejsz", "Powiększ"}));
    EXPECT_EQ(entriesOf(main->findChild<QToolBar *>(QStringLiteral("ActionToolBar2"))->actions()),
              QStringList{"Zamknij podgląd"});

    // A menu entry with its own caption still runs its action.
    int triggered = 0;
    QObject::connect(main->action(QStringLiteral("PrintWniosek")), &QAction::triggered, [&] { ++triggered; });
    // PrintWniosek starts disabled without a document, so it is enabled here for the entry's
    // trigger to reach it.
    main->action(QStringLiteral("PrintWniosek"))->setEnabled(true);
    // Index 7 counts the separator at 4: New, Open, Save, Save as, |, Preview, Test print, then
    // &Drukuj....
    menus[0]->menu()->actions()[7]->trigger();
    EXPECT_EQ(triggered, 1);
}

TEST_F(MainWindowTest, FormatsArePolishWhateverTheLocale)
{
    SetPolishFormats();
    // Thousands are grouped by spaces, the decimal sign is a comma, and two decimals are shown:
    // 1234567.5 gives 1 234 567,50.
    EXPECT_EQ(FormatCash(1234567.5), QStringLiteral("1 234 567,50 zł"));
    // The reverse parse accepts the same grouping and currency suffix.
    EXPECT_EQ(StrToCash(QStringLiteral("1 234,50 zł")), 1234.5);
    EXPECT_EQ(FormatDate(QDate(2010, 1, 2)), QStringLiteral("2010-01-02"));
}

TEST_F(MainWindowTest, ClosingWithoutDocumentAsksNothing)
{
    main->show();
    // Without a document there is nothing to save, so the window closes with no question.
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

TEST_F(MainWindowTest, ClosingDuringVerificationBeeps)
{
    main->show();
    // Status 1 means verification is running; closing is refused with a beep instead of a message.
    main->setVerificationStatus(1);
    EXPECT_FALSE(main->close());
    EXPECT_EQ(fake.sounds.beeps, 1);
    EXPECT_TRUE(fake.messages.shown.isEmpty());
    EXPECT_TRUE(main->isVisible());
    // Restored to 0 before the fixture's window is destroyed.
    main->setVerificationStatus(0);
}

TEST_F(MainWindowTest, UpdateCounter)
{
    main->BeginUpdate();
    main->BeginUpdate();
    main->EndUpdate();
    EXPECT_EQ(main->updateCount(), 1);
    main->EndUpdate();
    main->EndUpdate(); // unmatched: stays at 0
    EXPECT_EQ(main->updateCount(), 0);
}

TEST_F(MainWindowTest, FindComponentByNameIsCaseSensitive)
{
    // Lookup matches the exact object name, and an empty name finds nothing.
    EXPECT_TRUE(main->FindComponentByName(QStringLiteral("A_ScrollBox")));
    EXPECT_FALSE(main->FindComponentByName(QStringLiteral("a_scrollbox")));
    EXPECT_FALSE(main->FindComponentByName(QString()));
}

TEST_F(MainWindowTest, EditActionsActOnTheFocusedEditorOnly)
{
    main->show();
    auto *host = main->pageScrollBox(TMain::PageDaneWnioskodawcy)->widget();
    // Both editors are placed on the page's scroll content, so they belong to the window when they
    // take the focus.
    auto *line = new QLineEdit(host);
    auto *memo = new QPlainTextEdit(host);
    line->setText(QStringLiteral("abcdef"));
    memo->setPlainText(QStringLiteral("first\nsecond"));
    main->mainNotebook()->setCurrentIndex(TMain::PageDaneWnioskodawcy);
    line->show();
    memo->show();
    // The window must be active for setFocus to give real keyboard focus to the editors.
    QApplication::setActiveWindow(main.get());

    line->setFocus();
    // Selects "bc", so clearing leaves "adef".
    line->setSelection(1, 2);
    main->EditClearExecute();
    EXPECT_EQ(line->text(), QStringLiteral("adef")); // only the selection is gone
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("first\nsecond"));

    memo->setFocus();
    main->EditSelectAllExecute();
    // QTextCursor::selectedText reports a line break as U+2029, the paragraph separator.
    EXPECT_EQ(memo->textCursor().selectedText(), QStringLiteral("first") + QChar(0x2029) + QStringLiteral("second"));
    EXPECT_EQ(line->text(), QStringLiteral("adef"));
}

TEST_F(MainWindowTest, SmoothScrollStopsAtTheEnd)
{
    main->show();
    main->mainNotebook()->setCurrentIndex(TMain::PageDaneWnioskodawcy);
    QScrollArea *box = main->pageScrollBox(TMain::PageDaneWnioskodawcy);
    box->widget()->setMinimumHeight(5000);
    QApplication::processEvents();
    QScrollBar *bar = box->verticalScrollBar();
    bar->setValue(1000);
    // A positive amount moves the view up.
    main->pageNavigation().SmoothScrollBy(box, 120); // upward by 120 in three steps of 40
    EXPECT_EQ(bar->value(), 880);
    main->pageNavigation().SmoothScrollBy(box, -120);
    EXPECT_EQ(bar->value(), 1000);
    bar->setValue(50);
    // 50 - 40 = 10, then 10 - 40 is clamped to 0, and the third step stays at 0.
    main->pageNavigation().SmoothScrollBy(box, 120); // clamped at 0 on the second step
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(MainWindowTest, PrintingGetsTheWindowsProgress)
{
    EXPECT_TRUE(main->printingAvailable()); // a PDF file is always a printer
    main->show();
    {
        // The progress lives only within this block; its form is shown while it exists.
        auto progress = main->printHost().CreateProgress(QStringLiteral("Przygotowywanie stron..."), 3);
        auto *form = main->findChild<TProgressForm *>();
        ASSERT_TRUE(form);
        EXPECT_TRUE(form->isVisible());
        progress->StepIt();
        EXPECT_EQ(form->position(), 1);
        // The window is busy while the progress is shown: New is refused.
        EXPECT_TRUE(main->isBusy());
        // While busy, New beeps once and creates no document.
        main->action(QStringLiteral("NewWniosek"))->trigger();
        EXPECT_FALSE(main->hasDocument());
        EXPECT_EQ(fake.sounds.beeps, 1);
    }
    EXPECT_FALSE(main->findChild<TProgressForm *>()); // freed with its owner
    EXPECT_FALSE(main->isBusy());
}

TEST_F(MainWindowTest, InputIsRefusedWithTheBeepWhileTheWindowIsBusy)
{
    main->show();
    QApplication::setActiveWindow(main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    main->mainNotebook()->setCurrentIndex(TMain::PageDaneWnioskodawcy);
    auto *field = qobject_cast<QLineEdit *>(main->FindComponentByName(QStringLiteral("A1_Ulica")));
    ASSERT_TRUE(field);
    QApplication::processEvents();
    field->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(field->hasFocus());
    {
        // BusyScope marks the window busy for the lifetime of the block.
        const TMain::BusyScope busy(*main);
        QTest::keyClicks(field, QStringLiteral("abc"));
        // A click on the navigator, as the window system delivers it.
        const QPoint onTree = main->navigator()->viewport()->mapTo(main.get(), QPoint(10, 10));
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, Qt::NoModifier, onTree);
        EXPECT_EQ(field->text(), QString());
        EXPECT_TRUE(field->hasFocus());
        // The user hears that the input went nowhere, once for the burst.
        EXPECT_EQ(fake.sounds.beeps, 1);
        // Waiting past a second ends the burst, so the next typed key beeps again.
        QTest::qWait(1100);
        QTest::keyClick(field, Qt::Key_Shift);
        EXPECT_EQ(fake.sounds.beeps, 1) << "a modifier alone types nothing";
        QTest::keyClick(field, Qt::Key_D);
        EXPECT_EQ(fake.sounds.beeps, 2) << "typing on, a second later";
    }
    // Outside the busy scope the same keys reach the field and cause no beep.
    QTest::keyClicks(field, QStringLiteral("abc"));
    EXPECT_EQ(field->text(), QStringLiteral("abc"));
    EXPECT_EQ(fake.sounds.beeps, 2);
}

TEST_F(MainWindowTest, WheelScrollsThePageUnlessAFocusedMemoTakesIt)
{
    main->show();
    QApplication::setActiveWindow(main.get());
    main->mainNotebook()->setCurrentIndex(TMain::PageDaneWnioskodawcy);
    QScrollArea *box = main->pageScrollBox(TMain::PageDaneWnioskodawcy);
    auto *memo = main->findChild<QPlainTextEdit *>(QStringLiteral("A6_Nieodplatna"));
    ASSERT_TRUE(memo);
    memo->setPlainText(QString(QStringLiteral("wiersz\n")).repeated(200));
    // The memo grows to its text over the idle passes that follow, taller
    // than most of the page: the page shows it from its top.
    for (int last = -1, still = 0, round = 0; still < 5 && round < 1000; ++round) {
        QApplication::processEvents();
        still = memo->height() == last ? still + 1 : 0;
        last = memo->height();
    }
    // Scrolls the page so that the memo's top is at the top of the view.
    box->verticalScrollBar()->setValue(memo->mapTo(box->widget(), QPoint(0, 0)).y());
    QApplication::processEvents();
    QWidget *viewport = memo->viewport();
    // Captures viewport by reference, so reassigning it later aims the wheel at another control.
    auto wheel = [&] {
        const QPoint local = viewport->rect().center();
        // A vertical angle delta of -120 is one notch down.
        QWheelEvent event(local, viewport->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };

    const int pageBefore = box->verticalScrollBar()->value();
    wheel(); // an unfocused memo: the page moves down by 120
    EXPECT_EQ(box->verticalScrollBar()->value(), pageBefore + 120);

    memo->setFocus();
    const int pageNow = box->verticalScrollBar()->value();
    wheel(); // a focused memo scrolls itself
    EXPECT_EQ(box->verticalScrollBar()->value(), pageNow);
    EXPECT_GT(memo->verticalScrollBar()->value(), 0);

    // Over a grid that has no focus the page moves too.
    memo->clearFocus();
    // The grid is found by object name as any scroll area.
    auto *grid = main->findChild<QAbstractScrollArea *>(QStringLiteral("A2_Reprezentanci"));
    ASSERT_TRUE(grid);
    box->verticalScrollBar()->setValue(0);
    box->ensureWidgetVisible(grid);
    QApplication::processEvents();
    viewport = grid->viewport();
    const int beforeGrid = box->verticalScrollBar()->value();
    wheel();
    EXPECT_EQ(box->verticalScrollBar()->value(), beforeGrid + 120);
}

TEST_F(MainWindowTest, HintsGoToTheStatusBar)
{
    // A status-tip event is sent straight to the window, as a hovered action would send it.
    QStatusTipEvent tip(main->action(QStringLiteral("OpenWniosek"))->statusTip());
    QApplication::sendEvent(main.get(), &tip);
    EXPECT_EQ(main->statusPanelText(1), QStringLiteral("Otwiera istniejący plik wniosku RVX"));
    EXPECT_EQ(main->statusPanelText(0), QStringLiteral("Wersja Formulant: 1.0.000.001"));
    // The mouse left the action: its hint goes.
    QStatusTipEvent gone{QString()};
    QApplication::sendEvent(main.get(), &gone);
    EXPECT_EQ(main->statusPanelText(1), QString());
}

int main(int argc, char **argv)
{
    // RunWidgetTests starts the widget test run with the command-line arguments.
    return RunWidgetTests(argc, argv);
}

namespace {

// Runs the event loop as the program does, for the given time.
void idleFor(int ms)
{
    // A nested event loop quit by a single-shot timer, so timers and idle passes run as they would
    // in the program.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double processCpuSeconds()
{
    timespec t{};
    // CLOCK_PROCESS_CPUTIME_ID measures the processor time used by every thread of the process.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

// Once the window has settled, the event loop sleeps: no pass runs, and the
// process uses next to no processor time over a span long enough to show a
// timer or a pass that keeps itself going. The time a process sleeps costs it
// no processor time, so the margin holds on a loaded machine too.
TEST_F(MainWindowTest, AnIdleWindowSleeps)
{
    main->show();
    main->NewWniosekExecute();
    QApplication::setActiveWindow(main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    // SettleWindow lets the window finish its start-up work, so the counted span starts from rest.
    SettleWindow(*main);
    const int passes = main->idleUpdate().passes();
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = processCpuSeconds();
    idleFor(2000);
    const double cpu = processCpuSeconds() - cpuStart;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // Only the pass after the timer that ended the wait may have run.
    EXPECT_LE(main->idleUpdate().passes(), passes + 1);
    // 5% of the wall time: over 2 s, at most 0.1 s of processor time.
    EXPECT_LT(cpu, 0.05 * wall) << cpu << " s of processor time in " << wall << " s";
}

// A field's cursor blinks for as long as the field has the focus; a blink
// changes nothing the idle pass derives, so it brings no pass (which would
// read every task's name and measure the task list again at every blink).
TEST_F(MainWindowTest, ABlinkingCursorBringsNoPass)
{
    main->show();
    main->NewWniosekExecute();
    // A task is added, so a pass would have a task list to re-read.
    main->document()->AddJob();
    QApplication::setActiveWindow(main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    SettleWindow(*main);
    QLineEdit *field = nullptr;
    // The first visible, enabled and editable line edit on the current page.
    for (QLineEdit *candidate : main->mainNotebook()->currentWidget()->findChildren<QLineEdit *>())
        if (!field && candidate->isVisible() && candidate->isEnabled() && !candidate->isReadOnly())
            field = candidate;
    ASSERT_TRUE(field);
    const int flashTime = QApplication::cursorFlashTime();
    // A flash time of 100 ms gives several blinks in 600 ms; the original value is restored
    // afterwards.
    QApplication::setCursorFlashTime(100);
    field->setFocus(Qt::MouseFocusReason);
    SettleWindow(*main);
    ASSERT_TRUE(field->hasFocus());

    // The blinks are the timers of the field's own parts.
    struct BlinkCounter : QObject
    {
        QWidget *field = nullptr;
        int blinks = 0;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // Counts timer events on the field's direct children and lets every event through
            // unchanged.
            if (event->type() == QEvent::Timer && watched->parent() == field)
                ++blinks;
            return false;
        }
    } counter;
    counter.field = field;
    qApp->installEventFilter(&counter);
    const int passes = main->idleUpdate().passes();
    idleFor(600);
    qApp->removeEventFilter(&counter);
    QApplication::setCursorFlashTime(flashTime);
    // At least 4 blinks show that the cursor really blinked during the wait.
    EXPECT_GE(counter.blinks, 4);
    // Only the pass after the timer that ended the wait may have run.
    EXPECT_LE(main->idleUpdate().passes(), passes + 1);
}

TEST_F(MainWindowTest, SomethingHappeningBringsOnePass)
{
    main->show();
    QApplication::setActiveWindow(main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    SettleWindow(*main);
    const int passes = main->idleUpdate().passes();
    // Two key presses on the navigator queue events that should bring just one pass.
    QTest::keyClick(main->navigator(), Qt::Key_Down);
    QTest::keyClick(main->navigator(), Qt::Key_Up);
    EXPECT_EQ(main->idleUpdate().passes(), passes); // not yet: the queue is not empty
    QCoreApplication::processEvents();
    EXPECT_EQ(main->idleUpdate().passes(), passes + 1); // coalesced into one
    // A change bracketed by BeginUpdate and EndUpdate gets its pass at the end.
    main->BeginUpdate();
    // Inside BeginUpdate and EndUpdate, a direct call to the idle pass does not count as a pass.
    main->ApplicationEventsIdle();
    EXPECT_EQ(main->idleUpdate().passes(), passes + 1);
    main->EndUpdate();
    QCoreApplication::processEvents();
    EXPECT_EQ(main->idleUpdate().passes(), passes + 2);
}

TEST_F(MainWindowTest, ActionsShowTheirUsualPicturesAndDisabledState)
{
    const std::pair<const char *, const char *> pictures[] = {
        {"NewWniosek", "document-new"},     {"OpenWniosek", "document-open"},
        {"SaveWniosek", "document-save"},   {"SaveWnisekAs", "document-save-as"},
        {"PrintWniosek", "document-print"}, {"TestPrint", "document-print"},
        {"PrintPreview", "document-print-preview"}, {"EditCut", "edit-cut"},
        {"EditCopy", "edit-copy"},          {"EditPaste", "edit-paste"},
        {"EditClear", "edit-delete"},       {"EditSelectAll", "edit-select-all"},
        {"ExitApplication", "application-exit"},
    };
    for (const auto &[name, picture] : pictures) {
        const QIcon icon = main->action(QString::fromLatin1(name))->icon();
        EXPECT_EQ(icon.name(), QString::fromLatin1(picture)) << name;
        const QImage normal = icon.pixmap(24, QIcon::Normal).toImage();
        // Each icon must give a real 24-pixel image.
        EXPECT_FALSE(normal.isNull()) << name;
        // The disabled pixmap must differ from the normal one.
        EXPECT_NE(icon.pixmap(24, QIcon::Disabled).toImage(), normal) << name << ": disabled looks enabled";
    }
}

TEST_F(MainWindowTest, MenuEntriesShowTheShortcutsOfTheirActions)
{
    const auto menus = main->findChild<QMenuBar *>(QStringLiteral("ActionMainMenuBar"))->actions();
    QHash<QString, QKeySequence> shown;
    for (QAction *menu : menus)
        for (QAction *entry : menu->menu()->actions())
            shown.insert(entry->text(), entry->shortcut());
    const std::pair<const char *, const char *> expected[] = {
        {"&Drukuj...", "Ctrl+P"}, {"Wk&lej", "Ctrl+V"}, {"&Usuń", "Ctrl+Del"}, {"&Zaznacz wszystko", "Ctrl+A"},
        {"W&staw \"(Nie dotyczy)\"", "Ctrl+N"}, {"&Otwórz wniosek", "Ctrl+O"}, {"&Wytnij", "Ctrl+X"},
    };
    for (const auto &[caption, keys] : expected)
        EXPECT_EQ(shown.value(QString::fromUtf8(caption)), QKeySequence(QString::fromLatin1(keys))) << caption;

    // The key reaches its action once, whatever page is shown.
    main->show();
    QApplication::setActiveWindow(main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    main->mainNotebook()->setCurrentIndex(TMain::PageDaneWnioskodawcy);
    auto *field = qobject_cast<QLineEdit *>(main->FindComponentByName(QStringLiteral("A1_Ulica")));
    ASSERT_TRUE(field);
    field->setFocus();
    int triggered = 0;
    QObject::connect(main->action(QStringLiteral("EditNieDotyczy")), &QAction::triggered, [&] { ++triggered; });
    QCoreApplication::processEvents(); // the idle pass enables the action for a text field
    // Ctrl+N must fire EditNieDotyczy exactly once and put the text into the focused field.
    QTest::keyClick(field, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(field->text(), QStringLiteral("(Nie dotyczy)"));
}

TEST_F(MainWindowTest, TheEditMenuOpenedFromTheKeyboardActsOnTheFieldThatHadTheFocus)
{
    main->show();
    QApplication::setActiveWindow(main.get());
    main->NewWniosekExecute();
    main->mainNotebook()->setCurrentIndex(TMain::PageDaneWnioskodawcy);
    auto *field = main->findChild<QLineEdit *>(QStringLiteral("A1_KodPocztowy"));
    auto *other = main->findChild<QLineEdit *>(QStringLiteral("A1_Miejscowosc"));
    ASSERT_TRUE(field && other);
    field->setText(QStringLiteral("12-3456")); // no postal code
    field->setFocus();
    field->setSelection(0, 3);
    // The fake clipboard reports text, so Paste is enabled.
    fake.clipboard.text = true;
    main->ApplicationEventsIdle();

    auto *bar = main->findChild<QMenuBar *>(QStringLiteral("ActionMainMenuBar"));
    ASSERT_TRUE(bar);
    QMenu *edit = bar->actions()[1]->menu();
    // Alt+E opens the &Edycja menu from the keyboard.
    QTest::keyClick(main.get(), Qt::Key_E, Qt::AltModifier);
    QCoreApplication::processEvents();
    ASSERT_TRUE(edit->isVisible());
    // The menu bar holds the keyboard now; the field keeps its selection and
    // has not been left.
    EXPECT_EQ(QApplication::focusWidget(), bar);
    EXPECT_EQ(field->selectedText(), QStringLiteral("12-"));
    // No note yet: the field with the invalid code has not been left.
    EXPECT_TRUE(main->notifications().notes().isEmpty());
    main->ApplicationEventsIdle();
    for (const char *name : {"EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll", "EditNieDotyczy"})
        EXPECT_TRUE(main->action(QString::fromLatin1(name))->isEnabled()) << name;

    // The entry chosen from that menu acts on the field, which has the focus
    // again.
    QTest::keyClick(edit, Qt::Key_U); // "&Usuń"
    QCoreApplication::processEvents();
    EXPECT_FALSE(edit->isVisible());
    // Deleting the selected "12-" leaves "3456".
    EXPECT_EQ(field->text(), QStringLiteral("3456"));
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_TRUE(main->notifications().notes().isEmpty());

    // From the menu bar to another field: only now is the field left.
    QTest::keyClick(main.get(), Qt::Key_E, Qt::AltModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), bar);
    other->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    // Leaving the field for another control now produces exactly one note.
    EXPECT_EQ(main->notifications().notes().size(), 1);
}

TEST_F(MainWindowTest, TheHintOfTheControlUnderTheMouseGoesToTheStatusBar)
{
    main->resize(1000, 800);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    main->NewWniosekExecute();
    auto *tasks = main->findChild<QWidget *>(QStringLiteral("Zadania"));
    auto *postal = main->findChild<QWidget *>(QStringLiteral("A1_KodPocztowy"));
    ASSERT_TRUE(tasks && postal);
    const QString tasksHint = QStringLiteral("Kliknij podwójnie aby przejść do wybranego Zadania.");
    // Each case names a page, a control to hover, and the text the status panel should then show.
    const struct
    {
        const char *what;
        int page;
        QWidget *under;
        QString panel;
    } cases[] = {
        // A cell of the task list: the hint of the list itself.
        {"the task list", TMain::PageZadania, tasks, tasksHint},
        {"a control without a hint", TMain::PageZadania, main->navigator(), QString()},
        {"a field", TMain::PageDaneWnioskodawcy, postal, QStringLiteral("Kod pocztowy w formacie XX-XXX")},
    };
    for (const auto &c : cases) {
        main->mainNotebook()->setCurrentIndex(c.page);
        QCoreApplication::processEvents();
        QWidget *target = c.under;
        // A scroll area's mouse events go to its viewport, so the move is sent there.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(c.under))
            target = area->viewport();
        QTest::mouseMove(target, QPoint(5, 5));
        main->ApplicationEventsIdle();
        EXPECT_EQ(main->statusPanelText(1), c.panel) << c.what;
    }
    // Leaving a hint for no hint empties the panel; what else the panel
    // tells then stays while the mouse moves on over controls without one.
    QTest::mouseMove(main->navigator()->viewport(), QPoint(10, 10));
    main->ApplicationEventsIdle();
    EXPECT_EQ(main->statusPanelText(1), QString());
    // Text set directly on the panel, as a message rather than a hint.
    main->setStatusPanelText(1, QStringLiteral("Weryfikacja zakończona sukcesem."));
    QTest::mouseMove(main->navigator()->viewport(), QPoint(20, 40));
    main->ApplicationEventsIdle();
    // Moving over a control without a hint leaves that text in place.
    EXPECT_EQ(main->statusPanelText(1), QStringLiteral("Weryfikacja zakończona sukcesem."));
}
