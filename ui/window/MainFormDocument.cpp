// The main window's side of the document: New, Open, Save and Save As, and
// what the document asks of the window (reset, navigator, binding, task
// controls).
#include "ui/window/MainForm.h"

#include "ui/binding/Binding.h"
#include "ui/binding/TaskControlNames.h"
#include "ui/budget/BudgetGrids.h"
#include "grid/StringGridEx.h"
#include "ui/fields/EntryTables.h"
#include "ui/navigation/Navigator.h"
#include "ui/schedule/ScheduleGrids.h"
#include "ui/tasks/ProjectType.h"
#include "ui/tasks/TaskList.h"
#include "document/Errors.h"
#include "document/JobNumbering.h"
#include "document/document.h"

#include "ui_Page_JednoZadanie.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTreeWidget>

namespace {

const QString kSaveQuestionNew = QStringLiteral(
    "Wniosek mógł nie zostać zapisany od czasu ostatniej modyfikacji.\r\nCzy chcesz go zapisać teraz?");
const QString kSaveQuestionOpen = QStringLiteral(
    "Aktualny Wniosek mógł nie zostać zapisany od czasu ostatniej modyfikacji.\r\nCzy chcesz go zapisać teraz?");

} // namespace

FileDialogRequest TMain::rvxDialog(const QString &title) const
{
    FileDialogRequest request;
    request.title = title;
    // The folder of the application being worked on: the open one, or the
    // one just closed to open another; else the user's home.
    const QString file = FDocument ? FDocument->FileName() : FClosedDocumentFile;
    request.folder = file.trimmed().isEmpty() ? QDir::homePath() : QFileInfo(file).absolutePath();
    return request;
}

QString TMain::documentFileName() const
{
    return FDocument ? FDocument->FileName() : QString();
}

int TMain::currentTaskIndex() const
{
    return FDocument ? FDocument->CurrentJob() : -1;
}

FieldBinding &TMain::binding()
{
    if (!FBinding) {
        // The binding finds its controls on every page: a page not built yet
        // would leave its values neither loaded nor saved.
        ensurePages();
        FBinding = std::make_unique<FieldBinding>(MainNotebook);
        // A task's stored budget replaces the budget of a new task; a task
        // that has none yet keeps the new one.
        if (FBudgetGrids)
            FBinding->setBeforeLoading(FBudgetGrids->GetBZ5Grid(), [this] { FBudgetGrids->BuildBudzetGrids(); });
    }
    return *FBinding;
}

// --- file actions ------------------------------------------------------------

bool TMain::refusedWhileBusy()
{
    if (!isBusy())
        return false;
    FDesktop.sounds->beep();
    return true;
}

bool TMain::offerToSaveCurrentDocument(const QString &question)
{
    if (!FDocument)
        return true;
    const MessageButton answer =
        FDesktop.messages->ask(MessageKind::Confirmation, question, MessageButton::Yes | MessageButton::No | MessageButton::Cancel, MessageButton::Cancel);
    if (answer == MessageButton::Cancel)
        return false;
    if (answer == MessageButton::Yes)
        SaveWniosekExecute(); // a cancelled file dialog ends the whole action (SilentAbort)
    return true;
}

void TMain::freeDocument()
{
    if (!FDocument)
        return;
    FClosedDocumentFile = FDocument->FileName();
    // The document gives the task controls their plain names back and resets
    // the window as it goes.
    FDocument->Reset();
    FDocument.reset();
    FBinding.reset();
}

void TMain::NewWniosekExecute()
{
    if (!isEditPageShown())
        return;
    if (refusedWhileBusy())
        return;
    if (!offerToSaveCurrentDocument(kSaveQuestionNew))
        return;
    freeDocument();
    ensurePages();
    setVerificationStatus(0);
    FDocument = TDocument::CreateNew(*this, *FDesktop.messages);
    MainNotebook->setCurrentIndex(PageWstep);
}

void TMain::OpenWniosekExecute()
{
    if (!isEditPageShown())
        return;
    if (refusedWhileBusy())
        return;
    if (!offerToSaveCurrentDocument(kSaveQuestionOpen))
        return;
    // The open application is closed only once another file was chosen: a
    // cancelled dialog leaves the window, its application and its
    // verification as they were.
    const QString fileName = FDesktop.files->openFileName(this, rvxDialog(QStringLiteral("Otwórz wniosek")));
    if (fileName.isEmpty())
        return;
    freeDocument();
    ensurePages();
    setVerificationStatus(0);
    try {
        FDocument = TDocument::Open(*this, *FDesktop.messages, fileName);
        FEntryTables->SupportTableLoaded();
    } catch (...) {
        // A failed load leaves the window as after start-up.
        FDocument.reset();
        FBinding.reset();
        ResetView();
        showGreeting();
        throw;
    }
    MainNotebook->setCurrentIndex(PageWstep);
    FTaskList->B1_NazwaZadaniaChange(FPages->pageB->B1_NazwaZadania);
}

