/*
 * Tests FieldBinding, which copies values in both directions between named Qt controls under a
 * root widget and the document's elements with the same id, and tests ClearControls as well. A
 * fixture builds one control of each kind. Each test parses a document, sets controls or node
 * values, runs controlsToXml or xmlToControls and checks the other side, once through a round trip
 * over the document's bytes. Further tests cover combo values outside their list, radio panels
 * with none or no buttons, copying only parts of a document, renamed controls and grids stored as
 * tables.
 */
#include "ui/binding/Binding.h"
#include "document/Errors.h"
#include "tests/support/FakeDesktop.h"
#include "grid/StringGrid.h"
#include "document/Xml.h"
#include "document/XmlFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Each element pairs with a fixture control by id. NoControl has no control and must keep its
// stored value, and B12_NieDotyczy starts with text that the check box overwrites.
const char *kXml = "<wniosek>"
                   "<span id=\"A1_PelnaNazwa\" crc=\"text\"/>"
                   "<textarea id=\"A6_Opis\"/>"
                   "<span id=\"A1_Wojewodztwo\"/>"
                   "<span id=\"A4_Zalega\" class=\"TEMPL_Radio\"/>"
                   "<span id=\"B12_NieDotyczy\">old</span>"
                   "<span id=\"NoControl\" encoding=\"base64\">a2VlcA==</span>"
                   "<span id=\"Zadania_Count\"/>"
                   "</wniosek>";

template <typename T>
T *make(QWidget *parent, const char *name)
{
    // The widget is parented, so root deletes it; the object name is the id the binding looks up.
    auto *w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

class BindingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        name = make<QLineEdit>(&root, "a1_pelnanazwa"); // other letter case binds all the same
        memo = make<QPlainTextEdit>(&root, "A6_Opis");
        combo = make<QComboBox>(&root, "A1_Wojewodztwo");
        combo->addItems({QStringLiteral("mazowieckie"), QStringLiteral("śląskie")});
        // The panel's id names the field; its radio buttons are its children, and their captions
        // are the stored values.
        panel = make<QFrame>(&root, "A4_Zalega");
        tak = make<QRadioButton>(panel, "A4_Zalega_Tak");
        tak->setText(QStringLiteral("Tak"));
        nie = make<QRadioButton>(panel, "A4_Zalega_Nie");
        nie->setText(QStringLiteral("Nie"));
        check = make<QCheckBox>(&root, "B12_NieDotyczy");
        check->setText(QStringLiteral("Nie dotyczy"));
        count = make<QLabel>(&root, "Zadania_Count");
        // No element has this id in kXml, so neither direction may touch the control.
        make<QLineEdit>(&root, "NoElement")->setText(QStringLiteral("left alone"));
    }

    QWidget root;
    QLineEdit *name = nullptr;
    QPlainTextEdit *memo = nullptr;
    QComboBox *combo = nullptr;
    QFrame *panel = nullptr;
    QRadioButton *tak = nullptr;
    QRadioButton *nie = nullptr;
    QCheckBox *check = nullptr;
    QLabel *count = nullptr;
    // The template passed to controlsToXml; the plain controls here need nothing from it.
    xml::Document templ = xml::Document::parse("<wniosek/>");
};

} // namespace

