#pragma once

#include "document/Severity.h"

#include <QString>
#include <QStringList>

#include <span>

class QWidget;
class StringGrid;

// The checklist of the verification: items in the order of the sections of
// the application, each naming its field, table or options and the checks
// they must pass. Every failed check adds an error entry, every item that
// passed a correct entry.

// One item, written as the list of items reads. Checks of a field are codes
// separated by blanks, run in order, each only when the one before passed:
//   F     filled (a text of blanks counts as filled)
//   A     anything but "(Nie dotyczy)"
//   N     "(Nie dotyczy)" is accepted: the rest is skipped, the field passes
//   Date, Amount, REGON, NIP, RegNo, Phone, Email, Post, Web, KRS
//         the format of a date, an amount, the identifiers, the registry
//         number of the fund, a telephone number, an e-mail address, a post
//         code, a web address and a court register number
// A table names its columns and their codes, "0 1: F A; 2: F N Email"; the
// grid's last row, the one in which the user starts a new entry, is never
// checked. Options name their buttons; one of them must be checked.
//
// An item without a label (Then) goes on with the item above, under its
// label: "F on the name; then, whatever that gave, one of the sub-tasks".
struct ChecklistItem
{
    enum Shape {
        Field,
        Options,
        // The buttons up to the last one shown, the first one at least (the
        // project types in use).
        VisibleOptions,
        // The buttons shown from the first on, when two or more are (the
        // sub-tasks that the task's name offers); otherwise nothing.
        ShownOptions,
        Table,
        // An amount that may not be above the amount of the field that
        // `checks` names; when it is not, the field is checked "F Amount".
        NotAbove,
        // Every sub-task of every task has a month marked in the project
        // schedule (the control: its grid).
        ProjectSchedule,
        // The selected task's budget is filled and keeps the limits of its
        // categories (the control: its grid).
        Budget,
    };
    enum Condition {
        Always,
        // Only when the option `when` is checked; otherwise an item passes
        // with its correct entry, and a Then part adds nothing.
        WhenChecked,
        // Only when the option `when` is not checked; otherwise the item is
        // not listed at all.
        UnlessChecked,
        // Only when the control is shown; otherwise nothing.
        WhenShown,
    };

    const char *label; // Then: the item above goes on
    Shape shape;
    const char *control; // the field, the table, or the panel of the options
    const char *checks;  // codes, columns and codes, the option buttons, or the field not exceeded
    Condition condition = Always;
    const char *when = nullptr;
};

// The label of a part that goes on with the item above.
inline constexpr const char *Then = nullptr;

// The items of part A, its attachments and its statements.
std::span<const ChecklistItem> PartAChecklist();

// Where the checklist reports.
class CheckReport
{
public:
    virtual ~CheckReport() = default;
    // An item starts: the window may repaint and count what it has.
    virtual void BeginCheckItem(const QString &label) = 0;
    virtual void AddEntry(Severity kind, const QString &title, const QString &text, QWidget *control) = 0;
};

// Runs items over the controls below a root (the main window's pages).
class Checklist
{
public:
    Checklist(QWidget *root, CheckReport &report);
    virtual ~Checklist() = default;
    Checklist(const Checklist &) = delete;
    Checklist &operator=(const Checklist &) = delete;

    void Run(std::span<const ChecklistItem> items);
    void RunItem(const ChecklistItem &item);

    // The checks of the three shapes of item: each reads the current texts,
    // adds its error entries and its correct entry, and tells whether the
    // item passed. A field or a cell gets at most one error.
    bool CheckField(QWidget *field, const QString &codes);
    bool CheckOptions(QWidget *panel, const QList<QWidget *> &options);
    bool CheckTable(StringGrid *grid, const QString &columns);
    bool CheckTableHasRows(StringGrid *grid);
    // The comparison item: the amount of part not above that of whole (an
    // empty or unreadable amount counts 0), then part "F Amount".
    bool CheckNotAbove(QWidget *part, QWidget *whole);
    void ReportFieldOk();
    void ReportOptionsOk();
    void ReportTableOk();

    // The titles of the entries and the frames of their texts.
    static const QString CorrectTitle;
    static const QString ErrorTitle;
    static QString FieldError(const QString &label, const QString &reason);
    static QString CellError(const QString &label, int row, const QString &column, const QString &reason);
    static QString TableError(const QString &label, const QString &reason);
    static QString FieldCorrect(const QString &label);
    static QString TableCorrect(const QString &label);
    static QString OptionsCorrect(const QString &label);
    static QString OptionsError(const QString &label);
    static const QString TableHasNoRows;
    static const QString AboveResources;

    // The codes of a field, each with its test and the reason told when the
    // test fails; throws for an unknown code.
    struct Code
    {
        const char *name;
        bool (*passes)(const QString &text);
        QString (*reason)();
        bool acceptsNotApplicable; // "N": a pass ends the chain
    };
    static std::span<const Code> Codes();
    static const Code &CodeNamed(const QString &name);

protected:
    // The control an item names.
    virtual QWidget *Control(const QString &name) const;
    // The checks of an item of a shape, once its label is current and its
    // condition holds.
    virtual void RunChecks(const ChecklistItem &item);
    // The item's label, which every message of it names.
    const QString &Label() const { return m_label; }
    void AddError(QWidget *control, const QString &text);

private:
    bool ConditionHolds(const ChecklistItem &item);
    bool IsChecked(const char *option) const;
    // Runs the chain on a text; the reason of the first failure, or none.
    static bool RunChain(const QString &text, const QString &codes, QString &reason);

    QWidget *m_root;
    CheckReport &m_report;
    QString m_label; // of the current item; every message names it
};

// Whether text reads "(Nie dotyczy)", letters in any case.
bool IsNotApplicableText(const QString &text);
// The text a check reads from an edit, a memo or a combo box.
QString CheckedText(QWidget *control);
