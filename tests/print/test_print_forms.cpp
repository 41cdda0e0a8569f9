// The print form base: field values by label name, long texts printed a part
// at a time across pages, task numbering of a form's controls, formats.
#include "tests/print/PrintTestSupport.h"
#include "tests/document/Fakes.h"

#include "print/PrintLabel.h"
#include "print/RecordingPrinter.h"
#include "document/Errors.h"
#include "document/XmlFields.h"
#include "document/document.h"

#include <QVBoxLayout>

#include <functional>

namespace {

const QString kTooTall = QStringLiteral(
    "Wysokość jednostki drukowania jest większa niż dostępna wysokiość strony! Opracja została przerwana.");

// A document of one long text field.
xml::Document TextDocument(const QString &text)
{
    xml::Document document = xml::Document::parse("<wniosek><textarea id=\"Opis\"/></wniosek>");
    SetNodeValue(GetNodeById(document, QStringLiteral("Opis")), text);
    return document;
}

// "s001 s002 ..." : words that tell where they stood.
QStringList Words(int count, const QString &stem = QStringLiteral("słowo"))
{
    QStringList words;
    for (int i = 1; i <= count; ++i)
        words << QStringLiteral("%1%2").arg(stem).arg(i, 3, 10, QLatin1Char('0'));
    return words;
}

// A form of two units: a block of a given height, then the long text "Opis"
// in a framed label (below an optional block of its own height inside the
// unit, which stands for the rest of a unit).
class LongTextForm : public TPrintFormBase
{
public:
    struct Part
    {
        QString text;
        bool again;
        QString borders;
    };

    LongTextForm(TPrintManager *manager, int before, int restOfUnit = 0) : TPrintFormBase(manager)
    {
        resize(690, 1000);
        block = new QFrame(this);
        block->setFixedHeight(qMax(1, before));
        block->setHidden(before <= 0);
        unit = new QFrame(this);
        auto *layout = new QVBoxLayout(unit);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        if (restOfUnit > 0) {
            auto *rest = new QFrame(unit);
            rest->setFixedHeight(restOfUnit);
            layout->addWidget(rest);
        }
        label = new TPrintLabel(unit);
        label->setObjectName(QStringLiteral("Opis"));
        label->setWordWrap(true);
        label->setMargin(3);
        label->SetBorders(QStringLiteral("LTRB"));
        layout->addWidget(label);
    }

    void FillPrintUnit(QWidget *which, bool &again) override
    {
        if (which != unit)
            return;
        GetTextChunkFor(unit, label, again);
        parts.push_back({label->text(), again, label->Borders()});
    }

    QFrame *block;
    QFrame *unit;
    TPrintLabel *label;
    std::vector<Part> parts;
};

class LongTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureApplication();
        printer = MakeRecordingPrinter(nullptr);
    }

    // Lays the text out below a block that leaves `room` pixels of the first
    // page; a negative room leaves the page empty.
    void LayOut(const QString &text, int room, int restOfUnit = 0)
    {
        document = TextDocument(text);
        manager = std::make_unique<TPrintManager>(&document, printer.get());
        manager->SetupPage(PageOrientation::Portrait);
        const int before = room < 0 ? 0 : manager->ContentHeight() - room;
        form = new LongTextForm(manager.get(), before, restOfUnit);
        manager->AddPrintUnit(form->block);
        manager->AddPrintUnit(form->unit);
        manager->PreparePages();
    }
    // The height of the text unit showing text.
    int UnitHeight(const QString &text) const
    {
        return form->label->HeightFor(text, manager->ContentWidth());
    }
    // Which page (0-based) shows a word; -1 when none.
    int PageOf(const QString &word) const
    {
        for (int k = 0; k < manager->PageCount(); ++k) {
            if (RecordPage(*manager->GetPage(k)).hasText(word))
                return k;
        }
        return -1;
    }
    // The most of words whose unit is at most height tall.
    int MostWordsWithin(const QStringList &words, int height) const
    {
        int fit = 0, tooMany = int(words.size()) + 1;
        while (tooMany - fit > 1) {
            const int middle = (fit + tooMany) / 2;
            if (UnitHeight(words.mid(0, middle).join(QLatin1Char(' '))) <= height)
                fit = middle;
            else
                tooMany = middle;
        }
        return fit;
    }
    QStringList Texts() const
    {
        QStringList texts;
        for (const auto &part : form->parts)
            texts << part.text;
        return texts;
    }
    QList<bool> Agains() const
    {
        QList<bool> agains;
        for (const auto &part : form->parts)
            agains << part.again;
        return agains;
    }

    std::unique_ptr<TAdvPrinter> printer;
    xml::Document document;
    std::unique_ptr<TPrintManager> manager;
    LongTextForm *form = nullptr;
};

} // namespace

