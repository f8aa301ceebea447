#include "kytdb/folder/ChangeJournal.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMutex>
#include <QSet>
#include <QTemporaryDir>
#include <QVarLengthArray>
#include <algorithm>
#include <cerrno>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/FileIdentity.h"
#include "kytdb/core/FileStamp.h"
#include "kytdb/core/FolderHandle.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/PathLookup.h"
#include "kytdb/core/ProgramNotice.h"
#include "kytdb/core/RecordFile.h"
#include "kytdb/core/SafeFile.h"
#include "kytdb/core/SharedFolderMode.h"
#include "kytdb/folder/CrewFilesChange.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/DamagedCrewMember.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/SharedFilesLock.h"
#include "kytdb/folder/ShownBeforeChange.h"
#include "kytdb/records/AircraftRegister.h"
#include "kytdb/records/LogbookEntryRecord.h"

namespace kytdb {
namespace {

using Kind = ChangeJournal::Kind;
constexpr Kind kKinds[] = {Kind::Import, Kind::Restore, Kind::Rename, Kind::Delete};

QString PrefixOf(ChangeJournal::Kind kind) {
    switch (kind) {
        case Kind::Import:
            return QStringLiteral(".kytp-import-");
        case Kind::Restore:
            return QStringLiteral(".kyt-restore-");
        case Kind::Rename:
            return QStringLiteral(".kyt-rename-");
        case Kind::Delete:
            return QStringLiteral(".kyt-delete-");
    }
    return {};
}

// A rename or a delete goes forward once decided: what a load does with one cut short is to finish it.
bool GoesForward(Kind kind) {
    return kind == Kind::Rename || kind == Kind::Delete;
}

// The dash and the six characters that make each working folder's name its own.
constexpr qsizetype kUniqueSuffixLength = 7;
const QString kJournal = QStringLiteral("journal");
const QString kSetAside = QStringLiteral("set-aside");
// Far more than a restore of every crew member a folder can hold notes; a larger file is no journal of ours.
constexpr qint64 kMaxJournalBytes = 16 * 1024 * 1024;
const QString kUnreadable = QStringLiteral("its journal cannot be read");
const QString kCreation = QStringLiteral("creation");
// Why a rename or a delete noted on a disk that tells each file by its number and birth time waits for a program that
// reaches the folder so.
const QString kUntoldHere = QStringLiteral(
    "this mount of the folder cannot tell the files it noted (it numbers files itself, or gives no birth time, where "
    "the computer that made the change reached them on a disk that gives both): a program that opens the folder as "
    "that computer did, on its disk, finishes it");
// The identities of the noted files (FileIdentity), and the same as earlier versions note them.
const QString kIdentities = QStringLiteral("identitiesOnAnyMount");
const QString kEarlierIdentities = QStringLiteral("identities");

QJsonObject JsonOf(const QMap<QString, QString>& texts) {
    QJsonObject object;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) object.insert(it.key(), it.value());
    return object;
}

// A list of the journal: an array of texts, and nothing else.
bool ReadStrings(const QJsonObject& journal, const QString& key, QStringList* strings) {
    const QJsonValue value = journal.value(key);
    if (!value.isArray()) return false;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isString()) return false;
        *strings << item.toString();
    }
    return true;
}

// The crew member a working folder was made for; empty for a name of another form (an older program's folder,
// which tells nobody whether it is still in use, is left alone).
QString CrewOfWorkingFolder(ChangeJournal::Kind kind, const QString& folderName) {
    const QString prefix = PrefixOf(kind);
    if (!folderName.startsWith(prefix) || folderName.size() <= prefix.size() + kUniqueSuffixLength) return {};
    if (folderName.at(folderName.size() - kUniqueSuffixLength) != u'-') return {};
    const QString name = folderName.mid(prefix.size(), folderName.size() - prefix.size() - kUniqueSuffixLength);
    // No change is ever made for "Admin": its settings are the installation's own.
    return Data::IsCrewMemberName(name) ? name : QString();
}

// What the user is told, once at a load, of an entry named like a working folder that no change can have made: no
// change waits on it, and it stays where it is until the user moves it out. The name is as shown
// (FolderHandle::ShownName): two entries are never told alike.
QString StrayEntryText(const QString& dataFolder, const QString& entryName, const QString& what) {
    return QStringLiteral("The entry '") + entryName + QStringLiteral("' in '") +
           QDir::toNativeSeparators(QDir::cleanPath(QDir(dataFolder).absolutePath())) +
           QStringLiteral("' is named like the working folder of a change, but ") + what +
           QStringLiteral(": no change waits on it. Move it out of the data folder.");
}

// The aircraft IDs that the logbooks of the folder name, the older ones a take-back put back among them: an
// aircraft the change added that any of them names (one that another program's crew member has flown since, or one
// the journal should never have noted) stays in the register.
QSet<int16_t> AircraftLogged(const QString& dataFolder) {
    QSet<int16_t> ids;
    const QDir folder(dataFolder);
    for (const QString& name : folder.entryList({QStringLiteral("*.60L")}, QDir::Files)) {
        const RecordFile logbook(folder.filePath(name), LogbookEntryRecord::kLength, QStringLiteral("logbook"));
        for (const QByteArray& bytes : logbook.ReadAll()) ids.insert(LogbookEntryRecord::FromBytes(bytes).AircraftID);
    }
    return ids;
}

// Data folders in which a listing found no working folder, each with the folder's stamp from just before it. A
// working folder that any program makes in the folder afterwards changes the folder's modification and change
// times. Where the stamp was settled (FileStamp::Settled: the folder's last change lay seconds before the stamp, more
// than the coarsest tick of a file system's times) on a file system whose stamps show every change (not FUSE), any
// later change shows in the times even on a file system that keeps them in whole seconds, so a stamp that still matches
// proves the folder holds no working folder still. An unsettled stamp proves nothing and is not kept: the folder is
// listed at every look until it settles. Every save by rename, and every lock taken or let go, changes the stamp, and
// the next look lists again.
namespace QuietFolders {

struct Kept {
    QMutex mutex;
    QHash<QString, FileStamp> stamps;
};

Kept& TheKept() {
    static Kept kept;
    return kept;
}

bool StillQuiet(const QString& folder, const FileStamp& now) {
    Kept& kept = TheKept();
    QMutexLocker locker(&kept.mutex);
    const auto found = kept.stamps.constFind(folder);
    return found != kept.stamps.constEnd() && found->Matches(now);
}

// After a listing: `stamp` is the folder's from just before it, or the empty stamp where it found a working folder.
// Only a stamp that would prove the folder unchanged is kept: through FUSE a working folder another mount made may
// leave every part of the folder's stamp as it was (sshfs), so there every ask lists.
void Note(const QString& folder, const FileStamp& stamp) {
    Kept& kept = TheKept();
    QMutexLocker locker(&kept.mutex);
    if (stamp.MayProve()) {
        kept.stamps.insert(folder, stamp);
    } else {
        kept.stamps.remove(folder);
    }
}

}  // namespace QuietFolders