bool TMain::saveAsWithDialog()
{
    const QString fileName = FDesktop.files->saveFileName(this, rvxDialog(QStringLiteral("Zapisz wniosek")));
    if (fileName.isEmpty())
        throw SilentAbort();
    return FDocument->SaveAs(fileName);
}

void TMain::SaveWniosekExecute()
{
    if (!FDocument || refusedWhileBusy())
        return;
    if (FDocument->FileName().trimmed().isEmpty())
        saveAsWithDialog();
    else
        FDocument->Save();
    FDesktop.messages->show(MessageKind::Plain, QStringLiteral("Dokument zapisany!"));
}

void TMain::SaveWnisekAsExecute()
{
    if (!isEditPageShown() || !FDocument || refusedWhileBusy())
        return;
    saveAsWithDialog();
}

// --- the document's view of the window ------------------------------------------

void TMain::ResetView()
{
    // Every new or opened application starts without a project type.
    if (FProjectType)
        FProjectType->SetProjectMode(QString());
    // What the project schedule showed was another application's.
    if (FScheduleGrids)
        FScheduleGrids->MarkHarmonogramDirty();
    if (FTaskList)
        FTaskList->resetColumns();
    MainNotebook->setCurrentIndex(PageTalmoLogo);
    NavigatorTreeView->clear();
    ClearControls(MainNotebook);
    for (int page = 0; page < MainNotebook->count(); ++page) {
        if (QScrollArea *box = FPages->scrollBox(page)) {
            box->verticalScrollBar()->setValue(0);
            box->horizontalScrollBar()->setValue(0);
        }
    }
}

void TMain::SetNavigatorTree(const QList<NavigatorNode> &topLevel)
{
    FNavigator->SetNavigatorTree(topLevel);
}

int TMain::SetNavigatorChildren(const QStringList &path, const QList<NavigatorNode> &children)
{
    return FNavigator->SetNavigatorChildren(path, children);
}

int TMain::SelectNavigatorNode(const QStringList &path)
{
    return FNavigator->SelectNavigatorNode(path);
}

void TMain::RebuildBudgetGrids()
{
    if (FBudgetGrids)
        FBudgetGrids->BuildBudzetGrids();
}

void TMain::ProjectScheduleChanged()
{
    if (FScheduleGrids)
        FScheduleGrids->MarkHarmonogramDirty();
}

void TMain::CopyControlsToXml(xml::Document &xml, const xml::Document &templateXml)
{
    binding().controlsToXml(xml, templateXml);
}

namespace {

// The window counts the copies that write its controls while they run.
template <typename Copy>
void countedWhileRunning(int &count, Copy copy)
{
    ++count;
    try {
        copy();
    } catch (...) {
        --count;
        throw;
    }
    --count;
}

} // namespace

void TMain::CopyXmlToControls(const xml::Document &xml)
{
    countedWhileRunning(FWritingControls, [&] { binding().xmlToControls(xml); });
}

void TMain::CopyControlsToXmlParts(const std::vector<xml::Node> &parts, xml::Document &,
                                   const xml::Document &templateXml)
{
    binding().controlsToXml(parts, templateXml);
}

void TMain::CopyXmlToControlsParts(const std::vector<xml::Node> &parts, const xml::Document &)
{
    countedWhileRunning(FWritingControls, [&] { binding().xmlToControls(parts); });
}

void TMain::RenameJobControls(int currentJob, int newJob)
{
    if (!FTaskControlNames)
        FTaskControlNames = std::make_unique<TaskControlNames>(std::vector<QWidget *>{
            pageScrollBox(PageJednoZadanie)->widget(), pageScrollBox(PageZalacznik4B)->widget(),
            pageScrollBox(PageZalacznik5)->widget()});
    FTaskControlNames->Rename(currentJob, newJob, FBinding.get());
}

// A field's caption is its label (named like it with "_Label" behind) or,
// for a check box, its own text; the part of the page is the chapter panel
// around it, whose caption is named like the panel with "_Caption" behind.
FieldCaptions TMain::CaptionsOfControl(const QString &name) const
{
    auto *control = qobject_cast<QWidget *>(FindComponentByName(name));
    if (!control || control == this)
        return {};
    FieldCaptions captions;
    if (auto *label = findChild<QLabel *>(control->objectName() + QStringLiteral("_Label")))
        captions.field = label->text();
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        captions.field = button->text();
    for (QWidget *panel = control->parentWidget(); panel && panel != this; panel = panel->parentWidget())
        if (auto *caption = panel->findChild<QLabel *>(panel->objectName() + QStringLiteral("_Caption"),
                                                       Qt::FindDirectChildrenOnly)) {
            captions.part = caption->text();
            break;
        }
    return captions;
}

void TMain::ShowJobPage()
{
    QScrollArea *box = pageScrollBox(PageJednoZadanie);
    box->verticalScrollBar()->setValue(0);
    box->horizontalScrollBar()->setValue(0);
    FDesktop.sounds->navigation();
    MainNotebook->setCurrentIndex(PageJednoZadanie);
}
