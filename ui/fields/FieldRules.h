#pragma once

#include <QObject>
#include <QString>

#include <span>

class BalloonHint;
class NotificationStrip;
class QLineEdit;
class QStackedWidget;
struct Desktop;
struct Pages;
enum class KeyFilter;
enum class TCellKind : quint8;

// The rules of the formatted fields of the pages: which characters each
// field lets through as it is typed, how its value is checked when it is
// left, the hints shown while dates and budget amounts are typed, the date
// buttons, the "(Nie dotyczy)" action and the guard that keeps out what the
// application file cannot store. Each kind of field is one row of a table;
// each page lists its fields and their kinds.
class FieldRules : public QObject
{
    Q_OBJECT
public:
    FieldRules(QStackedWidget *notebook, Pages &pages, Desktop &desktop, BalloonHint &balloon, NotificationStrip &notes);

    // From now on no field is checked: the window is going.
    void windowClosing() { m_closing = true; }
    bool isWindowClosing() const { return m_closing; }

    // Text of an edit or memo without blanks around, line breaks CR LF.
    QString GetEditText(QWidget *control) const;
    void SetEditText(QWidget *control, const QString &text);

    // Checks of a value when its field is left: a wrong value is told in a
    // notification that leads back to the field.
    void ValidateAsDate(QWidget *Sender);
    void ValidateAsTalmoNo(QWidget *Sender);
    void ValidateAsPhoneNumber(QWidget *Sender);
    void ValidateAsCurrency(QWidget *Sender);
    void ValidateAsEmail(QWidget *Sender);
    void A1_HomesiteExit(QWidget *Sender);
    void A1_KodPocztowyExit(QWidget *Sender);
    void ValidateAsKRS(QWidget *Sender);
    void ValidateAsNIP(QWidget *Sender);
    void ValidateAsRegon(QWidget *Sender);

    // Filters of typed characters: a refused character is set to code 0.
    void PhoneKeyPress(QWidget *Sender, QChar &Key);
    void DateKeyPress(QWidget *Sender, QChar &Key);
    void PositiveIntegerKeyPress(QWidget *Sender, QChar &Key);
    void A1_EmailKeyPress(QWidget *Sender, QChar &Key);
    void A1_KodPocztowyKeyPress(QWidget *Sender, QChar &Key);
    void KRSKeyPress(QWidget *Sender, QChar &Key);
    void NIPKeyPress(QWidget *Sender, QChar &Key);
    void REGONKeyPress(QWidget *Sender, QChar &Key);
    void CurrencyKeyPress(QWidget *Sender, QChar &Key);
    void TalmoNoKeyPress(QWidget *Sender, QChar &Key);

    // Fills the focused text field with "(Nie dotyczy)", after asking when
    // it is not empty.
    void EditNieDotyczyExecute();
    void EditDate_BtnClick(QWidget *Sender);
    void DateEditChange(QWidget *Sender);
    // The financial resources of a budget period and the payments of its
    // final beneficiaries (B9_WysSrotFinans and B9_WysSrotFinansBenefi, B9R2_
    // to B9R5_ for the later periods): a hint at the changed one when the
    // payments exceed the resources.
    void WysSrotFinansChange(QLineEdit *changed, QLineEdit *resources, QLineEdit *payments);

    enum class Format { Date, TalmoNo, Phone, Currency, Count, Email, WebAddress, PostCode, KRS, NIP, REGON };
    // A field of a page and its kind.
    struct FieldFormat
    {
        const char *name;
        Format format;
    };

private:
    void attachAll(int page, std::span<const FieldFormat> fields);
    void setupPageB();
    void attach(QWidget *edit, Format format);
    void guardCodePage();
    void refuseKey(QChar &key);
    void filterKey(KeyFilter filter, QChar &key);
    bool textToValidate(QWidget *field, QString &text) const;
    void reportInvalid(QWidget *field, const QString &message);
    void validateWith(QWidget *field, bool (*check)(const QString &), const QString &message);
    void validateAsKind(QWidget *field, TCellKind kind);
    void hint(QWidget *field, const QString &text);
    QWidget *field(const QString &name) const;

    QStackedWidget *m_notebook;
    Pages &m_pages;
    Desktop &m_desktop;
    BalloonHint &m_balloon;
    NotificationStrip &m_notes;
    class FieldEvents *m_events;
    bool m_closing = false;
};
