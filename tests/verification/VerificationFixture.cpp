/*
 * Drives the main window the way a user fills an application, then reads back what its
 * verification lists, for tests that compare that list to expected entries. SetUp opens a fresh
 * application; fill and fillTable find controls by object name and set values, and the task
 * helpers first turn a base name into the current task's numbered name. Most steps end with
 * ApplicationEventsIdle, so the window reacts to one batch of changes before the next is made or
 * read. entries() and the label helpers then give the window's verification as plain Entry values,
 * and the free functions build the entries a correct or faulty application should produce, word
 * for word.
 */
#include "tests/verification/VerificationFixture.h"

#include "document/JobNumbering.h"
#include "document/document.h"
#include "grid/BudgetRows.h"
#include "grid/GridCell.h"
#include "grid/StringGridEx.h"
#include "ui/tasks/ProjectType.h"
#include "ui/verification/Verification.h"
#include "ui/verification/VerificationEntry.h"
#include "ui/window/Pages.h"

#include "ui_Page_Walidacja.h"
#include "ui_Page_Zadania.h"
#include "ui_Page_Zalacznik5.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>

// Used by googletest to print an Entry in failure messages. The kind's integer value indexes the
// name table, so the names hold only while Severity counts None, Information, Warning, Error from
// zero in that order.
void PrintTo(const Entry &entry, std::ostream *os)
{
    static const char *const kinds[] = {"None", "Information", "Warning", "Error"};
    *os << "{" << kinds[int(entry.kind)] << ", \"" << entry.text.toStdString() << "\"}";
}

// Prints a Row as its three texts in braces, quoted, so a failed comparison shows each field.
void PrintTo(const Row &row, std::ostream *os)
{
    *os << "{\"" << row.label.toStdString() << "\", \"" << row.control.toStdString() << "\", \""
        << row.checks.toStdString() << "\"}";
}

// Splits on spaces, drops empty pieces and joins the rest with a comma and a space: "  A1  B2 C3"
// gives "A1, B2, C3", and a blank string gives an empty one.
QString codes(const QString &written)
{
    return written.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QStringLiteral(", "));
}

// Every other helper works on the document made here; the assertion stops the test at once when no
// application was created.
void VerificationTest::SetUp()
{
    main->show();
    main->NewWniosekExecute();
    main->ApplicationEventsIdle();
    ASSERT_TRUE(main->hasDocument());
}

// Finds the widget by object name anywhere in the window. A missing name, or an object that is not
// a widget, records a failure carrying the name but lets the test go on, and null is returned.
QWidget *VerificationTest::control(const char *name) const
{
    auto *w = qobject_cast<QWidget *>(main->FindComponentByName(QString::fromLatin1(name)));
    EXPECT_TRUE(w) << name;
    return w;
}

// Like control, but a widget that is not a TStringGridEx also yields null and a failure naming it.
TStringGridEx *VerificationTest::table(const char *name) const
{
    auto *grid = qobject_cast<TStringGridEx *>(control(name));
    EXPECT_TRUE(grid) << name;
    return grid;
}

// Lets callers pass a braced list; it is copied into a QList and handled by the overload below.
void VerificationTest::fill(std::initializer_list<FieldValue> values)
{
    fill(QList<FieldValue>(values));
}

// Each value goes in through the setter that fits the control's type, checked in order: line edit,
// plain text edit, combo box, then any button. No ApplicationEventsIdle runs between values, so
// the window handles them all together once the loop ends.
void VerificationTest::fill(const QList<FieldValue> &values)
{
    for (const FieldValue &v : values) {
        QWidget *w = control(v.control);
        const QString value = QString::fromUtf8(v.value);
        if (auto *line = qobject_cast<QLineEdit *>(w))
            line->setText(value);
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
            memo->setPlainText(value);
        else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            // An editable combo takes any text. A fixed one selects the item with that text;
            // findText gives -1 when there is none, which clears the selection, so the check below
            // fails with the control's name.
            if (combo->isEditable())
                combo->setEditText(value);
            else
                combo->setCurrentIndex(combo->findText(value));
            EXPECT_EQ(combo->currentText(), value) << v.control;
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            // Buttons take only "checked". The assertion returns from fill on any other text,
            // skipping the remaining values and the idle wait. Checking one radio button of an
            // auto-exclusive group unchecks the others.
            ASSERT_EQ(value, QStringLiteral("checked")) << v.control;
            button->setChecked(true);
        } else {
            // A control of no handled type (a label, a table) is reported by name and skipped; the
            // loop continues.
            ADD_FAILURE() << v.control << " takes no value";
        }
    }
    main->ApplicationEventsIdle();
}

