#pragma once

#include <QString>

#include <memory>

class QWidget;

// A progress window as printing sees it: created shown with a text and a
// maximum, stepped once per unit of work, freed by its owner. It cannot
// cancel.
class PrintProgress
{
public:
    virtual ~PrintProgress() = default;
    virtual void StepIt() = 0;
};

// What printing needs of the main window. The main window installs its own
// (the real progress window); until then, and in tests, progress is not
// shown and pending events are simply processed.
class PrintHost
{
public:
    virtual ~PrintHost() = default;
    virtual std::unique_ptr<PrintProgress> CreateProgress(const QString &text, int maximum) = 0;
    // Lets the application handle pending events during a long printout.
    virtual void ProcessMessages() = 0;
    // The window that owns the print dialog; nullptr for none.
    virtual QWidget *DialogParent() = 0;
};

PrintHost &printHost();
void setPrintHost(PrintHost *host);
