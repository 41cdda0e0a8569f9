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
#include "ui/window/ActionBars.h"


#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// One row of the action table, read only by buildActions, which turns each string into a property
// of a new QAction.
struct ActionDefinition
{
    // The key shared with kHandlers, action() and enableAction; it becomes the QAction's object
    // name and is read as Latin-1.
    const char *name;
    // Read as UTF-8; an ampersand marks the mnemonic letter and is stripped again for the tooltip.
    const char *caption;
    const char *shortcut; // empty: none
    // Becomes the status tip; an empty hint, as for the budget export, leaves the status tip
    // blank.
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

// Actions are built in this row order, which actionNames returns unchanged; a row whose name has
// no kHandlers entry yields an action that stays disabled for good.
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

} // namespace

// Creates each action from kActions, then makes three zoom actions checkable and wires each
// kHandlers entry to its handler; action() finds nothing until this has run, so it must precede
// the menus and toolbars.
void TMain::buildActions()
{
    UseIconThemes();
    for (const ActionDefinition &definition : kActions) {
        auto *a = new QAction(QString::fromUtf8(definition.caption), this);
        const QString name = QString::fromLatin1(definition.name);
        a->setObjectName(name);
        // The shortcut string is tested only by its first character, so an empty string sets no
        // shortcut.
        if (*definition.shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(definition.shortcut)));
        // A window shortcut fires anywhere in this window, not only while a particular widget has
        // focus.
        a->setShortcutContext(Qt::WindowShortcut);
        a->setStatusTip(QString::fromUtf8(definition.hint));
        // The tooltip is the caption without mnemonic markers: "&Nowy wniosek" becomes "Nowy
        // wniosek".
        a->setToolTip(QString(a->text()).remove(QLatin1Char('&')));
        a->setIcon(ActionIcon(QString::fromLatin1(definition.icon)));
        // Adding the action to the window keeps its shortcut live even if no menu or toolbar shows
        // it.
        addAction(a);
        FActions.insert(name, a);
        // A separate list keeps the table's order for actionNames, since FActions is looked up by
        // name.
        FActionOrder << name;
        // Every action starts disabled; the handler loop below enables only the ones that have
        // work.
        a->setEnabled(false);
    }
    // Only the three fit modes are checkable; zoom plus and minus and the page moves stay plain
    // buttons.
    for (const char *zoom : {"PreviewZoomWidth", "PreviewZoomPage", "PreviewZoom100"})
        action(QString::fromLatin1(zoom))->setCheckable(true);
    // Each handler name must also appear in kActions: otherwise action() yields a null pointer and
    // the next lines use it.
    for (const auto &[name, handler] : kHandlers) {
        QAction *a = action(QString::fromLatin1(name));
        // Recorded so enableAction can never turn on an action that has no handler.
        FActionsWithWork.insert(a);
        a->setEnabled(true);
        // The handler is captured by value and each trigger passes through runAction, so the busy
        // check and RunGuarded apply to every wired action.
        connect(a, &QAction::triggered, this, [this, handler = handler] { runAction([this, handler] { (this->*handler)(); }); });
    }
}

void TMain::buildMenusAndToolbars()
{
    // The five bars receive a name lookup, so the actions must already exist when this runs.
    FillActionBars({ActionMainMenuBar, ActionToolBar, ActionMainMenuBar1, ActionToolBar1, ActionToolBar2}, this,
                   [this](const QString &name) { return action(name); });
}

QAction *TMain::action(const QString &name) const
{
    // value() gives a null pointer for a name that is not in the table.
    return FActions.value(name);
}

QStringList TMain::actionNames() const
{
    return FActionOrder;
}

// Unknown names are ignored, and an action with no handler stays disabled whatever is requested.
void TMain::enableAction(const QString &name, bool enabled)
{
    QAction *a = action(name);
    if (!a)
        return;
    enabled = enabled && FActionsWithWork.contains(a);
    // setEnabled is called only when the state really changes.
    if (a->isEnabled() != enabled)
        a->setEnabled(enabled);
}

// Every triggered action comes through here, as wired in buildActions.
void TMain::runAction(const std::function<void()> &work)
{
    // While a long operation reads the document no action runs: each would
    // change it, free it, or read it half-way.
    if (refusedWhileBusy())
        return;
    // The work runs through RunGuarded, which is handed the window's message service.
    RunGuarded(*FDesktop.messages, work);
}

// --- edit actions -----------------------------------------------------------

void TMain::EditCutExecute()
{
    // The clipboard actions act only while the edit page is shown, and then on whichever field has
    // focus; on any other page they do nothing.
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

// Nothing happens off the edit page or before field rules exist; verification hears of an edit
// only when the focused field's text actually changed.
void TMain::EditNieDotyczyExecute()
{
    if (!isEditPageShown() || !FFieldRules)
        return;
    // The field and its text are taken before the insert, so the comparison afterwards sees only
    // what the insert did.
    const FieldEditor field = FieldEditor::focused();
    const QString before = field.text();
    FFieldRules->EditNieDotyczyExecute();
    // The field handle is tested before its text is read again; inserting into a field that
    // already holds the same text changes nothing, so no edit is reported.
    if (field && field.text() != before)
        FVerification->UserEdited();
}

void TMain::EditVerifyExecute()
{
    // Verification runs through runAction like any other action.
    verification().EditVerifyExecute();
}

// --- the budget export ---------------------------------------------------------

void TMain::ExportBudzetToExcelExecute()
{
    // The export receives the whole window.
    ExportSelectedTaskBudget(*this);
}

void TMain::ExitApplicationExecute()
{
    // Exiting goes through the window's normal close handling.
    close();
}

// --- printing and the preview ---------------------------------------------------

void TMain::PrintWniosekExecute()
{
    // Print passes true and TestPrint passes false to the same method; per its hint, the test
    // print runs even on a document that has not been verified.
    FPrintPreview->PrintWniosekExecute(true);
}

void TMain::TestPrintExecute()
{
    FPrintPreview->PrintWniosekExecute(false);
}

void TMain::PrintNoVerifyClick()
{
    // No entry in kHandlers points here, so no action of this table calls it.
    FPrintPreview->PrintNoVerifyClick();
}

void TMain::PrintPreviewExecute()
{
    // This and every preview handler below forward unchanged to FPrintPreview, which must exist
    // before any of them is triggered.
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
