/*
 * Tests how TDocument handles tasks. It checks how element and control ids get a task number, and
 * how adding, selecting and removing tasks keeps the XML, the attachment list, the navigator tree
 * and the view's controls in step. Each test builds a document with TDocument::CreateNew against
 * the fixture's view and messages. It then reads results back through GetNodeById, the navigator
 * tree and the calls recorded in view.calls. Task indexes passed to the document are 0-based,
 * while the numbers inside ids and names are 1-based.
 */
#include "tests/document/Fakes.h"

#include "document/Errors.h"
#include "document/JobNumbering.h"
#include "document/document.h"

namespace {

// Reads the value held by the XML node carrying the given id, so checks look at the document model
// rather than at what a control shows.
QString valueOf(const xml::Document &document, const QString &id)
{
    return GetNodeValue(GetNodeById(document, id));
}

QStringList attachmentNames(const TDocument &document)
{
    // Collects every attachment name in index order. A new document already holds three
    // attachments, which is why tests slice the result with mid(3) to see only the task
    // attachments.
    QStringList names;
    for (int i = 0; i < document.GetAttachmentsCount(); ++i)
        names << document.GetAttachmentName(i);
    return names;
}

// Navigator path under which each task shows up as a child named "Zadanie N"; appending that name
// reaches the task's own section list.
const QStringList kProjectPath{"Wniosek", "Informacje dotyczące Projektu i jego zadań"};

// Turns an expected failure into a plain string. The message of a thrown Exception, or a fixed
// marker when nothing is thrown, is compared with the expected error text. Exceptions of other
// types still escape and fail the test.
QString exceptionText(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Exception &e) {
        return e.message();
    }
    return QStringLiteral("(no exception)");
}

} // namespace

TEST(JobNumbering, IdsAndControlNames)
{
    // NumberJobId inserts the number after the first underscore part, and only for ids starting
    // with a capital "B" that contain an underscore. For example, "BZ5_Grid" with 3 gives
    // "BZ5_3_Grid". "B", "Bxyz", ids starting with "A" and ids starting with a lowercase "b" come
    // back unchanged.
    const std::pair<const char *, const char *> numbered[] = {
        {"B1_NazwaZadania", "B1_3_NazwaZadania"}, {"B_Chapter", "B_3_Chapter"},
        {"B_AZ4_SubJobs", "B_3_AZ4_SubJobs"},     {"BZ5_Grid", "BZ5_3_Grid"},
        {"B_AttBudzet", "B_3_AttBudzet"},         {"B", "B"},
        {"Bxyz", "Bxyz"},                         {"A1_PelnaNazwa", "A1_PelnaNazwa"},
        {"Kwota", "Kwota"},                       {"b1_lower", "b1_lower"},
    };
    for (const auto &[id, expected] : numbered)
        EXPECT_EQ(NumberJobId(QLatin1String(id), 3), QLatin1String(expected)) << id;
    EXPECT_EQ(NumberJobId(QStringLiteral("B5_Kwota"), 2), QStringLiteral("B5_2_Kwota"));
    // Only the first underscore counts: "B3R2_1_1" with 2 becomes "B3R2_2_1_1", and the later
    // parts stay as they were.
    EXPECT_EQ(NumberJobId(QStringLiteral("B3R2_1_1"), 2), QStringLiteral("B3R2_2_1_1"));
    // RenumberJobId replaces the number already in the second part, two-digit ones included (12
    // becomes 11). Ids that don't start with "B" are left alone, as "A5_2_Kwota" shows.
    EXPECT_EQ(RenumberJobId(QStringLiteral("B1_4_NazwaZadania"), 3), QStringLiteral("B1_3_NazwaZadania"));
    EXPECT_EQ(RenumberJobId(QStringLiteral("B3R2_12_1_1"), 11), QStringLiteral("B3R2_11_1_1"));
    EXPECT_EQ(RenumberJobId(QStringLiteral("A5_2_Kwota"), 1), QStringLiteral("A5_2_Kwota"));

    // One control rename. current is the task shown now and next is the task to show; either may
    // be -1 for no task.
    struct Case
    {
        const char *name;
        int current;
        int next;
        const char *expected;
    };
    // The control number is the task index plus one. For example, -1 to 0 inserts "_1", 0 to 11
    // turns "_1_" into "_12_", 11 to 2 turns "_12_" into "_3_", and 2 to -1 strips the number
    // again. Names without an underscore, or not starting with "B", never change.
    const Case controls[] = {
        {"B1_NazwaZadania", -1, 0, "B1_1_NazwaZadania"},
        {"B1_1_NazwaZadania", 0, 11, "B1_12_NazwaZadania"},
        {"B1_12_NazwaZadania", 11, 2, "B1_3_NazwaZadania"},
        {"B1_3_NazwaZadania", 2, -1, "B1_NazwaZadania"},
        {"B1_NazwaZadania", -1, -1, "B1_NazwaZadania"},
        {"B3_1_1", -1, 0, "B3_1_1_1"},
        {"B3_1_1_1", 0, 1, "B3_2_1_1"},
        {"B1_2_NazwaZadania", 0, 1, "B1_2_NazwaZadania"}, // not the selected task's number
        {"B1_Label", 0, 1, "B1_Label"},                   // two parts: never numbered while a task is selected
        {"BLabel", -1, 0, "BLabel"},
        {"A1_PelnaNazwa", -1, 0, "A1_PelnaNazwa"},
    };
    for (const Case &c : controls)
        EXPECT_EQ(JobControlName(QLatin1String(c.name), c.current, c.next), QLatin1String(c.expected)) << c.name;
}

