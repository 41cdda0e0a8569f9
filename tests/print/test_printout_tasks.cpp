// The printout of the tasks: part B of every task, the fund's page, the
// application's declarations and schedule, and each task's schedule and
// budget calculation, printed to PDF files and read back, or recorded as the
// preview's pages.
#include "tests/print/ApplicationFixture.h"

#include "print/Printout.h"
#include "print/forms/PrtZB5.h"
#include "print/RecordingPrinter.h"
#include "document/Configuration.h"
#include "document/Errors.h"
#include "document/XmlFields.h"
#include "document/XmlPrecheck.h"
#include "grid/GridCell.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString kTooTall = QStringLiteral(
    "Wysokość jednostki drukowania jest większa niż dostępna wysokiość strony! Opracja została przerwana.");
const QString kMultiYear = QStringLiteral("Projekt wieloletni");
const QString kOneYear = QStringLiteral("Projekt jednoroczny");

QString Simplified(const QStringList &pages)
{
    return pages.join(QLatin1Char(' ')).simplified();
}

void Dump(const QString &pdf, const QString &name)
{
    if (qEnvironmentVariableIsSet("PRINT_TEST_DUMP")) {
        QFile::remove(QStringLiteral("/tmp/") + name);
        QFile::copy(pdf, QStringLiteral("/tmp/") + name);
    }
}

// The first line of the pages that holds text; empty when none does.
QString LineWith(const QStringList &pages, const QString &text)
{
    for (const QString &page : pages) {
        for (const QString &line : page.split(QLatin1Char('\n'))) {
            if (line.contains(text))
                return line;
        }
    }
    return QString();
}

// The month marks on a line of a schedule.
int Marks(const QString &line)
{
    static const QRegularExpression mark(QStringLiteral("(?<!\\S)X(?!\\S)"));
    int count = 0;
    for (auto it = mark.globalMatch(line); it.hasNext(); it.next())
        ++count;
    return count;
}

int Occurrences(const QString &text, const QString &part)
{
    return int(text.count(part));
}

// The built-in configuration with some items' values replaced.
void UseConfiguration(const std::map<QString, QString> &items)
{
    QFile resource(QStringLiteral(":/config.xml"));
    resource.open(QIODevice::ReadOnly);
    QString text = QString::fromUtf8(resource.readAll());
    for (const auto &[id, value] : items) {
        const QRegularExpression item(
            QStringLiteral("(<item id=\"%1\"[^>]*>.*?<value>)[^<]*(</value>)").arg(QRegularExpression::escape(id)),
            QRegularExpression::DotMatchesEverythingOption);
        text.replace(item, QStringLiteral("\\1%1\\2").arg(value));
    }
    SetConfiguration(std::make_unique<TConfiguration>(text.toUtf8()));
}

class TaskPrintoutTest : public ApplicationTest
{
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        Configure(true, true);
        recording = MakeRecordingPrinter(nullptr);
    }

    // A new application under the built-in configuration with the schedule
    // switches and these items changed.
    void Configure(bool useAZ4, bool useBZ4, std::map<QString, QString> items = {})
    {
        items[QStringLiteral("UseAZ4")] = useAZ4 ? QStringLiteral("Tak") : QStringLiteral("Nie");
        items[QStringLiteral("UseBZ4")] = useBZ4 ? QStringLiteral("Tak") : QStringLiteral("Nie");
        document.reset();
        FreeConfiguration();
        UseConfiguration(items);
        document = TDocument::CreateNew(view, messages);
        values.clear();
    }

    // Sub-tasks of the project schedule: sub-task s of task job in every
    // third month from month 1 + s + job.
    void AddSubTasks(int job, int count)
    {
        for (int s = 0; s < count; ++s) {
            document->AddAZ4SubJob(job);
            document->SetAZ4SubJobName(job, s, QStringLiteral("Podzadanie %1.%2 – rekrutacja").arg(job + 1).arg(s + 1));
            for (int month = 1 + s + job; month <= 15; month += 3)
                document->SetAZ4SubJobMonthChecked(job, s, month, true);
        }
    }

    std::unique_ptr<TPrintManager> Preview()
    {
        return DocumentPrintout(*document, nullptr, recording.get()).GetPrintManagerForPreview();
    }

    QStringList PrintPdf(const QString &name)
    {
        DocumentPrintout(*document, nullptr, &PdfPrinter(name)).Print(false, 0, -1);
        Dump(path(name), name);
        return PdfPageTexts(path(name));
    }

    // The units of the application's only task, its attachments included.
    QStringList TaskUnits()
    {
        TPrintManager manager(&document->Xml(), recording.get());
        DocumentPrintout(*document, nullptr, recording.get()).PreparePrintout(manager);
        QStringList units;
        for (int i = 0; i < manager.PrintUnitCount(); ++i) {
            const QString name = manager.GetPrintUnit(i)->objectName();
            if ((name.startsWith(QLatin1Char('B')) && name != QLatin1String("B_0")) || name.startsWith(QLatin1String("ZB")))
                units << name;
        }
        return units;
    }

    std::unique_ptr<TAdvPrinter> recording;
};

