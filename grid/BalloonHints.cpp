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

QString UnencodableCharsHint(const QString &chars)
{
    return QStringLiteral("Tych znaków nie można użyć: %1\r\nWniosek zapisuje tekst w polskiej stronie kodowej "
                          "Windows-1250, która ich nie zawiera; zostały pominięte.")
        .arg(chars);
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
