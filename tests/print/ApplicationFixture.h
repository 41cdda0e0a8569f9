#pragma once

// An application with part A filled, built with the program's own document
// (a fake window, silent message boxes) and printed to the PDF printer.

#include "tests/document/Fakes.h"
#include "tests/print/PrintTestSupport.h"

#include "document/document.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <memory>

// Stores rows as the typed grid of the window stores its table: a row of
// headings, then the rows; a row with fewer cells than headings ends in one
// cell spanning the columns it lacks.
void WriteTable(TDocument &document, const QString &id, const QStringList &headings, const QList<QStringList> &rows);

// What a budget stored by WriteBudget shows: its item names, its amounts
// (items, subtotals, totals), the categories' shares of the funding and the
// summary's amounts.
struct BudgetTexts
{
    QStringList items;
    QStringList amounts;
    QStringList shares;
    QStringList summary;
    int rows = 0; // of the calculation, its three header rows included
};

// Stores the budget of a task (0-based) as the window's budget grids store
// it: header rows, categories with a current and an investment cost kind of
// itemsPerKind items each, the total row, category 11 with its income, and
// the summary of eligible, non-eligible and total costs. A remark, when
// given, goes into the first item's calculation and into the summary.
BudgetTexts WriteBudget(TDocument &document, int job, int categories, int itemsPerKind,
                        const QString &itemRemark = QString(), const QString &summaryRemark = QString());

class ApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Every field of part A gets a value of its own (kept in values), the
    // tables get rows, the long texts paragraphs.
    void FillPartA();
    // Every field of the task (0-based) gets a value of its own that names
    // the task (kept in values, by the task's ids): the task spans periods
    // periods of the application's project type, its first and third
    // sub-tasks are ticked, the long texts have paragraphs.
    void FillTask(int job, int periods);
    // The declarations on liabilities and on the bank accounts, with these
    // accounts (bank, number, encumbrances).
    void FillDeclarations(const QList<QStringList> &accounts);
    void SetField(const QString &id, const QString &value);
    QString Field(const QString &id) const;
    // A printer of PDF files writing to this name in the test's folder.
    TAdvPrinter &PdfPrinter(const QString &fileName);
    QString path(const QString &name) const { return folder.filePath(name); }

    FakeView view;
    FakeMessages messages;
    QTemporaryDir folder;
    std::unique_ptr<TDocument> document;
    std::unique_ptr<TAdvPrinter> printer;
    std::map<QString, QString> values;
};
