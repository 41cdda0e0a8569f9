#include "tests/print/ApplicationFixture.h"

#include "document/Configuration.h"
#include "document/XmlFields.h"
#include "grid/GridCell.h"
#include "grid/StringGridEx.h"
#include "document/XmlIterator.h"
#include "document/stringResources.h"

void WriteTable(TDocument &document, const QString &id, const QStringList &headings, const QList<QStringList> &rows)
{
    TStringGridEx grid;
    const int columns = int(headings.size());
    grid.SetColCount(columns);
    grid.SetRowCount(int(rows.size()) + 1);
    grid.SetFixedCols(0);
    grid.SetFixedRows(1);
    for (int c = 0; c < columns; ++c)
        grid.SetCells(c, 0, headings[c]);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &cells = rows[r];
        for (int c = 0; c < cells.size(); ++c) {
            TCell *cell = c + 1 == cells.size() && cells.size() < columns
                              ? new TCell(&grid, c, r + 1, columns - c, 1)
                              : grid.GetCell(c, r + 1);
            cell->SetText(cells[c]);
        }
    }
    grid.SaveToXHtml(GetNodeById(document.Xml(), id));
}

void ApplicationTest::SetUp()
{
    EnsureApplication();
    FreeConfiguration();
    document = TDocument::CreateNew(view, messages);
}

void ApplicationTest::TearDown()
{
    document.reset();
    printer.reset();
    FreeConfiguration();
}

void ApplicationTest::SetField(const QString &id, const QString &value)
{
    SetNodeValue(GetNodeById(document->Xml(), id), value);
    values[id] = value;
}

QString ApplicationTest::Field(const QString &id) const
{
    return GetNodeValue(GetNodeById(document->Xml(), id));
}

TAdvPrinter &ApplicationTest::PdfPrinter(const QString &fileName)
{
    printer = std::make_unique<TAdvPrinter>(CreateSystemPrinters());
    printer->SetPrinterIndex(printer->FileDeviceIndex());
    printer->SetOutputFileName(path(fileName));
    return *printer;
}

void ApplicationTest::FillPartA()
{
    const QStringList texts = {
        "A1_PelnaNazwa", "A1_Miejscowosc", "A1_Ulica", "A1_NrPosesji", "A1_KodPocztowy", "A1_Gmina", "A1_Powiat",
        "A1_Wojewodztwo", "A1_Kierunkowy", "A1_NrTelefonu", "A1_NrFaxu", "A1_Email", "A1_Homesite", "A4_IdTalmo",
        "A4_Podstawa1", "A4_Kwota", "A5_Status", "A5_NrRejestru", "A5_DataRejestru", "A5_Organ", "A5_REGON",
        "A5_NIP", "A5_PodstawaZw", "A5_PodstawaNieObniz", "A7_Numer", "A8_Data"};
    for (const QString &id : texts)
        SetField(id, id + QStringLiteral(" – Łódź"));
    // Choices: short, as the boxes beside the questions are narrow.
    const QStringList choices = {"A4_Zobowiazany", "A4_Zalega", "A5_ZawieraZapis", "A5_JestOrgPub",
                                 "A5_JestPodatnikiem", "A5_JestNieupraw", "A8_Prowadzi", "A9_CzyKorzystal",
                                 "A10_Wypis", "A10_Statut", "A10_Pelno", "A10_Umowa", "A10_OpisPID", "A10_SchematPID"};
    for (int i = 0; i < choices.size(); ++i)
        SetField(choices[i], QStringLiteral("Tak %1").arg(i + 1, 2, 10, QLatin1Char('0')));
    SetField(QStringLiteral("A9_TotalPrzyznana"), QStringLiteral("20 500,00 zł"));
    SetField(QStringLiteral("A9_TotalRozliczona"), QStringLiteral("20 350,00 zł"));
    for (const char *id : {"A6_Nieodplatna", "A6_Odplatna", "A7_Przedmiot", "A8_Opis"}) {
        SetField(QLatin1String(id), QStringLiteral("Pierwszy akapit pola %1: zajęcia świetlicowe dla dzieci.\r\n\r\n"
                                                   "Drugi akapit pola %1: żółte źdźbła gęślą jaźń.")
                                        .arg(QLatin1String(id)));
    }
    SetField(QStringLiteral("W_NumerKonkursu"), QStringLiteral("12/%2/%s"));
    SetField(QStringLiteral("W_DataKonkursu"), QStringLiteral("2010-03-31"));
    SetField(QStringLiteral("RodzajProjektu"), QStringLiteral("Projekt wieloletni"));

    WriteTable(*document, QStringLiteral("A2_Reprezentanci"), {"Imię i Nazwisko", "Funkcja"},
               {{"Jan Kowalski", "Prezes Zarządu"}, {"Anna Żółtowska", "Skarbnik"}, {"", ""}});
    WriteTable(*document, QStringLiteral("A3_OsobyUpowaznione"), {"Imię i Nazwisko", "Nr. Telefonu", "E-mail"},
               {{"Piotr Nowak", "42 630 12 12", "piotr@example.pl"}, {"", "", ""}});
    WriteTable(*document, QStringLiteral("A9_InfoOKorzystaniu"),
               {"Cel", "Numer umowy", "Data zawarcia umowy", "Kwota przyznana", "Termin rozliczenia",
                "Kwota przedstawiona do rozliczenia", "Kwota rozliczona"},
               {{"Warsztaty terapii zajęciowej", "UM/2008/17", "2008-02-01", "12 000,00 zł", "2008-12-31",
                 "11 950,00 zł", "11 950,00 zł"},
                {"Turnus rehabilitacyjny", "UM/2009/03", "2009-03-15", "8 500,00 zł", "2009-10-31", "8 500,00 zł",
                 "8 400,00 zł"},
                {"", "", "", "", "", "", ""}});
}

