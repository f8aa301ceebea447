#include "kyt/transfer/Archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "kyt/transfer/ArchiveObserver.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/ForeignFile.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/Misc.h"
#include "kytdb/core/PathLookup.h"
#include "kytdb/core/Rounding.h"
#include "kytdb/core/SafeFile.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/CrewFileChecks.h"
#include "kytdb/records/AircraftRegister.h"
#include "kytdb/records/ChangeJournal.h"
#include "kytdb/records/Constants.h"
#include "kytdb/records/CrewMemberLock.h"
#include "kytdb/records/DataFolder.h"
#include "kytdb/records/FileTypes.h"
#include "kytdb/records/RegisterMerge.h"
#include "kytdb/records/SharedFilesLock.h"

namespace kyt {
namespace {

const QString kRegister = QStringLiteral("Aircraft.dat");
const QString kGlobalOptions = QStringLiteral("GlobalOptions.dat");
// The restored register waits under the journal's name for it until it is merged, beside the folder's own.
const QString kRestoredRegister = kytdb::ChangeJournal::RestoredRegisterName();
const QString kMoreDisks = QStringLiteral("MoreDsks");
const QString kLogbookExtension = QStringLiteral(".60L");
const QString kIntegrating = QStringLiteral("Integrating Aircraft data file...");
const QString kNoRegister =
    QStringLiteral("The restored files hold no aircraft register: the aircraft and logbooks were not merged.");

bool IsRegister(const QString& name) {
    return name.compare(kRegister, Qt::CaseInsensitive) == 0;
}

bool ListHasPilotFiles(const QStringList& files) {
    for (const QString& name : files) {
        if (!IsRegister(name) && name.compare(kGlobalOptions, Qt::CaseInsensitive) != 0) return true;
    }
    return false;
}

QStringList FilesOf(const QString& folder) {
    // FIFOs, devices and sockets are listed too, so that one under a crew file's name is refused by its name rather
    // than passed over.
    return QDir(folder).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

// Halves go to the even number: 8 files give 12, 25, 38, 50, 62, 75, 88, 100.
int Percentage(qsizetype done, qsizetype count) {
    return static_cast<int>(kytdb::Rounding::HalfEven(static_cast<double>(done) / static_cast<double>(count) * 100.0));
}

// The crew member whose file it is: the name without its last extension.
QString StemOf(const QString& fileName) {
    return fileName.left(fileName.lastIndexOf(u'.'));
}

// Why a file of a crew member may not travel, or empty: a damaged file may not come into the data folder, and a
// logbook with entries only with the register of its aircraft.
QString ProblemOf(int32_t eProcedure, const QString& path, const QString& registerPath) {
    if (eProcedure == Archive::kytRestore) {
        const QString damaged = kytdb::CrewFileChecks::CrewFileProblem(path);
        if (!damaged.isEmpty()) return damaged;
    }
    if (!path.endsWith(kLogbookExtension, Qt::CaseInsensitive)) return {};
    return RestoreChange::LogbookProblem(path, registerPath);
}

QStringList WithoutRepeats(const QStringList& names) {
    QStringList unique;
    for (const QString& name : names) {
        if (!unique.contains(name, Qt::CaseInsensitive)) unique << name;
    }
    return unique;
}

}  // namespace

Archive::Archive(ArchiveObserver& observer, std::shared_ptr<const ArchiveDisks> disks)
    : m_observer(observer), m_disks(disks ? std::move(disks) : std::make_shared<ArchiveDisks>()) {}

Archive::~Archive() = default;

void Archive::ArchivePilots(int32_t eProcedure, const QStringList& colPilots) {
    // The crew members a restore holds are let go however the run ends: the window may stay open long after.
    struct ReleaseCrewLocks {
        std::vector<std::unique_ptr<kytdb::CrewMemberLock>>& locks;
        ~ReleaseCrewLocks() { locks.clear(); }
    } release{m_crewLocks};
    DataPath = kytdb::Misc::EnsureTrailingBackslash(DataPath);
    ArchivePath = kytdb::Misc::EnsureTrailingBackslash(ArchivePath);
    if (!CheckPath(ArchivePath)) return;
    if (eProcedure != kytArchive && eProcedure != kytRestore) return;
    // A backup into the archive folder that a kill cut short is taken back before the folder is read or written.
    // One that cannot be taken back stops the run: the crew files it left there may be half of two backups.
    if (const QStringList left = kytdb::ChangeJournal::TakeBackInterrupted(ArchivePath); !left.isEmpty()) {
        m_observer.GeneralError(left.join(u'\n'));
        return;
    }
    const bool done =
        eProcedure == kytArchive ? Backup(colPilots) : LockCrew(DataPath, colPilots) && Restore(colPilots);
    // The working folder goes while the crew members are still held.
    m_change.reset();
    if (done) ReportCompletion();
}

void Archive::ReportCompletion() {
    if (m_leftOut.empty()) {
        m_observer.CompletedSuccessfully();
    } else {
        m_observer.CompletedWithCrewLeftOut(m_leftOut);
    }
}

QStringList Archive::BuildFileList(const QString& sourceFolder, const QStringList& colPilots) const {
    const kytdb::KytDatabase database;
    const auto fileTypes = database.FileTypes();
    const QString configExtension = database.Constants()->ConfigExtension();
    const QStringList entries = FilesOf(sourceFolder);
    QStringList files;
    for (int16_t type = 1; type <= fileTypes->Count(); ++type) {
        const QString extension = fileTypes->Item(type);
        if (!CopyConfigFile && extension.compare(configExtension, Qt::CaseInsensitive) == 0) continue;
        for (const QString& name : entries) {
            if (!name.endsWith(extension, Qt::CaseInsensitive)) continue;
            const QString stem = name.left(name.size() - extension.size());
            // A file name from another folder builds a path in the data folder only when a crew member could have
            // it; "Admin" would replace the installation's own settings, its administrator password among them.
            if (colPilots.contains(stem, Qt::CaseInsensitive) && kytdb::Data::IsCrewMemberName(stem)) files << name;
        }
    }
    for (const QString& name : entries) {
        if (IsRegister(name)) files << name;
    }
    return files;
}

bool Archive::CheckPath(const QString& folder) {
    const QFileInfo info(folder);
    if (info.isDir() && info.isReadable() && info.isExecutable()) return true;
    m_observer.FloppyDriveInaccessable();
    return false;
}

Archive::Outcome Archive::TransferFiles(int32_t eProcedure, const QString& source, const QString& destination,
                                        const QStringList& colPilots) {
    for (;;) {
        QStringList files = BuildFileList(source, colPilots);
        if (!CheckPath(source) || !CheckPath(destination)) return Outcome::Stopped;
        if (!ListHasPilotFiles(files)) {
            m_observer.ErrorNoFiles();
            return Outcome::Stopped;
        }
        files = WithoutCrewLeftOut(eProcedure, source, files);
        // Sets of disks are no longer written, but the mark of an old set on a volume's root is still honoured.
        const QString root = m_disks->RootOf(source);
        const bool moreDisks = QFileInfo(kytdb::PathLookup::Resolve(root, kMoreDisks)).isFile();
        if (CopyListedFiles(eProcedure, files, source, destination) == Outcome::Stopped) return Outcome::Stopped;
        if (!moreDisks || m_observer.FloppyInsertNext()) return Outcome::Completed;
    }
}

// A crew member's files travel together or not at all: their days never come from one folder and their logbook
// from another. Only the register of the same folder can say which aircraft a logbook's numbers are: a logbook
// copied without it would read, in the register it lands beside, as flights on other aircraft. Into the data
// folder, a file the library cannot read would open as an empty crew member and break every later reading.
QStringList Archive::WithoutCrewLeftOut(int32_t eProcedure, const QString& source, const QStringList& files) {
    QString registerPath;
    for (const QString& name : files) {
        if (IsRegister(name)) registerPath = source + name;
    }
    QStringList leftOut;
    for (const LeftOutCrewMember& crewMember : m_leftOut) leftOut << crewMember.pilot;
    for (const QString& name : files) {
        const QString stem = StemOf(name);
        if (IsRegister(name) || leftOut.contains(stem, Qt::CaseInsensitive)) continue;
        const QString problem = ProblemOf(eProcedure, source + name, registerPath);
        if (problem.isEmpty()) continue;
        leftOut << stem;
        m_leftOut.push_back({stem, problem});
    }
    QStringList kept;
    for (const QString& name : files) {
        if (IsRegister(name) || !leftOut.contains(StemOf(name), Qt::CaseInsensitive)) kept << name;
    }
    // A register with no crew member's files is no part of the run.
    return ListHasPilotFiles(kept) ? kept : QStringList();
}

Archive::Outcome Archive::CopyListedFiles(int32_t eProcedure, const QStringList& files, const QString& source,
                                          const QString& destination) {
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& name = files[i];
        const QFileInfo sourceFile(source + name);
        const QString refused = kytdb::ForeignFile::Problem(sourceFile.filePath());
        if (!refused.isEmpty()) {
            m_observer.GeneralError(refused);
            return Outcome::Stopped;
        }
        if (!sourceFile.isFile()) {
            m_observer.GeneralError(QStringLiteral("The file %1 is no longer there.").arg(sourceFile.filePath()));
            return Outcome::Stopped;
        }
        if (static_cast<double>(sourceFile.size()) > m_disks->FreeBytes(destination)) {
            m_observer.LocalDriveFull();
            return Outcome::Stopped;
        }
        m_observer.FileCopy(QStringLiteral("Copying file: ") + name.toUpper(), Percentage(i + 1, files.size()));
        if (m_registerMerges && IsRegister(name)) {
            m_registerCame = true;
            continue;
        }
        const bool restoringRegister = eProcedure == kytRestore && IsRegister(name);
        // An existing file of another letter case is the same file where the data came from: it is replaced.
        const QString target = kytdb::PathLookup::Resolve(destination, restoringRegister ? kRestoredRegister : name);
        const Outcome copied = CopyWithPrompt(sourceFile.filePath(), target);
        if (copied == Outcome::Stopped) return copied;
        const bool keptRegister = copied == Outcome::Skipped && eProcedure == kytArchive && IsRegister(name);
        if (keptRegister && !AddMissingAircraft(sourceFile.filePath(), target)) return Outcome::Stopped;
    }
    return Outcome::Completed;
}

Archive::Outcome Archive::CopyWithPrompt(const QString& sourcePath, const QString& destinationPath) {
    if (!OverwriteFiles && QFileInfo::exists(destinationPath)) {
        const ArchiveObserver::OverwriteAnswer answer = m_observer.OverwriteFile(destinationPath);
        if (answer == ArchiveObserver::kytCancel) return Outcome::Stopped;
        if (answer == ArchiveObserver::kytSkip) return Outcome::Skipped;
    }
    return CopyOneFile(sourcePath, destinationPath) ? Outcome::Completed : Outcome::Stopped;
}

bool Archive::CopyOneFile(const QString& sourcePath, const QString& destinationPath) {
    // The files of the other folder may be anything: a FIFO would make the run wait for ever.
    QByteArray bytes;
    QString problem;
    if (!kytdb::ForeignFile::Read(sourcePath, bytes, problem)) {
        m_observer.GeneralError(problem);
        return false;
    }
    if (!WriteCopy(destinationPath, bytes)) return false;
    const QString name = QFileInfo(sourcePath).fileName();
    if (IsRegister(name)) m_registerCame = true;
    if (name.endsWith(kLogbookExtension, Qt::CaseInsensitive)) m_copiedLogbooks << StemOf(name);
    return true;
}

// Of a change kept in a journal, a file it replaces waits in the working folder until the change is done.
bool Archive::WriteCopy(const QString& destinationPath, const QByteArray& bytes) {
    QString error;
    const bool written = m_change ? m_change->Write(destinationPath, bytes, &error)
                                  : kytdb::SafeFile::Write(destinationPath, bytes, &error);
    if (!written) m_observer.GeneralError(error);
    return written;
}

// Files restored under another program that has the crew member open would be written over by its next save, or
// it would go on from days that are no longer there; and a change kept in a journal holds its crew members' locks
// in the folder it changes, so that the next load of that folder leaves it alone while it runs.
bool Archive::LockCrew(const QString& folder, const QStringList& colPilots) {
    for (const QString& name : WithoutRepeats(colPilots)) {
        auto lock = std::make_unique<kytdb::CrewMemberLock>(folder, name);
        if (lock->HeldElsewhere()) {
            m_crewLocks.clear();
            m_observer.GeneralError(lock->HeldByText() + QStringLiteral(". Please close it there and try again."));
            return false;
        }
        m_crewLocks.push_back(std::move(lock));
    }
    return true;
}

bool Archive::Restore(const QStringList& colPilots) {
    // A register left by a restore that stopped long ago is no part of this one.
    QFile::remove(kytdb::PathLookup::Resolve(DataPath, kRestoredRegister));
    if (!BeginJournal(DataPath, colPilots, {kytdb::PathLookup::Resolve(DataPath, kRestoredRegister)})) return false;
    if (TransferFiles(kytRestore, ArchivePath, DataPath, colPilots) == Outcome::Stopped) {
        StopChange(QString());
        return false;
    }
    return MergeRestored(colPilots);
}

// An archive folder may hold the crew members of other data folders, whose logbooks are numbered in its register.
// Only where this folder's register numbers every aircraft of the archive's as the archive does (an archive of this
// folder alone, or a new one) is the register copied over it, as it always was. Elsewhere the backup is a restore
// into the archive folder: one change of its journal that copies the crew members' files, merges this folder's
// register into the archive's and renumbers the logbooks it copied to it, so that every logbook there keeps its
// aircraft.
bool Archive::Backup(const QStringList& colPilots) {
    try {
        m_registerMerges = !kytdb::RegisterMerge::KeepsEveryNumber(
            kytdb::AircraftRegister::ReadFile(kytdb::PathLookup::Resolve(ArchivePath, kRegister)),
            kytdb::AircraftRegister::ReadFile(kytdb::PathLookup::Resolve(DataPath, kRegister)));
    } catch (const kytdb::KytError& failure) {
        m_observer.GeneralError(failure.Description());
        return false;
    }
    if (!m_registerMerges) return TransferFiles(kytArchive, DataPath, ArchivePath, colPilots) == Outcome::Completed;
    if (!LockCrew(ArchivePath, colPilots) || !BeginJournal(ArchivePath, colPilots, {})) return false;
    if (TransferFiles(kytArchive, DataPath, ArchivePath, colPilots) == Outcome::Stopped) {
        StopChange(QString());
        return false;
    }
    return MergeIntoArchive();
}

bool Archive::MergeIntoArchive() {
    QString error;
    try {
        if (m_registerCame) {
            m_observer.Status(kIntegrating);
            if (!m_change->MergeRegisterInto(kytdb::PathLookup::Resolve(DataPath, kRegister), m_copiedLogbooks,
                                             &error)) {
                StopChange(error);
                return false;
            }
        }
        Reached(Step::Merged);
    } catch (const kytdb::KytError& failure) {
        StopChange(failure.Description());
        return false;
    }
    if (m_change->Commit(&error)) return true;
    StopChange(error);
    return false;
}

// The archive's register numbers its aircraft as the data folder's does (else it would be merged): the aircraft it
// lacks take their own numbers there, and no logbook is renumbered.
bool Archive::AddMissingAircraft(const QString& sourceRegister, const QString& archiveRegister) {
    try {
        const kytdb::SharedFilesLock lock(ArchivePath);
        kytdb::AircraftRegister held = kytdb::AircraftRegister::ReadFile(archiveRegister);
        kytdb::RegisterMerge::Into(held, kytdb::RegisterMerge::ReadIncoming(sourceRegister));
    } catch (const kytdb::KytError& failure) {
        m_observer.GeneralError(failure.Description());
        return false;
    }
    return true;
}

// Before the first change, every file the change may write (the crew members' files and the other files named) is
// noted, with whether it exists; the change of several crew members is one change. Without a name that a crew
// member could have, nothing is copied and nothing is noted.
bool Archive::BeginJournal(const QString& folder, const QStringList& colPilots, const QStringList& otherFiles) {
    QStringList crew;
    for (const QString& name : WithoutRepeats(colPilots)) {
        if (kytdb::Data::IsCrewMemberName(name)) crew << name;
    }
    if (crew.isEmpty()) return true;
    m_change = std::make_unique<RestoreChange>(folder, crew, [this](Step step) { Reached(step); });
    QString error;
    if (m_change->Begin(otherFiles, &error)) return true;
    StopChange(error);
    return false;
}

// The register and the logbooks merge in one pass after the last reload: the library keeps its map of the
// register's numbers only until the next load, and takes each crew member's logbook once.
bool Archive::MergeRestored(const QStringList& colPilots) {
    kytdb::KytDatabase database;
    QString error;
    try {
        database.Refresh();
        if (m_registerCame) {
            m_observer.Status(kIntegrating);
            if (!MergeRestoredRegister(&error)) {
                StopChange(error);
                return false;
            }
            IntegrateRestored(colPilots);
        } else {
            m_observer.Status(kNoRegister);
        }
        database.Refresh();
        Reached(Step::Merged);
    } catch (const kytdb::KytError& failure) {
        StopChange(failure.Description());
        return false;
    }
    QFile::remove(kytdb::PathLookup::Resolve(DataPath, kRestoredRegister));
    if (m_change->Commit(&error)) return true;
    StopChange(error);
    return false;
}

bool Archive::MergeRestoredRegister(QString* error) {
    return m_change->MergeRegister(kytdb::PathLookup::Resolve(DataPath, kRestoredRegister), error);
}

// Only logbooks that came in this run carry the sender's aircraft numbers; a kept one already has the folder's.
void Archive::IntegrateRestored(const QStringList& colPilots) {
    const auto pilots = kytdb::KytDatabase().Pilots();
    for (const QString& name : WithoutRepeats(colPilots)) {
        if (m_copiedLogbooks.contains(name, Qt::CaseInsensitive) && pilots->Exists(name)) {
            pilots->Item(name)->Integrate();
        }
    }
}

void Archive::Reached(Step step) const {
    if (m_stepObserver) m_stepObserver(step);
}

// Puts the folder the change writes back as the change found it, and tells the observer why when the stop had not
// been told yet (an empty error) or the folder could not be put back whole.
void Archive::StopChange(const QString& error) {
    const QStringList told = m_change ? m_change->Stop(error) : QStringList{error};
    for (const QString& text : told) {
        if (!text.isEmpty()) m_observer.GeneralError(text);
    }
}

}  // namespace kyt