// The working folders of the changes this program runs now (a journal object of its own is alive for each): a lock
// of this program that holds a crew member of such a change is that change's, and the change is not ended from
// under it; a lock of this program on any other change's crew member only means the program has them open.
namespace RunningHere {

struct Folders {
    QMutex mutex;
    QSet<QString> names;
};

Folders& TheFolders() {
    static Folders folders;
    return folders;
}

// Kept by the folder's name alone, whose last six characters are its own: a data folder reached by two paths (a link,
// a second mount) is still known, and the rare name that two folders share only keeps a change from being ended.
void Add(const QString& folderName) {
    QMutexLocker locker(&TheFolders().mutex);
    TheFolders().names.insert(folderName);
}

void Remove(const QString& folderName) {
    QMutexLocker locker(&TheFolders().mutex);
    TheFolders().names.remove(folderName);
}

bool Contains(const QString& folderName) {
    QMutexLocker locker(&TheFolders().mutex);
    return TheFolders().names.contains(folderName);
}

}  // namespace RunningHere
// The crew members' locks under which a look at the folder found no change keeping their names, each with the hold
// of this program that lasted through the look (CrewMemberLock::HoldNumberAt). Every change of a crew member's files
// or names, in any program, holds their lock from before its working folder is made, so while that hold lasts only
// this program could begin one: each change this program begins forgets them all.
namespace FreeWhileHeld {

struct Kept {
    QMutex mutex;
    quint64 changesBegun = 0;
    QHash<QString, quint64> holds;
};

Kept& TheKept() {
    static Kept kept;
    return kept;
}

quint64 ChangesBegun() {
    QMutexLocker locker(&TheKept().mutex);
    return TheKept().changesBegun;
}

bool StillFree(const QString& lockPath, quint64 hold) {
    Kept& kept = TheKept();
    QMutexLocker locker(&kept.mutex);
    return hold != 0 && kept.holds.value(lockPath) == hold;
}

// After a look that found the name free: `hold` and `changesBefore` are from before it began.
// Not on a share whose locks stay on this computer (Data::LocksKeptHere): there a program through another mount takes
// the same lock at the same time, and may begin a change under this program's hold.
void Note(const QString& lockPath, quint64 hold, quint64 changesBefore) {
    if (Data::LocksKeptHere()) return;
    Kept& kept = TheKept();
    QMutexLocker locker(&kept.mutex);
    if (hold != 0 && kept.changesBegun == changesBefore) kept.holds.insert(lockPath, hold);
}

void ChangeBegins() {
    Kept& kept = TheKept();
    QMutexLocker locker(&kept.mutex);
    ++kept.changesBegun;
    kept.holds.clear();
}

}  // namespace FreeWhileHeld

// The change a working folder holds, as the texts name it.
struct ToldChange {
    ChangeJournal::Kind kind;
    QString dataFolder;
    QString crewName;
    QString folderName;
    // A restore's journal that makes a crew member new (New, Save As), where the journal says so.
    bool creation = false;
};

// "a restore of the files of 'Dan'", or of a creation "the making of the new crew member 'Dan'".
QString ChangeTitle(ChangeJournal::Kind kind, const QString& crewName, bool creation = false) {
    if (creation) return QStringLiteral("the making of the new crew member '") + crewName + u'\'';
    const char* change[] = {"an import", "a restore", "a rename", "a delete"};
    return QString::fromLatin1(change[static_cast<int>(kind)]) + QStringLiteral(" of the files of '") + crewName +
           u'\'';
}

QString ChangeOf(ChangeJournal::Kind kind, const QString& crewName, bool creation = false) {
    QString title = ChangeTitle(kind, crewName, creation);
    title[0] = title[0].toUpper();
    return title + QStringLiteral(" was cut short");
}

QString ChangeOf(const ToldChange& change) {
    return ChangeOf(change.kind, change.crewName, change.creation);
}

QString EndingOf(ChangeJournal::Kind kind) {
    return GoesForward(kind) ? QStringLiteral("finished") : QStringLiteral("taken back");
}

// What the user is told of a rename or a delete that was finished whole; `elsewhere`, where another program that
// reached the folder through another mount ended it first.
QString FinishedText(ChangeJournal::Kind kind, const QString& crewName, const QString& renameTo, bool elsewhere) {
    const QString finished =
        elsewhere ? QStringLiteral(" and was finished by another program") : QStringLiteral(" and was finished");
    return ChangeOf(kind, crewName) +
           (kind == ChangeJournal::Kind::Rename
                ? finished + QStringLiteral(": the files of '") + crewName + QStringLiteral("' are now those of '") +
                      renameTo + QStringLiteral("'.")
                : finished + QStringLiteral(": '") + crewName + QStringLiteral("' is no longer in the folder."));
}

// The working folder as the user finds it, by its name as shown (FolderHandle::ShownName): the folder it lies in may
// be a data folder or an archive folder.
QString WorkingFolderText(const QString& dataFolder, const QString& folderName) {
    return QStringLiteral(". Its working folder '") + FolderHandle::ShownName(folderName) + QStringLiteral("' in '") +
           QDir::toNativeSeparators(QDir::cleanPath(QDir(dataFolder).absolutePath())) +
           QStringLiteral("' was left as it is");
}

// Why a change stays as it is: "A rename of the files of 'Ann' was cut short and could not be finished: …".
QString NotEnded(const ToldChange& change, const QString& reason) {
    return ChangeOf(change) + QStringLiteral(" and could not be ") + EndingOf(change.kind) + QStringLiteral(": ") +
           reason;
}

// A sentence of the change as a damaged crew member's cause, which follows "'Ann' cannot be opened: ".
QString AsCause(QString sentence) {
    if (!sentence.isEmpty()) sentence[0] = sentence[0].toLower();
    return sentence;
}

// What the user is told of a working folder that no load can take back as it is.
QString NotTakenBack(const ToldChange& change, const QString& reason) {
    return NotEnded(change, reason) + WorkingFolderText(change.dataFolder, change.folderName) +
           QStringLiteral(": check the files of '") + change.crewName +
           QStringLiteral("', and remove that folder once they are right.");
}

// What the user is told of a working folder that waits for another program to let go of a crew member.
QString NotTakenBackYet(const ToldChange& change, const QString& reason) {
    return ChangeOf(change) + QStringLiteral(" and is not ") + EndingOf(change.kind) + QStringLiteral(" yet: ") +
           reason + WorkingFolderText(change.dataFolder, change.folderName) + QStringLiteral("; the change is ") +
           EndingOf(change.kind) +
           QStringLiteral(" when the folder is next opened while no other program has its crew members open.");
}

// What the user is told of a working folder whose first crew member's lock this program cannot take, where only
// another program can finish or take back the change (CrewMemberLock::OtherFinisher). Until then the crew member's
// files stay as the cut-short change left them, and the user is told which.
QString NotFinishedHere(const ToldChange& change, const CrewMemberLock& lock, bool shownAsBefore) {
    const QString who = lock.OtherFinisher();
    if (who.isEmpty()) return {};
    // A working folder without a journal holds a change that was done, or never begun; one this user may not look
    // into (another user's) is told all the same.
    const FolderHandle working = FolderHandle(change.dataFolder).Sub(change.folderName);
    if (working.IsOpen() && working.TypeOf(kJournal) == FolderHandle::EntryType::Missing) return {};
    const QString& crewName = change.crewName;
    return ChangeOf(change) + QStringLiteral(" and is not ") + EndingOf(change.kind) + QStringLiteral(" yet: ") + who +
           (GoesForward(change.kind) ? QStringLiteral(" finishes it") : QStringLiteral(" takes it back")) +
           QStringLiteral(" when it next opens the folder. Until then ") +
           (shownAsBefore ? u'\'' + crewName + QStringLiteral("' is shown as before the change, for viewing only, and ")
                          : QString()) +
           QStringLiteral("the files of '") + crewName + QStringLiteral("' stay as the change left them") +
           WorkingFolderText(change.dataFolder, change.folderName) + u'.';
}

