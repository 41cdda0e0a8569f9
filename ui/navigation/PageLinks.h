#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;
class TMain;
struct Pages;

// The links of the pages: the attachment links lead, once the user
// confirms, to the attachment's page; the competition, fund and maker links
// open their web pages with the desktop's browser. Links show that they are
// links while the mouse is over them.
class PageLinks : public QObject
{
    Q_OBJECT
public:
    PageLinks(TMain &main, Pages &pages);

    // The links of the pages other than the start page, once they exist.
    void connectPages();

    void AttachmentLinkClick(QWidget *Sender);
    void AttachmentLinkMouseEnter(QWidget *Sender);
    void AttachmentLinkMouseLeave(QWidget *Sender);
    void B1_KonkursLink_Click(QWidget *Sender);
    void B1_KonkursLink_MouseEnter();
    void B1_KonkursLink_MouseLeave();
    void TALMOLabelClick(QWidget *Sender);
    void TALMOLabelMouseEnter();
    void TALMOLabelMouseLeave();
    void DXHLabelClick(QWidget *Sender);
    void DXHLabelMouseEnter();
    void DXHLabelMouseLeave();

    // The web pages the links lead to.
    static const QString CompetitionAddress;
    static const QString FundAddress;
    static const QString MakerAddress;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Kind { Attachment, Competition, Fund, Maker };
    void watch(QWidget *link, Kind kind);
    void openWebPage(QWidget *link, const QString &address);
    void click(QWidget *link, Kind kind);
    void hover(QWidget *link, Kind kind, bool over);
    void setUnderlined(QWidget *label, bool underlined);

    TMain &m_main;
    Pages &m_pages;
    QHash<QObject *, Kind> m_links;
    QPointer<QWidget> m_pressed; // the link the left button went down on
};
