// The checklist of the tasks: its items against the list of a task's
// sections, the controls it reaches through the pages, the whole result list
// of applications of both project types, the periods a task's duration
// covers, the budget's limits as its colours show them, the task schedule
// where the competition uses one, the task the user was at afterwards, and
// where an entry of a task leads.
#include "tests/verification/VerificationFixture.h"

#include "document/Configuration.h"
#include "document/JobNumbering.h"
#include "document/document.h"
#include "grid/BudgetRows.h"
#include "grid/GridCell.h"
#include "grid/StringGrid.h"
#include "grid/StringGridEx.h"
#include "ui/budget/BudgetLayout.h"
#include "ui/tasks/ProjectType.h"
#include "ui/verification/TaskChecklist.h"
#include "ui/verification/VerificationEntry.h"
#include "ui/window/Pages.h"

#include "ui_Page_JednoZadanie.h"
#include "ui_Page_Walidacja.h"
#include "ui_Page_Zalacznik4A.h"
#include "ui_Page_Zalacznik4B.h"
#include "ui_Page_Zalacznik5.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Gives the suffix that rowsOf appends to a control's name, in the same form the expected rows
// use. A line edit gets no suffix, a memo or combo box gets its word, and any other widget gets
// its class name in parentheses. An unexpected kind of control therefore shows up by name when the
// row lists are compared.
QString kindOf(const QWidget *w)
{
    if (qobject_cast<const QPlainTextEdit *>(w))
        return QStringLiteral(" (memo)");
    if (qobject_cast<const QComboBox *>(w))
        return QStringLiteral(" (combo box)");
    if (qobject_cast<const QLineEdit *>(w))
        return QString();
    return QStringLiteral(" (%1)").arg(QString::fromLatin1(w->metaObject()->className()));
}

// Labels and a reason text that several tests reuse. Entries are matched against these exact
// strings, so the spaces and quotes inside them matter.
const QString kBudget = QStringLiteral("Budżet");
const QString kSchedule = QStringLiteral("Harmonogram");
const QString kTaskName = QStringLiteral("Nazwa zadania o zlecenie realizacji którego ubiega się Wnioskodawca");
const QString kPayments = QStringLiteral("W tym wpłaty i opłaty beneficjentów ostatecznych zadania");
// The reason given when a payments field holds more than the resources field it is compared with.
// The multi-year test expects it for the third period, where 1 000,01 zł is set against 1 000,00
// zł.
const QString kAboveResources =
    QStringLiteral("Suma w tym polu nie może być wyższa niż suma w polu \"B.1. Wysokość środków finansowych:\"!");

// Builds the error entry for a table, with the label in quotes, then the fixed preamble, then the
// reason. The quotes are what let entriesOf find these entries by the table's label.
Entry wrongTable(const QString &label, const QString &reason)
{
    return {Severity::Error,
            QStringLiteral("Tabela \"%1\" nie została zweryfikowana jako poprawna.\r\nOpis błędu: ").arg(label) + reason};
}

// The list with the entries from `at` on (counted as in the list) replaced:
// `count` of them by `now`.
QList<Entry> spliced(QList<Entry> list, qsizetype at, qsizetype count, const QList<Entry> &now)
{
    // A range that runs past the end is recorded as a test failure, but the splice still goes
    // ahead. std::min clamps the removal to the entries that actually exist.
    EXPECT_LE(at + count, list.size());
    list.remove(at, std::min(count, list.size() - at));
    // Inserting one entry at a time at at + i keeps `now` in its own order. For example, a list of
    // five with at 2, count 1 and two new entries becomes originals 0 and 1, then the two new
    // ones, then originals 3 and 4. A count of 0 only inserts.
    for (qsizetype i = 0; i < now.size(); ++i)
        list.insert(at + i, now[i]);
    return list;
}

// Where an entry stands in a task's list.
qsizetype indexOf(const QList<Entry> &list, const Entry &entry, qsizetype from = 0)
{
    // `from` lets a caller find a later occurrence of an entry that appears more than once, such
    // as the payments field of each period. When the entry is absent, its text goes into the
    // failure message and -1 is returned.
    const qsizetype at = list.indexOf(entry, from);
    EXPECT_GE(at, 0) << entry.text.toStdString();
    return at;
}

// Fixture over VerificationTest. It adds label lookup, a shortcut to the budget grid and text
// entry that lets the window process the change before the test continues.
class TaskChecklistTest : public VerificationTest
{
protected:
    // Several tests write ConfigItem values, so the configuration is freed after each test and the
    // next one starts from the built-in settings.
    void TearDown() override
    {
        // A test may have changed a setting of the competition.
        FreeConfiguration();
    }

    // The budget page has a single grid. It shows whichever task is selected, which is why the
    // multi-year test selects task 0 before it reads colours.
    TStringGridEx *budget() const { return main->pages().pageBZ5->BZ5_Grid; }

    // The entries of one item, by its label.
    QList<Entry> entriesOf(const QString &label) const
    {
        // An entry belongs to a label when the label appears anywhere inside double quotes, or
        // when the entry's text starts with the label followed by a colon. Other entries whose
        // labels merely contain the label unquoted are not collected.
        QList<Entry> out;
        for (const Entry &e : entries())
            if (e.text.contains(QLatin1Char('"') + label + QLatin1Char('"')) || e.text.startsWith(label + QLatin1Char(':')))
                out << e;
        return out;
    }

    void setText(const char *name, const QString &text)
    {
        // Only a line edit is accepted here. A failed ASSERT returns from this helper alone, and
        // the calling test goes on.
        auto *line = qobject_cast<QLineEdit *>(taskControl(name));
        ASSERT_TRUE(line) << name;
        line->setText(text);
        // Whatever the main window does at idle has run before the next field is set or the
        // verification starts.
        main->ApplicationEventsIdle();
    }
};

} // namespace

