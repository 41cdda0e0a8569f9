/*
 * Tests the main window's notification strip and its balloon hints against a fake desktop that
 * counts the sounds played. Each test gets a freshly shown window on the applicant data page, with
 * a line edit placed inside that page's scroll box to serve as a target control. Notes come from
 * the strip's notify, which returns the note widget, and the strip hides once its notes are
 * deleted. Balloons are shown at a control or at a screen point, then checked for their anchor,
 * for tracking on a timer tick, for staying on screen and, without translucency, for their window
 * mask.
 */
#include "tests/support/FakeDesktop.h"
#include "ui/window/MainForm.h"
#include "ui/notify/Balloon.h"
#include "ui/notify/Notifications.h"
#include "ui/tasks/TaskList.h"
#include "ui/notify/Notifications.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class NotificationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The window is shown before the field is added, and pending events are processed
        // afterwards, so geometry and global mapping are real when the tests read them.
        main->show();
        main->mainNotebook()->setCurrentIndex(TMain::PageDaneWnioskodawcy);
        box = main->pageScrollBox(TMain::PageDaneWnioskodawcy);
        // The field is a child of the scroll box's inner widget, so scrolling the page moves it,
        // which BalloonFollowsItsAnchor relies on.
        field = new QLineEdit(box->widget());
        field->setObjectName(QStringLiteral("TestField"));
        field->setGeometry(20, 40, 200, 24);
        field->show();
        QApplication::processEvents();
    }
    FakeDesktop fake;
    // Members are built in declaration order, so the fake exists before the window that takes its
    // desktop, and it outlives the window on destruction.
    std::unique_ptr<TMain> main = std::make_unique<TMain>(fake.desktop);
    QScrollArea *box = nullptr;
    QLineEdit *field = nullptr;
};

QList<TNotification *> notes(TMain &main)
{
    return main.notifications().notes();
}

} // namespace

TEST_F(NotificationTest, NewestOnTopAndTheStripGrows)
{
    auto *first = main->notifications().notify(Severity::Error, QStringLiteral("Błąd weryfikacji!"),
                                    QStringLiteral("Pierwszy"), field);
    EXPECT_TRUE(main->notifications().isVisible());
    const int oneHeight = main->notifications().height();
    EXPECT_GE(oneHeight, 40);
    EXPECT_EQ(fake.sounds.beeps, 1); // an error beeps

    auto *second = main->notifications().notify(Severity::Information, QString(), QStringLiteral("Drugi"), nullptr);
    // The information note adds one notification sound, on top of the error's single beep.
    EXPECT_EQ(fake.sounds.notifications, 1);
    // A second note must make the strip at least 20 pixels taller than one note did.
    EXPECT_GE(main->notifications().height(), oneHeight + 20);
    ASSERT_EQ(notes(*main).size(), 2);
    EXPECT_LT(second->y(), first->y()); // the newer one stands above
    EXPECT_EQ(first->title(), QStringLiteral("Błąd weryfikacji!"));
    EXPECT_TRUE(second->title().isEmpty());
    // Only the note given a control gets a link child; the second note was given a null control.
    EXPECT_TRUE(first->findChild<QWidget *>(QStringLiteral("NotificationLink")));
    EXPECT_FALSE(second->findChild<QWidget *>(QStringLiteral("NotificationLink")));

    delete second;
    delete first;
    EXPECT_FALSE(main->notifications().isVisible());
}

TEST_F(NotificationTest, ClickWithoutDocumentOnlyCloses)
{
    auto *note = main->notifications().notify(Severity::Warning, QStringLiteral("Uwaga"), QStringLiteral("x"), field);
    // Switching away from the field's page first lets the test see whether the click navigated
    // anywhere.
    main->mainNotebook()->setCurrentIndex(TMain::PageWstep);
    QTest::mouseClick(note, Qt::LeftButton);
    // Pending deferred deletions are flushed, so a note closed by the click is destroyed before
    // the list is read.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(notes(*main).isEmpty());
    EXPECT_EQ(main->mainNotebook()->currentIndex(), TMain::PageWstep); // no document: nowhere to go
}

