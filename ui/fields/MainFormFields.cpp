// The fields of the pages: their grids, lists, input filters, validators and
// change handlers.
#include "ui/window/MainForm.h"

#include "ui/binding/Binding.h"
#include "document/Configuration.h"
#include "document/Errors.h"
#include "grid/CellEditor.h"
#include "grid/DatePicker.h"
#include "document/Formats.h"
#include "grid/GridCell.h"
#include "grid/GridHelpers.h"
#include "grid/StringGridEx.h"
#include "document/Guard.h"
#include "ui/notify/Notifications.h"
#include "ui/fields/Validators.h"
#include "document/XmlIterator.h"
#include "document/functions.h"

#include "ui_Page_DaneWnioskodawcy.h"
#include "ui_Page_JednoZadanie.h"
#include "ui_Page_Wstep.h"
#include "ui_Page_Zadania.h"
#include "ui_Page_Zalacznik2.h"
#include "ui_Page_Zalacznik3.h"
#include "ui_Page_Zalacznik4A.h"
#include "ui_Page_Zalacznik4B.h"
#include "ui_Page_Zalacznik5.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

namespace {

using KeyHandler = void (TMain::*)(QWidget *, QChar &);
using ExitHandler = void (TMain::*)(QWidget *);

// Routes the typed characters and the leaving of the formatted fields to
// their handlers in the main window.
class FieldEvents : public QObject
{
public:
    // The filter is a child of the main window, so it lives as long as the window; m_main is that
    // same window, on which the member-function handlers are called.
    explicit FieldEvents(TMain *main) : QObject(main), m_main(main) {}

    // Registers one field: a null field (a name that matched no widget) is ignored, and a null
    // handler leaves that side unset. Attaching the same field again replaces its handlers in the
    // hashes.
    void attach(QWidget *field, KeyHandler key, ExitHandler exit)
    {
        if (!field)
            return;
        if (key)
            m_keys.insert(field, key);
        if (exit)
            m_exits.insert(field, exit);
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The cast holds because only widgets are ever passed to attach.
        auto *field = static_cast<QWidget *>(watched);
        if (m_main->isDestroying())
            return false; // the window goes: nothing to check or tell any more
        // Only key presses may be consumed; every other event, focus-out included, returns false
        // so the widget still receives it.
        if (event->type() == QEvent::KeyPress)
            return keyPress(field, static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::FocusOut) {
            // Leaving the field, not opening its context menu or switching to
            // another program.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // PopupFocusReason comes from a context menu and ActiveWindowFocusReason from another
            // window taking over; in both cases the user returns to the field, so no check runs.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
                // value() yields a null member pointer for a field attached without an exit
                // handler, and then nothing runs.
                if (const ExitHandler exit = m_exits.value(watched))
                    RunGuarded(*m_main->desktop().messages, [main = m_main, exit, field] { (main->*exit)(field); });
            }
        }
        return false;
    }

private:
    // Runs the field's filter on each character of the event's text and decides whether Qt's own
    // handling of the key may go on.
    bool keyPress(QWidget *field, QKeyEvent *event)
    {
        const KeyHandler handler = m_keys.value(field);
        const QString typed = event->text();
        if (!handler || typed.isEmpty())
            return false; // keys that type nothing: arrows, Delete, Home...
        QString replacement;
        bool changed = false;
        // One key press can carry several characters, for example from an input method, so each is
        // filtered on its own.
        for (QChar original : typed) {
            QChar key = original;
            // The filter gets a copy: it may leave it, change it (TalmoNoKeyPress turns a
            // lower-case letter to upper case) or set it to code 0.
            RunGuarded(*m_main->desktop().messages, [main = m_main, handler, field, &key] { (main->*handler)(field, key); });
            // One refused character drops the whole event, including the characters before it that
            // passed.
            if (key.isNull())
                return true; // refused (or handled) by the filter
            changed = changed || key != original;
            replacement += key;
        }
        // When every character passed unchanged, returning false lets the widget type the key
        // itself, so cursor, selection and undo behave as usual.
        if (!changed)
            return false;
        // A changed text is typed by insert(), which replaces the selection as a typed key would:
        // 'a' in the Talmo number field becomes "A" here and the original event is consumed.
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->insert(replacement);
        return true;
    }

    TMain *m_main;
    // Key filter and exit handler per field, filled by attach and read by eventFilter.
    QHash<QObject *, KeyHandler> m_keys;
    QHash<QObject *, ExitHandler> m_exits;
};

// Code 0 is what FieldEvents::keyPress reads as a refusal; the beep tells the user.
void refuseKey(TMain &main, QChar &key)
{
    key = QChar(0);
    main.desktop().sounds->beep();
}

// KeyAllowed decides per KeyFilter; only a refused key is changed, an accepted one passes
// untouched.
void filterKey(TMain &main, KeyFilter filter, QChar &key)
{
    if (!KeyAllowed(filter, key))
        refuseKey(main, key);
}

// The text to validate: none for an empty field or one that does not apply.
bool textToValidate(const TMain &main, QWidget *field, QString &text)
{
    // GetEditText trims blanks, so a field holding only spaces counts as empty and is not checked.
    text = main.GetEditText(field);
    return !text.isEmpty() && text != NieDotyczy;
}

void reportInvalid(TMain *main, QWidget *field, const QString &message)
{
    // The notification is given the field it leads back to; the pointer is not kept here.
    new TNotification(main, TNotification::Error, QStringLiteral("Błąd weryfikacji!"), message, field);
}

