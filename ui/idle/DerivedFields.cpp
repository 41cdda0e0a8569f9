/*
 * Keeps the fields that depend on other fields in step with them each time updatePartA and
 * updatePartB are called. A field that applies only after a "Tak" is enabled or disabled and given
 * or cleared the NieDotyczy text, and radio groups are moved to their "not applicable" choice. The
 * period tabs follow the period selector. The beneficiary counts and financial amounts of each
 * period are summed into their total fields. The constructor finds the summed line edits once by
 * name and keeps them in two hashes for the sum passes, and every write goes through helpers that
 * touch a control only when its state differs.
 */
#include "ui/idle/DerivedFields.h"

#include "document/Configuration.h"
#include "document/Formats.h"
#include "document/Money.h"
#include "grid/GridCell.h"
#include "grid/GridHelpers.h"
#include "grid/StringGridEx.h"
#include "ui/tasks/ProjectType.h"
#include "ui/window/MainForm.h"
#include "ui/window/Pages.h"
#include "ui/window/WindowHelpers.h"

#include "ui_Page_DaneWnioskodawcy.h"
#include "ui_Page_JednoZadanie.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Each pass writes a control only where its state differs, so the cursor,
// the selection and the undo history of a field never jump.
void setEnabled(QWidget *w, bool enabled)
{
    if (w->isEnabled() != enabled)
        w->setEnabled(enabled);
}

void setChecked(QAbstractButton *b, bool checked)
{
    if (b->isChecked() != checked)
        b->setChecked(checked);
}

void setVisible(QWidget *w, bool visible)
{
    // isHidden is true exactly when the widget was explicitly hidden, so it equals visible only
    // when a change is due. isVisible would also be false for a shown child of a hidden page, and
    // the call would then repeat on every pass.
    if (w->isHidden() == visible)
        w->setVisible(visible);
}

void setText(QLineEdit *e, const QString &text)
{
    if (e->text() != text)
        e->setText(text);
}

void setText(QLabel *l, const QString &text)
{
    if (l->text() != text)
        l->setText(text);
}

// Only line edits and plain memos have text here; any other widget reads as empty, and setTextOf
// does nothing for it.
QString textOf(QWidget *w)
{
    if (auto *line = qobject_cast<QLineEdit *>(w))
        return line->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
        return MemoText(memo);
    return QString();
}

void setTextOf(QWidget *w, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(w))
        line->setText(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
        memo->setPlainText(text);
}

// The tab of a period page shown or hidden; a tab that its control lacks is
// left alone.
void setTabShown(QTabWidget *tabs, QWidget *sheet, bool shown)
{
    const int index = tabs->indexOf(sheet);
    if (index >= 0 && tabs->isTabVisible(index) != shown)
        tabs->setTabVisible(index, shown);
}

// A field's text read as a whole number; anything else counts as 0. Sums of
// such counts are taken in 64 bits, where no sum of them can overflow.
qint64 countOf(const QLineEdit *field)
{
    // The text is trimmed first, so " 7 " reads as 7.
    int value = 0;
    return TryStrToInt(field->text().trimmed(), value) ? value : 0;
}

} // namespace

// All 5 × 13 beneficiary names and 4 × 9 financial names are built, for example "B3R2_1_5" or
// "B9R3_LaczneKoszty". A name missing from the page is simply not stored, so the hashes hold only
// fields found on it.
DerivedFields::DerivedFields(TMain &main, Pages &pages) : QObject(&main), m_main(main), m_pages(pages)
{
    // The fields of the sums, found once by their plain names: later they
    // carry the selected task's number.
    const QHash<QString, QLineEdit *> fields = ControlsByName<QLineEdit>(pages.scrollBox(Pages::PageJednoZadanie));
    for (const char *prefix : {"B3", "B3R2", "B3R3", "B3R4", "B3R5"})
        for (const char *cell : {"1_1", "1_2", "1_3", "1_4", "1_5", "2_2", "2_3", "2_4", "2_5", "3_2", "3_3", "3_4",
                                 "3_5"}) {
            const QString name = QLatin1String(prefix) + QLatin1Char('_') + QLatin1String(cell);
            if (QLineEdit *field = fields.value(name))
                m_beneficiaryFields.insert(name, field);
        }
    for (const char *prefix : {"B9R2", "B9R3", "B9R4", "B9R5"})
        for (const char *amount : {"WartWkladuNiefinans", "WartWkladuNiefinansWolont", "WartWkladuRzecz",
                                   "WkladWlasny2", "WysSrotFinans", "WnioskowanaKwota", "KosztyBiezace",
                                   "KosztyInwest", "LaczneKoszty"}) {
            const QString name = QLatin1String(prefix) + QLatin1Char('_') + QLatin1String(amount);
            if (QLineEdit *field = fields.value(name))
                m_financialFields.insert(name, field);
        }
}

