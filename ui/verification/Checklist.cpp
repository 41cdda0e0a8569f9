/*
 * Runs the verification checklist over the window's controls. Run walks the items in order.
 * RunItem makes each labelled item's caption current, reports its start and decides by its
 * condition whether its checks run. RunChecks then sends the item, by its shape, to CheckField,
 * CheckOptions, CheckTable or CheckNotAbove. Field and cell texts go through RunChain, which looks
 * each code up in the code table and stops at the first failure or at a passing N. Every outcome
 * becomes an entry on the CheckReport, either an error tied to its control or a correct entry, and
 * the static message functions frame the texts.
 */
#include "ui/verification/Checklist.h"

#include "document/Errors.h"
#include "document/Money.h"
#include "document/functions.h"
#include "grid/BalloonHints.h"
#include "grid/GridCell.h"
#include "grid/GridHelpers.h"
#include "grid/StringGrid.h"
#include "ui/fields/Validators.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

namespace {

using S = ChecklistItem::Shape;
using C = ChecklistItem::Condition;

// Part A, its attachments and its statements, in the order of the
// application. The labels are the captions the user knows the fields by.
const ChecklistItem kPartA[] = {
    {"Pełna nazwa Wnioskodawcy", S::Field, "A1_PelnaNazwa", "F A"},
    {"Miejscowość", S::Field, "A1_Miejscowosc", "F A"},
    {"Ulica", S::Field, "A1_Ulica", "F A"},
    {"Numer posesji", S::Field, "A1_NrPosesji", "F A"},
    {"Kod pocztowy", S::Field, "A1_KodPocztowy", "F A Post"},
    {"Gmina", S::Field, "A1_Gmina", "F A"},
    {"Powiat", S::Field, "A1_Powiat", "F A"},
    {"Województwo", S::Field, "A1_Wojewodztwo", "F A"},
    {"Numer kierunkowy", S::Field, "A1_Kierunkowy", "F N Phone"},
    {"Numer telefonu", S::Field, "A1_NrTelefonu", "F A Phone"},
    {"Numer faksu", S::Field, "A1_NrFaxu", "F N Phone"},
    {"Adres Email", S::Field, "A1_Email", "F N Email"},
    {"Strona internetowa", S::Field, "A1_Homesite", "F N Web"},
    {"Osoby uprawnione do reprezentowania Wnioskodawcy", S::Table, "A2_Reprezentanci", "0 1: F A"},
    {"Osoby upoważnione do składania wyjaśnień dotyczących wniosku", S::Table, "A3_OsobyUpowaznione",
     "0: F A; 1: F N Phone; 2: F N Email"},
    {"Czy Wnioskodawca jest zobowiązany do wpłat na rzecz TALMO?", S::Options, "A4_Zobowiazany",
     "A4_Zobowiazany_Tak A4_Zobowiazany_Nie"},
    {"Numer identyfikacyjny TALMO", S::Field, "A4_IdTalmo", "F RegNo"},
    {"Podstawa zwolnienia z wpłat na rzecz TALMO", S::Field, "A4_Podstawa1", "F"},
    {"Czy Wnioskodawca zalega z wpłatami na rzecz TALMO?", S::Options, "A4_Zalega",
     "A4_Zalega_Tak A4_Zalega_Nie A4_Zalega_NieDotyczy"},
    {"Kwota zaległości z tytułu wpłat", S::Field, "A4_Kwota", "F"},
    {"Status prawny", S::Field, "A5_Status", "F"},
    {"Nr rejestru sądowego (KRS)", S::Field, "A5_NrRejestru", "F KRS"},
    {"Data wpisu do rejestru sądowego", S::Field, "A5_DataRejestru", "F Date"},
    {"Organ założycielski", S::Field, "A5_Organ", "F"},
    {"REGON", S::Field, "A5_REGON", "F REGON"},
    {"Nr identyfikacyjny NIP", S::Field, "A5_NIP", "F A NIP"},
    {"Czy statut Wnioskodawcy zawiera zapis o działalności na rzecz osób niepełnosprawnych", S::Options,
     "A5_ZawieraZapis", "A5_ZawieraZapis_Tak A5_ZawieraZapis_Nie"},
    {"Czy Wnioskodawca jest organizacją pożytku publicznego", S::Options, "A5_JestOrgPub",
     "A5_JestOrgPub_Tak A5_JestOrgPub_Nie"},
    {"Czy Wnioskodawca jest podatnikiem podatku VAT", S::Options, "A5_JestPodatnikiem",
     "A5_JestPodatnikiem_Tak A5_JestPodatnikiem_Nie"},
    {"Jeżeli Wnioskodawca nie jest podatnikiem podatku VAT należy podać podstawę prawną zwolnienia z podatku VAT",
     S::Field, "A5_PodstawaZw", "F"},
    {"Wnioskodawca jest podatnikiem podatku VAT, lecz nie jest uprawniony do obniżenia kwoty podatku", S::Options,
     "A5_JestNieupraw", "A5_JestNieupraw_Tak A5_JestNieupraw_Nie A5_JestNieupraw_NieDotyczy"},
    {"Podstawa prawna obniżenia kwoty podatku VAT", S::Field, "A5_PodstawaNieObniz", "F"},
    {"Działalność nieodpłatna", S::Field, "A6_Nieodplatna", "F"},
    {"Działalność odpłatna", S::Field, "A6_Odplatna", "F"},
    {"Numer wpisu do rejestru przedsiębiorców:", S::Field, "A7_Numer", "F"},
    {"Przedmiot działalności gospodarczej:", S::Field, "A7_Przedmiot", "F"},
    {"Czy Wnioskodawca prowadzi działalność rehabilitacyjną na rzecz osób niepełnosprawnych", S::Options,
     "A8_Prowadzi", "A8_Prowadzi_Tak A8_Prowadzi_Nie"},
    {"Od kiedy Wnioskodawca prowadzi działalność na rzecz osób niepełnosprawnych", S::Field, "A8_Data", "F"},
    {"Krótki opis działań zrealizowanych przez Wnioskodawcę na rzecz osób niepełnosprawnych", S::Field, "A8_Opis",
     "F"},
    {"Czy Wnioskodawca korzystał ze środków TALMO", S::Options, "A9_CzyKorzystal",
     "A9_CzyKorzystal_Tak A9_CzyKorzystal_Nie"},
    {Then, S::Table, "A9_InfoOKorzystaniu", "0 1 2 3 4 5 6: F A", C::WhenChecked, "A9_CzyKorzystal_Tak"},
    {"1. Aktualny wypis z rejestru sądowego", S::Options, "A10_Wypis", "A10_Wypis_Tak"},
    {"2. Aktualny statut - opatrzony pieczęcią Sądu", S::Options, "A10_Statut", "A10_Statut_Tak"},
    {"3. Pełnomocnictwo", S::Options, "A10_Pelno", "A10_Pelno_Tak A10_Pelno_Nie"},
    {"6. Umowa partnerska (lub porozumienie)", S::Options, "A10_Umowa", "A10_Umowa_Tak A10_Umowa_Nie"},
    {"7. Opis Indywidualnych Planów Działań", S::Options, "A10_OpisPID", "A10_OpisPID_Tak A10_OpisPID_Nie"},
    {"8. Schemat Indywidualnych Planów Działań", S::Options, "A10_SchematPID",
     "A10_SchematPID_Tak A10_SchematPID_Nie"},
    {"Oświadczenie: Miejscowość ", S::Field, "AZ2_Miejscowosc", "F A"},
    {"Oświadczenie: Data", S::Field, "AZ2_DataOsw", "F A Date"},
    {"Oświadczenie: Data", S::Field, "AZ2_Data", "F A Date"},
    {"Oświadczenie: Nazwa", S::Field, "AZ2_Nazwa", "F A"},
    {"Oświadczenie: Adres", S::Field, "AZ2_Adres", "F A"},
    {"Oświadczenie: NIP", S::Field, "AZ2_NIP", "F A NIP"},
    {"Oświadczenie: Podpis", S::Field, "AZ2_Podpis", "F A"},
    {"Oświadczenie: Miejscowość ", S::Field, "AZ3_Miejscowosc", "F A"},
    {"Oświadczenie: Data", S::Field, "AZ3_DataOsw", "F A Date"},
    {"Oświadczenie: Data", S::Field, "AZ3_Data", "F A Date"},
    {"Oświadczenie: Nazwa", S::Field, "AZ3_Nazwa", "F A"},
    {"Oświadczenie: Adres", S::Field, "AZ3_Adres", "F A"},
    {"Oświadczenie: NIP", S::Field, "AZ3_NIP", "F A NIP"},
    {"Lista rachunków", S::Table, "AZ3_Rachunki", "0 1: F A; 2: F"},
    {"Oświadczenie: Podpis", S::Field, "AZ3_Podpis", "F A"},
    {"Rodzaj Projektu", S::VisibleOptions, "RodzajProjektu", "RodzajProjektu1 RodzajProjektu2 RodzajProjektu3"},
};

// --- the codes ------------------------------------------------------------------

bool emptyOrNotApplicable(const QString &text)
{
    // Shared by the format checks below: an empty or not-applicable text passes them, so whether a
    // field may be empty or not applicable is left to the F, A and N codes placed before them in a
    // chain.
    return text.isEmpty() || IsNotApplicableText(text);
}

bool filled(const QString &text)
{
    return !text.isEmpty();
}

bool applicable(const QString &text)
{
    return !IsNotApplicableText(text);
}

// Uses the grid cell's own date rule, the same one a date cell of a table is checked with.
bool date(const QString &text)
{
    return emptyOrNotApplicable(text) || TCell::AcceptsEntry(TCellKind::Date, text);
}

bool amount(const QString &text)
{
    // Only whether the text parses as an amount in hundredths matters; the parsed value in grosze
    // is dropped.
    qint64 grosze = 0;
    return emptyOrNotApplicable(text) || TryStrToCashHundredths(text, grosze);
}

bool regon(const QString &text)
{
    return emptyOrNotApplicable(text) || IsValidREGON(text);
}

bool nip(const QString &text)
{
    return emptyOrNotApplicable(text) || IsValidNIP(text);
}

bool talmoNo(const QString &text)
{
    return emptyOrNotApplicable(text) || IsValidTalmoNo(text);
}

bool phone(const QString &text)
{
    // The leading plus is taken off only for the emptiness test. A lone "+" counts as empty and
    // passes, while any other text goes to the cell's phone rule whole, plus included.
    const QString number = text.startsWith(QLatin1Char('+')) ? text.mid(1) : text;
    return emptyOrNotApplicable(number) || TCell::AcceptsEntry(TCellKind::Phone, text);
}

bool email(const QString &text)
{
    // Email has no empty pass of its own: an empty text passes only if the cell's e-mail rule
    // accepts it, so in "F N Email" it is the F before it that rejects an empty text.
    return TCell::AcceptsEntry(TCellKind::Email, text);
}

bool krs(const QString &text)
{
    // KRS lets the not-applicable text through but not an empty one, which goes to the register
    // number rule.
    return IsNotApplicableText(text) || IsValidKRS(text);
}

// The code table that CodeNamed searches. Each reason is a captureless lambda turned into a
// function pointer, so a message is built only when a test fails. Only N has acceptsNotApplicable
// set; its empty reason is never asked for, because RunChain sets no reason for an N.
const Checklist::Code kCodes[] = {
    {"F", filled, [] { return QStringLiteral("Pole nie zostało wypełnione!"); }, false},
    {"A", applicable,
     [] {
         return QStringLiteral(
             "To pole musi być wypełnione poprawną wartością, czyli nie może zawierać \"(Nie dotyczy)\"!");
     },
     false},
    {"N", IsNotApplicableText, [] { return QString(); }, true},
    {"Date", date, [] { return TCell::KindErrorMessage(TCellKind::Date); }, false},
    {"Amount", amount, [] { return TCell::KindErrorMessage(TCellKind::Cash); }, false},
    {"REGON", regon, [] { return ValidationMessage::REGON; }, false},
    {"NIP", nip, [] { return ValidationMessage::NIP; }, false},
    {"RegNo", talmoNo, [] { return ValidationMessage::TalmoNo; }, false},
    {"Phone", phone, [] { return TCell::KindErrorMessage(TCellKind::Phone); }, false},
    {"Email", email, [] { return TCell::KindErrorMessage(TCellKind::Email); }, false},
    {"Post", IsPostCodeText, [] { return ValidationMessage::PostCode; }, false},
    {"Web", IsWebAddressText, [] { return ValidationMessage::WebAddress; }, false},
    {"KRS", krs, [] { return ValidationMessage::KRS; }, false},
};

// Splits on single blanks and drops the empty pieces, so "A  B" gives two names.
QStringList words(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// "0 1: F A; 2: F" as the columns in the order written, each with its codes.
QList<std::pair<int, QString>> tableColumns(const QString &columns)
{
    QList<std::pair<int, QString>> out;
    // Each part between semicolons lists column numbers, then a colon, then the codes all those
    // columns share. "0 1: F A; 2: F" gives (0, "F A"), (1, "F A"), (2, "F"). A part without a
    // colon, or a column that is not an integer, throws. A column listed twice is checked twice.
    const QStringList parts = columns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        if (colon < 0)
            throw Exception(QStringLiteral("Checklist.CheckTable() >> no columns in \"%1\"!").arg(columns));
        const QStringList numbers = part.left(colon).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &number : numbers) {
            bool ok = false;
            const int col = number.toInt(&ok);
            if (!ok)
                throw Exception(QStringLiteral("Checklist.CheckTable() >> bad column \"%1\"!").arg(number));
            out.append({col, part.mid(colon + 1).trimmed()});
        }
    }
    return out;
}

} // namespace

