/*
 * Builds and runs the main window. The constructor makes the frame (edit page, preview page and
 * status bar), while ensurePages creates the rest of the field pages and the feature objects that
 * work on them, and those features' accessors call it first. The window owns the document, the
 * print dialog and host, the balloon and the grid host, and FormDestroy tears them down in a fixed
 * order. An application-wide event filter swallows user input while a verification or printout
 * runs, beeping at most once a second, and offers wheel events to page navigation. Closing asks to
 * save an open application, and the first paint starts the fade-in.
 */
#include "ui/window/MainForm.h"
#include "ui/window/EditPage.h"
#include "ui/window/WindowHelpers.h"
#include "ui/binding/TaskControlNames.h"

#include "document/Cp1250.h"
#include "document/Guard.h"
#include "document/UserMessages.h"
#include "document/Version.h"
#include "document/document.h"
#include "grid/StringGrid.h"
#include "grid/WindowEffects.h"
#include "print/AdvPrintDialog.h"
#include "ui/binding/Binding.h"
#include "ui/budget/BudgetGrids.h"
#include "ui/fields/EntryTables.h"
#include "ui/fields/FieldRules.h"
#include "ui/fields/TypingOrder.h"
#include "ui/fields/MenuBarFocus.h"
#include "ui/idle/IdleUpdate.h"
#include "ui/idle/DerivedFields.h"
#include "ui/navigation/Navigator.h"
#include "ui/navigation/PageLayout.h"
#include "ui/navigation/PageLinks.h"
#include "ui/navigation/PageNavigation.h"
#include "ui/notify/Balloon.h"
#include "ui/notify/Notifications.h"
#include "ui/preview/PreviewPage.h"
#include "ui/preview/PrintPreview.h"
#include "ui/progress/MainPrintHost.h"
#include "ui/schedule/ScheduleGrids.h"
#include "ui/tasks/ProjectType.h"
#include "ui/tasks/TaskList.h"
#include "ui/verification/Verification.h"

#include "ui_Page_JednoZadanie.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {

const QString kCaption = QStringLiteral("TALMO - Formulant RVX");

// The long-text memos that the page layout grows to their content.
const char *const kMemoNames[] = {
    "A6_Nieodplatna", "A6_Odplatna", "A7_Przedmiot", "A8_Opis", "B1_NazwyJednostek", "B1_OpisZadania",
    "B1_DoborInstrum", "B1_Miejsca", "B2_Beneficjenci", "B2_NalezyWykazac", "B4_Rezultaty", "B5_Bazowe",
    "B5_Wkladu", "B5_Produktu", "B5_Rezultatu", "B5_Opis", "B6_Kadry", "B6_Lokale", "B6_Doswiadczenie",
    "B7_NazwaAdres", "B7_Opis", "B8_Opis", "B10_Opis"};

} // namespace

// The window's balloon, beep and message boxes, as its grids see them.
class TMain::WindowGridHost : public GridHost
{
public:
    WindowGridHost(BalloonHint &balloon, Desktop &desktop) : m_balloon(balloon), m_desktop(desktop) {}
    BalloonHints &hints() override { return m_balloon; }
    UserMessages &messages() override { return *m_desktop.messages; }
    void beep() override { m_desktop.sounds->beep(); }

private:
    BalloonHint &m_balloon;
    Desktop &m_desktop;
};

// The order of these steps matters. Menus and toolbars are filled with actions looked up by name,
// so the actions must exist first. The application-wide filter is installed only after FormCreate
// has made the objects the handlers use.
TMain::TMain(Desktop &desktop, QWidget *parent) : QMainWindow(parent), FDesktop(desktop)
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(kCaption);
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    setMinimumSize(788, 546);
    // What the configuration reports when it is first read reaches the
    // window's message boxes.
    setUserMessages(FDesktop.messages);
    buildFrame();
    buildActions();
    buildMenusAndToolbars();
    FormCreate();
    qApp->installEventFilter(this);
    // Keys typed right after a click follow the click into its field.
    new TypingOrder(this);
}

// Teardown runs here, before QMainWindow's destructor deletes the children, so FDestroying is set
// and the pages go while every member is still valid.
TMain::~TMain()
{
    FormDestroy();
}

// --- frame -------------------------------------------------------------------------------

