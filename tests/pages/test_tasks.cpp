// The project type, driven through the real window: the layout each type
// gives the window.
#include "document/Configuration.h"
#include "document/XmlFields.h"
#include "document/document.h"
#include "grid/StringGrid.h"
#include "grid/StringGridEx.h"
#include "tests/support/FakeDesktop.h"
#include "ui/tasks/ProjectType.h"
#include "ui/tasks/TaskList.h"
#include "ui/window/MainForm.h"

#include "ui_Page_JednoZadanie.h"
#include "ui_Page_Zadania.h"
#include "ui_Page_Zalacznik4A.h"
#include "ui_Page_Zalacznik4B.h"
#include "ui_Page_Zalacznik5.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <array>
#include <deque>

namespace {

const QString kMultiYear = QStringLiteral("Projekt wieloletni");
const QString kOneYear = QStringLiteral("Projekt jednoroczny");
const QString kNameNotChosen = QStringLiteral("<Nazwa zadania jeszcze nie wybrana>");
const QString kTitleNotEntered = QStringLiteral("<Tytuł zadania jeszcze nie został wprowadzony>");
const QString kRefusal = QStringLiteral("Zmiana rodzaju projektu nie jest możliwa jesli rozpoczęto już edycję zadań!");
const QString kType5 = QStringLiteral("5) Prowadzenie grupowych i indywidualnych zajęć, które...");
const QString kType6 = QStringLiteral("6) Organizowanie i prowadzenie zintegrowanych działań...");
const QString kType12 = QStringLiteral("12) Opracowywanie lub wydawanie publikacji i wydawnictw");

class TasksTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        main.reset();
        FreeConfiguration(); // a test may have put another configuration in place
    }

    // The window as the user sees it, on the page of the tasks.
    void showWindow()
    {
        main->show();
        QApplication::setActiveWindow(main.get());
        main->mainNotebook()->setCurrentIndex(TMain::PageZadania);
        QApplication::processEvents();
    }

    void newApplicationOfType(QRadioButton *button)
    {
        main->NewWniosekExecute();
        ASSERT_TRUE(main->document());
        button->click();
        idle();
    }

    void addTask()
    {
        idle();
        ASSERT_TRUE(tasksPage().Zadania_Dodaj->isEnabled());
        tasksPage().Zadania_Dodaj->click();
    }

    void idle() { main->ApplicationEventsIdle(); }

    // Removes the task of the list's row (1-based, as the list numbers its
    // tasks) with these answers to the questions.
    void removeTask(int number, std::deque<MessageButton> answers)
    {
        idle();
        tasksPage().Zadania->SetRow(tasksPage().Zadania->FixedRows() + number - 1);
        fake.messages.answers = std::move(answers);
        ASSERT_TRUE(tasksPage().Zadania_Usun->isEnabled());
        tasksPage().Zadania_Usun->click();
    }

    // Leaves the field the way Tab leaves it.
    static void leave(QWidget *field)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }

    void doubleClickRow(int row)
    {
        StringGrid *tasks = tasksPage().Zadania;
        const QRect cell = tasks->CellRect(1, row);
        ASSERT_FALSE(cell.isEmpty()) << row;
        QTest::mouseDClick(tasks->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    QString selectedNode() const
    {
        const QTreeWidgetItem *item = main->navigator()->currentItem();
        return item ? item->text(0) : QString();
    }

    QString storedValue(const QString &id) const
    {
        return GetNodeValue(GetNodeById(main->document()->Xml(), id));
    }

    Ui::Page_Zadania &tasksPage() const { return *main->pages().pageZadania; }
    Ui::Page_JednoZadanie &taskPage() const { return *main->pages().pageB; }
    QRadioButton *multiYear() const { return tasksPage().RodzajProjektu1; }
    QRadioButton *oneYear() const { return tasksPage().RodzajProjektu2; }
    QComboBox *taskName() const { return taskPage().B1_NazwaZadania; }
    QLineEdit *taskTitle() const { return taskPage().B1_TytulZadania; }
    std::array<QCheckBox *, 3> subTasks() const
    {
        return {taskPage().B1_NazwaZadania_Podzadanie1, taskPage().B1_NazwaZadania_Podzadanie2,
                taskPage().B1_NazwaZadania_Podzadanie3};
    }
    QList<bool> ticks() const
    {
        QList<bool> out;
        for (QCheckBox *box : subTasks())
            out << box->isChecked();
        return out;
    }
    QList<bool> subTasksShown() const
    {
        QList<bool> out;
        for (QCheckBox *box : subTasks())
            out << !box->isHidden();
        return out;
    }
    static QStringList items(const QComboBox *combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }
    static QStringList shownTabs(const QTabWidget *tabs)
    {
        QStringList out;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i))
                out << tabs->tabText(i);
        return out;
    }
    QStringList gridRow(int row) const
    {
        StringGrid *tasks = tasksPage().Zadania;
        return {tasks->Cells(0, row), tasks->Cells(1, row), tasks->Cells(2, row)};
    }

    FakeDesktop fake;
    std::unique_ptr<TMain> main = std::make_unique<TMain>(fake.desktop);
};

