// Input filters, validators, hints and the "(Nie dotyczy)" action of the
// fields, driven through the real window.
#include "document/LineBreaks.h"
#include "document/XmlFields.h"
#include "tests/support/CannotRun.h"
#include "tests/support/FakeDesktop.h"
#include "tests/support/TableFullHint.h"
#include "ui/window/MainForm.h"
#include "ui/notify/Balloon.h"
#include "ui/notify/Notifications.h"
#include "ui/tasks/TaskList.h"
#include "grid/CellEditor.h"
#include "grid/DatePicker.h"
#include "grid/GridHelpers.h"
#include "ui/notify/Notifications.h"
#include "grid/StringGridEx.h"
#include "ui/fields/Validators.h"
#include "ui/window/WrapCheckBox.h"
#include "document/TableBounds.h"
#include "document/Xml.h"
#include "document/XmlFields.h"
#include "document/XmlIterator.h"
#include "document/document.h"

#include "ui_Page_DaneWnioskodawcy.h"
#include "ui_Page_JednoZadanie.h"
#include "ui_Page_Wstep.h"
#include "ui_Page_Zadania.h"
#include "ui_Page_Zalacznik2.h"
#include "ui_Page_Zalacznik3.h"
#include "ui_Page_Zalacznik4A.h"
#include "ui_Page_Zalacznik4B.h"
#include "ui_Page_Zalacznik5.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QTemporaryDir>
#include <QToolButton>
#include <QComboBox>
#include <QPushButton>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <functional>

// Readable points in test failures.
inline void PrintTo(const QPoint &point, std::ostream *os)
{
    *os << '(' << point.x() << ", " << point.y() << ')';
}

namespace {

class FieldsTest : public ::testing::Test
{
protected:
    FakeDesktop fake;
    std::unique_ptr<TMain> main = std::make_unique<TMain>(fake.desktop);

    void showPage(int page)
    {
        main->show();
        main->mainNotebook()->setCurrentIndex(page);
        QApplication::setActiveWindow(main.get());
        QApplication::processEvents();
    }

    // Types the text character by character, as a person would.
    static void type(QWidget *field, const QString &text)
    {
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }

    // Leaves the field the way Tab leaves it.
    static void leave(QWidget *field)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }

    // Pastes with Ctrl+V, as a person does.
    void paste(QWidget *field, const QString &text)
    {
        QApplication::clipboard()->setText(text);
        fake.clipboard.text = true;
        field->setFocus();
        main->ApplicationEventsIdle();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }

    // Long enough for the balloon's 300 ms tick to look at it a few times,
    // the window updated as it is when idle.
    void settle()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 1000) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            main->ApplicationEventsIdle();
        }
    }

    QList<TNotification *> notes() const
    {
        return main->notifications().notes();
    }

    // Saves the application under the name and opens it again (the open
    // one not saved), its checksum found right.
    void saveAndOpenAgain(const QString &name)
    {
        fake.files.saveAnswers = {name};
        main->ApplicationEventsIdle(); // the actions follow the document
        main->action(QStringLiteral("SaveWniosek"))->trigger();
        ASSERT_EQ(fake.messages.texts(), QStringList{QStringLiteral("Dokument zapisany!")});
        fake.messages.shown.clear();
        fake.messages.answers = {MessageButton::No};
        fake.files.openAnswers = {name};
        main->ApplicationEventsIdle();
        main->action(QStringLiteral("OpenWniosek"))->trigger();
        ASSERT_FALSE(fake.messages.shown.isEmpty());
        EXPECT_TRUE(fake.messages.texts().last().startsWith(QStringLiteral("Suma kontrolna poprawna!")))
            << fake.messages.texts().last().toStdString();
        ASSERT_TRUE(main->document());
    }

    // The editor of a cell, opened.
    static QWidget *cellEditor(TStringGridEx *grid, int col, int row)
    {
        grid->GetCell(col, row)->ShowEditor();
        QApplication::processEvents();
        return grid->CellEditor()->Edit()->ActiveEdit();
    }

    QLineEdit *edit(const char *name) const
    {
        auto *e = qobject_cast<QLineEdit *>(main->FindComponentByName(QString::fromLatin1(name)));
        EXPECT_TRUE(e) << name;
        return e;
    }
};

} // namespace

TEST(FieldChecks, WebAddressesAndPostCodes)
{
    const std::tuple<bool (*)(const QString &), const char *, bool> cases[] = {
        {IsWebAddressText, "HTTP://www.example.org", true},
        {IsWebAddressText, "https://example.org/strona", true},
        {IsWebAddressText, "www.example.org", false},
        {IsWebAddressText, "ftp://example.org", false},
        {IsWebAddressText, "http:/example.org", false},
        {IsPostCodeText, "00-950", true},
        {IsPostCodeText, "00950", false},
        {IsPostCodeText, "00-9500", false},
        {IsPostCodeText, "0a-950", false},
        {IsPostCodeText, "00 950", false},
    };
    for (const auto &[check, text, ok] : cases)
        EXPECT_EQ(check(QString::fromUtf8(text)), ok) << text;
    EXPECT_EQ(TrimBlanks(QStringLiteral(" \t a b \r\n")), QStringLiteral("a b"));
}

TEST_F(FieldsTest, ValidatorsReportWrongValuesWithTheirMessages)
{
    const QString date = QStringLiteral(
        "To nie jest prawidłowa data!\r\nPrawidłowa data składa się z trzech grup cyfr i dwóch separatorów \"-\", "
        "w formacie \"RRRR-MM-DD\".");
    const QString talmo = QStringLiteral(
        "To nie jest prawidłowy numer rejestru TALMO!\r\nPrawidłowy numer rejestru TALMO składa się z dużych liter "
        "i cyfr, wg schematu dwie cyfry, litera, cztery cyfry, litera, dwie cyfry (np. 22Q1234A8).");
    const QString phone = QStringLiteral(
        "To nie jest prawidłowy numer telefoniczny!\r\nPrawidłowy numer telefoniczny składa się ze cyfr i spacji, "
        "może też zawierać znak \"+\" na początku.");
    const QString cash = QStringLiteral(
        "To nie jest prawidłowa kwota pieniężna!\r\nPrawidłowa kwota pieniężna ma ma format \"9 999,00\", plus "
        "opcjonalnie \"zł\" lub \"PLN\".");
    const QString email = QStringLiteral(
        "To nie jest prawidłowy adres e-mail!\r\nPrawidłowy adres e-mail ma format \"user@example.com\".");
    const QString web = QStringLiteral(
        "To nie jest prawidłowy adres strony internetowej!\r\nPrawidłowy adres strony internetowej ma ma format "
        "\"http://domena.tld\" plus opcjonalnie nazwę podstrony.");
    const QString post = QStringLiteral(
        "To nie jest prawidłowy kod pocztowy!\r\nPrawidłowy kod pocztowy ma format \"XX-XXX\", gdzie X to cyfry od "
        "0 do 9.");
    const QString krs = QStringLiteral(
        "To nie jest prawidłowy numer KRS!\r\nPrawidłowy numer KRS zawiera dokładnie 10 cyfr, z czego pierwsze "
        "trzy są zawsze zerami.");
    const QString nip = QStringLiteral(
        "To nie jest prawidłowy NIP!\r\nPrawidłowy NIP zawiera dokładnie 10 cyfr, opcjonalnie rozdzielonych "
        "spacjami lub znakami \"-\". Ostatnia cyfra jest sumą kontrolną.");
    const QString regon = QStringLiteral(
        "To nie jest prawidłowy REGON!\r\nPrawidłowy REGON zawiera 9 lub 14 cyfr, opcjonalnie rozdzielonych "
        "spacjami lub znakami \"-\". Ostatnia cyfra jest sumą kontrolną.");
    struct Case
    {
        const char *field;
        const char *value;
        const QString &message;
    };
    const Case cases[] = {
        {"W_DataKonkursu", "2010-13-01", date},
        {"B1_Do", "2010-02-30", date},
        {"AZ3_DataOsw", "1.05.2010", date},
        {"A4_IdTalmo", "22Q1234A", talmo},
        {"A1_NrFaxu", "12-34", phone},
        {"A1_Kierunkowy", "++48", phone},
        {"BZ5_Telefon", "tel. 123", phone},
        {"A4_Kwota", "12a", cash},
        {"B9R3_KosztyInwest", "dużo", cash},
        {"A1_Email", "jan@example", email},
        {"A1_Email", "a@b@example.com", email},
        {"A1_Email", "@example.com", email},
        {"A1_Email", "jan kowalski@example.com", email},
        {"A1_Email", "józef@example.com", email},
        {"A1_Homesite", "www.example.org", web},
        {"A1_KodPocztowy", "00950", post},
        {"A5_NrRejestru", "1234567890", krs},
        {"AZ2_NIP", "1234567890", nip},
        {"A5_REGON", "123456780", regon},
    };
    for (const Case &c : cases) {
        QLineEdit *field = edit(c.field);
        ASSERT_TRUE(field);
        field->setText(QString::fromUtf8(c.value));
        leave(field);
        ASSERT_EQ(notes().size(), 1) << c.field;
        TNotification *note = notes().first();
        EXPECT_EQ(note->title(), QStringLiteral("Błąd weryfikacji!"));
        EXPECT_EQ(note->text(), QString(c.message).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))) << c.field;
        EXPECT_EQ(note->control(), field);
        EXPECT_EQ(note->severity(), Severity::Error);
        EXPECT_EQ(field->text(), QString::fromUtf8(c.value)); // the wrong text stays
        delete note;

        // Empty, blank and "(Nie dotyczy)" fields are never checked.
        for (const char *quiet : {"", "   ", "(Nie dotyczy)", "  (Nie dotyczy) "}) {
            field->setText(QString::fromLatin1(quiet));
            leave(field);
            EXPECT_TRUE(notes().isEmpty()) << c.field << " '" << quiet << "'";
        }
    }
}

