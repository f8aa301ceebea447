#include "kytdb/folder/CrewFilesChange.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "kytdb/core/ChangeOutcome.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/FolderHandle.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/PathLookup.h"
#include "kytdb/core/SafeFile.h"
#include "kytdb/folder/ChangeJournal.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/LogbookPendingDays.h"
#include "kytdb/folder/SharedFilesLock.h"
#include "kytdb/records/CrewNotificationFile.h"
#include "kytdb/records/FileTypes.h"

namespace kytdb {
namespace {

using EntryType = FolderHandle::EntryType;
using Step = CrewFilesChange::Step;

const QString kDayExtension = QStringLiteral(".60D");

CrewFilesChange::StepObserver& FinishObserver() {
    static CrewFilesChange::StepObserver observer;
    return observer;
}

void Tell(const CrewFilesChange::StepObserver& observer, Step step) {
    if (observer) observer(step);
}

// The crew member's files as the folder spells them, in the order of the crew file types (the day file first).
QStringList CrewFiles(const QString& dataFolder, const QString& name) {
    QStringList files;
    const auto fileTypes = NewFileTypes();
    for (int16_t i = 1; i <= fileTypes->Count(); ++i)
        files << PathLookup::Resolve(dataFolder, name + fileTypes->Item(i));
    return files;
}

// The days a killed logbook save left for the next load belong to the logbook, and go where it goes.
QString PendingFileName(const QString& dataFolder, const QString& name) {
    return PathLookup::StoredName(dataFolder, name + LogbookPendingDays::NamePattern().mid(1));
}

// The name a file of the old name takes under the new one: the library's spelling of its extension.
QString RenamedFile(const QString& fileName, const QString& newName) {
    QString extension;
    if (!Data::CrewMemberOfFile(fileName, &extension).isEmpty()) return newName + extension;
    // The pending file: the logbook's name and its own suffix.
    return newName + LogbookPendingDays::NamePattern().mid(1);
}

bool IsDayFile(const QString& fileName) {
    return fileName.endsWith(kDayExtension, Qt::CaseInsensitive);
}

// An entry at a crew file's name as the user finds it: a folder there is no file.
QString EntryAt(const QString& path) {
    return (QFileInfo(path).isDir() ? QStringLiteral("the folder '") : QStringLiteral("the file '")) +
           QFileInfo(path).fileName() + u'\'';
}

QString NotPlain(const QString& path) {
    return SafeFile::IsLink(path) ? SafeFile::LinkRefusal(path)
                                  : EntryAt(path) + QStringLiteral(" is not a plain file");
}

// Why a noted file of the old name keeps the rename from finishing: what is under its name instead.
QString StrangerText(const QString& name, EntryType type) {
    const QString file = QStringLiteral("the file '") + name + u'\'';
    switch (type) {
        case EntryType::Missing:
            return file + QStringLiteral(" that the rename noted is gone");
        case EntryType::Link:
            return file + QStringLiteral(" is a symbolic link, not the file the rename noted");
        case EntryType::Folder:
            return QStringLiteral("'") + name + QStringLiteral("' is a folder, not the file the rename noted");
        case EntryType::Other:
            return file + QStringLiteral(" is no plain file, not the file the rename noted");
        case EntryType::File:
            break;
    }
    return file + QStringLiteral(" is not the file the rename noted");
}

// A move of one entry, never onto an entry that is there already: a file of the new name that appeared meanwhile
// is somebody else's. With `arrived`, a file there that is the one moved (another program finishing the same change
// through another mount of the folder, where this program's locks do not reach, moved it first) is the move done.
QString MoveUnlessTaken(const FolderHandle& from, const QString& name, const FolderHandle& to, const QString& toName,
                        const CrewFilesChange::StepObserver& observer, const std::function<bool()>& arrived = {}) {
    if (to.TypeOf(toName) != EntryType::Missing) {
        if (arrived && arrived()) return {};
        return QStringLiteral("the file '") + toName + QStringLiteral("' is in the way");
    }
    Tell(observer, Step::FileChanging);
    QString error;
    // A move the disk may not keep (its sync failed) is no move made: the change is taken back.
    bool moved = false;
    if (!from.MoveTo(name, to, toName, &error, &moved) && (moved || !(arrived && arrived())))
        return QStringLiteral("the file '") + name + QStringLiteral("' could not be moved: ") + error;
    return {};
}

// The notices are the last step of a rename or a delete, and need the folder's lock: taken before the change
// begins, so that a folder busy in another program stops the change before any file moves, and never half way.
struct SharedFilesHeld {
    std::unique_ptr<SharedFilesLock> lock;
    QString problem;
};

SharedFilesHeld HoldSharedFiles(const QString& dataFolder) {
    SharedFilesHeld held;
    try {
        held.lock = std::make_unique<SharedFilesLock>(dataFolder);
    } catch (const KytError& error) {
        held.problem = error.Description();
    }
    return held;
}

// Every name the change touches is held, by the caller or here for the change: a name another program holds, or whose
// lock nobody can take (anything at its name that is no lock file, a folder that takes no locks), is refused before
// anything moves.
QString HoldNames(const QString& dataFolder, const QStringList& names,
                  std::vector<std::unique_ptr<CrewMemberLock>>& held) {
    for (const QString& name : names) {
        if (CrewMemberLock::HeldHere(dataFolder, name)) continue;
        auto lock = std::make_unique<CrewMemberLock>(dataFolder, name);
        if (!lock->TryAcquire()) return lock->RefusalText();
        held.push_back(std::move(lock));
    }
    return {};
}

QString NotDeleted(const QString& name, const QString& problem) {
    return u'\'' + name + QStringLiteral("' was not deleted: ") + problem;
}

QString NotRenamed(const QString& name, const QString& problem) {
    return u'\'' + name + QStringLiteral("' was not renamed: ") + problem;
}

// What the user is told of a rename or a delete that failed and that could not be taken back either: what stands, and
// that its journal ends it. A change told as not made never ends later without a word; where it cannot be taken back,
// the user learns that it will.
QString NotTakenBack(const QString& notMade, const QString& why, const QString& workingFolder, const QString& change) {
    return notMade + QStringLiteral(". Nor could it be taken back (") + why + QStringLiteral("): its journal in '") +
           QDir::toNativeSeparators(workingFolder) + QStringLiteral("' stays, and the ") + change +
           QStringLiteral(" is finished by the next program that opens the data folder.");
}

// What the user is told of a rename or a delete that is done but for the removal of its journal (its commit).
QString DoneButJournalStays(const QString& done, const QString& why, const QString& workingFolder) {
    return done + QStringLiteral(", but ") + why + QStringLiteral(": its working folder '") +
           QDir::toNativeSeparators(workingFolder) +
           QStringLiteral("' stays until the next program that opens the data folder removes it.");
}

}  // namespace

ChangeOutcome CrewFilesChange::Rename(const QString& dataFolder, const QString& oldName, const QString& newName,
                                      const StepObserver& observer) {
    std::vector<std::unique_ptr<CrewMemberLock>> held;
    if (const QString refused = HoldNames(dataFolder, {oldName, newName}, held); !refused.isEmpty())
        return ChangeOutcome::Refused(refused);
    for (const QString& name : {oldName, newName}) {
        if (const QString kept = ChangeJournal::KeptForChange(dataFolder, name); !kept.isEmpty())
            return ChangeOutcome::Refused(kept);
    }
    const QStringList oldFiles = CrewFiles(dataFolder, oldName);
    QStringList newFiles;
    for (const QString& path : oldFiles) {
        if (QFileInfo(path).isSymLink() || (QFileInfo::exists(path) && !QFileInfo(path).isFile()))
            return ChangeOutcome::Refused(NotPlain(path));
        const QString target = QFileInfo(path).dir().filePath(RenamedFile(QFileInfo(path).fileName(), newName));
        // A change of letter case alone finds the old file itself under the new name.
        const QString stored = PathLookup::Resolve(dataFolder, QFileInfo(target).fileName());
        if (stored != path && (QFileInfo::exists(stored) || QFileInfo(stored).isSymLink()))
            return ChangeOutcome::Refused(EntryAt(stored) + QStringLiteral(" exists"));
        newFiles << target;
    }
    const auto shared = HoldSharedFiles(dataFolder);
    if (!shared.problem.isEmpty()) return ChangeOutcome::Refused(NotRenamed(oldName, shared.problem));
    const bool caseOnly = oldName.compare(newName, Qt::CaseInsensitive) == 0;
    ChangeJournal journal(ChangeJournal::Kind::Rename, dataFolder,
                          caseOnly ? QStringList{oldName} : QStringList{oldName, newName});
    if (!journal.IsValid()) return ChangeOutcome::Refused(NotRenamed(oldName, journal.Problem()));
    journal.SetRenameTarget(newName);
    QString error;
    journal.NoteIdentities(oldFiles + QStringList{QDir(dataFolder).filePath(PendingFileName(dataFolder, oldName))});
    if (!journal.Begin(oldFiles + newFiles, &error)) return ChangeOutcome::Refused(error);
    Tell(observer, Step::Begun);
    const QString problem = FinishRename(journal, observer);
    if (problem.isEmpty())
        return journal.m_takenBackReason.isEmpty() ? ChangeOutcome::Done()
                                                   : ChangeOutcome::Refused(journal.m_takenBackReason);
    if (journal.m_doneButJournal)
        return ChangeOutcome::DoneWith(DoneButText(
            journal,
            QStringLiteral("The files of '") + oldName + QStringLiteral("' are now those of '") + newName + u'\'',
            problem));
    // A rename that failed before its notices were written goes back to the old name, before the user is told.
    QStringList lost;
    const QString left = TakeBackRename(journal, problem, &lost);
    if (left.isEmpty()) return ChangeOutcome::Refused(problem);
    if (!lost.isEmpty()) {
        // With its journal gone nothing ends the rename later: what stays goes back under the old name, the one every
        // backup holds the crew member by, so that each later open names the name a restore brings back.
        if (journal.JournalKnownGone()) ReturnMovedOn(journal);
        return ChangeOutcome::Refused(NotWholeText(journal, QStringLiteral("rename"), problem, lost));
    }
    return ChangeOutcome::Refused(
        NotTakenBack(NotRenamed(oldName, problem), left, journal.WorkingFolder(), QStringLiteral("rename")));
}

ChangeOutcome CrewFilesChange::Delete(const QString& dataFolder, const QString& name, const StepObserver& observer) {
    std::vector<std::unique_ptr<CrewMemberLock>> held;
    if (const QString refused = HoldNames(dataFolder, {name}, held); !refused.isEmpty())
        return ChangeOutcome::Refused(NotDeleted(name, refused));
    if (const QString kept = ChangeJournal::KeptForChange(dataFolder, name); !kept.isEmpty())
        return ChangeOutcome::Refused(kept);
    const auto shared = HoldSharedFiles(dataFolder);
    if (!shared.problem.isEmpty()) return ChangeOutcome::Refused(NotDeleted(name, shared.problem));
    ChangeJournal journal(ChangeJournal::Kind::Delete, dataFolder, {name});
    if (!journal.IsValid()) return ChangeOutcome::Refused(NotDeleted(name, journal.Problem()));
    QString error;
    const QStringList files = CrewFiles(dataFolder, name);
    journal.NoteIdentities(files + QStringList{QDir(dataFolder).filePath(PendingFileName(dataFolder, name))});
    if (!journal.Begin(files, &error)) return ChangeOutcome::Refused(NotDeleted(name, error));
    Tell(observer, Step::Begun);
    const QString problem = FinishDelete(journal, observer);
    if (problem.isEmpty()) return ChangeOutcome::Done();
    if (journal.m_doneButJournal)
        return ChangeOutcome::DoneWith(DoneButText(journal, u'\'' + name + QStringLiteral("' was deleted"), problem));
    // Every file set aside goes back under its name before the user is told: nothing finishes the delete later.
    QStringList lost;
    const QString left = TakeBackDelete(journal, &lost);
    if (left.isEmpty()) return ChangeOutcome::Refused(NotDeleted(name, problem));
    if (!lost.isEmpty()) return ChangeOutcome::Refused(NotWholeText(journal, QStringLiteral("delete"), problem, lost));
    return ChangeOutcome::Refused(
        NotTakenBack(NotDeleted(name, problem), left, journal.WorkingFolder(), QStringLiteral("delete")));
}

std::unique_ptr<SharedFilesLock> CrewFilesChange::HoldFolderForDelete(const QString& dataFolder, const QString& name) {
    SharedFilesHeld shared = HoldSharedFiles(dataFolder);
    if (!shared.problem.isEmpty())
        ErrorDescriptions::RaiseFileError(kytRtPermissionDenied, NotDeleted(name, shared.problem));
    return std::move(shared.lock);
}

QString CrewFilesChange::Finish(ChangeJournal& journal, const StepObserver& observer) {
    const StepObserver& told = observer ? observer : FinishObserver();
    return journal.m_kind == ChangeJournal::Kind::Rename ? FinishRename(journal, told) : FinishDelete(journal, told);
}

void CrewFilesChange::SetFinishObserver(StepObserver observer) {
    FinishObserver() = std::move(observer);
}

// Each step can be repeated: a file already moved is no longer under the old name. Only the files the rename
// noted move (ChangeJournal::StillNoted), and the day file it set aside: a file another program put under the old
// name after the rename moved the one noted there stays where it is, and the user is told. Every target is looked
// at before the first file moves: a file in the way, or a noted file changed before it moved, takes the rename back
// to the old name, so that the crew member is whole under one name.
QString CrewFilesChange::FinishRename(ChangeJournal& journal, const StepObserver& observer) {
    const FolderHandle data(journal.m_dataFolder);
    const FolderHandle aside = data.Sub(journal.WorkingFolderName()).Sub(ChangeJournal::SetAsideFolderName());
    if (!data.IsOpen()) return ChangeJournal::NotOpenedReason(data, data);
    if (!aside.IsOpen()) return ChangeJournal::NotOpenedReason(data, aside);
    const QString oldName = journal.m_crewNames.value(0);
    const RenamePlan plan = PlanRename(journal, data, aside);
    const QString& dayFile = plan.dayFile;
    const bool dayInData = plan.dayInData;
    const bool dayAside = plan.dayAside;
    const QStringList& toMove = plan.toMove;
    const QStringList& leftAlone = plan.leftAlone;
    // Neither name would hold the crew member with their settings: every file stays as the cut left it.
    if (!plan.stranger.isEmpty()) return plan.stranger;
    QString stop = plan.changed;
    if (stop.isEmpty()) stop = InTheWay(journal, toMove, dayInData || dayAside ? dayFile : QString());
    if (!stop.isEmpty()) {
        QStringList lost;
        const QString left = TakeBackRename(journal, stop, &lost);
        return left.isEmpty() ? left : stop + QStringLiteral(", and it cannot be taken back: ") + left;
    }
    // Another program that finishes the same change meanwhile moves the same files: a file it moved on, out of where
    // this finish was to take it from, is no stop. A copy of it elsewhere, the noted file still there, is in the way.
    const QString dataDay = QDir(journal.m_dataFolder).filePath(dayFile);
    const QString asideDay = journal.AsidePath(dataDay);
    const auto stillIn = [&](const FolderHandle& from, const QString& path, const QString& name) {
        return from.TypeOf(name) == EntryType::File && journal.IsNotedFile(path, name);
    };
    const auto dayMovedOn = [&] {
        return !stillIn(data, dataDay, dayFile) && (stillIn(aside, asideDay, dayFile) || IsOwnMoved(journal, dayFile));
    };
    QString problem;
    if (dayInData) problem = MoveUnlessTaken(data, dayFile, aside, dayFile, observer, dayMovedOn);
    for (const QString& name : toMove) {
        if (!problem.isEmpty()) break;
        problem = MoveUnlessTaken(data, name, data, RenamedFile(name, journal.m_renameTo), observer,
                                  [&journal, &name] { return MovedOn(journal, name); });
    }
    if (problem.isEmpty() && (dayInData || dayAside))
        problem = MoveUnlessTaken(aside, dayFile, data, RenamedFile(dayFile, journal.m_renameTo), observer,
                                  [&] { return !stillIn(aside, asideDay, dayFile) && IsOwnMoved(journal, dayFile); });
    if (!problem.isEmpty()) return problem;
    Tell(observer, Step::NoticesChanging);
    const QString noticesFailed = ChangeNotices(journal, false, [&](const QString& path) {
        CrewNotificationFile::RenamePilot(path, oldName, journal.m_renameTo);
    });
    if (!noticesFailed.isEmpty()) return noticesFailed;
    if (!leftAlone.isEmpty())
        journal.m_finishNote = QStringLiteral(" and was finished: '") + journal.m_renameTo +
                               QStringLiteral("' has every file of theirs. ") + LeftAloneText(leftAlone);
    return Done(journal, observer);
}

// Sorts the files under the old name: the noted ones to move, the others to leave alone. A noted file that changed
// before it moved (no file under the new name is the noted one) keeps the rename from finishing whole.
CrewFilesChange::RenamePlan CrewFilesChange::PlanRename(const ChangeJournal& journal, const FolderHandle& data,
                                                        const FolderHandle& aside) {
    RenamePlan plan;
    QStringList others;
    for (const QString& name : journal.m_existed) {
        if (IsDayFile(name)) {
            plan.dayFile = name;
        } else {
            others << name;
        }
    }
    // A change of letter case alone finds a file it moved already under its new name. Whatever is under a noted
    // name and is not the noted file (another file, a link, a folder, nothing) is a stranger: never moved, and named.
    // Where the noted file has not reached its new name, the crew member would be whole under neither name without
    // it: another file takes the rename back, in the noted one's place; what no crew member's file can be stops it.
    const auto sort = [&](const QString& name, bool mustMove) {
        if (name == RenamedFile(name, journal.m_renameTo)) return;
        const EntryType type = data.TypeOf(name);
        if (type == EntryType::File && journal.StillNoted(name, name)) {
            plan.toMove << name;
        } else if (!mustMove || IsOwnMoved(journal, name)) {
            if (type != EntryType::Missing) plan.leftAlone << name;
        } else if (type == EntryType::File) {
            if (plan.changed.isEmpty()) plan.changed = StrangerText(name, type);
        } else if (plan.stranger.isEmpty()) {
            plan.stranger = StrangerText(name, type);
        }
    };
    for (const QString& name : others) sort(name, true);
    const QString pending = PendingFileName(journal.m_dataFolder, journal.m_crewNames.value(0));
    if (!others.contains(pending)) sort(pending, false);
    plan.dayAside = !plan.dayFile.isEmpty() && aside.TypeOf(plan.dayFile) == EntryType::File;
    if (!plan.dayFile.isEmpty()) {
        if (!plan.dayAside && data.TypeOf(plan.dayFile) == EntryType::File &&
            journal.StillNoted(plan.dayFile, plan.dayFile)) {
            plan.dayInData = true;
        } else {
            sort(plan.dayFile, !plan.dayAside);
        }
    }
    return plan;
}

// The first file of the new name that some other change made where this rename is about to move one, or empty.
QString CrewFilesChange::InTheWay(const ChangeJournal& journal, const QStringList& toMove, const QString& dayFile) {
    const FolderHandle data(journal.m_dataFolder);
    QStringList moving = toMove;
    if (!dayFile.isEmpty()) moving << dayFile;
    for (const QString& name : moving) {
        const QString target = RenamedFile(name, journal.m_renameTo);
        // The noted file itself, moved there by another program that finishes the same change, is in nobody's way.
        if (data.TypeOf(target) != EntryType::Missing && !MovedOn(journal, name))
            return QStringLiteral("the file '") + target + QStringLiteral("' is in the way");
    }
    return {};
}

// Whether the noted file `name` has reached its new name: the file under the old name is then another one.
bool CrewFilesChange::IsOwnMoved(const ChangeJournal& journal, const QString& name) {
    const QString target = RenamedFile(name, journal.m_renameTo);
    return FolderHandle(journal.m_dataFolder).TypeOf(target) == EntryType::File && journal.StillNoted(target, name);
}

// Whether the noted file `name` has left its old name for its new one. Through a share, which knows a file by its
// length, time and bytes, a copy of it at the new name passes for it: with the noted file still under the old name,
// that is a copy, and in the way.
bool CrewFilesChange::MovedOn(const ChangeJournal& journal, const QString& name) {
    const FolderHandle data(journal.m_dataFolder);
    return IsOwnMoved(journal, name) && !(data.TypeOf(name) == EntryType::File && journal.StillNoted(name, name));
}

// What the user is told of files under a name of the change that are not the files it noted.
QString CrewFilesChange::LeftAloneText(const QStringList& names) {
    return QStringLiteral("The file(s) '") + names.join(QStringLiteral("', '")) +
           QStringLiteral(
               "' are not the files the change noted (another program made or changed them after it was "
               "cut short), and were left where they are.");
}

// A rename that cannot be finished whole goes back to the old name, when every file it moved can go back: each
// back-move is looked at before the first one is made, and a file in the way of one leaves every file where it is.
// Why it could not go back, or empty.
QString CrewFilesChange::TakeBackRename(ChangeJournal& journal, const QString& reason, QStringList* lost) {
    const FolderHandle data(journal.m_dataFolder);
    if (!data.IsOpen()) return ChangeJournal::NotOpenedReason(data, data);
    const FolderHandle aside = data.Sub(journal.WorkingFolderName()).Sub(ChangeJournal::SetAsideFolderName());
    struct Move {
        const FolderHandle* from;
        QString name;
        QString back;
    };
    std::vector<Move> moves;
    for (const QString& name : NotedFiles(journal)) {
        const QString renamed = RenamedFile(name, journal.m_renameTo);
        if (aside.TypeOf(name) == EntryType::File) {
            moves.push_back({&aside, name, name});
        } else if (renamed != name && MovedOn(journal, name)) {
            moves.push_back({&data, renamed, name});
        } else if (const QString gone = NotPutBack(journal, data, aside, name); !gone.isEmpty()) {
            *lost << gone;
        }
    }
    // Nothing moves where the crew member cannot be whole under the old name again.
    if (!lost->isEmpty()) return lost->join(QStringLiteral("; "));
    for (const Move& move : moves) {
        if (data.TypeOf(move.back) != EntryType::Missing)
            return QStringLiteral("the file '") + move.back + QStringLiteral("' is in the way");
    }
    for (const Move& move : moves) {
        if (const QString problem = MoveUnlessTaken(*move.from, move.name, data, move.back, {}); !problem.isEmpty())
            return problem;
    }
    QString error;
    if (!journal.Commit(&error)) return error;
    journal.m_keepWorkingFolder = false;
    journal.m_takenBackReason = reason;
    journal.m_finishNote = QStringLiteral(" and was taken back: ") + reason + QStringLiteral(". Every file of '") +
                           journal.m_crewNames.value(0) +
                           QStringLiteral("' that the rename moved is under that name again.");
    return {};
}

// The files leave for the working folder, which goes with them once the journal is gone: until then a delete that
// fails can put every file back (TakeBackDelete), and a program that finishes it later removes them with the folder.
QString CrewFilesChange::FinishDelete(ChangeJournal& journal, const StepObserver& observer) {
    const FolderHandle data(journal.m_dataFolder);
    const FolderHandle aside = data.Sub(journal.WorkingFolderName()).Sub(ChangeJournal::SetAsideFolderName());
    if (!data.IsOpen()) return ChangeJournal::NotOpenedReason(data, data);
    const QString name = journal.m_crewNames.value(0);
    // The day file goes first: the crew member leaves the list before any other file of theirs goes.
    QStringList files = journal.m_existed;
    files << PendingFileName(journal.m_dataFolder, name);
    QStringList leftAlone;
    for (const QString& file : files) {
        const EntryType type = data.TypeOf(file);
        if (type == EntryType::Missing) continue;
        // A file another program put under the name after the delete began is not the delete's to remove, nor is a
        // link or a folder, whatever it leads to.
        if (type != EntryType::File || !journal.StillNoted(file, file)) {
            leftAlone << file;
            continue;
        }
        if (!aside.IsOpen()) return ChangeJournal::NotOpenedReason(data, aside);
        Tell(observer, Step::FileChanging);
        QString error;
        bool moved = false;
        // Gone meanwhile: another program finishing the same delete through another mount moved it first. Only a
        // look that reaches the file system tells so: the move's "no such file" may be of the working folder, which
        // another program removed meanwhile, the file still in the data folder.
        if (!data.MoveTo(file, aside, file, &error, &moved) && (moved || data.FreshTypeOf(file) != EntryType::Missing))
            return QStringLiteral("the file '") + file + QStringLiteral("' could not be removed: ") + error;
    }
    Tell(observer, Step::NoticesChanging);
    const QString noticesFailed =
        ChangeNotices(journal, true, [&](const QString& path) { CrewNotificationFile::RemovePilot(path, name); });
    if (!noticesFailed.isEmpty()) return noticesFailed;
    if (!leftAlone.isEmpty()) journal.m_finishNote = QStringLiteral(" and was finished. ") + LeftAloneText(leftAlone);
    return Done(journal, observer);
}

// Each file the rename moved on to the new name goes back under its old name where nothing stands there; what another
// program put in the way stays, and the user is told every file that stays where it is.
void CrewFilesChange::ReturnMovedOn(const ChangeJournal& journal) {
    const FolderHandle data(journal.m_dataFolder);
    if (!data.IsOpen()) return;
    for (const QString& name : NotedFiles(journal)) {
        const QString renamed = RenamedFile(name, journal.m_renameTo);
        if (renamed == name || data.TypeOf(name) != EntryType::Missing || !MovedOn(journal, name)) continue;
        (void)MoveUnlessTaken(data, renamed, data, name, {});
    }
}

// A delete that failed before its journal went: each file it set aside goes back under its name, each looked at
// before the first moves (a file in the way of one leaves them all where they are), and the journal goes, so that no
// program finishes the delete later. Why not, or empty; with what could not be put back in `lost` (the crew member
// is then no longer whole), where a file is neither set aside nor under its name.
QString CrewFilesChange::TakeBackDelete(ChangeJournal& journal, QStringList* lost) {
    const FolderHandle data(journal.m_dataFolder);
    if (!data.IsOpen()) return ChangeJournal::NotOpenedReason(data, data);
    const FolderHandle aside = data.Sub(journal.WorkingFolderName()).Sub(ChangeJournal::SetAsideFolderName());
    QStringList moves;
    for (const QString& name : NotedFiles(journal)) {
        if (aside.TypeOf(name) != EntryType::File) {
            if (const QString gone = NotPutBack(journal, data, aside, name); !gone.isEmpty()) *lost << gone;
            continue;
        }
        if (data.TypeOf(name) != EntryType::Missing)
            return QStringLiteral("the file '") + name + QStringLiteral("' is in the way");
        moves << name;
    }
    for (const QString& name : moves) {
        if (const QString problem = MoveUnlessTaken(aside, name, data, name, {}); !problem.isEmpty()) return problem;
    }
    if (!lost->isEmpty()) return lost->join(QStringLiteral("; "));
    QString error;
    if (!journal.Commit(&error)) return error;
    journal.m_keepWorkingFolder = false;
    return {};
}

// The files a take-back puts back: those that existed before the change, and the days a killed logbook save left.
QStringList CrewFilesChange::NotedFiles(const ChangeJournal& journal) {
    return journal.m_existed + QStringList{PendingFileName(journal.m_dataFolder, journal.m_crewNames.value(0))};
}

// Why the noted file `name`, not set aside, cannot be put back: nothing stands under its name, where the change found
// it. Empty where something stands there (the file, or another the change left alone), or where the journal does not
// tell that it was there (the days of a logbook save, which an earlier version's journal does not note).
QString CrewFilesChange::NotPutBack(const ChangeJournal& journal, const FolderHandle& data, const FolderHandle& aside,
                                    const QString& name) {
    if (!journal.m_existedNames.contains(name) && !journal.m_identities.contains(name)) return {};
    if (data.TypeOf(name) != EntryType::Missing) return {};
    if (journal.m_kind == ChangeJournal::Kind::Rename && MovedOn(journal, name)) return {};
    if (aside.IsOpen()) return QStringLiteral("the file '") + name + QStringLiteral("' is gone");
    return QStringLiteral("the file '") + name + QStringLiteral("' set aside could not be read (") +
           ChangeJournal::NotOpenedReason(data, aside) + u')';
}

// What the user is told of a rename or a delete that failed and could not put back every file it moved: what failed,
// what was lost, and what stays of the crew member, never that they were "not renamed" or "not deleted".
// A restore of the name is refused while files stay under it, so the files go first.
QString CrewFilesChange::NotWholeText(const ChangeJournal& journal, const QString& change, const QString& problem,
                                      const QStringList& lost) {
    const QString name = journal.m_crewNames.value(0);
    QString text = QStringLiteral("The ") + change + QStringLiteral(" of '") + name + QStringLiteral("' failed (") +
                   problem + QStringLiteral("), and '") + name +
                   QStringLiteral("' could not be put back as they were: ") + lost.join(QStringLiteral("; ")) +
                   QStringLiteral(". ");
    if (!journal.JournalKnownGone())
        return text + QStringLiteral("Its journal in '") + QDir::toNativeSeparators(journal.WorkingFolder()) +
               QStringLiteral("' stays: the next program that opens the data folder ends the ") + change +
               QStringLiteral(", or tells why it cannot.");
    const QStringList staying = StayingFiles(journal);
    if (staying.isEmpty()) return text + QStringLiteral("No file of theirs stays in the data folder.");
    return text + QStringLiteral("The file(s) '") + staying.join(QStringLiteral("', '")) +
           QStringLiteral("' stay in the data folder: move them out of the folder, then restore '") + name +
           QStringLiteral("' from a backup with Archive / Transfer Data > Restore.");
}

// The files of the change's crew member that stand in the data folder, under the old name or the new one.
QStringList CrewFilesChange::StayingFiles(const ChangeJournal& journal) {
    const FolderHandle data(journal.m_dataFolder);
    QStringList staying;
    for (const QString& name : NotedFiles(journal)) {
        if (data.TypeOf(name) != EntryType::Missing) staying << name;
        const QString renamed =
            journal.m_kind == ChangeJournal::Kind::Rename ? RenamedFile(name, journal.m_renameTo) : name;
        if (renamed != name && data.TypeOf(renamed) != EntryType::Missing) staying << renamed;
    }
    return staying;
}

QMap<QString, QString> CrewFilesChange::FilesBeforeChange(const ChangeJournal& journal, QString* name) {
    const FolderHandle data(journal.m_dataFolder);
    const FolderHandle aside = data.Sub(journal.WorkingFolderName()).Sub(ChangeJournal::SetAsideFolderName());
    const QString crew = journal.m_crewNames.value(0);
    QMap<QString, QString> found;
    for (const QString& file : journal.m_existed) {
        // Only a file of the crew member, by its bare name, ever becomes a path.
        if (Data::CrewMemberOfFile(file).compare(crew, Qt::CaseInsensitive) != 0) return {};
        const QString at = WhereNow(journal, data, aside, file);
        if (at.isEmpty()) return {};
        found.insert(file, at);
        if (IsDayFile(file)) *name = Data::CrewMemberOfFile(file);
    }
    if (name->isEmpty()) return {};
    // The days a killed logbook save left go with the logbook, where they are still the noted ones.
    const QString pending = PendingFileName(journal.m_dataFolder, crew);
    if (const QString at = WhereNow(journal, data, aside, pending); !at.isEmpty()) found.insert(pending, at);
    return found;
}

// The path of the noted file `name` (of the old name) where the change has it now, or empty.
QString CrewFilesChange::WhereNow(const ChangeJournal& journal, const FolderHandle& data, const FolderHandle& aside,
                                  const QString& name) {
    const QDir folder(journal.m_dataFolder);
    const QString asidePath = QDir(journal.m_workingFolder).filePath(ChangeJournal::SetAsideFolderName() + u'/' + name);
    if (aside.TypeOf(name) == EntryType::File && journal.IsNotedFile(asidePath, name)) return asidePath;
    if (data.TypeOf(name) == EntryType::File && journal.StillNoted(name, name)) return folder.filePath(name);
    if (journal.m_kind != ChangeJournal::Kind::Rename) return {};
    const QString renamed = RenamedFile(name, journal.m_renameTo);
    if (renamed != name && data.TypeOf(renamed) == EntryType::File && journal.StillNoted(renamed, name))
        return folder.filePath(renamed);
    return {};
}

QString CrewFilesChange::Done(ChangeJournal& journal, const StepObserver& observer) {
    Tell(observer, Step::Finished);
    QString error;
    journal.m_doneButJournal = !journal.Commit(&error);
    if (journal.m_doneButJournal) return error;
    // The change is done with its journal gone: what fails from here is told with its success. A delete's working
    // folder holds the crew member's files it set aside, and the user learns that they stay, and until when.
    QStringList notes;
    if (!journal.NotOnDisk().isEmpty()) notes << journal.NotOnDisk();
    QString reason;
    const bool removed = FolderHandle(journal.m_dataFolder).RemoveTree(journal.WorkingFolderName(), &reason);
    if (!removed) notes << QStringLiteral("the removal of its working folder failed (") + reason + u')';
    // Not tried again as the journal object goes: the next load removes it.
    journal.m_keepWorkingFolder = !removed;
    journal.m_doneButJournal = !notes.isEmpty();
    return notes.join(QStringLiteral("; "));
}

// The notices' step, the last before the commit: the reason it failed, or empty. A write that failed once the new
// file had replaced the old one (the disk reported an error as its folder was synced) left the notices changed, and no
// take-back puts them back: the step is done, the change goes on, and the user hears the disk's error with its
// success. Only where a record still names the crew member (of a delete, one not accepted, which it blanks) did the
// notices stay as they were. The notices are read again on that failure alone.
QString CrewFilesChange::ChangeNotices(ChangeJournal& journal, bool acceptedStay,
                                       const std::function<void(const QString& path)>& change) {
    const QString path =
        PathLookup::Resolve(journal.m_dataFolder, QString::fromLatin1(CrewNotificationFile::kFileName));
    const QString name = journal.m_crewNames.value(0);
    try {
        change(path);
        return {};
    } catch (const KytError& error) {
        try {
            for (const NotificationCrewRecord& record : CrewNotificationFile::ReadAll(path)) {
                if (record.PilotName.Text().compare(name, Qt::CaseInsensitive) == 0 &&
                    !(acceptedStay && record.AcceptedDate != 0))
                    return error.Description();
            }
        } catch (const KytError&) {
            return error.Description();
        }
        QString told = error.Description();
        if (!told.isEmpty()) told[0] = told[0].toLower();
        journal.m_notOnDisk = told;
        return {};
    }
}

// What the user is told of a rename or a delete that is done but for what Done found (`why`).
QString CrewFilesChange::DoneButText(const ChangeJournal& journal, const QString& done, const QString& why) {
    // The working folder stays with a journal that stays, or where its own removal failed.
    if (!journal.m_committed || journal.m_keepWorkingFolder)
        return DoneButJournalStays(done, why, journal.WorkingFolder());
    return done + QStringLiteral(", but ") + why + u'.';
}

}  // namespace kytdb
