#include "kytdb/data/Data.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <thread>
#include <utility>

#include "kytdb/core/CAOSetupEnum.h"
#include "kytdb/core/CredentialManager.h"
#include "kytdb/core/Encrypt.h"
#include "kytdb/core/EntryKind.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/Misc.h"
#include "kytdb/core/PathLookup.h"
#include "kytdb/core/ReadOnlyFile.h"
#include "kytdb/core/RecordFile.h"
#include "kytdb/core/SafeFile.h"
#include "kytdb/data/AircraftStore.h"
#include "kytdb/data/AircraftTypeStore.h"
#include "kytdb/data/LogbookStore.h"
#include "kytdb/data/NewCrewFiles.h"
#include "kytdb/folder/ChangeElsewhere.h"
#include "kytdb/folder/ChangeJournal.h"
#include "kytdb/folder/CrewFilesChange.h"
#include "kytdb/folder/CrewFolderListing.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/CrewReading.h"
#include "kytdb/folder/CrewViewCheck.h"
#include "kytdb/folder/CrewWhereabouts.h"
#include "kytdb/folder/CrewWriteHold.h"
#include "kytdb/folder/DayFileGone.h"
#include "kytdb/folder/LockedWrites.h"
#include "kytdb/folder/LogbookPendingDays.h"
#include "kytdb/folder/SharedFilesLock.h"
#include "kytdb/records/AircraftRecord.h"
#include "kytdb/records/CrewNotificationFile.h"
#include "kytdb/records/Database.h"
#include "kytdb/records/DefaultTotals.h"
#include "kytdb/records/FileTypes.h"
#include "kytdb/records/RemarksFile.h"
#include "kytdb/records/SetupOptionsCache.h"
#include "kytdb/records/SummaryItemTable.h"
#include "kytdb/regulation/IRegulationFactory.h"
#include "kytdb/settings/GlobalOptions.h"
#include "kytdb/settings/GlobalOptionsMapping.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsMapping.h"

