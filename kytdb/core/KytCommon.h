#pragma once

#include <memory>

#include "kytdb/core/CAOSetupEnum.h"
#include "kytdb/core/EnumMatrix.h"

// What the library and the program both need to know about the choice of regulation.
namespace kytdb::KytCommon {

// The regulations a user may choose for a crew member: "(Custom)" first, then GetRegulationModules. A new list on
// every call.
std::shared_ptr<EnumMatrix> GetRegulationChoices();

// The CAO 48.1 rule sets alone, in the order they are offered. A new list on every call.
std::shared_ptr<EnumMatrix> GetRegulationModules();

}  // namespace kytdb::KytCommon