TEST_F(LongTextTest, ParagraphsThatFitPrintOneAtATime)
{
    struct Case
    {
        QString text;
        QStringList parts;
    };
    const Case cases[] = {
        {QString(), {QStringLiteral("(Nie dotyczy)")}},
        {QStringLiteral("Jeden akapit zażółć"), {QStringLiteral("Jeden akapit zażółć")}},
        {QStringLiteral("Pierwszy\r\nDrugi\r\nTrzeci"), {"Pierwszy", "Drugi", "Trzeci"}},
        // An empty line is a part of its own; a line break at the very end
        // starts nothing; blanks in a row stay.
        {QStringLiteral("Przed\r\n\r\nPo  dwóch spacjach\r\n"), {"Przed", "", "Po  dwóch spacjach"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        LayOut(c.text, -1);
        EXPECT_EQ(Texts(), c.parts);
        QList<bool> agains(c.parts.size(), true);
        agains.last() = false;
        EXPECT_EQ(Agains(), agains);
        EXPECT_EQ(manager->PageCount(), 1);
    }
}

// A paragraph longer than the page's rest is split after the last word that
// fits; the next part, on the next page, starts with the first word not
// printed, and the parts joined give the text back.
TEST_F(LongTextTest, LongParagraphContinuesOnTheNextPage)
{
    const QStringList words = Words(400);
    const QString text = QStringLiteral("Wstęp\r\n") + words.join(QLatin1Char(' '));
    LayOut(text, 200);
    const QStringList parts = Texts();
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0], QStringLiteral("Wstęp"));
    EXPECT_EQ(parts[1] + QLatin1Char(' ') + parts[2], words.join(QLatin1Char(' ')));
    EXPECT_EQ(Agains(), (QList<bool>{true, true, false}));

    // The first part filled the room: one word more would not have fitted.
    const int room = 200 - UnitHeight(parts[0]);
    const QStringList first = parts[1].split(QLatin1Char(' '));
    EXPECT_LE(UnitHeight(parts[1]), room);
    EXPECT_GT(UnitHeight(parts[1] + QLatin1Char(' ') + words[first.size()]), room);
    EXPECT_EQ(PageOf(first.last()), 0);
    EXPECT_EQ(PageOf(words[first.size()]), 1);

    // One frame around the whole text: opened by the text, closed at the end
    // of the first page, opened again on the second, closed by the end.
    EXPECT_EQ(form->parts[0].borders, QStringLiteral("LTR"));
    EXPECT_EQ(form->parts[1].borders, QStringLiteral("LRB"));
    EXPECT_EQ(form->parts[2].borders, QStringLiteral("LTRB"));
}

TEST_F(LongTextTest, WholeParagraphGoesToTheNextPage)
{
    LayOut(QStringLiteral("Jedno"), -1);
    const int line = UnitHeight(QStringLiteral("Jedno"));

    // A one-word paragraph is taken whole however little room is left.
    LayOut(QStringLiteral("Przed\r\nJedno"), line + line / 2);
    EXPECT_EQ(Texts(), (QStringList{"Przed", "Jedno"}));
    EXPECT_EQ(PageOf(QStringLiteral("Przed")), 0);
    EXPECT_EQ(PageOf(QStringLiteral("Jedno")), 1);

    // A paragraph that fits but for its last word, which wraps onto a line
    // beyond the room, is taken whole and printed on the next page.
    const QStringList words = Words(200, QStringLiteral("w"));
    const int count = MostWordsWithin(words, 2 * line);
    const QString paragraph = words.mid(0, count + 1).join(QLatin1Char(' '));
    LayOut(paragraph, 2 * line);
    EXPECT_EQ(Texts(), QStringList{paragraph});
    EXPECT_EQ(PageOf(words[0]), 1);
}

// A paragraph whose last word would make it taller than an empty page is
// split before that word rather than given to the manager whole.
TEST_F(LongTextTest, ParagraphTallerThanAPageIsSplitBeforeItsLastWord)
{
    LayOut(QStringLiteral("x"), -1);
    const int page = manager->ContentHeight();
    const QStringList words = Words(3000, QStringLiteral("w"));
    const int count = MostWordsWithin(words, page);
    ASSERT_LT(count, words.size());
    // count words fill the page; one more begins a line beyond it.
    const QStringList paragraph = words.mid(0, count + 1);
    LayOut(paragraph.join(QLatin1Char(' ')), -1);
    EXPECT_EQ(Texts(), (QStringList{words.mid(0, count).join(QLatin1Char(' ')), words[count]}));
    EXPECT_EQ(manager->PageCount(), 2);
}