void TMain::buildFrame()
{
    // The edit page is index 0 of the central stack and the preview page is index 1;
    // isEditPageShown compares the current widget with EditPage.
    PrintPreviewNotebook = new QStackedWidget(this);
    PrintPreviewNotebook->setObjectName(QStringLiteral("PrintPreviewNotebook"));
    setCentralWidget(PrintPreviewNotebook);
    PrintPreviewNotebook->addWidget(buildEditPage());
    PrintPreviewNotebook->addWidget(buildPreviewPage());
    buildStatusBar();
}

QWidget *TMain::buildEditPage()
{
    // The notebook column is not kept as a member; it is used only to insert the notification
    // strip at index 0, above the notebook.
    const EditPageControls controls = BuildEditPage();
    EditPage = controls.page;
    ActionMainMenuBar = controls.menuBar;
    ActionToolBar = controls.toolBar;
    MainSplitter = controls.splitter;
    TreePanel = controls.treePanel;
    NavigatorTreeView = controls.navigatorTree;
    MainNotebookPanel = controls.notebookPanel;
    MainNotebook = controls.notebook;
    FNavigator = std::make_unique<Navigator>(NavigatorTreeView);
    NotificationStrip::Window window;
    // The strip sees the window only through these callbacks. They report the current task, jump
    // to a control (ignored while no application is open) and return the scroll area of the
    // visible notebook page. That scroll area is null when the notebook has no current page.
    window.currentTask = [this] { return currentTaskIndex(); };
    window.goTo = [this](QWidget *control, int task) {
        if (hasDocument())
            GoToControl(control, task);
    };
    window.shownPage = [this]() -> QScrollArea * {
        QWidget *page = MainNotebook->currentWidget();
        return page ? page->findChild<QScrollArea *>() : nullptr;
    };
    FNotifications = new NotificationStrip(*FDesktop.sounds, window, MainNotebookPanel);
    controls.notebookColumn->insertWidget(0, FNotifications);
    // Pages starts incomplete; ensurePages adds the rest of the pages later.
    FPages = std::make_unique<Pages>(MainNotebook);
    FPageLinks = new PageLinks(*this, *FPages);

    // A trial printout of a chosen range without verification; the window
    // never shows the button.
    PrintNoVerify = new QPushButton(QStringLiteral("Drukuj bez weryfikacji"), EditPage);
    PrintNoVerify->setObjectName(QStringLiteral("PrintNoVerify"));
    PrintNoVerify->hide();
    connect(PrintNoVerify, &QPushButton::clicked, this, [this] { runAction([this] { PrintNoVerifyClick(); }); });
    return EditPage;
}

QWidget *TMain::buildPreviewPage()
{
    const PreviewPageControls controls = BuildPreviewPage();
    PreviewPage = controls.page;
    ActionMainMenuBar1 = controls.menuBar;
    ActionToolBar1 = controls.pageBar;
    PrintPreviewZoomCombo = controls.zoomCombo;
    PrinPreviewInfoLabel = controls.infoLabel;
    ActionToolBar2 = controls.closeBar;
    PrintPreviewViewPort = controls.viewPort;
    return PreviewPage;
}

void TMain::buildStatusBar()
{
    // The version and the hints.
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(true);
    // Panel 0 keeps a fixed width for the version text set in FormCreate. Panel 1 takes the
    // stretch and receives the greeting and the actions' status tips.
    StatusPanel0 = new QLabel(bar);
    StatusPanel0->setObjectName(QStringLiteral("StatusBar_Panel0"));
    StatusPanel0->setFixedWidth(235);
    StatusPanel1 = new QLabel(bar);
    StatusPanel1->setObjectName(QStringLiteral("StatusBar_Panel1"));
    StatusPanel1->setMinimumWidth(400);
    bar->addWidget(StatusPanel0);
    bar->addWidget(StatusPanel1, 1);
}

bool TMain::printingAvailable() const
{
    // createPrintDialog does its work at most once, so the const_cast only triggers that one-time
    // set-up before PrintingAvailable is read.
    const_cast<TMain *>(this)->createPrintDialog();
    return PrintingAvailable;
}

TAdvPrintDialog *TMain::printDialog() const
{
    const_cast<TMain *>(this)->createPrintDialog();
    return FPrintDialog.get();
}

PrintHost &TMain::printHost() const
{
    return *FPrintHost;
}

QScrollArea *TMain::pageScrollBox(int page) const
{
    // Going through pages() means this also builds the remaining pages when needed.
    return pages().scrollBox(page);
}

