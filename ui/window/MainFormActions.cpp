// The main window's actions: their table, menus and toolbars, and the file
// and edit actions.
#include "ui/window/MainForm.h"

#include "document/Guard.h"
#include "ui/fields/FieldEditor.h"
#include "ui/fields/FieldRules.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

struct ActionSpec
{
    const char *name;
    const char *caption;
    const char *shortcut; // empty: none
    const char *hint;
    const char *icon;     // theme icon name
    QStyle::StandardPixmap fallback;
};

// The work of each action; an action without work stays disabled until its
// work is built.
const std::pair<const char *, void (TMain::*)()> kHandlers[] = {
    {"NewWniosek", &TMain::NewWniosekExecute},
    {"OpenWniosek", &TMain::OpenWniosekExecute},
    {"SaveWniosek", &TMain::SaveWniosekExecute},
    {"SaveWnisekAs", &TMain::SaveWnisekAsExecute},
    {"ExitApplication", &TMain::ExitApplicationExecute},
    {"EditCut", &TMain::EditCutExecute},
    {"EditCopy", &TMain::EditCopyExecute},
    {"EditPaste", &TMain::EditPasteExecute},
    {"EditClear", &TMain::EditClearExecute},
    {"EditSelectAll", &TMain::EditSelectAllExecute},
    {"EditNieDotyczy", &TMain::EditNieDotyczyExecute},
};

const ActionSpec kActions[] = {
    {"NewWniosek", "&Nowy wniosek", "", "Tworzy nowy wniosek RVX", "document-new", QStyle::SP_FileIcon},
    {"OpenWniosek", "&Otwórz wniosek", "Ctrl+O", "Otwiera istniejący plik wniosku RVX", "document-open", QStyle::SP_DialogOpenButton},
    {"SaveWniosek", "Zapi&sz wniosek", "Ctrl+S", "Zapisuje wniosek RVX.", "document-save", QStyle::SP_DialogSaveButton},
    {"SaveWnisekAs", "&Zapisz wniosek jako...", "", "Zapisuje wniosek RVX w pliku o innej nazwie.", "document-save-as", QStyle::SP_DialogSaveButton},
    {"PrintWniosek", "Drukuj...", "Ctrl+P", "Drukuje wniosek RVX", "document-print", QStyle::SP_FileDialogDetailedView},
    {"EditCut", "&Wytnij", "Ctrl+X", "Wycina zaznaczenie i umieszcza je w schowku.", "edit-cut", QStyle::SP_DialogDiscardButton},
    {"EditCopy", "&Kopiuj", "Ctrl+C", "Kopiuje zaznaczenie i umieszcza je w schowku.", "edit-copy", QStyle::SP_FileDialogContentsView},
    {"EditPaste", "&Wklej", "Ctrl+V", "Wstawia zawartość schowka.", "edit-paste", QStyle::SP_DialogApplyButton},
    {"PrintPreview", "Podgląd wydruku", "", "Wyświetla podgląd wydruku.", "document-print-preview", QStyle::SP_FileDialogInfoView},
    {"ExitApplication", "Za&kończ", "", "Zamyka aplikację.", "application-exit", QStyle::SP_DialogCloseButton},
    {"EditClear", "Usuń", "Ctrl+Del", "Kasuje zaznaczenie.", "edit-delete", QStyle::SP_TrashIcon},
    {"EditSelectAll", "Zaznacz wszystko", "Ctrl+A", "Zaznacza całe pole.", "edit-select-all", QStyle::SP_FileDialogListView},
    {"EditNieDotyczy", "Wstaw \"(Nie dotyczy)\"", "Ctrl+N", "Wstawia tekst \"(Nie dotyczy)\" do aktualnego pola.", "insert-text", QStyle::SP_ArrowRight},
    {"EditVerify", "Weryfikacja", "", "Weryfikuje poprawność dokumentu.", "tools-check-spelling", QStyle::SP_DialogYesButton},
    {"ClosePrintPreview", "Zamknij podgląd", "", "Zamyka podgląd wydruku, pozwalając na dalszą edycję dokumentu.", "window-close", QStyle::SP_DialogCloseButton},
    {"TestPrint", "Wydruk próbny", "", "Pozwala na dokonanie próbnego wydruku dokumentu, nawet jeśli nie został on jeszcze zweryfikowany.", "document-print", QStyle::SP_FileDialogDetailedView},
    {"PreviewZoomPlus", "Powiększ", "", "Zwiększa powiększenie podglądu strony", "zoom-in", QStyle::SP_ArrowUp},
    {"PreviewZoomMinus", "Pomniejsz", "", "Zmniejsza powiększenie podglądu strony", "zoom-out", QStyle::SP_ArrowDown},
    {"PreviewZoomWidth", "Dostosuj do szerokości strony", "", "Zmienia powiększenie podglądu strony tak, aby zajmowała sałą dostępną szerokość", "zoom-fit-width", QStyle::SP_TitleBarMaxButton},
    {"PreviewZoomPage", "Pokaż całą stronę", "", "Zmienia powiększenie podglądu strony tak, aby pokazać calą stronę", "zoom-fit-best", QStyle::SP_TitleBarNormalButton},
    {"PreviewZoom100", "Powiększenie 100%", "", "Zmienia powiększenie podglądu strony tak, aby odpowiadało ono rzeczywistemu rozmiarowi wydruku", "zoom-original", QStyle::SP_TitleBarShadeButton},
    {"PreviewFirstPage", "Pierwsza strona", "", "Pierwsza strona", "go-first", QStyle::SP_MediaSkipBackward},
    {"PreviewPrevPage", "Poprzednia strona", "", "Poprzednia strona", "go-previous", QStyle::SP_MediaSeekBackward},
    {"PreviewNextPage", "Następna strona", "", "Następna strona", "go-next", QStyle::SP_MediaSeekForward},
    {"PreviewLastPage", "Ostatnia strona", "", "Ostatnia strona", "go-last", QStyle::SP_MediaSkipForward},
    {"ExportBudzetToExcel", "Eksportuj Budżet do Excela", "", "", "x-office-spreadsheet", QStyle::SP_FileIcon},
};