// Shared by the validators with a plain predicate: an empty or "(Nie dotyczy)" field passes,
// otherwise a false check raises one error notification with the given message.
void validateWith(TMain *main, QWidget *field, bool (*check)(const QString &), const QString &message)
{
    QString text;
    if (textToValidate(*main, field, text) && !check(text))
        reportInvalid(main, field, message);
}

// Dates, e-mail addresses and telephone numbers follow the rules of the
// typed cells of the same kind.
void validateAs(TMain *main, QWidget *field, TCellKind kind)
{
    QString text;
    // TCell::AcceptsEntry and KindErrorMessage give the test and wording of the grid cells of that
    // kind, so a field and a cell agree on what is valid.
    if (textToValidate(*main, field, text) && !TCell::AcceptsEntry(kind, text))
        reportInvalid(main, field, TCell::KindErrorMessage(kind));
}

// The ids of the beneficiary counts and the budget amounts of one period.
QString periodPrefix(const QString &section, int period)
{
    // Period 1 has no period mark: ("B9", 1) gives "B9_" and ("B9", 3) gives "B9R3_", which with
    // "CalkowityKoszt" names B9R3_CalkowityKoszt.
    return period == 1 ? section + QLatin1Char('_') : QStringLiteral("%1R%2_").arg(section).arg(period);
}

// Suffixes of the beneficiary count fields of section B3: fifteen names, each joined to the five
// period prefixes.
const char *const kB3Fields[] = {"LiczbaOsob", "LiczbaInstytucji", "1_1", "1_2", "1_3", "1_4", "1_5", "2_2",
                                 "2_3", "2_4", "2_5", "3_2", "3_3", "3_4", "3_5"};
// Suffixes of the twelve budget amount fields of section B9, joined to the period prefixes the
// same way; a composed name that matches no widget is skipped by attach.
const char *const kB9Fields[] = {"CalkowityKoszt", "KosztyBiezace", "KosztyInwest", "LaczneKoszty",
                                 "WartWkladuNiefinans", "WartWkladuNiefinansWolont", "WartWkladuRzecz",
                                 "WkladWlasny", "WkladWlasny2", "WnioskowanaKwota", "WysSrotFinans",
                                 "WysSrotFinansBenefi"};

// One prototype cell per column: its kind and whether its text wraps.
void setColumnKinds(TStringGridEx *grid, std::initializer_list<std::pair<TCellKind, bool>> columns)
{
    // One cell serves as the template of every column: row and column -1 keep it outside the grid,
    // it is set anew before each SetColumnCell and deleted after the loop.
    auto *prototype = new TCell(grid, -1, -1);
    int col = 0;
    for (const auto &[kind, multiline] : columns) {
        prototype->SetKind(kind);
        prototype->SetMultiline(multiline);
        // Columns are numbered from 0 in the order of the initializer list, so the list must
        // follow the column order of the header.
        grid->SetColumnCell(col++, prototype);
    }
    delete prototype;
}

const char *const kDateFields[] = {"W_DataKonkursu", "A5_DataRejestru", "A8_Data", "B1_Od", "B1_Do",
                                   "B12_Data1", "B12_Data2", "AZ2_Data", "AZ2_DataOsw", "AZ3_Data",
                                   "AZ3_DataOsw"};

} // namespace

