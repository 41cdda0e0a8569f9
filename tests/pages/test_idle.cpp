// What the idle update derives from the controls: the fields that apply only
// after a "Tak", the period tabs, and the sums of the beneficiaries and of the
// later periods' finances.
#include "document/document.h"
#include "tests/support/FakeDesktop.h"
#include "ui/idle/DerivedFields.h"
#include "ui/window/MainForm.h"
#include "grid/GridCell.h"
#include "grid/StringGridEx.h"

#include "ui_Page_DaneWnioskodawcy.h"
#include "ui_Page_JednoZadanie.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class IdleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main->NewWniosekExecute();
        ASSERT_TRUE(main->hasDocument());
    }
    // One pass as the window runs it, on the page shown.
    void pass() { main->ApplicationEventsIdle(); }

    FakeDesktop fake;
    std::unique_ptr<TMain> main = std::make_unique<TMain>(fake.desktop);
    Ui::Page_DaneWnioskodawcy &a = *main->pages().pageA;
    Ui::Page_JednoZadanie &b = *main->pages().pageB;
};

QString text(QWidget *w)
{
    if (auto *line = qobject_cast<QLineEdit *>(w))
        return line->text();
    return qobject_cast<QPlainTextEdit *>(w)->toPlainText();
}

} // namespace

TEST_F(IdleTest, FieldsApplyOnlyAfterTheirTak)
{
    // Each field with the button that makes it apply.
    const std::pair<QWidget *, QRadioButton *> pairs[] = {
        {a.A4_IdTalmo, a.A4_Zobowiazany_Tak},         {a.A5_PodstawaZw, a.A5_JestPodatnikiem_Nie},
        {a.A8_Data, a.A8_Prowadzi_Tak},               {a.A8_Opis, a.A8_Prowadzi_Tak},
        {b.B1_NazwyJednostek, b.B1_InneJednostki_Tak}, {b.B8_Opis, b.B8_Udzial_Tak},
        {b.B10_Opis, b.B10_Powiazane_Tak},
    };
    pass();
    for (const auto &[field, button] : pairs) {
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
        EXPECT_EQ(text(field), QStringLiteral("(Nie dotyczy)")) << field->objectName().toStdString();
    }
    for (const auto &[field, button] : pairs)
        button->setChecked(true);
    pass();
    for (const auto &[field, button] : pairs) {
        EXPECT_TRUE(field->isEnabled()) << field->objectName().toStdString();
        EXPECT_EQ(text(field), QString()) << field->objectName().toStdString();
    }
    // A text the user typed goes when the field stops applying.
    a.A4_IdTalmo->setText(QStringLiteral("22Q1234A8"));
    a.A4_Zobowiazany_Nie->setChecked(true);
    pass();
    EXPECT_EQ(a.A4_IdTalmo->text(), QStringLiteral("(Nie dotyczy)"));
    // In a field that applies, "(Nie dotyczy)" is taken for the marker of a
    // field that did not: typed by the user, it stays only until the next pass.
    a.A4_Zobowiazany_Tak->setChecked(true);
    a.A4_IdTalmo->setText(QStringLiteral("(Nie dotyczy)"));
    pass();
    EXPECT_EQ(a.A4_IdTalmo->text(), QString());
    a.A4_Zobowiazany_Nie->setChecked(true);
    EXPECT_FALSE(a.A8_Data_Btn->isEnabled() != a.A8_Data->isEnabled());
}

TEST_F(IdleTest, RadioGroupsThatDependOnAnother)
{
    pass();
    // Not obliged: "Zalega" does not apply.
    EXPECT_FALSE(a.A4_Zalega_Tak->isEnabled());
    EXPECT_FALSE(a.A4_Zalega_Nie->isEnabled());
    EXPECT_TRUE(a.A4_Zalega_NieDotyczy->isChecked());
    a.A4_Zobowiazany_Tak->setChecked(true);
    pass();
    EXPECT_TRUE(a.A4_Zalega_Tak->isEnabled());
    EXPECT_TRUE(a.A4_Zalega_NieDotyczy->isChecked()); // until the user picks Tak or Nie
    a.A4_Zalega_Tak->setChecked(true);
    pass();
    EXPECT_TRUE(a.A4_Kwota->isEnabled());
    a.A4_Zobowiazany_Nie->setChecked(true);
    pass();
    EXPECT_FALSE(a.A4_Zalega_Tak->isChecked());
    EXPECT_TRUE(a.A4_Zalega_NieDotyczy->isChecked());
    EXPECT_FALSE(a.A4_Kwota->isEnabled());

    EXPECT_FALSE(a.A5_JestNieupraw_Tak->isEnabled());
    EXPECT_TRUE(a.A5_JestNieupraw_NieDotyczy->isChecked());
    a.A5_JestPodatnikiem_Tak->setChecked(true);
    pass();
    EXPECT_TRUE(a.A5_JestNieupraw_Tak->isEnabled());

    EXPECT_TRUE(a.A10_OswONieposiadaniu_Tak->isChecked());
    EXPECT_TRUE(a.A10_OswOPosiadaniuRachunku_Tak->isChecked());
    EXPECT_FALSE(a.A9_InfoOKorzystaniu->isEnabled());
    a.A9_CzyKorzystal_Tak->setChecked(true);
    pass();
    EXPECT_TRUE(a.A9_InfoOKorzystaniu->isEnabled());
    EXPECT_TRUE(a.A9_CzyKorzystal_Nie->isEnabled()); // the table is empty
}

