#include "document/MissingElements.h"

#include "document/JobNumbering.h"
#include "document/XmlFields.h"
#include "document/document.h"
#include "document/stringResources.h"

#include <QHash>

namespace {

constexpr int kNamedAtMost = 20;

class Restorer
{
public:
    Restorer(xml::Document &application, const xml::Document &templateXml)
        : m_application(application), m_template(templateXml)
    {
        index(application.documentElement());
    }

    // Walks the template's element children of source beside target, the
    // file's element that stands for source, for the task of the 1-based
    // number (0 outside tasks).
    void complete(xml::Node source, xml::Node target, int jobNumber)
    {
        xml::Node previous;
        for (xml::Node child = source.firstChildElement(); child; child = child.nextSiblingElement()) {
            if (NodeHasClass(child, sr::TEMPL_repeatable))
                continue;
            const QString id = child.attribute(sr::Id);
            if (id.isEmpty())
                continue;
            const QString wanted = jobNumber > 0 ? NumberJobId(id, jobNumber) : id;
            if (const xml::Node found = m_ids.value(wanted)) {
                if (found.parent() == target)
                    previous = found;
                complete(child, found, jobNumber);
                continue;
            }
            xml::Node copy = CopyNode(m_application, m_template, child, true);
            TDocument::RemoveRepeatableNodes(copy);
            if (jobNumber > 0)
                NumberJobIds(copy, jobNumber);
            // In its template place: after the sibling before it, or first.
            const xml::Node next = previous ? previous.nextSibling() : target.firstChild();
            if (next)
                target.insertBefore(copy, next);
            else
                target.appendChild(copy);
            previous = copy;
            m_restored << wanted;
        }
    }

    xml::Node find(const QString &id) const { return m_ids.value(id); }
    const QStringList &restored() const { return m_restored; }

private:
    void index(xml::Node node)
    {
        for (xml::Node child = node.firstChildElement(); child; child = child.nextSiblingElement()) {
            const QString id = child.attribute(sr::Id);
            if (!id.isEmpty() && !m_ids.contains(id))
                m_ids.insert(id, child);
            index(child);
        }
    }

    xml::Document &m_application;
    const xml::Document &m_template;
    QHash<QString, xml::Node> m_ids;
    QStringList m_restored;
};

} // namespace

QStringList RestoreMissingElements(xml::Document &application, const xml::Document &templateXml, int jobCount)
{
    const xml::Node templateRoot = templateXml.documentElement();
    const xml::Node root = application.documentElement();
    if (!templateRoot || !root)
        return {};
    Restorer restorer(application, templateXml);
    restorer.complete(templateRoot, root, 0);

    if (const xml::Node chapter = GetNodeById(templateXml, sr::ChapterB_Template)) {
        for (int number = 1; number <= jobCount; ++number)
            if (const xml::Node target = restorer.find(QStringLiteral("B_%1_Chapter").arg(number)))
                restorer.complete(chapter, target, number);
    }

    // The attachments the file holds: those of the application once, those
    // of a task once per task.
    for (xml::Node attachment = templateRoot.firstChildElement(); attachment;
         attachment = attachment.nextSiblingElement()) {
        const QString id = attachment.attribute(sr::Id);
        if (id.isEmpty() || !NodeHasClass(attachment, sr::TEMPL_repeatable))
            continue;
        if (!id.startsWith(QLatin1Char('B'))) {
            if (const xml::Node target = restorer.find(id))
                restorer.complete(attachment, target, 0);
            continue;
        }
        for (int number = 1; number <= jobCount; ++number)
            if (const xml::Node target = restorer.find(NumberJobId(id, number)))
                restorer.complete(attachment, target, number);
    }
    return restorer.restored();
}

QString MissingElementsText(const QStringList &restored, const QString &checksumBefore, const QString &checksumAfter)
{
    QString names = QStringList(restored.mid(0, kNamedAtMost)).join(QStringLiteral(", "));
    if (restored.size() > kNamedAtMost)
        names += QStringLiteral(", …");
    QString text = QStringLiteral("W pliku wniosku brakowało elementów, które zawiera wzorzec wniosku (%1):\r\n%2\r\n\r\n"
                                  "Zostały one odtworzone z wzorca jako puste. Plik mógł zostać uszkodzony lub "
                                  "zmodyfikowany: sprawdź te pola przed zapisaniem wniosku.")
                       .arg(restored.size())
                       .arg(names);
    if (checksumAfter != checksumBefore)
        text += QStringLiteral("\r\n\r\nOdtworzenie elementów zmieniło sumę kontrolną wniosku:\r\n"
                               "  [%1] - Suma kontrolna obliczona z pliku\r\n"
                               "  [%2] - Suma kontrolna po odtworzeniu elementów")
                    .arg(checksumBefore, checksumAfter);
    return text;
}
