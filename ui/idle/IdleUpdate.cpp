#include "ui/idle/IdleUpdate.h"

#include "document/Guard.h"
#include "ui/desktop/Desktop.h"
#include "ui/fields/FieldEditor.h"
#include "ui/idle/DerivedFields.h"
#include "ui/navigation/PageLayout.h"
#include "ui/preview/PrintPreview.h"
#include "ui/tasks/TaskList.h"
#include "ui/window/MainForm.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QTimerEvent>

namespace {

// The timers of a text field's own editing part: the blinking of its cursor
// (and the wait for a triple click). Their handlers only redraw the cursor,
// so they change nothing the pass derives; counted as news they would run a
// whole pass at every blink for as long as a field has the focus.
bool isCursorBlink(const QObject *receiver)
{
    return receiver->inherits("QWidgetLineControl") || receiver->inherits("QWidgetTextControl");
}

} // namespace

IdleUpdate::IdleUpdate(TMain &main) : QObject(&main), m_main(main)
{
    qApp->installEventFilter(this);
}

IdleUpdate::~IdleUpdate()
{
    qApp->removeEventFilter(this);
}

bool IdleUpdate::eventFilter(QObject *watched, QEvent *event)
{
    // What can change what the pass derives: the user's input, a timer (its
    // handler may have changed a value), a window shown, hidden or moved to
    // the front. Painting, layout, the pass's own timer and a cursor blinking
    // are no news.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::Clipboard:
        request();
        break;
    case QEvent::Timer:
        if (static_cast<QTimerEvent *>(event)->timerId() != m_timer.timerId() && !isCursorBlink(watched))
            request();
        break;
    default:
        break;
    }
    return false;
}

void IdleUpdate::request()
{
    // A zero timer fires once the events now waiting are handled.
    if (!m_stopped && !m_timer.isActive())
        m_timer.start(0, this);
}

void IdleUpdate::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId())
        return QObject::timerEvent(event);
    m_timer.stop();
    run();
}

void IdleUpdate::stop()
{
    m_stopped = true;
    m_timer.stop();
}

void IdleUpdate::run()
{
    if (m_main.updateCount() > 0 || m_running)
        return;
    m_running = true;
    ++m_passes;
    RunGuarded(*m_main.desktop().messages, [this] {
        captionAndActions();
        hintUnderMouse();
        // The rest concerns the pages of fields, while they are shown.
        if (!m_main.isEditPageShown() || !m_main.pagesBuilt())
            return;
        m_main.derivedFields().updatePartA();
        m_main.taskList().updateTaskList();
        m_main.derivedFields().updatePartB();
        m_main.taskList().updateTaskCaptions();
        m_main.pageLayout().layoutCurrentPage();
    });
    // Whatever the pass found to do, a page held back for it shows again.
    if (m_main.pagesBuilt())
        RunGuarded(*m_main.desktop().messages, [this] { m_main.pageLayout().releaseHeldPainting(); });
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
    QWidget *focused = m_main.focusedControl();

    const bool document = m_main.hasDocument();
    for (const char *name : {"PrintWniosek", "PrintPreview", "TestPrint"})
        m_main.enableAction(QString::fromLatin1(name), document && m_main.printingAvailable());
    m_main.enableAction(QStringLiteral("ExportBudzetToExcel"), document);
    m_main.enableAction(QStringLiteral("OpenWniosek"), m_main.isEditPageShown());
    m_main.printPreview().updateActions();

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

void IdleUpdate::hintUnderMouse()
{
    // The hint of the control under the mouse, or of the nearest of its
    // parents that has one, shows in the status bar's second panel as the
    // actions' hints do; it is written when it changes, so that what else
    // the panel tells stays until the mouse comes to another hint or leaves
    // one.
    QString hint;
    for (QWidget *w = QApplication::widgetAt(QCursor::pos()); w && w->window() == &m_main && hint.isEmpty();
         w = w->parentWidget())
        hint = w->statusTip().isEmpty() ? w->toolTip() : w->statusTip();
    if (hint == m_hintShown)
        return;
    m_hintShown = hint;
    m_main.setStatusPanelText(1, hint);
}
