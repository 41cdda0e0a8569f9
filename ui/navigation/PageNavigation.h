#pragma once

#include <QObject>
#include <QStringList>

class QScrollArea;
class QTreeWidgetItem;
class QWheelEvent;
class QWidget;
class TMain;
struct Pages;

// What choosing a node of the navigator does: the page of the node is
// shown and its chapter brought to the top of the page with a jump and a
// glide; a task node selects its task, an attachment node its attachment.
// A step plays the navigation sound once at most.
class PageNavigation : public QObject
{
    Q_OBJECT
public:
    PageNavigation(TMain &main, Pages &pages);

    // The navigator's selection changed.
    void NavigatorTreeViewChange();

    // A new step of the user begins: it may play the navigation sound once.
    void beginStep() { m_soundPlayed = false; }
    void playNavigationSound();
    // The page shown, with the sound when it was not shown before.
    void showPage(int page);
    // An attachment's page shown from its top left, laid out at once.
    void showAttachmentPage(int page);
    // Brings the chapter to the top of the scroll box: a jump to 450 pixels
    // short of it when it is further, then a glide by a third of the
    // distance left (at least 2 pixels) per painted step, until it is at
    // the top or the page can go no further.
    void scrollToChapter(QScrollArea *box, QWidget *chapter);
    // Shows the control: the task it was noted in selected, its page and tab
    // pages brought to the front, the control 35 pixels below the top of the
    // visible area, focused. Refused while the window is busy.
    void GoToControl(QWidget *control, int taskIndex);
    // The wheel over a page scrolls the page in three painted steps, unless
    // a focused memo or grid under it scrolls itself.
    bool FormMouseWheel(QWheelEvent *event, QWidget *target);
    void SmoothScrollBy(QScrollArea *scrollBox, int delta);

private:
    void applicationNode(QTreeWidgetItem *node, QTreeWidgetItem *chapter);
    void taskNode(QTreeWidgetItem *node, QTreeWidgetItem *chapter);
    void attachmentNode(QTreeWidgetItem *node);
    void verificationNode();
    // The navigator shows the node of the page shown, unless the node
    // chosen already leads there.
    void showPageInNavigator(int page);
    bool nodeLeadsTo(QTreeWidgetItem *node, int page) const;
    QStringList nodeOfPage(int page) const;
    int taskOfNode(const QTreeWidgetItem *node) const;
    void showPageFromTop(int page);
    void refreshTaskDescription();
    void selectTask(int index);

    TMain &m_main;
    Pages &m_pages;
    bool m_soundPlayed = false;
};
