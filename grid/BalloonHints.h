#pragma once

#include "document/Severity.h"

#include <QString>

#include <functional>

class QWidget;

// The balloon hint of the main window, as the grids see it. The main window
// owns one balloon for the whole window and installs its implementation with
// setBalloonHints(); until then (and in tests without a fake) hints go nowhere.

class BalloonHints
{
public:
    virtual ~BalloonHints() = default;
    // Shows text below control; with focus the control is focused first.
    virtual void show(QWidget *control, const QString &title, const QString &text, Severity icon, bool focus) = 0;
    // Hides the balloon; keepTracking leaves the balloon's tracking state as it is.
    virtual void hide(bool keepTracking = false) = 0;
};

BalloonHints &balloonHints();
// Installs the process-wide balloon (nullptr restores the silent default).
void setBalloonHints(BalloonHints *hints);

// Title of the hints that report a wrong entry.
inline const QString ValidationErrorTitle = QStringLiteral("Błąd weryfikacji!");
// Title of the hints that only advise.
inline const QString HintTitle = QStringLiteral("Wskazówka");

// The system beep of a refused key. Tests install a counter.
void GridBeep();
void setGridBeepHook(std::function<void()> hook);