// "Nie" is no answer for a support table that holds anything at all, also
// what counts as no entry when the table drops its empty rows.
TEST_F(IdleTest, TheA9NieAnswerOnlyWithNothingInTheTable)
{
    TStringGridEx *table = a.A9_InfoOKorzystaniu;
    const struct
    {
        int col;
        const char *text;
        bool nie;
    } cases[] = {
        {0, "", true},
        {0, "(Nie dotyczy)", false},
        {3, "0,00 zł", false},
        {6, "(Nie dotyczy)", false},
        {1, "Fundacja", false},
    };
    a.A9_CzyKorzystal_Tak->setChecked(true);
    for (const auto &c : cases) {
        for (int col = 0; col < table->ColCount(); ++col)
            table->GetCell(col, table->FixedRows())->SetText(QString());
        table->GetCell(c.col, table->FixedRows())->SetText(QString::fromUtf8(c.text));
        pass();
        EXPECT_EQ(a.A9_CzyKorzystal_Nie->isEnabled(), c.nie) << c.text << " in column " << c.col;
    }
}

TEST_F(IdleTest, SumsOfBeneficiariesAndFinancesAreExact)
{
    // Texts that are no whole number count as nothing.
    b.B3_1_1->setText(QStringLiteral("12"));
    b.B3_1_2->setText(QStringLiteral("abc"));
    b.B3_1_3->setText(QString());
    b.B3_1_4->setText(QStringLiteral("3"));
    b.B3_2_2->setText(QStringLiteral("4"));
    b.B3_2_4->setText(QStringLiteral("1"));
    b.B3R5_1_1->setText(QStringLiteral("7"));
    b.B9R2_KosztyBiezace->setText(QStringLiteral("1 000,50 zł"));
    b.B9R2_KosztyInwest->setText(QStringLiteral("2000"));
    b.B9R2_WysSrotFinans->setText(QStringLiteral("0,10"));
    b.B9R2_WartWkladuNiefinansWolont->setText(QStringLiteral("0,20"));
    b.B9R2_WartWkladuRzecz->setText(QStringLiteral("x"));
    pass();
    EXPECT_EQ(b.B3_1_5->text(), QStringLiteral("15"));
    EXPECT_EQ(b.B3_2_5->text(), QStringLiteral("5"));
    EXPECT_EQ(b.B3_3_2->text(), QStringLiteral("4"));
    EXPECT_EQ(b.B3_3_4->text(), QStringLiteral("4"));
    EXPECT_EQ(b.B3_3_5->text(), QStringLiteral("20"));
    EXPECT_EQ(b.B3R5_1_5->text(), QStringLiteral("7")); // a period whose tab is hidden too
    EXPECT_EQ(b.B9R2_WnioskowanaKwota->text(), QStringLiteral("3 000,50 zł"));
    EXPECT_EQ(b.B9R2_WartWkladuNiefinans->text(), QStringLiteral("0,20 zł"));
    EXPECT_EQ(b.B9R2_WkladWlasny2->text(), QStringLiteral("0,30 zł")); // exact: 0,1 + 0,2
    EXPECT_EQ(b.B9R2_LaczneKoszty->text(), QStringLiteral("3 000,80 zł"));
    EXPECT_EQ(b.B9R3_LaczneKoszty->text(), QStringLiteral("0,00 zł"));

    // Counts at the top of their range add up beyond it.
    const std::pair<QLineEdit *, const char *> counts[] = {
        {b.B3R2_1_1, "2147483647"}, {b.B3R2_1_2, "1"},          {b.B3R2_1_3, "5"},
        {b.B3R2_1_4, "2"},          {b.B3R2_2_2, "2147483647"}, {b.B3R2_2_3, "2147483647"},
        {b.B3R2_2_4, "2147483647"},
    };
    for (const auto &[field, count] : counts)
        field->setText(QString::fromLatin1(count));
    pass();
    EXPECT_EQ(b.B3R2_1_5->text(), QStringLiteral("2147483655"));
    EXPECT_EQ(b.B3R2_2_5->text(), QStringLiteral("6442450941"));
    EXPECT_EQ(b.B3R2_3_2->text(), QStringLiteral("2147483648"));
    EXPECT_EQ(b.B3R2_3_4->text(), QStringLiteral("2147483649"));
    EXPECT_EQ(b.B3R2_3_5->text(), QStringLiteral("8589934596"));
}