// Ids of the fields of a later period: its number, 0 for the fields of no
// period or of the first.
int PeriodOf(const QString &id)
{
    static const QRegularExpression later(QStringLiteral("^B[39]R(\\d)_"));
    const auto m = later.match(id);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

// A trial printout of two tasks, for each project type of the
// configuration: part B of each task with its values, the fund's page, the
// declarations with the applicant's data and every account, the schedules
// with their marks, and each task's budget with its rows, totals and shares
// on landscape pages, every other page portrait.
TEST_F(TaskPrintoutTest, TrialPrintoutOfTwoTasks)
{
    struct Case
    {
        QString type;
        int periods[2];
        int months; // of the project schedule
    };
    const Case cases[] = {{kMultiYear, {2, 3}, 15}, {kOneYear, {1, 1}, 12}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        Configure(true, true);
        FillPartA();
        SetField(QStringLiteral("RodzajProjektu"), c.type);
        const QString suffix = c.type == kMultiYear ? QStringLiteral("WieleLat") : QStringLiteral("JedenRok");
        document->AddJob();
        document->AddJob();
        const QList<QStringList> accounts = {{"Bank Polski S.A.", "12 1020 1234 0000 1234 5678 9012", "brak"},
                                             {"Bank Łódzki", "34 1020 1234 0000 1234 5678 9999", "zajęcie komornicze"}};
        FillDeclarations(accounts);
        BudgetTexts budgets[2];
        for (int job = 0; job < 2; ++job) {
            FillTask(job, c.periods[job]);
            AddSubTasks(job, 3);
            WriteTable(*document, QStringLiteral("BZ4_%1_Grid").arg(job + 1), QStringList(13, QStringLiteral("M")),
                       {QStringList{"Rekrutacja uczestników", "x", "x", "", "", "", "", "", "", "", "", "", ""},
                        QStringList{"Szkolenia zawodowe", "", "", "x", "x", "x", "", "", "", "", "", "x", "x"}});
            budgets[job] = WriteBudget(*document, job, job == 0 ? 2 : 10, 2);
        }

        const QStringList pages = PrintPdf(QStringLiteral("zadania-%1.pdf").arg(suffix));
        const QString all = Simplified(pages);

        // Part B: every value of a task, none of its later periods beyond
        // its own, the target chosen rather than described (both project
        // types offer targets), the first and third sub-task.
        for (const auto &[id, value] : values) {
            const QString first = value.split(QStringLiteral("\r\n")).first().simplified();
            if (first.isEmpty())
                continue;
            const int task = id.startsWith(QLatin1String("B")) ? id.section(QLatin1Char('_'), 1, 1).toInt() : 0;
            const bool printed = !id.contains(QLatin1String("CelZadaniaOpis"))
                                 && !(task > 0 && PeriodOf(id) > c.periods[task - 1]);
            if (!printed || PeriodOf(id) > 0) {
                EXPECT_EQ(all.contains(first), printed) << id.toStdString();
                continue;
            }
            for (const QString &paragraph : value.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
                EXPECT_TRUE(all.contains(paragraph.simplified())) << id.toStdString() << ": " << paragraph.toStdString();
        }
        for (int task = 1; task <= 2; ++task)
            EXPECT_FALSE(all.contains(QStringLiteral("Podzadanie %1.2 – ćwiczenia").arg(task)));
        // Part B follows its heading; every later task opens a page, and
        // the declarations of each task another.
        const auto pageOf = [&](const QString &text) {
            return std::find_if(pages.begin(), pages.end(), [&](const QString &p) { return p.contains(text); });
        };
        const auto contentOf = [&](QStringList::const_iterator page) {
            return page->simplified().section(QStringLiteral(" z %1 ").arg(pages.size()), 1);
        };
        ASSERT_NE(pageOf(QStringLiteral("Zadanie 2 z 2")), pages.end());
        EXPECT_TRUE(contentOf(pageOf(QStringLiteral("Zadanie 2 z 2"))).startsWith(QStringLiteral("Zadanie 2 z 2")));
        EXPECT_TRUE(all.contains(QStringLiteral("Łącznie zadań: 2 Zadanie 1 z 2 1. Opis zadania")));
        int declarationPages = 0;
        for (const QString &page : pages) {
            if (page.contains(QStringLiteral("12. Oświadczenie"))) {
                ++declarationPages;
                EXPECT_TRUE(page.simplified().section(QStringLiteral(" z %1 ").arg(pages.size()), 1).startsWith(
                    QStringLiteral("12. Oświadczenie")))
                    << page.toStdString();
                EXPECT_TRUE(page.contains(QStringLiteral("w ramach realizacji zadania planowane jest pobieranie opłat")))
                    << page.toStdString();
                EXPECT_TRUE(page.contains(QStringLiteral("nie posiada wymagalnych zobowiązań wobec TALMO")));
            }
        }
        EXPECT_EQ(declarationPages, 2);
        // The budget of each period of a task, under the period's name; the
        // section's heading once per task.
        EXPECT_EQ(Occurrences(all, QStringLiteral("9. Budżet zadania")), 2);
        for (int p = 1; p <= 3 && c.type == kMultiYear; ++p) {
            const QString title = ConfigItem(QStringLiteral("Period%1TabName%2").arg(p).arg(suffix)).Value;
            const int tasks = int(std::count_if(std::begin(c.periods), std::end(c.periods), [p](int n) { return n >= p; }));
            EXPECT_EQ(Occurrences(all, title), tasks) << p;
        }

        // The declarations: the applicant's data in their sentences, every
        // account.
        EXPECT_TRUE(all.contains(QStringLiteral("Oświadczam, iż na dzień AZ2_Data – Łódź, AZ2_Nazwa – Łódź AZ2_Adres – "
                                                "Łódź, NIP: AZ2_NIP – Łódź nie posiada wymagalnych zobowiązań")));
        EXPECT_TRUE(all.contains(QStringLiteral("Oświadczam, iż na dzień AZ3_Data – Łódź, AZ3_Nazwa – Łódź AZ3_Adres – "
                                                "Łódź, NIP: AZ3_NIP – Łódź posiada następujący rachunek bankowy")));
        EXPECT_TRUE(all.contains(QStringLiteral("AZ2_Miejscowosc – Łódź, AZ2_DataOsw – Łódź")));
        for (const QStringList &account : accounts)
            EXPECT_TRUE(all.contains(account.join(QLatin1Char(' ')))) << account.first().toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("WYPEŁNIA TALMO")));

        // The project's schedule: each sub-task in its months, the project
        // in all months that any sub-task takes.
        for (int job = 0; job < 2; ++job) {
            for (int s = 0; s < 3; ++s) {
                const QString line = LineWith(pages, QStringLiteral("%1.%2 Podzadanie").arg(job + 1).arg(s + 1));
                int months = 0;
                for (int m = 1 + s + job; m <= c.months; m += 3)
                    ++months;
                EXPECT_EQ(Marks(line), months) << line.toStdString();
            }
        }
        EXPECT_EQ(Marks(LineWith(pages, QStringLiteral("Czas trwania całego projektu:"))), c.months);
        // The tasks' schedules.
        EXPECT_EQ(Occurrences(all, QStringLiteral("Harmonogram Realizacji zadania")), 2);
        EXPECT_EQ(Marks(LineWith(pages, QStringLiteral("Rekrutacja uczestników"))), 2);
        EXPECT_EQ(Marks(LineWith(pages, QStringLiteral("Szkolenia zawodowe"))), 5);
        EXPECT_EQ(Marks(LineWith(pages, QStringLiteral("Czas trwania całego zadania:"))), 7);

        // The budgets.
        for (const BudgetTexts &budget : budgets) {
            for (const QString &text : budget.items + budget.amounts + budget.shares + budget.summary)
                EXPECT_TRUE(all.contains(text)) << text.toStdString();
        }
        EXPECT_GE(Occurrences(all, QStringLiteral("Razem (całkowite koszty kwalifikowalne zadania)")), 2);

        // Landscape pages for the budgets, portrait pages for the rest.
        const QStringList shapes = PdfPageShapes(path(QStringLiteral("zadania-%1.pdf").arg(suffix)));
        ASSERT_EQ(shapes.size(), pages.size());
        int landscape = 0;
        for (int k = 0; k < pages.size(); ++k) {
            const bool budgetPage = pages[k].section(QLatin1Char('\n'), 0, 0).contains(QStringLiteral("Załącznik nr 5"));
            EXPECT_EQ(shapes[k], budgetPage ? QStringLiteral("landscape") : QStringLiteral("portrait")) << k;
            landscape += budgetPage ? 1 : 0;
        }
        EXPECT_GE(landscape, 3);
    }
}

