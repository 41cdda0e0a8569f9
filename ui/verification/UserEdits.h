#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QWidget;

// Notices the changes that the user makes to the fields below some roots, and
// only those: values that the program writes (a task's values copied into
// the controls, sums and derived fields) are no edits. A change is
//   - typing, pasting, cutting or undoing in an edit, a combo box's edit or a
//     grid's cell editor (textEdited);
//   - a change of a memo's text while it has the keyboard focus, unless the
//     window is copying values into the controls;
//   - a choice from a combo box's list;
//   - a click that changes a check box or an option button;
//   - a click on a button beside edits (a date button) that changes one of
//     them.
// The window's "(Nie dotyczy)" action tells of its own change.
class UserEdits : public QObject
{
    Q_OBJECT
public:
    UserEdits(const QList<QWidget *> &roots, std::function<bool()> writingControls, std::function<void()> edited,
              QObject *parent = nullptr);

private:
    void Watch(QWidget *root);
    void Edited();

    std::function<bool()> m_writingControls;
    std::function<void()> m_edited;
};
