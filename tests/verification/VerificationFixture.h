#pragma once

// The real window with a new application, and what the verification tests
// do with it: fill fields as a user would leave them, run the verification,
// read the result list.
#include "document/Severity.h"
#include "tests/support/FakeDesktop.h"
#include "ui/window/MainForm.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

class QWidget;
class TStringGridEx;
class TWeryfikacjaElement;

// One entry of the result list as the tests compare it.
struct Entry
{
    Severity kind;
    QString text;
    bool operator==(const Entry &other) const = default;
};
void PrintTo(const Entry &entry, std::ostream *os);

// An item as a list of items writes it: label, control (with its kind),
// checks.
struct Row
{
    QString label;
    QString control;
    QString checks;
    bool operator==(const Row &other) const = default;
};
void PrintTo(const Row &row, std::ostream *os);

// The check codes of an item as a list writes them: "F A" reads "F, A".
QString codes(const QString &written);

// A value for a control: the text of an edit, memo or combo box, "checked"
// for an option or check box.
struct FieldValue
{
    const char *control;
    const char *value;
};

// A table's rows below its header, cell texts column by column.
struct TableRows
{
    const char *table;
    QList<QStringList> rows;
};

class VerificationTest : public ::testing::Test
{
protected:
    FakeDesktop fake;
    std::unique_ptr<TMain> main = std::make_unique<TMain>(fake.desktop);

    void SetUp() override;

    QWidget *control(const char *name) const;
    TStringGridEx *table(const char *name) const;

    // Values as the user leaves them; the window then derives what follows
    // from them, as it does when it is idle.
    void fill(std::initializer_list<FieldValue> values);
    void fill(const QList<FieldValue> &values);
    void fillTable(const TableRows &rows);
    void uncheckAll(const char *panel);

    // A whole application that passes every item of part A.
    void fillCorrectApplication();

    // The project type of the button RodzajProjektu1 or RodzajProjektu2 as
    // the user chooses it, and a task added with the task list's button
    // (the new task is selected); the index of the new task.
    void chooseProjectType(int button);
    int addTask();

    // The controls of the selected task, by the names the layout gives them
    // (the window's names carry the task's number).
    QWidget *taskControl(const char *name) const;
    void fillTask(std::initializer_list<FieldValue> values);
    void fillTask(const QList<FieldValue> &values);
    // The selected task's duration, by the place of the choice in its list.
    void chooseDuration(int index);
    // The first item of a budget category ("2.", "6.") named and funded:
    // by TALMO and from the applicant's own money, in grosze.
    void fundBudgetItem(const char *category, const char *name, qint64 talmo, qint64 own = 0);
    // A sub-task of the project schedule for a task, its months marked.
    void addSubTask(int task, const QString &name, std::initializer_list<int> months);

    // The selected task filled so that it passes every item: a task of the
    // first type of the list (no sub-tasks to choose), lasting as the first
    // choice of its duration says, the periods it covers filled, both parts
    // of the statement signed, a budget of 5 000,00 zł from TALMO with
    // 500,00 zł of the applicant's own money, and one sub-task with a month
    // in the project schedule. The schedule's signatures are filled too.
    void fillCorrectTask();

    QList<TWeryfikacjaElement *> listed() const;
    QList<Entry> entries() const;
    QString statusText() const;
    QString count(const char *counter) const;
};

// Golden entries, written as the list shows them.
Entry correctField(const QString &label);
Entry correctTable(const QString &label);
Entry correctOptions(const QString &label);
Entry wrongField(const QString &label, const QString &reason);
Entry wrongCell(const QString &label, int row, const QString &column, const QString &reason);
Entry noOption(const QString &label);

// The reasons as the user reads them.
namespace Reason {
extern const QString NotFilled;
extern const QString NotApplicable;
extern const QString Date;
extern const QString Amount;
extern const QString Phone;
extern const QString Email;
extern const QString PostCode;
extern const QString WebAddress;
extern const QString NIP;
extern const QString REGON;
extern const QString KRS;
extern const QString TalmoNo;
extern const QString NoRows;
} // namespace Reason

// The correct list of part A, item by item, for an application that passes
// every item (with A9_CzyKorzystal_Nie checked: no support table).
QList<Entry> AllCorrect();

// The correct list of a task filled by fillCorrectTask, item by item, for a
// task of that many periods; the project schedule's items follow the first
// task's statement.
QList<Entry> AllCorrectTask(int periods, bool firstTask);
// The labels of the nine items of a period after the first.
QStringList PeriodLabels();
