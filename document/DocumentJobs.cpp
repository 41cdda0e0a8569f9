// Tasks, attachments, the navigator's task and attachment nodes, and the
// schedule sub-tasks of the application document.

#include "document/document.h"

#include "document/Configuration.h"
#include "document/DocumentView.h"
#include "document/Errors.h"
#include "document/JobNumbering.h"
#include "document/XmlFields.h"
#include "document/XmlIterator.h"
#include "document/stringResources.h"

namespace {

// These texts name navigator nodes by path, so they must match, letter for letter, the texts the
// window's navigator holds; SelectJob and the two tree rebuilds fail with an error count when a
// level is not found.
const QString kApplicationNode = QStringLiteral("Wniosek");
const QString kProjectNode = QStringLiteral("Informacje dotyczące Projektu i jego zadań");
const QString kAttachmentsNode = QStringLiteral("Załączniki");

// Read from the configuration at each call: when true, each task gets a schedule attachment
// besides its budget attachment.
bool useBZ4()
{
    return ConfigItem(QStringLiteral("UseBZ4")).AsBoolean();
}

// Task indexes are 0-based and the shown numbers 1-based: task 0 is "Zadanie 1".
QString jobNodeText(int jobNo)
{
    return QStringLiteral("Zadanie %1").arg(jobNo + 1);
}

// Trims blanks and control characters at both ends.
QString trimControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    // For example "  \tAbc\n" gives "Abc"; a text of blanks only gives an empty string.
    return text.mid(begin, end - begin);
}

// Whether an element has the id. Attachments live directly below the
// document element, so that level is looked at before the whole tree.
bool HasElementWithId(const xml::Document &document, const QString &id)
{
    return FindChildById(document.documentElement(), id) || GetNodeById(document, id);
}

// Month 3 gives "m3"; only the presence of the attribute marks the month checked, its value is
// never read.
QString monthAttribute(int month)
{
    return QStringLiteral("m%1").arg(month);
}

} // namespace

// --- Tasks ------------------------------------------------------------------

int TDocument::AddJob()
{
    return AddJobImpl(true, true);
}

// With createNodes false no chapter is copied: only the count, the navigator and the attachments
// change, and AddAttachment copies an attachment element only where none with its id exists yet.
int TDocument::AddJobImpl(bool createNodes, bool syncFirst)
{
    if (syncFirst)
        SyncXmlToGui();
    // The new task takes the index equal to the old count, so that ids numbered index + 1 follow
    // those of the last task.
    const int index = m_jobCount;
    if (createNodes) {
        const xml::Node chapterTemplate = GetNodeById(m_templateXml, sr::ChapterB_Template);
        // A missing template or container throws before the document or the count has changed.
        if (!chapterTemplate)
            throw Exception(QStringLiteral("TDocument.AddJobImpl() >> template node not found!"));
        xml::Node container = GetNodeById(m_xml, sr::ChaptersB_Container);
        if (!container)
            throw Exception(QStringLiteral("TDocument.AddJobImpl() >> ChaptersB container node not found!"));
        // A deep copy of the template chapter into m_xml; it is later found by the numbered id
        // B_<n>_Chapter, n being the index + 1 handed to NumberJobIds.
        xml::Node chapter = CopyNode(m_xml, m_templateXml, chapterTemplate, true);
        chapter.setAttribute(sr::Id, QStringLiteral("B_Chapter"));
        RemoveRepeatableNodes(chapter);
        NumberJobIds(chapter, index + 1);
        container.appendChild(chapter);
    }
    // The count must rise before the navigator rebuild, which makes one node per counted task;
    // while m_treeDeferred is set the navigator is left as it is.
    ++m_jobCount;
    if (!m_treeDeferred)
        RebuildJobsTreeGUI();
    // For index 1 the attachment is named "Zadanie 2: Harmonogram realizacji zadania" (see
    // AddAttachment).
    if (useBZ4())
        AddAttachment(QStringLiteral("Harmonogram realizacji zadania"), AttachmentKind::TaskSchedule,
                      QStringLiteral("BZ4_ScrollBox"), index, QStringLiteral("B_AttHarmonogram"));
    AddAttachment(QStringLiteral("Budżet zadania"), AttachmentKind::TaskBudget, QStringLiteral("BZ5_ScrollBox"), index,
                  QStringLiteral("B_AttBudzet"));
    m_view.ProjectScheduleChanged();
    return index;
}

