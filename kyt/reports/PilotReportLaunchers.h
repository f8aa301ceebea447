#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace kytdb {
class Pilot;
}

namespace kyt {

// The routines that build one crew member's reports and show them modally over an owner, one per report of the
// report menu. A report whose routine is empty is not built yet: the menus offer it disabled.
struct PilotReportLaunchers {
    using Pilot = std::shared_ptr<kytdb::Pilot>;

    // Report 0, the day records.
    std::function<void(const Pilot&, double startDate, double endDate, bool includeRemarks, QWidget* owner)>
        dutyFlightTimes;
    // Report 1.
    std::function<void(const Pilot&, double startDate, double endDate, QWidget* owner)> logbook;
    // Reports 2 and 3: the end date first; a start date of 0 gives the summary as at the end date.
    std::function<void(const Pilot&, double endDate, double startDate, QWidget* owner)> experienceSummary;
    // Report 4.
    std::function<void(const Pilot&, double date, QWidget* owner)> currencyChecks;

    // The program's reports.
    static PilotReportLaunchers Program();
};

}  // namespace kyt
