// The whole application through the real window: New, every field of every
// page filled (two tasks), Save, Open: every control shows its value again,
// the checksum is right, and saving again without a change keeps it.
#include "ui/binding/Binding.h"
#include "tests/support/DamagedTables.h"
#include "tests/support/FakeDesktop.h"
#include "document/Errors.h"
#include "document/JobNumbering.h"
#include "ui/window/MainForm.h"
#include "document/Xml.h"
#include "document/XmlFields.h"
#include "document/XmlIterator.h"
#include "grid/StringGridEx.h"
#include "document/document.h"

#include "ui_Page_Zadania.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {

// The ids of the built-in template in their order.
QStringList templateIds()
{
    QFile file(QStringLiteral(":/xmltemplate.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const xml::Document templ = xml::Document::parse(file.readAll());
    QStringList ids;
    for (TXmlterator it(templ.documentElement(), imAttribute, QStringLiteral("id")); !it.Eof(); it.Next())
        ids << it.Current().attribute(QStringLiteral("id"));
    return ids;
}

bool isTaskId(const QString &id)
{
    return id.startsWith(QLatin1Char('B')) && id.contains(QLatin1Char('_'));
}

bool isRadioPanel(QWidget *w)
{
    return !qobject_cast<QAbstractButton *>(w) && !qobject_cast<QLabel *>(w) && HasRadioButtons(w);
}

// What a control shows, in a form that compares.
QString shown(QWidget *w)
{
    if (auto *line = qobject_cast<QLineEdit *>(w))
        return line->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
        return memo->toPlainText();
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText();
    if (auto *check = qobject_cast<QCheckBox *>(w))
        return check->isChecked() ? QStringLiteral("[x]") : QStringLiteral("[ ]");
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *grid = qobject_cast<StringGrid *>(w)) {
        QStringList rows;
        for (int r = 0; r < grid->RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->ColCount(); ++c)
                cells << grid->Cells(c, r);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char('\n'));
    }
    if (isRadioPanel(w))
        return CheckedRadioCaption(w);
    return QString();
}

class RoundTripTest : public ::testing::Test
{
protected:
    FakeDesktop fake;
    std::unique_ptr<TMain> main = std::make_unique<TMain>(fake.desktop);
    QTemporaryDir dir;
    QStringList ids = templateIds();

    // The control of a field of the application or of the task with the
    // 1-based number; none when the document has no element for it.
    QWidget *control(const QString &id, int task)
    {
        const QString name = isTaskId(id) ? NumberJobId(id, task) : id;
        if (FindNodeById(main->document()->Xml().documentElement(), name).isNull())
            return nullptr;
        return qobject_cast<QWidget *>(main->FindComponentByName(name));
    }

