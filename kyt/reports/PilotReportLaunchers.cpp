/*
 * Fills the table of report launchers with the MPrint routines. The dates are plain doubles, so
 * the compiler cannot catch a start and end date given in the wrong order.
 */
#include "kyt/reports/PilotReportLaunchers.h"

#include "kyt/reports/MPrint.h"

namespace kyt {

PilotReportLaunchers PilotReportLaunchers::Program() {
    PilotReportLaunchers launchers;
    launchers.dutyFlightTimes = &MPrint::PrintKytReport;
    launchers.logbook = &MPrint::PrintLogbookReport;
    launchers.experienceSummary = &MPrint::PrintExperienceSummaryReport;
    launchers.currencyChecks = &MPrint::PrintCurrencyChecksReport;
    return launchers;
}

}  // namespace kyt