// The units of a task follow the project type (its targets), the periods
// the task spans and the configuration's switches.
TEST_F(TaskPrintoutTest, UnitsOfATask)
{
    const QStringList budgetPeriod = {"B9_1", "B9_2", "B9_3", "B9_4"};
    const QStringList schedule = {"ZB4_1", "ZB4_2", "ZB4_2a", "ZB4_3"};
    struct Case
    {
        const char *what;
        QString type;
        QString chosen; // the task's periods, as chosen
        bool useBZ4;
        QString target;
        QStringList beneficiaries;
        int budgets;
    };
    const auto choice = [](int p) { return ConfigItem(QStringLiteral("PeriodesSelectorPeriod%1WieleLat").arg(p)).Value; };
    Configure(true, true);
    const Case cases[] = {
        {"three periods", kMultiYear, choice(3), true, "B1_6b", {"B3_1", "B3_2", "B3_3"}, 3},
        {"two periods", kMultiYear, choice(2), false, "B1_6b", {"B3_1", "B3_2"}, 2},
        {"a choice of no period", kMultiYear, choice(2) + QLatin1Char('.'), true, "B1_6b", {"B3_1"}, 1},
        {"one year", kOneYear, ConfigItem(QStringLiteral("PeriodesSelectorPeriod1JedenRok")).Value, false, "B1_6b",
         {"B3_1"}, 1},
        {"no project type", QString(), choice(3), true, "B1_6bOpis", {"B3_1"}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Configure(true, c.useBZ4);
        document->AddJob();
        SetField(QStringLiteral("RodzajProjektu"), c.type);
        SetField(QStringLiteral("B1_1_IleLat"), c.chosen);
        const QStringList units = TaskUnits();
        EXPECT_TRUE(units.contains(c.target));
        EXPECT_FALSE(units.contains(c.target == QLatin1String("B1_6b") ? QStringLiteral("B1_6bOpis") : QStringLiteral("B1_6b")));
        QStringList beneficiaries;
        for (const QString &unit : units) {
            if (unit.startsWith(QLatin1String("B3_")))
                beneficiaries << unit;
        }
        EXPECT_EQ(beneficiaries, c.beneficiaries);
        EXPECT_EQ(units.count(QStringLiteral("B9_1")), c.budgets);
        EXPECT_EQ(units.mid(units.indexOf(QStringLiteral("B9_1")), 4 * c.budgets),
                  [&] {
                      QStringList all;
                      for (int i = 0; i < c.budgets; ++i)
                          all += budgetPeriod;
                      return all;
                  }());
        EXPECT_EQ(units.contains(QStringLiteral("ZB4_1")), c.useBZ4);
        EXPECT_EQ(units.mid(units.size() - 4), QStringList({"ZB5_1", "ZB5_2", "ZB5_3", "ZB5_4"}));
        if (c.useBZ4) {
            EXPECT_EQ(units.mid(units.size() - 8, 4), schedule);
        }
    }

    // Without the schedules the application's attachments are its two
    // declarations, and each task has its budget.
    Configure(false, false);
    document->AddJob();
    TPrintManager manager(&document->Xml(), recording.get());
    DocumentPrintout(*document, nullptr, recording.get()).PreparePrintout(manager);
    QStringList attachments;
    for (int i = 0; i < manager.PrintUnitCount(); ++i) {
        const QString name = manager.GetPrintUnit(i)->objectName();
        if (name.endsWith(QLatin1String("_1")) && name.startsWith(QLatin1Char('Z')))
            attachments << name;
    }
    EXPECT_EQ(attachments, QStringList({"ZA2_1", "ZA3_1", "ZB5_1"}));
}

// Points 4) and 7) of the declarations read as the answers given: the words
// of the other answer are left out; without an answer both variants print,
// separated by a slash.
TEST_F(TaskPrintoutTest, DeclarationsReadAsAnswered)
{
    const QStringList fees = {"4)", "w", "ramach", "realizacji", "zadania"};
    const QStringList feesEnd = {"opłat", "od", "beneficjentów", "ostatecznych", "zadania;"};
    const QStringList debts = {"7)", "Wnioskodawca"};
    const QStringList debtsEnd = {"wobec", "TALMO,", "Zakładu", "Ubezpieczeń", "Społecznych", "lub", "Urzędu",
                                  "Skarbowego."};
    const QStringList feesYes = {"planowane", "jest", "pobieranie"};
    const QStringList feesNo = {"nie jest", "planowane", "pobieranie"};
    const QStringList debtsYes = {"posiada", "wymagalne", "zobowiązania"};
    const QStringList debtsNo = {"nie", "posiada", "wymagalnych", "zobowiązań"};
    struct Case
    {
        QString answer;
        QStringList fees;
        QStringList debts;
    };
    const Case cases[] = {
        {"Tak", feesYes, debtsYes},
        {"Nie", feesNo, debtsNo},
        {"tak", feesYes, debtsYes},
        {"NIE", feesNo, debtsNo},
        {"", feesYes + QStringList{"/"} + feesNo, debtsYes + QStringList{"/"} + debtsNo},
    };
    document->AddJob();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        SetField(QStringLiteral("B12_1_Pt4"), c.answer);
        SetField(QStringLiteral("B12_1_Pt7"), c.answer);
        const QStringList texts = DrawnTexts(*Preview());
        EXPECT_EQ(QStringList{"4)"} + TextsBetween(texts, QStringLiteral("4)"), QStringLiteral("5)")),
                  fees + c.fees + feesEnd);
        EXPECT_EQ(QStringList{"7)"} + TextsBetween(texts, QStringLiteral("7)"), QStringLiteral("Podpisy osób")),
                  debts + c.debts + debtsEnd);
    }
}

