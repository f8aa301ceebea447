#include "kytdb/data/ExperienceQueries.h"

#include <unordered_map>

#include "kytdb/data/AircraftStore.h"
#include "kytdb/data/AircraftTypeStore.h"
#include "kytdb/data/FlightHoursSums.h"
#include "kytdb/data/LogbookStore.h"
#include "kytdb/data/PilotAircraftType.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/records/SetupOptionsAll.h"

namespace kytdb::Data {
namespace {

constexpr int16_t kBroughtForwardTotals = 0;
constexpr int16_t kAircraftTypeTotals = 1;

struct Period {
    double start;
    double end;
};

// As at a date, logbook hours count from the day after the reference date to that date.
Period AsAt(const SetupOptionsAll& settings, double date) {
    return {settings.PastExperienceReferenceDate() + 1.0, date};
}

// The logbook sums of every register type over the period, in one walk of the logbook.
std::vector<FlightHoursSums> SumsByRegisterType(const QString& pilotName,
                                                const std::vector<RegisterAircraftType>& types, Period period) {
    std::unordered_map<int16_t, size_t> typeOfAircraft;
    for (size_t i = 0; i < types.size(); ++i) {
        for (int16_t id : types[i].AircraftIDs) typeOfAircraft.emplace(id, i);
    }
    std::unordered_map<int16_t, bool> multiEngine = GetMultiEngineByAircraftID();
    std::vector<FlightHoursSums> sums(types.size());
    LogbookOf(pilotName).ForEachBetween(period.start, period.end, [&](const LogbookEntryRecord& entry) {
        const auto type = typeOfAircraft.find(entry.AircraftID);
        if (type != typeOfAircraft.end()) sums[type->second].AddEntry(entry, multiEngine[entry.AircraftID]);
    });
    return sums;
}

PilotFlightHours PastExperience(const QString& pilotName, const QString& type) {
    return *GetPilotAircraftType(pilotName, type)->PastExperience();
}

}  // namespace

PilotFlightHours GetAircraftTypeExperience(const QString& pilotName, const QString& type, double first, double second) {
    const std::vector<RegisterAircraftType> types = GetRegisterAircraftTypes();
    const int16_t position = FindRegisterAircraftType(types, type);
    const auto settings = GetSetupOptions(pilotName);
    FlightHoursSums sums;
    Period period{first, second};
    if (second == kAsAtDate) {
        if (settings->PastExperienceHoursTotalling() == kAircraftTypeTotals) sums.Add(PastExperience(pilotName, type));
        period = AsAt(*settings, first);
    }
    if (position != 0) {
        sums.Add(GetLogbookFlightHours(pilotName, period.start, period.end,
                                       types[static_cast<size_t>(position - 1)].AircraftIDs));
    }
    return sums.ToFlightHours();
}

PilotFlightHours GetPilotGrandTotals(const QString& pilotName, double endDate, double startDate) {
    const auto settings = GetSetupOptions(pilotName);
    const bool asAt = startDate == 0;
    FlightHoursSums sums;
    if (asAt && settings->PastExperienceHoursTotalling() == kBroughtForwardTotals) {
        sums.Add(GetBroughtForwardHours(pilotName));
    }
    const int16_t count = GetPilotAircraftTypeCount(pilotName);
    const PilotAircraftTypeRecords& records = AircraftTypesOf(pilotName);
    const std::vector<RegisterAircraftType> types = GetRegisterAircraftTypes();
    const std::vector<FlightHoursSums> logged =
        SumsByRegisterType(pilotName, types, asAt ? AsAt(*settings, endDate) : Period{startDate, endDate});
    for (int16_t i = 1; i <= count; ++i) {
        const QString name = records.TypeName(i);
        if (asAt && settings->PastExperienceHoursTotalling() == kAircraftTypeTotals) {
            sums.Add(records.Record(records.Find(name)).FlightHours());
        }
        const int16_t position = FindRegisterAircraftType(types, name);
        if (position != 0) sums.Add(logged[static_cast<size_t>(position - 1)]);
    }
    return sums.ToFlightHours();
}

double GetTotalAeronauticalExperience(const QString& pilotName, double endDate, double startDate) {
    const PilotFlightHours totals = GetPilotGrandTotals(pilotName, endDate, startDate);
    const double coPilot = static_cast<double>(totals.SingleEngineCoPilot()->Day()) +
                           totals.SingleEngineCoPilot()->Night() + totals.MultiEngineCoPilot()->Day() +
                           totals.MultiEngineCoPilot()->Night();
    return static_cast<double>(totals.TotalFlightHours()) - coPilot + coPilot * 0.5;
}

double GetGrandTotalFlyingHours(const QString& pilotName, double endDate, double startDate) {
    return GetPilotGrandTotals(pilotName, endDate, startDate).TotalFlightHours();
}

double GetAircraftTypeLastFlown(const QString& pilotName, const QString& type) {
    const std::vector<RegisterAircraftType> types = GetRegisterAircraftTypes();
    const int16_t position = FindRegisterAircraftType(types, type);
    if (position == 0) return 0.0;
    const std::vector<int16_t>& ids = types[static_cast<size_t>(position - 1)].AircraftIDs;
    double latest = 0.0;
    for (const LogbookEntryRecord& entry : LogbookOf(pilotName).Records()) {
        if (entry.TheDate > latest && std::find(ids.begin(), ids.end(), entry.AircraftID) != ids.end()) {
            latest = entry.TheDate;
        }
    }
    return latest;
}

bool GetAircraftTypeHasFlown(const QString& pilotName, const QString& type) {
    // Both are read, so a type without a record fails whatever its logged hours.
    const bool logged =
        GetAircraftTypeExperience(pilotName, type, kEarliestLogbookDate, kLatestLogbookDate).TotalFlightHours() > 0;
    const bool past = PastExperience(pilotName, type).TotalFlightHours() > 0;
    return logged || past;
}

std::array<float, 2> GetTotalledFlightHours(const PilotAircraftType& type, double date) {
    const auto settings = GetSetupOptions(type.PilotName());
    std::array<float, 2> hours{};
    for (int i = 1; i <= 2; ++i) {
        const double days = settings->AircraftTypeTotalDays(i);
        hours[static_cast<size_t>(i - 1)] =
            GetAircraftTypeExperience(type.PilotName(), type.TheType(), date - days - 1.0, date).TotalFlightHours();
    }
    return hours;
}

}  // namespace kytdb::Data