// --- project type -----------------------------------------------------------------

struct TypeLayout
{
    const char *button;
    QString name;
    QString suffix;
    int skippedPeriods;
    QString selectorLabel;
    QStringList periods;
    QStringList tabs;
    QStringList targets;
    int scheduleColumns;
    QStringList years;   // row 0 from column 2 on
    QList<qint64> blocks; // the numbers of row 0 from column 2 on
    QStringList months;  // row 1 from column 2 on
    QString scheduleDescription;
    QString budgetDescription;
    QString budgetPeriod;
};

QStringList repeated(const QString &text, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << text;
    return out;
}

QList<qint64> repeatedNumber(qint64 number, int count)
{
    QList<qint64> out;
    for (int i = 0; i < count; ++i)
        out << number;
    return out;
}

const QStringList kTwelveMonths = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
const QString kTarget1 = QStringLiteral("1) Wejście osób niepełnosprawnych (beneficjentów projektu) na rynek pracy");
const QString kTarget2 = QStringLiteral("2) Zwiększenie samodzielności osób niepełnosprawnych (beneficjentów projektu)");

const TypeLayout kMultiYearLayout{
    "RodzajProjektu1",
    QStringLiteral("Projekt wieloletni"),
    QStringLiteral("WieleLat"),
    1,
    QStringLiteral("Zadanie może obejmować od dwóch do trzech okresów, o przedziałach czasowych:\n"
                   "  1) od dnia 1 stycznia 2010 roku do dnia 31 marca 2011 roku,\n"
                   "  2) od dnia 1 kwietnia 2011 roku do dnia 31 marca 2012 roku,\n"
                   "  3) od dnia 1 kwietnia 2012 roku do dnia 31 marca 2013 roku,\n"
                   "\n"
                   "Na ile okresów to zadanie zostało zaplanowane:"),
    {QStringLiteral("2 okresy, łącznie od dnia 1 stycznia 2010 roku do dnia 31 marca 2012 roku"),
     QStringLiteral("3 okresy, łącznie od dnia 1 stycznia 2010 roku do dnia 31 marca 2013 roku")},
    {QStringLiteral("Okres od 1 stycznia 2010 roku do dnia 31 marca 2011 roku"),
     QStringLiteral("Okres od 1 kwietnia 2011 roku do dnia 31 marca 2012 roku"),
     QStringLiteral("Okres od 1 kwietnia 2012 roku do dnia 31 marca 2013 roku")},
    {kTarget1, kTarget2},
    17,
    repeated(QStringLiteral("2010"), 12) + repeated(QStringLiteral("2011"), 3),
    repeatedNumber(2014, 12) + repeatedNumber(14017, 3),
    kTwelveMonths + QStringList{"I", "II", "III"},
    QStringLiteral("Harmonogram dla okresu od 1 stycznia 2010 roku do dnia 31 marca 2011 roku."),
    QStringLiteral("Budżet dla okresu od 1 stycznia 2010 roku do dnia 31 marca 2011 roku."),
    QStringLiteral("okresie od 2010-01-01 do 2011-03-31"),
};

const TypeLayout kOneYearLayout{
    "RodzajProjektu2",
    QStringLiteral("Projekt jednoroczny"),
    QStringLiteral("JedenRok"),
    0,
    QStringLiteral("Projekt roczny obejmuje okres od dnia 1 stycznia do dnia 31 grudnia.\nRok:"),
    {QStringLiteral("Rok 2010")},
    {QStringLiteral("Rok 2010")},
    {kTarget1, kTarget2, QStringLiteral("3) Rozwijanie form integracji społecznej osób niepełnosprawnych"),
     QStringLiteral("4) Poprawa jakości funkcjonowania otoczenia osób niepełnosprawnych"),
     QStringLiteral("5) Upowszechnianie pozytywnych postaw społecznych wobec osób niepełnosprawnych i wiedzy "
                    "dotyczącej niepełnosprawności")},
    14,
    repeated(QStringLiteral("2010"), 12),
    repeatedNumber(2014, 12),
    kTwelveMonths,
    QStringLiteral("Harmonogram dla roku 2010."),
    QStringLiteral("Budżet dla roku 2010."),
    QStringLiteral("roku 2010"),
};

} // namespace

