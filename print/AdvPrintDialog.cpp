#include "print/AdvPrintDialog.h"

#include "print/PrintHost.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <functional>

const QString TAdvPrintDialog::kFastMode = QStringLiteral("Renderuj w trybie szybkim");
const QString TAdvPrintDialog::kCompatibleMode = QStringLiteral("Renderuj w trybie zgodnym");
const QString TAdvPrintDialog::kRenderModeHint = QStringLiteral(
    "W przypadku niektórych starszych modeli drukarek mogą wystąpić błędy przy drukowaniu w trybie szybkim.\r\n"
    "W takim wypadku zaleca się użycie trybu zgodnego.");
const QString TAdvPrintDialog::kCurrentPage = QStringLiteral("Bieżąca strona");

namespace {

class ModalRunner : public PrintDialogRunner
{
public:
    bool Run(QPrintDialog &dialog) override { return dialog.exec() == QDialog::Accepted; }
};

ModalRunner g_modal;
PrintDialogRunner *g_runner = nullptr;

// Qt's print dialog sets its controls up anew each time it is shown; the
// program's own adjustments follow.
class ProgramPrintDialog : public QPrintDialog
{
public:
    using QPrintDialog::QPrintDialog;
    std::function<void()> AfterSetup;

    void setVisible(bool visible) override
    {
        QPrintDialog::setVisible(visible);
        if (visible && AfterSetup)
            AfterSetup();
    }
};

QPrinter::DuplexMode toQt(DuplexMode duplex)
{
    switch (duplex) {
    case DuplexMode::LongEdge: return QPrinter::DuplexLongSide;
    case DuplexMode::ShortEdge: return QPrinter::DuplexShortSide;
    default: return QPrinter::DuplexNone;
    }
}

DuplexMode fromQt(QPrinter::DuplexMode duplex)
{
    switch (duplex) {
    case QPrinter::DuplexLongSide: return DuplexMode::LongEdge;
    case QPrinter::DuplexShortSide: return DuplexMode::ShortEdge;
    default: return DuplexMode::None;
    }
}

} // namespace

void TAdvPrintDialog::SetRunner(PrintDialogRunner *runner)
{
    g_runner = runner;
}

TAdvPrintDialog::TAdvPrintDialog(TAdvPrinter *printer)
    : m_printer(printer ? printer : &Printer())
{
}

void TAdvPrintDialog::SetCopies(int copies)
{
    m_copies = copies;
    m_printer->SetNumCopies(copies);
}

std::pair<int, int> TAdvPrintDialog::ZeroBasedRange(int previewPage) const
{
    if (PrintRange == PrintRangeKind::AllPages)
        return {0, -1};
    if (PrintRange == PrintRangeKind::Selection && previewPage >= 0)
        return {previewPage, previewPage};
    return {FromPage - 1, ToPage - 1};
}

void TAdvPrintDialog::DoShow(QPrintDialog &dialog)
{
    // The selection range prints the page shown in the preview.
    if (auto *selection = dialog.findChild<QRadioButton *>(QStringLiteral("printSelection")))
        selection->setText(kCurrentPage);

    // Qt's dialog opens with its lower pane (page range, copies) folded away
    // behind its options button; the user must see the current page choice
    // at once. Unfolding goes through that button, so that its caption and
    // a later fold stay right.
    auto *buttons = dialog.findChild<QDialogButtonBox *>(QString(), Qt::FindDirectChildrenOnly);
    if (buttons) {
        for (QAbstractButton *button : buttons->buttons()) {
            if (buttons->buttonRole(button) == QDialogButtonBox::ResetRole)
                button->click();
        }
    }
    // Qt sets the pane up again for every printer chosen.
    if (auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers")))
        QObject::connect(printers, &QComboBox::currentIndexChanged, &dialog, [this, &dialog] { AdjustControls(dialog); });

    // The render mode sits in the dialog itself, above its buttons, rather
    // than on a tab of the lower pane that the user would have to find.
    auto *panel = new QGroupBox(QStringLiteral("Tryb renderowania"), &dialog);
    panel->setObjectName(QStringLiteral("RenderModePanel"));
    panel->setWindowTitle(panel->title()); // its caption as a tab
    auto *layout = new QVBoxLayout(panel);
    auto *combo = new QComboBox(panel);
    combo->setObjectName(QStringLiteral("RenderModeCombo"));
    combo->addItems({kFastMode, kCompatibleMode});
    combo->setCurrentIndex(m_printer->CompatibleRendering ? 1 : 0);
    combo->setToolTip(kRenderModeHint);
    RenderMode = combo->currentIndex();
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [this](int index) { RenderMode = index; });
    auto *hint = new QLabel(kRenderModeHint, panel);
    hint->setObjectName(QStringLiteral("RenderModeHint"));
    hint->setWordWrap(true);
    layout->addWidget(combo);
    layout->addWidget(hint);
    // Qt's dialog stacks the printer, the lower pane and its buttons in one
    // column; should that ever change, the panel becomes a tab of the pane.
    auto *column = qobject_cast<QBoxLayout *>(dialog.layout());
    const int buttonsAt = column && buttons ? column->indexOf(buttons) : -1;
    if (buttonsAt >= 0)
        column->insertWidget(buttonsAt, panel);
    else
        dialog.setOptionTabs({panel});
}

