#pragma once

#include "document/DocumentView.h"
#include "document/Severity.h"
#include "ui/desktop/Desktop.h"
#include "ui/window/Pages.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMainWindow>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class BalloonHint;
class DerivedFields;
class PageLayout;
class PageLinks;
class PageNavigation;
class BudgetGrids;
class EntryTables;
class FieldBinding;
class FieldRules;
class IdleUpdate;
class MenuBarFocus;
class TaskControlNames;
class MainPrintHost;
class PrintHost;
class PrintPreview;
class Navigator;
class NotificationStrip;
class ProjectType;
class QAction;
class QComboBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QTreeWidget;
class QWheelEvent;
class ScheduleGrids;
class TAdvPrintDialog;
class TaskList;
class TDocument;
class Verification;

// The main window: one application at a time, edited in pages of fields. It
// is the window itself (menus, actions, toolbars, pages, status bar) and the
// document's view of it; the work of each feature is done by that feature's
// own class, to which the window's handlers forward.
class TMain : public QMainWindow, public DocumentView
{
    Q_OBJECT
public:
    explicit TMain(Desktop &desktop = realDesktop(), QWidget *parent = nullptr);
    ~TMain() override;

    using Page = Pages::Page;
    static constexpr Page PageTalmoLogo = Pages::PageTalmoLogo;
    static constexpr Page PageWstep = Pages::PageWstep;
    static constexpr Page PageDaneWnioskodawcy = Pages::PageDaneWnioskodawcy;
    static constexpr Page PageZadania = Pages::PageZadania;
    static constexpr Page PageJednoZadanie = Pages::PageJednoZadanie;
    static constexpr Page PageZalacznik2 = Pages::PageZalacznik2;
    static constexpr Page PageZalacznik3 = Pages::PageZalacznik3;
    static constexpr Page PageZalacznik4A = Pages::PageZalacznik4A;
    static constexpr Page PageZalacznik4B = Pages::PageZalacznik4B;
    static constexpr Page PageZalacznik5 = Pages::PageZalacznik5;
    static constexpr Page PageWalidacja = Pages::PageWalidacja;

    // --- lifecycle -----------------------------------------------------------
    void FormShow();
    void FirstFormPaint();
    bool FormCloseQuery();
    void FormClose();
    void FormResize();
    bool FormMouseWheel(QWheelEvent *event, QWidget *target);

    // --- actions -------------------------------------------------------------
    QAction *action(const QString &name) const;
    QStringList actionNames() const;
    // Enables an action when enabled holds and its work exists; an action
    // whose work is not built yet stays disabled.
    void enableAction(const QString &name, bool enabled);
    void NewWniosekExecute();
    void OpenWniosekExecute();
    void SaveWniosekExecute();
    void SaveWnisekAsExecute();
    void ExitApplicationExecute();
    void EditCutExecute();
    void EditCopyExecute();
    void EditPasteExecute();
    void EditClearExecute();
    void EditSelectAllExecute();
    void EditNieDotyczyExecute();
    void PrintWniosekExecute();
    void TestPrintExecute();
    void PrintNoVerifyClick();
    void PrintPreviewExecute();
    void ClosePrintPreviewExecute();
    void PreviewFirstPageExecute();
    void PreviewLastPageExecute();
    void PreviewNextPageExecute();
    void PreviewPrevPageExecute();
    void PreviewZoom100Execute();
    void PreviewZoomPageExecute();
    void PreviewZoomWidthExecute();
    void PreviewZoomPlusExecute();
    void PreviewZoomMinusExecute();
    void EditVerifyExecute();
    // Writes the selected task's budget into a workbook and opens it.
    void ExportBudzetToExcelExecute();

    // --- services for the rest of the window ---------------------------------
    QObject *FindComponentByName(const QString &name) const;
    void BeginUpdate();
    void EndUpdate();
    int updateCount() const { return FUpdateCount; }
    bool IsInMemoList(const QWidget *control) const;
    const std::vector<QWidget *> &memoList() const;
    void ApplicationEventsIdle();
    IdleUpdate &idleUpdate() const { return *FIdle; }
    // The control of this window the user works in, also while a menu
    // opened from the keyboard holds the focus; none when the focus is
    // elsewhere.
    QWidget *focusedControl() const;
    void GoToControl(QWidget *control, int taskIndex);
    void ShowBalloonHint(QWidget *control, const QString &title, const QString &text, Severity icon, bool focus);
    void HideBalloonHint(bool keepTracking = false);
    // The navigator's choice, the page layout and the fitting of the page
    // panels, done by the navigation's own classes.
    void NavigatorTreeViewChange();
    void AdjustLayout(QWidget *container, bool animate);
    void MainNotebookPanelResize();

