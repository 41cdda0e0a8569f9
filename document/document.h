#pragma once

#include "document/MissingElements.h"
#include "document/Xml.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class ApplicationFindings;
class DocumentView;
class TDocument;
class UserMessages;

// Kinds of attachments.
namespace AttachmentKind {
enum : int {
    LiabilitiesDeclaration = 5, // declaration on liabilities
    BankAccountDeclaration = 6,     // declaration on the bank account
    ProjectSchedule = 7,      // project schedule
    TaskSchedule = 8,       // task schedule
    TaskBudget = 9,            // task budget
};
} // namespace AttachmentKind

// One attachment of the application.
class TAttachment
{
public:
    TAttachment(TDocument *document, int kind, const QString &panel, int jobNo, const QString &xmlId)
        : Document(document), Kind(kind), Panel(panel), JobNo(jobNo), XmlId(xmlId)
    {
    }

    TDocument *Document;
    int Kind;
    QString Panel; // name of the main window's scroll area that edits it
    int JobNo;     // 0-based task index, -1 for an attachment of the whole application
    QString XmlId; // id of its element, numbered for a task attachment
};

// The open application: its XML built from the program's template, the
// attachments, the file name and the tasks. The main window owns at most one
// and reaches it through New (CreateNew), Open and Save; the document reaches
// the window only through DocumentView and UserMessages, both of which must
// outlive it.
//
// The XML is re-parsed from its own text every time the controls are copied
// into it (SyncXmlToGui): no xml::Node may be kept across a call that copies
// the controls (Save, AddJob, RemoveJob, SelectJob, SwitchJobControls with
// syncFirst). Save copies the controls without the re-parse and writes the
// tree as it stands (see Save).
class TDocument
{
public:
    // A new application when fileName, trimmed of blanks, is empty; else the
    // application loaded from that file. A load that fails throws (Exception
    // with the text shown to the user) and leaves the window reset with plain
    // control names: no document results.
    static std::unique_ptr<TDocument> Create(DocumentView &view, UserMessages &messages, const QString &fileName);
    static std::unique_ptr<TDocument> CreateNew(DocumentView &view, UserMessages &messages);
    static std::unique_ptr<TDocument> Open(DocumentView &view, UserMessages &messages, const QString &fileName);

    ~TDocument();
    TDocument(const TDocument &) = delete;
    TDocument &operator=(const TDocument &) = delete;

    // --- File -------------------------------------------------------------

    // False, with nothing done, without a file name. True after writing.
    // Throws SilentAbort when the user declines the checksum question (nothing
    // is written) and Exception on any failure (the old file stays).
    bool Save();
    // Saves under fileName, which becomes the application's name only when
    // the file is written; otherwise, and while the checksum question is
    // open, the name stays as it was.
    bool SaveAs(const QString &fileName);
    // Writes the task count into the XML. The count enters the checksum:
    // Save and every printout write it before computing the checksum, so the
    // checksum on paper is the one the next save writes.
    void WriteTaskCount();
    // Clears the file name and resets the main window.
    void Reset();

    const QString &FileName() const { return m_fileName; }
    xml::Document &Xml() { return m_xml; }
    const xml::Document &Xml() const { return m_xml; }
    const xml::Document &TemplateXml() const { return m_templateXml; }

    // --- Checksum ---------------------------------------------------------

    QString GetCRC() const;
    // The decoded value of "printout_crc", trimmed; empty when the file has
    // no such element.
    QString GetPrintoutCRC() const;
    // Replaces the XML by a fresh parse of its own text.
    void ReparseXml();

    // --- Copying values ---------------------------------------------------

    // Controls to XML, then the re-parse.
    void SyncXmlToGui();
    // Controls to XML without the re-parse: the values read back are the
    // same, for a reader that follows at once (the verification); the text
    // is re-parsed where it is printed.
    void CopyControlsIntoXml();
    // XML to controls.
    void SyncGuiToXml();

    // --- Tasks --------------------------------------------------------------

    int JobCount() const { return m_jobCount; }
    int CurrentJob() const { return m_currentJob; }

