// The layout of the pages: every field of the application file has exactly
// one control of the right kind under its name, every control that the
// window's handlers name exists, and every page reads at the window's
// minimum size.
#include "tests/support/FakeDesktop.h"
#include "ui/window/MainForm.h"
#include "grid/GridHelpers.h"
#include "grid/StringGridEx.h"
#include "ui/window/WrapCheckBox.h"
#include "document/Xml.h"
#include "document/XmlIterator.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <map>

namespace {

// The kind of control a field of the application file must bind to.
// EveryFieldHasOneControlOfItsKind switches on it to pick the type check, and kindName turns it
// into text for the failure message. Computed differs from Edit only in that the line edit must
// also be read-only.
enum class Kind {
    Edit,     // single-line edit
    Computed, // single-line edit that the program fills: read-only
    Memo,
    Combo,
    Radio,    // a panel whose direct children are the option buttons
    Check,
    Label,
    Grid,      // typed grid
    PlainGrid, // plain string grid
};

// What one field expects of its control. The captions are filled only for Radio fields and stay
// empty for every other kind.
struct Field
{
    Kind kind;
    // Compared with the panel's direct radio buttons by QStringList equality, so both the order
    // and the count must match exactly.
    QStringList captions; // of the options of a radio panel
};

// Caption lists shared by many radio panels. Each one is compared in order against the panel's
// option buttons, so the order written here is the order the panel must hold them in.
const QStringList TakNie = {QStringLiteral("Tak"), QStringLiteral("Nie")};
const QStringList TakNieND = {QStringLiteral("Tak"), QStringLiteral("Nie"), QStringLiteral("Nie dotyczy")};
const QStringList TakOnly = {QStringLiteral("Tak")};

// Builds the id prefix of a field that repeats per period. Period 1 keeps the bare section name
// and later periods insert R and the number. For example, ("B3", 1) gives "B3_" and ("B3", 3)
// gives "B3R3_".
QString periodPrefix(const QString &section, int period)
{
    return period == 1 ? section + QLatin1Char('_') : QStringLiteral("%1R%2_").arg(section).arg(period);
}

// The fields of the application file, in its order, with the control each
// one needs. Ids the window has no control for are listed apart.
std::vector<std::pair<QString, Field>> applicationFields()
{
    // A vector of pairs keeps the fields in table order. Nothing here rejects an id added twice.
    std::vector<std::pair<QString, Field>> f;
    // Captures the vector by reference so each call appends to the list being returned. Captions
    // default to empty for every non-radio kind.
    auto add = [&f](const char *id, Kind kind, const QStringList &captions = {}) {
        f.push_back({QString::fromLatin1(id), Field{kind, captions}});
    };
    add("W_NumerKonkursu", Kind::Computed);
    add("W_DataKonkursu", Kind::Edit);
    for (const char *id : {"A1_PelnaNazwa", "A1_Miejscowosc", "A1_Ulica", "A1_NrPosesji", "A1_KodPocztowy",
                           "A1_Gmina", "A1_Powiat"})
        add(id, Kind::Edit);
    add("A1_Wojewodztwo", Kind::Combo);
    for (const char *id : {"A1_Kierunkowy", "A1_NrTelefonu", "A1_NrFaxu", "A1_Email", "A1_Homesite"})
        add(id, Kind::Edit);
    add("A2_Reprezentanci", Kind::Grid);
    add("A3_OsobyUpowaznione", Kind::Grid);
    add("A4_Zobowiazany", Kind::Radio, TakNie);
    add("A4_IdTalmo", Kind::Edit);
    add("A4_Podstawa1", Kind::Memo);
    add("A4_Zalega", Kind::Radio, TakNieND);
    add("A4_Kwota", Kind::Edit);
    add("A5_Status", Kind::Memo);
    for (const char *id : {"A5_NrRejestru", "A5_DataRejestru", "A5_Organ", "A5_REGON", "A5_NIP"})
        add(id, Kind::Edit);
    for (const char *id : {"A5_ZawieraZapis", "A5_JestOrgPub", "A5_JestPodatnikiem"})
        add(id, Kind::Radio, TakNie);
    add("A5_PodstawaZw", Kind::Memo);
    add("A5_JestNieupraw", Kind::Radio, TakNieND);
    add("A5_PodstawaNieObniz", Kind::Memo);
    add("A6_Nieodplatna", Kind::Memo);
    add("A6_Odplatna", Kind::Memo);
    add("A7_Numer", Kind::Edit);
    add("A7_Przedmiot", Kind::Memo);
    add("A8_Prowadzi", Kind::Radio, TakNie);
    add("A8_Data", Kind::Edit);
    add("A8_Opis", Kind::Memo);
    add("A9_CzyKorzystal", Kind::Radio, TakNie);
    add("A9_InfoOKorzystaniu", Kind::Grid);
    add("A9_TotalPrzyznana", Kind::Computed);
    add("A9_TotalRozliczona", Kind::Computed);
    add("A10_Wypis", Kind::Radio, TakOnly);
    add("A10_Statut", Kind::Radio, TakOnly);
    for (const char *id : {"A10_Pelno", "A10_Umowa", "A10_OpisPID", "A10_SchematPID"})
        add(id, Kind::Radio, TakNie);
    add("Zadania_Count", Kind::Label);
    add("RodzajProjektu", Kind::Radio, {QStringLiteral("Projekt wieloletni"), QStringLiteral("Projekt jednoroczny"),
                                        QStringLiteral("#")});

    // One task.
    add("B1_NazwaZadania", Kind::Combo);
    add("B1_NazwaZadania_Opis", Kind::Label);
    for (const char *id : {"B1_NazwaZadania_Podzadanie1", "B1_NazwaZadania_Podzadanie2", "B1_NazwaZadania_Podzadanie3"})
        add(id, Kind::Check);
    add("B1_TytulZadania", Kind::Edit);
    add("B1_ZakresTeryt", Kind::Radio, {QStringLiteral("ponadregionalny"), QStringLiteral("regionalny"),
                                        QStringLiteral("lokalny")});
    add("B1_InneJednostki", Kind::Radio, TakNie);
    add("B1_SrodkiDlaInnychJednostek", Kind::Radio, TakNie);
    add("B1_NazwyJednostek", Kind::Memo);
    add("B1_CelZadania", Kind::Combo);
    for (const char *id : {"B1_CelZadaniaOpis", "B1_OpisZadania", "B1_DoborInstrum", "B1_Miejsca"})
        add(id, Kind::Memo);
    add("B1_CharakterZad", Kind::Radio, {QStringLiteral("ciągły"), QStringLiteral("cykliczny"),
                                         QStringLiteral("jednorazowy")});
    add("B1_IleLat", Kind::Combo);
    add("B1_Od", Kind::Edit);
    add("B1_Do", Kind::Edit);
    add("B1_RealizWRamach", Kind::Radio, {QStringLiteral("nieodpłatnej pożytku publicznego"),
                                          QStringLiteral("odpłatnej pożytku publicznego")});
    add("B2_Beneficjenci", Kind::Memo);
    add("B2_NalezyWykazac", Kind::Memo);
    // Five periods of fifteen suffixes each give 75 B3 fields. For example, period 2 with suffix
    // "1_5" gives "B3R2_1_5".
    for (int period = 1; period <= 5; ++period) {
        for (const char *suffix : {"LiczbaOsob", "LiczbaInstytucji", "1_1", "1_2", "1_3", "1_4", "1_5", "2_2", "2_3",
                                   "2_4", "2_5", "3_2", "3_3", "3_4", "3_5"}) {
            const QString s = QString::fromLatin1(suffix);
            // Sums are read-only. These are "1_5", "2_5" and all four "3_" suffixes, so 6 of the
            // 15 fields in each period are Computed and the other 9 are Edit.
            const bool sum = s == QLatin1String("1_5") || s == QLatin1String("2_5") || s.startsWith(QLatin1String("3_"));
            f.push_back({periodPrefix(QStringLiteral("B3"), period) + s, Field{sum ? Kind::Computed : Kind::Edit, {}}});
        }
    }
    for (const char *id : {"B4_Rezultaty", "B5_Bazowe", "B5_Wkladu", "B5_Produktu", "B5_Rezultatu", "B5_Opis",
                           "B6_Kadry", "B6_Lokale", "B6_Doswiadczenie", "B7_NazwaAdres", "B7_Opis"})
        add(id, Kind::Memo);
    add("B8_Udzial", Kind::Radio, TakNie);
    add("B8_Opis", Kind::Memo);
    // In period 1 these nine budget suffixes are read-only. In periods 2 to 5 only the four in
    // periodSums are.
    const QStringList fromBudget = {QStringLiteral("CalkowityKoszt"), QStringLiteral("WkladWlasny"),
                                    QStringLiteral("LaczneKoszty"), QStringLiteral("WkladWlasny2"),
                                    QStringLiteral("WysSrotFinans"), QStringLiteral("WartWkladuNiefinans"),
                                    QStringLiteral("WnioskowanaKwota"), QStringLiteral("KosztyBiezace"),
                                    QStringLiteral("KosztyInwest")};
    const QStringList periodSums = {QStringLiteral("WartWkladuNiefinans"), QStringLiteral("WkladWlasny2"),
                                    QStringLiteral("WnioskowanaKwota"), QStringLiteral("LaczneKoszty")};
    for (int period = 1; period <= 5; ++period) {
        for (const char *suffix : {"CalkowityKoszt", "WkladWlasny", "LaczneKoszty", "WkladWlasny2", "WysSrotFinans",
                                   "WysSrotFinansBenefi", "WartWkladuNiefinans", "WartWkladuNiefinansWolont",
                                   "WartWkladuRzecz", "WnioskowanaKwota", "KosztyBiezace", "KosztyInwest"}) {
            const QString s = QString::fromLatin1(suffix);
            // For example, "B9_WkladWlasny" is Computed but "B9R2_WkladWlasny" is an editable
            // Edit, while "B9R2_WkladWlasny2" is Computed because it is in periodSums. Over all
            // periods this adds 60 B9 fields.
            const bool computed = (period == 1 ? fromBudget : periodSums).contains(s);
            f.push_back({periodPrefix(QStringLiteral("B9"), period) + s,
                         Field{computed ? Kind::Computed : Kind::Edit, {}}});
        }
    }
    add("B10_Powiazane", Kind::Radio, TakNie);
    add("B10_Opis", Kind::Memo);
    add("B11_Uzasadnienie", Kind::Radio, TakOnly);
    for (const char *id : {"B11_DokumentacjaTech", "B11_UzasDofin", "B11_InfOWyd", "B11_OcenMeryt",
                           "B11_KwotaWnioskowana", "B11_Inne", "B12_Pt4", "B12_Pt7"})
        add(id, Kind::Radio, TakNie);
    for (const char *id : {"B12_Miejscowosc1", "B12_Data1", "B12_Podpis1"})
        add(id, Kind::Edit);
    add("B12_NieDotyczy", Kind::Check);
    for (const char *id : {"B12_Miejscowosc2", "B12_Data2", "B12_Podpis2"})
        add(id, Kind::Edit);

    // The attachments.
    for (const char *id : {"AZ2_Miejscowosc", "AZ2_DataOsw", "AZ2_Data", "AZ2_Nazwa", "AZ2_Adres", "AZ2_NIP",
                           "AZ2_Podpis", "AZ3_Miejscowosc", "AZ3_DataOsw", "AZ3_Data", "AZ3_Nazwa", "AZ3_Adres",
                           "AZ3_NIP"})
        add(id, Kind::Edit);
    add("AZ3_Rachunki", Kind::PlainGrid);
    add("AZ3_Podpis", Kind::Edit);
    for (const char *id : {"AZ4_Sporzadzil", "AZ4_Telefon", "AZ4_Podpis"})
        add(id, Kind::Edit);
    add("BZ4_NazwaZadania", Kind::Label);
    add("BZ4_Rok", Kind::Combo);
    add("BZ4_Grid", Kind::PlainGrid);
    for (const char *id : {"BZ4_Sporzadzil", "BZ4_Telefon", "BZ4_Podpis"})
        add(id, Kind::Edit);
    add("BZ5_NazwaZadania", Kind::Label);
    add("BZ5_Grid", Kind::Grid);
    add("BZ5_GridSmall", Kind::Grid);
    for (const char *id : {"BZ5_Sporzadzil", "BZ5_Telefon", "BZ5_Podpis"})
        add(id, Kind::Edit);
    return f;
}

// Elements of the application file that no control stands for.
const QStringList kNotFields = {
    QStringLiteral("crc"), QStringLiteral("printout_crc"), QStringLiteral("VersionMajor"),
    QStringLiteral("VersionMinor"), QStringLiteral("VersionRelease"), QStringLiteral("VersionBuild"),
    QStringLiteral("ChaptersB_Container"), QStringLiteral("ChapterB_Template"), QStringLiteral("B_AZ4_SubJobs"),
    QStringLiteral("A_OswONieposWymZobow"), QStringLiteral("A_OswOPosRachBank"), QStringLiteral("A_AttHarmonogram"),
    QStringLiteral("B_AttHarmonogram"), QStringLiteral("B_AttBudzet")};

// One TMain on one FakeDesktop is shared by every test in the suite. State one test leaves behind,
// such as the window's size, is therefore seen by the tests that run after it.
class LayoutTest : public ::testing::Test
{
protected:
    // One window serves every test of the layout.
    static void SetUpTestSuite()
    {
        // The desktop is built first because the window is constructed on it.
        fake = new FakeDesktop;
        main = new TMain(fake->desktop);
    }
    static void TearDownTestSuite()
    {
        // Deleted in the reverse order of construction, so the window is gone before the desktop
        // it was built on.
        delete main;
        delete fake;
    }
    static inline FakeDesktop *fake = nullptr;
    static inline TMain *main = nullptr;