// A unit whose other content leaves no room for a single word even on an
// empty page ends the layout with the height message, after a bounded
// number of tries.
TEST_F(LongTextTest, UnitThatCannotFitEndsTheLayout)
{
    LayOut(QStringLiteral("x"), -1);
    const int page = manager->ContentHeight();
    for (int room : {-1, 100}) {
        SCOPED_TRACE(room);
        try {
            LayOut(QStringLiteral("Pierwsze słowo i dalsze"), room, page - 5);
            FAIL() << "no exception";
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), kTooTall);
        }
        EXPECT_LE(form->parts.size(), 1u);
    }
}

// ------------------------------------------------------------------ fields

namespace {

class FieldsTest : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        EnsureApplication();
        document = TDocument::CreateNew(view, messages);
        printer = MakeRecordingPrinter(nullptr);
        manager = std::make_unique<TPrintManager>(&document->Xml(), printer.get());
        form = new TestForm(manager.get());
    }
    void TearDown() override
    {
        manager.reset();
        document.reset();
        DocumentTest::TearDown();
    }
    TPrintLabel *Label(const QString &name, QWidget *parent = nullptr)
    {
        auto *label = new TPrintLabel(parent ? parent : form);
        label->setObjectName(name);
        return label;
    }

    std::unique_ptr<TDocument> document;
    std::unique_ptr<TAdvPrinter> printer;
    std::unique_ptr<TPrintManager> manager;
    TestForm *form = nullptr;
};

} // namespace

