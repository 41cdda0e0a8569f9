#pragma once

#include "grid/BalloonHints.h"

#include <QFrame>
#include <QPointer>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QKeyEvent;
class TCell;
class TCellEditor;
class TStringGridEx;

// The edit field of the cell editor: a single-line edit, or a word-wrapping
// multi-line edit for multi-line cells. Its text uses CR LF between lines.
class TCellInplaceEdit : public QWidget
{
    Q_OBJECT

public:
    explicit TCellInplaceEdit(TCellEditor *editor);

    QString Text() const;
    void SetText(const QString &text);
    void SelectAll();

    bool Multiline() const { return m_multiline; }
    void SetMultiline(bool value);
    quint8 Alignment() const { return m_alignment; }
    void SetAlignment(quint8 value);

    // Caret and selection, in characters.
    int SelStart() const;
    int SelEnd() const;
    int CaretPos() const;
    int TextLength() const { return int(Text().size()); }
    void CaretToEnd();

    QLineEdit *LineEdit() const { return m_line; }
    QPlainTextEdit *Memo() const { return m_memo; }
    QWidget *ActiveEdit() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool KeyDown(QKeyEvent *event);
    bool CaretAtLeft() const;
    bool CaretAtRight() const;
    void RefuseUnencodable();

    TCellEditor *m_editor;
    QLineEdit *m_line;
    QPlainTextEdit *m_memo;
    bool m_multiline = false;
    quint8 m_alignment = 0;
    bool m_settingText = false;
};

// The in-place editor of a typed grid: a borderless panel laid over the
// cell being edited, with the edit field and, for date cells, a button that
// opens the date picker. It shows the cell's stored text, filters typed
// characters by the cell's kind and commits through the cell's validation;
// an invalid entry keeps it open and is shown as a balloon.
class TCellEditor : public QFrame
{
    Q_OBJECT

public:
    explicit TCellEditor(TStringGridEx *grid);
    ~TCellEditor() override;

    TStringGridEx *Grid() const { return m_grid; }
    // The services of the editor's grid.
    GridHost &Host() const;
    TCell *Cell() const { return m_cell; }
    TCellInplaceEdit *Edit() const { return m_edit; }
    QToolButton *DateButton() const { return m_dateButton; }
    bool IsOpen() const { return !isHidden(); }

    QString Text() const;
    void SetText(const QString &text);

    // Opens the editor on cell. Throws SilentAbort when an open entry cannot
    // be left or the editor is already open on this cell.
    void Show(TCell *cell);
    // Commits and closes; an invalid entry keeps the editor open.
    void Hide();
    // Closes without validation and forgets the cell (the grid is cleared).
    void Forget();

    void DateButtonClick();

    // Key-press handling of the edit: true when the character was consumed.
    bool KeyPress(QChar &key);
    // The character filter by the cell's kind: false refuses the character.
    bool EditKeyPress(QChar &key);
    // Whether ch may be typed into a cell of kind whose text is text.
    static bool KindAllowsChar(int kind, QChar ch, const QString &text);
    // Types a character as if pressed in the edit (used when a key on the
    // grid opens the editor).
    void TypeChar(QChar ch);
    // Lays the editor over its cell's rectangle; out of sight while the cell
    // is scrolled away.
    void PlaceOverCell();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    friend class TCellInplaceEdit;

    TStringGridEx *m_grid;
    QPointer<TCell> m_cell;
    TCellInplaceEdit *m_edit;
    QToolButton *m_dateButton;
    bool m_hiding = false;
    bool m_pickingDate = false;
    QMetaObject::Connection m_focusConnection;
};
