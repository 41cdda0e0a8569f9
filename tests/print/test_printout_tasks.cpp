// The printout of the tasks: part B of every task, the fund's page, the
// application's declarations and schedule, and each task's schedule and
// budget calculation, printed to PDF files and read back, or recorded as the
// preview's pages.
#include "tests/print/ApplicationFixture.h"

#include "print/Printout.h"
#include "print/RecordingPrinter.h"
#include "document/Configuration.h"
#include "document/Errors.h"
#include "document/XmlFields.h"
#include "grid/GridCell.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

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
// configuration: part B of each task with its values, on portrait pages.
TEST_F(TaskPrintoutTest, TrialPrintoutOfTwoTasks)
{
    struct Case
    {
        QString type;
        int periods[2];
    };
    const Case cases[] = {{kMultiYear, {2, 3}}, {kOneYear, {1, 1}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        Configure(true, true);
        FillPartA();
        SetField(QStringLiteral("RodzajProjektu"), c.type);
        const QString suffix = c.type == kMultiYear ? QStringLiteral("WieleLat") : QStringLiteral("JedenRok");
        document->AddJob();
        document->AddJob();
        for (int job = 0; job < 2; ++job)
            FillTask(job, c.periods[job]);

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

        EXPECT_EQ(PdfPageShapes(path(QStringLiteral("zadania-%1.pdf").arg(suffix))),
                  QStringList(pages.size(), QStringLiteral("portrait")));
    }
}

// The units of a task follow the project type (its targets) and the periods
// the task spans.
TEST_F(TaskPrintoutTest, UnitsOfATask)
{
    const QStringList budgetPeriod = {"B9_1", "B9_2", "B9_3", "B9_4"};
    struct Case
    {
        const char *what;
        QString type;
        QString chosen; // the task's periods, as chosen
        QString target;
        QStringList beneficiaries;
        int budgets;
    };
    const auto choice = [](int p) { return ConfigItem(QStringLiteral("PeriodesSelectorPeriod%1WieleLat").arg(p)).Value; };
    const Case cases[] = {
        {"three periods", kMultiYear, choice(3), "B1_6b", {"B3_1", "B3_2", "B3_3"}, 3},
        {"two periods", kMultiYear, choice(2), "B1_6b", {"B3_1", "B3_2"}, 2},
        {"a choice of no period", kMultiYear, choice(2) + QLatin1Char('.'), "B1_6b", {"B3_1"}, 1},
        {"one year", kOneYear, ConfigItem(QStringLiteral("PeriodesSelectorPeriod1JedenRok")).Value, "B1_6b", {"B3_1"}, 1},
        {"no project type", QString(), choice(3), "B1_6bOpis", {"B3_1"}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Configure(true, true);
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
    }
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
    SetField(QStringLiteral("B12_1_Miejscowosc1"), QStringLiteral("Łódź %s"));
    SetField(QStringLiteral("B12_1_Data1"), QStringLiteral("%d-05-04 %1 %%"));
    const QStringList texts = DrawnTexts(*Preview());
    EXPECT_TRUE(texts.contains(QStringLiteral("Łódź %s dnia %d-05-04 %1 %%")));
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
