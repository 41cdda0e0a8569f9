/*
 * Gives the formatted fields of the notebook's pages their key filters, leave checks and hints.
 * The constructor finds fields by name through per-page tables of name and format. attach() looks
 * the format up in kFormats and registers its handlers with one FieldEvents filter, which runs
 * them under RunGuarded; date fields also get a text check and their picker button. setupPageB
 * adds the per-period B3 and B9 fields and the resources/payments comparison. guardCodePage passes
 * every line edit and memo outside the grids to GuardCp1250 and LimitValueLength. Checks on
 * leaving report to the notification strip, and typing hints go to the balloon.
 */
#include "ui/fields/FieldRules.h"

#include "document/Guard.h"
#include "document/Money.h"
#include "document/LineBreaks.h"
#include "document/Formats.h"
#include "document/XmlFields.h"
#include "document/functions.h"
#include "grid/BalloonHints.h"
#include "grid/DatePicker.h"
#include "grid/GridCell.h"
#include "grid/StringGrid.h"
#include "grid/ValueLength.h"
#include "ui/desktop/Desktop.h"
#include "ui/fields/FieldEditor.h"
#include "ui/fields/Validators.h"
#include "ui/notify/Balloon.h"
#include "ui/notify/Notifications.h"
#include "ui/window/Pages.h"
#include "ui/window/WindowHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>

using KeyHandler = void (FieldRules::*)(QWidget *, QChar &);
using ExitHandler = void (FieldRules::*)(QWidget *);

// Routes the typed characters and the leaving of the formatted fields to
// their handlers.
class FieldEvents : public QObject
{
public:
    // The filter is a child of the rules object, so it is deleted with it; the messages object is
    // held by reference and must outlive it.
    FieldEvents(FieldRules *rules, UserMessages &messages) : QObject(rules), m_rules(rules), m_messages(messages) {}

    // A null handler is not stored, so value() later returns null for it and the event passes
    // through untouched.
    void attach(QWidget *field, KeyHandler key, ExitHandler exit)
    {
        if (key)
            m_keys.insert(field, key);
        if (exit)
            m_exits.insert(field, exit);
        field->installEventFilter(this);
    }

protected:
    // Only keyPress may eat an event; a focus-out always passes on, so the widget still handles
    // losing focus itself.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *field = static_cast<QWidget *>(watched);
        if (m_rules->isWindowClosing())
            return false; // nothing to check or tell any more
        if (event->type() == QEvent::KeyPress)
            return keyPress(field, static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::FocusOut) {
            // Leaving the field, not opening its context menu or switching to
            // another program.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // The check runs only on a real leave, such as Tab or a click into another field.
            // Opening the context menu or switching to another program raises these two reasons,
            // and the field keeps its text unchecked.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
                if (const ExitHandler exit = m_exits.value(watched))
                    RunGuarded(m_messages, [this, exit, field] { (m_rules->*exit)(field); });
            }
        }
        return false;
    }

private:
    // Each character of the key's text goes through the handler, which may replace it or null it
    // to refuse it. For example, the TalmoNo handler turns 'a' into 'A': changed becomes true, the
    // original event is eaten and "A" is inserted instead.
    bool keyPress(QWidget *field, QKeyEvent *event)
    {
        const KeyHandler handler = m_keys.value(field);
        const QString typed = event->text();
        if (!handler || typed.isEmpty())
            return false; // keys that type nothing: arrows, Delete, Home...
        QString replacement;
        bool changed = false;
        for (QChar original : typed) {
            QChar key = original;
            RunGuarded(m_messages, [this, handler, field, &key] { (m_rules->*handler)(field, key); });
            // A single refused character drops the whole event, so the characters before it in the
            // same event are not typed either.
            if (key.isNull())
                return true; // refused (or handled) by the filter
            changed = changed || key != original;
            replacement += key;
        }
        // With nothing replaced, the widget types the key by its own handling.
        if (!changed)
            return false;
        // QLineEdit::insert replaces any selected text, as typing would.
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->insert(replacement);
        return true;
    }

    FieldRules *m_rules;
    UserMessages &m_messages;
    QHash<QObject *, KeyHandler> m_keys;
    QHash<QObject *, ExitHandler> m_exits;
};