QString TAdvPrintDialog::ProposedPdfFile() const
{
    if (!m_pdfFile.isEmpty() && m_pdfFileOf == DocumentFileName)
        return m_pdfFile;
    // A file the printer was given by other means than this dialog.
    const QString printers = m_printer->Device().IsFile() ? m_printer->OutputFileName() : QString();
    if (!printers.isEmpty() && printers != m_pdfFile)
        return printers;
    if (DocumentFileName.trimmed().isEmpty())
        return QDir::home().filePath(QStringLiteral("Wniosek.pdf"));
    const QFileInfo document(DocumentFileName);
    return document.dir().filePath(document.completeBaseName() + QStringLiteral(".pdf"));
}

void TAdvPrintDialog::SelectConfirmedPrinter(QPrintDialog &dialog, const QString &fileName) const
{
    // Qt opens its dialog on the machine's default queue whenever one exists,
    // whatever printer it was given: the printer last confirmed is chosen
    // again here, the PDF file (listed last) with its file name. The file is
    // proposed also while a queue is chosen: Qt would offer "print.pdf" in
    // the home once the user turns to the PDF file.
    auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
    if (!printers || printers->count() == 0)
        return;
    PrinterDevice &device = m_printer->Device();
    const int index = device.IsFile() ? printers->count() - 1 : printers->findText(device.Name());
    if (index >= 0)
        printers->setCurrentIndex(index);
    if (auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename")))
        file->setText(fileName);
}

void TAdvPrintDialog::AdjustControls(QPrintDialog &dialog) const
{
    const auto hide = [](QWidget *parent, const char *name) {
        if (auto *w = parent->findChild<QWidget *>(QLatin1String(name)))
            w->hide();
    };
    // Choices that Qt only records on its own printer object, for CUPS or the
    // application to carry out (a list of pages, odd or even pages, the page
    // order, grey scale): the printout goes through the program's printer
    // layer, which takes none of them, so they are left out rather than
    // offered and ignored.
    for (const char *name : {"pagesRadioButton", "pagesLineEdit", "pageSetLabel", "pageSetCombo", "reverse", "colorMode"})
        hide(&dialog, name);
    // Without page numbers to choose Qt still offers a range for CUPS.
    if (auto *range = dialog.findChild<QGroupBox *>(QStringLiteral("gbPrintRange"));
        range && !(Options & PrintDialogOption::PageNums)) {
        for (const char *name : {"printRange", "from", "label_3", "to"})
            hide(range, name);
        if (!(Options & PrintDialogOption::Selection))
            range->hide();
    }

    // The PDF printer writes the printout once: its copies stay at one, in
    // sight, rather than a number typed in and dropped. Qt lists it last.
    auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
    const bool toFile = printers && printers->currentIndex() == printers->count() - 1;
    if (auto *copies = dialog.findChild<QSpinBox *>(QStringLiteral("copies"))) {
        if (toFile)
            copies->setValue(1);
        copies->setEnabled(!toFile);
    }
    if (auto *collate = dialog.findChild<QCheckBox *>(QStringLiteral("collate")))
        collate->setEnabled(!toFile);
}

bool TAdvPrintDialog::Execute(QWidget *parent)
{
    TAdvPrinter &printer = *m_printer;
    printer.CheckPrinting(TAdvPrinter::PrintCheck::NotPrinting | TAdvPrinter::PrintCheck::NotInPage);

    QPrinter qt(QPrinter::HighResolution);
    PrinterDevice &device = printer.Device();
    const QString pdfFile = ProposedPdfFile();
    if (device.IsFile()) {
        qt.setOutputFormat(QPrinter::PdfFormat);
        qt.setOutputFileName(pdfFile);
    } else {
        qt.setPrinterName(device.Name());
    }
    qt.setCopyCount(printer.NumCopies());
    qt.setCollateCopies(printer.Collate());
    qt.setDuplex(toQt(printer.Duplex()));

    ProgramPrintDialog dialog(&qt, parent);
    bool opened = false;
    dialog.AfterSetup = [this, &dialog, &opened, file = pdfFile] {
        if (!opened)
            SelectConfirmedPrinter(dialog, file);
        opened = true;
        AdjustControls(dialog);
    };
    // The PDF file is a printer of its own: always offered.
    QAbstractPrintDialog::PrintDialogOptions options =
        QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies;
    if (Options & PrintDialogOption::PageNums)
        options |= QAbstractPrintDialog::PrintPageRange;
    if (Options & PrintDialogOption::Selection)
        options |= QAbstractPrintDialog::PrintSelection;
    dialog.setOptions(options);
    if (MinPage <= MaxPage)
        dialog.setMinMax(MinPage, MaxPage);
    const int from = qBound(qMax(1, MinPage), FromPage, qMax(1, MaxPage));
    const int to = qBound(from, ToPage, qMax(from, MaxPage));
    if (Options & PrintDialogOption::PageNums)
        dialog.setFromTo(from, to);
    switch (PrintRange) {
    case PrintRangeKind::Selection:
        dialog.setPrintRange((Options & PrintDialogOption::Selection) ? QAbstractPrintDialog::Selection : QAbstractPrintDialog::AllPages);
        break;
    case PrintRangeKind::PageNums:
        dialog.setPrintRange((Options & PrintDialogOption::PageNums) ? QAbstractPrintDialog::PageRange : QAbstractPrintDialog::AllPages);
        break;
    default: dialog.setPrintRange(QAbstractPrintDialog::AllPages); break;
    }
    DoShow(dialog);

    PrintDialogRunner &runner = g_runner ? *g_runner : static_cast<PrintDialogRunner &>(g_modal);
    if (!runner.Run(dialog))
        return false;

    // The chosen printer and its settings go into the printer object.
    if (qt.outputFormat() == QPrinter::PdfFormat) {
        const int index = printer.FileDeviceIndex();
        if (index < 0)
            throw EAdvPrinter(QStringLiteral("Indeks drukarki spoza zakresu"));
        printer.SetPrinterIndex(index);
        printer.SetOutputFileName(qt.outputFileName());
        m_pdfFile = qt.outputFileName();
        m_pdfFileOf = DocumentFileName;
        PrintToFile = true;
    } else {
        printer.SetPrinterByName(qt.printerName());
        PrintToFile = false;
    }
    Collate = qt.collateCopies();
    printer.SetCollate(Collate);
    printer.SetDuplex(fromQt(qt.duplex()));
    SetCopies(printer.CanCopy() ? qMax(1, qt.copyCount()) : 1);

    switch (dialog.printRange()) {
    case QAbstractPrintDialog::Selection:
    case QAbstractPrintDialog::CurrentPage:
        PrintRange = (Options & PrintDialogOption::Selection) ? PrintRangeKind::Selection : PrintRangeKind::AllPages;
        break;
    case QAbstractPrintDialog::PageRange:
        PrintRange = (Options & PrintDialogOption::PageNums) ? PrintRangeKind::PageNums : PrintRangeKind::AllPages;
        break;
    default: PrintRange = PrintRangeKind::AllPages; break;
    }
    if (PrintRange == PrintRangeKind::PageNums) {
        FromPage = dialog.fromPage();
        ToPage = dialog.toPage();
    }
    printer.CompatibleRendering = RenderMode == 1;
    return true;
}
