#include "ui/window/MainForm.h"

#include "ui/binding/Binding.h"
#include "document/document.h"

#include "document/Guard.h"
#include "document/UserMessages.h"
#include "print/AdvPrintDialog.h"
#include "ui/window/MainPrintHost.h"
#include "ui/notify/Notifications.h"
#include "document/Version.h"
#include "ui/window/WindowHelpers.h"

#include "ui_Page_DaneWnioskodawcy.h"
#include "ui_Page_JednoZadanie.h"
#include "ui_Page_TalmoLogo.h"
#include "ui_Page_Walidacja.h"
#include "ui_Page_Wstep.h"
#include "ui_Page_Zadania.h"
#include "ui_Page_Zalacznik2.h"
#include "ui_Page_Zalacznik3.h"
#include "ui_Page_Zalacznik4A.h"
#include "ui_Page_Zalacznik4B.h"
#include "ui_Page_Zalacznik5.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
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
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {

const QString kCaption = QStringLiteral("TALMO - Formulant RVX");

} // namespace

TMain::TMain(Desktop &desktop, QWidget *parent) : QMainWindow(parent), m_desktop(desktop)
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(kCaption);
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    setMinimumSize(788, 546);
    // Everything below the window reports through the window's message boxes.
    setUserMessages(m_desktop.messages);
    buildFrame();
    buildPages();
    buildActions();
    buildMenusAndToolbars();
    FormCreate();

    qApp->installEventFilter(this);
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TMain::scheduleIdle);
}

TMain::~TMain()
{
    FormDestroy();
}

