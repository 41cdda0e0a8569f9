#pragma once

#include <QCheckBox>

// A check box whose caption wraps to the width it is given, for captions that
// are whole sentences (the sub-tasks of a task, the declarations).
class WrapCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit WrapCheckBox(QWidget *parent = nullptr);
    explicit WrapCheckBox(const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    bool event(QEvent *event) override;

private:
    QRect indicatorRect() const;
    QRect textRect(int width) const;
    int indicatorWidth() const;
};