const Pages &TMain::pages() const
{
    const_cast<TMain *>(this)->ensurePages();
    return *FPages;
}

QStackedWidget *TMain::mainNotebook() const
{
    const_cast<TMain *>(this)->ensurePages();
    return MainNotebook;
}

FieldRules &TMain::fieldRules() const
{
    const_cast<TMain *>(this)->ensurePages();
    return *FFieldRules;
}

ProjectType &TMain::projectType() const
{
    const_cast<TMain *>(this)->ensurePages();
    return *FProjectType;
}

PageLayout &TMain::pageLayout() const
{
    const_cast<TMain *>(this)->ensurePages();
    return *FPageLayout;
}

PageNavigation &TMain::pageNavigation() const
{
    const_cast<TMain *>(this)->ensurePages();
    return *FPageNavigation;
}

DerivedFields &TMain::derivedFields() const
{
    const_cast<TMain *>(this)->ensurePages();
    return *FDerivedFields;
}

EntryTables &TMain::entryTables() const
{
    const_cast<TMain *>(this)->ensurePages();
    return *FEntryTables;
}

ScheduleGrids &TMain::scheduleGrids() const
{
    const_cast<TMain *>(this)->ensurePages();
    return *FScheduleGrids;
}

TaskList &TMain::taskList() const
{
    const_cast<TMain *>(this)->ensurePages();
    return *FTaskList;
}

Verification &TMain::verification() const
{
    const_cast<TMain *>(this)->ensurePages();
    return *FVerification;
}

QWidget *TMain::focusedControl() const
{
    // Before FormCreate makes MenuBarFocus, the application's focus widget is used; afterwards
    // MenuBarFocus decides. A control in another top-level window, such as the balloon, yields
    // null.
    QWidget *control = FMenuBarFocus ? FMenuBarFocus->control() : QApplication::focusWidget();
    return control && control->window() == this ? control : nullptr;
}

const std::vector<QWidget *> &TMain::memoList() const
{
    const_cast<TMain *>(this)->ensurePages();
    return FMemoList;
}

// --- lifecycle -------------------------------------------------------------------------

void TMain::createPrintDialog()
{
    // Printing is available when the dialog could be set up (a PDF file
    // always counts as a printer). Setting it up asks the print system for its
    // printers, which loads its libraries and may ask a print server: it
    // comes with the pages or when first asked about, never at the start.
    if (FPrintDialog)
        return;
    // The dialog is stored before its set-up, so a set-up that throws is not retried on later
    // calls and PrintingAvailable stays false.
    FPrintDialog = std::make_unique<TAdvPrintDialog>();
    try {
        FPrintDialog->SetCopies(1);
        FPrintDialog->FromPage = -1;
        FPrintDialog->ToPage = -1;
        FPrintDialog->MinPage = 1;
        FPrintDialog->MaxPage = 9999;
        FPrintDialog->Options = PrintDialogOption::PageNums | PrintDialogOption::Selection;
        PrintingAvailable = true;
    } catch (...) {
        PrintingAvailable = false;
    }
}

void TMain::collectMemos()
{
    // Each name in kMemoNames is looked up by object name among the window's controls. A name with
    // no control is skipped, so the list keeps the table's order but may be shorter.
    FMemoList.clear();
    const QHash<QString, QWidget *> controls = ControlsByName<QWidget>(this);
    for (const char *name : kMemoNames)
        if (QWidget *memo = controls.value(QString::fromLatin1(name)))
            FMemoList.push_back(memo);
    FRelayoutPending = false;
}

void TMain::FormCreate()
{
    // The grid host needs the balloon, so it is made after it. FIdle exists only from near the
    // end, and ApplicationEventsIdle runs the first idle pass immediately.
    FPrintHost = std::make_unique<MainPrintHost>(*this);
    PrintPreviewNotebook->setCurrentWidget(EditPage);
    setStatusPanelText(0, GetFileVersionStr(QStringLiteral("Wersja Formulant: %d.%d.%3.3d.%3.3d")));
    showGreeting();
    FBalloonHint = new BalloonHint(this, *FDesktop.sounds, *FDesktop.messages);
    // A message listing characters (a file refused for them) shows them in
    // the window's font, as the balloon does.
    SetCharacterDrawnTest([](char32_t code) { return QFontMetrics(QApplication::font()).inFontUcs4(code); });
    FPrintPreview = new PrintPreview(*this, PrintPreviewViewPort, PrintPreviewZoomCombo, PrinPreviewInfoLabel);
    FGridHost = std::make_unique<WindowGridHost>(*FBalloonHint, FDesktop);
    FVerificationStatus = 0;
    ResetView();

    // The window is centred when first shown.
    resize(900, 700);
    // With no primary screen, the position is left to the system.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FMenuBarFocus = new MenuBarFocus(this);
    FIdle = new IdleUpdate(*this);
    ApplicationEventsIdle();
}

