#include "ui/navigation/PageLayout.h"

#include "ui/window/MainForm.h"
#include "ui/window/Pages.h"

PageLayout::PageLayout(TMain &main, Pages &pages) : QObject(&main), m_main(main), m_pages(pages)
{
}

void PageLayout::AdjustLayout(QWidget *, bool)
{
}

void PageLayout::layoutCurrentPage()
{
}