TEST_F(BindingTest, ControlsToXmlAndBack)
{
    xml::Document doc = xml::Document::parse(kXml);
    name->setText(QStringLiteral("Fundacja „Zażółć”"));
    memo->setPlainText(QStringLiteral("pierwsza\ndruga"));
    combo->setCurrentIndex(1);
    nie->setChecked(true);
    check->setChecked(true);
    count->setText(QStringLiteral("2"));

    FieldBinding binding(&root);
    binding.controlsToXml(doc, templ);
    EXPECT_EQ(GetNodeValue(GetNodeById(doc, "A1_PelnaNazwa")), QStringLiteral("Fundacja „Zażółć”"));
    // Line breaks from the memo are stored as CRLF and turn back into plain newlines when read.
    EXPECT_EQ(GetNodeValue(GetNodeById(doc, "A6_Opis")), QStringLiteral("pierwsza\r\ndruga"));
    EXPECT_EQ(GetNodeValue(GetNodeById(doc, "A1_Wojewodztwo")), QStringLiteral("śląskie"));
    // A radio panel stores the caption of its checked button, and a combo its current text.
    EXPECT_EQ(GetNodeValue(GetNodeById(doc, "A4_Zalega")), QStringLiteral("Nie"));
    EXPECT_EQ(GetNodeValue(GetNodeById(doc, "NoControl")), QStringLiteral("keep"));
    EXPECT_EQ(GetNodeValue(GetNodeById(doc, "Zadania_Count")), QStringLiteral("2"));
    EXPECT_EQ(root.findChild<QLineEdit *>("NoElement")->text(), QStringLiteral("left alone"));
    // A check box keeps its caption in plain text and the mark in an attribute.
    const xml::Node box = GetNodeById(doc, "B12_NieDotyczy");
    EXPECT_EQ(box.text(), QStringLiteral("Nie dotyczy"));
    EXPECT_EQ(box.attribute(QStringLiteral("checked")), QStringLiteral("true"));

    ClearControls(&root);
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_FALSE(nie->isChecked());
    EXPECT_EQ(combo->currentIndex(), -1);

    // Parsing the bytes again shows the values survive writing the document out, not only in its
    // nodes.
    const xml::Document again = xml::Document::parse(doc.toBytes());
    binding.xmlToControls(again);
    EXPECT_EQ(name->text(), QStringLiteral("Fundacja „Zażółć”"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("pierwsza\ndruga"));
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_TRUE(nie->isChecked());
    EXPECT_FALSE(tak->isChecked());
    EXPECT_TRUE(check->isChecked());

    check->setChecked(false);
    binding.controlsToXml(doc, templ);
    // Unchecking removes the checked attribute instead of setting it to false.
    EXPECT_FALSE(GetNodeById(doc, "B12_NieDotyczy").hasAttribute(QStringLiteral("checked")));
}

TEST_F(BindingTest, ComboValuesOutsideTheList)
{
    xml::Document doc = xml::Document::parse(kXml);
    FieldBinding binding(&root);
    SetNodeValue(GetNodeById(doc, "A1_Wojewodztwo"), QStringLiteral("MAZOWIECKIE"));
    binding.xmlToControls(doc);
    EXPECT_EQ(combo->currentIndex(), 0); // the item in other letter case is selected

    SetNodeValue(GetNodeById(doc, "A1_Wojewodztwo"), QStringLiteral("Kraina"));
    binding.xmlToControls(doc);
    // A value that matches no item is still shown and is written back unchanged.
    EXPECT_EQ(combo->currentText(), QStringLiteral("Kraina"));
    binding.controlsToXml(doc, templ);
    EXPECT_EQ(GetNodeValue(GetNodeById(doc, "A1_Wojewodztwo")), QStringLiteral("Kraina"));
    ClearControls(&root);
    EXPECT_EQ(combo->count(), 2); // the shown value's own item goes again
}

TEST_F(BindingTest, RadioPanelWithNoneChecked)
{
    xml::Document doc = xml::Document::parse(kXml);
    SetNodeValue(GetNodeById(doc, "A4_Zalega"), QStringLiteral("Tak"));
    FieldBinding binding(&root);
    binding.controlsToXml(doc, templ); // none checked: the value stays
    EXPECT_EQ(GetNodeValue(GetNodeById(doc, "A4_Zalega")), QStringLiteral("Tak"));

    SetNodeValue(GetNodeById(doc, "A4_Zalega"), QStringLiteral("Inne"));
    tak->setChecked(true);
    binding.xmlToControls(doc); // no caption equals the value: none checked
    EXPECT_FALSE(tak->isChecked());
    EXPECT_FALSE(nie->isChecked());

    delete tak;
    delete nie;
    try {
        // Rebuilt over the panel that now has no buttons, the binding throws on reading instead of
        // leaving the field unset.
        binding = FieldBinding(&root);
        binding.xmlToControls(doc);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("TDocument.SyncSingleControlGuiToXml() >> LoadPanelWithRadio() >> Radio buttons not found!"));
    }
}

