// The main window's actions: their table, menus and toolbars, and the file
// and edit actions.
#include "ui/window/MainForm.h"

#include "document/Guard.h"
#include "document/document.h"
#include "ui/fields/FieldEditor.h"
#include "ui/fields/FieldRules.h"
#include "ui/preview/PrintPreview.h"
#include "ui/export/MainExportHost.h"
#include "ui/verification/Verification.h"


#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QIconEngine>
#include <QPainter>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTextEdit>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

struct ActionDefinition
{
    const char *name;
    const char *caption;
    const char *shortcut; // empty: none
    const char *hint;
    const char *icon;     // freedesktop icon name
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
    {"PrintWniosek", &TMain::PrintWniosekExecute},
    {"TestPrint", &TMain::TestPrintExecute},
    {"PrintPreview", &TMain::PrintPreviewExecute},
    {"ClosePrintPreview", &TMain::ClosePrintPreviewExecute},
    {"PreviewFirstPage", &TMain::PreviewFirstPageExecute},
    {"PreviewLastPage", &TMain::PreviewLastPageExecute},
    {"PreviewNextPage", &TMain::PreviewNextPageExecute},
    {"PreviewPrevPage", &TMain::PreviewPrevPageExecute},
    {"PreviewZoom100", &TMain::PreviewZoom100Execute},
    {"PreviewZoomPage", &TMain::PreviewZoomPageExecute},
    {"PreviewZoomWidth", &TMain::PreviewZoomWidthExecute},
    {"PreviewZoomPlus", &TMain::PreviewZoomPlusExecute},
    {"PreviewZoomMinus", &TMain::PreviewZoomMinusExecute},
    {"EditVerify", &TMain::EditVerifyExecute},
    {"ExportBudzetToExcel", &TMain::ExportBudzetToExcelExecute},
};

const ActionDefinition kActions[] = {
    {"NewWniosek", "&Nowy wniosek", "", "Tworzy nowy wniosek RVX", "document-new"},
    {"OpenWniosek", "&Otwórz wniosek", "Ctrl+O", "Otwiera istniejący plik wniosku RVX", "document-open"},
    {"SaveWniosek", "Zapi&sz wniosek", "Ctrl+S", "Zapisuje wniosek RVX.", "document-save"},
    {"SaveWnisekAs", "&Zapisz wniosek jako...", "", "Zapisuje wniosek RVX w pliku o innej nazwie.", "document-save-as"},
    {"PrintWniosek", "Drukuj...", "Ctrl+P", "Drukuje wniosek RVX", "document-print"},
    {"EditCut", "&Wytnij", "Ctrl+X", "Wycina zaznaczenie i umieszcza je w schowku.", "edit-cut"},
    {"EditCopy", "&Kopiuj", "Ctrl+C", "Kopiuje zaznaczenie i umieszcza je w schowku.", "edit-copy"},
    {"EditPaste", "&Wklej", "Ctrl+V", "Wstawia zawartość schowka.", "edit-paste"},
    {"PrintPreview", "Podgląd wydruku", "", "Wyświetla podgląd wydruku.", "document-print-preview"},
    {"ExitApplication", "Za&kończ", "", "Zamyka aplikację.", "application-exit"},
    {"EditClear", "Usuń", "Ctrl+Del", "Kasuje zaznaczenie.", "edit-delete"},
    {"EditSelectAll", "Zaznacz wszystko", "Ctrl+A", "Zaznacza całe pole.", "edit-select-all"},
    {"EditNieDotyczy", "Wstaw \"(Nie dotyczy)\"", "Ctrl+N", "Wstawia tekst \"(Nie dotyczy)\" do aktualnego pola.", "insert-text"},
    {"EditVerify", "Weryfikacja", "", "Weryfikuje poprawność dokumentu.", "tools-check-spelling"},
    {"ClosePrintPreview", "Zamknij podgląd", "", "Zamyka podgląd wydruku, pozwalając na dalszą edycję dokumentu.", "window-close"},
    {"TestPrint", "Wydruk próbny", "", "Pozwala na dokonanie próbnego wydruku dokumentu, nawet jeśli nie został on jeszcze zweryfikowany.", "document-print"},
    {"PreviewZoomPlus", "Powiększ", "", "Zwiększa powiększenie podglądu strony", "zoom-in"},
    {"PreviewZoomMinus", "Pomniejsz", "", "Zmniejsza powiększenie podglądu strony", "zoom-out"},
    {"PreviewZoomWidth", "Dostosuj do szerokości strony", "", "Zmienia powiększenie podglądu strony tak, aby zajmowała sałą dostępną szerokość", "zoom-fit-width"},
    {"PreviewZoomPage", "Pokaż całą stronę", "", "Zmienia powiększenie podglądu strony tak, aby pokazać calą stronę", "zoom-fit-best"},
    {"PreviewZoom100", "Powiększenie 100%", "", "Zmienia powiększenie podglądu strony tak, aby odpowiadało ono rzeczywistemu rozmiarowi wydruku", "zoom-original"},
    {"PreviewFirstPage", "Pierwsza strona", "", "Pierwsza strona", "go-first"},
    {"PreviewPrevPage", "Poprzednia strona", "", "Poprzednia strona", "go-previous"},
    {"PreviewNextPage", "Następna strona", "", "Następna strona", "go-next"},
    {"PreviewLastPage", "Ostatnia strona", "", "Ostatnia strona", "go-last"},
    {"ExportBudzetToExcel", "Eksportuj Budżet do Excela", "", "", "x-office-spreadsheet"},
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
    // The entry shows its action's shortcut; the key itself reaches the
    // action, which serves the whole window.
    proxy->setShortcut(action->shortcut());
    proxy->setShortcutContext(Qt::WidgetShortcut);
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

// The pictures of the actions come from the desktop's icon theme, or from the
// one the set-up installs where the desktop has none (no desktop at all
// offers no search path either) or lacks a picture.
void useIconThemes()
{
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList installed =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                  QStandardPaths::LocateDirectory);
    for (const QString &folder : installed)
        if (!paths.contains(folder))
            paths << folder;
    QIcon::setThemeSearchPaths(paths);
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

// A picture of the theme that fades to a third of its strength when its
// action is disabled. The style's own disabled picture of the theme's grey
// pictures is barely lighter than the enabled one: a page button that
// cannot be used looked like one that can.
class FadingIconEngine : public QIconEngine
{
public:
    explicit FadingIconEngine(const QIcon &icon) : m_icon(icon) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        if (mode != QIcon::Disabled) {
            m_icon.paint(painter, rect, Qt::AlignCenter, mode, state);
            return;
        }
        painter->save();
        painter->setOpacity(painter->opacity() * kDisabledOpacity);
        m_icon.paint(painter, rect, Qt::AlignCenter, QIcon::Normal, state);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        if (mode != QIcon::Disabled)
            return m_icon.pixmap(size, scale, mode, state);
        const QPixmap normal = m_icon.pixmap(size, scale, QIcon::Normal, state);
        QPixmap faded(normal.size());
        faded.setDevicePixelRatio(normal.devicePixelRatio());
        faded.fill(Qt::transparent);
        QPainter painter(&faded);
        painter.setOpacity(kDisabledOpacity);
        painter.drawPixmap(0, 0, normal);
        return faded;
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon.actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon.availableSizes(mode, state);
    }
    QString iconName() override { return m_icon.name(); }
    bool isNull() override { return m_icon.isNull(); }
    QIconEngine *clone() const override { return new FadingIconEngine(m_icon); }

private:
    static constexpr qreal kDisabledOpacity = 0.3;
    QIcon m_icon;
};

