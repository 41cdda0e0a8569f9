/*
 * Edits one grid cell in place. TCellEditor is a frame laid over the cell in the grid viewport; it
 * holds a TCellInplaceEdit and, for date cells, a calendar button. TCellInplaceEdit keeps a
 * single-line and a multi-line edit, shows whichever the cell's flag chooses, and carries text,
 * focus and alignment across when it switches. Keys pass through an event filter: navigation keys
 * go to the grid, Escape, Tab and Enter become KeyPress codes 27, 9 and 13, and other characters
 * are screened by cell kind and by Cp1250. Show opens the editor over a cell, Hide closes it only
 * when the entry validates, and Forget drops the cell unchecked.
 */
#include "grid/CellEditor.h"

#include "document/LineBreaks.h"
#include "document/functions.h"

#include "grid/BalloonHints.h"
#include "document/Cp1250.h"
#include "grid/DatePicker.h"
#include "document/Errors.h"
#include "grid/GridCell.h"
#include "grid/GridDrawing.h"
#include "grid/GridHelpers.h"
#include "grid/StringGridEx.h"
#include "document/XmlFields.h"
#include "grid/ValueLength.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// What a line edit without a frame keeps clear around its text: 2 pixels
// on either side, and the caret's pixel after it.
constexpr int kLineTextMargins = 5;

// True when widget is root or lies anywhere below it in the parent chain; a null widget is inside
// nothing.
bool isInside(const QWidget *widget, const QWidget *root)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w == root)
            return true;
    return false;
}

// Left wins when both Left and Right bits are set; with neither, the text is centred.
Qt::Alignment horizontalAlignment(quint8 alignment)
{
    if (alignment & CellAlignment::Left)
        return Qt::AlignLeft;
    if (alignment & CellAlignment::Right)
        return Qt::AlignRight;
    return Qt::AlignHCenter;
}

} // namespace

// ---- the edit field -------------------------------------------------------

TCellInplaceEdit::TCellInplaceEdit(TCellEditor *editor) : QWidget(editor), m_editor(editor)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_line = new QLineEdit(this);
    m_line->setObjectName(QStringLiteral("CellInplaceLine"));
    m_line->setFrame(false);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("CellInplaceMemo"));
    m_memo->setFrameShape(QFrame::NoFrame);
    m_memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar only for a text taller than the cell: a bar always shown is
    // squashed into a low row and takes a third of a narrow column.
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab moves the focus instead of entering the text, and the filter sees it first and hands it
    // to the grid.
    m_memo->setTabChangesFocus(true);
    // PlaceOverCell counts this one-pixel margin twice in the height of a one-line row.
    m_memo->document()->setDocumentMargin(1);
    layout->addWidget(m_line);
    layout->addWidget(m_memo);
    // The editor starts single-line, with the focus given to this widget passing on to the line
    // edit.
    m_memo->hide();
    setFocusProxy(m_line);
    setFocusPolicy(Qt::StrongFocus);
    for (QWidget *w : {static_cast<QWidget *>(m_line), static_cast<QWidget *>(m_memo)})
        w->installEventFilter(this);
    // The memo's mouse and wheel events arrive at its viewport, so the viewport is watched too.
    m_memo->viewport()->installEventFilter(this);
    // Every change, typed or pasted, is screened for characters Cp1250 cannot hold; changes made
    // by SetText are let through.
    connect(m_line, &QLineEdit::textChanged, this, [this] { RefuseUnencodable(); });
    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] { RefuseUnencodable(); });
    // A cell holds whatever the file holds, up to the longest value.
    const auto tooLong = [this] {
        m_editor->Host().hints().show(m_editor, HintTitle, ValueTooLongText(), Severity::Information, false);
    };
    LimitValueLength(m_line, tooLong);
    LimitValueLength(m_memo, tooLong);
}

QWidget *TCellInplaceEdit::ActiveEdit() const
{
    return m_multiline ? static_cast<QWidget *>(m_memo) : static_cast<QWidget *>(m_line);
}

QString TCellInplaceEdit::Text() const
{
    // The memo's line breaks come back as CR LF and SetText turns them back into LF, so cells keep
    // CR LF while the memo holds LF.
    return m_multiline ? ToCrLf(MemoText(m_memo)) : m_line->text();
}