// The second signature of the declarations is of the VAT declaration; an
// applicant that pays no VAT has the box say so.
TEST_F(TaskPrintoutTest, SignaturesOfTheDeclarations)
{
    document->AddJob();
    SetField(QStringLiteral("B12_1_Miejscowosc1"), QStringLiteral("Łódź"));
    SetField(QStringLiteral("B12_1_Data1"), QStringLiteral("2010-05-04"));
    SetField(QStringLiteral("B12_1_Podpis1"), QStringLiteral("Jan Kowalski"));
    SetField(QStringLiteral("B12_1_Miejscowosc2"), QStringLiteral("Kutno"));
    SetField(QStringLiteral("B12_1_Data2"), QStringLiteral("2010-05-05"));
    SetField(QStringLiteral("B12_1_Podpis2"), QStringLiteral("Anna Nowak"));
    const QString notTaxPayer = QStringLiteral("(Nie dotyczy, Wnioskodawca nie jest podatnikiem podatku VAT))");
    for (const bool vat : {true, false}) {
        SCOPED_TRACE(vat);
        xml::Node box = GetNodeById(document->Xml(), QStringLiteral("B12_1_NieDotyczy"));
        if (vat)
            box.removeAttribute(QStringLiteral("checked"));
        else
            box.setAttribute(QStringLiteral("checked"), QStringLiteral("true"));
        // Wrapped captions are drawn a line at a time.
        const QStringList texts = DrawnTexts(*Preview());
        const QString joined = texts.join(QLatin1Char(' '));
        const QString captions = QStringLiteral(
            "(miejscowość, data) (pieczątki imienne i podpisy osób uprawnionych do reprezentowania Wnioskodawcy)");
        EXPECT_TRUE(joined.contains(QStringLiteral("Podpisy osób uprawnionych do reprezentowania Wnioskodawcy: "
                                                   "Łódź dnia 2010-05-04 Jan Kowalski ")
                                    + captions));
        if (vat) {
            EXPECT_TRUE(joined.contains(
                QStringLiteral("koszty zadania obejmują podatek VAT. Kutno dnia 2010-05-05 Anna Nowak ") + captions));
            EXPECT_FALSE(joined.contains(notTaxPayer));
        } else {
            EXPECT_TRUE(joined.contains(QStringLiteral("koszty zadania obejmują podatek VAT. ") + notTaxPayer));
            EXPECT_FALSE(TextsBetween(texts, notTaxPayer, QStringLiteral("WYPEŁNIA TALMO"))
                             .contains(QStringLiteral("(miejscowość, data)")));
            EXPECT_FALSE(joined.contains(QStringLiteral("Kutno")));
        }
    }
}

