/*
 * Prints part B sections 3 to 5 for the current task. The constructor caches, for each of the
 * MaxPeriods periods, the period's unit, its description label and the labels named in
 * kCountNames, and it throws if any count label is missing. FillPrintUnit matches a unit against
 * these cached periods first and then falls back to the chunked texts of sections 4 and 5.
 */
#include "print/forms/PrtB2.h"

#include "print/PrintMgr.h"
#include "document/Configuration.h"

#include "ui_PrtB2.h"

namespace {

// The counts of one period, named as the fields of period 1 are; the
// fields of a later period carry its prefix in place of "B3_".
const char *const kCountNames[] = {"LiczbaOsob", "LiczbaInstytucji", "1_1", "1_2", "1_3", "1_4", "1_5",
                                   "2_2", "2_3", "2_4", "2_5", "3_2", "3_3", "3_4", "3_5"};

QString PeriodPrefix(int period)
{
    // Period 1 gives "B3_", and period 3 gives "B3R3_". So the count "LiczbaOsob" of period 3 is
    // looked up as "B3R3_LiczbaOsob".
    return period == 1 ? QStringLiteral("B3_") : QStringLiteral("B3R%1_").arg(period);
}

} // namespace

TPB2::TPB2(TPrintManager *manager) : TPrintFormBase(manager), m_ui(std::make_unique<Ui::PrtB2>())
{
    m_ui->setupUi(this);
    // The labels are taken by their names now, before the task number
    // renames them.
    for (int p = 1; p <= MaxPeriods; ++p) {
        Period &period = m_periods[p - 1];
        // The units are found by name, from "B3_1" to "B3_5".
        period.unit = Unit(QStringLiteral("B3_%1").arg(p));
        period.description = period.unit->findChild<QLabel *>(QStringLiteral("Description%1").arg(p));
        for (const char *name : kCountNames) {
            const QString id = PeriodPrefix(p) + QLatin1String(name);
            auto *label = period.unit->findChild<QLabel *>(id);
            // A missing count label stops construction, so FillPrintUnit never meets a null count.
            if (!label)
                throw Exception(QStringLiteral("TPB2.Create() >> label \"%1\" not found!").arg(id));
            period.counts << label;
        }
    }
}

TPB2::~TPB2() = default;

void TPB2::FillPrintUnit(QWidget *unit, bool &again)
{
    Ui::PrtB2 &ui = *m_ui;
    for (int p = 1; p <= MaxPeriods; ++p) {
        const Period &period = m_periods[p - 1];
        if (unit != period.unit)
            continue;
        // The key combines the period number and the suffix: period 2 reads "Print_B3_Period2"
        // followed by the IdSuffix.
        FormatCaption(period.description,
                      {ConfigItem(QStringLiteral("Print_B3_Period%1%2").arg(p).arg(Manager()->IdSuffix())).Value});
        for (QLabel *count : period.counts)
            GetTextsFor({count});
        // A period unit is finished here, so the section 4 and 5 comparisons are skipped.
        return;
    }
    if (unit == ui.B4_3)
        GetTextChunkFor(unit, ui.B4_Rezultaty, again);
    else if (unit == ui.B5_3)
        GetTextChunkFor(unit, ui.B5_Bazowe, again);
    else if (unit == ui.B5_5)
        GetTextChunkFor(unit, ui.B5_Wkladu, again);
    else if (unit == ui.B5_7)
        GetTextChunkFor(unit, ui.B5_Produktu, again);
    else if (unit == ui.B5_9)
        GetTextChunkFor(unit, ui.B5_Rezultatu, again);
    else if (unit == ui.B5_11)
        GetTextChunkFor(unit, ui.B5_Opis, again);
}
