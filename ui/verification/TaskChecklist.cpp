/*
 * Holds the item tables for a task's sections and runs every task of the application through them.
 * The tables are static arrays handed out as spans. The only exception is the periods after the
 * first: their items are copied once per period, with the period's prefix added to each control
 * name. TaskControls maps every name an item uses to a widget on the task pages, and Control
 * resolves names through that map. CheckEveryTask selects each job in turn, so that the controls
 * show its values, and then runs CheckSelectedTask on it. RunChecks handles the project schedule
 * and the budget here, reading the document and the grid, and passes every other shape to the base
 * Checklist.
 */
#include "ui/verification/TaskChecklist.h"

#include "document/Configuration.h"
#include "document/Errors.h"
#include "document/Money.h"
#include "grid/BudgetRows.h"
#include "grid/GridCell.h"
#include "grid/StringGridEx.h"
#include "ui/tasks/ProjectType.h"
#include "ui/tasks/TaskList.h"
#include "ui/window/MainForm.h"
#include "ui/window/Pages.h"

#include "ui_Page_JednoZadanie.h"
#include "ui_Page_Zalacznik4A.h"
#include "ui_Page_Zalacznik4B.h"
#include "ui_Page_Zalacznik5.h"

#include <QByteArray>
#include <QStackedWidget>

#include <algorithm>
#include <array>
#include <deque>
#include <vector>