TEST_F(DocumentTest, AddJobClonesTheChapterAndItsAttachments)
{
    // With both switches on, each added task also gets a schedule attachment ahead of its budget.
    // Tests that skip this call see only the budget.
    UseSwitches(true, true);
    const auto document = TDocument::CreateNew(view, messages);
    // The recorded calls are cleared so the next checks see only AddJob's own calls. AddJob first
    // copies the controls into the XML and last reports the schedule change.
    view.calls.clear();
    EXPECT_EQ(document->AddJob(), 0);
    EXPECT_EQ(view.calls.first(), QStringLiteral("CopyControlsToXml"));
    EXPECT_EQ(view.calls.last(), QStringLiteral("ProjectScheduleChanged"));
    EXPECT_EQ(document->JobCount(), 1);
    EXPECT_EQ(document->CurrentJob(), -1); // not selected

    const xml::Document &x = document->Xml();
    // The new chapter is a copy of the template numbered 1, and it sits inside the container that
    // holds the B chapters.
    const xml::Node chapter = GetNodeById(x, QStringLiteral("B_1_Chapter"));
    ASSERT_TRUE(chapter);
    EXPECT_EQ(chapter.name(), QStringLiteral("template"));
    EXPECT_EQ(chapter.parent().attribute(sr::Id), sr::ChaptersB_Container);
    for (const char *id : {"B_1_AZ4_SubJobs", "B1_1_NazwaZadania", "B3R2_1_1_1", "B9R5_1_KosztyInwest", "B12_1_Podpis2"})
        EXPECT_TRUE(FindNodeById(chapter, QLatin1String(id))) << id;
    // Every node with an Id inside the copied chapter must carry 1 as the second underscore part.
    // This covers deeply nested ids such as "B3R2_1_1_1".
    for (TXmlterator it(chapter, imAttribute, sr::Id); !it.Eof(); it.Next()) {
        const QStringList parts = it.Current().attribute(sr::Id).split(QLatin1Char('_'));
        EXPECT_EQ(parts.value(1), QStringLiteral("1")) << it.Current().attribute(sr::Id).toStdString();
    }

    // The task adds its schedule and budget attachments after the three base ones, each prefixed
    // with "Zadanie 1: ".
    EXPECT_EQ(attachmentNames(*document).mid(3),
              (QStringList{"Zadanie 1: Harmonogram realizacji zadania", "Zadanie 1: Budżet zadania"}));
    // The budget attachment's JobNo is the 0-based index, while XmlId carries the 1-based number.
    // Panel keeps the unnumbered control name.
    const TAttachment *budget = document->GetAttachmentByName(QStringLiteral("Zadanie 1: Budżet zadania"));
    EXPECT_EQ(budget->Kind, AttachmentKind::TaskBudget);
    EXPECT_EQ(budget->JobNo, 0);
    EXPECT_EQ(budget->XmlId, QStringLiteral("B_1_AttBudzet"));
    EXPECT_EQ(budget->Panel, QStringLiteral("BZ5_ScrollBox"));
    // The attachment node is placed directly under the document element, outside the chapter.
    EXPECT_EQ(GetNodeById(x, QStringLiteral("B_1_AttBudzet")).parent(), x.documentElement());
    EXPECT_TRUE(GetNodeById(x, QStringLiteral("BZ5_1_GridSmall")));
    // The plain grid of the schedule comes without its row template.
    const xml::Node grid = GetNodeById(x, QStringLiteral("BZ4_1_Grid"));
    ASSERT_TRUE(grid);
    EXPECT_FALSE(grid.hasChildren());

    // The navigator gets one child per task, each with twelve sections. The project node is
    // expanded, and the attachments branch mirrors attachmentNames.
    EXPECT_EQ(view.childTexts(kProjectPath), QStringList{"Zadanie 1"});
    const QStringList sections = view.childTexts(kProjectPath + QStringList{"Zadanie 1"});
    ASSERT_EQ(sections.size(), 12);
    EXPECT_EQ(sections.first(), QStringLiteral("Opis zadania"));
    EXPECT_EQ(sections.at(8), QStringLiteral("Budżet zadania"));
    EXPECT_EQ(sections.last(), QStringLiteral("Oświadczenie"));
    EXPECT_TRUE(view.node(kProjectPath)->expanded);
    EXPECT_EQ(view.childTexts({"Załączniki"}), attachmentNames(*document));
}

