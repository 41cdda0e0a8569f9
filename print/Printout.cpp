/*
 * Builds the application's printout plan, which says which print forms are created, in what order
 * and with which named units, and runs that plan through a TPrintManager for the preview, a trial
 * printout and a final one. PreparePrintout walks the plan's four sections. Opening and closing
 * forms are created once, with job -1. Per-task and attachment forms are created once per task,
 * with that task's period count. Steps and units whose conditions fail are skipped. Print and
 * GetPrintManagerForPreview first sync the GUI into the XML and write the task count and the "crc"
 * field, and only then fill a manager, so the forms read the values just written.
 */
#include "print/Printout.h"

#include "print/PrintFormBase.h"
#include "print/PrintMgr.h"
#include "print/forms/PrtA1.h"
#include "print/forms/PrtA2.h"
#include "print/forms/PrtA3.h"
#include "print/forms/PrtA4.h"
#include "print/forms/PrtB1.h"
#include "print/forms/PrtB2.h"
#include "print/forms/PrtB3.h"
#include "print/forms/PrtB4.h"
#include "print/forms/PrtB5.h"
#include "print/forms/PrtB6.h"
#include "print/forms/PrtF.h"
#include "print/forms/PrtZA2.h"
#include "print/forms/PrtZA3.h"
#include "print/forms/PrtZA4.h"
#include "print/forms/PrtZB4.h"
#include "print/forms/PrtZB5.h"
#include "print/forms/PrtMain.h"
#include "document/MissingElements.h"
#include "document/Configuration.h"
#include "document/Errors.h"
#include "document/XmlFields.h"
#include "document/document.h"

#include <QFileInfo>

namespace {

// Thrown by Print when a final printout is asked for while the document's file name is blank; it
// is thrown before anything is written into the document.
const QString kNotSaved =
    QStringLiteral("Nie mozna dokonać końcowego wydruku jesli dokument nie został zapisany!");
// Printed in the "crc" field of a trial printout.
const QString kTrialChecksum = QStringLiteral("PRÓBA");
// Printed in the "crc" field of the preview's pages.
const QString kPreviewChecksum = QStringLiteral("--------");
// Job title for a document whose file name is blank.
const QString kUnsavedTitle = QStringLiteral("Wniosek");

// The turn is ignored; the form hands itself to the manager when constructed, so the manager frees
// it.
template<typename Form>
TPrintFormBase *Create(TPrintManager &manager, const PrintoutTurn &)
{
    return new Form(&manager);
}

// The page frame form also gives the manager its header and footer.
TPrintFormBase *CreatePageFrame(TPrintManager &manager, const PrintoutTurn &)
{
    // This step is first in the opening, so the header and footer are set before any unit is added
    // or laid out.
    auto *form = new TPMain(&manager);
    manager.SetHeader(form->Unit(QStringLiteral("Header")));
    manager.SetFooter(form->Unit(QStringLiteral("Footer")));
    return form;
}

// Units named prefix + first ... prefix + last.
PrintoutUnits Numbered(const QString &prefix, int first, int last)
{
    // Numbered("A5_", 1, 5) gives A5_1 to A5_5; a first greater than last gives no units.
    PrintoutUnits units;
    for (int i = first; i <= last; ++i)
        units.emplace_back(prefix + QString::number(i));
    return units;
}

PrintoutUnits operator+(PrintoutUnits units, const PrintoutUnits &more)
{
    // Appends to the copy taken by value, keeping print order, so the plan can chain unit lists
    // with +.
    units.insert(units.end(), more.begin(), more.end());
    return units;
}

// A budget form of a period, titled with the period's name, which the
// window's page of that period shows.
template<typename Form>
TPrintFormBase *CreateBudgetPeriod(TPrintManager &manager, const PrintoutTurn &)
{
    // Period 2 with an id suffix "_P" reads the title from config item "Period2TabName_P".
    auto *form = new Form(&manager);
    form->SetTitle(
        ConfigItem(QStringLiteral("Period%1TabName%2").arg(form->Period()).arg(manager.IdSuffix())).Value);
    return form;
}

// Printed when the configuration's switch is on.
PrintoutCondition Switch(const QString &item)
{
    // The item is read each time the condition is checked, not when the static plan is built, so
    // the current configuration decides.
    return [item](const TPrintManager &, const PrintoutTurn &) { return ConfigItem(item).AsBoolean(); };
}

// Printed for tasks of at least this many periods.
PrintoutCondition FromPeriod(int period)
{
    // FromPeriod(3) admits tasks of 3 or more periods; a turn's periods defaults to 1, so such a
    // condition only admits task turns that carry a larger count.
    return [period](const TPrintManager &, const PrintoutTurn &turn) { return turn.periods >= period; };
}

// Blanks and control characters at either end do not make a file name.
bool IsBlankFileName(const QString &name)
{
    // One character above 0x20 anywhere makes a name; a name of only spaces and control characters
    // is blank.
    for (const QChar c : name) {
        if (c.unicode() > 0x20)
            return false;
    }
    return true;
}

} // namespace

