/*
 * Holds the application's project type and lays the window out for it. The constructor names up to
 * three radio buttons from the configuration and routes each button's toggling through
 * RodzajProjektuClick. That handler refuses a change while the main window is busy and otherwise
 * calls SetProjectMode, which throws while the document has tasks and then calls ApplyProjectMode.
 * ApplyProjectMode looks up the type's key suffix and rebuilds the task targets, the period
 * selector and tabs, the schedule columns and the budget texts, each read from configuration keys
 * with that suffix appended. A refused or failed change puts the check back on the button of the
 * type in force.
 */
#include "ui/tasks/ProjectType.h"

#include "document/Configuration.h"
#include "document/Errors.h"
#include "document/Guard.h"
#include "document/LineBreaks.h"
#include "document/document.h"
#include "grid/StringGrid.h"
#include "grid/StringGridEx.h"
#include "print/CommaText.h"
#include "ui/binding/Binding.h"
#include "ui/budget/BudgetLayout.h"
#include "ui/window/MainForm.h"
#include "ui/window/Pages.h"

#include "ui_Page_JednoZadanie.h"
#include "ui_Page_Zadania.h"
#include "ui_Page_Zalacznik4A.h"
#include "ui_Page_Zalacznik5.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include <array>
#include <utility>

namespace {

QString configValue(const QString &key)
{
    return ConfigItem(key).Value;
}

int configInteger(const QString &key)
{
    return ConfigItem(key).AsInteger();
}

// The three type buttons in order, so that button n matches configuration entry ProjectMode n.
std::array<QRadioButton *, 3> typeButtons(const Pages &pages)
{
    return {pages.pageZadania->RodzajProjektu1, pages.pageZadania->RodzajProjektu2,
            pages.pageZadania->RodzajProjektu3};
}

// The message SetProjectMode throws when a type is chosen while the document holds tasks.
const QString kRefusal = QStringLiteral("Zmiana rodzaju projektu nie jest możliwa jesli rozpoczęto już edycję zadań!");

} // namespace

ProjectType::ProjectType(TMain &main, Pages &pages) : QObject(&main), m_main(main), m_pages(pages)
{
    // A button per project type of the configuration (at most three); with
    // only one type it is chosen for good.
    const auto buttons = typeButtons(pages);
    // Configured types beyond three get no button, and buttons beyond the configured count are
    // hidden and disabled with a placeholder caption.
    const int modes = configInteger(QStringLiteral("NumberOfProjectModes"));
    for (int n = 1; n <= 3; ++n) {
        QRadioButton *button = buttons[n - 1];
        const bool used = n <= modes;
        button->setText(used ? configValue(QStringLiteral("ProjectMode%1_name").arg(n)) : QStringLiteral("#"));
        button->setVisible(used);
        button->setEnabled(used);
    }
    CheckRadioByCaption(pages.pageZadania->RodzajProjektu, QString());
    // Toggled rather than clicked: checking the stored button while a file
    // loads applies its type as well.
    for (QRadioButton *button : buttons)
        connect(button, &QRadioButton::toggled, this, [this, button] {
            RunGuarded(*m_main.desktop().messages, [this, button] { RodzajProjektuClick(button); });
        });
    // This runs after the connections are made, so checking the only button runs its handler and
    // applies its type at once.
    if (modes == 1) {
        buttons[0]->setChecked(true);
        buttons[0]->setEnabled(false);
    }
}

void ProjectType::RodzajProjektuClick(QRadioButton *button)
{
    // The button losing the check emits toggled as well, and only the newly checked button acts.
    if (!button->isChecked())
        return;
    // The type decides the periods and months that a verification reads.
    if (button->text() != ProjectModeName && m_main.refusedWhileBusy()) {
        checkButtonOfCurrentType();
        return;
    }
    // An exception from SetProjectMode is rethrown after the buttons are restored, so it reaches
    // the guarded connection that called this handler.
    try {
        SetProjectMode(button->text());
    } catch (...) {
        // Left checked, the refused button would be what the file records.
        checkButtonOfCurrentType();
        throw;
    }
}

void ProjectType::checkButtonOfCurrentType()
{
    const auto buttons = typeButtons(m_pages);
    // All three buttons are blocked, because checking one unchecks the others, and each would
    // otherwise emit toggled and re-enter RodzajProjektuClick.
    const QSignalBlocker block1(buttons[0]);
    const QSignalBlocker block2(buttons[1]);
    const QSignalBlocker block3(buttons[2]);
    CheckRadioByCaption(m_pages.pageZadania->RodzajProjektu, ProjectModeName);
}