    // Every widget of the pages with this name, whatever the letter case
    // (the file binds names without regard to case).
    static QList<QWidget *> named(const QString &name)
    {
        // findChildren searches recursively, so every widget at any depth under the notebook is
        // visited. All matches are kept so that one() can detect duplicates.
        QList<QWidget *> out;
        const auto all = main->mainNotebook()->findChildren<QWidget *>();
        for (QWidget *w : all)
            if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
                out << w;
        return out;
    }
    // Returns the single widget with this name, compared without regard to case.
    static QWidget *one(const QString &name)
    {
        const QList<QWidget *> found = named(name);
        // A non-fatal failure that names the id whenever zero or several widgets match. The test
        // keeps running either way.
        EXPECT_EQ(found.size(), 1) << name.toStdString();
        // With duplicates the first match is still returned so the kind check runs on it. With
        // none, null is returned and callers skip the widget or assert on it.
        return found.isEmpty() ? nullptr : found.first();
    }
};

// Text for failure messages. The return after the switch covers a value outside the listed
// enumerators.
const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Edit: return "edit";
    case Kind::Computed: return "computed edit";
    case Kind::Memo: return "memo";
    case Kind::Combo: return "combo box";
    case Kind::Radio: return "radio panel";
    case Kind::Check: return "check box";
    case Kind::Label: return "label";
    case Kind::Grid: return "typed grid";
    case Kind::PlainGrid: return "plain grid";
    }
    return "?";
}


