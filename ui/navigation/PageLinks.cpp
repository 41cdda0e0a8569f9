/*
 * Turns plain labels and pictures on the pages into links by filtering their events rather than
 * subclassing them. Each watched widget is stored in m_links with its kind. The event filter turns
 * mouse enter and leave into hover styling, and turns a left press followed by a left release
 * inside the same widget into a click. Both are run through RunGuarded with the desktop's message
 * service. The start page's links are watched from construction, and the others only once
 * connectPages finds every page complete; a click either opens a web address through the desktop
 * shell or, after a confirmation, shows an attachment page and selects its navigator node.
 */
#include "ui/navigation/PageLinks.h"

#include "document/Configuration.h"
#include "document/Guard.h"
#include "ui/navigation/Navigator.h"
#include "ui/navigation/PageNavigation.h"
#include "ui/window/MainForm.h"
#include "ui/window/Pages.h"

#include "ui_Page_DaneWnioskodawcy.h"
#include "ui_Page_JednoZadanie.h"
#include "ui_Page_TalmoLogo.h"
#include "ui_Page_Wstep.h"
#include "ui_Page_Zadania.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTreeWidget>

// These are the addresses opened by the competition, fund and maker links; a failure to open one
// is reported in a balloon beside the clicked widget.
const QString PageLinks::CompetitionAddress = QStringLiteral("https://www.fundusz-talmo.pl/konkursy/ogloszenie-konkursu");
const QString PageLinks::FundAddress = QStringLiteral("https://www.fundusz-talmo.pl/");
const QString PageLinks::MakerAddress = QStringLiteral("https://www.formulant-rvx.pl/");

