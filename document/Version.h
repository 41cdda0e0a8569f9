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

// "Wersja Formulant: 1.0.000.001"
QString ProgramVersionText();