// Every item names a control of the task pages, of the kind the list says,
// with the checks the list gives, in the list's order; the controls are the
// pages' own, whatever task they show.
TEST_F(TaskChecklistTest, ChecklistOfTasksIsTheListOfItems)
{
    // Project type 1 is the one with more than one period. Every period checklist from 2 to 5 is
    // then resolved against controls that exist.
    chooseProjectType(1);
    addTask();
    addTask(); // the controls now carry the number 2
    // The second task (index 1) is now the one shown, so the pages' controls carry its number.
    ASSERT_EQ(main->currentTaskIndex(), 1);

    // The expected rows for sections B.1 to B.9. Each row gives the label, the control with its
    // kind, and the checks text exactly as rowsOf renders it; the codes come from codes() and are
    // compared as they stand.
    const QList<Row> sections = {
        {kTaskName, "B1_NazwaZadania (combo box)", "F, A"},
        {kTaskName,
         "options B1_NazwaZadania_Podzadanie1, B1_NazwaZadania_Podzadanie2, B1_NazwaZadania_Podzadanie3",
         "option group over the buttons shown from the first, when two or more are, error at "
         "B1_NazwaZadania_Details"},
        {"Tytuł zadania, ustalony (nadany) przez Wnioskodawcę", "B1_TytulZadania", "F, A"},
        {"Zakres terytorialny zadania ", "options B1_ZakresTeryt_Ponad, B1_ZakresTeryt_Reg, B1_ZakresTeryt_Lok",
         "option group, error at B1_ZakresTeryt"},
        {"Czy do realizacji zadania zaangażowane są jednostki organizacyjne...",
         "options B1_InneJednostki_Tak, B1_InneJednostki_Nie", "option group, error at B1_InneJednostki"},
        {"Czy w ramach realizacji zadania Wnioskodawca przewiduje przekazywanie...",
         "options B1_SrodkiDlaInnychJednostek_Tak, B1_SrodkiDlaInnychJednostek_Nie",
         "when B1_InneJednostki_Tak is checked: option group, error at B1_SrodkiDlaInnychJednostek"},
        {"Nazwy i adresy jednostek organizacyjnych Wnioskodawcy", "B1_NazwyJednostek (memo)",
         "when B1_InneJednostki_Tak is checked: F, A"},
        {"Cel zadania", "B1_CelZadania (combo box)", "when shown: F, A"},
        {"Cel zadania", "B1_CelZadaniaOpis (memo)", "when shown: F, A"},
        {"Opis zadania", "B1_OpisZadania (memo)", "F, A"},
        {"Dobór instrumentów służących realizacji zadania oraz wybór rodzaju udzielonego wsparcia",
         "B1_DoborInstrum (memo)", "F, A"},
        {"Planowane miejsce lub miejsca realizacji zadania", "B1_Miejsca (memo)", "F, A"},
        {"Charakter zadania",
         "options B1_CharakterZad_ciagly, B1_CharakterZad_cykliczny, B1_CharakterZad_jednorazowy",
         "option group, error at B1_CharakterZad"},
        {"Na ile lat to zadanie zostało zaplanowane:", "B1_IleLat (combo box)", "F, A"},
        {"Termin realizacji zadania: rozpoczęcie: ", "B1_Od", "F, A, Date"},
        {"Termin realizacji zadania: zakończenie: ", "B1_Do", "F, Date"},
        {"Zadanie realizowane jest w ramach działalności :",
         "options B1_RealizWRamach_Nieodpl, B1_RealizWRamach_Odplat", "option group, error at B1_RealizWRamach"},
        {"Beneficjenci ostateczni zadania", "B2_Beneficjenci (memo)", "F, A"},
        {"Należy wykazać, iż zakładana liczba beneficjentów ostatecznych...", "B2_NalezyWykazac (memo)", "F, A"},
        {"Jakie są zakładane rezultaty zadania, oraz jak rezultaty te będą badane.", "B4_Rezultaty (memo)", "F, A"},
        {"Wskaźniki bazowe", "B5_Bazowe (memo)", "F, A"},
        {"Wskaźniki wkładu ", "B5_Wkladu (memo)", "F, A"},
        {"Wskaźniki produktu", "B5_Produktu (memo)", "F, A"},
        {"Wskaźniki rezultatu", "B5_Rezultatu (memo)", "F, A"},
        {"Opis spodziewanego przez Wnioskodawcę oddziaływania zadania:   ", "B5_Opis (memo)", "F, A"},
        {"Posiadane zasoby kadrowe wskazujące na możliwość realizacji zadania", "B6_Kadry (memo)", "F, A"},
        {"Posiadane zasoby lokalowe, rzeczowe i techniczne wskazujące na możliwość realizacji zadania",
         "B6_Lokale (memo)", "F, A"},
        {"Doświadczenie Wnioskodawcy (Partnera/Partnerów) przy realizacji zadań o podobnej tematyce",
         "B6_Doswiadczenie (memo)", "F, A"},
        {"Nazwa i adres Partnera", "B7_NazwaAdres (memo)", "F"},
        {"Opis zakresu odpowiedzialności Partnera:", "B7_Opis (memo)", "F"},
        {"Udział wykonawców zewnętrznych w realizacji zadania", "options B8_Udzial_Tak, B8_Udzial_Nie",
         "option group, error at B8_Udzial"},
        {"Udział wykonawców zewnętrznych w realizacji zadania", "B8_Opis (memo)", "F"},
        {"Wysokość środków finansowych: W tym wpłaty i opłaty beneficjentów ostatecznych zadania",
         "B9_WysSrotFinansBenefi", "not above B9_WysSrotFinans, then F, Amount"},
        {"Wartość wkładu niefinansowego: Wartość pracy wolontariuszy", "B9_WartWkladuNiefinansWolont", "F, Amount"},
        {"Wartość wkładu niefinansowego: Wartość wkładu rzeczowego", "B9_WartWkladuRzecz", "F, Amount"},
    };
    // The expected rows for period 2. Each later period k reuses them with B9R2_ renamed, so for k
    // = 4 the first row names B9R4_CalkowityKoszt.
    const QList<Row> period2 = {
        {"Całkowita wartość zadania", "B9R2_CalkowityKoszt", "F, Amount"},
        {"Wkład własny Wnioskodawcy", "B9R2_WkladWlasny", "F, Amount"},
        {"Wysokość środków finansowych", "B9R2_WysSrotFinans", "F, Amount"},
        {kPayments, "B9R2_WysSrotFinansBenefi", "not above B9R2_WysSrotFinans, then F, Amount"},
        {"Wartość wkładu niefinansowego", "B9R2_WartWkladuNiefinans", "F, Amount"},
        {"Wartość pracy wolontariuszy", "B9R2_WartWkladuNiefinansWolont", "F, Amount"},
        {"Wartość wkładu rzeczowego", "B9R2_WartWkladuRzecz", "F, Amount"},
        {"Koszty bieżące", "B9R2_KosztyBiezace", "F, Amount"},
        {"Koszty inwestycyjne", "B9R2_KosztyInwest", "F, Amount"},
    };
    const QList<Row> laterSections = {
        {"Czy występują powiązania zadania, z innymi zadaniami/projektami finansowanymi ze środków TALMO",
         "options B10_Powiazane_Tak, B10_Powiazane_Nie", "option group, error at B10_Powiazane"},
        {"Czy występują powiązania zadania, z innymi zadaniami/projektami finansowanymi ze środków TALMO",
         "B10_Opis (memo)", "F"},
        {"3. Uzasadnienie konieczności poniesienia określonych nakładów", "options B11_Uzasadnienie_Tak",
         "option group, error at B11_Uzasadnienie"},
        {"4. Dokumentacja techniczna", "options B11_DokumentacjaTech_Tak, B11_DokumentacjaTech_Nie",
         "option group, error at B11_DokumentacjaTech"},
        {"5. a. Uzasadnienie potrzeby dofinansowania wydawnictwa", "options B11_UzasDofin_Tak, B11_UzasDofin_Nie",
         "option group, error at B11_UzasDofin"},
        {"5. b. Informacja o liczbie wszystkich dotychczasowych wydań", "options B11_InfOWyd_Tak, B11_InfOWyd_Nie",
         "option group, error at B11_InfOWyd"},
        {"5. c. Ocena merytorycznej przydatności publikacji ", "options B11_OcenMeryt_Tak, B11_OcenMeryt_Nie",
         "option group, error at B11_OcenMeryt"},
        {"6. Kwota wnioskowana ze środków TALMO", "options B11_KwotaWnioskowana_Tak, B11_KwotaWnioskowana_Nie",
         "option group, error at B11_KwotaWnioskowana"},
        {"7. Inne dokumenty, wymagane zgodnie z ogłoszeniem o konkursie", "options B11_Inne_Tak, B11_Inne_Nie",
         "option group, error at B11_Inne"},
        {"Punkt 4 oświadczenia", "options B12_Pt4_Tak, B12_Pt4_Nie", "option group, error at B12_Pt4"},
        {"Punkt 7 oświadczenia", "options B12_Pt7_Tak, B12_Pt7_Nie", "option group, error at B12_Pt7"},
        {"Oświadczenie, część 1: Miejscowość ", "B12_Miejscowosc1", "F, A"},
        {"Oświadczenie, część 1: Data", "B12_Data1", "F, A, Date"},
        {"Oświadczenie, część 1: Podpis", "B12_Podpis1", "F, A"},
        {"Oświadczenie, część 2: Miejscowość ", "B12_Miejscowosc2", "unless B12_NieDotyczy is checked: F, A"},
        {"Oświadczenie, część 2: Data", "B12_Data2", "unless B12_NieDotyczy is checked: F, A, Date"},
        {"Oświadczenie, część 2: Podpis", "B12_Podpis2", "unless B12_NieDotyczy is checked: F, A"},
    };
    // The project schedule covers the whole application. It is listed as a task checklist, and its
    // own check is rendered by the ProjectSchedule shape.
    const QList<Row> projectSchedule = {
        {"Harmonogram", "project schedule AZ4_Grid", "sub-tasks of every task, each with a month"},
        {"Harmonogram: Podpis", "AZ4_Podpis", "F, A"},
        {"Harmonogram: Sporządził", "AZ4_Sporzadzil", "F, A"},
        {"Harmonogram: Sporządził - telefon", "AZ4_Telefon", "F, Phone"},
    };
    // The per-task schedule. It is used only where the competition's configuration enables it, as
    // the task-schedule test sets up.
    const QList<Row> taskSchedule = {
        {"Harmonogram: Rok ", "BZ4_Rok (combo box)", "F, A"},
        {"Harmonogram", "table BZ4_Grid", "column 0: F, A"},
        {"Harmonogram: Podpis", "BZ4_Podpis", "F, A"},
        {"Harmonogram: Sporządził", "BZ4_Sporzadzil", "F, A"},
        {"Harmonogram: Sporządził - telefon", "BZ4_Telefon", "F, Phone"},
    };
    const QList<Row> taskBudget = {
        {"Budżet", "budget BZ5_Grid", "filled, categories within their limits"},
        {"Budżet: Sporządził", "BZ5_Sporzadzil", "F, A"},
        {"Budżet: Podpisy", "BZ5_Podpis", "F, A"},
        {"Budżet: Sporządził - telefon", "BZ5_Telefon", "F, Phone"},
    };

    // The checklist resolves its item names through this hash, so every value must be a real
    // widget of the pages.
    const QHash<QString, QWidget *> controls = TaskChecklist::TaskControls(main->pages());
    // The key of each control is its name without the task's number.
    for (auto it = controls.cbegin(); it != controls.cend(); ++it) {
        ASSERT_TRUE(it.value()) << qPrintable(it.key());
        // The key has no task number, while the widget's name is what JobControlName gives for
        // that key with task index 1, the selected task. For example, B1_TytulZadania is named
        // B1_2_TytulZadania.
        EXPECT_EQ(it.value()->objectName(), JobControlName(it.key(), -1, 1));
    }
    // Looks up a control by the name without its number. A missing name is recorded as a failure
    // and returns null.
    const auto control = [&](const char *name) {
        QWidget *w = controls.value(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    };
    // Renders checklist items as Rows so that whole lists can be compared at once. An item without
    // a label takes the label of the item before it, so repeated labels such as the two "Cel
    // zadania" rows can be written only once in the checklist.
    const auto rowsOf = [&](std::span<const ChecklistItem> items) {
        QList<Row> rows;
        QString label;
        for (const ChecklistItem &item : items) {
            if (item.label)
                label = QString::fromUtf8(item.label);
            Row row{label, QString(), QString()};
            QWidget *w = control(item.control);
            // Stops at the first item whose control is missing. The partial list then fails the
            // comparison and shows how far the items matched.
            if (!w)
                return rows;
            switch (item.shape) {
            case ChecklistItem::Field:
                row.control = QString::fromLatin1(item.control) + kindOf(w);
                row.checks = codes(QString::fromLatin1(item.checks));
                break;
            case ChecklistItem::Options:
            case ChecklistItem::ShownOptions: {
                // For option items, the checks string holds the button names separated by spaces.
                // Each button must be checkable and a direct child of the group widget named by
                // item.control, because that group is where the error is reported.
                const QStringList options = QString::fromLatin1(item.checks).split(QLatin1Char(' '));
                for (const QString &option : options) {
                    auto *button = qobject_cast<QAbstractButton *>(controls.value(option));
                    EXPECT_TRUE(button && button->isCheckable() && button->parentWidget() == w) << qPrintable(option);
                }
                row.control = QStringLiteral("options ") + options.join(QStringLiteral(", "));
                // ShownOptions differs from Options only in the wording: the group counts the
                // buttons that are shown, from the first one, and only when at least two are
                // shown.
                row.checks = QStringLiteral("option group%1, error at %2")
                                 .arg(item.shape == ChecklistItem::ShownOptions
                                          ? QStringLiteral(" over the buttons shown from the first, when two or more are")
                                          : QString(),
                                      QString::fromLatin1(item.control));
                break;
            }
            case ChecklistItem::Table: {
                EXPECT_TRUE(qobject_cast<StringGrid *>(w)) << item.control;
                row.control = QStringLiteral("table ") + QString::fromLatin1(item.control);
                // A table's checks are written as "column:codes". For example, "0:" followed by
                // the codes renders as "column 0: F, A", which is what BZ4_Grid expects.
                const QStringList halves = QString::fromLatin1(item.checks).split(QLatin1Char(':'));
                row.checks = QStringLiteral("column %1: %2").arg(halves[0], codes(halves[1]));
                break;
            }
            case ChecklistItem::NotAbove:
                // For NotAbove, the checks string names the field that acts as the ceiling, and
                // that field must be a line edit. After that comparison, the usual checks F and
                // Amount follow.
                EXPECT_TRUE(qobject_cast<QLineEdit *>(control(item.checks))) << item.checks;
                row.control = QString::fromLatin1(item.control) + kindOf(w);
                row.checks = QStringLiteral("not above %1, then F, Amount").arg(QString::fromLatin1(item.checks));
                break;
            case ChecklistItem::ProjectSchedule:
                EXPECT_TRUE(qobject_cast<StringGrid *>(w));
                row.control = QStringLiteral("project schedule ") + QString::fromLatin1(item.control);
                row.checks = QStringLiteral("sub-tasks of every task, each with a month");
                break;
            case ChecklistItem::Budget:
                EXPECT_TRUE(qobject_cast<TStringGridEx *>(w));
                row.control = QStringLiteral("budget ") + QString::fromLatin1(item.control);
                row.checks = QStringLiteral("filled, categories within their limits");
                break;
            // Any other shape is not expected among task items, so meeting one fails the test.
            default:
                ADD_FAILURE() << "no task item has the shape of " << item.control;
            }
            // The condition is shown as a prefix on the checks. An Always item must name no
            // control, WhenChecked may name any button, and UnlessChecked must name a check box.
            // WhenShown depends on visibility alone, so it names no control.
            switch (item.condition) {
            case ChecklistItem::Always:
                EXPECT_EQ(item.when, nullptr) << item.control;
                break;
            case ChecklistItem::WhenChecked:
                EXPECT_TRUE(qobject_cast<QAbstractButton *>(control(item.when)));
                row.checks = QStringLiteral("when %1 is checked: ").arg(QString::fromLatin1(item.when)) + row.checks;
                break;
            case ChecklistItem::UnlessChecked:
                EXPECT_TRUE(qobject_cast<QCheckBox *>(control(item.when)));
                row.checks = QStringLiteral("unless %1 is checked: ").arg(QString::fromLatin1(item.when)) + row.checks;
                break;
            case ChecklistItem::WhenShown:
                row.checks = QStringLiteral("when shown: ") + row.checks;
                break;
            }
            rows << row;
        }
        return rows;
    };

    // The checklists are compared in the order the verification run uses: sections B.1 to B.9,
    // each later period, B.10 to B.12, then both schedules and the budget.
    EXPECT_EQ(rowsOf(TaskChecklistB1ToB9()), sections);
    // Periods 2 to 5 each have their own checklist. The first period's fields belong to the B.1 to
    // B.9 list.
    for (int k = 2; k <= 5; ++k) {
        QList<Row> period = period2;
        for (Row &row : period) {
            row.control.replace(QStringLiteral("B9R2_"), QStringLiteral("B9R%1_").arg(k));
            row.checks.replace(QStringLiteral("B9R2_"), QStringLiteral("B9R%1_").arg(k));
        }
        EXPECT_EQ(rowsOf(PeriodChecklist(k)), period) << k;
    }
    EXPECT_EQ(rowsOf(TaskChecklistB10ToB12()), laterSections);
    EXPECT_EQ(rowsOf(ProjectScheduleChecklist()), projectSchedule);
    EXPECT_EQ(rowsOf(TaskScheduleChecklist()), taskSchedule);
    EXPECT_EQ(rowsOf(TaskBudgetChecklist()), taskBudget);
}

// A multi-year application of two tasks of different types: the first with
// sub-tasks to choose and none chosen, lasting two periods with the second
// left empty, its budget over the limit of one category and exactly at that
// of another, one of its sub-tasks without a month in the project schedule;
// the second with one of its two sub-tasks chosen, lasting three periods,
// beneficiaries paying more than the resources in the third, and without any
// sub-task in the project schedule.
TEST_F(TaskChecklistTest, MultiYearApplicationOfTwoTasks)
{
    // The correct application uses project type 1. The assertion pins this, because the period
    // counts below depend on it.
    fillCorrectApplication(); // the multi-year type among them
    ASSERT_EQ(main->projectType().ProjectModeName, QStringLiteral("Projekt wieloletni"));
    addTask();
    fillCorrectTask();
    // This task name offers sub-tasks. None is checked, so the option group reports missing
    // options.
    fillTask({{"B1_NazwaZadania", "5) Prowadzenie grupowych i indywidualnych zajęć, które..."}});
    // Emptying every entered field of period 2 leaves eight NotFilled errors there. The
    // non-financial total is derived from two of these fields and still reads 0,00 zł.
    for (const char *field : {"B9R2_CalkowityKoszt", "B9R2_WkladWlasny", "B9R2_WysSrotFinans", "B9R2_WysSrotFinansBenefi",
                              "B9R2_WartWkladuNiefinansWolont", "B9R2_WartWkladuRzecz", "B9R2_KosztyBiezace",
                              "B9R2_KosztyInwest"})
        setText(field, QString());
    // 10 % of 48 585,60 zł is 4 858,56 zł; 5 % is 2 429,28 zł.
    fundBudgetItem("1.", "Księgowa", 485856);
    // 242 929 grosze is one grosz over the 5 % of 2 429,28 zł.
    fundBudgetItem("6.", "Podjazd", 242929);
    // The three amounts add up to the total that the percentages are taken from: 485 856 + 242 929
    // + 4 129 775 = 4 858 560 grosze, that is 48 585,60 zł.
    fundBudgetItem("2.", "Terapeuta", 4129775, 50000);
    // A sub-task with no months marked fails the project schedule check.
    addSubTask(0, QStringLiteral("Dojazdy"), {});

    addTask();
    fillCorrectTask();
    fillTask({{"B1_NazwaZadania", "12) Opracowywanie lub wydawanie publikacji i wydawnictw"},
              {"B1_NazwaZadania_Podzadanie2", "checked"},
              {"B1_TytulZadania", "Poradnik dla rodzin"}});
    // Duration choice 1 on project type 1 gives three periods, as PeriodsThatTheDurationCovers
    // checks.
    chooseDuration(1);
    // Only the third period is filled in full. Payments of 1 000,01 zł exceed resources of 1
    // 000,00 zł by one grosz.
    fillTask({{"B9R3_CalkowityKoszt", "6 000,00 zł"}, {"B9R3_WkladWlasny", "1 000,00 zł"},
              {"B9R3_WysSrotFinans", "1 000,00 zł"}, {"B9R3_WysSrotFinansBenefi", "1 000,01 zł"},
              {"B9R3_WartWkladuNiefinansWolont", "0,00 zł"}, {"B9R3_WartWkladuRzecz", "0,00 zł"},
              {"B9R3_KosztyBiezace", "5 000,00 zł"}, {"B9R3_KosztyInwest", "0,00 zł"}});
    // Removes the second task's only sub-task from the project schedule. ProjectScheduleChanged
    // then lets the window take the change into account before the run.
    main->document()->RemoveAZ4SubJob(1, 0);
    main->ProjectScheduleChanged();

    main->VerifyWniosek();

    const QString F = Reason::NotFilled;
    // This list carries the project schedule entry. Both schedule errors, including the one about
    // the second task, replace that entry here.
    QList<Entry> first = AllCorrectTask(2, true);
    // The option group of the task name comes right after the name combo box, in the same order as
    // the sections checklist.
    first.insert(1, noOption(kTaskName));
    const qsizetype period2 = indexOf(first, correctField(QStringLiteral("Całkowita wartość zadania")));
    // Nine entries are replaced, one for each row of a period's checklist, starting at the
    // period's first field.
    first = spliced(first, period2, 9,
                    {wrongField(QStringLiteral("Całkowita wartość zadania"), F),
                     wrongField(QStringLiteral("Wkład własny Wnioskodawcy"), F),
                     wrongField(QStringLiteral("Wysokość środków finansowych"), F),
                     wrongField(kPayments, F),
                     // Derived from the two below, as 0,00 zł.
                     correctField(QStringLiteral("Wartość wkładu niefinansowego")),
                     wrongField(QStringLiteral("Wartość pracy wolontariuszy"), F),
                     wrongField(QStringLiteral("Wartość wkładu rzeczowego"), F),
                     wrongField(QStringLiteral("Koszty bieżące"), F),
                     wrongField(QStringLiteral("Koszty inwestycyjne"), F)});
    // The schedule's single correct entry becomes two errors, in task order.
    first = spliced(first, indexOf(first, correctTable(kSchedule)), 1,
                    {wrongTable(kSchedule, QStringLiteral("Pod-zadanie \"Dojazdy\": Żaden miesiąc nie został zaznaczony!")),
                     wrongTable(kSchedule, QStringLiteral("Zadanie 12) Opracowywanie lub wydawanie publikacji i "
                                                          "wydawnictw, zatytułowane: \"Poradnik dla rodzin\": Nie "
                                                          "zostało dodane żadne pod-zadanie!"))});
    // Section 1. at its limit passes; section 6. is one grosz over.
    first = spliced(first, indexOf(first, correctTable(kBudget)), 1,
                    {wrongTable(kBudget, QStringLiteral("Zadanie Nr. 1, sekcja 6. \"Koszty remontów, adaptacji i "
                                                        "modernizacji pomieszczeń dla celów realizacji zadania\": "
                                                        "Przekroczony limit kosztów!"))});

    QList<Entry> second = AllCorrectTask(3, false);
    second.insert(1, correctOptions(kTaskName));
    // The first payments entry belongs to period 2. Searching from just past it finds period 3's
    // entry.
    const qsizetype period3 = indexOf(second, correctField(kPayments), indexOf(second, correctField(kPayments)) + 1);
    second[period3] = wrongField(kPayments, kAboveResources);

    // The application's entries come first, then each task's entries in task order.
    EXPECT_EQ(entries(), AllCorrect() + first + second);
    EXPECT_EQ(main->verificationStatus(), 3);
    // The 13 errors are: one missing option, eight empty fields, two schedule errors and one
    // budget error for the first task, plus one payments error for the second task.
    EXPECT_EQ(count("WerErrCount"), QStringLiteral("13"));

    // The sections of the budget as the budget's colours show them.
    main->document()->SelectJob(0, true);
    // Finds the category's row by column 0 and returns the colour of its column 4 cell. A category
    // that is not found gives an invalid QColor, which matches no budget colour.
    const auto colourOf = [&](const char *category) {
        for (int row = budget()->FixedRows(); row < budget()->RowCount(); ++row)
            if (budget()->Cells(0, row) == QLatin1String(category))
                return budget()->GetCell(4, row)->Color();
        return QColor();
    };
    EXPECT_EQ(colourOf("6."), BudgetColors::OverLimit);
    // Section 1. holds exactly 10 % of the total. It is at its limit, not over it, so it must not
    // carry the over-limit colour.
    EXPECT_NE(colourOf("1."), BudgetColors::OverLimit);
}

// A one-year application: one period, "(Nie dotyczy)" where a field takes
// it and where it does not, the second part of the statement not applying,
// units of the applicant's own with nothing said of them, an empty budget,
// and a sub-task marked only in a month that the project type lacks (one
// marked only in the project's last month passes).
TEST_F(TaskChecklistTest, OneYearApplicationWithNotApplicableFields)
{
    fillCorrectApplication();
    // The project type options are cleared before type 2 is chosen, so that only the one-year type
    // is set.
    uncheckAll("RodzajProjektu");
    chooseProjectType(2);
    ASSERT_EQ(main->projectType().ProjectModeName, QStringLiteral("Projekt jednoroczny"));
    addTask();
    fillCorrectTask();
    // Only some of these fields accept "(Nie dotyczy)". The title and the first signature report
    // it as NotApplicable, while B7_Opis and the telephones take the value without an error entry.
    // B1_InneJednostki_Tak with nothing else filled triggers the two dependent errors.
    fillTask({
        {"B1_TytulZadania", "(Nie dotyczy)"},
        {"B7_NazwaAdres", "(Nie dotyczy)"},
        {"B7_Opis", "(nie dotyczy)"},
        {"B9_WysSrotFinansBenefi", "0,00 zł"},
        {"B9_WartWkladuRzecz", "(Nie dotyczy)"},
        {"B12_Podpis1", "(Nie dotyczy)"},
        {"B12_NieDotyczy", "checked"},
        {"B1_InneJednostki_Tak", "checked"},
        {"BZ5_Telefon", "(Nie dotyczy)"},
    });
    // The project schedule's telephone takes the value in capitals, and no entry is expected for
    // it.
    fill({{"AZ4_Telefon", "(NIE DOTYCZY)"}});
    // A budget item with no name and a 0 amount leaves the budget reported as not filled.
    fundBudgetItem("2.", "", 0);
    // Month 13 does not exist for this project type, which has 12 months. The sub-task therefore
    // counts as having no month, while month 12 is accepted.
    addSubTask(0, QStringLiteral("Szkolenie"), {13});
    ASSERT_EQ(main->projectType().AZ4MonthCount, 12);
    addSubTask(0, QStringLiteral("Podsumowanie"), {12});

    main->VerifyWniosek();

    // One period, and the project schedule entry is in this list.
    QList<Entry> task = AllCorrectTask(1, true);
    task[indexOf(task, correctField(QStringLiteral("Tytuł zadania, ustalony (nadany) przez Wnioskodawcę")))] =
        wrongField(QStringLiteral("Tytuł zadania, ustalony (nadany) przez Wnioskodawcę"), Reason::NotApplicable);
    task[indexOf(task, correctOptions(QStringLiteral(
             "Czy w ramach realizacji zadania Wnioskodawca przewiduje przekazywanie...")))] =
        noOption(QStringLiteral("Czy w ramach realizacji zadania Wnioskodawca przewiduje przekazywanie..."));
    task[indexOf(task, correctField(QStringLiteral("Nazwy i adresy jednostek organizacyjnych Wnioskodawcy")))] =
        wrongField(QStringLiteral("Nazwy i adresy jednostek organizacyjnych Wnioskodawcy"), Reason::NotFilled);
    task[indexOf(task, correctField(QStringLiteral("Oświadczenie, część 1: Podpis")))] =
        wrongField(QStringLiteral("Oświadczenie, część 1: Podpis"), Reason::NotApplicable);
    // B12_NieDotyczy is checked, so the three entries of part 2 of the statement disappear rather
    // than turn into errors.
    task = spliced(task, indexOf(task, correctField(QStringLiteral("Oświadczenie, część 2: Miejscowość "))), 3, {});
    task[indexOf(task, correctTable(kSchedule))] =
        wrongTable(kSchedule, QStringLiteral("Pod-zadanie \"Szkolenie\": Żaden miesiąc nie został zaznaczony!"));
    task[indexOf(task, correctTable(kBudget))] =
        wrongTable(kBudget, QStringLiteral("Budżet dla zadania Nr. 1 nie został wypełniony!"));

    EXPECT_EQ(entries(), AllCorrect() + task);
    // The six errors are the title, the option group, the units' names, the first signature, the
    // schedule and the budget.
    EXPECT_EQ(count("WerErrCount"), QStringLiteral("6"));
}

// The periods of a task: the first always, and as many more as its duration
// adds to those the project type leaves out of the choice; a duration not
// chosen counts as the first choice.
TEST_F(TaskChecklistTest, PeriodsThatTheDurationCovers)
{
    // The type is the project type index, and the duration is the B1_IleLat combo index. The
    // periods count is the number of periods expected to be verified.
    const struct
    {
        int type;
        int duration; // -1: none chosen
        int periods;
    } cases[] = {
        {2, -1, 1}, {2, 0, 1}, {1, -1, 2}, {1, 0, 2}, {1, 1, 3},
    };
    // Each case starts a fresh application, so the periods of earlier cases cannot add entries.
    for (const auto &c : cases) {
        // Queues No as the answer to any message box that the new-application command shows.
        fake.messages.answers = {MessageButton::No};
        main->NewWniosekExecute();
        chooseProjectType(c.type);
        addTask();
        auto *duration = qobject_cast<QComboBox *>(taskControl("B1_IleLat"));
        // setCurrentIndex(-1) leaves no choice selected. The cases for types 1 and 2 show that no
        // choice gives the same count as choice 0.
        duration->setCurrentIndex(c.duration);
        main->VerifyWniosek();
        // The first period's fields carry different labels, so only the periods after the first
        // count here. Type 1 with duration 1 gives 3 periods and therefore 2 entries.
        EXPECT_EQ(entriesOf(QStringLiteral("Całkowita wartość zadania")).size(), c.periods - 1)
            << c.type << " " << c.duration;
        EXPECT_EQ(entriesOf(QStringLiteral("Koszty inwestycyjne")).size(), c.periods - 1) << c.type << " " << c.duration;
    }
}

// The budget's sections are over their limits exactly where the budget's
// colours say so; amounts that cannot be read count 0 and end nothing.
TEST_F(TaskChecklistTest, BudgetLimitsAsTheColoursShowThem)
{
    // One budget item: its category and an amount in grosze.
    struct Funding
    {
        const char *category;
        qint64 talmo;
    };
    const QString renovation = QStringLiteral("Zadanie Nr. 1, sekcja 6. \"Koszty remontów, adaptacji i modernizacji "
                                              "pomieszczeń dla celów realizacji zadania\": Przekroczony limit kosztów!");
    const QString administration =
        QStringLiteral("Zadanie Nr. 1, sekcja 1. \"Koszty osobowe administracji i obsługi zadania\": Przekroczony "
                       "limit kosztów!");
    const QString units = QStringLiteral("Zadanie Nr. 1, sekcja 4. \"Koszty funkcjonowania jednostek wskazanych "
                                         "przez Wnioskodawcę do realizacji zadania\": Przekroczony limit kosztów!");
    const QString equipment = QStringLiteral(
        "Zadanie Nr. 1, sekcja 5. \"Nakłady na nabycie środków trwałych, wartości niematerialnych i prawnych oraz "
        "wyposażenia a także koszty najmu (leasingu, itp.) ww. składników majątkowych\": Przekroczony limit kosztów!");
    const QString empty = QStringLiteral("Budżet dla zadania Nr. 1 nie został wypełniony!");
    const struct
    {
        const char *what;
        QList<Funding> funding;
        // An empty string leaves the built-in percentage in place. "7,5" uses a decimal comma, and
        // "dużo" is not a number.
        QString limit6; // the configuration's limit of section 6.; empty: as built in
        QStringList errors;
    } cases[] = {
        {"all within", {{"1.", 100000}, {"2.", 900000}}, {}, {}},
        {"at the limit to the grosz", {{"1.", 485856}, {"6.", 242928}, {"2.", 4129776}}, {}, {}},
        {"a grosz over", {{"1.", 485857}, {"6.", 242929}, {"2.", 4129774}}, {}, {administration, renovation}},
        {"all of it in a limited section", {{"6.", 100}}, {}, {renovation}},
        {"nothing requested", {}, {}, {empty}},
        // Not the budget of an empty task: its sections are checked, each by
        // its share of the negative total.
        {"a negative total", {{"2.", -100000}}, {}, {}},
        {"a negative total, a fifth of it in section 1.", {{"1.", -2000}, {"2.", -8000}}, {}, {administration}},
        {"a negative total, a tenth of it in section 1.", {{"1.", -1000}, {"2.", -9000}}, {}, {}},
        {"a negative total, a section above nothing", {{"6.", 1000}, {"2.", -11000}}, {}, {}},
        {"a limit of 7,5 %", {{"6.", 7500}, {"2.", 92500}}, QStringLiteral("7,5"), {}},
        {"a limit of 7,5 % and a grosz over", {{"6.", 7501}, {"2.", 92499}}, QStringLiteral("7,5"), {renovation}},
        {"a limit that is no number", {{"6.", 900000}, {"2.", 100000}}, QStringLiteral("dużo"), {}},
    };
    for (const auto &c : cases) {
        // Each case starts from the built-in configuration, because the previous case may have
        // changed the limit of section 6.
        FreeConfiguration();
        if (!c.limit6.isEmpty())
            ConfigItem(QStringLiteral("BZ5_Section6.Percentage")).Value = c.limit6;
        fake.messages.answers = {MessageButton::No};
        main->NewWniosekExecute();
        chooseProjectType(1);
        addTask();
        for (const Funding &f : c.funding)
            fundBudgetItem(f.category, "Pozycja", f.talmo);

        main->VerifyWniosek();

        QList<Entry> expected;
        for (const QString &error : c.errors)
            expected << wrongTable(kBudget, error);
        if (c.errors.isEmpty())
            expected << correctTable(kBudget);
        EXPECT_EQ(entriesOf(kBudget), expected) << c.what;
        // The run went on to the budget's signatures.
        EXPECT_EQ(entries().last(), wrongField(QStringLiteral("Budżet: Sporządził - telefon"), Reason::NotFilled))
            << c.what;
        for (int row = budget()->FixedRows(); row < budget()->RowCount(); ++row) {
            // Only category rows whose column 4 cell is a percent cell carry a limit colour. Other
            // rows are skipped.
            if (!BZ5_IsCategoryRow(budget(), row) || budget()->GetCell(4, row)->Kind() != TCellKind::Percent)
                continue;
            // The message for each row is built from the category code in column 0 and the
            // category name in column 1. The same colour must be reported for exactly those rows.
            const bool reported = entriesOf(kBudget).contains(wrongTable(
                kBudget, QStringLiteral("Zadanie Nr. 1, sekcja %1 \"%2\": Przekroczony limit kosztów!")
                             .arg(budget()->Cells(0, row), budget()->Cells(1, row))));
            EXPECT_EQ(reported, budget()->GetCell(4, row)->Color() == BudgetColors::OverLimit)
                << c.what << " " << qPrintable(budget()->Cells(0, row));
        }
    }
}

// A computed amount that holds nothing a reader can take (a budget from a
// file of an older or damaged program) counts 0: the run goes on.
TEST_F(TaskChecklistTest, UnreadableAmountsCountNothing)
{
    chooseProjectType(1);
    addTask();
    fundBudgetItem("6.", "Podjazd", 100000);
    fundBudgetItem("2.", "Terapeuta", 900000);
    int total = -1;
    int renovation = -1;
    // The first total row is kept, while renovation ends on the last row whose code is "6.".
    for (int row = budget()->FixedRows(); row < budget()->RowCount(); ++row) {
        if (BZ5_IsTotalRow(budget(), row) && total < 0)
            total = row;
        if (budget()->Cells(0, row) == QLatin1String("6."))
            renovation = row;
    }
    ASSERT_GE(total, 0);
    ASSERT_GE(renovation, 0);
    const struct
    {
        const char *what;
        int row;
        QString text;
        Entry budgetEntry;
    } cases[] = {
        {"an empty total", total, QString(),
         wrongTable(kBudget, QStringLiteral("Budżet dla zadania Nr. 1 nie został wypełniony!"))},
        {"an unreadable total", total, QStringLiteral("dziesięć tysięcy"),
         wrongTable(kBudget, QStringLiteral("Budżet dla zadania Nr. 1 nie został wypełniony!"))},
        {"a section's empty amount", renovation, QString(), correctTable(kBudget)},
        {"a section's \"(Nie dotyczy)\"", renovation, QStringLiteral("(Nie dotyczy)"), correctTable(kBudget)},
    };
    for (const auto &c : cases) {
        // As the file holds it: no recalculation puts the amount back.
        budget()->BeginUpdate();
        const QString before = budget()->Cells(6, c.row);
        budget()->GetCell(6, c.row)->SetText(c.text);
        budget()->EndUpdate();
        main->VerifyWniosek();
        budget()->BeginUpdate();
        // The amount is put back, again without recalculation, so each case starts from the funded
        // budget.
        budget()->GetCell(6, c.row)->SetText(before);
        budget()->EndUpdate();
        EXPECT_EQ(entriesOf(kBudget), QList<Entry>{c.budgetEntry}) << c.what;
        EXPECT_EQ(entries().last(), wrongField(QStringLiteral("Budżet: Sporządził - telefon"), Reason::NotFilled))
            << c.what;
    }
}

// Where every task has a schedule of its own, it is checked after the
// statements of each task; without the project schedule of the whole
// application that one is not.
TEST_F(TaskChecklistTest, TaskScheduleWhereTheCompetitionUsesOne)
{
    // The configuration switches off the project schedule and switches on each task's own
    // schedule.
    ConfigItem(QStringLiteral("UseAZ4")).Value = QStringLiteral("Nie");
    ConfigItem(QStringLiteral("UseBZ4")).Value = QStringLiteral("Tak");
    fillCorrectApplication();
    addTask();
    fillCorrectTask();
    auto *year = qobject_cast<QComboBox *>(taskControl("BZ4_Rok"));
    ASSERT_TRUE(year);
    // An editable year box takes the typed year, while a fixed list takes its first entry. Either
    // way, the year field is filled.
    if (year->isEditable())
        year->setEditText(QStringLiteral("2010"));
    else
        year->setCurrentIndex(0);
    fillTask({{"BZ4_Podpis", "Jan Kowalski"}, {"BZ4_Sporzadzil", "Ewa Lis"}, {"BZ4_Telefon", "22 123 45 67"}});
    auto *schedule = qobject_cast<StringGrid *>(taskControl("BZ4_Grid"));
    ASSERT_TRUE(schedule);
    // A named sub-task, one without a name, and the row of the next one.
    const int first = schedule->FixedRows();
    // Three rows after the fixed rows: a named sub-task, an unnamed one and a trailing empty row.
    // Only the unnamed middle row is reported, while the trailing one is taken as the row for the
    // next sub-task.
    schedule->SetRowCount(first + 3);
    schedule->SetCells(0, first, QStringLiteral("Rekrutacja"));
    schedule->SetCells(0, first + 1, QString());
    schedule->SetCells(0, first + 2, QString());

    main->VerifyWniosek();

    QList<Entry> task = AllCorrectTask(2, false);
    // With count 0 the task schedule's five entries are inserted before the budget's entry. They
    // come after the statements, and no project schedule entry appears.
    task = spliced(task, indexOf(task, correctTable(kBudget)), 0,
                   {correctField(QStringLiteral("Harmonogram: Rok ")),
                    wrongCell(kSchedule, first + 1, schedule->Cells(0, 0), Reason::NotFilled),
                    correctField(QStringLiteral("Harmonogram: Podpis")),
                    correctField(QStringLiteral("Harmonogram: Sporządził")),
                    correctField(QStringLiteral("Harmonogram: Sporządził - telefon"))});
    EXPECT_EQ(entries(), AllCorrect() + task);
}

// After the run the task the user was at is selected again, its values in
// the controls; each task's entries lead to that task.
TEST_F(TaskChecklistTest, TaskSelectedBeforeIsSelectedAfter)
{
    fillCorrectApplication();
    // Each task gets its own title, so the shown title tells which task is on the pages.
    const char *const titles[] = {"Pierwsze", "Drugie", "Trzecie"};
    for (const char *title : titles) {
        addTask();
        fillCorrectTask();
        fillTask({{"B1_TytulZadania", title}});
    }
    // This applies to the third task, the last one added. It takes the type with sub-tasks and has
    // the first sub-task checked.
    fillTask({{"B1_NazwaZadania", "12) Opracowywanie lub wydawanie publikacji i wydawnictw"},
              {"B1_NazwaZadania_Podzadanie1", "checked"}});
    main->document()->SelectJob(1, true);
    // The budget is funded for the second task while that task is selected.
    fundBudgetItem("2.", "Terapeuta", 700000, 50000);
    // The application as a save would write it.
    main->document()->SyncXmlToGui();
    // The checksum is taken once the document has been synced from the controls, the same state
    // that is synced again after the run.
    const QString checksum = main->document()->GetCRC();

    main->VerifyWniosek();

    // The run changed nothing in it.
    main->document()->SyncXmlToGui();
    // If the run had changed any task's values, the checksum of the document synced from the
    // controls would differ.
    EXPECT_EQ(main->document()->GetCRC(), checksum);

    ASSERT_EQ(main->verificationStatus(), 2);
    EXPECT_EQ(main->currentTaskIndex(), 1);
    const Ui::Page_JednoZadanie &b = *main->pages().pageB;
    EXPECT_EQ(b.B1_TytulZadania->text(), QStringLiteral("Drugie"));
    EXPECT_EQ(b.B1_TytulZadania->objectName(), QStringLiteral("B1_2_TytulZadania"));
    // The second task keeps the task name that fillCorrectTask gave it, not the third task's name.
    EXPECT_EQ(b.B1_NazwaZadania->currentText(), QStringLiteral("1) Prowadzenie rehabilitacji osób niepełnosprawnych"));
    // Its own description: no sub-tasks of the third task's type offered.
    EXPECT_TRUE(b.B1_NazwaZadania_Podzadanie1->isHidden());
    EXPECT_FALSE(b.B1_NazwaZadania_Podzadanie1->isChecked());
    qint64 requested = -1;
    // BudgetCashOf reads column 6 of the first total row. Stopping at the first match keeps later
    // total rows from overwriting it.
    for (int row = budget()->FixedRows(); row < budget()->RowCount() && requested < 0; ++row)
        if (BZ5_IsTotalRow(budget(), row))
            requested = BudgetCashOf(budget()->GetCell(6, row));
    EXPECT_EQ(requested, 700000);

    // Part A's entries were made at the second task; each task's at its own.
    const struct
    {
        qsizetype entries;
        int task;
    } parts[] = {
        {AllCorrect().size(), 1},
        {AllCorrectTask(2, true).size(), 0},
        {AllCorrectTask(2, false).size(), 1},
        {AllCorrectTask(2, false).size() + 1, 2}, // with its sub-task chosen
    };
    QList<int> expected;
    for (const auto &part : parts)
        expected << QList<int>(part.entries, part.task);
    QList<int> actual;
    for (const TWeryfikacjaElement *entry : listed())
        actual << entry->TaskIndex();
    EXPECT_EQ(actual, expected);
}

// An entry of a task's item leads to that task and its control: on a period's
// tab, on the schedule's page, in the budget.
TEST_F(TaskChecklistTest, EntriesOfATaskLeadToItsControls)
{
    chooseProjectType(1);
    addTask();
    addTask();
    ASSERT_EQ(main->currentTaskIndex(), 1);
    // Opens verification through the action and then clicks the page's button, the same path a
    // user takes.
    main->action(QStringLiteral("EditVerify"))->trigger();
    // An active window is needed for QApplication::focusWidget to report the focus that a click on
    // an entry gives.
    QApplication::setActiveWindow(main.get());
    main->pages().pageWalidacja->WeryfikujSpeedButton->click();
    ASSERT_EQ(main->verificationStatus(), 3);

    const Ui::Page_JednoZadanie &b = *main->pages().pageB;
    const struct
    {
        QString label;
        QWidget *control;
        int page;
        QWidget *tab; // the tab the control is on, if any
    } cases[] = {
        {QStringLiteral("Tytuł zadania, ustalony (nadany) przez Wnioskodawcę"), b.B1_TytulZadania,
         TMain::PageJednoZadanie, nullptr},
        {QStringLiteral("Całkowita wartość zadania"), b.B9R2_CalkowityKoszt, TMain::PageJednoZadanie, b.B9_Sheet2},
        {kSchedule, main->pages().pageAZ4->AZ4_Grid, TMain::PageZalacznik4A, nullptr},
        {kBudget, budget(), TMain::PageZalacznik5, nullptr},
    };
    for (const auto &c : cases) {
        // The other task is selected, and the first period's tab shown.
        main->document()->SelectJob(1, true);
        b.B9_PageControl->setCurrentIndex(0);
        main->mainNotebook()->setCurrentIndex(TMain::PageWalidacja);
        TWeryfikacjaElement *entry = nullptr;
        // The first error entry of task 0 that quotes the label is used. Task 0 is the one not
        // shown when the run started.
        for (TWeryfikacjaElement *e : listed())
            if (!entry && e->TaskIndex() == 0 && e->Kind() == Severity::Error
                && e->Text().contains(QLatin1Char('"') + c.label + QLatin1Char('"')))
                entry = e;
        ASSERT_TRUE(entry) << qPrintable(c.label);
        // The entry must point to the control of the task's page, the schedule's page or the
        // budget's page, the one the case names.
        EXPECT_EQ(entry->Control(), c.control) << qPrintable(c.label);
        QTest::mouseClick(entry, Qt::LeftButton);
        EXPECT_EQ(main->currentTaskIndex(), 0) << qPrintable(c.label);
        EXPECT_EQ(main->mainNotebook()->currentIndex(), c.page) << qPrintable(c.label);
        EXPECT_EQ(QApplication::focusWidget(), c.control) << qPrintable(c.label);
        // Only the period item has a tab. Clicking its entry must switch from the first period's
        // tab to the second.
        if (c.tab) {
            EXPECT_EQ(b.B9_PageControl->currentWidget(), c.tab) << qPrintable(c.label);
        }
    }
}