// Three tasks, the third shown; the first removed.
TEST_F(DocumentTest, RemoveJobRenumbersTheLaterTasks)
{
    // Controls are registered before creation so that selecting a task renames them to that task's
    // numbered ids.
    view.addControl(QStringLiteral("B1_NazwaZadania"));
    view.addControl(QStringLiteral("BZ5_Podpis"));
    view.addControl(QStringLiteral("A1_PelnaNazwa"));
    const auto document = TDocument::CreateNew(view, messages);
    view.control(QStringLiteral("A1_PelnaNazwa"))->text = QStringLiteral("stays");
    // Each new task is selected at once, so the typed texts land in that task's controls. After
    // the loop, index 2 (task 3) is shown.
    for (int i = 0; i < 3; ++i) {
        document->SelectJob(document->AddJob(), false);
        view.control(QStringLiteral("B1_%1_NazwaZadania").arg(i + 1))->text = QStringLiteral("zadanie %1").arg(i + 1);
        view.control(QStringLiteral("BZ5_%1_Podpis").arg(i + 1))->text = QStringLiteral("podpis %1").arg(i + 1);
    }
    // Removing index 0 shifts tasks 2 and 3 down to numbers 1 and 2. The shown task becomes index
    // 1, which is still the former third task.
    document->RemoveJob(0);

    const xml::Document &x = document->Xml();
    EXPECT_EQ(document->JobCount(), 2);
    EXPECT_EQ(document->CurrentJob(), 1);
    // The chapter and budget with the highest number vanish, because the remaining ones were
    // renumbered downward rather than the first being deleted.
    EXPECT_TRUE(GetNodeById(x, QStringLiteral("B_1_Chapter")));
    EXPECT_TRUE(GetNodeById(x, QStringLiteral("B_2_Chapter")));
    EXPECT_FALSE(GetNodeById(x, QStringLiteral("B_3_Chapter")));
    EXPECT_FALSE(GetNodeById(x, QStringLiteral("B_3_AttBudzet")));
    // The values follow the renumbering: what was typed for task 2 now sits under number 1.
    EXPECT_EQ(valueOf(x, QStringLiteral("B1_1_NazwaZadania")), QStringLiteral("zadanie 2"));
    EXPECT_EQ(valueOf(x, QStringLiteral("B1_2_NazwaZadania")), QStringLiteral("zadanie 3"));
    EXPECT_EQ(valueOf(x, QStringLiteral("BZ5_2_Podpis")), QStringLiteral("podpis 3"));
    EXPECT_EQ(attachmentNames(*document).mid(3), (QStringList{"Zadanie 1: Budżet zadania", "Zadanie 2: Budżet zadania"}));
    // Index 4 is the second task's budget: 0 to 2 are the base attachments and 3 is the first
    // task's budget.
    EXPECT_EQ(document->GetAttachment(4)->XmlId, QStringLiteral("B_2_AttBudzet"));
    EXPECT_EQ(document->GetAttachment(4)->JobNo, 1);
    EXPECT_EQ(view.childTexts(kProjectPath), (QStringList{"Zadanie 1", "Zadanie 2"}));
    EXPECT_EQ(view.childTexts({"Załączniki"}), attachmentNames(*document));

    // The controls carry the number 2 and still show the former task 3.
    EXPECT_EQ(view.control(QStringLiteral("B1_2_NazwaZadania"))->text, QStringLiteral("zadanie 3"));
    EXPECT_EQ(view.control(QStringLiteral("BZ5_2_Podpis"))->text, QStringLiteral("podpis 3"));
    // A control without a task number keeps its text through the removal.
    EXPECT_EQ(view.control(QStringLiteral("A1_PelnaNazwa"))->text, QStringLiteral("stays"));
    EXPECT_EQ(view.calls.last(), QStringLiteral("ProjectScheduleChanged"));
}

