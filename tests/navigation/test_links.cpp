// The links of the pages: attachment links ask and lead to their page, web
// links open their page or tell why they could not, links show themselves
// under the mouse; and the desktop's opener reports what went wrong.
#include "tests/navigation/NavigationFixture.h"

#include "document/Configuration.h"
#include "ui/navigation/PageLinks.h"
#include "ui/notify/Balloon.h"

#include "ui_Page_DaneWnioskodawcy.h"
#include "ui_Page_JednoZadanie.h"
#include "ui_Page_TalmoLogo.h"
#include "ui_Page_Wstep.h"
#include "ui_Page_Zadania.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

namespace {

// A configuration switch set for as long as it lives.
class ConfigSwitch
{
public:
    // m_item is declared before m_old, so the reference is bound before m_old copies the value it
    // will restore.
    ConfigSwitch(const char *key, bool on) : m_item(ConfigItem(QString::fromLatin1(key))), m_old(m_item.Value)
    {
        m_item.Value = on ? QStringLiteral("Tak") : QStringLiteral("Nie");
    }
    ~ConfigSwitch() { m_item.Value = m_old; }

private:
    // Holds a reference, so the destructor writes back into the same configuration item it
    // changed.
    TConfigurationItem &m_item;
    QString m_old;
};

void clickOn(QWidget *link)
{
    // Clicks the centre of the widget's own rectangle, so the click lands on it wherever it is
    // laid out.
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, link->rect().center());
}

void hover(QWidget *link, bool over)
{
    // Sends Enter or Leave straight to the widget without moving the real cursor, so the hover
    // handling runs before the call returns.
    QEvent event(over ? QEvent::Enter : QEvent::Leave);
    QApplication::sendEvent(link, &event);
}

} // namespace

TEST_F(NavigationTest, AnAttachmentLinkAsksAndLeadsToItsPage)
{
    // Makes the first task current; the budget case expects the node of task 1 after it leads to
    // its attachment.
    main->document()->SelectJob(0, false);
    const auto &a = *pages().pageA;
    const auto &b = *pages().pageB;
    struct Case
    {
        QLabel *link;
        QLabel *title;
        bool projectSchedule;
        bool taskSchedule;
        int page; // -1: the link leads nowhere
        QString node;
    };
    // The schedule link appears three times so the UseAZ4 and UseBZ4 switches pick its
    // destination: both on leads to PageZalacznik4B with no node, and both off asks nothing and
    // goes nowhere.
    const Case cases[] = {
        {a.A10_Oswiadczenie4, a.A10_Oswiadczenie4_Label1, true, false, TMain::PageZalacznik2,
         QStringLiteral("Oświadczenie o nieposiadaniu wymagalnych zobowiązań")},
        {a.A10_Oswiadczenie5, a.A10_Oswiadczenie5_Label1, true, false, TMain::PageZalacznik3,
         QStringLiteral("Oświadczenie o posiadaniu rachunku bankowego")},
        {b.B11_HarmonogramLink1, b.B11_Harmonogram_Label1, true, false, TMain::PageZalacznik4A,
         QStringLiteral("Harmonogram realizacji projektu")},
        // Where every task has its own schedule, the task's schedule wins.
        // (This application was made without them: no node to choose.)
        {b.B11_HarmonogramLink1, b.B11_Harmonogram_Label1, true, true, TMain::PageZalacznik4B, QString()},
        {b.B11_HarmonogramLink1, b.B11_Harmonogram_Label1, false, false, -1, QString()},
        {b.B11_HarmonogramLink2, b.B11_Budzet_Label1, true, false, TMain::PageZalacznik5,
         QStringLiteral("Zadanie 1: Budżet zadania")},
    };
    for (const Case &c : cases) {
        // Both switches last for one case; their destructors restore the old values at the end of
        // each iteration.
        const ConfigSwitch project("UseAZ4", c.projectSchedule);
        const ConfigSwitch task("UseBZ4", c.taskSchedule);
        const std::string name = c.link->objectName().toStdString() + (c.taskSchedule ? " (task schedules)" : "");
        // No comes first, so the refused run checks that nothing moved before the Yes run checks
        // the navigation itself.
        for (const MessageButton answer : {MessageButton::No, MessageButton::Yes}) {
            main->mainNotebook()->setCurrentIndex(TMain::PageWstep);
            // pageScrollBox can return null, for example for -1. When it does not, scrolling the
            // destination to its bottom lets the Yes run prove that arriving resets the page to
            // its top.
            if (QScrollArea *page = main->pageScrollBox(c.page))
                page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
            fake.messages.shown.clear();
            // One queued answer for the single confirmation that is expected.
            fake.messages.answers = {answer};
            fake.sounds.navigations = 0;
            clickOn(c.link);
            if (c.page < 0) {
                EXPECT_TRUE(fake.messages.shown.isEmpty()) << name;
                EXPECT_EQ(page(), TMain::PageWstep) << name;
                continue;
            }
            // The question quotes the text of the attachment's title label, not the link's own
            // text.
            ASSERT_EQ(fake.messages.shown.size(), 1) << name;
            EXPECT_EQ(fake.messages.shown[0].kind, MessageKind::Confirmation);
            EXPECT_EQ(fake.messages.shown[0].text,
                      QStringLiteral("Chy chcesz teraz przejść do edycji załącznika \"%1\"?").arg(c.title->text()));
            EXPECT_EQ(fake.messages.shown[0].buttons, MessageButton::Yes | MessageButton::No);
            if (answer == MessageButton::No) {
                EXPECT_EQ(page(), TMain::PageWstep) << name;
                EXPECT_EQ(fake.sounds.navigations, 0) << name;
                continue;
            }
            EXPECT_EQ(page(), c.page) << name;
            EXPECT_EQ(main->pageScrollBox(c.page)->verticalScrollBar()->value(), 0) << name;
            EXPECT_EQ(fake.sounds.navigations, 1) << name;
            QTreeWidgetItem *current = main->navigator()->currentItem();
            // An empty node name expects the navigator to have no current item after the jump.
            if (c.node.isEmpty()) {
                EXPECT_EQ(current, nullptr) << name;
            } else {
                EXPECT_EQ(current, node({QStringLiteral("Załączniki"), c.node})) << name;
            }
        }
    }

    // A link that does not apply (its section disabled) leads nowhere.
    main->mainNotebook()->setCurrentIndex(TMain::PageWstep);
    fake.messages.shown.clear();
    // The link stays disabled for the rest of this test only; each test builds its own window.
    b.B11_HarmonogramLink2->setEnabled(false);
    clickOn(b.B11_HarmonogramLink2);
    EXPECT_TRUE(fake.messages.shown.isEmpty());
    EXPECT_EQ(page(), TMain::PageWstep);
}