void TMain::buildFrame()
{
    PrintPreviewNotebook = new QStackedWidget(this);
    PrintPreviewNotebook->setObjectName(QStringLiteral("PrintPreviewNotebook"));
    setCentralWidget(PrintPreviewNotebook);

    // Page "Edit": menu, toolbar, navigator | pages with the notification strip.
    EditPage = new QWidget;
    EditPage->setObjectName(QStringLiteral("Edit"));
    auto *editLayout = new QVBoxLayout(EditPage);
    editLayout->setContentsMargins(0, 0, 0, 0);
    editLayout->setSpacing(0);
    ActionMainMenuBar = new QMenuBar(EditPage);
    ActionMainMenuBar->setObjectName(QStringLiteral("ActionMainMenuBar"));
    ActionMainMenuBar->setNativeMenuBar(false);
    editLayout->addWidget(ActionMainMenuBar);
    ActionToolBar = new QToolBar(EditPage);
    ActionToolBar->setObjectName(QStringLiteral("ActionToolBar"));
    editLayout->addWidget(ActionToolBar);

    MainSplitter = new QSplitter(Qt::Horizontal, EditPage);
    MainSplitter->setObjectName(QStringLiteral("MainSplitter"));
    MainSplitter->setChildrenCollapsible(false);
    editLayout->addWidget(MainSplitter, 1);

    TreePanel = new QWidget;
    TreePanel->setObjectName(QStringLiteral("TreePanel"));
    TreePanel->setMinimumWidth(50);
    auto *treeLayout = new QVBoxLayout(TreePanel);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    NavigatorTreeView = new QTreeWidget(TreePanel);
    NavigatorTreeView->setObjectName(QStringLiteral("NavigatorTreeView"));
    NavigatorTreeView->setHeaderHidden(true);
    treeLayout->addWidget(NavigatorTreeView);
    MainSplitter->addWidget(TreePanel);

    MainNotebookPanel = new QWidget;
    MainNotebookPanel->setObjectName(QStringLiteral("MainNotebookPanel"));
    auto *notebookLayout = new QVBoxLayout(MainNotebookPanel);
    notebookLayout->setContentsMargins(0, 0, 0, 0);
    notebookLayout->setSpacing(0);
    NotificationsPanel = new QFrame(MainNotebookPanel);
    NotificationsPanel->setObjectName(QStringLiteral("NotificationsPanel"));
    NotificationsPanel->setAutoFillBackground(true);
    NotificationsPanel->setStyleSheet(QStringLiteral("#NotificationsPanel { background: #FFFFCC; }"));
    auto *stripLayout = new QVBoxLayout(NotificationsPanel);
    stripLayout->setContentsMargins(3, 3, 3, 3);
    NotificationsScrollBox = new QScrollArea(NotificationsPanel);
    NotificationsScrollBox->setObjectName(QStringLiteral("NotificationsScrollBox"));
    NotificationsScrollBox->setFrameShape(QFrame::NoFrame);
    NotificationsScrollBox->setWidgetResizable(true);
    NotificationsScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *notesHost = new QWidget;
    notesHost->setObjectName(QStringLiteral("NotificationsScrollBox_Contents"));
    notesHost->setAutoFillBackground(true);
    QPalette black = notesHost->palette();
    black.setColor(QPalette::Window, Qt::black);
    notesHost->setPalette(black);
    auto *notesLayout = new QVBoxLayout(notesHost);
    notesLayout->setContentsMargins(0, 0, 0, 0);
    notesLayout->setSpacing(0);
    notesLayout->addStretch(1);
    NotificationsScrollBox->setWidget(notesHost);
    stripLayout->addWidget(NotificationsScrollBox);
    NotificationsPanel->setFixedHeight(4);
    NotificationsPanel->hide();
    notebookLayout->addWidget(NotificationsPanel);
    MainNotebook = new QStackedWidget(MainNotebookPanel);
    MainNotebook->setObjectName(QStringLiteral("MainNotebook"));
    notebookLayout->addWidget(MainNotebook, 1);
    MainSplitter->addWidget(MainNotebookPanel);
    MainSplitter->setStretchFactor(1, 1);
    MainSplitter->setSizes({230, 670});

    PrintNoVerify = new QPushButton(QStringLiteral("Drukuj bez weryfikacji"), EditPage);
    PrintNoVerify->setObjectName(QStringLiteral("PrintNoVerify"));
    PrintNoVerify->hide();
    connect(PrintNoVerify, &QPushButton::clicked, this, [this] { runAction([this] { PrintNoVerifyClick(); }); });

    PrintPreviewNotebook->addWidget(EditPage);

    // Page "PrintPreview": its own menu and toolbars over the view port.
    PreviewPage = new QWidget;
    PreviewPage->setObjectName(QStringLiteral("PrintPreview"));
    auto *previewLayout = new QVBoxLayout(PreviewPage);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->setSpacing(0);
    ActionMainMenuBar1 = new QMenuBar(PreviewPage);
    ActionMainMenuBar1->setObjectName(QStringLiteral("ActionMainMenuBar1"));
    ActionMainMenuBar1->setNativeMenuBar(false);
    previewLayout->addWidget(ActionMainMenuBar1);
    auto *bars = new QHBoxLayout;
    ActionToolBar1 = new QToolBar(PreviewPage);
    ActionToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
    bars->addWidget(ActionToolBar1);
    PrintPreviewZoomCombo = new QComboBox(PreviewPage);
    PrintPreviewZoomCombo->setObjectName(QStringLiteral("PrintPreviewZoomCombo"));
    PrintPreviewZoomCombo->addItems({QStringLiteral("Dopasuj do szerokości"), QStringLiteral("Cala strona"),
                                     QStringLiteral("Powiększenie   25 %"), QStringLiteral("Powiększenie   50 %"),
                                     QStringLiteral("Powiększenie   75 %"), QStringLiteral("Powiększenie 100 %"),
                                     QStringLiteral("Powiększenie 125 %"), QStringLiteral("Powiększenie 150 %"),
                                     QStringLiteral("Powiększenie 175 %"), QStringLiteral("Powiększenie 200 %"),
                                     QStringLiteral("Powiększenie 250 %"), QStringLiteral("Powiększenie 300 %"),
                                     QStringLiteral("Powiększenie 400 %")});
    bars->addWidget(PrintPreviewZoomCombo);
    PrinPreviewInfoLabel = new QLabel(PreviewPage);
    PrinPreviewInfoLabel->setObjectName(QStringLiteral("PrinPreviewInfoLabel"));
    bars->addWidget(PrinPreviewInfoLabel);
    bars->addStretch(1);
    ActionToolBar2 = new QToolBar(PreviewPage);
    ActionToolBar2->setObjectName(QStringLiteral("ActionToolBar2"));
    ActionToolBar2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bars->addWidget(ActionToolBar2);
    previewLayout->addLayout(bars);
    PrintPreviewViewPort = new QScrollArea(PreviewPage);
    PrintPreviewViewPort->setObjectName(QStringLiteral("PrintPreviewViewPort"));
    previewLayout->addWidget(PrintPreviewViewPort, 1);
    PrintPreviewNotebook->addWidget(PreviewPage);

    // Status bar: the version and the hints.
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(true);
    StatusPanel0 = new QLabel(bar);
    StatusPanel0->setObjectName(QStringLiteral("StatusBar_Panel0"));
    StatusPanel0->setFixedWidth(235);
    StatusPanel1 = new QLabel(bar);
    StatusPanel1->setObjectName(QStringLiteral("StatusBar_Panel1"));
    StatusPanel1->setMinimumWidth(400);
    bar->addWidget(StatusPanel0);
    bar->addWidget(StatusPanel1, 1);
}

