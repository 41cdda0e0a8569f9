/*
 * Provides one shared host for exports run without a window: its progress objects ignore every
 * step, and showing a workbook does nothing.
 */
#include "export/ExportHost.h"

namespace {

class NoProgress : public ExportProgress
{
public:
    void StepIt() override {}
};

class QuietHost : public ExportHost
{
public:
    std::unique_ptr<ExportProgress> CreateProgress(const QString &, int) override
    {
        return std::make_unique<NoProgress>();
    }
    void ShowWorkbook(const QString &) override {}
};

} // namespace

ExportHost &quietExportHost()
{
    static QuietHost quiet;
    return quiet;
}
