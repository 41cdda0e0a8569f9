#include "ui/fields/EntryTables.h"

#include "document/Formats.h"
#include "document/Guard.h"
#include "document/Money.h"
#include "document/TableBounds.h"
#include "document/functions.h"
#include "grid/CellEditor.h"
#include "grid/GridCell.h"
#include "grid/GridHelpers.h"
#include "grid/StringGridEx.h"
#include "ui/window/Pages.h"

#include "ui_Page_DaneWnioskodawcy.h"
#include "ui_Page_Zalacznik3.h"

#include <QLineEdit>
#include <QTimer>

namespace {

// One prototype cell per column: its kind and whether its text wraps.
void setColumnKinds(TStringGridEx *grid, std::initializer_list<std::pair<TCellKind, bool>> columns)
{
    auto *prototype = new TCell(grid, -1, -1);
    int col = 0;
    for (const auto &[kind, multiline] : columns) {
        prototype->SetKind(kind);
        prototype->SetMultiline(multiline);
        grid->SetColumnCell(col++, prototype);
    }
    delete prototype;
}

// A table ends with exactly one empty row, in which the user starts a new
// entry, and holds no other empty row. The row of an open cell editor stays:
// its entry is still being typed. A table at its largest size (a file with a
// larger one is refused) gets no further row: whether it would have needed
// one is returned, for the user to be told.
bool tidyRows(TStringGridEx *grid)
{
    const TCellEditor *editor = grid->CellEditor();
    auto editedRow = [editor] { return editor && editor->IsOpen() && editor->Cell() ? editor->Cell()->Row() : -1; };
    for (int row = grid->FixedRows(); row < grid->RowCount() - 1;) {
        if (row != editedRow() && IsGridRowEmpty(grid, row))
            grid->DeleteRow(row);
        else
            ++row;
    }
    if (IsGridRowEmpty(grid, grid->RowCount() - 1))
        return false;
    const std::optional<TableSize> largest = LargestTable(grid->objectName());
    if (largest && grid->RowCount() >= largest->rows)
        return true;
    grid->SetRowCount(grid->RowCount() + 1);
    return false;
}

void tidyTable(TStringGridEx *grid)
{
    grid->BeginUpdate();
    const bool full = tidyRows(grid);
    grid->EndUpdate();
    grid->TellWhenFull(full);
}

} // namespace

EntryTables::EntryTables(QObject *owner, Pages &pages, UserMessages &messages) : QObject(owner), m_pages(pages)
{
    // Columns from the header controls, one prototype cell per column.
    const std::pair<TCellKind, bool> text{TCellKind::Text, false};
    SetupGridFromHeader(pages.pageA->A2_Reprezentanci, pages.pageA->A2_Reprezentanci_Cfg);
    setColumnKinds(pages.pageA->A2_Reprezentanci, {text, text});
    SetupGridFromHeader(pages.pageA->A3_OsobyUpowaznione, pages.pageA->A3_OsobyUpowaznione_Cfg);
    setColumnKinds(pages.pageA->A3_OsobyUpowaznione, {text, {TCellKind::Phone, false}, {TCellKind::Email, false}});
    TStringGridEx *support = pages.pageA->A9_InfoOKorzystaniu;
    SetupGridFromHeader(support, pages.pageA->A9_InfoOKorzystaniu_Cfg);
    setSupportColumns();
    support->SetOptions(support->Options() | GridOption::RowSizing);
    SetupGridFromHeader(pages.pageAZ3->AZ3_Rachunki, pages.pageAZ3->AZ3_Rachunki_Cfg);
    setColumnKinds(pages.pageAZ3->AZ3_Rachunki, {text, {TCellKind::IBAN, false}, text});

    const std::pair<TStringGridEx *, void (EntryTables::*)()> rowHandlers[] = {
        {pages.pageA->A2_Reprezentanci, &EntryTables::A2_ReprezentanciRowsChanged},
        {pages.pageA->A3_OsobyUpowaznione, &EntryTables::A3_OsobyUpowaznioneRowsChanged},
        {pages.pageA->A9_InfoOKorzystaniu, &EntryTables::A9_InfoOKorzystaniuRowsChanged},
        {pages.pageAZ3->AZ3_Rachunki, &EntryTables::AZ3_RachunkiRowsChanged},
    };
    for (const auto &[grid, handler] : rowHandlers) {
        // After the change that raised it has finished: a row may go.
        grid->OnChange = [this, handler = handler, &messages](TStringGridEx *) {
            QTimer::singleShot(0, this,
                               [this, handler, &messages] { RunGuarded(messages, [this, handler] { (this->*handler)(); }); });
        };
    }
    support->OnExit = [this, &messages](StringGrid *) {
        RunGuarded(messages, [this] { A9_InfoOKorzystaniuExit(); });
    };
}