TEST_F(NotificationTest, BalloonAtAControlAndHiddenByAClick)
{
    main->ShowBalloonHint(field, QStringLiteral("Wskazówka"), QStringLiteral("prawidłowy format"), Severity::Information, false);
    ASSERT_TRUE(main->balloonHint().isShown());
    EXPECT_EQ(main->balloonHint().balloon()->title(), QStringLiteral("Wskazówka"));
    EXPECT_EQ(main->balloonHint().control(), field);
    const QPoint anchor = main->balloonHint().GetBalloonHintAnchor(field);
    const QPoint fieldBottom = field->mapToGlobal(QPoint(field->width() / 2, field->height()));
    // The anchor is the control's bottom centre raised 5 pixels; for the 200×24 field that is
    // local point (100, 19), mapped to global.
    EXPECT_EQ(anchor, fieldBottom - QPoint(0, 5));
    EXPECT_EQ(fake.sounds.notifications, 1);

    // A click on the anchored control hides its balloon.
    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_FALSE(main->balloonHint().isShown());
    QTest::mouseRelease(field, Qt::LeftButton); // releasing shows nothing again
    EXPECT_FALSE(main->balloonHint().isShown());
}

TEST_F(NotificationTest, BalloonOutsideTheWindowIsNotShown)
{
    // A point 50 pixels above and left of the window's origin lies outside it, so nothing is
    // shown.
    main->balloonHint().ShowBalloonHintAt(main->mapToGlobal(QPoint(-50, -50)), QStringLiteral("t"), QStringLiteral("x"), Severity::Information);
    EXPECT_FALSE(main->balloonHint().isShown());
}

TEST_F(NotificationTest, BalloonFollowsItsAnchor)
{
    // A 3000-pixel page makes the vertical scroll bar live, so the field can be moved.
    box->widget()->setMinimumHeight(3000);
    QApplication::processEvents();
    main->ShowBalloonHint(field, QStringLiteral("t"), QStringLiteral("x"), Severity::Information, false);
    ASSERT_TRUE(main->balloonHint().isShown());
    // A tick while the anchor is still keeps the balloon.
    main->balloonHint().BalloonHintTimerTimer();
    EXPECT_TRUE(main->balloonHint().isShown());
    box->verticalScrollBar()->setValue(10); // the field moves by 10 pixels
    QApplication::processEvents();
    // After the anchor has moved, the next tick hides the balloon.
    main->balloonHint().BalloonHintTimerTimer();
    EXPECT_FALSE(main->balloonHint().isShown());
}

TEST_F(NotificationTest, TheStripShowsTheNewestNoteWholeWithALineBetweenNotes)
{
    // At the minimum width the long message below must wrap.
    main->resize(main->minimumSize());
    QApplication::processEvents();
    NotificationStrip &strip = main->notifications();
    // A message that wraps at the window's minimum width.
    const QString twoLines = QStringLiteral(
        "To nie jest prawidłowy REGON!\r\nPrawidłowy REGON zawiera 9 lub 14 cyfr, opcjonalnie rozdzielonych "
        "spacjami lub znakami \"-\". Ostatnia cyfra jest sumą kontrolną, a pozostałe cyfry są ważone kolejnymi "
        "wagami.");
    TNotification *first = strip.notify(Severity::Error, QStringLiteral("Błąd weryfikacji!"), twoLines, field);
    QApplication::processEvents();
    QScrollArea *box = strip.scrollBox();
    // A maximum of zero means the strip is tall enough to show the newest note without scrolling.
    EXPECT_EQ(box->verticalScrollBar()->maximum(), 0) << "the note is cut";
    auto *link = first->findChild<QWidget *>(QStringLiteral("NotificationLink"));
    ASSERT_TRUE(link);
    // The link's rectangle is mapped into viewport coordinates to check that it lies fully in
    // view.
    const QRect inView(link->mapTo(box->viewport(), QPoint(0, 0)), link->size());
    EXPECT_TRUE(box->viewport()->rect().contains(inView)) << "the link is hidden";

    TNotification *second = strip.notify(Severity::Warning, QString(), QStringLiteral("Drugi"), nullptr);
    QApplication::processEvents();
    // Between the two notes the strip's black shows.
    const QImage picture = box->widget()->grab().toImage();
    // This is the first pixel row under the newer note; it must not lie below the older note's
    // top, or there is no gap to sample.
    const int between = second->geometry().bottom() + 1;
    ASSERT_LT(between, first->geometry().top() + 1);
    EXPECT_EQ(picture.pixelColor(second->width() / 2, between), QColor(Qt::black));
}

