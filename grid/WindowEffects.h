#pragma once

#include <functional>

class QWidget;

// Fades of windows: a window about to fade in starts nearly transparent,
// fades in from transparent in steps of 32 every 20 ms, and fades out over
// 300 ms while it hides. Where the desktop has no window opacity the
// window simply shows and hides.
namespace grid {

// Whether the desktop can make windows translucent.
bool HasWindowOpacity();

void PrepareFadeIn(QWidget *window);
void FadeInWindow(QWidget *window);
// Fades the window out and then runs done (at once when the window is hidden).
void FadeOutWindow(QWidget *window, const std::function<void()> &done);

} // namespace grid