void TMain::buildPages()
{
    auto add = [this](auto &ui, auto *uiObject) {
        ui.reset(uiObject);
        auto *page = new QWidget;
        ui->setupUi(page);
        MainNotebook->addWidget(page);
    };
    add(pageTalmoLogo, new Ui::Page_TalmoLogo);
    add(pageWstep, new Ui::Page_Wstep);
    add(pageA, new Ui::Page_DaneWnioskodawcy);
    add(pageZadania, new Ui::Page_Zadania);
    add(pageB, new Ui::Page_JednoZadanie);
    add(pageAZ2, new Ui::Page_Zalacznik2);
    add(pageAZ3, new Ui::Page_Zalacznik3);
    add(pageAZ4, new Ui::Page_Zalacznik4A);
    add(pageBZ4, new Ui::Page_Zalacznik4B);
    add(pageBZ5, new Ui::Page_Zalacznik5);
    add(pageWalidacja, new Ui::Page_Walidacja);
}

QScrollArea *TMain::pageScrollBox(int page) const
{
    switch (page) {
    case PageWstep: return pageWstep->W_ScrollBox;
    case PageDaneWnioskodawcy: return pageA->A_ScrollBox;
    case PageZadania: return pageZadania->B_Top_ScrollBox;
    case PageJednoZadanie: return pageB->B_ScrollBox;
    case PageZalacznik2: return pageAZ2->AZ2_ScrollBox;
    case PageZalacznik3: return pageAZ3->AZ3_ScrollBox;
    case PageZalacznik4A: return pageAZ4->AZ4_ScrollBox;
    case PageZalacznik4B: return pageBZ4->BZ4_ScrollBox;
    case PageZalacznik5: return pageBZ5->BZ5_ScrollBox;
    default: return nullptr;
    }
}

void TMain::FormCreate()
{
    // 1. The print dialog; printing is available when it could be set up
    // (a PDF file always counts as a printer).
    installPrintHost();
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

    // 2. The editing view, no preview.
    PrintPreviewNotebook->setCurrentWidget(EditPage);

    // 3. The long-text memos that the page layout grows to their content.
    static const char *const memoNames[] = {
        "A6_Nieodplatna", "A6_Odplatna", "A7_Przedmiot", "A8_Opis", "B1_NazwyJednostek", "B1_OpisZadania",
        "B1_DoborInstrum", "B1_Miejsca", "B2_Beneficjenci", "B2_NalezyWykazac", "B4_Rezultaty", "B5_Bazowe",
        "B5_Wkladu", "B5_Produktu", "B5_Rezultatu", "B5_Opis", "B6_Kadry", "B6_Lokale", "B6_Doswiadczenie",
        "B7_NazwaAdres", "B7_Opis", "B8_Opis", "B10_Opis"};
    FMemoList.clear();
    for (const char *name : memoNames)
        if (auto *memo = findChild<QWidget *>(QString::fromLatin1(name)))
            FMemoList.push_back(memo);
    FRelayoutPending = false;

    // 4. Status bar.
    setStatusPanelText(0, ProgramVersionText());
    setStatusPanelText(1, QStringLiteral("Aby rozpocząć utwórz nowy Wniosek lub otwórz już istniejący."));

    // 5. The balloon and its 300 ms timer.
    m_balloon = new Balloon(this);
    connect(m_balloon, &Balloon::closeClicked, this, [this] { HideBalloonHint(false); });
    installBalloonHints();
    m_balloonTimer.setInterval(300);
    connect(&m_balloonTimer, &QTimer::timeout, this, [this] { runAction([this] { BalloonHintTimerTimer(); }); });

    // 9 to 15. Task list, grids, project types, field handlers.
    setupFields();

    // 8. No notifications, not verified.
    NotificationsPanel->setFixedHeight(4);
    FVerificationStatus = 0;

    // 16. Every field empty, the start page.
    clearAllFields();
    MainNotebook->setCurrentIndex(PageTalmoLogo);

    // 17. Size; the window is centred when first shown.
    resize(900, 700);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    ApplicationEventsIdle();
}