bool IsNotApplicableText(const QString &text)
{
    // Compares with NieDotyczy, ignoring only case: a blank before or after makes the text differ.
    return text.compare(NieDotyczy, Qt::CaseInsensitive) == 0;
}

QString CheckedText(QWidget *control)
{
    // Tried in this order: a line edit's text, a memo's text through MemoText, a combo box's shown
    // text. Any other widget throws with its object name.
    if (auto *line = qobject_cast<QLineEdit *>(control))
        return line->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        return MemoText(memo);
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    throw Exception(QStringLiteral("Checklist.CheckedText() >> \"%1\" holds no text!").arg(control->objectName()));
}

std::span<const ChecklistItem> PartAChecklist()
{
    // The table has static storage, so the span stays valid for as long as the program runs.
    return kPartA;
}

// --- texts ---------------------------------------------------------------------------

const QString Checklist::CorrectTitle = QStringLiteral("Poprawna weryfikacja.");
const QString Checklist::ErrorTitle = ValidationErrorTitle;
const QString Checklist::TableHasNoRows = QStringLiteral("Ta tabela powinna zawierać co najmniej jeden wpis!");
const QString Checklist::AboveResources =
    QStringLiteral("Suma w tym polu nie może być wyższa niż suma w polu \"B.1. Wysokość środków finansowych:\"!");