void ApplicationTest::FillTask(int job, int periods)
{
    const int number = job + 1;
    const QString suffix = ConfigItem(QStringLiteral("ProjectMode1_name")).Value == Field(QStringLiteral("RodzajProjektu"))
                               ? ConfigItem(QStringLiteral("ProjectMode1_IdSuffix")).Value
                               : ConfigItem(QStringLiteral("ProjectMode2_IdSuffix")).Value;
    const xml::Node chapter = GetNodeById(document->Xml(), QStringLiteral("B_%1_Chapter").arg(number));
    int serial = 0;
    for (TXmlterator it(chapter, imAttribute, sr::Id); !it.Eof(); it.Next()) {
        xml::Node element = it.Current();
        const QString id = element.attribute(sr::Id);
        const QString kind = element.attribute(sr::Crc);
        ++serial;
        if (id.endsWith(QLatin1String("NieDotyczy"))) {
            // The applicant pays VAT.
            element.setText(QStringLiteral("Nie dotyczy (Wnioskodawca nie jest podatnikiem podatku VAT)"));
        } else if (kind == QLatin1String("checkbox")) {
            // A sub-task: its caption is the element's text, the first and
            // the third are ticked.
            element.setText(QStringLiteral("Podzadanie %1.%2 – ćwiczenia").arg(number).arg(id.right(1)));
            const bool ticked = !id.endsWith(QLatin1String("Podzadanie2"));
            if (ticked)
                element.setAttribute(QStringLiteral("checked"), QStringLiteral("true"));
            values[id] = ticked ? element.text() : QString();
        } else if (element.name() == sr::Textarea) {
            SetField(id, QStringLiteral("Pierwszy akapit pola %1: zajęcia dla dzieci.\r\n\r\n"
                                        "Drugi akapit pola %1: żółte źdźbła gęślą jaźń.")
                             .arg(id));
        } else if (NodeHasClass(element, sr::TEMPL_Radio)) {
            // Answers: short, as their boxes are narrow.
            SetField(id, QStringLiteral("Tak %1.%2").arg(number).arg(serial, 3, 10, QLatin1Char('0')));
        } else if (kind == QLatin1String("cash")) {
            SetField(id, QStringLiteral("%1 %2,00 zł").arg(number).arg(serial, 3, 10, QLatin1Char('0')));
        } else if (id.startsWith(QLatin1String("B3"))) {
            // Counts of beneficiaries.
            SetField(id, QString::number(number * 1000 + serial));
        } else if (kind == QLatin1String("text")) {
            SetField(id, QStringLiteral("%1 – z%2").arg(id).arg(number));
        }
    }
    // Values the printout reads as they were chosen.
    SetField(QStringLiteral("B1_%1_IleLat").arg(number),
             ConfigItem(QStringLiteral("PeriodesSelectorPeriod%1%2").arg(periods).arg(suffix)).Value);
    SetField(QStringLiteral("B12_%1_Pt4").arg(number), QStringLiteral("Tak"));
    SetField(QStringLiteral("B12_%1_Pt7").arg(number), QStringLiteral("Nie"));
    SetField(QStringLiteral("B1_%1_NazwaZadania_Opis").arg(number),
             QStringLiteral("Opis rodzaju zadania %1 z ogłoszenia.").arg(number));
}
