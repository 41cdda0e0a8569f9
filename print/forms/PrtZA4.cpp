/*
 * Prints attachment 4, the project schedule, as a table built while printing. BuildHeader reads
 * the month names from the configuration, adds cells for the years, the months and the whole
 * project, and builds every schedule line at once through BuildLines. The row unit ZA4_2a then
 * shows one stored line per call and sets again while lines remain. m_lines stays empty until it
 * is built, so the table is made once, whichever of the two units asks first.
 */
#include "print/forms/PrtZA4.h"

#include "print/CommaText.h"
#include "print/PrintLabel.h"
#include "print/PrintMgr.h"
#include "document/Configuration.h"
#include "document/XmlFields.h"

#include "ui_PrtZA4.h"

#include <QHBoxLayout>

namespace {

// A month's column, its line included.
constexpr int kMonthWidth = 28;
// A project shorter than this is named by its duration in the header.
constexpr int kLongProjectMonths = 16;

const QString kMark = QStringLiteral("X");
const QString kNoData = QStringLiteral("(Brak danych!)");

// A cell of the schedule's table, framed on the right and below like the
// cells of the layout.
TPrintLabel *AddCell(QWidget *row, const QString &text, int months, const QString &borders, bool shaded)
{
    // Each cell is fixed at months times kMonthWidth, so a year over 12 months is 336 wide and
    // lines up with its 12 month cells.
    auto *cell = new TPrintLabel(row);
    cell->setText(text);
    cell->setAlignment(Qt::AlignCenter);
    cell->setMargin(2);
    cell->setFixedWidth(months * kMonthWidth);
    cell->SetBorders(borders);
    cell->SetShaded(shaded);
    row->layout()->addWidget(cell);
    return cell;
}

QStringList MonthNames(const QString &key)
{
    // The configured value is a comma-separated list of month names, one item per column.
    return SplitCommaText(ConfigItem(key).Value);
}

} // namespace

TPZA4::TPZA4(TPrintManager *manager) : TPrintFormBase(manager), m_ui(std::make_unique<Ui::PrtZA4>())
{
    m_ui->setupUi(this);
}

TPZA4::~TPZA4() = default;

void TPZA4::FillPrintUnit(QWidget *unit, bool &again)
{
    Ui::PrtZA4 &ui = *m_ui;
    if (unit == ui.ZA4_1) {
        SetPageTitle(QStringLiteral("Załącznik nr 4 do Wniosku"));
        StartNewPage(unit);
        ui.AZ4_DescriptionLabel->setText(ConfigItem(QStringLiteral("AZ4_Description") + Manager()->IdSuffix()).Value);
    } else if (unit == ui.ZA4_2) {
        // Later calls of the header unit add no cells a second time.
        if (!m_lines)
            BuildHeader();
    } else if (unit == ui.ZA4_2a) {
        FillLine(again);
    } else if (unit == ui.ZA4_3) {
        GetTextsFor({ui.AZ4_Podpis, ui.AZ4_Sporzadzil, ui.AZ4_Telefon});
    }
}