const PrintoutPlan &ApplicationPrintoutPlan()
{
    // Built once, on the first call; its conditions are lambdas that are evaluated later, per
    // turn.
    static const PrintoutPlan plan = [] {
        // B1_6b and B1_6bOpis use these opposite conditions, so exactly one of them is printed for
        // each task.
        const auto withTargets = [](const TPrintManager &manager, const PrintoutTurn &) {
            return manager.HasJobTargets();
        };
        const auto withoutTargets = [](const TPrintManager &manager, const PrintoutTurn &) {
            return !manager.HasJobTargets();
        };

        PrintoutPlan p;
        p.opening = {
            {CreatePageFrame, {QStringLiteral("WypelniaTALMO"), QStringLiteral("W_Chapter0")}},
            {Create<TPA1>,
             {QStringLiteral("A0"), QStringLiteral("A1"), QStringLiteral("A1_1"), QStringLiteral("A2_Head"),
              QStringLiteral("A2_Line"), QStringLiteral("A2_Foot"), QStringLiteral("A3_Head"), QStringLiteral("A3_Line"),
              QStringLiteral("A3_Foot"), QStringLiteral("A4_1"), QStringLiteral("A4_2")}},
            {Create<TPA2>, Numbered(QStringLiteral("A5_"), 1, 5) + Numbered(QStringLiteral("A6_"), 1, 4)},
            {Create<TPA3>,
             {QStringLiteral("A7_1"), QStringLiteral("A7_2"), QStringLiteral("A7_3"), QStringLiteral("A8_1"),
              QStringLiteral("A8_2"), QStringLiteral("A8_3"), QStringLiteral("A9_Head"), QStringLiteral("A9_Line"),
              QStringLiteral("A9_Foot")}},
            {Create<TPA4>, Numbered(QStringLiteral("A10_"), 1, 8) + PrintoutUnits{QStringLiteral("ATR"), QStringLiteral("B_0")}},
        };
        // A task of 3 periods prints B3_1 to B3_3 and the TPB4, TPB4r2 and TPB4r3 budget forms;
        // the forms for periods 4 and 5 are not even created.
        p.perTask = {
            {Create<TPB1>,
             PrintoutUnits{QStringLiteral("B1_1"), QStringLiteral("B1_2"), QStringLiteral("B1_2_1"), QStringLiteral("B1_3"),
                           QStringLiteral("B1_4a"), QStringLiteral("B1_4b"), QStringLiteral("B1_4c"),
                           QStringLiteral("B1_5a"), QStringLiteral("B1_5b"), QStringLiteral("B1_6a"),
                           {QStringLiteral("B1_6b"), withTargets}, {QStringLiteral("B1_6bOpis"), withoutTargets}}
                 + Numbered(QStringLiteral("B1_"), 7, 16) + Numbered(QStringLiteral("B2_"), 1, 5)},
            {Create<TPB2>,
             PrintoutUnits{QStringLiteral("B3_1"), {QStringLiteral("B3_2"), FromPeriod(2)},
                           {QStringLiteral("B3_3"), FromPeriod(3)}, {QStringLiteral("B3_4"), FromPeriod(4)},
                           {QStringLiteral("B3_5"), FromPeriod(5)}}
                 + Numbered(QStringLiteral("B4_"), 1, 3) + Numbered(QStringLiteral("B5_"), 1, 11)},
            {Create<TPB3>, Numbered(QStringLiteral("B6_"), 1, 7) + Numbered(QStringLiteral("B7_"), 1, 5)
                               + Numbered(QStringLiteral("B8_"), 1, 2)},
            {CreateBudgetPeriod<TPB4>, Numbered(QStringLiteral("B9_"), 1, 4)},
            {CreateBudgetPeriod<TPB4r2>, Numbered(QStringLiteral("B9_"), 1, 4), FromPeriod(2)},
            {CreateBudgetPeriod<TPB4r3>, Numbered(QStringLiteral("B9_"), 1, 4), FromPeriod(3)},
            {CreateBudgetPeriod<TPB4r4>, Numbered(QStringLiteral("B9_"), 1, 4), FromPeriod(4)},
            {CreateBudgetPeriod<TPB4r5>, Numbered(QStringLiteral("B9_"), 1, 4), FromPeriod(5)},
            {Create<TPB5>, PrintoutUnits{QStringLiteral("B10_1"), QStringLiteral("B10_2")}
                               + Numbered(QStringLiteral("B11_"), 1, 10) + PrintoutUnits{QStringLiteral("BTR")}},
            {Create<TPB6>, Numbered(QStringLiteral("BO_"), 1, 13)},
        };
        p.closing = {
            {Create<TPF>, Numbered(QStringLiteral("F_"), 1, 6) + Numbered(QStringLiteral("F_"), 8, 10)},
            {Create<TPZA2>, Numbered(QStringLiteral("ZA2_"), 1, 6)},
            {Create<TPZA3>, Numbered(QStringLiteral("ZA3_"), 1, 7)},
            {Create<TPZA4>,
             {QStringLiteral("ZA4_1"), QStringLiteral("ZA4_2"), QStringLiteral("ZA4_2aa"), QStringLiteral("ZA4_2a"),
              QStringLiteral("ZA4_3")},
             Switch(QStringLiteral("UseAZ4"))},
        };
        // Created per task, after the closing forms, so each task's attachments follow the whole
        // application part.
        p.taskAttachments = {
            {Create<TPZB4>,
             {QStringLiteral("ZB4_1"), QStringLiteral("ZB4_2"), QStringLiteral("ZB4_2a"), QStringLiteral("ZB4_3")},
             Switch(QStringLiteral("UseBZ4"))},
            {Create<TPZB5>, Numbered(QStringLiteral("ZB5_"), 1, 4)},
        };
        return p;
    }();
    return plan;
}

