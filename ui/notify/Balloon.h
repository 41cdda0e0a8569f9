#pragma once

#include "document/Severity.h"
#include "grid/BalloonHints.h"

#include <QObject>
#include <QPainterPath>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class Sounds;
class UserMessages;

// Whether the desktop composes translucent windows over what lies below
// them; without a compositor their transparent parts show black.
bool TranslucentWindowsAvailable();

// The balloon itself: a title with an icon, a text and a close button,
// pointing at a spot just above the bottom edge of a control. It stands
// wholly on the screen that holds the spot: near the screen's right edge it
// moves left, near its bottom it opens above the spot, its pointer always
// on the spot.
class Balloon : public QWidget
{
    Q_OBJECT
public:
    explicit Balloon(QWidget *owner);

    void showAt(const QPoint &anchor, const QString &title, const QString &text, Severity icon);
    QString title() const { return m_title; }
    QString text() const { return m_text; }
    Severity icon() const { return m_icon; }
    // The tip of the pointer, in the balloon's coordinates.
    QPoint tip() const { return m_tip; }
    // The balloon's outline, the pointer included.
    QPainterPath outline() const;

signals:
    void closeClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    // A click on the balloon, but for its close button, is meant for what
    // lies under it: the balloon goes and the click reaches that widget.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect closeButtonRect() const;
    void passOn(QMouseEvent *event);
    void placeOnScreen(const QPoint &anchor, const QSize &body);
    void shapeWithoutCompositor();
    QString m_title;
    QString m_text;
    QString m_lines; // the text with LF line breaks, as it is painted
    Severity m_icon = Severity::None;
    QRect m_body;
    QPoint m_tip;
    bool m_above = false; // the body stands above the anchor, the pointer below it
    QPointer<QWidget> m_clickTarget; // what a click passed on to, until its button is released
};

// The one balloon hint of a window. It points at a control and follows it:
// when the control moves by a few pixels, hides or 8 seconds have passed, the
// balloon goes; a click anywhere in the program hides it too. A control that
// grows or shrinks where it stands (a memo taking a paste) keeps its hint,
// which points at it anew. The grids reach it through the BalloonHints
// interface.
class BalloonHint : public QObject, public BalloonHints
{
    Q_OBJECT
public:
    BalloonHint(QWidget *window, Sounds &sounds, UserMessages &messages);
    ~BalloonHint() override;

    void ShowBalloonHint(QWidget *control, const QString &title, const QString &text, Severity icon, bool focus);
    void ShowBalloonHintAt(const QPoint &screenPoint, const QString &title, const QString &text, Severity icon);
    void HideBalloonHint(bool keepTracking = false);
    QPoint GetBalloonHintAnchor(QWidget *control) const;
    // The 300 ms tick that checks the anchor and the time.
    void BalloonHintTimerTimer();

    bool isShown() const;
    QWidget *control() const { return m_control; }
    Balloon *balloon() const { return m_balloon; }

    // BalloonHints, for the grids and their editors.
    void show(QWidget *control, const QString &title, const QString &text, Severity icon, bool focus) override;
    void hide(bool keepTracking) override;
    bool draws(char32_t code) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    Sounds &m_sounds;
    Balloon *m_balloon;
    QPointer<QWidget> m_control;
    QPoint m_anchor;
    QPoint m_controlAt; // the control's top left corner on the screen
    QSize m_controlSize;
    QPoint m_controlCell; // the cell of a grid or list the hint points at
    qint64 m_expiry = 0;
    QTimer m_timer;
};
