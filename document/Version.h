#pragma once

#include <QString>

// The program's own version, set once in the build.
struct ProgramVersion
{
    int major;
    int minor;
    int release;
    int build;
};

ProgramVersion GetProgramVersion();

// The one formatter of version texts: "%d" and "%w.pd" place holders take
// the numbers in the order major, minor, release, build ("%3.3d": at least
// three digits, with leading zeros). "%d.%d.%3.3d.%3.3d" gives "1.0.000.001".
QString FormatVersion(const ProgramVersion &version, const QString &format);

// The program's own version in that format ("Wersja Formulant: %d.%d.%3.3d.%3.3d").
QString GetFileVersionStr(const QString &format);
