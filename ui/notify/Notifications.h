#pragma once

#include "document/Severity.h"
#include "ui/navigation/ScrollAnchor.h"

#include <QFrame>
#include <QPointer>
#include <QTimer>

#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class Sounds;
class TNotification;

// The strip at the top of the editing area into which the notes about fields
// slide, newest on top. It owns the notes; a click on one leads back to its
// field through the window.
class NotificationStrip : public QFrame
{
    Q_OBJECT
public:
    // What the strip needs of the window it sits in.
    struct Window
    {
        std::function<int()> currentTask;                    // selected task, -1 for none
        std::function<void(QWidget *control, int task)> goTo; // back to a field of that task
        std::function<QScrollArea *()> shownPage;             // the scroll box of the page below, if any
    };

    NotificationStrip(Sounds &sounds, Window window, QWidget *parent = nullptr);
    ~NotificationStrip() override;

    // A new note, shown at once.
    TNotification *notify(Severity severity, const QString &title, const QString &text, QWidget *control);
    QList<TNotification *> notes() const;
    QScrollArea *scrollBox() const { return m_scrollBox; }

private:
    friend class TNotification;
    void noteAdded(TNotification *note);
    void noteGone(TNotification *note);
    int heightFor(const QList<TNotification *> &notes) const;
    void slideTo(int target);
    // Shows or hides the strip, or changes its height, while the page below
    // keeps what it shows where it stands on the screen.
    template<typename Change>
    void keepingThePage(Change change);

    Sounds &m_sounds;
    Window m_window;
    QScrollArea *m_scrollBox = nullptr;
    QVBoxLayout *m_notesLayout = nullptr;
    ScrollAnchor m_pageAnchor;
    bool m_closing = false;
};

// A note about one field in the strip: it stays 20 seconds and, when
// clicked, leads to its field.
class TNotification : public QFrame
{
    Q_OBJECT
public:
    TNotification(NotificationStrip *strip, Severity severity, const QString &title, const QString &text,
                  QWidget *control);
    ~TNotification() override;

    Severity severity() const { return m_severity; }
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
    NotificationStrip *m_strip;
    Severity m_severity;
    QPointer<QWidget> m_control;
    int m_job;
    QLabel *m_title = nullptr;
    QLabel *m_text = nullptr;
    QLabel *m_link = nullptr;
    QTimer m_timer;
};
