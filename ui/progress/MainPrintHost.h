#pragma once

#include "print/PrintHost.h"

class TMain;

// Printing's view of the main window: the real progress window, the window
// marked busy while it is shown, and the event loop between print units,
// which holds the user's input back.
class MainPrintHost : public PrintHost
{
public:
    explicit MainPrintHost(TMain &window) : m_window(window) {}
    std::unique_ptr<PrintProgress> CreateProgress(const QString &text, int maximum) override;
    void ProcessMessages() override;

private:
    TMain &m_window;
};