void ProjectType::SetProjectMode(const QString &name)
{
    // Choosing the type already in force does nothing, while an empty name always goes on and
    // clears the type, even when none is chosen.
    if (!name.isEmpty() && name == ProjectModeName)
        return;
    // A loading file checks its stored button before the window holds the
    // document, so loading is never refused.
    const TDocument *document = m_main.document();
    // Clearing the type with an empty name is allowed even while tasks exist.
    if (document && document->JobCount() > 0 && !name.isEmpty())
        throw Exception(kRefusal);
    // The status is set to 0 before the name is looked up, so an unknown name also sets it while
    // leaving the type as it was.
    m_main.setVerificationStatus(0);
    if (name.isEmpty()) {
        ProjectModeName.clear();
        ApplyProjectMode();
        return;
    }
    const int modes = configInteger(QStringLiteral("NumberOfProjectModes"));
    // A name is taken only if some configured entry carries it; otherwise ProjectModeName keeps
    // its value and nothing is applied.
    for (int i = 1; i <= modes; ++i) {
        if (configValue(QStringLiteral("ProjectMode%1_name").arg(i)) == name) {
            ProjectModeName = name;
            ApplyProjectMode();
            return;
        }
    }
}

void ProjectType::ApplyProjectMode()
{
    // Without a type the suffix stays empty, so every key below is read unsuffixed. If several
    // entries share the name, the last one's suffix is used, since the loop does not stop at the
    // first.
    IdSuffix.clear();
    if (!ProjectModeName.isEmpty()) {
        const int modes = configInteger(QStringLiteral("NumberOfProjectModes"));
        for (int i = 1; i <= modes; ++i)
            if (configValue(QStringLiteral("ProjectMode%1_name").arg(i)) == ProjectModeName)
                IdSuffix = configValue(QStringLiteral("ProjectMode%1_IdSuffix").arg(i));
    }
    applyTaskTargets();
    // The selector sets SkipPeriodesCount and returns the period count, which decides how many
    // tabs are shown.
    applyPeriodTabs(applyPeriodSelector());
    m_pages.pageAZ4->AZ4_DescriptionLabel->setText(ToLf(configValue(QStringLiteral("AZ4_Description") + IdSuffix)));
    applyScheduleColumns();
    applyBudgetTexts();
}

void ProjectType::applyTaskTargets()
{
    // Target 0 is a pattern for writers of the configuration, never offered.
    QComboBox *targets = m_pages.pageB->B1_CelZadania;
    // Only targets 1 to NumberOfJobTargets whose comma-separated mode list names this type,
    // compared without regard to case, are offered.
    targets->clear();
    const int count = configInteger(QStringLiteral("NumberOfJobTargets"));
    for (int i = 1; i <= count; ++i) {
        const QStringList modes = SplitCommaText(configValue(QStringLiteral("JobTarget%1_ProjectModes").arg(i)));
        if (modes.contains(ProjectModeName, Qt::CaseInsensitive))
            targets->addItem(configValue(QStringLiteral("JobTarget%1").arg(i)));
    }
}

int ProjectType::applyPeriodSelector()
{
    // Item k of the selector stands for SkipPeriodesCount + k + 1 periods.
    m_pages.pageB->B1_IleLat_Label->setText(ToLf(configValue(QStringLiteral("PeriodesSelectorDescription") + IdSuffix)));
    QComboBox *selector = m_pages.pageB->B1_IleLat;
    selector->clear();
    // Both values are read with the type's suffix, so each type may have its own counts.
    const int periods = configInteger(QStringLiteral("NumberOfPeriodes") + IdSuffix);
    SkipPeriodesCount = configInteger(QStringLiteral("SkipPeriodesCount") + IdSuffix);
    // For example, NumberOfPeriodes 5 and SkipPeriodesCount 2 give three items, for 3, 4 and 5
    // periods, and item 0 then stands for 2 + 0 + 1 = 3.
    for (int p = SkipPeriodesCount + 1; p <= periods; ++p)
        selector->addItem(configValue(QStringLiteral("PeriodesSelectorPeriod%1%2").arg(p).arg(IdSuffix)));
    return periods;
}