void TMain::FormDestroy()
{
    m_destroying = true;
    qApp->removeEventFilter(this);
    qDeleteAll(NotificationsScrollBox->widget()->findChildren<TNotification *>(QString(), Qt::FindDirectChildrenOnly));
    // The document goes without resetting the fields: they go next.
    FDocument.reset();
    m_binding.reset();
    if (m_balloon)
        HideBalloonHint(false);
    removeBalloonHints();
    removePrintHost();
    // The pages go while the window is still whole, so that whatever their
    // controls report on their way out reaches a window that knows it is
    // going.
    delete takeCentralWidget();
    if (&userMessages() == m_desktop.messages)
        setUserMessages(nullptr);
}

void TMain::FormShow()
{
    PrepareFadeIn(this);
}

void TMain::FirstFormPaint()
{
    m_firstPaintDone = true;
    FadeInWindow(this);
}

void TMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_firstPaintDone) {
        FormShow();
        QTimer::singleShot(0, this, [this] {
            if (!m_firstPaintDone)
                FirstFormPaint();
        });
    }
}

bool TMain::FormCloseQuery()
{
    HideBalloonHint(false);
    if (FVerificationStatus == 1 || m_operationRunning) {
        m_desktop.sounds->beep();
        return false;
    }
    if (!hasDocument())
        return true;
    const MessageButton answer = m_desktop.messages->ask(
        MessageKind::Confirmation,
        QStringLiteral("Wniosek mógł nie zostać zapisany od czasu ostatniej modyfikacji.\r\n"
                       "Czy chcesz go zapisać przed zamknięciem aplikacji?"),
        MessageButton::Yes | MessageButton::No | MessageButton::Cancel, MessageButton::Cancel);
    if (answer == MessageButton::Cancel)
        return false;
    if (answer == MessageButton::Yes)
        return RunGuarded(*m_desktop.messages, [this] { SaveWniosekExecute(); });
    return true;
}

void TMain::FormClose()
{
    // The window hides with the fade; where windows cannot fade it hides at once.
    FadeOutWindow(this, [] {});
}

void TMain::closeEvent(QCloseEvent *event)
{
    bool canClose = false;
    RunGuarded(*m_desktop.messages, [&] { canClose = FormCloseQuery(); });
    if (!canClose) {
        event->ignore();
        return;
    }
    m_closing = true;
    FormClose();
    event->accept();
}

void TMain::FormResize()
{
    if (hasDocument())
        FRelayoutPending = true;
}

void TMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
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
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && m_balloon && !m_balloon->isActiveWindow())
        HideBalloonHint(false);
}

bool TMain::FormMouseWheel(QWheelEvent *event, QWidget *target)
{
    const QPoint global = event->globalPosition().toPoint();
    const QPoint inNotebook = MainNotebook->mapFromGlobal(global);
    if (!MainNotebook->rect().contains(inNotebook))
        return false;
    QWidget *control = target;
    if (control) {
        // A focused memo or grid scrolls itself.
        QWidget *owner = control;
        while (owner && !qobject_cast<QPlainTextEdit *>(owner) && !qobject_cast<QAbstractScrollArea *>(owner))
            owner = owner->parentWidget();
        if (owner && owner->hasFocus() && !qobject_cast<QScrollArea *>(owner))
            return false;
    }
    // From the control up to the scroll box of the current page.
    for (QWidget *w = control; w; w = w->parentWidget()) {
        auto *box = qobject_cast<QScrollArea *>(w);
        if (box && box->parentWidget() && box->parentWidget()->parentWidget() == MainNotebook) {
            SmoothScrollBy(box, event->angleDelta().y());
            return true;
        }
    }
    return false;
}