TEST_F(NotificationTest, TheBalloonStaysWhollyOnTheScreenOfItsAnchor)
{
    // Available geometry leaves out areas the desktop reserves, such as panels.
    const QRect screen = main->screen()->availableGeometry();
    const QString text = QStringLiteral("Suma w tym polu nie może być wyższa niż suma w polu \"B.1. Wysokość środków "
                                        "finansowych:\".");
    struct Case
    {
        const char *where;
        QPoint anchor;
    };
    // Anchors 2 or 3 pixels from an edge or a corner force the balloon to shift or flip to stay on
    // screen.
    const Case cases[] = {
        {"middle", screen.center()},
        {"right edge", QPoint(screen.right() - 3, screen.center().y())},
        {"bottom edge", QPoint(screen.center().x(), screen.bottom() - 3)},
        {"bottom right corner", screen.bottomRight() - QPoint(3, 3)},
        {"left edge", QPoint(screen.left() + 2, screen.top() + 20)},
    };
    // A single balloon is reused for every case, built directly rather than through the window's
    // hint.
    Balloon balloon(main.get());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        balloon.showAt(c.anchor, QStringLiteral("Wskazówka"), text, Severity::Information);
        EXPECT_TRUE(screen.contains(balloon.geometry())) << "the balloon leaves the screen";
        // Its pointer still points at the anchor: exactly, or as near as the
        // rounded corner lets it where the anchor hugs the screen's edge.
        const QPoint tip = balloon.mapToGlobal(balloon.tip());
        EXPECT_EQ(tip.y(), c.anchor.y());
        EXPECT_LE(std::abs(tip.x() - c.anchor.x()), 8);
        // A 2×2 square centred on the tip must touch the outline, so the pointer is drawn where
        // the tip is reported.
        EXPECT_TRUE(balloon.outline().intersects(QRectF(QPointF(balloon.tip()) - QPointF(1, 1), QSizeF(2, 2))));
    }
    balloon.showAt(screen.center(), QStringLiteral("t"), text, Severity::Information);
    EXPECT_EQ(balloon.mapToGlobal(balloon.tip()), screen.center()) << "room everywhere: the pointer sits on the anchor";
}

TEST_F(NotificationTest, TheBalloonOfAFieldAtTheRightEdgeOfAMaximisedWindowStaysOnTheScreen)
{
    main->showMaximized();
    QApplication::processEvents();
    // The field ends 10 pixels from the content's right edge, so a balloon centred under it would
    // overflow to the right.
    field->setGeometry(box->widget()->width() - 60, 40, 50, 24);
    QApplication::processEvents();
    main->ShowBalloonHint(field, QStringLiteral("Wskazówka"), QStringLiteral("prawidłowy format Daty to \"RRRR-MM-DD\""),
                          Severity::Information, false);
    ASSERT_TRUE(main->balloonHint().isShown());
    EXPECT_TRUE(main->screen()->availableGeometry().contains(main->balloonHint().balloon()->geometry()));
}

TEST_F(NotificationTest, WithoutACompositorTheBalloonIsCutToItsOutline)
{
    // The off-screen platform composes nothing, as an X11 desktop without a
    // compositing manager.
    ASSERT_FALSE(TranslucentWindowsAvailable());
    Balloon balloon(main.get());
    balloon.showAt(main->geometry().center(), QStringLiteral("Wskazówka"), QStringLiteral("tekst"), Severity::Information);
    const QRegion shape = balloon.mask();
    ASSERT_FALSE(shape.isEmpty());
    // The body leaves out the top 12 pixel rows and the last column and row; the top point sampled
    // beside the pointer lies in those 12 rows.
    const QRect body = balloon.rect().adjusted(0, 12, -1, -1);
    // The body's corners lie outside the mask because the outline rounds them.
    EXPECT_FALSE(shape.contains(body.topLeft())) << "square corner";
    EXPECT_FALSE(shape.contains(body.bottomRight())) << "square corner";
    EXPECT_FALSE(shape.contains(QPoint(balloon.width() - 2, 1))) << "beside the pointer";
    EXPECT_TRUE(shape.contains(body.center()));
    EXPECT_TRUE(shape.contains(balloon.tip() + QPoint(0, 2)));
    // The left edge at mid height stays inside the mask, so the border line is not clipped away.
    EXPECT_TRUE(shape.contains(QPoint(body.left(), body.center().y()))) << "the border line shows";
}
