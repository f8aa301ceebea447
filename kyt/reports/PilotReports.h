#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <memory>

#include "kyt/reports/PilotReportLaunchers.h"

class QWidget;

namespace kytdb {
class Pilot;
}

namespace kyt {

class frmPrint;

// One request for a report of one crew member: the print dates window asks the date or the range, and the answer
// builds the report and shows it over that window; the window closes once the report has.
class PilotReports : public QObject {
    Q_OBJECT

public:
    // The report numbers of the report menu.
    enum Report : int16_t {
        kytReportDutyFlightTimes = 0,
        kytReportLogbook = 1,
        kytReportExperienceSummary = 2,
        kytReportExperienceSummaryRange = 3,
        kytReportCurrencyChecks = 4,
    };

    explicit PilotReports(PilotReportLaunchers launchers = PilotReportLaunchers::Program());
    ~PilotReports() override;

    // Whether the report is built and may be offered.
    bool IsAvailable(int16_t report) const;
    // Asks the dates over the owner and prints; returns when the print dates window has closed. Nothing at all
    // without a printer (after the message that says so).
    void DoPrint(std::shared_ptr<kytdb::Pilot> pilot, int16_t report, double workDate, QWidget* owner);

private:
    void PrintReportWithDateRange(double startDate, double endDate);
    void PrintReportWithDate(double workDate);
    void PrintRange(double startDate, double endDate);
    void PrintOneDate(double workDate);
    void Unload();

    PilotReportLaunchers m_launchers;
    std::shared_ptr<kytdb::Pilot> m_pilot;
    int16_t m_report = kytReportDutyFlightTimes;
    QPointer<frmPrint> m_window;
};

}  // namespace kyt