void TMain::showGreeting()
{
    // A window without an application says how to begin.
    setStatusPanelText(1, QStringLiteral("Aby rozpocząć utwórz nowy Wniosek lub otwórz już istniejący."));
}

// Runs once: Pages reports complete right after addTheRest, so a nested call from any constructor
// below returns at once. The order follows the dependencies. Grids get the grid host before the
// features wrap them, and the schedule callback reads FScheduleGrids, which is made just above it.
// PageLinks connects only once the pages exist, and ProjectType comes after ResetView so that
// reset does not clear its buttons.
void TMain::ensurePages()
{
    if (FPages->complete())
        return;
    FPages->addTheRest();
    createPrintDialog();
    collectMemos();
    // Every StringGrid in the notebook, including those just added, reports through the window's
    // grid host.
    const auto grids = MainNotebook->findChildren<StringGrid *>();
    for (StringGrid *grid : grids)
        grid->SetHost(*FGridHost);
    FTaskList = new TaskList(*this, *FPages);
    FEntryTables = new EntryTables(this, *FPages, *FDesktop.messages);
    FScheduleGrids = new ScheduleGrids(*this, *FPages);
    FPageLayout = new PageLayout(*this, *FPages);
    FPageLayout->projectScheduleLayout = [this](bool animate) { FScheduleGrids->AdjustProjectSchedule(animate); };
    FPageNavigation = new PageNavigation(*this, *FPages);
    FPageLinks->connectPages();
    FDerivedFields = new DerivedFields(*this, *FPages);
    FBudgetGrids = new BudgetGrids(*this, *FPages, *FDesktop.messages);
    FFieldRules = new FieldRules(MainNotebook, *FPages, FDesktop, *FBalloonHint, *FNotifications);
    // After the field rules: it watches what their date buttons write.
    FVerification = new Verification(*this, *FPages);
    // The export button on the PageZalacznik5 page takes the export action as its default, so its
    // text, icon and enabled state follow that action.
    FPages->scrollBox(PageZalacznik5)
        ->findChild<QToolButton *>(QStringLiteral("ExcelExportBtn"))
        ->setDefaultAction(action(QStringLiteral("ExportBudzetToExcel")));
    // The new pages start empty; the project type's buttons then show the
    // choice of the configuration.
    ResetView();
    FProjectType = new ProjectType(*this, *FPages);
}

void TMain::FormDestroy()
{
    // Idle passes and event filtering stop before anything is freed, so neither reaches a
    // half-destroyed feature.
    FDestroying = true;
    FIdle->stop();
    if (FFieldRules)
        FFieldRules->windowClosing();
    qApp->removeEventFilter(this);
    // The document goes without resetting the fields: they go next.
    FDocument.reset();
    FBinding.reset();
    FBalloonHint->HideBalloonHint(false);
    if (FPrintPreview)
        FPrintPreview->windowClosing();
    // The pages go while the window is still whole, so that whatever their
    // controls report on their way out reaches a window that knows it is
    // going.
    delete centralWidget();
    // The desktop's message sink is unset only if it is still the one the constructor installed; a
    // sink set meanwhile is left in place.
    if (&userMessages() == FDesktop.messages)
        setUserMessages(nullptr);
}

void TMain::FormShow()
{
    // The fade is prepared only until the first paint has completed, so showing the window again
    // later does not hide it.
    grid::PrepareFadeIn(this);
}

void TMain::FirstFormPaint()
{
    FFirstPaintDone = true;
    grid::FadeInWindow(this);
}

void TMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!FFirstPaintDone)
        FormShow();
}