TEST_F(FieldsTest, LabelsShowTheValuesOfTheirFields)
{
    SetNodeValue(GetNodeById(document->Xml(), QStringLiteral("A1_Ulica")), QStringLiteral("Piotrkowska"));
    SetNodeValue(GetNodeById(document->Xml(), QStringLiteral("A1_Gmina")), QStringLiteral("Łódź"));
    TPrintLabel *street = Label(QStringLiteral("A1_Ulica"));
    auto *plain = new QLabel(form);
    plain->setObjectName(QStringLiteral("A1_Gmina"));
    form->GetTextsFor({street, plain});
    EXPECT_EQ(street->text(), QStringLiteral("Piotrkowska"));
    EXPECT_EQ(plain->text(), QStringLiteral("Łódź"));

    struct Case
    {
        QObject *argument;
        QString message;
    };
    auto *panel = new QFrame(form);
    panel->setObjectName(QStringLiteral("A1_Powiat"));
    const Case cases[] = {
        {panel, QStringLiteral("TPrintFormBase.GetTextsFor >> Unsupported control \"QFrame\"")},
        {nullptr, QStringLiteral("TPrintFormBase.GetTextsFor >> VType is not vtObject!")},
        {Label(QStringLiteral("A1_Brak")), QStringLiteral("Printing >> Node \"A1_Brak\" not found!")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        try {
            form->GetTextsFor({street, c.argument});
            FAIL() << "no exception";
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST_F(FieldsTest, TaskNumberRenamesTheTaskFields)
{
    document->AddJob();
    document->AddJob();
    manager = std::make_unique<TPrintManager>(&document->Xml(), printer.get());
    form = new TestForm(manager.get());
    auto *unit = new QFrame(form);
    unit->setObjectName(QStringLiteral("B1_1"));
    struct Case
    {
        QString name;
        QString afterJob0; // the name once the form prints the first task
    };
    const Case cases[] = {
        {"B1_NazwaZadania", "B1_1_NazwaZadania"},
        {"B9R2_CalkowityKoszt", "B9R2_1_CalkowityKoszt"},
        {"BTR", "BTR"},                 // no "_"
        {"A5_1", "A5_1"},               // not a task field
        {"B1_Nieznane", "B1_Nieznane"}, // no such field in the document
    };
    std::vector<QLabel *> labels;
    for (const Case &c : cases)
        labels.push_back(Label(c.name, unit)); // inside a unit: the walk goes deep
    form->SetJobNumber(0);
    EXPECT_EQ(form->JobNumber(), 0);
    for (size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(labels[i]->objectName(), cases[i].afterJob0);
    // The unit's own name is a task field of no task: it stays.
    EXPECT_EQ(unit->objectName(), QStringLiteral("B1_1"));

    // Values are read for that task.
    SetNodeValue(GetNodeById(document->Xml(), QStringLiteral("B1_1_NazwaZadania")), QStringLiteral("Zadanie pierwsze"));
    form->GetTextsFor({labels[0]});
    EXPECT_EQ(labels[0]->text(), QStringLiteral("Zadanie pierwsze"));

    form->SetJobNumber(0); // the same task again changes nothing
    EXPECT_EQ(labels[0]->objectName(), QStringLiteral("B1_1_NazwaZadania"));
    try {
        form->SetJobNumber(1);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Job number in TPrintFormBase can be set only once!"));
    }
    EXPECT_EQ(labels[0]->objectName(), QStringLiteral("B1_1_NazwaZadania"));
}

TEST(FormatText, EachPlaceholderTakesOneValueAsItStands)
{
    struct Case
    {
        QString format;
        QStringList values;
        QString text;
    };
    const Case cases[] = {
        {"nr %s z dnia %s", {"12/2010", "2010-03-31"}, "nr 12/2010 z dnia 2010-03-31"},
        {"nr %s z dnia %s", {"12/%2/%s", "%1"}, "nr 12/%2/%s z dnia %1"},
        {"Łącznie zadań: %d", {"3"}, "Łącznie zadań: 3"},
        {" Strona %d z %d ", {"2", "17"}, " Strona 2 z 17 "},
        {"100%% i %s", {"%%"}, "100% i %%"},
        {"brak wartości: %s", {}, "brak wartości: "},
        {"bez formatu %", {"x"}, "bez formatu %"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TPrintFormBase::FormatText(c.format, c.values), c.text) << c.format.toStdString();
}

// The forms look fields up by id: the first element of an id in document
// order, the document element included; the ids are read anew for every
// printout's pages.
TEST(FieldLookUp, FirstElementOfAnIdInDocumentOrder)
{
    EnsureApplication();
    xml::Document document = xml::Document::parse(
        "<wniosek id=\"Korzen\"><div id=\"A\"><span id=\"B\">1</span><span id=\"A\">2</span></div>"
        "<div><p><span id=\"C\">3</span></p></div><span id=\"B\">4</span><span id=\"C\">5</span></wniosek>");
    const std::unique_ptr<TAdvPrinter> printer = MakeRecordingPrinter(nullptr);
    TPrintManager manager(&document, printer.get());
    struct Case
    {
        const char *id;
        QString text; // of the element found; empty: none
        QString name;
    };
    const Case cases[] = {
        {"Korzen", "12345", "wniosek"}, {"A", "12", "div"}, {"B", "1", "span"},
        {"C", "3", "span"},             {"D", "", ""},      {"", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const xml::Node node = manager.FindField(QLatin1String(c.id));
        EXPECT_EQ(node.isNull(), c.name.isEmpty());
        if (!node.isNull()) {
            EXPECT_EQ(node.name(), c.name);
            EXPECT_EQ(node.text(), c.text);
        }
    }

    // Once the pages are made the document may change: a later look-up sees
    // it.
    auto *form = new TestForm(&manager);
    manager.AddPrintUnit(form->AddBlock(QStringLiteral("Blok"), 50));
    manager.PreparePages();
    xml::Node added = document.createElement(QStringLiteral("span"));
    added.setAttribute(QStringLiteral("id"), QStringLiteral("D"));
    document.documentElement().appendChild(added);
    EXPECT_EQ(manager.FindField(QStringLiteral("D")), added);
}

// A label measures its text once for its caption, but every change of what
// it shows or how is measured anew: it measures as a label made with the
// same settings.
TEST(PrintLabelMeasures, FollowEveryChange)
{
    EnsureApplication();
    const QString text = QStringLiteral("Zażółć gęślą jaźń – tekst, który zawija się w kilku wierszach etykiety");
    struct Change
    {
        const char *what;
        std::function<void(TPrintLabel &)> apply;
    };
    const Change changes[] = {
        {"text", [](TPrintLabel &l) { l.setText(l.text() + QStringLiteral(" i jeszcze kilka słów więcej")); }},
        {"font", [](TPrintLabel &l) {
             QFont f = l.font();
             f.setPixelSize(22);
             l.setFont(f);
         }},
        {"margin", [](TPrintLabel &l) { l.setMargin(12); }},
        {"no wrap", [](TPrintLabel &l) { l.setWordWrap(false); }},
        {"one line with ellipsis", [](TPrintLabel &l) { l.SetElide(true); }},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.what);
        TPrintLabel label;
        label.setWordWrap(true);
        label.setText(text);
        const QSize before = label.sizeHint();
        const int beforeHeight = label.heightForWidth(150);
        change.apply(label);
        TPrintLabel fresh;
        fresh.setWordWrap(true);
        fresh.setText(text);
        change.apply(fresh);
        EXPECT_EQ(label.sizeHint(), fresh.sizeHint());
        EXPECT_EQ(label.minimumSizeHint(), fresh.minimumSizeHint());
        EXPECT_EQ(label.heightForWidth(150), fresh.heightForWidth(150));
        EXPECT_EQ(label.HeightFor(text, 150), fresh.HeightFor(text, 150));
        EXPECT_TRUE(label.sizeHint() != before || label.heightForWidth(150) != beforeHeight);
    }
}