void TDocument::RemoveJob(int jobNo)
{
    SyncXmlToGui();

    // Removing the only task goes through a fresh one, whose empty values the
    // controls show afterwards.
    bool freshAdded = false;
    // With one task, a fresh task is appended at index 1, the old task removed, and the fresh one,
    // renumbered to index 0, removed at the end by RemoveJob(-1); -1 names task 0 but skips this
    // step, so that last call cannot add yet another task. The document ends with no task.
    if (m_jobCount == 1 && jobNo != -1) {
        AddJobImpl(true, false);
        freshAdded = true;
    }
    if (jobNo == -1)
        jobNo = 0;
    const int number = jobNo + 1;
    // Read once, so the removal and the renumbering below agree on whether schedule attachments
    // exist.
    const bool withSchedule = useBZ4();

    // A missing element throws with its error text; elements removed before it in this call stay
    // removed.
    auto removeElement = [this](const QString &id, const char *error) {
        xml::Node node = GetNodeById(m_xml, id);
        if (!node)
            throw Exception(QStringLiteral("TDocument.RemoveJob() >> %1").arg(QLatin1String(error)));
        node.remove();
    };
    removeElement(QStringLiteral("B_%1_Chapter").arg(number), "Error 1");
    if (withSchedule)
        removeElement(QStringLiteral("B_%1_AttHarmonogram").arg(number), "Error 2");
    removeElement(QStringLiteral("B_%1_AttBudzet").arg(number), "Error 3");

    --m_jobCount;

    // The node is found under its old number j + 1, and j, its new 1-based number, is passed on:
    // removing task 2 of 4 (number 2) turns B_3_* into 2 and B_4_* into 3.
    auto renumber = [this](const QString &pattern, int j, int error) {
        const xml::Node node = GetNodeById(m_xml, pattern.arg(j + 1));
        if (!node)
            throw Exception(QStringLiteral("TDocument.RemoveJob() >> Error %1, [%2]").arg(error).arg(j));
        RenumberJobIds(node, j);
    };
    for (int j = number; j <= m_jobCount; ++j) {
        renumber(QStringLiteral("B_%1_Chapter"), j, 4);
        if (withSchedule)
            renumber(QStringLiteral("B_%1_AttHarmonogram"), j, 5);
        renumber(QStringLiteral("B_%1_AttBudzet"), j, 6);
    }

    // The removed task's attachments are erased, which frees them; those of later tasks move down
    // one index, get the new id, and keep the caption's text from the colon on: "Zadanie 3: Budżet
    // zadania" becomes "Zadanie 2: Budżet zadania". Attachments of no task (JobNo -1) are never
    // changed.
    for (auto it = m_attachments.begin(); it != m_attachments.end();) {
        TAttachment &attachment = *it->second;
        if (attachment.JobNo == jobNo) {
            it = m_attachments.erase(it);
            continue;
        }
        if (attachment.JobNo > jobNo) {
            --attachment.JobNo;
            attachment.XmlId = RenumberJobId(attachment.XmlId, attachment.JobNo + 1);
            QString &caption = it->first;
            const qsizetype colon = caption.indexOf(QLatin1Char(':'));
            caption = QStringLiteral("Zadanie %1").arg(attachment.JobNo + 1) + (colon >= 0 ? caption.mid(colon) : QString());
        }
        ++it;
    }

    // Both trees are rebuilt here even while m_treeDeferred is set.
    RebuildJobsTreeGUI();
    RebuildAttachmentsTreeGUI();

    // syncFirst is false because the controls were written to the XML at the start, and the task
    // they showed may now be gone.
    if (jobNo == m_currentJob) {
        if (m_jobCount > 0 && jobNo >= m_jobCount) {
            // The last task was removed while shown: the controls move to the
            // task before it, so that nothing of the removed task is written
            // into the next task added.
            SwitchJobControls(m_jobCount - 1, false);
        } else {
            // The controls keep their number and show the task that took it.
            SwitchJobControls(jobNo, false);
        }
    } else if (m_currentJob > jobNo) {
        // The shown task moved down one index: showing index 3 after index 1 was removed, the
        // controls take index 2.
        SwitchJobControls(m_currentJob - 1, false);
    }

    if (freshAdded) {
        SyncGuiToXml();
        RemoveJob(-1);
    }
    m_view.ProjectScheduleChanged();
}

