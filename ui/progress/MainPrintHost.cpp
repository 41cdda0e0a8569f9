#include "ui/progress/MainPrintHost.h"

#include "ui/progress/Progress.h"

#include <QApplication>

namespace {

class ProgressWindow : public PrintProgress
{
public:
    ProgressWindow(QWidget *owner, const QString &text, int maximum)
        : m_form(std::make_unique<TProgressForm>(owner, text, maximum))
    {
        m_form->show();
        m_form->raise();
        m_form->UpdateLabels();
    }
    void StepIt() override { m_form->StepIt(); }

private:
    std::unique_ptr<TProgressForm> m_form;
};

} // namespace

std::unique_ptr<PrintProgress> MainPrintHost::CreateProgress(const QString &text, int maximum)
{
    return std::make_unique<ProgressWindow>(&m_window, text, maximum);
}

void MainPrintHost::ProcessMessages()
{
    QApplication::processEvents();
}