void TMain::setupFields()
{
    // 9. The task types offered as the task name.
    QFile list(QStringLiteral(":/listazadan.xml"));
    // Without the task list the window cannot be built, so a missing resource raises an Exception
    // instead of leaving the combo empty.
    if (!list.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("TMain.FormCreate() >> ListaZadan resource not found!"));
    ListaZadan = xml::Document::parse(list.readAll());
    QComboBox *taskName = pageB->B1_NazwaZadania;
    taskName->clear();
    // Each "zadanie" element adds the text of its first "nazwa" child; an element without one adds
    // nothing.
    for (TXmlterator it(ListaZadan.documentElement(), imTagName, QString(), QStringLiteral("zadanie")); !it.Eof();
         it.Next()) {
        TXmlterator name(it.Current(), imTagName, QString(), QStringLiteral("nazwa"));
        if (!name.Eof())
            taskName->addItem(name.Current().text());
    }
    // No task is preselected and the edit text is cleared, so the name starts empty until the user
    // picks or types one.
    taskName->setCurrentIndex(-1);
    taskName->clearEditText();

    // 10. The typed tables of part A and of the bank accounts: columns from
    // their header controls, one prototype cell per column, and the tidying
    // of their rows after every change.
    const std::pair<TCellKind, bool> text{TCellKind::Text, false};
    // Each typed table first takes its columns from its header control, then gets its cell kinds
    // in that column order.
    SetupGridFromHeader(pageA->A2_Reprezentanci, pageA->A2_Reprezentanci_Cfg);
    setColumnKinds(pageA->A2_Reprezentanci, {text, text});
    SetupGridFromHeader(pageA->A3_OsobyUpowaznione, pageA->A3_OsobyUpowaznione_Cfg);
    setColumnKinds(pageA->A3_OsobyUpowaznione, {text, {TCellKind::Phone, false}, {TCellKind::Email, false}});
    TStringGridEx *support = pageA->A9_InfoOKorzystaniu;
    SetupGridFromHeader(support, pageA->A9_InfoOKorzystaniu_Cfg);
    setColumnKinds(support, {{TCellKind::Text, true}, {TCellKind::Text, true}, {TCellKind::Date, false},
                             {TCellKind::Cash, false}, {TCellKind::Date, false}, {TCellKind::Cash, false},
                             {TCellKind::Cash, false}});
    // In the support table the header cells of columns 5 and 6 wrap too; with row sizing on, row 0
    // is set 50 pixels tall to hold them.
    support->GetCell(5, 0)->SetMultiline(true);
    support->GetCell(6, 0)->SetMultiline(true);
    support->SetOptions(support->Options() | GridOption::RowSizing);
    support->SetRowHeights(0, 50);
    SetupGridFromHeader(pageAZ3->AZ3_Rachunki, pageAZ3->AZ3_Rachunki_Cfg);
    setColumnKinds(pageAZ3->AZ3_Rachunki, {text, {TCellKind::IBAN, false}, text});
    const std::pair<TStringGridEx *, void (TMain::*)()> rowHandlers[] = {
        {pageA->A2_Reprezentanci, &TMain::A2_ReprezentanciRowsChanged},
        {pageA->A3_OsobyUpowaznione, &TMain::A3_OsobyUpowaznioneRowsChanged},
        {pageA->A9_InfoOKorzystaniu, &TMain::A9_InfoOKorzystaniuRowsChanged},
        {pageAZ3->AZ3_Rachunki, &TMain::AZ3_RachunkiRowsChanged},
    };
    for (const auto &[grid, handler] : rowHandlers) {
        // After the change that raised it has finished: a row may go.
        grid->OnChange = [this, handler = handler](TStringGridEx *) {
            // The zero-delay timer runs the handler from the event loop after OnChange has
            // returned; runAction wraps the handler call.
            QTimer::singleShot(0, this, [this, handler] { runAction([this, handler] { (this->*handler)(); }); });
        };
    }
    // Leaving the support table refits its row heights, see A9_InfoOKorzystaniuExit.
    support->OnExit = [this](StringGrid *) { runAction([this] { A9_InfoOKorzystaniuExit(); }); };

    // 11. The list of tasks: one row per task, the task number fixed.
    StringGrid *tasks = pageZadania->Zadania;
    SetupGridFromHeader(tasks, pageZadania->Zadania_Cfg);
    // One fixed column more than the header gives, so the task number column stays in place while
    // scrolling.
    tasks->SetFixedCols(tasks->FixedCols() + 1);
    tasks->SetOptions(GridOption::FixedVertLine | GridOption::FixedHorzLine | GridOption::VertLine | GridOption::HorzLine | GridOption::DrawFocusSelected
                      | GridOption::ColSizing | GridOption::RowSelect | GridOption::ThumbTracking);

    // 12. The project schedule: two name columns, the months of the project
    // type follow; four fixed rows.
    StringGrid *schedule = pageAZ4->AZ4_Grid;
    // Six rows and fourteen columns: column 0 is 45 pixels, column 1 is 300, columns 2 to 13 are
    // 30 each; the first four rows and only column 0 are fixed.
    schedule->SetRowCount(6);
    schedule->SetColCount(14);
    schedule->SetColWidths(0, 45);
    schedule->SetColWidths(1, 300);
    for (int c = 2; c < schedule->ColCount(); ++c)
        schedule->SetColWidths(c, 30);
    schedule->SetCells(0, 0, QString());
    schedule->SetCells(0, 1, QString());
    schedule->SetCells(1, 0, QStringLiteral("Rok"));
    schedule->SetCells(1, 1, QStringLiteral("Miesiąc"));
    schedule->SetCells(0, 2, QStringLiteral(" "));
    schedule->SetCells(0, 3, QStringLiteral(" "));
    schedule->SetCells(1, 2, QStringLiteral("Czas trwania całego projektu"));
    schedule->SetCells(1, 3, QStringLiteral("Nazwa zadania i jego podzadań"));
    schedule->SetOptions(GridOption::FixedVertLine | GridOption::FixedHorzLine | GridOption::VertLine | GridOption::HorzLine | GridOption::RowSizing | GridOption::ColSizing
                         | GridOption::Tabs | GridOption::ThumbTracking);
    schedule->SetFixedRows(4);
    schedule->SetFixedCols(1);

    // 13. The task schedule: sub-task names against the twelve months.
    StringGrid *taskSchedule = pageBZ4->BZ4_Grid;
    SetupGridFromHeader(taskSchedule, pageBZ4->BZ4_Grid_Cfg);
    // Two rows more than the header gives, both added to the fixed rows, so the header grows by
    // two rows and the editable rows keep their count.
    taskSchedule->SetRowCount(taskSchedule->RowCount() + 2);
    taskSchedule->SetFixedRows(taskSchedule->FixedRows() + 2);
    taskSchedule->SetOptions(GridOption::FixedVertLine | GridOption::FixedHorzLine | GridOption::VertLine | GridOption::HorzLine | GridOption::ColSizing | GridOption::Tabs
                             | GridOption::AlwaysShowEditor | GridOption::ThumbTracking);
    taskSchedule->SetCells(0, 0, QStringLiteral("Miesiąc"));
    taskSchedule->SetCells(0, 1, QStringLiteral("Czas trwania całego zadania"));
    taskSchedule->SetCells(0, 2, QStringLiteral("Nazwa podzadania"));

    // 14. The budget grids are typed grids of the layout; the budget itself
    // is laid out with each task's budget.

    // 15. The project types of the configuration on their buttons.
    QRadioButton *const modeButtons[] = {pageZadania->RodzajProjektu1, pageZadania->RodzajProjektu2,
                                         pageZadania->RodzajProjektu3};
    // Only the first `modes` buttons show, named from ProjectMode1_name onward; the rest are
    // hidden, disabled and captioned "#". A count above three still shows three buttons.
    const int modes = ConfigItem(QStringLiteral("NumberOfProjectModes")).AsInteger();
    for (int n = 1; n <= 3; ++n) {
        QRadioButton *button = modeButtons[n - 1];
        const bool used = n <= modes;
        button->setText(used ? ConfigItem(QStringLiteral("ProjectMode%1_name").arg(n)).Value : QStringLiteral("#"));
        button->setVisible(used);
        button->setEnabled(used);
    }
    // Called with an empty caption before a single mode is forced below.
    CheckRadioByCaption(pageZadania->RodzajProjektu, QString());
    // With one project type the choice is made for the user: its button is checked and disabled so
    // it cannot be unchecked.
    if (modes == 1) {
        modeButtons[0]->setChecked(true);
        modeButtons[0]->setEnabled(false);
    }

    // Input filters and validators of the formatted fields.
    auto *events = new FieldEvents(this);
    // Looks a control up by object name; the cast gives null for a name with no widget, which
    // attach and the button cast below tolerate.
    auto field = [this](const QString &name) { return qobject_cast<QWidget *>(FindComponentByName(name)); };
    for (const char *id : kDateFields) {
        QWidget *edit = field(QString::fromLatin1(id));
        events->attach(edit, &TMain::DateKeyPress, &TMain::ValidateAsDate);
        // Only a QLineEdit gets the live format hint; its button is found by the field name plus
        // "_Btn", the suffix EditDate_BtnClick strips again.
        if (auto *line = qobject_cast<QLineEdit *>(edit))
            connect(line, &QLineEdit::textChanged, this,
                    [this, line] { runAction([this, line] { DateEditChange(line); }); });
        if (auto *button = qobject_cast<QAbstractButton *>(field(QString::fromLatin1(id) + QStringLiteral("_Btn"))))
            connect(button, &QAbstractButton::clicked, this,
                    [this, button] { runAction([this, button] { EditDate_BtnClick(button); }); });
    }
    events->attach(pageA->A4_IdTalmo, &TMain::TalmoNoKeyPress, &TMain::ValidateAsTalmoNo);
    for (QWidget *phone : {static_cast<QWidget *>(pageA->A1_Kierunkowy), static_cast<QWidget *>(pageA->A1_NrTelefonu),
                           static_cast<QWidget *>(pageA->A1_NrFaxu), static_cast<QWidget *>(pageAZ4->AZ4_Telefon),
                           static_cast<QWidget *>(pageBZ4->BZ4_Telefon), static_cast<QWidget *>(pageBZ5->BZ5_Telefon)})
        events->attach(phone, &TMain::PhoneKeyPress, &TMain::ValidateAsPhoneNumber);
    events->attach(pageA->A4_Kwota, &TMain::CurrencyKeyPress, &TMain::ValidateAsCurrency);
    // Periods 1 to 5 give 60 amount fields with the currency filter and validator, and 75 count
    // fields.
    for (int period = 1; period <= 5; ++period) {
        for (const char *suffix : kB9Fields)
            events->attach(field(periodPrefix(QStringLiteral("B9"), period) + QString::fromLatin1(suffix)),
                           &TMain::CurrencyKeyPress, &TMain::ValidateAsCurrency);
        // The count fields are filtered while typed but have no check on leaving.
        for (const char *suffix : kB3Fields)
            events->attach(field(periodPrefix(QStringLiteral("B3"), period) + QString::fromLatin1(suffix)),
                           &TMain::PositiveIntegerKeyPress, nullptr);
    }
    events->attach(pageA->A1_Email, &TMain::A1_EmailKeyPress, &TMain::ValidateAsEmail);
    // The web address has no key filter: any character may be typed and only leaving the field
    // checks it.
    events->attach(pageA->A1_Homesite, nullptr, &TMain::A1_HomesiteExit);
    events->attach(pageA->A1_KodPocztowy, &TMain::A1_KodPocztowyKeyPress, &TMain::A1_KodPocztowyExit);
    events->attach(pageA->A5_NrRejestru, &TMain::KRSKeyPress, &TMain::ValidateAsKRS);
    for (QWidget *nip : {static_cast<QWidget *>(pageA->A5_NIP), static_cast<QWidget *>(pageAZ2->AZ2_NIP),
                         static_cast<QWidget *>(pageAZ3->AZ3_NIP)})
        events->attach(nip, &TMain::NIPKeyPress, &TMain::ValidateAsNIP);
    events->attach(pageA->A5_REGON, &TMain::REGONKeyPress, &TMain::ValidateAsRegon);

    // Hints of the budget section while amounts change.
    const std::pair<QLineEdit *, void (TMain::*)()> budgetHints[] = {
        {pageB->B9_WysSrotFinansBenefi, &TMain::B9_WysSrotFinansBenefi_Change},
        {pageB->B9R2_WysSrotFinansBenefi, &TMain::B9R2_WysSrotFinansBenefiChange},
        {pageB->B9R3_WysSrotFinansBenefi, &TMain::B9R3_WysSrotFinansBenefiChange},
        {pageB->B9R4_WysSrotFinansBenefi, &TMain::B9R4_WysSrotFinansBenefiChange},
        {pageB->B9R5_WysSrotFinansBenefi, &TMain::B9R5_WysSrotFinansBenefiChange},
        {pageB->B9R2_WysSrotFinans, &TMain::B9R2_WysSrotFinansChange},
        {pageB->B9R3_WysSrotFinans, &TMain::B9R3_WysSrotFinansChange},
        {pageB->B9R4_WysSrotFinans, &TMain::B9R4_WysSrotFinansChange},
        {pageB->B9R5_WysSrotFinans, &TMain::B9R5_WysSrotFinansChange},
    };
    // Each field's textChanged runs its hint through runAction, so a value set by code raises the
    // hint as well as typing.
    for (const auto &[edit, handler] : budgetHints)
        connect(edit, &QLineEdit::textChanged, this, [this, handler = handler] { runAction([this, handler] { (this->*handler)(); }); });

    // No field takes a character that the application file cannot store.
    const RefusedChars refused = [this](QWidget *target, const QString &chars) {
        // The QPointer turns null if the field is destroyed before the deferred hint runs, and
        // then no hint is shown.
        QPointer<QWidget> guarded(target);
        // The hint is shown from the event loop, after the refused input has been handled.
        QTimer::singleShot(0, this, [this, guarded, chars] {
            if (guarded)
                ShowBalloonHint(guarded, QStringLiteral("Wskazówka"), Cp1250RefusedText(chars), IconInfo, false);
        });
    };
    // (The grids' cell editors guard themselves.)
    const auto editors = MainNotebook->findChildren<QWidget *>();
    // Only QLineEdit and QPlainTextEdit descendants of the notebook are guarded; the walk up the
    // parents stops at the first StringGrid ancestor, and such editors are skipped.
    for (QWidget *w : editors) {
        if (!qobject_cast<QLineEdit *>(w) && !qobject_cast<QPlainTextEdit *>(w))
            continue;
        bool inGrid = false;
        for (QWidget *p = w->parentWidget(); p && !inGrid; p = p->parentWidget())
            inGrid = qobject_cast<StringGrid *>(p) != nullptr;
        if (!inGrid)
            GuardCp1250(w, refused);
    }

    // Actions of the pages.
    connect(action(QStringLiteral("EditNieDotyczy")), &QAction::triggered, this,
            [this] { runAction([this] { EditNieDotyczyExecute(); }); });
    // The export button takes its text, icon and trigger from the ExportBudzetToExcel action.
    pageBZ5->BZ5_EksportujButton->setDefaultAction(action(QStringLiteral("ExportBudzetToExcel")));
}

