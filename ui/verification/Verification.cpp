#include "ui/verification/Verification.h"

#include "document/Configuration.h"
#include "document/Errors.h"
#include "document/Guard.h"
#include "document/XmlFields.h"
#include "document/document.h"
#include "ui/navigation/Navigator.h"
#include "ui/tasks/ProjectType.h"
#include "ui/verification/TaskChecklist.h"
#include "ui/verification/UserEdits.h"
#include "ui/verification/EntryListLayout.h"
#include "ui/verification/VerificationEntry.h"
#include "ui/window/MainForm.h"
#include "ui/window/Pages.h"

#include "ui_Page_JednoZadanie.h"
#include "ui_Page_Walidacja.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

const QString kPrintoutCrcId = QStringLiteral("printout_crc");

qint64 steadyMilliseconds()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

const QString kNoCount = QStringLiteral("----");

// The controls that start something else are off while a run goes on, and
// come back as they were on every way out.
class ControlsOff
{
public:
    explicit ControlsOff(std::initializer_list<QWidget *> controls)
    {
        for (QWidget *control : controls) {
            if (!control)
                continue;
            m_controls.append({control, control->isEnabled()});
            control->setEnabled(false);
        }
    }
    ~ControlsOff()
    {
        for (const auto &[control, enabled] : m_controls)
            control->setEnabled(enabled);
    }
    ControlsOff(const ControlsOff &) = delete;
    ControlsOff &operator=(const ControlsOff &) = delete;

private:
    QList<std::pair<QWidget *, bool>> m_controls;
};

// The window's update counter, raised for as long as it lives.
class UpdateBracket
{
public:
    explicit UpdateBracket(TMain &main) : m_main(main) { m_main.BeginUpdate(); }
    ~UpdateBracket() { m_main.EndUpdate(); }
    UpdateBracket(const UpdateBracket &) = delete;
    UpdateBracket &operator=(const UpdateBracket &) = delete;

private:
    TMain &m_main;
};

QString printoutCrc(const TDocument &document)
{
    const xml::Node node = GetNodeById(document.Xml(), kPrintoutCrcId);
    return node ? GetNodeValue(node) : QString();
}

// Looked up by id each time: saving parses the document anew.
void setPrintoutCrc(TDocument &document, const QString &value)
{
    if (xml::Node node = GetNodeById(document.Xml(), kPrintoutCrcId))
        SetNodeValue(node, value);
}

} // namespace

Verification::Verification(TMain &main, Pages &pages)
    : QObject(&main), m_main(main), m_pages(pages), m_clock(steadyMilliseconds)
{
    Ui::Page_Walidacja &page = *pages.pageWalidacja;
    // The entries stand one pixel apart and one pixel off the sides, in a
    // layout that places only those added since it last did.
    QWidget *list = page.WerifikacjaScrollBox->widget();
    delete list->layout();
    auto *entries = new EntryListLayout(list);
    entries->setContentsMargins(1, 0, 1, 1);
    entries->setSpacing(1);
    page.WeryfikacjaProgress->setMinimum(0);

    connect(page.WeryfikujSpeedButton, &QToolButton::clicked, this,
            [this] { RunGuarded(*m_main.desktop().messages, [this] { VerifyWniosek(); }); });
    connect(page.WerShowOnlyErrors, &QToolButton::clicked, this,
            [this] { RunGuarded(*m_main.desktop().messages, [this] { WerShowOnlyErrorsClick(); }); });
    // The list keeps its end in view while the run adds to it.
    connect(page.WerifikacjaScrollBox->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int max) {
        if (m_followListEnd)
            m_pages.pageWalidacja->WerifikacjaScrollBox->verticalScrollBar()->setValue(max);
    });

    QList<QWidget *> fieldPages;
    for (int p = Pages::PageWstep; p <= Pages::PageZalacznik5; ++p)
        fieldPages << pages.scrollBox(p);
    m_userEdits = new UserEdits(
        fieldPages, [this] { return m_main.writingControls(); }, [this] { UserEdited(); }, this);

    // The page shows the window's status; the status bar keeps its greeting.
    page.WeryfikacjaStatus->setText(GetVerificationStatusText());
    FreeEntries();
    page.WeryfikacjaProgress->setValue(0);
    for (QLabel *count : {page.WerAllCount, page.WerOkCount, page.WerErrCount})
        count->setText(kNoCount);
    page.WerShowOnlyErrors->setEnabled(m_main.verificationStatus() == 3);
}

