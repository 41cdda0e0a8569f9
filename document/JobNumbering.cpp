#include "document/JobNumbering.h"

#include "document/stringResources.h"

#include <QStringList>

#include <libxml/tree.h>

namespace {

const QLatin1Char kSeparator('_');

bool takesPart(const QString &id)
{
    return id.startsWith(QLatin1Char('B'));
}

// Applies change to the id of root and of every element below it, in a walk
// that needs no call stack of its own.
template<typename Change>
void changeIds(xml::Node root, Change change)
{
    xmlNodePtr top = root.raw();
    if (!top)
        return;
    xmlNodePtr cur = top;
    while (cur) {
        if (cur->type == XML_ELEMENT_NODE) {
            xml::Node node(cur);
            if (node.hasAttribute(sr::Id)) {
                const QString id = node.attribute(sr::Id);
                const QString changed = change(id);
                if (changed != id)
                    node.setAttribute(sr::Id, changed);
            }
            if (cur->children) {
                cur = cur->children;
                continue;
            }
        }
        if (cur == top)
            return;
        while (!cur->next) {
            cur = cur->parent;
            if (!cur || cur == top)
                return;
        }
        cur = cur->next;
    }
}

} // namespace

QString NumberJobId(const QString &id, int jobNumber)
{
    if (!takesPart(id))
        return id;
    // The number goes in after the first part: at every open, each field of
    // every task is looked for by its numbered id.
    const qsizetype separator = id.indexOf(kSeparator);
    if (separator < 0)
        return id;
    return id.left(separator + 1) + QString::number(jobNumber) + id.mid(separator);
}

QString RenumberJobId(const QString &id, int jobNumber)
{
    if (!takesPart(id))
        return id;
    QStringList parts = id.split(kSeparator);
    if (parts.size() < 2)
        return id;
    parts[1] = QString::number(jobNumber);
    return parts.join(kSeparator);
}

void NumberJobIds(xml::Node root, int jobNumber)
{
    changeIds(root, [jobNumber](const QString &id) { return NumberJobId(id, jobNumber); });
}

void RenumberJobIds(xml::Node root, int jobNumber)
{
    changeIds(root, [jobNumber](const QString &id) { return RenumberJobId(id, jobNumber); });
}

QString JobControlName(const QString &name, int currentJob, int newJob)
{
    if (!takesPart(name))
        return name;
    QStringList parts = name.split(kSeparator);
    if (currentJob >= 0) {
        // Only a name that carries the selected task's number changes.
        if (parts.size() <= 2 || parts[1] != QString::number(currentJob + 1))
            return name;
        parts.removeAt(1);
    } else if (parts.size() < 2) {
        return name;
    }
    if (newJob >= 0)
        parts.insert(1, QString::number(newJob + 1));
    return parts.join(kSeparator);
}
