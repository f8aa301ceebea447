#pragma once

#include <memory>

#include "kyt/panes/DayPane.h"
#include "kytdb/core/CrewConfigurationType.h"

namespace kytdb {
class DutyTimes;
}

namespace kyt {

class ISectorsPane;

// The duty times pane: the day's two duties, the options its rule set asks for, the day's maximum duty and the
// rolling duty totals.
class IDutyTimesPane : public DayPane {
    Q_OBJECT
public:
    using DayPane::DayPane;

    virtual void Initialize() = 0;
    virtual void UpdateTitles(const kytdb::PilotSettings& settings) = 0;
    // Shows the options that the rule set asks for; changes the pane's own height.
    virtual void UpdateLayout(std::shared_ptr<kytdb::ICAORegulation> regulation) = 0;
    virtual void Display(std::shared_ptr<kytdb::ICAORegulation> regulation, std::shared_ptr<kytdb::Pilot> pilot,
                         const kytdb::PilotHours& hours) = 0;
    // Follows the sectors pane's SectorsChanged (replacing an earlier link) and shows the day's maximum anew.
    virtual void Link(ISectorsPane* sectors) = 0;
    virtual void DisplayTotals(const kytdb::PilotTotals& totals) = 0;
    // Shows its own message and takes the focus when the times fail.
    virtual bool CheckDutyTimesValid() = 0;
    // The duties in the time boxes; raises the library's error for an invalid time.
    virtual std::shared_ptr<kytdb::DutyTimes> GetDutyTimes() const = 0;
    // The same, or null when a box holds an invalid time.
    virtual std::shared_ptr<kytdb::DutyTimes> GetDutyTimesOrNothingWhenInvalid() const = 0;
    // The options that the flight pane's maximum reads.
    virtual bool ConsiderMyselfFitForAnExtension() const = 0;
    virtual bool MusteringOperation() const = 0;
    virtual kytdb::CrewConfigurationType CrewConfiguration() const = 0;
    virtual void Store(kytdb::PilotHours& hours) = 0;
    virtual void SetFocusOnFirstInput() = 0;

signals:
    // A duty on or off box lost the focus.
    void DutyTimesChanged();
    void ConsiderMyselfFitForAnExtensionChanged();
    void MusteringOperationChanged();
    void CrewConfigurationChanged();
};

}  // namespace kyt
