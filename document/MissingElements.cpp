/*
 * Inserts empty copies of the template elements with an id that the opened file lacks, each in its
 * template place. Restorer indexes the file's elements by id once, then walks the template beside
 * the file: it recurses into elements it finds and copies in those missing, with their
 * descendants. RestoreMissingElements runs it over the document element, each task's chapter and
 * each attachment. The list it returns is named through NamesOfRestored and RestoredElementName
 * and shown by MissingElementsText.
 */
#include "document/MissingElements.h"

#include "document/JobNumbering.h"
#include "document/XmlFields.h"
#include "document/XmlIterator.h"
#include "document/document.h"
#include "document/stringResources.h"

#include <QHash>

namespace {

constexpr int kNamedAtMost = 20;

// The checksums are the program's record of a save and of a printout, not
// fields: a file without them is never completed.
bool isChecksum(const QString &id)
{
    return id == QLatin1String("crc") || id == QLatin1String("printout_crc");
}

// Inserts copy into target in its template place: after the element that
// stands before it (previous), or first.
void insertInPlace(xml::Node target, xml::Node copy, xml::Node previous)
{
    // A null previous puts the copy before the first child of any kind; otherwise the copy goes
    // right after previous, whatever node follows it.
    const xml::Node next = previous ? previous.nextSibling() : target.firstChild();
    if (next)
        target.insertBefore(copy, next);
    else
        target.appendChild(copy);
}

class Restorer
{
public:
    Restorer(xml::Document &application, const xml::Document &templateXml)
        : m_application(application), m_template(templateXml)
    {
        // The index holds the file as opened; copies inserted later are not added, each copy
        // already carrying its template's descendants.
        index(application.documentElement());
    }

    // Walks the template's element children of source beside target, the
    // file's element that stands for source, for the task of the 1-based
    // number (0 outside tasks).
    void complete(xml::Node source, xml::Node target, int jobNumber)
    {
        xml::Node previous;
        for (xml::Node child = source.firstChildElement(); child; child = child.nextSiblingElement()) {
            // Repeatable rows and chapters are skipped; chapters and attachments get their own
            // passes in RestoreMissingElements.
            if (NodeHasClass(child, sr::TEMPL_repeatable))
                continue;
            const QString id = child.attribute(sr::Id);
            if (id.isEmpty() || isChecksum(id))
                continue;
            // Inside a task the id is numbered before the lookup: B1_NazwaZadania of task 3 is
            // looked for as B1_3_NazwaZadania.
            const QString wanted = jobNumber > 0 ? NumberJobId(id, jobNumber) : id;
            if (const xml::Node found = m_ids.value(wanted)) {
                // Only an element under this same target fixes where the next missing sibling
                // goes; one found elsewhere is still completed.
                if (found.parent() == target)
                    previous = found;
                complete(child, found, jobNumber);
                continue;
            }
            // The copy carries template ids, so it is numbered after its repeatable parts are
            // removed; as the new previous, it keeps consecutive missing siblings in template
            // order.
            xml::Node copy = CopyNode(m_application, m_template, child, true);
            TDocument::RemoveRepeatableNodes(copy);
            if (jobNumber > 0)
                NumberJobIds(copy, jobNumber);
            insertInPlace(target, copy, previous);
            previous = copy;
            m_restored.push_back({wanted, id, jobNumber, {}});
        }
    }

    xml::Node find(const QString &id) const { return m_ids.value(id); }
    const std::vector<RestoredElement> &restored() const { return m_restored; }

private:
    // Every element below node by its id, the first in document order where
    // ids repeat. A walk on the tree's own links: it runs over the whole
    // application at every open.
    void index(xml::Node node)
    {
        if (!node)
            return;
        QByteArray id;
        for (_xmlNode *element = NextElementBelow(node.raw(), node.raw()); element;
             element = NextElementBelow(node.raw(), element)) {
            // Elements without an id, or with an empty one, are left out of the index.
            if (!FindAttribute(element, "id", id) || id.isEmpty())
                continue;
            const QString key = QString::fromUtf8(id);
            if (!m_ids.contains(key))
                m_ids.insert(key, xml::Node(element));
        }
    }

    xml::Document &m_application;
    const xml::Document &m_template;
    QHash<QString, xml::Node> m_ids;
    std::vector<RestoredElement> m_restored;
};

} // namespace

