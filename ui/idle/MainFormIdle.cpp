// The idle update: everything derived from the document and the controls is
// recomputed when the event queue has become empty.
#include "ui/window/MainForm.h"

#include "document/Guard.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>

void TMain::scheduleIdle()
{
    // Runs once per emptying of the queue; the pass itself may post events,
    // after which the queue empties again and the next pass finds nothing to
    // change.
    if (m_idleScheduled || m_inIdle || m_closing)
        return;
    m_idleScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_idleScheduled = false;
        ApplicationEventsIdle();
    });
}

QWidget *TMain::focusedControl() const
{
    QWidget *w = QApplication::focusWidget();
    return w && w->window() == this ? w : nullptr;
}

namespace {

bool isTextControl(QWidget *w)
{
    return qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w)
        || qobject_cast<QComboBox *>(w);
}

bool hasSelection(QWidget *w)
{
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->lineEdit() && combo->lineEdit()->hasSelectedText();
    if (auto *line = qobject_cast<QLineEdit *>(w))
        return line->hasSelectedText();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        return plain->textCursor().hasSelection();
    if (auto *rich = qobject_cast<QTextEdit *>(w))
        return rich->textCursor().hasSelection();
    return false;
}

void setEnabledIfChanged(QAction *a, bool enabled)
{
    if (a && a->isEnabled() != enabled)
        a->setEnabled(enabled);
}

} // namespace

void TMain::idleCaptionAndActions()
{
    // 1. Caption.
    QString caption = QStringLiteral("TALMO - Formulant RVX");
    if (!hasDocument())
        caption += QStringLiteral(" - [brak dokumentu]");
    else if (documentFileName().trimmed().isEmpty())
        caption += QStringLiteral(" - [Nowy Wniosek]");
    else
        caption += QStringLiteral(" - [%1]").arg(QFileInfo(documentFileName()).fileName());
    if (windowTitle() != caption)
        setWindowTitle(caption);

    // 2. The focused control, once.
    QWidget *focused = focusedControl();

    // 3. Actions of both modes.
    const bool document = hasDocument();
    for (const char *name : {"PrintWniosek", "PrintPreview", "TestPrint"})
        setEnabledIfChanged(action(QString::fromLatin1(name)), PrintingAvailable && document);
    setEnabledIfChanged(action(QStringLiteral("ExportBudzetToExcel")), document);
    setEnabledIfChanged(action(QStringLiteral("OpenWniosek")), isEditPageShown());

    // 5. Edit actions, only on the editing view.
    if (!isEditPageShown())
        return;
    const bool text = isTextControl(focused);
    for (const char *name : {"EditCopy", "EditCut", "EditSelectAll", "EditNieDotyczy"})
        setEnabledIfChanged(action(QString::fromLatin1(name)), text);
    setEnabledIfChanged(action(QStringLiteral("EditClear")), text && hasSelection(focused));
    setEnabledIfChanged(action(QStringLiteral("EditPaste")), text && m_desktop.clipboard->hasText());
    for (const char *name : {"SaveWniosek", "SaveWnisekAs", "EditVerify"})
        setEnabledIfChanged(action(QString::fromLatin1(name)), document);
}

void TMain::ApplicationEventsIdle()
{
    if (FUpdateCount > 0 || m_inIdle)
        return;
    m_inIdle = true;
    RunGuarded(*m_desktop.messages, [this] { idleCaptionAndActions(); });
    m_inIdle = false;
}