TEST_F(IdleTest, PeriodTabsFollowTheChosenNumberOfPeriods)
{
    // The tabs of the periods after the first, in both tab widgets.
    const auto shownTabs = [&] {
        QStringList shown;
        for (QTabWidget *tabs : {b.B3_PageControl, b.B9_PageControl})
            for (QWidget *sheet : {b.B3_Sheet2, b.B3_Sheet3, b.B3_Sheet4, b.B3_Sheet5, b.B9_Sheet2, b.B9_Sheet3,
                                   b.B9_Sheet4, b.B9_Sheet5})
                if (tabs->indexOf(sheet) >= 0 && tabs->isTabVisible(tabs->indexOf(sheet)))
                    shown << sheet->objectName();
        return shown;
    };
    b.B1_IleLat->clear();
    b.B1_IleLat->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    b.B1_IleLat->setCurrentIndex(2);
    pass();
    EXPECT_TRUE(b.B1_IleLat->isEnabled());
    EXPECT_EQ(shownTabs(), (QStringList{"B3_Sheet2", "B3_Sheet3", "B9_Sheet2", "B9_Sheet3"}));
    // A single choice is chosen and cannot be changed.
    b.B1_IleLat->clear();
    b.B1_IleLat->addItem(QStringLiteral("Rok 2010"));
    b.B1_IleLat->setCurrentIndex(-1);
    pass();
    EXPECT_EQ(b.B1_IleLat->currentIndex(), 0);
    EXPECT_FALSE(b.B1_IleLat->isEnabled());
    EXPECT_EQ(shownTabs(), QStringList());
}

TEST_F(IdleTest, TheScheduleAttachmentAndTheSecondSignature)
{
    pass();
    // The competition uses the project schedule.
    EXPECT_TRUE(b.B11_Harmonogram->isEnabled());
    EXPECT_EQ(b.B11_Harmonogram_Label1->text(), QStringLiteral("1. Harmonogram realizacji projektu"));
    EXPECT_EQ(b.B11_Harmonogram_Label3->text(), QStringLiteral("ZAŁĄCZNIK SKŁADANY OBLIGATORYJNIE"));
    EXPECT_TRUE(b.B11_Harmonogram_Tak->isChecked());
    EXPECT_TRUE(b.B11_Budzet_Tak->isChecked());
    EXPECT_TRUE(b.B12_Podpis2->isEnabled());
    b.B12_Podpis2->setText(QStringLiteral("Jan Nowak"));
    b.B12_NieDotyczy->setChecked(true);
    pass();
    for (QWidget *w : {static_cast<QWidget *>(b.B12_Miejscowosc2), static_cast<QWidget *>(b.B12_Data2),
                       static_cast<QWidget *>(b.B12_Data2_Btn), static_cast<QWidget *>(b.B12_Podpis2)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(b.B12_Podpis2->text(), QStringLiteral("Jan Nowak")); // left as it is
}

TEST_F(IdleTest, ASecondPassChangesNothing)
{
    b.B3_1_1->setText(QStringLiteral("2"));
    b.B9R3_KosztyBiezace->setText(QStringLiteral("5"));
    a.A8_Prowadzi_Tak->setChecked(true);
    pass();
    // Every change of a control from now on would be the second pass's.
    int changes = 0;
    for (QLineEdit *e : main->mainNotebook()->findChildren<QLineEdit *>())
        QObject::connect(e, &QLineEdit::textChanged, [&] { ++changes; });
    for (QPlainTextEdit *e : main->mainNotebook()->findChildren<QPlainTextEdit *>())
        QObject::connect(e, &QPlainTextEdit::textChanged, [&] { ++changes; });
    for (QAbstractButton *e : main->mainNotebook()->findChildren<QAbstractButton *>())
        QObject::connect(e, &QAbstractButton::toggled, [&] { ++changes; });
    pass();
    EXPECT_EQ(changes, 0);
}
