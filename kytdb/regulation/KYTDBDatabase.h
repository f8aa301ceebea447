#pragma once

#include <cstdint>
#include <memory>

#include "kytdb/core/DutyRestLocationType.h"

namespace kytdb {
class DutyTimes;
class ICAORegulation;
}  // namespace kytdb

// The library's regulation services for storage and settings, which know a rule set only as ICAORegulation.
namespace kytdb::KYTDBDatabase {

// A new rule set for the regulation setting on every call; nothing is cached. A setting that names no rule set
// raises library error 18 "... Regulation <n> has not been implemented".
std::shared_ptr<ICAORegulation> CreateRegulation(int32_t eSetup);

// The duty hours that count on today's calendar day: today's duties up to midnight, the part of yesterday's
// duties after midnight, and the rule set's adjustment. Yesterday's duties are as stored (offsets relative to
// yesterday). Errors of the rule set pass through.
float GetAdjustedDutyHours(ICAORegulation& objRegulation, const DutyTimes& objTodaysDuties,
                           DutyRestLocationType eRestLocation, const DutyTimes& objYesterdaysDuties);

}  // namespace kytdb::KYTDBDatabase
