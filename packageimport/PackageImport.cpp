#include "packageimport/PackageImport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>

#include "kyt/toolkit/DesktopIdentity.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/core/EntryKind.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/SafeFile.h"
#include "kytdb/core/SharedFolderMode.h"
#include "kytdb/data/CrewFileChecks.h"
#include "kytdb/data/JournaledRegisterMerge.h"
#include "kytdb/data/NewCrewFiles.h"
#include "kytdb/folder/ChangeJournal.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/ImportJournal.h"
#include "kytdb/records/FileTypes.h"
#include "kytdb/records/SetupOptionsAll.h"

namespace kyt::packageimport {
namespace {

const QString kUnpacked = QStringLiteral("unpacked");

QStringList CrewExtensions() {
    const auto types = kytdb::KytDatabase().FileTypes();
    QStringList extensions;
    for (int16_t i = 1; i <= types->Count(); ++i) extensions << types->Item(i);
    return extensions;
}

// Whether anything stands at the path, a link to nothing included.
bool Present(const QString& path) {
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

QString InFolder(const QString& folder, const QString& name) {
    return QDir(folder).filePath(name);
}

// What the user can do about the program that holds the crew member, by the name its lock file gives it: that of
// the program's file, as installed.
QString HolderAdvice(const QString& program) {
    if (program == QLatin1String(kyt::DesktopIdentity::kProgramEntry))
        return QStringLiteral("; please close Kyt first");
    if (program == QLatin1String(kyt::DesktopIdentity::kPackageImportEntry))
        return QStringLiteral("; another package import is bringing in their data: please try again once it has ended");
    return QStringLiteral("; please close the program that has them open first");
}

}  // namespace

PackageImport::PackageImport(const QString& dataFolder, const QString& packagePath)
    : m_dataFolder(dataFolder), m_packagePath(packagePath), m_extensions(CrewExtensions()) {}

PackageImport::~PackageImport() = default;

bool PackageImport::Read() {
    if (!m_zip.Open(m_packagePath))
        return Fail(QStringLiteral("it is not a readable zip file (") + m_zip.LastError() + u')');
    const PackageContents contents(m_zip.Entries(), m_extensions);
    if (!contents.Problem().isEmpty()) return Fail(contents.Problem());
    for (int entry : contents.CrewEntries()) {
        const QString name = m_zip.Entries().at(entry).name;
        const QString extension = name.mid(name.lastIndexOf(QLatin1Char('.')));
        for (const QString& known : m_extensions) {
            if (known.compare(extension, Qt::CaseInsensitive) == 0) m_crewEntries.insert(known, entry);
        }
    }
    m_aircraftEntry = contents.AircraftEntry();
    if (!LockCrewMember(contents.CrewName())) return false;
    for (const QString& extension : m_crewEntries.keys()) {
        m_replaces = m_replaces || QFileInfo::exists(InFolder(m_dataFolder, m_crewName + extension));
    }
    return CheckEntries();
}

// A package that cannot come in is refused before the user is asked to confirm it. The entries are unpacked and
// checked in a private folder that the data folder never sees; Import unpacks them again beside the data, so that
// moving them in stays a rename on one disk.
bool PackageImport::CheckEntries() {
    QTemporaryDir scratch;
    if (!scratch.isValid()) return Fail(QStringLiteral("no working folder could be made: ") + scratch.errorString());
    return Unpack(scratch.path());
}

// The name is held (its lock file is one for every spelling) before anything about it is looked at: the spelling
// it lands under, the change that keeps it, the files an earlier crew member left under it, so that no other
// program can make or bring it between the checks and the files.
bool PackageImport::LockCrewMember(const QString& name) {
    m_lock = std::make_unique<kytdb::CrewMemberLock>(m_dataFolder, name);
    if (!m_lock->TryAcquire()) {
        if (!m_lock->Problem().isEmpty()) return Fail(m_lock->Problem());
        // A change of the name left unfinished (a rename another computer left) holds it: its own text tells it.
        if (const QString kept = kytdb::ChangeJournal::KeptForChange(m_dataFolder, name); !kept.isEmpty())
            return Fail(kept);
        return Fail(m_lock->HeldByText() + HolderAdvice(m_lock->HeldBy().program));
    }
    // The files of a name that an unfinished change names are that change's to move.
    if (const QString kept = kytdb::ChangeJournal::KeptForChange(m_dataFolder, name); !kept.isEmpty())
        return Fail(kept);
    // A crew member whom the folder already holds keeps the spelling of their name there.
    const QString refused = kytdb::NewCrewFiles::BroughtNameRefusal(m_dataFolder, name, &m_crewName, &m_spelt);
    if (!CheckNothingInTheWay()) return false;
    return refused.isEmpty() || Fail(refused);
}

// Only a data file is ever replaced: a folder, a FIFO, a socket, a device or a link at one of the crew member's names
// is someone's, and would be set aside and removed with what it holds. It is named as the load names it, for the
// user to move out; a cut, empty or missing file is what a whole package mends.
bool PackageImport::CheckNothingInTheWay() {
    for (const QString& extension : m_extensions) {
        const QString path = InFolder(m_dataFolder, m_crewName + extension);
        if (const QString odd = kytdb::EntryKind::NotOwnFile(path); !odd.isEmpty())
            return Fail(kytdb::ErrorDescriptions::NotADataFile(path, odd));
    }
    return true;
}

kytdb::ChangeOutcome PackageImport::Import() {
    const bool imported = ImportInJournal();
    // Done: what the disk reported once the import stood the user still hears.
    if (imported) return kytdb::ChangeOutcome::DoneWith(m_notOnDisk);
    const kytdb::ChangeOutcome refused = kytdb::ChangeOutcome::Refused(m_problem);
    m_problem = refused.Text();
    return refused;
}

bool PackageImport::ImportInJournal() {
    // Beside the data folder, so that moving the files in is a rename on one disk; only this user may read it, or in
    // a folder a group shares, its members, who may have to take the import back.
    kytdb::ImportJournal journal(m_dataFolder, m_crewName);
    // The journal's reason names the folder and the system's word.
    if (!journal.IsValid()) return Fail(journal.Problem());
    if (!Unpack(journal.WorkingFolder())) return false;
    Reached(Step::Unpacked);
    // A package without a register merges as an empty one. The package's register is read back from where it was
    // unpacked: gone from there, it refuses the import, never merges as none.
    const QString aircraft =
        m_aircraftEntry >= 0 ? InFolder(journal.WorkingFolder(), kytdb::Data::kAircraftFileName) : QString();
    const QString unpacked = InFolder(journal.WorkingFolder(), kUnpacked);
    QString error;
    if (Begin(journal) && Merge(journal, aircraft, unpacked) && MoveIn(journal, unpacked) && LogbookStillIn()) {
        if (journal.Commit(&error)) {
            m_notOnDisk = journal.NotOnDisk();
            Reached(Step::Done);
            return true;
        }
        Fail(journal.WithJournal(error));
    }
    const QString left = journal.RollBack();
    m_takenBack = left.isEmpty();
    if (!m_takenBack) m_problem += QStringLiteral("; and not all it changed could be taken back yet (") + left + u')';
    return false;
}

// An unpacked file becomes a crew member's file of the data folder: it gets what a file made there gets.
bool PackageImport::Extract(int entry, const QString& path) {
    // The system's words alone ("No space left on device") would not say which file failed.
    const auto notUnpacked = [&](const QString& error) {
        return Fail(QStringLiteral("the file '") + QFileInfo(path).fileName() +
                    QStringLiteral("' could not be unpacked: ") + error);
    };
    if (!m_zip.Extract(entry, path, kMaxEntryBytes)) return notUnpacked(m_zip.LastError());
    kytdb::SharedFolderMode::ApplyTo(path);
    // Its bytes are on the disk before it is moved in: once the import is done, a power cut must find them there.
    if (QString error; !kytdb::SafeFile::SyncFile(path, &error)) return notUnpacked(error);
    return true;
}

bool PackageImport::Unpack(const QString& workingFolder) {
    const QString unpacked = InFolder(workingFolder, kUnpacked);
    if (!kytdb::SharedFolderMode::MakeFolder(unpacked))
        return Fail(QStringLiteral("no working folder could be made: ") + QDir::toNativeSeparators(unpacked) +
                    QStringLiteral(": ") + kytdb::ErrorDescriptions::SystemReason(errno));
    for (auto it = m_crewEntries.cbegin(); it != m_crewEntries.cend(); ++it) {
        if (!Extract(it.value(), InFolder(unpacked, m_crewName + it.key()))) return false;
    }
    if (!MakeMissing(unpacked)) return false;
    const QString aircraft = InFolder(workingFolder, kytdb::Data::kAircraftFileName);
    if (m_aircraftEntry >= 0 && !Extract(m_aircraftEntry, aircraft)) return false;
    return CheckUnpacked(unpacked, aircraft);
}

// A kind of file that neither the package nor the folder holds for the crew member is made with the import, as New
// makes it: a load makes no file, and a crew member comes in whole. The settings are made only for a crew member new
// to the folder: one of the folder's without their settings file is damaged and stays so until restored.
bool PackageImport::MakeMissing(const QString& unpacked) {
    const QString settingsExtension = kytdb::SetupOptionsAll::ConfigExtension();
    const bool newCrewMember = !Present(InFolder(m_dataFolder, m_crewName + m_extensions.value(0)));
    for (const QString& extension : m_extensions) {
        if (m_crewEntries.contains(extension) || Present(InFolder(m_dataFolder, m_crewName + extension))) continue;
        if (extension == settingsExtension && !newCrewMember) continue;
        const QString path = InFolder(unpacked, m_crewName + extension);
        try {
            if (extension == settingsExtension) {
                kytdb::SetupOptionsAll defaults;
                defaults.ReadOptions(unpacked, m_crewName);
                defaults.WriteOptions();
            } else if (QString error;
                       kytdb::SafeFile::Write(path, QByteArray(), &error, kytdb::SafeFile::CallerTellsDiskError) !=
                       kytdb::SafeFile::Written) {
                return Fail(QStringLiteral("the file '") + m_crewName + extension +
                            QStringLiteral("' could not be made: ") + error);
            }
        } catch (const kytdb::KytError& error) {
            return Fail(QStringLiteral("the file '") + m_crewName + extension +
                        QStringLiteral("' could not be made: ") + error.Description());
        }
        kytdb::SharedFolderMode::ApplyTo(path);
        m_made << extension;
    }
    return true;
}

// Every file before any of them is moved in: a refused package leaves the folder as it was.
bool PackageImport::CheckUnpacked(const QString& unpacked, const QString& aircraft) {
    QString problem = kytdb::CrewFileChecks::CrewFilesProblem(unpacked, m_crewName);
    if (problem.isEmpty()) problem = kytdb::CrewFileChecks::RegisterProblem(aircraft);
    if (problem.isEmpty()) {
        problem = kytdb::CrewFileChecks::LoggedAircraftProblem(InFolder(unpacked, m_crewName + QStringLiteral(".60L")),
                                                               aircraft);
    }
    return problem.isEmpty() || Fail(problem);
}

// The crew member's files are noted before anything of the folder changes.
bool PackageImport::Begin(kytdb::ImportJournal& journal) {
    QStringList crewFiles;
    for (const QString& extension : m_extensions) crewFiles << InFolder(m_dataFolder, m_crewName + extension);
    // Another may have put something there while the user was asked.
    if (!CheckNothingInTheWay()) return false;
    QString error;
    if (!journal.Begin(crewFiles, &error))
        return Fail(QStringLiteral("the import could not be noted: ") + journal.WithJournal(error));
    Reached(Step::Begun);
    return true;
}

// Each older file of the crew member is set aside before the new one takes its name, so that the journal can take
// back any part of this. A file the package has none in place of stays as it is.
bool PackageImport::MoveIn(kytdb::ImportJournal& journal, const QString& unpacked) {
    QString error;
    for (const QString& extension : m_extensions) {
        const QString name = m_crewName + extension;
        const QString target = InFolder(m_dataFolder, name);
        const bool inPackage = m_crewEntries.contains(extension) || m_made.contains(extension);
        if (!inPackage) continue;
        if (QFileInfo::exists(target)) {
            // The crew member's file keeps its owners and permissions, as a save keeps them.
            kytdb::SafeFile::TakeOwners(InFolder(unpacked, name), target);
            if (!journal.SetAside(target, &error))
                return Fail(QStringLiteral("the file '") + name + QStringLiteral("' could not be replaced: ") + error);
            Reached(Step::FileSetAside);
        }
        if (!kytdb::SafeFile::Rename(InFolder(unpacked, name), target, &error))
            return Fail(QStringLiteral("the file '") + name + QStringLiteral("' could not be moved in: ") + error);
        Reached(Step::FileMovedIn);
    }
    return true;
}

// The register first, and the package's logbook renumbered to it where it waits in the working folder, before any
// file of the crew member moves in: the data folder never holds a logbook numbered to another register, so that an
// import cut short whose working folder another program removed (with its journal) leaves no flight on another
// aircraft of the same number. A logbook that stays is numbered to this folder's register already.
bool PackageImport::Merge(kytdb::ImportJournal& journal, const QString& aircraft, const QString& unpacked) {
    QStringList logbooks;
    if (m_crewEntries.contains(QStringLiteral(".60L")))
        logbooks << InFolder(unpacked, m_crewName + QStringLiteral(".60L"));
    // A package without a register brings no aircraft and numbers its logbook to none: nothing to merge.
    if (aircraft.isEmpty()) {
        Reached(Step::AircraftNoted);
    } else {
        try {
            QString error;
            if (!kytdb::JournaledRegisterMerge::RunInFolder(journal, m_dataFolder, aircraft, logbooks, &error,
                                                            [this] { Reached(Step::AircraftNoted); }))
                return Fail(QStringLiteral("the import could not be noted: ") + journal.WithJournal(error));
        } catch (const kytdb::KytError& error) {
            return Fail(QStringLiteral("the data could not be merged: ") + error.Description());
        }
    }
    Reached(Step::AircraftMerged);
    if (!logbooks.isEmpty()) Reached(Step::LogbookMerged);
    return true;
}

// The load reads a logbook that is not there as one without entries: the package's logbook, moved in, must still be
// there as the import ends, or the crew member would come without it.
bool PackageImport::LogbookStillIn() {
    if (!m_crewEntries.contains(QStringLiteral(".60L"))) return true;
    const QString name = m_crewName + QStringLiteral(".60L");
    if (QFileInfo::exists(InFolder(m_dataFolder, name))) return true;
    return Fail(QStringLiteral("the file '") + name +
                QStringLiteral("' moved in is no longer there (another program removed it)"));
}

void PackageImport::Reached(Step step) const {
    if (m_observer) m_observer(step);
}

bool PackageImport::Fail(const QString& problem) {
    m_problem = problem;
    return false;
}

}  // namespace kyt::packageimport
