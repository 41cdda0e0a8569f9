// The print dialog: Qt's dialog filled from the printer object and written
// back to it, driven offscreen by a runner that sets its controls and
// confirms or cancels it.
#include "print/RecordingPrinter.h"
#include "tests/print/PrintTestSupport.h"
#include "tests/print/ScriptedPrintDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PrintDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureApplication();
        printer = std::make_unique<TAdvPrinter>(CreateSystemPrinters());
        printer->SetPrinterIndex(printer->FileDeviceIndex());
        printer->SetOutputFileName(dir.filePath(QStringLiteral("a.pdf")));
        TAdvPrintDialog::SetRunner(&runner);
        dialog = std::make_unique<TAdvPrintDialog>(printer.get());
        dialog->Options = PrintDialogOption::PageNums | PrintDialogOption::Selection;
        dialog->MinPage = 1;
        dialog->MaxPage = 9;
        dialog->FromPage = 2;
        dialog->ToPage = 3;
        dialog->PrintRange = PrintRangeKind::PageNums;
    }
    void TearDown() override { TAdvPrintDialog::SetRunner(nullptr); }

    QTemporaryDir dir;
    ScriptedRunner runner;
    std::unique_ptr<TAdvPrinter> printer;
    std::unique_ptr<TAdvPrintDialog> dialog;
};

} // namespace

TEST_F(PrintDialogTest, ValuesGoIntoThePrinterAndBack)
{
    const QString file = dir.filePath(QStringLiteral("b.pdf"));
    runner.script = [&](QPrintDialog &d) {
        // What the dialog shows comes from the dialog object and the printer.
        EXPECT_EQ(control<QSpinBox>(d, "from")->value(), 2);
        EXPECT_EQ(control<QSpinBox>(d, "to")->value(), 3);
        EXPECT_TRUE(control<QRadioButton>(d, "printRange")->isChecked());
        EXPECT_EQ(control<QRadioButton>(d, "printSelection")->text(), QStringLiteral("Bieżąca strona"));
        EXPECT_FALSE(control<QRadioButton>(d, "printSelection")->isHidden());
        EXPECT_EQ(control<QLineEdit>(d, "filename")->text(), dir.filePath(QStringLiteral("a.pdf")));
        QComboBox *mode = control<QComboBox>(d, "RenderModeCombo");
        EXPECT_EQ(mode->itemText(0), QStringLiteral("Renderuj w trybie szybkim"));
        EXPECT_EQ(mode->itemText(1), QStringLiteral("Renderuj w trybie zgodnym"));
        EXPECT_EQ(mode->currentIndex(), 0);
        EXPECT_TRUE(mode->toolTip().startsWith(QStringLiteral("W przypadku niektórych starszych")));
        // The user's choices.
        mode->setCurrentIndex(1);
        control<QSpinBox>(d, "to")->setValue(5);
        control<QSpinBox>(d, "from")->setValue(3);
        control<QLineEdit>(d, "filename")->setText(file);
        control<QCheckBox>(d, "collate")->setChecked(true);
    };
    ASSERT_TRUE(dialog->Execute());
    EXPECT_TRUE(printer->CompatibleRendering);
    EXPECT_EQ(dialog->RenderMode, 1);
    EXPECT_EQ(printer->OutputFileName(), file);
    EXPECT_EQ(printer->PrinterIndex(), printer->FileDeviceIndex());
    EXPECT_TRUE(dialog->PrintToFile);
    EXPECT_TRUE(dialog->Collate);
    EXPECT_EQ(dialog->PrintRange, PrintRangeKind::PageNums);
    EXPECT_EQ(dialog->FromPage, 3);
    EXPECT_EQ(dialog->ToPage, 5);
    EXPECT_EQ(dialog->ZeroBasedRange(-1), std::make_pair(2, 4));
    EXPECT_EQ(dialog->ZeroBasedRange(7), std::make_pair(2, 4)); // page numbers win over the preview

    // Opened again, it shows what was confirmed; "Bieżąca strona" chosen.
    runner.script = [&](QPrintDialog &d) {
        EXPECT_EQ(control<QComboBox>(d, "RenderModeCombo")->currentIndex(), 1);
        EXPECT_EQ(control<QLineEdit>(d, "filename")->text(), file);
        EXPECT_EQ(control<QSpinBox>(d, "from")->value(), 3);
        control<QRadioButton>(d, "printSelection")->setChecked(true);
    };
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->PrintRange, PrintRangeKind::Selection);
    EXPECT_EQ(dialog->ZeroBasedRange(3), std::make_pair(3, 3));
    // Without a preview the selection counts as the page numbers.
    EXPECT_EQ(dialog->ZeroBasedRange(-1), std::make_pair(2, 4));

    runner.script = [&](QPrintDialog &d) { control<QRadioButton>(d, "printAll")->setChecked(true); };
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->PrintRange, PrintRangeKind::AllPages);
    EXPECT_EQ(dialog->ZeroBasedRange(3), std::make_pair(0, -1));
}