QString Checklist::FieldError(const QString &label, const QString &reason)
{
    // Every frame puts the reason after a CR LF line break, so it reads as a second line below the
    // sentence naming the field or table.
    return QStringLiteral("Pole \"%1\" nie zostało zweryfikowane jako poprawne.\r\nOpis błędu: %2").arg(label, reason);
}

QString Checklist::CellError(const QString &label, int row, const QString &column, const QString &reason)
{
    // The row is the grid's own row index, fixed rows included: with one fixed row, the first
    // entry is reported as row 1.
    return QStringLiteral("Tabela \"%1\", wiersz %2, kolumna \"%3\": Zawartość komórki nie została zweryfikowana "
                          "jako poprawna.\r\nOpis błędu: %4")
        .arg(label, QString::number(row), column, reason);
}

QString Checklist::TableError(const QString &label, const QString &reason)
{
    return QStringLiteral("Tabela \"%1\" nie została zweryfikowana jako poprawna.\r\nOpis błędu: %2").arg(label, reason);
}

QString Checklist::FieldCorrect(const QString &label)
{
    return QStringLiteral("Pole \"%1\" spełnia wszystkie warunki i zostało zweryfikowane jako poprawne.").arg(label);
}

QString Checklist::TableCorrect(const QString &label)
{
    return QStringLiteral("Tabela \"%1\" spełnia wszystkie warunki i zostało zweryfikowane jako poprawne.").arg(label);
}

