/*
 * Passes the experience summary request straight on to MPrint, with the end date ahead of the
 * start date.
 */
#include "kyt/reports/ExperienceSummaryReportPrinter.h"

#include "kyt/reports/MPrint.h"

namespace kyt {

void ExperienceSummaryReportPrinter::Print(const std::shared_ptr<kytdb::Pilot>& pilot, double endDate, double startDate,
                                           QWidget* owner) {
    MPrint::PrintExperienceSummaryReport(pilot, endDate, startDate, owner);
}

}  // namespace kyt
