// A click and the keys typed right after it, sent in one burst while the
// program is busy, end up where the user meant them: each key in the field
// that had the focus when it was typed, as the clicks moved the focus, also
// when a window manager keeps the clicks back (as it does on a busy machine,
// to focus the window first) and the keys run ahead of them.
#include "tests/support/FakeDesktop.h"
#include "tests/support/RealDisplay.h"
#include "ui/notify/Notifications.h"
#include "ui/window/MainForm.h"
#include "ui/window/Pages.h"

#include "ui_Page_DaneWnioskodawcy.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <poll.h>

namespace {

// What a window manager that focuses a window on a click does with the
// button: a synchronous grab, so that the server holds every press (and the
// pointer events after it) until the manager lets it go on to the window.
// The keyboard is not held.
class SlowWindowManager
{
public:
    explicit SlowWindowManager(xcb_window_t window)
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        xcb_generic_error_t *error = xcb_request_check(
            m_connection,
            xcb_grab_button_checked(m_connection, 0, window, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_SYNC,
                                    XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, 1, XCB_MOD_MASK_ANY));
        m_grabbed = !error;
        std::free(error);
    }
    ~SlowWindowManager() { xcb_disconnect(m_connection); }
    bool grabbed() const { return m_grabbed; }

    // The next press the server holds goes on to the window.
    bool letThePressGo()
    {
        const int fd = xcb_get_file_descriptor(m_connection);
        for (;;) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                const bool press = (event->response_type & 0x7f) == XCB_BUTTON_PRESS;
                const xcb_timestamp_t time = reinterpret_cast<xcb_button_press_event_t *>(event)->time;
                std::free(event);
                if (press) {
                    xcb_allow_events(m_connection, XCB_ALLOW_REPLAY_POINTER, time);
                    // Gone on once the server has answered what came after.
                    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
                    return true;
                }
            }
            pollfd waiting{fd, POLLIN, 0};
            if (poll(&waiting, 1, 5000) <= 0)
                return false;
        }
    }

private:
    xcb_connection_t *m_connection = nullptr;
    bool m_grabbed = false;
};

class TypingOrderTest : public RealDisplayTest
{
protected:
    // A new application on the applicant's page, NIP in the middle of the
    // view, the focus in the applicant's name.
    void open()
    {
        main = std::make_unique<TMain>(fake.desktop);
        main->resize(1366, 740);
        main->move(0, 0);
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        ASSERT_TRUE(display().waitPlaced(*main));
        main->NewWniosekExecute();
        ASSERT_TRUE(main->hasDocument());
        main->mainNotebook()->setCurrentIndex(TMain::PageDaneWnioskodawcy);
        SettleWindow(*main);
        QScrollArea *box = main->pageScrollBox(TMain::PageDaneWnioskodawcy);
        box->verticalScrollBar()->setValue(page().A5_NIP->mapTo(box->widget(), QPoint(0, 0)).y()
                                           - box->viewport()->height() / 2);
        page().A1_PelnaNazwa->setText(QStringLiteral("Fundacja"));
        page().A1_PelnaNazwa->setFocus();
        SettleWindow(*main);
    }

    Ui::Page_DaneWnioskodawcy &page() const { return *main->pages().pageA; }
    // The parts of a burst a few milliseconds apart, as a quick user's are:
    // the server's clock tells them apart.
    static void pause() { QThread::msleep(5); }

    FakeDesktop fake;
    std::unique_ptr<TMain> main;
};

} // namespace

