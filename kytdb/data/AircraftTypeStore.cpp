#include "kytdb/data/AircraftTypeStore.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "kytdb/core/Checked.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/data/AircraftStore.h"
#include "kytdb/data/Data.h"
#include "kytdb/data/FlightHoursSums.h"
#include "kytdb/data/LogbookStore.h"
#include "kytdb/data/PilotAircraftType.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/records/SetupOptionsAll.h"

namespace kytdb::Data {
namespace {

void CheckTypeName(const PilotAircraftType& type) {
    if (type.TheType().isEmpty()) {
        ErrorDescriptions::RaiseError(KytErrorCode::InvalidIndex, QStringLiteral("Aircraft type is null"));
    }
}

using BroughtForward = SetupOptionsAircraftTypeHours;

// Where each pair of the figures lies in the brought-forward hours of the settings file.
struct BroughtForwardColumn {
    bool multiEngine;
    PilotFlightHours::Capacity capacity;
    float BroughtForward::*day;
    float BroughtForward::*night;
};

const std::array<BroughtForwardColumn, 8> kBroughtForwardColumns{{
    {false, PilotFlightHours::kICUS, &BroughtForward::SingleEngineICUSDay, &BroughtForward::SingleEngineICUSNight},
    {false, PilotFlightHours::kDual, &BroughtForward::SingleEngineDualDay, &BroughtForward::SingleEngineDualNight},
    {false, PilotFlightHours::kCommand, &BroughtForward::SingleEngineCommandDay,
     &BroughtForward::SingleEngineCommandNight},
    {false, PilotFlightHours::kCoPilot, &BroughtForward::SingleEngineCoPilotDay,
     &BroughtForward::SingleEngineCoPilotNight},
    {true, PilotFlightHours::kICUS, &BroughtForward::MultiEngineICUSDay, &BroughtForward::MultiEngineICUSNight},
    {true, PilotFlightHours::kDual, &BroughtForward::MultiEngineDualDay, &BroughtForward::MultiEngineDualNight},
    {true, PilotFlightHours::kCommand, &BroughtForward::MultiEngineCommandDay,
     &BroughtForward::MultiEngineCommandNight},
    {true, PilotFlightHours::kCoPilot, &BroughtForward::MultiEngineCoPilotDay,
     &BroughtForward::MultiEngineCoPilotNight},
}};

PilotFlightHours FlightHoursFromBroughtForward(const BroughtForward& block) {
    PilotFlightHours hours;
    for (const BroughtForwardColumn& column : kBroughtForwardColumns) {
        const auto& pair = hours.Pair(column.multiEngine, column.capacity);
        pair->setDay(block.*column.day);
        pair->setNight(block.*column.night);
    }
    hours.setInstrumentFlight(block.InstrumentFlight);
    hours.setInstrumentGround(block.InstrumentGround);
    for (int16_t i = 1; i <= PilotFlightHours::kInstructorCount; ++i) hours.setInstructor(i, block.Instructor(i));
    return hours;
}

BroughtForward BroughtForwardFromFlightHours(const PilotFlightHours& hours) {
    BroughtForward block;
    for (const BroughtForwardColumn& column : kBroughtForwardColumns) {
        const auto& pair = hours.Pair(column.multiEngine, column.capacity);
        block.*column.day = pair->Day();
        block.*column.night = pair->Night();
    }
    block.InstrumentFlight = hours.InstrumentFlight();
    block.InstrumentGround = hours.InstrumentGround();
    for (int16_t i = 1; i <= PilotFlightHours::kInstructorCount; ++i) block.setInstructor(i, hours.Instructor(i));
    return block;
}

}  // namespace

void ReadAircraftTypeFile(const QString& storedName, PilotTableEntry& entry) {
    entry.AircraftTypes = PilotAircraftTypeRecords::ReadFile(PilotFilePath(storedName, QStringLiteral(".60A")));
}

PilotAircraftTypeRecords& AircraftTypesOf(const QString& pilotName) {
    return GetPilotEntry(PilotPositionOrSubscriptError(pilotName)).AircraftTypes;
}

// Those of the crew member a save holds; a hold of nobody leaves the name to be looked up, and refused.
PilotAircraftTypeRecords& AircraftTypesOf(const CrewWriteHold& hold, const QString& pilotName) {
    return hold.Entry() ? hold.Entry()->AircraftTypes : AircraftTypesOf(pilotName);
}

int16_t FindAircraftTypeRecord(const PilotAircraftTypeRecords& records, const QString& name) {
    return records.Find(name);
}

void SavePilotAircraftType(const PilotAircraftType& type) {
    CheckTypeName(type);
    const CrewWriteHold hold = HoldPilotForSave(type.PilotName(), type.Reading(), kAircraftTypesFile);
    PilotAircraftTypeRecords& records = AircraftTypesOf(hold, type.PilotName());
    int16_t position = records.Find(type.TheType());
    PilotAircraftTypeRecord record;
    if (position == 0) {
        position = Checked::Int16(int64_t{records.Count()} + 1);
    } else {
        record = records.Record(position);
    }
    record.SetFlightHours(*type.PastExperience());
    record.TheType.SetText(type.TheType());
    record.Remarks.SetText(type.Remarks());
    records.Put(position, record);
}

void DeletePilotAircraftType(const PilotAircraftType& type) {
    CheckTypeName(type);
    const CrewWriteHold hold = HoldPilotForSave(type.PilotName(), type.Reading(), kAircraftTypesFile);
    PilotAircraftTypeRecords& records = AircraftTypesOf(hold, type.PilotName());
    const int16_t position = records.Find(type.TheType());
    if (position == 0) ErrorDescriptions::RaiseSubscriptOutOfRange();
    records.Remove(position);
}

int16_t GetPilotAircraftTypeCount(const QString& pilotName) {
    AddLoggedAircraftTypes(pilotName);
    return AircraftTypesOf(pilotName).Count();
}

QString GetPilotAircraftTypeName(const QString& pilotName, int16_t index) {
    AddLoggedAircraftTypes(pilotName);
    const PilotAircraftTypeRecords& records = AircraftTypesOf(pilotName);
    if (index < 1 || index > records.Count()) {
        ErrorDescriptions::RaiseError(KytErrorCode::InvalidIndex, QString::number(index));
    }
    return records.TypeName(index);
}

bool PilotAircraftTypeExists(const QString& pilotName, const QString& name) {
    AddLoggedAircraftTypes(pilotName);
    return AircraftTypesOf(pilotName).Find(name) != 0;
}

std::shared_ptr<PilotAircraftType> GetPilotAircraftType(const QString& pilotName, const QString& name) {
    AddLoggedAircraftTypes(pilotName);
    const PilotAircraftTypeRecords& records = AircraftTypesOf(pilotName);
    const int16_t position = records.Find(name);
    if (position == 0) ErrorDescriptions::RaiseSubscriptOutOfRange();
    const PilotAircraftTypeRecord& record = records.Record(position);
    auto type = NewPilotAircraftType(pilotName);
    type->setTheType(name);
    type->setRemarks(record.Remarks.Text());
    type->setPastExperience(std::make_shared<PilotFlightHours>(record.FlightHours()));
    return type;
}

void AddLoggedAircraftTypes(const QString& pilotName) {
    const PilotAircraftTypeRecords& records = AircraftTypesOf(pilotName);
    const LogbookSet& logbook = LogbookOf(pilotName);
    // Only a type that has no record and whose aircraft the logbook names can qualify.
    std::vector<RegisterAircraftType> missing;
    for (RegisterAircraftType& type : GetRegisterAircraftTypes()) {
        const bool logged = std::any_of(type.AircraftIDs.begin(), type.AircraftIDs.end(),
                                        [&](int16_t id) { return logbook.UsesAircraft(id); });
        if (logged && records.Find(type.TheType) == 0) missing.push_back(std::move(type));
    }
    if (missing.empty()) return;

    // One walk of the logbook sums every missing type at once.
    std::unordered_map<int16_t, size_t> typeOfAircraft;
    for (size_t i = 0; i < missing.size(); ++i) {
        for (int16_t id : missing[i].AircraftIDs) typeOfAircraft.emplace(id, i);
    }
    std::vector<FlightHoursSums> sums(missing.size());
    logbook.ForEachBetween(kEarliestLogbookDate, kLatestLogbookDate, [&](const LogbookEntryRecord& entry) {
        const auto type = typeOfAircraft.find(entry.AircraftID);
        if (type != typeOfAircraft.end()) sums[type->second].AddEntry(entry, false);
    });

    for (size_t i = 0; i < missing.size(); ++i) {
        const PilotFlightHours logged = sums[i].ToFlightHours();
        if (logged.TotalFlightHours() <= 0 && logged.InstrumentFlight() <= 0 && logged.InstrumentGround() <= 0) {
            continue;
        }
        auto type = NewPilotAircraftType(pilotName);
        type->setTheType(missing[i].TheType);
        SavePilotAircraftType(*type);
    }
}

PilotFlightHours GetLogbookFlightHours(const QString& pilotName, double start, double end,
                                       const std::optional<std::vector<int16_t>>& aircraftIDs) {
    const std::unordered_map<int16_t, bool> multiEngine = GetMultiEngineByAircraftID();
    std::unordered_set<int16_t> wanted;
    if (aircraftIDs) wanted.insert(aircraftIDs->begin(), aircraftIDs->end());
    FlightHoursSums sums;
    LogbookOf(pilotName).ForEachBetween(start, end, [&](const LogbookEntryRecord& entry) {
        if (aircraftIDs && !wanted.contains(entry.AircraftID)) return;
        const auto engines = multiEngine.find(entry.AircraftID);
        if (engines == multiEngine.end()) GetAircraft(entry.AircraftID);  // raises the register's error
        sums.AddEntry(entry, engines->second);
    });
    return sums.ToFlightHours();
}

PilotFlightHours GetBroughtForwardHours(const QString& pilotName) {
    return FlightHoursFromBroughtForward(*GetSetupOptions(pilotName)->AircraftTypesBroughtForwardHours());
}

void SaveBroughtForwardHours(const QString& pilotName, const PilotFlightHours& hours, const CrewReading& read) {
    const CrewWriteHold hold = HoldPilotForSave(pilotName, read, kSettingsFile);
    const auto settings = hold.Settings(pilotName);
    PutBroughtForwardHours(*settings, hours);
    settings->WriteOptions();
}

void PutBroughtForwardHours(SetupOptionsAll& settings, const PilotFlightHours& hours) {
    settings.setAircraftTypesBroughtForwardHours(BroughtForwardFromFlightHours(hours));
}

}  // namespace kytdb::Data
