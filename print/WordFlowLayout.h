#pragma once

#include <QLayout>
#include <QList>

// Lays its widgets out as the words of a paragraph: each at its natural
// width, one after the other, a widget that does not fit on the line
// beginning the next one. A sentence of the print forms whose words change
// with an answer is a row of labels in such a layout, the words of the other
// answer hidden.
class WordFlowLayout : public QLayout
{
public:
    explicit WordFlowLayout(QWidget *parent = nullptr);
    ~WordFlowLayout() override;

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
    // Places the visible items within rect (only measures when place is
    // false) and returns the height they take.
    int arrange(const QRect &rect, bool place) const;

    QList<QLayoutItem *> m_items;
};
