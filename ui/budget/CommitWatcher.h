#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class TCell;
class TStringGridEx;

// Tells when the cell editor of a typed grid has stored a new text in its
// cell. The grid raises its change event for most entries, but stores
// "(Nie dotyczy)" straight into the cell without one; a sum over the grid
// must follow that entry too. The watcher remembers the text of the cell
// the editor opens on and compares when the editor closes or commits with
// Enter; committed is called when the text differs.
class CommitWatcher : public QObject
{
    Q_OBJECT
public:
    CommitWatcher(TStringGridEx *grid, std::function<void()> committed);

    // The cell's text as it stands is the one to compare with (after the
    // change has been dealt with).
    void Remember();
    // Calls committed when the edited cell's text is no longer the one
    // remembered.
    void CheckCommitted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TStringGridEx *m_grid;
    std::function<void()> m_committed;
    QPointer<TCell> m_cell;
    QString m_text;
};
