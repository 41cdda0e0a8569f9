/*
 * Shows a non-modal progress dialog with a bar, a count label and an estimated time left, updated
 * on each StepIt. Times come from an injectable clock in milliseconds, by default
 * steadyMilliseconds, and a start time of 0 means timing has not begun. The dialog has only a
 * title bar and ignores keys and close requests, so only its owner ends it.
 */
#include "ui/progress/Progress.h"

#include "ui_Progress.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>

#include <cmath>

namespace {

qint64 steadyMilliseconds()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Never 0, which means "not started".
    return timer.elapsed() + 1;
}

} // namespace

TProgressForm::TProgressForm(QObject *owner, const QString &text, int max, Clock clock)
    : QDialog(qobject_cast<QWidget *>(owner), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::ProgressForm>()), m_clock(clock ? std::move(clock) : Clock(steadyMilliseconds))
{
    ui->setupUi(this);
    setModal(false);
    // Without a widget parent the dialog is not the owner's child, so it is deleted later when the
    // owner is destroyed instead.
    if (!parentWidget() && owner)
        connect(owner, &QObject::destroyed, this, &QObject::deleteLater);
    SetText(text);
    ui->ProgressBar->setMaximum(max);
    ui->TextLabel->setAlignment(Qt::AlignCenter);
    ui->ProgressBar->setValue(0);
    // SetText has already run UpdateLabels with the bar's earlier maximum, which can set the start
    // time; resetting it here lets timing begin at the first update after construction.
    m_startTime = 0;
}

TProgressForm::~TProgressForm() = default;

void TProgressForm::SetText(const QString &text)
{
    ui->TextLabel->setText(text);
    UpdateLabels();
}

void TProgressForm::StepIt()
{
    ui->ProgressBar->setValue(ui->ProgressBar->value() + 1);
    UpdateLabels();
}

void TProgressForm::UpdateLabels()
{
    const int position = ui->ProgressBar->value();
    const int max = ui->ProgressBar->maximum();
    if (max == 0) {
        ui->ProgressLabel->setText(QStringLiteral("0 / ?? (0%)"));
    } else {
        const qint64 now = m_clock();
        if (m_startTime == 0)
            m_startTime = now;
        // The count is rewritten only after more than 3 ms since the last rewrite, but always on
        // the last step; 37 of 120 shows 30%.
        if (position == max || now > m_nextUpdateTime) {
            ui->ProgressLabel->setText(
                QStringLiteral("%1 / %2 (%3%)").arg(position).arg(max).arg(static_cast<int>(qint64(position) * 100 / max)));
            m_nextUpdateTime = now + 3;
        }
        // The estimate waits for a first step and 2 seconds, or the last step. Example: 30 of 120
        // after 3000 ms gives 30 / 3.00864, about 9.97 per second, and 90 / 9.97 rounds to 9
        // seconds; 3725 seconds would show 1 hour, 2 minutes and 5 seconds.
        if (position == max || (position >= 1 && now - m_startTime > 2000)) {
            // 8.64 ms are added so that a first step at once gives no division by zero.
            const double elapsed = (now - m_startTime + 8.64) / 1000.0;
            const double rate = position / elapsed;
            const qint64 seconds = rate > 0 ? static_cast<qint64>(std::nearbyint((max - position) / rate)) : 0;
            const qint64 hours = seconds / 3600;
            const qint64 minutes = seconds % 3600 / 60;
            const qint64 rest = seconds % 60;
            QString t = QStringLiteral("Przewidywany czas do zakończenia: ");
            if (hours > 0)
                t += QString::number(hours) + QStringLiteral(" Std. ");
            if (minutes > 0)
                t += QString::number(minutes) + QStringLiteral(" Min. ");
            t += QString::number(rest) + QStringLiteral(" Sek.");
            ui->lTime->setText(t);
        }
    }
    // repaint paints at once rather than at the next event loop turn, and raise keeps the dialog
    // above the window.
    if (isVisible()) {
        repaint();
        raise();
    }
}

QString TProgressForm::countText() const
{
    return ui->ProgressLabel->text();
}

QString TProgressForm::timeText() const
{
    return ui->lTime->text();
}

int TProgressForm::position() const
{
    return ui->ProgressBar->value();
}

int TProgressForm::maximum() const
{
    return ui->ProgressBar->maximum();
}

void TProgressForm::keyPressEvent(QKeyEvent *event)
{
    event->ignore(); // no key closes or changes it
}

void TProgressForm::closeEvent(QCloseEvent *event)
{
    event->ignore(); // only the operation ends it
}
