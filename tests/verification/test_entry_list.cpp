// The layout of the result list: entries one below the other at the list's
// width, a pixel apart, each measured once at a width however often the
// list is laid out as it grows.
#include "ui/verification/EntryListLayout.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// An entry whose height is its number of lines of 20 pixels at any width,
// counting how often it is measured.
class Entry : public QWidget
{
public:
    Entry(QWidget *parent, int lines) : QWidget(parent), lines(lines)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int) const override
    {
        ++measured;
        return 20 * lines;
    }
    QSize minimumSizeHint() const override { return {89, 20}; }
    int lines;
    mutable int measured = 0;
};

} // namespace

TEST(EntryList, EntriesStandOneBelowTheOtherAndAreMeasuredOnce)
{
    QWidget list;
    auto *layout = new EntryListLayout(&list);
    layout->setContentsMargins(1, 0, 1, 1);
    layout->setSpacing(1);
    list.resize(300, 100);
    list.show();

    std::vector<Entry *> entries;
    const auto add = [&](int count) {
        // As the run adds them: hidden, then shown together.
        std::vector<Entry *> added;
        for (int i = 0; i < count; ++i) {
            auto *entry = new Entry(&list, 1 + int(entries.size()) % 3);
            entry->hide();
            layout->addWidget(entry);
            entries.push_back(entry);
            added.push_back(entry);
        }
        for (Entry *entry : added)
            entry->show();
        list.resize(300, layout->heightForWidth(300));
        layout->activate();
        QApplication::processEvents();
    };
    for (int round = 0; round < 20; ++round)
        add(50);

    int top = 0;
    for (Entry *entry : entries) {
        EXPECT_EQ(entry->geometry(), QRect(1, top, 298, 20 * entry->lines));
        top += 20 * entry->lines + 1;
        // Measured at the list's width once, not at every layout of the list.
        EXPECT_LE(entry->measured, 1);
    }
    EXPECT_EQ(layout->heightForWidth(300), top);

    // An entry taken out: those below it move up; another width places all.
    delete entries[10];
    entries.erase(entries.begin() + 10);
    list.resize(200, layout->heightForWidth(200));
    layout->activate();
    top = 0;
    for (Entry *entry : entries) {
        EXPECT_EQ(entry->geometry(), QRect(1, top, 198, 20 * entry->lines));
        top += 20 * entry->lines + 1;
    }
}
