#include "grid/BalloonHints.h"

#include <QApplication>

namespace {

class SilentBalloonHints final : public BalloonHints
{
public:
    void show(QWidget *, const QString &, const QString &, Severity, bool) override {}
    void hide(bool) override {}
};

SilentBalloonHints silentHints;
BalloonHints *currentHints = &silentHints;
std::function<void()> beepHook;

} // namespace

BalloonHints &balloonHints()
{
    return *currentHints;
}

void setBalloonHints(BalloonHints *hints)
{
    currentHints = hints ? hints : &silentHints;
}

void GridBeep()
{
    if (beepHook)
        beepHook();
    else
        QApplication::beep();
}

void setGridBeepHook(std::function<void()> hook)
{
    beepHook = std::move(hook);
}
