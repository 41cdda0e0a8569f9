#include "ui/tasks/TaskList.h"

#include "document/Errors.h"
#include "document/XmlIterator.h"
#include "grid/GridHelpers.h"
#include "grid/StringGrid.h"
#include "ui/window/MainForm.h"
#include "ui/window/Pages.h"

#include "ui_Page_JednoZadanie.h"
#include "ui_Page_Zadania.h"

#include <QComboBox>
#include <QFile>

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

    // One row per task, the task number fixed.
    StringGrid *tasks = pages.pageZadania->Zadania;
    SetupGridFromHeader(tasks, pages.pageZadania->Zadania_Cfg);
    tasks->SetFixedCols(tasks->FixedCols() + 1);
    tasks->SetOptions(GridOption::FixedVertLine | GridOption::FixedHorzLine | GridOption::VertLine
                      | GridOption::HorzLine | GridOption::DrawFocusSelected | GridOption::ColSizing
                      | GridOption::RowSelect | GridOption::ThumbTracking);
}

void TaskList::B1_NazwaZadaniaChange(QWidget *)
{
}

void TaskList::Zadania_DodajClick()
{
}

void TaskList::Zadania_UsunClick()
{
}

void TaskList::ZadaniaDblClick()
{
}

void TaskList::SelectJob(int)
{
}

void TaskList::updateTaskList()
{
}

void TaskList::updateTaskCaptions()
{
}
