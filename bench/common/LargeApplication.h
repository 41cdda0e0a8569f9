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

// Writes the large application as fileName (with the program's own save).
void WriteLargeApplication(const QString &fileName, int tasks = 20);

// The bytes of the large application file, generated once per process.
const QByteArray &LargeApplicationBytes();
