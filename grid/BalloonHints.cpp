/*
 * Gives the balloon's default test of whether a character can be drawn, the hint texts built on
 * it, and the host of grids given no window: one instance whose balloon ignores every call, whose
 * messages are the application's userMessages() and whose beep is the system's.
 */
#include "grid/BalloonHints.h"

#include "document/Cp1250.h"
#include "document/Formats.h"
#include "document/UserMessages.h"

#include <QApplication>
#include <QFontMetrics>

bool BalloonHints::draws(char32_t code) const
{
    // Tested against the application's font, not the font of any particular control.
    return QFontMetrics(QApplication::font()).inFontUcs4(code);
}

QString RefusedCharsHint(const BalloonHints &hints, const QString &chars)
{
    return Cp1250RefusedText(chars, [&hints](char32_t code) { return hints.draws(code); });
}

QString TableFullText(int rows)
{
    return QStringLiteral("Ta tabela ma już tyle wierszy, ile najwięcej może mieć we wniosku: %1. Kolejnego "
                          "wiersza nie można do niej dodać.")
        .arg(FormatNumber(rows, 0));
}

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
    // Built on first use and shared by every caller.
    static QuietGridHost host;
    return host;
}
