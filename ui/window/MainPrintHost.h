#pragma once

#include "print/PrintHost.h"

class TMain;

// Printing's view of the main window: the real progress window, the event
// loop between print units, and the window as the dialogs' parent.
class MainPrintHost : public PrintHost
{
public:
    explicit MainPrintHost(TMain &main) : m_main(main) {}
    std::unique_ptr<PrintProgress> CreateProgress(const QString &text, int maximum) override;
    void ProcessMessages() override;
    QWidget *DialogParent() override;

private:
    TMain &m_main;
};