void TMain::SmoothScrollBy(QScrollArea *scrollBox, int delta)
{
    QScrollBar *bar = scrollBox->verticalScrollBar();
    const int start = bar->value();
    const double step = delta / 3.0;
    for (int i = 1; i <= 3; ++i) {
        const int target = start - static_cast<int>(std::nearbyint(i * step));
        bar->setValue(target);
        if (bar->value() != target)
            break;
        scrollBox->repaint();
    }
}

bool TMain::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        // The hints of the actions go to the second panel of the status bar.
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        if (!tip.isEmpty())
            setStatusPanelText(1, tip);
        return true;
    }
    return QMainWindow::event(event);
}

bool TMain::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A click anywhere in the program hides the balloon (also a click on it).
        if (balloonShown())
            HideBalloonHint(false);
        break;
    case QEvent::Wheel: {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == this && !m_closing) {
            bool handled = false;
            RunGuarded(*m_desktop.messages,
                       [&] { handled = FormMouseWheel(static_cast<QWheelEvent *>(event), w); });
            if (handled)
                return true;
        }
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- services ----------------------------------------------------------------

QObject *TMain::FindComponentByName(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    if (objectName() == name)
        return const_cast<TMain *>(this);
    return findChild<QObject *>(name);
}

void TMain::BeginUpdate()
{
    ++FUpdateCount;
}

void TMain::EndUpdate()
{
    if (FUpdateCount > 0)
        --FUpdateCount;
    if (FUpdateCount == 0)
        update();
}

bool TMain::IsInMemoList(const QWidget *control) const
{
    return control && std::find(FMemoList.begin(), FMemoList.end(), control) != FMemoList.end();
}

bool TMain::isEditPageShown() const
{
    return PrintPreviewNotebook->currentWidget() == EditPage;
}

QString TMain::statusPanelText(int panel) const
{
    return panel == 0 ? StatusPanel0->text() : StatusPanel1->text();
}

void TMain::setStatusPanelText(int panel, const QString &text)
{
    (panel == 0 ? StatusPanel0 : StatusPanel1)->setText(text);
}

void TMain::setVerificationStatus(int status)
{
    FVerificationStatus = status;
}

void TMain::GoToControl(QWidget *control, int taskIndex)
{
    // 1. The task that was selected when the note was made. A note of a
    // field outside the tasks (no task then) or of a task removed since
    // leaves the selection as it is.
    if (FDocument && taskIndex >= 0 && taskIndex < FDocument->JobCount()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            FDocument->SelectJob(taskIndex, true);
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
    }
    if (!control)
        return;
    // 3. Up the parents: tab pages are brought to the front on the way, the
    // page scroll box tells the page.
    QScrollArea *box = nullptr;
    int page = -1;
    for (QWidget *w = control; w && !box; w = w->parentWidget()) {
        if (w == MainNotebook)
            return;
        if (auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget())) {
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                tabs->setCurrentWidget(w);
        }
        for (int p = PageWstep; p <= PageZalacznik5; ++p) {
            if (pageScrollBox(p) == w) {
                box = pageScrollBox(p);
                page = p;
            }
        }
    }
    if (!box)
        return;
    // 4. The page, laid out at once.
    MainNotebook->setCurrentIndex(page);
    FRelayoutPending = true;
    ApplicationEventsIdle();
    FRelayoutPending = false;
    // 5. The control 35 pixels below the top of the visible area.
    box->horizontalScrollBar()->setValue(0);
    const QPoint inBox = control->mapTo(box->viewport(), QPoint(0, -35));
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->value() + inBox.y());
    // 6. The focus.
    control->setFocus(Qt::OtherFocusReason);
}