namespace {

// What each kind of formatted field does with a typed character and when it
// is left.
struct FormatHandlers
{
    FieldRules::Format format;
    // Null where a format has no filter for typing; for example, a web address is checked only on
    // leaving.
    KeyHandler key;
    ExitHandler exit;
};

using F = FieldRules::Format;
// attach() registers every row whose format matches. Count has no leave check, and WebAddress has
// no key filter.
const FormatHandlers kFormats[] = {
    {F::Date, &FieldRules::DateKeyPress, &FieldRules::ValidateAsDate},
    {F::TalmoNo, &FieldRules::TalmoNoKeyPress, &FieldRules::ValidateAsTalmoNo},
    {F::Phone, &FieldRules::PhoneKeyPress, &FieldRules::ValidateAsPhoneNumber},
    {F::Currency, &FieldRules::CurrencyKeyPress, &FieldRules::ValidateAsCurrency},
    {F::Count, &FieldRules::PositiveIntegerKeyPress, nullptr},
    {F::Email, &FieldRules::A1_EmailKeyPress, &FieldRules::ValidateAsEmail},
    {F::WebAddress, nullptr, &FieldRules::A1_HomesiteExit},
    {F::PostCode, &FieldRules::A1_KodPocztowyKeyPress, &FieldRules::A1_KodPocztowyExit},
    {F::KRS, &FieldRules::KRSKeyPress, &FieldRules::ValidateAsKRS},
    {F::NIP, &FieldRules::NIPKeyPress, &FieldRules::ValidateAsNIP},
    {F::REGON, &FieldRules::REGONKeyPress, &FieldRules::ValidateAsRegon},
};

using FieldFormat = FieldRules::FieldFormat;

// Each name is searched only within its page's scroll box. A name that is not found gives null,
// which attach() skips.
const FieldFormat kPageWstep[] = {{"W_DataKonkursu", F::Date}};

const FieldFormat kPageA[] = {
    {"A1_Kierunkowy", F::Phone}, {"A1_NrTelefonu", F::Phone}, {"A1_NrFaxu", F::Phone},
    {"A1_Email", F::Email},      {"A1_Homesite", F::WebAddress}, {"A1_KodPocztowy", F::PostCode},
    {"A4_IdTalmo", F::TalmoNo},  {"A4_Kwota", F::Currency},   {"A5_NrRejestru", F::KRS},
    {"A5_NIP", F::NIP},          {"A5_REGON", F::REGON},      {"A5_DataRejestru", F::Date},
    {"A8_Data", F::Date},
};

const FieldFormat kPageB[] = {
    {"B1_Od", F::Date}, {"B1_Do", F::Date}, {"B12_Data1", F::Date}, {"B12_Data2", F::Date}};

const FieldFormat kPageAZ2[] = {{"AZ2_Data", F::Date}, {"AZ2_DataOsw", F::Date}, {"AZ2_NIP", F::NIP}};
const FieldFormat kPageAZ3[] = {{"AZ3_Data", F::Date}, {"AZ3_DataOsw", F::Date}, {"AZ3_NIP", F::NIP}};
const FieldFormat kPageAZ4[] = {{"AZ4_Telefon", F::Phone}};
const FieldFormat kPageBZ4[] = {{"BZ4_Telefon", F::Phone}};
const FieldFormat kPageBZ5[] = {{"BZ5_Telefon", F::Phone}};

// The beneficiary counts (B3) and the budget amounts (B9) of each period
// carry these names after the period's prefix.
const char *const kB3Fields[] = {"LiczbaOsob", "LiczbaInstytucji", "1_1", "1_2", "1_3", "1_4", "1_5", "2_2",
                                 "2_3", "2_4", "2_5", "3_2", "3_3", "3_4", "3_5"};
const char *const kB9Fields[] = {"CalkowityKoszt", "KosztyBiezace", "KosztyInwest", "LaczneKoszty",
                                 "WartWkladuNiefinans", "WartWkladuNiefinansWolont", "WartWkladuRzecz",
                                 "WkladWlasny", "WkladWlasny2", "WnioskowanaKwota", "WysSrotFinans",
                                 "WysSrotFinansBenefi"};
// Periods are numbered 1 to kPeriods, both ends included.
const int kPeriods = 5;

// "B9_" for the first period, "B9R2_" to "B9R5_" for the others.
QString periodPrefix(const char *section, int period)
{
    const QString s = QString::fromLatin1(section);
    // For example, periodPrefix("B3", 3) gives "B3R3_".
    return period == 1 ? s + QLatin1Char('_') : QStringLiteral("%1R%2_").arg(s).arg(period);
}

// Shown at the payments field when it was the one edited.
const QString kPaymentsTooHigh = QStringLiteral(
    "Suma w tym polu nie może być wyższa niż suma w polu \"B.1. Wysokość środków finansowych:\".");
// Shown at the resources field when it was the one edited.
const QString kResourcesTooLow = QStringLiteral(
    "Suma w tym polu nie może być niższa niż suma w polu \"W tym wpłaty i opłaty beneficjentów ostatecznych "
    "zadania:\".");

} // namespace

