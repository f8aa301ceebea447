#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

// Opens a data folder in which one file holds given bytes, and reads through the library what the program reads
// after opening: every crew member's days with their totals and warnings, remarks, logbook, aircraft types and
// settings, the aircraft register, the global options and the notices. Shared by the fuzz targets and by the
// test that replays every input that ever broke a reader.
namespace kytdb {
class KytDatabase;
}

namespace kytfuzz {

// The files of a data folder that the library reads, one fuzz target each.
enum class FolderFile {
    Day,
    Remarks,
    Logbook,
    Aircraft,
    AircraftTypes,
    Settings,
    GlobalOptions,
    Notifications,
    NotificationCrew,
};

// Every kind, in declaration order.
const std::vector<FolderFile>& AllFolderFiles();
// A short name for file and folder names ("day", "remarks", ...).
QString KindName(FolderFile file);
// The file's name in the folder.
QString FileName(FolderFile file);

// What one open gave.
struct OpenOutcome {
    bool opened = false;  // false: the open raised a library error
    QString error;        // that error's text
    // What must hold whatever the input and did not (a file the open had no business with changed, a lock that no
    // program holds was refused): a fault as a crash is.
    QStringList faults;
};

// Installs what the library needs without a desktop session (an in-memory keyring, cheap password hashes) and
// writes, once per process, a folder of one crew member with days, remarks, logbook entries, an aircraft, an
// aircraft type and a notice, through the library itself.
void Prepare();

// The seed folder's bytes of the file: a valid start for fuzzing.
QByteArray SeedBytes(FolderFile file);
// Every file of the seed folder by name.
const std::map<QString, QByteArray>& SeedFiles();

// Reads through the library what the program reads after opening the folder (every crew member, the shared files).
void ReadFolder(kytdb::KytDatabase& db);

// A fresh copy of the seed folder with `bytes` as the file, opened and read. A library error is the defined
// outcome of a bad file; anything else (a crash, a sanitizer report, another exception) is a fault.
OpenOutcome OpenWithFile(FolderFile file, const QByteArray& bytes);

// A new folder for this process's files in memory where the system offers it (else in the temporary folder),
// removed when the process ends by exit(), as libFuzzer ends; one that a process ended otherwise (a crash ends by
// _exit()) left behind is removed by the next process that makes one. Empty when none could be made.
QString MakeRunFolder();
// Removes this user's run folders whose process has ended.
void RemoveFoldersOfEndedRuns();

// The folder OpenWithFile works in, for a test that inspects it afterwards.
QString WorkFolder();

}  // namespace kytfuzz
