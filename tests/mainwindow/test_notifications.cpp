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
        main->show();
        main->mainNotebook()->setCurrentIndex(TMain::PageDaneWnioskodawcy);
        box = main->pageScrollBox(TMain::PageDaneWnioskodawcy);
        field = new QLineEdit(box->widget());
        field->setObjectName(QStringLiteral("TestField"));
        field->setGeometry(20, 40, 200, 24);
        field->show();
        QApplication::processEvents();
    }
    FakeDesktop fake;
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
    EXPECT_EQ(fake.sounds.notifications, 1);
    EXPECT_GE(main->notifications().height(), oneHeight + 20);
    ASSERT_EQ(notes(*main).size(), 2);
    EXPECT_LT(second->y(), first->y()); // the newer one stands above
    EXPECT_EQ(first->title(), QStringLiteral("Błąd weryfikacji!"));
    EXPECT_TRUE(second->title().isEmpty());
    EXPECT_TRUE(first->findChild<QWidget *>(QStringLiteral("NotificationLink")));
    EXPECT_FALSE(second->findChild<QWidget *>(QStringLiteral("NotificationLink")));

    delete second;
    delete first;
    EXPECT_FALSE(main->notifications().isVisible());
}

TEST_F(NotificationTest, ClickWithoutDocumentOnlyCloses)
{
    auto *note = main->notifications().notify(Severity::Warning, QStringLiteral("Uwaga"), QStringLiteral("x"), field);
    main->mainNotebook()->setCurrentIndex(TMain::PageWstep);
    QTest::mouseClick(note, Qt::LeftButton);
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
    EXPECT_EQ(anchor, fieldBottom - QPoint(0, 5));
    EXPECT_EQ(fake.sounds.notifications, 1);

    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_FALSE(main->balloonHint().isShown());
    QTest::mouseRelease(field, Qt::LeftButton); // releasing shows nothing again
    EXPECT_FALSE(main->balloonHint().isShown());
}

TEST_F(NotificationTest, BalloonOutsideTheWindowIsNotShown)
{
    main->balloonHint().ShowBalloonHintAt(main->mapToGlobal(QPoint(-50, -50)), QStringLiteral("t"), QStringLiteral("x"), Severity::Information);
    EXPECT_FALSE(main->balloonHint().isShown());
}

TEST_F(NotificationTest, BalloonFollowsItsAnchor)
{
    box->widget()->setMinimumHeight(3000);
    QApplication::processEvents();
    main->ShowBalloonHint(field, QStringLiteral("t"), QStringLiteral("x"), Severity::Information, false);
    ASSERT_TRUE(main->balloonHint().isShown());
    main->balloonHint().BalloonHintTimerTimer();
    EXPECT_TRUE(main->balloonHint().isShown());
    box->verticalScrollBar()->setValue(10); // the field moves by 10 pixels
    QApplication::processEvents();
    main->balloonHint().BalloonHintTimerTimer();
    EXPECT_FALSE(main->balloonHint().isShown());
}

TEST_F(NotificationTest, TheStripShowsTheNewestNoteWholeWithALineBetweenNotes)
{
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
    EXPECT_EQ(box->verticalScrollBar()->maximum(), 0) << "the note is cut";
    auto *link = first->findChild<QWidget *>(QStringLiteral("NotificationLink"));
    ASSERT_TRUE(link);
    const QRect inView(link->mapTo(box->viewport(), QPoint(0, 0)), link->size());
    EXPECT_TRUE(box->viewport()->rect().contains(inView)) << "the link is hidden";

    TNotification *second = strip.notify(Severity::Warning, QString(), QStringLiteral("Drugi"), nullptr);
    QApplication::processEvents();
    // Between the two notes the strip's black shows.
    const QImage picture = box->widget()->grab().toImage();
    const int between = second->geometry().bottom() + 1;
    ASSERT_LT(between, first->geometry().top() + 1);
    EXPECT_EQ(picture.pixelColor(second->width() / 2, between), QColor(Qt::black));
}