// --- text of edit fields ------------------------------------------------------

QString TMain::GetEditText(QWidget *control) const
{
    // A line edit gives trimmed text and a memo gets CR LF breaks before trimming. Any other
    // widget, a combo box for one, gives an empty string, which the validators treat as nothing to
    // check.
    if (auto *line = qobject_cast<QLineEdit *>(control))
        return TrimBlanks(line->text());
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        return TrimBlanks(ToCrLf(memo->toPlainText()));
    return QString();
}

// The reverse of GetEditText for memos: CR LF text is set with LF breaks, so "a\r\nb" shows as two
// lines. Other widgets are left unchanged.
void TMain::SetEditText(QWidget *control, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(control))
        line->setText(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        memo->setPlainText(ToLf(text));
}

// --- validators -----------------------------------------------------------------

void TMain::ValidateAsDate(QWidget *Sender)
{
    validateAs(this, Sender, TCellKind::Date);
}

void TMain::ValidateAsTalmoNo(QWidget *Sender)
{
    validateWith(this, Sender, IsValidTalmoNo, ValidationMessage::TalmoNo);
}

void TMain::ValidateAsPhoneNumber(QWidget *Sender)
{
    validateAs(this, Sender, TCellKind::Phone);
}

void TMain::ValidateAsCurrency(QWidget *Sender)
{
    // An amount that parses is written back in the form FormatCash gives; an empty or "(Nie
    // dotyczy)" field is left as it is.
    QString text;
    if (!textToValidate(*this, Sender, text))
        return;
    double value = 0;
    // An amount that does not parse raises the Cash error and stays as typed, so the user can
    // correct it.
    if (!TryStrToCash(text, value)) {
        reportInvalid(this, Sender, TCell::KindErrorMessage(TCellKind::Cash));
        return;
    }
    const QString formatted = FormatCash(value);
    // The text is set only when it differs, since setting it raises textChanged and with it the
    // budget hints.
    if (auto *line = qobject_cast<QLineEdit *>(Sender); line && line->text() != formatted)
        SetEditText(Sender, formatted);
}

