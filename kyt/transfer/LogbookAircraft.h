#pragma once

#include <QString>

// Whether a crew member's logbook may travel with the aircraft register of the folder it lies in. A logbook names
// its aircraft by their number in that register, so a logbook with entries travels only together with a register
// that holds every aircraft they name; elsewhere the same numbers are other aircraft.
namespace kyt::LogbookAircraft {

// Empty when the logbook may travel with that register (an empty registerPath: the folder has none); otherwise why
// not, as the end of a sentence. Only whole records are entries, and an entry of aircraft 0 names no aircraft.
QString RegisterProblem(const QString& logbookPath, const QString& registerPath);

}  // namespace kyt::LogbookAircraft
