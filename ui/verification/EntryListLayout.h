#pragma once

#include <QLayout>
#include <QList>

#include <array>
#include <vector>

// The layout of the verification's result list: the entries one below the
// other at the list's width, each as tall as its text needs there, a pixel
// apart. A run adds thousands of entries and the window repaints between
// them: the entries already placed keep their places, and only the new ones
// are measured and placed, so that the list's layout does not cost more
// with every entry before it. Entries are added at the end; one that is not
// shown yet ends what is placed (the run shows its new entries together).
class EntryListLayout : public QLayout
{
public:
    explicit EntryListLayout(QWidget *parent);
    ~EntryListLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    // The bottoms of the entries shown, from the first on, at a width of
    // the layout: the list is asked at a few widths in turn (with and
    // without its scroll bar), and each keeps what it measured.
    struct Measured
    {
        int width = -1;
        std::vector<int> bottoms; // of entry i, inside the margins
    };
    const Measured &MeasuredAt(int width) const;
    int HeightOf(const Measured &measured) const;
    void Forget(int fromIndex);

    QList<QLayoutItem *> m_items;
    mutable std::array<Measured, 3> m_measured{};
    mutable std::size_t m_nextMeasured = 0;
    QRect m_placedIn;
    int m_placed = 0;
};
