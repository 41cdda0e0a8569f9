#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QPlainTextEdit;
class QWidget;
class StringGrid;
class TMain;
struct Pages;

// The layout of the pages: memos and grids grow to their content (animated
// over the idle passes), some grids keep one empty last row, fields take the
// colours of their state, and the focused field keeps its place on screen.
// The chapter panels and the notification strip keep their shapes when the
// window's size changes, and a list opens only once the page under it has
// reached its final layout.
class PageLayout : public QObject
{
    Q_OBJECT
public:
    PageLayout(TMain &main, Pages &pages);

    // Lays out the container's children, recursively. Animated, a height
    // moves a sixth of the way to its target per call (at least a pixel) and
    // another idle pass is asked for until it arrives; otherwise it is set at
    // once.
    void AdjustLayout(QWidget *container, bool animate);
    // The idle update's share: the scroll box of the page shown, at once
    // right after the window was resized, animated otherwise.
    void layoutCurrentPage();

    // The page is not painted until the next idle pass has laid it out, so
    // that no frame shows values just loaded at the heights of the ones they
    // replaced; that pass is asked for. A page whose painting is off already
    // is left as it is.
    void holdPaintingUntilLaidOut(QWidget *page);
    // The idle pass, once it has laid the page out (or found nothing to lay
    // out), paints it again.
    void releaseHeldPainting();

    // Sets the control's fixed height by the rule of AdjustLayout.
    void applyHeight(QWidget *control, int target, bool animate);
    // The project schedule's share of the layout (its empty sub-task rows,
    // its refilling, its height), run while the project has a schedule and
    // an application is open. The schedule grids provide it; until they do,
    // the grid keeps the height of its layout.
    std::function<void(bool animate)> projectScheduleLayout;

    // The chapter panels get their caption band and shape again, and the
    // task budget its share of the page.
    void MainNotebookPanelResize();
    void Panel148Resize();
    void NotificationsPanelResize();

    // Before the list of the combo box opens.
    void B1_CelZadaniaDropDown();
    void B1_NazwaZadaniaDropDown();
    void BZ4_RokDropDown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutChildren(QWidget *container, bool animate, QWidget *focused);
    void layoutMemo(QPlainTextEdit *memo, bool animate);
    void layoutRowGrid(StringGrid *grid, int extra, int minimum, int maximum, bool animate);
    void keepOneEmptyLastRow(StringGrid *grid);
    void colour(QWidget *control, QWidget *focused);
    void layoutShownPageAtOnce();
    void fitBudgetGrid();
    bool opensList(QObject *watched, QEvent *event) const;

    TMain &m_main;
    Pages &m_pages;
    int m_heightsWritten = 0;
    QPointer<QWidget> m_heldPage;
};
