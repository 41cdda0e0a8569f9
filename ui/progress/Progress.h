#pragma once

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class ProgressForm;
}

// A small modeless window that shows how far a long operation has come. The
// operation runs on the GUI thread without the event loop, so the window
// repaints itself synchronously at every step. It cannot cancel.
class TProgressForm : public QDialog
{
    Q_OBJECT
public:
    // Milliseconds of a steady clock; tests pass their own.
    using Clock = std::function<qint64()>;

    TProgressForm(QObject *owner, const QString &text, int max, Clock clock = {});
    ~TProgressForm() override;

    void SetText(const QString &text);
    void StepIt();
    void UpdateLabels();

    QString countText() const;
    QString timeText() const;
    int position() const;
    int maximum() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<Ui::ProgressForm> ui;
    Clock m_clock;
    qint64 m_startTime = 0;      // 0: the clock has not started
    qint64 m_nextUpdateTime = 0; // the count line may be rewritten after this
};
