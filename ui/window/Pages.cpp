#include "ui/window/Pages.h"

#include "ui/navigation/ClickFocus.h"
#include "ui/window/WindowHelpers.h"

#include "ui_Page_DaneWnioskodawcy.h"
#include "ui_Page_JednoZadanie.h"
#include "ui_Page_TalmoLogo.h"
#include "ui_Page_Walidacja.h"
#include "ui_Page_Wstep.h"
#include "ui_Page_Zadania.h"
#include "ui_Page_Zalacznik2.h"
#include "ui_Page_Zalacznik3.h"
#include "ui_Page_Zalacznik4A.h"
#include "ui_Page_Zalacznik4B.h"
#include "ui_Page_Zalacznik5.h"

#include <QStackedWidget>

namespace {

// A page of the notebook. The notebook gives every page its whole area, so
// a page's height never follows its width; a page that said otherwise (one
// with wrapped texts outside its scroll box) would have the notebook ask
// every page, shown or not, for the height its wrapped texts need, at every
// layout of the window. Within the page its texts still wrap to its width.
class NotebookPage : public QWidget
{
public:
    bool hasHeightForWidth() const override { return false; }
    int heightForWidth(int) const override { return -1; }
};

template <typename Layout>
void addPage(QStackedWidget *notebook, std::unique_ptr<Layout> &layout)
{
    layout = std::make_unique<Layout>();
    auto *page = new NotebookPage;
    layout->setupUi(page);
    KeepWrappedTextHeights(page);
    notebook->addWidget(page);
}

} // namespace

Pages::Pages(QStackedWidget *notebook) : m_notebook(notebook)
{
    addPage(notebook, pageTalmoLogo);
}

void Pages::addTheRest()
{
    if (complete())
        return;
    QStackedWidget *notebook = m_notebook;
    addPage(notebook, pageWstep);
    addPage(notebook, pageA);
    addPage(notebook, pageZadania);
    addPage(notebook, pageB);
    addPage(notebook, pageAZ2);
    addPage(notebook, pageAZ3);
    addPage(notebook, pageAZ4);
    addPage(notebook, pageBZ4);
    addPage(notebook, pageBZ5);
    addPage(notebook, pageWalidacja);
    // A click beside the fields leaves the user typing where he was.
    for (int page = PageWstep; page <= PageZalacznik5; ++page)
        KeepFocusOnClicksInBox(scrollBox(page));
    KeepFocusOnClicksInBox(pageWalidacja->WerifikacjaScrollBox);
}

Pages::~Pages() = default;

QScrollArea *Pages::scrollBox(int page) const
{
    switch (page) {
    case PageWstep: return pageWstep->W_ScrollBox;
    case PageDaneWnioskodawcy: return pageA->A_ScrollBox;
    case PageZadania: return pageZadania->B_Top_ScrollBox;
    case PageJednoZadanie: return pageB->B_ScrollBox;
    case PageZalacznik2: return pageAZ2->AZ2_ScrollBox;
    case PageZalacznik3: return pageAZ3->AZ3_ScrollBox;
    case PageZalacznik4A: return pageAZ4->AZ4_ScrollBox;
    case PageZalacznik4B: return pageBZ4->BZ4_ScrollBox;
    case PageZalacznik5: return pageBZ5->BZ5_ScrollBox;
    default: return nullptr;
    }
}
