/*
 * Connects the main window to printing: MainPrintHost gives a print job a progress window owned by
 * TMain, a way to process pending events, and the parent for its dialogs. TMain owns the host and
 * registers it through setPrintHost; removing it unregisters it only while it is still the
 * registered one.
 */
#include "ui/window/MainPrintHost.h"

#include "ui/window/MainForm.h"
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
    return std::make_unique<ProgressWindow>(&m_main, text, maximum);
}

void MainPrintHost::ProcessMessages()
{
    QApplication::processEvents();
}

QWidget *MainPrintHost::DialogParent()
{
    return &m_main;
}

void TMain::installPrintHost()
{
    m_printHost = std::make_unique<MainPrintHost>(*this);
    setPrintHost(m_printHost.get());
}

void TMain::removePrintHost()
{
    // If another host has been registered since, it stays in place and only this window's own host
    // is freed.
    if (&printHost() == m_printHost.get())
        setPrintHost(nullptr);
    m_printHost.reset();
}