TEST_F(PrintDialogTest, CancelLeavesThePrinterAsItWas)
{
    runner.confirm = false;
    runner.script = [&](QPrintDialog &d) {
        control<QComboBox>(d, "RenderModeCombo")->setCurrentIndex(1);
        control<QLineEdit>(d, "filename")->setText(dir.filePath(QStringLiteral("inny.pdf")));
        control<QSpinBox>(d, "from")->setValue(4);
    };
    EXPECT_FALSE(dialog->Execute());
    EXPECT_FALSE(printer->CompatibleRendering);
    EXPECT_EQ(printer->OutputFileName(), dir.filePath(QStringLiteral("a.pdf")));
    EXPECT_EQ(dialog->FromPage, 2);
    EXPECT_EQ(dialog->PrintRange, PrintRangeKind::PageNums);
}

// The PDF file the user confirmed is proposed again for the same
// application, also after a printout on a print queue in between; another
// application gets a file beside it under its own name.
TEST(PrintDialogPdfFile, TheFileChosenIsProposedAgainAfterAQueue)
{
    EnsureApplication();
    QTemporaryDir dir;
    auto system = std::make_unique<RecordingPrinterSystem>();
    system->Add(QStringLiteral("Drukarka testowa"));
    system->Add(QStringLiteral("Plik PDF"))->isFile = true;
    system->defaultName = QStringLiteral("Drukarka testowa");
    TAdvPrinter printer(std::move(system));
    ScriptedRunner runner;
    const RunnerInUse inUse(runner);
    TAdvPrintDialog dialog(&printer);
    dialog.DocumentFileName = dir.filePath(QStringLiteral("Wniosek A.rvx"));

    QString proposed;
    const QString chosen = dir.filePath(QStringLiteral("moj wydruk.pdf"));
    printer.SetPrinterIndex(printer.FileDeviceIndex());
    runner.script = [&](QPrintDialog &d) {
        proposed = control<QLineEdit>(d, "filename")->text();
        control<QLineEdit>(d, "filename")->setText(chosen);
    };
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(proposed, dir.filePath(QStringLiteral("Wniosek A.pdf"))) << proposed.toStdString();
    EXPECT_EQ(printer.OutputFileName(), chosen);

    // Printed on the queue since: the dialog opens on the queue, and the
    // PDF file it offers beside it is the one chosen; so it is when the
    // PDF file is the printer again.
    runner.confirm = false;
    runner.script = [&](QPrintDialog &d) { proposed = control<QLineEdit>(d, "filename")->text(); };
    printer.SetPrinterByName(QStringLiteral("Drukarka testowa"));
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(proposed, chosen) << proposed.toStdString();
    printer.SetPrinterIndex(printer.FileDeviceIndex());
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(proposed, chosen) << proposed.toStdString();

    dialog.DocumentFileName = dir.filePath(QStringLiteral("Wniosek B.rvx"));
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(proposed, dir.filePath(QStringLiteral("Wniosek B.pdf"))) << proposed.toStdString();
}

// The choices the user must not miss are in sight as soon as the dialog
// opens, without unfolding or turning to anything first; the choices that Qt
// leaves to CUPS and the printout would ignore are not offered.
TEST_F(PrintDialogTest, WhatTheDialogShowsWhenOpened)
{
    bool ran = false;
    runner.script = [&](QPrintDialog &d) {
        for (const char *name : {"RenderModeCombo", "RenderModeHint", "printAll", "printRange", "printSelection", "copies"})
            EXPECT_TRUE(control<QWidget>(d, name)->isVisible()) << name;
        for (const char *name : kIgnoredChoices)
            EXPECT_TRUE(control<QWidget>(d, name)->isHidden()) << name;
        EXPECT_EQ(control<QRadioButton>(d, "printSelection")->text(), QStringLiteral("Bieżąca strona"));
        ran = true;
    };
    runner.confirm = false;
    EXPECT_FALSE(dialog->Execute());
    EXPECT_TRUE(ran);
}

// The PDF printer writes one copy: its copies show 1 and cannot be changed,
// rather than a number being typed in and dropped.
TEST_F(PrintDialogTest, PdfPrinterOffersOneCopy)
{
    runner.script = [&](QPrintDialog &d) {
        EXPECT_EQ(control<QSpinBox>(d, "copies")->value(), 1);
        EXPECT_FALSE(control<QSpinBox>(d, "copies")->isEnabled());
        EXPECT_FALSE(control<QCheckBox>(d, "collate")->isEnabled());
    };
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(printer->NumCopies(), 1);
    EXPECT_EQ(dialog->Copies(), 1);
}

// The final printout offers no page choice; the PDF file is offered all the same.
TEST_F(PrintDialogTest, WithoutPageChoices)
{
    dialog->Options = 0;
    dialog->MinPage = 0;
    dialog->MaxPage = 0;
    dialog->PrintRange = PrintRangeKind::AllPages;
    runner.script = [&](QPrintDialog &d) {
        EXPECT_FALSE(control<QRadioButton>(d, "printRange")->isVisibleTo(&d));
        EXPECT_TRUE(control<QRadioButton>(d, "printSelection")->isHidden());
        EXPECT_FALSE(control<QLineEdit>(d, "filename")->text().isEmpty());
    };
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->PrintRange, PrintRangeKind::AllPages);
    EXPECT_TRUE(dialog->PrintToFile);
}