// Why a change could not begin: "no working folder could be made: <path>: <the system's reason>". A reason the
// system did not give is told as unknown, never as nothing: an empty text would pass for a change begun.
QString NoWorkingFolderText(const QString& path, const QString& reason) {
    return QStringLiteral("no working folder could be made: ") + QDir::toNativeSeparators(path) + QStringLiteral(": ") +
           (reason.trimmed().isEmpty() ? QStringLiteral("the system gave no reason") : reason);
}

// The registrations of the incoming register that the folder's register does not hold yet.
QStringList AircraftToAdd(const QString& dataFolder, const AircraftRegister& incoming) {
    const auto held = AircraftRegister::ReadFile(PathLookup::Resolve(dataFolder, Data::kAircraftFileName));
    QStringList added;
    for (int16_t position = 1; position <= incoming.Count(); ++position) {
        const QString registration = incoming.Record(position).TrimmedRegistration();
        if (held.FindIDByRegistration(registration) == 0 && !added.contains(registration, Qt::CaseInsensitive))
            added << registration;
    }
    return added;
}

}  // namespace

ChangeJournal::ChangeJournal(Kind kind, const QString& dataFolder, const QStringList& crewNames)
    : m_kind(kind), m_dataFolder(dataFolder), m_crewNames(crewNames) {
    // From here on a look at the folder may meet this change.
    FreeWhileHeld::ChangeBegins();
    const QString pattern = QDir(dataFolder).filePath(PrefixOf(kind) + crewNames.value(0) + QStringLiteral("-XXXXXX"));
    QTemporaryDir folder(pattern);
    folder.setAutoRemove(false);
    if (!folder.isValid()) {
        m_problem = NoWorkingFolderText(pattern, folder.errorString());
        return;
    }
    // Another user of a group that shares the folder must be able to read the journal and finish the change.
    SharedFolderMode::ApplyTo(folder.path());
    // The folder itself was made: its error text is empty, and only the system's word says why this one was not.
    const QString aside = QDir(folder.path()).filePath(kSetAside);
    if (!SharedFolderMode::MakeFolder(aside)) {
        m_problem = NoWorkingFolderText(aside, ErrorDescriptions::SystemReason(errno));
        QDir(folder.path()).removeRecursively();
        return;
    }
    // The folder must be found after a power cut that keeps the changes made next: a disk that reports an error
    // putting it there takes no change.
    if (QString reason; !SafeFile::SyncFolder(folder.path(), &reason)) {
        m_problem = NoWorkingFolderText(folder.path(), reason);
        QDir(folder.path()).removeRecursively();
        return;
    }
    m_workingFolder = folder.path();
    m_runsHere = true;
    RunningHere::Add(WorkingFolderName());
}

ChangeJournal::ChangeJournal(Kind kind, const QString& dataFolder, const QString& crewName,
                             const QString& workingFolder)
    : m_kind(kind), m_dataFolder(dataFolder), m_crewNames{crewName}, m_workingFolder(workingFolder) {}

ChangeJournal::~ChangeJournal() {
    if (m_runsHere) RunningHere::Remove(WorkingFolderName());
    if (!IsValid() || m_keepWorkingFolder) return;
    const FolderHandle data(m_dataFolder);
    // A journal that stays belongs to a change that is neither done nor taken back: the next load needs it. One this
    // object's commit saw gone is not looked for again, which a share's client may answer from its memory.
    if (!m_committed && data.Sub(WorkingFolderName()).FreshTypeOf(kJournal) != FolderHandle::EntryType::Missing) return;
    data.RemoveTree(WorkingFolderName());
}

QString ChangeJournal::JournalPath() const {
    return QDir(m_workingFolder).filePath(kJournal);
}

QString ChangeJournal::WithJournal(const QString& reason) const {
    if (reason.contains(m_dataFolder)) return reason;
    return reason + QStringLiteral(" (the journal in '") + QDir::toNativeSeparators(m_workingFolder) +
           QStringLiteral("')");
}

QString ChangeJournal::WorkingFolderName() const {
    return QFileInfo(m_workingFolder).fileName();
}

QString ChangeJournal::AsidePath(const QString& path) const {
    return QDir(QDir(m_workingFolder).filePath(kSetAside)).filePath(QFileInfo(path).fileName());
}

bool ChangeJournal::Begin(const QStringList& crewFiles, QString* error) {
    WriteFailure failure;
    const bool begun = Begin(crewFiles, failure);
    if (!begun && error) *error = failure.Reason();
    return begun;
}

bool ChangeJournal::Begin(const QStringList& crewFiles, WriteFailure& failure) {
    // A link would be set aside as the link, which the take-back, trusting no link in the working folder, could not
    // put back; and the register's merge would stop at it half way. Refused before anything is noted, as a save
    // refuses it.
    QStringList changed = crewFiles;
    if (m_kind == Kind::Import || m_kind == Kind::Restore)
        changed << PathLookup::Resolve(m_dataFolder, Data::kAircraftFileName);
    for (const QString& path : changed) {
        if (!SafeFile::IsLink(path)) continue;
        failure = {WriteFailure::Kind::Refusal, SafeFile::LinkRefusal(path)};
        return false;
    }
    for (const QString& path : crewFiles) {
        const QString name = QFileInfo(path).fileName();
        if (m_noted.contains(name)) continue;
        m_files << name;
        m_noted.insert(name);
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) continue;
        m_existed << name;
        m_existedNames.insert(name);
    }
    return Save(failure);
}

bool ChangeJournal::SetAside(const QString& path, QString* error) {
    const QString name = QFileInfo(path).fileName();
    if (!m_noted.contains(name) && !Begin({path}, error)) return false;
    // A later copy of the same file (a restore from a set of disks) must not take the older one's place aside.
    if (!m_existedNames.contains(name) || QFileInfo::exists(AsidePath(path))) return true;
    return SafeFile::Rename(path, AsidePath(path), error);
}

bool ChangeJournal::NoteAircraftToAdd(const AircraftRegister& incoming, QString* error) {
    for (const QString& registration : AircraftToAdd(m_dataFolder, incoming)) {
        if (!m_addedAircraft.contains(registration, Qt::CaseInsensitive)) m_addedAircraft << registration;
    }
    return Save(error);
}

bool ChangeJournal::Commit(QString* error) {
    const FolderHandle data(m_dataFolder);
    const FolderHandle working = data.Sub(WorkingFolderName());
    QString reason;
    const bool removed = working.IsOpen() && working.Remove(kJournal, &reason);
    if (!removed && !working.IsOpen()) reason = NotOpenedReason(data, working);
    if (!removed) m_endedElsewhere = EndedElsewhere(data, working, reason);
    if (!removed && !m_endedElsewhere) {
        if (error) {
            const char* change[] = {"import", "restore", "rename", "delete"};
            *error = m_creation ? QStringLiteral("the journal of the new crew member's making could not be removed")
                                : QStringLiteral("the ") + QString::fromLatin1(change[static_cast<int>(m_kind)]) +
                                      QStringLiteral("'s journal could not be removed");
            *error += QStringLiteral(" (") + reason + u')';
        }
        return false;
    }
    // Done either way: the journal is gone from the folder. What the disk reported is told with the success.
    working.Sync(&m_notOnDisk);
    m_committed = true;
    return true;
}