// Only direct children are collected, so buttons in a nested panel are not counted as options of
// this one. The captions come out in the order findChildren yields the panel's children.
QStringList optionCaptions(QWidget *panel)
{
    QStringList out;
    for (QRadioButton *r : panel->findChildren<QRadioButton *>(QString(), Qt::FindDirectChildrenOnly))
        out << r->text();
    return out;
}

} // namespace

// The check runs in both directions. Every id found in the template must be in the field table or
// in kNotFields, and every id in those lists must occur in the template. A field id repeated on
// either side goes unnoticed, because only membership is tested.
TEST_F(LayoutTest, TheTemplateHoldsTheseFields)
{
    // Every element of the built-in template with an id is either one of the
    // fields above or one that no control stands for, and the other way round.
    QFile file(QStringLiteral(":/xmltemplate.xml"));
    // ASSERT, because without the resource there is nothing to compare against.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const xml::Document templ = xml::Document::parse(file.readAll());
    QStringList ids;
    // Reads the id attribute of each element the iterator yields when walking the template root
    // with imAttribute and "id".
    for (TXmlterator it(templ.documentElement(), imAttribute, QStringLiteral("id")); !it.Eof(); it.Next())
        ids << it.Current().attribute(QStringLiteral("id"));
    QStringList expected;
    for (const auto &[id, field] : applicationFields())
        expected << id;
    expected << kNotFields;
    // Ids in the template that the table lacks, reported together in one message.
    QStringList inTemplateOnly;
    for (const QString &id : ids)
        if (!expected.contains(id))
            inTemplateOnly << id;
    // Ids in the table that the template lacks.
    QStringList inTableOnly;
    for (const QString &id : expected)
        if (!ids.contains(id))
            inTableOnly << id;
    EXPECT_TRUE(inTemplateOnly.isEmpty()) << inTemplateOnly.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(inTableOnly.isEmpty()) << inTableOnly.join(QLatin1Char(' ')).toStdString();
}

