// Every caption and every value a user typed shows whole at the window's
// smallest size: nothing is cut at the edge of its field, column, cell or
// box.
#include "document/document.h"
#include "grid/CellEditor.h"
#include "grid/GridCell.h"
#include "grid/StringGridEx.h"
#include "tests/support/FakeDesktop.h"
#include "ui/window/MainForm.h"

#include "ui_Page_DaneWnioskodawcy.h"
#include "ui_Page_JednoZadanie.h"
#include "ui_Page_Zadania.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <gtest/gtest.h>

namespace {

class TextsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main->resize(main->minimumSize());
        main->show();
        fake.messages.answers = {MessageButton::No};
        main->NewWniosekExecute();
        fake.messages.answers.clear();
        main->ApplicationEventsIdle();
        main->pages().pageZadania->RodzajProjektu1->click(); // several years
        for (int i = 0; i < 2; ++i) {
            main->ApplicationEventsIdle();
            main->pages().pageZadania->Zadania_Dodaj->click();
        }
        main->ApplicationEventsIdle();
    }

    void showPage(int page)
    {
        main->mainNotebook()->setCurrentIndex(page);
        main->setRelayoutPending(true);
        main->ApplicationEventsIdle();
        QApplication::processEvents();
    }

    FakeDesktop fake;
    std::unique_ptr<TMain> main = std::make_unique<TMain>(fake.desktop);
};

// The room a combo box gives the text of its choice, as it paints it.
struct ComboBoxLook : QComboBox
{
    using QComboBox::initStyleOption;
};
int textRoom(QComboBox *combo)
{
    QStyleOptionComboBox option;
    static_cast<ComboBoxLook *>(combo)->initStyleOption(&option);
    return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
}

} // namespace

TEST_F(TextsTest, EveryChoiceOfThePeriodsShowsWhole)
{
    main->document()->SelectJob(0, true);
    showPage(TMain::PageJednoZadanie);
    QComboBox *periods = main->pages().pageB->B1_IleLat;
    ASSERT_GT(periods->count(), 1);
    for (int i = 0; i < periods->count(); ++i) {
        periods->setCurrentIndex(i);
        showPage(TMain::PageJednoZadanie);
        EXPECT_LE(periods->fontMetrics().horizontalAdvance(periods->currentText()), textRoom(periods))
            << periods->currentText().toStdString();
    }
}