// A value printed in a caption prints as it was typed, whatever format
// characters it holds: each placeholder of the caption takes one value, once.
TEST_F(TaskPrintoutTest, UserValuesInCaptionsPrintAsTyped)
{
    document->AddJob();
    const QStringList tricky = {"Łódź %s", "%d-05-04", "Fundacja %1 „100%”", "ul. %2 %%", "NIP %s%s"};
    SetField(QStringLiteral("B12_1_Miejscowosc1"), tricky[0]);
    SetField(QStringLiteral("B12_1_Data1"), tricky[1]);
    SetField(QStringLiteral("AZ2_Miejscowosc"), tricky[0]);
    SetField(QStringLiteral("AZ2_DataOsw"), tricky[1]);
    SetField(QStringLiteral("AZ2_Data"), tricky[1]);
    SetField(QStringLiteral("AZ2_Nazwa"), tricky[2]);
    SetField(QStringLiteral("AZ2_Adres"), tricky[3]);
    SetField(QStringLiteral("AZ2_NIP"), tricky[4]);
    SetField(QStringLiteral("AZ3_Nazwa"), tricky[2]);
    SetField(QStringLiteral("B1_1_NazwaZadania"), tricky[2]);
    SetField(QStringLiteral("B1_1_TytulZadania"), tricky[4]);
    // Wrapped captions are drawn a line at a time.
    const QString texts = DrawnTexts(*Preview()).join(QLatin1Char(' ')).simplified();
    for (const QString &expected :
         {QStringLiteral("Łódź %s dnia %d-05-04"), QStringLiteral("Łódź %s, %d-05-04"),
          QStringLiteral("Oświadczam, iż na dzień %d-05-04, Fundacja %1 „100%” ul. %2 %%, NIP: NIP %s%s nie posiada "
                         "wymagalnych zobowiązań wobec Zakładu Ubezpieczeń Społecznych oraz wobec Urzędu Skarbowego."),
          QStringLiteral("Oświadczam, iż na dzień , Fundacja %1 „100%” , NIP: posiada"),
          QStringLiteral("1.   Fundacja %1 „100%”, zatytułowane: \"NIP %s%s\"")})
        EXPECT_TRUE(texts.contains(expected.simplified())) << expected.toStdString();
}

// The application in memory may hold more than a file may: here a sub-task
// of the schedule ticked in more months than a tag of a file may have
// attributes. Read back as the program's own text, not held to the limits
// of a file from outside, it makes its trial printout and changes task with
// every value as it was.
TEST_F(TaskPrintoutTest, AnApplicationBeyondTheLimitsOfAFilePrintsAndChangesTaskWhole)
{
    document->AddJob();
    document->AddJob();
    AddSubTasks(0, 2);
    AddSubTasks(1, 1);
    for (int month = 1; month <= xml::kMaxAttributesPerTag + 10; ++month)
        document->SetAZ4SubJobMonthChecked(0, 1, month, true);
    SetField(QStringLiteral("B1_1_TytulZadania"), QStringLiteral("Warsztaty „Razem”"));
    SetField(QStringLiteral("B1_2_TytulZadania"), QStringLiteral("Poradnik"));
    document->SelectJob(0, false);
    // What the trial printout writes into the fields of the task count and
    // of the checksum.
    SetField(QStringLiteral("Zadania_Count"), QStringLiteral("2"));
    SetField(QStringLiteral("crc"), QStringLiteral("PRÓBA"));
    const QByteArray whole = document->Xml().toBytes();
    ASSERT_EQ(xml::precheckText(whole).problem, xml::Precheck::TooManyAttributes);

    RecordingPrinterDevice *device = nullptr;
    const std::unique_ptr<TAdvPrinter> printer = MakeRecordingPrinter(&device);
    ASSERT_NO_THROW(DocumentPrintout(*document, nullptr, printer.get()).Print(false, 0, -1));
    ASSERT_EQ(device->jobs.size(), 1u);
    EXPECT_TRUE(device->jobs[0].finished);
    QStringList printed;
    for (const auto &page : device->jobs[0].pages)
        printed += RecordDrawing(*page.picture).textList();
    EXPECT_TRUE(printed.join(QLatin1Char(' ')).contains(QStringLiteral("Podzadanie 1.2 – rekrutacja")));
    EXPECT_TRUE(document->Xml().toBytes() == whole);

    ASSERT_NO_THROW(document->SelectJob(1, false));
    EXPECT_EQ(document->CurrentJob(), 1);
    EXPECT_TRUE(document->Xml().toBytes() == whole);
}