TEST_F(LayoutTest, EveryFieldHasOneControlOfItsKind)
{
    // Covers every table entry, including the 75 B3 and 60 B9 period fields.
    for (const auto &[id, field] : applicationFields()) {
        QWidget *w = one(id);
        // one() has already recorded the missing or duplicated name, so there is nothing further
        // to check.
        if (!w)
            continue;
        const std::string what = id.toStdString() + " should be a " + kindName(field.kind) + ", is "
            + w->metaObject()->className();
        switch (field.kind) {
        case Kind::Edit:
        case Kind::Computed: {
            auto *line = qobject_cast<QLineEdit *>(w);
            // ASSERT, because line is dereferenced on the next line. The first wrong edit
            // therefore stops the whole test, and the remaining fields go unchecked. The parent
            // check rejects a line edit that is only the inner editor of a combo box.
            ASSERT_TRUE(line && !qobject_cast<QComboBox *>(w->parentWidget())) << what;
            // Read-only exactly when the field is Computed. An editable Computed field fails here,
            // and so does a read-only Edit field.
            EXPECT_EQ(line->isReadOnly(), field.kind == Kind::Computed) << what;
            break;
        }
        case Kind::Memo:
            EXPECT_TRUE(qobject_cast<QPlainTextEdit *>(w)) << what;
            break;
        case Kind::Combo:
            EXPECT_TRUE(qobject_cast<QComboBox *>(w)) << what;
            break;
        case Kind::Check:
            EXPECT_TRUE(qobject_cast<QCheckBox *>(w)) << what;
            break;
        case Kind::Label:
            EXPECT_TRUE(qobject_cast<QLabel *>(w)) << what;
            break;
        case Kind::Grid:
            EXPECT_TRUE(qobject_cast<TStringGridEx *>(w)) << what;
            break;
        case Kind::PlainGrid:
            // A typed grid is a string grid too: the tables stored as plain
            // rows may be either.
            EXPECT_TRUE(qobject_cast<StringGrid *>(w)) << what;
            break;
        case Kind::Radio:
            // QLabel derives from QFrame, so a label must be excluded explicitly. Otherwise a
            // label with the panel's name would pass as a panel.
            EXPECT_TRUE(qobject_cast<QFrame *>(w) && !qobject_cast<QLabel *>(w)) << what;
            EXPECT_EQ(optionCaptions(w), field.captions) << what;
            break;
        }
    }
    // Elements of the file that no control stands for must match no widget in any letter case.
    for (const QString &id : kNotFields)
        EXPECT_TRUE(named(id).isEmpty()) << id.toStdString() << " must not bind to a control";
}

