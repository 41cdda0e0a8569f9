#include "grid/ValueLength.h"

#include "document/Cp1250.h"
#include "document/LineBreaks.h"
#include "document/XmlFields.h"
#include "grid/GridHelpers.h"

#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QValidator>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

class MemoLengthLimit : public QObject
{
public:
    MemoLengthLimit(QPlainTextEdit *memo, std::function<void()> tooLong)
        : QObject(memo), m_memo(memo), m_tooLong(std::move(tooLong)), m_characters(memo->document()->characterCount())
    {
        connect(memo->document(), &QTextDocument::contentsChange, this, &MemoLengthLimit::contentsChanged);
    }

private:
    void contentsChanged(int position, int removed, int added)
    {
        QTextDocument *document = m_memo->document();
        // A guard that answered the change before this one (the code page's)
        // may have taken characters out of what came in; the document does
        // not tell of edits made while it tells of one. What came in is what
        // the document grew by, so that nothing after it is taken.
        const int before = m_characters;
        m_characters = document->characterCount();
        added = std::clamp(m_characters - before + removed, 0, added);
        if (m_cutting || added <= 0)
            return;
        // Measured as the file will hold it: a line break of either kind (a
        // new paragraph, or Shift+Enter's line separator) takes two.
        const QString text = MemoText(m_memo);
        qsizetype excess = StoredLength(text) - kMaxValueLength;
        if (excess <= 0)
            return;
        // The end of what came in goes.
        const int end = std::min(position + added, int(text.size()));
        int from = end;
        while (from > position && excess > 0) {
            --from;
            excess -= StoredLength(QStringView(text).mid(from, 1));
        }
        QTextCursor cut(document);
        cut.setPosition(from);
        cut.setPosition(end, QTextCursor::KeepAnchor);
        m_cutting = true;
        cut.removeSelectedText();
        m_cutting = false;
        m_characters = document->characterCount();
        if (m_tooLong)
            m_tooLong();
    }

    QPlainTextEdit *m_memo;
    std::function<void()> m_tooLong;
    bool m_cutting = false;
    int m_characters; // the document's, after the last change
};

// How many characters of text, from its start, fit into room as the file
// measures them: a line break of any form takes two, a character the file
// cannot hold none, and a surrogate pair is taken or left whole.
qsizetype fittingStart(QStringView text, qsizetype room)
{
    qsizetype used = 0;
    qsizetype n = 0;
    while (n < text.size()) {
        const QChar ch = text[n];
        qsizetype step = 1;
        qsizetype cost = 1;
        if (const qsizetype breakLength = LineBreakAt(text, n)) {
            step = breakLength;
            cost = 2;
        } else if (ch.isHighSurrogate() && n + 1 < text.size() && text[n + 1].isLowSurrogate()) {
            step = cost = 2;
        }
        // A character the file cannot hold takes no room: the code page's
        // guard of a grid's editor, which hears of the text only once the
        // edit holds it, takes it out after this.
        if (!Cp1250::canEncode(ch))
            cost = 0;
        if (used + cost > room)
            break;
        used += cost;
        n += step;
    }
    return n;
}

// A one-line editor's text passes here whenever it changes (a validator is
// asked before the edit takes a change and may change it further): what
// came in is found against the text shown before it, its line breaks become
// blanks when the user put it in, and what would go beyond the longest value
// is left out of its end.
class LineLengthLimit : public QValidator
{
public:
    LineLengthLimit(QLineEdit *edit, std::function<void()> tooLong)
        : QValidator(edit), m_edit(edit), m_inner(edit->validator()), m_tooLong(std::move(tooLong)),
          m_before(edit->text())
    {
        // A paste beyond this is more than the longest value even when every
        // pair of its characters is a CR LF that becomes one blank: the edit
        // may leave out the rest before it asks.
        edit->setMaxLength(2 * kMaxValueLength + 2);
        edit->setValidator(this);
        // Read from the edit: a handler that changed the text while the
        // change was being told leaves a stale text in the signals that
        // follow.
        connect(edit, &QLineEdit::textChanged, this, [this] { m_before = m_edit->text(); });
    }