// The sub-tasks chosen for a task print under its description, the others
// not at all; an answer left empty that the form must show says it does not
// apply.
TEST_F(TaskPrintoutTest, SubTasksOfATask)
{
    document->AddJob();
    SetField(QStringLiteral("B1_1_NazwaZadania"), QStringLiteral("Zadanie typu A"));
    SetField(QStringLiteral("B1_1_NazwaZadania_Opis"), QStringLiteral("Opis zadania typu A"));
    for (int s = 1; s <= 3; ++s)
        GetNodeById(document->Xml(), QStringLiteral("B1_1_NazwaZadania_Podzadanie%1").arg(s))
            .setText(QStringLiteral("Podzadanie %1").arg(s));
    struct Case
    {
        std::vector<int> ticked;
        QStringList printed;
    };
    const Case cases[] = {
        {{1, 3}, {"Podzadanie 1", "Podzadanie 3"}},
        {{}, {}},
        {{2}, {"Podzadanie 2"}},
        {{1, 2, 3}, {"Podzadanie 1", "Podzadanie 2", "Podzadanie 3"}},
    };
    for (const Case &c : cases) {
        for (int s = 1; s <= 3; ++s) {
            xml::Node box = GetNodeById(document->Xml(), QStringLiteral("B1_1_NazwaZadania_Podzadanie%1").arg(s));
            if (std::find(c.ticked.begin(), c.ticked.end(), s) != c.ticked.end())
                box.setAttribute(QStringLiteral("checked"), QStringLiteral("true"));
            else
                box.removeAttribute(QStringLiteral("checked"));
        }
        const QStringList texts = DrawnTexts(*Preview());
        EXPECT_EQ(TextsBetween(texts, QStringLiteral("Zadanie typu A"), QStringLiteral("Tytuł zadania")),
                  QStringList{"Opis zadania typu A"} + c.printed);
        const auto units = std::find_if(texts.begin(), texts.end(), [](const QString &t) {
            return t.startsWith(QStringLiteral("Nazwy i adresy jednostek"));
        });
        ASSERT_NE(units, texts.begin());
        EXPECT_EQ(*(units - 1), NieDotyczy);
    }
}

