#include "kyt/app/RestoreChange.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "kyt/app/CopyFailure.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/core/EntryKind.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/FolderEntries.h"
#include "kytdb/core/ForeignFile.h"
#include "kytdb/core/KeptFile.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/PathLookup.h"
#include "kytdb/core/SafeFile.h"
#include "kytdb/core/SharedFolderMode.h"
#include "kytdb/data/JournaledRegisterMerge.h"
#include "kytdb/data/NewCrewFiles.h"
#include "kytdb/folder/ChangeJournal.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/SharedFilesLock.h"
#include "kytdb/records/FileTypes.h"
#include "kytdb/records/LoggedAircraftCheck.h"
#include "kytdb/records/RegisterMerge.h"

namespace kyt {
namespace {

// Inside the working folder: what the change brings, until it lands.
const QString kKept = QStringLiteral("incoming");

bool OnOneDisk(const QString& first, const QString& second) {
    struct stat a {};
    struct stat b {};
    return ::stat(QFile::encodeName(first).constData(), &a) == 0 &&
           ::stat(QFile::encodeName(second).constData(), &b) == 0 && a.st_dev == b.st_dev;
}

// The journal's words may be the system's alone: the user learns which folder's change they stopped. A reason that
// names a path of the data folder (a crew file that is a link) says what failed already.
QString JournalFailedText(const QString& dataFolder, const QString& folder, const QString& reason) {
    if (reason.contains(dataFolder)) return reason;
    return QStringLiteral("The journal of the change in '") + folder + QStringLiteral("' could not be written: ") +
           reason;
}

QString NotReplacedText(const QString& path, const QString& reason) {
    return CopyFailure::FileFailedText(path, QStringLiteral("replaced"), reason);
}

// Why the kept copy at the path is not on the disk: its write, or its sync, which the disk refused.
QString KeptWriteFailure(int fd, const QString& path, const QByteArray& bytes) {
    if (fd < 0 || !kytdb::SafeFile::WriteAllAt(fd, 0, bytes)) return kytdb::SafeFile::FailureReason(path, errno);
    if (::fdatasync(fd) != 0) return kytdb::ErrorDescriptions::SyncReason(errno);
    return QString();
}

// The working folder is the change's own: a kept file needs no temporary twin, only to be on the disk before it
// lands.
bool WriteSynced(const QString& path, const QByteArray& bytes, QString* error) {
    const int fd = kytdb::SafeFile::OpenForWriting(path, O_WRONLY | O_CREAT | O_TRUNC);
    QString reason = KeptWriteFailure(fd, path, bytes);
    if (fd >= 0 && ::close(fd) != 0 && reason.isEmpty()) reason = kytdb::ErrorDescriptions::SystemReason(errno);
    if (reason.isEmpty()) return true;
    *error = CopyFailure::FileFailedText(path, QStringLiteral("written"), reason);
    return false;
}

}  // namespace

RestoreChange::RestoreChange(const QString& dataFolder, const QStringList& crew, std::function<void(Step)> stepObserver,
                             Into into)
    : m_dataFolder(dataFolder), m_crew(crew), m_stepObserver(std::move(stepObserver)), m_into(into) {}

RestoreChange::~RestoreChange() = default;

// Every file the change may write is noted with whether it exists, also those a load makes for a crew member.
kytdb::ChangeOutcome RestoreChange::Begin(const QStringList& otherFiles) {
    // The files of a name that an unfinished change names are that change's to move.
    QString error = kytdb::ChangeJournal::KeptForChange(m_dataFolder, m_crew);
    if (error.isEmpty() && m_into == Into::DataFolder)
        error = kytdb::NewCrewFiles::BroughtNamesRefusal(m_dataFolder, m_crew);
    if (!error.isEmpty()) return kytdb::ChangeOutcome::Refused(error);
    m_journal = std::make_unique<kytdb::ChangeJournal>(kytdb::ChangeJournal::Kind::Restore, m_dataFolder, m_crew);
    if (!m_journal->IsValid()) {
        error = JournalFailedText(m_dataFolder, m_dataFolder, m_journal->Problem());
        m_journal.reset();
        return kytdb::ChangeOutcome::Refused(error);
    }
    m_names.clear();
    // Every entry, by its name in any letter case: one pass over the folder as the system lists it, unsorted.
    kytdb::FolderEntries::Visit(m_dataFolder, [&](int, const dirent& entry) {
        const QString name = QFile::decodeName(entry.d_name);
        m_names.insert(name.toCaseFolded(), name);
    });
    m_sameDisk = OnOneDisk(m_journal->WorkingFolder(), m_dataFolder);
    const auto fileTypes = kytdb::KytDatabase().FileTypes();
    QStringList files;
    for (const QString& name : m_crew) {
        for (int16_t type = 1; type <= fileTypes->Count(); ++type) files << PathOf(name + fileTypes->Item(type));
    }
    files << otherFiles;
    if (!m_journal->Begin(files, &error))
        return kytdb::ChangeOutcome::Refused(JournalFailedText(m_dataFolder, m_journal->WorkingFolder(), error));
    Reached(Step::Begun);
    return kytdb::ChangeOutcome::Done();
}

QString RestoreChange::PathOf(const QString& name) const {
    return QDir(m_dataFolder).filePath(m_names.value(name.toCaseFolded(), name));
}

bool RestoreChange::HeldAtBegin(const QString& name) const {
    return m_names.contains(name.toCaseFolded());
}

// A folder in a file's place would be set aside whole, and no take-back puts back anything but a file.
bool RestoreChange::MayReplace(const QString& path, QString* error) const {
    if (!QFileInfo::exists(path) || QFileInfo(path).isFile()) return true;
    const QString odd = kytdb::EntryKind::OddEntry(path);
    *error = QStringLiteral("The file '") + path + QStringLiteral("' cannot be replaced: it is ") +
             (odd.isEmpty() ? QStringLiteral("not a file") : odd) +
             QStringLiteral(". Move it out of the data folder, then try again.");
    return false;
}

// A file server that lets no open file be renamed tells only why: the user must learn which file to close.
bool RestoreChange::SetAsideToReplace(const QString& path, QString* error) {
    const bool replacing = QFileInfo::exists(path);
    if (!MayReplace(path, error)) return false;
    if (!m_journal->SetAside(path, error)) {
        if (!error->contains(path)) *error = NotReplacedText(path, *error);
        return false;
    }
    if (replacing) Reached(Step::FileSetAside);
    return true;
}

bool RestoreChange::Write(const QString& path, const QByteArray& bytes, QString* error) {
    if (!SetAsideToReplace(path, error)) return false;
    // A file the disk reported an error on fails its step: the change's take-back puts the one set aside back.
    if (kytdb::SafeFile::Write(path, bytes, error, kytdb::SafeFile::CallerTellsDiskError) != kytdb::SafeFile::Written) {
        *error = NotReplacedText(path, *error);
        return false;
    }
    if (!TakeOwnersOfReplaced(path, path, error)) return false;
    Reached(Step::FileWritten);
    return true;
}

QString RestoreChange::WorkingFolder() const {
    return m_journal->WorkingFolder();
}

QString RestoreChange::Keep(const QString& name, const QByteArray& bytes, QString* error) {
    const QDir working(m_journal->WorkingFolder());
    if (!working.exists(kKept) && !kytdb::SharedFolderMode::MakeFolder(working.filePath(kKept))) {
        *error = QStringLiteral("The folder '") + working.filePath(kKept) + QStringLiteral("' could not be made: ") +
                 kytdb::ErrorDescriptions::SystemReason(errno);
        return {};
    }
    const QString path = working.filePath(kKept + u'/' + name);
    return WriteSynced(path, bytes, error) ? path : QString();
}

bool RestoreChange::MergeRegisterInto(const QString& incomingRegister, const QStringList& keptLogbooks,
                                      QString* error) {
    if (!kytdb::JournaledRegisterMerge::RunInFolder(*m_journal, m_dataFolder, incomingRegister, keptLogbooks, error,
                                                    [this] { Reached(Step::AircraftNoted); })) {
        // The journal's noting of the aircraft may fail with the system's words alone.
        *error = m_journal->WithJournal(*error);
        return false;
    }
    Reached(Step::AircraftMerged);
    return true;
}

bool RestoreChange::MergeNamedAircraft(const QString& keptRegister, const QStringList& keptLogbooks, QString* error) {
    const QString named =
        Keep(QStringLiteral("named-aircraft"),
             kytdb::RegisterMerge::NamedBy(kytdb::RegisterMerge::ReadKept(keptRegister), keptLogbooks), error);
    return !named.isEmpty() && MergeRegisterInto(named, keptLogbooks, error);
}

bool RestoreChange::WriteKept(const QString& keptPath, const QString& path, QString* error) {
    if (m_sameDisk) return MoveKept(keptPath, path, error);
    QFile kept;
    QByteArray bytes;
    // Never waiting on what another program may have put in the working folder in its place.
    if (!kytdb::EntryKind::OpenForReading(kept, keptPath)) {
        *error = kytdb::KeptFile::UnreadableText(keptPath, errno);
        return false;
    }
    bytes = kept.readAll();
    if (kept.error() == QFileDevice::NoError) return Write(path, bytes, error);
    *error = CopyFailure::FileFailedText(keptPath, QStringLiteral("read"), kept.errorString());
    return false;
}

// The kept file is on the disk already; the folder's entry for it is, with every other moved in, before the change
// commits. A kill before that takes the change back from its journal.
bool RestoreChange::MoveKept(const QString& keptPath, const QString& path, QString* error) {
    if (kytdb::SafeFile::IsLink(path)) {
        *error = kytdb::SafeFile::LinkRefusal(path);
        return false;
    }
    const QByteArray from = QFile::encodeName(keptPath);
    // Another program may have removed it from the working folder: the user hears which file went, not only why.
    if (struct stat kept{}; ::lstat(from.constData(), &kept) != 0) {
        *error = kytdb::KeptFile::UnreadableText(keptPath, errno);
        return false;
    }
    if (!SetAsideToReplace(path, error) || !TakeOwnersOfReplaced(keptPath, path, error)) return false;
    const QByteArray to = QFile::encodeName(path);
    for (int attempt = 0; std::rename(from.constData(), to.constData()) != 0;) {
        if (kytdb::SafeFile::WaitWhileBusy(errno, attempt)) continue;
        *error = NotReplacedText(path, kytdb::ErrorDescriptions::MoveReason(errno));
        return false;
    }
    m_moved = true;
    Reached(Step::FileWritten);
    return true;
}

// The replacement of a crew file keeps the owners, group and permissions of the file it replaces (which waits aside
// by now), as a save does, where this user may give them.
bool RestoreChange::TakeOwnersOfReplaced(const QString& file, const QString& path, QString* error) const {
    if (kytdb::SafeFile::TakeOwners(file, m_journal->SetAsideCopyOf(path))) return true;
    *error = CopyFailure::FileFailedText(file, QStringLiteral("given the owners of '") + path + u'\'',
                                         kytdb::SafeFile::FailureReason(file, errno));
    return false;
}

kytdb::ChangeOutcome RestoreChange::Commit() {
    QString error;
    // A disk that reports an error putting the moved files' names on it keeps the journal: the change is taken back.
    const bool synced = !m_moved || kytdb::SafeFile::SyncFolder(QDir(m_dataFolder).filePath(kKept), &error);
    m_moved = false;
    if (!synced) {
        return kytdb::ChangeOutcome::Refused(QStringLiteral("The files moved into '") + m_dataFolder +
                                             QStringLiteral("' could not be put on the disk: ") + error);
    }
    if (!m_journal->Commit(&error)) return kytdb::ChangeOutcome::Refused(m_journal->WithJournal(error));
    const QString notOnDisk = m_journal->NotOnDisk();
    return notOnDisk.isEmpty() ? kytdb::ChangeOutcome::Done() : kytdb::ChangeOutcome::DoneWith(notOnDisk);
}

QString RestoreChange::NotOnDisk() const {
    return m_journal ? m_journal->NotOnDisk() : QString();
}

namespace {

bool IsOpenFolder(const QString& folder) {
    return kytdb::Data::IsDataFolder(folder);
}

}  // namespace

kytdb::ChangeOutcome RestoreChange::Land(const std::function<bool(QString* error)>& land) {
    try {
        // A folder busy past the lock's one wait has seen nothing land: the stop need not read it again, nor wait
        // for its lock a second time to do so.
        m_landingBegun = false;
        const kytdb::SharedFilesLock lock(m_dataFolder);
        m_landingBegun = true;
        if (const QStringList left = kytdb::ChangeJournal::TakeBackInterrupted(m_dataFolder); !left.isEmpty())
            return kytdb::ChangeOutcome::Refused(left.join(u'\n'));
        Reached(Step::Decided);
        if (QString error; !land(&error)) return kytdb::ChangeOutcome::Refused(error);
        if (IsOpenFolder(m_dataFolder)) kytdb::KytDatabase().Refresh();
        Reached(Step::Merged);
        return Commit();
    } catch (const kytdb::KytError& failure) {
        return kytdb::ChangeOutcome::Refused(failure.Description());
    }
}

QStringList RestoreChange::Stop(const QString& error) {
    const QString problems = m_journal ? m_journal->RollBack() : QString();
    QStringList told;
    // Only the folder the library has open is read again: a backup's stop leaves that folder as it was.
    if (!error.isEmpty() && m_landingBegun && IsOpenFolder(m_dataFolder)) {
        try {
            kytdb::KytDatabase().Refresh();
        } catch (const kytdb::KytError&) {
            // The folder is as it was; a reload that fails leaves the previous data loaded, which is that.
        }
    }
    if (!error.isEmpty()) told << error;
    // What stays is the change's journal, which takes the rest back later: the user learns when.
    if (!problems.isEmpty()) {
        const bool archive = m_into == Into::ArchiveFolder;
        told << QStringLiteral("The ") + (archive ? QStringLiteral("archive folder") : QStringLiteral("data folder")) +
                    QStringLiteral(" could not be put back as it was: ") + problems +
                    QStringLiteral(". The rest is put back ") +
                    (archive ? QStringLiteral("by the next backup or restore that reaches the archive folder.")
                             : QStringLiteral("the next time Kyt or the importer opens the data folder."));
    }
    return told;
}

void RestoreChange::Reached(Step step) const {
    if (m_stepObserver) m_stepObserver(step);
}

QString RestoreChange::KeptText(const QString& name, bool damaged) {
    return u'\'' + name +
           (damaged ? QStringLiteral("' was kept as it is, damaged.") : QStringLiteral("' was kept as it is."));
}

QString RestoreChange::LogbookProblem(const QString& logbookPath, const QString& registerPath) {
    for (const QString& path : {logbookPath, registerPath}) {
        const QString refused = kytdb::ForeignFile::Problem(path);
        if (!refused.isEmpty()) return refused;
    }
    try {
        const QString reason = kytdb::LoggedAircraftCheck::Of(logbookPath, registerPath).Reason();
        return reason.isEmpty() ? reason : QStringLiteral("the logbook has entries, but ") + reason;
    } catch (const kytdb::KytError& error) {
        return QStringLiteral("the logbook could not be read: ") + error.Description();
    }
}

}  // namespace kyt
