/*
 * Tests the window helpers: colour blending and scaling with half-to-even rounding, filling
 * version templates, selecting a tree node without a change signal, and keeping the heights of
 * wrapped texts. The height tests build a page, call KeepWrappedTextHeights on it, and call
 * SettleLayouts after every change so that heights are read only after the layouts have run.
 * CountingLabel counts heightForWidth calls, which shows whether an unchanged text is measured
 * again. PagePair builds each generated page twice, once plain and once with kept heights, and
 * applies every change to both. expectNothingLost then checks that the kept copy cuts no text the
 * plain copy shows whole, and that its layouts hold the same controls.
 */
#include "tests/support/FakeDesktop.h"
#include "document/Version.h"
#include "grid/GridDrawing.h"
#include "ui/navigation/Navigator.h"
#include "ui/window/WindowHelpers.h"

#include "ui_Page_DaneWnioskodawcy.h"
#include "ui_Page_JednoZadanie.h"
#include "ui_Page_Walidacja.h"
#include "ui_Page_Wstep.h"
#include "ui_Page_Zadania.h"
#include "ui_Page_Zalacznik2.h"
#include "ui_Page_Zalacznik3.h"
#include "ui_Page_Zalacznik4A.h"
#include "ui_Page_Zalacznik4B.h"
#include "ui_Page_Zalacznik5.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

// With 1 against 0 the first colour comes back unchanged. ScaleColor clamps each channel at 255,
// so 200 * 1.5 = 300 becomes 255.
TEST(WindowHelpers, Colours)
{
    EXPECT_EQ(grid::BlendColors(Qt::black, Qt::white, 0, 0), QColor(128, 128, 128)); // 127.5 half to even
    EXPECT_EQ(grid::BlendColors(QColor(10, 20, 30), Qt::white, 1, 0), QColor(10, 20, 30));
    // Each channel is the midpoint with white: (10+255)/2 = 132.5 gives 132, 137.5 gives 138, and
    // 142.5 gives 142.
    EXPECT_EQ(grid::BlendColors(QColor(10, 20, 30), Qt::white, -5, 0), QColor(132, 138, 142)); // negative counts as 0, halves to even
    EXPECT_EQ(grid::ScaleColor(QColor(100, 200, 50), 1.5), QColor(150, 255, 75));
    EXPECT_EQ(grid::ScaleColor(QColor(1, 3, 5), 0.5), QColor(0, 2, 2)); // 0.5, 1.5, 2.5 half to even
}

TEST(WindowHelpers, VersionTexts)
{
    // GetFileVersionStr fills the template from the program's own version, which the expected text
    // shows as 1.0.000.001.
    EXPECT_EQ(GetFileVersionStr(QStringLiteral("Wersja Formulant: %d.%d.%3.3d.%3.3d")),
              QStringLiteral("Wersja Formulant: 1.0.000.001"));
    const ProgramVersion v{12, 3, 45, 1234};
    // The precision in %3.3d is a minimum width, so 45 becomes 045 while 1234 keeps all four
    // digits.
    EXPECT_EQ(FormatVersion(v, QStringLiteral("%d.%d.%3.3d.%3.3d")), QStringLiteral("12.3.045.1234"));
    // A template with fewer fields than the version uses the first three numbers and leaves the
    // rest of its text as written.
    EXPECT_EQ(FormatVersion(v, QStringLiteral("%d.%d.%3.3d.XXX")), QStringLiteral("12.3.045.XXX"));
    EXPECT_EQ(FormatVersion(v, QStringLiteral("v%2.2d")), QStringLiteral("v12"));
}

TEST(WindowHelpers, SelectTreeNodeSilently)
{
    QTreeWidget tree;
    auto *first = new QTreeWidgetItem(&tree, {QStringLiteral("a")});
    auto *second = new QTreeWidgetItem(&tree, {QStringLiteral("b")});
    int changes = 0;
    // The slot is connected before the ordinary setCurrentItem, so that call counts 1 and the
    // silent selection must add nothing.
    QObject::connect(&tree, &QTreeWidget::currentItemChanged, [&] { ++changes; });
    tree.setCurrentItem(first);
    SelectTreeNodeSilently(&tree, second);
    EXPECT_EQ(tree.currentItem(), second);
    EXPECT_EQ(changes, 1);
}

namespace {

// A wrapping label that counts how often its text is measured.
class CountingLabel : public QLabel
{
public:
    // Word wrap gives the label a height-for-width, which the layouts then query through the
    // override below.
    explicit CountingLabel(const QString &text) : QLabel(text) { setWordWrap(true); }
    int heightForWidth(int width) const override
    {
        ++measured;
        return QLabel::heightForWidth(width);
    }
    // Mutable because heightForWidth is const but must still count each call.
    mutable int measured = 0;
};

} // namespace

