#include "document/Version.h"

ProgramVersion GetProgramVersion()
{
    return ProgramVersion{FORMULANT_VERSION_MAJOR, FORMULANT_VERSION_MINOR, FORMULANT_VERSION_RELEASE,
                          FORMULANT_VERSION_BUILD};
}

QString ProgramVersionText()
{
    const ProgramVersion v = GetProgramVersion();
    return QStringLiteral("Wersja Formulant: %1.%2.%3.%4")
        .arg(v.major)
        .arg(v.minor)
        .arg(v.release, 3, 10, QLatin1Char('0'))
        .arg(v.build, 3, 10, QLatin1Char('0'));
}
