#include "ui/progress/Progress.h"

#include <gtest/gtest.h>

namespace {

struct Clock
{
    qint64 now = 1000;
    TProgressForm::Clock fn()
    {
        return [this] { return now; };
    }
};

} // namespace

TEST(Progress, CountLineAndEstimate)
{
    Clock clock;
    TProgressForm form(nullptr, QStringLiteral("Drukowanie..."), 7, clock.fn());
    // Refreshed while the bar still had its layout maximum.
    EXPECT_EQ(form.countText(), QStringLiteral("0 / 100 (0%)"));
    EXPECT_EQ(form.timeText(), QStringLiteral("Przewidywany czas do zakończenia: ??"));

    clock.now += 10;
    form.StepIt();
    EXPECT_EQ(form.countText(), QStringLiteral("1 / 7 (14%)"));
    clock.now += 1; // within 3 ms: the count line stays
    form.StepIt();
    EXPECT_EQ(form.countText(), QStringLiteral("1 / 7 (14%)"));
    clock.now += 10;
    form.StepIt();
    EXPECT_EQ(form.countText(), QStringLiteral("3 / 7 (42%)"));
    EXPECT_EQ(form.timeText(), QStringLiteral("Przewidywany czas do zakończenia: ??")); // not 2 s yet

    clock.now += 3000;
    form.StepIt();
    EXPECT_TRUE(form.timeText().startsWith(QStringLiteral("Przewidywany czas do zakończenia: ")));
    EXPECT_TRUE(form.timeText().endsWith(QStringLiteral(" Sek.")));
    for (int i = 0; i < 3; ++i)
        form.StepIt(); // the maximum always rewrites, even within 3 ms
    EXPECT_EQ(form.countText(), QStringLiteral("7 / 7 (100%)"));
    EXPECT_EQ(form.timeText(), QStringLiteral("Przewidywany czas do zakończenia: 0 Sek."));
}

TEST(Progress, RemainingTimeText)
{
    // One unit per second, started 3 s ago: the remaining units are seconds.
    const std::pair<int, const char *> cases[] = {
        {3725, "Przewidywany czas do zakończenia: 1 Std. 2 Min. 5 Sek."},
        {3600, "Przewidywany czas do zakończenia: 1 Std. 0 Sek."},
        {59, "Przewidywany czas do zakończenia: 59 Sek."},
    };
    for (const auto &[remaining, text] : cases) {
        Clock clock;
        TProgressForm form(nullptr, QStringLiteral("x"), remaining + 3, clock.fn());
        clock.now += 1;
        form.StepIt(); // starts the clock
        const qint64 start = clock.now;
        form.StepIt();
        // Position 3 after (3 s - 8.64 ms) gives exactly one unit per second.
        clock.now = start + 3000 - 9;
        form.StepIt();
        EXPECT_EQ(form.timeText(), QString::fromUtf8(text)) << remaining;
    }
}

TEST(Progress, ZeroMaximum)
{
    Clock clock;
    TProgressForm form(nullptr, QStringLiteral("x"), 0, clock.fn());
    form.UpdateLabels();
    EXPECT_EQ(form.countText(), QStringLiteral("0 / ?? (0%)"));
    EXPECT_EQ(form.timeText(), QStringLiteral("Przewidywany czas do zakończenia: ??"));
}