TEST_F(FieldsTest, ValidatorsPassRightValues)
{
    const std::pair<const char *, const char *> cases[] = {
        {"B12_Data2", "2010-03-31"},     {"A4_IdTalmo", "22Q1234A8"},  {"A1_Kierunkowy", "+48"},
        {"AZ4_Telefon", "+"},            {"A1_Email", "biuro@fundacja.org.pl"},
        {"A1_Homesite", "HTTPS://fundacja.org.pl"}, {"A1_KodPocztowy", "00-950"}, {"A1_NrTelefonu", "+48 22 123"},
        {"A5_NrRejestru", "0000123456"}, {"A5_NIP", "123-456-32-18"}, {"A5_REGON", "123456785"},
    };
    for (const auto &[name, value] : cases) {
        QLineEdit *field = edit(name);
        ASSERT_TRUE(field);
        field->setText(QString::fromLatin1(value));
        leave(field);
        EXPECT_TRUE(notes().isEmpty()) << name << " " << value;
        EXPECT_EQ(field->text(), QString::fromLatin1(value));
    }
}

TEST_F(FieldsTest, AmountsAreRewrittenWhenLeft)
{
    const std::pair<const char *, const char *> cases[] = {
        {"1234,5", "1 234,50 zł"},
        {" 2 000 PLN ", "2 000,00 zł"},
        {"-15", "-15,00 zł"},
        {"0", "0,00 zł"},
    };
    for (QLineEdit *field : {edit("A4_Kwota"), edit("B9_WysSrotFinansBenefi"), edit("B9R5_WartWkladuRzecz")}) {
        for (const auto &[typed, shown] : cases) {
            field->setText(QString::fromUtf8(typed));
            leave(field);
            EXPECT_EQ(field->text(), QString::fromUtf8(shown)) << typed;
        }
    }
    EXPECT_TRUE(notes().isEmpty());

    // Enter does the same while typing; a text that is no amount becomes 0.
    QLineEdit *amount = edit("A4_Kwota");
    amount->setText(QStringLiteral("1234,5"));
    QTest::keyClick(amount, Qt::Key_Return);
    EXPECT_EQ(amount->text(), QStringLiteral("1 234,50 zł"));
    amount->setText(QStringLiteral("12a"));
    QTest::keyClick(amount, Qt::Key_Return);
    EXPECT_EQ(amount->text(), QStringLiteral("0,00 zł"));
    amount->setText(QStringLiteral("(Nie dotyczy)"));
    QTest::keyClick(amount, Qt::Key_Return);
    EXPECT_EQ(amount->text(), QStringLiteral("(Nie dotyczy)"));
    EXPECT_EQ(fake.sounds.beeps, 0);
}

TEST_F(FieldsTest, KeyFiltersLetOnlyTheirCharactersThrough)
{
    struct Case
    {
        const char *field;
        const char *typed;
        const char *kept;
        int refused;
    };
    const Case cases[] = {
        {"A1_NrTelefonu", "+48 12-3a4", "+48 1234", 2},
        {"BZ4_Telefon", "(22) 1", "22 1", 2},
        {"W_DataKonkursu", "2010/03 31", "20100331", 2},
        {"B1_Od", "2010-01-0x1", "2010-01-01", 1},
        {"A1_KodPocztowy", "00-95a0 ", "00-950", 2},
        {"B3_1_1", "12a-3 ", "123", 3},
        {"B3R4_LiczbaOsob", "-7", "7", 1},
        {"A5_NrRejestru", "00 12-3", "00123", 2},
        {"AZ2_NIP", "123-45 6x", "123-45 6", 1},
        {"A5_REGON", "12 3.4", "12 34", 1},
        {"A1_Email", "j\xC3\xB3zef@x.pl ", "jzef@x.pl", 2},
        {"A4_Kwota", "1 234,50 z\xC5\x82x", "1 234,50 zł", 1},
        {"B9R2_CalkowityKoszt", "-5 PLN!", "-5 PLN", 1},
    };
    for (const Case &c : cases) {
        QLineEdit *field = edit(c.field);
        ASSERT_TRUE(field);
        field->clear();
        const int beeps = fake.sounds.beeps;
        type(field, QString::fromUtf8(c.typed));
        EXPECT_EQ(field->text(), QString::fromUtf8(c.kept)) << c.field;
        EXPECT_EQ(fake.sounds.beeps - beeps, c.refused) << c.field;
    }
    // Keys that type nothing pass every filter.
    QLineEdit *date = edit("A8_Data");
    date->setText(QStringLiteral("2010"));
    QTest::keyClick(date, Qt::Key_Backspace);
    QTest::keyClick(date, Qt::Key_Left);
    EXPECT_EQ(date->text(), QStringLiteral("201"));
}

TEST_F(FieldsTest, RegistryNumberIsTypedPositionByPosition)
{
    showPage(TMain::PageDaneWnioskodawcy);
    // The number applies to an applicant obliged to pay.
    main->pages().pageA->A4_Zobowiazany_Tak->setChecked(true);
    QApplication::processEvents();
    QLineEdit *field = main->pages().pageA->A4_IdTalmo;
    ASSERT_TRUE(field->isEnabled());
    main->pages().pageA->A_ScrollBox->ensureWidgetVisible(field);
    field->setFocus();
    type(field, QStringLiteral("22q1234a8"));
    EXPECT_EQ(field->text(), QStringLiteral("22Q1234A8")); // letters become capitals
    EXPECT_EQ(fake.sounds.beeps, 0);

    // The tenth character is refused; the balloon says the number is right.
    type(field, QStringLiteral("1"));
    EXPECT_EQ(field->text(), QStringLiteral("22Q1234A8"));
    EXPECT_EQ(fake.sounds.beeps, 1);
    ASSERT_TRUE(main->balloonHint().isShown());
    EXPECT_EQ(main->balloonHint().balloon()->text(), TalmoNoIsValid);

    field->setText(QStringLiteral("22"));
    type(field, QStringLiteral("5"));
    EXPECT_EQ(field->text(), QStringLiteral("22"));
    EXPECT_EQ(main->balloonHint().balloon()->title(), QStringLiteral("Wskazówka"));
    EXPECT_EQ(main->balloonHint().balloon()->text(), TalmoNoExpectedLetter);
    type(field, QStringLiteral("QX"));
    EXPECT_EQ(field->text(), QStringLiteral("22Q"));
    EXPECT_EQ(main->balloonHint().balloon()->text(), TalmoNoExpectedDigit);
    EXPECT_EQ(fake.sounds.beeps, 3);

    // A wrong number of nine characters: refused without the balloon.
    field->setText(QStringLiteral("223456789"));
    main->HideBalloonHint();
    type(field, QStringLiteral("1"));
    EXPECT_FALSE(main->balloonHint().isShown());
    EXPECT_EQ(fake.sounds.beeps, 4);
}

