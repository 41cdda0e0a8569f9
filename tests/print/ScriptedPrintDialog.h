#pragma once

// Drives the print dialog in tests: shows it without waiting, lets the test
// work its controls, then confirms or cancels it.

#include "print/AdvPrintDialog.h"

#include <QPrintDialog>
#include <gtest/gtest.h>

#include <functional>

class ScriptedRunner : public PrintDialogRunner
{
public:
    std::function<void(QPrintDialog &)> script;
    bool confirm = true;
    bool Run(QPrintDialog &dialog) override
    {
        dialog.show();
        if (script)
            script(dialog);
        if (confirm)
            dialog.accept();
        else
            dialog.reject();
        return dialog.result() == QDialog::Accepted;
    }
};

// The print dialogs of the program run by that runner while this lives.
class RunnerInUse
{
public:
    explicit RunnerInUse(PrintDialogRunner &runner) { TAdvPrintDialog::SetRunner(&runner); }
    ~RunnerInUse() { TAdvPrintDialog::SetRunner(nullptr); }
    RunnerInUse(const RunnerInUse &) = delete;
    RunnerInUse &operator=(const RunnerInUse &) = delete;
};

// A control of Qt's dialog (or of the program's additions) by its name.
template<typename T>
T *control(QPrintDialog &dialog, const char *name)
{
    T *w = dialog.findChild<T *>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << name;
    return w;
}

// Controls of Qt's dialog whose choices Qt only records on its own printer
// object, where the program's printout never sees them.
inline constexpr const char *kIgnoredChoices[] = {"pagesRadioButton", "pagesLineEdit", "pageSetCombo", "reverse",
                                                  "colorMode"};