namespace {

using S = ChecklistItem::Shape;
using C = ChecklistItem::Condition;

// Sections B1 to B9 of a task, with the resources of its first period.
const ChecklistItem kB1ToB9[] = {
    {"Nazwa zadania o zlecenie realizacji którego ubiega się Wnioskodawca", S::Field, "B1_NazwaZadania", "F A"},
    {Then, S::ShownOptions, "B1_NazwaZadania_Details",
     "B1_NazwaZadania_Podzadanie1 B1_NazwaZadania_Podzadanie2 B1_NazwaZadania_Podzadanie3"},
    {"Tytuł zadania, ustalony (nadany) przez Wnioskodawcę", S::Field, "B1_TytulZadania", "F A"},
    {"Zakres terytorialny zadania ", S::Options, "B1_ZakresTeryt",
     "B1_ZakresTeryt_Ponad B1_ZakresTeryt_Reg B1_ZakresTeryt_Lok"},
    {"Czy do realizacji zadania zaangażowane są jednostki organizacyjne...", S::Options, "B1_InneJednostki",
     "B1_InneJednostki_Tak B1_InneJednostki_Nie"},
    {"Czy w ramach realizacji zadania Wnioskodawca przewiduje przekazywanie...", S::Options,
     "B1_SrodkiDlaInnychJednostek", "B1_SrodkiDlaInnychJednostek_Tak B1_SrodkiDlaInnychJednostek_Nie",
     C::WhenChecked, "B1_InneJednostki_Tak"},
    {"Nazwy i adresy jednostek organizacyjnych Wnioskodawcy", S::Field, "B1_NazwyJednostek", "F A", C::WhenChecked,
     "B1_InneJednostki_Tak"},
    // The task's aim is chosen from a list or, where the project type offers
    // none, described: one of the two is shown.
    {"Cel zadania", S::Field, "B1_CelZadania", "F A", C::WhenShown},
    {Then, S::Field, "B1_CelZadaniaOpis", "F A", C::WhenShown},
    {"Opis zadania", S::Field, "B1_OpisZadania", "F A"},
    {"Dobór instrumentów służących realizacji zadania oraz wybór rodzaju udzielonego wsparcia", S::Field,
     "B1_DoborInstrum", "F A"},
    {"Planowane miejsce lub miejsca realizacji zadania", S::Field, "B1_Miejsca", "F A"},
    {"Charakter zadania", S::Options, "B1_CharakterZad",
     "B1_CharakterZad_ciagly B1_CharakterZad_cykliczny B1_CharakterZad_jednorazowy"},
    {"Na ile lat to zadanie zostało zaplanowane:", S::Field, "B1_IleLat", "F A"},
    {"Termin realizacji zadania: rozpoczęcie: ", S::Field, "B1_Od", "F A Date"},
    {"Termin realizacji zadania: zakończenie: ", S::Field, "B1_Do", "F Date"},
    {"Zadanie realizowane jest w ramach działalności :", S::Options, "B1_RealizWRamach",
     "B1_RealizWRamach_Nieodpl B1_RealizWRamach_Odplat"},
    {"Beneficjenci ostateczni zadania", S::Field, "B2_Beneficjenci", "F A"},
    {"Należy wykazać, iż zakładana liczba beneficjentów ostatecznych...", S::Field, "B2_NalezyWykazac", "F A"},
    {"Jakie są zakładane rezultaty zadania, oraz jak rezultaty te będą badane.", S::Field, "B4_Rezultaty", "F A"},
    {"Wskaźniki bazowe", S::Field, "B5_Bazowe", "F A"},
    {"Wskaźniki wkładu ", S::Field, "B5_Wkladu", "F A"},
    {"Wskaźniki produktu", S::Field, "B5_Produktu", "F A"},
    {"Wskaźniki rezultatu", S::Field, "B5_Rezultatu", "F A"},
    {"Opis spodziewanego przez Wnioskodawcę oddziaływania zadania:   ", S::Field, "B5_Opis", "F A"},
    {"Posiadane zasoby kadrowe wskazujące na możliwość realizacji zadania", S::Field, "B6_Kadry", "F A"},
    {"Posiadane zasoby lokalowe, rzeczowe i techniczne wskazujące na możliwość realizacji zadania", S::Field,
     "B6_Lokale", "F A"},
    {"Doświadczenie Wnioskodawcy (Partnera/Partnerów) przy realizacji zadań o podobnej tematyce", S::Field,
     "B6_Doswiadczenie", "F A"},
    {"Nazwa i adres Partnera", S::Field, "B7_NazwaAdres", "F"},
    {"Opis zakresu odpowiedzialności Partnera:", S::Field, "B7_Opis", "F"},
    {"Udział wykonawców zewnętrznych w realizacji zadania", S::Options, "B8_Udzial", "B8_Udzial_Tak B8_Udzial_Nie"},
    {Then, S::Field, "B8_Opis", "F"},
    {"Wysokość środków finansowych: W tym wpłaty i opłaty beneficjentów ostatecznych zadania", S::NotAbove,
     "B9_WysSrotFinansBenefi", "B9_WysSrotFinans"},
    {"Wartość wkładu niefinansowego: Wartość pracy wolontariuszy", S::Field, "B9_WartWkladuNiefinansWolont",
     "F Amount"},
    {"Wartość wkładu niefinansowego: Wartość wkładu rzeczowego", S::Field, "B9_WartWkladuRzecz", "F Amount"},
};

// The items of every period after the first, on its fields: the period's
// prefix ("B9R2_") before each field and before the field not exceeded.
const ChecklistItem kPeriod[] = {
    {"Całkowita wartość zadania", S::Field, "CalkowityKoszt", "F Amount"},
    {"Wkład własny Wnioskodawcy", S::Field, "WkladWlasny", "F Amount"},
    {"Wysokość środków finansowych", S::Field, "WysSrotFinans", "F Amount"},
    {"W tym wpłaty i opłaty beneficjentów ostatecznych zadania", S::NotAbove, "WysSrotFinansBenefi", "WysSrotFinans"},
    {"Wartość wkładu niefinansowego", S::Field, "WartWkladuNiefinans", "F Amount"},
    {"Wartość pracy wolontariuszy", S::Field, "WartWkladuNiefinansWolont", "F Amount"},
    {"Wartość wkładu rzeczowego", S::Field, "WartWkladuRzecz", "F Amount"},
    {"Koszty bieżące", S::Field, "KosztyBiezace", "F Amount"},
    {"Koszty inwestycyjne", S::Field, "KosztyInwest", "F Amount"},
};

// Sections B10 to B12: related projects, attachments and the statements.
const ChecklistItem kB10ToB12[] = {
    {"Czy występują powiązania zadania, z innymi zadaniami/projektami finansowanymi ze środków TALMO", S::Options,
     "B10_Powiazane", "B10_Powiazane_Tak B10_Powiazane_Nie"},
    {Then, S::Field, "B10_Opis", "F"},
    {"3. Uzasadnienie konieczności poniesienia określonych nakładów", S::Options, "B11_Uzasadnienie",
     "B11_Uzasadnienie_Tak"},
    {"4. Dokumentacja techniczna", S::Options, "B11_DokumentacjaTech",
     "B11_DokumentacjaTech_Tak B11_DokumentacjaTech_Nie"},
    {"5. a. Uzasadnienie potrzeby dofinansowania wydawnictwa", S::Options, "B11_UzasDofin",
     "B11_UzasDofin_Tak B11_UzasDofin_Nie"},
    {"5. b. Informacja o liczbie wszystkich dotychczasowych wydań", S::Options, "B11_InfOWyd",
     "B11_InfOWyd_Tak B11_InfOWyd_Nie"},
    {"5. c. Ocena merytorycznej przydatności publikacji ", S::Options, "B11_OcenMeryt",
     "B11_OcenMeryt_Tak B11_OcenMeryt_Nie"},
    {"6. Kwota wnioskowana ze środków TALMO", S::Options, "B11_KwotaWnioskowana",
     "B11_KwotaWnioskowana_Tak B11_KwotaWnioskowana_Nie"},
    {"7. Inne dokumenty, wymagane zgodnie z ogłoszeniem o konkursie", S::Options, "B11_Inne",
     "B11_Inne_Tak B11_Inne_Nie"},
    {"Punkt 4 oświadczenia", S::Options, "B12_Pt4", "B12_Pt4_Tak B12_Pt4_Nie"},
    {"Punkt 7 oświadczenia", S::Options, "B12_Pt7", "B12_Pt7_Tak B12_Pt7_Nie"},
    {"Oświadczenie, część 1: Miejscowość ", S::Field, "B12_Miejscowosc1", "F A"},
    {"Oświadczenie, część 1: Data", S::Field, "B12_Data1", "F A Date"},
    {"Oświadczenie, część 1: Podpis", S::Field, "B12_Podpis1", "F A"},
    // The second part of the statement is signed only where it applies.
    {"Oświadczenie, część 2: Miejscowość ", S::Field, "B12_Miejscowosc2", "F A", C::UnlessChecked,
     "B12_NieDotyczy"},
    {"Oświadczenie, część 2: Data", S::Field, "B12_Data2", "F A Date", C::UnlessChecked, "B12_NieDotyczy"},
    {"Oświadczenie, część 2: Podpis", S::Field, "B12_Podpis2", "F A", C::UnlessChecked, "B12_NieDotyczy"},
};

// The schedule of the whole project, one for the application.
const ChecklistItem kProjectSchedule[] = {
    {"Harmonogram", S::ProjectSchedule, "AZ4_Grid", ""},
    {"Harmonogram: Podpis", S::Field, "AZ4_Podpis", "F A"},
    {"Harmonogram: Sporządził", S::Field, "AZ4_Sporzadzil", "F A"},
    {"Harmonogram: Sporządził - telefon", S::Field, "AZ4_Telefon", "F Phone"},
};

// The schedule of the selected task.
const ChecklistItem kTaskSchedule[] = {
    {"Harmonogram: Rok ", S::Field, "BZ4_Rok", "F A"},
    {"Harmonogram", S::Table, "BZ4_Grid", "0: F A"},
    {"Harmonogram: Podpis", S::Field, "BZ4_Podpis", "F A"},
    {"Harmonogram: Sporządził", S::Field, "BZ4_Sporzadzil", "F A"},
    {"Harmonogram: Sporządził - telefon", S::Field, "BZ4_Telefon", "F Phone"},
};

// The budget of the selected task.
const ChecklistItem kBudget[] = {
    {"Budżet", S::Budget, "BZ5_Grid", ""},
    {"Budżet: Sporządził", S::Field, "BZ5_Sporzadzil", "F A"},
    {"Budżet: Podpisy", S::Field, "BZ5_Podpis", "F A"},
    {"Budżet: Sporządził - telefon", S::Field, "BZ5_Telefon", "F Phone"},
};

// The columns of a budget that the check reads: the number of a row, its
// name, the share of a category and the part funded by TALMO.
constexpr int kNumberCol = 0;
constexpr int kNameCol = 1;
// The share column must hold a Percent cell, and the number column must yield a limit, before a
// category row is tested at all.
constexpr int kShareCol = 4;
constexpr int kRequestedCol = 6;

} // namespace

