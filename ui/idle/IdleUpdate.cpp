#include "ui/idle/IdleUpdate.h"

#include "document/Guard.h"
#include "ui/desktop/Desktop.h"
#include "ui/fields/FieldEditor.h"
#include "ui/window/MainForm.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFileInfo>
#include <QTimer>

IdleUpdate::IdleUpdate(TMain &main) : QObject(&main), m_main(main)
{
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &IdleUpdate::schedule);
}

void IdleUpdate::schedule()
{
    // Runs once per emptying of the queue; the pass itself may post events,
    // after which the queue empties again and the next pass finds nothing to
    // change.
    if (m_scheduled || m_running || m_stopped)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        run();
    });
}

void IdleUpdate::run()
{
    if (m_main.updateCount() > 0 || m_running)
        return;
    m_running = true;
    RunGuarded(*m_main.desktop().messages, [this] { captionAndActions(); });
    m_running = false;
}

void IdleUpdate::captionAndActions()
{
    QString caption = QStringLiteral("TALMO - Formulant RVX");
    if (!m_main.hasDocument())
        caption += QStringLiteral(" - [brak dokumentu]");
    else if (m_main.documentFileName().trimmed().isEmpty())
        caption += QStringLiteral(" - [Nowy Wniosek]");
    else
        caption += QStringLiteral(" - [%1]").arg(QFileInfo(m_main.documentFileName()).fileName());
    if (m_main.windowTitle() != caption)
        m_main.setWindowTitle(caption);

    // The control that has the keyboard focus, once.
    QWidget *focused = QApplication::focusWidget();
    if (focused && focused->window() != &m_main)
        focused = nullptr;

    const bool document = m_main.hasDocument();
    for (const char *name : {"PrintWniosek", "PrintPreview", "TestPrint"})
        m_main.enableAction(QString::fromLatin1(name), m_main.printingAvailable() && document);
    m_main.enableAction(QStringLiteral("ExportBudzetToExcel"), document);
    m_main.enableAction(QStringLiteral("OpenWniosek"), m_main.isEditPageShown());

    // The edit actions only on the editing view.
    if (!m_main.isEditPageShown())
        return;
    const bool text = FieldEditor::isTextControl(focused);
    for (const char *name : {"EditCopy", "EditCut", "EditSelectAll", "EditNieDotyczy"})
        m_main.enableAction(QString::fromLatin1(name), text);
    m_main.enableAction(QStringLiteral("EditClear"), text && FieldEditor::of(focused).hasSelection());
    m_main.enableAction(QStringLiteral("EditPaste"), text && m_main.desktop().clipboard->hasText());
    for (const char *name : {"SaveWniosek", "SaveWnisekAs", "EditVerify"})
        m_main.enableAction(QString::fromLatin1(name), document);
}
