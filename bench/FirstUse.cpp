#include "bench/FirstUse.h"

#include <benchmark/benchmark.h>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/api/PilotsSummaryItem.h"
#include "kytdb/api/PilotsSummaryItems.h"
#include "kytdb/core/Collection.h"
#include "kytdb/settings/PilotTotals.h"

using namespace kytdb;

namespace kytbench::FirstUse {

void EveryCrewMembersTotals(KytDatabase& database, double date) {
    const auto pilots = database.Pilots()->All();
    for (const auto& pilot : *pilots) benchmark::DoNotOptimize(pilot->Days()->Item(date)->Totals());
}

void SummaryColumns(KytDatabase& database, double date) {
    const auto pilots = database.Pilots()->All();
    const auto items = database.PilotsSummaryItems(pilots)->All();
    for (const auto& pilot : *pilots) {
        const auto day = pilot->Days()->Item(date);
        for (const auto& item : *items) benchmark::DoNotOptimize(day->SummaryItem(*item->SummaryItem()));
    }
}

}  // namespace kytbench::FirstUse