TEST_F(NavigationTest, AWebLinkOpensItsPageOrTellsWhyItCouldNot)
{
    const auto &start = *pages().pageTalmoLogo;
    struct Case
    {
        QWidget *link;
        int page;
        QString address;
    };
    // Each row pairs a clickable label or picture with the page it sits on and the PageLinks
    // address it must open; a picture opens the same address as the label beside it.
    const Case cases[] = {
        {start.TALMOLabel, TMain::PageTalmoLogo, PageLinks::FundAddress},
        {start.LogoImage, TMain::PageTalmoLogo, PageLinks::FundAddress},
        {start.DXHLabel, TMain::PageTalmoLogo, PageLinks::MakerAddress},
        {start.Image26, TMain::PageTalmoLogo, PageLinks::MakerAddress},
        {pages().pageWstep->Label1, TMain::PageWstep, PageLinks::CompetitionAddress},
        {pages().pageZadania->Label41, TMain::PageZadania, PageLinks::CompetitionAddress},
        {pages().pageB->Label378, TMain::PageJednoZadanie, PageLinks::CompetitionAddress},
    };
    for (const Case &c : cases) {
        const std::string name = c.link->objectName().toStdString();
        main->mainNotebook()->setCurrentIndex(c.page);
        // Lets the newly shown page lay out before the click aims at the link.
        settle();
        fake.shell.opened.clear();
        // First pass: the opener succeeds, exactly one address is opened and no balloon appears.
        fake.shell.succeed = true;
        clickOn(c.link);
        EXPECT_EQ(fake.shell.opened, QStringList{c.address}) << name;
        EXPECT_FALSE(main->balloonHint().isShown()) << name;

        // Second pass: the opener fails, and the balloon must point at the clicked link and quote
        // both the address and the opener's message, with the page unchanged.
        fake.shell.succeed = false;
        fake.shell.failure = QStringLiteral("Nie aplikacji powiązanej z rozszerzeniem nazwy danego pliku.");
        clickOn(c.link);
        ASSERT_TRUE(main->balloonHint().isShown()) << name;
        EXPECT_EQ(main->balloonHint().control(), c.link);
        EXPECT_EQ(main->balloonHint().balloon()->title(), QStringLiteral("Błąd"));
        EXPECT_EQ(main->balloonHint().balloon()->icon(), Severity::Error);
        EXPECT_EQ(main->balloonHint().balloon()->text(),
                  QStringLiteral("Otworzenie strony \"%1\" się niepowiodło.\r\nOpis błędu:\r\n"
                                 "Nie aplikacji powiązanej z rozszerzeniem nazwy danego pliku.")
                      .arg(c.address));
        EXPECT_EQ(page(), c.page) << name;
        // Hides the balloon so the next row's first pass starts with none shown.
        main->HideBalloonHint();
    }
    // Neither path uses a message box; failures are reported only through the balloon.
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}