void TMain::ValidateAsEmail(QWidget *Sender)
{
    validateAs(this, Sender, TCellKind::Email);
}

void TMain::A1_HomesiteExit(QWidget *Sender)
{
    validateWith(this, Sender, IsWebAddressText, ValidationMessage::WebAddress);
}

void TMain::A1_KodPocztowyExit(QWidget *Sender)
{
    validateWith(this, Sender, IsPostCodeText, ValidationMessage::PostCode);
}

void TMain::ValidateAsKRS(QWidget *Sender)
{
    validateWith(this, Sender, IsValidKRS, ValidationMessage::KRS);
}

void TMain::ValidateAsNIP(QWidget *Sender)
{
    validateWith(this, Sender, IsValidNIP, ValidationMessage::NIP);
}

void TMain::ValidateAsRegon(QWidget *Sender)
{
    validateWith(this, Sender, IsValidREGON, ValidationMessage::REGON);
}

// --- key filters -------------------------------------------------------------------

void TMain::PhoneKeyPress(QWidget *, QChar &Key)
{
    filterKey(*this, KeyFilter::Phone, Key);
}

void TMain::DateKeyPress(QWidget *, QChar &Key)
{
    filterKey(*this, KeyFilter::Date, Key);
}

void TMain::PositiveIntegerKeyPress(QWidget *, QChar &Key)
{
    filterKey(*this, KeyFilter::PositiveInteger, Key);
}

