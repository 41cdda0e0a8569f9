#include "tests/support/FakeDesktop.h"
#include "ui/window/MainForm.h"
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
    return main.notificationsScrollBox()->widget()->findChildren<TNotification *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

TEST_F(NotificationTest, NewestOnTopAndTheStripGrows)
{
    auto *first = new TNotification(main.get(), TNotification::Error, QStringLiteral("Błąd weryfikacji!"),
                                    QStringLiteral("Pierwszy"), field);
    EXPECT_TRUE(main->notificationsPanel()->isVisible());
    const int oneHeight = main->notificationsPanel()->height();
    EXPECT_GE(oneHeight, 40);
    EXPECT_EQ(fake.sounds.beeps, 1); // an error beeps

    auto *second = new TNotification(main.get(), TNotification::Information, QString(), QStringLiteral("Drugi"), nullptr);
    EXPECT_EQ(fake.sounds.notifications, 1);
    EXPECT_GE(main->notificationsPanel()->height(), oneHeight + 20);
    ASSERT_EQ(notes(*main).size(), 2);
    EXPECT_LT(second->y(), first->y()); // the newer one stands above
    EXPECT_EQ(first->title(), QStringLiteral("Błąd weryfikacji!"));
    EXPECT_TRUE(second->title().isEmpty());
    EXPECT_TRUE(first->findChild<QWidget *>(QStringLiteral("NotificationLink")));
    EXPECT_FALSE(second->findChild<QWidget *>(QStringLiteral("NotificationLink")));

    delete second;
    delete first;
    EXPECT_FALSE(main->notificationsPanel()->isVisible());
}

TEST_F(NotificationTest, ClickWithoutDocumentOnlyCloses)
{
    auto *note = new TNotification(main.get(), TNotification::Warning, QStringLiteral("Uwaga"), QStringLiteral("x"), field);
    main->mainNotebook()->setCurrentIndex(TMain::PageWstep);
    QTest::mouseClick(note, Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(notes(*main).isEmpty());
    EXPECT_EQ(main->mainNotebook()->currentIndex(), TMain::PageWstep); // no document: nowhere to go
}

TEST_F(NotificationTest, BalloonAtAControlAndHiddenByAClick)
{
    main->ShowBalloonHint(field, QStringLiteral("Wskazówka"), QStringLiteral("prawidłowy format"), TMain::IconInfo, false);
    ASSERT_TRUE(main->balloonShown());
    EXPECT_EQ(main->balloon()->title(), QStringLiteral("Wskazówka"));
    EXPECT_EQ(main->balloonControl(), field);
    const QPoint anchor = main->GetBalloonHintAnchor(field);
    const QPoint fieldBottom = field->mapToGlobal(QPoint(field->width() / 2, field->height()));
    EXPECT_EQ(anchor, fieldBottom - QPoint(0, 5));
    EXPECT_EQ(fake.sounds.notifications, 1);

    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_FALSE(main->balloonShown());
    QTest::mouseRelease(field, Qt::LeftButton); // releasing shows nothing again
    EXPECT_FALSE(main->balloonShown());
}

TEST_F(NotificationTest, BalloonOutsideTheWindowIsNotShown)
{
    main->ShowBalloonHintAt(main->mapToGlobal(QPoint(-50, -50)), QStringLiteral("t"), QStringLiteral("x"), 1);
    EXPECT_FALSE(main->balloonShown());
}

TEST_F(NotificationTest, BalloonFollowsItsAnchor)
{
    box->widget()->setMinimumHeight(3000);
    QApplication::processEvents();
    main->ShowBalloonHint(field, QStringLiteral("t"), QStringLiteral("x"), 1, false);
    ASSERT_TRUE(main->balloonShown());
    main->BalloonHintTimerTimer();
    EXPECT_TRUE(main->balloonShown());
    box->verticalScrollBar()->setValue(10); // the field moves by 10 pixels
    QApplication::processEvents();
    main->BalloonHintTimerTimer();
    EXPECT_FALSE(main->balloonShown());
}