// Why the working folder could not be looked into: the data folder's failure, or its own.
QString ChangeJournal::NotOpenedReason(const FolderHandle& data, const FolderHandle& working) {
    return data.IsOpen() ? QStringLiteral("its working folder could not be opened: ") +
                               ErrorDescriptions::SystemReason(working.OpenFailure())
                         : QStringLiteral("the data folder could not be opened: ") +
                               ErrorDescriptions::SystemReason(data.OpenFailure());
}

// Whether the journal that the commit could not remove is gone: removed by another program that ended the same change
// through another mount of the folder, with its working folder perhaps. Only the file system's own answer says so:
// the removal's "no such file" (a look may be answered from what a share's client remembers: sshfs keeps what it saw
// for 20 s, past a forced look), where a listing of the working folder does not still name the journal, or a look
// that finds the working folder gone. A folder that could not be opened or listed, or a look that failed, tells
// nothing, and the journal stands.
bool ChangeJournal::EndedElsewhere(const FolderHandle& data, const FolderHandle& working, const QString& reason) const {
    if (!working.IsOpen()) return WorkingFolderGone(data, working);
    if (IsGoneReason(reason)) return working.Lists(kJournal) == false;
    return working.FreshTypeOf(kJournal) == FolderHandle::EntryType::Missing;
}

// Whether the working folder that could not be opened is gone, as the file system answers.
bool ChangeJournal::WorkingFolderGone(const FolderHandle& data, const FolderHandle& working) const {
    return !working.IsOpen() && working.OpenFailure() == ENOENT &&
           data.FreshTypeOf(WorkingFolderName()) == FolderHandle::EntryType::Missing;
}

bool ChangeJournal::IsGoneReason(const QString& reason) {
    return reason == ErrorDescriptions::MoveReason(ENOENT);
}

bool ChangeJournal::Save(QString* error) {
    WriteFailure failure;
    const bool saved = Save(failure);
    if (!saved && error) *error = failure.Reason();
    return saved;
}

bool ChangeJournal::Save(WriteFailure& failure) {
    QJsonObject journal;
    journal.insert(QStringLiteral("crew"), m_crewNames.value(0));
    // An import has one crew member, and its journal stays as it always was.
    if (m_crewNames.size() > 1)
        journal.insert(QStringLiteral("otherCrew"), QJsonArray::fromStringList(m_crewNames.mid(1)));
    journal.insert(QStringLiteral("files"), QJsonArray::fromStringList(m_files));
    journal.insert(QStringLiteral("existed"), QJsonArray::fromStringList(m_existed));
    journal.insert(QStringLiteral("addedAircraft"), QJsonArray::fromStringList(m_addedAircraft));
    if (m_kind == Kind::Rename) journal.insert(QStringLiteral("renameTo"), m_renameTo);
    // Earlier versions do not read it: they take a creation cut short back as the restore it is made as.
    if (m_creation) journal.insert(kCreation, true);
    // Keys of their own, which earlier versions do not read: they finish the change as they always did, the later
    // ones by the identities as they noted them, on the mount that made the change.
    if (m_identitiesNoted) {
        journal.insert(kIdentities, JsonOf(m_identities));
        journal.insert(kEarlierIdentities, JsonOf(m_earlierIdentities));
    }
    // A journal the disk reported an error on is a step refused: the change must not go on from it.
    if (SafeFile::Write(JournalPath(), QJsonDocument(journal).toJson(QJsonDocument::Compact), failure,
                        SafeFile::CallerTellsDiskError) == SafeFile::Written) {
        m_journalWritten = true;
        return true;
    }
    // The first journal may have reached its name though the disk reported an error as its folder was synced: left
    // there, it would have a later load finish or take back a change that the user was told was refused. A later one
    // stands for a change under way, which the caller takes back from it.
    QString left;
    if (!m_journalWritten && !FolderHandle(m_workingFolder).Remove(kJournal, &left) && !IsGoneReason(left))
        failure = {failure.GetKind(),
                   failure.Reason() + QStringLiteral("; and its journal could not be removed (") + left +
                       QStringLiteral("): the next program that opens the data folder ends the change")};
    return false;
}

// The journal is only ever replaced whole, so one that does not read, or that names what no change of its crew
// members writes, is not this program's: the reason it is not taken back, else the empty text.
QString ChangeJournal::Load(const FolderHandle& working) {
    int failure = 0;
    const std::optional<QByteArray> bytes = working.Read(kJournal, kMaxJournalBytes, &failure);
    m_journalGone = failure == ENOENT;
    QJsonParseError parsed{};
    const QJsonDocument document = bytes ? QJsonDocument::fromJson(*bytes, &parsed) : QJsonDocument();
    if (!bytes || parsed.error != QJsonParseError::NoError || !document.isObject()) return kUnreadable;
    const QJsonObject journal = document.object();
    m_creation = m_kind == Kind::Restore && journal.value(kCreation).toBool();
    if (journal.value(QStringLiteral("crew")).toString().compare(m_crewNames.value(0), Qt::CaseInsensitive) != 0)
        return kUnreadable;
    QStringList others;
    if (journal.contains(QStringLiteral("otherCrew")) && !ReadStrings(journal, QStringLiteral("otherCrew"), &others))
        return kUnreadable;
    if (!ReadStrings(journal, QStringLiteral("files"), &m_files) ||
        !ReadStrings(journal, QStringLiteral("existed"), &m_existed) ||
        !ReadStrings(journal, QStringLiteral("addedAircraft"), &m_addedAircraft))
        return kUnreadable;
    m_noted = QSet<QString>(m_files.begin(), m_files.end());
    m_existedNames = QSet<QString>(m_existed.begin(), m_existed.end());
    for (const QString& name : m_crewNames.mid(0, 1) + others) {
        // A journal naming any other name can only be hand-made.
        if (!Data::IsCrewMemberName(name))
            return QStringLiteral("its journal names '") + name + QStringLiteral("', who cannot be a crew member");
        if (m_crewNames.contains(name, Qt::CaseInsensitive)) continue;
        // Their files would be the change's to put back, move or remove.
        if (!MayNameOther(journal, name))
            return QStringLiteral("its journal names '") + name +
                   QStringLiteral("', whose files this change cannot have changed");
        m_crewNames << name;
    }
    if (m_kind == Kind::Rename) {
        if (const QString problem = LoadRenameTarget(journal); !problem.isEmpty()) return problem;
    }
    if (const QString problem = LoadIdentities(journal); !problem.isEmpty()) return problem;
    for (const QString& name : m_files) {
        if (!IsOwnFile(name)) {
            return QStringLiteral("its journal names '") + name +
                   QStringLiteral("', which is no file of the crew members it changed");
        }
    }
    return {};
}

// Whether the journal may name `name` besides the crew member its working folder is named after: a restore changes
// several crew members at once and a rename the crew member and their new name, while an import or a delete changes
// one crew member alone.
bool ChangeJournal::MayNameOther(const QJsonObject& journal, const QString& name) const {
    if (m_kind == Kind::Restore) return true;
    return m_kind == Kind::Rename &&
           journal.value(QStringLiteral("renameTo")).toString().compare(name, Qt::CaseInsensitive) == 0;
}

