/*
 * Puts the three kinds of Qt text widget behind one value. of() sets at most one of three pointers
 * from the widget's type, a combo box giving its line edit. Every other method tests those
 * pointers in the same order (line, plain, rich) and acts on the first one set. An empty editor
 * converts to false, is not read-only, has no selection and an empty text, and its actions do
 * nothing.
 */
#include "ui/fields/FieldEditor.h"

#include "grid/GridHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

FieldEditor FieldEditor::focused()
{
    return of(QApplication::focusWidget());
}

FieldEditor FieldEditor::of(QWidget *widget)
{
    FieldEditor e;
    // The combo box is tested first; a combo box that is not editable has no line edit, so the
    // result then stays empty.
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        e.m_line = combo->lineEdit();
    else if (auto *line = qobject_cast<QLineEdit *>(widget))
        e.m_line = line;
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        e.m_plain = plain;
    else if (auto *rich = qobject_cast<QTextEdit *>(widget))
        e.m_rich = rich;
    return e;
}

bool FieldEditor::isTextControl(QWidget *widget)
{
    // The separate combo box test counts a non-editable combo box, for which of() gives an empty
    // editor.
    return qobject_cast<QComboBox *>(widget) || bool(of(widget));
}

QWidget *FieldEditor::widget() const
{
    if (m_line)
        return m_line;
    if (m_plain)
        return m_plain;
    return m_rich;
}

bool FieldEditor::isReadOnly() const
{
    if (m_line)
        return m_line->isReadOnly();
    if (m_plain)
        return m_plain->isReadOnly();
    return m_rich && m_rich->isReadOnly();
}

bool FieldEditor::hasSelection() const
{
    if (m_line)
        return m_line->hasSelectedText();
    if (m_plain)
        return m_plain->textCursor().hasSelection();
    return m_rich && m_rich->textCursor().hasSelection();
}

QString FieldEditor::text() const
{
    if (m_line)
        return m_line->text();
    if (m_plain)
        return MemoText(m_plain);
    return m_rich ? m_rich->toPlainText() : QString();
}

void FieldEditor::setText(const QString &text)
{
    if (m_line)
        m_line->setText(text);
    else if (m_plain)
        m_plain->setPlainText(text);
    else if (m_rich)
        m_rich->setPlainText(text);
}

void FieldEditor::putIn(const QString &text)
{
    // Compared before setText, because afterwards the two texts always match.
    const bool changed = this->text() != text;
    setText(text);
    // setText emits only textChanged, so textEdited is emitted by hand. Only line edits get this,
    // since memos and rich edits have no such signal.
    if (m_line && changed)
        emit m_line->textEdited(m_line->text());
}

void FieldEditor::cut()
{
    if (m_line)
        m_line->cut();
    else if (m_plain)
        m_plain->cut();
    else if (m_rich)
        m_rich->cut();
}

void FieldEditor::copy()
{
    if (m_line)
        m_line->copy();
    else if (m_plain)
        m_plain->copy();
    else if (m_rich)
        m_rich->copy();
}

void FieldEditor::paste()
{
    if (m_line)
        m_line->paste();
    else if (m_plain)
        m_plain->paste();
    else if (m_rich)
        m_rich->paste();
}

void FieldEditor::selectAll()
{
    if (m_line)
        m_line->selectAll();
    else if (m_plain)
        m_plain->selectAll();
    else if (m_rich)
        m_rich->selectAll();
}

void FieldEditor::removeSelection()
{
    // QLineEdit::del with no selection would delete the character right of the cursor, so nothing
    // is done unless there is a selection in a writable editor.
    if (isReadOnly() || !hasSelection())
        return;
    if (m_line)
        m_line->del();
    else if (m_plain)
        m_plain->textCursor().removeSelectedText();
    else if (m_rich)
        m_rich->textCursor().removeSelectedText();
}