TEST_F(DocumentTest, RemoveTheOnlyTask)
{
    UseSwitches(true, true);
    view.addControl(QStringLiteral("B1_NazwaZadania"));
    const auto document = TDocument::CreateNew(view, messages);
    document->SelectJob(document->AddJob(), false);
    view.control(QStringLiteral("B1_1_NazwaZadania"))->text = QStringLiteral("jedyne");
    // A sub-task is added so the removal is also shown to drop the task's schedule rows;
    // GetAZ4SubJobsCount(0) throws afterwards.
    document->AddAZ4SubJob(0);
    document->RemoveJob(0);

    EXPECT_EQ(document->JobCount(), 0);
    // With no task left, CurrentJob reports 0, not -1. The controls keep the number 1 with empty
    // text.
    EXPECT_EQ(document->CurrentJob(), 0);
    // No id starting with "B_" may remain anywhere in the XML.
    for (TXmlterator it(document->Xml().documentElement(), imAttribute, sr::Id); !it.Eof(); it.Next())
        EXPECT_FALSE(it.Current().attribute(sr::Id).startsWith(QLatin1String("B_"))) << it.Current().attribute(sr::Id).toStdString();
    // Only the three base attachments are left, and the project node has no task children.
    EXPECT_EQ(document->GetAttachmentsCount(), 3);
    EXPECT_TRUE(view.childTexts(kProjectPath).isEmpty());
    EXPECT_EQ(view.controlNames().first(), QStringLiteral("B1_1_NazwaZadania"));
    EXPECT_TRUE(view.control(QStringLiteral("B1_1_NazwaZadania"))->text.isEmpty());
    EXPECT_THROW(document->GetAZ4SubJobsCount(0), ERangeError);

    // The next task is shown by these controls at once, empty.
    EXPECT_EQ(document->AddJob(), 0);
    document->SelectJob(0, false);
    EXPECT_TRUE(valueOf(document->Xml(), QStringLiteral("B1_1_NazwaZadania")).isEmpty());
    EXPECT_EQ(document->GetAZ4SubJobsCount(0), 0);
}

// The last task removed while shown: its values go nowhere.
TEST_F(DocumentTest, RemovedTaskValuesDoNotReappear)
{
    view.addControl(QStringLiteral("B1_NazwaZadania"));
    const auto document = TDocument::CreateNew(view, messages);
    document->SelectJob(document->AddJob(), false);
    view.control(QStringLiteral("B1_1_NazwaZadania"))->text = QStringLiteral("pierwsze");
    document->SelectJob(document->AddJob(), false);
    view.control(QStringLiteral("B1_2_NazwaZadania"))->text = QStringLiteral("usuwane");

    // Removing the shown last task switches the view to index 0, which then shows the first task's
    // text.
    document->RemoveJob(1);
    EXPECT_EQ(document->CurrentJob(), 0);
    EXPECT_EQ(view.control(QStringLiteral("B1_1_NazwaZadania"))->text, QStringLiteral("pierwsze"));

    // The new task takes number 2 again. Its control and its XML value must be empty, so the text
    // typed for the removed task was not kept.
    const int added = document->AddJob();
    document->SelectJob(added, false);
    EXPECT_TRUE(view.control(QStringLiteral("B1_2_NazwaZadania"))->text.isEmpty());
    document->SyncXmlToGui();
    EXPECT_TRUE(valueOf(document->Xml(), QStringLiteral("B1_2_NazwaZadania")).isEmpty());
    EXPECT_EQ(valueOf(document->Xml(), QStringLiteral("B1_1_NazwaZadania")), QStringLiteral("pierwsze"));
}

