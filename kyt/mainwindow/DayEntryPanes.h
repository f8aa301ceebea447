#pragma once

#include <QString>
#include <memory>

namespace kytdb {
class Pilot;
class PilotDay;
class PilotHours;
class PilotSettings;
}  // namespace kytdb

namespace kyt {

class frmMain;

// The day panes of the main window's "Day Hours" tab taken as one: whether one was edited, the checks before a day
// is stored, storing, displaying, and the warnings of a stored day.
class DayEntryPanes {
public:
    explicit DayEntryPanes(frmMain& window) : m_window(window) {}

    // The day's times as the panes hold them, in minutes.
    struct PaneTimes {
        float FlightMinutes = 0.0f;
        float NightFlightMinutes = 0.0f;
        float InstrumentMinutes = 0.0f;
        float InstrumentGroundMinutes = 0.0f;
    };

    // Hours summed over the logbook rows of one date.
    struct LogbookDayHours {
        float Flight = 0.0f;
        float Day = 0.0f;
        float Night = 0.0f;
        float InstrumentFlight = 0.0f;
        float InstrumentTotal = 0.0f;
        float SpecialistInstructor = 0.0f;
        float InstrumentGround = 0.0f;
    };

    // Some entry pane (the remarks pane aside) was edited since it was last displayed.
    bool AnyPaneEdited() const;
    // The panes' entries for the date may be stored; on false one message has been shown and its field or tab is
    // in front.
    bool ValidateDayEntry(double date);
    PaneTimes GetPaneTimes() const;
    // Writes the panes' values into the day's hours; saving them is the caller's.
    void StoreDayEntry(kytdb::PilotHours& hours);
    void DisplayDay(const std::shared_ptr<kytdb::Pilot>& pilot, kytdb::PilotDay& day);
    void DisplayDayEntry(const std::shared_ptr<kytdb::Pilot>& pilot, const kytdb::PilotSettings& settings,
                         const kytdb::PilotHours& hours);
    void DisplayDayTotals(const std::shared_ptr<kytdb::Pilot>& pilot, kytdb::PilotSettings& settings,
                          kytdb::PilotDay& day);
    LogbookDayHours LogbookDayTotals(double date) const;
    // The stored day's warnings, one window at a time: the specialist and instructor hours first, then the
    // library's.
    void ShowDayWarnings(const std::shared_ptr<kytdb::Pilot>& pilot, double date);
    void ShowWarning(const QString& text);
    // The panes' titles, the aircraft list and the rule set's layout for the crew member.
    void UpdateForPilot(const kytdb::PilotSettings& settings, const std::shared_ptr<kytdb::Pilot>& shown);

private:
    bool Refuse(const QString& text, int tab);
    bool TimesWithinADay(const PaneTimes& times);
    bool CountsHaveFlightTime(const PaneTimes& times);

    frmMain& m_window;
};

}  // namespace kyt