// A panel is identified by its button names. For a button named "A10_OswONieposiadaniu_Tak",
// everything before the last underscore, "A10_OswONieposiadaniu", must be the name of the button's
// parent.
TEST_F(LayoutTest, OptionButtonsStandInTheirOwnPanels)
{
    // Radio buttons are exclusive per parent: a panel holds one group only,
    // and each button is named after its panel.
    const auto radios = main->mainNotebook()->findChildren<QRadioButton *>();
    // Guards against an empty search, which would let the loop below pass with nothing checked.
    ASSERT_GT(radios.size(), 60);
    for (QRadioButton *r : radios) {
        const QString name = r->objectName();
        const QString panel = r->parentWidget()->objectName();
        // RodzajProjektu's buttons are named RodzajProjektu1 to RodzajProjektu3, without an
        // underscore. In that case lastIndexOf returns -1, left(-1) yields the whole name, and the
        // general rule below would fail.
        if (panel == QLatin1String("RodzajProjektu"))
            EXPECT_TRUE(name.startsWith(QLatin1String("RodzajProjektu"))) << name.toStdString();
        else
            EXPECT_EQ(name.left(name.lastIndexOf(QLatin1Char('_'))), panel) << name.toStdString();
    }
    // The options of the generated attachments, which the idle update keeps chosen.
    for (const char *id : {"A10_OswONieposiadaniu_Tak", "A10_OswOPosiadaniuRachunku_Tak", "B11_Harmonogram_Tak",
                           "B11_Budzet_Tak"}) {
        // one() also requires each of these names to be unique.
        auto *r = qobject_cast<QRadioButton *>(one(QString::fromLatin1(id)));
        ASSERT_TRUE(r) << id;
        EXPECT_EQ(r->text(), QStringLiteral("Tak"));
    }
}