// The years over their months, the months, the months of the whole
// project; and the lines of the tasks, made once.
void TPZA4::BuildHeader()
{
    Ui::PrtZA4 &ui = *m_ui;
    const QString suffix = Manager()->IdSuffix();
    const QStringList firstYear = MonthNames(QStringLiteral("AZ4_Rok1_Miesiace") + suffix);
    // The second year is optional; without its key, the schedule covers only the first year's
    // months.
    const bool secondYearExists = GetConfiguration().Exists(QStringLiteral("AZ4_Rok2_Miesiace") + suffix);
    const QStringList secondYear = secondYearExists ? MonthNames(QStringLiteral("AZ4_Rok2_Miesiace") + suffix) : QStringList();
    const QStringList months = firstYear + secondYear;
    m_months = int(months.size());
    // Fewer than 16 months (kLongProjectMonths) replaces the project row's caption with the
    // project's duration.
    if (m_months < kLongProjectMonths)
        ui.HeaderGridProjectCaption->setText(QStringLiteral("Czas trwania całego projektu:"));

    // The years, each over its months, in bold.
    const auto addYear = [&](const QString &year, qsizetype yearMonths) {
        TPrintLabel *cell = AddCell(ui.HeaderGridRok, year, int(yearMonths), QStringLiteral("TR"), true);
        QFont bold = cell->font();
        bold.setBold(true);
        cell->setFont(bold);
    };
    const TConfigurationItem &firstYearNumber = ConfigItem(QStringLiteral("AZ4_PierwszyRok") + suffix);
    if (!firstYear.isEmpty())
        addYear(firstYearNumber.Value, firstYear.size());
    // The second year's label is the first year's number plus one.
    if (!secondYear.isEmpty())
        addYear(QString::number(firstYearNumber.AsInteger() + 1), secondYear.size());
    for (const QString &month : months)
        AddCell(ui.HeaderGrid, month, 1, QStringLiteral("TRB"), true);

    // projectMarks starts with one empty string per month. BuildLines fills it in place before the
    // project row's cells are made from it.
    QStringList projectMarks(m_months, QString());
    m_lines = BuildLines(projectMarks);
    for (const QString &mark : projectMarks)
        AddCell(ui.HeaderGridProject, mark, 1, QStringLiteral("RB"), false);
    // The data row gets one cell per month; FillLine rewrites these same cells for every line.
    for (int m = 0; m < m_months; ++m)
        m_lineMarks << AddCell(ui.DataGrid, QString(), 1, QStringLiteral("RB"), false);
}

QList<TPZA4::Line> TPZA4::BuildLines(QStringList &projectMarks) const
{
    QList<Line> lines;
    // Tasks are counted from 1 until an id B1_k_NazwaZadania is missing, so the first gap ends the
    // list.
    for (int k = 1; NodeExists(QStringLiteral("B1_%1_NazwaZadania").arg(k)); ++k) {
        Line task{FormatText(QStringLiteral("%d.   %s, zatytułowane: \"%s\""),
                             {QString::number(k), GetNodeText(QStringLiteral("B1_%1_NazwaZadania").arg(k)),
                              GetNodeText(QStringLiteral("B1_%1_TytulZadania").arg(k))}),
                  QStringList(m_months, QString())};
        QList<Line> subTasks;
        const xml::Node list = FindNode(QStringLiteral("B_%1_AZ4_SubJobs").arg(k));
        int j = 0;
        // Each child element is one sub-task, and j numbers them: the second sub-task of task k
        // prints as "k.2".
        for (xml::Node child = list.firstChildElement(); child; child = child.nextSiblingElement(), ++j) {
            Line subTask{FormatText(QStringLiteral("%d.%d   %s"),
                                    {QString::number(k), QString::number(j + 1), GetNodeValue(child)}),
                         QStringList(m_months, QString())};
            for (int m = 1; m <= m_months; ++m) {
                // An attribute such as m3 marks index 2 for the sub-task, its task and the project
                // alike. Attributes beyond m_months are never read.
                if (child.hasAttribute(QStringLiteral("m%1").arg(m)))
                    subTask.marks[m - 1] = task.marks[m - 1] = projectMarks[m - 1] = kMark;
            }
            subTasks << subTask;
        }
        // Each task's line goes before the lines of its sub-tasks.
        lines << task << subTasks;
    }
    if (lines.isEmpty())
        lines << Line{kNoData, QStringList(m_months, QString())};
    return lines;
}

void TPZA4::FillLine(bool &again)
{
    if (!m_lines)
        BuildHeader();
    // Once the lines are used up, an empty Line blanks the row.
    const Line line = m_lines->isEmpty() ? Line{} : m_lines->takeFirst();
    m_ui->V0->setText(line.text);
    for (int m = 0; m < m_lineMarks.size(); ++m)
        m_lineMarks[m]->setText(line.marks.value(m).isEmpty() ? QString() : kMark);
    // With 3 lines, the first two calls set again to true and the third sets it to false.
    again = !m_lines->isEmpty();
}
