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
    QWidget *DialogParent() override { return nullptr; }
};

QuietHost g_quiet;
PrintHost *g_host = nullptr;

} // namespace

PrintHost &printHost()
{
    return g_host ? *g_host : g_quiet;
}

void setPrintHost(PrintHost *host)
{
    g_host = host;
}
