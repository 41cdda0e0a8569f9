#pragma once

#include "document/Xml.h"

#include <QObject>

struct Pages;

// The tasks as the window offers them: the list of tasks on the task page,
// and the task types of the built-in task list offered as a task's name.
class TaskList : public QObject
{
    Q_OBJECT
public:
    TaskList(QObject *owner, Pages &pages);

    // The built-in task list: the task types with their descriptions and
    // sub-tasks.
    xml::Document ListaZadan;

private:
    Pages &m_pages;
};
