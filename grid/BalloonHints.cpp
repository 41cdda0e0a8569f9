#include "grid/BalloonHints.h"

#include "document/UserMessages.h"

#include <QApplication>

namespace {

class SilentBalloonHints final : public BalloonHints
{
public:
    void show(QWidget *, const QString &, const QString &, Severity, bool) override {}
    void hide(bool) override {}
};

class QuietGridHost final : public GridHost
{
public:
    BalloonHints &hints() override { return m_hints; }
    UserMessages &messages() override { return userMessages(); }
    void beep() override { QApplication::beep(); }

private:
    SilentBalloonHints m_hints;
};

} // namespace

GridHost &quietGridHost()
{
    static QuietGridHost host;
    return host;
}