void ProjectType::applyPeriodTabs(int periods)
{
    const Ui::Page_JednoZadanie &page = *m_pages.pageB;
    const std::pair<QTabWidget *, std::array<QWidget *, 5>> sections[] = {
        {page.B3_PageControl, {page.B3_Sheet1, page.B3_Sheet2, page.B3_Sheet3, page.B3_Sheet4, page.B3_Sheet5}},
        {page.B9_PageControl, {page.B9_Sheet1, page.B9_Sheet2, page.B9_Sheet3, page.B9_Sheet4, page.B9_Sheet5}},
    };
    // The task number within the sheets' names, for the message below.
    const QString firstName = page.B3_Sheet1->objectName();
    // The text between the first two characters of the first sheet's name and its "_Sheet1".
    const QString taskPart = firstName.mid(2, firstName.indexOf(QLatin1String("_Sheet1")) - 2);
    for (const auto &[tabs, sheets] : sections) {
        // Every tab is hidden first and then tabs 1 to periods are shown, so a smaller count
        // leaves the later tabs hidden.
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setTabVisible(i, false);
        for (int i = 1; i <= periods; ++i) {
            // Each section has five sheets: a sixth period, or a sheet missing from its tab
            // widget, gives index -1 and the exception below.
            const int index = i <= int(sheets.size()) ? tabs->indexOf(sheets[i - 1]) : -1;
            if (index < 0)
                throw Exception(QStringLiteral("TMain.ApplyProjectMode() >> tab sheet %1%2_Sheet%3 not found!")
                                    .arg(tabs->objectName().left(2), taskPart)
                                    .arg(i));
            tabs->setTabVisible(index, true);
            tabs->setTabText(index, configValue(QStringLiteral("Period%1TabName%2").arg(i).arg(IdSuffix)));
        }
    }
}

void ProjectType::applyScheduleColumns()
{
    // Row 0 holds the year of each month column; the number of each of its
    // cells tells the first column and the width of that year's block
    // (first column × 1001 + columns), so that the whole block can be found
    // from any of its cells.
    const QStringList firstYear = SplitCommaText(configValue(QStringLiteral("AZ4_Rok1_Miesiace") + IdSuffix));
    const QString secondYearKey = QStringLiteral("AZ4_Rok2_Miesiace") + IdSuffix;
    const QStringList secondYear =
        GetConfiguration().Exists(secondYearKey) ? SplitCommaText(configValue(secondYearKey)) : QStringList();
    // A missing second-year key leaves that block empty, so only the first year's months get
    // columns.
    AZ4MonthCount = int(firstYear.size() + secondYear.size());

    StringGrid *grid = m_pages.pageAZ4->AZ4_Grid;
    // Columns 0 and 1 come before the months, so the month columns begin at 2.
    grid->SetColCount(AZ4MonthCount + 2);
    for (int col = 2; col < grid->ColCount(); ++col)
        grid->SetColWidths(col, 30);

    const QString yearKey = QStringLiteral("AZ4_PierwszyRok") + IdSuffix;
    // The second year is always the first year plus one.
    const QString years[] = {configValue(yearKey), QString::number(configInteger(yearKey) + 1)};
    const QStringList *blocks[] = {&firstYear, &secondYear};
    int col = 2;
    for (int block = 0; block < 2; ++block) {
        const int first = col;
        const int count = int(blocks[block]->size());
        for (const QString &month : *blocks[block]) {
            grid->SetCells(col, 0, years[block]);
            // For example, four first-year months and twelve second-year months put 2 × 1001 + 4 =
            // 2006 in columns 2 to 5 and 6 × 1001 + 12 = 6018 in columns 6 to 17. Dividing by 1001
            // gives the first column and the remainder gives the width, as long as a block has
            // fewer than 1001 months.
            grid->SetData(col, 0, qint64(first) * 1001 + count);
            grid->SetCells(col, 1, month);
            ++col;
        }
    }
}

void ProjectType::applyBudgetTexts()
{
    const Ui::Page_Zalacznik5 &page = *m_pages.pageBZ5;
    page.BZ5_DescriptionLabel->setText(ToLf(configValue(QStringLiteral("BZ5_Description") + IdSuffix)));
    const QString period = configValue(QStringLiteral("BZ5_Periode1") + IdSuffix);
    // A heading is no entry of the budget: its recalculation stays out.
    TStringGridEx *budget = page.BZ5_Grid;
    auto onChange = std::exchange(budget->OnChange, nullptr);
    budget->SetCells(5, 0, BudgetAmountsHeading(period));
    budget->OnChange = std::move(onChange);
    // The same period text goes into the summary grid's eligible-amount caption.
    page.BZ5_GridSmall->SetCells(1, 1, BudgetSummaryEligibleCaption(period));
}