TEST_F(DocumentTest, RemoveWithTaskSchedulesAndTwoDigitNumbers)
{
    UseSwitches(true, true);
    const auto document = TDocument::CreateNew(view, messages);
    // Twelve tasks make the ids reach two-digit numbers. The value is then written straight into
    // the XML, with no controls involved.
    for (int i = 0; i < 12; ++i)
        document->AddJob();
    SetNodeValue(GetNodeById(document->Xml(), QStringLiteral("B1_12_NazwaZadania")), QStringLiteral("dwunaste"));
    // Removing index 0 turns every number 12 into 11, schedule attachment and grid included.
    document->RemoveJob(0);
    const xml::Document &x = document->Xml();
    EXPECT_EQ(document->JobCount(), 11);
    EXPECT_EQ(valueOf(x, QStringLiteral("B1_11_NazwaZadania")), QStringLiteral("dwunaste"));
    EXPECT_TRUE(GetNodeById(x, QStringLiteral("B_11_AttHarmonogram")));
    EXPECT_TRUE(GetNodeById(x, QStringLiteral("BZ4_11_Grid")));
    EXPECT_FALSE(GetNodeById(x, QStringLiteral("B_12_AttHarmonogram")));
    EXPECT_FALSE(GetNodeById(x, QStringLiteral("B1_12_NazwaZadania")));
    EXPECT_EQ(document->GetAttachmentName(document->GetAttachmentsCount() - 1), QStringLiteral("Zadanie 11: Budżet zadania"));
    // GetJobName reads the name from the XML; index 10 is number 11.
    EXPECT_EQ(document->GetJobName(10), QStringLiteral("dwunaste"));

    // An element the count promises but the XML lacks is an internal fault.
    GetNodeById(document->Xml(), QStringLiteral("B_5_AttHarmonogram")).remove();
    // Task 5 lost its schedule attachment node, so removing index 4 fails with the internal error
    // text.
    EXPECT_EQ(exceptionText([&] { document->RemoveJob(4); }), QStringLiteral("TDocument.RemoveJob() >> Error 2"));
}

TEST_F(DocumentTest, SelectJob)
{
    view.addControl(QStringLiteral("B1_NazwaZadania"));
    const auto document = TDocument::CreateNew(view, messages);
    document->AddJob();
    document->AddJob();
    // Passing true also shows the job page and selects the task's node in the navigator.
    document->SelectJob(1, true);
    EXPECT_EQ(document->CurrentJob(), 1);
    EXPECT_TRUE(view.control(QStringLiteral("B1_2_NazwaZadania")));
    EXPECT_TRUE(view.calls.contains(QStringLiteral("ShowJobPage")));
    EXPECT_EQ(view.selectedNode, kProjectPath + QStringList{"Zadanie 2"});

    // The selected task again: nothing copied, nothing loaded.
    view.calls.clear();
    document->SelectJob(1, true);
    EXPECT_TRUE(view.calls.isEmpty());

    // Index 2 equals JobCount and -1 is below zero; both are rejected before anything else
    // happens.
    EXPECT_EQ(exceptionText([&] { document->SelectJob(2, false); }),
              QStringLiteral("TDocument.SelectJob() >> JobNo out of range"));
    EXPECT_EQ(exceptionText([&] { document->SelectJob(-1, false); }),
              QStringLiteral("TDocument.SelectJob() >> JobNo out of range"));

    // A navigator without the task's node.
    view.SetNavigatorChildren(kProjectPath, {});
    EXPECT_EQ(exceptionText([&] { document->SelectJob(0, true); }), QStringLiteral("TDocument.SelectJob() - Error 3"));
    // With an empty tree, both SelectJob and RebuildJobsTreeGUI fail at their first lookup.
    view.tree.clear();
    EXPECT_EQ(exceptionText([&] { document->SelectJob(1, true); }), QStringLiteral("TDocument.SelectJob() - Error 1"));
    EXPECT_EQ(exceptionText([&] { document->RebuildJobsTreeGUI(); }),
              QStringLiteral("TDocument.RebuildJobsTreeGUI() - Error 1"));
    // A tree holding only "Wniosek" gets past the first lookup but lacks the project node. It also
    // has no attachments branch.
    view.tree = {NavigatorNode{QStringLiteral("Wniosek"), false, {}}};
    EXPECT_EQ(exceptionText([&] { document->RebuildJobsTreeGUI(); }),
              QStringLiteral("TDocument.RebuildJobsTreeGUI() - Error 2"));
    EXPECT_EQ(exceptionText([&] { document->RebuildAttachmentsTreeGUI(); }),
              QStringLiteral("TDocument.RebuildAttachmentsTreeGUI() - Error 1"));
}