// Names no theme has fall back to a near picture.
QIcon actionIcon(const QString &name)
{
    static const QHash<QString, QString> nearest = {
        {QStringLiteral("zoom-fit-width"), QStringLiteral("format-justify-fill")},
    };
    QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull() && nearest.contains(name))
        icon = QIcon::fromTheme(nearest.value(name));
    if (icon.isNull())
        return icon;
    return QIcon(new FadingIconEngine(icon));
}

} // namespace

void TMain::buildActions()
{
    useIconThemes();
    for (const ActionDefinition &definition : kActions) {
        auto *a = new QAction(QString::fromUtf8(definition.caption), this);
        const QString name = QString::fromLatin1(definition.name);
        a->setObjectName(name);
        if (*definition.shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(definition.shortcut)));
        a->setShortcutContext(Qt::WindowShortcut);
        a->setStatusTip(QString::fromUtf8(definition.hint));
        a->setToolTip(QString(a->text()).remove(QLatin1Char('&')));
        a->setIcon(actionIcon(QString::fromLatin1(definition.icon)));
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
    // While a long operation reads the document no action runs: each would
    // change it, free it, or read it half-way.
    if (refusedWhileBusy())
        return;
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
    if (!isEditPageShown() || !FFieldRules)
        return;
    const FieldEditor field = FieldEditor::focused();
    const QString before = field.text();
    FFieldRules->EditNieDotyczyExecute();
    if (field && field.text() != before)
        FVerification->UserEdited();
}

void TMain::EditVerifyExecute()
{
    verification().EditVerifyExecute();
}

// --- the budget export ---------------------------------------------------------

void TMain::ExportBudzetToExcelExecute()
{
    ExportSelectedTaskBudget(*this);
}

void TMain::ExitApplicationExecute()
{
    close();
}

// --- printing and the preview ---------------------------------------------------

void TMain::PrintWniosekExecute()
{
    FPrintPreview->PrintWniosekExecute(true);
}

void TMain::TestPrintExecute()
{
    FPrintPreview->PrintWniosekExecute(false);
}

void TMain::PrintNoVerifyClick()
{
    FPrintPreview->PrintNoVerifyClick();
}

void TMain::PrintPreviewExecute()
{
    FPrintPreview->PrintPreviewExecute();
}

void TMain::ClosePrintPreviewExecute()
{
    FPrintPreview->ClosePrintPreviewExecute();
}

void TMain::PreviewFirstPageExecute()
{
    FPrintPreview->PreviewFirstPageExecute();
}

void TMain::PreviewLastPageExecute()
{
    FPrintPreview->PreviewLastPageExecute();
}

void TMain::PreviewNextPageExecute()
{
    FPrintPreview->PreviewNextPageExecute();
}

void TMain::PreviewPrevPageExecute()
{
    FPrintPreview->PreviewPrevPageExecute();
}

void TMain::PreviewZoom100Execute()
{
    FPrintPreview->PreviewZoom100Execute();
}

void TMain::PreviewZoomPageExecute()
{
    FPrintPreview->PreviewZoomPageExecute();
}

void TMain::PreviewZoomWidthExecute()
{
    FPrintPreview->PreviewZoomWidthExecute();
}

void TMain::PreviewZoomPlusExecute()
{
    FPrintPreview->PreviewZoomPlusExecute();
}

void TMain::PreviewZoomMinusExecute()
{
    FPrintPreview->PreviewZoomMinusExecute();
}
