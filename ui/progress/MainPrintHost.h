#pragma once

#include "print/PrintHost.h"

class QWidget;

// Printing's view of the main window: the real progress window and the
// event loop between print units.
class MainPrintHost : public PrintHost
{
public:
    explicit MainPrintHost(QWidget &window) : m_window(window) {}
    std::unique_ptr<PrintProgress> CreateProgress(const QString &text, int maximum) override;
    void ProcessMessages() override;

private:
    QWidget &m_window;
};
