// The program never crashes on a file it did not write: damaged copies of a
// saved application are opened through the window, and each either opens or
// is refused with a message, after which New still works.
#include "document/TableBounds.h"
#include "document/XmlPrecheck.h"
#include "document/XmlFields.h"
#include "document/document.h"
#include "grid/BudgetRows.h"
#include "grid/GridCell.h"
#include "grid/StringGridEx.h"
#include "tests/support/CannotRun.h"
#include "tests/support/FakeDesktop.h"
#include "ui/window/MainForm.h"
#include "ui/window/Pages.h"

#include "ui_Page_DaneWnioskodawcy.h"
#include "ui_Page_Zalacznik3.h"
#include "ui_Page_Zalacznik5.h"

#include <QApplication>
#include <QFontMetrics>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

QByteArray mutate(const QByteArray &original, std::mt19937 &rng)
{
    QByteArray b = original;
    auto pos = [&] { return static_cast<qsizetype>(rng() % b.size()); };
    switch (rng() % 5) {
    case 0: // a few random bytes
        for (int i = 0; i < 1 + int(rng() % 8); ++i)
            b[pos()] = static_cast<char>(rng());
        break;
    case 1: // cut short
        b.truncate(pos());
        break;
    case 2: { // a number made negative, zero or huge
        static const QRegularExpression number(QStringLiteral("\\d+"));
        const QString text = QString::fromUtf8(b);
        const auto matches = number.globalMatch(text);
        QList<QRegularExpressionMatch> all;
        for (auto it = matches; it.hasNext();)
            all << it.next();
        if (all.isEmpty())
            break;
        const QRegularExpressionMatch m = all[rng() % all.size()];
        static const char *replacements[] = {"-1", "0", "99999999999", "2147483648", "7"};
        QString out = text;
        out.replace(m.capturedStart(), m.capturedLength(), QString::fromLatin1(replacements[rng() % 5]));
        b = out.toUtf8();
        break;
    }
    case 3: { // a stretch of the file doubled
        const qsizetype from = pos();
        const qsizetype length = std::min<qsizetype>(rng() % 400, b.size() - from);
        b.insert(from, b.mid(from, length));
        break;
    }
    default: { // a stretch of the file removed
        const qsizetype from = pos();
        b.remove(from, std::min<qsizetype>(rng() % 200, b.size() - from));
        break;
    }
    }
    return b;
}

// A window with the desktop's fakes, driven through its actions.
class Robustness : public ::testing::Test
{
protected:
    void trigger(const char *name)
    {
        main.ApplicationEventsIdle();
        main.action(QString::fromLatin1(name))->trigger();
    }

    // Saves the application as the file named and returns what was written.
    QByteArray saveAs(const char *name)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        fake.files.saveAnswers = {path};
        trigger("SaveWniosek");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return file.readAll();
    }

    // Opens contents written as a file of their own, the open application
    // not saved; the text of the last message shown, empty when none was.
    QString lastMessageOpening(const QByteArray &contents)
    {
        const QString path = dir.filePath(QStringLiteral("otwierany.rvx"));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(contents);
        out.close();
        fake.messages.shown.clear();
        fake.messages.answers = {MessageButton::No};
        fake.files.openAnswers = {path};
        trigger("OpenWniosek");
        return fake.messages.shown.isEmpty() ? QString() : fake.messages.shown.back().text;
    }

    QTemporaryDir dir;
    FakeDesktop fake;
    TMain main{fake.desktop};
};

} // namespace