// Writes each given cell by column and row below the fixed rows; a row may give fewer cells than
// the grid has columns, and the cells it leaves out are not written.
void VerificationTest::fillTable(const TableRows &rows)
{
    TStringGridEx *grid = table(rows.table);
    // The rows, and the empty one in which the user starts the next entry.
    grid->SetRowCount(grid->FixedRows() + int(rows.rows.size()) + 1);
    for (int r = 0; r < rows.rows.size(); ++r)
        for (int c = 0; c < rows.rows[r].size(); ++c)
            grid->SetCells(c, grid->FixedRows() + r, rows.rows[r][c]);
    main->ApplicationEventsIdle();
}

// Clears every radio button inside the named panel, leaving none of its options chosen. Unlike
// fill, no ApplicationEventsIdle follows.
void VerificationTest::uncheckAll(const char *panel)
{
    for (QRadioButton *radio : control(panel)->findChildren<QRadioButton *>()) {
        // A checked auto-exclusive button refuses setChecked(false), so exclusivity is turned off
        // for the change and restored after it.
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
}

// Fills every field of the applicant's part with values meant to pass verification, so the list
// then matches AllCorrect. The three NIP fields carry the same digits with dashes, none and
// spaces, the forms the NIP rule allows. Its check digit holds: weights 6,5,7,2,3,4,5,6,7 on
// 123456321 sum to 118, and 118 mod 11 is 8. The REGON 123456785 likewise: weights 8,9,2,3,4,5,6,7
// on 12345678 sum to 192, and 192 mod 11 is 5.
void VerificationTest::fillCorrectApplication()
{
    fill({
        {"A1_PelnaNazwa", "Stowarzyszenie Razem"},
        {"A1_Miejscowosc", "Warszawa"},
        {"A1_Ulica", "Długa"},
        {"A1_NrPosesji", "5"},
        {"A1_KodPocztowy", "00-950"},
        {"A1_Gmina", "Warszawa"},
        {"A1_Powiat", "Warszawa"},
        {"A1_Wojewodztwo", "mazowieckie"},
        {"A1_Kierunkowy", "+48 22"},
        {"A1_NrTelefonu", "123 45 67"},
        {"A1_NrFaxu", "123 45 68"},
        {"A1_Email", "biuro@razem.org.pl"},
        {"A1_Homesite", "https://razem.org.pl"},
        {"A4_Zobowiazany_Tak", "checked"},
        {"A4_IdTalmo", "22Q1234A8"},
        {"A4_Podstawa1", "Brak zwolnienia."},
        {"A4_Zalega_Nie", "checked"},
        {"A5_Status", "Stowarzyszenie rejestrowe"},
        {"A5_NrRejestru", "0000123456"},
        {"A5_DataRejestru", "2001-05-12"},
        {"A5_Organ", "Zebranie założycieli"},
        {"A5_REGON", "123456785"},
        {"A5_NIP", "123-456-32-18"},
        {"A5_ZawieraZapis_Tak", "checked"},
        {"A5_JestOrgPub_Nie", "checked"},
        {"A5_JestPodatnikiem_Tak", "checked"},
        {"A5_JestNieupraw_Nie", "checked"},
        {"A6_Nieodplatna", "Warsztaty."},
        {"A6_Odplatna", "Szkolenia."},
        {"A7_Numer", "Brak"},
        {"A7_Przedmiot", "Brak"},
        {"A8_Prowadzi_Tak", "checked"},
        {"A8_Data", "2001-06-01"},
        {"A8_Opis", "Turnusy rehabilitacyjne."},
        {"A9_CzyKorzystal_Nie", "checked"},
        {"A10_Wypis_Tak", "checked"},
        {"A10_Statut_Tak", "checked"},
        {"A10_Pelno_Nie", "checked"},
        {"A10_Umowa_Nie", "checked"},
        {"A10_OpisPID_Nie", "checked"},
        {"A10_SchematPID_Nie", "checked"},
        {"AZ2_Miejscowosc", "Warszawa"},
        {"AZ2_DataOsw", "2010-03-01"},
        {"AZ2_Data", "2010-03-01"},
        {"AZ2_Nazwa", "Stowarzyszenie Razem"},
        {"AZ2_Adres", "ul. Długa 5, 00-950 Warszawa"},
        {"AZ2_NIP", "1234563218"},
        {"AZ2_Podpis", "Jan Kowalski"},
        {"AZ3_Miejscowosc", "Warszawa"},
        {"AZ3_DataOsw", "2010-03-01"},
        {"AZ3_Data", "2010-03-01"},
        {"AZ3_Nazwa", "Stowarzyszenie Razem"},
        {"AZ3_Adres", "ul. Długa 5, 00-950 Warszawa"},
        {"AZ3_NIP", "123 456 32 18"},
        {"AZ3_Podpis", "Jan Kowalski"},
        {"RodzajProjektu1", "checked"},
    });
    // The three tables the applicant's part needs filled; each tuple lists a row's cells from the
    // first column.
    fillTable({"A2_Reprezentanci", {{"Jan Kowalski", "Prezes"}, {"Ewa Lis", "Skarbnik"}}});
    fillTable({"A3_OsobyUpowaznione", {{"Anna Nowak", "+48 22 123 45 69", "anna@razem.org.pl"}}});
    fillTable({"AZ3_Rachunki", {{"Bank Polski", "PL61 1090 1014 0000 0712 1981 2874", "Rachunek główny"}}});
}

// Button 1 picks the first project type, any other number the second. click(), unlike setChecked,
// emits clicked, so the window's own handlers run as for a user.
void VerificationTest::chooseProjectType(int button)
{
    Ui::Page_Zadania &tasks = *main->pages().pageZadania;
    QRadioButton *type = button == 1 ? tasks.RodzajProjektu1 : tasks.RodzajProjektu2;
    // The buttons as the window offers them to the application at hand.
    main->ApplicationEventsIdle();
    type->click();
    main->ApplicationEventsIdle();
    // A click on a disabled button does nothing, so this fails when the window does not offer the
    // type.
    ASSERT_TRUE(type->isChecked());
}

// Adds a task as the user does, through the add button, and returns the index of the last task in
// the document.
int VerificationTest::addTask()
{
    Ui::Page_Zadania &tasks = *main->pages().pageZadania;
    main->ApplicationEventsIdle();
    // When the button is disabled the click below does nothing and the returned index is that of
    // the task that was last before.
    EXPECT_TRUE(tasks.Zadania_Dodaj->isEnabled());
    tasks.Zadania_Dodaj->click();
    main->ApplicationEventsIdle();
    return main->document()->JobCount() - 1;
}

// Controls of a task carry its number in their object name; JobControlName builds it from the base
// name, -1 and the current task's index. Only the current task's controls are found, so filling
// another task needs that task to be current first.
QWidget *VerificationTest::taskControl(const char *name) const
{
    const QString numbered = JobControlName(QString::fromLatin1(name), -1, main->currentTaskIndex());
    auto *w = qobject_cast<QWidget *>(main->FindComponentByName(numbered));
    EXPECT_TRUE(w) << numbered.toStdString();
    return w;
}

void VerificationTest::fillTask(std::initializer_list<FieldValue> values)
{
    fillTask(QList<FieldValue>(values));
}

// Turns each base name into the current task's full name, then fills as fill does.
void VerificationTest::fillTask(const QList<FieldValue> &values)
{
    QList<FieldValue> named;
    // FieldValue keeps a const char pointer, so the Latin-1 bytes of each name live in this list
    // until fill has returned; a temporary would leave the pointer dangling.
    QList<QByteArray> names; // kept while the values are filled
    for (const FieldValue &v : values)
        names << taskControl(v.control)->objectName().toLatin1();
    for (qsizetype i = 0; i < values.size(); ++i)
        named.append(FieldValue{names[i].constData(), values[i].value});
    fill(named);
}

// Picks the task's duration by item index. The assertion guards only the upper bound; an index
// past the last item stops the test.
void VerificationTest::chooseDuration(int index)
{
    auto *duration = qobject_cast<QComboBox *>(taskControl("B1_IleLat"));
    ASSERT_LT(index, duration->count());
    duration->setCurrentIndex(index);
    main->ApplicationEventsIdle();
}

// Puts a named item with its amounts into the first item row of a budget category and lets the
// budget recalculate. Amounts are in hundredths: 500000 is 5 000,00 and 50000 is 500,00.
void VerificationTest::fundBudgetItem(const char *category, const char *name, qint64 talmo, qint64 own)
{
    TStringGridEx *budget = main->pages().pageBZ5->BZ5_Grid;
    int row = budget->FixedRows();
    // The first scan finds the row whose first cell is exactly the category text, the second the
    // first item row at or after it; for "2." on row 5 followed by an item row on 6, row 6 is
    // filled.
    while (row < budget->RowCount() && budget->Cells(0, row) != QLatin1String(category))
        ++row;
    while (row < budget->RowCount() && !BZ5_IsItemRow(budget, row))
        ++row;
    // Reached when the category is absent or has no item row below it; the message names the
    // category.
    ASSERT_LT(row, budget->RowCount()) << category;
    // Each cell as the cell editor commits it: the budget is recalculated.
    budget->GetCell(1, row)->SetText(QString::fromUtf8(name));
    // Column 1 holds the item's name, column 6 the amount asked of TALMO and column 7 the
    // applicant's own amount.
    budget->GetCell(6, row)->SetCashHundredths(talmo);
    budget->GetCell(7, row)->SetCashHundredths(own);
    main->ApplicationEventsIdle();
}

// Adds a sub-task to the schedule in the document itself, names it and ticks the given month
// numbers, then tells the window the schedule changed; no ApplicationEventsIdle follows.
void VerificationTest::addSubTask(int task, const QString &name, std::initializer_list<int> months)
{
    TDocument *document = main->document();
    document->AddAZ4SubJob(task);
    // The new sub-task is taken to be the last one of the task.
    const int subTask = document->GetAZ4SubJobsCount(task) - 1;
    document->SetAZ4SubJobName(task, subTask, name);
    for (int month : months)
        document->SetAZ4SubJobMonthChecked(task, subTask, month, true);
    main->ProjectScheduleChanged();
}

// Fills every field of the current task with values meant to pass verification, so its list
// matches AllCorrectTask. The goal is whatever the combo offers first, so the fill does not depend
// on the list's content; the assertion stops here when it is empty.
void VerificationTest::fillCorrectTask()
{
    const auto *targets = qobject_cast<QComboBox *>(taskControl("B1_CelZadania"));
    ASSERT_GT(targets->count(), 0);
    const QByteArray target = targets->itemText(0).toUtf8();
    fillTask({
        {"B1_NazwaZadania", "1) Prowadzenie rehabilitacji osób niepełnosprawnych"},
        {"B1_TytulZadania", "Rehabilitacja w domu"},
        {"B1_ZakresTeryt_Reg", "checked"},
        {"B1_InneJednostki_Nie", "checked"},
        {"B1_CelZadania", target.constData()},
        {"B1_OpisZadania", "Zajęcia usprawniające."},
        {"B1_DoborInstrum", "Terapia ruchowa."},
        {"B1_Miejsca", "Warszawa"},
        {"B1_CharakterZad_ciagly", "checked"},
        {"B1_Od", "2010-01-01"},
        {"B1_Do", "2010-12-31"},
        {"B1_RealizWRamach_Nieodpl", "checked"},
        {"B2_Beneficjenci", "Dzieci niepełnosprawne."},
        {"B2_NalezyWykazac", "Według rejestru."},
        {"B4_Rezultaty", "Poprawa sprawności."},
        {"B5_Bazowe", "10"},
        {"B5_Wkladu", "20"},
        {"B5_Produktu", "30"},
        {"B5_Rezultatu", "40"},
        {"B5_Opis", "Trwałe."},
        {"B6_Kadry", "Dwóch terapeutów."},
        {"B6_Lokale", "Sala."},
        {"B6_Doswiadczenie", "Dziesięć lat."},
        {"B7_NazwaAdres", "Brak"},
        {"B7_Opis", "Brak"},
        {"B8_Udzial_Nie", "checked"},
        {"B9_WysSrotFinansBenefi", "100,00 zł"},
        {"B9_WartWkladuNiefinansWolont", "0,00 zł"},
        {"B9_WartWkladuRzecz", "0,00 zł"},
        {"B10_Powiazane_Nie", "checked"},
        {"B11_Uzasadnienie_Tak", "checked"},
        {"B11_DokumentacjaTech_Nie", "checked"},
        {"B11_UzasDofin_Nie", "checked"},
        {"B11_InfOWyd_Nie", "checked"},
        {"B11_OcenMeryt_Nie", "checked"},
        {"B11_KwotaWnioskowana_Tak", "checked"},
        {"B11_Inne_Nie", "checked"},
        {"B12_Pt4_Tak", "checked"},
        {"B12_Pt7_Tak", "checked"},
        {"B12_Miejscowosc1", "Warszawa"},
        {"B12_Data1", "2010-03-01"},
        {"B12_Podpis1", "Jan Kowalski"},
        {"B12_Miejscowosc2", "Warszawa"},
        {"B12_Data2", "2010-03-01"},
        {"B12_Podpis2", "Jan Kowalski"},
        {"BZ5_Sporzadzil", "Ewa Lis"},
        {"BZ5_Podpis", "Jan Kowalski"},
        {"BZ5_Telefon", "22 123 45 67"},
    });
    // Period 1's amounts are filled above in the B9 fields; this counts the periods after it.
    chooseDuration(0);
    // The duration index, never below 0, plus one, plus the project type's SkipPeriodesCount:
    // index 0 with one skipped period gives 2, so one set of B9R2 fields is filled.
    const int periods = std::max(qobject_cast<QComboBox *>(taskControl("B1_IleLat"))->currentIndex(), 0) + 1
                      + main->projectType().SkipPeriodesCount;
    // Period k's eight field names are built as "B9R" + k + "_" + field, e.g.
    // "B9R2_CalkowityKoszt"; fillTask then adds the task's number.
    for (int k = 2; k <= periods; ++k) {
        QList<QByteArray> names;
        for (const char *field : {"CalkowityKoszt", "WkladWlasny", "WysSrotFinans", "WysSrotFinansBenefi",
                                  "WartWkladuNiefinansWolont", "WartWkladuRzecz", "KosztyBiezace", "KosztyInwest"})
            names << "B9R" + QByteArray::number(k) + '_' + field;
        // One amount per field name, in the same order as the names above.
        const char *const amounts[] = {"6 000,00 zł", "1 000,00 zł", "1 000,00 zł", "0,00 zł",
                                       "0,00 zł",     "0,00 zł",     "5 000,00 zł", "0,00 zł"};
        QList<FieldValue> period;
        for (qsizetype i = 0; i < names.size(); ++i)
            period.append(FieldValue{names[i].constData(), amounts[i]});
        fillTask(period);
    }
    // Funds one item under category "2." so the budget table verifies; the schedule's sign-off
    // fields follow through plain fill, since their names carry no task number.
    fundBudgetItem("2.", "Terapeuta", 500000, 50000);
    fill({{"AZ4_Podpis", "Jan Kowalski"}, {"AZ4_Sporzadzil", "Ewa Lis"}, {"AZ4_Telefon", "+48 22 123 45 67"}});
    const int task = main->currentTaskIndex();
    // The sub-task's name counts tasks from 1: task index 0 gives "Zajęcia 1"; only the first
    // month is ticked.
    addSubTask(task, QStringLiteral("Zajęcia %1").arg(task + 1), {1});
}

// The verification's entries as the window holds them, as pointers.
QList<TWeryfikacjaElement *> VerificationTest::listed() const
{
    return main->verification().Entries();
}

// Copies each entry's kind and text into an Entry, so the result can be compared and printed
// without the window's objects.
QList<Entry> VerificationTest::entries() const
{
    QList<Entry> out;
    for (const TWeryfikacjaElement *e : listed())
        out.append({e->Kind(), e->Text()});
    return out;
}

QString VerificationTest::statusText() const
{
    return main->pages().pageWalidacja->WeryfikacjaStatus->text();
}

// Reads the text of the counter label of that name; the control must be a QLabel.
QString VerificationTest::count(const char *counter) const
{
    return qobject_cast<QLabel *>(control(counter))->text();
}

// --- golden entries ---------------------------------------------------------------

Entry correctField(const QString &label)
{
    // The kinds and texts below must match the verification's own to the character, since tests
    // compare whole entries.
    return {Severity::Information,
            QStringLiteral("Pole \"%1\" spełnia wszystkie warunki i zostało zweryfikowane jako poprawne.").arg(label)};
}

Entry correctTable(const QString &label)
{
    // Same wording as for a field but starting "Tabela"; the verb stays "zostało" as in the field
    // text.
    return {Severity::Information,
            QStringLiteral("Tabela \"%1\" spełnia wszystkie warunki i zostało zweryfikowane jako poprawne.").arg(label)};
}

Entry correctOptions(const QString &label)
{
    // The label is joined to the text as given, so a trailing space in a label stays before the
    // colon.
    return {Severity::Information, label + QStringLiteral(": Zweryfikowane poprawnie!")};
}

Entry wrongField(const QString &label, const QString &reason)
{
    // The first line and the reason are joined by "\r\n" as the verification writes them.
    return {Severity::Error,
            QStringLiteral("Pole \"%1\" nie zostało zweryfikowane jako poprawne.\r\nOpis błędu: ").arg(label) + reason};
}

Entry wrongCell(const QString &label, int row, const QString &column, const QString &reason)
{
    // Each arg fills the next placeholder in turn: wrongCell("Lista rachunków", 1, "Bank",
    // Reason::NotFilled) gives "Tabela \"Lista rachunków\", wiersz 1, kolumna \"Bank\": " and the
    // rest, then the reason.
    return {Severity::Error, QStringLiteral("Tabela \"%1\", wiersz %2, kolumna \"%3\": Zawartość komórki nie została "
                                            "zweryfikowana jako poprawna.\r\nOpis błędu: ")
                                     .arg(label)
                                     .arg(row)
                                     .arg(column)
                                 + reason};
}

Entry noOption(const QString &label)
{
    // The error an option group gets when none of its buttons is checked, e.g. after uncheckAll.
    return {Severity::Error, label + QStringLiteral(": Żadna z opcji nie została wybrana!")};
}

namespace Reason {
// Reasons are compared character for character with the verification's, including their "\r\n"
// breaks and doubled words, so any change to the wording must change both.
const QString NotFilled = QStringLiteral("Pole nie zostało wypełnione!");
const QString NotApplicable =
    QStringLiteral("To pole musi być wypełnione poprawną wartością, czyli nie może zawierać \"(Nie dotyczy)\"!");
const QString Date = QStringLiteral("To nie jest prawidłowa data!\r\nPrawidłowa data składa się z trzech grup cyfr i "
                                    "dwóch separatorów \"-\", w formacie \"RRRR-MM-DD\".");
const QString Amount = QStringLiteral("To nie jest prawidłowa kwota pieniężna!\r\nPrawidłowa kwota pieniężna ma ma "
                                      "format \"9 999,00\", plus opcjonalnie \"zł\" lub \"PLN\".");
const QString Phone = QStringLiteral("To nie jest prawidłowy numer telefoniczny!\r\nPrawidłowy numer telefoniczny "
                                     "składa się ze cyfr i spacji, może też zawierać znak \"+\" na początku.");
const QString Email =
    QStringLiteral("To nie jest prawidłowy adres e-mail!\r\nPrawidłowy adres e-mail ma format \"user@example.com\".");
const QString PostCode = QStringLiteral("To nie jest prawidłowy kod pocztowy!\r\nPrawidłowy kod pocztowy ma format "
                                        "\"XX-XXX\", gdzie X to cyfry od 0 do 9.");
const QString WebAddress =
    QStringLiteral("To nie jest prawidłowy adres strony internetowej!\r\nPrawidłowy adres strony internetowej ma ma "
                   "format \"http://domena.tld\" plus opcjonalnie nazwę podstrony.");
const QString NIP = QStringLiteral("To nie jest prawidłowy NIP!\r\nPrawidłowy NIP zawiera dokładnie 10 cyfr, "
                                   "opcjonalnie rozdzielonych spacjami lub znakami \"-\". Ostatnia cyfra jest sumą "
                                   "kontrolną.");
const QString REGON = QStringLiteral("To nie jest prawidłowy REGON!\r\nPrawidłowy REGON zawiera 9 lub 14 cyfr, "
                                     "opcjonalnie rozdzielonych spacjami lub znakami \"-\". Ostatnia cyfra jest sumą "
                                     "kontrolną.");
const QString KRS = QStringLiteral("To nie jest prawidłowy numer KRS!\r\nPrawidłowy numer KRS zawiera dokładnie 10 "
                                   "cyfr, z czego pierwsze trzy są zawsze zerami.");
const QString TalmoNo = QStringLiteral("To nie jest prawidłowy numer rejestru TALMO!\r\nPrawidłowy numer rejestru TALMO "
                                       "składa się z dużych liter i cyfr, wg schematu dwie cyfry, litera, cztery "
                                       "cyfry, litera, dwie cyfry (np. 22Q1234A8).");
// The reason a required table gets when it holds no rows.
const QString NoRows = QStringLiteral("Ta tabela powinna zawierać co najmniej jeden wpis!");
} // namespace Reason

// The nine labels each period after the first adds to a task's list, in the order they are listed
// there.
QStringList PeriodLabels()
{
    return {
        QStringLiteral("Całkowita wartość zadania"),
        QStringLiteral("Wkład własny Wnioskodawcy"),
        QStringLiteral("Wysokość środków finansowych"),
        QStringLiteral("W tym wpłaty i opłaty beneficjentów ostatecznych zadania"),
        QStringLiteral("Wartość wkładu niefinansowego"),
        QStringLiteral("Wartość pracy wolontariuszy"),
        QStringLiteral("Wartość wkładu rzeczowego"),
        QStringLiteral("Koszty bieżące"),
        QStringLiteral("Koszty inwestycyjne"),
    };
}

// periods counts as in fillCorrectTask. With periods 2 and firstTask true the list has 67 entries:
// 33 fixed, 9 for period 2, 17 for the attachments and statements, 4 for the schedule and 4 for
// the budget; a later task has 63.
QList<Entry> AllCorrectTask(int periods, bool firstTask)
{
    QList<Entry> task = {
        correctField(QStringLiteral("Nazwa zadania o zlecenie realizacji którego ubiega się Wnioskodawca")),
        correctField(QStringLiteral("Tytuł zadania, ustalony (nadany) przez Wnioskodawcę")),
        correctOptions(QStringLiteral("Zakres terytorialny zadania ")),
        correctOptions(QStringLiteral("Czy do realizacji zadania zaangażowane są jednostki organizacyjne...")),
        // No units of the applicant's own: neither their funds nor their
        // names are looked at.
        correctOptions(QStringLiteral("Czy w ramach realizacji zadania Wnioskodawca przewiduje przekazywanie...")),
        correctField(QStringLiteral("Nazwy i adresy jednostek organizacyjnych Wnioskodawcy")),
        correctField(QStringLiteral("Cel zadania")),
        correctField(QStringLiteral("Opis zadania")),
        correctField(QStringLiteral(
            "Dobór instrumentów służących realizacji zadania oraz wybór rodzaju udzielonego wsparcia")),
        correctField(QStringLiteral("Planowane miejsce lub miejsca realizacji zadania")),
        correctOptions(QStringLiteral("Charakter zadania")),
        correctField(QStringLiteral("Na ile lat to zadanie zostało zaplanowane:")),
        correctField(QStringLiteral("Termin realizacji zadania: rozpoczęcie: ")),
        correctField(QStringLiteral("Termin realizacji zadania: zakończenie: ")),
        correctOptions(QStringLiteral("Zadanie realizowane jest w ramach działalności :")),
        correctField(QStringLiteral("Beneficjenci ostateczni zadania")),
        correctField(QStringLiteral("Należy wykazać, iż zakładana liczba beneficjentów ostatecznych...")),
        correctField(QStringLiteral("Jakie są zakładane rezultaty zadania, oraz jak rezultaty te będą badane.")),
        correctField(QStringLiteral("Wskaźniki bazowe")),
        correctField(QStringLiteral("Wskaźniki wkładu ")),
        correctField(QStringLiteral("Wskaźniki produktu")),
        correctField(QStringLiteral("Wskaźniki rezultatu")),
        correctField(QStringLiteral("Opis spodziewanego przez Wnioskodawcę oddziaływania zadania:   ")),
        correctField(QStringLiteral("Posiadane zasoby kadrowe wskazujące na możliwość realizacji zadania")),
        correctField(QStringLiteral(
            "Posiadane zasoby lokalowe, rzeczowe i techniczne wskazujące na możliwość realizacji zadania")),
        correctField(QStringLiteral(
            "Doświadczenie Wnioskodawcy (Partnera/Partnerów) przy realizacji zadań o podobnej tematyce")),
        correctField(QStringLiteral("Nazwa i adres Partnera")),
        correctField(QStringLiteral("Opis zakresu odpowiedzialności Partnera:")),
        correctOptions(QStringLiteral("Udział wykonawców zewnętrznych w realizacji zadania")),
        correctField(QStringLiteral("Udział wykonawców zewnętrznych w realizacji zadania")),
        correctField(QStringLiteral(
            "Wysokość środków finansowych: W tym wpłaty i opłaty beneficjentów ostatecznych zadania")),
        correctField(QStringLiteral("Wartość wkładu niefinansowego: Wartość pracy wolontariuszy")),
        correctField(QStringLiteral("Wartość wkładu niefinansowego: Wartość wkładu rzeczowego")),
    };
    // Period 1 is covered by the fixed entries above, so repeated labels start at period 2.
    for (int k = 2; k <= periods; ++k)
        for (const QString &label : PeriodLabels())
            task << correctField(label);
    task << QList<Entry>{
        correctOptions(QStringLiteral(
            "Czy występują powiązania zadania, z innymi zadaniami/projektami finansowanymi ze środków TALMO")),
        correctField(QStringLiteral(
            "Czy występują powiązania zadania, z innymi zadaniami/projektami finansowanymi ze środków TALMO")),
        correctOptions(QStringLiteral("3. Uzasadnienie konieczności poniesienia określonych nakładów")),
        correctOptions(QStringLiteral("4. Dokumentacja techniczna")),
        correctOptions(QStringLiteral("5. a. Uzasadnienie potrzeby dofinansowania wydawnictwa")),
        correctOptions(QStringLiteral("5. b. Informacja o liczbie wszystkich dotychczasowych wydań")),
        correctOptions(QStringLiteral("5. c. Ocena merytorycznej przydatności publikacji ")),
        correctOptions(QStringLiteral("6. Kwota wnioskowana ze środków TALMO")),
        correctOptions(QStringLiteral("7. Inne dokumenty, wymagane zgodnie z ogłoszeniem o konkursie")),
        correctOptions(QStringLiteral("Punkt 4 oświadczenia")),
        correctOptions(QStringLiteral("Punkt 7 oświadczenia")),
        correctField(QStringLiteral("Oświadczenie, część 1: Miejscowość ")),
        correctField(QStringLiteral("Oświadczenie, część 1: Data")),
        correctField(QStringLiteral("Oświadczenie, część 1: Podpis")),
        correctField(QStringLiteral("Oświadczenie, część 2: Miejscowość ")),
        correctField(QStringLiteral("Oświadczenie, część 2: Data")),
        correctField(QStringLiteral("Oświadczenie, część 2: Podpis")),
    };
    // Only the first task's list carries the schedule's four entries, between the statements and
    // the budget.
    if (firstTask)
        task << QList<Entry>{
            correctTable(QStringLiteral("Harmonogram")),
            correctField(QStringLiteral("Harmonogram: Podpis")),
            correctField(QStringLiteral("Harmonogram: Sporządził")),
            correctField(QStringLiteral("Harmonogram: Sporządził - telefon")),
        };
    task << QList<Entry>{
        correctTable(QStringLiteral("Budżet")),
        correctField(QStringLiteral("Budżet: Sporządził")),
        correctField(QStringLiteral("Budżet: Podpisy")),
        correctField(QStringLiteral("Budżet: Sporządził - telefon")),
    };
    return task;
}

// The applicant's part as the verification lists it when fillCorrectApplication has been applied.
// Labels repeat: two "Oświadczenie: Data" in a row and the statement block twice, the second with
// "Lista rachunków" before its signature. Each repetition is its own entry, and QList equality
// counts entries and their order.
QList<Entry> AllCorrect()
{
    return {
        correctField(QStringLiteral("Pełna nazwa Wnioskodawcy")),
        correctField(QStringLiteral("Miejscowość")),
        correctField(QStringLiteral("Ulica")),
        correctField(QStringLiteral("Numer posesji")),
        correctField(QStringLiteral("Kod pocztowy")),
        correctField(QStringLiteral("Gmina")),
        correctField(QStringLiteral("Powiat")),
        correctField(QStringLiteral("Województwo")),
        correctField(QStringLiteral("Numer kierunkowy")),
        correctField(QStringLiteral("Numer telefonu")),
        correctField(QStringLiteral("Numer faksu")),
        correctField(QStringLiteral("Adres Email")),
        correctField(QStringLiteral("Strona internetowa")),
        correctTable(QStringLiteral("Osoby uprawnione do reprezentowania Wnioskodawcy")),
        correctTable(QStringLiteral("Osoby upoważnione do składania wyjaśnień dotyczących wniosku")),
        correctOptions(QStringLiteral("Czy Wnioskodawca jest zobowiązany do wpłat na rzecz TALMO?")),
        correctField(QStringLiteral("Numer identyfikacyjny TALMO")),
        correctField(QStringLiteral("Podstawa zwolnienia z wpłat na rzecz TALMO")),
        correctOptions(QStringLiteral("Czy Wnioskodawca zalega z wpłatami na rzecz TALMO?")),
        correctField(QStringLiteral("Kwota zaległości z tytułu wpłat")),
        correctField(QStringLiteral("Status prawny")),
        correctField(QStringLiteral("Nr rejestru sądowego (KRS)")),
        correctField(QStringLiteral("Data wpisu do rejestru sądowego")),
        correctField(QStringLiteral("Organ założycielski")),
        correctField(QStringLiteral("REGON")),
        correctField(QStringLiteral("Nr identyfikacyjny NIP")),
        correctOptions(QStringLiteral(
            "Czy statut Wnioskodawcy zawiera zapis o działalności na rzecz osób niepełnosprawnych")),
        correctOptions(QStringLiteral("Czy Wnioskodawca jest organizacją pożytku publicznego")),
        correctOptions(QStringLiteral("Czy Wnioskodawca jest podatnikiem podatku VAT")),
        correctField(QStringLiteral("Jeżeli Wnioskodawca nie jest podatnikiem podatku VAT należy podać podstawę "
                                    "prawną zwolnienia z podatku VAT")),
        correctOptions(QStringLiteral(
            "Wnioskodawca jest podatnikiem podatku VAT, lecz nie jest uprawniony do obniżenia kwoty podatku")),
        correctField(QStringLiteral("Podstawa prawna obniżenia kwoty podatku VAT")),
        correctField(QStringLiteral("Działalność nieodpłatna")),
        correctField(QStringLiteral("Działalność odpłatna")),
        correctField(QStringLiteral("Numer wpisu do rejestru przedsiębiorców:")),
        correctField(QStringLiteral("Przedmiot działalności gospodarczej:")),
        correctOptions(QStringLiteral(
            "Czy Wnioskodawca prowadzi działalność rehabilitacyjną na rzecz osób niepełnosprawnych")),
        correctField(QStringLiteral("Od kiedy Wnioskodawca prowadzi działalność na rzecz osób niepełnosprawnych")),
        correctField(QStringLiteral(
            "Krótki opis działań zrealizowanych przez Wnioskodawcę na rzecz osób niepełnosprawnych")),
        correctOptions(QStringLiteral("Czy Wnioskodawca korzystał ze środków TALMO")),
        correctOptions(QStringLiteral("1. Aktualny wypis z rejestru sądowego")),
        correctOptions(QStringLiteral("2. Aktualny statut - opatrzony pieczęcią Sądu")),
        correctOptions(QStringLiteral("3. Pełnomocnictwo")),
        correctOptions(QStringLiteral("6. Umowa partnerska (lub porozumienie)")),
        correctOptions(QStringLiteral("7. Opis Indywidualnych Planów Działań")),
        correctOptions(QStringLiteral("8. Schemat Indywidualnych Planów Działań")),
        correctField(QStringLiteral("Oświadczenie: Miejscowość ")),
        correctField(QStringLiteral("Oświadczenie: Data")),
        correctField(QStringLiteral("Oświadczenie: Data")),
        correctField(QStringLiteral("Oświadczenie: Nazwa")),
        correctField(QStringLiteral("Oświadczenie: Adres")),
        correctField(QStringLiteral("Oświadczenie: NIP")),
        correctField(QStringLiteral("Oświadczenie: Podpis")),
        correctField(QStringLiteral("Oświadczenie: Miejscowość ")),
        correctField(QStringLiteral("Oświadczenie: Data")),
        correctField(QStringLiteral("Oświadczenie: Data")),
        correctField(QStringLiteral("Oświadczenie: Nazwa")),
        correctField(QStringLiteral("Oświadczenie: Adres")),
        correctField(QStringLiteral("Oświadczenie: NIP")),
        correctTable(QStringLiteral("Lista rachunków")),
        correctField(QStringLiteral("Oświadczenie: Podpis")),
        correctOptions(QStringLiteral("Rodzaj Projektu")),
    };
}