// Comparing with text before writing leaves any other entry alone while the control stays enabled.
// A disabled control is overwritten with text unless it already shows it. An enabled control is
// emptied only while it shows exactly text, so re-enabling drops the marker. Example: A4_IdTalmo
// showing "12AB" is disabled, shows the marker, and is emptied when enabled again.
void DerivedFields::EnableWithNieDotyczy(bool enabled, QWidget *control, const QString &text)
{
    setEnabled(control, enabled);
    const QString current = textOf(control);
    if (!enabled && current != text)
        setTextOf(control, text);
    else if (enabled && current == text)
        setTextOf(control, QString());
}

void DerivedFields::updatePartA()
{
    Ui::Page_DaneWnioskodawcy &a = *m_pages.pageA;
    const QString marker = NieDotyczy;

    // Each call reads the radio state as it stands at that moment, so the Zalega group is settled
    // before A4_Kwota reads A4_Zalega_Tak.
    EnableWithNieDotyczy(a.A4_Zobowiazany_Tak->isChecked(), a.A4_IdTalmo, marker);
    // A4 Zalega applies only to an obliged applicant; otherwise "Nie dotyczy".
    const bool obliged = a.A4_Zobowiazany_Tak->isChecked();
    for (QRadioButton *b : {a.A4_Zalega_Tak, a.A4_Zalega_Nie}) {
        setEnabled(b, obliged);
        if (!obliged)
            setChecked(b, false);
    }
    if (!obliged)
        setChecked(a.A4_Zalega_NieDotyczy, true);
    EnableWithNieDotyczy(a.A4_Zalega_Tak->isChecked(), a.A4_Kwota, marker);

    EnableWithNieDotyczy(a.A5_JestPodatnikiem_Nie->isChecked(), a.A5_PodstawaZw, marker);
    const bool taxpayer = a.A5_JestPodatnikiem_Tak->isChecked();
    // The A5_JestNieupraw buttons are only disabled here. A5_PodstawaNieObniz then follows
    // A5_JestNieupraw_Tak as it stands after NieDotyczy has been checked.
    setEnabled(a.A5_JestNieupraw_Tak, taxpayer);
    setEnabled(a.A5_JestNieupraw_Nie, taxpayer);
    if (!taxpayer)
        setChecked(a.A5_JestNieupraw_NieDotyczy, true);
    EnableWithNieDotyczy(a.A5_JestNieupraw_Tak->isChecked(), a.A5_PodstawaNieObniz, marker);

    EnableWithNieDotyczy(a.A8_Prowadzi_Tak->isChecked(), a.A8_Data, marker);
    EnableWithNieDotyczy(a.A8_Prowadzi_Tak->isChecked(), a.A8_Opis, marker);
    // The date button follows the date field's resulting state, so the two stay in step.
    setEnabled(a.A8_Data_Btn, a.A8_Data->isEnabled());

    // "Nie" stays available only while the grid is empty, and the grid is editable only after
    // "Tak".
    setEnabled(a.A9_CzyKorzystal_Nie, IsGridEmpty(a.A9_InfoOKorzystaniu));
    setEnabled(a.A9_InfoOKorzystaniu, a.A9_CzyKorzystal_Tak->isChecked());

    // Both statements are set to "Tak" on every pass, so any other choice is undone by the next
    // one.
    setChecked(a.A10_OswONieposiadaniu_Tak, true);
    setChecked(a.A10_OswOPosiadaniuRachunku_Tak, true);
}