// A menu or toolbar entry: an action name, "|" for a separator, and
// optionally a caption that replaces the action's own on that entry.
struct Entry
{
    const char *action;
    const char *caption = nullptr;
};

QAction *entryAction(QObject *owner, QAction *action, const char *caption)
{
    if (!caption)
        return action;
    // A proxy with its own caption that triggers the real action and follows
    // its enabled and checked state.
    auto *proxy = new QAction(QString::fromUtf8(caption), owner);
    proxy->setObjectName(action->objectName() + QStringLiteral("_Item"));
    proxy->setIcon(action->icon());
    proxy->setStatusTip(action->statusTip());
    proxy->setEnabled(action->isEnabled());
    proxy->setCheckable(action->isCheckable());
    QObject::connect(proxy, &QAction::triggered, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, proxy, [proxy, action] {
        proxy->setEnabled(action->isEnabled());
        proxy->setChecked(action->isChecked());
        proxy->setVisible(action->isVisible());
    });
    return proxy;
}

} // namespace

void TMain::buildActions()
{
    for (const ActionSpec &spec : kActions) {
        auto *a = new QAction(QString::fromUtf8(spec.caption), this);
        const QString name = QString::fromLatin1(spec.name);
        a->setObjectName(name);
        if (*spec.shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(spec.shortcut)));
        a->setShortcutContext(Qt::WindowShortcut);
        a->setStatusTip(QString::fromUtf8(spec.hint));
        a->setToolTip(QString(a->text()).remove(QLatin1Char('&')));
        a->setIcon(QIcon::fromTheme(QString::fromLatin1(spec.icon), style()->standardIcon(spec.fallback)));
        addAction(a);
        FActions.insert(name, a);
        FActionOrder << name;
        a->setEnabled(false);
    }
    for (const char *zoom : {"PreviewZoomWidth", "PreviewZoomPage", "PreviewZoom100"})
        action(QString::fromLatin1(zoom))->setCheckable(true);
    for (const auto &[name, handler] : kHandlers) {
        QAction *a = action(QString::fromLatin1(name));
        FActionsWithWork.insert(a);
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this, handler = handler] { runAction([this, handler] { (this->*handler)(); }); });
    }
}