QString Checklist::OptionsCorrect(const QString &label)
{
    return QStringLiteral("%1: Zweryfikowane poprawnie!").arg(label);
}

QString Checklist::OptionsError(const QString &label)
{
    return QStringLiteral("%1: Żadna z opcji nie została wybrana!").arg(label);
}

std::span<const Checklist::Code> Checklist::Codes()
{
    return kCodes;
}

const Checklist::Code &Checklist::CodeNamed(const QString &name)
{
    // A linear search on the exact, case-sensitive name, so "f" or "date" is unknown and throws
    // when a chain reaches it, that is, when the item runs.
    for (const Code &code : kCodes)
        if (name == QLatin1String(code.name))
            return code;
    throw Exception(QStringLiteral("Checklist.CodeNamed() >> unknown check \"%1\"!").arg(name));
}

// --- the run ----------------------------------------------------------------------------

Checklist::Checklist(QWidget *root, CheckReport &report) : m_root(root), m_report(report) {}

QWidget *Checklist::Control(const QString &name) const
{
    // findChild searches every descendant of the root by object name. A name missing from the
    // window throws here, during the run, not when the list is built.
    auto *control = m_root->findChild<QWidget *>(name);
    if (!control)
        throw Exception(QStringLiteral("Checklist.Control() >> no control \"%1\"!").arg(name));
    return control;
}