void DerivedFields::updatePartB()
{
    Ui::Page_JednoZadanie &b = *m_pages.pageB;
    const QString marker = NieDotyczy;

    // The task's aim and the number of its periods.
    const bool otherUnits = b.B1_InneJednostki_Tak->isChecked();
    setEnabled(b.B1_SrodkiDlaInnychJednostek_Tak, otherUnits);
    setEnabled(b.B1_SrodkiDlaInnychJednostek_Nie, otherUnits);
    EnableWithNieDotyczy(otherUnits, b.B1_NazwyJednostek, marker);
    // Exactly one of the two is shown: the aim selector when it has items, the free-text
    // description when it has none.
    setVisible(b.B1_CelZadania, b.B1_CelZadania->count() > 0);
    setVisible(b.B1_CelZadaniaOpis, b.B1_CelZadania->count() == 0);
    // With a single choice the selector is disabled and forced to index 0, which updatePeriodTabs
    // then reads.
    setEnabled(b.B1_IleLat, b.B1_IleLat->count() > 1);
    if (b.B1_IleLat->count() == 1 && b.B1_IleLat->currentIndex() != 0)
        b.B1_IleLat->setCurrentIndex(0);

    // The sums run before updatePeriodTabs and cover the hidden periods as well.
    updateBeneficiarySums();
    EnableWithNieDotyczy(b.B8_Udzial_Tak->isChecked(), b.B8_Opis, marker);
    updatePeriodTabs();
    updateFinancialSums();
    EnableWithNieDotyczy(b.B10_Powiazane_Tak->isChecked(), b.B10_Opis, marker);

    // The schedule attachment is made only where the competition asks for one.
    const bool projectSchedule = ConfigItem(QStringLiteral("UseAZ4")).AsBoolean();
    const bool schedule = ConfigItem(QStringLiteral("UseBZ4")).AsBoolean() || projectSchedule;
    setEnabled(b.B11_Harmonogram, schedule);
    setText(b.B11_Harmonogram_Label1, projectSchedule ? QStringLiteral("1. Harmonogram realizacji projektu")
                                                      : QStringLiteral("1. Harmonogram realizacji zadania"));
    for (QWidget *w : {static_cast<QWidget *>(b.B11_Harmonogram_Label1), static_cast<QWidget *>(b.B11_Harmonogram_Label2),
                       static_cast<QWidget *>(b.B11_Harmonogram_Label3), static_cast<QWidget *>(b.B11_Harmonogram_Tak)})
        setEnabled(w, schedule);
    setText(b.B11_Harmonogram_Label3, schedule ? QStringLiteral("ZAŁĄCZNIK SKŁADANY OBLIGATORYJNIE")
                                               : QStringLiteral("Ten załącznik nie jest składany w aktualnym konkursie"));
    // Both B11 boxes are checked on every pass, whether or not the attachment applies.
    setChecked(b.B11_Harmonogram_Tak, true);
    setChecked(b.B11_Budzet_Tak, true);

    // The second signature applies unless the statement does not.
    const bool secondSignature = !b.B12_NieDotyczy->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(b.B12_Miejscowosc2), static_cast<QWidget *>(b.B12_Data2),
                       static_cast<QWidget *>(b.B12_Data2_Btn), static_cast<QWidget *>(b.B12_Podpis2)})
        setEnabled(w, secondSignature);
}