namespace kytdb::Data {
namespace {

constexpr int16_t kTrue = -1;

void ReadPilotFilesOnce(const QString& name, PilotTableEntry& entry, bool writeUpgrades, const CrewFileStamps& stamps);

// What a load replaces besides the crew table, kept so that a load that fails part-way can put it back: small,
// unlike the crew members' records, which a refresh must never hold twice.
struct LoadedShared {
    QStringList pilotFilesLeftOut;
    std::vector<DamagedCrewMember> damagedPilots;
    std::vector<DayFileGone> pilotsWithoutDayFile;
    QStringList pilotsChangedElsewhere;
    QStringList interruptedChangesLeft;
    ShownBeforeChange shownBeforeChange;
    GlobalOptionsRecord options;
    AircraftRegister aircraft;
    std::vector<AircraftTypeListEntry> aircraftTypes;
};

QString Trimmed(const FixedText& text) {
    return Misc::TrimChar(text.Text(), QStringLiteral(" "));
}

// ---- name checks ----

// With `ownName` the name is the crew member's own, so finding it in the table is no objection.
QString NameProblem(const QString& name, bool ownName) {
    if (const QString problem = PilotNameFormProblem(name); !problem.isEmpty()) return problem;
    if (PilotExists(name)) return ownName ? QString() : QStringLiteral("The pilot already exists.");
    if (const DamagedCrewMember* damaged = FindDamagedPilot(name)) return damaged->NameTakenText();
    if (IsReservedPilotName(name)) return kAdminName + QStringLiteral(" is a reserved pilot name.");
    return {};
}

// ---- crew files ----

// The day-file version kept in the settings of the crew member of that stored name.
DayFileVersionAccess DayFileVersion(const QString& storedName) {
    return {[storedName] { return SetupOptionsCache::GetSetupOptions(storedName)->DatabaseVersion(); },
            [storedName](int16_t version) {
                const auto settings = SetupOptionsCache::GetSetupOptions(storedName);
                settings->setDatabaseVersion(version);
                settings->WriteOptions();
            }};
}

// The same for a read that writes nothing: the day file's upgrade stays in memory, and so does its version, which
// the entry notes for the first save under the crew member's lock.
DayFileVersionAccess DayFileVersionInMemory(PilotTableEntry& entry) {
    const QString storedName = entry.Name;
    return {[storedName] { return SetupOptionsCache::GetSetupOptions(storedName)->DatabaseVersion(); },
            [&entry](int16_t) { entry.UpgradesInMemory = true; }};
}

// Every file of a crew member of the table, by extension, the day file, which lists the crew member, last; error 1
// naming the first that is missing or cannot be read.
QList<std::pair<QString, QByteArray>> ReadPilotFiles(const QString& storedName) {
    QList<std::pair<QString, QByteArray>> files;
    const auto fileTypes = NewFileTypes();
    for (int16_t i = 1; i <= fileTypes->Count(); ++i) {
        const QString path = ReadPathOf(PilotFilePath(storedName, fileTypes->Item(i)));
        QFile file;
        if (!EntryKind::OpenForReading(file, path)) {
            ErrorDescriptions::RaiseError(KytErrorCode::General,
                                          QStringLiteral("The file '") + path +
                                              QStringLiteral("' is missing or cannot be read: nothing was copied."));
        }
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            ErrorDescriptions::RaiseError(KytErrorCode::General, file.errorString());
        files.append({fileTypes->Item(i), bytes});
    }
    std::stable_partition(files.begin(), files.end(), [](const auto& file) {
        return file.first.compare(QStringLiteral(".60D"), Qt::CaseInsensitive) != 0;
    });
    return files;
}

// The files of a new crew member whose name is held, as one making: the settings with the password first, the day
// file, which lists the crew member, last. A making cut short at any point is taken back whole.
void WritePilotSettings(const QString& storedName, const std::optional<QString>& password) {
    const auto settings = SetupOptionsCache::GetSetupOptions(storedName);
    if (password) settings->SetPassword(*password);
    settings->WriteOptions();
}

void RefuseInvalidNewName(const QString& name) {
    if (const QString problem = ValidateNewPilotName(name); !problem.isEmpty()) {
        ErrorDescriptions::RaiseError(KytErrorCode::InvalidName, problem);
    }
}

void MakePilotFiles(NewCrewFiles& making, const QString& storedName, const std::optional<QString>& password) {
    making.Begin();
    WritePilotSettings(storedName, password);
    making.Reached(NewCrewFiles::Step::FileMade);
    // A load makes no file: all five are made here.
    making.Write(QStringLiteral(".60L"), {});
    making.Write(QStringLiteral(".60A"), {});
    // The day file lists the crew member: a making that cannot make it, or its first day, is refused with the reason,
    // and the making takes every file of the name back.
    Database::MakeDayFiles(PilotFileStem(storedName));
    DayStore scratch;
    if (!Database::OpenDayStore(PilotFileStem(storedName), scratch, DayFileVersion(storedName)))
        ErrorDescriptions::RaiseError(KytErrorCode::General,
                                      QStringLiteral("The day file '") + scratch.DayFilePath() +
                                          QStringLiteral("' of the new crew member cannot be read."));
    Database::CloseDayFiles(scratch);
    making.Reached(NewCrewFiles::Step::FileMade);
}

// Reads the new crew member into the table and ends the making; what failed leaves the table as it was, and the
// making takes its files back.
void AddMadePilot(NewCrewFiles& making, const QString& storedName, const std::function<void()>& beforeCommit = {}) {
    std::vector<PilotTableEntry>& pilots = PilotTable();
    pilots.push_back(PilotTableEntry{});
    try {
        // Under the making's hold of the name: the new crew member's files are made at the current data version.
        ReadPilotFilesOnce(storedName, pilots.back(), true, CrewFileStamps::Of(storedName));
        // Made and read under the making's hold of the name: what it writes until the hold ends is this program's own.
        pilots.back().CheckedUnder = CrewMemberLock::HoldAt(CrewMemberLock::PathOf(GetDataDirectory(), storedName));
        if (beforeCommit) beforeCommit();
        making.Commit();
    } catch (...) {
        if (const int16_t index = FindPilotIndex(storedName); index != 0) pilots.erase(pilots.begin() + (index - 1));
        throw;
    }
}

// ---- the per-crew-member upgrades ----

// Moves the older form of the brought-forward totals, an aircraft type named "Brought Fwd", into the settings'
// brought-forward block and removes the type; without `write` in memory alone. The entry is worked on directly: a
// crew member being refreshed is not yet the table's entry of its name.
void MoveBroughtForwardType(PilotTableEntry& entry, bool write) {
    PilotAircraftTypeRecords& types = entry.AircraftTypes;
    const int16_t position = FindAircraftTypeRecord(types, QStringLiteral("Brought Fwd"));
    if (position == 0) return;
    const auto settings = SetupOptionsCache::GetSetupOptions(entry.Name);
    PutBroughtForwardHours(*settings, types.Record(position).FlightHours());
    if (!write) return types.DropFromMemory(position);
    settings->WriteOptions();
    types.Remove(position);
}

void ClearDayExtensionFields(PilotTableEntry& entry, bool write) {
    DayStore& store = entry.DayStore;
    bool rewritten = false;
    for (int16_t position = 1; position <= store.Count(); ++position) {
        DayRecord record = store.Record(position);
        if (record.ExtensionFields == 0) continue;
        record.ExtensionFields = 0;
        if (!write) {
            store.ReplaceRecord(position, record);
            continue;
        }
        Database::RewriteDayRecord(store, position, record);
        rewritten = true;
    }
    // On the disk before the version that says so is written.
    if (rewritten) Database::SyncDayFile(store);
}

// Whether the library holds the rule set of a setting; a crew member under one it does not hold keeps its
// totals until it does.
bool RegulationIsHeld(int32_t setup) {
    try {
        GetRegulationFactory().CreateRegulation(setup);
        return true;
    } catch (const KytError& error) {
        if (error.Number() == ErrorNumber(KytErrorCode::NotSupported)) return false;
        throw;
    }
}

// Brings the totals settings up to what the rule set expects; without `write` in memory alone. The generic rule
// set needs only its settings; the others need the crew member's rule set, which is applied by the settings part
// of the library.
bool ApplyRegulationToTotals(const QString& name, SetupOptionsAll& settings, bool write) {
    if (settings.CAOSetup() == dbGenericRegulation) {
        for (int i = 1; i <= 4; ++i) settings.setFlightTotalIsUserEditableFlags(i, 0x7FFFFFFF);
        for (int i = 1; i <= 4; ++i) settings.setFlightTotalEnabled(i, settings.FlightTotalDays(i) > 0 ? kTrue : 0);
        if (write) settings.WriteOptions();
        return true;
    }
    if (!RegulationIsHeld(settings.CAOSetup())) return false;
    const auto pilotSettings = GetPilotSettings(name);
    pilotSettings->SetupForRegulation(pilotSettings->CAOSetup());
    if (write) {
        pilotSettings->Save();
    } else {
        PutPilotSettings(*pilotSettings, settings);
    }
    return true;
}

// ---- global options ----

void SetDatabaseVersion(int16_t version) {
    const auto admin = AdminSettings();
    admin->setDatabaseVersion(version);
    admin->WriteOptions();
}

// The record and the database version that the installation's upgrades make of them.
struct UpgradedOptions {
    GlobalOptionsRecord record;
    int16_t version;
};

// The version levels on the record in memory. A level whose condition holds runs and sets the version to its
// number, so a later level whose version is then higher than that runs again.
UpgradedOptions ApplyVersionLevels(GlobalOptionsRecord r, int16_t version) {
    if (r.DutyTotalDays[0] == 0 || version < 2) {
        DefaultTotals::Fill(r.DutyTotalDays, DefaultTotals::kDutyTotalDays);
        DefaultTotals::Fill(r.FlightTotalDays, DefaultTotals::kFlightTotalDays);
        version = 2;
    }
    if (r.AircraftTypeTotalDays[0] == 0 || version < 3) {
        DefaultTotals::Fill(r.AircraftTypeTotalDays, DefaultTotals::kAircraftTypeTotalDays);
        version = 3;
    }
    if (r.ApproachDays[0] == 0 || version < 4) {
        // Only the first four kinds existed at this level.
        std::copy_n(DefaultTotals::kApproachDays.begin(), 4, r.ApproachDays.begin());
        version = 4;
    }
    if (Trimmed(r.ApproachNames[0]).isEmpty() || version < 5) {
        for (size_t i = 0; i < DefaultTotals::kApproachNames.size(); ++i) {
            r.ApproachNames[i].SetText(QString::fromLatin1(DefaultTotals::kApproachNames[i]));
            r.ApproachEnabled[i] = kTrue;
        }
        r.ApproachDays[4] = DefaultTotals::kApproachDays[4];
        r.ApproachDays[5] = DefaultTotals::kApproachDays[5];
        SummaryItemTable::ConvertRetiredTypes(r);
        version = 5;
    }
    if (version < 6) {
        SummaryItemTable::ClearEntriesFrom(r, 33);
        version = 6;
    }
    return {r, version};
}

void ApplyRepairs(GlobalOptionsRecord& r) {
    if (r.NightFlightTotalDays[0] == 0) r.NightFlightTotalDays[0] = 90;
    if (r.InstrumentApproachesCurrentMinRequired == 0) {
        r.InstrumentApproachesCurrentMinRequired = 3;
        r.InstrumentApproachesCurrentMinRequiredInDays = 90;
    }
    if (r.SMTPUseSSLPort == 0) r.SMTPUseSSLPort = 587;
}

UpgradedOptions UpgradeOptions(const GlobalOptionsRecord& record, int16_t version) {
    UpgradedOptions upgraded = ApplyVersionLevels(record, version);
    ApplyRepairs(upgraded.record);
    return upgraded;
}

// The upgrades and the completion of the summary table worked out without writing anything, so that an options
// file they refuse (a summary table with no room left) is refused before the load has moved a mail account to the
// credential store or written any file.
void CheckGlobalOptions() {
    GlobalOptionsRecord trial = UpgradeOptions(GetGlobalOptionsRecord(), AdminSettings()->DatabaseVersion()).record;
    SummaryItemTable::Complete(trial);
}

QString SharedFileDamage(const QString& fileName, qint64 length, const QString& consequence) {
    const QString what = length < 0    ? QStringLiteral("is missing")
                         : length == 0 ? QStringLiteral("is empty")
                                       : QStringLiteral("is cut short (%1 bytes)").arg(length);
    return QStringLiteral("The file '") + InDataFolder(fileName) + QStringLiteral("' ") + what + QStringLiteral(": ") +
           consequence;
}

// Tells what a load found damaged of the installation's settings and, in a folder that holds crew members, of the
// shared files, missing ones too (a new folder's are made and filled as always); true when the options file is
// whole.
bool NoteDamagedSharedFiles(qint64 optionsLength, qint64 aircraftLength) {
    QStringList& told = DamagedSharedFiles();
    told.clear();
    if (const QString admin = AdminSettingsText(); !admin.isEmpty()) told << admin;
    if (!HoldsCrew()) return true;
    const bool optionsCut = optionsLength < GlobalOptionsRecord::kLength;
    if (optionsLength < 0) {
        told << SharedFileDamage(kGlobalOptionsFileName, optionsLength,
                                 QStringLiteral("its options are read as defaults, and it is made whole when an option "
                                                "is changed. Put it back from a backup that holds it while no program "
                                                "has the folder open to keep its options."));
    } else if (optionsCut) {
        told << SharedFileDamage(kGlobalOptionsFileName, optionsLength,
                                 QStringLiteral("its options are read as far as they are whole, the rest as "
                                                "defaults, and it is written whole when an option is changed."));
    }
    if (aircraftLength < 0) {
        told << SharedFileDamage(kAircraftFileName, aircraftLength,
                                 QStringLiteral("the aircraft register is read as empty, and the file is made when an "
                                                "aircraft is changed. Put it back from a backup that holds "
                                                "it while no program has the folder open to keep the aircraft the "
                                                "logbooks name."));
    } else if (aircraftLength == 0 || aircraftLength % AircraftRecord::kLength != 0) {
        told << SharedFileDamage(kAircraftFileName, aircraftLength,
                                 QStringLiteral("the aircraft register is read as far as its aircraft are whole, and "
                                                "the file is written when an aircraft is changed."));
    }
    return !optionsCut;
}

// What a load completes of the options where their file, or the version in the installation's settings, cannot be
// trusted: in memory alone, and without the version's upgrades where the version is not known.
void CompleteGlobalOptionsInMemory() {
    GlobalOptionsRecord record = GetGlobalOptionsRecord();
    if (record.Initialised == 0) {
        record.RunAutomaticBackup = kTrue;
        record.Initialised = kTrue;
    }
    if (AdminSettingsKept()) {
        ApplyRepairs(record);
    } else {
        record = UpgradeOptions(record, AdminSettings()->DatabaseVersion()).record;
    }
    SummaryItemTable::Complete(record);
    GetGlobalOptionsRecord() = record;
}

// Whether the load's listing of the folder found days a logbook change left (CrewFolderListing).
bool& PendingLogbookDaysListed() {
    thread_local bool listed = false;
    return listed;
}

// The load's one listing of the folder tells first whether there is any such change, so that a load without one
// looks at no crew member's file for it.
void CompleteInterruptedLogbookChanges() {
    if (!PendingLogbookDaysListed()) return;
    for (PilotTableEntry& pilot : PilotTable()) CompleteInterruptedLogbookChange(pilot);
}

// The stored names of the crew table.
QStringList TableNames() {
    QStringList names;
    for (const PilotTableEntry& entry : PilotTable()) names.append(entry.Name);
    return names;
}

// The first opening of a folder that holds no crew member makes the shared files it found missing, under the folder's
// lock, each read as it then is (another program may have made it meanwhile): the register with its placeholder, the
// options file empty, which the upgrades then fill. In a folder that holds crew members a missing one is told
// (NoteDamagedSharedFiles) and read as defaults, and a viewer makes nothing.
void MakeSharedFilesOfNewFolder(qint64 optionsLength, qint64 aircraftLength) {
    if ((optionsLength >= 0 && aircraftLength >= 0) || HoldsCrew() || !ViewOnlyReason().isEmpty()) return;
    const SharedFilesLock lock(GetDataDirectory());
    if (optionsLength < 0) GetGlobalOptionsRecord() = ReadGlobalOptionsFile();
    if (aircraftLength < 0) ReadAircraftFile();
}

// The crew members of changes the load could neither finish nor take back, under none of the changes' names
// (ChangeJournal::TakeBackInterrupted): listed as damaged, with the working folder their files wait in, unless the
// listing finds them.
std::vector<DamagedCrewMember>& CrewLeftByChanges() {
    thread_local std::vector<DamagedCrewMember> left;
    return left;
}

void ListCrewLeftByChanges(const QStringList& listed) {
    for (const DamagedCrewMember& left : CrewLeftByChanges()) {
        if (!listed.contains(left.Name, Qt::CaseInsensitive) && !FindDamagedPilot(left.Name))
            DamagedPilots().push_back(left);
    }
}

void LoadInto(const std::function<void()>& loadPilotTable) {
    RefuseUnreadableFolder();
    // Before anything is read: crew members an import or a restore left half replaced are put back as they were. A
    // crew member whose rename or delete only another program may finish is read as they were before it.
    ShownBeforeChange shown;
    std::vector<DamagedCrewMember> left;
    InterruptedChangesLeft() = ChangeJournal::TakeBackInterrupted(GetDataDirectory(), &shown, nullptr, &left);
    CrewShownBeforeChange() = std::move(shown);
    CrewLeftByChanges() = std::move(left);
    RemoveLeftovers();
    qint64 optionsLength = 0;
    GetGlobalOptionsRecord() = ReadGlobalOptionsFile(&optionsLength);
    SetupOptionsCache::SetDataFolder(GetDataDirectory());
    // The settings of the crew members the load starts from stay while their entries do (ReadSettledPilot and
    // KeepPilotEntry look at their stamps); every other name's, "Admin" among them, is read again.
    SetupOptionsCache::KeepOnly(TableNames());
    CheckGlobalOptions();
    qint64 aircraftLength = 0;
    ReadAircraftFile(&aircraftLength);
    RebuildAircraftTypeList();
    loadPilotTable();
    MakeSharedFilesOfNewFolder(optionsLength, aircraftLength);
    // A crew member the table no longer holds takes their settings object with them: a crew member made again under
    // the name reads their own file.
    SetupOptionsCache::KeepOnly(TableNames() << kAdminName);
    if (NoteDamagedSharedFiles(optionsLength, aircraftLength) && !AdminSettingsKept()) {
        UpgradeGlobalOptions();
        EnsureSummaryItemTable();
    } else {
        CompleteGlobalOptionsInMemory();
    }
    CompleteInterruptedLogbookChanges();
}

// Runs a load; when it fails, puts back what it replaced (the crew table through `restorePilots`) and lets the
// error go on.
void LoadWithRollback(const std::function<void()>& loadPilotTable, const std::function<void()>& restorePilots) {
    GlobalOptionsRecord& options = GetGlobalOptionsRecord();
    LoadedShared previous{PilotFilesLeftOut(),
                          DamagedPilots(),
                          PilotsWithoutDayFile(),
                          PilotsChangedElsewhere(),
                          InterruptedChangesLeft(),
                          CrewShownBeforeChange(),
                          options,
                          GetAircraftRegister(),
                          GetAircraftTypeList()};
    // A load ends any import in progress: its aircraft remap belongs to the database it was made for.
    EndAircraftIntegration();
    try {
        LoadInto(loadPilotTable);
    } catch (...) {
        restorePilots();
        PilotFilesLeftOut() = previous.pilotFilesLeftOut;
        DamagedPilots() = std::move(previous.damagedPilots);
        PilotsWithoutDayFile() = std::move(previous.pilotsWithoutDayFile);
        PilotsChangedElsewhere() = previous.pilotsChangedElsewhere;
        InterruptedChangesLeft() = previous.interruptedChangesLeft;
        CrewShownBeforeChange() = std::move(previous.shownBeforeChange);
        options = previous.options;
        GetAircraftRegister() = std::move(previous.aircraft);
        GetAircraftTypeList() = std::move(previous.aircraftTypes);
        SetupOptionsCache::Clear();
        throw;
    }
}

// `stamps`: the files' stamps taken before any file is read, so that a change made while reading shows at the next
// refresh.
void ReadPilotFilesOnce(const QString& name, PilotTableEntry& entry, bool writeUpgrades, const CrewFileStamps& stamps) {
    entry = PilotTableEntry{};
    entry.Name = name;
    entry.Stamps = stamps;
    entry.Reading = CrewReading::Next();
    Database::OpenDayStore(PilotFileStem(name), entry.DayStore,
                           writeUpgrades ? DayFileVersion(name) : DayFileVersionInMemory(entry), writeUpgrades);
    Database::CloseDayFiles(entry.DayStore);
    ReadLogbookFile(name, entry);
    ReadRemarksFile(name, entry);
    ReadAircraftTypeFile(name, entry);
    UpgradePilotData(entry, writeUpgrades);
    // What the settings' own read converted (the older format's password among it) goes with the other upgrades.
    const auto settings = SetupOptionsCache::GetSetupOptions(name);
    if (!settings->HasConversionsInMemory()) return;
    if (writeUpgrades) {
        settings->WriteOptions();
    } else {
        entry.UpgradesInMemory = true;
    }
}

// The hold of this program on the crew member's lock (CrewMemberLock::HoldNumberAt), 0 where it holds none.
quint64 HoldOf(const QString& name) {
    return CrewMemberLock::HoldNumberAt(CrewMemberLock::PathOf(GetDataDirectory(), name));
}

// The hold under which each crew member was last found undamaged, by name. No other program changes their files
// while this program holds their lock, so one look under a hold stands until it ends.
QHash<QString, quint64>& LookedUnderHold() {
    thread_local QHash<QString, quint64> looked;
    return looked;
}

// The number of the preload of the listing whose crew members are being read (SetupOptionsCache::Preload), 0 once
// they are.
thread_local quint64 t_preload = 0;

// Whether the cached settings of the crew member, if any, were read from the file the stamps tell of; a cached
// object that was not is forgotten, so that the reading reads the file as it is now. Its stamp's proof of that may
// need the bytes read back (HoldsWhatStoodFor), except where the object is as recent as the reading itself: read by
// this load's listing, its stamp every part the file's now, and settled or with the digest of the bytes it was read
// from, which the entry's stamps then take (DigestedStamps) and every later proof of the file goes by; or read or
// written by this program under the hold of the crew member's lock that it has held since a reading under it found
// the files (`heldSinceReading`), which no other program can have written under. True where the object stands by
// its own stamp and digest, read by the listing.
bool ForgetSettingsNotOf(const QString& name, const CrewFileStamps& stamps, bool heldSinceReading) {
    const auto cached = SetupOptionsCache::Cached(name);
    if (!cached) return false;
    const bool preloaded = t_preload != 0 && cached->PreloadNumber() == t_preload;
    const FileStamp now = stamps.OfExtension(SetupOptionsAll::ConfigExtension());
    if (cached->StandsFor(now) && heldSinceReading) return false;
    if (cached->StandsFor(now) && preloaded && (cached->StoodFor().MayProve() || cached->StoodForDigest())) return true;
    if (!cached->HoldsWhatStoodFor(now)) SetupOptionsCache::Forget(name);
    return false;
}

// The stamps a reading was checked against, with the digests of what it read where a stamp could hide a change: of
// the files the reading digested, and of the settings file, whose object may stand for it from an earlier reading
// (`settingsUnread`: by its own stamp, ForgetSettingsNotOf).
CrewFileStamps DigestedStamps(const QString& name, const CrewFileStamps& before, const ReadOnlyFile::Digests& read,
                              bool settingsUnread) {
    const auto settings = SetupOptionsCache::Cached(name);
    // Files read settled need none: the stamps alone, as most loads find every file.
    if (!read.Any() && (!settings || !settings->StoodForDigest())) return before;
    CrewFileStamps stamps = before.WithDigests(read);
    const QString settingsFile = SetupOptionsAll::ConfigExtension();
    // Of an object that stands unread, its own stamp, taken as it read the bytes its digest is of: a stamp of the
    // same parts taken later could have settled where the object's had not. One whose bytes were read back now is
    // the file as `before` stamped it.
    if (!stamps.DigestOf(settingsFile) && settings && settings->StoodFor().Matches(before.OfExtension(settingsFile)))
        stamps = stamps.With(settingsFile, settingsUnread ? settings->StoodFor() : before.OfExtension(settingsFile),
                             settings->StoodForDigest());
    return stamps;
}

// How often a load beside another program's change reads the folder again, after a wait that doubles from 1 ms.
constexpr int kMovingRounds = ChangeElsewhere::kRounds;

// Whether a crew member of the listing was gone when their files were read (another program renamed or deleted
// them meanwhile): the load lists the folder again. The library's state is per thread.
thread_local bool t_goneAtReading = false;
// Whether the last listing found a change under way (CrewFolderListing::ChangeUnderWay), and the crew members of
// the working folders it found.
thread_local bool t_changeAtListing = false;
thread_local QStringList t_changedAtListing;
// Whether the folder changed while the last listing read it (CrewFolderListing::ChangedWhileListed).
thread_local bool t_changedWhileListed = false;
// Of those, the crew members an import or a restore (File > Open among them) is replacing: their day file is set
// aside only for a moment. A rename or a delete takes the crew member out of the listing for good.
thread_local QStringList t_replacedAtListing;
// Whether the last crew member left out was left out because another program was changing them then
// (ChangedElsewhereNow): a reader with an entry of them shows that entry, as before the change.
thread_local bool t_changingAtReading = false;

// A crew member whose files another program took away after the listing, or was still changing when the readings
// ran out (`changing`: that program's change was under way at the last look, or changed the files between two
// looks): left out without an error, and the load lists the folder again (FollowMovedPilots).
std::nullopt_t LeftOutAsMoving(const QString& name, PilotTableEntry& entry, bool changing = false) {
    entry = PilotTableEntry{};
    SetupOptionsCache::Forget(name);
    t_goneAtReading = true;
    t_changingAtReading = changing;
    return std::nullopt;
}

// Whether another program is changing the crew member's files now (ChangeElsewhere): what such a change shows for a
// moment (a settings file away) is no damage.
bool ChangedElsewhereNow(const QString& name) {
    return ChangeElsewhere::UnderWay(GetDataDirectory(), name);
}

// `digestAll`: every file read is digested (FileDigest), not only those whose stamp could hide a change or, on a file
// system whose stamps cannot show every change (FUSE), prove nothing (FileStamp::MayProve), so that a reading again
// can be told to have read what the one before did (CrewViewCheck::KeepReading).
std::optional<DamagedCrewMember> ReadSettledPilot(const QString& name, PilotTableEntry& entry, bool digestAll = false) {
    // Another program's rename, delete or save may change the files while they are read: they are read again
    // until the stamps before and after one reading agree, as a backup reads its source.
    // Under this program's own hold of their lock no other program changes them: one reading is of one moment, and
    // the damaged look made under the hold stands.
    const CrewMemberLock::HoldMark mark = CrewMemberLock::HoldAt(CrewMemberLock::PathOf(GetDataDirectory(), name));
    const std::shared_ptr<const quint64> held = mark.lock();
    const quint64 hold = held ? *held : 0;
    t_changingAtReading = false;
    // Whether a reading, or the look for damage, found a file gone at its open that the look before it had found.
    bool goneAtOpen = false;
    constexpr int kReadings = 4;
    for (int reading = 1;; ++reading) {
        const bool last = reading == kReadings || hold != 0;
        // The damaged look takes the stamps with it, one look at each file.
        CrewFileStamps before;
        std::optional<DamagedCrewMember> damaged;
        const bool heldSinceReading = hold != 0 && LookedUnderHold().value(name) == hold;
        if (!heldSinceReading) {
            damaged = DamagedCrewMember::Find(name, &before);
            if (damaged && hold == 0 && !goneAtOpen) goneAtOpen = before.GoneAtOpen(name);
        } else {
            before = CrewFileStamps::Of(name);
        }
        std::exception_ptr failure;
        try {
            if (reading > 1) SetupOptionsCache::Forget(name);
            const bool settingsUnread = ForgetSettingsNotOf(name, before, heldSinceReading);
            if (!damaged) {
                // Under this program's own hold no digest is needed until it ends (CrewViewCheck takes them then).
                std::optional<ReadOnlyFile::Digests> digests;
                if (hold == 0) digests.emplace(digestAll);
                ReadPilotFilesOnce(name, entry, false, before);
                if (digests)
                    entry.Stamps =
                        DigestedStamps(name, before, *digests, settingsUnread).WithDigestsRead(name, digestAll);
            }
        } catch (const KytError&) {
            failure = std::current_exception();
            // Looked at at once: another program's next rename may bring the file back within moments.
            if (hold == 0 && !goneAtOpen) goneAtOpen = before.GoneAtOpen(name);
        }
        const bool settled = hold != 0 || before.Agree(CrewFileStamps::Of(name));
        if (!settled && !last) continue;
        // Files still changing at the last reading (a delete and a restore, or renames, one after another) are
        // another program's change, not damage: left out, and the load lists the folder again.
        if (!settled && (failure || damaged)) return LeftOutAsMoving(name, entry, true);
        // Files another program's change has half replaced: left out as moving, and read again after it, as a load
        // beside a rename reads them (FollowMovedPilots, LoadPilot).
        if ((failure || damaged) && hold == 0) {
            if (ChangedElsewhereNow(name)) return LeftOutAsMoving(name, entry, true);
            // A change that ended between the reading and that look has landed its files since: read again. So is a
            // reading that failed where a file system's looks lag behind its files (sshfs): both looks may agree on
            // files that another program's rename took away and brought back between them.
            if (failure && !last) continue;
            if (!before.Agree(CrewFileStamps::Of(name))) {
                if (last) return LeftOutAsMoving(name, entry, true);
                continue;
            }
        }
        // Gone when read (no day file before the reading, nor after it), or gone at an open though both looks showed
        // the files (a file system whose looks lag behind, as sshfs's do, beside another program's rename or delete):
        // left out as a listing a moment later would have, whatever came back under the name since.
        if ((failure || damaged) && (goneAtOpen || before.GoneAtOpen(name))) return LeftOutAsMoving(name, entry);
        if (failure) {
            if (before.OfExtension(QStringLiteral(".60D")).IsEmpty()) return LeftOutAsMoving(name, entry);
            std::rethrow_exception(failure);
        }
        if (damaged) {
            entry = PilotTableEntry{};
            SetupOptionsCache::Forget(name);
        } else if (hold != 0) {
            LookedUnderHold().insert(name, hold);
            // Read under the hold: the entry is what the files hold until it ends (CrewViewCheck).
            entry.CheckedUnder = mark;
        }
        return damaged;
    }
}

// Reads a crew member of the folder's listing into the entry, or lists them as damaged and leaves the entry
// empty (DropDamaged). One that another program is changing now is left out and told (PilotsChangedElsewhere).
void ReadListedPilot(const QString& name, PilotTableEntry& entry) {
    if (auto damaged = ReadSettledPilot(name, entry)) DamagedPilots().push_back(std::move(*damaged));
    if (entry.Name.isEmpty() && t_changingAtReading) PilotsChangedElsewhere() << name;
}

// Whether a crew member being read again was left out because another program is changing them: `entry`, what
// this program read of them before, then stays, with the settings object read with it, as before that change. Each
// save of it is refused (CrewViewCheck: the files are no longer those it was read from), and the next refresh
// after the change reads them as they then are.
bool ShownAsBeforeChange(const QString& name, const PilotTableEntry& fresh, std::shared_ptr<SetupOptionsAll> settings) {
    if (!fresh.Name.isEmpty() || !t_changingAtReading) return false;
    SetupOptionsCache::PutBack(name, std::move(settings));
    return true;
}

// ReadListedPilot for a crew member of the table: the fresh records replace the old ones once read (one crew member
// is held twice at most), unless another program is changing them (ShownAsBeforeChange).
void RereadListedPilot(const QString& name, PilotTableEntry& entry) {
    auto settings = SetupOptionsCache::Cached(name);
    PilotTableEntry fresh;
    if (auto damaged = ReadSettledPilot(name, fresh, true)) DamagedPilots().push_back(std::move(*damaged));
    if (ShownAsBeforeChange(name, fresh, std::move(settings))) return;
    entry = std::move(fresh);
}

void DropDamaged(std::vector<PilotTableEntry>& pilots) {
    std::erase_if(pilots, [](const PilotTableEntry& entry) { return entry.Name.isEmpty(); });
}

// A crew member whose day file another program's change had set aside at the listing is in no listing: told all the
// same while that change runs, and where it has ended with their day file back, read with the folder's next listing
// (FollowMovedPilots). Looked for only where the listing found a change's working folder.
void NoteUnlistedBeingChanged() {
    for (const QString& name : t_changedAtListing) {
        if (PilotExists(name) || FindDamagedPilot(name) || PilotsChangedElsewhere().contains(name, Qt::CaseInsensitive))
            continue;
        if (ChangedElsewhereNow(name)) {
            PilotsChangedElsewhere() << name;
        } else if (PilotFilesPresent(name, false)) {
            t_goneAtReading = true;
        }
    }
}

// Whether an entry still stands for its files as read, with the upgrades a load makes in memory run on it (which
// find nothing left to do unless a rule set was missing); false when it must be read again.
bool KeepPilotEntry(PilotTableEntry& entry) {
    if (entry.ReadAgain || !entry.Stamps.StillMatch(entry.Name)) return false;
    // A settings object that no longer stands for the file (a write of it failed) is read again when next asked.
    const auto settings = SetupOptionsCache::Cached(entry.Name);
    const bool settingsStand =
        settings && settings->StandsFor(entry.Stamps.OfExtension(SetupOptionsAll::ConfigExtension()));
    if (!settingsStand) SetupOptionsCache::Forget(entry.Name);
    // The upgrades were made to the entry and to its settings object once: both stand while the files' stamps do,
    // the settings only where the cached object is the one they were made to.
    if (entry.UpgradesInMemory) return settingsStand;
    UpgradePilotData(entry, false);
    return true;
}

// KeepPilotEntry, where settings that another program took away since the stamps were looked at (their cache
// forgotten) read the entry again, as any changed entry is read.
bool KeptAsRead(PilotTableEntry& entry) {
    try {
        return KeepPilotEntry(entry);
    } catch (const KytError&) {
        return false;
    }
}

// What stands under a crew member's day file name and is no regular file (a folder, a FIFO, a link to nothing):
// listed as damaged, not left out without a word. The listing of names has only the regular files'.
void ListOddDayFiles(const QStringList& listed, const QStringList& odd) {
    for (const QString& fileName : odd) {
        const QString name = Misc::RemoveExtension(fileName);
        if (!IsCrewMemberName(name) || listed.contains(name, Qt::CaseInsensitive)) continue;
        if (auto damaged = DamagedCrewMember::Find(name)) DamagedPilots().push_back(std::move(*damaged));
    }
}

// Files of a crew member whose day file is gone: told, never left out without a word (DayFileGone).
void ListCrewWithoutDayFile(const QStringList& listed, const CrewFolderListing& listing) {
    PilotsWithoutDayFile().clear();
    if (listing.WithoutDayFile.isEmpty()) return;
    QStringList told = listed;
    for (const DamagedCrewMember& damaged : DamagedPilots()) told << damaged.Name;
    PilotsWithoutDayFile() = DayFileGone::Of(listing, GetDataDirectory(), told);
}

// The names the last listing of the folder gave, for the load that follows crew members moved meanwhile.
thread_local QStringList t_listed;

// The crew members of the working folders of imports and restores among those named.
QStringList ReplacedCrew(const QStringList& workingFolders) {
    QStringList replacing;
    for (const QString& folder : workingFolders) {
        const ChangeJournal::Kind kind = ChangeJournal::KindOf(folder);
        if (kind == ChangeJournal::Kind::Import || kind == ChangeJournal::Kind::Restore) replacing << folder;
    }
    return ChangeJournal::CrewOfWorkingFolders(replacing);
}

// The names of the folder's crew members, with the files left out noted for the program, from one listing of the
// folder.
QStringList ListPilots() {
    const CrewFolderListing listing = CrewFolderListing::Of(GetDataDirectory(), kMaxListedPilots);
    const QStringList names = CrewShownBeforeChange().Listed(listing.Names);
    t_listed = names;
    t_goneAtReading = false;
    t_changeAtListing = listing.ChangeUnderWay;
    t_changedWhileListed = listing.ChangedWhileListed;
    t_changedAtListing =
        listing.ChangeUnderWay ? ChangeJournal::CrewOfWorkingFolders(listing.WorkingFolders) : QStringList();
    t_replacedAtListing = listing.ChangeUnderWay ? ReplacedCrew(listing.WorkingFolders) : QStringList();
    PilotFilesLeftOut() = listing.LeftOut;
    PendingLogbookDaysListed() = listing.HasPendingLogbookDays;
    DamagedPilots().clear();
    PilotsChangedElsewhere().clear();
    for (const CrewFolderListing::NameSpellings& spelt : listing.Spellings) {
        QStringList paths;
        for (const QString& fileName : spelt.Files) paths << GetDataDirectory() + fileName;
        DamagedPilots().push_back(DamagedCrewMember::OfSpellings(spelt.Name, paths));
    }
    ListOddDayFiles(names, listing.OddDayFiles);
    ListCrewLeftByChanges(names);
    ListCrewWithoutDayFile(names, listing);
    // Settings of the older format are converted in memory as they are read; the cached ones of crew members a
    // refresh keeps are not read again.
    t_preload = SetupOptionsCache::Preload(names);
    return names;
}

// The crew table rebuilt from the folder's listing, keeping the entries that still stand for their files. Each
// entry is read again and replaces the old one before the next is looked at, so the folder is never held twice.
// Crew members another program added are read, those it removed are dropped and one it renamed is read under its
// new name: an entry is kept only under exactly the name it was read by.
class TableRefresh {
public:
    void Run() {
        std::vector<PilotTableEntry>& pilots = PilotTable();
        m_old = std::move(pilots);
        pilots.clear();
        QStringList names = ListPilots();
        const auto endPreloaded = qScopeGuard([] { t_preload = 0; });
        QHash<QString, size_t> oldByName;
        for (size_t j = 0; j < m_old.size(); ++j) oldByName.insert(m_old[j].Name, j);
        DropVanished(names);
        pilots.resize(static_cast<size_t>(names.size()));
        m_origin.assign(pilots.size(), kNone);
        for (size_t i = 0; i < pilots.size(); ++i) {
            const QString& name = names[static_cast<qsizetype>(i)];
            const auto found = oldByName.constFind(name);
            if (found == oldByName.constEnd()) {
                ReadListedPilot(name, pilots[i]);
                continue;
            }
            m_origin[i] = found.value();
            pilots[i] = std::move(m_old[found.value()]);
            if (KeptAsRead(pilots[i])) continue;
            const CrewViewCheck::KeptReading kept = CrewViewCheck::ReadingToKeep(pilots[i]);
            RereadListedPilot(name, pilots[i]);
            CrewViewCheck::KeepReading(kept, pilots[i]);
        }
        DropDamaged(pilots);
        NoteUnlistedBeingChanged();
    }

