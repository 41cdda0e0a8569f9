#pragma once

#include "ui/verification/Checklist.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class TMain;
class TWeryfikacjaElement;
class UserEdits;
struct Pages;

// The verification of the whole application before its final printout, on
// the window's last page: the run over the checklist, the result list with
// its counters and its "only errors" filter, the status that the printing
// requires (2, verified without errors) and the offer to save and print at
// once after a run without errors. A change the user makes to a field after
// such a run takes the status back to "not verified", so that what is
// printed is what was verified.
class Verification : public QObject, public CheckReport
{
    Q_OBJECT
public:
    Verification(TMain &main, Pages &pages);
    ~Verification() override;

    // The run; it needs a document. Every action is refused while it runs.
    void VerifyWniosek();
    // The checklist of part A, then the tasks'.
    void VerifyWniosekFields();
    // The verification page, from the Verify action.
    void EditVerifyExecute();
    // The "only errors" button is pressed or released: the correct entries
    // leave the list or come back to their places.
    void WerShowOnlyErrorsClick();
    void UpdateVerificationCounts();
    void StepVerificationProgress();
    // The window's status on the page and in the status bar.
    void ShowVerificationStatus();
    QString GetVerificationStatusText() const;
    static QString StatusText(int status);

    // Whether a printout may go on at the window's status: a final one only
    // after a run without errors (the user is offered the verification
    // otherwise), none while a run goes on.
    bool PrintoutAllowed(bool final);

    // A value of the application was changed by the user.
    void UserEdited();

    // The entries the list shows or is about to show.
    QList<TWeryfikacjaElement *> Entries() const;

    // Where the checklists report: an item starts (the window repaints when
    // due), an entry is added.
    void BeginCheckItem(const QString &label) override;
    void AddEntry(Severity kind, const QString &title, const QString &text, QWidget *control) override;
    // The entries added since the list was last laid out show, in their
    // places. The list is not laid out entry by entry (each time every
    // earlier entry would be placed again), but before the window repaints.
    void ShowNewEntries();

    // Milliseconds of a steady clock, which paces the repainting during a
    // run; tests pass their own.
    using Clock = std::function<qint64()>;
    void SetClock(Clock clock);
    // The window repaints during a run at most this often.
    static constexpr qint64 RepaintInterval = 25;

private:
    int ProgressMaximum() const;
    // The items of every task (selected in turn), checked after part A; the
    // task selected before is selected again.
    void VerifyJobsFields();
    void SaveAndPrint();
    void PrintFinal();
    void ShowListEnd(bool follow);
    // Every entry of the run, those the "only errors" button keeps out too.
    QList<TWeryfikacjaElement *> AllEntries() const;
    void FreeEntries();

    TMain &m_main;
    Pages &m_pages;
    UserEdits *m_userEdits = nullptr;
    bool m_followListEnd = true;
    QList<QPointer<TWeryfikacjaElement>> m_newEntries;
    bool m_onlyErrors = false; // the correct entries are kept out of the list
    // The entries of the list: all, correct, errors.
    struct EntryCounts
    {
        int all = 0;
        int correct = 0;
        int errors = 0;
        void count(Severity kind, int by);
    };
    EntryCounts m_counts;
    Clock m_clock;
    qint64 m_lastRepaint = 0;
};
