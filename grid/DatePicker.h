#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QCalendarWidget;
class QLineEdit;

namespace Ui {
class TDatePickerForm;
}

// The small calendar window that fills a date field: below an anchor (the
// date button of a field or of a cell editor) without a border, or centred
// on its owner with a tool-window border.
class TDatePickerForm : public QDialog
{
    Q_OBJECT

public:
    explicit TDatePickerForm(QWidget *owner);
    ~TDatePickerForm() override;

    QCalendarWidget *MonthCalendar() const;

    // Opens the picker modally on edit's date (today when its text is no
    // date); OK writes the chosen date into edit as "yyyy-MM-dd", Cancel
    // changes nothing. True when a date was chosen.
    static bool ShowDatePicker(QWidget *ownerForm, QLineEdit *edit, QWidget *anchor);

    // How the modal picker is run: the dialog's own loop unless a test puts
    // its own runner in place (which answers without a person).
    using Runner = std::function<int(TDatePickerForm &)>;
    static void SetRunner(Runner runner);

    void FormCreate();
    void FirstFormPaint();
    void FormClose(int result);

protected:
    void paintEvent(QPaintEvent *event) override;
    void done(int result) override;

private:
    std::unique_ptr<Ui::TDatePickerForm> ui;
    bool m_firstPaint = true;
    bool m_closing = false;
};
