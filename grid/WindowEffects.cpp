/*
 * Fades windows in and out through their opacity, and does nothing of it on the offscreen and
 * minimal platforms. PrepareFadeIn leaves a window nearly transparent before it shows,
 * FadeInWindow then raises it on a timer, and FadeOutWindow animates it to zero before calling
 * back.
 */
#include "grid/WindowEffects.h"

#include <QGuiApplication>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>

namespace grid {

bool HasWindowOpacity()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void PrepareFadeIn(QWidget *window)
{
    if (HasWindowOpacity())
        window->setWindowOpacity(10.0 / 255.0);
}

void FadeInWindow(QWidget *window)
{
    if (!HasWindowOpacity())
        return;
    window->setWindowOpacity(0);
    auto *timer = new QTimer(window);
    timer->setInterval(20);
    // Shared, so that each tick adds to one count: it goes 32, 64 … 224, then 255, which is eight
    // ticks and about 160 ms.
    auto alpha = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, window, [window, timer, alpha] {
        *alpha = std::min(255, *alpha + 32);
        window->setWindowOpacity(*alpha / 255.0);
        if (*alpha >= 255) {
            timer->stop();
            timer->deleteLater();
            window->setWindowOpacity(1.0);
        }
    });
    timer->start();
}

void FadeOutWindow(QWidget *window, const std::function<void()> &done)
{
    // Then done runs at once, before this returns.
    if (window->isHidden() || !HasWindowOpacity()) {
        done();
        return;
    }
    auto *animation = new QPropertyAnimation(window, "windowOpacity", window);
    animation->setDuration(300);
    animation->setStartValue(window->windowOpacity());
    animation->setEndValue(0.0);
    QPointer<QWidget> guard(window);
    QObject::connect(animation, &QPropertyAnimation::finished, window, [guard, done] {
        if (guard)
            done();
    });
    // The animation deletes itself once it stops.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace grid