TEST_F(FieldsTest, CharactersOutsideTheCodePageNeverEnterAField)
{
    showPage(TMain::PageDaneWnioskodawcy);
    QLineEdit *street = main->pages().pageA->A1_Ulica;
    street->setFocus();
    type(street, QStringLiteral("Łąkowa→"));
    EXPECT_EQ(street->text(), QStringLiteral("Łąkowa"));
    street->insert(QStringLiteral(" 1😀2€")); // as a paste does it
    EXPECT_EQ(street->text(), QStringLiteral("Łąkowa 12€"));
    QApplication::processEvents();
    ASSERT_TRUE(main->balloonHint().isShown());
    EXPECT_EQ(main->balloonHint().balloon()->text(), RefusedCharsHint(main->balloonHint(), QStringLiteral("😀")));

    QPlainTextEdit *memo = main->pages().pageA->A6_Nieodplatna;
    main->pages().pageA->A_ScrollBox->ensureWidgetVisible(memo);
    memo->setFocus();
    type(memo, QStringLiteral("ab"));
    memo->insertPlainText(QStringLiteral("c→\nd✓e"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("abc\nde"));
    memo->insertPlainText(QStringLiteral("\u2192"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("abc\nde"));
    QApplication::processEvents();
    EXPECT_EQ(main->balloonHint().balloon()->text(), RefusedCharsHint(main->balloonHint(), QStringLiteral("→")));

    // The task name is typed into an editable combo box.
    showPage(TMain::PageJednoZadanie);
    QComboBox *name = main->pages().pageB->B1_NazwaZadania;
    name->setFocus();
    type(name, QStringLiteral("Zajęcia ☺"));
    EXPECT_EQ(name->currentText(), QStringLiteral("Zajęcia "));
}

// No field takes more than the longest value the file may hold (a line
// break counting two): the rest of a paste is left out, and the user is told.
TEST_F(FieldsTest, NoFieldTakesMoreThanTheLongestValue)
{
    showPage(TMain::PageDaneWnioskodawcy);
    QLineEdit *street = main->pages().pageA->A1_Ulica;
    street->setFocus();
    street->setText(QStringLiteral("ul. "));
    street->insert(QStringLiteral("Długa ").repeated(4000)); // as a paste does it
    EXPECT_EQ(street->text().size(), kMaxValueLength);
    EXPECT_TRUE(street->text().startsWith(QStringLiteral("ul. Długa")));
    QApplication::processEvents();
    ASSERT_TRUE(main->balloonHint().isShown());
    EXPECT_EQ(main->balloonHint().balloon()->text(), ValueTooLongText());
    main->HideBalloonHint();
    // A character typed into a full field is told as well.
    type(street, QStringLiteral("x"));
    EXPECT_EQ(street->text().size(), kMaxValueLength);
    QApplication::processEvents();
    EXPECT_TRUE(main->balloonHint().isShown());
    main->HideBalloonHint();

    QPlainTextEdit *memo = main->pages().pageA->A6_Nieodplatna;
    main->pages().pageA->A_ScrollBox->ensureWidgetVisible(memo);
    memo->setFocus();
    memo->setPlainText(QStringLiteral("początek\n"));
    memo->moveCursor(QTextCursor::End);
    memo->insertPlainText(QStringLiteral("wiersz\n").repeated(3000));
    EXPECT_EQ(ToCrLf(memo->toPlainText()).size(), kMaxValueLength);
    EXPECT_TRUE(memo->toPlainText().startsWith(QStringLiteral("początek\nwiersz\n")));
    QApplication::processEvents();
    ASSERT_TRUE(main->balloonHint().isShown());
    EXPECT_EQ(main->balloonHint().balloon()->text(), ValueTooLongText());
    main->HideBalloonHint();

    // A paste into the middle, with characters the file cannot hold: those
    // go, then the rest of the paste beyond the longest value; what stood
    // after the caret stays.
    memo->setPlainText(QString(kMaxValueLength - 20, QLatin1Char('x')) + QStringLiteral("ZOSTAJE"));
    QTextCursor caret = memo->textCursor();
    caret.setPosition(kMaxValueLength - 20);
    memo->setTextCursor(caret);
    memo->insertPlainText(QString(5, QChar(0x2192)) + QString(95, QLatin1Char('y')));
    EXPECT_EQ(memo->toPlainText(), QString(kMaxValueLength - 20, QLatin1Char('x')) + QString(13, QLatin1Char('y'))
                                       + QStringLiteral("ZOSTAJE"));
}

// A one-line editor (a field, a one-line cell) shows a pasted line break as
// a blank and takes it as one, so that what it holds is what the file holds:
// a paste as long as the longest value saves and opens again as it was
// shown, and a longer one is cut to the longest value with the hint.
TEST_F(FieldsTest, ALinePasteWithLineBreaksSavesAndOpensAsShown)
{
    // Letters with a line feed for every 1 999th character.
    const auto withLineFeeds = [](int length) {
        QString text;
        for (int i = 1; i <= length; ++i)
            text += i % 1999 == 0 ? QChar(QLatin1Char('\n')) : QChar(QLatin1Char('a' + i % 26));
        return text;
    };
    Ui::Page_DaneWnioskodawcy &a = *main->pages().pageA;
    TStringGridEx *accounts = main->pages().pageAZ3->AZ3_Rachunki;
    TStringGridEx *budget = main->pages().pageBZ5->BZ5_Grid;
    // The name of the budget's first item.
    const auto item = [budget] {
        for (int r = budget->FixedRows(); r < budget->RowCount(); ++r)
            if (budget->Cells(0, r) == QStringLiteral("1.1.1"))
                return r;
        return -1;
    };
    struct Target
    {
        const char *what;
        int page;
        std::function<QWidget *()> open; // the editor to paste into
        std::function<QString()> value;
        bool cell;
    };
    const Target targets[] = {
        {"Gmina", TMain::PageDaneWnioskodawcy, [&] { return a.A1_Gmina; }, [&] { return a.A1_Gmina->text(); },
         false},
        {"E-mail", TMain::PageDaneWnioskodawcy, [&] { return a.A1_Email; }, [&] { return a.A1_Email->text(); },
         false},
        {"AZ3", TMain::PageZalacznik3, [&] { return cellEditor(accounts, 0, 1); },
         [&] { return accounts->Cells(0, 1); }, true},
        {"BZ5", TMain::PageZalacznik5, [&] { return cellEditor(budget, 1, item()); },
         [&] { return budget->Cells(1, item()); }, true},
    };
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("wniosek.rvx"));
    for (const Target &t : targets) {
        for (const int length : {kMaxValueLength, kMaxValueLength + 10}) {
            SCOPED_TRACE(std::string(t.what) + " " + std::to_string(length));
            fake.messages.answers = {MessageButton::No}; // the open one is not saved
            main->NewWniosekExecute();
            main->document()->AddJob();
            main->taskList().SelectJob(0);
            fake.messages.answers.clear();
            fake.messages.shown.clear();
            showPage(t.page);
            main->HideBalloonHint();
            const QString pasted = withLineFeeds(length);
            ASSERT_EQ(pasted.count(QLatin1Char('\n')), 10);
            paste(t.open(), pasted);
            QApplication::processEvents();
            const QString shown = QString(pasted).replace(QLatin1Char('\n'), QLatin1Char(' ')).left(kMaxValueLength);
            const bool cut = length > kMaxValueLength;
            EXPECT_EQ(main->balloonHint().isShown(), cut);
            if (cut && main->balloonHint().isShown()) {
                EXPECT_EQ(main->balloonHint().balloon()->text(), ValueTooLongText());
            }
            if (t.cell)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // the entry goes into its cell
            EXPECT_TRUE(t.value() == shown) << t.value().size() << " " << t.value().count(QLatin1Char('\n'));

            ASSERT_NO_FATAL_FAILURE(saveAndOpenAgain(name));
            main->taskList().SelectJob(0);
            EXPECT_TRUE(t.value() == shown) << t.value().size();
        }
    }
}

// A paste that a one-line editor takes other than it came (its line breaks
// blanks, its end beyond the longest value left out) is still one step of
// the editor's history: Ctrl+Z brings back the value it replaced, and what
// was typed before it; a step back brings back a text as the editor held it.
TEST_F(FieldsTest, CtrlZTakesBackAPasteThatALineEditorChanged)
{
    main->NewWniosekExecute();
    main->document()->AddJob();
    main->taskList().SelectJob(0);
    // The line editor of a table's first cell, opened unless it is open.
    const auto cellLine = [](TStringGridEx *grid) {
        if (!grid->CellEditor() || !grid->CellEditor()->IsOpen())
            grid->GetCell(0, 1)->ShowEditor();
        QApplication::processEvents();
        return qobject_cast<QLineEdit *>(grid->CellEditor()->Edit()->ActiveEdit());
    };
    const struct
    {
        const char *editor;
        int page;
        std::function<QLineEdit *()> open;
    } editors[] = {
        {"a field", TMain::PageDaneWnioskodawcy, [this] { return main->pages().pageA->A1_Gmina; }},
        {"a combo box", TMain::PageJednoZadanie, [this] { return main->pages().pageB->B1_NazwaZadania->lineEdit(); }},
        {"a cell", TMain::PageZalacznik3, [&] { return cellLine(main->pages().pageAZ3->AZ3_Rachunki); }},
    };
    const QString pastes[] = {
        QStringLiteral("ul. Długa 5\r\n00-001 Wieś"),
        QString(kMaxValueLength + 10, QLatin1Char('a')),
    };
    for (const auto &e : editors) {
        for (const QString &pasted : pastes) {
            SCOPED_TRACE(std::string(e.editor) + " " + std::to_string(pasted.size()));
            showPage(e.page);
            QLineEdit *edit = e.open();
            ASSERT_TRUE(edit);
            edit->setFocus();
            edit->setText(QStringLiteral("Stara"));
            edit->end(false);
            type(edit, QStringLiteral(" nazwa"));
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            paste(edit, pasted);
            ASSERT_NE(edit->text(), pasted);
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(edit->text(), QStringLiteral("Stara nazwa"));
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(edit->text(), QStringLiteral("Stara"));
            main->HideBalloonHint();
        }
        // A key typed into a full editor is refused, and what was typed
        // before it is still taken back.
        QLineEdit *edit = e.open();
        const QString full(kMaxValueLength - 1, QLatin1Char('a'));
        edit->setText(full);
        type(edit, QStringLiteral("bc"));
        EXPECT_EQ(edit->text(), full + QStringLiteral("b"));
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(edit->text() == full) << edit->text().size();
        main->HideBalloonHint();
        // Ctrl+Z brings back a loaded value's line break as it was.
        edit->setText(QStringLiteral("Linia 1\nLinia 2"));
        type(edit, QStringLiteral("!"));
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), QStringLiteral("Linia 1\nLinia 2!"));
    }
}

