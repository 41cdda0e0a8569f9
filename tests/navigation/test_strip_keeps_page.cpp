// The notification strip slides in above the page and out again while what
// the page shows stays where it stands on the screen: the control under the
// pointer is the same at every step of the slide, so a click lands on what
// the user saw.
#include "tests/navigation/NavigationFixture.h"

#include "ui/notify/Notifications.h"

#include "ui_Page_DaneWnioskodawcy.h"
#include "ui_Page_JednoZadanie.h"
#include "ui_Page_Zalacznik3.h"

#include <QCursor>
#include <QSet>

namespace {

// The named control that a widget belongs to (a memo's viewport belongs to
// the memo).
QString nameOf(const QWidget *w)
{
    while (w && (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))))
        w = w->parentWidget();
    return w ? w->objectName() : QString();
}

// Every control found under a screen point whenever the strip is painted
// (at every step of its slide).
class PointWatch : public QObject
{
public:
    PointWatch(TMain &main, QPoint point) : m_main(main), m_point(point)
    {
        main.notifications().installEventFilter(this);
    }
    QString now() const { return nameOf(m_main.childAt(m_main.mapFromGlobal(m_point))); }
    QSet<QString> seen;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            seen.insert(now());
        return false;
    }

private:
    TMain &m_main;
    QPoint m_point;
};

class StripKeepsPageTest : public NavigationTest
{
protected:
    void SetUp() override { open(QSize(1366, 740)); }

    TNotification *notify(QWidget *field)
    {
        return main->notifications().notify(Severity::Error, QStringLiteral("Błąd weryfikacji!"),
                                            QStringLiteral("To nie jest prawidłowy NIP!"), field);
    }
};

enum class Scrolled { Top, FieldInMiddle, Bottom, NothingToScroll };

struct Case
{
    const char *what;
    int page;
    const char *field;     // the control under the pointer
    const char *noteField; // the field whose check raises the notes
    Scrolled scrolled;
    int notes;
};

} // namespace

TEST_F(StripKeepsPageTest, TheControlUnderThePointerStaysWhileTheStripSlidesInAndOut)
{
    const Case cases[] = {
        {"applicant, NIP in the middle of the view", TMain::PageDaneWnioskodawcy, "A5_ZawieraZapis_Tak", "A5_NIP",
         Scrolled::FieldInMiddle, 1},
        {"applicant, two notes in a row", TMain::PageDaneWnioskodawcy, "A5_ZawieraZapis_Tak", "A5_NIP",
         Scrolled::FieldInMiddle, 2},
        {"applicant at its top", TMain::PageDaneWnioskodawcy, "A1_Miejscowosc", "A1_KodPocztowy", Scrolled::Top, 1},
        {"applicant at its bottom", TMain::PageDaneWnioskodawcy, "A10_OswOPosiadaniuRachunku_Tak", "A5_NIP",
         Scrolled::Bottom, 1},
        {"a task", TMain::PageJednoZadanie, "B6_Lokale", "B1_Od", Scrolled::FieldInMiddle, 1},
        {"an attachment shorter than the view", TMain::PageZalacznik3, "AZ3_Podpis", "AZ3_NIP",
         Scrolled::NothingToScroll, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        main->mainNotebook()->setCurrentIndex(c.page);
        settle();
        QScrollArea *box = main->pageScrollBox(c.page);
        auto *field = box->findChild<QWidget *>(QLatin1String(c.field));
        auto *noteField = box->findChild<QWidget *>(QLatin1String(c.noteField));
        ASSERT_TRUE(field && noteField);
        QScrollBar *bar = box->verticalScrollBar();
        if (c.scrolled == Scrolled::NothingToScroll)
            ASSERT_EQ(bar->maximum(), 0);
        else if (c.scrolled == Scrolled::Top)
            bar->setValue(0);
        else if (c.scrolled == Scrolled::Bottom)
            bar->setValue(bar->maximum());
        else
            bar->setValue(field->mapTo(box->widget(), QPoint(0, 0)).y() - box->viewport()->height() / 2);
        settle();
        const QPoint point = field->mapToGlobal(field->rect().center());
        QCursor::setPos(point);
        PointWatch watch(*main, point);
        const QString under = watch.now();
        ASSERT_EQ(under, QLatin1String(c.field));

        QList<TNotification *> notes;
        for (int i = 0; i < c.notes; ++i)
            notes << notify(noteField);
        settle();
        EXPECT_GT(main->notifications().height(), 40);
        EXPECT_EQ(watch.now(), under) << "after the strip slid in";
        for (TNotification *note : notes)
            delete note; // as its 20 seconds end
        settle();
        EXPECT_TRUE(main->notifications().isHidden());
        EXPECT_EQ(watch.now(), under) << "after the strip slid out";
        EXPECT_EQ(watch.seen, QSet<QString>{under}) << "the page moved during a slide";
        if (c.scrolled == Scrolled::NothingToScroll) {
            EXPECT_EQ(bar->maximum(), 0) << "the room the page was given stays";
        }
    }
}

TEST_F(StripKeepsPageTest, APageScrolledByTheUserUnderTheStripStaysWhereTheUserLeftIt)
{
    main->mainNotebook()->setCurrentIndex(TMain::PageDaneWnioskodawcy);
    settle();
    QScrollArea *box = main->pageScrollBox(TMain::PageDaneWnioskodawcy);
    TNotification *note = notify(pages().pageA->A5_NIP);
    settle();
    // The user scrolls on while the strip is shown.
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->value() + 300);
    settle();
    const QPoint point = box->viewport()->mapToGlobal(box->viewport()->rect().center());
    QCursor::setPos(point);
    PointWatch watch(*main, point);
    const QString under = watch.now();
    delete note;
    settle();
    EXPECT_EQ(watch.now(), under);
    EXPECT_EQ(watch.seen, QSet<QString>{under});
}
