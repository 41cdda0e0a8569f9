#include "grid/ValueLength.h"

#include "document/LineBreaks.h"
#include "document/XmlFields.h"
#include "grid/GridHelpers.h"

#include <QLineEdit>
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

} // namespace

void LimitValueLength(QLineEdit *edit, std::function<void()> tooLong)
{
    edit->setMaxLength(kMaxValueLength);
    // The line edit leaves out what goes beyond its length itself and says
    // so (no validator of the program's edits rejects anything).
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [tooLong = std::move(tooLong)] {
        if (tooLong)
            tooLong();
    });
}

void LimitValueLength(QPlainTextEdit *memo, std::function<void()> tooLong)
{
    new MemoLengthLimit(memo, std::move(tooLong));
}
