#pragma once

// A large application for the benchmarks: 20 tasks, every field filled,
// every grid with rows, every task with marked schedule sub-tasks. Built with
// the program's own document and saved as the program saves it, so its
// checksum and version are right and it opens without a complaint.

#include "document/DocumentView.h"
#include "document/UserMessages.h"

#include <QByteArray>
#include <QString>

// A main window that shows nothing: every call is accepted and ignored.
class NullDocumentView : public DocumentView
{
public:
    void ResetView() override {}
    void SetNavigatorTree(const QList<NavigatorNode> &) override {}
    int SetNavigatorChildren(const QStringList &path, const QList<NavigatorNode> &) override
    {
        return static_cast<int>(path.size());
    }
    int SelectNavigatorNode(const QStringList &path) override { return static_cast<int>(path.size()); }
    void RebuildBudgetGrids() override {}
    void ProjectScheduleChanged() override {}
    void CopyControlsToXml(xml::Document &, const xml::Document &) override {}
    void CopyXmlToControls(const xml::Document &) override {}
    void RenameJobControls(int, int) override {}
    void ShowJobPage() override {}
};

// Message boxes that nobody sees: every question is answered Yes.
class SilentMessages : public UserMessages
{
public:
    MessageButton ask(MessageKind, const QString &, MessageButtons buttons, MessageButton) override
    {
        return (buttons & MessageButton::Yes) ? MessageButton::Yes : MessageButton::Ok;
    }
};

namespace xml {
class Document;
}

// The shape of a generated application.
struct ApplicationShape
{
    int tasks = 20;
    int typedGridRows = 12; // rows below the header of the applicant's typed grids
    int plainGridRows = 10; // rows of the bank accounts and of every task schedule
    int subJobs = 8;        // sub-tasks of each task, each with months marked
    // A budget and its summary as the budget page stores them, given to
    // every task: a document whose root holds two elements, the budget's and
    // the summary's, each with its table (FilledBudgetTables). Without it
    // the budget grids get plain tables like the applicant's grids.
    const xml::Document *budget = nullptr;
};

// Writes an application of that shape as fileName, every field filled (with
// the program's own save): a multi-year project, every task spanning as
// many periods as the project type offers.
void WriteApplication(const QString &fileName, const ApplicationShape &shape);

// Writes the large application as fileName (with the program's own save).
void WriteLargeApplication(const QString &fileName, int tasks = 20);

// The bytes of the large application file, generated once per process.
const QByteArray &LargeApplicationBytes();