// The new name of a rename: one of the crew members the journal names, whose locks the finishing holds.
QString ChangeJournal::LoadRenameTarget(const QJsonObject& journal) {
    m_renameTo = journal.value(QStringLiteral("renameTo")).toString();
    if (!Data::IsCrewMemberName(m_renameTo) || !m_crewNames.contains(m_renameTo, Qt::CaseInsensitive))
        return QStringLiteral("its journal names no new name that a crew member could have");
    return {};
}

// The identities of the noted files, where the journal has them: texts by file name, and nothing else. Those that
// any mount knows again where the journal has them, else an earlier version's (FileIdentity::Is reads both).
QString ChangeJournal::LoadIdentities(const QJsonObject& journal) {
    const QString key = journal.contains(kIdentities) ? kIdentities : kEarlierIdentities;
    if (!journal.contains(key)) return {};
    const QJsonValue value = journal.value(key);
    if (!value.isObject()) return kUnreadable;
    const QJsonObject identities = value.toObject();
    for (auto it = identities.constBegin(); it != identities.constEnd(); ++it) {
        if (!it.value().isString()) return kUnreadable;
        m_identities.insert(it.key(), it.value().toString());
    }
    m_identitiesNoted = true;
    return {};
}

void ChangeJournal::NoteIdentities(const QStringList& paths) {
    for (const QString& path : paths) {
        QString earlier;
        const QString identity = FileIdentity::Of(path, &earlier);
        if (identity.isEmpty()) continue;
        m_identities.insert(QFileInfo(path).fileName(), identity);
        m_earlierIdentities.insert(QFileInfo(path).fileName(), earlier);
    }
    m_identitiesNoted = true;
}

// Whether the file `name` of the data folder is the file noted as `notedName` (its old name, where a rename moved
// it): the same file, unchanged since. Without identities (an earlier version's journal) every file under a noted
// name is taken as noted, as that version did.
bool ChangeJournal::StillNoted(const QString& name, const QString& notedName) const {
    return IsNotedFile(QDir(m_dataFolder).filePath(name), notedName);
}

// The same for the file at `path`, wherever it is.
bool ChangeJournal::IsNotedFile(const QString& path, const QString& notedName) const {
    if (!m_identitiesNoted) return true;
    const QString noted = m_identities.value(notedName);
    return !noted.isEmpty() && FileIdentity::Is(path, noted);
}

QString ChangeJournal::SetAsideFolderName() {
    return kSetAside;
}

// A crew file of one of the change's crew members, by its bare name; of a restore or a backup, also the register,
// which one replaces whole where it keeps every number, and the name under which earlier versions kept the register
// a restore brought beside the data.
bool ChangeJournal::IsOwnFile(const QString& name) const {
    if (m_kind == Kind::Restore && (name.compare(Data::kAircraftFileName, Qt::CaseInsensitive) == 0 ||
                                    name.compare(QStringLiteral("aircraft.da0"), Qt::CaseInsensitive) == 0))
        return true;
    const QString owner = Data::CrewMemberOfFile(name);
    return !owner.isEmpty() && m_crewNames.contains(owner, Qt::CaseInsensitive);
}

// Only plain files wait aside: a link there would be moved in over a crew file and be written through.
QString ChangeJournal::SetAsideProblem(const FolderHandle& working) const {
    using EntryType = FolderHandle::EntryType;
    const EntryType folderType = working.TypeOf(kSetAside);
    if (folderType == EntryType::Link) return QStringLiteral("its folder of set-aside files is a link");
    const FolderHandle aside = working.Sub(kSetAside);
    for (const QString& name : m_files) {
        if (!m_existed.contains(name)) continue;
        if (!aside.IsOpen()) return QStringLiteral("its folder of set-aside files is missing");
        const EntryType type = aside.TypeOf(name);
        if (type == EntryType::Link)
            return QStringLiteral("the file '") + name + QStringLiteral("' set aside in it is a link");
        if (type != EntryType::Missing && type != EntryType::File)
            return QStringLiteral("the file '") + name + QStringLiteral("' set aside in it is not a plain file");
    }
    return {};
}

QString ChangeJournal::RollBack() {
    QStringList problems;
    if (const QString problem = RestoreFilesUnderLock(); !problem.isEmpty()) problems << problem;
    if (const QString problem = RemoveAddedAircraft(); !problem.isEmpty()) problems << problem;
    QString error;
    if (problems.isEmpty() && !Commit(&error)) problems << error;
    m_keepWorkingFolder = !problems.isEmpty();
    return problems.join(QStringLiteral("; "));
}

// Each step can be repeated: a file already put back has left the working folder. Every step names its entry in
// a folder held open and never passes through a link, so that a link put in the working folder's place meanwhile
// takes nothing out of the data folder or in from elsewhere; a link put in a crew file's place is itself replaced
// or removed.
QString ChangeJournal::RestoreFiles() {
    using EntryType = FolderHandle::EntryType;
    const FolderHandle data(m_dataFolder);
    if (!data.IsOpen()) return NotOpenedReason(data, data);
    const FolderHandle aside = data.Sub(WorkingFolderName()).Sub(kSetAside);
    QStringList problems;
    QStringList strangers;
    for (const QString& name : m_files) {
        QString error;
        if (m_existed.contains(name)) {
            const EntryType type = aside.TypeOf(name);
            if (!aside.IsOpen() || (type != EntryType::Missing && type != EntryType::File)) {
                problems << QStringLiteral("the file '") + name + QStringLiteral("' set aside could not be read");
            } else if (type == EntryType::File && !aside.MoveTo(name, data, name, &error)) {
                problems << QStringLiteral("the file '") + name + QStringLiteral("' could not be put back: ") + error;
            } else if (type == EntryType::Missing && data.TypeOf(name) != EntryType::File) {
                // The change never moved it: whatever is there now (a link, a folder, nothing) came after the kill.
                strangers << name;
            }
        } else if (data.TypeOf(name) != EntryType::Missing && !data.Remove(name, &error)) {
            problems << QStringLiteral("the file '") + name + QStringLiteral("' could not be removed: ") + error;
        }
    }
    // The removals too must stay after a power cut (a move syncs the folder itself): a disk that reports an error
    // keeps the journal, and the next load takes the change back again.
    if (QString error; !m_files.isEmpty() && !data.Sync(&error)) problems << error;
    if (!strangers.isEmpty())
        m_finishNote = QStringLiteral(" and was taken back, but the file(s) '") +
                       strangers.join(QStringLiteral("', '")) +
                       QStringLiteral(
                           "' are no longer the files the change found there (another program removed them or put "
                           "something else in their place after it was cut short), and were left as they are: check "
                           "the files of '") +
                       m_crewNames.join(QStringLiteral("', '")) + QStringLiteral("'.");
    return problems.join(QStringLiteral("; "));
}

// A register set aside goes back under the folder's lock, as every write of the register is made, so that it never
// lands in the middle of another program's change of it.
QString ChangeJournal::RestoreFilesUnderLock() {
    if (!m_files.contains(Data::kAircraftFileName, Qt::CaseInsensitive)) return RestoreFiles();
    try {
        const SharedFilesLock lock(m_dataFolder);
        return RestoreFiles();
    } catch (const KytError& error) {
        return error.Description();
    }
}