void TCellInplaceEdit::SetText(const QString &text)
{
    // Held while loading, so the textChanged signals of a loaded text pass RefuseUnencodable
    // untouched.
    m_settingText = true;
    if (m_multiline)
        m_memo->setPlainText(ToLf(text));
    else
        m_line->setText(text);
    m_settingText = false;
    SetAlignment(m_alignment | 0x80); // re-applies the alignment to the new text
}

void TCellInplaceEdit::SelectAll()
{
    if (m_multiline)
        m_memo->selectAll();
    else
        m_line->selectAll();
}

void TCellInplaceEdit::SetMultiline(bool value)
{
    if (m_multiline == value)
        return;
    const QString text = Text();
    QWidget *before = ActiveEdit();
    const bool focused = before->hasFocus();
    m_multiline = value;
    QWidget *now = ActiveEdit();
    // The edit that takes over has the focus before the other one hides: a
    // focused control that hides hands the focus on to the next control of
    // the window, out of the grid, and the page scrolls after it.
    now->show();
    setFocusProxy(now);
    if (focused)
        now->setFocus(Qt::OtherFocusReason);
    before->hide();
    SetText(text);
}

void TCellInplaceEdit::SetAlignment(quint8 value)
{
    // Bit 0x80 is a flag, not an alignment: with it the alignment is applied again even when
    // unchanged. The low seven bits are the alignment.
    const bool force = value & 0x80;
    value &= 0x7F;
    if (m_alignment == value && !force)
        return;
    m_alignment = value;
    const Qt::Alignment h = horizontalAlignment(value);
    m_line->setAlignment(h | Qt::AlignVCenter);
    QTextOption option = m_memo->document()->defaultTextOption();
    option.setAlignment(h);
    m_memo->document()->setDefaultTextOption(option);
}

int TCellInplaceEdit::SelStart() const
{
    if (m_multiline)
        return m_memo->textCursor().selectionStart();
    // Without a selection, the start and end are both the caret, just as the memo's cursor reports
    // its position for both.
    return m_line->hasSelectedText() ? m_line->selectionStart() : m_line->cursorPosition();
}

int TCellInplaceEdit::SelEnd() const
{
    if (m_multiline)
        return m_memo->textCursor().selectionEnd();
    return m_line->hasSelectedText() ? m_line->selectionEnd() : m_line->cursorPosition();
}

int TCellInplaceEdit::CaretPos() const
{
    return m_multiline ? m_memo->textCursor().position() : m_line->cursorPosition();
}

void TCellInplaceEdit::CaretToEnd()
{
    if (m_multiline) {
        QTextCursor cursor = m_memo->textCursor();
        cursor.movePosition(QTextCursor::End);
        m_memo->setTextCursor(cursor);
    } else {
        m_line->deselect();
        m_line->setCursorPosition(int(m_line->text().size()));
    }
}

bool TCellInplaceEdit::CaretAtRight() const
{
    const int length = m_multiline ? int(MemoText(m_memo).size()) : int(m_line->text().size());
    const int start = SelStart();
    const int end = SelEnd();
    // With "abc" wholly selected, start 0, end 3 and caret 3 give true, so Right leaves the cell;
    // a selection that does not start at 0 keeps Right in the text.
    return CaretPos() == length && (start == 0 || start == end) && end == length;
}

bool TCellInplaceEdit::CaretAtLeft() const
{
    const int length = m_multiline ? int(MemoText(m_memo).size()) : int(m_line->text().size());
    const int end = SelEnd();
    // The mirror of CaretAtRight: the caret at 0 with nothing selected or everything selected.
    return CaretPos() == 0 && SelStart() == 0 && (end == 0 || end == length);
}

void TCellInplaceEdit::RefuseUnencodable()
{
    // Changes made by code are not screened, and this also keeps the rewrite below from calling
    // itself.
    if (m_settingText)
        return;
    const QString text = m_multiline ? MemoText(m_memo) : m_line->text();
    QString removed;
    // The caret is handed in so that it can stand at the matching place in the cleaned text.
    int pos = CaretPos();
    const QString clean = Cp1250::removeUnencodable(text, &removed, &pos);
    // Nothing was dropped, so the text and the caret are left alone.
    if (removed.isEmpty())
        return;
    m_settingText = true;
    if (m_multiline) {
        m_memo->setPlainText(clean);
        QTextCursor cursor = m_memo->textCursor();
        cursor.setPosition(pos);
        m_memo->setTextCursor(cursor);
    } else {
        m_line->setText(clean);
        m_line->setCursorPosition(pos);
    }
    m_settingText = false;
    BalloonHints &hints = m_editor->Host().hints();
    hints.show(m_editor, HintTitle, RefusedCharsHint(hints, removed), Severity::Information, false);
}