// Asking for the task already shown does nothing, not even the navigator selection.
void TDocument::SelectJob(int jobNo, bool showInTree)
{
    if (jobNo == m_currentJob)
        return;
    if (jobNo < 0 || jobNo >= m_jobCount)
        throw Exception(QStringLiteral("TDocument.SelectJob() >> JobNo out of range"));
    // The controls' values go into the XML of the current task before they show the new one.
    SwitchJobControls(jobNo, true);
    if (showInTree) {
        m_view.ShowJobPage();
        const QStringList path{kApplicationNode, kProjectNode, jobNodeText(jobNo)};
        const int found = m_view.SelectNavigatorNode(path);
        // found counts the leading path texts found, so the error number is the first level
        // missing: 1 when "Wniosek" itself is absent.
        if (found < path.size())
            throw Exception(QStringLiteral("TDocument.SelectJob() - Error %1").arg(found + 1));
    }
}

void TDocument::SwitchJobControls(int newJob, bool syncFirst)
{
    // Only the task controls change what they show, and their names carry
    // one task's number, so a change of task copies the parts of the two
    // tasks concerned and never walks the others: its cost does not grow
    // with the number of tasks. The controls go into the XML without a
    // re-parse of the whole document from its text: the values read back
    // are the same, and the text is re-parsed where it is used (saving,
    // printing, a verification, adding or removing a task).
    if (syncFirst)
        m_view.CopyControlsToXmlParts(JobParts(m_currentJob), m_xml, m_templateXml);
    // Kept so a failed copy can bring the controls back to the task they showed.
    const int previous = m_currentJob;
    // Renaming comes before the copy, since the copy fills the controls whose names carry newJob's
    // number.
    m_view.RenameJobControls(previous, newJob);
    m_currentJob = newJob;
    try {
        m_view.CopyXmlToControlsParts(JobParts(newJob), m_xml);
    } catch (...) {
        // A task whose values cannot be shown is not selected: the controls
        // go back to the task they showed, with its values, so that no
        // control holds a value of one task under the number of another.
        // When that task cannot be shown either (it is the same, or it is
        // gone), the controls belong to no task.
        const int back = previous != newJob && previous < m_jobCount ? previous : -1;
        try {
            m_view.RenameJobControls(newJob, back);
            m_currentJob = back;
            m_view.CopyXmlToControlsParts(JobParts(back), m_xml);
        } catch (...) {
            // Last resort: the controls are named for no task, any error of this rename is
            // dropped, and the first error is thrown on.
            try {
                m_view.RenameJobControls(m_currentJob, -1);
            } catch (...) {
            }
            m_currentJob = -1;
        }
        throw;
    }
}

// No range check here: the cheap test of the guess first, then the container's children, and last
// a search of the whole document.
xml::Node TDocument::JobChapter(int jobNo, xml::Node guess) const
{
    // The chapter stands at the task's place in the container, unless the
    // file has put it elsewhere.
    const QString id = QStringLiteral("B_%1_Chapter").arg(jobNo + 1);
    if (guess && guess.attribute(sr::Id) == id)
        return guess;
    const xml::Node container = GetNodeById(m_xml, sr::ChaptersB_Container);
    if (const xml::Node chapter = FindChildById(container, id))
        return chapter;
    return GetNodeById(m_xml, id);
}

xml::Node TDocument::JobChapter(int jobNo) const
{
    if (jobNo < 0 || jobNo >= m_jobCount)
        return xml::Node();
    // Task n is looked for as the container's n-th element child: for task 2, its third; too few
    // children leave a null guess, and the lookup by id takes over.
    xml::Node guess = GetNodeById(m_xml, sr::ChaptersB_Container).firstChildElement();
    for (int i = 0; guess && i < jobNo; ++i)
        guess = guess.nextSiblingElement();
    return JobChapter(jobNo, guess);
}

std::vector<xml::Node> TDocument::JobAttachments(int jobNo) const
{
    // In document order: the ids of what the document element holds are
    // read where they lie, as a file may hold millions of elements there
    // that no field reads.
    std::vector<xml::Node> attachments;
    // Task 0 gives "B_1_Att", which matches "B_1_AttBudzet" but not "B_10_AttBudzet", as the
    // underscore after the number is part of the prefix.
    const QByteArray prefix = QStringLiteral("B_%1_Att").arg(jobNo + 1).toUtf8();
    QByteArray id;
    const xml::Node root = m_xml.documentElement();
    // A walk over the raw libxml2 children, text nodes included; only those with an id attribute
    // starting with the prefix are kept.
    for (_xmlNode *child = root ? root.raw()->children : nullptr; child; child = child->next)
        if (FindAttribute(child, "id", id) && id.startsWith(prefix))
            attachments.push_back(xml::Node(child));
    return attachments;
}

