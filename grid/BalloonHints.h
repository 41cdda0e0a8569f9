#pragma once

#include "document/Severity.h"

#include <QString>

class QWidget;
class UserMessages;

// The balloon hint of the window, as the grids see it: one balloon for the
// whole window.
class BalloonHints
{
public:
    virtual ~BalloonHints() = default;
    // Shows text below control; with focus the control is focused first.
    virtual void show(QWidget *control, const QString &title, const QString &text, Severity icon, bool focus) = 0;
    // Hides the balloon; keepTracking leaves the balloon's tracking state as it is.
    virtual void hide(bool keepTracking = false) = 0;
    // Whether the balloon shows a picture of the character: its font, or a
    // font the system falls back on, has one (else it paints an empty box).
    virtual bool draws(char32_t code) const;
};

// The hint of an editor that left out characters the application file
// cannot hold, each named as the balloon can show it (Cp1250RefusedText).
QString RefusedCharsHint(const BalloonHints &hints, const QString &chars);

// What a grid needs of the window it sits in: the balloon hint, the beep of
// a refused key, and the message boxes of the guard around its handlers. The
// window gives its grids its own; a grid given none shows no hints, beeps
// the system beep and reports faults to the standard error stream.
class GridHost
{
public:
    virtual ~GridHost() = default;
    virtual BalloonHints &hints() = 0;
    virtual UserMessages &messages() = 0;
    virtual void beep() = 0;
};

GridHost &quietGridHost();

// Title of the hints that report a wrong entry.
inline const QString ValidationErrorTitle = QStringLiteral("Błąd weryfikacji!");
// Title of the hints that only advise.
inline const QString HintTitle = QStringLiteral("Wskazówka");

// The hint of a table that holds the most rows the application can hold:
// rows, those below its header.
QString TableFullText(int rows);