bool TCellInplaceEdit::eventFilter(QObject *watched, QEvent *event)
{
    TStringGridEx *grid = m_editor->Grid();
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched == m_line || watched == m_memo) {
            bool consumed = false;
            // Run through the host's guard, so an exception from a handler is reported through its
            // messages. A consumed key returns true and never reaches the edit.
            RunGuarded(m_editor->Host().messages(), [&] { consumed = KeyDown(static_cast<QKeyEvent *>(event)); });
            return consumed;
        }
        break;
    case QEvent::ShortcutOverride:
        // Keys the editor handles itself are not shortcuts of the window.
        if (watched == m_line || watched == m_memo) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Accepting the override makes the key arrive as an ordinary KeyPress for KeyDown.
                event->accept();
                return true;
            }
        }
        break;
    case QEvent::MouseButtonDblClick:
        // A double-click inside the edit runs the grid's double-click handler as if made on the
        // grid.
        if (grid && grid->OnDblClick)
            RunGuarded(m_editor->Host().messages(), [&] { grid->OnDblClick(grid); });
        break;
    case QEvent::Wheel:
        if (grid) {
            bool handled = false;
            RunGuarded(m_editor->Host().messages(), [&] { handled = grid->GridMouseWheel(static_cast<QWheelEvent *>(event)); });
            // A wheel the grid takes scrolls the grid, not the memo; the grid is repainted and the
            // event stops here.
            if (handled) {
                grid->InvalidateGrid();
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Key down in the edit: navigation keys go to the grid, characters to the
// key-press handling. True when the key was consumed.
bool TCellInplaceEdit::KeyDown(QKeyEvent *event)
{
    TStringGridEx *grid = m_editor->Grid();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    // Left, Right, Home and End pass to the grid only under the grid's AlwaysShowEditor option,
    // and only at the text's edge or with Ctrl.
    const bool forward = grid->Options() & GridOption::AlwaysShowEditor;
    int key = event->key();
    auto sendToGrid = [&] {
        // GridKeyDown gets a copy, so whatever it does to it leaves key unchanged below.
        int k = key;
        grid->GridKeyDown(k, mods);
    };
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Vertical keys always go to the grid, even in the memo, whose lines are thus not walked
        // with the arrows.
        sendToGrid();
        return true;
    case Qt::Key_Escape: {
        // The grid sees Escape first; KeyPress then restores the cell's text and hides the
        // balloon.
        sendToGrid();
        QChar ch(27);
        m_editor->KeyPress(ch);
        return true;
    }
    case Qt::Key_Insert:
        // With Shift, Ctrl or Alt the key stays with the edit.
        if (!(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            sendToGrid();
            return true;
        }
        return false;
    case Qt::Key_Left:
    case Qt::Key_Home:
        if (forward && (ctrl || CaretAtLeft())) {
            sendToGrid();
            return true;
        }
        return false;
    case Qt::Key_Right:
    case Qt::Key_End:
        if (forward && (ctrl || CaretAtRight())) {
            sendToGrid();
            return true;
        }
        return false;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Alt+Tab is not the grid's.
        if (mods & Qt::AltModifier)
            return false;
        sendToGrid(); // to the next cell or out of the grid, which commits
        // When the grid left the focus in the editor, Tab is handled as key 9: validate and reload
        // the text.
        if (m_editor->IsOpen() && isInside(QApplication::focusWidget(), m_editor)) {
            QChar ch(9);
            m_editor->KeyPress(ch);
        }
        return true;
    case Qt::Key_Delete:
        // Ctrl+Delete goes to the grid; plain Delete edits the text.
        if (ctrl) {
            sendToGrid();
            return true;
        }
        return false;
    case Qt::Key_F2:
        if (grid->OnKeyDown)
            grid->OnKeyDown(grid, key, mods);
        // Unless the grid's handler cleared the key, F2 moves the caret to the end and ends any
        // whole selection.
        if (key == Qt::Key_F2)
            CaretToEnd();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Plain Enter falls through to the key handler and the character path.
        if (m_multiline && (mods & (Qt::ControlModifier | Qt::ShiftModifier))) {
            m_memo->insertPlainText(QStringLiteral("\n")); // a new line within the text
            return true;
        }
        break;
    default:
        break;
    }
    if (grid->OnKeyDown) {
        grid->OnKeyDown(grid, key, mods);
        // A handler that sets key to 0 has consumed it.
        if (key == 0)
            return true;
    }
    QChar ch = StringGrid::KeyChar(event);
    // A key that yields no character is left to the edit.
    if (ch.isNull())
        return false;
    // KeyPress returns false only for a character the edit should insert.
    return m_editor->KeyPress(ch);
}

// ---- the editor -----------------------------------------------------------

GridHost &TCellEditor::Host() const
{
    // An editor with no grid falls back to the quiet host.
    return m_grid ? m_grid->Host() : quietGridHost();
}

// A child of the viewport, so its geometry shares the coordinates of the cell rectangles
// PlaceOverCell reads.
TCellEditor::TCellEditor(TStringGridEx *grid) : QFrame(grid->viewport()), m_grid(grid)
{
    setObjectName(QStringLiteral("CellEditor"));
    hide();
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_edit = new TCellInplaceEdit(this);
    // Leaves two pixels above and below the edit; PlaceOverCell adds them to the height of one
    // line.
    m_edit->setContentsMargins(0, 2, 0, 2);
    layout->addWidget(m_edit, 1);
    m_dateButton = new QToolButton(this);
    m_dateButton->setObjectName(QStringLiteral("DateButton"));
    // The button never takes the focus, so a click leaves it in the edit and the focus watcher
    // does not close the editor.
    m_dateButton->setFocusPolicy(Qt::NoFocus);
    m_dateButton->setAutoRaise(true);
    const QPixmap glyph(QStringLiteral(":/DateGlyph.xpm"));
    if (!glyph.isNull() && glyph.height() > 0) {
        // The picture holds its states side by side; the first is the normal one.
        const int states = std::max(1, int(std::lround(double(glyph.width()) / glyph.height())));
        const int w = glyph.width() / states;
        QIcon icon(glyph.copy(0, 0, w, glyph.height()));
        if (states > 1)
            icon.addPixmap(glyph.copy(w, 0, w, glyph.height()), QIcon::Disabled);
        m_dateButton->setIcon(icon);
        m_dateButton->setIconSize(QSize(w, glyph.height()));
    }
    m_dateButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_dateButton->hide();
    layout->addWidget(m_dateButton);
    connect(m_dateButton, &QToolButton::clicked, this, [this] { RunGuarded(Host().messages(), [this] { DateButtonClick(); }); });
    // Leaving the editor for another control of the window commits it.
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // Ignored while the editor is hidden, already hiding, or the date picker is open, and when
        // either side of the change is null. Only a move from inside the editor to a control
        // outside it in the same window closes it; a move to another window leaves it open.
        if (isHidden() || m_hiding || m_pickingDate || !now || !old)
            return;
        if (!isInside(old, this) || isInside(now, this) || now->window() != window())
            return;
        RunGuarded(Host().messages(), [this] { Hide(); });
    });
}