std::vector<xml::Node> TDocument::JobParts(int jobNo) const
{
    std::vector<xml::Node> parts;
    // An out-of-range task, the -1 of no task included, has no parts.
    if (jobNo < 0 || jobNo >= m_jobCount)
        return parts;
    if (const xml::Node chapter = JobChapter(jobNo))
        parts.push_back(chapter);
    const std::vector<xml::Node> attachments = JobAttachments(jobNo);
    parts.insert(parts.end(), attachments.begin(), attachments.end());
    return parts;
}

xml::Node TDocument::JobNode(int jobNo, const QString &id) const
{
    // The chapter, which holds most of a task's fields, before the
    // attachments, found only by a look over all that the document element
    // holds.
    const auto within = [&id](const xml::Node &part) {
        // The part itself may carry the id, which FindNodeById below it would not find.
        return part.attribute(sr::Id) == id ? part : FindNodeById(part, id);
    };
    if (jobNo >= 0 && jobNo < m_jobCount) {
        if (const xml::Node chapter = JobChapter(jobNo))
            if (const xml::Node node = within(chapter))
                return node;
        for (const xml::Node &attachment : JobAttachments(jobNo))
            if (const xml::Node node = within(attachment))
                return node;
    }
    // Also reached for a task out of range: a search of the whole document.
    return GetNodeById(m_xml, id);
}

QString TDocument::JobFieldValue(int jobNo, const QString &fieldId, const QString &emptyText) const
{
    // fieldId is the unnumbered id; for task 0, the node sought is the one NumberJobId numbers
    // with 1.
    const xml::Node node = JobNode(jobNo, NumberJobId(fieldId, jobNo + 1));
    if (!node)
        return QStringLiteral("<błąd>");
    const QString value = GetNodeValue(node);
    // The placeholder replaces an empty value before trimming, so a value of blanks only comes
    // back as an empty string.
    return trimControls(value.isEmpty() ? emptyText : value);
}

QString TDocument::GetJobName(int jobNo) const
{
    return JobFieldValue(jobNo, QStringLiteral("B1_NazwaZadania"),
                         QStringLiteral("<Nazwa zadania jeszcze nie wybrana>"));
}

QString TDocument::GetJobTitle(int jobNo) const
{
    return JobFieldValue(jobNo, QStringLiteral("B1_TytulZadania"),
                         QStringLiteral("<Tytuł zadania jeszcze nie został wprowadzony>"));
}

std::vector<std::pair<QString, QString>> TDocument::GetJobNamesAndTitles() const
{
    // Each task's chapter in turn, from the container's first: the idle
    // update asks at every pass, and no other task is walked for a task.
    std::vector<std::pair<QString, QString>> out;
    xml::Node guess = GetNodeById(m_xml, sr::ChaptersB_Container).firstChildElement();
    for (int job = 0; job < m_jobCount; ++job) {
        const xml::Node chapter = JobChapter(job, guess);
        // Each chapter's next sibling is the guess for the next task; after a missing chapter the
        // guess is null and JobChapter searches the container.
        guess = chapter ? chapter.nextSiblingElement() : xml::Node();
        const auto shown = [&](const QString &field, const QString &emptyText) {
            const QString id = NumberJobId(field, job + 1);
            // The field is looked for in the chapter first, then by JobNode through the
            // attachments and the whole document.
            xml::Node node = chapter ? FindNodeById(chapter, id) : xml::Node();
            if (!node)
                node = JobNode(job, id);
            if (!node)
                return QStringLiteral("<błąd>");
            const QString value = GetNodeValue(node);
            return trimControls(value.isEmpty() ? emptyText : value);
        };
        out.emplace_back(shown(QStringLiteral("B1_NazwaZadania"), QStringLiteral("<Nazwa zadania jeszcze nie wybrana>")),
                         shown(QStringLiteral("B1_TytulZadania"),
                               QStringLiteral("<Tytuł zadania jeszcze nie został wprowadzony>")));
    }
    return out;
}

// --- Attachments ------------------------------------------------------------