Verification::~Verification() = default;

void Verification::SetClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock(steadyMilliseconds);
}

QList<TWeryfikacjaElement *> Verification::AllEntries() const
{
    return m_pages.pageWalidacja->WerifikacjaScrollBox->widget()->findChildren<TWeryfikacjaElement *>(
        QString(), Qt::FindDirectChildrenOnly);
}

QList<TWeryfikacjaElement *> Verification::Entries() const
{
    QList<TWeryfikacjaElement *> entries = AllEntries();
    if (m_onlyErrors)
        entries.removeIf([](const TWeryfikacjaElement *e) { return e->Kind() == Severity::Information; });
    return entries;
}

void Verification::FreeEntries()
{
    qDeleteAll(AllEntries());
    m_onlyErrors = false;
    m_pages.pageWalidacja->WerShowOnlyErrors->setChecked(false);
}

// --- status ---------------------------------------------------------------------------

QString Verification::StatusText(int status)
{
    switch (status) {
    case 0: return QStringLiteral("Wniosek nie został jeszcze zweryfikowany.");
    case 1: return QStringLiteral("Trwa weryfikacja...");
    case 2: return QStringLiteral("Weryfikacja zakończona sukcesem.");
    case 3: return QStringLiteral("Weryfikacja zakończona z błędami.");
    default: return QStringLiteral("Nieznany kod statusu!");
    }
}

QString Verification::GetVerificationStatusText() const
{
    return StatusText(m_main.verificationStatus());
}

void Verification::ShowVerificationStatus()
{
    Ui::Page_Walidacja &page = *m_pages.pageWalidacja;
    const int status = m_main.verificationStatus();
    page.WeryfikacjaStatus->setText(GetVerificationStatusText());
    if (status == 0) {
        page.WeryfikacjaProgress->setValue(0);
        for (QLabel *count : {page.WerAllCount, page.WerOkCount, page.WerErrCount})
            count->setText(kNoCount);
        FreeEntries();
        m_newEntries.clear();
        ShowListEnd(true);
    }
    m_main.setStatusPanelText(1, GetVerificationStatusText());
    page.WerShowOnlyErrors->setEnabled(status == 3);
    m_main.repaint();
}

void Verification::UserEdited()
{
    // Only a verified application loses its status: the errors of a failed
    // run stay listed while the user mends them.
    if (m_main.verificationStatus() == 2)
        m_main.setVerificationStatus(0);
}

// --- the run ----------------------------------------------------------------------------

int Verification::ProgressMaximum() const
{
    const int tasks = m_main.hasDocument() ? m_main.document()->JobCount() : 0;
    const int periods = std::max(m_pages.pageB->B1_IleLat->currentIndex(), 0) + 1 + m_main.projectType().SkipPeriodesCount;
    int maximum = periods * 9 * tasks + 40 * tasks + 60;
    if (ConfigItem(QStringLiteral("UseAZ4")).AsBoolean())
        maximum += 4;
    if (ConfigItem(QStringLiteral("UseBZ4")).AsBoolean())
        maximum += 5 * tasks;
    return maximum;
}