// A change of task copies the parts of one task: nothing outside them is
// read or written, and a renamed control is found under its new name only.
TEST_F(BindingTest, PartsOfTheDocumentAndRenamedControls)
{
    xml::Document doc = xml::Document::parse("<wniosek><span id=\"A1_PelnaNazwa\"/>"
                                              "<chapter id=\"B_1_Chapter\"><span id=\"B1_1_Tytul\"/></chapter>"
                                              "<chapter id=\"B_2_Chapter\"><span id=\"B1_2_Tytul\"/></chapter>"
                                              "</wniosek>");
    SetNodeValue(GetNodeById(doc, "A1_PelnaNazwa"), QStringLiteral("z pliku"));
    SetNodeValue(GetNodeById(doc, "B1_1_Tytul"), QStringLiteral("pierwsze"));
    SetNodeValue(GetNodeById(doc, "B1_2_Tytul"), QStringLiteral("drugie"));
    auto *title = make<QLineEdit>(&root, "B1_1_Tytul");
    FieldBinding binding(&root);
    name->setText(QStringLiteral("wpisane"));

    // Only controls whose elements lie inside the given chapter are set, so the typed name stays.
    binding.xmlToControls({GetNodeById(doc, "B_1_Chapter")});
    EXPECT_EQ(title->text(), QStringLiteral("pierwsze"));
    EXPECT_EQ(name->text(), QStringLiteral("wpisane"));

    title->setObjectName(QStringLiteral("B1_2_Tytul"));
    // renamed takes the control and its old name, so lookups move to the new name; controlFor
    // ignores letter case.
    binding.renamed(title, QStringLiteral("B1_1_Tytul"));
    EXPECT_EQ(binding.controlFor(QStringLiteral("b1_2_tytul")), title);
    EXPECT_EQ(binding.controlFor(QStringLiteral("B1_1_Tytul")), nullptr);
    binding.xmlToControls({GetNodeById(doc, "B_2_Chapter")});
    EXPECT_EQ(title->text(), QStringLiteral("drugie"));

    title->setText(QStringLiteral("zmienione"));
    // Writing the second chapter touches neither the first chapter's title nor the element outside
    // both.
    binding.controlsToXml({GetNodeById(doc, "B_2_Chapter")}, templ);
    EXPECT_EQ(GetNodeValue(GetNodeById(doc, "B1_2_Tytul")), QStringLiteral("zmienione"));
    EXPECT_EQ(GetNodeValue(GetNodeById(doc, "B1_1_Tytul")), QStringLiteral("pierwsze"));
    EXPECT_EQ(GetNodeValue(GetNodeById(doc, "A1_PelnaNazwa")), QStringLiteral("z pliku"));
}

TEST(PlainGridBinding, EmptyRowsAreNotStored)
{
    // The template's table holds one repeatable row; a task's grid carries
    // the task number in its id.
    const xml::Document templ = xml::Document::parse(
        "<wniosek><table id=\"BZ4_Grid\" class=\"TEMPL_grid\">"
        "<tr class=\"TEMPL_repeatable\"><td crc=\"text\"/><td crc=\"text\"><span/></td></tr></table></wniosek>");
    xml::Document doc = xml::Document::parse(
        "<wniosek><table id=\"BZ4_2_Grid\" class=\"TEMPL_grid\">"
        "<tr class=\"TEMPL_repeatable\"><td>b2xk</td></tr></table></wniosek>");
    QWidget root;
    auto *grid = new StringGrid(&root);
    grid->setObjectName(QStringLiteral("BZ4_2_Grid"));
    grid->SetColCount(2);
    grid->SetRowCount(4);
    // SetCells takes the column, then the row. Row 0 is the fixed header, rows 1 and 3 are filled
    // and row 2 is empty, so two rows should be stored.
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    grid->SetCells(0, 0, QStringLiteral("nagłówek"));
    grid->SetCells(0, 1, QStringLiteral("Pierwszy"));
    grid->SetCells(1, 1, QStringLiteral("ąę"));
    grid->SetCells(0, 3, QStringLiteral("Trzeci"));

    FieldBinding binding(&root);
    binding.controlsToXml(doc, templ);
    const xml::Node table = GetNodeById(doc, "BZ4_2_Grid");
    ASSERT_EQ(table.childCount(), 2) << doc.toBytes().constData(); // the old row went, two filled rows came
    EXPECT_EQ(GetNodeValue(table.childAt(0).childAt(0)), QStringLiteral("Pierwszy"));
    // The template's second cell holds a span, so the value lands inside it and is read back
    // through it.
    EXPECT_EQ(GetNodeValue(table.childAt(0).childAt(1)), QStringLiteral("ąę")); // through its span
    EXPECT_EQ(GetNodeValue(table.childAt(1).childAt(0)), QStringLiteral("Trzeci"));

    ClearControls(&root);
    // Clearing keeps the header and leaves one empty row to type in.
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Cells(0, 0), QStringLiteral("nagłówek"));
    binding.xmlToControls(doc);
    EXPECT_EQ(grid->RowCount(), 4); // two filled rows and one empty
    EXPECT_EQ(grid->Cells(0, 1), QStringLiteral("Pierwszy"));
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("ąę"));
    EXPECT_EQ(grid->Cells(0, 2), QStringLiteral("Trzeci"));
    EXPECT_TRUE(grid->Cells(0, 3).isEmpty());

    // No filled row: a table without rows.
    ClearControls(&root);
    binding.controlsToXml(doc, templ);
    // The repeatable template row is not written when no grid row is filled.
    EXPECT_EQ(GetNodeById(doc, "BZ4_2_Grid").childCount(), 0);
}

int main(int argc, char **argv)
{
    return RunWidgetTests(argc, argv);
}
