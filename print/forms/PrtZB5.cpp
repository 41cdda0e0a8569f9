#include "print/forms/PrtZB5.h"

#include "print/PrintMgr.h"
#include "document/Configuration.h"
#include "grid/StringGridEx.h"

#include "ui_PrtZB5.h"

namespace {

// The typed grid frames its cells just outside them.
constexpr int kGridFrame = 2;
// Room left below a part that the next page continues, and below the last.
constexpr int kGapBelowPart = 1;
constexpr int kGapBelowGrid = 3;
// The summary stands apart from the calculation above it.
constexpr int kGapAboveSummary = 10;

// The header rows, repeated above every part, with their lines.
int HeaderHeight(const TStringGridEx &grid)
{
    int height = 0;
    for (int r = 0; r < grid.FixedRows(); ++r)
        height += grid.RowHeights(r) + grid.GridLineWidth();
    return height;
}

// The height of the rows from first on that fit into height, with the
// header rows above them; count is how many they are.
int RowsHeight(const TStringGridEx &grid, int first, int height, int &count)
{
    int used = HeaderHeight(grid);
    count = 0;
    for (int r = first; r < grid.RowCount(); ++r) {
        const int row = grid.RowHeights(r) + grid.GridLineWidth();
        if (used + row > height)
            break;
        used += row;
        ++count;
    }
    return used;
}

// The height of the header rows and count rows from first.
int PartHeight(const TStringGridEx &grid, int first, int count)
{
    int used = HeaderHeight(grid);
    for (int r = first; r < first + count && r < grid.RowCount(); ++r)
        used += grid.RowHeights(r) + grid.GridLineWidth();
    return used;
}

// Shows the rows from first in a grid exactly clientHeight high, within
// its frame in the unit, after gapAbove; the unit ends gapBelow under the
// frame.
void ShowPart(QWidget *unit, TStringGridEx *grid, int first, int clientHeight, int gapAbove, int gapBelow)
{
    grid->setGeometry(kGridFrame, gapAbove + kGridFrame, unit->width() - 2 * kGridFrame, clientHeight);
    grid->SetTopRow(first);
    unit->setFixedHeight(gapAbove + clientHeight + 2 * kGridFrame + gapBelow);
}

} // namespace

TPZB5::TPZB5(TPrintManager *manager) : TPrintFormBase(manager), m_ui(std::make_unique<Ui::PrtZB5>())
{
    m_ui->setupUi(this);
}

TPZB5::~TPZB5() = default;

void TPZB5::FillPrintUnit(QWidget *unit, bool &again)
{
    Ui::PrtZB5 &ui = *m_ui;
    if (unit == ui.ZB5_1) {
        SetPageTitle(QStringLiteral("Załącznik nr 5 do Wniosku"));
        StartNewPage(PageOrientation::Landscape, unit);
        GetTextsFor({ui.BZ5_NazwaZadania});
        ui.DescriptionLabel->setText(ConfigItem(QStringLiteral("BZ5_Description") + Manager()->IdSuffix()).Value);
    } else if (unit == ui.ZB5_2) {
        FillCalculation(unit, again);
    } else if (unit == ui.ZB5_3) {
        FillSummary(unit);
    } else if (unit == ui.ZB5_4) {
        GetTextsFor({ui.BZ5_Podpis, ui.BZ5_Sporzadzil, ui.BZ5_Telefon});
    }
}

bool TPZB5::LoadGrid(QWidget *unit, TStringGridEx *grid, QLabel *noData, const char *field)
{
    const xml::Node stored = FindNode(QStringLiteral("BZ5_%1_%2").arg(JobNumber() + 1).arg(QLatin1String(field)));
    const bool holdsTable = !stored.firstChildElement(QStringLiteral("table")).isNull();
    grid->setHidden(!holdsTable);
    noData->setHidden(holdsTable);
    if (!holdsTable) {
        noData->setGeometry(0, 0, unit->width(), noData->heightForWidth(unit->width()));
        unit->setFixedHeight(noData->height() + kGapBelowGrid);
        return false;
    }
    grid->LoadFromXHtml(stored);
    grid->setGeometry(kGridFrame, kGridFrame, unit->width() - 2 * kGridFrame, grid->height());
    return true;
}

void TPZB5::FillCalculation(QWidget *unit, bool &again)
{
    TStringGridEx *grid = m_ui->BZ5_Grid;
    if (m_nextRow < 0) {
        if (!LoadGrid(unit, grid, m_ui->ZB5_2_Empty, "Grid"))
            return;
        // Room for the headings of the amounts' columns and for the row
        // numbers on paper.
        if (grid->RowCount() > 1)
            grid->SetRowHeights(1, grid->RowHeights(1) + 7);
        grid->SetColWidths(0, grid->ColWidths(0) + 10);
        grid->PrepareForPrint();
        m_nextRow = grid->FixedRows();
    }

    // As many whole rows as the page still has room for; when not one fits,
    // the rows continue on a new landscape page. A row that even an empty
    // page cannot hold makes a part taller than the page, which ends the
    // printout with the manager's height error rather than printing the row
    // cut or starting pages for ever.
    const int frameAndGap = 2 * kGridFrame + kGapBelowGrid;
    int count = 0;
    int clientHeight = RowsHeight(*grid, m_nextRow, Manager()->RemainingHeight() - frameAndGap, count);
    if (count == 0 && Manager()->RemainingHeight() < Manager()->ContentHeight()) {
        StartNewPage(PageOrientation::Landscape, unit);
        clientHeight = RowsHeight(*grid, m_nextRow, Manager()->RemainingHeight() - frameAndGap, count);
    }
    if (count == 0) {
        count = 1;
        clientHeight = PartHeight(*grid, m_nextRow, count);
    }
    again = m_nextRow + count < grid->RowCount();
    ShowPart(unit, grid, m_nextRow, clientHeight, 0, again ? kGapBelowPart : kGapBelowGrid);
    m_nextRow += count;
}

void TPZB5::FillSummary(QWidget *unit)
{
    TStringGridEx *grid = m_ui->BZ5_GridSmall;
    if (!LoadGrid(unit, grid, m_ui->ZB5_3_Empty, "GridSmall"))
        return;
    grid->PrepareForPrint();
    // Whole: the manager moves it to a new landscape page when it does not
    // fit under the calculation, and reports a summary taller than a page.
    const int first = grid->FixedRows();
    ShowPart(unit, grid, first, PartHeight(*grid, first, grid->RowCount() - first), kGapAboveSummary, kGapBelowGrid);
}