TCellEditor::~TCellEditor()
{
    // Cut here, before the base destructors run, so the watcher cannot fire on an editor whose own
    // part is gone.
    disconnect(m_focusConnection);
}

void TCellEditor::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Filled with the active edit's base colour, so the margins above and below the edit and the
    // space around the button look part of it.
    painter.fillRect(rect(), m_edit->ActiveEdit()->palette().color(QPalette::Base));
}

QString TCellEditor::Text() const
{
    return m_edit->Text();
}

void TCellEditor::SetText(const QString &text)
{
    m_edit->SetText(text);
    // The whole entry is selected, so the first key typed replaces it.
    m_edit->SelectAll();
}

void TCellEditor::PlaceOverCell()
{
    if (!m_cell)
        return;
    QRect r = m_cell->GetRect();
    if (r.isEmpty()) {
        setGeometry(-10000, -10000, 10, 10); // scrolled out of view, still open
        return;
    }
    if (m_cell->Kind() == TCellKind::Date) {
        // A date shows whole beside the calendar button: where the cell is
        // too narrow for both, the editor reaches over the next cell (or
        // over the one before at the right edge of the grid).
        const QFontMetrics metrics(m_edit->LineEdit()->font());
        const int text = std::max(metrics.horizontalAdvance(QStringLiteral("0000-00-00")),
                                  metrics.horizontalAdvance(m_cell->Text()));
        // For a text 70 wide, margins 5, a button 20 and a cell 80 wide, missing is 15. The editor
        // grows 15 to the right when it still ends inside the viewport; otherwise it starts 15
        // further left, but never past 0.
        const int missing = text + kLineTextMargins + m_dateButton->sizeHint().width() - r.width();
        if (missing > 0) {
            if (r.right() + missing < m_grid->viewport()->width())
                r.setRight(r.right() + missing);
            else
                r.setLeft(std::max(0, r.left() - missing));
        }
    }
    if (m_cell->Multiline()) {
        // A row of one line is as high as a line of the grid's font: the
        // memo, with its margins, needs a few pixels more than that to show
        // the line without a scroll bar.
        QPlainTextEdit *memo = m_edit->Memo();
        const QMargins margins = m_edit->contentsMargins();
        // With a line spacing of 16, a document margin of 1 and the two-pixel contents margins,
        // oneLine is 16 + 2 + 4 + 1 = 23.
        const int oneLine = memo->fontMetrics().lineSpacing() + 2 * int(std::ceil(memo->document()->documentMargin()))
                            + margins.top() + margins.bottom() + 1;
        if (r.height() < oneLine)
            r.setHeight(oneLine);
    }
    setGeometry(r);
}

