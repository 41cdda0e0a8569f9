#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

// The text editor of a field, whichever kind of widget it is: a single-line
// edit (also the edit of a combo box or of a grid cell), a memo or a rich
// text edit. The one place that knows the three kinds.
class FieldEditor
{
public:
    // The editor that has the keyboard focus (none when no editor has it).
    static FieldEditor focused();
    // The editor that the widget is; a combo box acts through its edit.
    static FieldEditor of(QWidget *widget);
    // A text control in the sense of the edit actions: an editor or any
    // combo box.
    static bool isTextControl(QWidget *widget);

    explicit operator bool() const { return m_line || m_plain || m_rich; }
    QWidget *widget() const;
    bool isReadOnly() const;
    bool hasSelection() const;
    // The text as the editor holds it (line breaks LF).
    QString text() const;
    // Setting the text tells the control that it changed: its change
    // handlers run.
    void setText(const QString &text);
    // The text put in by an action the user chose on the field: those that
    // listen for the user's edits hear it as they hear typing.
    void putIn(const QString &text);

    void cut();
    void copy();
    void paste();
    void selectAll();
    // Only the selection goes, never the whole text.
    void removeSelection();

private:
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_plain = nullptr;
    QTextEdit *m_rich = nullptr;
};