// Only the change's own aircraft leave the register, as it is now: what another program saved there stays.
QString ChangeJournal::RemoveAddedAircraft() {
    if (m_addedAircraft.isEmpty()) return {};
    try {
        const SharedFilesLock lock(m_dataFolder);
        const QSet<int16_t> logged = AircraftLogged(m_dataFolder);
        AircraftRegister aircraft =
            AircraftRegister::ReadFile(PathLookup::Resolve(m_dataFolder, Data::kAircraftFileName));
        for (int16_t position = aircraft.Count(); position >= 1; --position) {
            const AircraftRecord& record = aircraft.Record(position);
            if (m_addedAircraft.contains(record.TrimmedRegistration(), Qt::CaseInsensitive) &&
                !logged.contains(record.ID)) {
                aircraft.Remove(position);
            }
        }
    } catch (const KytError& error) {
        return error.Description();
    }
    return {};
}

// One listing of the folder: every load passes here. The entries are read raw and only names that begin as a
// working folder's are looked at further: a data folder holds thousands of files.
QStringList ChangeJournal::WorkingFolders(const QString& dataFolder, QStringList* strays, QStringList* undecodable) {
    QStringList prefixes;
    for (Kind kind : kKinds) prefixes << PrefixOf(kind);
    return FolderHandle(dataFolder).FoldersStartingWith(prefixes, strays, undecodable);
}

// Every save and refresh of a crew member asks, and a folder of hundreds of crew members costs more to list than
// the save itself: a folder whose stamp proves it unchanged since a listing found no working folder is not listed
// again (QuietFolders).
QStringList ChangeJournal::WorkingFoldersUnlessQuiet(const QString& dataFolder) {
    // Taken before the listing, so that anything made while it runs changes the folder after its stamp.
    const FileStamp stamp = FileStamp::OfFresh(dataFolder);
    if (QuietFolders::StillQuiet(dataFolder, stamp)) return {};
    QStringList found = WorkingFolders(dataFolder);
    QuietFolders::Note(dataFolder, found.isEmpty() ? stamp : FileStamp());
    return found;
}

QStringList ChangeJournal::CrewOfWorkingFolders(const QStringList& folderNames) {
    QStringList names;
    for (const QString& folderName : folderNames) {
        if (const QString name = CrewOfWorkingFolder(KindOf(folderName), folderName); !name.isEmpty()) names << name;
    }
    return names;
}

bool ChangeJournal::IsWorkingFolderName(const QString& entryName) {
    return std::any_of(std::begin(kKinds), std::end(kKinds), [&](Kind k) { return entryName.startsWith(PrefixOf(k)); });
}

// Asked only of an entry whose name begins as a working folder's, which a folder rarely holds: its journal is read.
bool ChangeJournal::MayBeUnderWay(const QString& dataFolder, const QString& entryName) {
    const Kind kind = KindOf(entryName);
    const QString crewName = CrewOfWorkingFolder(kind, entryName);
    if (crewName.isEmpty()) return false;
    // A change this program runs is under way: its journal is not read again at each listing it makes.
    if (RunningHere::Contains(entryName)) return true;
    // A link is never a working folder, nor anything but a folder. An entry gone since the listing saw it was a
    // change that ended meanwhile: the listing may have found its crew member's files half moved, and is read again.
    // A folder this user may not look into may be another user's change under way.
    const FolderHandle folder(dataFolder);
    const FolderHandle working = folder.Sub(entryName);
    if (!working.IsOpen()) {
        const FolderHandle::EntryType type = folder.TypeOf(entryName);
        return type == FolderHandle::EntryType::Missing || type == FolderHandle::EntryType::Folder;
    }
    // A change that has written no journal yet is beginning, and one whose journal is gone is ending. Its journal is
    // written whole, by rename, or not at all: one that does not read, and is still there, is none that a change
    // under way wrote. Nor is one beside a folder of set-aside files that is a link, or missing where the journal
    // has files waiting there: a change makes that folder before its journal, moves only plain files into it, and
    // removes it only after the journal. Such a folder is left as it is, and a load tells it once.
    if (working.TypeOf(kJournal) == FolderHandle::EntryType::Missing) return true;
    ChangeJournal journal(kind, dataFolder, crewName, QDir(dataFolder).filePath(entryName));
    journal.m_keepWorkingFolder = true;
    return (journal.Load(working).isEmpty() && journal.SetAsideProblem(working).isEmpty()) ||
           journal.JournalGone(working);
}

ChangeJournal::Kind ChangeJournal::KindOf(const QString& folderName) {
    return *std::find_if(std::begin(kKinds), std::end(kKinds),
                         [&](Kind k) { return folderName.startsWith(PrefixOf(k)); });
}

QStringList ChangeJournal::TakeBackInterrupted(const QString& dataFolder, ShownBeforeChange* shown,
                                               QStringList* finished, std::vector<DamagedCrewMember>* left) {
    const QString folder = QDir(dataFolder.isEmpty() ? QStringLiteral(".") : dataFolder).path();
    QStringList findings;
    QStringList strays;
    QStringList undecodable;
    for (const QString& name : WorkingFolders(folder, &strays, &undecodable)) {
        if (CrewOfWorkingFolder(KindOf(name), name).isEmpty()) {
            findings << StrayEntryText(folder, FolderHandle::ShownName(name),
                                       QStringLiteral("is named after no crew member"));
            continue;
        }
        QString done;
        const QString finding = TakeBack(KindOf(name), folder, name, false, shown, finished ? &done : nullptr, left);
        if (!finding.isEmpty()) findings << finding;
        if (!done.isEmpty()) *finished << done;
    }
    for (const QString& name : strays)
        findings << StrayEntryText(folder, FolderHandle::ShownName(name), QStringLiteral("is no folder"));
    for (const QString& name : undecodable)
        findings << StrayEntryText(folder, name, QStringLiteral("its name is not UTF-8 text, which no change makes"));
    return findings;
}

namespace {

ProgramNotice& TheFinishNotice() {
    static ProgramNotice notice;
    return notice;
}

void TellFinish(const QString& text) {
    TheFinishNotice().Say(text);
}

}  // namespace

void ChangeJournal::SetFinishNotice(std::function<void(const QString& text)> notice) {
    TheFinishNotice().Install(std::move(notice));
}

void ChangeJournal::TellNotice(const QString& text) {
    TellFinish(text);
}

QString ChangeJournal::KeptForChange(const QString& dataFolder, const QString& name, Kind* kind) {
    return KeptForChange(dataFolder, QStringList{name}, kind);
}

// One listing serves every name: a change of a crew member that begins meanwhile needs that crew member's lock, which
// a caller asking about the crew members it is about to change holds. A name this program has held since a look
// found it free is not looked for again (FreeWhileHeld): every save and refresh of the crew member a window shows
// would otherwise list a folder of thousands of entries, whose stamp each save by rename changes.
QString ChangeJournal::KeptForChange(const QString& dataFolder, const QStringList& names, Kind* kind) {
    // Taken before the listing: a hold or a change that begins during it proves nothing of what it found.
    const quint64 changesBefore = FreeWhileHeld::ChangesBegun();
    QVarLengthArray<std::pair<QString, quint64>, 2> holds;
    bool allFree = true;
    for (const QString& name : names) {
        const QString lockPath = CrewMemberLock::PathOf(dataFolder, name);
        holds.emplace_back(lockPath, CrewMemberLock::HoldNumberAt(lockPath));
        allFree = allFree && FreeWhileHeld::StillFree(lockPath, holds.back().second);
    }
    if (allFree) return {};
    const QString folder = QDir(dataFolder.isEmpty() ? QStringLiteral(".") : dataFolder).path();
    const QStringList workingFolders = WorkingFoldersUnlessQuiet(folder);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (QString kept = KeptAmong(folder, workingFolders, names[i], kind); !kept.isEmpty()) return kept;
        const auto& [lockPath, hold] = holds[i];
        FreeWhileHeld::Note(lockPath, hold, changesBefore);
    }
    return {};
}