// The tab for period k + 2 is shown when periods > k. Example: index 1 with SkipPeriodesCount 0
// gives 1 and shows only the second-period tabs of B3 and B9. Index 1 with SkipPeriodesCount 2
// gives 3 and shows the second to fourth. A negative index, from an empty selector, counts as 0.
void DerivedFields::updatePeriodTabs()
{
    Ui::Page_JednoZadanie &b = *m_pages.pageB;
    // K periods after the first: the selector's choice counts after the
    // periods the project type leaves out.
    const int periods = std::max(b.B1_IleLat->currentIndex(), 0) + m_main.projectType().SkipPeriodesCount;
    QWidget *const b3[] = {b.B3_Sheet2, b.B3_Sheet3, b.B3_Sheet4, b.B3_Sheet5};
    QWidget *const b9[] = {b.B9_Sheet2, b.B9_Sheet3, b.B9_Sheet4, b.B9_Sheet5};
    for (int k = 0; k < 4; ++k) {
        setTabShown(b.B3_PageControl, b3[k], periods > k);
        setTabShown(b.B9_PageControl, b9[k], periods > k);
    }
}

// Cells are named row_column. Rows 1 and 2 hold counts (row 2 from column 2 on), and column 5 and
// row 3 hold sums. Example: 1_1 to 1_4 = 1, 2, 3, 4 and 2_2 to 2_4 = 5, 6, 7 give 1_5 = 10, 2_5 =
// 18, 3_2 = 7, 3_3 = 9, 3_4 = 11 and 3_5 = 28. 3_5 adds the row totals, so 1_1 counts in it
// although no 3_1 is written.
void DerivedFields::updateBeneficiarySums()
{
    // Every period's table, shown or not.
    for (const char *prefix : {"B3", "B3R2", "B3R3", "B3R4", "B3R5"}) {
        const auto field = [&](const QString &cell) {
            return m_beneficiaryFields.value(QLatin1String(prefix) + QLatin1Char('_') + cell);
        };
        const auto count = [&](const QString &cell) { return countOf(field(cell)); };
        const qint64 firstRow = count(QStringLiteral("1_1")) + count(QStringLiteral("1_2")) + count(QStringLiteral("1_3"))
                                + count(QStringLiteral("1_4"));
        // The second row has no first column.
        const qint64 secondRow = count(QStringLiteral("2_2")) + count(QStringLiteral("2_3")) + count(QStringLiteral("2_4"));
        setText(field(QStringLiteral("1_5")), QString::number(firstRow));
        setText(field(QStringLiteral("2_5")), QString::number(secondRow));
        for (const QString &col : {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")})
            setText(field(QStringLiteral("3_") + col),
                    QString::number(count(QStringLiteral("1_") + col) + count(QStringLiteral("2_") + col)));
        setText(field(QStringLiteral("3_5")), QString::number(firstRow + secondRow));
    }
}

// The four later periods, B9R2 to B9R5, are summed here. Amounts are read as hundredths through
// CashHundredthsOrZero. Each write returns what it wrote, so results feed forward: in-kind =
// volunteer + material, own = WysSrotFinans + in-kind, requested = current + investment costs.
// Example: 100,00 + 50,00 in kind and 200,00 WysSrotFinans give own 350,00.
void DerivedFields::updateFinancialSums()
{
    // The first period's sums come from the budget.
    for (const char *prefix : {"B9R2", "B9R3", "B9R4", "B9R5"}) {
        const auto field = [&](const char *name) {
            return m_financialFields.value(QLatin1String(prefix) + QLatin1Char('_') + QLatin1String(name));
        };
        const auto amount = [&](const char *name) { return CashHundredthsOrZero(field(name)->text()); };
        const auto write = [&](const char *name, qint64 grosze) {
            setText(field(name), FormatCashHundredths(grosze));
            return grosze;
        };
        const qint64 inKind =
            write("WartWkladuNiefinans", SumCash({amount("WartWkladuNiefinansWolont"), amount("WartWkladuRzecz")}));
        const qint64 own = write("WkladWlasny2", SumCash({amount("WysSrotFinans"), inKind}));
        const qint64 requested = write("WnioskowanaKwota", SumCash({amount("KosztyBiezace"), amount("KosztyInwest")}));
        // The total adds own and requested as just computed, not as those fields showed before the
        // pass.
        write("LaczneKoszty", SumCash({own, requested}));
    }
}