void Checklist::Run(std::span<const ChecklistItem> items)
{
    for (const ChecklistItem &item : items)
        RunItem(item);
}

bool Checklist::IsChecked(const char *option) const
{
    // A name missing from the window already throws inside Control; a control that is present but
    // is no button throws below.
    auto *button = qobject_cast<QAbstractButton *>(Control(QString::fromLatin1(option)));
    if (!button)
        throw Exception(QStringLiteral("Checklist.IsChecked() >> \"%1\" is no option!").arg(QLatin1String(option)));
    return button->isChecked();
}

bool Checklist::ConditionHolds(const ChecklistItem &item)
{
    // WhenShown looks at the item's own control, not at the option named in when.
    switch (item.condition) {
    case C::Always:
        return true;
    case C::WhenChecked:
        return IsChecked(item.when);
    case C::UnlessChecked:
        return !IsChecked(item.when);
    case C::WhenShown:
        return !Control(QString::fromLatin1(item.control))->isHidden();
    }
    // Reached only by a value outside the enum; such an item counts as not applying.
    return false;
}

void Checklist::RunItem(const ChecklistItem &item)
{
    // The condition is read before anything is reported, so an UnlessChecked item that does not
    // apply also leaves m_label unchanged and starts no report item.
    const bool applies = ConditionHolds(item);
    // An item that does not apply is not listed at all.
    if (!applies && item.condition == C::UnlessChecked)
        return;
    // A Then item has no label and keeps m_label, so its messages name the item above it; only
    // labelled items begin a new report item.
    if (item.label) {
        m_label = QString::fromUtf8(item.label);
        m_report.BeginCheckItem(m_label);
    }
    // When the item applies, its checks alone decide its entries. When it does not, a WhenShown
    // item and a Then part add nothing, whatever their condition.
    if (applies) {
        RunChecks(item);
        return;
    }
    // Nothing to check here: the item passes as it stands.
    if (item.condition != C::WhenChecked || !item.label)
        return;
    // Reached only by a labelled WhenChecked item whose option is off. The correct entry takes the
    // frame of its shape, so a schedule or budget item reads as a table.
    switch (item.shape) {
    case S::Options:
    case S::VisibleOptions:
    case S::ShownOptions:
        ReportOptionsOk();
        return;
    case S::Field:
    case S::NotAbove:
        ReportFieldOk();
        return;
    case S::Table:
    case S::ProjectSchedule:
    case S::Budget:
        ReportTableOk();
        return;
    }
}

void Checklist::RunChecks(const ChecklistItem &item)
{
    const QString control = QString::fromLatin1(item.control);
    switch (item.shape) {
    case S::Field:
        CheckField(Control(control), QString::fromLatin1(item.checks));
        return;
    case S::Options:
    case S::VisibleOptions:
    case S::ShownOptions: {
        QList<QWidget *> options;
        // Every button is looked up before any is tested, so a missing name throws even when
        // another button is checked.
        for (const QString &name : words(item.checks))
            options << Control(name);
        if (item.shape == S::VisibleOptions) {
            // Up to the last button shown; the first one at least.
            while (options.size() > 1 && options.last()->isHidden())
                options.removeLast();
        } else if (item.shape == S::ShownOptions) {
            // From the first button on, as far as they are shown; a single
            // one offers no choice.
            const auto hidden = std::find_if(options.begin(), options.end(), [](QWidget *w) { return w->isHidden(); });
            options.erase(hidden, options.end());
            if (options.size() < 2)
                return;
        }
        // The error entry is tied to the panel that holds the buttons, not to a button.
        CheckOptions(Control(control), options);
        return;
    }
    case S::Table: {
        // The table control must be a StringGrid; any other widget throws instead of being read as
        // text.
        auto *grid = qobject_cast<StringGrid *>(Control(control));
        if (!grid)
            throw Exception(QStringLiteral("Checklist.RunItem() >> \"%1\" is no table!").arg(control));
        CheckTable(grid, QString::fromLatin1(item.checks));
        return;
    }
    case S::NotAbove:
        // For this shape, checks names the field that may not be exceeded, not codes.
        CheckNotAbove(Control(control), Control(QString::fromLatin1(item.checks)));
        return;
    // These shapes fall out of the switch and throw. RunChecks is virtual, so such items run only
    // under an override that handles these shapes itself.
    case S::ProjectSchedule:
    case S::Budget:
        break;
    }
    throw Exception(QStringLiteral("Checklist.RunItem() >> \"%1\" is checked with the tasks!").arg(control));
}