// The span views a static array, so it stays valid for the life of the program and needs no copy.
std::span<const ChecklistItem> TaskChecklistB1ToB9()
{
    return kB1ToB9;
}

// The period tables are built on the first call only, one for each period from 2 to LastPeriod.
// Each is a copy of the nine items of kPeriod with the prefix "B9R<k>_" added. For example, period
// 3 turns "WysSrotFinansBenefi" into "B9R3_WysSrotFinansBenefi". Its NotAbove comparison turns
// into "B9R3_WysSrotFinans".
std::span<const ChecklistItem> PeriodChecklist(int period)
{
    constexpr int first = 2;
    // Built once: the items point to their controls' names.
    static const std::vector<std::vector<ChecklistItem>> periods = [] {
        // The items keep raw char pointers into these names. A deque keeps each element in place
        // as more are pushed, so every pointer already handed out keeps naming its text. The deque
        // is static, so the names outlive the builder lambda.
        static std::deque<QByteArray> names;
        const auto named = [](int k, const char *field) {
            // For example, k = 4 and "KosztyInwest" give "B9R4_KosztyInwest", which is also the
            // object name that PERIOD_CONTROLS(4) registers.
            names.push_back(QByteArrayLiteral("B9R") + QByteArray::number(k) + '_' + field);
            return names.back().constData();
        };
        std::vector<std::vector<ChecklistItem>> out;
        for (int k = first; k <= TaskChecklist::LastPeriod; ++k) {
            // A fresh copy for each period, so kPeriod itself keeps the bare field names for the
            // next period.
            std::vector<ChecklistItem> items(std::begin(kPeriod), std::end(kPeriod));
            for (ChecklistItem &item : items) {
                item.control = named(k, item.control);
                // Only a NotAbove item names a control in its checks field. The checks of a Field
                // item are flags such as "F Amount", and a prefix would spoil them.
                if (item.shape == S::NotAbove)
                    item.checks = named(k, item.checks);
            }
            // The periods are appended in order, so entry 0 is period 2 and entry 3 is period 5.
            out.push_back(std::move(items));
        }
        return out;
    }();
    // The range is tested after the build, on every call. Period 1 is not here: its fields are the
    // B9_ items of kB1ToB9. Asking for it, or for anything past LastPeriod, throws.
    if (period < first || period > TaskChecklist::LastPeriod)
        throw Exception(QStringLiteral("PeriodChecklist() >> no period %1!").arg(period));
    // Period 2 maps to index 0 and period 5 to index 3.
    return periods[size_t(period - first)];
}

