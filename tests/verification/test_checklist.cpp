// The checklist of part A: its items against the list of the application's
// sections, the checks of a field case by case, and the whole result list of
// a few applications.
#include "tests/verification/VerificationFixture.h"

#include "grid/StringGridEx.h"
#include "ui/verification/Checklist.h"
#include "ui/verification/Verification.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

// Every item names the control of the window it checks, of the kind the list
// says, with the checks the list gives, in the list's order.
TEST_F(VerificationTest, ChecklistOfPartAIsTheListOfItems)
{
    // The expected rows, one per checklist entry in the checklist's own order. A field row adds "
    // (memo)" or " (combo box)" for those kinds of control. A table row names the codes of each
    // column. The A9 table row has no label of its own, so it repeats the label of the options row
    // above it, giving 63 rows for 62 labelled items.
    const QList<Row> expected = {
        {"Pełna nazwa Wnioskodawcy", "A1_PelnaNazwa", "F, A"},
        {"Miejscowość", "A1_Miejscowosc", "F, A"},
        {"Ulica", "A1_Ulica", "F, A"},
        {"Numer posesji", "A1_NrPosesji", "F, A"},
        {"Kod pocztowy", "A1_KodPocztowy", "F, A, Post"},
        {"Gmina", "A1_Gmina", "F, A"},
        {"Powiat", "A1_Powiat", "F, A"},
        {"Województwo", "A1_Wojewodztwo (combo box)", "F, A"},
        {"Numer kierunkowy", "A1_Kierunkowy", "F, N, Phone"},
        {"Numer telefonu", "A1_NrTelefonu", "F, A, Phone"},
        {"Numer faksu", "A1_NrFaxu", "F, N, Phone"},
        {"Adres Email", "A1_Email", "F, N, Email"},
        {"Strona internetowa", "A1_Homesite", "F, N, Web"},
        {"Osoby uprawnione do reprezentowania Wnioskodawcy", "table A2_Reprezentanci",
         "column 0: F, A; column 1: F, A"},
        {"Osoby upoważnione do składania wyjaśnień dotyczących wniosku", "table A3_OsobyUpowaznione",
         "column 0: F, A; column 1: F, N, Phone; column 2: F, N, Email"},
        {"Czy Wnioskodawca jest zobowiązany do wpłat na rzecz TALMO?",
         "options A4_Zobowiazany_Tak, A4_Zobowiazany_Nie", "option group, error at A4_Zobowiazany"},
        {"Numer identyfikacyjny TALMO", "A4_IdTalmo", "F, RegNo"},
        {"Podstawa zwolnienia z wpłat na rzecz TALMO", "A4_Podstawa1 (memo)", "F"},
        {"Czy Wnioskodawca zalega z wpłatami na rzecz TALMO?",
         "options A4_Zalega_Tak, A4_Zalega_Nie, A4_Zalega_NieDotyczy", "option group, error at A4_Zalega"},
        {"Kwota zaległości z tytułu wpłat", "A4_Kwota", "F"},
        {"Status prawny", "A5_Status (memo)", "F"},
        {"Nr rejestru sądowego (KRS)", "A5_NrRejestru", "F, KRS"},
        {"Data wpisu do rejestru sądowego", "A5_DataRejestru", "F, Date"},
        {"Organ założycielski", "A5_Organ", "F"},
        {"REGON", "A5_REGON", "F, REGON"},
        {"Nr identyfikacyjny NIP", "A5_NIP", "F, A, NIP"},
        {"Czy statut Wnioskodawcy zawiera zapis o działalności na rzecz osób niepełnosprawnych",
         "options A5_ZawieraZapis_Tak, A5_ZawieraZapis_Nie", "option group, error at A5_ZawieraZapis"},
        {"Czy Wnioskodawca jest organizacją pożytku publicznego", "options A5_JestOrgPub_Tak, A5_JestOrgPub_Nie",
         "option group, error at A5_JestOrgPub"},
        {"Czy Wnioskodawca jest podatnikiem podatku VAT", "options A5_JestPodatnikiem_Tak, A5_JestPodatnikiem_Nie",
         "option group, error at A5_JestPodatnikiem"},
        {"Jeżeli Wnioskodawca nie jest podatnikiem podatku VAT należy podać podstawę prawną zwolnienia z podatku VAT",
         "A5_PodstawaZw (memo)", "F"},
        {"Wnioskodawca jest podatnikiem podatku VAT, lecz nie jest uprawniony do obniżenia kwoty podatku",
         "options A5_JestNieupraw_Tak, A5_JestNieupraw_Nie, A5_JestNieupraw_NieDotyczy",
         "option group, error at A5_JestNieupraw"},
        {"Podstawa prawna obniżenia kwoty podatku VAT", "A5_PodstawaNieObniz (memo)", "F"},
        {"Działalność nieodpłatna", "A6_Nieodplatna (memo)", "F"},
        {"Działalność odpłatna", "A6_Odplatna (memo)", "F"},
        {"Numer wpisu do rejestru przedsiębiorców:", "A7_Numer", "F"},
        {"Przedmiot działalności gospodarczej:", "A7_Przedmiot (memo)", "F"},
        {"Czy Wnioskodawca prowadzi działalność rehabilitacyjną na rzecz osób niepełnosprawnych",
         "options A8_Prowadzi_Tak, A8_Prowadzi_Nie", "option group, error at A8_Prowadzi"},
        {"Od kiedy Wnioskodawca prowadzi działalność na rzecz osób niepełnosprawnych", "A8_Data", "F"},
        {"Krótki opis działań zrealizowanych przez Wnioskodawcę na rzecz osób niepełnosprawnych", "A8_Opis (memo)",
         "F"},
        {"Czy Wnioskodawca korzystał ze środków TALMO", "options A9_CzyKorzystal_Tak, A9_CzyKorzystal_Nie",
         "option group, error at A9_CzyKorzystal"},
        {"Czy Wnioskodawca korzystał ze środków TALMO", "table A9_InfoOKorzystaniu",
         "only when A9_CzyKorzystal_Tak is checked: column 0: F, A; column 1: F, A; column 2: F, A; column 3: F, A; "
         "column 4: F, A; column 5: F, A; column 6: F, A"},
        {"1. Aktualny wypis z rejestru sądowego", "options A10_Wypis_Tak", "option group, error at A10_Wypis"},
        {"2. Aktualny statut - opatrzony pieczęcią Sądu", "options A10_Statut_Tak",
         "option group, error at A10_Statut"},
        {"3. Pełnomocnictwo", "options A10_Pelno_Tak, A10_Pelno_Nie", "option group, error at A10_Pelno"},
        {"6. Umowa partnerska (lub porozumienie)", "options A10_Umowa_Tak, A10_Umowa_Nie",
         "option group, error at A10_Umowa"},
        {"7. Opis Indywidualnych Planów Działań", "options A10_OpisPID_Tak, A10_OpisPID_Nie",
         "option group, error at A10_OpisPID"},
        {"8. Schemat Indywidualnych Planów Działań", "options A10_SchematPID_Tak, A10_SchematPID_Nie",
         "option group, error at A10_SchematPID"},
        {"Oświadczenie: Miejscowość ", "AZ2_Miejscowosc", "F, A"},
        {"Oświadczenie: Data", "AZ2_DataOsw", "F, A, Date"},
        {"Oświadczenie: Data", "AZ2_Data", "F, A, Date"},
        {"Oświadczenie: Nazwa", "AZ2_Nazwa", "F, A"},
        {"Oświadczenie: Adres", "AZ2_Adres", "F, A"},
        {"Oświadczenie: NIP", "AZ2_NIP", "F, A, NIP"},
        {"Oświadczenie: Podpis", "AZ2_Podpis", "F, A"},
        {"Oświadczenie: Miejscowość ", "AZ3_Miejscowosc", "F, A"},
        {"Oświadczenie: Data", "AZ3_DataOsw", "F, A, Date"},
        {"Oświadczenie: Data", "AZ3_Data", "F, A, Date"},
        {"Oświadczenie: Nazwa", "AZ3_Nazwa", "F, A"},
        {"Oświadczenie: Adres", "AZ3_Adres", "F, A"},
        {"Oświadczenie: NIP", "AZ3_NIP", "F, A, NIP"},
        {"Lista rachunków", "table AZ3_Rachunki", "column 0: F, A; column 1: F, A; column 2: F"},
        {"Oświadczenie: Podpis", "AZ3_Podpis", "F, A"},
        {"Rodzaj Projektu", "options RodzajProjektu1, RodzajProjektu2, RodzajProjektu3",
         "option group over the buttons shown, error at RodzajProjektu"},
    };

    // Rows built from the checklist itself and compared as a whole at the end, so an item that is
    // added, dropped or moved shows up as a difference in the printed lists.
    QList<Row> actual;
    QString label;
    for (const ChecklistItem &item : PartAChecklist()) {
        // A part without a label goes on under the label of the item above.
        if (item.label)
            label = QString::fromUtf8(item.label);
        // Each shape's case below fills the control and checks columns. The default case leaves
        // them empty, so an unexpected shape also fails the final comparison, not only the
        // ADD_FAILURE.
        Row row{label, QString(), QString()};
        // The window's control of the item's name: the field itself, the grid for a table, or the
        // group widget that every button of an options item must have as its parent.
        QWidget *w = control(item.control);
        switch (item.shape) {
        case ChecklistItem::Field:
            row.control = QString::fromLatin1(item.control);
            // The kind comes from the widget class. A plain text edit is written as memo and a
            // combo box as combo box. Anything else must be a line edit, which gets no suffix.
            if (qobject_cast<QPlainTextEdit *>(w))
                row.control += QStringLiteral(" (memo)");
            else if (qobject_cast<QComboBox *>(w))
                row.control += QStringLiteral(" (combo box)");
            else
                EXPECT_TRUE(qobject_cast<QLineEdit *>(w)) << item.control;
            // codes turns the checklist's space-separated codes into the list's comma form, so "F
            // A Phone" is compared as "F, A, Phone".
            row.checks = codes(QString::fromLatin1(item.checks));
            break;
        case ChecklistItem::Options:
        case ChecklistItem::VisibleOptions: {
            // An options item keeps its radio button names in checks, separated by single spaces.
            // Each name must resolve in the window to a radio button whose parent widget is the
            // item's control.
            const QStringList options = QString::fromLatin1(item.checks).split(QLatin1Char(' '));
            for (const QString &option : options) {
                auto *radio = qobject_cast<QRadioButton *>(main->FindComponentByName(option));
                EXPECT_TRUE(radio && radio->parentWidget() == w) << qPrintable(option);
            }
            row.control = QStringLiteral("options ") + options.join(QStringLiteral(", "));
            // VisibleOptions differs from Options only by the added " over the buttons shown" (see
            // ProjectTypeCountsTheButtonsShown). In both cases the item's control is written after
            // "error at".
            row.checks = QStringLiteral("option group%1, error at %2")
                             .arg(item.shape == ChecklistItem::VisibleOptions ? QStringLiteral(" over the buttons shown")
                                                                              : QString(),
                                  QString::fromLatin1(item.control));
            break;
        }
        case ChecklistItem::Table: {
            // A table item must name a TStringGridEx; otherwise the failure message carries the
            // control's name.
            EXPECT_TRUE(qobject_cast<TStringGridEx *>(w)) << item.control;
            row.control = QStringLiteral("table ") + QString::fromLatin1(item.control);
            QStringList columns;
            // The checks string is split on ';' into parts of the form "columns:codes". Every
            // column listed before the colon, separated by spaces, gets the same codes. For
            // example, a part "0 1:F A" yields "column 0: F, A" and "column 1: F, A".
            for (const QString &part : QString::fromLatin1(item.checks).split(QLatin1Char(';'))) {
                const QStringList halves = part.split(QLatin1Char(':'));
                for (const QString &col : halves[0].split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    columns << QStringLiteral("column %1: %2").arg(col, codes(halves[1]));
            }
            row.checks = columns.join(QStringLiteral("; "));
            // A conditional table must be WhenChecked and must carry no label, so its row and its
            // entries fall under the options item above. Its when must name a radio button. The
            // row then starts with "only when <button> is checked: ".
            if (item.when) {
                EXPECT_EQ(item.condition, ChecklistItem::WhenChecked);
                EXPECT_EQ(item.label, nullptr); // under the options' item
                EXPECT_TRUE(qobject_cast<QRadioButton *>(control(item.when)));
                row.checks = QStringLiteral("only when %1 is checked: ").arg(QString::fromLatin1(item.when)) + row.checks;
            }
            break;
        }
        default:
            // Part A uses only fields, option groups and tables; any other shape fails here under
            // the item's control name.
            ADD_FAILURE() << "part A has no item of the shape of " << item.control;
        }
        // An item with no button to wait on must run always, so a stray condition on an ordinary
        // item fails under its control name.
        if (!item.when) {
            EXPECT_EQ(item.condition, ChecklistItem::Always) << item.control;
        }
        actual << row;
    }
    // Compared as whole lists, so the failure output shows the first differing row.
    EXPECT_EQ(actual, expected);
}

// The checks of one field, case by case: what passes, and the one error of
// what does not.
TEST_F(VerificationTest, ChecksOfAField)
{
    // One case: the check codes as the checklist writes them, the field's text, and the reason of
    // the single wrong entry expected, or null when a single correct entry is expected.
    struct Case
    {
        const char *checks;
        const char *text;
        const QString *reason; // none: the field passes
    };
    // Each case expects exactly one entry, so a text that fails several checks reports only one
    // reason. An empty "F N Phone" fails on F alone. Under "F A Post", "(Nie dotyczy)" reports not
    // applicable rather than a post code error. "(Nie dotyczy)" matches in any letter case. A
    // rejects it, and every case here without A accepts it, even with a format check.
    const Case cases[] = {
        {"F A", "", &Reason::NotFilled},
        {"F A", "   ", nullptr}, // blanks fill a field
        {"F A", "(Nie dotyczy)", &Reason::NotApplicable},
        {"F A", "(nie DOTYCZY)", &Reason::NotApplicable},
        {"F N Phone", "(NIE DOTYCZY)", nullptr},
        {"F N Phone", "", &Reason::NotFilled}, // the empty field fails once, on F
        {"F A Phone", "+", nullptr},
        {"F A Phone", "+48 22 123 45 67", nullptr},
        {"F A Phone", "22-123", &Reason::Phone},
        {"F A Phone", "12+3", &Reason::Phone},
        {"F N Email", "a@b.pl", nullptr},
        {"F N Email", "a@b", &Reason::Email},
        {"F N Email", "a b@c.pl", &Reason::Email},
        {"F N Email", "a@b@c.pl", &Reason::Email},
        {"F N Web", "HTTPS://razem.org.pl", nullptr},
        {"F N Web", "http://razem.org.pl", nullptr},
        {"F N Web", "ftp://razem.org.pl", &Reason::WebAddress},
        {"F N Web", "www.razem.org.pl", &Reason::WebAddress},
        {"F A Post", "00-950", nullptr},
        {"F A Post", "00950", &Reason::PostCode},
        {"F A Post", "(Nie dotyczy)", &Reason::NotApplicable}, // A before the format
        {"F KRS", "(nie dotyczy)", nullptr},
        {"F KRS", "000 000 00 00", nullptr},
        {"F KRS", "000-000-00-00", &Reason::KRS},
        {"F REGON", "(Nie dotyczy)", nullptr},
        {"F REGON", "123456785", nullptr},
        {"F REGON", "12345678", &Reason::REGON},
        {"F A NIP", "123-456-32-18", nullptr},
        {"F A NIP", "123-456-32-19", &Reason::NIP},
        {"F RegNo", "(Nie dotyczy)", nullptr},
        {"F RegNo", "22Q1234A8", nullptr},
        {"F RegNo", "22q1234a8", &Reason::TalmoNo},
        {"F Date", "(Nie dotyczy)", nullptr},
        {"F Date", "2010-02-28", nullptr},
        {"F Date", "2010-02-30", &Reason::Date},
        {"F Date", "28.02.2010", &Reason::Date},
        {"F Amount", "1 234,50 zł", nullptr},
        {"F Amount", "1234,5 PLN", nullptr},
        {"F Amount", "(Nie dotyczy)", nullptr},
        {"F Amount", "1.234,50", &Reason::Amount}, // a point separates nothing
    };
    // Records the kind, text and control of each entry. The start of an item is ignored, so only
    // the entries themselves are compared.
    class Recorder : public CheckReport
    {
    public:
        QList<Entry> entries;
        QList<QWidget *> controls;
        void BeginCheckItem(const QString &) override {}
        void AddEntry(Severity kind, const QString &, const QString &text, QWidget *control) override
        {
            entries.append({kind, text});
            controls.append(control);
        }
    };
    // A bare widget tree holding one line edit named Probe. The checklist finds the field by that
    // name without the main window, and root owns and deletes the field.
    QWidget root;
    auto *field = new QLineEdit(&root);
    field->setObjectName(QStringLiteral("Probe"));
    const QString label = QStringLiteral("Próba");
    // A fresh report and checklist for each case, so entries from earlier cases never add to this
    // case's list.
    for (const Case &c : cases) {
        field->setText(QString::fromUtf8(c.text));
        Recorder report;
        Checklist checklist(&root, report);
        // A single Field item labelled Próba that checks the Probe control with the case's codes.
        // The expected entries below use the same label.
        checklist.RunItem({"Próba", ChecklistItem::Field, "Probe", c.checks});
        const QList<Entry> expected =
            c.reason ? QList<Entry>{wrongField(label, *c.reason)} : QList<Entry>{correctField(label)};
        EXPECT_EQ(report.entries, expected) << c.checks << " / " << c.text;
        // An error leads to its field; a correct entry leads nowhere.
        EXPECT_EQ(report.controls, QList<QWidget *>{c.reason ? field : nullptr}) << c.text;
    }
}

// A new window with nothing filled and no option chosen: every item is listed in checklist order,
// mostly as not filled, with no rows, or with no option chosen.
TEST_F(VerificationTest, EmptyNewApplication)
{
    const QString F = Reason::NotFilled;
    // Eight entries come out correct, each for an item that follows a question left unanswered:
    // the TALMO group below, the two VAT items, and the two fields after the A8 question. The A9
    // table gives no entry because A9_CzyKorzystal_Tak is unchecked.
    const QList<Entry> expected = {
        wrongField(QStringLiteral("Pełna nazwa Wnioskodawcy"), F),
        wrongField(QStringLiteral("Miejscowość"), F),
        wrongField(QStringLiteral("Ulica"), F),
        wrongField(QStringLiteral("Numer posesji"), F),
        wrongField(QStringLiteral("Kod pocztowy"), F),
        wrongField(QStringLiteral("Gmina"), F),
        wrongField(QStringLiteral("Powiat"), F),
        wrongField(QStringLiteral("Województwo"), F),
        wrongField(QStringLiteral("Numer kierunkowy"), F),
        wrongField(QStringLiteral("Numer telefonu"), F),
        wrongField(QStringLiteral("Numer faksu"), F),
        wrongField(QStringLiteral("Adres Email"), F),
        wrongField(QStringLiteral("Strona internetowa"), F),
        wrongField(QStringLiteral("Osoby uprawnione do reprezentowania Wnioskodawcy"), Reason::NoRows),
        wrongField(QStringLiteral("Osoby upoważnione do składania wyjaśnień dotyczących wniosku"), Reason::NoRows),
        noOption(QStringLiteral("Czy Wnioskodawca jest zobowiązany do wpłat na rzecz TALMO?")),
        // Not obliged to pay: the number, the arrears and their amount do
        // not apply, and say so.
        correctField(QStringLiteral("Numer identyfikacyjny TALMO")),
        wrongField(QStringLiteral("Podstawa zwolnienia z wpłat na rzecz TALMO"), F),
        correctOptions(QStringLiteral("Czy Wnioskodawca zalega z wpłatami na rzecz TALMO?")),
        correctField(QStringLiteral("Kwota zaległości z tytułu wpłat")),
        wrongField(QStringLiteral("Status prawny"), F),
        wrongField(QStringLiteral("Nr rejestru sądowego (KRS)"), F),
        wrongField(QStringLiteral("Data wpisu do rejestru sądowego"), F),
        wrongField(QStringLiteral("Organ założycielski"), F),
        wrongField(QStringLiteral("REGON"), F),
        wrongField(QStringLiteral("Nr identyfikacyjny NIP"), F),
        noOption(QStringLiteral("Czy statut Wnioskodawcy zawiera zapis o działalności na rzecz osób niepełnosprawnych")),
        noOption(QStringLiteral("Czy Wnioskodawca jest organizacją pożytku publicznego")),
        noOption(QStringLiteral("Czy Wnioskodawca jest podatnikiem podatku VAT")),
        correctField(QStringLiteral("Jeżeli Wnioskodawca nie jest podatnikiem podatku VAT należy podać podstawę "
                                    "prawną zwolnienia z podatku VAT")),
        correctOptions(QStringLiteral(
            "Wnioskodawca jest podatnikiem podatku VAT, lecz nie jest uprawniony do obniżenia kwoty podatku")),
        correctField(QStringLiteral("Podstawa prawna obniżenia kwoty podatku VAT")),
        wrongField(QStringLiteral("Działalność nieodpłatna"), F),
        wrongField(QStringLiteral("Działalność odpłatna"), F),
        wrongField(QStringLiteral("Numer wpisu do rejestru przedsiębiorców:"), F),
        wrongField(QStringLiteral("Przedmiot działalności gospodarczej:"), F),
        noOption(QStringLiteral("Czy Wnioskodawca prowadzi działalność rehabilitacyjną na rzecz osób niepełnosprawnych")),
        correctField(QStringLiteral("Od kiedy Wnioskodawca prowadzi działalność na rzecz osób niepełnosprawnych")),
        correctField(QStringLiteral("Krótki opis działań zrealizowanych przez Wnioskodawcę na rzecz osób niepełnosprawnych")),
        noOption(QStringLiteral("Czy Wnioskodawca korzystał ze środków TALMO")),
        noOption(QStringLiteral("1. Aktualny wypis z rejestru sądowego")),
        noOption(QStringLiteral("2. Aktualny statut - opatrzony pieczęcią Sądu")),
        noOption(QStringLiteral("3. Pełnomocnictwo")),
        noOption(QStringLiteral("6. Umowa partnerska (lub porozumienie)")),
        noOption(QStringLiteral("7. Opis Indywidualnych Planów Działań")),
        noOption(QStringLiteral("8. Schemat Indywidualnych Planów Działań")),
        wrongField(QStringLiteral("Oświadczenie: Miejscowość "), F),
        wrongField(QStringLiteral("Oświadczenie: Data"), F),
        wrongField(QStringLiteral("Oświadczenie: Data"), F),
        wrongField(QStringLiteral("Oświadczenie: Nazwa"), F),
        wrongField(QStringLiteral("Oświadczenie: Adres"), F),
        wrongField(QStringLiteral("Oświadczenie: NIP"), F),
        wrongField(QStringLiteral("Oświadczenie: Podpis"), F),
        wrongField(QStringLiteral("Oświadczenie: Miejscowość "), F),
        wrongField(QStringLiteral("Oświadczenie: Data"), F),
        wrongField(QStringLiteral("Oświadczenie: Data"), F),
        wrongField(QStringLiteral("Oświadczenie: Nazwa"), F),
        wrongField(QStringLiteral("Oświadczenie: Adres"), F),
        wrongField(QStringLiteral("Oświadczenie: NIP"), F),
        wrongField(QStringLiteral("Lista rachunków"), Reason::NoRows),
        wrongField(QStringLiteral("Oświadczenie: Podpis"), F),
        noOption(QStringLiteral("Rodzaj Projektu")),
    };
    // VerifyWniosek fills the result list, and entries() reads it back in order.
    main->VerifyWniosek();
    EXPECT_EQ(entries(), expected);
    // Status 3 goes with the text of a verification that ended with errors; CorrectApplication
    // pairs 2 with success.
    EXPECT_EQ(main->verificationStatus(), 3);
    EXPECT_EQ(statusText(), QStringLiteral("Weryfikacja zakończona z błędami."));
    // 62 items with one entry each here: the 8 correct entries above plus 54 wrong ones.
    EXPECT_EQ(count("WerAllCount"), QStringLiteral("62"));
    EXPECT_EQ(count("WerOkCount"), QStringLiteral("8"));
    EXPECT_EQ(count("WerErrCount"), QStringLiteral("54"));
}

TEST_F(VerificationTest, CorrectApplication)
{
    // The fixture leaves A9_CzyKorzystal_Nie checked, so the list must be exactly AllCorrect()
    // with no table cells.
    fillCorrectApplication();
    main->VerifyWniosek();
    EXPECT_EQ(entries(), AllCorrect());
    EXPECT_EQ(main->verificationStatus(), 2);
    EXPECT_EQ(statusText(), QStringLiteral("Weryfikacja zakończona sukcesem."));
    // Every one of the 62 items passes, so the counters read 62, 62 and 0.
    EXPECT_EQ(count("WerAllCount"), QStringLiteral("62"));
    EXPECT_EQ(count("WerOkCount"), QStringLiteral("62"));
    EXPECT_EQ(count("WerErrCount"), QStringLiteral("0"));
}

namespace {

// The list with the first entry equal to `was` replaced by `now`.
QList<Entry> replaced(QList<Entry> list, const Entry &was, const QList<Entry> &now)
{
    // Position of the first equal entry. A missing entry fails the test, but the list is returned
    // unchanged so the later comparison still prints the full difference.
    const qsizetype at = list.indexOf(was);
    EXPECT_GE(at, 0) << was.text.toStdString();
    if (at < 0)
        return list;
    // Remove the old entry and insert the new ones in order at its place, so one item can become
    // several entries, as a table with two wrong cells does.
    list.removeAt(at);
    for (qsizetype i = 0; i < now.size(); ++i)
        list.insert(at + i, now[i]);
    return list;
}

} // namespace

// Starts from a correct application and changes a few fields. Each change either turns one item's
// correct entry into errors or leaves it correct.
TEST_F(VerificationTest, ApplicationWithMistakes)
{
    fillCorrectApplication();
    // A5_NIP gets the NIP of ChecksOfAField's failing case, and the date is in day.month.year
    // form, which the Date check rejects. A1_NrTelefonu has A, so "(Nie dotyczy)" is an error
    // there, unlike the fields listed after it.
    fill({
        {"A5_NIP", "123-456-32-19"},
        {"A5_DataRejestru", "12.05.2001"},
        {"A1_NrTelefonu", "(Nie dotyczy)"},
        // Fields that accept "(Nie dotyczy)", in any letter case.
        {"A1_Kierunkowy", "(Nie dotyczy)"},
        {"A1_NrFaxu", "(nie dotyczy)"},
        {"A1_Email", "(NIE DOTYCZY)"},
        {"A1_Homesite", "(Nie dotyczy)"},
        {"A5_REGON", "(Nie dotyczy)"},
        {"A5_NrRejestru", "(Nie dotyczy)"},
        {"AZ3_NIP", "(Nie dotyczy)"},
    });
    // Leaves the A5_JestOrgPub group with no button checked, so its item reports no option.
    uncheckAll("A5_JestOrgPub");
    // Anna's phone fails the Phone check and Jan's e-mail fails the Email check. Jan's "(Nie
    // dotyczy)" phone passes because that column has N, not A. Rows are counted from 1 below the
    // header.
    fillTable({"A3_OsobyUpowaznione",
               {{"Anna Nowak", "22-123", "anna@razem.org.pl"}, {"Jan Lis", "(Nie dotyczy)", "jan@razem"}}});

    main->VerifyWniosek();

    const QString persons = QStringLiteral("Osoby upoważnione do składania wyjaśnień dotyczących wniosku");
    // The header cell (column first, then row 0) names the column in a wrong cell's entry. Reading
    // it from the grid keeps the test independent of the header texts.
    const QString phoneColumn = table("A3_OsobyUpowaznione")->Cells(1, 0);
    const QString emailColumn = table("A3_OsobyUpowaznione")->Cells(2, 0);
    // With an empty header, the column part of the expected cell entries would prove nothing, so
    // the test stops here.
    ASSERT_FALSE(phoneColumn.isEmpty());
    // The expected list is AllCorrect() edited one item at a time, so every untouched entry stays
    // in place.
    QList<Entry> expected = AllCorrect();
    expected = replaced(expected, correctField(QStringLiteral("Numer telefonu")),
                        {wrongField(QStringLiteral("Numer telefonu"), Reason::NotApplicable)});
    // The table's one correct entry becomes two wrong cells, row 1's phone and then row 2's
    // e-mail, in row order.
    expected = replaced(expected, correctTable(persons),
                        {wrongCell(persons, 1, phoneColumn, Reason::Phone),
                         wrongCell(persons, 2, emailColumn, Reason::Email)});
    expected = replaced(expected, correctField(QStringLiteral("Data wpisu do rejestru sądowego")),
                        {wrongField(QStringLiteral("Data wpisu do rejestru sądowego"), Reason::Date)});
    expected = replaced(expected, correctField(QStringLiteral("Nr identyfikacyjny NIP")),
                        {wrongField(QStringLiteral("Nr identyfikacyjny NIP"), Reason::NIP)});
    expected = replaced(expected, correctOptions(QStringLiteral("Czy Wnioskodawca jest organizacją pożytku publicznego")),
                        {noOption(QStringLiteral("Czy Wnioskodawca jest organizacją pożytku publicznego"))});
    // The second statement's NIP: AZ2's comes first and stays correct.
    const qsizetype az2 = expected.indexOf(correctField(QStringLiteral("Oświadczenie: NIP")));
    // Searching after AZ2's position finds AZ3's NIP entry. That field has A, so it rejects "(Nie
    // dotyczy)".
    expected[expected.indexOf(correctField(QStringLiteral("Oświadczenie: NIP")), az2 + 1)] =
        wrongField(QStringLiteral("Oświadczenie: NIP"), Reason::NotApplicable);

    EXPECT_EQ(entries(), expected);
    EXPECT_EQ(main->verificationStatus(), 3);
    // Errors count entries, not items: phone 1, table cells 2, date 1, NIP 1, option group 1 and
    // AZ3 NIP 1 make 7, from six items.
    EXPECT_EQ(count("WerErrCount"), QStringLiteral("7"));
}

// The table items of part A: a table with no rows, the conditional A9 table, and an empty row that
// is not the grid's last.
TEST_F(VerificationTest, TablesOfPartA)
{
    fillCorrectApplication();
    const QString persons = QStringLiteral("Osoby upoważnione do składania wyjaśnień dotyczących wniosku");
    const QString used = QStringLiteral("Czy Wnioskodawca korzystał ze środków TALMO");
    const QString accounts = QStringLiteral("Lista rachunków");
    // Picks the entries of one item by its label, matched either in double quotes inside the text
    // or at the start of the text followed by a colon.
    auto only = [this](const QString &label) {
        QList<Entry> out;
        for (const Entry &e : entries())
            if (e.text.contains(QLatin1Char('"') + label + QLatin1Char('"')) || e.text.startsWith(label + QLatin1Char(':')))
                out << e;
        return out;
    };

    // Only the grid's last row, the one for a new entry: no entry at all.
    fillTable({"A3_OsobyUpowaznione", {}});
    // Used earlier support: its table is checked under the same item, row
    // by row, every column filled and applicable.
    fill({{"A9_CzyKorzystal_Tak", "checked"}});
    // Every column of this table has A, so column 4's "(Nie dotyczy)" should give the row's single
    // not-applicable cell; the other six columns are filled.
    fillTable({"A9_InfoOKorzystaniu", {{"Turnus", "Umowa 1/2009", "2009-01-01", "1 000,00 zł", "(Nie dotyczy)",
                                        "1 000,00 zł", "1 000,00 zł"}}});
    // The account's third column need not apply.
    fillTable({"AZ3_Rachunki", {{"Bank", "PL61 1090 1014 0000 0712 1981 2874", "(Nie dotyczy)"}, {"", "", ""}}});
    main->VerifyWniosek();

    // Nothing besides the new-entry row, so the table fails as a whole with one no-rows entry
    // instead of per-cell errors.
    EXPECT_EQ(only(persons), QList<Entry>{wrongField(persons, Reason::NoRows)});
    // Column 4's header, which names row 1's failing cell.
    const QString dateColumn = table("A9_InfoOKorzystaniu")->Cells(4, 0);
    // The options' entry and the table's cell share one label; the options entry comes first, then
    // the cell.
    EXPECT_EQ(only(used), (QList<Entry>{correctOptions(used), wrongCell(used, 1, dateColumn, Reason::NotApplicable)}));
    // The second row is empty but not the last: each column fails once.
    const TStringGridEx *grid = table("AZ3_Rachunki");
    // Column 2 has F alone, so it accepts "(Nie dotyczy)" in row 1 but not an empty text in row 2.
    // Its error is therefore not filled, like columns 0 and 1.
    EXPECT_EQ(only(accounts), (QList<Entry>{wrongCell(accounts, 2, grid->Cells(0, 0), Reason::NotFilled),
                                            wrongCell(accounts, 2, grid->Cells(1, 0), Reason::NotFilled),
                                            wrongCell(accounts, 2, grid->Cells(2, 0), Reason::NotFilled)}));

    // Without earlier support the table is not looked at.
    fill({{"A9_CzyKorzystal_Nie", "checked"}});
    main->VerifyWniosek();
    // With Nie checked, only the options' correct entry remains under the label, with no cell
    // entries.
    EXPECT_EQ(only(used), QList<Entry>{correctOptions(used)});
}

// The Rodzaj Projektu item counts only the buttons that are shown: a checked hidden button counts
// as no choice.
TEST_F(VerificationTest, ProjectTypeCountsTheButtonsShown)
{
    fillCorrectApplication();
    const QString label = QStringLiteral("Rodzaj Projektu");
    // Runs the verification and returns the last entry, which is the project type's because it is
    // the checklist's last item.
    auto projectType = [this, &label] {
        main->VerifyWniosek();
        return entries().last();
    };
    auto *third = qobject_cast<QRadioButton *>(control("RodzajProjektu3"));
    // The configuration offers two project types, so the third button starts hidden; the steps
    // below rely on that.
    ASSERT_TRUE(third->isHidden()); // two types in the configuration

    // Clears every button of the group before each step, so only the button checked next can
    // count.
    uncheckAll("RodzajProjektu");
    fill({{"RodzajProjektu2", "checked"}});
    EXPECT_EQ(projectType(), correctOptions(label));

    // A hidden button does not count, even checked.
    uncheckAll("RodzajProjektu");
    // Checked while hidden: the item must still report no option.
    third->setChecked(true);
    EXPECT_EQ(projectType(), noOption(label));

    // With three types it does.
    third->show();
    // Once the third button is shown, its check counts and the item passes.
    EXPECT_EQ(projectType(), correctOptions(label));
}
