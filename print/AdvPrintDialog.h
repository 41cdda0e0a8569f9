#pragma once

#include "print/AdvPrinters.h"

#include <QString>

#include <utility>

class QPrintDialog;
class QWidget;

// Runs the print dialog. The program shows it modally; tests fill its
// controls and confirm it without waiting for a person.
class PrintDialogRunner
{
public:
    virtual ~PrintDialogRunner() = default;
    // True when the user confirmed the dialog.
    virtual bool Run(QPrintDialog &dialog) = 0;
};

namespace PrintDialogOption {
enum : int {
    PrintToFile = 1,
    PageNums = 2,
    Selection = 4,
    Warning = 8,
    Help = 16,
    DisablePrintToFile = 32,
};
} // namespace PrintDialogOption

enum class PrintRangeKind { AllPages, Selection, PageNums };

// The print dialog: Qt's own, filled from the printer object and written
// back to it when confirmed, with two additions: the render mode of the
// typed grids, and the "selection" range labelled "Bieżąca strona" (the page
// shown in the print preview). Both are in sight when the dialog opens. The
// PDF file is always offered beside the print queues, so printing works on a
// machine without any queue; it writes one copy. Choices that Qt would leave
// to CUPS and the printout would ignore are not offered.
class TAdvPrintDialog
{
public:
    explicit TAdvPrintDialog(TAdvPrinter *printer = nullptr);

    // Shows the dialog; true when the user confirmed. On confirmation the
    // chosen printer, copies, collation, duplex, output file and render mode
    // go into the printer object, and the range into the fields below.
    bool Execute(QWidget *parent = nullptr);

    void SetCopies(int copies); // also the printer's copy count
    int Copies() const { return m_copies; }

    // The range to print as 0-based pages (ToPage -1 = to the end), as the
    // print action passes it on: all pages, the preview's current page for
    // "Bieżąca strona" (previewPage, -1 when no preview is shown; without one
    // the selection counts as page numbers), or the pages typed in.
    std::pair<int, int> ZeroBasedRange(int previewPage) const;

    int RenderMode = 0; // 0 fast, 1 compatible
    int FromPage = 0;
    int ToPage = 0;
    int MinPage = 0;
    int MaxPage = 0;
    bool Collate = false;
    int Options = 0;
    bool PrintToFile = false;
    PrintRangeKind PrintRange = PrintRangeKind::AllPages;
    // The application being printed: the dialog proposes the PDF file last
    // confirmed for it, whatever was printed to since; until one was, a file
    // beside it under its name (in the user's home, named "Wniosek.pdf", for
    // an unsaved application).
    QString DocumentFileName;

    // Texts of the render-mode choice.
    static const QString kFastMode;
    static const QString kCompatibleMode;
    static const QString kRenderModeHint;
    static const QString kCurrentPage;

    // Replaces the modal run (tests); nullptr restores it.
    static void SetRunner(PrintDialogRunner *runner);

private:
    void DoShow(QPrintDialog &dialog);
    QString ProposedPdfFile() const;
    // Chooses the printer of the printer object in the dialog when it opens.
    void SelectConfirmedPrinter(QPrintDialog &dialog, const QString &fileName) const;
    // Applied whenever Qt has set its controls up (shown, another printer).
    void AdjustControls(QPrintDialog &dialog) const;

    TAdvPrinter *m_printer;
    int m_copies = 1;
    // The PDF file last confirmed, and the application it was confirmed for.
    QString m_pdfFile;
    QString m_pdfFileOf;
};
