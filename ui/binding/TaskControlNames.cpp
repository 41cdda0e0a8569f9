/*
 * Collects the task pages' "B" controls once and renames them all when the selected task changes,
 * keeping the binding's name lookup in step.
 */
#include "ui/binding/TaskControlNames.h"

#include "document/JobNumbering.h"
#include "ui/binding/Binding.h"

TaskControlNames::TaskControlNames(const std::vector<QWidget *> &taskPages)
{
    for (QWidget *page : taskPages)
        for (QWidget *control : page->findChildren<QWidget *>())
            if (control->objectName().startsWith(QLatin1Char('B')))
                m_controls.emplace_back(control);
}

void TaskControlNames::Rename(int currentJob, int newJob, FieldBinding *binding)
{
    if (currentJob == newJob)
        return;
    for (const QPointer<QWidget> &control : m_controls) {
        // QPointer becomes null once its control is destroyed, so such controls are skipped rather
        // than renamed.
        if (!control)
            continue;
        const QString name = control->objectName();
        control->setObjectName(JobControlName(name, currentJob, newJob));
        if (binding)
            binding->renamed(control, name);
    }
}