// attachAll needs m_events, which exists before the body runs because it is made in the
// initializer list.
FieldRules::FieldRules(QStackedWidget *notebook, Pages &pages, Desktop &desktop, BalloonHint &balloon,
                       NotificationStrip &notes)
    : QObject(notebook), m_notebook(notebook), m_pages(pages), m_desktop(desktop), m_balloon(balloon),
      m_notes(notes), m_events(new FieldEvents(this, *desktop.messages))
{
    attachAll(Pages::PageWstep, kPageWstep);
    attachAll(Pages::PageDaneWnioskodawcy, kPageA);
    setupPageB();
    attachAll(Pages::PageZalacznik2, kPageAZ2);
    attachAll(Pages::PageZalacznik3, kPageAZ3);
    attachAll(Pages::PageZalacznik4A, kPageAZ4);
    attachAll(Pages::PageZalacznik4B, kPageBZ4);
    attachAll(Pages::PageZalacznik5, kPageBZ5);
    guardCodePage();
}

QWidget *FieldRules::field(const QString &name) const
{
    // findChild searches every page of the notebook recursively, so a name shared by several
    // widgets returns just one of them.
    return m_notebook->findChild<QWidget *>(name);
}

void FieldRules::attachAll(int page, std::span<const FieldFormat> fields)
{
    for (const FieldFormat &f : fields)
        attach(m_pages.scrollBox(page)->findChild<QWidget *>(QString::fromLatin1(f.name)), f.format);
}

void FieldRules::attach(QWidget *edit, Format format)
{
    if (!edit)
        return;
    const QString name = edit->objectName();
    for (const FormatHandlers &f : kFormats)
        if (f.format == format)
            m_events->attach(edit, f.key, f.exit);
    // Only date fields get the text check and the picker button.
    if (format != Format::Date)
        return;
    auto *line = qobject_cast<QLineEdit *>(edit);
    // textChanged fires for values set by code too; DateEditChange skips the fields that are not
    // visible.
    if (line)
        connect(line, &QLineEdit::textChanged, this,
                [this, line] { RunGuarded(*m_desktop.messages, [this, line] { DateEditChange(line); }); });
    // The date field's button is named like the field with "_Btn".
    if (auto *button = qobject_cast<QAbstractButton *>(field(name + QStringLiteral("_Btn"))))
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { RunGuarded(*m_desktop.messages, [this, button] { EditDate_BtnClick(button); }); });
}

void FieldRules::setupPageB()
{
    attachAll(Pages::PageJednoZadanie, kPageB);
    QScrollArea *page = m_pages.scrollBox(Pages::PageJednoZadanie);
    // Every name in the loop below is resolved from this one hash (27 suffixes times 5 periods,
    // 135 lookups). Within this method, field(...) means the local lambda, not the member that
    // searches the whole notebook.
    const QHash<QString, QWidget *> byName = ControlsByName<QWidget>(page);
    const auto field = [&byName](const QString &name) { return byName.value(name); };
    for (int period = 1; period <= kPeriods; ++period) {
        for (const char *suffix : kB9Fields)
            attach(field(periodPrefix("B9", period) + QString::fromLatin1(suffix)), Format::Currency);
        for (const char *suffix : kB3Fields)
            attach(field(periodPrefix("B3", period) + QString::fromLatin1(suffix)), Format::Count);
        // The payments may change in every period, the resources from the
        // second on.
        const QString prefix = periodPrefix("B9", period);
        // These two fields were already attached as Currency above, so they keep the currency key
        // filter as well.
        auto *resources = qobject_cast<QLineEdit *>(field(prefix + QStringLiteral("WysSrotFinans")));
        auto *payments = qobject_cast<QLineEdit *>(field(prefix + QStringLiteral("WysSrotFinansBenefi")));
        // A period that lacks either field gets no comparison.
        if (!resources || !payments)
            continue;
        for (QLineEdit *changed : {payments, resources}) {
            // In period 1 only the payments field is connected; from period 2 on, both fields are.
            if (period == 1 && changed == resources)
                continue;
            // Only the user's own edits: values loaded into the fields bring no hint.
            connect(changed, &QLineEdit::textEdited, this, [this, changed, resources, payments] {
                RunGuarded(*m_desktop.messages,
                           [this, changed, resources, payments] { WysSrotFinansChange(changed, resources, payments); });
            });
        }
    }
}