    // Adds a task at the end (its chapter and attachments created from the
    // template, the controls copied into the XML first); returns its 0-based
    // index. The new task is not selected.
    int AddJob();
    int AddJobImpl(bool createNodes, bool syncFirst);
    // Removes a task and renumbers the later ones; -1 stands for index 0.
    void RemoveJob(int jobNo);
    void SelectJob(int jobNo, bool showInTree);
    void SwitchJobControls(int newJob, bool syncFirst);
    // The elements of a task, each with everything below it: its chapter,
    // then its attachments, in document order. Found where the program puts
    // them (the chapter at the task's place in its container, the
    // attachments among the document element's children) without a walk
    // over the other tasks. Empty for an index that names no task.
    std::vector<xml::Node> JobParts(int jobNo) const;
    // An element of a task by its numbered id (B1_3_NazwaZadania), looked
    // for in the task's parts first; null when the document has none.
    xml::Node JobNode(int jobNo, const QString &id) const;
    QString GetJobName(int jobNo) const;
    QString GetJobTitle(int jobNo) const;
    // The names and titles of every task, as GetJobName and GetJobTitle give
    // them, read in one walk of the document.
    std::vector<std::pair<QString, QString>> GetJobNamesAndTitles() const;

    // --- Attachments --------------------------------------------------------

    TAttachment *AddAttachment(const QString &caption, int kind, const QString &panel, int jobNo, const QString &xmlId);
    int GetAttachmentsCount() const { return static_cast<int>(m_attachments.size()); }
    TAttachment *GetAttachment(int index) const;
    QString GetAttachmentName(int index) const;
    TAttachment *GetAttachmentByName(const QString &caption) const;

    // --- Navigator ------------------------------------------------------------

    void RebuildJobsTreeGUI();
    void RebuildAttachmentsTreeGUI();

    // --- Schedule sub-tasks (task and sub-task as 0-based indexes) -------------

    void AddAZ4SubJob(int jobNo);
    void RemoveAZ4SubJob(int jobNo, int subJob);
    int GetAZ4SubJobsCount(int jobNo) const;
    QString GetAZ4SubJobName(int jobNo, int subJob) const;
    void SetAZ4SubJobName(int jobNo, int subJob, const QString &name);
    bool GetAZ4SubJobMonthChecked(int jobNo, int subJob, int month) const;
    // Every sub-task of a task at once, as the schedules show them: its name
    // and the months marked (1 to 15), with one look-up of the task.
    struct SubJob
    {
        QString name;
        std::array<bool, 16> months{}; // [month]; 0 unused
    };
    std::vector<SubJob> GetAZ4SubJobs(int jobNo) const;
    void SetAZ4SubJobMonthChecked(int jobNo, int subJob, int month, bool checked);

    // Removes from below root (root itself excluded) every node of class
    // "TEMPL_repeatable": the task chapter, attachment and row templates.
    static void RemoveRepeatableNodes(xml::Node root);

private:
    // Save, into the file named.
    bool SaveTo(const QString &fileName);
    TDocument(DocumentView &view, UserMessages &messages);

    void InitFromTemplate();
    void BuildNavigatorTree();
    void AddApplicationAttachments();
    void WriteCompetitionData();
    bool Load(const QString &fileName);
    void LoadSteps(const QString &fileName);
    void ShowChecksumMessage(const QString &storedCrc, const QString &computedCrc, const QString &printoutCrc);
    void ReadTaskCount();
    QString TaskChaptersFault(int count) const;
    void RefuseOverlongValues(const ApplicationFindings &findings) const;
    // Throws Exception, before anything is written, when the open would
    // refuse what the tree holds (findings read from the tree as it stands).
    void RefuseUnopenableTree(const ApplicationFindings &findings) const;
    QString ShownFieldName(const QString &id) const;
    // The elements put back named for the user, with the captions the
    // window shows for their controls.
    QStringList NamesOfRestored(const std::vector<RestoredElement> &restored) const;

    // The chapter of a task: guess when it is that chapter (the task's place
    // in the container), else wherever the document has it.
    xml::Node JobChapter(int jobNo, xml::Node guess) const;
    // The chapter of a task, guessed at the task's place; null for an index
    // that names no task.
    xml::Node JobChapter(int jobNo) const;
    // The attachments of a task, in document order.
    std::vector<xml::Node> JobAttachments(int jobNo) const;
    xml::Node SubJobsNode(int jobNo, const char *method) const;
    xml::Node SubJobNode(int jobNo, int subJob, const char *method) const;
    QString JobFieldValue(int jobNo, const QString &fieldId, const QString &emptyText) const;

    DocumentView &m_view;
    UserMessages &m_messages;
    xml::Document m_xml;
    xml::Document m_templateXml;
    QByteArray m_templateText;
    std::vector<std::pair<QString, std::unique_ptr<TAttachment>>> m_attachments;
    QString m_fileName;
    int m_jobCount = 0;
    int m_currentJob = -1;
    // While a file's tasks are added, the navigator is built once after them.
    bool m_treeDeferred = false;
    // While a file is opened: the attachments it lacked whole, which adding
    // them made again from the template.
    std::optional<std::vector<RestoredElement>> m_attachmentsPutBack;
};