bool TMain::FormCloseQuery()
{
    HideBalloonHint(false);
    // A busy window refuses to close with a beep. With an application open, No closes without
    // saving and Cancel keeps the window. Yes saves first and closes only if RunGuarded returns
    // true for the save.
    if (isBusy()) {
        FDesktop.sounds->beep();
        return false;
    }
    if (!hasDocument())
        return true;
    const MessageButton answer = FDesktop.messages->ask(
        MessageKind::Confirmation,
        QStringLiteral("Wniosek mógł nie zostać zapisany od czasu ostatniej modyfikacji.\r\n"
                       "Czy chcesz go zapisać przed zamknięciem aplikacji?"),
        MessageButton::Yes | MessageButton::No | MessageButton::Cancel, MessageButton::Cancel);
    if (answer == MessageButton::Cancel)
        return false;
    if (answer == MessageButton::Yes)
        return RunGuarded(*FDesktop.messages, [this] { SaveWniosekExecute(); });
    return true;
}

void TMain::FormClose()
{
    // The window hides with the fade; where windows cannot fade it hides at once.
    grid::FadeOutWindow(this, [] {});
}

void TMain::closeEvent(QCloseEvent *event)
{
    bool canClose = false;
    // If FormCloseQuery throws, canClose stays false and the window stays open.
    RunGuarded(*FDesktop.messages, [&] { canClose = FormCloseQuery(); });
    if (!canClose) {
        event->ignore();
        return;
    }
    // Once closing is accepted, FClosing stops wheel handling in the filter, and idle passes stop
    // before the fade-out starts.
    FClosing = true;
    FIdle->stop();
    FormClose();
    event->accept();
}

void TMain::FormResize()
{
    // Only with an application open does a resize mark the current page for an immediate rather
    // than animated layout.
    if (hasDocument())
        FRelayoutPending = true;
}

void TMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The balloon would no longer sit by its control after a move or resize, so it is hidden with
    // keepTracking set to true.
    HideBalloonHint(true);
    FormResize();
}

void TMain::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    HideBalloonHint(true);
}

void TMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Losing activation hides the balloon fully, except when activation moved to the balloon's own
    // window, which would otherwise vanish as soon as it is clicked.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && FBalloonHint
        && !FBalloonHint->balloon()->isActiveWindow())
        HideBalloonHint(false);
}

