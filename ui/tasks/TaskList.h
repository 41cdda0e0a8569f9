#pragma once

#include "document/Xml.h"

#include <QFont>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <vector>

class QComboBox;
class QWidget;
class TMain;
struct Pages;

// The tasks as the window offers them: the list of tasks on the task page
// with its buttons, the selection of a task, and the task types of the
// built-in task list offered as a task's name with their descriptions and
// sub-tasks.
class TaskList : public QObject
{
    Q_OBJECT
public:
    TaskList(TMain &main, Pages &pages);

    // The task name changed (by the user or by loading a value), or its
    // description is to be shown again: Sender is the control that asks.
    void B1_NazwaZadaniaChange(QWidget *Sender);
    void B1_NazwaZadaniaExit();
    void B1_TytulZadaniaChange();
    void B1_TytulZadaniaExit();
    void Zadania_DodajClick();
    void Zadania_UsunClick();
    void ZadaniaDblClick();
    void SelectJob(int index);

    // The idle update's share: the task list grid, the buttons and the
    // count; the captions of the task's schedule and budget pages.
    void updateTaskList();
    void updateTaskCaptions();
    // The list as a window just started shows it, for the next application:
    // its columns at the widths they start with.
    void resetColumns();

    // The built-in task list: the task types with their descriptions and
    // sub-tasks.
    xml::Document ListaZadan;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TaskType
    {
        QString description;
        QStringList subTasks; // at most three
    };
    // The type whose name equals name without regard to case; the
    // description "<brak opisu>" and no sub-tasks when none does.
    TaskType findTaskType(const QString &name) const;
    void showTaskType(const TaskType &type);
    // The user gave the task another name: the ticks of the former one go.
    void clearSubTaskTicks();

    TMain &m_main;
    Pages &m_pages;
    QPoint m_doubleClickAt; // in the task grid's client area
    // What the event filter watches, for comparison only (the name is also
    // read when a choice from its list begins).
    QObject *m_tasksViewport = nullptr;
    QComboBox *m_taskName = nullptr;
    QObject *m_taskTitle = nullptr;
    QObject *m_taskNameList = nullptr;
    // The name shown when the user began to choose one from the list.
    QString m_nameBeforeChoice;
    // The widths the task list's texts need, as last measured, and the font
    // they were measured in.
    std::vector<int> m_textWidths;
    QFont m_measuredFont;
    std::vector<int> m_startWidths;
};