// Checks, by name and type, every container and control the window's handlers look up. It also
// checks the period tabs and the list of memos the layout grows.
TEST_F(LayoutTest, ControlsNamedByTheHandlersExist)
{
    // Containers and controls that the window's handlers reach by name.
    const std::map<QString, const QMetaObject *> controls = [] {
        // A std::map keeps each name once, so failures come out in sorted order. Putting a name
        // twice keeps only the type given last.
        std::map<QString, const QMetaObject *> m;
        auto put = [&m](const QString &name, const QMetaObject *type) { m[name] = type; };
        for (const char *box : {"W_ScrollBox", "A_ScrollBox", "B_Top_ScrollBox", "B_ScrollBox", "AZ2_ScrollBox",
                                "AZ3_ScrollBox", "AZ4_ScrollBox", "BZ4_ScrollBox", "BZ5_ScrollBox",
                                "WerifikacjaScrollBox"})
            put(QString::fromLatin1(box), &QScrollArea::staticMetaObject);
        QStringList chapters = {"W_Chapter", "W_Chapter0", "W_Chapter1", "A_Chapter", "B_Top_Chapter",
                                "B_All_Chapter1", "B_All_Chapter2", "B_Chapter", "AZ2_Chapter", "AZ3_Chapter",
                                "AZ4_Chapter", "BZ4_Chapter", "BZ5_Chapter", "Wer_Chapter", "Panel148", "BZ5_P1",
                                "B1_NazwaZadania_Details", "WerStatsPanel", "B11_Harmonogram"};
        // Adds A_Chapter1 to A_Chapter10 and B_Chapter1 to B_Chapter12.
        for (int i = 1; i <= 10; ++i)
            chapters << QStringLiteral("A_Chapter%1").arg(i);
        for (int i = 1; i <= 12; ++i)
            chapters << QStringLiteral("B_Chapter%1").arg(i);
        for (const QString &c : chapters)
            put(c, &QFrame::staticMetaObject);
        for (const char *label : {"A10_Oswiadczenie4", "A10_Oswiadczenie5", "B11_HarmonogramLink1",
                                  "B11_HarmonogramLink2", "A10_Oswiadczenie4_Label1", "A10_Oswiadczenie5_Label1",
                                  "B11_Harmonogram_Label1", "B11_Harmonogram_Label2", "B11_Harmonogram_Label3",
                                  "B11_Budzet_Label1", "Label1", "Label41", "Label378", "TALMOLabel", "LogoImage",
                                  "DXHLabel", "Image26", "Label216", "Label218", "B1_IleLat_Label",
                                  "AZ4_DescriptionLabel", "BZ5_DescriptionLabel", "WeryfikacjaStatus", "WerAllCount",
                                  "WerOkCount", "WerErrCount"})
            put(QString::fromLatin1(label), &QLabel::staticMetaObject);
        put(QStringLiteral("RightsPanel"), &QFrame::staticMetaObject);
        for (const char *button : {"Zadania_Dodaj", "Zadania_Usun", "WeryfikujSpeedButton", "WerShowOnlyErrors",
                                   "RodzajProjektu1", "RodzajProjektu2", "RodzajProjektu3"})
            put(QString::fromLatin1(button), &QAbstractButton::staticMetaObject);
        // Each date field has a button named after it with "_Btn" appended, for example
        // "B1_Od_Btn".
        for (const char *date : {"W_DataKonkursu", "A5_DataRejestru", "A8_Data", "B1_Od", "B1_Do", "B12_Data1",
                                 "B12_Data2", "AZ2_Data", "AZ2_DataOsw", "AZ3_Data", "AZ3_DataOsw"})
            put(QString::fromLatin1(date) + QStringLiteral("_Btn"), &QAbstractButton::staticMetaObject);
        for (const char *grid : {"Zadania", "AZ4_Grid"})
            put(QString::fromLatin1(grid), &StringGrid::staticMetaObject);
        for (const char *cfg : {"A2_Reprezentanci_Cfg", "A3_OsobyUpowaznione_Cfg", "A9_InfoOKorzystaniu_Cfg",
                                "AZ3_Rachunki_Cfg", "Zadania_Cfg", "BZ4_Grid_Cfg"})
            put(QString::fromLatin1(cfg), &HeaderControl::staticMetaObject);
        put(QStringLiteral("B3_PageControl"), &QTabWidget::staticMetaObject);
        put(QStringLiteral("B9_PageControl"), &QTabWidget::staticMetaObject);
        put(QStringLiteral("WeryfikacjaProgress"), &QProgressBar::staticMetaObject);
        return m;
    }();
    for (const auto &[name, type] : controls) {
        // A missing or duplicated name has already been reported by one(). The type is checked
        // only when a widget was found, and inherits accepts any subclass of the expected type.
        if (QWidget *w = one(name)) {
            EXPECT_TRUE(w->metaObject()->inherits(type)) << name.toStdString() << " is " << w->metaObject()->className();
        }
    }

    // Tab k of each period control is period k.
    for (const char *section : {"B3", "B9"}) {
        // Tabs are 0-based and periods 1-based. For example, tab 2 of B9_PageControl must be named
        // "B9_Sheet3".
        auto *tabs = qobject_cast<QTabWidget *>(one(QString::fromLatin1(section) + QStringLiteral("_PageControl")));
        ASSERT_TRUE(tabs);
        // ASSERT, because the loop below indexes tabs 0 to 4.
        ASSERT_EQ(tabs->count(), 5);
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(tabs->widget(k - 1)->objectName(), QStringLiteral("%1_Sheet%2").arg(QLatin1String(section)).arg(k));
    }

    // The long texts that the layout grows to their content.
    ASSERT_EQ(main->memoList().size(), 23u);
    for (QWidget *memo : main->memoList())
        EXPECT_TRUE(qobject_cast<QPlainTextEdit *>(memo)) << memo->objectName().toStdString();
}