    State validate(QString &input, int &pos) const override
    {
        // The edit taking what came in, as this left it (below).
        if (m_rebuilding)
            return Acceptable;
        // A step back or forth through the edit's history (the only change
        // that leaves a step to redo) brings back a text the edit held: a
        // loaded value keeps its line breaks.
        if (m_edit && m_edit->isRedoAvailable())
            return Acceptable;
        // What came in lies between what the text shares with the one before
        // at its start and at its end.
        const qsizetype shared = std::min(m_before.size(), input.size());
        qsizetype start = 0;
        while (start < shared && m_before[start] == input[start])
            ++start;
        qsizetype tail = 0;
        while (tail < shared - start && m_before[m_before.size() - 1 - tail] == input[input.size() - 1 - tail])
            ++tail;
        const qsizetype end = input.size() - tail;
        if (start == end)
            return Acceptable; // nothing came in: a deletion, or the text as it stands
        // The user's own edit, not a value loaded with setText (which starts
        // the edit's history anew and so leaves it unmodified).
        const bool typed = m_edit && m_edit->isModified();
        const QString came = input.mid(start, end - start);
        QString in = typed ? ToOneLine(came) : came;
        // The line breaks became blanks first: the code page's guard would
        // take a line separator out and join the words on either side.
        if (m_inner) {
            int at = int(in.size());
            m_inner->validate(in, at);
        }
        const qsizetype room = kMaxValueLength - StoredLength(QStringView(input).left(start))
                               - StoredLength(QStringView(input).mid(end));
        const qsizetype kept = fittingStart(in, std::max<qsizetype>(room, 0));
        const bool cut = kept < in.size();
        in.truncate(kept);
        if (cut && typed && m_tooLong)
            m_tooLong();
        if (in == came)
            return Acceptable;
        if (typed) {
            // Nothing of it is left (a key typed into a full field): refused,
            // the edit goes back to the text before it and keeps its history.
            if (in.isEmpty() && tail == m_before.size() - start)
                return Invalid;
            if (takeAsAnEdit(start, m_before.size() - tail, in)) {
                input = m_edit->text();
                pos = m_edit->cursorPosition();
                return Acceptable;
            }
        }
        const qsizetype shrunk = came.size() - in.size();
        input.replace(start, end - start, in);
        if (pos >= end)
            pos -= int(shrunk);
        else if (pos > start)
            pos = int(std::min<qsizetype>(pos, start + in.size()));
        return Acceptable;
    }

private:
    // The user's edit put in `in` where the text before it held [from, to).
    // The edit would take a text its validator changed as a new text and
    // forget its history, so that Ctrl+Z could not bring back a value that
    // a paste replaced; it takes what is left of a paste as an edit of its
    // own instead, one step of its history. Whether it could.
    bool takeAsAnEdit(qsizetype from, qsizetype to, const QString &in) const
    {
        const QString kept = m_before.left(from) + in + m_before.mid(to);
        const QScopedValueRollback<bool> rebuilding(m_rebuilding, true);
        const auto selStart = [this] {
            return m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
        };
        const auto selEnd = [this] {
            return m_edit->hasSelectedText() ? m_edit->selectionEnd() : m_edit->cursorPosition();
        };
        {
            // Back to the text before the edit, which none of the listeners
            // needs to hear of: it stood until now. A paste is a step of the
            // history of its own, and its undo brings back the selection it
            // replaced. An edit that joined the typing before it (a drop, a
            // key) cannot be taken back alone: it goes forth again, and the
            // edit takes the text as changed here and starts its history anew.
            const QSignalBlocker quiet(m_edit.data());
            m_edit->undo();
            if (m_edit->text() != m_before || selStart() > from || selEnd() < to) {
                m_edit->redo();
                return false;
            }
        }
        // The selection holds what the edit replaced: it takes what is kept
        // of the edit's own text.
        const qsizetype start = selStart();
        m_edit->insert(kept.mid(start, kept.size() - start - (m_before.size() - selEnd())));
        return true;
    }

    QPointer<QLineEdit> m_edit;
    QPointer<const QValidator> m_inner; // the code page's guard
    std::function<void()> m_tooLong;
    QString m_before; // the text the edit shows
    mutable bool m_rebuilding = false;
};

} // namespace

void LimitValueLength(QLineEdit *edit, std::function<void()> tooLong)
{
    new LineLengthLimit(edit, std::move(tooLong));
}

void LimitValueLength(QPlainTextEdit *memo, std::function<void()> tooLong)
{
    new MemoLengthLimit(memo, std::move(tooLong));
}
