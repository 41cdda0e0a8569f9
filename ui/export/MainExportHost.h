#pragma once

#include "export/ExportHost.h"

class TMain;

// The budget export's view of the main window: the real progress window
// (the window busy while it is shown), and the desktop's program that opens
// the written workbook. When nothing opens it, the user is told where the
// file is.
class MainExportHost : public ExportHost
{
public:
    explicit MainExportHost(TMain &window) : m_window(window) {}
    std::unique_ptr<ExportProgress> CreateProgress(const QString &text, int maximum) override;
    void ShowWorkbook(const QString &fileName) override;

private:
    TMain &m_window;
};

// Exports the budget of the selected task, with its summary, period and
// task line, to a workbook the desktop opens; an amount still being typed is
// committed first, and a wrong one stops the export in its editor.
void ExportSelectedTaskBudget(TMain &main);