void FieldRules::guardCodePage()
{
    // No field takes a character that the application file cannot store.
    const RefusedChars refused = [this](QWidget *target, const QString &chars) {
        // The hint waits for the event loop, so it appears after the refusing event is over.
        // QPointer skips it if the widget has been destroyed in the meantime, and singleShot's
        // context drops it if the rules object is gone.
        QPointer<QWidget> guarded(target);
        QTimer::singleShot(0, this, [this, guarded, chars] {
            if (guarded)
                hint(guarded, RefusedCharsHint(m_balloon, chars));
        });
    };
    // Nor more than the longest value a field may hold.
    const auto tooLong = [this](QWidget *target) {
        // Each call builds a new callback bound to its own widget.
        return [this, guarded = QPointer<QWidget>(target)] {
            QTimer::singleShot(0, this, [this, guarded] {
                if (guarded)
                    hint(guarded, ValueTooLongText());
            });
        };
    };
    // The grids' cell editors guard themselves.
    const auto editors = m_notebook->findChildren<QWidget *>();
    // findChildren also returns the line edits inside combo boxes; the hint for those is shown at
    // the combo box, through shown.
    for (QWidget *w : editors) {
        if (!qobject_cast<QLineEdit *>(w) && !qobject_cast<QPlainTextEdit *>(w))
            continue;
        bool inGrid = false;
        // The walk goes up every ancestor, and any StringGrid above the widget excludes it.
        for (QWidget *p = w->parentWidget(); p && !inGrid; p = p->parentWidget())
            inGrid = qobject_cast<StringGrid *>(p) != nullptr;
        if (inGrid)
            continue;
        GuardCp1250(w, refused);
        // The edit of a combo box tells at the combo box.
        QWidget *shown = qobject_cast<QComboBox *>(w->parentWidget()) ? w->parentWidget() : w;
        if (auto *line = qobject_cast<QLineEdit *>(w))
            LimitValueLength(line, tooLong(shown));
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
            LimitValueLength(memo, tooLong(shown));
    }
}

// --- text of edit fields ------------------------------------------------------------

QString FieldRules::GetEditText(QWidget *control) const
{
    // Any other widget, including a combo box itself, gives an empty text, which the validators
    // treat as nothing to check.
    if (!qobject_cast<QLineEdit *>(control) && !qobject_cast<QPlainTextEdit *>(control))
        return QString();
    // The text is handed out with CRLF line breaks and trimmed; SetEditText converts back to LF
    // for the widget.
    return TrimBlanks(ToCrLf(FieldEditor::of(control).text()));
}

void FieldRules::SetEditText(QWidget *control, const QString &text)
{
    if (qobject_cast<QLineEdit *>(control) || qobject_cast<QPlainTextEdit *>(control))
        FieldEditor::of(control).setText(ToLf(text));
}

// --- validators ----------------------------------------------------------------------

bool FieldRules::textToValidate(QWidget *field, QString &text) const
{
    // An empty field or one that does not apply has nothing to check.
    text = GetEditText(field);
    // The NieDotyczy marker fills the field but is exempt from every check.
    return !text.isEmpty() && text != NieDotyczy;
}

void FieldRules::reportInvalid(QWidget *field, const QString &message)
{
    m_notes.notify(Severity::Error, ValidationErrorTitle, message, field);
}

void FieldRules::validateWith(QWidget *field, bool (*check)(const QString &), const QString &message)
{
    QString text;
    if (textToValidate(field, text) && !check(text))
        reportInvalid(field, message);
}

// Dates, e-mail addresses and telephone numbers follow the rules of the
// typed cells of the same kind.
void FieldRules::validateAsKind(QWidget *field, TCellKind kind)
{
    QString text;
    // The same TCell rule and message as a grid cell of that kind, so a field and a cell accept
    // the same entries.
    if (textToValidate(field, text) && !TCell::AcceptsEntry(kind, text))
        reportInvalid(field, TCell::KindErrorMessage(kind));
}

void FieldRules::ValidateAsDate(QWidget *Sender)
{
    validateAsKind(Sender, TCellKind::Date);
}

void FieldRules::ValidateAsTalmoNo(QWidget *Sender)
{
    validateWith(Sender, IsValidTalmoNo, ValidationMessage::TalmoNo);
}

