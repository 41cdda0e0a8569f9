#include "ui/export/MainExportHost.h"

#include "document/Configuration.h"
#include "document/document.h"
#include "export/BudgetExport.h"
#include "grid/StringGridEx.h"
#include "print/PrintHost.h"
#include "ui/tasks/ProjectType.h"
#include "ui/window/MainForm.h"

#include "ui_Page_Zalacznik5.h"

#include <QDir>

namespace {

// The progress window that printing shows, stepped by the export.
class ExportProgressWindow : public ExportProgress
{
public:
    explicit ExportProgressWindow(std::unique_ptr<PrintProgress> window) : m_window(std::move(window)) {}
    void StepIt() override { m_window->StepIt(); }

private:
    std::unique_ptr<PrintProgress> m_window;
};

} // namespace

std::unique_ptr<ExportProgress> MainExportHost::CreateProgress(const QString &text, int maximum)
{
    return std::make_unique<ExportProgressWindow>(m_window.printHost().CreateProgress(text, maximum));
}

void MainExportHost::ShowWorkbook(const QString &fileName)
{
    QString error;
    if (m_window.desktop().shell->open(fileName, error))
        return;
    // The file was written, but what the user asked for did not happen.
    m_window.desktop().messages->show(
        MessageKind::Warning,
        QStringLiteral("Nie udało się otworzyć budżetu w arkuszu kalkulacyjnym.\r\nOpis błędu:\r\n%1\r\n\r\n"
                       "Budżet zapisano w pliku:\r\n%2")
            .arg(error, QDir::toNativeSeparators(fileName)));
}

void ExportSelectedTaskBudget(TMain &main)
{
    TDocument *document = main.document();
    // The budget belongs to the selected task; without one there is none.
    if (!document || document->CurrentJob() < 0)
        return;
    TStringGridEx *grid = main.pages().pageBZ5->BZ5_Grid;
    TStringGridEx *summary = main.pages().pageBZ5->BZ5_GridSmall;
    // An amount still being typed counts; a wrong one stays in its editor
    // with its message.
    if (!grid->CommitEdit() || !summary->CommitEdit())
        return;
    const int job = document->CurrentJob();
    const QString taskLine = QStringLiteral("Zadanie %1: %2\nzatytułowane: %3")
                                 .arg(job + 1)
                                 .arg(document->GetJobName(job), document->GetJobTitle(job));
    MainExportHost host(main);
    ExportBudzetToExcel(document->FileName(), taskLine, grid, summary,
                        ConfigItem(QStringLiteral("BZ5_Periode1") + main.projectType().IdSuffix).Value,
                        document->GetJobName(job), host);
}