// The accounts of the declaration: the table ends in the empty row where
// the next account is typed, and only that row is left out; an account
// typed into the last row is declared like the others.
TEST_F(TaskPrintoutTest, EveryBankAccountIsDeclared)
{
    const QStringList first = {"Bank Polski S.A.", "12 1020 1234", "brak"};
    const QStringList second = {"Bank Łódzki", "34 1020 5678", "zajęcie"};
    const QStringList third = {"Bank Mazowiecki", "56 1020 9999", "brak"};
    const QStringList empty = {"", "", ""};
    struct Case
    {
        const char *what;
        QList<QStringList> rows;
        QStringList printed;
    };
    const Case cases[] = {
        {"three accounts, the last in the last row", {first, second, third}, first + second + third},
        {"two accounts and the empty row", {first, second, empty}, first + second},
        {"one account alone", {first}, first},
        {"no account", {empty}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FillDeclarations(c.rows);
        QStringList printed;
        for (const QString &text : DrawnTexts(*Preview())) {
            if ((first + second + third).contains(text))
                printed << text;
        }
        EXPECT_EQ(printed, c.printed);
        // Each account below the headings.
        const std::unique_ptr<TPrintManager> preview = Preview();
        for (int k = 0; k < preview->PageCount() && !c.printed.isEmpty(); ++k) {
            const PageDrawing page = RecordPage(*preview->GetPage(k));
            if (const DrawnText *bank = page.find(c.printed.first())) {
                EXPECT_LT(page.find(QStringLiteral("Nazwa banku"))->at.y(), bank->at.y());
            }
        }
    }
}

// The project's schedule: the header names a project shorter than 16
// months by its duration; a task without sub-tasks has its line without
// marks; an application without tasks has no line but "(Brak danych!)".
TEST_F(TaskPrintoutTest, ProjectSchedule)
{
    struct Case
    {
        const char *what;
        QString type;
        QString secondYear;
        int tasks;
        QString caption;
        int months;
    };
    const Case cases[] = {
        {"one year", kOneYear, QString(), 2, "Czas trwania całego projektu:", 12},
        {"fifteen months", kMultiYear, QStringLiteral("I,II,III"), 2, "Czas trwania całego projektu:", 15},
        {"sixteen months", kMultiYear, QStringLiteral("I,II,III,IV"), 2, "Cały projekt:", 16},
        {"no task", kMultiYear, QStringLiteral("I,II,III"), 0, "Czas trwania całego projektu:", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::map<QString, QString> items;
        if (!c.secondYear.isEmpty())
            items[QStringLiteral("AZ4_Rok2_MiesiaceWieleLat")] = c.secondYear;
        Configure(true, false, items);
        SetField(QStringLiteral("RodzajProjektu"), c.type);
        for (int job = 0; job < c.tasks; ++job) {
            document->AddJob();
            SetField(QStringLiteral("B1_%1_NazwaZadania").arg(job + 1), QStringLiteral("Zad%1").arg(job + 1));
            SetField(QStringLiteral("B1_%1_TytulZadania").arg(job + 1), QStringLiteral("Tyt%1").arg(job + 1));
        }
        if (c.tasks > 0)
            AddSubTasks(0, 2);
        const QStringList pages = PrintPdf(QStringLiteral("harmonogram.pdf"));
        const QString header = LineWith(pages, c.caption);
        ASSERT_FALSE(header.isEmpty());
        if (c.tasks == 0) {
            EXPECT_FALSE(LineWith(pages, QStringLiteral("(Brak danych!)")).isEmpty());
            EXPECT_EQ(Marks(header), 0);
            continue;
        }
        int months[2] = {0, 0};
        for (int s = 0; s < 2; ++s) {
            for (int m = 1 + s; m <= std::min(c.months, 15); m += 3)
                ++months[s];
            EXPECT_EQ(Marks(LineWith(pages, QStringLiteral("1.%1 Podzadanie").arg(s + 1))), months[s]);
        }
        EXPECT_EQ(Marks(LineWith(pages, QStringLiteral("1. Zad1, zatytułowane: \"Tyt1\""))), months[0] + months[1]);
        EXPECT_EQ(Marks(LineWith(pages, QStringLiteral("2. Zad2, zatytułowane: \"Tyt2\""))), 0);
        EXPECT_EQ(Marks(header), months[0] + months[1]);
        // The month names under their years.
        EXPECT_TRUE(LineWith(pages, QStringLiteral("Miesiące realizacji:")).simplified().endsWith(
            c.months > 12 ? QStringLiteral("XII I II III") + (c.months > 15 ? QStringLiteral(" IV") : QString())
                          : QStringLiteral("X XI XII")));
    }
}

// A task's schedule marks, in the row of the whole task, every month any
// sub-task takes; a schedule without a sub-task prints "(Brak danych!)".
TEST_F(TaskPrintoutTest, TaskSchedule)
{
    struct Case
    {
        const char *what;
        QList<QStringList> rows;
        std::map<QString, int> marks; // by the start of the line
    };
    const QStringList none(12, QString());
    const Case cases[] = {
        {"two sub-tasks",
         {QStringList{"Rekrutacja"} + QStringList{"x", "x"} + QStringList(10, QString()),
          QStringList{"Szkolenia"} + QStringList(11, QString()) + QStringList{"x"}},
         {{"Rekrutacja", 2}, {"Szkolenia", 1}, {"Czas trwania całego zadania:", 3}}},
        {"no sub-task", {QStringList{""} + none, QStringList{" "} + none}, {{"(Brak danych!)", 0}, {"Czas trwania całego zadania:", 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Configure(false, true);
        document->AddJob();
        WriteTable(*document, QStringLiteral("BZ4_1_Grid"), QStringList(13, QStringLiteral("M")), c.rows);
        const QStringList pages = PrintPdf(QStringLiteral("harmonogram-zadania.pdf"));
        for (const auto &[start, marks] : c.marks) {
            const QString line = LineWith(pages, start);
            ASSERT_FALSE(line.isEmpty()) << start.toStdString();
            EXPECT_EQ(Marks(line), marks) << line.toStdString();
        }
    }
}

// A budget longer than a landscape page continues on further landscape
// pages at whole rows, the header rows above the rows of every page: every
// item prints once, in order, within its page.
TEST_F(TaskPrintoutTest, BudgetSplitAcrossLandscapePages)
{
    document->AddJob();
    const BudgetTexts budget = WriteBudget(*document, 0, 10, 3);
    ASSERT_GE(budget.rows, 90);
    const std::unique_ptr<TPrintManager> preview = Preview();
    QStringList printed;
    int budgetPages = 0;
    for (int k = 0; k < preview->PageCount(); ++k) {
        SCOPED_TRACE(k);
        const TPage &page = *preview->GetPage(k);
        const PageDrawing drawing = RecordPage(page);
        const DrawnText *firstItem = drawing.find(QStringLiteral("Pozycja "));
        if (!firstItem)
            continue;
        ++budgetPages;
        EXPECT_EQ(page.Orientation, PageOrientation::Landscape);
        EXPECT_EQ(page.Title, QStringLiteral("Załącznik nr 5 do Wniosku"));
        const DrawnText *heading = drawing.find(QStringLiteral("Rodzaje kosztów kwalifikowalnych"));
        ASSERT_NE(heading, nullptr);
        EXPECT_LT(heading->at.y(), firstItem->at.y());
        const DrawnText *footer = drawing.find(QStringLiteral("Suma kontrolna"));
        ASSERT_NE(footer, nullptr);
        for (const DrawnText &t : drawing.texts) {
            if (t.text.startsWith(QLatin1String("Pozycja "))) {
                printed << t.text;
                EXPECT_LT(t.at.y(), footer->at.y() - 20) << t.text.toStdString();
            }
        }
    }
    EXPECT_GE(budgetPages, 3);
    EXPECT_EQ(printed, budget.items);
}

// A calculation that exactly fills the rest of its page stays whole on that
// page; with one pixel less room its last row continues on the next page.
TEST_F(TaskPrintoutTest, ACalculationThatExactlyFillsThePageStaysOnIt)
{
    document->AddJob();
    const BudgetTexts budget = WriteBudget(*document, 0, 2, 1);
    // Above the calculation, on a landscape page as the budget's own, a
    // block of the given height; the calculation's part on that page.
    struct Layout
    {
        int pages = 0;
        int unitHeight = 0;
        int contentHeight = 0;
        QStringList itemsOnFirstPage;
        bool continued = false; // on a further page, under the header rows
    };
    const auto layOut = [&](int above) {
        TPrintManager manager(&document->Xml(), recording.get());
        auto *before = new TestForm(&manager);
        QFrame *block = before->AddBlock(QStringLiteral("Nad budżetem"), above);
        before->behaviours[block].newPageBefore = true;
        before->behaviours[block].orientation = PageOrientation::Landscape;
        auto *form = new TPZB5(&manager);
        form->SetJobNumber(0);
        manager.AddPrintUnit(block);
        manager.AddPrintUnit(form->Unit(QStringLiteral("ZB5_2")));
        manager.PreparePages();
        Layout layout;
        layout.pages = manager.PageCount();
        layout.unitHeight = form->Unit(QStringLiteral("ZB5_2"))->height();
        layout.contentHeight = manager.ContentHeight();
        for (const DrawnText &t : RecordPage(*manager.GetPage(1)).texts)
            if (t.text.startsWith(QLatin1String("Pozycja ")))
                layout.itemsOnFirstPage << t.text;
        layout.continued = layout.pages > 2
                           && RecordPage(*manager.GetPage(2)).hasText(QStringLiteral("Rodzaje kosztów kwalifikowalnych"));
        return layout;
    };
    const Layout whole = layOut(1);
    ASSERT_EQ(whole.pages, 2); // the empty first page, then the landscape page
    ASSERT_EQ(whole.itemsOnFirstPage, budget.items);

    const Layout exact = layOut(whole.contentHeight - whole.unitHeight);
    EXPECT_EQ(exact.pages, 2);
    EXPECT_EQ(exact.itemsOnFirstPage, budget.items);
    EXPECT_FALSE(exact.continued);
    const Layout onePixelLess = layOut(whole.contentHeight - whole.unitHeight + 1);
    EXPECT_EQ(onePixelLess.pages, 3);
    EXPECT_TRUE(onePixelLess.continued);
}

// The summary below the calculation is never split: when it does not fit
// under the calculation's last rows it moves whole to a new landscape page.
TEST_F(TaskPrintoutTest, SummaryMovesWhole)
{
    document->AddJob();
    bool moved = false;
    for (int items = 1; items <= 12 && !moved; ++items) {
        SCOPED_TRACE(items);
        const BudgetTexts budget = WriteBudget(*document, 0, 4, items);
        const std::unique_ptr<TPrintManager> preview = Preview();
        int totalPage = -1;
        std::vector<int> summaryPages;
        for (int k = 0; k < preview->PageCount(); ++k) {
            const PageDrawing drawing = RecordPage(*preview->GetPage(k));
            if (drawing.hasText(QStringLiteral("Razem (całkowite koszty")))
                totalPage = k;
            for (int line = 1; line <= 5; ++line) {
                if (drawing.hasText(QStringLiteral("uwaga %1 z1").arg(line)))
                    summaryPages.push_back(k);
            }
        }
        ASSERT_EQ(summaryPages.size(), 5u);
        EXPECT_TRUE(std::all_of(summaryPages.begin(), summaryPages.end(), [&](int k) { return k == summaryPages[0]; }));
        EXPECT_EQ(preview->GetPage(summaryPages[0])->Orientation, PageOrientation::Landscape);
        moved = summaryPages[0] > totalPage;
    }
    EXPECT_TRUE(moved);
}

// A budget row taller than an empty landscape page, or a summary taller
// than a page, cannot be printed whole: the printout ends with the height
// error rather than printing the row cut or starting pages without end.
TEST_F(TaskPrintoutTest, BudgetTallerThanAPageEndsThePrintout)
{
    QStringList lines;
    for (int i = 1; i <= 60; ++i)
        lines << QStringLiteral("wiersz %1").arg(i);
    const QString tall = lines.join(QStringLiteral("\r\n"));
    struct Case
    {
        const char *what;
        QString itemRemark;
        QString summaryRemark;
    };
    const Case cases[] = {
        {"a row of the calculation", tall, QString()},
        {"the summary", QString(), tall},
    };
    document->AddJob();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WriteBudget(*document, 0, 2, 2, c.itemRemark, c.summaryRemark);
        try {
            Preview();
            FAIL() << "no exception";
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), kTooTall);
        }
    }
    // A tall row that a page holds prints whole.
    WriteBudget(*document, 0, 2, 2, lines.mid(0, 25).join(QStringLiteral("\r\n")));
    const QStringList texts = DrawnTexts(*Preview());
    EXPECT_TRUE(texts.contains(QStringLiteral("wiersz 1")));
    EXPECT_TRUE(texts.contains(QStringLiteral("wiersz 25")));
}