void TMain::A1_EmailKeyPress(QWidget *, QChar &Key)
{
    filterKey(*this, KeyFilter::Email, Key);
}

void TMain::A1_KodPocztowyKeyPress(QWidget *, QChar &Key)
{
    filterKey(*this, KeyFilter::PostCode, Key);
}

void TMain::KRSKeyPress(QWidget *, QChar &Key)
{
    filterKey(*this, KeyFilter::KRS, Key);
}

void TMain::NIPKeyPress(QWidget *, QChar &Key)
{
    filterKey(*this, KeyFilter::NIP, Key);
}

void TMain::REGONKeyPress(QWidget *, QChar &Key)
{
    filterKey(*this, KeyFilter::REGON, Key);
}

void TMain::CurrencyKeyPress(QWidget *Sender, QChar &Key)
{
    // Enter on a non-empty amount rewrites it through StrToCash and FormatCash and consumes the
    // key; on an empty or "(Nie dotyczy)" field the key stays '\r' and reaches the widget.
    if (Key == QLatin1Char('\r')) {
        // Enter writes the amount in its proper form.
        const QString text = GetEditText(Sender);
        if (!text.isEmpty() && text != NieDotyczy) {
            SetEditText(Sender, FormatCash(StrToCash(text)));
            Key = QChar(0);
        }
        return;
    }
    filterKey(*this, KeyFilter::Currency, Key);
}

void TMain::TalmoNoKeyPress(QWidget *Sender, QChar &Key)
{
    // Control characters such as Backspace (code 8) pass untouched, so the field stays editable.
    if (Key.unicode() < 32)
        return;
    if (Key >= QLatin1Char('a') && Key <= QLatin1Char('z'))
        Key = Key.toUpper();
    const QString text = GetEditText(Sender);
    // The expected character follows from the length of the text already in the field, so each
    // position asks for a digit or a letter in turn; the cursor position is not consulted.
    switch (TalmoNoExpected(static_cast<int>(text.size()))) {
    case TalmoNoExpect::Digit:
        if (Key >= QLatin1Char('0') && Key <= QLatin1Char('9'))
            return;
        refuseKey(*this, Key);
        ShowBalloonHint(Sender, QStringLiteral("Wskazówka"), TalmoNoExpectedDigit, IconInfo, false);
        return;
    case TalmoNoExpect::Letter:
        if (Key >= QLatin1Char('A') && Key <= QLatin1Char('Z'))
            return;
        refuseKey(*this, Key);
        ShowBalloonHint(Sender, QStringLiteral("Wskazówka"), TalmoNoExpectedLetter, IconInfo, false);
        return;
    case TalmoNoExpect::Nothing:
        // Once the number is complete every further character is refused; a complete valid number
        // also gets a hint saying so.
        refuseKey(*this, Key);
        if (IsValidTalmoNo(text))
            ShowBalloonHint(Sender, QStringLiteral("Wskazówka"), TalmoNoIsValid, IconInfo, false);
        return;
    }
}

// --- "(Nie dotyczy)", dates, budget hints ---------------------------------------------

void TMain::EditNieDotyczyExecute()
{
    // The action works only while an edit page is shown.
    if (!isEditPageShown())
        return;
    QWidget *focused = QApplication::focusWidget();
    // An editable combo box is filled through its line edit; a non-editable one has none, and the
    // check below then returns.
    if (auto *combo = qobject_cast<QComboBox *>(focused))
        focused = combo->lineEdit();
    // Only a field that takes text: a button's caption or a computed amount is
    // no place for the marker.
    auto *line = qobject_cast<QLineEdit *>(focused);
    auto *plain = qobject_cast<QPlainTextEdit *>(focused);
    auto *rich = qobject_cast<QTextEdit *>(focused);
    if ((!line && !plain && !rich) || (line && line->isReadOnly()) || (plain && plain->isReadOnly())
        || (rich && rich->isReadOnly()))
        return;
    // Reads whichever of the three kinds matched; the condition above ensures one is non-null.
    const QString current = line ? line->text() : plain ? plain->toPlainText() : rich->toPlainText();
    // A field already empty or holding the marker is filled without asking; otherwise Cancel is
    // the default, so Enter leaves the text alone.
    if (!current.isEmpty() && current != NieDotyczy) {
        const MessageButton answer = m_desktop.messages->ask(
            MessageKind::Confirmation,
            QStringLiteral("Aktualna kontrolka nie jest pusta!\r\nCzy na pewno chcesz wypełnić ją tekstem "
                           "\"(Nie dotyczy)\"?"),
            MessageButton::Yes | MessageButton::Cancel, MessageButton::Cancel);
        if (answer != MessageButton::Yes)
            return;
    }
    // Setting the text tells the control that it changed: its change
    // handlers run.
    if (line) {
        line->setText(NieDotyczy);
    } else if (plain) {
        plain->setPlainText(NieDotyczy);
    } else {
        rich->setPlainText(NieDotyczy);
    }
}

