#pragma once

#include <QString>

// The checks of a crew member's files that come from elsewhere (a data package, another folder, an archive) before
// any of them reaches the data folder: a file the library would read as less than was sent (cut short, or a
// settings file of another size, whose missing part would read as defaults), one whose records the library cannot
// read (days it refuses), or an aircraft register it could not merge is damaged; and a logbook with entries needs
// the register it was written with, since its entries name their aircraft by their number in that register. Each
// gives the reason the files are refused, or the empty text. The files are only read, and only when they are regular
// files of a size a data file can have (ForeignFile): nothing found there makes a check wait or read without end.
namespace kytdb::CrewFileChecks {

// A crew member's file: whole records that the library reads as it reads them in a data folder, or for the
// settings file its exact size. A file that is not there has no problem.
QString CrewFileProblem(const QString& path);
// The same as far as a look at the file tells, without reading it: anything but a regular file of a data file's
// size, a settings file of another length, a file of records that ends inside one.
QString CrewFileLookProblem(const QString& path);
// Each file of the crew member that lies in the folder under the name and an extension of the library's file
// types, in their order: the first problem.
QString CrewFilesProblem(const QString& folder, const QString& name);
// A register from elsewhere: whole records, each with an ID and a registration. `path` need not exist.
QString RegisterProblem(const QString& path);
// The logbook's entries against the register they came with (`registerPath` missing when there is none).
QString LoggedAircraftProblem(const QString& logbookPath, const QString& registerPath);

}  // namespace kytdb::CrewFileChecks