std::vector<RestoredElement> RestoreMissingElements(xml::Document &application, const xml::Document &templateXml,
                                                    int jobCount)
{
    const xml::Node templateRoot = templateXml.documentElement();
    const xml::Node root = application.documentElement();
    if (!templateRoot || !root)
        return {};
    Restorer restorer(application, templateXml);
    restorer.complete(templateRoot, root, 0);

    // Each task's chapter found in the file is completed against the chapter template with that
    // task's number; a task whose chapter is missing is skipped.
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
        // An attachment whose id does not begin with "B" is completed once, unnumbered; otherwise
        // each task's numbered copy found is completed. Attachments missing whole are skipped.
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

xml::Node PutBackTemplateElement(xml::Document &application, const xml::Document &templateXml, const QString &id)
{
    // An element already present is returned as it is, so a second call inserts nothing.
    if (const xml::Node found = GetNodeById(application, id))
        return found;
    const xml::Node source = GetNodeById(templateXml, id);
    if (!source || source == templateXml.documentElement())
        return {};
    const xml::Node sourceParent = source.parent();
    xml::Node target;
    // The parent is the file's document element, or the file's element with the template parent's
    // id; a parent without an id, or missing from the file, gives null.
    if (sourceParent == templateXml.documentElement())
        target = application.documentElement();
    else if (sourceParent.hasAttribute(sr::Id))
        target = GetNodeById(application, sourceParent.attribute(sr::Id));
    if (!target)
        return {};
    // After the nearest template sibling before it that the file holds.
    xml::Node previous;
    // Walks back until a template sibling with an id is found under target in the file.
    for (xml::Node before = source.previousSibling(); before && !previous; before = before.previousSibling())
        if (before.isElement() && before.hasAttribute(sr::Id))
            if (const xml::Node found = GetNodeById(application, before.attribute(sr::Id)); found && found.parent() == target)
                previous = found;
    xml::Node copy = CopyNode(application, templateXml, source, true);
    TDocument::RemoveRepeatableNodes(copy);
    insertInPlace(target, copy, previous);
    return copy;
}

QString RestoredElementName(const RestoredElement &element, const FieldCaptions &captions)
{
    // A caption as one line, without the colon that leads to its field.
    const auto shown = [](QString text) {
        // "  Nazwa zadania : " becomes "Nazwa zadania": blanks collapsed, trailing colons removed
        // with the blanks before them.
        text = text.simplified();
        while (text.endsWith(QLatin1Char(':')))
            text = text.chopped(1).trimmed();
        return text;
    };
    if (!element.attachment.isEmpty())
        return QStringLiteral("załącznik „%1” (%2)").arg(element.attachment, element.id);
    const QString field = shown(captions.field);
    const QString part = shown(captions.part);
    // Field and part give „field” w części „part” and the task number; a field alone gets " w
    // zadaniu n"; with neither caption, the id alone is returned.
    QString name = field.isEmpty() ? QString() : QStringLiteral("„%1”").arg(field);
    if (!part.isEmpty()) {
        name += (name.isEmpty() ? QStringLiteral("w części „%1”") : QStringLiteral(" w części „%1”")).arg(part);
        if (element.jobNumber > 0)
            name += QStringLiteral(" zadania %1").arg(element.jobNumber);
    } else if (!name.isEmpty() && element.jobNumber > 0) {
        name += QStringLiteral(" w zadaniu %1").arg(element.jobNumber);
    }
    return name.isEmpty() ? element.id : QStringLiteral("%1 (%2)").arg(name, element.id);
}

QStringList TDocument::NamesOfRestored(const std::vector<RestoredElement> &restored) const
{
    QStringList names;
    for (const RestoredElement &element : restored) {
        // The controls show the selected task: a field of any task is
        // captioned as that task's control of the same field.
        const QString control = element.jobNumber > 0 && m_currentJob >= 0
                                    ? NumberJobId(element.templateId, m_currentJob + 1)
                                    : element.id;
        // With no task selected the element's own file id is looked up; attachments get empty
        // captions.
        names << RestoredElementName(element, element.attachment.isEmpty() ? m_view.CaptionsOfControl(control)
                                                                            : FieldCaptions());
    }
    return names;
}

QString MissingElementsText(const QStringList &names, const QString &checksumBefore, const QString &checksumAfter)
{
    // Only the first kNamedAtMost names are listed, one to a CR LF line, but the count counts them
    // all.
    QString shown = QStringList(names.mid(0, kNamedAtMost)).join(QStringLiteral("\r\n"));
    if (names.size() > kNamedAtMost)
        shown += QStringLiteral("\r\n…");
    QString text = QStringLiteral("W pliku wniosku brakowało elementów, które zawiera wzorzec wniosku (%1):\r\n%2\r\n\r\n"
                                  "Zostały one odtworzone z wzorca jako puste. Plik mógł zostać uszkodzony lub "
                                  "zmodyfikowany: sprawdź te pola przed zapisaniem wniosku.")
                       .arg(QString::number(names.size()), shown);
    if (checksumAfter != checksumBefore)
        text += QStringLiteral("\r\n\r\nOdtworzenie elementów zmieniło sumę kontrolną wniosku:\r\n"
                               "  [%1] - Suma kontrolna obliczona z pliku\r\n"
                               "  [%2] - Suma kontrolna po odtworzeniu elementów")
                    .arg(checksumBefore, checksumAfter);
    return text;
}