// A line separator or a paragraph separator pasted into a one-line field is
// a line break like any other: it becomes the blank the field shows, not a
// character the file cannot hold that is left out between two words.
TEST_F(FieldsTest, ALineSeparatorPastedIntoALineFieldBecomesABlank)
{
    main->NewWniosekExecute();
    showPage(TMain::PageDaneWnioskodawcy);
    QLineEdit *town = main->pages().pageA->A1_Gmina;
    for (const QChar separator : {QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)}) {
        SCOPED_TRACE(int(separator.unicode()));
        town->clear();
        main->HideBalloonHint();
        paste(town, QStringLiteral("Gmina") + separator + QStringLiteral("Wiejska"));
        QApplication::processEvents();
        EXPECT_EQ(town->text(), QStringLiteral("Gmina Wiejska"));
        EXPECT_FALSE(main->balloonHint().isShown());
    }
}

// A paste that a memo cannot hold whole is told, and the hint stays while
// the memo takes the paste and grows under it.
TEST_F(FieldsTest, APasteTooLongForAMemoIsToldWhileTheMemoGrows)
{
    main->NewWniosekExecute();
    showPage(TMain::PageDaneWnioskodawcy);
    QPlainTextEdit *memo = main->pages().pageA->A6_Nieodplatna;
    main->pages().pageA->A_ScrollBox->ensureWidgetVisible(memo);
    QApplication::processEvents();
    const int heightBefore = memo->height();
    paste(memo, QStringLiteral("Zajęcia w świetlicy, wiersz długi jak akapit opisu działania.\n").repeated(400));
    EXPECT_EQ(ToCrLf(memo->toPlainText()).size(), kMaxValueLength);
    settle();
    EXPECT_GT(memo->height(), heightBefore) << "the memo did not grow";
    ASSERT_TRUE(main->balloonHint().isShown()) << "the hint went as the memo grew";
    EXPECT_EQ(main->balloonHint().balloon()->text(), ValueTooLongText());
}

// A grid's hint points at a cell: when the grid grows by a row and the
// selection moves to another cell meanwhile, the hint goes rather than point
// at a cell it does not speak of.
TEST_F(FieldsTest, AGridsHintGoesWhenTheGridGrowsAndTheSelectionMoves)
{
    main->NewWniosekExecute();
    showPage(TMain::PageDaneWnioskodawcy);
    TStringGridEx *people = main->pages().pageA->A2_Reprezentanci;
    main->pages().pageA->A_ScrollBox->ensureWidgetVisible(people);
    people->setFocus();
    people->SetRow(1);
    settle();
    const QSize before = people->size();
    main->ShowBalloonHint(people, QStringLiteral("Wskazówka"), QStringLiteral("tekst"), Severity::Information,
                          false);
    ASSERT_TRUE(main->balloonHint().isShown());
    people->GetCell(0, 1)->SetText(QStringLiteral("Jan Kowalski"));
    QApplication::processEvents(); // the grid takes its new empty row
    ASSERT_EQ(people->RowCount(), 3);
    people->SetRow(2);
    settle();
    ASSERT_NE(people->size(), before) << "the grid did not grow";
    EXPECT_FALSE(main->balloonHint().isShown()) << "the hint moved to another cell";
}

// The characters a paste left out are named by their codes too, which any
// font can show, and shown beside them where the balloon can show them: one
// that the balloon's font has no picture for would show as an empty box, or
// as another font's picture of it, and is named by its code alone. The
// set-up's font, DejaVu Sans, draws "→", "①" and "😀", and neither "👍", a
// skin tone nor a Chinese character.
TEST_F(FieldsTest, APasteNamesTheCharactersLeftOutByTheirCodes)
{
    const QFontMetrics balloon(main->balloonHint().balloon()->font());
    for (const char32_t code : {0x2192, 0x2460, 0x1F600})
        if (!balloon.inFontUcs4(code))
            CANNOT_RUN("the balloon's font has no picture of a character the set-up's font draws");
    for (const char32_t code : {0x1F44D, 0x1F3FD, 0x4E2D, 0x5C71, 0x8DEF})
        if (balloon.inFontUcs4(code))
            CANNOT_RUN("the balloon's font draws a character the set-up's font has no picture of");

    main->NewWniosekExecute();
    showPage(TMain::PageDaneWnioskodawcy);
    QLineEdit *street = main->pages().pageA->A1_Ulica;
    struct Case
    {
        const char *pasted;
        const char *kept;
        const char *named;
    };
    const Case cases[] = {
        {"Ulica 😀 Główna", "Ulica  Główna", "😀 (U+1F600)"},
        {"Super 👍🏽!", "Super !", "U+1F44D, U+1F3FD"},
        {"a→b👍c", "abc", "→ (U+2192), U+1F44D"},
        {"中山路 1", " 1", "U+4E2D, U+5C71, U+8DEF"},
        {"a→b→c", "abc", "→ (U+2192)"},
        // A character with no picture of its own is named by its code alone:
        // shown, it would turn the rest of the hint around or sit on the
        // blank before it.
        {"a\u202Eb e\u0301", "ab e", "U+202E, U+0301"},
        {"①②③④⑤⑥⑦⑧⑨⑩", "", "① (U+2460), ② (U+2461), ③ (U+2462), ④ (U+2463), ⑤ (U+2464), ⑥ (U+2465), "
                              "⑦ (U+2466), ⑧ (U+2467), … (łącznie: 10)"},
    };
    for (const Case &c : cases) {
        street->clear();
        paste(street, QString::fromUtf8(c.pasted));
        EXPECT_EQ(street->text(), QString::fromUtf8(c.kept)) << c.pasted;
        QApplication::processEvents();
        ASSERT_TRUE(main->balloonHint().isShown()) << c.pasted;
        const QString hint = main->balloonHint().balloon()->text();
        EXPECT_TRUE(hint.startsWith(QStringLiteral("Pominięto znaki, których nie można zapisać we wniosku: ")
                                    + QString::fromUtf8(c.named) + QStringLiteral("\r\n")))
            << hint.toStdString();
        main->HideBalloonHint();
    }
}