    // After a failure: the crew members of the table before, in its order, each as far as it was refreshed (an
    // entry read again holds what its files hold now); those no longer in the folder stay out.
    void Restore() {
        std::vector<PilotTableEntry>& pilots = PilotTable();
        for (size_t i = 0; i < m_origin.size() && i < pilots.size(); ++i) {
            if (m_origin[i] != kNone) m_old[m_origin[i]] = std::move(pilots[i]);
        }
        pilots.clear();
        for (PilotTableEntry& entry : m_old) {
            if (!entry.Name.isEmpty()) pilots.push_back(std::move(entry));
        }
        m_old.clear();
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    // Entries of crew members whose files are gone are let go before anything is read. One that another program's
    // import or restore took out of the listing for a moment (a day file set aside) is read again as any listed one,
    // and so shown as before that change while it lasts (RereadListedPilot): the listing's look at working folders
    // tells. A rename or delete, even one cut short that only another program may finish, lets the entry go.
    void DropVanished(QStringList& names) {
        QSet<QString> listed(names.begin(), names.end());
        for (PilotTableEntry& entry : m_old) {
            if (listed.contains(entry.Name)) continue;
            if (t_replacedAtListing.contains(entry.Name, Qt::CaseInsensitive) && ChangedElsewhereNow(entry.Name)) {
                const auto lessByCase = [](const QString& a, const QString& b) {
                    return a.compare(b, Qt::CaseInsensitive) < 0;
                };
                names.insert(std::lower_bound(names.begin(), names.end(), entry.Name, lessByCase), entry.Name);
                continue;
            }
            entry = PilotTableEntry{};
        }
    }

    std::vector<PilotTableEntry> m_old;
    std::vector<size_t> m_origin;
};

void RefreshTableOnce() {
    CloseDatabase();
    TableRefresh table;
    LoadWithRollback([&] { table.Run(); }, [&] { table.Restore(); });
}

// Whether another program moved crew members while the folder was read: one of the listing was gone at their
// reading, or crew members that stood before are no longer listed, fewer new ones standing in their place, while a
// change that names them is under way. A rename takes the day file out first and lands it last, so that a listing
// in between finds the crew member under neither name.
bool MovedMeanwhile(const QStringList& before) {
    if (t_goneAtReading) return true;
    const QStringList now = TableNames();
    const QSet<QString> standing(now.begin(), now.end());
    const QSet<QString> stood(before.begin(), before.end());
    QStringList vanished;
    for (const QString& name : before) {
        if (!standing.contains(name) && !FindDamagedPilot(name)) vanished << name;
    }
    qsizetype added = 0;
    for (const QString& name : now) {
        if (!stood.contains(name)) ++added;
    }
    // A change that ended after the listing missed its crew member leaves no journal: the listing's look tells, or
    // the folder's stamp moving while it was read. A leftover working folder that names them is no change that
    // will land.
    return vanished.size() > added && (t_changeAtListing || t_changedWhileListed ||
                                       ChangeJournal::KeptByChangeUnderWay(GetDataDirectory(), vanished));
}

// A load or refresh beside another program's change never fails for it and never drops a crew member who is only
// moving: the folder is read again as a refresh reads it (what still stands is kept), after a short wait for the
// change to land, a few times at most. A reading again that fails leaves the table as the last one had it.
void FollowMovedPilots(const QStringList& before) {
    std::chrono::milliseconds wait{1};
    for (int round = 0; round < kMovingRounds; ++round) {
        try {
            if (!MovedMeanwhile(before)) return;
            std::this_thread::sleep_for(wait);
            wait *= 2;
            RefreshTableOnce();
        } catch (const KytError&) {
            return;
        }
    }
}

// Whether a folder as given names the open one.
bool IsFolder(const QString& open, const QString& given) {
    if (open.isEmpty()) return false;
    const QString canonical = QFileInfo(open).canonicalFilePath();
    return !canonical.isEmpty() &&
           canonical == QFileInfo(given.isEmpty() ? QStringLiteral(".") : given).canonicalFilePath();
}

}  // namespace

// ---- data folder and loading ----

void OpenDatabase(const QString& folder) {
    const QString previous = GetDataDirectory();
    // The folder that is open already is read again as a refresh reads it (a program that opens its folder once
    // more, as the importer does after moving files in): what did not change is kept and nothing is held twice.
    const bool reopening = IsFolder(previous, folder);
    SetDataDirectory(folder);
    try {
        if (reopening) {
            RefreshDatabase();
        } else {
            LoadDatabase();
        }
    } catch (...) {
        RestoreDataDirectory(previous);
        SetupOptionsCache::Clear();
        throw;
    }
}

void LoadDatabase() {
    std::vector<PilotTableEntry>& pilots = PilotTable();
    std::vector<PilotTableEntry> previous = std::move(pilots);
    pilots.clear();
    LoadWithRollback([] { LoadPilotTable(); }, [&] { pilots = std::move(previous); });
    FollowMovedPilots(t_listed);
}

void CloseDatabase() {
    // Folder listings are read whole when made, so none is ever left open.
    EndAircraftIntegration();
}

void RefreshDatabase() {
    const QStringList before = TableNames();
    RefreshTableOnce();
    FollowMovedPilots(before);
}

void LoadPilotTable() {
    std::vector<PilotTableEntry>& pilots = PilotTable();
    const QStringList names = ListPilots();
    const auto endPreloaded = qScopeGuard([] { t_preload = 0; });
    pilots.assign(static_cast<size_t>(names.size()), PilotTableEntry{});
    for (qsizetype i = 0; i < names.size(); ++i) ReadListedPilot(names[i], pilots[static_cast<size_t>(i)]);
    DropDamaged(pilots);
    NoteUnlistedBeingChanged();
}

namespace {

// ReadSettledPilot of one crew member: being changed by another program, they are read again after short waits, a
// few at most (ChangeElsewhere::ReadAfter).
std::optional<DamagedCrewMember> ReadPilotBesideChanges(const QString& name, PilotTableEntry& entry,
                                                        bool digestAll = false) {
    std::optional<DamagedCrewMember> damaged;
    ChangeElsewhere::ReadAfter(GetDataDirectory(), name, [&] {
        damaged = ReadSettledPilot(name, entry, digestAll);
        return damaged || !entry.Name.isEmpty();
    });
    return damaged;
}

// Error 1 where a crew member's reading found them damaged or gone.
void RefuseUnread(const QString& name, const std::optional<DamagedCrewMember>& damaged, const PilotTableEntry& entry) {
    if (damaged) ErrorDescriptions::RaiseError(KytErrorCode::General, damaged->Text());
    // Gone since the caller looked: told as any crew member another program renamed or deleted, never an entry
    // without a name.
    if (entry.Name.isEmpty()) {
        RefuseGonePilot(name);
        ErrorDescriptions::RaiseError(KytErrorCode::General, PilotGoneText(name));
    }
}

}  // namespace

void LoadPilot(const QString& name, PilotTableEntry& entry) {
    RefuseUnread(name, ReadPilotBesideChanges(name, entry), entry);
}

void RefreshPilot(const QString& name) {
    const int16_t index = FindPilotIndex(name);
    if (index == 0) ErrorDescriptions::RaiseSubscriptOutOfRange();
    const QString storedName = GetPilotEntry(index).Name;
    // A crew member shown as before a change that another program finishes is viewed as the load read them: every
    // write of theirs is refused all the same (LockedWrites).
    if (const QString kept = ChangeJournal::KeptForChange(GetDataDirectory(), storedName);
        !kept.isEmpty() && !CrewShownBeforeChange().Shows(storedName))
        ErrorDescriptions::RaiseError(KytErrorCode::General, kept);
    PilotTableEntry& entry = GetPilotEntry(FindPilotIndex(storedName));
    // Files that provably did not change since they were read are all there still: only a crew member whose files
    // changed may have been renamed or deleted in another program.
    RefreshPilotEntry(entry, [&] { RefuseGonePilot(storedName); });
    CompleteInterruptedLogbookChange(entry);
}

void RefreshPilotEntry(PilotTableEntry& entry, const std::function<void()>& beforeReading) {
    if (KeepPilotEntry(entry)) return;
    if (beforeReading) beforeReading();
    // The fresh records replace the old ones as soon as they are read: one crew member is held twice at most. Still
    // being changed by another program after the waits, the crew member stays as read before (ShownAsBeforeChange).
    const CrewViewCheck::KeptReading kept = CrewViewCheck::ReadingToKeep(entry);
    auto settings = SetupOptionsCache::Cached(entry.Name);
    PilotTableEntry fresh;
    const std::optional<DamagedCrewMember> damaged = ReadPilotBesideChanges(entry.Name, fresh, true);
    if (!damaged && ShownAsBeforeChange(entry.Name, fresh, std::move(settings))) return;
    RefuseUnread(entry.Name, damaged, fresh);
    CrewViewCheck::KeepReading(kept, fresh);
    entry = std::move(fresh);
}

void UpgradePilotData(PilotTableEntry& entry, bool write) {
    const auto settings = SetupOptionsCache::GetSetupOptions(entry.Name);
    const int16_t before = settings->KYTDBDatabaseVersion();
    int16_t version = before;
    // A level is recorded only once its step has run, so a step that cannot run yet runs at a later load. In memory
    // the version stays as the files have it: every step runs again at each load until a save writes them all.
    const auto record = [&] {
        if (version == before) return;
        if (!write) {
            entry.UpgradesInMemory = true;
            return;
        }
        settings->setKYTDBDatabaseVersion(version);
        settings->WriteOptions();
    };
    if (version <= 0) {
        MoveBroughtForwardType(entry, write);
        version = 1;
    }
    if (version <= 2) {
        ClearDayExtensionFields(entry, write);
        version = 3;
    }
    if (version <= 3) {
        if (!ApplyRegulationToTotals(entry.Name, *settings, write)) return record();
        version = 4;
    }
    record();
}

// ---- crew-member table ----

namespace {

// The upgrades a load made in memory alone reach the files with the first save under the crew member's lock, which
// the caller holds: their files are read as they are now and upgraded in writing.
void WriteUpgradesInMemory(PilotTableEntry& entry) {
    if (!entry.UpgradesInMemory) return;
    // A copy: the reading replaces the entry.
    const QString storedName = entry.Name;
    SetupOptionsCache::Forget(storedName);
    PilotTableEntry upgraded;
    ReadPilotFilesOnce(storedName, upgraded, true, CrewFileStamps::Of(storedName));
    // Read and written under the hold the files were found as read under: what it wrote is this program's own.
    upgraded.CheckedUnder = entry.CheckedUnder;
    upgraded.Reading = entry.Reading;
    entry = std::move(upgraded);
}

void RefuseShownBeforeChange(const QString& storedName) {
    // Their files are read from where a change cut short left them: whatever file a save would write first, the
    // user learns why none is written.
    if (CrewShownBeforeChange().Shows(storedName)) {
        ErrorDescriptions::RaiseError(KytErrorCode::General,
                                      u'\'' + storedName +
                                          QStringLiteral("' is shown as before a change of their files that is not "
                                                         "finished yet: this program only views their files until "
                                                         "another program finishes it."));
    }
}

}  // namespace

QString ValidateNewPilotName(const QString& name) {
    return NameProblem(name, false);
}

QString ValidatePilotRename(const QString& oldName, const QString& newName) {
    return NameProblem(newName, oldName.compare(newName, Qt::CaseInsensitive) == 0);
}

void SavePilot(const QString& name, bool mayCreateFiles, const std::optional<QString>& password) {
    if (const int16_t index = FindPilotIndex(name); index != 0) {
        const QString storedName = GetPilotEntry(index).Name;
        RefuseNameKeptForChange(storedName);
        // Under the crew member's lock, the settings (the password among them) only of the files they were read from.
        const CrewWriteHold hold = HoldPilotForSave(storedName, {}, kSettingsFile);
        WritePilotSettings(storedName, password);
        return;
    }
    if (!mayCreateFiles) RaisePilotNotFound(name);
    RefuseInvalidNewName(name);
    NewCrewFiles making(name);
    MakePilotFiles(making, name, password);
    AddMadePilot(making, name, [&] { SetupNewPilotRegulation(name); });
    CrewWhereabouts::NoteMadeHere(name);
}

void CopyPilot(const QString& name, const QString& newName) {
    const QString source = StoredPilotName(name);
    RefuseInvalidNewName(newName);
    // The crew member copied is held while their files are read, so that they are read as one moment.
    const CrewWriteHold sourceHeld = HoldPilotForSave(source);
    NewCrewFiles making(newName);
    const QList<std::pair<QString, QByteArray>> files = ReadPilotFiles(source);
    making.Begin();
    for (const auto& [extension, bytes] : files) making.Write(extension, bytes);
    making.Commit();
    // The settings are read from the copy's file, never from an object of the name that this program kept.
    RefreshDatabase();
    CrewWhereabouts::NoteMadeHere(newName);
}

namespace {

QStringList FilesUnder(const QString& name, const std::function<QString(const QString& fileName)>& pathOf) {
    QStringList found;
    const auto exists = [](const QString& path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); };
    const auto fileTypes = NewFileTypes();
    for (int16_t i = 1; i <= fileTypes->Count(); ++i) {
        const QString path = pathOf(name + fileTypes->Item(i));
        if (exists(path)) found << path;
    }
    // The days a logbook change left for the next load to store: "*.60L.pending" less its star.
    const QString pending = pathOf(name + LogbookPendingDays::NamePattern().mid(1));
    if (exists(pending)) found << pending;
    return found;
}

}  // namespace

QStringList FilesUnderName(const QString& name) {
    return FilesUnder(name, [](const QString& fileName) { return InDataFolder(fileName); });
}

QStringList FilesUnderName(const QString& folder, const QString& name) {
    return FilesUnder(name, [&](const QString& fileName) { return PathLookup::Resolve(folder, fileName); });
}

namespace {

// An entry left under a name, as what it is: a folder or anything else that is no file is not called a file.
QString LeftEntry(const QString& path) {
    const QString odd = EntryKind::OddEntry(path);
    if (odd.isEmpty()) return QStringLiteral("the file \"") + path + u'"';
    if (odd == QLatin1String("a folder")) return QStringLiteral("the folder \"") + path + u'"';
    return u'"' + path + QStringLiteral("\" (") + odd + u')';
}

// "a", "a and b", "a, b and c".
QString Enumerated(const QStringList& parts) {
    if (parts.size() < 2) return parts.value(0);
    return parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + parts.last();
}

// The entries as the refusal lists them: "the files "a" and "b"" where all are files, else each as what it is.
QString ListedEntries(const QStringList& paths) {
    QStringList entries;
    QStringList quoted;
    bool allFiles = true;
    for (const QString& path : paths) {
        entries << LeftEntry(path);
        quoted << u'"' + path + u'"';
        allFiles = allFiles && EntryKind::OddEntry(path).isEmpty();
    }
    return allFiles && paths.size() > 1 ? QStringLiteral("the files ") + Enumerated(quoted) : Enumerated(entries);
}

}  // namespace

QString FilesLeftUnderRefusal(const QString& path, bool nameChosen) {
    return FilesLeftUnderRefusal(QStringList{path}, nameChosen);
}

// Every entry at once, so that the user moves them out in one go; where the day file is missing they may be what
// stays of a crew member whose day file is gone, whom a restore brings back, never a new crew member of the name.
QString FilesLeftUnderRefusal(const QStringList& paths, bool nameChosen) {
    const QString them = paths.size() == 1 ? QStringLiteral("it") : QStringLiteral("them");
    const QString moveOut = QStringLiteral("Please move ") + them + QStringLiteral(" out of the data folder");
    const QFileInfo first(paths.value(0));
    const QString name =
        first.fileName().left(first.fileName().lastIndexOf(QStringLiteral(".60"), -1, Qt::CaseInsensitive));
    const QString dayFile = first.dir().filePath(name + QStringLiteral(".60D"));
    QString text =
        QStringLiteral("The data folder still holds ") + ListedEntries(paths) + QStringLiteral(" under this name");
    if (QFileInfo::exists(dayFile) || QFileInfo(dayFile).isSymLink() || paths.contains(dayFile, Qt::CaseInsensitive)) {
        return text + QStringLiteral(", left from an earlier crew member. ") + moveOut +
               (nameChosen ? QStringLiteral(", or choose another name.") : QStringLiteral(" and try again."));
    }
    text += QStringLiteral(", and the day file \"") + dayFile +
            QStringLiteral(
                "\" is missing: what stays of a crew member whose day file is gone, or of an earlier crew "
                "member. ");
    if (!nameChosen) return text + moveOut + QStringLiteral(" and try again.");
    return text + QStringLiteral("Move ") + them + QStringLiteral(" out of the data folder, then restore '") + name +
           QStringLiteral(
               "' from a backup with Archive / Transfer Data > Restore to bring that crew member back, or choose "
               "another name.");
}

void RefuseNameKeptForChange(const QString& name) {
    const QString kept = ChangeJournal::KeptForChange(GetDataDirectory(), name);
    if (!kept.isEmpty()) ErrorDescriptions::RaiseError(KytErrorCode::General, kept);
}

QStringList FilesLeftUnderNewName(const QString& name) {
    NewCrewFiles::RefuseMakingElsewhere(name);
    RefuseNameKeptForChange(name);
    RefuseNameMadeElsewhere(name);
    return FilesUnderName(name);
}

void RefuseNameMadeElsewhere(const QString& name) {
    if (!QFileInfo(InDataFolder(name + QStringLiteral(".60D"))).isFile()) return;
    // The table shows the crew member from here on; a table that cannot be read tells why at the next road.
    try {
        RefreshDatabase();
    } catch (const KytError&) {
    }
    // Damaged files under the name are no crew member the user can see: the refusal names them as damaged.
    if (const DamagedCrewMember* damaged = FindDamagedPilot(name))
        ErrorDescriptions::RaiseError(KytErrorCode::General, damaged->NameTakenText());
    ErrorDescriptions::RaiseError(KytErrorCode::PilotExists, name);
}

void RefuseGonePilot(const QString& storedName) {
    if (PilotFilesPresent(storedName)) return;
    const CrewWhereabouts::Read read = CrewWhereabouts::Of(storedName);
    const QString failure = CrewViewCheck::Reread();
    const QString gone = CrewWhereabouts::Told(read, PilotGoneText(storedName));
    ErrorDescriptions::RaiseError(KytErrorCode::General, failure.isEmpty() ? gone : gone + u' ' + failure);
}

namespace {

// The table read again after a change was refused for what another program did to a crew member meanwhile, so that
// the user tries again on what the files now hold.
QString RereadAfterRefusal() {
    try {
        RefreshDatabase();
    } catch (const KytError& error) {
        return error.Description();
    }
    return {};
}

[[maybe_unused]] const bool kRereadInstalled = [] {
    CrewViewCheck::SetReread(&RereadAfterRefusal);
    return true;
}();

}  // namespace

void RefuseChangedPilot(const QString& name) {
    const int16_t index = FindPilotIndex(name);
    if (index == 0) return;
    const QString storedName = GetPilotEntry(index).Name;
    // A change of their files that another program left cut short is ended first, where this program may (it holds
    // the lock): what it takes back is the files as read, which the check then finds; a change it may not end is
    // refused with its own words, not as a change of the view.
    RefuseNameKeptForChange(storedName);
    if (PilotTableEntry* const now = FindPilotEntry(storedName)) CrewViewCheck::RefuseChanged(*now);
}

CrewWriteHold HoldPilotForSave(const QString& name, const CrewReading& read, uint8_t replaced) {
    // The save's one look-up of the crew member: the hold carries their entry on to the stores.
    PilotTableEntry* const found = FindPilotEntry(name);
    if (!found) {
        read.RefuseOther(nullptr, name);
        return {};
    }
    PilotTableEntry& entry = *found;
    // Held since the files were found as read: nobody else can have changed them, and nothing is asked of the disk.
    if (!CrewViewCheck::HeldSinceChecked(entry)) RefuseShownBeforeChange(entry.Name);
    // Under the lock (this program's own, or one taken for the save), the files under the name are those the table
    // was read from, else the save is refused and the table read again (CrewViewCheck).
    CrewWriteHold hold = CrewWriteHold::ForSaveOf(entry, read, replaced);
    WriteUpgradesInMemory(entry);
    return hold;
}

bool WriteUpgradesOfHeldPilot(const QString& name) {
    const int16_t index = FindPilotIndex(name);
    if (index == 0) return true;
    const QString storedName = GetPilotEntry(index).Name;
    if (!GetPilotEntry(index).UpgradesInMemory || HoldOf(storedName) == 0 || CrewShownBeforeChange().Shows(storedName))
        return true;
    try {
        const CrewWriteHold hold = HoldPilotForSave(storedName);
    } catch (const KytError&) {
        return false;
    }
    return true;
}

ChangeOutcome DeletePilot(const QString& name) {
    const QString storedName = StoredPilotName(name);
    // The folder's lock is waited for once, before anything is closed: a folder that another program's change
    // keeps busy refuses the delete with nothing to read again, which would wait a second time.
    auto shared = CrewFilesChange::HoldFolderForDelete(GetDataDirectory(), storedName);
    CloseDatabase();
    const QString dayFile = PilotFilePath(storedName, QStringLiteral(".60D"));
    if (!QFileInfo::exists(dayFile))
        ErrorDescriptions::RaiseFileError(kytRtFileNotFound, QStringLiteral("File not found: ") + dayFile);
    const ChangeOutcome outcome = CrewFilesChange::Delete(GetDataDirectory(), storedName);
    shared.reset();
    // A delete that failed part-way was taken back, or its text says that the next load finishes it. The user hears
    // first whether the crew member went: a folder busy in another program may stop the load that follows too. Read
    // again as a refresh: the other crew members stay the readings they were, so what a caller kept of them is still
    // theirs.
    try {
        RefreshDatabase();
    } catch (const KytError& error) {
        if (outcome.IsRefused()) ErrorDescriptions::RaiseFileError(kytRtPermissionDenied, outcome.Text());
        // The crew member is gone whatever the folder's other files hold: the table no longer lists them.
        if (const int16_t index = FindPilotIndex(storedName); index != 0)
            PilotTable().erase(PilotTable().begin() + (index - 1));
        ErrorDescriptions::RaiseError(
            KytErrorCode::General, u'\'' + storedName +
                                       QStringLiteral("' was deleted, but the data folder could not be read again: ") +
                                       error.Description() + (outcome.HasText() ? u' ' + outcome.Text() : QString()));
    }
    if (outcome.IsRefused()) ErrorDescriptions::RaiseFileError(kytRtPermissionDenied, outcome.Text());
    return outcome;
}

ChangeOutcome RenamePilotFiles(const QString& oldName, const QString& newName) {
    return CrewFilesChange::Rename(GetDataDirectory(), oldName, newName);
}

// ---- global options ----

// The file holds the upgraded record before the version says so: a crash between the two runs the levels again.
void UpgradeGlobalOptions() {
    PrepareGlobalOptions(false);
    const int16_t before = AdminSettings()->DatabaseVersion();
    const UpgradedOptions upgraded = UpgradeOptions(GetGlobalOptionsRecord(), before);
    StoreGlobalOptionsChange(upgraded.record);
    if (upgraded.version != before) SetDatabaseVersion(upgraded.version);
}

void EnsureSummaryItemTable() {
    // Completed on a copy so that a failed write leaves memory matching the file.
    GlobalOptionsRecord record = GetGlobalOptionsRecord();
    SummaryItemTable::Complete(record);
    StoreGlobalOptionsChange(record);
}

// ---- files read with the crew members ----

void ReadRemarksFile(const QString& storedName, PilotTableEntry& entry) {
    ReadRemarksFile(PilotFileStem(storedName), entry.Remarks);
}

void SetupNewPilotRegulation(const QString& storedName) {
    const auto settings = GetPilotSettings(storedName);
    settings->SetupForRegulation(dbGenericRegulation);
    settings->Save();
}

}  // namespace kytdb::Data
