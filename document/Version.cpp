/*
 * Reads the version numbers fixed in the build and fills a format text with them, one placeholder
 * after another.
 */
#include "document/Version.h"

#include <QRegularExpression>

ProgramVersion GetProgramVersion()
{
    return ProgramVersion{FORMULANT_VERSION_MAJOR, FORMULANT_VERSION_MINOR, FORMULANT_VERSION_RELEASE,
                          FORMULANT_VERSION_BUILD};
}

QString FormatVersion(const ProgramVersion &version, const QString &format)
{
    // Only the digits after the dot, captured second, set a width; the first number is matched and
    // ignored.
    static const QRegularExpression placeholder(QStringLiteral("%(?:(\\d+)\\.(\\d+))?d"));
    const int numbers[] = {version.major, version.minor, version.release, version.build};
    QString out;
    qsizetype last = 0;
    int index = 0;
    auto it = placeholder.globalMatch(format);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += format.mid(last, m.capturedStart() - last);
        // Placeholders past the fourth take 0.
        const int value = index < 4 ? numbers[index] : 0;
        ++index;
        const int digits = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
        // Zero-pads to that width without cutting: build 1 under "%3.3d" gives "001", while 1234
        // stays "1234".
        out += QString::number(value).rightJustified(digits, QLatin1Char('0'));
        last = m.capturedEnd();
    }
    out += format.mid(last);
    return out;
}

QString GetFileVersionStr(const QString &format)
{
    return FormatVersion(GetProgramVersion(), format);
}
