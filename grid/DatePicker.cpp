/*
 * Runs the modal calendar dialog that writes a chosen date into a line edit, placed below an
 * anchor widget or centred on its owner. ShowDatePicker builds the dialog on the stack, starts the
 * calendar from the edit's text and runs it through exec or through the runner that SetRunner
 * installs. The window fades in on its first paint. A close goes through done, which starts a
 * fade-out and finishes the dialog only when the fade ends.
 */
#include "grid/DatePicker.h"

#include "document/Formats.h"
#include "grid/WindowEffects.h"
#include "ui_DatePicker.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>

namespace {

// One runner for the whole process, empty until SetRunner fills it; while it is empty,
// ShowDatePicker uses exec.
TDatePickerForm::Runner &runner()
{
    static TDatePickerForm::Runner r;
    return r;
}

} // namespace

TDatePickerForm::TDatePickerForm(QWidget *owner) : QDialog(owner), ui(std::make_unique<Ui::TDatePickerForm>())
{
    ui->setupUi(this);
    setModal(true);
    QCalendarWidget *calendar = ui->MonthCalendar;
    calendar->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    QPalette pal = calendar->palette();
    calendar->setPalette(pal);
    FormCreate();
}

TDatePickerForm::~TDatePickerForm() = default;

QCalendarWidget *TDatePickerForm::MonthCalendar() const
{
    return ui->MonthCalendar;
}

void TDatePickerForm::SetRunner(Runner r)
{
    runner() = std::move(r);
}

void TDatePickerForm::FormCreate()
{
    grid::PrepareFadeIn(this);
}

void TDatePickerForm::FirstFormPaint()
{
    grid::FadeInWindow(this);
}

void TDatePickerForm::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // The flag makes the fade-in run once, after the first paint has drawn the dialog.
    if (m_firstPaint) {
        m_firstPaint = false;
        FirstFormPaint();
    }
}

void TDatePickerForm::FormClose(int result)
{
    grid::FadeOutWindow(this, [this, result] { QDialog::done(result); });
}

void TDatePickerForm::done(int result)
{
    // Close requests that arrive during the fade-out are ignored, so QDialog::done runs once, from
    // the fade's callback.
    if (m_closing)
        return;
    m_closing = true;
    FormClose(result);
}

bool TDatePickerForm::ShowDatePicker(QWidget *ownerForm, QLineEdit *edit, QWidget *anchor)
{
    TDatePickerForm form(ownerForm);
    form.adjustSize();
    if (anchor) {
        // For example, an anchor 24 wide and 30 high with a picker 200 wide puts the picker's
        // top-left at the anchor point (-176, 30).
        form.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        // The picker's right edge lines up with the anchor's, directly below it.
        form.move(anchor->mapToGlobal(QPoint(anchor->width() - form.width(), anchor->height())));
    } else {
        form.setWindowFlags(Qt::Tool);
        if (ownerForm)
            form.move(ownerForm->frameGeometry().center() - QPoint(form.width() / 2, form.height() / 2));
    }
    QDate date;
    // A null edit, or text that TryStrToDate rejects, starts the calendar on today.
    if (!edit || !TryStrToDate(edit->text(), date))
        date = QDate::currentDate();
    form.MonthCalendar()->setSelectedDate(date);
    const int result = runner() ? runner()(form) : form.exec();
    // Cancel or a null edit returns false and leaves the edit untouched; otherwise the date is
    // written in FormatDate's form.
    if (result != QDialog::Accepted || !edit)
        return false;
    edit->setText(FormatDate(form.MonthCalendar()->selectedDate()));
    return true;
}