TEST_F(TasksTest, EachProjectTypeLaysTheWindowOutAsTheConfigurationGivesIt)
{
    main->NewWniosekExecute();
    // The budget grids get their rows and columns with the task budget;
    // here they have the headings' cells already.
    main->pages().pageBZ5->BZ5_Grid->SetColCount(9);
    main->pages().pageBZ5->BZ5_GridSmall->SetRowCount(2);
    const Ui::Page_JednoZadanie &b = taskPage();
    StringGrid *schedule = main->pages().pageAZ4->AZ4_Grid;
    // Back and forth: each type replaces what the other one laid out.
    for (const TypeLayout *layout : {&kMultiYearLayout, &kOneYearLayout, &kMultiYearLayout}) {
        SCOPED_TRACE(layout->name.toStdString());
        auto *button = main->findChild<QRadioButton *>(QString::fromLatin1(layout->button));
        ASSERT_TRUE(button);
        button->click();
        const ProjectType &type = main->projectType();
        EXPECT_EQ(type.ProjectModeName, layout->name);
        EXPECT_EQ(type.IdSuffix, layout->suffix);
        EXPECT_EQ(type.SkipPeriodesCount, layout->skippedPeriods);
        EXPECT_EQ(type.AZ4MonthCount, layout->months.size());

        EXPECT_EQ(b.B1_IleLat_Label->text(), layout->selectorLabel);
        EXPECT_EQ(items(b.B1_IleLat), layout->periods);
        EXPECT_EQ(shownTabs(b.B3_PageControl), layout->tabs);
        EXPECT_EQ(shownTabs(b.B9_PageControl), layout->tabs);
        EXPECT_EQ(items(b.B1_CelZadania), layout->targets);

        EXPECT_EQ(main->pages().pageAZ4->AZ4_DescriptionLabel->text(), layout->scheduleDescription);
        ASSERT_EQ(schedule->ColCount(), layout->scheduleColumns);
        QStringList years, months;
        QList<qint64> blocks;
        for (int col = 2; col < schedule->ColCount(); ++col) {
            years << schedule->Cells(col, 0);
            blocks << schedule->Data(col, 0);
            months << schedule->Cells(col, 1);
            EXPECT_EQ(schedule->ColWidths(col), 30) << col;
        }
        EXPECT_EQ(years, layout->years);
        EXPECT_EQ(blocks, layout->blocks);
        EXPECT_EQ(months, layout->months);
        EXPECT_EQ(schedule->Cells(1, 0), QStringLiteral("Rok")); // the name columns stay

        const Ui::Page_Zalacznik5 &budget = *main->pages().pageBZ5;
        EXPECT_EQ(budget.BZ5_DescriptionLabel->text(), layout->budgetDescription);
        EXPECT_EQ(budget.BZ5_Grid->Cells(5, 0),
                  QStringLiteral("Wartość kosztów kwalifikowalnych\r\n w %1 (w zł)").arg(layout->budgetPeriod));
        EXPECT_EQ(budget.BZ5_GridSmall->Cells(1, 1),
                  QStringLiteral("Koszty kwalifikowalne w %1").arg(layout->budgetPeriod));
    }
    EXPECT_TRUE(fake.messages.shown.isEmpty());

    // A new application starts without a type: nothing of the last one stays.
    fake.messages.answers = {MessageButton::No};
    main->NewWniosekExecute();
    EXPECT_EQ(main->projectType().ProjectModeName, QString());
    EXPECT_EQ(main->projectType().IdSuffix, QString());
    EXPECT_FALSE(multiYear()->isChecked());
    EXPECT_EQ(b.B1_IleLat->count(), 0);
    EXPECT_EQ(b.B1_CelZadania->count(), 0);
    EXPECT_EQ(shownTabs(b.B3_PageControl), QStringList());
    EXPECT_EQ(shownTabs(b.B9_PageControl), QStringList());
    EXPECT_EQ(schedule->ColCount(), 2);
}

TEST_F(TasksTest, WithOneProjectTypeItsButtonIsCheckedAndDisabled)
{
    main.reset();
    QFile resource(QStringLiteral(":/config.xml"));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(resource.readAll());
    const QRegularExpression modes(QStringLiteral("<item id=\"NumberOfProjectModes\"[^>]*>.*?<value>([^<]*)</value>"),
                                   QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = modes.match(text);
    ASSERT_TRUE(match.hasMatch());
    text.replace(match.capturedStart(1), match.capturedLength(1), QStringLiteral("1"));
    SetConfiguration(std::make_unique<TConfiguration>(text.toUtf8()));
    main = std::make_unique<TMain>(fake.desktop);

    EXPECT_TRUE(multiYear()->isChecked());
    EXPECT_FALSE(multiYear()->isEnabled());
    EXPECT_EQ(multiYear()->text(), kMultiYear);
    for (QRadioButton *unused : {tasksPage().RodzajProjektu2, tasksPage().RodzajProjektu3}) {
        EXPECT_TRUE(unused->isHidden());
        EXPECT_FALSE(unused->isChecked());
        EXPECT_EQ(unused->text(), QStringLiteral("#"));
    }
    EXPECT_EQ(main->projectType().ProjectModeName, kMultiYear);
    EXPECT_EQ(items(taskPage().B1_IleLat), kMultiYearLayout.periods);
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}
