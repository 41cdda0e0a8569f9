#pragma once

#include "ui/desktop/Desktop.h"
#include "grid/BalloonHints.h"
#include "document/DocumentView.h"
#include "document/Xml.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenuBar;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QPushButton;
class QWheelEvent;
class Balloon;
class TDocument;
class FieldBinding;
class TAdvPrintDialog;
class MainPrintHost;

namespace Ui {
class Page_TalmoLogo;
class Page_Wstep;
class Page_DaneWnioskodawcy;
class Page_Zadania;
class Page_JednoZadanie;
class Page_Zalacznik2;
class Page_Zalacznik3;
class Page_Zalacznik4A;
class Page_Zalacznik4B;
class Page_Zalacznik5;
class Page_Walidacja;
} // namespace Ui

// The main window's balloon offered to the grids and their editors.
class TMain;
class MainBalloonHints : public BalloonHints
{
public:
    explicit MainBalloonHints(TMain &main) : m_main(main) {}
    void show(QWidget *control, const QString &title, const QString &text, BalloonIcon icon, bool focus) override;
    void hide(bool keepTracking) override;

private:
    TMain &m_main;
};


// The main window: one application at a time, edited in pages of fields,
// with its menus, toolbar, navigator, notifications and balloon hints.
class TMain : public QMainWindow, public DocumentView
{
    Q_OBJECT
public:
    explicit TMain(Desktop &desktop = realDesktop(), QWidget *parent = nullptr);
    ~TMain() override;

    // Pages of MainNotebook.
    enum Page {
        PageTalmoLogo = 0,
        PageWstep = 1,
        PageDaneWnioskodawcy = 2,
        PageZadania = 3,
        PageJednoZadanie = 4,
        PageZalacznik2 = 5,
        PageZalacznik3 = 6,
        PageZalacznik4A = 7,
        PageZalacznik4B = 8,
        PageZalacznik5 = 9,
        PageWalidacja = 10,
    };

    // --- lifecycle --------------------------------------------------------
    void FormShow();
    void FirstFormPaint();
    bool FormCloseQuery();
    void FormClose();
    void FormResize();
    bool FormMouseWheel(QWheelEvent *event, QWidget *target);
    void SmoothScrollBy(QScrollArea *scrollBox, int delta);

    // --- actions -------------------------------------------------------------
    QAction *action(const QString &name) const;
    QStringList actionNames() const;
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
    void EditVerifyExecute();
    void PrintNoVerifyClick();

    // --- services for the rest of the window -------------------------------
    QObject *FindComponentByName(const QString &name) const;
    void BeginUpdate();
    void EndUpdate();
    int updateCount() const { return FUpdateCount; }
    bool IsInMemoList(const QWidget *control) const;
    const std::vector<QWidget *> &memoList() const { return FMemoList; }
    void ApplicationEventsIdle();
    void GoToControl(QWidget *control, int taskIndex);

    // --- balloon hint ------------------------------------------------------
    enum BalloonIcon { IconNone = 0, IconInfo = 1, IconWarning = 2, IconError = 3 };
    void ShowBalloonHint(QWidget *control, const QString &title, const QString &text, int icon, bool focus);
    void ShowBalloonHintAt(const QPoint &screenPoint, const QString &title, const QString &text, int icon);
    void HideBalloonHint(bool keepTracking = false);
    QPoint GetBalloonHintAnchor(QWidget *control) const;
    void BalloonHintTimerTimer();
    Balloon *balloon() const { return m_balloon; }
    bool balloonShown() const;
    QWidget *balloonControl() const { return m_balloonControl; }

    // --- fields: input filters, validators and field hints -------------------
    // Validators run when their field is left, key filters for every typed
    // character (a filter refuses a character by setting it to code 0).
    QString GetEditText(QWidget *control) const;
    void SetEditText(QWidget *control, const QString &text);
    void ValidateAsDate(QWidget *Sender);
    void ValidateAsTalmoNo(QWidget *Sender);
    void ValidateAsPhoneNumber(QWidget *Sender);
    void ValidateAsCurrency(QWidget *Sender);
    void ValidateAsEmail(QWidget *Sender);
    void A1_HomesiteExit(QWidget *Sender);
    void A1_KodPocztowyExit(QWidget *Sender);
    void ValidateAsKRS(QWidget *Sender);
    void ValidateAsNIP(QWidget *Sender);
    void ValidateAsRegon(QWidget *Sender);
    void PhoneKeyPress(QWidget *Sender, QChar &Key);
    void DateKeyPress(QWidget *Sender, QChar &Key);
    void PositiveIntegerKeyPress(QWidget *Sender, QChar &Key);
    void A1_EmailKeyPress(QWidget *Sender, QChar &Key);
    void A1_KodPocztowyKeyPress(QWidget *Sender, QChar &Key);
    void KRSKeyPress(QWidget *Sender, QChar &Key);
    void NIPKeyPress(QWidget *Sender, QChar &Key);
    void REGONKeyPress(QWidget *Sender, QChar &Key);
    void CurrencyKeyPress(QWidget *Sender, QChar &Key);
    void TalmoNoKeyPress(QWidget *Sender, QChar &Key);
    void EditNieDotyczyExecute();
    void EditDate_BtnClick(QWidget *Sender);
    void DateEditChange(QWidget *Sender);
    void B9_WysSrotFinansBenefi_Change();
    void B9R2_WysSrotFinansBenefiChange();
    void B9R3_WysSrotFinansBenefiChange();
    void B9R4_WysSrotFinansBenefiChange();
    void B9R5_WysSrotFinansBenefiChange();
    void B9R2_WysSrotFinansChange();
    void B9R3_WysSrotFinansChange();
    void B9R4_WysSrotFinansChange();
    void B9R5_WysSrotFinansChange();
    // Tables of part A and of the bank accounts, after their rows changed.
    void A2_ReprezentanciRowsChanged();
    void A3_OsobyUpowaznioneRowsChanged();
    void A9_InfoOKorzystaniuRowsChanged();
    void A9_InfoOKorzystaniuExit();
    void AZ3_RachunkiRowsChanged();
    // The task types of the task name (the LISTAZADAN resource).
    xml::Document ListaZadan;