    // Gives every field of the application (task 0) or of one task a value
    // of its own: Polish letters, line breaks in memos, characters that XML
    // escapes, the options and check marks varied by task.
    void fill(int task)
    {
        for (const QString &id : ids) {
            if (isTaskId(id) != (task > 0))
                continue;
            QWidget *w = control(id, task);
            if (!w || id == QLatin1String("Zadania_Count") || derivedByTheWindow(id))
                continue;
            if (id == QLatin1String("B1_NazwaZadania")) {
                // A type of the task list, with its description and sub-tasks.
                qobject_cast<QComboBox *>(w)->setCurrentIndex(task == 1 ? 4 : task == 2 ? 11 : 7);
                continue;
            }
            const QString value = QStringLiteral("%1 zadanie %2: Zażółć gęślą jaźń „cytat” & <znak>").arg(id).arg(task);
            if (auto *line = qobject_cast<QLineEdit *>(w)) {
                line->setText(value);
            } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
                memo->setPlainText(value + QStringLiteral("\nDrugi wiersz – ŁÓDŹ\n\n  wcięty wiersz"));
            } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
                if (combo->isEditable())
                    combo->setEditText(value);
                else if (combo->count() > 0)
                    combo->setCurrentIndex((task + 1) % combo->count());
            } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
                check->setChecked((qHash(id) + task) % 2 == 0);
            } else if (auto *label = qobject_cast<QLabel *>(w)) {
                label->setText(value);
            } else if (auto *grid = qobject_cast<TStringGridEx *>(w)) {
                fillGrid(grid, task);
            } else if (isRadioPanel(w)) {
                QList<QRadioButton *> radios;
                for (QRadioButton *r : w->findChildren<QRadioButton *>(QString(), Qt::FindDirectChildrenOnly))
                    if (!r->isHidden())
                        radios << r;
                CheckRadioByCaption(w, radios.at((qHash(id) + task) % radios.size())->text());
            }
        }
    }

    // Labels whose text the window writes itself: the description of the
    // task's name and the captions of the task's attachment pages.
    static bool derivedByTheWindow(const QString &id)
    {
        return id == QLatin1String("B1_NazwaZadania_Opis") || id == QLatin1String("BZ4_NazwaZadania")
               || id == QLatin1String("BZ5_NazwaZadania");
    }

    // Two rows of values of the columns' kinds; a grid without column
    // prototypes (the budget, laid out with the task's budget) gets a small
    // table of texts.
    static void fillGrid(TStringGridEx *grid, int task)
    {
        if (!grid->GetColumnCell(0)) {
            grid->SetColCount(3);
            grid->SetRowCount(3);
            grid->SetFixedRows(1);
        }
        for (int row = grid->FixedRows(); row < grid->FixedRows() + 2; ++row) {
            if (grid->RowCount() <= row)
                grid->SetRowCount(row + 1);
            for (int col = grid->FixedCols(); col < grid->ColCount(); ++col) {
                TCell *cell = grid->GetCell(col, row);
                switch (cell->Kind()) {
                case TCellKind::Cash: cell->SetCash(1234.5 * row + task); break;
                case TCellKind::Date: cell->SetDate(QDate(2009 + task, row, 28)); break;
                case TCellKind::Phone: cell->SetPhone(QStringLiteral("+48 22 %1").arg(row * 100 + task)); break;
                case TCellKind::Email: cell->SetEmail(QStringLiteral("osoba%1@fundacja.org.pl").arg(row)); break;
                case TCellKind::IBAN: cell->SetIBAN(QStringLiteral("72109010140000071219812870")); break;
                default:
                    cell->SetText(QStringLiteral("Wiersz %1 – Świętokrzyska %2\nciąg dalszy").arg(row).arg(task));
                    break;
                }
            }
        }
        QApplication::processEvents(); // the table tidies its rows
    }

    // What every field of the application (task 0) or of a task shows.
    std::map<QString, QString> snapshot(int task)
    {
        std::map<QString, QString> values;
        for (const QString &id : ids) {
            if (isTaskId(id) != (task > 0))
                continue;
            if (QWidget *w = control(id, task))
                values[id] = shown(w);
        }
        return values;
    }

    // Every field shows what it showed before (the task count of the
    // application aside, which the test sets).
    static void expectSame(const std::map<QString, QString> &before, const std::map<QString, QString> &after,
                           const char *what)
    {
        ASSERT_EQ(before.size(), after.size()) << what;
        for (const auto &[id, value] : before) {
            const auto it = after.find(id);
            ASSERT_TRUE(it != after.end()) << what << " " << id.toStdString();
            if (id == QLatin1String("Zadania_Count"))
                EXPECT_EQ(it->second, QStringLiteral("2"));
            else
                EXPECT_EQ(it->second, value) << what << " " << id.toStdString();
        }
    }

    QString storedChecksum(const QString &path)
    {
        const xml::Document file = LoadXmlFromFile(path);
        return TrimmedValue(FindNodeById(file.documentElement(), QStringLiteral("crc")));
    }
    static QString TrimmedValue(xml::Node node) { return GetNodeValue(node).trimmed(); }
};

} // namespace