void Verification::VerifyWniosek()
{
    if (!m_main.hasDocument())
        throw Exception(QStringLiteral("Brak Wniosku!"));
    Ui::Page_Walidacja &page = *m_pages.pageWalidacja;
    m_main.setVerificationStatus(0);
    int result = 0;
    {
        // Nothing changes or frees the document while the checklist reads it.
        const TMain::BusyScope busy(m_main);
        const UpdateBracket noIdle(m_main);
        const ControlsOff off{page.WeryfikujSpeedButton, m_main.navigator(),
                              qobject_cast<QWidget *>(m_main.FindComponentByName(QStringLiteral("ActionToolBar"))),
                              qobject_cast<QWidget *>(m_main.FindComponentByName(QStringLiteral("ActionMainMenuBar")))};
        try {
            m_main.setVerificationStatus(1);
            m_lastRepaint = m_clock();
            page.WeryfikacjaProgress->setValue(0);
            page.WeryfikacjaProgress->setMaximum(ProgressMaximum());
            VerifyWniosekFields();
            page.WeryfikacjaProgress->setValue(page.WeryfikacjaProgress->maximum());
            UpdateVerificationCounts();
            // The last entries and the final counts on the screen.
            ShowNewEntries();
            QCoreApplication::processEvents();
            result = page.WerErrCount->text().toInt() < 1 ? 2 : 3;
            m_main.setVerificationStatus(result);
        } catch (...) {
            // A window left "being verified" could never close.
            m_main.setVerificationStatus(0);
            throw;
        }
    }
    if (result == 3)
        ShowListEnd(false);
    if (result == 2)
        SaveAndPrint();
}

void Verification::VerifyWniosekFields()
{
    // The checks read the controls; the document holds what they show, as a
    // save would write it (it is read at once: its text is not parsed anew).
    m_main.document()->CopyControlsIntoXml();
    Checklist checklist(m_main.mainNotebook(), *this);
    checklist.Run(PartAChecklist());
    VerifyJobsFields();
}

void Verification::VerifyJobsFields()
{
    TaskChecklist tasks(m_main, m_pages, *this);
    tasks.CheckEveryTask();
}

void Verification::BeginCheckItem(const QString &)
{
    // Between the items the window repaints and the timers run, at the pace
    // of a screen rather than of the items, which come faster than a screen
    // can show them; the user's input waits (the window is busy).
    // The counters are counted for the screen too, not at every item: a
    // count walks the whole list.
    StepVerificationProgress();
    if (m_clock() - m_lastRepaint >= RepaintInterval) {
        UpdateVerificationCounts();
        ShowNewEntries();
        QCoreApplication::processEvents();
        m_lastRepaint = m_clock();
    }
}

void Verification::AddEntry(Severity kind, const QString &title, const QString &text, QWidget *control)
{
    auto *entry = new TWeryfikacjaElement(m_main, m_pages.pageWalidacja->WerifikacjaScrollBox, kind, title, text,
                                          control);
    m_newEntries << entry;
    // The entries are counted as they come and go.
    m_counts.count(kind, +1);
    connect(entry, &QObject::destroyed, this, [this, kind] { m_counts.count(kind, -1); });
}

void Verification::ShowNewEntries()
{
    if (m_newEntries.isEmpty())
        return;
    // Shown with the layout off, then laid out once.
    QLayout *entries = m_pages.pageWalidacja->WerifikacjaScrollBox->widget()->layout();
    entries->setEnabled(false);
    for (TWeryfikacjaElement *entry : std::as_const(m_newEntries))
        if (entry)
            entry->show();
    m_newEntries.clear();
    entries->setEnabled(true);
    entries->activate();
}

void Verification::StepVerificationProgress()
{
    QProgressBar *progress = m_pages.pageWalidacja->WeryfikacjaProgress;
    if (progress->value() < progress->maximum())
        progress->setValue(progress->value() + 1);
}

void Verification::EntryCounts::count(Severity kind, int by)
{
    all += by;
    if (kind == Severity::Information)
        correct += by;
    else if (kind == Severity::Error)
        errors += by;
}

void Verification::UpdateVerificationCounts()
{
    // Counted as the entries came and went: a list of thousands is not
    // walked at every repaint of a run.
    Ui::Page_Walidacja &page = *m_pages.pageWalidacja;
    page.WerAllCount->setText(QString::number(m_counts.all));
    page.WerOkCount->setText(QString::number(m_counts.correct));
    page.WerErrCount->setText(QString::number(m_counts.errors));
    page.WerStatsPanel->update();
}