TEST_F(TypingOrderTest, KeysTypedRightAfterAClickGoIntoTheFieldClicked)
{
    enum class Manager { None, HoldsTheClick, LetsItGoWhileTheProgramIsBusy };
    struct Case
    {
        const char *what;
        Manager manager;
    };
    for (const Case &c : {Case{"the click reaches the program at once", Manager::None},
                          Case{"a window manager holds the click back", Manager::HoldsTheClick},
                          Case{"a window manager lets the click go while the program is busy",
                               Manager::LetsItGoWhileTheProgramIsBusy}}) {
        SCOPED_TRACE(c.what);
        open();
        if (HasFatalFailure())
            return;
        // A wrong REGON is being typed.
        display().click(centre(page().A5_REGON));
        display().type(QStringLiteral("123"));
        ASSERT_TRUE(display().waitHandled());
        std::unique_ptr<SlowWindowManager> manager;
        if (c.manager != Manager::None) {
            manager = std::make_unique<SlowWindowManager>(xcb_window_t(main->winId()));
            ASSERT_TRUE(manager->grabbed());
        }

        display().click(centre(page().A5_NIP));
        pause();
        display().type(QStringLiteral("7251001236"));
        // The burst arrives while the program is busy: a note slides in (and
        // leaving the wrong REGON slides in another).
        main->notifications().notify(Severity::Warning, QStringLiteral("Uwaga"), QStringLiteral("Zajęty"), nullptr);
        if (c.manager == Manager::HoldsTheClick) {
            // The keys run ahead of the click, then the click goes on.
            ASSERT_TRUE(display().waitHandled());
            ASSERT_TRUE(manager->letThePressGo());
        } else if (c.manager == Manager::LetsItGoWhileTheProgramIsBusy) {
            // The keys run ahead of the click, and the click (pressed and
            // released) follows them before the program gets to any of them.
            ASSERT_TRUE(manager->letThePressGo());
        }
        ASSERT_TRUE(display().waitHandled());
        (void)QTest::qWaitFor([&] { return page().A5_NIP->text().size() >= 10; }, 3000);
        EXPECT_EQ(page().A1_PelnaNazwa->text(), QStringLiteral("Fundacja"));
        EXPECT_EQ(page().A5_REGON->text(), QStringLiteral("123"));
        EXPECT_EQ(page().A5_NIP->text(), QStringLiteral("7251001236"));
        EXPECT_EQ(main->focusWidget(), page().A5_NIP);
        manager.reset();
        main.reset();
    }
}

TEST_F(TypingOrderTest, ClicksAndKeysInOneBurstWhileNotesSlideInLandWhereTheUserAimed)
{
    open();
    if (HasFatalFailure())
        return;
    const QPoint regon = centre(page().A5_REGON);
    const QPoint nip = centre(page().A5_NIP);
    const QPoint containsRecord = centre(page().A5_ZawieraZapis_Tak);
    // A wrong REGON, then NIP, then the choice below them, aimed at where
    // the user sees them.
    display().click(regon);
    pause();
    display().type(QStringLiteral("123"));
    pause();
    display().click(nip);
    pause();
    display().type(QStringLiteral("7251001236"));
    pause();
    display().click(containsRecord);
    // The program is busy as the burst arrives: a note slides in (and
    // leaving the wrong REGON slides in another).
    main->notifications().notify(Severity::Warning, QStringLiteral("Uwaga"), QStringLiteral("Zajęty"), nullptr);
    ASSERT_TRUE(display().waitHandled());
    (void)QTest::qWaitFor([&] { return page().A5_ZawieraZapis_Tak->isChecked(); }, 3000);
    EXPECT_EQ(page().A1_PelnaNazwa->text(), QStringLiteral("Fundacja"));
    EXPECT_EQ(page().A5_REGON->text(), QStringLiteral("123"));
    EXPECT_EQ(page().A5_NIP->text(), QStringLiteral("7251001236"));
    EXPECT_TRUE(page().A5_ZawieraZapis_Tak->isChecked());
    EXPECT_GE(main->notifications().notes().size(), 2);
}