TAttachment *TDocument::AddAttachment(const QString &caption, int kind, const QString &panel, int jobNo,
                                      const QString &xmlId)
{
    // Task 0 with "Budżet zadania" gives "Zadanie 1: Budżet zadania"; jobNo -1 keeps the caption.
    // A name already listed throws before anything is added.
    const QString name = jobNo != -1 ? QStringLiteral("Zadanie %1: %2").arg(jobNo + 1).arg(caption) : caption;
    for (const auto &entry : m_attachments)
        if (entry.first == name)
            throw Exception(QStringLiteral("TDocument.AddAttachment() attachment named \"%1\" already exists!").arg(name));
    QString id = xmlId;
    if (jobNo != -1) {
        if (!xmlId.startsWith(QLatin1Char('B')))
            throw Exception(QStringLiteral("XML ID of Attachment for Job must begin with letter \"B\" "));
        // The template keeps the unnumbered xmlId; only the document's element carries the task's
        // number.
        id = NumberJobId(xmlId, jobNo + 1);
    }
    // Owned by the list through unique_ptr, so the returned pointer stays valid while the list
    // grows, until the entry is erased (RemoveJob).
    m_attachments.emplace_back(name, std::make_unique<TAttachment>(this, kind, panel, jobNo, id));
    TAttachment *attachment = m_attachments.back().second.get();

    // An element already present, as in a loaded file, is kept with its values; only a missing one
    // is copied from the template.
    if (!HasElementWithId(m_xml, id)) {
        const xml::Node source = GetNodeById(m_templateXml, xmlId);
        if (!source)
            throw Exception(QStringLiteral("TDocument.AddAttachment() >> template node not found!"));
        xml::Node copy = CopyNode(m_xml, m_templateXml, source, true);
        RemoveRepeatableNodes(copy);
        if (jobNo != -1)
            NumberJobIds(copy, jobNo + 1);
        m_xml.documentElement().appendChild(copy);
        // When set, records each element this call had to create: numbered id, template id,
        // 1-based task number (0 for an attachment of no task) and name.
        if (m_attachmentsPutBack)
            m_attachmentsPutBack->push_back({id, xmlId, jobNo + 1, name});
    }
    if (!m_treeDeferred)
        RebuildAttachmentsTreeGUI();
    return attachment;
}

TAttachment *TDocument::GetAttachment(int index) const
{
    // Indexes follow the order in which attachments were added.
    if (index < 0 || index >= GetAttachmentsCount())
        throw ERangeError(QStringLiteral("TDocument.GetAttachment() >> index out of bounds"));
    return m_attachments[index].second.get();
}

QString TDocument::GetAttachmentName(int index) const
{
    if (index < 0 || index >= GetAttachmentsCount())
        throw ERangeError(QStringLiteral("TDocument.GetAttachmentName() >> index out of bounds"));
    return m_attachments[index].first;
}

TAttachment *TDocument::GetAttachmentByName(const QString &caption) const
{
    // The name compared is the full one, "Zadanie n: " prefix included; an unknown name throws.
    for (const auto &entry : m_attachments)
        if (entry.first == caption)
            return entry.second.get();
    throw Exception(QStringLiteral("TDocument.GetAttachmentByName() >> unknown attachment \"%1\"").arg(caption));
}

// --- Navigator --------------------------------------------------------------

void TDocument::RebuildJobsTreeGUI()
{
    // Each task node gets the same twelve children, in this order.
    static const char *const sections[] = {
        "Opis zadania",
        "Beneficjenci ostateczni zadania",
        "Przewidywana liczba beneficjentów ostatecznych",
        "Zakładane rezultaty zadania",
        "Wskaźniki ewaluacji",
        "Informacje o możliwościach wykonania zadania",
        "Udział Partnerów w realizacji zadania",
        "Udział wykonawców zewnętrznych w realizacji zadania",
        "Budżet zadania",
        "Informacje uzupełniające",
        "Załączniki wymagane do wniosku",
        "Oświadczenie",
    };
    QList<NavigatorNode> sectionNodes;
    for (const char *text : sections)
        sectionNodes << NavigatorNode{QString::fromUtf8(text), false, {}};
    QList<NavigatorNode> jobs;
    for (int i = 0; i < m_jobCount; ++i)
        jobs << NavigatorNode{jobNodeText(i), false, sectionNodes};

    const QStringList path{kApplicationNode, kProjectNode};
    const int found = m_view.SetNavigatorChildren(path, jobs);
    if (found < path.size())
        throw Exception(QStringLiteral("TDocument.RebuildJobsTreeGUI() - Error %1").arg(found + 1));
}