TEST_F(DocumentTest, AttachmentsAndJobNames)
{
    const auto document = TDocument::CreateNew(view, messages);
    document->AddJob();
    // The given name is prefixed with "Zadanie 1: " for index 0. That clashes with the budget
    // AddJob already made, so it is rejected.
    EXPECT_EQ(exceptionText([&] {
                  document->AddAttachment(QStringLiteral("Budżet zadania"), AttachmentKind::TaskBudget,
                                          QStringLiteral("BZ5_ScrollBox"), 0, QStringLiteral("B_AttBudzet"));
              }),
              QStringLiteral("TDocument.AddAttachment() attachment named \"Zadanie 1: Budżet zadania\" already exists!"));
    // An attachment tied to a task must use an XML id starting with "B".
    EXPECT_EQ(exceptionText([&] {
                  document->AddAttachment(QStringLiteral("Inny"), AttachmentKind::TaskBudget, QStringLiteral("BZ5_ScrollBox"), 0,
                                          QStringLiteral("A_AttHarmonogram"));
              }),
              QStringLiteral("XML ID of Attachment for Job must begin with letter \"B\" "));
    // With job -1 the id is used as given, and a missing template node raises its own error.
    EXPECT_EQ(exceptionText([&] {
                  document->AddAttachment(QStringLiteral("Brak"), AttachmentKind::TaskBudget, QStringLiteral("X"), -1,
                                          QStringLiteral("A_Brak"));
              }),
              QStringLiteral("TDocument.AddAttachment() >> template node not found!"));
    EXPECT_EQ(exceptionText([&] { document->GetAttachmentByName(QStringLiteral("Nieznany")); }),
              QStringLiteral("TDocument.GetAttachmentByName() >> unknown attachment \"Nieznany\""));

    // Empty fields read as fixed placeholder texts. An index with no task yields "<błąd>" instead
    // of throwing.
    EXPECT_EQ(document->GetJobName(0), QStringLiteral("<Nazwa zadania jeszcze nie wybrana>"));
    EXPECT_EQ(document->GetJobTitle(0), QStringLiteral("<Tytuł zadania jeszcze nie został wprowadzony>"));
    EXPECT_EQ(document->GetJobName(1), QStringLiteral("<błąd>"));
    // Spaces, tabs and CR/LF around the stored name are trimmed.
    SetNodeValue(GetNodeById(document->Xml(), QStringLiteral("B1_1_NazwaZadania")), QStringLiteral(" \t Szkolenia\r\n"));
    EXPECT_EQ(document->GetJobName(0), QStringLiteral("Szkolenia"));

    // All names and titles at once read as each one alone.
    document->AddJob();
    document->AddJob();
    SetNodeValue(GetNodeById(document->Xml(), QStringLiteral("B1_3_TytulZadania")), QStringLiteral("Trzecie"));
    // GetJobNamesAndTitles gives one name and title pair per task, in index order.
    const auto all = document->GetJobNamesAndTitles();
    ASSERT_EQ(int(all.size()), document->JobCount());
    for (int job = 0; job < document->JobCount(); ++job) {
        EXPECT_EQ(all[size_t(job)].first, document->GetJobName(job)) << job;
        EXPECT_EQ(all[size_t(job)].second, document->GetJobTitle(job)) << job;
    }
    EXPECT_EQ(all[2].second, QStringLiteral("Trzecie"));
}

