#pragma once

#include <memory>

class QScrollArea;
class QStackedWidget;

namespace Ui {
class Page_TalmoLogo;
class Page_Wstep;
class Page_DaneWnioskodawcy;
class Page_Zadania;
class Page_JednoZadanie;
class Page_Zalacznik2;
class Page_Zalacznik3;
class Page_Zalacznik4A;
class Page_Zalacznik4B;
class Page_Zalacznik5;
class Page_Walidacja;
} // namespace Ui

// The pages of the main window's notebook, as their layouts made them. Every
// feature reaches its controls through these members, never by the plain
// names of the task controls (they carry the selected task's number).
struct Pages
{
    enum Page {
        PageTalmoLogo = 0,
        PageWstep = 1,
        PageDaneWnioskodawcy = 2,
        PageZadania = 3,
        PageJednoZadanie = 4,
        PageZalacznik2 = 5,
        PageZalacznik3 = 6,
        PageZalacznik4A = 7,
        PageZalacznik4B = 8,
        PageZalacznik5 = 9,
        PageWalidacja = 10,
    };

    // Lays the start page out into the notebook; the others follow with
    // addTheRest, in the order of Page.
    explicit Pages(QStackedWidget *notebook);
    ~Pages();
    void addTheRest();
    bool complete() const { return pageWalidacja != nullptr; }

    // The scroll box that holds a page's fields (none for the start and
    // verification pages).
    QScrollArea *scrollBox(int page) const;

    std::unique_ptr<Ui::Page_TalmoLogo> pageTalmoLogo;
    std::unique_ptr<Ui::Page_Wstep> pageWstep;
    std::unique_ptr<Ui::Page_DaneWnioskodawcy> pageA;
    std::unique_ptr<Ui::Page_Zadania> pageZadania;
    std::unique_ptr<Ui::Page_JednoZadanie> pageB;
    std::unique_ptr<Ui::Page_Zalacznik2> pageAZ2;
    std::unique_ptr<Ui::Page_Zalacznik3> pageAZ3;
    std::unique_ptr<Ui::Page_Zalacznik4A> pageAZ4;
    std::unique_ptr<Ui::Page_Zalacznik4B> pageBZ4;
    std::unique_ptr<Ui::Page_Zalacznik5> pageBZ5;
    std::unique_ptr<Ui::Page_Walidacja> pageWalidacja;

private:
    QStackedWidget *m_notebook;
};
