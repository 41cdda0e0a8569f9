#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

class FieldBinding;

// The controls of the task pages carry the selected task's number in their
// names ("B..." controls). They are made once with the pages, so they are
// looked for once, not at every change of task.
class TaskControlNames
{
public:
    // The task pages' contents, whose "B..." controls are the task controls.
    explicit TaskControlNames(const std::vector<QWidget *> &taskPages);

    // Gives every task control the new task's number in its name; the
    // binding, where there is one, finds them under their new names.
    void Rename(int currentJob, int newJob, FieldBinding *binding);

private:
    std::vector<QPointer<QWidget>> m_controls;
};