    // --- state read by other parts and by tests ------------------------------
    Desktop &desktop() const { return m_desktop; }
    bool hasDocument() const;
    QString documentFileName() const;
    TDocument *document() const { return FDocument.get(); }
    // A verification or a printout runs: New, Open and closing are refused.
    void setOperationRunning(bool running) { m_operationRunning = running; }
    bool isBusy() const { return FVerificationStatus == 1 || m_operationRunning; }

    // --- the document's view of the window ---------------------------------
    void ResetView() override;
    void SetNavigatorTree(const QList<NavigatorNode> &topLevel) override;
    int SetNavigatorChildren(const QStringList &path, const QList<NavigatorNode> &children) override;
    int SelectNavigatorNode(const QStringList &path) override;
    void RebuildBudgetGrids() override;
    void ProjectScheduleChanged() override;
    void CopyControlsToXml(xml::Document &xml, const xml::Document &templateXml) override;
    void CopyXmlToControls(const xml::Document &xml) override;
    void RenameJobControls(int currentJob, int newJob) override;
    void ShowJobPage() override;
    int currentTaskIndex() const;
    int verificationStatus() const { return FVerificationStatus; }
    void setVerificationStatus(int status);
    bool printingAvailable() const { return PrintingAvailable; }
    TAdvPrintDialog *printDialog() const { return FPrintDialog.get(); }
    bool isEditPageShown() const;
    bool isDestroying() const { return m_destroying; }
    QStackedWidget *mainNotebook() const { return MainNotebook; }
    QStackedWidget *printPreviewNotebook() const { return PrintPreviewNotebook; }
    QTreeWidget *navigator() const { return NavigatorTreeView; }
    QFrame *notificationsPanel() const { return NotificationsPanel; }
    QScrollArea *notificationsScrollBox() const { return NotificationsScrollBox; }
    QString statusPanelText(int panel) const;
    void setStatusPanelText(int panel, const QString &text);
    QScrollArea *pageScrollBox(int page) const;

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
    void buildPages();
    void buildActions();
    void buildMenusAndToolbars();
    // The fields of the pages: grids and lists set up, filters, validators
    // and change handlers connected (start-up steps 9 to 15).
    void setupFields();
    void runAction(const std::function<void()> &work);
    bool closeCurrentDocument(const QString &question);
    void freeDocument();
    void clearAllFields();
    bool saveAsWithDialog();
    FieldBinding &binding();
    QTreeWidgetItem *navigatorNode(const QStringList &path, int &found) const;
    void idleCaptionAndActions();
    void scheduleIdle();
    QWidget *focusedControl() const;
    void installBalloonHints();
    void removeBalloonHints();
    void installPrintHost();
    void removePrintHost();

    Desktop &m_desktop;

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
    QFrame *NotificationsPanel = nullptr;
    QScrollArea *NotificationsScrollBox = nullptr;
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

public:
    // The pages, as their layouts made them; code reaches controls through
    // these members, never by the plain names of the task controls.
    std::unique_ptr<Ui::Page_TalmoLogo> pageTalmoLogo;
    std::unique_ptr<Ui::Page_Wstep> pageWstep;
    std::unique_ptr<Ui::Page_DaneWnioskodawcy> pageA;
    std::unique_ptr<Ui::Page_Zadania> pageZadania;
    std::unique_ptr<Ui::Page_JednoZadanie> pageB;
    std::unique_ptr<Ui::Page_Zalacznik2> pageAZ2;
    std::unique_ptr<Ui::Page_Zalacznik3> pageAZ3;
    std::unique_ptr<Ui::Page_Zalacznik4A> pageAZ4;
    std::unique_ptr<Ui::Page_Zalacznik4B> pageBZ4;
    std::unique_ptr<Ui::Page_Zalacznik5> pageBZ5;
    std::unique_ptr<Ui::Page_Walidacja> pageWalidacja;

private:
    std::unique_ptr<TDocument> FDocument;
    std::unique_ptr<TAdvPrintDialog> FPrintDialog;
    std::unique_ptr<MainPrintHost> m_printHost; // progress and events for printing
    std::unique_ptr<FieldBinding> m_binding;
    QHash<QString, QAction *> m_actions;
    QStringList m_actionOrder;

    // State.
    int FUpdateCount = 0;
    std::vector<QWidget *> FMemoList;
    bool FRelayoutPending = false;
    int FVerificationStatus = 0;
    bool PrintingAvailable = false;
    bool m_firstPaintDone = false;
    bool m_idleScheduled = false;
    bool m_inIdle = false;
    bool m_closing = false;
    bool m_destroying = false;
    bool m_operationRunning = false; // a verification or a printout runs

    // Balloon.
    std::unique_ptr<MainBalloonHints> m_balloonHints; // the balloon as the grids see it
    Balloon *m_balloon = nullptr;
    QPointer<QWidget> m_balloonControl;
    QPoint m_balloonAnchor;
    qint64 m_balloonExpiry = 0;
    QTimer m_balloonTimer;
};
