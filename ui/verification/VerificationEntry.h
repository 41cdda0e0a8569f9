#pragma once

#include "document/Severity.h"

#include <QFrame>
#include <QPixmap>
#include <QPointer>

#include <array>

class QScrollArea;
class TMain;

// One entry of the verification's result list: a rounded panel with the
// icon of its kind, a bold title, the text and, when it concerns a field, a
// line that leads to that field. A click anywhere on it goes to the field,
// selecting the task that was selected when the entry was made.
//
// The entry paints its texts itself and keeps its height for the width it
// was last asked about: a run adds entry after entry and the list is laid
// out again between them, which must not measure every earlier text again.
class TWeryfikacjaElement : public QFrame
{
    Q_OBJECT
public:
    // Creates the entry, hidden, at the end of the list (the contents of
    // list); the list shows its new entries together.
    TWeryfikacjaElement(TMain &main, QScrollArea *list, Severity kind, const QString &title, const QString &text,
                        QWidget *control);
    ~TWeryfikacjaElement() override;

    Severity Kind() const { return m_kind; }
    int TaskIndex() const { return m_taskIndex; }
    QWidget *Control() const { return m_control; }
    QString Title() const { return m_title; }
    QString Text() const { return m_text; }
    // The line that leads to the field (empty without a field).
    QString Link() const { return m_link; }

    void ElementClick();

    static QString LinkCaption(Severity kind);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Where the title, the text and the link go at a width.
    struct Lines
    {
        QRect title;
        QRect text;
        QRect link;
        int height;
    };
    Lines LayOut(int width) const;
    const Lines &LinesFor(int width) const;
    QFont TitleFont() const;

    TMain &m_main;
    Severity m_kind;
    QString m_title; // empty when it was blank
    QString m_text;  // as made, line breaks CR LF
    QString m_link;
    QPixmap m_icon;
    int m_taskIndex;
    QPointer<QWidget> m_control;
    // The layouts ask at a few widths in turn (with and without the list's
    // scroll bar): a few are kept.
    struct Measured
    {
        int width = -1;
        Lines lines{};
    };
    mutable std::array<Measured, 4> m_measured{};
    mutable std::size_t m_nextMeasured = 0;
};
