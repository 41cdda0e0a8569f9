#pragma once

#include <QObject>

class QWidget;
class TMain;
struct Pages;

// The layout of the pages: memos and grids grow to their content (animated
// over the idle passes), some grids keep one empty last row, fields take the
// colours of their state, and the focused field keeps its place on screen.
class PageLayout : public QObject
{
    Q_OBJECT
public:
    PageLayout(TMain &main, Pages &pages);

    void AdjustLayout(QWidget *container, bool animate);
    // The idle update's share: the scroll box of the page shown.
    void layoutCurrentPage();

private:
    TMain &m_main;
    Pages &m_pages;
};