void EntryTables::setSupportColumns()
{
    TStringGridEx *support = m_pages.pageA->A9_InfoOKorzystaniu;
    setColumnKinds(support, {{TCellKind::Text, true}, {TCellKind::Text, true}, {TCellKind::Date, false},
                             {TCellKind::Cash, false}, {TCellKind::Date, false}, {TCellKind::Cash, false},
                             {TCellKind::Cash, false}});
    support->GetCell(5, 0)->SetMultiline(true);
    support->GetCell(6, 0)->SetMultiline(true);
    support->SetRowHeights(0, std::max(50, support->RowHeights(0)));
}

void EntryTables::SupportTableLoaded()
{
    TStringGridEx *support = m_pages.pageA->A9_InfoOKorzystaniu;
    support->BeginUpdate();
    SetupGridFromHeaderShort(support, m_pages.pageA->A9_InfoOKorzystaniu_Cfg);
    setSupportColumns();
    support->EndUpdate();
    support->setFixedHeight(450);
    A9_InfoOKorzystaniuExit();
}

void EntryTables::A2_ReprezentanciRowsChanged()
{
    tidyTable(m_pages.pageA->A2_Reprezentanci);
}

void EntryTables::A3_OsobyUpowaznioneRowsChanged()
{
    tidyTable(m_pages.pageA->A3_OsobyUpowaznione);
}

void EntryTables::AZ3_RachunkiRowsChanged()
{
    tidyTable(m_pages.pageAZ3->AZ3_Rachunki);
}

void EntryTables::A9_InfoOKorzystaniuRowsChanged()
{
    TStringGridEx *grid = m_pages.pageA->A9_InfoOKorzystaniu;
    grid->BeginUpdate();
    const bool full = tidyRows(grid);
    // The amounts granted and settled add up below the table; each row is as
    // tall as its longest text needs (never lower).
    qint64 granted = 0;
    qint64 settled = 0;
    const int first = grid->FixedCols();
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
        AddCash(granted, CashHundredthsOrZero(grid->Cells(first + 3, row)));
        AddCash(settled, CashHundredthsOrZero(grid->Cells(first + 6, row)));
        int height = grid->RowHeights(row);
        for (int col = first; col < grid->ColCount(); ++col) {
            TCell *cell = grid->GetCell(col, row);
            if (!cell->Fixed() && cell->RowSpan() == 1)
                height = qMax(height, cell->MeasureText().height());
        }
        if (height != grid->RowHeights(row))
            grid->SetRowHeights(row, height);
    }
    for (const auto &[field, sum] : {std::pair{m_pages.pageA->A9_TotalPrzyznana, granted},
                                     std::pair{m_pages.pageA->A9_TotalRozliczona, settled}}) {
        const QString text = FormatCashHundredths(sum);
        if (field->text() != text)
            field->setText(text);
    }
    grid->EndUpdate();
    grid->TellWhenFull(full);
}

void EntryTables::A9_InfoOKorzystaniuExit()
{
    // Every row fits its texts again, also lower than before.
    TStringGridEx *grid = m_pages.pageA->A9_InfoOKorzystaniu;
    grid->BeginUpdate();
    for (int row = 0; row < grid->RowCount(); ++row) {
        int height = grid->DefaultRowHeight();
        for (int col = 0; col < grid->ColCount(); ++col) {
            TCell *cell = grid->GetCell(col, row);
            if (cell->Kind() != TCellKind::Empty && cell->Row() == row && cell->RowSpan() == 1)
                height = qMax(height, cell->MeasureText().height());
        }
        const int limit = row == 0 ? grid->height() : grid->height() - grid->RowHeights(0) - 10;
        height = qMax(grid->DefaultRowHeight(), qMin(height, limit));
        if (height != grid->RowHeights(row))
            grid->SetRowHeights(row, height);
    }
    grid->EndUpdate();
}