// A memo filled to the longest value with a line break (Shift+Enter, or a
// pasted line separator) keeps to it as the file will hold it, a line break
// counting two: what would not fit is left out with the hint, and what was
// kept saves and opens again whole.
TEST_F(FieldsTest, AMemoAtTheLongestValueOpensAgainAsItWasSaved)
{
    const QString lineBreak(QChar::LineSeparator);
    const struct
    {
        int pasted;
        QString then; // "\u2028" alone is Shift+Enter, else pasted
        QString kept;
        bool told;
    } cases[] = {
        {kMaxValueLength - 1, lineBreak, QString(), true},
        {kMaxValueLength - 2, lineBreak, QStringLiteral("\n"), false},
        {kMaxValueLength - 10, QStringLiteral("abcd") + lineBreak + QStringLiteral("efgh"),
         QStringLiteral("abcd\nefgh"), false},
        {kMaxValueLength - 10, QStringLiteral("abcde") + lineBreak + QStringLiteral("fghij"),
         QStringLiteral("abcde\nfgh"), true},
    };
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("wniosek.rvx"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pasted);
        fake.messages.answers = {MessageButton::No}; // the open one is not saved
        main->NewWniosekExecute();
        fake.messages.answers.clear();
        fake.messages.shown.clear();
        showPage(TMain::PageDaneWnioskodawcy);
        QPlainTextEdit *memo = main->pages().pageA->A6_Nieodplatna;
        main->pages().pageA->A_ScrollBox->ensureWidgetVisible(memo);
        memo->setFocus();
        const QString prefix = QStringLiteral("Zażółć gęślą jaźń. ").repeated(kMaxValueLength / 19 + 1).left(c.pasted);
        QApplication::clipboard()->setText(prefix);
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(memo->toPlainText() == prefix);
        main->HideBalloonHint();
        if (c.then == lineBreak) {
            QTest::keyClick(memo, Qt::Key_Return, Qt::ShiftModifier);
        } else {
            QApplication::clipboard()->setText(c.then);
            QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        }
        // Compared by length and end: the whole text is too long to show.
        const auto end = [](const QString &text) { return std::pair(text.size(), text.right(12)); };
        EXPECT_EQ(end(memo->toPlainText()), end(prefix + c.kept));
        QApplication::processEvents();
        EXPECT_EQ(main->balloonHint().isShown(), c.told);
        if (c.told) {
            EXPECT_EQ(main->balloonHint().balloon()->text(), ValueTooLongText());
        }
        main->HideBalloonHint();

        ASSERT_NO_FATAL_FAILURE(saveAndOpenAgain(name));
        EXPECT_TRUE(main->pages().pageA->A6_Nieodplatna->toPlainText() == prefix + c.kept);
    }
}

TEST_F(FieldsTest, APasteIntoAMemoTallerThanTheWindowIsToldAtTheVisiblePartOfTheMemo)
{
    showPage(TMain::PageDaneWnioskodawcy);
    main->resize(main->minimumSize());
    QPlainTextEdit *memo = main->pages().pageA->A6_Nieodplatna;
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("wiersz %1").arg(i);
    memo->setPlainText(lines.join(QLatin1Char('\n')));
    main->setRelayoutPending(true);
    main->ApplicationEventsIdle();
    QScrollArea *box = main->pages().pageA->A_ScrollBox;
    ASSERT_GT(memo->height(), box->viewport()->height()) << "the memo is not taller than the window";
    // The memo's top in view, its bottom below the window.
    box->verticalScrollBar()->setValue(memo->mapTo(box->widget(), QPoint(0, 0)).y() - 20);
    QApplication::processEvents();
    const QRect shown = QRect(memo->mapToGlobal(QPoint(0, 0)), memo->size())
                            .intersected(QRect(box->viewport()->mapToGlobal(QPoint(0, 0)), box->viewport()->size()));
    ASSERT_FALSE(shown.isEmpty());
    ASSERT_GT(memo->mapToGlobal(QPoint(0, memo->height())).y(), main->mapToGlobal(QPoint(0, main->height())).y());

    memo->setFocus();
    memo->moveCursor(QTextCursor::Start);
    memo->insertPlainText(QStringLiteral("Zażółć→ "));
    QApplication::processEvents();
    ASSERT_TRUE(main->balloonHint().isShown()) << "the hint is skipped";
    EXPECT_EQ(main->balloonHint().balloon()->text(), RefusedCharsHint(main->balloonHint(), QStringLiteral("→")));
    const Balloon *balloon = main->balloonHint().balloon();
    const QPoint tip = balloon->mapToGlobal(balloon->tip());
    EXPECT_TRUE(shown.contains(tip)) << "the hint points outside the visible part of the memo";
    EXPECT_TRUE(memo->toPlainText().startsWith(QStringLiteral("Zażółć wiersz 0")));
}

TEST_F(FieldsTest, NonBreakingSpacesStayInTheFieldsAndTheFile)
{
    // Code page 1250 holds the non-breaking space (0xA0): it is kept as
    // typed or pasted, with no hint.
    const QString text = QStringLiteral("10\u00A0000\u00A0zł");
    main->NewWniosekExecute();
    showPage(TMain::PageDaneWnioskodawcy);
    QPlainTextEdit *memo = main->pages().pageA->A6_Nieodplatna;
    QLineEdit *line = main->pages().pageA->A1_Ulica;
    memo->setFocus();
    memo->insertPlainText(text + QStringLiteral("\n") + text);
    line->setFocus();
    line->insert(text);
    QApplication::processEvents();
    EXPECT_FALSE(main->balloonHint().isShown());
    main->document()->SyncXmlToGui();
    const auto stored = [&](const char *id) {
        return GetNodeValue(GetNodeById(main->document()->Xml(), QString::fromLatin1(id)));
    };
    EXPECT_EQ(stored("A6_Nieodplatna"), text + QStringLiteral("\r\n") + text);
    EXPECT_EQ(stored("A1_Ulica"), text);
}

TEST_F(FieldsTest, NieDotyczyFillsTheFocusedField)
{
    showPage(TMain::PageDaneWnioskodawcy);
    QLineEdit *field = main->pages().pageA->A1_NrFaxu;
    field->setFocus();
    main->ApplicationEventsIdle(); // the action follows the focused field
    main->action(QStringLiteral("EditNieDotyczy"))->trigger();
    EXPECT_EQ(field->text(), QStringLiteral("(Nie dotyczy)"));
    EXPECT_TRUE(fake.messages.shown.isEmpty()); // an empty field asks nothing

    field->setText(QStringLiteral("123"));
    fake.messages.answers = {MessageButton::Cancel};
    main->EditNieDotyczyExecute();
    ASSERT_EQ(fake.messages.shown.size(), 1);
    EXPECT_EQ(fake.messages.shown[0].text,
              QStringLiteral("Aktualna kontrolka nie jest pusta!\r\nCzy na pewno chcesz wypełnić ją tekstem "
                             "\"(Nie dotyczy)\"?"));
    EXPECT_EQ(fake.messages.shown[0].buttons, MessageButton::Yes | MessageButton::Cancel);
    EXPECT_EQ(field->text(), QStringLiteral("123"));
    fake.messages.answers = {MessageButton::Yes};
    main->EditNieDotyczyExecute();
    EXPECT_EQ(field->text(), QStringLiteral("(Nie dotyczy)"));

    QPlainTextEdit *memo = main->pages().pageA->A7_Przedmiot;
    memo->setPlainText(QStringLiteral("handel"));
    memo->setFocus();
    fake.messages.answers = {MessageButton::Yes};
    main->EditNieDotyczyExecute();
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("(Nie dotyczy)"));

    // A computed amount keeps its value.
    QLineEdit *total = main->pages().pageA->A9_TotalPrzyznana;
    total->setText(QStringLiteral("0,00 zł"));
    total->setFocus();
    const int asked = static_cast<int>(fake.messages.shown.size());
    main->EditNieDotyczyExecute();
    EXPECT_EQ(total->text(), QStringLiteral("0,00 zł"));
    EXPECT_EQ(fake.messages.shown.size(), asked);
}

