#include "kytdb/folder/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "kytdb/core/EntryKind.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/FolderEntries.h"
#include "kytdb/core/FolderIdentity.h"
#include "kytdb/core/Misc.h"
#include "kytdb/core/PathLookup.h"
#include "kytdb/core/RecordCodec.h"
#include "kytdb/core/RecordFile.h"
#include "kytdb/core/RecordsDigest.h"
#include "kytdb/core/SafeFile.h"
#include "kytdb/core/Windows1252.h"
#include "kytdb/folder/CrewFolderListing.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/LeftoverFiles.h"
#include "kytdb/folder/LockedWrites.h"
#include "kytdb/folder/SharedFilesLock.h"
#include "kytdb/records/CrewNotificationFile.h"
#include "kytdb/records/FileTypes.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/records/SetupOptionsCache.h"

namespace kytdb::Data {
namespace {

struct State {
    QString dataFolder;
    QString viewOnlyReason;
    QString localLocksWarning;
    std::vector<PilotTableEntry> pilots;
    QStringList pilotFilesLeftOut;
    std::vector<DamagedCrewMember> damagedPilots;
    std::vector<DayFileGone> pilotsWithoutDayFile;
    QStringList damagedSharedFiles;
    ShownBeforeChange shownBeforeChange;
    QStringList pilotsChangedElsewhere;
    QStringList interruptedChangesLeft;
    GlobalOptionsRecord options;
};

State& TheState() {
    thread_local State state;
    return state;
}

// The record stores read a crew member shown as before a change cut short from where this thread's folder has them,
// and the settings cache refuses defaults to a crew member of this thread's table whose settings file is gone.
const bool kFolderQuestionsInstalled = [] {
    ReadElsewhere::Install([]() -> const ReadElsewhere* { return &TheState().shownBeforeChange; });
    // Only on a folder whose locks stay here does a save compare the files it replaces with what this program last
    // read or wrote of them.
    RecordsDigest::InstallKept(&LocksKeptHere);
    SetupOptionsCache::InstallCrewMemberQuestion(
        [](const QString& name) { return PilotExists(name) && !IsReservedPilotName(name); });
    return true;
}();

QString GlobalOptionsPath() {
    return InDataFolder(kGlobalOptionsFileName);
}

// A field's bytes as its value: a text without the padding that writers differ in (blanks or NULs).
QByteArray FieldValue(const QByteArray& record, const RecordLayoutRecorder::Span& field) {
    QByteArray value = record.mid(field.offset, field.width);
    if (!field.text) return value;
    while (!value.isEmpty() && (value.back() == ' ' || value.back() == '\0')) value.chop(1);
    return value;
}

// The file's record with each field that this program changed (its value in `mine` differs from `base`, what this
// program last read) taken from `mine`: fields that only another program changed keep that program's value.
QByteArray MergedFields(const QByteArray& file, const QByteArray& base, const QByteArray& mine) {
    QByteArray merged = file.left(GlobalOptionsRecord::kLength);
    merged.append(QByteArray(GlobalOptionsRecord::kLength - merged.size(), '\0'));
    GlobalOptionsRecord layout;
    RecordLayoutRecorder fields;
    WalkFields(fields, layout);
    for (const RecordLayoutRecorder::Span& field : fields.Spans()) {
        if (FieldValue(mine, field) != FieldValue(base, field)) {
            merged.replace(field.offset, field.width, mine.mid(field.offset, field.width));
        }
    }
    return merged;
}

// What the write errors of "GlobalOptions.dat" call its data.
const QString kGlobalSettings = QStringLiteral("global settings");

[[noreturn]] void RaiseGlobalOptionsError(const QString& path, const WriteFailure& failure) {
    ErrorDescriptions::RaiseWriteError(kGlobalSettings, path, failure);
}

// A file this user may not read is not one that could not be written.
[[noreturn]] void RaiseGlobalOptionsReadError(const QString& path, const QString& reason) {
    ErrorDescriptions::RaiseFileError(kytRtPathFileAccess, QStringLiteral("The global settings file '") + path +
                                                               QStringLiteral("' cannot be read (") + reason +
                                                               QStringLiteral(")"));
}

// ---- name checks ----

QString TooLongMessage() {
    return QStringLiteral("This pilot name is too long.\r\nThe maximum length for a pilot name is ") +
           QString::number(kMaxPilotNameLength) + QStringLiteral(" characters.");
}

QString SpecialCharactersMessage() {
    return QStringLiteral(
        "Please ensure the file does not contain any of the following special characters:\r\\ / : * ? \" | < > ");
}

// Checks of our own beyond the documented ones: names that the files could not hold faithfully, or that the
// folder listing would not find again.
QString StorabilityProblem(const QString& name) {
    if (name.front() == QLatin1Char(' ') || name.back() == QLatin1Char(' ')) {
        return QStringLiteral("A pilot name cannot begin or end with a blank.");
    }
    if (!Windows1252::CanEncode(name)) {
        return QStringLiteral("This pilot name contains characters that cannot be stored.");
    }
    if (name.front() == QLatin1Char('.')) return QStringLiteral("A pilot name cannot begin with a dot.");
    return {};
}

// ---- leftovers of interrupted work ----

// A temporary file younger than this may belong to a save that is still running, ours or another program's.
constexpr qint64 kLeftoverAgeSeconds = 10 * 60;

}  // namespace

bool IsDataFileName(const QString& fileName) {
    const auto fileTypes = NewFileTypes();
    for (int16_t i = 1; i <= fileTypes->Count(); ++i) {
        const QString extension = fileTypes->Item(i);
        if (fileName.size() > extension.size() && fileName.endsWith(extension, Qt::CaseInsensitive)) return true;
    }
    return IsSharedFileName(fileName);
}

bool IsSharedFileName(const QString& fileName) {
    const QStringList shared{kGlobalOptionsFileName, kAircraftFileName,
                             QString::fromLatin1(CrewNotificationFile::kFileName), QStringLiteral("Notifications.dat"),
                             kAdminName + QStringLiteral(".60C")};
    return shared.contains(fileName, Qt::CaseInsensitive);
}

namespace {

// The lock under which every rewrite of the target is made: the folder's for the shared files it guards, the crew
// member's for every file of theirs (their settings too: Setup > Copy takes each target's lock); empty for a file
// no lock guards.
QString LockOfRewrites(const QString& folder, const QString& target) {
    const QStringList underFolderLock{kGlobalOptionsFileName, kAircraftFileName,
                                      QString::fromLatin1(CrewNotificationFile::kFileName)};
    if (underFolderLock.contains(target, Qt::CaseInsensitive)) return SharedFilesLock::PathOf(folder);
    const QString crewName = CrewMemberOfFile(target);
    return crewName.isEmpty() ? QString() : CrewMemberLock::PathOf(folder, crewName);
}

// A file of ours that has not changed for so long that no save or question can still be at work on it.
bool OldLeftover(const QFileInfo& info) {
    return info.lastModified() <= QDateTime::currentDateTimeUtc().addSecs(-kLeftoverAgeSeconds);
}

// Noted under the lock of its file's rewrites; one of a file no lock guards, once it is old, under the folder's.
void NoteRewriteLeftover(const QString& folder, const QFileInfo& info) {
    const QString target = SafeFile::LeftoverTarget(info.fileName());
    if (target.isEmpty() || !IsDataFileName(target)) return;
    QString lock = LockOfRewrites(folder, target);
    if (lock.isEmpty() && OldLeftover(info)) lock = SharedFilesLock::PathOf(folder);
    if (!lock.isEmpty()) LeftoverFiles::Note(lock, info.filePath());
}

// The empty file of a question whether two paths reach this folder lives for a moment; one that has not changed for
// long is a killed program's.
void NoteProbeLeftover(const QString& folder, const QFileInfo& info) {
    if (FolderIdentity::IsProbeName(info.fileName()) && info.size() == 0 && OldLeftover(info))
        LeftoverFiles::Note(SharedFilesLock::PathOf(folder), info.filePath());
}

}  // namespace

// A file of the data folder in its stored letter case. Before a folder is set, paths are relative to the current
// folder (never to the file system's root).
QString InDataFolder(const QString& fileName) {
    const QString& folder = TheState().dataFolder;
    return folder.isEmpty() ? PathLookup::StoredName(QStringLiteral("."), fileName)
                            : PathLookup::Resolve(folder, fileName);
}

QString PilotFileStem(const QString& storedName) {
    return TheState().dataFolder + storedName;
}

std::shared_ptr<SetupOptionsAll> AdminSettings() {
    return SetupOptionsCache::GetSetupOptions(kAdminName);
}

std::vector<PilotTableEntry>& PilotTable() {
    return TheState().pilots;
}

QStringList& PilotFilesLeftOut() {
    return TheState().pilotFilesLeftOut;
}

std::vector<DamagedCrewMember>& DamagedPilots() {
    return TheState().damagedPilots;
}

std::vector<DayFileGone>& PilotsWithoutDayFile() {
    return TheState().pilotsWithoutDayFile;
}

QStringList& DamagedSharedFiles() {
    return TheState().damagedSharedFiles;
}

bool HoldsCrew() {
    return !TheState().pilots.empty() || !TheState().damagedPilots.empty();
}

bool AdminSettingsKept() {
    const auto admin = AdminSettings();
    return !admin->Damage().isEmpty() || (!admin->FileFound() && HoldsCrew());
}

QString AdminSettingsText() {
    const auto admin = AdminSettings();
    const QString path = InDataFolder(kAdminName + SetupOptionsAll::ConfigExtension());
    if (!admin->Damage().isEmpty()) {
        return QStringLiteral("The administrator's settings file '") + path + QStringLiteral("' ") + admin->Damage() +
               QStringLiteral(
                   ": the administrator's password cannot be checked, so the administrator's commands "
                   "stay closed until the file is restored. Move it out of the data folder, choose View > "
                   "Refresh and set a new administrator's password with File > Change Admin Password in the crew "
                   "summary.");
    }
    if (!admin->FileFound() && HoldsCrew()) {
        return QStringLiteral("The administrator's settings file '") + path +
               QStringLiteral(
                   "' is missing, so no administrator's password is set in this folder: set one with File > "
                   "Change Admin Password in the crew summary.");
    }
    return {};
}

const DamagedCrewMember* FindDamagedPilot(const QString& name) {
    for (const DamagedCrewMember& damaged : TheState().damagedPilots) {
        if (damaged.Name.compare(name, Qt::CaseInsensitive) == 0) return &damaged;
    }
    return nullptr;
}

QStringList& PilotsChangedElsewhere() {
    return TheState().pilotsChangedElsewhere;
}

void RaisePilotNotFound(const QString& name) {
    if (const DamagedCrewMember* damaged = FindDamagedPilot(name))
        ErrorDescriptions::RaiseError(KytErrorCode::General, damaged->Text());
    ErrorDescriptions::RaiseError(KytErrorCode::PilotNotFound, name);
}

QStringList& InterruptedChangesLeft() {
    return TheState().interruptedChangesLeft;
}

ShownBeforeChange& CrewShownBeforeChange() {
    return TheState().shownBeforeChange;
}

QString ReadPathOf(const QString& path) {
    const QString elsewhere = TheState().shownBeforeChange.Elsewhere(path);
    return elsewhere.isEmpty() ? path : elsewhere;
}

DayStore& DayStoreOf(const QString& pilotName) {
    const int16_t index = FindPilotIndex(pilotName);
    if (index == 0) RaisePilotNotFound(pilotName);
    return GetPilotEntry(index).DayStore;
}

double GetFirstEntryDate(const QString& pilotName) {
    const auto byDate = DayStoreOf(pilotName).EntriesByDate();
    return byDate.empty() ? 0.0 : static_cast<double>(byDate.front().day);
}

void SetDataDirectory(const QString& folder) {
    // An empty folder means the current one, as it would have meant where the data came from.
    RestoreDataDirectory(Misc::EnsureTrailingBackslash(folder.isEmpty() ? QStringLiteral(".") : folder));
}

void RestoreDataDirectory(const QString& folder) {
    TheState().dataFolder = folder;
    State& state = TheState();
    state.viewOnlyReason = LockedWrites::ViewOnlyReason(folder);
    // A folder only viewed loses nothing to another computer's saves: its reason alone is told.
    state.localLocksWarning = state.viewOnlyReason.isEmpty() ? LockedWrites::LocalLocksWarning(folder) : QString();
    SetupOptionsCache::SetDataFolder(folder);
}

QString ViewOnlyReason() {
    return TheState().viewOnlyReason;
}

QString LocalLocksWarning() {
    return TheState().localLocksWarning;
}

bool LocksKeptHere() {
    return !TheState().localLocksWarning.isEmpty();
}

void RefuseUnreadableFolder() {
    const QString folder = TheState().dataFolder;
    // As this process acts (its effective user), as every opening of a file meets it. A folder that is not there is
    // left to the load, which tells it as ever.
    if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), R_OK | X_OK, AT_EACCESS) == 0) return;
    const int failure = errno;
    if (failure != EACCES && failure != EPERM) return;
    ErrorDescriptions::RaiseFileError(
        kytRtPermissionDenied,
        u'\'' + QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(folder).absoluteFilePath())) +
            QStringLiteral("' cannot be opened: this user may not read the folder (") +
            ErrorDescriptions::SystemReason(failure) +
            QStringLiteral("). Ask whoever looks after the folder for access to it, or open another data folder."));
}

