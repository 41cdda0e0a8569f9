#include "ui/budget/CommitWatcher.h"

#include "grid/CellEditor.h"
#include "grid/GridCell.h"
#include "grid/StringGridEx.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

CommitWatcher::CommitWatcher(TStringGridEx *grid, std::function<void()> committed)
    : QObject(grid), m_grid(grid), m_committed(std::move(committed))
{
    TCellEditor *editor = grid->CellEditor();
    editor->installEventFilter(this);
    editor->Edit()->LineEdit()->installEventFilter(this);
    editor->Edit()->Memo()->installEventFilter(this);
}

void CommitWatcher::Remember()
{
    if (TCell *cell = m_grid->CellEditor()->Cell())
        m_cell = cell;
    m_text = m_cell ? m_cell->Text() : QString();
}

void CommitWatcher::CheckCommitted()
{
    if (!m_cell || m_cell->Text() == m_text)
        return;
    m_text = m_cell->Text();
    m_committed();
}

bool CommitWatcher::eventFilter(QObject *watched, QEvent *event)
{
    TCellEditor *editor = m_grid->CellEditor();
    switch (event->type()) {
    case QEvent::Show:
        // Opened on another cell: its text is where the entry starts from.
        if (watched == editor && editor->Cell() != m_cell)
            Remember();
        break;
    case QEvent::Hide:
        // Closing commits the entry first.
        if (watched == editor)
            CheckCommitted();
        break;
    case QEvent::KeyPress: {
        // Enter commits and leaves the editor open: once the key is handled,
        // the cell holds the entry.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched != editor && (key == Qt::Key_Return || key == Qt::Key_Enter))
            QTimer::singleShot(0, this, [this] { CheckCommitted(); });
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
