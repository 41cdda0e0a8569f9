#pragma once

#include <QString>

class ExportHost;
class TStringGridEx;

// Writes the budget calculation of the task being edited (the budget grid
// and its summary) into a new workbook laid out as the printed attachment:
// title lines, the three-row column heading, the cost rows with their
// number formats and colours, formulas for every item total, cost-kind and
// category subtotal, column total and category share, the total row, the
// income, the summary and the page set-up. The workbook is written as
// "<task name>.xlsx" in a new folder of its own under the system's
// temporary folder and shown through the host; its full name is returned.
// Before it, what exports killed midway left in the temporary folder (their
// hidden part files, and their folders once empty) is removed.
//
// FileName is the application's file (empty while unsaved), JobText the
// task line of two lines, PeriodText the project type's period ("roku
// 2010"). The grids are only read. Rows are told by their cells (the budget
// row roles); empty items take no sheet row.
//
// Values, formulas and the file must all be written, or the export throws
// and leaves no file; a format the workbook refuses is left out and the
// export goes on. A budget without its total row writes nothing and throws
// "ExportBudzetToExcel() >> unable to find totals row number!".
QString ExportBudzetToExcel(const QString &FileName, const QString &JobText, TStringGridEx *BudgetGrid,
                            TStringGridEx *SummaryGrid, const QString &PeriodText, const QString &TaskName,
                            ExportHost &host);

// The name a workbook file gets from a task's name: what a file name cannot
// hold becomes "_", the ends are trimmed, the length kept within 100
// characters; an empty name gives "Budżet".
QString WorkbookFileBaseName(const QString &taskName);