bool Checklist::RunChain(const QString &text, const QString &codes, QString &reason)
{
    // Codes run left to right. With "F N Email", an empty text fails F and gets its reason. "(Nie
    // dotyczy)" passes F and then N, and the chain ends true without Email. Any other text fails
    // N, which is skipped, and goes on to Email. A chain that ends after a failing N passes.
    const QStringList names = codes.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &name : names) {
        // CodeNamed runs only when the chain reaches a code, so a code written after a failure or
        // after a passing N is never looked up and never throws.
        const Code &code = CodeNamed(name);
        if (code.acceptsNotApplicable) {
            if (code.passes(text))
                return true;
            continue;
        }
        if (!code.passes(text)) {
            reason = code.reason();
            return false;
        }
    }
    return true;
}

bool Checklist::CheckField(QWidget *field, const QString &codes)
{
    QString reason;
    // The reason of the first failing code is the field's only error. A failing field gets no
    // correct entry.
    if (!RunChain(CheckedText(field), codes, reason)) {
        AddError(field, FieldError(m_label, reason));
        return false;
    }
    ReportFieldOk();
    return true;
}

bool Checklist::CheckOptions(QWidget *panel, const QList<QWidget *> &options)
{
    // One checked button is enough. Widgets that are not buttons are passed over, so a list of
    // only such widgets always fails.
    for (QWidget *option : options) {
        auto *button = qobject_cast<QAbstractButton *>(option);
        if (button && button->isChecked()) {
            ReportOptionsOk();
            return true;
        }
    }
    AddError(panel, OptionsError(m_label));
    return false;
}

bool Checklist::CheckTable(StringGrid *grid, const QString &columns)
{
    // The column list is parsed before any row is read, so a malformed list throws even for a
    // table without entries.
    const QList<std::pair<int, QString>> checked = tableColumns(columns);
    bool tableError = false;
    // The grid's last row is where the user starts a new entry: never checked.
    for (int row = grid->FixedRows(); row < grid->RowCount() - 1; ++row) {
        // With one fixed row and four rows in all, rows 1 and 2 are checked and row 3 is not. Each
        // failing cell adds its own error, so one row can add several.
        for (const auto &[col, codes] : checked) {
            QString reason;
            if (RunChain(grid->Cells(col, row), codes, reason))
                continue;
            tableError = true;
            // The column's caption in the message is read from row 0 of the grid.
            AddError(grid, CellError(m_label, row, grid->Cells(col, 0), reason));
        }
    }
    // The row count is looked at only when no cell failed. A table with cell errors has rows
    // anyway, and it gets no second error about them.
    if (tableError || !CheckTableHasRows(grid))
        return false;
    ReportTableOk();
    return true;
}

bool Checklist::CheckTableHasRows(StringGrid *grid)
{
    // At least one row is needed besides the fixed rows and the new-entry row: with one fixed row,
    // two rows in all still fail. The message uses the field frame.
    if (grid->RowCount() > grid->FixedRows() + 1)
        return true;
    AddError(grid, FieldError(m_label, TableHasNoRows));
    return false;
}

bool Checklist::CheckNotAbove(QWidget *part, QWidget *whole)
{
    // An amount not yet entered, or one that cannot be read, is 0 here: the
    // field's own checks tell about it.
    if (CashHundredthsOrZero(CheckedText(part)) > CashHundredthsOrZero(CheckedText(whole))) {
        // With part at 120000 hundredths and whole at 100000, this error is the item's only entry,
        // and F Amount is not run.
        AddError(part, FieldError(m_label, AboveResources));
        return false;
    }
    return CheckField(part, QStringLiteral("F Amount"));
}

void Checklist::AddError(QWidget *control, const QString &text)
{
    // Errors carry the control they concern. The correct entries below carry none.
    m_report.AddEntry(Severity::Error, ErrorTitle, text, control);
}

void Checklist::ReportFieldOk()
{
    m_report.AddEntry(Severity::Information, CorrectTitle, FieldCorrect(m_label), nullptr);
}

void Checklist::ReportOptionsOk()
{
    m_report.AddEntry(Severity::Information, CorrectTitle, OptionsCorrect(m_label), nullptr);
}

void Checklist::ReportTableOk()
{
    m_report.AddEntry(Severity::Information, CorrectTitle, TableCorrect(m_label), nullptr);
}
