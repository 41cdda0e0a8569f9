/*
 * Provides the host for printing without a window: its progress ignores each step, and pending
 * events go straight to Qt's event loop.
 */
#include "print/PrintHost.h"

#include <QCoreApplication>

namespace {

class NoProgress : public PrintProgress
{
public:
    void StepIt() override {}
};

class QuietHost : public PrintHost
{
public:
    std::unique_ptr<PrintProgress> CreateProgress(const QString &, int) override
    {
        return std::make_unique<NoProgress>();
    }
    void ProcessMessages() override { QCoreApplication::processEvents(); }
};

} // namespace

PrintHost &quietPrintHost()
{
    // One host serves the program's whole lifetime.
    static QuietHost quiet;
    return quiet;
}