void Verification::WerShowOnlyErrorsClick()
{
    // The counters keep telling what the run found. The list is laid out
    // anew with the entries it shows, in the order the run found them.
    m_onlyErrors = m_pages.pageWalidacja->WerShowOnlyErrors->isChecked();
    QLayout *list = m_pages.pageWalidacja->WerifikacjaScrollBox->widget()->layout();
    while (QLayoutItem *item = list->takeAt(0))
        delete item;
    for (TWeryfikacjaElement *entry : AllEntries()) {
        const bool listed = !m_onlyErrors || entry->Kind() != Severity::Information;
        entry->setVisible(listed);
        if (listed)
            list->addWidget(entry);
    }
}

void Verification::ShowListEnd(bool follow)
{
    m_followListEnd = follow;
    QScrollBar *bar = m_pages.pageWalidacja->WerifikacjaScrollBox->verticalScrollBar();
    bar->setValue(follow ? bar->maximum() : 0);
}

// --- save and print ------------------------------------------------------------------

void Verification::SaveAndPrint()
{
    const MessageButton answer = m_main.desktop().messages->ask(
        MessageKind::Confirmation,
        QStringLiteral("Plik Wniosku został poprawnie zweryfikowany!\r\n\r\nCzy chcesz go teraz zapisać i wydrukować?"),
        MessageButton::Yes | MessageButton::No, MessageButton::No);
    if (answer != MessageButton::Yes)
        return;
    // The file is written without the checksum of an earlier printout; the
    // application in memory keeps it, whichever way the save ends.
    TDocument &document = *m_main.document();
    const QString printed = printoutCrc(document);
    try {
        setPrintoutCrc(document, QString());
        m_main.SaveWniosekExecute();
    } catch (...) {
        setPrintoutCrc(document, printed);
        throw;
    }
    setPrintoutCrc(document, printed);
    PrintFinal();
}

void Verification::PrintFinal()
{
    // The final printout is the print action's; until printing is built that
    // action stays disabled and this does nothing.
    if (PrintoutAllowed(true))
        m_main.action(QStringLiteral("PrintWniosek"))->trigger();
}

bool Verification::PrintoutAllowed(bool final)
{
    UserMessages &messages = *m_main.desktop().messages;
    const int status = m_main.verificationStatus();
    if (status == 1) {
        messages.show(MessageKind::Error, QStringLiteral("Plik Wniosku jest właśnie weryfikowany!\r\n"
                                                         "Proszę poczekać z wydrukiem do końca Weryfikacji!"));
        return false;
    }
    if (!final || status == 2)
        return true;
    const bool never = status == 0;
    const QString question =
        never ? QStringLiteral("Plik Wniosku nie został jeszcze zweryfikowany!\r\n\r\nAby możliwy był wydruk Wniosku, "
                               "musi on najpierw przejść bezbłędnie procedurę Weryfikacji.\r\n\r\nCzy chcesz teraz "
                               "przejść do Weryfikacji?")
              : QStringLiteral("Plik Wniosku nie został jeszcze poprawnie zweryfikowany!\r\n\r\nAby możliwy był wydruk "
                               "Wniosku, musi on najpierw przejść bezbłędnie procedurę Weryfikacji!\r\n\r\nCzy chcesz "
                               "teraz przejść do Weryfikacji?");
    if (messages.ask(never ? MessageKind::Information : MessageKind::Warning, question,
                     MessageButton::Yes | MessageButton::No, MessageButton::No)
        == MessageButton::Yes)
        m_main.action(QStringLiteral("EditVerify"))->trigger();
    return false;
}

// --- the page --------------------------------------------------------------------------

void Verification::EditVerifyExecute()
{
    m_main.mainNotebook()->setCurrentIndex(Pages::PageWalidacja);
    if (!m_main.isEditPageShown())
        m_main.action(QStringLiteral("ClosePrintPreview"))->trigger();
    QTreeWidget *tree = m_main.navigator();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->text(0) == QLatin1String("Weryfikacja Wniosku")) {
            SelectTreeNodeSilently(tree, tree->topLevelItem(i));
            return;
        }
    }
}