void FieldRules::ValidateAsPhoneNumber(QWidget *Sender)
{
    validateAsKind(Sender, TCellKind::Phone);
}

void FieldRules::ValidateAsCurrency(QWidget *Sender)
{
    QString text;
    if (!textToValidate(Sender, text))
        return;
    qint64 value = 0;
    // On an amount that does not parse, the error is reported and the text is left as typed.
    if (!TryStrToCashHundredths(text, value)) {
        reportInvalid(Sender, TCell::KindErrorMessage(TCellKind::Cash));
        return;
    }
    const QString formatted = FormatCashHundredths(value);
    // The text is rewritten only when it differs from the formatted value, so an already formatted
    // amount raises no change; only line edits are rewritten.
    if (auto *line = qobject_cast<QLineEdit *>(Sender); line && line->text() != formatted)
        SetEditText(Sender, formatted);
}

void FieldRules::ValidateAsEmail(QWidget *Sender)
{
    validateAsKind(Sender, TCellKind::Email);
}

void FieldRules::A1_HomesiteExit(QWidget *Sender)
{
    validateWith(Sender, IsWebAddressText, ValidationMessage::WebAddress);
}

void FieldRules::A1_KodPocztowyExit(QWidget *Sender)
{
    validateWith(Sender, IsPostCodeText, ValidationMessage::PostCode);
}

void FieldRules::ValidateAsKRS(QWidget *Sender)
{
    validateWith(Sender, IsValidKRS, ValidationMessage::KRS);
}

void FieldRules::ValidateAsNIP(QWidget *Sender)
{
    validateWith(Sender, IsValidNIP, ValidationMessage::NIP);
}

void FieldRules::ValidateAsRegon(QWidget *Sender)
{
    validateWith(Sender, IsValidREGON, ValidationMessage::REGON);
}

// --- key filters -----------------------------------------------------------------------

void FieldRules::refuseKey(QChar &key)
{
    // A null key tells FieldEvents::keyPress to eat the whole key event.
    key = QChar(0);
    m_desktop.sounds->beep();
}

void FieldRules::filterKey(KeyFilter filter, QChar &key)
{
    if (!KeyAllowed(filter, key))
        refuseKey(key);
}

void FieldRules::PhoneKeyPress(QWidget *, QChar &Key)
{
    filterKey(KeyFilter::Phone, Key);
}

void FieldRules::DateKeyPress(QWidget *, QChar &Key)
{
    filterKey(KeyFilter::Date, Key);
}

void FieldRules::PositiveIntegerKeyPress(QWidget *, QChar &Key)
{
    filterKey(KeyFilter::PositiveInteger, Key);
}

void FieldRules::A1_EmailKeyPress(QWidget *, QChar &Key)
{
    filterKey(KeyFilter::Email, Key);
}

void FieldRules::A1_KodPocztowyKeyPress(QWidget *, QChar &Key)
{
    filterKey(KeyFilter::PostCode, Key);
}

void FieldRules::KRSKeyPress(QWidget *, QChar &Key)
{
    filterKey(KeyFilter::KRS, Key);
}

void FieldRules::NIPKeyPress(QWidget *, QChar &Key)
{
    filterKey(KeyFilter::NIP, Key);
}

void FieldRules::REGONKeyPress(QWidget *, QChar &Key)
{
    filterKey(KeyFilter::REGON, Key);
}

void FieldRules::CurrencyKeyPress(QWidget *Sender, QChar &Key)
{
    // The Return key produces "\r". On an empty field or one holding the marker, the key is left
    // unchanged and passes to the widget.
    if (Key == QLatin1Char('\r')) {
        // Enter writes the amount in its proper form.
        const QString text = GetEditText(Sender);
        if (!text.isEmpty() && text != NieDotyczy) {
            // The text is parsed with CashHundredthsOrZero and written back in the form
            // FormatCashHundredths gives, and the key is eaten.
            SetEditText(Sender, FormatCashHundredths(CashHundredthsOrZero(text)));
            Key = QChar(0);
        }
        return;
    }
    filterKey(KeyFilter::Currency, Key);
}

