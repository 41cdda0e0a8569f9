/*
 * Gives each navigation test a shown, active main window of 1000 by 800 pixels that holds a new
 * application with two tasks added, built by open from SetUp. Helpers find navigator nodes by
 * their path of texts, select them, read the main notebook's current page and measure where a
 * control sits in a scroll area. The window is built from the desktop held in `fake`, so `fake`
 * must stay declared before `main`. settle runs SettleWindow after changes that lay the window out
 * again.
 */
#pragma once

// A main window on the screen with a new application of two tasks, for the
// tests of the navigator, the links and the page layout.
#include "document/document.h"
#include "tests/support/FakeDesktop.h"
#include "ui/idle/IdleUpdate.h"
#include "ui/window/MainForm.h"
#include "ui/window/Pages.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

class NavigationTest : public ::testing::Test
{
protected:
    void SetUp() override { open(QSize(1000, 800)); }

    void open(const QSize &size)
    {
        main->resize(size);
        main->show();
        // A failed ASSERT here returns from open only, not from the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        QApplication::setActiveWindow(main.get());
        main->NewWniosekExecute();
        ASSERT_TRUE(main->hasDocument());
        // Two AddJob calls give the tasks that the tests reach as the nodes "Zadanie 1" and
        // "Zadanie 2".
        main->document()->AddJob();
        main->document()->AddJob();
        settle();
    }

    void settle() { SettleWindow(*main); }

    // Walks the path one level at a time and compares column 0 exactly, taking the first match
    // among equal texts. A missing step records a non-fatal failure and returns nullptr, and so
    // does an empty path, though without a failure. For example, {"Wniosek", "Wstęp"} finds
    // "Wniosek" among the top-level items, then "Wstęp" among its children.
    QTreeWidgetItem *node(const QStringList &path) const
    {
        QTreeWidget *tree = main->navigator();
        QTreeWidgetItem *current = nullptr;
        for (const QString &text : path) {
            QTreeWidgetItem *next = nullptr;
            const int count = current ? current->childCount() : tree->topLevelItemCount();
            for (int i = 0; i < count && !next; ++i) {
                QTreeWidgetItem *candidate = current ? current->child(i) : tree->topLevelItem(i);
                if (candidate->text(0) == text)
                    next = candidate;
            }
            if (!next) {
                ADD_FAILURE() << "no node " << path.join(QStringLiteral(" / ")).toStdString();
                return nullptr;
            }
            current = next;
        }
        return current;
    }

    // As the user chooses a node: it becomes the navigator's current one.
    void choose(const QStringList &path)
    {
        // When the node is missing, node() has already reported it and the current item stays as
        // it was.
        if (QTreeWidgetItem *item = node(path))
            main->navigator()->setCurrentItem(item);
    }

    int page() const { return main->mainNotebook()->currentIndex(); }
    const Pages &pages() const { return main->pages(); }
    // Gives the control's top in viewport coordinates: 0 means the control stands at the top of
    // the visible area, and a negative value means it is scrolled above it.
    static int topIn(QWidget *control, QScrollArea *box) { return control->mapTo(box->viewport(), QPoint(0, 0)).y(); }

    FakeDesktop fake;
    std::unique_ptr<TMain> main = std::make_unique<TMain>(fake.desktop);
};