TEST_F(FieldsTest, DateAndBudgetHintsWhileTyping)
{
    showPage(TMain::PageWstep);
    QLineEdit *date = main->pages().pageWstep->W_DataKonkursu;
    date->setText(QStringLiteral("2008-1"));
    EXPECT_FALSE(main->balloonHint().isShown()); // position 7 is not typed yet
    date->setText(QStringLiteral("2008/"));
    ASSERT_TRUE(main->balloonHint().isShown());
    EXPECT_EQ(main->balloonHint().balloon()->text(), QStringLiteral("prawidłowy format Daty to \"RRRR-MM-DD\""));
    main->HideBalloonHint();
    date->setText(QStringLiteral("(Nie dotyczy)"));
    EXPECT_FALSE(main->balloonHint().isShown());
    // A field of a page that is not shown gets no hint.
    main->pages().pageA->A8_Data->setText(QStringLiteral("x"));
    EXPECT_FALSE(main->balloonHint().isShown());

    showPage(TMain::PageJednoZadanie);
    main->pages().pageB->B9_PageControl->setCurrentWidget(main->pages().pageB->B9_Sheet2);
    main->pages().pageB->B_ScrollBox->ensureWidgetVisible(main->pages().pageB->B9R2_WysSrotFinans);
    QApplication::processEvents();
    // Values loaded into the fields, as a change of task loads them, bring no
    // hint: only the user's own edits do.
    QLineEdit *resources = main->pages().pageB->B9R2_WysSrotFinans;
    QLineEdit *payments = main->pages().pageB->B9R2_WysSrotFinansBenefi;
    resources->setText(QStringLiteral("100,00 zł"));
    payments->setText(QStringLiteral("150,00 zł"));
    EXPECT_FALSE(main->balloonHint().isShown());
    const auto retype = [](QLineEdit *field, const QString &text) {
        field->setFocus();
        field->selectAll();
        type(field, text);
    };
    retype(payments, QStringLiteral("50"));
    EXPECT_FALSE(main->balloonHint().isShown());
    retype(payments, QStringLiteral("150"));
    ASSERT_TRUE(main->balloonHint().isShown());
    EXPECT_EQ(main->balloonHint().control(), payments);
    EXPECT_EQ(main->balloonHint().balloon()->text(), QStringLiteral("Suma w tym polu nie może być wyższa niż suma w polu "
                                                      "\"B.1. Wysokość środków finansowych:\"."));
    retype(resources, QStringLiteral("90"));
    EXPECT_EQ(main->balloonHint().control(), resources);
    EXPECT_EQ(main->balloonHint().balloon()->text(), QStringLiteral("Suma w tym polu nie może być niższa niż suma w polu "
                                                      "\"W tym wpłaty i opłaty beneficjentów ostatecznych "
                                                      "zadania:\"."));
}

// A click on the hint balloon where it covers another field is the user's
// click on that field: the balloon goes, the field takes the focus and what
// is typed next lands in it. Only the balloon's close button is its own.
TEST_F(FieldsTest, AClickOnAHintReachesTheFieldUnderIt)
{
    showPage(TMain::PageJednoZadanie);
    Ui::Page_JednoZadanie &b = *main->pages().pageB;
    b.B9_PageControl->setCurrentWidget(b.B9_Sheet1);
    b.B_ScrollBox->ensureWidgetVisible(b.B9_WartWkladuRzecz);
    QApplication::processEvents();
    QLineEdit *payments = b.B9_WysSrotFinansBenefi;
    payments->setFocus();
    type(payments, QStringLiteral("1200"));
    ASSERT_TRUE(main->balloonHint().isShown());
    Balloon *balloon = main->balloonHint().balloon();

    // The first field below that the balloon covers, at a spot of the
    // balloon's body away from its close button (top right).
    QLineEdit *covered = nullptr;
    QPoint spot;
    for (QLineEdit *field : {b.B9_WartWkladuNiefinansWolont, b.B9_WartWkladuRzecz}) {
        const QRect onScreen(field->mapToGlobal(QPoint(0, 0)), field->size());
        for (int x = onScreen.left() + 2; x < onScreen.right() && !covered; x += 4) {
            const QPoint at(x, onScreen.center().y());
            const QPoint inBalloon = balloon->mapFromGlobal(at);
            if (balloon->outline().contains(inBalloon) && inBalloon.x() < balloon->width() / 2) {
                covered = field;
                spot = inBalloon;
            }
        }
        if (covered)
            break;
    }
    ASSERT_TRUE(covered) << "the balloon covers no field below";
    QTest::mouseClick(balloon->windowHandle(), Qt::LeftButton, {}, spot);
    QApplication::processEvents();
    EXPECT_FALSE(main->balloonHint().isShown());
    EXPECT_TRUE(covered->hasFocus()) << "the click stayed with the balloon";
    type(QApplication::focusWidget(), QStringLiteral("3000"));
    EXPECT_EQ(covered->text(), QStringLiteral("3000"));
    EXPECT_EQ(payments->text(), QStringLiteral("1 200,00 zł"));

    // A click on a button under the balloon presses the button.
    main->ShowBalloonHint(payments, QStringLiteral("Wskazówka"), QStringLiteral("tekst"),
                          Severity::Information, false);
    ASSERT_TRUE(main->balloonHint().isShown());
    QPushButton under(balloon->parentWidget());
    under.setGeometry(QRect(under.parentWidget()->mapFromGlobal(balloon->mapToGlobal(QPoint(0, 0))),
                            balloon->size()));
    under.show();
    under.raise();
    balloon->raise();
    int pressed = 0;
    QObject::connect(&under, &QPushButton::clicked, [&pressed] { ++pressed; });
    const QPoint middle(balloon->width() / 3, balloon->height() / 2);
    ASSERT_TRUE(balloon->outline().contains(middle));
    QTest::mouseClick(balloon->windowHandle(), Qt::LeftButton, {}, middle);
    QApplication::processEvents();
    EXPECT_FALSE(main->balloonHint().isShown());
    EXPECT_EQ(pressed, 1);

    // The close button (at the body's top right) only closes the balloon.
    main->ShowBalloonHint(payments, QStringLiteral("Wskazówka"), QStringLiteral("tekst"),
                          Severity::Information, false);
    ASSERT_TRUE(main->balloonHint().isShown());
    const int bodyTop = balloon->tip().y() == 0 ? 12 : 0;
    QTest::mouseClick(balloon->windowHandle(), Qt::LeftButton, {}, QPoint(balloon->width() - 16, bodyTop + 14));
    QApplication::processEvents();
    EXPECT_FALSE(main->balloonHint().isShown());
    EXPECT_EQ(pressed, 1);
}

// Wherever the balloon stands over a control, a click on it lands on the
// control at the spot clicked: in a text the caret goes to the character
// under the pointer, in a table the cell under the pointer becomes current.
TEST_F(FieldsTest, AClickOnAHintLandsOnTheSpotAimedAt)
{
    main->NewWniosekExecute();
    showPage(TMain::PageDaneWnioskodawcy);
    Ui::Page_DaneWnioskodawcy &a = *main->pages().pageA;
    QLineEdit *name = a.A1_PelnaNazwa;
    name->setText(QStringLiteral("Fundacja Pomocy Osobom Niepełnosprawnym „Razem” imienia Jana Kowalskiego w Łodzi"));
    TStringGridEx *people = a.A3_OsobyUpowaznione;
    people->SetCells(0, 1, QStringLiteral("Małgorzata Wiśniewska"));
    people->SetCells(1, 1, QStringLiteral("+48 42 123 45 67"));
    people->SetCells(2, 1, QStringLiteral("biuro@razem.org.pl"));
    const QPoint nothing(-1, -1); // where a click selects nothing
    const auto cellAt = [people, nothing](const QPoint &at) {
        int col = -1;
        int row = -1;
        const bool cell = people->MouseToCell(at.x(), at.y(), col, row);
        return cell && col >= people->FixedCols() && row >= people->FixedRows() ? QPoint(col, row) : nothing;
    };

    struct Case
    {
        const char *what;
        QWidget *control;                       // what takes the focus
        QWidget *clicked;                       // what takes the click
        std::function<QPoint(QPoint)> landsAt;  // what a click at a point of it gives
        std::function<QPoint()> landed;         // what it shows after the click
    };
    const Case cases[] = {
        {"text field", name, name, [name](const QPoint &at) { return QPoint(name->cursorPositionAt(at), 0); },
         [name] { return QPoint(name->cursorPosition(), 0); }},
        {"table", people, people->viewport(), cellAt, [people] { return QPoint(people->Col(), people->Row()); }},
    };
    Balloon *balloon = main->balloonHint().balloon();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        name->setCursorPosition(0);
        people->FocusCell(0, 1);
        people->CommitEdit();
        a.A_ScrollBox->ensureWidgetVisible(c.control, 50, 120);
        a.A1_Miejscowosc->setFocus();
        QApplication::processEvents();
        // The balloon's body from the control's top edge down, its left
        // edge well inside the control.
        const QRect control(c.clicked->mapToGlobal(QPoint(0, 0)), c.clicked->size());
        main->balloonHint().ShowBalloonHintAt(QPoint(control.left() + 150, control.top() - 11),
                                              QStringLiteral("Wskazówka"),
                                              QStringLiteral("Pole może zawierać kilka wierszy tekstu; "
                                                             "kliknięcie w dymek trafia w pole pod nim."),
                                              Severity::Information);
        ASSERT_TRUE(main->balloonHint().isShown());
        // A spot of the balloon over the control, away from the close
        // button, where the balloon's own coordinates would land elsewhere.
        QPoint spot(-1, -1);
        for (int y = control.top() + 2; y < control.bottom() && spot.x() < 0; y += 3) {
            for (int x = control.left() + 2; x < control.right() && spot.x() < 0; x += 3) {
                const QPoint inBalloon = balloon->mapFromGlobal(QPoint(x, y));
                const QPoint aimedAt = c.landsAt(c.clicked->mapFromGlobal(QPoint(x, y)));
                if (balloon->outline().contains(inBalloon) && inBalloon.x() < balloon->width() / 2
                    && QApplication::widgetAt(QPoint(x, y)) == balloon && aimedAt != nothing
                    && aimedAt != c.landsAt(inBalloon) && aimedAt != c.landed())
                    spot = inBalloon;
            }
        }
        ASSERT_GE(spot.x(), 0) << "the balloon covers no spot that tells the two apart";
        const QPoint aimedAt = c.landsAt(c.clicked->mapFromGlobal(balloon->mapToGlobal(spot)));
        QTest::mouseClick(balloon->windowHandle(), Qt::LeftButton, {}, spot);
        QApplication::processEvents();
        EXPECT_FALSE(main->balloonHint().isShown());
        EXPECT_EQ(c.landed(), aimedAt);
        QWidget *focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == c.control || c.control->isAncestorOf(focus)) << "the click stayed with the balloon";
    }
}