// Each layout is checked in turn: growing the neighbouring field must not re-measure the text,
// while a change of its text or font must.
TEST(WindowHelpers, WrappedTextsAreMeasuredAgainOnlyWhenTheyChange)
{
    const QString sentence = QStringLiteral("Zadanie obejmuje zajęcia dla dzieci i młodzieży z terenu gminy. ");
    // In a box layout and in a grid layout, beside a field whose height
    // changes (as a memo's does while it grows), on a panel within a page.
    const std::vector<std::function<void(QWidget *, QLabel *, QWidget *)>> layouts{
        [](QWidget *frame, QLabel *label, QWidget *field) {
            auto *box = new QVBoxLayout(frame);
            box->addWidget(label);
            box->addWidget(field);
        },
        [](QWidget *frame, QLabel *label, QWidget *field) {
            auto *grid = new QGridLayout(frame);
            grid->addWidget(field, 0, 0);
            // The label sits below the field in the same column, top-aligned, so the field's
            // growth shifts it without changing its width.
            grid->addWidget(label, 1, 0, Qt::AlignTop);
        },
    };
    for (size_t i = 0; i < layouts.size(); ++i) {
        SCOPED_TRACE(i);
        // The panel owns the page layout, frame, label and field, so each iteration starts fresh.
        QWidget panel;
        auto *page = new QVBoxLayout(&panel);
        auto *frame = new QFrame;
        page->addWidget(frame);
        // The stretch takes the spare height, leaving the frame at the height its contents ask
        // for.
        page->addStretch();
        auto *label = new CountingLabel(sentence.repeated(3));
        auto *field = new QWidget;
        field->setFixedHeight(20);
        layouts[i](frame, label, field);
        // Called on the whole panel before it is shown, so the label is handled from its first
        // layout.
        KeepWrappedTextHeights(&panel);
        panel.resize(300, 800);
        panel.show();
        SettleLayouts();
        const int height = label->height();
        EXPECT_GT(height, label->fontMetrics().height()); // it wraps

        // The field grows: the text, unchanged at the same width, is not
        // measured again.
        const int measured = label->measured;
        for (int step = 1; step <= 3; ++step) {
            field->setFixedHeight(20 + 10 * step);
            SettleLayouts();
        }
        EXPECT_EQ(label->measured, measured);
        EXPECT_EQ(label->height(), height);
        // After the third step the field is 20 + 10 * 3 = 50 high.
        EXPECT_EQ(field->height(), 50);

        // Its text changes at the same width: it gets the new text's height,
        // and the old one's again when the text goes back.
        label->setText(sentence.repeated(9));
        SettleLayouts();
        EXPECT_GT(label->height(), height);
        // Asks the base class directly, which measures without incrementing the counter.
        EXPECT_EQ(label->height(), label->QLabel::heightForWidth(label->width()));
        label->setText(sentence.repeated(3));
        SettleLayouts();
        EXPECT_EQ(label->height(), height);
        // As does a change of its font.
        QFont larger = label->font();
        larger.setPointSize(larger.pointSize() * 2);
        label->setFont(larger);
        SettleLayouts();
        EXPECT_GT(label->height(), height);
        EXPECT_EQ(label->height(), label->QLabel::heightForWidth(label->width()));
    }
}

namespace {

// Two copies of a page, one as built and one whose wrapped texts keep their
// heights, laid out side by side as the user changes them.
struct PagePair
{
    using Setup = std::function<std::shared_ptr<void>(QWidget *)>;
    // Declared before the Ui pointers, so both widgets exist when setup runs and are destroyed
    // after their Ui objects.
    QWidget plain, kept;
    // shared_ptr<void> can hold any generated Ui class and still deletes it as its own type.
    std::shared_ptr<void> plainUi, keptUi;
    explicit PagePair(const Setup &setup) : plainUi(setup(&plain)), keptUi(setup(&kept))
    {
        // Only the second copy keeps heights; the first serves as the reference.
        KeepWrappedTextHeights(&kept);
    }
    // Both copies get the same change, then the top level is settled and each scroll area is
    // settled on its own, since a scroll area's contents lay out apart from the page.
    template <typename F> void onBoth(F change)
    {
        change(&plain);
        change(&kept);
        SettleLayouts();
        for (QScrollArea *box : plain.findChildren<QScrollArea *>())
            SettleLayouts(box);
        for (QScrollArea *box : kept.findChildren<QScrollArea *>())
            SettleLayouts(box);
    }
};

template <typename Layout> PagePair::Setup setupOf()
{
    // Returns a setup that creates the Ui object, builds the page onto the given widget and hands
    // back ownership.
    return [](QWidget *page) -> std::shared_ptr<void> {
        auto layout = std::make_shared<Layout>();
        layout->setupUi(page);
        return layout;
    };
}

// What a user would miss: a wrapped text cut short (shorter than its text
// needs at its width), and the controls each layout holds.
QStringList cutTextsAndLayouts(QWidget *page)
{
    // A widget counts as cut only if it is visible, has no layout of its own, wraps by width, and
    // is shorter than its needed height capped at its maximum height. A text held down by
    // maximumHeight is therefore not reported.
    QStringList lines;
    for (QWidget *text : page->findChildren<QWidget *>())
        if (text->isVisible() && !text->layout() && text->hasHeightForWidth()
            && text->height() < std::min(text->heightForWidth(text->width()), text->maximumHeight()))
            lines << QStringLiteral("cut: ") + text->objectName();
    // Names are sorted, so the same controls in another order produce the same line.
    for (QLayout *layout : page->findChildren<QLayout *>()) {
        QStringList items;
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget *w = layout->itemAt(i)->widget())
                items << w->objectName();
        items.sort();
        lines << layout->objectName() + QStringLiteral(": ") + items.join(QLatin1Char(' '));
    }
    return lines;
}