    // --- the window's parts ---------------------------------------------------
    // The pages of fields and their features are built just after the window
    // is first shown, so that it shows at once, or earlier where they are
    // needed first (New, Open, any of these accessors).
    void ensurePages();
    const Pages &pages() const;
    BalloonHint &balloonHint() const { return *FBalloonHint; }
    NotificationStrip &notifications() const { return *FNotifications; }
    FieldRules &fieldRules() const;
    EntryTables &entryTables() const;
    TaskList &taskList() const;
    ProjectType &projectType() const;
    ScheduleGrids &scheduleGrids() const;
    PageLayout &pageLayout() const;
    PageNavigation &pageNavigation() const;
    DerivedFields &derivedFields() const;
    Navigator &navigatorFeature() const { return *FNavigator; }
    PrintPreview &printPreview() const { return *FPrintPreview; }
    Verification &verification() const;
    // The verification run over the whole application.
    void VerifyWniosek();
    // The current page is to be laid out at once, not animated.
    bool relayoutPending() const { return FRelayoutPending; }
    void setRelayoutPending(bool pending) { FRelayoutPending = pending; }
    bool pagesBuilt() const { return FPages->complete(); }
    QStackedWidget *mainNotebook() const;
    QStackedWidget *printPreviewNotebook() const { return PrintPreviewNotebook; }
    QTreeWidget *navigator() const { return NavigatorTreeView; }
    QScrollArea *pageScrollBox(int page) const;
    QString statusPanelText(int panel) const;
    void setStatusPanelText(int panel, const QString &text);

    // --- state read by other parts and by tests --------------------------------
    Desktop &desktop() const { return FDesktop; }
    bool hasDocument() const { return FDocument != nullptr; }
    QString documentFileName() const;
    TDocument *document() const { return FDocument.get(); }
    int currentTaskIndex() const;
    bool isEditPageShown() const;
    bool printingAvailable() const;
    TAdvPrintDialog *printDialog() const;
    // What printing needs of the window: its progress window and events.
    PrintHost &printHost() const;
    int verificationStatus() const { return FVerificationStatus; }
    // Sets the status and shows it; 0 also empties the result list.
    void setVerificationStatus(int status);
    // The values of the document are being copied into the controls: the
    // controls change, the user changed nothing.
    bool writingControls() const { return FWritingControls > 0; }
    // A verification or a printout runs: New, Open, closing and every change
    // of the document are refused with the beep.
    bool isBusy() const { return FVerificationStatus == 1 || FBusyCount > 0; }
    // For handlers that change the document: while the window is busy they
    // do nothing but beep. True when the handler is to stop.
    bool refusedWhileBusy();

    // Marks the window busy for as long as it lives: the user's input to the
    // window is refused with the beep (clicks pass through the pages to the
    // bare window, keys go nowhere), New, Open and closing are refused.
    class BusyScope
    {
    public:
        explicit BusyScope(TMain &main) : m_main(main) { m_main.changeBusy(+1); }
        ~BusyScope() { m_main.changeBusy(-1); }
        BusyScope(const BusyScope &) = delete;
        BusyScope &operator=(const BusyScope &) = delete;

    private:
        TMain &m_main;
    };