void TCellEditor::Show(TCell *cell)
{
    if (!cell)
        throw Exception(QStringLiteral("TCellEditor.Show() >> error 1"));
    if (IsOpen()) {
        // A different open cell is closed first. When its entry fails validation, or when this
        // same cell is already open, the editor stays as it is and SilentAbort is thrown.
        if (m_cell != cell)
            Hide();
        if (IsOpen())
            throw SilentAbort();
    }
    m_cell = cell;
    // One editor serves every cell, so kind, wrapping, alignment and font are taken afresh from
    // the cell and the grid each time it opens.
    m_dateButton->setVisible(cell->Kind() == TCellKind::Date);
    m_edit->SetMultiline(cell->Multiline());
    m_edit->SetAlignment(cell->Alignment());
    const QFont font = GridPixelFont(m_grid->font());
    m_edit->LineEdit()->setFont(font);
    m_edit->Memo()->setFont(font);
    // Placed and filled before it shows; the focus comes last.
    PlaceOverCell();
    SetText(cell->Text());
    show();
    raise();
    m_edit->ActiveEdit()->setFocus();
}

void TCellEditor::Hide()
{
    if (m_hiding || isHidden())
        return;
    // Held while hiding, so the focus change made below does not call Hide again through the focus
    // watcher.
    m_hiding = true;
    bool valid = true;
    try {
        valid = !m_cell || m_cell->ValidateEdit();
    } catch (...) {
        // Cleared before rethrowing, so the editor can still be hidden later.
        m_hiding = false;
        throw;
    }
    if (!valid) {
        // A failing entry keeps the editor open, raised and focused, with the error shown beside
        // it.
        raise();
        m_edit->ActiveEdit()->setFocus();
        m_grid->ShowValidationError(m_cell);
    } else {
        // The grid takes the focus before the editor goes: a focused
        // control that hides hands the focus on to the next control of the
        // window, which would take it for a visit.
        if (isInside(QApplication::focusWidget(), this))
            m_grid->setFocus();
        hide();
    }
    m_hiding = false;
}

void TCellEditor::Forget()
{
    m_cell = nullptr;
    m_hiding = true;
    if (isInside(QApplication::focusWidget(), this))
        m_grid->setFocus();
    hide();
    m_hiding = false;
}

void TCellEditor::DateButtonClick()
{
    QWidget *form = window();
    if (!form)
        return;
    // While the picker is open the focus watcher leaves the editor open; the flag is cleared on an
    // exception too.
    m_pickingDate = true;
    try {
        TDatePickerForm::ShowDatePicker(form, m_edit->LineEdit(), m_dateButton);
    } catch (...) {
        m_pickingDate = false;
        throw;
    }
    m_pickingDate = false;
    // The focus goes back to the edit after the picker closes.
    m_edit->ActiveEdit()->setFocus();
}

