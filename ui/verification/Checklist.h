#pragma once

#include "document/Severity.h"

#include <QString>
#include <QStringList>

#include <span>

class QWidget;
class TStringGridEx;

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
struct ChecklistItem
{
    enum Shape {
        Field,
        Options,
        // The buttons that are shown (the project types in use).
        VisibleOptions,
        Table,
        // A table checked under the item above it, when the option `when` is
        // checked.
        TableWhenChecked,
    };

    const char *label;
    Shape shape;
    const char *control; // the field, the table, or the panel of the options
    const char *checks;  // codes, columns and codes, or the option buttons
    const char *when = nullptr;
};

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

    void Run(std::span<const ChecklistItem> items);
    void RunItem(const ChecklistItem &item);

    // The checks of the three shapes of item: each reads the current texts,
    // adds its error entries and its correct entry, and tells whether the
    // item passed. A field or a cell gets at most one error.
    bool CheckField(QWidget *field, const QString &codes);
    bool CheckOptions(QWidget *panel, const QList<QWidget *> &options);
    bool CheckTable(TStringGridEx *grid, const QString &columns);
    bool CheckTableHasRows(TStringGridEx *grid);
    void ReportFieldOk();
    void ReportTableOk();

    // The titles of the entries and the frames of their texts.
    static const QString CorrectTitle;
    static const QString ErrorTitle;
    static QString FieldError(const QString &label, const QString &reason);
    static QString CellError(const QString &label, int row, const QString &column, const QString &reason);
    static QString FieldCorrect(const QString &label);
    static QString TableCorrect(const QString &label);
    static QString OptionsCorrect(const QString &label);
    static QString OptionsError(const QString &label);
    static const QString TableHasNoRows;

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

private:
    QWidget *Control(const QString &name) const;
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
