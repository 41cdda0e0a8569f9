#include "ui/window/WindowHelpers.h"

#include "document/Version.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QWidget>

void LockRedraw(QWidget *control)
{
    if (control)
        control->setUpdatesEnabled(false);
}

void UnlockRedraw(QWidget *control)
{
    if (!control)
        return;
    control->setUpdatesEnabled(true);
    control->update();
}

void RefreshAutoSize(QWidget *control)
{
    if (!control)
        return;
    if (QLayout *layout = control->layout())
        layout->invalidate();
    control->updateGeometry();
    if (auto *label = qobject_cast<QLabel *>(control); label && label->wordWrap())
        label->setMinimumHeight(label->heightForWidth(label->width()));
}

void RefreshPanelsAutoSize(QWidget *container)
{
    if (!container)
        return;
    const auto children = container->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        RefreshPanelsAutoSize(child);
        if (qobject_cast<QFrame *>(child))
            RefreshAutoSize(child);
    }
}

void FitHeightToText(QWidget *label)
{
    auto *l = qobject_cast<QLabel *>(label);
    if (!l)
        return;
    const QFontMetrics fm(l->font());
    const QRect r = fm.boundingRect(QRect(0, 0, std::max(l->width() - 22, 1), 100000), Qt::TextWordWrap, l->text());
    l->setFixedHeight(r.height() + 4);
}

void MakeCaptionPanel(QFrame *panel)
{
    if (!panel)
        return;
    QLabel *caption = panel->findChild<QLabel *>(panel->objectName() + QStringLiteral("_Caption"),
                                                 Qt::FindDirectChildrenOnly);
    panel->setObjectName(panel->objectName());
    panel->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid #7F9DB9; border-top-left-radius: 8px;"
                                        " border-top-right-radius: 8px; background: #FFFFFF; }")
                             .arg(panel->objectName()));
    if (caption) {
        caption->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; color: #FFFFFF; padding: 4px;"
                                              " border-top-left-radius: 8px; border-top-right-radius: 8px;"
                                              " background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
                                              " stop:0 #3A6EA5, stop:1 #A9C4E6); }"));
        caption->raise();
    }
}

QList<QPointer<QWidget>> DisableControls(QWidget *container)
{
    QList<QPointer<QWidget>> list;
    if (!container)
        return list;
    const auto children = container->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (child->isEnabled() && !child->testAttribute(Qt::WA_ForceDisabled)) {
            child->setEnabled(false);
            list << child;
        }
    }
    return list;
}

void EnableControls(QWidget *container, const QList<QPointer<QWidget>> &list)
{
    if (!container)
        return;
    for (const QPointer<QWidget> &w : list)
        if (w && container->isAncestorOf(w))
            w->setEnabled(true);
}

void SelectTreeNodeSilently(QTreeWidget *tree, QTreeWidgetItem *node)
{
    if (!tree)
        return;
    const QSignalBlocker block(tree);
    const QSignalBlocker blockModel(tree->selectionModel());
    tree->setCurrentItem(node);
}

QRect MakeRect(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QString ExpandEnvStr(const QString &text)
{
    static const QRegularExpression variable(QStringLiteral("\\$\\{(\\w+)\\}|\\$(\\w+)|%(\\w+)%"));
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString out;
    qsizetype last = 0;
    auto it = variable.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString name = m.captured(1);
        if (name.isEmpty())
            name = m.captured(2);
        if (name.isEmpty())
            name = m.captured(3);
        out += text.mid(last, m.capturedStart() - last);
        out += env.contains(name) ? env.value(name) : m.captured(0);
        last = m.capturedEnd();
    }
    out += text.mid(last);
    if (out.toUtf8().size() > 4096)
        return text;
    return out.trimmed();
}

QStringList SplitString(const QString &delimiter, const QString &text)
{
    if (text.isEmpty())
        return {};
    if (delimiter.isEmpty())
        return {text};
    return text.split(delimiter, Qt::KeepEmptyParts);
}

bool GetFileVersion(int &major, int &minor, int &release, int &build)
{
    const ProgramVersion v = GetProgramVersion();
    major = v.major;
    minor = v.minor;
    release = v.release;
    build = v.build;
    return true;
}

QString GetFileVersionStr(const QString &format)
{
    int major = 0, minor = 0, release = 0, build = 0;
    if (!GetFileVersion(major, minor, release, build))
        return QString();
    // Delphi-style "%d" and "%3.3d" place holders, in the order of the numbers.
    static const QRegularExpression placeholder(QStringLiteral("%(?:(\\d+)\\.(\\d+))?d"));
    const int numbers[] = {major, minor, release, build};
    QString out;
    qsizetype last = 0;
    int index = 0;
    auto it = placeholder.globalMatch(format);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += format.mid(last, m.capturedStart() - last);
        const int value = index < 4 ? numbers[index] : 0;
        ++index;
        const int digits = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
        out += QString::number(value).rightJustified(digits, QLatin1Char('0'));
        last = m.capturedEnd();
    }
    out += format.mid(last);
    return out;
}
