#pragma once

// The guard's hint, Cp1250RefusedText, lives with the code page; callers of
// the guard show it through RefusedCharsHint (grid/BalloonHints.h), which
// knows which characters the balloon can show.
#include "document/Cp1250.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QValidator>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

// A text without its leading and trailing blanks and control characters.
QString TrimBlanks(const QString &text);

// --- checks of whole values (a field is left; the verification) -------------
// Dates, amounts, e-mail addresses and telephone numbers are checked as the
// typed cells check them (TCell::AcceptsEntry, TCell::KindErrorMessage).

bool IsWebAddressText(const QString &text); // begins with http:// or https://
bool IsPostCodeText(const QString &text);   // XX-XXX

// The messages of the other field validators.
namespace ValidationMessage {
extern const QString TalmoNo;
extern const QString WebAddress;
extern const QString PostCode;
extern const QString KRS;
extern const QString NIP;
extern const QString REGON;
} // namespace ValidationMessage

// --- key filters: the characters a field lets through while typing ----------

enum class KeyFilter { Phone, Date, PostCode, PositiveInteger, KRS, NIP, REGON, Email, Currency };
bool KeyAllowed(KeyFilter filter, QChar ch);

// The registry number of the fund is typed position by position: the kind of
// character expected when the text is `length` characters long.
enum class TalmoNoExpect { Digit, Letter, Nothing };
TalmoNoExpect TalmoNoExpected(int length);
extern const QString TalmoNoExpectedDigit;
extern const QString TalmoNoExpectedLetter;
extern const QString TalmoNoIsValid;

// --- code page 1250 -----------------------------------------------------------
// A character that the application file cannot store never enters a field:
// typed or pasted, it is left out and `refused` is told which characters went.

using RefusedChars = std::function<void(QWidget *field, const QString &chars)>;

// For single-line edits (and the edit of a combo box).
class Cp1250LineGuard : public QValidator
{
    Q_OBJECT
public:
    Cp1250LineGuard(QLineEdit *field, RefusedChars refused);
    State validate(QString &input, int &pos) const override;

private:
    QPointer<QLineEdit> m_field;
    RefusedChars m_refused;
};

// For memos: whatever enters the memo's document is cleaned at once.
class Cp1250MemoGuard : public QObject
{
    Q_OBJECT
public:
    Cp1250MemoGuard(QPlainTextEdit *memo, RefusedChars refused);

private:
    void contentsChanged(int position, int removed, int added);
    QPlainTextEdit *m_memo;
    RefusedChars m_refused;
    bool m_cleaning = false;
};

// Installs the guard that fits the field (edit, memo, editable combo box);
// other widgets are left alone.
void GuardCp1250(QWidget *field, const RefusedChars &refused);