bool ChangeJournal::KeptByChangeUnderWay(const QString& dataFolder, const QStringList& names) {
    // A name found free under this program's hold is kept by nothing. What this question finds is never noted as
    // free: a leftover it passes over still keeps its names from every road that would use them.
    const bool allFree = std::all_of(names.begin(), names.end(), [&](const QString& name) {
        const QString lockPath = CrewMemberLock::PathOf(dataFolder, name);
        return FreeWhileHeld::StillFree(lockPath, CrewMemberLock::HoldNumberAt(lockPath));
    });
    if (allFree) return false;
    const QString folder = QDir(dataFolder.isEmpty() ? QStringLiteral(".") : dataFolder).path();
    const QStringList workingFolders = WorkingFoldersUnlessQuiet(folder);
    return std::any_of(names.begin(), names.end(), [&](const QString& name) {
        return !KeptAmong(folder, workingFolders, name, nullptr, false).isEmpty();
    });
}

QString ChangeJournal::KeptAmong(const QString& folder, const QStringList& workingFolders, const QString& name,
                                 Kind* keptBy, bool leftoversToo) {
    for (const QString& folderName : workingFolders) {
        const Kind kind = KindOf(folderName);
        const QString crewName = CrewOfWorkingFolder(kind, folderName);
        if (crewName.isEmpty()) continue;
        const FolderHandle working = FolderHandle(folder).Sub(folderName);
        // A change that has written no journal has changed nothing yet, and holds its crew member's lock.
        if (!working.IsOpen() || working.TypeOf(kJournal) == FolderHandle::EntryType::Missing) continue;
        ChangeJournal journal(kind, folder, crewName, QDir(folder).filePath(folderName));
        journal.m_keepWorkingFolder = true;
        // A journal that does not read names at least the crew member it is named after.
        const QString unread = journal.Load(working);
        if (!journal.m_crewNames.contains(name, Qt::CaseInsensitive)) continue;
        // Nor may one that does not read, or whose set-aside files are not where a change keeps them, be under way
        // (MayBeUnderWay): left as it is, it ends by no wait.
        if (!leftoversToo && (!unread.isEmpty() || !journal.SetAsideProblem(working).isEmpty())) continue;
        bool ended = false;
        const QString reason = TakeBack(kind, folder, folderName, true, nullptr, nullptr, nullptr, &ended);
        if (ended || working.FreshTypeOf(kJournal) == FolderHandle::EntryType::Missing) {
            if (!reason.isEmpty()) TellFinish(reason);
            continue;
        }
        if (keptBy) *keptBy = kind;
        return KeptText(kind, folder, folderName, name, reason, journal.m_creation);
    }
    return {};
}

// What the user is told of a name that a change not finished yet keeps.
QString ChangeJournal::KeptText(Kind kind, const QString& dataFolder, const QString& folderName, const QString& name,
                                const QString& reason, bool creation) {
    const QString crewName = CrewOfWorkingFolder(kind, folderName);
    QString text = QStringLiteral("The name '") + name + QStringLiteral("' is kept for ") +
                   ChangeTitle(kind, crewName, creation) + QStringLiteral(" that is not ") + EndingOf(kind) +
                   QStringLiteral(" yet (its working folder '") + FolderHandle::ShownName(folderName) +
                   QStringLiteral("' in '") +
                   QDir::toNativeSeparators(QDir::cleanPath(QDir(dataFolder).absolutePath())) + QStringLiteral("'). ");
    if (!reason.isEmpty()) return text + reason;
    // A making alive in another program is no change cut short: it is told as every road that makes a name tells it.
    if (creation) {
        CrewMemberLock lock(dataFolder, crewName);
        if (!lock.Look() && lock.Problem().isEmpty()) return BeingMadeText(lock);
    }
    return text +
           QStringLiteral(
               "Another program is making that change, or has the crew member open: the name can "
               "be used once the change is ") +
           EndingOf(kind) + QStringLiteral(".");
}

QString ChangeJournal::BeingMadeText(const CrewMemberLock& lock) {
    return lock.HeldByText() + QStringLiteral(": a crew member of this name is being made there.");
}

// A rename or a delete that only another program may finish: its crew member is shown as before it, read from where
// the journal has each of their files, when it has them all. The journal and the working folder are only read.
bool ChangeJournal::ShowAsBefore(Kind kind, const QString& dataFolder, const QString& crewName,
                                 const QString& folderName, ShownBeforeChange* shown) {
    if (!shown || !GoesForward(kind)) return false;
    const FolderHandle working = FolderHandle(dataFolder).Sub(folderName);
    if (!working.IsOpen() || working.TypeOf(kJournal) == FolderHandle::EntryType::Missing) return false;
    ChangeJournal journal(kind, dataFolder, crewName, QDir(dataFolder).filePath(folderName));
    journal.m_keepWorkingFolder = true;
    if (!journal.Load(working).isEmpty() || !journal.SetAsideProblem(working).isEmpty()) return false;
    QString name;
    const QMap<QString, QString> readFrom = CrewFilesChange::FilesBeforeChange(journal, &name);
    if (readFrom.isEmpty()) return false;
    shown->Add(dataFolder, name, kind == Kind::Rename ? journal.m_renameTo : QString(), readFrom);
    return true;
}

// What keeps the working folder's journal from being acted on, read as far as this user may, with whether it makes
// its crew member new; empty where it reads, is not written yet, or cannot be looked at.
QString ChangeJournal::JournalProblem(Kind kind, const QString& dataFolder, const QString& crewName,
                                      const QString& folderName, bool* creation) {
    const FolderHandle working = FolderHandle(dataFolder).Sub(folderName);
    if (!working.IsOpen() || working.TypeOf(kJournal) == FolderHandle::EntryType::Missing) return {};
    ChangeJournal journal(kind, dataFolder, crewName, QDir(dataFolder).filePath(folderName));
    journal.m_keepWorkingFolder = true;
    const QString problem = journal.Load(working);
    *creation = journal.m_creation;
    // A journal that went since the look (its change ended through another mount) is no journal that does not read.
    if (!problem.isEmpty() && journal.JournalGone(working)) return {};
    return problem;
}

