#pragma once

#include <QFrame>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;
class TMain;

// A note about one field that slides into the strip at the top of the
// editing area, stays 20 seconds and, when clicked, leads to its field.
class TNotification : public QFrame
{
    Q_OBJECT
public:
    enum Kind { Information = 0, Warning = 1, Error = 2 };

    // Shows itself at once in the main window's notification strip.
    TNotification(TMain *main, int kind, const QString &title, const QString &text, QWidget *control);
    ~TNotification() override;

    int kind() const { return m_kind; }
    QWidget *control() const { return m_control; }
    int job() const { return m_job; }
    QString title() const;
    QString text() const;

    // What a click does: go to the field, then go away.
    void click();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void shrinkStrip();

    TMain *m_main;
    int m_kind;
    QPointer<QWidget> m_control;
    int m_job;
    QLabel *m_title = nullptr;
    QLabel *m_text = nullptr;
    QLabel *m_link = nullptr;
    QTimer m_timer;
};

// The one balloon of the main window: a title with an icon, a text and a
// close button, pointing at a spot just above the bottom edge of a control.
class Balloon : public QWidget
{
    Q_OBJECT
public:
    explicit Balloon(QWidget *owner);

    void showAt(const QPoint &anchor, const QString &title, const QString &text, int icon);
    QString title() const { return m_title; }
    QString text() const { return m_text; }
    int icon() const { return m_icon; }

signals:
    void closeClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QRect closeButtonRect() const;
    QString m_title;
    QString m_text;
    QString m_lines; // the text with LF line breaks, as it is painted
    int m_icon = 0;
    QRect m_body;
};