// The same burst with the desktop's own window manager, slow as on a busy
// machine: it holds the click on NIP back while the keys run ahead, and
// lets it go once the program has taken the keys, or before the program,
// busy, has got to any of them.
TEST_F(TypingOrderTest, KeysRunningAheadOfAClickTheWindowManagerHeldGoIntoTheFieldClicked)
{
    enum class Program { TakesTheKeysFirst, BusyUntilTheClickFollowed };
    struct Case
    {
        const char *what;
        Program program;
    };
    DesktopWindowManager manager;
    if (!manager.running())
        CANNOT_RUN(manager.failure().toStdString());
    for (const Case &c : {Case{"the program takes the keys while the click is held", Program::TakesTheKeysFirst},
                          Case{"the program is busy until the click has followed the keys",
                               Program::BusyUntilTheClickFollowed}}) {
        SCOPED_TRACE(c.what);
        open();
        if (HasFatalFailure())
            return;
        display().click(centre(page().A5_REGON));
        display().type(QStringLiteral("123"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return page().A5_REGON->text() == QLatin1String("123"); }, 20000));

        manager.stop();
        display().click(centre(page().A5_NIP));
        pause();
        display().type(QStringLiteral("7251001236"));
        if (c.program == Program::TakesTheKeysFirst) {
            ASSERT_TRUE(display().waitHandled());
            manager.goOn();
        } else {
            manager.goOn();
            // The manager has let the press go on, and the release followed.
            ASSERT_TRUE(QTest::qWaitFor([] { return display().buttonsDown() == Qt::NoButton; }, 20000));
        }
        ASSERT_TRUE(display().waitHandled());
        // Well before the three seconds that keys wait at most for a click
        // that does not come.
        EXPECT_TRUE(QTest::qWaitFor([&] { return page().A5_NIP->text().size() >= 10; }, 1500));
        EXPECT_EQ(page().A5_REGON->text(), QStringLiteral("123"));
        EXPECT_EQ(page().A5_NIP->text(), QStringLiteral("7251001236"));
        EXPECT_EQ(QApplication::focusWidget(), page().A5_NIP);
        main.reset();
    }
}

// Two clicks in a row that a window manager holds, keys typed after each:
// the server tells the program of each press from the mouse at once (only
// the pointer it moves waits for the manager), and the keys still go each
// into its field as soon as the clicks have come.
TEST_F(TypingOrderTest, KeysTypedAfterTwoHeldClicksGoIntoTheirFieldsOnceTheClicksCome)
{
    open();
    if (HasFatalFailure())
        return;
    SlowWindowManager manager(xcb_window_t(main->winId()));
    ASSERT_TRUE(manager.grabbed());
    display().click(centre(page().A5_REGON));
    pause();
    display().type(QStringLiteral("123"));
    ASSERT_TRUE(display().waitHandled());
    display().click(centre(page().A5_NIP));
    pause();
    display().type(QStringLiteral("7251001236"));
    ASSERT_TRUE(display().waitHandled());
    ASSERT_TRUE(manager.letThePressGo());
    ASSERT_TRUE(manager.letThePressGo());
    ASSERT_TRUE(display().waitHandled());
    // Well before the three seconds that keys wait at most for a click
    // that does not come.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page().A5_NIP->text().size() >= 10; }, 1500));
    EXPECT_EQ(page().A5_REGON->text(), QStringLiteral("123"));
    EXPECT_EQ(page().A5_NIP->text(), QStringLiteral("7251001236"));
}

// A click on the window while a dialog blocks it, held by the window
// manager, and keys typed into the dialog right after it: the program drops
// the click, and the keys go on into the dialog as soon as it has come, not
// when the wait for it runs out.
TEST_F(TypingOrderTest, KeysTypedIntoADialogAfterAClickOnTheWindowItBlocksGoOnAtOnce)
{
    DesktopWindowManager manager;
    if (!manager.running())
        CANNOT_RUN(manager.failure().toStdString());
    open();
    if (HasFatalFailure())
        return;
    // Shown without waiting for it to close, away from the field clicked.
    QDialog dialog(main.get());
    auto *field = new QLineEdit(&dialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setGeometry(20, 500, 200, 40);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    field->setFocus();

    // The manager has given the dialog the keys.
    ASSERT_TRUE(QTest::qWaitFor([&] { return display().inputFocus() == quint32(dialog.winId()); }, 20000));
    manager.stop();
    display().click(centre(page().A5_REGON));
    pause();
    display().type(QStringLiteral("abc"));
    ASSERT_TRUE(display().waitHandled());
    manager.goOn();
    ASSERT_TRUE(QTest::qWaitFor([] { return display().buttonsDown() == Qt::NoButton; }, 20000));
    ASSERT_TRUE(display().waitHandled());
    // Well before the three seconds that keys wait at most for a click
    // that does not come.
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->text() == QLatin1String("abc"); }, 1500));
    EXPECT_EQ(page().A5_REGON->text(), QString());
}