// What the user must be told of the working folder, or the empty text.
// With `thisProgramsLocks`, a lock this program holds elsewhere counts as held for the change, unless the change is
// one this program runs now: the program is not in the middle of it, and may end it.
QString ChangeJournal::TakeBack(Kind kind, const QString& dataFolder, const QString& folderName, bool thisProgramsLocks,
                                ShownBeforeChange* shown, QString* finished, std::vector<DamagedCrewMember>* left,
                                bool* ended) {
    const QString crewName = CrewOfWorkingFolder(kind, folderName);
    if (crewName.isEmpty()) return {};
    if (thisProgramsLocks && RunningHere::Contains(folderName)) thisProgramsLocks = false;
    // Looked at before it is taken: a load beside another program's change takes no lock and opens no lock file for
    // writing. Every change holds its crew members' locks until its working folder is gone, so a lock found free
    // with the working folder still there is that of a change whose program ended.
    const auto take = [&](CrewMemberLock& lock) {
        if (lock.Look())
            return FolderHandle(dataFolder).TypeOf(folderName) != FolderHandle::EntryType::Missing && lock.TryAcquire();
        return thisProgramsLocks && lock.HeldByThisProgram();
    };
    CrewMemberLock lock(dataFolder, crewName);
    if (!take(lock)) {
        // A change this program runs now is its own to end: its journal is still being written, and not read here.
        if (RunningHere::Contains(folderName)) return {};
        // A journal that does not read is none that any program finishes or takes back, whoever holds the crew member.
        bool creation = false;
        if (const QString problem = JournalProblem(kind, dataFolder, crewName, folderName, &creation);
            !problem.isEmpty())
            return NotTakenBack({kind, dataFolder, crewName, folderName, creation}, problem);
        // Writes to the crew member are refused meanwhile: the folder takes no locks, or another program holds theirs.
        if (lock.OtherFinisher().isEmpty()) return {};
        const bool shownAsBefore = ShowAsBefore(kind, dataFolder, crewName, folderName, shown);
        const ToldChange change{kind, dataFolder, crewName, folderName, creation};
        return NotFinishedHere(change, lock, shownAsBefore);
    }
    // A link named like a working folder is none: neither it nor what it points at is touched.
    const FolderHandle working = FolderHandle(dataFolder).Sub(folderName);
    if (!working.IsOpen()) return {};
    ChangeJournal journal(kind, dataFolder, crewName, QDir(dataFolder).filePath(folderName));
    if (working.TypeOf(kJournal) == FolderHandle::EntryType::Missing) return {};
    journal.m_keepWorkingFolder = true;
    QString problem = journal.Load(working);
    if (problem.isEmpty()) problem = journal.SetAsideProblem(working);
    const ToldChange change{kind, dataFolder, crewName, folderName, journal.m_creation};
    // What stays as it is waits for the user, who is told, and whose crew member is listed where no name holds them.
    const auto leave = [&](const QString& reason) {
        // Ended meanwhile by a program that reached the folder through another mount, where no lock of this one
        // reaches: asked afresh, past what a share's client remembers of the journal.
        if (journal.JournalGone(working)) return QString();
        journal.NoteCrewLeft(AsCause(NotEnded(change, reason)), left);
        return NotTakenBack(change, reason);
    };
    if (!problem.isEmpty()) return leave(problem);
    // The other crew members too are held while their files go back: a program that opened one meanwhile has
    // loaded the folder, and so taken the change back, or it keeps the change for a later load.
    std::vector<std::unique_ptr<CrewMemberLock>> others;
    for (const QString& other : journal.m_crewNames.mid(1)) {
        others.push_back(std::make_unique<CrewMemberLock>(dataFolder, other));
        if (take(*others.back())) continue;
        const QString reason = others.back()->Problem();
        if (!reason.isEmpty()) return leave(reason);
        return NotTakenBackYet(change, others.back()->HeldByText());
    }
    // A finish here would take the noted files for strangers and the change for one that cannot go on.
    if (GoesForward(kind) && !journal.IdentitiesToldHere()) {
        const QString notYet = ChangeOf(change) + QStringLiteral(" and is not finished yet: ") + kUntoldHere;
        journal.NoteCrewLeft(AsCause(notYet), left);
        return notYet + WorkingFolderText(dataFolder, folderName) + u'.';
    }
    const QString notDone = GoesForward(kind) ? CrewFilesChange::Finish(journal) : journal.RollBack();
    if (ended) *ended = journal.m_committed;
    // Finished, its journal gone, but for what the user must still hear (CrewFilesChange::Done).
    if (journal.m_committed && GoesForward(kind) && !notDone.isEmpty()) {
        const QString stays = journal.m_keepWorkingFolder
                                  ? WorkingFolderText(dataFolder, folderName) +
                                        QStringLiteral(", until the next program that opens the data folder removes it")
                                  : QString();
        return ChangeOf(change) +
               (journal.m_finishNote.isEmpty() ? QStringLiteral(" and was finished, but ") + notDone
                                               : journal.m_finishNote + QStringLiteral(" But ") + notDone) +
               stays + u'.';
    }
    if (notDone.isEmpty() && journal.m_finishNote.isEmpty() && finished && GoesForward(kind))
        *finished = FinishedText(kind, crewName, journal.m_renameTo, journal.m_endedElsewhere);
    if (notDone.isEmpty()) return journal.m_finishNote.isEmpty() ? QString() : ChangeOf(change) + journal.m_finishNote;
    return leave((GoesForward(kind) ? QStringLiteral("not all of it could be done (")
                                    : QStringLiteral("not all of it could be put back (")) +
                 notDone + u')');
}

// Whether the journal is gone since the working folder was found: its change ended meanwhile, in a program that reached
// the folder through another mount, where no lock of this one reaches. Its open that found nothing, or a look asked of
// the file system afresh: a share's client may still show what it saw of it a while ago.
bool ChangeJournal::JournalGone(const FolderHandle& working) const {
    return m_journalGone || working.FreshTypeOf(kJournal) == FolderHandle::EntryType::Missing;
}

// Whether the journal is known gone: the working folder, or the journal in it, as the file system answers now.
bool ChangeJournal::JournalKnownGone() const {
    const FolderHandle data(m_dataFolder);
    const FolderHandle working = data.Sub(WorkingFolderName());
    return working.IsOpen() ? JournalGone(working) : WorkingFolderGone(data, working);
}

// Whether every file the journal noted can be told here to be the noted one or not (FileIdentity::CanTell).
bool ChangeJournal::IdentitiesToldHere() const {
    return std::all_of(m_identities.cbegin(), m_identities.cend(),
                       [&](const QString& noted) { return FileIdentity::CanTell(m_dataFolder, noted); });
}

// Only a crew member whose day file waits set aside in the working folder: one made new by the change never was in a
// list, and a delete's crew member leaves the list with their day file, which it sets aside first to remove it.
void ChangeJournal::NoteCrewLeft(const QString& why, std::vector<DamagedCrewMember>* left) const {
    if (!left || m_kind == Kind::Delete) return;
    const QString dayFile = QStringLiteral(".60D");
    const QString aside = QDir(m_workingFolder).filePath(kSetAside);
    const auto dayFileUnder = [&](const QString& name) {
        const QFileInfo day(PathLookup::Resolve(m_dataFolder, name + dayFile));
        return day.exists() || day.isSymLink();
    };
    for (const QString& name : m_crewNames) {
        // A rename's new name is the same crew member's.
        if (m_kind == Kind::Rename && name != m_crewNames.value(0)) continue;
        const QFileInfo waiting(PathLookup::Resolve(aside, name + dayFile));
        if (!waiting.isFile() || waiting.isSymLink() || dayFileUnder(name) ||
            (m_kind == Kind::Rename && !m_renameTo.isEmpty() && dayFileUnder(m_renameTo)))
            continue;
        left->push_back(DamagedCrewMember::OfChangeLeft(name, m_workingFolder, why));
    }
}

}  // namespace kytdb