void TMain::EditDate_BtnClick(QWidget *Sender)
{
    // The date field is named like its button without "_Btn".
    const QString name = Sender->objectName();
    // Dropping the four characters of "_Btn" gives the field: "B1_Od_Btn" names B1_Od. A name that
    // is no QLineEdit opens no picker.
    if (auto *edit = qobject_cast<QLineEdit *>(FindComponentByName(name.left(name.size() - 4))))
        TDatePickerForm::ShowDatePicker(this, edit, Sender);
}

void TMain::DateEditChange(QWidget *Sender)
{
    auto *line = qobject_cast<QLineEdit *>(Sender);
    // A hint only for what the user sees; a value loaded into a field of
    // another page gets none.
    if (!line || !line->isVisible() || Sender == balloonControl())
        return;
    const QString text = line->text();
    if (TrimBlanks(text) == NieDotyczy)
        return;
    static const QString pattern = QStringLiteral("RRRR-MM-DD");
    // Each typed position is checked against the mask: positions 4 and 7 must be '-', the others
    // digits. Only typed characters are checked, so "12" passes while "12a" is hinted at its third
    // character; characters past the tenth are not checked.
    for (qsizetype i = 0; i < qMin<qsizetype>(text.size(), pattern.size()); ++i) {
        const bool separator = pattern.at(i) == QLatin1Char('-');
        const bool ok = separator ? text.at(i) == QLatin1Char('-')
                                  : (text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'));
        if (!ok) {
            ShowBalloonHint(Sender, QStringLiteral("Wskazówka"),
                            QStringLiteral("prawidłowy format Daty to \"RRRR-MM-DD\""), IconInfo, false);
            return;
        }
    }
}

namespace {

// The payments of the final beneficiaries never exceed the financial
// resources of the same period: a hint at the changed field says so.
void budgetHint(TMain *main, QLineEdit *changed, QLineEdit *resources, QLineEdit *payments, const QString &text)
{
    // Only a visible field gets a hint, and none goes to the field that balloonControl() returns.
    if (!changed->isVisible() || changed == main->balloonControl())
        return;
    // Resources of 100 with payments of 150 give 100 < 150 and the hint; equal amounts give none.
    if (StrToCash(resources->text()) < StrToCash(payments->text()))
        main->ShowBalloonHint(changed, QStringLiteral("Wskazówka"), text, TMain::IconInfo, false);
}

const QString kPaymentsTooHigh = QStringLiteral(
    "Suma w tym polu nie może być wyższa niż suma w polu \"B.1. Wysokość środków finansowych:\".");
const QString kResourcesTooLow = QStringLiteral(
    "Suma w tym polu nie może być niższa niż suma w polu \"W tym wpłaty i opłaty beneficjentów ostatecznych "
    "zadania:\".");

} // namespace

void TMain::B9_WysSrotFinansBenefi_Change()
{
    // For the first period only a change of the payments is checked, against B9_WysSrotFinans.
    budgetHint(this, pageB->B9_WysSrotFinansBenefi, pageB->B9_WysSrotFinans, pageB->B9_WysSrotFinansBenefi,
               kPaymentsTooHigh);
}

void TMain::B9R2_WysSrotFinansBenefiChange()
{
    budgetHint(this, pageB->B9R2_WysSrotFinansBenefi, pageB->B9R2_WysSrotFinans, pageB->B9R2_WysSrotFinansBenefi,
               kPaymentsTooHigh);
}

void TMain::B9R3_WysSrotFinansBenefiChange()
{
    budgetHint(this, pageB->B9R3_WysSrotFinansBenefi, pageB->B9R3_WysSrotFinans, pageB->B9R3_WysSrotFinansBenefi,
               kPaymentsTooHigh);
}

void TMain::B9R4_WysSrotFinansBenefiChange()
{
    budgetHint(this, pageB->B9R4_WysSrotFinansBenefi, pageB->B9R4_WysSrotFinans, pageB->B9R4_WysSrotFinansBenefi,
               kPaymentsTooHigh);
}

void TMain::B9R5_WysSrotFinansBenefiChange()
{
    budgetHint(this, pageB->B9R5_WysSrotFinansBenefi, pageB->B9R5_WysSrotFinans, pageB->B9R5_WysSrotFinansBenefi,
               kPaymentsTooHigh);
}

void TMain::B9R2_WysSrotFinansChange()
{
    // For a resources field the changed field is also the resources argument, and the message says
    // the resources may not be lower than the payments.
    budgetHint(this, pageB->B9R2_WysSrotFinans, pageB->B9R2_WysSrotFinans, pageB->B9R2_WysSrotFinansBenefi,
               kResourcesTooLow);
}

void TMain::B9R3_WysSrotFinansChange()
{
    budgetHint(this, pageB->B9R3_WysSrotFinans, pageB->B9R3_WysSrotFinans, pageB->B9R3_WysSrotFinansBenefi,
               kResourcesTooLow);
}

void TMain::B9R4_WysSrotFinansChange()
{
    budgetHint(this, pageB->B9R4_WysSrotFinans, pageB->B9R4_WysSrotFinans, pageB->B9R4_WysSrotFinansBenefi,
               kResourcesTooLow);
}

void TMain::B9R5_WysSrotFinansChange()
{
    budgetHint(this, pageB->B9R5_WysSrotFinans, pageB->B9R5_WysSrotFinans, pageB->B9R5_WysSrotFinansBenefi,
               kResourcesTooLow);
}

// --- tables of part A and of the bank accounts --------------------------------------

namespace {

// A table ends with exactly one empty row, in which the user starts a new
// entry, and holds no other empty row. The row of an open cell editor stays:
// its entry is still being typed.
void tidyRows(TStringGridEx *grid)
{
    // editedRow is asked again at each step, because deleting a row above the editor moves the row
    // it is in.
    const TCellEditor *editor = grid->CellEditor();
    auto editedRow = [editor] { return editor && editor->IsOpen() && editor->Cell() ? editor->Cell()->Row() : -1; };
    // The last row stays out of the loop and is handled after it. A deleted row is not stepped
    // over, as the next row moves into its index. Example: header, A, empty, B, empty: row 2 goes,
    // B moves to row 2 and stays, the loop stops at the trailing empty row, and nothing is added.
    for (int row = grid->FixedRows(); row < grid->RowCount() - 1;) {
        if (row != editedRow() && IsGridRowEmpty(grid, row))
            grid->DeleteRow(row);
        else
            ++row;
    }
    // When the last row holds data, the user has just filled it, so one empty row is appended.
    if (!IsGridRowEmpty(grid, grid->RowCount() - 1))
        grid->SetRowCount(grid->RowCount() + 1);
}

void tidyTable(TStringGridEx *grid)
{
    // BeginUpdate and EndUpdate bracket the row changes and must stay paired.
    grid->BeginUpdate();
    tidyRows(grid);
    grid->EndUpdate();
}

} // namespace

void TMain::A2_ReprezentanciRowsChanged()
{
    tidyTable(pageA->A2_Reprezentanci);
}

void TMain::A3_OsobyUpowaznioneRowsChanged()
{
    tidyTable(pageA->A3_OsobyUpowaznione);
}

void TMain::AZ3_RachunkiRowsChanged()
{
    tidyTable(pageAZ3->AZ3_Rachunki);
}

void TMain::A9_InfoOKorzystaniuRowsChanged()
{
    TStringGridEx *grid = pageA->A9_InfoOKorzystaniu;
    grid->BeginUpdate();
    tidyRows(grid);
    // The amounts granted and settled add up below the table; each row is as
    // tall as its longest text needs (never lower).
    double granted = 0;
    double settled = 0;
    const int first = grid->FixedCols();
    // The granted and settled amounts sit three and six columns after the first non-fixed column,
    // the Cash columns set up in setupFields; every non-fixed row counts.
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
        granted += StrToCash(grid->Cells(first + 3, row));
        settled += StrToCash(grid->Cells(first + 6, row));
        // Starting from the row's current height means this pass only makes rows taller;
        // A9_InfoOKorzystaniuExit is the one that lets them shrink.
        int height = grid->RowHeights(row);
        for (int col = first; col < grid->ColCount(); ++col) {
            TCell *cell = grid->GetCell(col, row);
            // Fixed cells and cells spanning several rows do not set a row's height.
            if (!cell->Fixed() && cell->RowSpan() == 1)
                height = qMax(height, cell->MeasureText().height());
        }
        if (height != grid->RowHeights(row))
            grid->SetRowHeights(row, height);
    }
    for (const auto &[field, sum] : {std::pair{pageA->A9_TotalPrzyznana, granted},
                                     std::pair{pageA->A9_TotalRozliczona, settled}}) {
        const QString text = FormatCash(sum);
        // A total is set only when it differs, so an unchanged sum raises no textChanged.
        if (field->text() != text)
            field->setText(text);
    }
    grid->EndUpdate();
}