QString GetDataDirectory() {
    return TheState().dataFolder;
}

bool IsDataFolder(const QString& folder) {
    const QString& open = TheState().dataFolder;
    return !open.isEmpty() && FolderIdentity::Same(open, folder);
}
int16_t FindPilotIndex(const QString& name) {
    const std::vector<PilotTableEntry>& pilots = TheState().pilots;
    // Callers mostly pass the stored spelling, and a plain comparison costs far less than one that folds letter
    // case; no two entries differ in letter case alone, so the first pass finds what the second would.
    for (size_t i = 0; i < pilots.size(); ++i) {
        if (pilots[i].Name == name) return static_cast<int16_t>(i + 1);
    }
    for (size_t i = 0; i < pilots.size(); ++i) {
        if (pilots[i].Name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int16_t>(i + 1);
    }
    return 0;
}
bool PilotExists(const QString& name) {
    return FindPilotIndex(name) != 0;
}
int16_t GetPilotCount() {
    return static_cast<int16_t>(TheState().pilots.size());
}

QString GetPilotNameAt(int16_t position) {
    return GetPilotEntry(position).Name;
}
PilotTableEntry& GetPilotEntry(int16_t position) {
    if (position < 1 || position > GetPilotCount()) {
        ErrorDescriptions::RaiseError(KytErrorCode::IndexOutOfBounds, QString::number(position));
    }
    return TheState().pilots[static_cast<size_t>(position - 1)];
}

PilotTableEntry* FindPilotEntry(const QString& name) {
    const int16_t index = FindPilotIndex(name);
    return index == 0 ? nullptr : &TheState().pilots[static_cast<size_t>(index - 1)];
}

QString StoredPilotName(const QString& name) {
    const int16_t index = FindPilotIndex(name);
    if (index == 0) RaisePilotNotFound(name);
    return GetPilotEntry(index).Name;
}

QString PilotFilePath(const QString& storedName, const QString& extension) {
    return InDataFolder(storedName + extension);
}

namespace {

// One look at the disk for a file under its stored spelling, as it is after every load; the folder is listed only
// for a file that is not there so, which may be spelt in other letter case.
bool PilotFilePresent(const QString& storedName, const QString& extension) {
    return QFileInfo(ReadPathOf(PilotFileStem(storedName) + extension)).isFile() ||
           QFileInfo(ReadPathOf(PilotFilePath(storedName, extension))).isFile();
}

}  // namespace

bool PilotFilesPresent(const QString& storedName, bool settingsToo) {
    if (!PilotFilePresent(storedName, QStringLiteral(".60D"))) return false;
    return !settingsToo || PilotFilePresent(storedName, QStringLiteral(".60C"));
}

QString PilotGoneText(const QString& name) {
    return u'\'' + name + QStringLiteral("' was renamed or deleted in another program.");
}

QString PilotChangingText(const QString& name) {
    return u'\'' + name +
           QStringLiteral(
               "' is being changed in another program (an import, a restore, a rename or a delete): not "
               "listed until that change ends. Refresh the list then.");
}

QString PilotNameFormProblem(const QString& name) {
    if (name.size() > kMaxPilotNameLength) return TooLongMessage();
    if (Misc::TrimChar(name, QStringLiteral(" ")).isEmpty()) return QStringLiteral("This pilot name cannot be blank.");
    // A name of dots alone fails the file-name check for its dots, which the list of special characters does not
    // hold: the rule on dots tells why.
    const bool dotsOnly = name.count(QLatin1Char('.')) == name.size();
    if (!dotsOnly && !Misc::IsValidFileName(name, false)) return SpecialCharactersMessage();
    return StorabilityProblem(name);
}

bool IsReservedPilotName(const QString& name) {
    return name.compare(kAdminName, Qt::CaseInsensitive) == 0;
}

bool IsCrewMemberName(const QString& name) {
    return PilotNameFormProblem(name).isEmpty() && !IsReservedPilotName(name);
}

QString CrewMemberOfFile(const QString& fileName, QString* extension) {
    const auto fileTypes = NewFileTypes();
    for (int16_t i = 1; i <= fileTypes->Count(); ++i) {
        const QString type = fileTypes->Item(i);
        if (!fileName.endsWith(type, Qt::CaseInsensitive)) continue;
        const QString name = fileName.chopped(type.size());
        if (!IsCrewMemberName(name)) return {};
        if (extension) *extension = type;
        return name;
    }
    return {};
}

QStringList GetPilotNamesInFolder(const QString& folder, int maxCount, QStringList* leftOut) {
    CrewFolderListing listing = CrewFolderListing::Of(folder, maxCount);
    if (leftOut) leftOut->append(listing.LeftOut);
    return std::move(listing.Names);
}

void RemoveLeftovers() {
    RemoveLeftovers(TheState().dataFolder);
}

void RemoveLeftovers(const QString& folder) {
    if (folder.isEmpty()) return;
    const QDir dir(folder);
    FolderEntries::Visit(folder, [&](int folderFd, const dirent& entry) {
        // Every leftover's name is hidden and begins with the library's mark: the thousands of crew files are passed
        // over at their first letter, and the lock files, which stay for good, at their first few. A link is no
        // leftover of ours, whatever its name: it stays, and so does what it points at.
        if (entry.d_name[0] != '.') return;
        if (!SafeFile::HasTemporaryMark(entry.d_name) && !FolderIdentity::HasProbeMark(entry.d_name)) return;
        if (!FolderEntries::IsPlainFile(folderFd, entry)) return;
        const QFileInfo info(dir.filePath(QFile::decodeName(entry.d_name)));
        NoteRewriteLeftover(folder, info);
        NoteProbeLeftover(folder, info);
    });
}

QString CrewNotificationsPath() {
    return InDataFolder(QString::fromLatin1(CrewNotificationFile::kFileName));
}
void RenamePilotInCrewRecords(const QString& path, const QString& oldName, const QString& newName) {
    CrewNotificationFile::RenamePilot(path, oldName, newName);
}
void RemovePilotFromCrewRecords(const QString& path, const QString& name) {
    CrewNotificationFile::RemovePilot(path, name);
}

std::vector<NotificationCrewRecord> ReadNotificationCrewRecords(const QString& path) {
    return CrewNotificationFile::ReadAll(path);
}

std::shared_ptr<FileTypes> NewFileTypes() {
    return kytdb::NewFileTypes();
}

std::shared_ptr<SetupOptionsAll> GetSetupOptions(const QString& name) {
    if (name.compare(kAdminName, Qt::CaseInsensitive) == 0) return AdminSettings();
    return SetupOptionsCache::GetSetupOptions(StoredPilotName(name));
}

std::shared_ptr<SetupOptionsAll> NewSetupOptions() {
    return SetupOptionsCache::NewSetupOptions();
}
namespace {

// Whether nothing at all stands at the path (no file, folder or link), in a folder that is there.
bool NothingAt(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) != 0 && errno == ENOENT &&
           QFileInfo(path).dir().exists();
}

}  // namespace