void TDocument::RebuildAttachmentsTreeGUI()
{
    QList<NavigatorNode> children;
    for (const auto &entry : m_attachments)
        children << NavigatorNode{entry.first, false, {}};
    const QStringList path{kAttachmentsNode};
    if (m_view.SetNavigatorChildren(path, children) < path.size())
        throw Exception(QStringLiteral("TDocument.RebuildAttachmentsTreeGUI() - Error 1"));
}

// --- Schedule sub-tasks -----------------------------------------------------

xml::Node TDocument::SubJobsNode(int jobNo, const char *method) const
{
    xml::Node node;
    if (jobNo >= 0 && jobNo < m_jobCount)
        node = JobNode(jobNo, QStringLiteral("B_%1_AZ4_SubJobs").arg(jobNo + 1));
    if (!node)
        throw ERangeError(QStringLiteral("TDocument.%1() >> JobNo out of bounds").arg(QLatin1String(method)));
    return node;
}

xml::Node TDocument::SubJobNode(int jobNo, int subJob, const char *method) const
{
    const xml::Node list = SubJobsNode(jobNo, method);
    xml::Node child = list.firstChildElement();
    // With a negative subJob the loop does not run and child is the first sub-task, so the sign is
    // checked apart below.
    for (int i = 0; child && i < subJob; ++i)
        child = child.nextSiblingElement();
    if (subJob < 0 || !child)
        throw ERangeError(QStringLiteral("TDocument.%1() >> Z4SubJob out of bounds").arg(QLatin1String(method)));
    return child;
}

void TDocument::AddAZ4SubJob(int jobNo)
{
    xml::Node list = SubJobsNode(jobNo, "AddAZ4SubJob");
    // Appended last, so its index is the old count; with no month attribute, every month reads
    // unchecked.
    xml::Node subJob = list.appendChild(m_xml.createElement(QStringLiteral("subjob")));
    subJob.setAttribute(sr::Crc, QStringLiteral("subjob"));
}

void TDocument::RemoveAZ4SubJob(int jobNo, int subJob)
{
    SubJobNode(jobNo, subJob, "RemoveAZ4SubJob").remove();
}

int TDocument::GetAZ4SubJobsCount(int jobNo) const
{
    const xml::Node list = SubJobsNode(jobNo, "GetAZ4SubJobsCount");
    int count = 0;
    // Only element children count, as in SubJobNode, so indexes and the count agree.
    for (xml::Node child = list.firstChildElement(); child; child = child.nextSiblingElement())
        ++count;
    return count;
}

QString TDocument::GetAZ4SubJobName(int jobNo, int subJob) const
{
    return GetNodeValue(SubJobNode(jobNo, subJob, "GetAZ4SubJobName"));
}

void TDocument::SetAZ4SubJobName(int jobNo, int subJob, const QString &name)
{
    SetNodeValue(SubJobNode(jobNo, subJob, "SetAZ4SubJobName"), name);
}

bool TDocument::GetAZ4SubJobMonthChecked(int jobNo, int subJob, int month) const
{
    return SubJobNode(jobNo, subJob, "GetAZ4SubJobMonthChecked").hasAttribute(monthAttribute(month));
}

std::vector<TDocument::SubJob> TDocument::GetAZ4SubJobs(int jobNo) const
{
    std::vector<SubJob> out;
    const xml::Node list = SubJobsNode(jobNo, "GetAZ4SubJobs");
    for (xml::Node child = list.firstChildElement(); child; child = child.nextSiblingElement()) {
        SubJob subJob;
        subJob.name = GetNodeValue(child);
        // months[0] is never read; month m fills months[m].
        for (int month = 1; month < int(subJob.months.size()); ++month)
            subJob.months[size_t(month)] = child.hasAttribute(monthAttribute(month));
        out.push_back(std::move(subJob));
    }
    return out;
}

void TDocument::SetAZ4SubJobMonthChecked(int jobNo, int subJob, int month, bool checked)
{
    xml::Node node = SubJobNode(jobNo, subJob, "SetAZ4SubJobMonthChecked");
    // Unchecking removes the attribute, since presence alone is read.
    if (checked)
        node.setAttribute(monthAttribute(month), QStringLiteral("true"));
    else
        node.removeAttribute(monthAttribute(month));
}