// No text the plain page shows whole is cut on the page that keeps the
// heights, and no control is lost from or doubled in its layout.
void expectNothingLost(PagePair &pair, const char *step)
{
    SCOPED_TRACE(step);
    const QStringList plain = cutTextsAndLayouts(&pair.plain);
    const QStringList kept = cutTextsAndLayouts(&pair.kept);
    // Every line of the kept page must also occur on the plain page, so the kept page has no new
    // cut and no changed layout.
    for (const QString &line : kept)
        EXPECT_TRUE(plain.contains(line)) << line.toStdString();
    // The reverse check skips cut lines, because the kept page may show whole a text the plain
    // page cuts.
    for (const QString &line : plain)
        if (!line.startsWith(QLatin1String("cut: ")))
            EXPECT_TRUE(kept.contains(line)) << line.toStdString();
}

} // namespace

TEST(WindowHelpers, KeptWrappedTextHeightsCutNoTextOnAnyPage)
{
    // Each of the ten generated pages is checked in turn through the same sequence of changes.
    const std::vector<PagePair::Setup> pages{
        setupOf<Ui::Page_Wstep>(),      setupOf<Ui::Page_DaneWnioskodawcy>(), setupOf<Ui::Page_Zadania>(),
        setupOf<Ui::Page_JednoZadanie>(), setupOf<Ui::Page_Zalacznik2>(),    setupOf<Ui::Page_Zalacznik3>(),
        setupOf<Ui::Page_Zalacznik4A>(), setupOf<Ui::Page_Zalacznik4B>(),   setupOf<Ui::Page_Zalacznik5>(),
        setupOf<Ui::Page_Walidacja>()};
    for (size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p);
        // A new pair for each page, so one page's changes never carry over to the next.
        PagePair pair(pages[p]);
        pair.onBoth([](QWidget *page) {
            page->resize(900, 700);
            page->show();
        });
        expectNothingLost(pair, "shown");
        pair.onBoth([](QWidget *page) {
            int n = 0;
            for (QLabel *label : page->findChildren<QLabel *>())
                if (label->wordWrap())
                    label->setText(label->text() + QStringLiteral(" dłuższy opis %1 ").arg(++n).repeated(n % 4));
        });
        expectNothingLost(pair, "texts changed");
        pair.onBoth([](QWidget *page) { page->resize(520, 700); });
        expectNothingLost(pair, "narrower");
        pair.onBoth([](QWidget *page) {
            int n = 0;
            for (QLabel *label : page->findChildren<QLabel *>())
                if (label->wordWrap() && ++n % 3 == 0)
                    label->hide();
        });
        expectNothingLost(pair, "some hidden");
        pair.onBoth([](QWidget *page) {
            for (QLabel *label : page->findChildren<QLabel *>())
                if (label->wordWrap())
                    label->setText(label->text().left(label->text().size() / 2));
        });
        expectNothingLost(pair, "shorter texts while hidden");
        pair.onBoth([](QWidget *page) {
            for (QLabel *label : page->findChildren<QLabel *>())
                label->show();
            QFont larger = page->font();
            larger.setPointSize(larger.pointSize() + 3);
            page->setFont(larger);
        });
        expectNothingLost(pair, "shown again, larger font");
        pair.onBoth([](QWidget *page) { page->resize(1300, 700); });
        expectNothingLost(pair, "wider");
        pair.onBoth([](QWidget *page) {
            for (QAbstractButton *box : page->findChildren<QAbstractButton *>())
                box->setText(box->text() + QStringLiteral(" z dopiskiem"));
            page->resize(700, 700);
        });
        expectNothingLost(pair, "buttons renamed, narrower");
        // Texts changed while the page is not shown, as on a page left for
        // another one.
        pair.onBoth([](QWidget *page) { page->hide(); });
        pair.onBoth([](QWidget *page) {
            for (QLabel *label : page->findChildren<QLabel *>())
                if (label->wordWrap())
                    label->setText(label->text().repeated(2));
            for (QAbstractButton *box : page->findChildren<QAbstractButton *>())
                box->setText(box->text().repeated(3));
        });
        pair.onBoth([](QWidget *page) { page->show(); });
        expectNothingLost(pair, "texts changed while not shown");
    }
}