TEST_F(FieldsTest, TaskTypesAndProjectTypes)
{
    QComboBox *name = main->pages().pageB->B1_NazwaZadania;
    ASSERT_EQ(name->count(), 12);
    EXPECT_EQ(name->itemText(0), QStringLiteral("1) Prowadzenie rehabilitacji osób niepełnosprawnych"));
    EXPECT_EQ(name->itemText(4), QStringLiteral("5) Prowadzenie grupowych i indywidualnych zajęć, które..."));
    EXPECT_EQ(name->itemText(11), QStringLiteral("12) Opracowywanie lub wydawanie publikacji i wydawnictw"));
    EXPECT_TRUE(name->currentText().isEmpty());
    EXPECT_TRUE(name->isEditable()); // another name may be typed

    // Every type has its description and the sub-tasks of types 5, 6 and 12.
    int types = 0;
    for (TXmlterator it(main->taskList().ListaZadan.documentElement(), imTagName, QString(), QStringLiteral("zadanie")); !it.Eof();
         it.Next()) {
        ++types;
        const xml::Node opis = it.Current().firstChildElement(QStringLiteral("opis"));
        ASSERT_FALSE(opis.isNull());
        EXPECT_GE(opis.text().size(), 52);
        EXPECT_LE(opis.text().size(), 612);
        int subTasks = 0;
        for (xml::Node n = it.Current().firstChildElement(QStringLiteral("podzadanie")); !n.isNull();
             n = n.nextSiblingElement(QStringLiteral("podzadanie")))
            ++subTasks;
        EXPECT_EQ(subTasks, types == 5 || types == 6 ? 3 : types == 12 ? 2 : 0) << types;
    }
    EXPECT_EQ(types, 12);

    // Two project types in the built-in configuration; the third button is hidden.
    const auto *page = main->pages().pageZadania.get();
    EXPECT_EQ(page->RodzajProjektu1->text(), QStringLiteral("Projekt wieloletni"));
    EXPECT_EQ(page->RodzajProjektu2->text(), QStringLiteral("Projekt jednoroczny"));
    EXPECT_EQ(page->RodzajProjektu3->text(), QStringLiteral("#"));
    EXPECT_FALSE(page->RodzajProjektu1->isHidden());
    EXPECT_TRUE(page->RodzajProjektu3->isHidden());
    EXPECT_FALSE(page->RodzajProjektu3->isEnabled());
    for (QRadioButton *b : {page->RodzajProjektu1, page->RodzajProjektu2, page->RodzajProjektu3})
        EXPECT_FALSE(b->isChecked());
}

TEST_F(FieldsTest, TablesOfThePagesAreSetUp)
{
    struct Table
    {
        TStringGridEx *grid;
        QStringList titles;
        std::vector<TCellKind> kinds;
    };
    const Table tables[] = {
        {main->pages().pageA->A2_Reprezentanci, {"Imię i Nazwisko", "Funkcja"}, {TCellKind::Text, TCellKind::Text}},
        {main->pages().pageA->A3_OsobyUpowaznione,
         {"Imię i Nazwisko", "Nr. Telefonu", "E-mail"},
         {TCellKind::Text, TCellKind::Phone, TCellKind::Email}},
        {main->pages().pageA->A9_InfoOKorzystaniu,
         {},
         {TCellKind::Text, TCellKind::Text, TCellKind::Date, TCellKind::Cash, TCellKind::Date, TCellKind::Cash,
          TCellKind::Cash}},
        {main->pages().pageAZ3->AZ3_Rachunki,
         {"Nazwa banku", "Nr rachunku", "Informacja o ewentualnych obciążeniach"},
         {TCellKind::Text, TCellKind::IBAN, TCellKind::Text}},
    };
    for (const Table &t : tables) {
        const std::string name = t.grid->objectName().toStdString();
        ASSERT_EQ(t.grid->ColCount(), int(t.kinds.size())) << name;
        EXPECT_EQ(t.grid->FixedRows(), 1) << name;
        EXPECT_EQ(t.grid->FixedCols(), 0) << name;
        EXPECT_EQ(t.grid->RowCount(), 2) << name; // one empty row to start an entry in
        for (int c = 0; c < t.grid->ColCount(); ++c) {
            ASSERT_TRUE(t.grid->GetColumnCell(c)) << name << c;
            EXPECT_EQ(t.grid->GetColumnCell(c)->Kind(), t.kinds[c]) << name << c;
            EXPECT_EQ(t.grid->GetCell(c, 1)->Kind(), t.kinds[c]) << name << c;
            if (!t.titles.isEmpty()) {
                EXPECT_EQ(t.grid->Cells(c, 0), t.titles[c]) << name;
            }
        }
        // The header control went into its grid.
        auto *header = t.grid->findChild<HeaderControl *>(t.grid->objectName() + QStringLiteral("_Cfg"));
        ASSERT_TRUE(header) << name;
        EXPECT_TRUE(header->isHidden());
    }
    TStringGridEx *support = main->pages().pageA->A9_InfoOKorzystaniu;
    EXPECT_TRUE(support->GetColumnCell(0)->Multiline());
    EXPECT_TRUE(support->GetColumnCell(1)->Multiline());
    EXPECT_FALSE(support->GetColumnCell(2)->Multiline());
    EXPECT_TRUE(support->GetCell(5, 0)->Multiline());
    EXPECT_TRUE(support->GetCell(6, 0)->Multiline());
    EXPECT_EQ(support->RowHeights(0), 50);
    EXPECT_TRUE(support->Options() & GridOption::RowSizing);

    StringGrid *tasks = main->pages().pageZadania->Zadania;
    EXPECT_EQ(tasks->ColCount(), 3);
    EXPECT_EQ(tasks->FixedCols(), 1);
    EXPECT_EQ(tasks->FixedRows(), 1);
    EXPECT_TRUE(tasks->Options() & GridOption::RowSelect);
    EXPECT_EQ(tasks->toolTip(), QStringLiteral("Kliknij podwójnie aby przejść do wybranego Zadania."));

    StringGrid *schedule = main->pages().pageAZ4->AZ4_Grid;
    EXPECT_EQ(schedule->RowCount(), 5); // six rows, then the reset of every field keeps one below the fixed ones
    EXPECT_EQ(schedule->ColCount(), 14);
    EXPECT_EQ(schedule->FixedRows(), 4);
    EXPECT_EQ(schedule->FixedCols(), 1);
    EXPECT_EQ(schedule->ColWidths(0), 45);
    EXPECT_EQ(schedule->ColWidths(1), 300);
    EXPECT_EQ(schedule->ColWidths(13), 30);
    const QStringList firstColumns = {"", "Rok", "", "Miesiąc", " ", "Czas trwania całego projektu", " ",
                                      "Nazwa zadania i jego podzadań"};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(schedule->Cells(0, row), firstColumns[row * 2]);
        EXPECT_EQ(schedule->Cells(1, row), firstColumns[row * 2 + 1]);
    }

    StringGrid *taskSchedule = main->pages().pageBZ4->BZ4_Grid;
    EXPECT_EQ(taskSchedule->ColCount(), 13);
    EXPECT_EQ(taskSchedule->RowCount(), 4);
    EXPECT_EQ(taskSchedule->FixedRows(), 3);
    EXPECT_EQ(taskSchedule->ColWidths(0), 200);
    EXPECT_EQ(taskSchedule->ColWidths(12), 30);
    EXPECT_EQ(taskSchedule->Cells(0, 0), QStringLiteral("Miesiąc"));
    EXPECT_EQ(taskSchedule->Cells(0, 1), QStringLiteral("Czas trwania całego zadania"));
    EXPECT_EQ(taskSchedule->Cells(0, 2), QStringLiteral("Nazwa podzadania"));
    EXPECT_EQ(taskSchedule->Cells(1, 0), QStringLiteral(" I "));
    EXPECT_EQ(taskSchedule->Cells(12, 0), QStringLiteral("XII"));
    EXPECT_TRUE(taskSchedule->Options() & GridOption::AlwaysShowEditor);

    // The budget grids start without fixed rows or columns.
    for (TStringGridEx *budget : {main->pages().pageBZ5->BZ5_Grid, main->pages().pageBZ5->BZ5_GridSmall}) {
        EXPECT_EQ(budget->FixedRows(), 0) << budget->objectName().toStdString();
        EXPECT_EQ(budget->FixedCols(), 0) << budget->objectName().toStdString();
    }
}