GlobalOptionsRecord ReadGlobalOptionsFile(qint64* foundLength) {
    const QString path = GlobalOptionsPath();
    const RecordFile options(path, GlobalOptionsRecord::kLength, kGlobalSettings);
    const bool found = options.Exists();
    // A load makes no shared file: one missing reads as defaults, and only a change under the folder's lock (or the
    // first opening of a folder that holds no crew member) makes it. What stands there and is no file is refused.
    if (!found && foundLength && NothingAt(path)) {
        *foundLength = -1;
        return GlobalOptionsRecord::FromBytes({});
    }
    if (!found) options.EnsureExists();
    QFile file;
    if (!EntryKind::OpenForReading(file, path)) {
        const int failure = errno;
        // A folder, a FIFO or a link at the name is named as what it is; reading again would not help.
        if (const QString odd = EntryKind::OddEntry(path); !odd.isEmpty())
            ErrorDescriptions::RaiseFileError(kytRtPathFileAccess, ErrorDescriptions::NotADataFile(path, odd));
        RaiseGlobalOptionsReadError(path, ErrorDescriptions::SystemReason(failure));
    }
    const QByteArray bytes = file.read(GlobalOptionsRecord::kLength);
    if (file.error() != QFileDevice::NoError) RaiseGlobalOptionsReadError(path, file.errorString());
    if (foundLength) *foundLength = found ? bytes.size() : -1;
    return GlobalOptionsRecord::FromBytes(bytes);
}
void StoreGlobalOptionsChange(const GlobalOptionsRecord& changed) {
    StoreGlobalOptionsChange(changed, TheState().options);
}

