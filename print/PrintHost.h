#pragma once

#include <QString>

#include <memory>

// A progress window as printing sees it: created shown with a text and a
// maximum, stepped once per unit of work, freed by its owner. It cannot
// cancel.
class PrintProgress
{
public:
    virtual ~PrintProgress() = default;
    virtual void StepIt() = 0;
};

// What printing needs of the main window. The main window passes its own
// (the real progress window) to each print manager; without one, progress is
// not shown and pending events are simply processed.
class PrintHost
{
public:
    virtual ~PrintHost() = default;
    virtual std::unique_ptr<PrintProgress> CreateProgress(const QString &text, int maximum) = 0;
    // Lets the application handle pending events during a long printout.
    virtual void ProcessMessages() = 0;
};

// The host of a printout without a window.
PrintHost &quietPrintHost();