TEST_F(FieldsTest, PartATablesKeepOneEmptyRowAndTheirTotals)
{
    TStringGridEx *people = main->pages().pageA->A2_Reprezentanci;
    auto fill = [](TStringGridEx *grid, int row, const QStringList &texts) {
        for (int c = 0; c < texts.size(); ++c)
            grid->GetCell(c, row)->SetText(texts[c]);
        QApplication::processEvents(); // the rows are tidied once the change is done
    };
    fill(people, 1, {"Jan Kowalski", "Prezes"});
    EXPECT_EQ(people->RowCount(), 3);
    fill(people, 2, {"Anna Nowak", "Skarbnik"});
    fill(people, 3, {"Piotr Wiśniewski", ""});
    ASSERT_EQ(people->RowCount(), 5);
    // A row emptied in the middle goes; the rows below move up.
    fill(people, 2, {"", ""});
    ASSERT_EQ(people->RowCount(), 4);
    EXPECT_EQ(people->Cells(0, 2), QStringLiteral("Piotr Wiśniewski"));
    EXPECT_TRUE(people->Cells(0, 3).isEmpty());

    TStringGridEx *support = main->pages().pageA->A9_InfoOKorzystaniu;
    fill(support, 1, {"Warsztaty", "1/2008", "2008-03-01", "1234,5", "2008-12-31", "1000", "1 000,25"});
    fill(support, 2, {"Szkolenia", "2/2008", "", "200", "", "", "200"});
    EXPECT_EQ(support->RowCount(), 4);
    EXPECT_EQ(main->pages().pageA->A9_TotalPrzyznana->text(), QStringLiteral("1 434,50 zł"));
    EXPECT_EQ(main->pages().pageA->A9_TotalRozliczona->text(), QStringLiteral("1 200,25 zł"));
    // A long purpose makes its row taller, never lower.
    const int before = support->RowHeights(1);
    fill(support, 1, {QStringLiteral("Warsztaty ").repeated(20)});
    EXPECT_GT(support->RowHeights(1), before);
}

// A table filled to the most rows the application can hold gets no new
// empty row: the user who fills its last row is told so on the table, once,
// and again only after the table has had room.
TEST_F(FieldsTest, AnEntryTableFilledToItsLastRowSaysItHoldsNoMore)
{
    main->NewWniosekExecute();
    Ui::Page_DaneWnioskodawcy &a = *main->pages().pageA;
    a.A9_CzyKorzystal_Tak->click(); // the support table is open to entries
    main->ApplicationEventsIdle();
    // Each table with a column of one line and an entry that fills it.
    const struct
    {
        TStringGridEx *grid;
        int page;
        int col;
        const char *entry;
    } tables[] = {
        {a.A2_Reprezentanci, TMain::PageDaneWnioskodawcy, 0, "Jan Kowalski"},
        {a.A3_OsobyUpowaznione, TMain::PageDaneWnioskodawcy, 0, "Anna Nowak"},
        {a.A9_InfoOKorzystaniu, TMain::PageDaneWnioskodawcy, 3, "1 000,00"},
        {main->pages().pageAZ3->AZ3_Rachunki, TMain::PageZalacznik3, 0, "Bank"},
    };
    main->resize(1366, 768);
    for (const auto &[grid, page, col, entry] : tables) {
        SCOPED_TRACE(grid->objectName().toStdString());
        showPage(page);
        const int largest = LargestTable(grid->objectName())->rows;
        // Every row but the last filled; the last, empty, is the one a user
        // fills next.
        grid->BeginUpdate();
        grid->SetRowCount(largest);
        for (int row = grid->FixedRows(); row < largest - 1; ++row)
            grid->GetCell(0, row)->SetText(QStringLiteral("Wpis %1").arg(row));
        grid->EndUpdate();
        main->HideBalloonHint();
        const auto enter = [&](const QString &text) {
            grid->setFocus();
            QWidget *edit = cellEditor(grid, col, largest - 1);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Delete);
            type(edit, text);
            QTest::keyClick(edit, Qt::Key_Tab);
            QApplication::processEvents(); // the rows are tidied once the change is done
            // The table laid out and in view, as the user who types in it
            // has it, when it tells.
            main->setRelayoutPending(true);
            main->ApplicationEventsIdle();
            main->pageScrollBox(page)->ensureWidgetVisible(grid);
            QApplication::processEvents();
        };
        enter(QString::fromUtf8(entry));
        EXPECT_EQ(grid->RowCount(), largest);
        EXPECT_TRUE(ToldFull(*main, grid, QStringLiteral("1 000")));
        // Another entry in the same row: the table has said it.
        main->HideBalloonHint();
        enter(QStringLiteral("2"));
        EXPECT_FALSE(main->balloonHint().isShown());
        // Emptied, the last row leaves room; filled again, the table says it
        // again.
        enter(QString());
        EXPECT_FALSE(main->balloonHint().isShown());
        enter(QString::fromUtf8(entry));
        EXPECT_TRUE(main->balloonHint().isShown());
        EXPECT_EQ(grid->RowCount(), largest);
        main->HideBalloonHint();
        main->hide();
    }
}

TEST_F(FieldsTest, DateButtonOpensThePicker)
{
    showPage(TMain::PageWstep);
    int shown = 0;
    TDatePickerForm::SetRunner([&shown](TDatePickerForm &form) {
        ++shown;
        form.MonthCalendar()->setSelectedDate(QDate(2010, 3, 31));
        return int(QDialog::Accepted);
    });
    main->pages().pageWstep->W_DataKonkursu_Btn->click();
    TDatePickerForm::SetRunner(nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(main->pages().pageWstep->W_DataKonkursu->text(), QStringLiteral("2010-03-31"));
}

TEST(WrapCheckBox, LongCaptionWrapsToItsWidth)
{
    WrapCheckBox box(QStringLiteral("c) Prowadzenie specjalistycznego poradnictwa zawodowego i pośrednictwa pracy, "
                                     "mających na celu przygotowanie do aktywnego poszukiwania pracy."));
    const int oneLine = box.heightForWidth(5000);
    EXPECT_GT(box.heightForWidth(200), 2 * oneLine); // several lines in a narrow column
    EXPECT_GE(box.heightForWidth(5000), box.fontMetrics().height());
    EXPECT_TRUE(box.hasHeightForWidth());
    EXPECT_LE(box.sizeHint().width(), 400);
    box.resize(200, box.heightForWidth(200));
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(150, 5)); // on the caption
    EXPECT_TRUE(box.isChecked());
}

TEST_F(FieldsTest, ClosingTheWindowInAWrongFieldChecksNothing)
{
    showPage(TMain::PageDaneWnioskodawcy);
    main->pages().pageA->A1_KodPocztowy->setText(QStringLiteral("123"));
    main->pages().pageA->A1_KodPocztowy->setFocus();
    ASSERT_TRUE(main->pages().pageA->A1_KodPocztowy->hasFocus());
    main.reset();
    // No notification (it would beep: a wrong post code is an error) and no
    // message while the window goes.
    EXPECT_EQ(fake.sounds.beeps, 0);
    EXPECT_EQ(fake.sounds.notifications, 0);
    EXPECT_TRUE(fake.messages.shown.isEmpty());
}
