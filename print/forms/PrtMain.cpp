/*
 * Fills the header and footer of each page and the application's title unit. The page text and the
 * date are rebuilt on every call, from the manager's current page number and page count and from
 * the date taken at construction. The header and the footer get the same two texts.
 */
#include "print/forms/PrtMain.h"

#include "print/PrintMgr.h"
#include "document/Formats.h"

#include "ui_PrtMain.h"

TPMain::TPMain(TPrintManager *manager)
    : TPrintFormBase(manager), m_ui(std::make_unique<Ui::PrtMain>()), m_today(QDate::currentDate())
{
    m_ui->setupUi(this);
}

TPMain::~TPMain() = default;

void TPMain::FillPrintUnit(QWidget *unit, bool &)
{
    const TPrintManager &manager = *Manager();
    // The two %d placeholders are filled in order: page 3 of 12 gives " Strona 3 z 12 ".
    const QString pages = FormatText(QStringLiteral(" Strona %d z %d "),
                                     {QString::number(manager.PageNo()), QString::number(manager.PageCount())});
    const QString date = QLatin1Char(' ') + FormatDate(m_today) + QLatin1Char(' ');
    if (unit == m_ui->Header) {
        m_ui->hPages->setText(pages);
        m_ui->hDate->setText(date);
        m_ui->PageTitle->setText(manager.PageTitle());
    } else if (unit == m_ui->Footer) {
        m_ui->fPages->setText(pages);
        m_ui->fDate->setText(date);
        // The application's checksum on a final printout, "PRÓBA" on a
        // trial one, hyphens in the preview.
        m_ui->fCRC->setText(FormatText(QStringLiteral(" Suma kontrolna: %s "), {GetNodeText(QStringLiteral("crc"))}));
    } else if (unit == m_ui->W_Chapter0) {
        SetPageTitle(QStringLiteral("Wniosek RVX"));
        // The competition's number and date fill WniosekDataLabel's caption, in that order.
        FormatCaption(m_ui->WniosekDataLabel, {GetNodeText(QStringLiteral("W_NumerKonkursu")),
                                               GetNodeText(QStringLiteral("W_DataKonkursu"))});
    }
}
