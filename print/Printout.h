#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class PrintHost;
class TAdvPrinter;
class TDocument;
class TPrintFormBase;
class TPrintManager;
namespace xml {
class Document;
}

// The turn in which a print form is created: the task it prints (0-based,
// -1 for a form of the whole application) and how many periods that task
// spans.
struct PrintoutTurn
{
    int job = -1;
    int periods = 1;
};

// Whether a form, or one of its units, is printed in a turn. No condition:
// always.
using PrintoutCondition = std::function<bool(const TPrintManager &manager, const PrintoutTurn &turn)>;

// A unit of a print form, by its name.
struct PrintoutUnit
{
    PrintoutUnit(const QString &unitName, PrintoutCondition condition = {})
        : name(unitName), when(std::move(condition))
    {
    }
    QString name;
    PrintoutCondition when;
};
using PrintoutUnits = std::vector<PrintoutUnit>;

// One print form of the printout: how it is created for its turn, its units
// in print order, and whether it is printed at all.
struct PrintoutStep
{
    using Create = std::function<TPrintFormBase *(TPrintManager &manager, const PrintoutTurn &turn)>;
    PrintoutStep(Create createForm, PrintoutUnits formUnits, PrintoutCondition condition = {})
        : create(std::move(createForm)), units(std::move(formUnits)), when(std::move(condition))
    {
    }
    Create create;
    PrintoutUnits units;
    PrintoutCondition when;
};

// The print forms in print order. The forms of the whole application open
// the printout; then every task has its turn with the forms of part B; the
// forms after all tasks follow; the attachments of each task close it.
struct PrintoutPlan
{
    std::vector<PrintoutStep> opening;
    std::vector<PrintoutStep> perTask;
    std::vector<PrintoutStep> closing;
    std::vector<PrintoutStep> taskAttachments;
};

// The plan of an application's printout.
const PrintoutPlan &ApplicationPrintoutPlan();

// How many periods task job (0-based) spans: the position of the task's
// choice among the period choices of the project type, 1 when it is none of
// them.
int TaskPeriodCount(const xml::Document &document, const QString &idSuffix, int job);
// The same for the task's period choice given.
int TaskPeriodCount(const QString &chosen, const QString &idSuffix);

// Every printout of an application: the final and the trial printout, and
// the pages of the preview. Each writes the task count and then the value
// printed as the checksum into the document: the application's checksum on a
// final printout, "PRÓBA" on a trial one, hyphens in the preview.
//
// The main window's print actions call Print (the print dialog's page range
// made 0-based; a final printout ignores it) and its preview keeps the
// manager that GetPrintManagerForPreview returns while the preview shows.
// Both throw Exception with the text for the user when the printout fails.
class DocumentPrintout
{
public:
    // Without a host no progress is shown; without a printer the program's
    // one printer prints.
    explicit DocumentPrintout(TDocument &document, PrintHost *host = nullptr, TAdvPrinter *printer = nullptr);

    // Creates the print forms for the document, with manager as their owner,
    // and hands their units to it in print order.
    void PreparePrintout(TPrintManager &manager) const;

    // A final printout prints every page of a saved application, then stores
    // the printed checksum as "printout_crc" and saves the file; a printout
    // that fails or is cancelled records nothing. A trial printout prints
    // pages fromPage to toPage (0-based, a negative toPage is the last page)
    // and never saves.
    void Print(bool final, int fromPage = 0, int toPage = -1);

    // A manager with the prepared pages of the application; the caller owns
    // it.
    std::unique_ptr<TPrintManager> GetPrintManagerForPreview();

private:
    void WriteField(const QString &id, const QString &value);

    TDocument &m_document;
    PrintHost *m_host;
    TAdvPrinter *m_printer;
};