bool TMain::event(QEvent *event)
{
    // The first paint is let through, and FirstFormPaint runs from the event loop after it to fade
    // the window in. FFirstPaintSeen stops further paints from queuing another call before the
    // timer fires.
    if (event->type() == QEvent::Paint && !FFirstPaintDone && !FFirstPaintSeen) {
        FFirstPaintSeen = true;
        const bool handled = QMainWindow::event(event);
        // The pages beyond the start page are built when first needed (the
        // first New or Open, or anything that asks for them), not here: the
        // window is ready to use before them.
        QTimer::singleShot(0, this, [this] { FirstFormPaint(); });
        return handled;
    }
    if (event->type() == QEvent::StatusTip) {
        // The hints of the actions go to the second panel of the status bar,
        // and go again when the mouse leaves the action.
        setStatusPanelText(1, static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

namespace {

// The events treated as user input by the busy check. Paint, timer and focus events still pass, so
// the window keeps drawing while busy.
bool isUserInput(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace

bool TMain::refusedInputTold(const QEvent &event)
{
    // Mouse releases, key releases, auto-repeats, wheel events and a lone Shift, Ctrl, Alt, Meta
    // or AltGr never beep. Example: key presses at 0, 400 and 1200 ms beep at 0 and 1200, and the
    // press at 400 is swallowed silently. The first refused press always beeps because the timer
    // is not yet valid.
    bool pressed = event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick;
    if (event.type() == QEvent::KeyPress) {
        const auto &key = static_cast<const QKeyEvent &>(event);
        const bool modifierAlone = key.key() == Qt::Key_Shift || key.key() == Qt::Key_Control
            || key.key() == Qt::Key_Alt || key.key() == Qt::Key_Meta || key.key() == Qt::Key_AltGr;
        pressed = !modifierAlone && !key.isAutoRepeat();
    }
    if (!pressed)
        return false;
    if (FRefusedInputBeep.isValid() && !FRefusedInputBeep.hasExpired(1000))
        return false;
    FRefusedInputBeep.start();
    return true;
}

bool TMain::eventFilter(QObject *watched, QEvent *event)
{
    // While a long operation runs, input to the window is refused: a click
    // kept for later could land on what has moved since, and keys kept
    // without it in another field. The beep tells the user so. The progress
    // window is a window of its own and takes what it needs.
    if (isBusy() && isUserInput(event)) {
        // Only input aimed at this window's widgets is swallowed, beep or not; other top-level
        // windows still get theirs.
        if (auto *w = qobject_cast<QWidget *>(watched); w && w->window() == this) {
            if (refusedInputTold(*event))
                FDesktop.sounds->beep();
            return true;
        }
    }
    // Wheel events on any widget of the window go to page navigation first. They are withheld from
    // the widget under the mouse only when navigation reports them handled, and a throw leaves
    // handled false.
    if (event->type() == QEvent::Wheel) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == this && !FClosing) {
            bool handled = false;
            RunGuarded(*FDesktop.messages, [&] { handled = FormMouseWheel(static_cast<QWheelEvent *>(event), w); });
            if (handled)
                return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- services ----------------------------------------------------------------------------

QObject *TMain::FindComponentByName(const QString &name) const
{
    // An empty name finds nothing instead of matching an unnamed object. The pages are built first
    // so that their controls can be found. The window matches its own object name; otherwise the
    // first descendant with that name is returned.
    if (name.isEmpty())
        return nullptr;
    const_cast<TMain *>(this)->ensurePages();
    if (objectName() == name)
        return const_cast<TMain *>(this);
    return findChild<QObject *>(name);
}

void TMain::BeginUpdate()
{
    // Updates nest: each BeginUpdate needs one EndUpdate, and an extra EndUpdate is ignored
    // instead of driving the count negative. Example: Begin, Begin, End leaves 1 and repaints
    // nothing; the second End reaches 0, repaints and requests the idle pass.
    ++FUpdateCount;
}

void TMain::EndUpdate()
{
    if (FUpdateCount > 0)
        --FUpdateCount;
    if (FUpdateCount == 0) {
        update();
        // The passes skipped meanwhile come now.
        FIdle->request();
    }
}

void TMain::changeBusy(int delta)
{
    // BusyScope calls this with +1 and -1. While the count is above zero the pages ignore the
    // mouse, and clicks reach the bare window, where the filter refuses them. After FormDestroy
    // deletes the central widget, centralWidget() is null, hence the check.
    FBusyCount += delta;
    if (QWidget *pages = centralWidget())
        pages->setAttribute(Qt::WA_TransparentForMouseEvents, FBusyCount > 0);
}

bool TMain::IsInMemoList(const QWidget *control) const
{
    // This builds the pages if needed; a null control is never in the list.
    const std::vector<QWidget *> &memos = memoList();
    return control && std::find(memos.begin(), memos.end(), control) != memos.end();
}

bool TMain::isEditPageShown() const
{
    return PrintPreviewNotebook->currentWidget() == EditPage;
}

QString TMain::statusPanelText(int panel) const
{
    // Any panel other than 0 means panel 1.
    return panel == 0 ? StatusPanel0->text() : StatusPanel1->text();
}

void TMain::setStatusPanelText(int panel, const QString &text)
{
    (panel == 0 ? StatusPanel0 : StatusPanel1)->setText(text);
}

void TMain::ApplicationEventsIdle()
{
    FIdle->run();
}

void TMain::ShowBalloonHint(QWidget *control, const QString &title, const QString &text, Severity icon, bool focus)
{
    FBalloonHint->ShowBalloonHint(control, title, text, icon, focus);
}

void TMain::HideBalloonHint(bool keepTracking)
{
    if (FBalloonHint)
        FBalloonHint->HideBalloonHint(keepTracking);
}

void TMain::NavigatorTreeViewChange()
{
    // Each of these forwarders builds the pages through its accessor before delegating.
    pageNavigation().NavigatorTreeViewChange();
}

void TMain::AdjustLayout(QWidget *container, bool animate)
{
    pageLayout().AdjustLayout(container, animate);
}

void TMain::MainNotebookPanelResize()
{
    pageLayout().MainNotebookPanelResize();
}

void TMain::setVerificationStatus(int status)
{
    FVerificationStatus = status;
    // Before the pages are built there is no Verification, and the status is only stored.
    if (FVerification)
        FVerification->ShowVerificationStatus();
}

void TMain::VerifyWniosek()
{
    verification().VerifyWniosek();
}

bool TMain::FormMouseWheel(QWheelEvent *event, QWidget *target)
{
    // Returns false until page navigation is built, so wheel events reach their widgets as usual.
    return FPageNavigation && FPageNavigation->FormMouseWheel(event, target);
}

void TMain::GoToControl(QWidget *control, int taskIndex)
{
    pageNavigation().GoToControl(control, taskIndex);
}
