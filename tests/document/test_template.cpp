/*
 * Checks the bundled XML template resource against a fixed description of its structure: its
 * leading bytes, the ordered ids of the top-level fields and of the repeated task chapter, the
 * kinds of chosen elements, and the attachments with their grids. It also checks the bound that
 * LargestTable gives each table id. Every test parses the resource afresh through templateBytes,
 * finds elements with GetNodeById, and compares them as "tag crc class" strings built by describe.
 * The helpers share no state, so the tests can run in any order.
 */
#include "tests/document/Printers.h"

#include "document/TableBounds.h"
#include "document/Xml.h"
#include "document/XmlFields.h"
#include "document/XmlIterator.h"
#include "document/stringResources.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <map>

namespace {

// Reads the template from the Qt resource system. A failed open is only an EXPECT, because a
// helper that returns a value cannot ASSERT; the test is marked failed and the caller gets empty
// bytes.
QByteArray templateBytes()
{
    QFile file(QStringLiteral(":/xmltemplate.xml"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// "tag crc class" of an element, with "-" for a missing attribute.
QString describe(const xml::Node &e)
{
    // The "-" placeholder keeps the three fields apart, so a missing attribute reads differently
    // from a present one. The class attribute is printed whole, so an element with two classes
    // reads as "table - TEMPL_grid Harmonogram".
    return QStringLiteral("%1 %2 %3")
        .arg(e.name(), e.hasAttribute(sr::Crc) ? e.attribute(sr::Crc) : QStringLiteral("-"),
             e.hasAttribute(sr::Class) ? e.attribute(sr::Class) : QStringLiteral("-"));
}

// Collects the id attribute of each element child in document order; the element-only walk skips
// text and other node kinds.
QStringList childIds(const xml::Node &parent)
{
    QStringList ids;
    for (xml::Node c = parent.firstChildElement(); c; c = c.nextSiblingElement())
        ids << c.attribute(sr::Id);
    return ids;
}

// Splits a list written as one space-separated literal. SkipEmptyParts drops the empty pieces that
// trailing or doubled spaces between concatenated literals would otherwise add.
QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

TEST(Template, ResourceStartsWithMarkAndDeclaration)
{
    const QByteArray bytes = templateBytes();
    // Compares raw bytes before parsing, so the exact leading mark and XML declaration are pinned,
    // not just the document element checked next.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"));
    EXPECT_EQ(xml::Document::parse(bytes).documentElement().name(), QStringLiteral("wniosek"));
}

// The elements below the document element, in order, with their kinds.
TEST(Template, TopLevelElements)
{
    const xml::Document t = xml::Document::parse(templateBytes());
    const QStringList expectedIds = words(
        "crc printout_crc VersionMajor VersionMinor VersionRelease VersionBuild "
        "W_NumerKonkursu W_DataKonkursu A1_PelnaNazwa A1_Miejscowosc A1_Ulica A1_NrPosesji A1_KodPocztowy A1_Gmina "
        "A1_Powiat A1_Wojewodztwo A1_Kierunkowy A1_NrTelefonu A1_NrFaxu A1_Email A1_Homesite A2_Reprezentanci "
        "A3_OsobyUpowaznione A4_Zobowiazany A4_IdTalmo A4_Podstawa1 A4_Zalega A4_Kwota A5_Status A5_NrRejestru "
        "A5_DataRejestru A5_Organ A5_REGON A5_NIP A5_ZawieraZapis A5_JestOrgPub A5_JestPodatnikiem A5_PodstawaZw "
        "A5_JestNieupraw A5_PodstawaNieObniz A6_Nieodplatna A6_Odplatna A7_Numer A7_Przedmiot A8_Prowadzi A8_Data "
        "A8_Opis A9_CzyKorzystal A9_InfoOKorzystaniu A9_TotalPrzyznana A9_TotalRozliczona A10_Wypis A10_Statut "
        "A10_Pelno A10_Umowa A10_OpisPID A10_SchematPID Zadania_Count RodzajProjektu ChaptersB_Container "
        "A_OswONieposWymZobow A_OswOPosRachBank A_AttHarmonogram B_AttHarmonogram B_AttBudzet");
    // The whole ordered list is compared at once, so an added, removed or moved field fails here,
    // with both lists shown.
    EXPECT_EQ(childIds(t.documentElement()), expectedIds);

    // Maps a sample of ids to their describe string. std::map keeps the entries sorted, so
    // failures appear in id order rather than listed order, and each failure carries its id in the
    // streamed message.
    const std::map<QString, QString> kinds = {
        {"crc", "input - -"},
        {"printout_crc", "input - -"},
        {"VersionBuild", "span - -"},
        {"W_NumerKonkursu", "span text -"},
        {"A1_Homesite", "span text -"},
        {"A2_Reprezentanci", "div - TStringGridEx"},
        {"A3_OsobyUpowaznione", "div - TStringGridEx"},
        {"A4_Zobowiazany", "span text TEMPL_Radio"},
        {"A4_Zalega", "span text TEMPL_Radio"},
        {"A4_Kwota", "span text -"},
        {"A5_REGON", "span regon -"},
        {"A5_NIP", "span nip -"},
        {"A5_JestPodatnikiem", "span text TEMPL_Radio"},
        {"A5_JestNieupraw", "span text TEMPL_Radio"},
        {"A6_Odplatna", "textarea text -"},
        {"A7_Przedmiot", "textarea text -"},
        {"A8_Prowadzi", "span text TEMPL_Radio"},
        {"A8_Opis", "textarea text -"},
        {"A9_CzyKorzystal", "span - TEMPL_Radio"},
        {"A9_InfoOKorzystaniu", "div - TStringGridEx"},
        {"A9_TotalPrzyznana", "span cash -"},
        {"A9_TotalRozliczona", "span cash -"},
        {"A10_SchematPID", "span text TEMPL_Radio"},
        {"Zadania_Count", "span text -"},
        {"RodzajProjektu", "span text TEMPL_Radio"},
        {"ChaptersB_Container", "container - -"},
        {"A_OswONieposWymZobow", "attachment - TEMPL_repeatable"},
        {"B_AttBudzet", "attachment - TEMPL_repeatable"},
    };
    for (const auto &[id, kind] : kinds)
        EXPECT_EQ(describe(GetNodeById(t, id)), kind) << id.toStdString();
    // The top-level fields without a listed exception are one-line texts.
    for (const QString &id : words("A1_Ulica A4_IdTalmo A5_Status A5_Organ A5_PodstawaZw A7_Numer A8_Data"))
        EXPECT_EQ(describe(GetNodeById(t, id)), QStringLiteral("span text -")) << id.toStdString();
}

TEST(Template, ChapterOfATask)
{
    const xml::Document t = xml::Document::parse(templateBytes());
    // ASSERT, because every later step walks this chapter's children.
    const xml::Node chapter = GetNodeById(t, sr::ChapterB_Template);
    ASSERT_TRUE(chapter);
    EXPECT_EQ(describe(chapter), QStringLiteral("template - TEMPL_repeatable"));
    // The chapter template sits directly inside the container listed among the top-level elements.
    EXPECT_EQ(chapter.parent().attribute(sr::Id), sr::ChaptersB_Container);

    std::map<QString, int> countByKind;
    QStringList ids;
    for (xml::Node c = chapter.firstChildElement(); c; c = c.nextSiblingElement()) {
        ids << c.attribute(sr::Id);
        ++countByKind[describe(c)];
        // Each chapter field id must start with B; the message names any id that does not.
        EXPECT_TRUE(c.attribute(sr::Id).startsWith(QLatin1Char('B'))) << c.attribute(sr::Id).toStdString();
    }
    // The count is written as a sum of group sizes and totals 189. In it, 75 is the 5 × 15
    // beneficiary ids and 60 the 5 × 12 budget ids walked below.
    EXPECT_EQ(ids.size(), 1 + 1 + 1 + 3 + 1 + 3 + 6 + 1 + 3 + 1 + 2 + 75 + 11 + 2 + 60 + 2 + 9 + 3 + 1 + 3);
    EXPECT_EQ(ids.first(), QStringLiteral("B_AZ4_SubJobs"));
    EXPECT_EQ(describe(GetNodeById(t, QStringLiteral("B_AZ4_SubJobs"))), QStringLiteral("item - -"));
    // The first child is a placeholder item with no child nodes at all.
    EXPECT_FALSE(GetNodeById(t, QStringLiteral("B_AZ4_SubJobs")).hasChildren());
    EXPECT_EQ(describe(GetNodeById(t, QStringLiteral("B1_NazwaZadania_Opis"))), QStringLiteral("span - -"));
    // The chapter holds 60 cash fields and 4 checkbox fields; B12_NieDotyczy, checked at the end,
    // is one of the four checkboxes.
    EXPECT_EQ(countByKind[QStringLiteral("span cash -")], 60);
    EXPECT_EQ(countByKind[QStringLiteral("span checkbox -")], 4);
    EXPECT_EQ(countByKind[QStringLiteral("span text TEMPL_Radio")], 3 + 1 + 1 + 1 + 1 + 9);
    EXPECT_EQ(countByKind[QStringLiteral("textarea text -")], 6 + 2 + 11 + 1 + 1);

    // The beneficiary counts of the five periods and the budget amounts.
    const QStringList beneficiaries = words(
        "LiczbaOsob LiczbaInstytucji 1_1 1_2 1_3 1_4 1_5 2_2 2_3 2_4 2_5 3_2 3_3 3_4 3_5");
    const QStringList budget = words("CalkowityKoszt WkladWlasny LaczneKoszty WkladWlasny2 WysSrotFinans "
                                     "WysSrotFinansBenefi WartWkladuNiefinans WartWkladuNiefinansWolont "
                                     "WartWkladuRzecz WnioskowanaKwota KosztyBiezace KosztyInwest");
    // Both lists are checked as contiguous runs starting at their first id. If indexOf finds
    // nothing it returns -1, and ids.value gives an empty string for any position out of range, so
    // the comparisons fail without indexing past the list.
    const qsizetype b3 = ids.indexOf(QStringLiteral("B3_LiczbaOsob"));
    const qsizetype b9 = ids.indexOf(QStringLiteral("B9_CalkowityKoszt"));
    int k = 0;
    // Five prefixes times 15 names give 75 consecutive ids; for example, the 16th is
    // B3R2_LiczbaOsob.
    for (const char *prefix : {"B3_", "B3R2_", "B3R3_", "B3R4_", "B3R5_"})
        for (const QString &name : beneficiaries) {
            EXPECT_EQ(ids.value(b3 + k), QLatin1String(prefix) + name);
            // Both checks use the same index, and k advances only after the second, so the id and
            // its kind refer to one element.
            EXPECT_EQ(describe(GetNodeById(t, ids.value(b3 + k++))), QStringLiteral("span text -"));
        }
    // k restarts because the budget run is counted from its own start, b9. Five prefixes times 12
    // names give 60 ids, the 13th being B9R2_CalkowityKoszt.
    k = 0;
    for (const char *prefix : {"B9_", "B9R2_", "B9R3_", "B9R4_", "B9R5_"})
        for (const QString &name : budget)
            EXPECT_EQ(ids.value(b9 + k++), QLatin1String(prefix) + name);
    EXPECT_EQ(ids.last(), QStringLiteral("B12_Podpis2"));
    EXPECT_EQ(describe(GetNodeById(t, QStringLiteral("B12_NieDotyczy"))), QStringLiteral("span checkbox -"));
}

TEST(Template, AttachmentsAndTheirGrids)
{
    const xml::Document t = xml::Document::parse(templateBytes());
    // Pins the ordered fields of each of the five repeated attachments.
    EXPECT_EQ(childIds(GetNodeById(t, QStringLiteral("A_OswONieposWymZobow"))),
              words("AZ2_Miejscowosc AZ2_DataOsw AZ2_Data AZ2_Nazwa AZ2_Adres AZ2_NIP AZ2_Podpis"));
    EXPECT_EQ(childIds(GetNodeById(t, QStringLiteral("A_OswOPosRachBank"))),
              words("AZ3_Miejscowosc AZ3_DataOsw AZ3_Data AZ3_Nazwa AZ3_Adres AZ3_NIP AZ3_Rachunki AZ3_Podpis"));
    EXPECT_EQ(childIds(GetNodeById(t, QStringLiteral("A_AttHarmonogram"))),
              words("AZ4_Sporzadzil AZ4_Telefon AZ4_Podpis"));
    EXPECT_EQ(childIds(GetNodeById(t, QStringLiteral("B_AttHarmonogram"))),
              words("BZ4_NazwaZadania BZ4_Rok BZ4_Grid BZ4_Sporzadzil BZ4_Telefon BZ4_Podpis"));
    EXPECT_EQ(childIds(GetNodeById(t, QStringLiteral("B_AttBudzet"))),
              words("BZ5_NazwaZadania BZ5_Grid BZ5_GridSmall BZ5_Sporzadzil BZ5_Telefon BZ5_Podpis"));
    EXPECT_EQ(describe(GetNodeById(t, QStringLiteral("AZ2_NIP"))), QStringLiteral("span nip -"));
    EXPECT_EQ(describe(GetNodeById(t, QStringLiteral("AZ3_NIP"))), QStringLiteral("span nip -"));
    EXPECT_EQ(describe(GetNodeById(t, QStringLiteral("BZ5_Grid"))), QStringLiteral("div - TStringGridEx"));
    EXPECT_EQ(describe(GetNodeById(t, QStringLiteral("BZ5_GridSmall"))), QStringLiteral("div - TStringGridEx"));

    // AZ3_Rachunki: one template row of three cells, each holding one span.
    const xml::Node accounts = GetNodeById(t, QStringLiteral("AZ3_Rachunki"));
    EXPECT_EQ(describe(accounts), QStringLiteral("table - TEMPL_grid"));
    // ASSERT, since the next lines take the first child; exactly one template row is allowed.
    ASSERT_EQ(accounts.childCount(), 1);
    const xml::Node accountRow = accounts.firstChild();
    EXPECT_EQ(describe(accountRow), QStringLiteral("tr - TEMPL_repeatable"));
    ASSERT_EQ(accountRow.childCount(), 3);
    // Walks with firstChild and nextSibling rather than the element-only walk, so every node kind
    // counts toward the three children.
    for (xml::Node td = accountRow.firstChild(); td; td = td.nextSibling()) {
        EXPECT_EQ(describe(td), QStringLiteral("td - -"));
        ASSERT_EQ(td.childCount(), 1); // white space of the indented resource is dropped
        EXPECT_EQ(describe(td.firstChild()), QStringLiteral("span text -"));
        // Unlike the fields, the spans inside a template row carry no id of their own.
        EXPECT_FALSE(td.firstChild().hasAttribute(sr::Id));
    }

    // BZ4_Grid: one template row of 13 cells.
    const xml::Node schedule = GetNodeById(t, QStringLiteral("BZ4_Grid"));
    // The class attribute holds two words, and describe prints both.
    EXPECT_EQ(describe(schedule), QStringLiteral("table - TEMPL_grid Harmonogram"));
    ASSERT_EQ(schedule.childCount(), 1);
    EXPECT_EQ(describe(schedule.firstChild()), QStringLiteral("tr - TEMPL_repeatable"));
    // Left as an EXPECT, because the loop below stops on a null node whatever the count is.
    EXPECT_EQ(schedule.firstChild().childCount(), 13);
    for (xml::Node td = schedule.firstChild().firstChild(); td; td = td.nextSibling()) {
        EXPECT_EQ(describe(td), QStringLiteral("td text -"));
        EXPECT_FALSE(td.hasChildren());
    }

    // Exactly the five attachments, the chapter and the two rows repeat.
    int repeatable = 0;
    // Walks the whole document from its root and counts elements whose class matches
    // TEMPL_repeatable: 5 attachments, plus 1 chapter, plus the rows of AZ3_Rachunki and BZ4_Grid,
    // make 8.
    for (TXmlterator it(t.documentElement(), imClass, QString(), sr::TEMPL_repeatable); !it.Eof(); it.Next())
        ++repeatable;
    EXPECT_EQ(repeatable, 8);
}

// A table's id is matched to its bound with a task's number after its first
// part, of any length, and letter case ignored; any other id, one with a
// letter outside ASCII or a blank, has none.
TEST(Template, TableIdsAreMatchedToTheirBounds)
{
    // Each pair is an id and its expected bound, or nullopt for an id that must find none. The
    // first cases show that the number after the first part may have leading zeros or run to 23
    // nines and still give BZ5_Grid's bound of 9 columns by 290 rows. The nullopt cases cover an
    // empty or non-digit number, two numbers, a numbered A table, a missing name, a trailing
    // underscore, space or newline, letters outside ASCII, and the empty id.
    const std::pair<const char *, std::optional<TableSize>> cases[] = {
        {"BZ5_Grid", TableSize{9, 290}},
        {"bz5_grid", TableSize{9, 290}},
        {"BZ5_3_Grid", TableSize{9, 290}},
        {"bZ5_3_gRID", TableSize{9, 290}},
        {"BZ5_0003_Grid", TableSize{9, 290}},
        {"BZ5_99999999999999999999999_Grid", TableSize{9, 290}},
        {"BZ5_12_GridSmall", TableSize{4, 6}},
        {"BZ4_200_Grid", TableSize{13, 1000}},
        {"A2_Reprezentanci", TableSize{2, 1001}},
        {"AZ3_Rachunki", TableSize{3, 1001}},
        {"A2_1_Reprezentanci", std::nullopt},
        {"BZ5__Grid", std::nullopt},
        {"BZ5_3_", std::nullopt},
        {"BZ5_3", std::nullopt},
        {"BZ5_3_3_Grid", std::nullopt},
        {"BZ5_3_Grid_", std::nullopt},
        {"BZ5_3_Grid ", std::nullopt},
        {"BZ5_Grid\n", std::nullopt},
        {"BZ5_x3_Grid", std::nullopt},
        {"B_5_Z5_Grid", std::nullopt},
        {"BZ5_\xd9\xa3_Grid", std::nullopt},
        {"BZ5_3_Gridą", std::nullopt},
        {"BŻ5_3_Grid", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &[id, bound] : cases) {
        const std::optional<TableSize> found = LargestTable(QString::fromUtf8(id));
        // Presence is compared first, and sizes only when both exist, so a nullopt case is never
        // dereferenced.
        EXPECT_EQ(found.has_value(), bound.has_value()) << id;
        if (found && bound) {
            EXPECT_EQ(found->cols, bound->cols) << id;
            EXPECT_EQ(found->rows, bound->rows) << id;
        }
    }
}

// Every table of the template, typed grid or plain, has a bound: the open
// refuses a larger one, and the window never builds one. A plain grid's
// bound takes the cells of its template row.
TEST(Template, EveryTableHasABound)
{
    const xml::Document t = xml::Document::parse(templateBytes());
    QStringList tables;
    // Visits every element with an id attribute anywhere under the root. It keeps those that are
    // tables by tag or carry one of the two grid classes.
    for (TXmlterator it(t.documentElement(), imAttribute, sr::Id); !it.Eof(); it.Next()) {
        const xml::Node e = it.Current();
        const QString id = e.attribute(sr::Id);
        // Any one of the three tests qualifies an element, so a div grid and a table grid both
        // count.
        if (e.name() != QStringLiteral("table") && !NodeHasClass(e, QStringLiteral("TStringGridEx"))
            && !NodeHasClass(e, sr::TEMPL_grid))
            continue;
        tables << id;
        const std::optional<TableSize> bound = LargestTable(id);
        EXPECT_TRUE(bound) << id.toStdString();
        if (!bound)
            continue;
        // Numbered as the task's copy is, it has the same bound.
        if (id.startsWith(QLatin1Char('B'))) {
            // Inserts a task number after the first underscore (BZ5_Grid becomes BZ5_7_Grid) and
            // expects a bound for that id too. Only B ids are numbered this way, since
            // A2_1_Reprezentanci has no bound.
            EXPECT_TRUE(LargestTable(QString(id).insert(id.indexOf(QLatin1Char('_')) + 1, QStringLiteral("7_"))));
        }
        // Every row under the table, the template row included, must fit within the bound's
        // columns; BZ4_Grid's 13 cells meet its 13 exactly.
        for (TXmlterator tr(e, imTagName, QString(), sr::Tr); !tr.Eof(); tr.Next())
            EXPECT_GE(bound->cols, tr.Current().childCount()) << id.toStdString();
    }
    // The list follows document order, so it also pins where the tables sit.
    EXPECT_EQ(tables, words("A2_Reprezentanci A3_OsobyUpowaznione A9_InfoOKorzystaniu AZ3_Rachunki BZ4_Grid BZ5_Grid "
                            "BZ5_GridSmall"));
}