int TaskPeriodCount(const xml::Document &document, const QString &idSuffix, int job)
{
    // Task job 0 reads element "B1_1_IleLat"; a missing element is passed on as a null string.
    const xml::Node choice = GetNodeById(document, QStringLiteral("B1_%1_IleLat").arg(job + 1));
    return TaskPeriodCount(choice ? GetNodeValue(choice) : QString(), idSuffix);
}

int TaskPeriodCount(const QString &chosen, const QString &idSuffix)
{
    // Without a matching selector, or with no periods offered, the task spans 1 period.
    int periods = 1;
    const int offered = ConfigItem(QStringLiteral("NumberOfPeriodes") + idSuffix).AsInteger();
    for (int p = 1; p <= offered; ++p) {
        // The last match wins: offered 5 and a choice equal to selector 3's value gives 3.
        if (ConfigItem(QStringLiteral("PeriodesSelectorPeriod%1%2").arg(p).arg(idSuffix)).Value == chosen)
            periods = p;
    }
    return periods;
}

DocumentPrintout::DocumentPrintout(TDocument &document, PrintHost *host, TAdvPrinter *printer)
    : m_document(document), m_host(host), m_printer(printer)
{
}

void DocumentPrintout::PreparePrintout(TPrintManager &manager) const
{
    const PrintoutPlan &plan = ApplicationPrintoutPlan();
    // A step's condition is checked before its form is created, so skipped forms never exist;
    // units are then filtered per turn.
    const auto add = [&manager](const std::vector<PrintoutStep> &steps, const PrintoutTurn &turn) {
        for (const PrintoutStep &step : steps) {
            if (step.when && !step.when(manager, turn))
                continue;
            TPrintFormBase *form = step.create(manager, turn);
            // Only task turns give the form a job number; whole-application forms keep their own.
            if (turn.job >= 0)
                form->SetJobNumber(turn.job);
            for (const PrintoutUnit &unit : step.units) {
                if (!unit.when || unit.when(manager, turn))
                    manager.AddPrintUnit(form->Unit(unit.name));
            }
        }
    };
    // The manager's index finds each task's choice without a walk over the
    // document for every task.
    const auto turnOf = [&](int job) {
        // Same id and result as TaskPeriodCount(document, ...), but looked up through the
        // manager's index.
        const xml::Node choice = manager.FindField(QStringLiteral("B1_%1_IleLat").arg(job + 1));
        return PrintoutTurn{job, TaskPeriodCount(choice ? GetNodeValue(choice) : QString(), manager.IdSuffix())};
    };
    // Order is opening, every task's part B, closing, then every task's attachments; the empty
    // checks avoid per-task look-ups when a section has no steps.
    const int tasks = m_document.JobCount();
    add(plan.opening, PrintoutTurn{});
    for (int job = 0; job < tasks && !plan.perTask.empty(); ++job)
        add(plan.perTask, turnOf(job));
    add(plan.closing, PrintoutTurn{});
    for (int job = 0; job < tasks && !plan.taskAttachments.empty(); ++job)
        add(plan.taskAttachments, turnOf(job));
}