TEST_F(NavigationTest, LinksShowThemselvesUnderTheMouse)
{
    const auto &a = *pages().pageA;
    const auto &start = *pages().pageTalmoLogo;
    QLabel *attachment = a.A10_Oswiadczenie4;
    // Only the hovered attachment link is underlined; its neighbour stays plain.
    hover(attachment, true);
    EXPECT_TRUE(attachment->font().underline());
    EXPECT_FALSE(a.A10_Oswiadczenie5->font().underline());
    hover(attachment, false);
    EXPECT_FALSE(attachment->font().underline());

    // The three links of the announcement change together.
    const QList<QLabel *> competition = {pages().pageWstep->Label1, pages().pageZadania->Label41, pages().pageB->Label378};
    // Hovering the middle link of the three changes all three: they stay italic either way, and
    // only the underline follows the mouse.
    hover(competition[1], true);
    for (QLabel *link : competition)
        EXPECT_TRUE(link->font().italic() && link->font().underline()) << link->objectName().toStdString();
    hover(competition[1], false);
    for (QLabel *link : competition)
        EXPECT_TRUE(link->font().italic() && !link->font().underline()) << link->objectName().toStdString();

    // The fund's and the maker's links light up, also over their pictures.
    const QColor plain = start.RightsPanel->palette().color(QPalette::WindowText);
    const QColor lit = QApplication::palette().color(QPalette::Link);
    ASSERT_NE(plain, lit);
    // Each pair is the widget that is hovered and the label whose colour must change, so a picture
    // lights the label next to it.
    const std::pair<QWidget *, QLabel *> links[] = {{start.TALMOLabel, start.TALMOLabel}, {start.LogoImage, start.TALMOLabel},
                                                    {start.DXHLabel, start.DXHLabel}, {start.Image26, start.DXHLabel}};
    for (const auto &[under, label] : links) {
        EXPECT_EQ(label->palette().color(QPalette::WindowText), plain);
        hover(under, true);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), lit) << under->objectName().toStdString();
        hover(under, false);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), plain);
    }
}

TEST_F(NavigationTest, TheStartPageShowsTheMarksOfTheFundAndOfTheMaker)
{
    const auto &start = *pages().pageTalmoLogo;
    // Compares the sizes of the pixmaps the labels actually hold.
    EXPECT_EQ(start.LogoImage->pixmap().size(), QSize(180, 110));
    EXPECT_EQ(start.Image26->pixmap().size(), QSize(32, 32));
}

TEST(DesktopShell, TheOpenerTellsWhatWentWrong)
{
    // A stand-in for xdg-open that ends with the code it is given.
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    QFile opener(bin.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    // The script exits with the number stored in the file `code` beside it, so each case only
    // rewrites that file.
    opener.write("#!/bin/sh\nexit \"$(cat \"$(dirname \"$0\")/code\")\"\n");
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    // Putting the temporary directory first in PATH makes the lookup find this script before any
    // other; PATH is put back after the loop.
    qputenv("PATH", bin.path().toLocal8Bit() + ':' + oldPath);

    struct Case
    {
        int code;
        bool opened;
        QString error;
    };
    // Codes 1 to 3 each have their own message, while 4 and 9 both expect the general one.
    const Case cases[] = {
        {0, true, QString()},
        {1, false, QStringLiteral("Powiązanie nazwy pliku jest niekompletne lub nieprawidłowe.")},
        {2, false, QStringLiteral("Określony plik nie został znaleziony.")},
        {3, false, QStringLiteral("Nie aplikacji powiązanej z rozszerzeniem nazwy danego pliku.")},
        {4, false, QStringLiteral("Nieznany błąd w trakcie wykonywania ShellExecute()!")},
        {9, false, QStringLiteral("Nieznany błąd w trakcie wykonywania ShellExecute()!")},
    };
    for (const Case &c : cases) {
        QFile code(bin.filePath(QStringLiteral("code")));
        ASSERT_TRUE(code.open(QIODevice::WriteOnly));
        code.write(QByteArray::number(c.code));
        code.close();
        // error starts non-empty, so the code-0 case proves that a successful open clears it.
        QString error = QStringLiteral("stale");
        // Uses realDesktop() rather than `fake`, so the shell actually runs the script found
        // through PATH.
        EXPECT_EQ(realDesktop().shell->open(PageLinks::FundAddress, error), c.opened) << c.code;
        EXPECT_EQ(error, c.error) << c.code;
    }
    qputenv("PATH", oldPath);
}
