#pragma once

#include <QString>

namespace kyt::packageimport {

// The checks of a package's files once they are unpacked, before any of them reaches the data folder: a file the
// library would read as less than was sent (cut short, or a settings file of another size, whose missing part
// would read as defaults) or an aircraft register it could not merge is damaged; and a logbook with entries needs
// the register it was written with, since its entries name their aircraft by their number in that register.
// Each gives the reason the package is refused, or the empty text.
namespace PackageFileChecks {

// A crew member's file: whole records, or for the settings file its exact size.
QString CrewFileProblem(const QString& path);
// The package's register: whole records, each with an ID and a registration. `path` need not exist.
QString RegisterProblem(const QString& path);
// The logbook's entries against the package's register (`registerPath` missing when the package holds none).
QString LoggedAircraftProblem(const QString& logbookPath, const QString& registerPath);

}  // namespace PackageFileChecks

}  // namespace kyt::packageimport