TEST_F(RoundTripTest, EveryFieldComesBackAfterSaveAndOpen)
{
    ASSERT_GT(ids.size(), 250);
    const QString path = dir.filePath(QStringLiteral("wniosek.rvx"));

    main->NewWniosekExecute();
    ASSERT_TRUE(main->document());
    main->pages().pageZadania->RodzajProjektu2->setChecked(true);
    main->document()->AddJob();
    main->document()->AddJob();
    main->document()->SelectJob(0, true);
    fill(0);
    fill(1);
    const auto application = snapshot(0);
    const auto task1 = snapshot(1);
    const auto filledShare = [](const std::map<QString, QString> &values) {
        int filled = 0;
        for (const auto &[id, value] : values)
            filled += value.isEmpty() ? 0 : 1;
        return double(filled) / values.size();
    };
    EXPECT_GT(filledShare(application), 0.95);
    EXPECT_GT(filledShare(task1), 0.95);
    main->document()->SelectJob(1, true);
    fill(2);
    const auto task2 = snapshot(2);
    ASSERT_GT(application.size(), 60u);
    ASSERT_GT(task1.size(), 190u);

    fake.files.saveAnswers = {path};
    main->SaveWniosekExecute();
    ASSERT_TRUE(fake.messages.texts().contains(QStringLiteral("Dokument zapisany!")));
    const QString checksum = storedChecksum(path);
    ASSERT_EQ(checksum.size(), 8);

    // Open it again (the question about the open application answered No).
    fake.messages.shown.clear();
    fake.messages.answers = {MessageButton::No};
    fake.files.openAnswers = {path};
    main->OpenWniosekExecute();
    ASSERT_TRUE(main->document());
    ASSERT_EQ(main->document()->JobCount(), 2);
    const QStringList texts = fake.messages.texts();
    ASSERT_EQ(texts.size(), 2) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts[1], QStringLiteral("Suma kontrolna poprawna!\r\n\r\n  [%1] - Suma kontrolna z pliku\r\n  [%1] - Suma "
                                       "kontrolna obliczona")
                            .arg(checksum));

    // The tables came back with their rows: the heading, two entries and
    // the empty row for a new one.
    for (const char *name : {"A2_Reprezentanci", "A3_OsobyUpowaznione", "A9_InfoOKorzystaniu", "AZ3_Rachunki"}) {
        auto *grid = qobject_cast<TStringGridEx *>(main->FindComponentByName(QString::fromLatin1(name)));
        ASSERT_TRUE(grid) << name;
        EXPECT_EQ(grid->RowCount(), 4) << name;
    }
    EXPECT_TRUE(application.at(QStringLiteral("AZ3_Rachunki")).contains(QStringLiteral("PL72 1090 1014 0000 0712 1981 2870")));

    expectSame(application, snapshot(0), "application");
    expectSame(task1, snapshot(1), "task 1");
    main->document()->SelectJob(1, true);
    expectSame(task2, snapshot(2), "task 2");

    // Saving again without a change writes the same checksum.
    fake.messages.shown.clear();
    main->SaveWniosekExecute();
    EXPECT_EQ(fake.messages.texts(), QStringList{QStringLiteral("Dokument zapisany!")});
    EXPECT_EQ(storedChecksum(path), checksum);
}

// Fields emptied or given awkward texts after the application held values:
// the file opens with its checksum right and the values as they were, and a
// save of what was opened writes the very same bytes.
TEST_F(RoundTripTest, EditedFieldsSaveToAFileThatSavesTheSameAfterOpening)
{
    const QString path = dir.filePath(QStringLiteral("zmieniony.rvx"));
    main->NewWniosekExecute();
    ASSERT_TRUE(main->document());
    main->document()->AddJob();
    main->document()->AddJob();
    main->document()->SelectJob(0, true);
    fill(0);
    fill(1);
    fake.files.saveAnswers = {path};
    main->SaveWniosekExecute();

    const QStringList awkward{QString(), QStringLiteral("a\rb"), QStringLiteral("]]> & <x>"), QStringLiteral("\r\n"),
                              QStringLiteral(" "), QString(QChar(0x81))};
    int n = 0;
    for (const QString &id : ids) {
        for (int task : {0, 1}) {
            if (isTaskId(id) != (task > 0))
                continue;
            QWidget *w = control(id, task);
            const QString value = awkward[n % awkward.size()];
            if (auto *line = qobject_cast<QLineEdit *>(w); line && line->isEnabled() && !line->isReadOnly()) {
                line->setText(value);
                ++n;
            } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w); memo && !memo->isReadOnly()) {
                memo->setPlainText(value);
                ++n;
            }
        }
    }
    ASSERT_GT(n, 50);
    const auto application = snapshot(0);
    const auto task1 = snapshot(1);
    fake.messages.shown.clear();
    main->SaveWniosekExecute();
    ASSERT_EQ(fake.messages.texts(), QStringList{QStringLiteral("Dokument zapisany!")});
    const QString checksum = storedChecksum(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();

    fake.messages.shown.clear();
    fake.messages.answers = {MessageButton::No};
    fake.files.openAnswers = {path};
    main->OpenWniosekExecute();
    ASSERT_TRUE(main->document());
    const QStringList texts = fake.messages.texts();
    ASSERT_EQ(texts.size(), 2) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts[1], QStringLiteral("Suma kontrolna poprawna!\r\n\r\n  [%1] - Suma kontrolna z pliku\r\n  [%1] - Suma "
                                       "kontrolna obliczona")
                            .arg(checksum));
    expectSame(application, snapshot(0), "application");
    expectSame(task1, snapshot(1), "task 1");

    fake.messages.shown.clear();
    main->SaveWniosekExecute();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The heights of a table's rows follow the window's layout of the page,
    // which the test does not drive: they aside, the bytes are the same.
    const QRegularExpression heights(QStringLiteral("height: \\d+px"));
    const auto withoutHeights = [&heights](const QByteArray &bytes) {
        return QString::fromUtf8(bytes).replace(heights, QStringLiteral("height: ?"));
    };
    const QByteArray again = file.readAll();
    EXPECT_EQ(withoutHeights(again), withoutHeights(saved));
}

