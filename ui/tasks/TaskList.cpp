#include "ui/tasks/TaskList.h"

#include "document/Errors.h"
#include "document/Guard.h"
#include "document/LineBreaks.h"
#include "document/UserMessages.h"
#include "document/XmlIterator.h"
#include "document/document.h"
#include "grid/GridHelpers.h"
#include "grid/StringGrid.h"
#include "ui/navigation/Navigator.h"
#include "ui/navigation/PageLayout.h"
#include "ui/window/MainForm.h"
#include "ui/window/Pages.h"

#include "ui_Page_JednoZadanie.h"
#include "ui_Page_Zadania.h"
#include "ui_Page_Zalacznik4B.h"
#include "ui_Page_Zalacznik5.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

#include <array>

namespace {

const QString kNoDescription = QStringLiteral("<brak opisu>");
const QString kNameNotChosen = QStringLiteral("<Nazwa zadania jeszcze nie wybrana>");
const QString kTitleNotEntered = QStringLiteral("<Tytuł zadania jeszcze nie został wprowadzony>");

// The hourglass for as long as it lives.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// A widget not repainted for as long as it lives, repainted whole afterwards.
class DrawingSuspended
{
public:
    explicit DrawingSuspended(QWidget *widget) : m_widget(widget)
    {
        if (m_widget) {
            m_wasEnabled = m_widget->updatesEnabled();
            m_widget->setUpdatesEnabled(false);
        }
    }
    ~DrawingSuspended()
    {
        if (m_widget)
            m_widget->setUpdatesEnabled(m_wasEnabled);
    }
    DrawingSuspended(const DrawingSuspended &) = delete;
    DrawingSuspended &operator=(const DrawingSuspended &) = delete;

private:
    QWidget *m_widget;
    bool m_wasEnabled = true;
};

std::array<QCheckBox *, 3> subTaskBoxes(const Pages &pages)
{
    return {pages.pageB->B1_NazwaZadania_Podzadanie1, pages.pageB->B1_NazwaZadania_Podzadanie2,
            pages.pageB->B1_NazwaZadania_Podzadanie3};
}

// Leaving a field, not opening its list or menu or switching to another
// window.
bool isLeaving(const QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

// Whether the text changed.
bool setCellText(StringGrid *grid, int col, int row, const QString &text)
{
    if (grid->Cells(col, row) == text)
        return false;
    grid->SetCells(col, row, text);
    return true;
}

} // namespace

TaskList::TaskList(TMain &main, Pages &pages) : QObject(&main), m_main(main), m_pages(pages)
{
    QFile list(QStringLiteral(":/listazadan.xml"));
    if (!list.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("TMain.FormCreate() >> ListaZadan resource not found!"));
    ListaZadan = xml::Document::parse(list.readAll());
    QComboBox *taskName = pages.pageB->B1_NazwaZadania;
    taskName->clear();
    for (TXmlterator it(ListaZadan.documentElement(), imTagName, QString(), QStringLiteral("zadanie")); !it.Eof();
         it.Next()) {
        TXmlterator name(it.Current(), imTagName, QString(), QStringLiteral("nazwa"));
        if (!name.Eof())
            taskName->addItem(name.Current().text());
    }
    taskName->setCurrentIndex(-1);
    taskName->clearEditText();
    // A name typed by the user is the task's name, not a new task type.
    taskName->setInsertPolicy(QComboBox::NoInsert);

    // One row per task, the task number fixed.
    StringGrid *tasks = pages.pageZadania->Zadania;
    SetupGridFromHeader(tasks, pages.pageZadania->Zadania_Cfg);
    tasks->SetFixedCols(tasks->FixedCols() + 1);
    tasks->SetOptions(GridOption::FixedVertLine | GridOption::FixedHorzLine | GridOption::VertLine
                      | GridOption::HorzLine | GridOption::DrawFocusSelected | GridOption::ColSizing
                      | GridOption::RowSelect | GridOption::ThumbTracking);
    for (int col = 0; col < tasks->ColCount(); ++col)
        m_startWidths.push_back(tasks->ColWidths(col));

    auto guarded = [this](void (TaskList::*handler)()) {
        return [this, handler] { RunGuarded(*m_main.desktop().messages, [this, handler] { (this->*handler)(); }); };
    };
    connect(pages.pageZadania->Zadania_Dodaj, &QPushButton::clicked, this, guarded(&TaskList::Zadania_DodajClick));
    connect(pages.pageZadania->Zadania_Usun, &QPushButton::clicked, this, guarded(&TaskList::Zadania_UsunClick));
    tasks->OnDblClick = [handler = guarded(&TaskList::ZadaniaDblClick)](StringGrid *) { handler(); };
    m_tasksViewport = tasks->viewport();
    m_tasksViewport->installEventFilter(this);

    // The name and the title: changed by the user or by loading a value. A
    // name the user gave, however it came (typed, chosen from the list,
    // "(Nie dotyczy)" put in by the action), takes the ticks of the former
    // name's sub-tasks away; where the focus is by then does not matter (a
    // question asked first may still hold it).
    connect(taskName, &QComboBox::currentTextChanged, this, [this, taskName] {
        RunGuarded(*m_main.desktop().messages, [this, taskName] { B1_NazwaZadaniaChange(taskName); });
    });
    if (QLineEdit *nameEdit = taskName->lineEdit()) {
        connect(nameEdit, &QLineEdit::textEdited, this,
                [this] { RunGuarded(*m_main.desktop().messages, [this] { clearSubTaskTicks(); }); });
    }
    // The same name chosen again keeps its ticks. The list has put the
    // choice in by the time it says so: the name it replaced is the one
    // shown when the choosing began.
    connect(taskName, &QComboBox::activated, this, [this, taskName] {
        RunGuarded(*m_main.desktop().messages, [this, taskName] {
            if (taskName->currentText() != m_nameBeforeChoice)
                clearSubTaskTicks();
        });
    });
    taskName->view()->installEventFilter(this);
    m_taskNameList = taskName->view();
    connect(pages.pageB->B1_TytulZadania, &QLineEdit::textChanged, this,
            guarded(&TaskList::B1_TytulZadaniaChange));
    taskName->installEventFilter(this);
    m_taskName = taskName;
    m_taskTitle = pages.pageB->B1_TytulZadania;
    m_taskTitle->installEventFilter(this);
}

bool TaskList::eventFilter(QObject *watched, QEvent *event)
{
    // The watched controls are compared, not asked: while the pages go,
    // their parts still send events to a filter whose other controls may be
    // gone already.
    if (watched == m_tasksViewport) {
        if (event->type() == QEvent::MouseButtonDblClick)
            m_doubleClickAt = static_cast<QMouseEvent *>(event)->position().toPoint();
        return false;
    }
    if (watched == m_taskTitle) {
        if (isLeaving(event))
            RunGuarded(*m_main.desktop().messages, [this] { B1_TytulZadaniaExit(); });
        return false;
    }
    // Where a choice from the list can begin: the name it replaces.
    const bool choosing = (watched == m_taskNameList && event->type() == QEvent::Show)
        || (watched == m_taskName && (event->type() == QEvent::KeyPress || event->type() == QEvent::Wheel));
    if (choosing)
        m_nameBeforeChoice = m_taskName->currentText();
    if (watched == m_taskName && isLeaving(event))
        RunGuarded(*m_main.desktop().messages, [this] { B1_NazwaZadaniaExit(); });
    return false;
}

// --- task name and description ---------------------------------------------------

TaskList::TaskType TaskList::findTaskType(const QString &name) const
{
    TaskType type{kNoDescription, {}};
    for (TXmlterator it(ListaZadan.documentElement(), imTagName, QString(), QStringLiteral("zadanie")); !it.Eof();
         it.Next()) {
        const TXmlterator typeName(it.Current(), imTagName, QString(), QStringLiteral("nazwa"));
        if (typeName.Eof() || typeName.Current().text().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const TXmlterator description(it.Current(), imTagName, QString(), QStringLiteral("opis"));
        if (!description.Eof())
            type.description = description.Current().text();
        for (TXmlterator subTask(it.Current(), imTagName, QString(), QStringLiteral("podzadanie"));
             !subTask.Eof() && type.subTasks.size() < 3; subTask.Next())
            type.subTasks << subTask.Current().text();
        break;
    }
    return type;
}

void TaskList::B1_NazwaZadaniaChange(QWidget *Sender)
{
    m_main.ProjectScheduleChanged();
    QComboBox *taskName = m_pages.pageB->B1_NazwaZadania;
    const DrawingSuspended suspended(Sender == taskName ? m_main.pageScrollBox(Pages::PageJednoZadanie) : nullptr);
    TaskType type;
    try {
        type = findTaskType(taskName->currentText());
    } catch (...) {
        showTaskType(TaskType{kNoDescription, {}});
        throw;
    }
    showTaskType(type);
}

void TaskList::showTaskType(const TaskType &type)
{
    // The ticks stay: they are the task's own, loaded with it; only the user
    // choosing another name clears them.
    QLabel *description = m_pages.pageB->B1_NazwaZadania_Opis;
    description->setText(ToLf(type.description));
    description->setVisible(type.description != kNoDescription);
    const auto boxes = subTaskBoxes(m_pages);
    for (int i = 0; i < int(boxes.size()); ++i) {
        const bool present = i < type.subTasks.size();
        boxes[i]->setText(present ? ToLf(type.subTasks.at(i)) : QString());
        boxes[i]->setVisible(present);
    }
}

void TaskList::clearSubTaskTicks()
{
    for (QCheckBox *box : subTaskBoxes(m_pages))
        box->setChecked(false);
}

void TaskList::B1_NazwaZadaniaExit()
{
    if (TDocument *document = m_main.document())
        document->SyncXmlToGui();
}

void TaskList::B1_TytulZadaniaChange()
{
    m_main.ProjectScheduleChanged();
}

void TaskList::B1_TytulZadaniaExit()
{
    if (TDocument *document = m_main.document())
        document->SyncXmlToGui();
}

// --- the list of tasks -------------------------------------------------------------

void TaskList::Zadania_DodajClick()
{
    TDocument *document = m_main.document();
    if (!document || m_main.refusedWhileBusy())
        return;
    m_main.setVerificationStatus(0);
    {
        const WaitCursor wait;
        const int index = document->AddJob();
        // After the only task was removed the controls still carry the new
        // task's number, so selecting it would not load it: whatever they
        // show would be written into it. They show its own values first.
        if (index == document->CurrentJob())
            document->SwitchJobControls(index, false);
        SelectJob(index);
    }
    StringGrid *tasks = m_pages.pageZadania->Zadania;
    tasks->SetRowCount(tasks->FixedRows() + document->JobCount());
    tasks->SetRow(tasks->RowCount() - 1);
}

void TaskList::Zadania_UsunClick()
{
    TDocument *document = m_main.document();
    StringGrid *tasks = m_pages.pageZadania->Zadania;
    if (!document || tasks->Row() < tasks->FixedRows() || m_main.refusedWhileBusy())
        return;
    const int index = tasks->Row() - tasks->FixedRows();
    if (index >= document->JobCount())
        return; // the empty row of an application without tasks
    const QString number = QString::number(index + 1);
    const QString name = document->GetJobName(index);
    const QString title = document->GetJobTitle(index);
    UserMessages &messages = *m_main.desktop().messages;
    if (messages.ask(MessageKind::Confirmation,
                     QStringLiteral("Czy na pewno chcesz usunąć zadanie nr. %1?\r\n\r\nNazwa Zadania: \"%2\"\r\n"
                                    "Tytuł Zadania: \"%3\"\r\n\r\n")
                         .arg(number, name, title),
                     MessageButton::Yes | MessageButton::No, MessageButton::No)
        != MessageButton::Yes)
        return;
    const bool neverFilled = name == kNameNotChosen && title == kTitleNotEntered;
    if (!neverFilled
        && messages.ask(MessageKind::Warning,
                        QStringLiteral("Czy na pewno chcesz usunąć to zadanie?\r\n\r\nNumer Zadania: %1\r\n"
                                       "Nazwa Zadania: \"%2\"\r\nTytuł Zadania: \"%3\"\r\n\r\n"
                                       "Po usunięciu zadania szystkie dane z nim powiązane zostaną utracone!")
                            .arg(number, name, title),
                        MessageButton::Yes | MessageButton::Cancel, MessageButton::Cancel)
               != MessageButton::Yes)
        return;
    m_main.setVerificationStatus(0);
    document->RemoveJob(index);
}

void TaskList::ZadaniaDblClick()
{
    TDocument *document = m_main.document();
    StringGrid *tasks = m_pages.pageZadania->Zadania;
    int col = 0;
    int row = 0;
    if (!document || !tasks->MouseToCell(m_doubleClickAt.x(), m_doubleClickAt.y(), col, row)
        || row < tasks->FixedRows())
        return;
    const int index = row - tasks->FixedRows();
    if (index < document->JobCount()) // not the empty row of an application without tasks
        SelectJob(index);
}

void TaskList::SelectJob(int index)
{
    // A verification selects the tasks in turn itself and puts back the one
    // it found selected.
    TDocument *document = m_main.document();
    if (!document || m_main.refusedWhileBusy())
        return;
    const WaitCursor wait;
    // The task's page is first painted once the idle pass has laid it out.
    m_main.pageLayout().holdPaintingUntilLaidOut(m_main.pageScrollBox(Pages::PageJednoZadanie));
    // The page and the node follow below, once, also for the task already
    // selected.
    document->SelectJob(index, false);
    m_main.ShowJobPage();
    const QStringList path{QStringLiteral("Wniosek"), QStringLiteral("Informacje dotyczące Projektu i jego zadań"),
                           QStringLiteral("Zadanie %1").arg(index + 1)};
    const int found = m_main.navigatorFeature().SelectNavigatorNode(path);
    if (found < path.size())
        throw Exception(QStringLiteral("TMain.SelectJob() - Error %1").arg(found + 1));
}

// --- idle update -------------------------------------------------------------------

void TaskList::updateTaskList()
{
    const TDocument *document = m_main.document();
    if (!document)
        return;
    const Ui::Page_Zadania &page = *m_pages.pageZadania;
    const std::array<QRadioButton *, 3> typeButtons{page.RodzajProjektu1, page.RodzajProjektu2,
                                                   page.RodzajProjektu3};
    bool typeChosen = false;
    for (QRadioButton *button : typeButtons)
        typeChosen = typeChosen || (!button->isHidden() && button->isChecked());
    page.Zadania_Dodaj->setEnabled(typeChosen);
    page.Zadania->setEnabled(page.Zadania_Dodaj->isEnabled());
    const int count = document->JobCount();
    page.Zadania_Usun->setEnabled(count > 0);

    StringGrid *tasks = page.Zadania;
    const int rows = tasks->FixedRows() + std::max(count, 1);
    bool changed = false;
    if (tasks->RowCount() != rows) {
        tasks->SetRowCount(rows);
        changed = true;
    }
    if (count > 0) {
        const auto namesAndTitles = document->GetJobNamesAndTitles();
        for (int index = 0; index < count; ++index) {
            const int row = tasks->FixedRows() + index;
            changed |= setCellText(tasks, 0, row, QStringLiteral("Zadanie %1").arg(index + 1));
            changed |= setCellText(tasks, 1, row, namesAndTitles[size_t(index)].first);
            changed |= setCellText(tasks, 2, row, namesAndTitles[size_t(index)].second);
        }
        // A long name or title shows whole: its column widens. The texts
        // are measured again only once one of them or the font changed; a
        // column narrowed by the user still widens back at every pass.
        if (changed || tasks->font() != m_measuredFont || m_textWidths.empty()) {
            m_textWidths = ColumnTextWidths(tasks, tasks->FixedRows());
            m_measuredFont = tasks->font();
        }
        WidenColumnsTo(tasks, m_textWidths);
        // The type cannot change any more.
        for (QRadioButton *button : typeButtons)
            button->setEnabled(button->isChecked());
    } else {
        for (int col = 0; col <= 2; ++col)
            setCellText(tasks, col, tasks->FixedRows(), QString());
        for (QRadioButton *button : typeButtons)
            button->setEnabled(true);
    }
    const QString countText = QString::number(count);
    if (page.Zadania_Count->text() != countText)
        page.Zadania_Count->setText(countText);
}

void TaskList::resetColumns()
{
    // The names and titles of the last application widened the columns;
    // the next one starts with none.
    StringGrid *tasks = m_pages.pageZadania->Zadania;
    for (int col = 0; col < tasks->ColCount() && size_t(col) < m_startWidths.size(); ++col)
        tasks->SetColWidths(col, m_startWidths[size_t(col)]);
    m_textWidths.clear();
}

void TaskList::updateTaskCaptions()
{
    const TDocument *document = m_main.document();
    if (!document)
        return;
    const int job = document->CurrentJob();
    // A label holds its line breaks as Qt does; the file gets them as CR LF.
    const QString caption = ToLf(QStringLiteral("Zadanie %1: %2\r\nzatytułowane: %3")
                                     .arg(QString::number(job + 1), document->GetJobName(job), document->GetJobTitle(job)));
    for (QLabel *label : {m_pages.pageBZ4->BZ4_NazwaZadania, m_pages.pageBZ5->BZ5_NazwaZadania})
        if (label->text() != caption)
            label->setText(caption);
}
