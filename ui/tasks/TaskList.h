#pragma once

#include "document/Xml.h"

#include <QObject>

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

    void B1_NazwaZadaniaChange(QWidget *Sender);
    void Zadania_DodajClick();
    void Zadania_UsunClick();
    void ZadaniaDblClick();
    void SelectJob(int index);

    // The idle update's share: the task list grid, the buttons and the
    // count; the captions of the task's schedule and budget pages.
    void updateTaskList();
    void updateTaskCaptions();

    // The built-in task list: the task types with their descriptions and
    // sub-tasks.
    xml::Document ListaZadan;

private:
    TMain &m_main;
    Pages &m_pages;
};
