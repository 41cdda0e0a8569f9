/*
 * Supplies the budget export with the main window's services: a progress window borrowed from the
 * window's print host, and a way to show the finished workbook. The workbook is opened through the
 * desktop's shell. If that fails, an information box shows the shell's error text and the file's
 * path in native separators, so the saved file can still be found.
 */
#include "ui/window/MainExportHost.h"

#include "print/PrintHost.h"
#include "ui/window/MainForm.h"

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
    m_window.desktop().messages->show(
        MessageKind::Information,
        QStringLiteral("Nie udało się otworzyć budżetu w arkuszu kalkulacyjnym.\r\nOpis błędu:\r\n%1\r\n\r\n"
                       "Budżet zapisano w pliku:\r\n%2")
            .arg(error, QDir::toNativeSeparators(fileName)));
}
