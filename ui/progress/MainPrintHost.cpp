#include "ui/progress/MainPrintHost.h"

#include "ui/progress/Progress.h"
#include "ui/window/MainForm.h"

#include <QApplication>

namespace {

// The progress window of a printout; the window is busy while it is shown.
class ProgressWindow : public PrintProgress
{
public:
    ProgressWindow(TMain &window, const QString &text, int maximum)
        : m_busy(window), m_form(std::make_unique<TProgressForm>(&window, text, maximum))
    {
        m_form->show();
        m_form->raise();
        m_form->UpdateLabels();
    }
    void StepIt() override { m_form->StepIt(); }

private:
    TMain::BusyScope m_busy;
    std::unique_ptr<TProgressForm> m_form;
};

} // namespace

std::unique_ptr<PrintProgress> MainPrintHost::CreateProgress(const QString &text, int maximum)
{
    return std::make_unique<ProgressWindow>(m_window, text, maximum);
}

void MainPrintHost::ProcessMessages()
{
    // Repaints and timers go on; the user's input waits for the end.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