// Sections B10 to B12, run after the periods.
std::span<const ChecklistItem> TaskChecklistB10ToB12()
{
    return kB10ToB12;
}

// Run only with the first task, and only where UseAZ4 is set.
std::span<const ChecklistItem> ProjectScheduleChecklist()
{
    return kProjectSchedule;
}

// Run for every task, but only where UseBZ4 is set.
std::span<const ChecklistItem> TaskScheduleChecklist()
{
    return kTaskSchedule;
}

// Run for every task, whatever the configuration.
std::span<const ChecklistItem> TaskBudgetChecklist()
{
    return kBudget;
}

// --- the controls ------------------------------------------------------------------------

// A control under the name of the layout, which is its member's name.
#define TASK_CONTROL(page, name) {QStringLiteral(#name), static_cast<QWidget *>(pages.page->name)}
// Pastes the period number into the same nine field names that kPeriod lists. This keeps every
// name that PeriodChecklist builds for periods 2 to 5 present in the map.
#define PERIOD_CONTROLS(k)                                                                                             \
    TASK_CONTROL(pageB, B9R##k##_CalkowityKoszt), TASK_CONTROL(pageB, B9R##k##_WkladWlasny),                          \
        TASK_CONTROL(pageB, B9R##k##_WysSrotFinans), TASK_CONTROL(pageB, B9R##k##_WysSrotFinansBenefi),               \
        TASK_CONTROL(pageB, B9R##k##_WartWkladuNiefinans), TASK_CONTROL(pageB, B9R##k##_WartWkladuNiefinansWolont),   \
        TASK_CONTROL(pageB, B9R##k##_WartWkladuRzecz), TASK_CONTROL(pageB, B9R##k##_KosztyBiezace),                   \
        TASK_CONTROL(pageB, B9R##k##_KosztyInwest)

// The key is the stringized member name, and the widget is that same member of the page. The two
// cannot drift apart, and a misspelt name fails to compile rather than at run time.
QHash<QString, QWidget *> TaskChecklist::TaskControls(const Pages &pages)
{
    // Every name that an item hands to Control must appear in this list. A name left out only
    // shows at run time, as the exception Control throws.
    return {
        TASK_CONTROL(pageB, B1_NazwaZadania),
        TASK_CONTROL(pageB, B1_NazwaZadania_Details),
        TASK_CONTROL(pageB, B1_NazwaZadania_Podzadanie1),
        TASK_CONTROL(pageB, B1_NazwaZadania_Podzadanie2),
        TASK_CONTROL(pageB, B1_NazwaZadania_Podzadanie3),
        TASK_CONTROL(pageB, B1_TytulZadania),
        TASK_CONTROL(pageB, B1_ZakresTeryt),
        TASK_CONTROL(pageB, B1_ZakresTeryt_Ponad),
        TASK_CONTROL(pageB, B1_ZakresTeryt_Reg),
        TASK_CONTROL(pageB, B1_ZakresTeryt_Lok),
        TASK_CONTROL(pageB, B1_InneJednostki),
        TASK_CONTROL(pageB, B1_InneJednostki_Tak),
        TASK_CONTROL(pageB, B1_InneJednostki_Nie),
        TASK_CONTROL(pageB, B1_SrodkiDlaInnychJednostek),
        TASK_CONTROL(pageB, B1_SrodkiDlaInnychJednostek_Tak),
        TASK_CONTROL(pageB, B1_SrodkiDlaInnychJednostek_Nie),
        TASK_CONTROL(pageB, B1_NazwyJednostek),
        TASK_CONTROL(pageB, B1_CelZadania),
        TASK_CONTROL(pageB, B1_CelZadaniaOpis),
        TASK_CONTROL(pageB, B1_OpisZadania),
        TASK_CONTROL(pageB, B1_DoborInstrum),
        TASK_CONTROL(pageB, B1_Miejsca),
        TASK_CONTROL(pageB, B1_CharakterZad),
        TASK_CONTROL(pageB, B1_CharakterZad_ciagly),
        TASK_CONTROL(pageB, B1_CharakterZad_cykliczny),
        TASK_CONTROL(pageB, B1_CharakterZad_jednorazowy),
        TASK_CONTROL(pageB, B1_IleLat),
        TASK_CONTROL(pageB, B1_Od),
        TASK_CONTROL(pageB, B1_Do),
        TASK_CONTROL(pageB, B1_RealizWRamach),
        TASK_CONTROL(pageB, B1_RealizWRamach_Nieodpl),
        TASK_CONTROL(pageB, B1_RealizWRamach_Odplat),
        TASK_CONTROL(pageB, B2_Beneficjenci),
        TASK_CONTROL(pageB, B2_NalezyWykazac),
        TASK_CONTROL(pageB, B4_Rezultaty),
        TASK_CONTROL(pageB, B5_Bazowe),
        TASK_CONTROL(pageB, B5_Wkladu),
        TASK_CONTROL(pageB, B5_Produktu),
        TASK_CONTROL(pageB, B5_Rezultatu),
        TASK_CONTROL(pageB, B5_Opis),
        TASK_CONTROL(pageB, B6_Kadry),
        TASK_CONTROL(pageB, B6_Lokale),
        TASK_CONTROL(pageB, B6_Doswiadczenie),
        TASK_CONTROL(pageB, B7_NazwaAdres),
        TASK_CONTROL(pageB, B7_Opis),
        TASK_CONTROL(pageB, B8_Udzial),
        TASK_CONTROL(pageB, B8_Udzial_Tak),
        TASK_CONTROL(pageB, B8_Udzial_Nie),
        TASK_CONTROL(pageB, B8_Opis),
        TASK_CONTROL(pageB, B9_WysSrotFinans),
        TASK_CONTROL(pageB, B9_WysSrotFinansBenefi),
        TASK_CONTROL(pageB, B9_WartWkladuNiefinansWolont),
        TASK_CONTROL(pageB, B9_WartWkladuRzecz),
        PERIOD_CONTROLS(2),
        PERIOD_CONTROLS(3),
        PERIOD_CONTROLS(4),
        PERIOD_CONTROLS(5),
        TASK_CONTROL(pageB, B10_Powiazane),
        TASK_CONTROL(pageB, B10_Powiazane_Tak),
        TASK_CONTROL(pageB, B10_Powiazane_Nie),
        TASK_CONTROL(pageB, B10_Opis),
        TASK_CONTROL(pageB, B11_Uzasadnienie),
        TASK_CONTROL(pageB, B11_Uzasadnienie_Tak),
        TASK_CONTROL(pageB, B11_DokumentacjaTech),
        TASK_CONTROL(pageB, B11_DokumentacjaTech_Tak),
        TASK_CONTROL(pageB, B11_DokumentacjaTech_Nie),
        TASK_CONTROL(pageB, B11_UzasDofin),
        TASK_CONTROL(pageB, B11_UzasDofin_Tak),
        TASK_CONTROL(pageB, B11_UzasDofin_Nie),
        TASK_CONTROL(pageB, B11_InfOWyd),
        TASK_CONTROL(pageB, B11_InfOWyd_Tak),
        TASK_CONTROL(pageB, B11_InfOWyd_Nie),
        TASK_CONTROL(pageB, B11_OcenMeryt),
        TASK_CONTROL(pageB, B11_OcenMeryt_Tak),
        TASK_CONTROL(pageB, B11_OcenMeryt_Nie),
        TASK_CONTROL(pageB, B11_KwotaWnioskowana),
        TASK_CONTROL(pageB, B11_KwotaWnioskowana_Tak),
        TASK_CONTROL(pageB, B11_KwotaWnioskowana_Nie),
        TASK_CONTROL(pageB, B11_Inne),
        TASK_CONTROL(pageB, B11_Inne_Tak),
        TASK_CONTROL(pageB, B11_Inne_Nie),
        TASK_CONTROL(pageB, B12_Pt4),
        TASK_CONTROL(pageB, B12_Pt4_Tak),
        TASK_CONTROL(pageB, B12_Pt4_Nie),
        TASK_CONTROL(pageB, B12_Pt7),
        TASK_CONTROL(pageB, B12_Pt7_Tak),
        TASK_CONTROL(pageB, B12_Pt7_Nie),
        TASK_CONTROL(pageB, B12_Miejscowosc1),
        TASK_CONTROL(pageB, B12_Data1),
        TASK_CONTROL(pageB, B12_Podpis1),
        TASK_CONTROL(pageB, B12_NieDotyczy),
        TASK_CONTROL(pageB, B12_Miejscowosc2),
        TASK_CONTROL(pageB, B12_Data2),
        TASK_CONTROL(pageB, B12_Podpis2),
        TASK_CONTROL(pageAZ4, AZ4_Grid),
        TASK_CONTROL(pageAZ4, AZ4_Podpis),
        TASK_CONTROL(pageAZ4, AZ4_Sporzadzil),
        TASK_CONTROL(pageAZ4, AZ4_Telefon),
        TASK_CONTROL(pageBZ4, BZ4_Rok),
        TASK_CONTROL(pageBZ4, BZ4_Grid),
        TASK_CONTROL(pageBZ4, BZ4_Podpis),
        TASK_CONTROL(pageBZ4, BZ4_Sporzadzil),
        TASK_CONTROL(pageBZ4, BZ4_Telefon),
        TASK_CONTROL(pageBZ5, BZ5_Grid),
        TASK_CONTROL(pageBZ5, BZ5_Sporzadzil),
        TASK_CONTROL(pageBZ5, BZ5_Podpis),
        TASK_CONTROL(pageBZ5, BZ5_Telefon),
    };
}

#undef PERIOD_CONTROLS
#undef TASK_CONTROL

// The map is built once for each checklist. The pages are held by reference, so they must outlive
// it.
TaskChecklist::TaskChecklist(TMain &main, const Pages &pages, CheckReport &report)
    : Checklist(main.mainNotebook(), report), m_main(main), m_pages(pages), m_controls(TaskControls(pages))
{
}

// A missing name is an exception rather than a null control. This way no check runs against a
// widget that is not there.
QWidget *TaskChecklist::Control(const QString &name) const
{
    QWidget *control = m_controls.value(name);
    if (!control)
        throw Exception(QStringLiteral("TaskChecklist.Control() >> no control \"%1\"!").arg(name));
    return control;
}

// --- the run ---------------------------------------------------------------------------------

void TaskChecklist::SelectTask(int job)
{
    // The controls show the task's values; its description and sub-tasks
    // follow its name. The run began by copying the controls into the
    // document and the checks change no control: what the controls hold is
    // the document's already, and is not copied back on the way to the next
    // task, which halves the time of a task change.
    TDocument &document = *m_main.document();
    // A switch to the job that is already current is skipped, so revisiting the selected task
    // costs nothing.
    if (job != document.CurrentJob())
        document.SwitchJobControls(job, false);
    // Called even when no switch took place, so the fields that follow the name are refreshed for
    // the current job as well.
    m_main.taskList().B1_NazwaZadaniaChange(m_pages.pageB->B1_NazwaZadania);
}

void TaskChecklist::CheckEveryTask()
{
    TDocument &document = *m_main.document();
    // Read before the loop, because each SelectTask changes the current job.
    const int selected = document.CurrentJob();
    // The task the user was at comes back; with none selected, none can be
    // selected again and the last one checked stays.
    const auto reselect = [&] {
        // A negative index means nothing was selected. The bounds test also guards against a job
        // count that no longer reaches the old index.
        if (selected >= 0 && selected < document.JobCount() && selected != document.CurrentJob())
            SelectTask(selected);
    };
    try {
        // The job count is read on every pass of the loop.
        for (int job = 0; job < document.JobCount(); ++job) {
            SelectTask(job);
            // Only job 0 passes true, so the project schedule, which covers all tasks, is checked
            // just once.
            CheckSelectedTask(job == 0);
        }
    } catch (...) {
        // What went wrong is told; a second fault on the way back would
        // only hide it.
        try {
            // The first fault is the one reported. If reselection throws, that second error is
            // swallowed.
            reselect();
        } catch (...) {
        }
        // This rethrows the original exception, unchanged.
        throw;
    }
    // On the normal path, the task the user had selected is restored after the last check.
    reselect();
}

int TaskChecklist::PeriodCount() const
{
    // The period count is the chosen duration index plus one, plus the periods the project type
    // skips. For example, index 2 with SkipPeriodesCount 1 gives 2 + 1 + 1 = 4. With nothing
    // chosen the index is -1, clamped to 0, so the count is 1 plus the skip.
    return std::max(m_pages.pageB->B1_IleLat->currentIndex(), 0) + 1 + m_main.projectType().SkipPeriodesCount;
}

void TaskChecklist::CheckSelectedTask(bool firstTask)
{
    Run(TaskChecklistB1ToB9());
    // Period 1 is covered by the B1 to B9 items. Counts above LastPeriod are capped, so a count of
    // 7 runs periods 2 to 5 only.
    for (int period = 2; period <= std::min(PeriodCount(), LastPeriod); ++period)
        Run(PeriodChecklist(period));
    Run(TaskChecklistB10ToB12());
    // The order of the Run calls is the order of the sections, so the report lists entries in that
    // order.
    if (firstTask && ConfigItem(QStringLiteral("UseAZ4")).AsBoolean())
        Run(ProjectScheduleChecklist());
    if (ConfigItem(QStringLiteral("UseBZ4")).AsBoolean())
        Run(TaskScheduleChecklist());
    Run(TaskBudgetChecklist());
}

// The two table shapes are checked here because they read the document and the budget grid. Each
// reports one success entry only when nothing failed.
void TaskChecklist::RunChecks(const ChecklistItem &item)
{
    switch (item.shape) {
    case S::ProjectSchedule:
        // The check walks every job of the document, not only the selected one, which is why it
        // runs with the first task alone.
        if (CheckJobsHaveSubJobs(Control(QString::fromLatin1(item.control))))
            ReportTableOk();
        return;
    case S::Budget: {
        // qobject_cast yields null if the named control is not a TStringGridEx. That case throws,
        // rather than reading the wrong kind of grid.
        auto *budget = qobject_cast<TStringGridEx *>(Control(QString::fromLatin1(item.control)));
        if (!budget)
            throw Exception(QStringLiteral("TaskChecklist.RunChecks() >> \"%1\" is no budget!")
                                .arg(QLatin1String(item.control)));
        if (CheckJobBudget(budget))
            ReportTableOk();
        return;
    }
    default:
        // Fields, options and plain tables go to the base checks.
        Checklist::RunChecks(item);
        return;
    }
}

// --- the schedule and the budget ------------------------------------------------------------

bool TaskChecklist::CheckJobsHaveSubJobs(QWidget *schedule)
{
    // The schedule data comes from the document's AZ4 records, not from the grid widget, so the
    // selected task does not matter.
    const TDocument &document = *m_main.document();
    bool passed = true;
    for (int job = 0; job < document.JobCount(); ++job) {
        const std::vector<TDocument::SubJob> subJobs = document.GetAZ4SubJobs(job);
        // A job without sub-jobs gets an error entry naming the job and its title.
        if (subJobs.empty()) {
            passed = false;
            AddError(schedule, TableError(Label(), QStringLiteral("Zadanie %1, zatytułowane: \"%2\": Nie zostało "
                                                                  "dodane żadne pod-zadanie!")
                                                       .arg(document.GetJobName(job), document.GetJobTitle(job))));
        }
        // The check comes before "&& passed", so every sub-job is checked and reported even after
        // an earlier failure.
        for (const TDocument::SubJob &subJob : subJobs)
            passed = CheckSubJobMonths(subJob, schedule) && passed;
    }
    return passed;
}

bool TaskChecklist::CheckSubJobMonths(const TDocument::SubJob &subJob, QWidget *schedule)
{
    // The months of the project type; the document holds no more.
    const int months = std::clamp(m_main.projectType().AZ4MonthCount, 0, int(subJob.months.size()) - 1);
    const auto first = subJob.months.begin() + 1;
    // One marked month is enough to pass.
    if (std::find(first, first + months, true) != first + months)
        return true;
    AddError(schedule, TableError(Label(), QStringLiteral("Pod-zadanie \"%1\": Żaden miesiąc nie został zaznaczony!")
                                               .arg(subJob.name)));
    return false;
}

bool TaskChecklist::CheckJobBudget(TStringGridEx *budget)
{
    // The number shown in messages is 1-based: job 0 is task 1.
    const int task = m_main.document()->CurrentJob() + 1;
    // What the budget shows, read as the budget reads it: a cell without an
    // amount (empty, unreadable, "(Nie dotyczy)", "X") counts 0.
    qint64 total = 0;
    // The scan stops at the first total row. The total is its TALMO amount.
    for (int row = budget->FixedRows(); row < budget->RowCount(); ++row) {
        if (BZ5_IsTotalRow(budget, row)) {
            total = BudgetCashOf(BudgetCellAt(budget, kRequestedCol, row));
            break;
        }
    }
    // A zero total means either no total row was found or the budget holds no TALMO amounts.
    // Either way the category limits are not tested.
    if (total == 0) {
        AddError(budget, TableError(Label(), QStringLiteral("Budżet dla zadania Nr. %1 nie został wypełniony!").arg(task)));
        return false;
    }
    bool passed = true;
    for (int row = budget->FixedRows(); row < budget->RowCount(); ++row) {
        if (!BZ5_IsCategoryRow(budget, row))
            continue;
        const TCell *share = BudgetCellAt(budget, kShareCol, row);
        qint64 limit = 0;
        // A category is tested only if its share cell holds a percentage and its row number yields
        // a limit. Any other row is passed over, not failed.
        if (!share || share->Kind() != TCellKind::Percent || !BudgetCategoryLimit(budget->Cells(kNumberCol, row), limit))
            continue;
        // The category's TALMO amount is measured against the total. A share exactly at its limit
        // is not over it.
        if (!ExceedsPercentLimit(BudgetCashOf(BudgetCellAt(budget, kRequestedCol, row)), total, limit))
            continue;
        passed = false;
        AddError(budget, TableError(Label(), QStringLiteral("Zadanie Nr. %1, sekcja %2 \"%3\": Przekroczony limit kosztów!")
                                                 .arg(QString::number(task), budget->Cells(kNumberCol, row),
                                                      budget->Cells(kNameCol, row))));
    }
    // True only if the total was filled and no category exceeded its limit.
    return passed;
}
