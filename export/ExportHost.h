#pragma once

#include <QString>

#include <memory>

// A progress window as the export sees it: created shown with a text and a
// maximum, stepped once per unit of work, freed by its owner. It cannot
// cancel.
class ExportProgress
{
public:
    virtual ~ExportProgress() = default;
    virtual void StepIt() = 0;
};

// What the export needs of the main window: its progress window, and the
// desktop's program that shows the user a written workbook. Without a
// window nothing is shown.
class ExportHost
{
public:
    virtual ~ExportHost() = default;
    virtual std::unique_ptr<ExportProgress> CreateProgress(const QString &text, int maximum) = 0;
    // Opens the written workbook for the user. A workbook that nothing opens
    // is the host's to tell about (the file stays where it was written).
    virtual void ShowWorkbook(const QString &fileName) = 0;
};

// The host of an export without a window: no progress, nothing opened.
ExportHost &quietExportHost();
