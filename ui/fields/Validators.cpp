/*
 * Text checks for form fields: a trimming helper, whole-value checks of web addresses and post
 * codes, the Polish messages shown when a value fails, per-key filters that say which characters a
 * field lets through while typing, and the position-by-position expectation for the registry
 * number. The code-page guards remove whatever Cp1250::removeUnencodable strips. A line edit gets
 * a QValidator that rewrites its input. A memo gets an object that listens to its document's
 * contentsChange and replaces the inserted range. GuardCp1250 picks the guard by widget type, and
 * each guard reports the dropped characters through the callback only while the field has focus.
 */
#include "ui/fields/Validators.h"

#include "document/Cp1250.h"
#include "grid/GridCell.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

// Scans in from both ends past every character with code 32 or below (space and control
// characters, not other Unicode spaces). For "  ab\t", first stops at 2 and last at 3, giving
// mid(2, 2) = "ab". For an empty or all-blank text, last ends at first - 1, so the length is 0 and
// the result is empty.
QString TrimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size() - 1;
    while (first <= last && text.at(first).unicode() <= 32)
        ++first;
    while (last >= first && text.at(last).unicode() <= 32)
        --last;
    return text.mid(first, last - first + 1);
}

namespace {

// Only '0' to '9'; QChar::isDigit would also accept the digits of other scripts.
bool isAsciiDigit(QChar ch)
{
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

} // namespace

bool IsWebAddressText(const QString &text)
{
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// Six characters, a hyphen at index 2 and digits elsewhere: "00-950" passes, while "00950" and
// "00-95a" fail. The size test comes first, so text.at never reads past the end.
bool IsPostCodeText(const QString &text)
{
    if (text.size() != 6 || text.at(2) != QLatin1Char('-'))
        return false;
    for (int i : {0, 1, 3, 4, 5})
        if (!isAsciiDigit(text.at(i)))
            return false;
    return true;
}

namespace ValidationMessage {
// Each message puts a headline and the explanation of the format on two lines, split by \r\n.
const QString TalmoNo = QStringLiteral(
    "To nie jest prawidłowy numer rejestru TALMO!\r\nPrawidłowy numer rejestru TALMO składa się z dużych liter i "
    "cyfr, wg schematu dwie cyfry, litera, cztery cyfry, litera, dwie cyfry (np. 22Q1234A8).");
const QString WebAddress = QStringLiteral(
    "To nie jest prawidłowy adres strony internetowej!\r\nPrawidłowy adres strony internetowej ma ma format "
    "\"http://domena.tld\" plus opcjonalnie nazwę podstrony.");
const QString PostCode = QStringLiteral(
    "To nie jest prawidłowy kod pocztowy!\r\nPrawidłowy kod pocztowy ma format \"XX-XXX\", gdzie X to cyfry od 0 "
    "do 9.");
const QString KRS = QStringLiteral(
    "To nie jest prawidłowy numer KRS!\r\nPrawidłowy numer KRS zawiera dokładnie 10 cyfr, z czego pierwsze trzy "
    "są zawsze zerami.");
const QString NIP = QStringLiteral(
    "To nie jest prawidłowy NIP!\r\nPrawidłowy NIP zawiera dokładnie 10 cyfr, opcjonalnie rozdzielonych spacjami "
    "lub znakami \"-\". Ostatnia cyfra jest sumą kontrolną.");
const QString REGON = QStringLiteral(
    "To nie jest prawidłowy REGON!\r\nPrawidłowy REGON zawiera 9 lub 14 cyfr, opcjonalnie rozdzielonych spacjami "
    "lub znakami \"-\". Ostatnia cyfra jest sumą kontrolną.");
} // namespace ValidationMessage

// Codes up to 31 are control characters, and every filter lets them through so that editing keys
// keep working. The Phone, NIP, REGON and Currency filters raise the bound to 32 and so also admit
// a space. A filter value outside the listed cases yields false.
bool KeyAllowed(KeyFilter filter, QChar ch)
{
    const ushort code = ch.unicode();
    switch (filter) {
    case KeyFilter::Phone:
        return code <= 32 || ch == QLatin1Char('+') || isAsciiDigit(ch);
    case KeyFilter::Date:
    case KeyFilter::PostCode:
        return code <= 31 || ch == QLatin1Char('-') || isAsciiDigit(ch);
    case KeyFilter::PositiveInteger:
    case KeyFilter::KRS:
        return code <= 31 || isAsciiDigit(ch);
    case KeyFilter::NIP:
    case KeyFilter::REGON:
        return code <= 32 || ch == QLatin1Char('-') || isAsciiDigit(ch);
    case KeyFilter::Email:
        // EmailChars is consulted only for codes below 128, so no non-ASCII character passes,
        // whatever the set holds.
        return code <= 31 || (code < 128 && EmailChars.contains(ch));
    case KeyFilter::Currency:
        // Besides digits, comma and minus, the letters L, N, P, Z and Ł are admitted in both
        // cases.
        return code <= 32 || ch == QLatin1Char(',') || ch == QLatin1Char('-') || isAsciiDigit(ch)
            || QStringLiteral("LNPZlnpzŁł").contains(ch);
    }
    return false;
}

// Lengths 0, 1, 3 to 6 and 8 expect a digit, and lengths 2 and 7 expect a letter. So at length 2
// the third character must be a letter. At length 9 or more, or at a negative length, nothing more
// is expected.
TalmoNoExpect TalmoNoExpected(int length)
{
    switch (length) {
    case 0: case 1: case 3: case 4: case 5: case 6: case 8:
        return TalmoNoExpect::Digit;
    case 2: case 7:
        return TalmoNoExpect::Letter;
    default:
        return TalmoNoExpect::Nothing;
    }
}

const QString TalmoNoExpectedDigit = QStringLiteral(
    "Oczekiwano cyfry!\r\nPrawidłowy numer rejestru TALMO składa się z dużych liter i cyfr, wg schematu dwie "
    "cyfry, litera, cztery cyfry, litera, dwie cyfry (np. 22Q1234A8).");
const QString TalmoNoExpectedLetter = QStringLiteral(
    "Oczekiwano litery!\r\nPrawidłowy numer rejestru TALMO składa się z dużych liter i cyfr, wg schematu dwie "
    "cyfry, litera, cztery cyfry, litera, dwie cyfry (np. 22Q1234A8).");
const QString TalmoNoIsValid = QStringLiteral("Numer TALMO jest prawidłowy.");

// --- code page 1250 -------------------------------------------------------------

Cp1250LineGuard::Cp1250LineGuard(QLineEdit *field, RefusedChars refused)
    : QValidator(field), m_field(field), m_refused(std::move(refused))
{
}

// Never rejects: it returns Acceptable, and it replaces input with the encodable characters only
// when something was removed. pos is handed to removeUnencodable together with the text.
QValidator::State Cp1250LineGuard::validate(QString &input, int &pos) const
{
    QString removed;
    const QString kept = Cp1250::removeUnencodable(input, &removed, &pos);
    if (!removed.isEmpty()) {
        input = kept;
        // Only what the user typed or pasted is worth a word (the edit of a
        // combo box has its focus through the combo box).
        const bool focused = m_field && (m_field->hasFocus()
                                         || (m_field->parentWidget() && m_field->parentWidget()->hasFocus()));
        // m_field is a QPointer, so once the edit is deleted it reads as null, focused is false
        // and nothing is reported; an empty callback is never called.
        if (m_refused && focused)
            m_refused(m_field, removed);
    }
    return Acceptable;
}

// The guard is parented to the memo and lives as long as it does. Its one hook is contentsChange,
// so every insertion into the document passes through contentsChanged, whether it comes from
// typing, pasting or setPlainText.
Cp1250MemoGuard::Cp1250MemoGuard(QPlainTextEdit *memo, RefusedChars refused)
    : QObject(memo), m_memo(memo), m_refused(std::move(refused))
{
    connect(memo->document(), &QTextDocument::contentsChange, this, &Cp1250MemoGuard::contentsChanged);
}

// Only insertions are examined; the count of removed characters is ignored. The end is clamped to
// characterCount() - 1 because the document's count includes its final paragraph separator, past
// which a cursor cannot select.
void Cp1250MemoGuard::contentsChanged(int position, int, int added)
{
    if (m_cleaning || added <= 0)
        return;
    QTextDocument *doc = m_memo->document();
    QTextCursor range(doc);
    range.setPosition(position);
    range.setPosition(qMin(position + added, doc->characterCount() - 1), QTextCursor::KeepAnchor);
    // selectedText() gives line and paragraph breaks as U+2028 and U+2029:
    // they are line breaks of the memo, not characters to refuse.
    QString inserted = range.selectedText();
    inserted.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    inserted.replace(QChar::LineSeparator, QLatin1Char('\n'));
    QString removed;
    const QString replacement = Cp1250::removeUnencodable(inserted, &removed);
    if (removed.isEmpty())
        return;
    // The guard's own insertText emits contentsChange again. m_cleaning makes that nested call
    // return at once instead of examining the replacement.
    m_cleaning = true;
    range.insertText(replacement);
    m_cleaning = false;
    // Only the memo's own focus counts here, whereas the line guard also accepts focus on the
    // edit's parent.
    if (m_refused && m_memo->hasFocus())
        m_refused(m_memo, removed);
}

// Combo boxes are tested first, and only an editable one with a line edit gets the validator. A
// plain QLineEdit gets its own validator through setValidator, and a QPlainTextEdit gets a memo
// guard owned by the memo. Any other widget, QTextEdit included, stays unguarded.
void GuardCp1250(QWidget *field, const RefusedChars &refused)
{
    if (auto *combo = qobject_cast<QComboBox *>(field)) {
        if (combo->isEditable() && combo->lineEdit())
            combo->lineEdit()->setValidator(new Cp1250LineGuard(combo->lineEdit(), refused));
    } else if (auto *line = qobject_cast<QLineEdit *>(field)) {
        line->setValidator(new Cp1250LineGuard(line, refused));
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
        new Cp1250MemoGuard(memo, refused);
    }
}