bool TCellEditor::KeyPress(QChar &key)
{
    switch (key.unicode()) {
    case 27:
        // Escape puts back the cell's stored text, selected; the editor stays open.
        if (m_cell)
            SetText(m_cell->Text());
        Host().hints().hide();
        return true;
    case 9:
    case 13:
        // Without a cell, Tab and Enter are swallowed.
        if (!m_cell)
            return true;
        // A passing entry is reloaded from the cell and shown selected; a failing one stays as
        // typed, with the error shown.
        if (m_cell->ValidateEdit())
            SetText(m_cell->Text());
        else
            m_grid->ShowValidationError(m_cell);
        if (key.unicode() == 13 && m_cell) {
            // Only Enter re-applies the cell's wrapping, alignment and place and brings the editor
            // back up with the focus.
            m_edit->SetMultiline(m_cell->Multiline());
            m_edit->SetAlignment(m_cell->Alignment());
            PlaceOverCell();
            show();
            raise();
            m_edit->ActiveEdit()->setFocus();
            // An edit that took over from the other one was given the text
            // without its selection: the entry stands wholly selected after
            // Enter whichever edit shows it, and the next key typed goes
            // where it goes after any other Enter.
            m_edit->SelectAll();
        }
        return true;
    default:
        break;
    }
    // The grid's own key-press handling (its key-press event) comes first.
    if (m_grid->OnKeyPress) {
        m_grid->OnKeyPress(m_grid, key);
        // A handler that clears key has consumed it.
        if (key.isNull())
            return true;
    }
    // EditKeyPress gives true for an allowed character, so KeyPress returns false and the edit
    // inserts it; a refused character returns true.
    return !EditKeyPress(key);
}

bool TCellEditor::KindAllowsChar(int kind, QChar ch, const QString &text)
{
    const ushort u = ch.unicode();
    switch (TCellKind(kind)) {
    case TCellKind::Text:
    case TCellKind::Empty:
        return true;
    case TCellKind::Cash:
        // Money takes space and control characters, comma, minus, digits and the listed letters; a
        // dot is refused.
        return u <= 32 || ch == QLatin1Char(',') || ch == QLatin1Char('-') || IsDigit(ch)
            || QStringLiteral("LNPZlnpz\u0141\u0142").contains(ch);
    case TCellKind::Date:
    case TCellKind::Integer:
        // Digits, minus and control characters only; space is refused.
        return u < 32 || ch == QLatin1Char('-') || IsDigit(ch);
    case TCellKind::Percent:
        return u < 32 || ch == QLatin1Char('%') || ch == QLatin1Char('-') || IsDigit(ch);
    case TCellKind::Email:
        return u < 32 || EmailChars.contains(ch);
    case TCellKind::Phone:
        // Space, plus and digits.
        return u <= 32 || ch == QLatin1Char('+') || IsDigit(ch);
    case TCellKind::IBAN:
        // The test looks at the whole text, not the caret: empty text takes P or a digit, "P"
        // takes L or a digit, and any other text takes digits only, without spaces. Typing P into
        // "12" is refused.
        if (text.isEmpty())
            return u <= 32 || IsDigit(ch) || ch == QLatin1Char('P');
        if (text == QLatin1String("P"))
            return u <= 32 || IsDigit(ch) || ch == QLatin1Char('L');
        return u < 32 || IsDigit(ch);
    }
    // An unknown kind allows everything.
    return true;
}

bool TCellEditor::EditKeyPress(QChar &key)
{
    if (!m_cell)
        return true;
    if (!KindAllowsChar(int(m_cell->Kind()), key, m_edit->Text())) {
        // The key is refused by kind: a beep, and the key is cleared so that callers see a null
        // character and drop it.
        Host().beep();
        key = QChar();
        return false;
    }
    // A character of the right kind must still have a Cp1250 code.
    if (!Cp1250::canEncode(key)) {
        BalloonHints &hints = Host().hints();
        hints.show(this, HintTitle, RefusedCharsHint(hints, QString(key)), Severity::Information, false);
        key = QChar();
        return false;
    }
    return true;
}

void TCellEditor::TypeChar(QChar ch)
{
    if (!IsOpen())
        return;
    // The character passes through the same screening as a typed key; only one let through is
    // inserted at the caret of the active edit.
    if (KeyPress(ch) || ch.isNull())
        return;
    if (m_edit->Multiline())
        m_edit->Memo()->insertPlainText(QString(ch));
    else
        m_edit->LineEdit()->insert(QString(ch));
}