void TMain::buildMenusAndToolbars()
{
    auto fill = [this](auto *target, std::initializer_list<Entry> entries) {
        for (const Entry &e : entries) {
            if (QLatin1String(e.action) == QLatin1String("|"))
                target->addSeparator();
            else
                target->addAction(entryAction(this, action(QString::fromLatin1(e.action)), e.caption));
        }
    };

    // Page "Edit".
    QMenu *file = ActionMainMenuBar->addMenu(QStringLiteral("P&lik"));
    fill(file, {{"NewWniosek"}, {"OpenWniosek"}, {"SaveWniosek"}, {"SaveWnisekAs"}, {"|"},
                {"PrintPreview", "&Podgląd wydruku"}, {"TestPrint"}, {"PrintWniosek", "&Drukuj..."}, {"|"},
                {"ExitApplication"}});
    QMenu *edit = ActionMainMenuBar->addMenu(QStringLiteral("&Edycja"));
    fill(edit, {{"EditCut"}, {"EditCopy"}, {"EditPaste", "Wk&lej"}, {"EditClear", "&Usuń"},
                {"EditSelectAll", "&Zaznacz wszystko"}, {"|"}, {"EditNieDotyczy", "W&staw \"(Nie dotyczy)\""}, {"|"},
                {"EditVerify", "W&eryfikacja"}});
    fill(ActionToolBar, {{"NewWniosek"}, {"OpenWniosek"}, {"SaveWniosek"}, {"|"}, {"PrintWniosek"}, {"TestPrint"},
                         {"PrintPreview"}, {"|"}, {"EditCut"}, {"EditCopy"}, {"EditPaste"}, {"EditClear"}, {"|"},
                         {"EditNieDotyczy", "Ws&taw \"(Nie dotyczy)\""}, {"|"}, {"EditVerify", "W&eryfikacja"}});
    ActionToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The last two toolbar entries carry their captions beside the icon.
    const QList<QAction *> toolActions = ActionToolBar->actions();
    for (QAction *a : toolActions) {
        if (a->objectName() == QLatin1String("EditNieDotyczy_Item") || a->objectName() == QLatin1String("EditVerify_Item")) {
            if (auto *button = qobject_cast<QToolButton *>(ActionToolBar->widgetForAction(a)))
                button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
    }

    // Page "PrintPreview".
    QMenu *pfile = ActionMainMenuBar1->addMenu(QStringLiteral("&Plik"));
    fill(pfile, {{"ClosePrintPreview"}, {"|"}, {"SaveWniosek"}, {"|"}, {"TestPrint", "&Wydruk próbny"},
                 {"PrintWniosek", "&Drukuj..."}, {"|"}, {"ExitApplication"}});
    QMenu *view = ActionMainMenuBar1->addMenu(QStringLiteral("&Widok podglądu"));
    fill(view, {{"PreviewFirstPage", "Pi&erwsza strona"}, {"PreviewPrevPage", "Pop&rzednia strona"},
                {"PreviewNextPage", "&Następna strona"}, {"PreviewLastPage", "Os&tatnia strona"}, {"|"},
                {"PreviewZoomPlus", "P&owiększ"}, {"PreviewZoomMinus", "Po&mniejsz"}, {"|"},
                {"PreviewZoomWidth", "Do&stosuj do szerokości strony"}, {"PreviewZoomPage", "Po&każ całą stronę"},
                {"PreviewZoom100", "Pow&iększenie 100%"}});
    fill(ActionToolBar1, {{"PreviewFirstPage"}, {"PreviewPrevPage"}, {"PreviewNextPage"}, {"PreviewLastPage"}, {"|"},
                          {"PrintWniosek"}, {"TestPrint"}, {"|"}, {"PreviewZoom100"}, {"PreviewZoomPage"},
                          {"PreviewZoomWidth"}, {"|"}, {"PreviewZoomMinus"}, {"PreviewZoomPlus"}});
    ActionToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    fill(ActionToolBar2, {{"ClosePrintPreview"}});
}

QAction *TMain::action(const QString &name) const
{
    return FActions.value(name);
}

QStringList TMain::actionNames() const
{
    return FActionOrder;
}

void TMain::enableAction(const QString &name, bool enabled)
{
    QAction *a = action(name);
    if (!a)
        return;
    enabled = enabled && FActionsWithWork.contains(a);
    if (a->isEnabled() != enabled)
        a->setEnabled(enabled);
}

void TMain::runAction(const std::function<void()> &work)
{
    RunGuarded(*FDesktop.messages, work);
}

// --- edit actions -----------------------------------------------------------

void TMain::EditCutExecute()
{
    if (isEditPageShown())
        FieldEditor::focused().cut();
}

void TMain::EditCopyExecute()
{
    if (isEditPageShown())
        FieldEditor::focused().copy();
}

void TMain::EditPasteExecute()
{
    if (isEditPageShown())
        FieldEditor::focused().paste();
}

void TMain::EditClearExecute()
{
    if (isEditPageShown())
        FieldEditor::focused().removeSelection();
}

void TMain::EditSelectAllExecute()
{
    if (isEditPageShown())
        FieldEditor::focused().selectAll();
}

void TMain::EditNieDotyczyExecute()
{
    if (isEditPageShown())
        FFieldRules->EditNieDotyczyExecute();
}

void TMain::ExitApplicationExecute()
{
    close();
}