void TMain::A9_InfoOKorzystaniuExit()
{
    // Every row fits its texts again, also lower than before.
    TStringGridEx *grid = pageA->A9_InfoOKorzystaniu;
    grid->BeginUpdate();
    for (int row = 0; row < grid->RowCount(); ++row) {
        // Starting from the default height lets rows shrink, unlike the row-change pass.
        int height = grid->DefaultRowHeight();
        for (int col = 0; col < grid->ColCount(); ++col) {
            TCell *cell = grid->GetCell(col, row);
            // A merged cell counts only at its own top row and only if it spans one row; cells of
            // the Empty kind are skipped.
            if (cell->Kind() != TCellKind::Empty && cell->Row() == row && cell->RowSpan() == 1)
                height = qMax(height, cell->MeasureText().height());
        }
        // Row 0 may be as tall as the whole grid; any other row at most the grid height less the
        // header row and 10 pixels, so it fits under the header. Example: grid 300, header 50
        // gives 240, and a 400-pixel text gets a 240-pixel row.
        const int limit = row == 0 ? grid->height() : grid->height() - grid->RowHeights(0) - 10;
        // The default height stays the floor even when the limit is lower.
        height = qMax(grid->DefaultRowHeight(), qMin(height, limit));
        if (height != grid->RowHeights(row))
            grid->SetRowHeights(row, height);
    }
    grid->EndUpdate();
}
