/*
 * Takes one report request from the dates window to the preview. DoPrint records the pilot and the
 * report number, then blocks in the window; the window's signal comes back into this object during
 * that wait, and PrintRange or PrintOneDate picks the launcher by the recorded number. Unload then
 * accepts the window, which lets DoPrint return. m_window is set only for the length of that call.
 */
#include "kyt/reports/PilotReports.h"

#include "kyt/app/LibraryErrors.h"
#include "kyt/app/Misc.h"
#include "kyt/reports/MPrint.h"
#include "kyt/reports/frmPrint.h"
#include "kyt/toolkit/ChoiceLists.h"
#include "kyt/toolkit/PromptService.h"
#include "kytdb/core/EnumMatrix.h"

namespace kyt {

PilotReports::PilotReports(PilotReportLaunchers launchers) : m_launchers(std::move(launchers)) {}

PilotReports::~PilotReports() = default;

bool PilotReports::IsAvailable(int16_t report) const {
    // The two experience reports share one launcher and differ in the dates passed to it. A number
    // outside the menu counts as unavailable.
    switch (report) {
        case kytReportDutyFlightTimes:
            return static_cast<bool>(m_launchers.dutyFlightTimes);
        case kytReportLogbook:
            return static_cast<bool>(m_launchers.logbook);
        case kytReportExperienceSummary:
        case kytReportExperienceSummaryRange:
            return static_cast<bool>(m_launchers.experienceSummary);
        case kytReportCurrencyChecks:
            return static_cast<bool>(m_launchers.currencyChecks);
        default:
            return false;
    }
}

void PilotReports::DoPrint(std::shared_ptr<kytdb::Pilot> pilot, int16_t report, double workDate, QWidget* owner) {
    if (!Misc::IsPrinterInstalled()) return;
    const QString title = ChoiceLists::PilotReportTypes()->Description(report);
    frmPrint window(owner);
    m_window = &window;
    m_pilot = std::move(pilot);
    m_report = report;
    // These two must match the cases in PrintOneDate, and the remaining reports those in
    // PrintRange; a report asked for the wrong kind of date would match no case and print nothing.
    const bool oneDate = report == kytReportExperienceSummary || report == kytReportCurrencyChecks;
    window.Initialize(title, oneDate ? frmPrint::kytPrintOneDate : frmPrint::kytPrintDateRange, workDate);
    connect(&window, &frmPrint::PrintReportWithDateRange, this, &PilotReports::PrintReportWithDateRange);
    connect(&window, &frmPrint::PrintReportWithDate, this, &PilotReports::PrintReportWithDate);
    Prompts().ShowModal(window);
    m_window = nullptr;
}

void PilotReports::PrintReportWithDateRange(double startDate, double endDate) {
    // The report is built and shown inside the window's OK handler: a library error must end there.
    LibraryErrors::Run([&] { PrintRange(startDate, endDate); });
    Unload();
}

void PilotReports::PrintReportWithDate(double workDate) {
    LibraryErrors::Run([&] { PrintOneDate(workDate); });
    // Reached after a library error too, so the dates window closes whether or not the report was
    // built.
    Unload();
}

void PilotReports::PrintRange(double startDate, double endDate) {
    if (m_report == kytReportDutyFlightTimes && m_launchers.dutyFlightTimes) {
        const bool remarks = MPrint::AskIncludeRemarks();
        m_launchers.dutyFlightTimes(m_pilot, startDate, endDate, remarks, m_window);
    } else if (m_report == kytReportLogbook && m_launchers.logbook) {
        m_launchers.logbook(m_pilot, startDate, endDate, m_window);
    } else if (m_report == kytReportExperienceSummaryRange && m_launchers.experienceSummary) {
        // The launcher takes the end date first, the reverse of the two calls above; both are
        // doubles, so a swap would still compile.
        m_launchers.experienceSummary(m_pilot, endDate, startDate, m_window);
    }
}

void PilotReports::PrintOneDate(double workDate) {
    if (m_report == kytReportExperienceSummary && m_launchers.experienceSummary) {
        m_launchers.experienceSummary(m_pilot, workDate, 0.0, m_window);
    } else if (m_report == kytReportCurrencyChecks && m_launchers.currencyChecks) {
        m_launchers.currencyChecks(m_pilot, workDate, m_window);
    }
}

void PilotReports::Unload() {
    if (m_window) m_window->accept();
}

}  // namespace kyt