// Each chapter panel holds a QLabel named after it plus "_Caption" as a direct child, with exactly
// the given text. The A_Chapter9 text ends with a space, and the exact comparison requires that
// space.
TEST_F(LayoutTest, ChapterCaptionsAreTheNavigatorTexts)
{
    const std::pair<const char *, const char *> captions[] = {
        {"W_Chapter0", "Wstęp"},
        {"W_Chapter1", "Pouczenie"},
        {"A_Chapter", "Dane i informacje o Wnioskodawcy"},
        {"A_Chapter1", "Nazwa i adres Wnioskodawcy"},
        {"A_Chapter2", "Osoby uprawnione do reprezentowania Wnioskodawcy"},
        {"A_Chapter3", "Osoby upoważnione do składania wyjaśnień dotyczących wniosku"},
        {"A_Chapter4", "Informacje o realizacji obowiązku wpłat na rzecz TALMO"},
        {"A_Chapter5", "Informacje o Wnioskodawcy"},
        {"A_Chapter6", "Przedmiot działalności statutowej"},
        {"A_Chapter7", "Przedmiot działalności gospodarczej"},
        {"A_Chapter8", "Informacje o prowadzonej działalności na rzecz osób niepełnosprawnych"},
        {"A_Chapter9", "Informacja o korzystaniu ze środków TALMO "},
        {"A_Chapter10", "Załączniki wymagane do wniosku"},
        {"B_Top_Chapter", "Informacje dotyczące Projektu i jego zadań"},
        {"B_Chapter1", "Opis zadania"},
        {"B_Chapter2", "Beneficjenci ostateczni zadania"},
        {"B_Chapter3", "Przewidywana liczba beneficjentów ostatecznych"},
        {"B_Chapter4", "Zakładane rezultaty zadania"},
        {"B_Chapter5", "Wskaźniki ewaluacji"},
        {"B_Chapter6", "Informacje o możliwościach wykonania zadania"},
        {"B_Chapter7", "Udział Partnerów w realizacji zadania"},
        {"B_Chapter8", "Udział wykonawców zewnętrznych w realizacji zadania"},
        {"B_Chapter9", "Budżet zadania"},
        {"B_Chapter10", "Informacje uzupełniające"},
        {"B_Chapter11", "Załączniki wymagane do wniosku"},
        {"B_Chapter12", "Oświadczenie"},
        {"AZ2_Chapter", "Oświadczenie o nieposiadaniu wymagalnych zobowiązań"},
        {"AZ3_Chapter", "Oświadczenie o posiadaniu rachunku bankowego"},
        {"AZ4_Chapter", "Harmonogram realizacji projektu"},
        {"BZ4_Chapter", "Harmonogram realizacji zadania"},
        {"BZ5_Chapter", "Budżet zadania"},
        {"Wer_Chapter", "Weryfikacja Wniosku"},
    };
    for (const auto &[chapter, caption] : captions) {
        auto *label = qobject_cast<QLabel *>(one(QString::fromLatin1(chapter) + QStringLiteral("_Caption")));
        ASSERT_TRUE(label) << chapter;
        // The captions contain non-ASCII letters, so they are decoded as UTF-8 before comparing.
        EXPECT_EQ(label->text(), QString::fromUtf8(caption)) << chapter;
        EXPECT_EQ(label->parentWidget()->objectName(), QString::fromLatin1(chapter));
    }
    // The pages stand in the notebook in the order of their indexes.
    const QStringList pages = {"Page_TalmoLogo", "Page_Wstep", "Page_DaneWnioskodawcy", "Page_Zadania",
                               "Page_JednoZadanie", "Page_Zalacznik2", "Page_Zalacznik3", "Page_Zalacznik4A",
                               "Page_Zalacznik4B", "Page_Zalacznik5", "Page_Walidacja"};
    // Index i of the notebook must be the i-th name in pages.
    for (int i = 0; i < pages.size(); ++i) {
        QWidget *page = main->mainNotebook()->widget(i);
        EXPECT_EQ(page->objectName(), pages[i]);
        // Some pages may have no scroll box. For those only the page name is checked, and for the
        // rest the box must lie inside that page.
        if (QScrollArea *box = main->pageScrollBox(i)) {
            EXPECT_TRUE(page->isAncestorOf(box)) << i;
        }
    }
}

// Changes the shared window's size, shows it while checking, and hides it again at the end.
TEST_F(LayoutTest, PagesReadAtTheMinimumWindowSize)
{
    // Every page scrolls vertically only: nothing is cut off at the right.
    main->resize(main->minimumSize());
    main->show();
    // Starts at 1, so page 0 is not checked. It runs up to and including TMain::PageZalacznik5.
    for (int page = 1; page <= TMain::PageZalacznik5; ++page) {
        main->mainNotebook()->setCurrentIndex(page);
        // Lets the newly shown page lay out before the scroll bar's range is read.
        QApplication::processEvents();
        QScrollArea *box = main->pageScrollBox(page);
        ASSERT_TRUE(box);
        // A maximum of 0 means the content fits the viewport's width. On failure the message gives
        // the overflow in pixels, the content width minus the viewport width.
        EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0) << "page " << page << " is "
                                                              << box->widget()->width() - box->viewport()->width()
                                                              << " pixels too wide";
        EXPECT_EQ(box->widget()->font().family(), QStringLiteral("DejaVu Sans"));
    }
    // Not reached if an ASSERT in the loop fails, in which case the window stays shown.
    main->hide();
}

int main(int argc, char **argv)
{
    return RunWidgetTests(argc, argv);
}