    // --- the document's view of the window ------------------------------------
    void ResetView() override;
    void SetNavigatorTree(const QList<NavigatorNode> &topLevel) override;
    int SetNavigatorChildren(const QStringList &path, const QList<NavigatorNode> &children) override;
    int SelectNavigatorNode(const QStringList &path) override;
    void RebuildBudgetGrids() override;
    void ProjectScheduleChanged() override;
    void CopyControlsToXml(xml::Document &xml, const xml::Document &templateXml) override;
    void CopyXmlToControls(const xml::Document &xml) override;
    void CopyControlsToXmlParts(const std::vector<xml::Node> &parts, xml::Document &xml,
                                const xml::Document &templateXml) override;
    void CopyXmlToControlsParts(const std::vector<xml::Node> &parts, const xml::Document &xml) override;
    void RenameJobControls(int currentJob, int newJob) override;
    FieldCaptions CaptionsOfControl(const QString &name) const override;
    void ShowJobPage() override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void FormCreate();
    void FormDestroy();
    void buildFrame();
    QWidget *buildEditPage();
    QWidget *buildPreviewPage();
    void buildStatusBar();
    void buildActions();
    void buildMenusAndToolbars();
    void createPrintDialog();
    void collectMemos();
    void showGreeting();
    void runAction(const std::function<void()> &work);
    void changeBusy(int delta);
    // Whether input refused while busy is to beep: a press of a key or a
    // button, not in the second after the last such beep.
    bool refusedInputTold(const QEvent &event);
    bool offerToSaveCurrentDocument(const QString &question);
    void freeDocument();
    FileDialogRequest rvxDialog(const QString &title) const;
    bool saveAsWithDialog();
    FieldBinding &binding();

    Desktop &FDesktop;

    // Frame.
    QStackedWidget *PrintPreviewNotebook = nullptr;
    QWidget *EditPage = nullptr;
    QWidget *PreviewPage = nullptr;
    QMenuBar *ActionMainMenuBar = nullptr;
    QToolBar *ActionToolBar = nullptr;
    QWidget *TreePanel = nullptr;
    QTreeWidget *NavigatorTreeView = nullptr;
    QSplitter *MainSplitter = nullptr;
    QWidget *MainNotebookPanel = nullptr;
    QStackedWidget *MainNotebook = nullptr;
    QLabel *StatusPanel0 = nullptr;
    QLabel *StatusPanel1 = nullptr;
    QPushButton *PrintNoVerify = nullptr;
    QMenuBar *ActionMainMenuBar1 = nullptr;
    QToolBar *ActionToolBar1 = nullptr;
    QToolBar *ActionToolBar2 = nullptr;
    QComboBox *PrintPreviewZoomCombo = nullptr;
    QLabel *PrinPreviewInfoLabel = nullptr;
    QScrollArea *PrintPreviewViewPort = nullptr;

    // The features of the window.
    std::unique_ptr<Pages> FPages;
    NotificationStrip *FNotifications = nullptr;
    BalloonHint *FBalloonHint = nullptr;
    FieldRules *FFieldRules = nullptr;
    EntryTables *FEntryTables = nullptr;
    TaskList *FTaskList = nullptr;
    ProjectType *FProjectType = nullptr;
    ScheduleGrids *FScheduleGrids = nullptr;
    BudgetGrids *FBudgetGrids = nullptr;
    PageLayout *FPageLayout = nullptr;
    PageNavigation *FPageNavigation = nullptr;
    PageLinks *FPageLinks = nullptr;
    DerivedFields *FDerivedFields = nullptr;
    Verification *FVerification = nullptr;
    IdleUpdate *FIdle = nullptr;
    MenuBarFocus *FMenuBarFocus = nullptr;
    PrintPreview *FPrintPreview = nullptr;
    std::unique_ptr<Navigator> FNavigator;
    std::unique_ptr<FieldBinding> FBinding;
    std::unique_ptr<TaskControlNames> FTaskControlNames;
    class WindowGridHost;
    std::unique_ptr<WindowGridHost> FGridHost; // what the grids need of the window

    std::unique_ptr<TDocument> FDocument;
    QString FClosedDocumentFile; // of the application closed last
    std::unique_ptr<TAdvPrintDialog> FPrintDialog;
    std::unique_ptr<MainPrintHost> FPrintHost; // progress and events for printing
    QHash<QString, QAction *> FActions;
    QStringList FActionOrder;
    QSet<QAction *> FActionsWithWork; // the actions whose work is built

    // State.
    int FUpdateCount = 0;
    std::vector<QWidget *> FMemoList;
    bool FRelayoutPending = false;
    int FVerificationStatus = 0;
    int FBusyCount = 0;
    // Since input refused while busy last beeped, so that typing on beeps
    // once a second, not at every key.
    QElapsedTimer FRefusedInputBeep;
    int FWritingControls = 0;
    bool PrintingAvailable = false;
    bool FFirstPaintSeen = false;
    bool FFirstPaintDone = false;
    bool FClosing = false;
    bool FDestroying = false;
};