TEST(LongValues, EveryEditHoldsWhatTheFileHolds)
{
    FakeDesktop fake;
    TMain main(fake.desktop);
    main.NewWniosekExecute();
    TDocument *document = main.document();
    ASSERT_TRUE(document);
    // The longest value a file may hold.
    const QString longValue = QString(QStringLiteral("Długa nazwa ")).repeated(2000).left(kMaxValueLength);
    SetNodeValue(GetNodeById(document->Xml(), QStringLiteral("A1_PelnaNazwa")), longValue);
    main.CopyXmlToControls(document->Xml());
    EXPECT_EQ(qobject_cast<QLineEdit *>(main.FindComponentByName(QStringLiteral("A1_PelnaNazwa")))->text().size(),
              longValue.size());
    main.CopyControlsToXml(document->Xml(), document->TemplateXml());
    EXPECT_EQ(GetNodeValue(GetNodeById(document->Xml(), QStringLiteral("A1_PelnaNazwa"))), longValue);
}

class TaskSwitches : public RoundTripTest
{
};

TEST_F(TaskSwitches, LeaveTheSavedFileAsItWas)
{
    main->NewWniosekExecute();
    TDocument *document = main->document();
    document->AddJob();
    document->AddJob();
    for (int task : {0, 1}) {
        document->SelectJob(task, true);
        auto *title = qobject_cast<QLineEdit *>(
            main->FindComponentByName(QStringLiteral("B1_%1_TytulZadania").arg(task + 1)));
        ASSERT_TRUE(title);
        title->setText(QStringLiteral("Tytuł zadania %1\twiersz").arg(task + 1));
    }
    const QString first = dir.filePath(QStringLiteral("a.rvx"));
    ASSERT_TRUE(document->SaveAs(first));
    for (int task : {0, 1, 0, 1, 1, 0})
        document->SelectJob(task, true);
    const QString second = dir.filePath(QStringLiteral("b.rvx"));
    ASSERT_TRUE(document->SaveAs(second));
    QFile a(first);
    QFile b(second);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

// A task whose values cannot be shown (its budget's table is damaged in the
// document) is not selected: the task shown before stays selected with its
// own values in every field of its chapter and its attachments, and no
// task's values reach another, in the window or in the saved file.
TEST_F(TaskSwitches, ATaskThatCannotBeShownLeavesThePreviousOneSelected)
{
    main->NewWniosekExecute();
    TDocument *document = main->document();
    for (int task = 0; task < 3; ++task)
        document->AddJob();
    // Every field of every task a value of its own.
    std::map<QString, QString> shown[3];
    for (int task = 0; task < 3; ++task) {
        document->SelectJob(task, true);
        fill(task + 1);
        shown[task] = snapshot(task + 1);
    }
    ASSERT_GT(shown[1].size(), 190u);
    int different = 0;
    for (const auto &[id, value] : shown[1])
        different += shown[2].at(id) != value ? 1 : 0;
    // All but the sums the window derives from empty budgets.
    EXPECT_GT(different, int(shown[1].size()) * 2 / 3);
    const QString path = dir.filePath(QStringLiteral("wniosek.rvx"));
    ASSERT_TRUE(document->SaveAs(path));
    const xml::Document before = LoadXmlFromFile(path);
    document->SelectJob(1, true);
    expectSame(shown[1], snapshot(2), "task 2 shown");

    // The first cell of the third task's budget becomes a <te>.
    ASSERT_NO_FATAL_FAILURE(DamageFirstBudgetCell(document->Xml(), 3));

    try {
        document->SelectJob(2, true);
        FAIL() << "the damaged task was selected";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("TCell.Create() >> <th> or <td> expected!"));
    }
    EXPECT_EQ(document->CurrentJob(), 1);
    expectSame(shown[1], snapshot(2), "task 2 after the failed change");
    EXPECT_FALSE(main->FindComponentByName(QStringLiteral("BZ5_3_Podpis")));

    // The save refuses the damaged table, which the open would refuse, and
    // writes nothing; what it would have written (the controls copied into
    // the document) keeps every task's own values. The next task shown is
    // the first, with its own.
    const QString saved = dir.filePath(QStringLiteral("zapisany.rvx"));
    try {
        document->SaveAs(saved);
        FAIL() << "the damaged table was saved";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Wniosek nie został zapisany: tabela")))
            << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(saved));
    for (const char *part : {"B_1_Chapter", "B_2_Chapter", "B_3_Chapter", "B_1_AttBudzet", "B_2_AttBudzet"}) {
        const xml::Node was = GetNodeById(before, QString::fromLatin1(part));
        ASSERT_TRUE(was) << part;
        EXPECT_EQ(GetNodeById(document->Xml(), QString::fromLatin1(part)).toXml(), was.toXml()) << part;
    }
    document->SelectJob(0, true);
    expectSame(shown[0], snapshot(1), "task 1");
}