TEST_F(Robustness, DamagedFilesNeverCrashTheWindow)
{
    trigger("NewWniosek");
    const QByteArray original = saveAs("good.rvx");
    ASSERT_GT(original.size(), 1000);

    std::mt19937 rng(20261212);
    const QString damaged = dir.filePath(QStringLiteral("damaged.rvx"));
    int opened = 0;
    for (int round = 0; round < 120; ++round) {
        QFile out(damaged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(mutate(original, rng));
        out.close();
        fake.messages.answers.assign(4, MessageButton::No);
        fake.files.openAnswers = {damaged};
        trigger("OpenWniosek");
        opened += main.hasDocument() ? 1 : 0;
    }
    // Some damage is harmless, some is refused; either way the window works on.
    EXPECT_GT(opened, 0);
    EXPECT_LT(opened, 120);
    fake.messages.answers = {MessageButton::No};
    trigger("NewWniosek");
    EXPECT_TRUE(main.hasDocument());
}

namespace {

// The application's file with one element's table attributes or rows
// changed: a typed grid's table, or a plain grid's element, which holds the
// rows itself.
QByteArray withTable(const QByteArray &file, const QString &gridId, const std::function<void(xml::Node)> &change)
{
    xml::Document document = xml::Document::parse(file);
    const xml::Node element = GetNodeById(document, gridId);
    const xml::Node table = element.firstChildElement(QStringLiteral("table"));
    change(table ? table : element);
    return document.toBytes();
}

} // namespace

// A table's size comes from the file: a table larger than the program builds
// for its grid is refused at once when the file is opened, and the window
// never builds a larger one.
TEST_F(Robustness, TablesLargerThanTheProgramBuildsAreRefused)
{
    trigger("NewWniosek");
    main.document()->AddJob();
    main.document()->SelectJob(0, true);

    // The budget and the entry tables filled up to their largest size: one
    // more filled row adds no empty one.
    TStringGridEx *budget = main.pages().pageBZ5->BZ5_Grid;
    const int largestBudget = LargestTable(QStringLiteral("BZ5_Grid"))->rows;
    budget->BeginUpdate();
    while (budget->RowCount() < largestBudget - 1)
        BZ5_AddItemRow(budget, budget->FixedRows() + 2);
    for (int row = budget->FixedRows(); row < budget->RowCount(); ++row)
        if (BZ5_IsItemRow(budget, row) && budget->Cells(0, row).startsWith(QStringLiteral("1.1.")))
            budget->GetCell(1, row)->SetText(QStringLiteral("Pozycja"));
    budget->EndUpdate();
    auto lastItemOfCategory1 = [budget] {
        int row = budget->FixedRows();
        while (budget->Cells(0, row + 1).startsWith(QStringLiteral("1.")))
            ++row;
        return budget->GetCell(1, row);
    };
    lastItemOfCategory1()->SetText(QStringLiteral("Pozycja")); // recalculates
    EXPECT_EQ(budget->RowCount(), largestBudget);
    lastItemOfCategory1()->SetText(QStringLiteral("Pozycja"));
    EXPECT_EQ(budget->RowCount(), largestBudget);

    for (TStringGridEx *people : {main.pages().pageA->A2_Reprezentanci, main.pages().pageAZ3->AZ3_Rachunki}) {
        SCOPED_TRACE(people->objectName().toStdString());
        const int largestPeople = LargestTable(people->objectName())->rows;
        people->BeginUpdate();
        people->SetRowCount(largestPeople);
        for (int row = people->FixedRows(); row < largestPeople; ++row)
            people->GetCell(0, row)->SetText(QStringLiteral("Jan Kowalski"));
        people->EndUpdate();
        people->GetCell(people->ColCount() - 1, largestPeople - 1)->SetText(QStringLiteral("Prezes")); // tidies the rows
        QCoreApplication::processEvents();
        EXPECT_EQ(people->RowCount(), largestPeople);
    }

    // The largest tables the program built open again.
    const QString name = dir.filePath(QStringLiteral("najwiekszy.rvx"));
    const QByteArray saved = saveAs("najwiekszy.rvx");
    fake.messages.answers = {MessageButton::No};
    fake.files.openAnswers = {name};
    trigger("OpenWniosek");
    ASSERT_TRUE(main.hasDocument());
    EXPECT_EQ(main.pages().pageBZ5->BZ5_Grid->RowCount(), largestBudget);

    // Each way a table can be larger: its stated counts, a row more, a
    // span reaching out.
    auto set = [](const char *attribute, const char *value) {
        return [=](xml::Node table) { table.setAttribute(QString::fromLatin1(attribute), QString::fromLatin1(value)); };
    };
    auto lastRowSpan = [](const char *attribute) {
        return [=](xml::Node table) {
            table.lastChild().firstChild().setAttribute(QString::fromLatin1(attribute), QStringLiteral("2"));
        };
    };
    const auto extraRow = [](xml::Node table) {
        table.appendChild(xml::Node(table).ownerDocument().importNode(table.lastChild(), true));
    };
    struct Case
    {
        const char *grid;
        std::function<void(xml::Node)> change;
        const char *bound;
    };
    const Case cases[] = {
        {"BZ5_1_Grid", set("ColCount", "256"), "kolumn: 9, wierszy: 290"},
        {"BZ5_1_Grid", set("RowCount", "10000"), "kolumn: 9, wierszy: 290"},
        {"BZ5_1_Grid", extraRow, "kolumn: 9, wierszy: 290"},
        {"BZ5_1_Grid", lastRowSpan("rowspan"), "kolumn: 9, wierszy: 290"},
        {"BZ5_1_GridSmall", set("RowCount", "7"), "kolumn: 4, wierszy: 6"},
        {"A2_Reprezentanci", extraRow, "kolumn: 2, wierszy: 1001"},
        {"A3_OsobyUpowaznione", set("ColCount", "4"), "kolumn: 3, wierszy: 1001"},
        {"A9_InfoOKorzystaniu", lastRowSpan("colspan"), "kolumn: 7, wierszy: 1001"},
        {"AZ3_Rachunki", set("RowCount", "10000"), "kolumn: 3, wierszy: 1001"},
        {"AZ3_Rachunki", set("ColCount", "256"), "kolumn: 3, wierszy: 1001"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.grid);
        const QString message = lastMessageOpening(withTable(saved, QString::fromLatin1(c.grid), c.change));
        EXPECT_FALSE(main.hasDocument());
        EXPECT_EQ(message,
                  QStringLiteral("Tabela \"%1\" w pliku wniosku jest większa niż największa, jaką program tworzy w tym "
                                 "miejscu (%2).\r\nPlik może być uszkodzony lub zmodyfikowany.\r\n"
                                 "Wczytywanie wniosku zostało wstrzymane!")
                      .arg(QString::fromLatin1(c.grid), QString::fromLatin1(c.bound)));
    }
}

// A table its grid cannot read (a task's budget with a cell renamed, a row
// holding text, a count missing or not a number) is found when the file is
// opened, also in a task not shown: the file is refused naming the table,
// before any task is shown.
TEST_F(Robustness, TablesTheGridsCannotReadAreRefused)
{
    trigger("NewWniosek");
    for (int task = 0; task < 3; ++task) {
        main.document()->AddJob();
        main.document()->SelectJob(task, true); // its budget is built
    }
    const QByteArray saved = saveAs("wniosek.rvx");

    const auto renameFirstCell = [](xml::Node table) {
        const xml::Node td = table.firstChildElement(QStringLiteral("tr")).firstChildElement();
        xml::Node te = xml::Node(td).ownerDocument().createElement(QStringLiteral("te"));
        td.parent().insertBefore(te, td);
        xml::Node(td).remove();
    };
    const auto textInFirstRow = [](xml::Node table) {
        xml::Node tr = table.firstChildElement(QStringLiteral("tr"));
        tr.appendChild(tr.ownerDocument().createTextNode(QStringLiteral("tekst")));
    };
    struct Case
    {
        const char *grid;
        std::function<void(xml::Node)> change;
        const char *fault;
    };
    const Case cases[] = {
        {"BZ5_3_Grid", renameFirstCell, "w wierszu 1 stoi element <te> w miejscu komórki <td> lub <th>"},
        {"A2_Reprezentanci", textInFirstRow, "w wierszu 1 stoi tekst w miejscu komórki <td> lub <th>"},
        {"BZ5_2_GridSmall", [](xml::Node t) { t.removeAttribute(QStringLiteral("FixedRows")); },
         "brak atrybutu FixedRows"},
        {"AZ3_Rachunki", [](xml::Node t) { t.setAttribute(QStringLiteral("ColCount"), QStringLiteral("3a")); },
         "atrybut ColCount nie jest liczbą całkowitą"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.grid);
        const QString message = lastMessageOpening(withTable(saved, QString::fromLatin1(c.grid), c.change));
        EXPECT_FALSE(main.hasDocument());
        EXPECT_EQ(message,
                  QStringLiteral("Tabela \"%1\" w pliku wniosku jest uszkodzona: %2. Program nie może jej odczytać.\r\n"
                                 "Plik może być uszkodzony lub zmodyfikowany.\r\n"
                                 "Wczytywanie wniosku zostało wstrzymane!")
                      .arg(QString::fromLatin1(c.grid), QString::fromUtf8(c.fault)));
    }
}

// A value written into the file by hand with a character that code page
// 1250 cannot store (a line separator, U+2028, as a word processor puts
// it): the file is refused, naming the field and the character, in any kind
// of field and in a task not shown, since the window would show the value
// and could not save it, or would save it changed without a word.
TEST_F(Robustness, ValuesOutsideTheCodePageAreRefusedNamingTheField)
{
    trigger("NewWniosek");
    main.document()->AddJob();
    main.document()->AddJob();
    const QByteArray saved = saveAs("dobry.rvx");
    for (const char *id : {"A6_Nieodplatna", "A9_TotalPrzyznana", "A5_NIP", "B9_2_CalkowityKoszt"}) {
        SCOPED_TRACE(id);
        xml::Document file = xml::Document::parse(saved);
        xml::Node field = GetNodeById(file, QString::fromLatin1(id));
        ASSERT_TRUE(field);
        field.removeAttribute(QStringLiteral("encoding"));
        field.setText(QStringLiteral("12\u2028"));
        const QString message = lastMessageOpening(file.toBytes());
        EXPECT_FALSE(main.hasDocument());
        EXPECT_EQ(message, QStringLiteral("Pole „%1” zawiera w pliku wniosku znaki, których program nie przyjmuje w "
                                          "żadnym polu (nie ma ich w stronie kodowej 1250): U+2028.\r\nPlik może być "
                                          "uszkodzony lub zmodyfikowany.\r\nWczytywanie wniosku zostało wstrzymane!")
                               .arg(QLatin1String(id)));
    }
    // A character the window's font has no picture of is named by its code
    // alone, as the balloon names it, not shown as an empty box beside it.
    xml::Document file = xml::Document::parse(saved);
    xml::Node field = GetNodeById(file, QStringLiteral("A6_Nieodplatna"));
    field.removeAttribute(QStringLiteral("encoding"));
    field.setText(QStringLiteral("12→👍"));
    if (!QFontMetrics(QApplication::font()).inFontUcs4(0x2192) || QFontMetrics(QApplication::font()).inFontUcs4(0x1F44D))
        CANNOT_RUN("the window's font is not the set-up's font");
    EXPECT_TRUE(lastMessageOpening(file.toBytes()).contains(QStringLiteral(": → (U+2192), U+1F44D.")));
}

// Every name the window writes into an application is one of the program's
// own, which no limit on names counts: an application with a task, its
// budget filled, every check box ticked, the applicant's tables filled and
// a schedule sub-task with every month marked holds no other name, so that
// whatever it adds to a file it opened, the file it saves opens again.
TEST_F(Robustness, EveryNameTheWindowWritesIsTheProgramsOwn)
{
    trigger("NewWniosek");
    TDocument *document = main.document();
    document->AddJob();
    document->SelectJob(0, true);
    TStringGridEx *budget = main.pages().pageBZ5->BZ5_Grid;
    budget->BeginUpdate();
    BZ5_AddItemRow(budget, budget->FixedRows() + 2);
    for (int row = budget->FixedRows(); row < budget->RowCount(); ++row)
        if (BZ5_IsItemRow(budget, row))
            budget->GetCell(1, row)->SetText(QStringLiteral("Pozycja"));
    budget->EndUpdate();
    TStringGridEx *people = main.pages().pageA->A2_Reprezentanci;
    people->BeginUpdate();
    people->SetRowCount(people->FixedRows() + 2);
    for (int row = people->FixedRows(); row < people->RowCount(); ++row)
        people->GetCell(0, row)->SetText(QStringLiteral("Jan Kowalski"));
    people->EndUpdate();
    for (QCheckBox *box : main.findChildren<QCheckBox *>())
        box->setChecked(true);
    document->AddAZ4SubJob(0);
    for (int month = 1; month <= 15; ++month)
        document->SetAZ4SubJobMonthChecked(0, 0, month, true);

    const QByteArray saved = saveAs("pelny.rvx");
    for (const char *written : {"<subjob", " m15=", " checked=", " colspan=", " style=", "<th", " ColCount="})
        ASSERT_TRUE(saved.contains(written)) << written;
    const xml::Precheck check = xml::precheckWrittenText(saved);
    EXPECT_FALSE(check.refused()) << check.message.toStdString();
    EXPECT_EQ(check.foreignNames, 0);
}