void FieldRules::TalmoNoKeyPress(QWidget *Sender, QChar &Key)
{
    // Control characters, such as Backspace, pass without any check.
    if (Key.unicode() < 32)
        return;
    // The uppercased key differs from the typed one, so keyPress inserts the capital letter.
    if (Key >= QLatin1Char('a') && Key <= QLatin1Char('z'))
        Key = Key.toUpper();
    const QString text = GetEditText(Sender);
    // What comes next depends only on the length of the trimmed text, not on the cursor or the
    // selection: with 3 characters held, TalmoNoExpected(3) decides the fourth.
    switch (TalmoNoExpected(static_cast<int>(text.size()))) {
    case TalmoNoExpect::Digit:
        if (Key >= QLatin1Char('0') && Key <= QLatin1Char('9'))
            return;
        refuseKey(Key);
        hint(Sender, TalmoNoExpectedDigit);
        return;
    case TalmoNoExpect::Letter:
        if (Key >= QLatin1Char('A') && Key <= QLatin1Char('Z'))
            return;
        refuseKey(Key);
        hint(Sender, TalmoNoExpectedLetter);
        return;
    // Once the text is full, every further key is refused; the hint that the number is valid shows
    // only when IsValidTalmoNo accepts it.
    case TalmoNoExpect::Nothing:
        refuseKey(Key);
        if (IsValidTalmoNo(text))
            hint(Sender, TalmoNoIsValid);
        return;
    }
}

// --- "(Nie dotyczy)", dates, budget hints ------------------------------------------------

void FieldRules::hint(QWidget *field, const QString &text)
{
    m_balloon.ShowBalloonHint(field, HintTitle, text, Severity::Information, false);
}

void FieldRules::EditNieDotyczyExecute()
{
    // Only a field that takes text: a button's caption or a computed amount is
    // no place for the marker.
    FieldEditor editor = FieldEditor::focused();
    // No focused editor, or a read-only one, means nothing is done.
    if (!editor || editor.isReadOnly())
        return;
    const QString current = editor.text();
    // Confirmation is asked only when the field holds other text, and Cancel is the default
    // answer; an empty field, or one already holding the marker, is filled without asking.
    if (!current.isEmpty() && current != NieDotyczy) {
        const MessageButton answer = m_desktop.messages->ask(
            MessageKind::Confirmation,
            QStringLiteral("Aktualna kontrolka nie jest pusta!\r\nCzy na pewno chcesz wypełnić ją tekstem "
                           "\"(Nie dotyczy)\"?"),
            MessageButton::Yes | MessageButton::Cancel, MessageButton::Cancel);
        if (answer != MessageButton::Yes)
            return;
    }
    // putIn lets listeners of the user's edits, such as the budget comparison, hear the marker as
    // they hear typing.
    editor.putIn(NieDotyczy);
}

void FieldRules::EditDate_BtnClick(QWidget *Sender)
{
    // The date field is named like its button without "_Btn".
    const QString name = Sender->objectName();
    // The last four characters ("_Btn") are dropped, so "A8_Data_Btn" leads to the field
    // "A8_Data".
    if (auto *edit = qobject_cast<QLineEdit *>(field(name.left(name.size() - 4))))
        TDatePickerForm::ShowDatePicker(m_notebook->window(), edit, Sender);
}

void FieldRules::DateEditChange(QWidget *Sender)
{
    auto *line = qobject_cast<QLineEdit *>(Sender);
    // A hint only for what the user sees; a value loaded into a field of
    // another page gets none.
    if (!line || !line->isVisible() || Sender == m_balloon.control())
        return;
    const QString text = line->text();
    if (TrimBlanks(text) == NieDotyczy)
        return;
    static const QString pattern = QStringLiteral("RRRR-MM-DD");
    // Only as many characters as are typed are compared, so a partial entry passes, and anything
    // past the tenth character is never checked. For example, "12a" fails at index 2, where a
    // digit is due, and "123-" fails at index 3.
    for (qsizetype i = 0; i < qMin<qsizetype>(text.size(), pattern.size()); ++i) {
        const bool separator = pattern.at(i) == QLatin1Char('-');
        const bool ok = separator ? text.at(i) == QLatin1Char('-')
                                  : (text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'));
        if (!ok) {
            hint(Sender, QStringLiteral("prawidłowy format Daty to \"RRRR-MM-DD\""));
            return;
        }
    }
}

void FieldRules::WysSrotFinansChange(QLineEdit *changed, QLineEdit *resources, QLineEdit *payments)
{
    if (!changed->isVisible() || changed == m_balloon.control())
        return;
    // The amounts are compared in hundredths. Equal amounts pass; for example, resources of 10000
    // against payments of 15000 gives a hint at the edited field, whose text depends on which
    // field changed.
    if (CashHundredthsOrZero(resources->text()) < CashHundredthsOrZero(payments->text()))
        hint(changed, changed == payments ? kPaymentsTooHigh : kResourcesTooLow);
}