void DocumentPrintout::WriteField(const QString &id, const QString &value)
{
    // Throws when the id is absent, so "crc" must exist before a printout, and "printout_crc" is
    // put back before it is written.
    const xml::Node node = GetNodeById(m_document.Xml(), id);
    if (!node)
        throw Exception(QStringLiteral("TDocument.Print() >> \"%1\" node not found!").arg(id));
    SetNodeValue(node, value);
}

void DocumentPrintout::Print(bool final, int fromPage, int toPage)
{
    // Checked before the document is touched, so a refused final printout changes nothing.
    if (final && IsBlankFileName(m_document.FileName()))
        throw Exception(kNotSaved);

    // Must come before WriteTaskCount and GetCRC so that edits still in the GUI reach the XML the
    // checksum and forms read.
    m_document.SyncXmlToGui();
    // The checksum on paper must be the one the next save writes, which
    // counts the tasks as the save writes them.
    m_document.WriteTaskCount();
    // Written before the manager exists, so the forms print this value.
    const QString checksum = final ? m_document.GetCRC() : kTrialChecksum;
    WriteField(QStringLiteral("crc"), checksum);

    {
        // The scope destroys the manager, and with it the forms, before the document is saved.
        TPrintManager manager(&m_document.Xml(), m_printer, m_host);
        // The print queue and the PDF file show the job under the
        // application's name.
        manager.Printer().Title =
            IsBlankFileName(m_document.FileName()) ? kUnsavedTitle : QFileInfo(m_document.FileName()).fileName();
        PreparePrintout(manager);
        // A final printout always covers every page, whatever range was asked.
        if (final) {
            fromPage = 0;
            toPage = -1;
        }
        // Returns only when the job was handed over whole; a failed or
        // cancelled job throws, and nothing is recorded below.
        manager.Print(final, fromPage, toPage);
    }

    if (final) {
        // A file never printed may have come without the element.
        PutBackTemplateElement(m_document.Xml(), m_document.TemplateXml(), QStringLiteral("printout_crc"));
        // Only reached after Print returned normally; the "printout_crc" element is written and
        // then saved.
        WriteField(QStringLiteral("printout_crc"), m_document.GetCRC());
        m_document.Save();
    }
}

std::unique_ptr<TPrintManager> DocumentPrintout::GetPrintManagerForPreview()
{
    // Prepared as for a trial printout, but with the preview's checksum; nothing is saved.
    m_document.SyncXmlToGui();
    m_document.WriteTaskCount();
    WriteField(QStringLiteral("crc"), kPreviewChecksum);
    auto manager = std::make_unique<TPrintManager>(&m_document.Xml(), m_printer, m_host);
    PreparePrintout(*manager);
    // Pages are laid out before returning, so the caller can read PageCount and GetPage at once.
    manager->PreparePages();
    return manager;
}
