#pragma once

#include <QStringList>
#include <memory>

namespace kytdb {
class EnumMatrix;
}

// The small fixed lists of choices that menus and drop-down lists show.
namespace kyt::ChoiceLists {

// Cached lists, built once; callers must not change them.
const kytdb::EnumMatrix& CurrencySortTypes();
const kytdb::EnumMatrix& AllPilotsReportTypes();
const kytdb::EnumMatrix& EngineTypes();
const kytdb::EnumMatrix& EngineConfigurations();
// "January" to "December" at positions 0 to 11.
const QStringList& MonthNames();
// A new list on every call.
std::shared_ptr<kytdb::EnumMatrix> PilotReportTypes();

}  // namespace kyt::ChoiceLists