TEST_F(DocumentTest, ScheduleSubJobs)
{
    const auto document = TDocument::CreateNew(view, messages);
    document->AddJob();
    document->AddJob();
    // Sub-task counts are kept per task; adding to index 1 leaves index 0 at zero.
    EXPECT_EQ(document->GetAZ4SubJobsCount(1), 0);
    document->AddAZ4SubJob(1);
    document->AddAZ4SubJob(1);
    EXPECT_EQ(document->GetAZ4SubJobsCount(1), 2);
    EXPECT_EQ(document->GetAZ4SubJobsCount(0), 0);
    // A new sub-task starts with an empty name and no checked months.
    EXPECT_TRUE(document->GetAZ4SubJobName(1, 0).isEmpty());
    EXPECT_FALSE(document->GetAZ4SubJobMonthChecked(1, 0, 1));

    document->SetAZ4SubJobName(1, 0, QStringLiteral("Rekrutacja uczestników – etap „A”"));
    document->SetAZ4SubJobName(1, 1, QStringLiteral("Szkolenia"));
    // Checking the same month twice writes one attribute. Unchecking a month that isn't set leaves
    // the element unchanged.
    document->SetAZ4SubJobMonthChecked(1, 1, 3, true);
    document->SetAZ4SubJobMonthChecked(1, 1, 3, true);
    document->SetAZ4SubJobMonthChecked(1, 1, 15, true);
    document->SetAZ4SubJobMonthChecked(1, 1, 4, false); // absent: nothing changes
    // The stored element keeps the name base64-encoded as its text and each checked month as an
    // "m<number>" attribute set to "true".
    const xml::Node second = GetNodeById(document->Xml(), QStringLiteral("B_2_AZ4_SubJobs")).lastChild();
    EXPECT_EQ(second.toXml(),
              QStringLiteral("<subjob crc=\"subjob\" encoding=\"base64\" m3=\"true\" m15=\"true\">U3prb2xlbmlh</subjob>"));
    EXPECT_EQ(document->GetAZ4SubJobName(1, 0), QStringLiteral("Rekrutacja uczestników – etap „A”"));

    document->SetAZ4SubJobMonthChecked(1, 1, 3, false);
    EXPECT_FALSE(document->GetAZ4SubJobMonthChecked(1, 1, 3));
    EXPECT_TRUE(document->GetAZ4SubJobMonthChecked(1, 1, 15));

    // Removing sub-task 0 shifts the next one down, together with its checked months.
    document->RemoveAZ4SubJob(1, 0);
    EXPECT_EQ(document->GetAZ4SubJobsCount(1), 1);
    EXPECT_EQ(document->GetAZ4SubJobName(1, 0), QStringLiteral("Szkolenia"));
    EXPECT_TRUE(document->GetAZ4SubJobMonthChecked(1, 0, 15));

    // Sub-tasks survive the re-parse of copying the controls.
    document->SyncXmlToGui();
    EXPECT_EQ(document->GetAZ4SubJobName(1, 0), QStringLiteral("Szkolenia"));

    // Errors: a task index that no task has, a sub-task past the last.
    const struct
    {
        const char *method;
        std::function<void(int, int)> call;
        bool hasSubJob;
    } operations[] = {
        {"AddAZ4SubJob", [&](int j, int) { document->AddAZ4SubJob(j); }, false},
        {"GetAZ4SubJobsCount", [&](int j, int) { document->GetAZ4SubJobsCount(j); }, false},
        {"RemoveAZ4SubJob", [&](int j, int s) { document->RemoveAZ4SubJob(j, s); }, true},
        {"GetAZ4SubJobName", [&](int j, int s) { document->GetAZ4SubJobName(j, s); }, true},
        {"SetAZ4SubJobName", [&](int j, int s) { document->SetAZ4SubJobName(j, s, QStringLiteral("x")); }, true},
        {"GetAZ4SubJobMonthChecked", [&](int j, int s) { document->GetAZ4SubJobMonthChecked(j, s, 1); }, true},
        {"SetAZ4SubJobMonthChecked", [&](int j, int s) { document->SetAZ4SubJobMonthChecked(j, s, 1, true); }, true},
    };
    for (const auto &op : operations) {
        // Index 2 is one past the last of two tasks and -1 is below zero. Both must raise
        // ERangeError with the method's own name in the message.
        for (int job : {2, -1}) {
            try {
                op.call(job, 0);
                ADD_FAILURE() << op.method << " " << job;
            } catch (const ERangeError &e) {
                EXPECT_EQ(e.message(), QStringLiteral("TDocument.%1() >> JobNo out of bounds").arg(QLatin1String(op.method)));
            }
        }
        if (!op.hasSubJob)
            continue;
        // Task 1 has only sub-task 0 left, so both 1 and -1 are out of bounds.
        for (int subJob : {1, -1}) {
            try {
                op.call(1, subJob);
                ADD_FAILURE() << op.method << " sub-task " << subJob;
            } catch (const ERangeError &e) {
                EXPECT_EQ(e.message(), QStringLiteral("TDocument.%1() >> Z4SubJob out of bounds").arg(QLatin1String(op.method)));
            }
        }
    }
    // None of the rejected calls added or removed a sub-task.
    EXPECT_EQ(document->GetAZ4SubJobsCount(1), 1);
}
