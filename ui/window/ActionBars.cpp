// The pictures of the actions, and the menus and toolbars that offer them.
#include "ui/window/ActionBars.h"

#include <QAction>
#include <QHash>
#include <QIconEngine>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>

namespace {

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

// The pictures of near names, for names that some themes lack.
const QHash<QString, QString> &nearestPictures()
{
    static const QHash<QString, QString> nearest = {
        {QStringLiteral("zoom-fit-width"), QStringLiteral("format-justify-fill")},
    };
    return nearest;
}

// A picture of the theme that fades to a third of its strength when its
// action is disabled. The style's own disabled picture of the theme's grey
// pictures is barely lighter than the enabled one: a page button that
// cannot be used looked like one that can.
//
// The theme is searched for the picture when it is first drawn or asked
// about, not when the action is made. A name with a near picture counts as
// having a picture until it is drawn: a name the theme lacks is looked for
// in every theme it inherits from, whose indexes are read for it, and the
// preview's pictures wait until the preview is seen.
class FadingIconEngine : public QIconEngine
{
public:
    explicit FadingIconEngine(const QString &name) : m_name(name) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        if (mode != QIcon::Disabled) {
            icon().paint(painter, rect, Qt::AlignCenter, mode, state);
            return;
        }
        painter->save();
        painter->setOpacity(painter->opacity() * kDisabledOpacity);
        icon().paint(painter, rect, Qt::AlignCenter, QIcon::Normal, state);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        if (mode != QIcon::Disabled)
            return icon().pixmap(size, scale, mode, state);
        const QPixmap normal = icon().pixmap(size, scale, QIcon::Normal, state);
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
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    bool isNull() override
    {
        if (!m_found && nearestPictures().contains(m_name))
            return false;
        return icon().isNull();
    }
    QIconEngine *clone() const override { return new FadingIconEngine(*this); }

private:
    // The theme's picture of the name, or of the near one where no theme has
    // the name.
    const QIcon &icon()
    {
        if (m_found)
            return m_icon;
        m_icon = QIcon::fromTheme(m_name);
        if (m_icon.isNull() && nearestPictures().contains(m_name))
            m_icon = QIcon::fromTheme(nearestPictures().value(m_name));
        m_found = true;
        return m_icon;
    }

    static constexpr qreal kDisabledOpacity = 0.3;
    QString m_name;
    QIcon m_icon;
    bool m_found = false;
};

} // namespace

// The pictures of the actions come from the desktop's icon theme, or from the
// one the set-up installs where the desktop has none (no desktop at all
// offers no search path either) or lacks a picture.
void UseIconThemes()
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

QIcon ActionIcon(const QString &name)
{
    return QIcon(new FadingIconEngine(name));
}


namespace {

// Puts the entries on a menu or toolbar, the actions found by name.
class BarFiller
{
public:
    BarFiller(QObject *owner, const std::function<QAction *(const QString &)> &action)
        : m_owner(owner), m_action(action)
    {
    }

    template <typename Bar>
    void operator()(Bar *target, std::initializer_list<Entry> entries) const
    {
        for (const Entry &e : entries) {
            if (QLatin1String(e.action) == QLatin1String("|"))
                target->addSeparator();
            else
                target->addAction(entryAction(m_owner, m_action(QString::fromLatin1(e.action)), e.caption));
        }
    }

private:
    QObject *m_owner;
    const std::function<QAction *(const QString &)> &m_action;
};

void fillEditPageBars(QMenuBar *menuBar, QToolBar *toolBar, const BarFiller &fill)
{
    fill(menuBar->addMenu(QStringLiteral("P&lik")),
         {{"NewWniosek"}, {"OpenWniosek"}, {"SaveWniosek"}, {"SaveWnisekAs"}, {"|"},
          {"PrintPreview", "&Podgląd wydruku"}, {"TestPrint"}, {"PrintWniosek", "&Drukuj..."}, {"|"},
          {"ExitApplication"}});
    fill(menuBar->addMenu(QStringLiteral("&Edycja")),
         {{"EditCut"}, {"EditCopy"}, {"EditPaste", "Wk&lej"}, {"EditClear", "&Usuń"},
          {"EditSelectAll", "&Zaznacz wszystko"}, {"|"}, {"EditNieDotyczy", "W&staw \"(Nie dotyczy)\""}, {"|"},
          {"EditVerify", "W&eryfikacja"}});
    fill(toolBar, {{"NewWniosek"}, {"OpenWniosek"}, {"SaveWniosek"}, {"|"}, {"PrintWniosek"}, {"TestPrint"},
                   {"PrintPreview"}, {"|"}, {"EditCut"}, {"EditCopy"}, {"EditPaste"}, {"EditClear"}, {"|"},
                   {"EditNieDotyczy", "Ws&taw \"(Nie dotyczy)\""}, {"|"}, {"EditVerify", "W&eryfikacja"}});
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The last two toolbar entries carry their captions beside the icon.
    for (QAction *a : toolBar->actions()) {
        if (a->objectName() == QLatin1String("EditNieDotyczy_Item") || a->objectName() == QLatin1String("EditVerify_Item")) {
            if (auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(a)))
                button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
    }
}

void fillPreviewPageBars(QMenuBar *menuBar, QToolBar *pageBar, QToolBar *closeBar, const BarFiller &fill)
{
    fill(menuBar->addMenu(QStringLiteral("&Plik")),
         {{"ClosePrintPreview"}, {"|"}, {"SaveWniosek"}, {"|"}, {"TestPrint", "&Wydruk próbny"},
          {"PrintWniosek", "&Drukuj..."}, {"|"}, {"ExitApplication"}});
    fill(menuBar->addMenu(QStringLiteral("&Widok podglądu")),
         {{"PreviewFirstPage", "Pi&erwsza strona"}, {"PreviewPrevPage", "Pop&rzednia strona"},
          {"PreviewNextPage", "&Następna strona"}, {"PreviewLastPage", "Os&tatnia strona"}, {"|"},
          {"PreviewZoomPlus", "P&owiększ"}, {"PreviewZoomMinus", "Po&mniejsz"}, {"|"},
          {"PreviewZoomWidth", "Do&stosuj do szerokości strony"}, {"PreviewZoomPage", "Po&każ całą stronę"},
          {"PreviewZoom100", "Pow&iększenie 100%"}});
    fill(pageBar, {{"PreviewFirstPage"}, {"PreviewPrevPage"}, {"PreviewNextPage"}, {"PreviewLastPage"}, {"|"},
                   {"PrintWniosek"}, {"TestPrint"}, {"|"}, {"PreviewZoom100"}, {"PreviewZoomPage"},
                   {"PreviewZoomWidth"}, {"|"}, {"PreviewZoomMinus"}, {"PreviewZoomPlus"}});
    pageBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    fill(closeBar, {{"ClosePrintPreview"}});
}

} // namespace

void FillActionBars(const ActionBars &bars, QObject *owner, const std::function<QAction *(const QString &)> &action)
{
    const BarFiller fill(owner, action);
    fillEditPageBars(bars.editMenuBar, bars.editToolBar, fill);
    fillPreviewPageBars(bars.previewMenuBar, bars.previewPageBar, bars.previewCloseBar, fill);
}
