#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "kytdb/core/Collection.h"
#include "kytdb/core/DutyRestLocationType.h"
#include "kytdb/regulation/EarliestSignOnInput.h"
#include "kytdb/regulation/EarliestSignOnOption.h"
#include "kytdb/regulation/EarliestSignOnResult.h"
#include "kytdb/regulation/InfoAggregator.h"
#include "kytdb/regulation/LatestSignOffInput.h"
#include "kytdb/regulation/LatestSignOffResult.h"

namespace kytdb {

class DutyDayMaxHoursCalculator;
class DutyTimes;
class FlightDayMaxHoursCalculator;
class PilotDayWarning;
class PilotSettings;

// What every rule set answers. The rest of the library and the program reach a crew member's rule set only through
// this interface; a rule set keeps no data of the crew member and reads days and settings afresh on every call.
// The member order is the published order of the interface.
class ICAORegulation {
public:
    virtual ~ICAORegulation() = default;

    // Hours added to the day's duty hours when the duty day is worked out on storing a day.
    virtual float GetDutyHoursAdjustment(const DutyTimes& objTodaysDuties, DutyRestLocationType eRestLocation) = 0;
    // The rest locations the duty pane offers, in its order; never empty.
    virtual std::vector<DutyRestLocationType> ApplicableRestTypes(const DutyTimes& objDutyTimes) = 0;

    virtual bool FlightTrainingVisible() const = 0;
    // Null when the rule set limits no flight training; otherwise the first text is the box's tool tip.
    virtual std::shared_ptr<InfoAggregator> FlightTrainingConductedMessage() const = 0;
    virtual bool CrewConfigurationVisible() const = 0;
    virtual bool RestLocationVisible() const = 0;
    virtual bool OffDutyVisible() const = 0;
    virtual bool FitForExtensionVisible() const = 0;
    virtual bool UrgentOperationVisible() const = 0;
    virtual bool MusteringOperationVisible() const = 0;
    // Empty when the rule set has no mustering flight-time limit.
    virtual QString MusteringOperationMessage() const = 0;

    // The day's maximum duty (FDP) hours; reasons go to the first aggregator, the references an exceed warning
    // quotes to the second. The calculator passes itself so the rule set reads only the facts it needs.
    virtual float GetMaxDutyHoursAll(DutyDayMaxHoursCalculator& objDutyDayMaxHoursCalculator,
                                     InfoAggregator& objInfoAggregator, InfoAggregator& objExceedReferenceInfo) = 0;
    virtual float GetMaxFlightHoursAll(FlightDayMaxHoursCalculator& objFlightDayMaxHoursCalculator,
                                       InfoAggregator& objInfoAggregator) = 0;

    // Candidates of every rule; a date of 0 means the rule imposes nothing. The collection may be empty.
    virtual Collection<EarliestSignOnResult> GetEarliestSignOns(const EarliestSignOnInput& objInput) = 0;
    virtual Collection<LatestSignOffResult> GetLatestSignOffs(const LatestSignOffInput& objInput) = 0;
    virtual bool LatestSignOffVisible() const = 0;

    // The rule set's warnings for the day in its fixed order; never holds a null entry.
    virtual Collection<PilotDayWarning> GetAllWarningsForDay(const QString& strPilotName, double dtWorkDate) = 0;
    // Sets the totals, limits, texts and editable flags in the given settings only; the caller saves.
    virtual void SetupForRegulation(PilotSettings& objSettings) = 0;
    // A new collection of new options on every call; may be empty.
    virtual Collection<EarliestSignOnOption> EarliestSignOnOptions() const = 0;
    virtual bool EarliestSignOnSetupRequired(PilotSettings& objPilotSettings) = 0;
};

}  // namespace kytdb
