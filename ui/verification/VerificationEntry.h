#pragma once

#include "document/Severity.h"

#include <QFrame>
#include <QPointer>

class QLabel;
class QScrollArea;
class TMain;

// One entry of the verification's result list: a rounded panel with the
// icon of its kind, a bold title, the text and, when it concerns a field, a
// line that leads to that field. A click anywhere on it goes to the field,
// selecting the task that was selected when the entry was made.
class TWeryfikacjaElement : public QFrame
{
    Q_OBJECT
public:
    // Creates the entry at the end of the list (the contents of list) and
    // shows the list's end.
    TWeryfikacjaElement(TMain &main, QScrollArea *list, Severity kind, const QString &title, const QString &text,
                        QWidget *control);
    ~TWeryfikacjaElement() override;

    Severity Kind() const { return m_kind; }
    int TaskIndex() const { return m_taskIndex; }
    QWidget *Control() const { return m_control; }
    QString Title() const;
    QString Text() const;
    // The line that leads to the field (empty without a field).
    QString Link() const;

    void ElementClick();

    static QString LinkCaption(Severity kind);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    TMain &m_main;
    Severity m_kind;
    QString m_textValue; // as made, line breaks CR LF
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_text = nullptr;
    QLabel *m_link = nullptr;
    int m_taskIndex;
    QPointer<QWidget> m_control;
};