namespace {

void setTextColour(QLabel *label, const QColor &colour)
{
    // Returning early when the colour already matches means repeated enter or leave events do not
    // set the palette again.
    if (label->palette().color(QPalette::WindowText) == colour)
        return;
    // The label's own palette is copied and only one role is changed, so its other colours stay as
    // they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

PageLinks::PageLinks(TMain &main, Pages &pages) : QObject(&main), m_main(main), m_pages(pages)
{
    // The start page is there from the first moment; the marks of the fund
    // and of the program's maker are pictures of the program.
    const auto &start = *pages.pageTalmoLogo;
    start.LogoImage->setPixmap(QPixmap(QStringLiteral(":/pictures/fund_mark.jpg")));
    start.Image26->setPixmap(QPixmap(QStringLiteral(":/pictures/maker_mark.jpg")));
    // A caption and the picture of the same mark share a kind, so hovering either one recolours
    // only the caption, because the fund and maker hover handlers act on the labels alone.
    watch(start.TALMOLabel, Kind::Fund);
    watch(start.LogoImage, Kind::Fund);
    watch(start.DXHLabel, Kind::Maker);
    watch(start.Image26, Kind::Maker);
    // This gives both captions the rights panel's text colour from the start, before the mouse has
    // ever left them.
    TALMOLabelMouseLeave();
    DXHLabelMouseLeave();
}

void PageLinks::connectPages()
{
    // The method does nothing until every page exists, and it acts only once: an already watched
    // first attachment link shows the set was added before, so a repeated call adds nothing.
    if (!m_pages.complete() || m_links.contains(m_pages.pageA->A10_Oswiadczenie4))
        return;
    watch(m_pages.pageA->A10_Oswiadczenie4, Kind::Attachment);
    watch(m_pages.pageA->A10_Oswiadczenie5, Kind::Attachment);
    watch(m_pages.pageB->B11_HarmonogramLink1, Kind::Attachment);
    watch(m_pages.pageB->B11_HarmonogramLink2, Kind::Attachment);
    watch(m_pages.pageWstep->Label1, Kind::Competition);
    watch(m_pages.pageZadania->Label41, Kind::Competition);
    watch(m_pages.pageB->Label378, Kind::Competition);
}

void PageLinks::watch(QWidget *link, Kind kind)
{
    // Keys are QObject pointers so eventFilter can look up its watched argument directly; watching
    // a widget again replaces its kind in the hash.
    m_links.insert(link, kind);
    link->installEventFilter(this);
}

// --- attachment links ------------------------------------------------------------------

void PageLinks::AttachmentLinkClick(QWidget *Sender)
{
    const auto &a = *m_pages.pageA;
    const auto &b = *m_pages.pageB;
    // These settings are read on every click; when neither is set, the first schedule link does
    // nothing, and when the task setting is on it wins over the project one.
    const bool projectSchedule = ConfigItem(QStringLiteral("UseAZ4")).AsBoolean();
    const bool taskSchedule = ConfigItem(QStringLiteral("UseBZ4")).AsBoolean();
    // The task index is zero-based while node captions count from 1: with the third task selected
    // (index 2) the budget node sought is "Zadanie 3: Budżet zadania".
    const int task = m_main.currentTaskIndex() + 1;
    QString title;
    QString node;
    // The page stays -1 only on branches that return before it is used.
    int page = -1;
    if (Sender == a.A10_Oswiadczenie4) {
        title = a.A10_Oswiadczenie4_Label1->text();
        page = Pages::PageZalacznik2;
        node = QStringLiteral("Oświadczenie o nieposiadaniu wymagalnych zobowiązań");
    } else if (Sender == a.A10_Oswiadczenie5) {
        title = a.A10_Oswiadczenie5_Label1->text();
        page = Pages::PageZalacznik3;
        node = QStringLiteral("Oświadczenie o posiadaniu rachunku bankowego");
    } else if (Sender == b.B11_HarmonogramLink1) {
        if (!projectSchedule && !taskSchedule)
            return; // the competition asks for no schedule
        title = b.B11_Harmonogram_Label1->text();
        // Where each task has its own schedule, that one is meant.
        if (taskSchedule) {
            page = Pages::PageZalacznik4B;
            node = QStringLiteral("Zadanie %1: %2").arg(task).arg(QStringLiteral("Harmonogram realizacji zadania"));
        } else {
            page = Pages::PageZalacznik4A;
            node = QStringLiteral("Harmonogram realizacji projektu");
        }
    } else if (Sender == b.B11_HarmonogramLink2) {
        title = b.B11_Budzet_Label1->text();
        page = Pages::PageZalacznik5;
        node = QStringLiteral("Zadanie %1: %2").arg(task).arg(QStringLiteral("Budżet zadania"));
    } else {
        return;
    }
    // Nothing moves unless the answer is Yes; any other answer leaves the page and the navigator
    // as they are.
    const MessageButton answer = m_main.desktop().messages->ask(
        MessageKind::Confirmation, QStringLiteral("Chy chcesz teraz przejść do edycji załącznika \"%1\"?").arg(title),
        MessageButton::Yes | MessageButton::No, MessageButton::Yes);
    if (answer != MessageButton::Yes)
        return;

    PageNavigation &navigation = m_main.pageNavigation();
    // beginStep allows one sound for this step, so showing the page, which calls
    // playNavigationSound again, and the navigator following the page do not repeat it.
    navigation.beginStep();
    navigation.playNavigationSound();
    navigation.showAttachmentPage(page);
    // A result below 2 means the attachment node was not matched in full, and the navigator is
    // left with no selection rather than with a node of another page.
    if (m_main.navigatorFeature().SelectNavigatorNode({QStringLiteral("Załączniki"), node}) < 2)
        SelectTreeNodeSilently(m_main.navigator(), nullptr);
}

void PageLinks::setUnderlined(QWidget *label, bool underlined)
{
    QFont font = label->font();
    // Comparing first means a label whose underline is already right is not given its font again.
    if (font.underline() == underlined)
        return;
    font.setUnderline(underlined);
    label->setFont(font);
}

void PageLinks::AttachmentLinkMouseEnter(QWidget *Sender)
{
    setUnderlined(Sender, true);
}

void PageLinks::AttachmentLinkMouseLeave(QWidget *Sender)
{
    setUnderlined(Sender, false);
}

// --- web links -------------------------------------------------------------------------

void PageLinks::openWebPage(QWidget *link, const QString &address)
{
    QString error;
    // On failure the shell fills error, which is appended to the message shown beside the clicked
    // link.
    if (m_main.desktop().shell->open(address, error))
        return;
    m_main.ShowBalloonHint(link, QStringLiteral("Błąd"),
                           QStringLiteral("Otworzenie strony \"%1\" się niepowiodło.\r\nOpis błędu:\r\n").arg(address)
                               + error,
                           Severity::Error, false);
}

void PageLinks::B1_KonkursLink_Click(QWidget *Sender)
{
    openWebPage(Sender, CompetitionAddress);
}

void PageLinks::B1_KonkursLink_MouseEnter()
{
    // The three links of the announcement change together.
    for (QLabel *link : {m_pages.pageWstep->Label1, m_pages.pageZadania->Label41, m_pages.pageB->Label378})
        setUnderlined(link, true);
}

void PageLinks::B1_KonkursLink_MouseLeave()
{
    // Leaving any one of the three announcement links clears the underline on all of them.
    for (QLabel *link : {m_pages.pageWstep->Label1, m_pages.pageZadania->Label41, m_pages.pageB->Label378})
        setUnderlined(link, false);
}

void PageLinks::TALMOLabelClick(QWidget *Sender)
{
    openWebPage(Sender, FundAddress);
}

void PageLinks::TALMOLabelMouseEnter()
{
    // While hovered, the fund caption takes the application's link colour; on leaving it takes the
    // rights panel's text colour so it matches the text around it.
    setTextColour(m_pages.pageTalmoLogo->TALMOLabel, QApplication::palette().color(QPalette::Link));
}

void PageLinks::TALMOLabelMouseLeave()
{
    setTextColour(m_pages.pageTalmoLogo->TALMOLabel, m_pages.pageTalmoLogo->RightsPanel->palette().color(QPalette::WindowText));
}

void PageLinks::DXHLabelClick(QWidget *Sender)
{
    openWebPage(Sender, MakerAddress);
}

void PageLinks::DXHLabelMouseEnter()
{
    setTextColour(m_pages.pageTalmoLogo->DXHLabel, QApplication::palette().color(QPalette::Link));
}

void PageLinks::DXHLabelMouseLeave()
{
    setTextColour(m_pages.pageTalmoLogo->DXHLabel, m_pages.pageTalmoLogo->RightsPanel->palette().color(QPalette::WindowText));
}

// --- events ----------------------------------------------------------------------------

void PageLinks::click(QWidget *link, Kind kind)
{
    switch (kind) {
    case Kind::Attachment: AttachmentLinkClick(link); break;
    case Kind::Competition: B1_KonkursLink_Click(link); break;
    case Kind::Fund: TALMOLabelClick(link); break;
    case Kind::Maker: DXHLabelClick(link); break;
    }
}

void PageLinks::hover(QWidget *link, Kind kind, bool over)
{
    switch (kind) {
    // Only attachment links are styled one at a time; competition links change as a group, and the
    // fund and maker handlers always act on their captions, whichever widget of the mark was
    // entered.
    case Kind::Attachment: over ? AttachmentLinkMouseEnter(link) : AttachmentLinkMouseLeave(link); break;
    case Kind::Competition: over ? B1_KonkursLink_MouseEnter() : B1_KonkursLink_MouseLeave(); break;
    case Kind::Fund: over ? TALMOLabelMouseEnter() : TALMOLabelMouseLeave(); break;
    case Kind::Maker: over ? DXHLabelMouseEnter() : DXHLabelMouseLeave(); break;
    }
}

bool PageLinks::eventFilter(QObject *watched, QEvent *event)
{
    const auto found = m_links.constFind(watched);
    // Events of widgets that are not links pass on untouched; the filter returns false for links
    // too, so every event still reaches its widget.
    if (found == m_links.constEnd())
        return false;
    auto *link = static_cast<QWidget *>(watched);
    if (!link->isEnabled())
        return false; // a link that does not apply now is no link
    const Kind kind = found.value();
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave: {
        // Enter and Leave share one branch, and over tells which of the two it was.
        const bool over = event->type() == QEvent::Enter;
        RunGuarded(*m_main.desktop().messages, [&] { hover(link, kind, over); });
        break;
    }
    case QEvent::MouseButtonPress:
        // Only the left button starts a click; a press of another button leaves m_pressed as it
        // was.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_pressed = link;
        break;
    case QEvent::MouseButtonRelease: {
        // A click is a press and a release on the same link.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A click counts only when the release is of the left button, on the widget that was
        // pressed, and inside its rectangle, so pressing one link and releasing over another, or
        // dragging off before releasing, opens nothing. Because m_pressed is a QPointer, a link
        // destroyed in between reads as null and never matches.
        const bool clicked = mouse->button() == Qt::LeftButton && m_pressed == link
            && link->rect().contains(mouse->position().toPoint());
        // The pressed link is cleared on every release, so an old press cannot pair with a later
        // release.
        m_pressed = nullptr;
        if (clicked)
            RunGuarded(*m_main.desktop().messages, [&] { click(link, kind); });
        break;
    }
    default:
        break;
    }
    return false;
}