void StoreGlobalOptionsChange(const GlobalOptionsRecord& changed, const GlobalOptionsRecord& unchanged) {
    // Nothing changed here, nothing to store: an opening of the folder that completes nothing neither waits for
    // another program's change of the shared files nor touches the file.
    if (changed.ToBytes() == unchanged.ToBytes()) return;
    const QString path = GlobalOptionsPath();
    const SharedFilesLock lock(GetDataDirectory());
    QByteArray stored;
    QFile existing(path);
    if (existing.exists()) {
        if (!EntryKind::OpenForReading(existing, path)) RaiseGlobalOptionsError(path, SafeFile::FailureOf(path, errno));
        stored = existing.readAll();
        // A read that failed once the file was open is what the disk said.
        if (existing.error() != QFileDevice::NoError)
            RaiseGlobalOptionsError(path, {WriteFailure::Kind::Disk, existing.errorString()});
        // Let go before the file is replaced: an SMB share refuses to rename over a file that any program has open.
        existing.close();
    }
    // A file gone since the load, or cut short (which the load read as far as it was whole), starts again from what
    // this program read.
    const QByteArray current =
        existing.exists() && stored.size() >= GlobalOptionsRecord::kLength ? stored : TheState().options.ToBytes();
    // Fields no one changed keep the file's very bytes.
    QByteArray bytes = MergedFields(current, unchanged.ToBytes(), changed.ToBytes());
    const GlobalOptionsRecord merged = GlobalOptionsRecord::FromBytes(bytes);
    // A longer file keeps what lies past the record, as writing the record in place would.
    if (stored.size() > bytes.size()) bytes.append(stored.mid(bytes.size()));
    // Every opening of the folder completes the settings it holds: a file that already holds them is left as it
    // is, untouched and not synced again.
    if (stored != bytes) {
        WriteFailure failure;
        if (!SafeFile::Write(path, bytes, failure)) RaiseGlobalOptionsError(path, failure);
    }
    TheState().options = merged;
}
GlobalOptionsRecord& GetGlobalOptionsRecord() {
    return TheState().options;
}

}  // namespace kytdb::Data
