#include "kytdb/records/CrewFilesChange.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <memory>

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/FolderHandle.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/PathLookup.h"
#include "kytdb/core/SafeFile.h"
#include "kytdb/records/ChangeJournal.h"
#include "kytdb/records/CrewNotificationFile.h"
#include "kytdb/records/DataFolder.h"
#include "kytdb/records/FileTypes.h"
#include "kytdb/records/LogbookPendingDays.h"
#include "kytdb/records/SharedFilesLock.h"

namespace kytdb {
namespace {

using EntryType = FolderHandle::EntryType;
using Step = CrewFilesChange::Step;

const QString kDayExtension = QStringLiteral(".60D");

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

QString NotPlain(const QString& path) {
    return SafeFile::IsLink(path)
               ? ErrorDescriptions::LinkRefusal(path)
               : QStringLiteral("the file '") + QFileInfo(path).fileName() + QStringLiteral("' is not a plain file");
}

// A move of one entry, never onto an entry that is there already: a file of the new name that appeared meanwhile
// is somebody else's.
QString MoveUnlessTaken(const FolderHandle& from, const QString& name, const FolderHandle& to, const QString& toName,
                        const CrewFilesChange::StepObserver& observer) {
    if (to.TypeOf(toName) != EntryType::Missing)
        return QStringLiteral("the file '") + toName + QStringLiteral("' is in the way");
    Tell(observer, Step::FileChanging);
    QString error;
    if (!from.MoveTo(name, to, toName, &error))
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

}  // namespace

QString CrewFilesChange::Rename(const QString& dataFolder, const QString& oldName, const QString& newName,
                                const StepObserver& observer) {
    for (const QString& name : {oldName, newName}) {
        if (const QString kept = ChangeJournal::KeptForChange(dataFolder, name); !kept.isEmpty()) return kept;
    }
    const QStringList oldFiles = CrewFiles(dataFolder, oldName);
    QStringList newFiles;
    for (const QString& path : oldFiles) {
        if (QFileInfo(path).isSymLink() || (QFileInfo::exists(path) && !QFileInfo(path).isFile()))
            return NotPlain(path);
        const QString target = QFileInfo(path).dir().filePath(RenamedFile(QFileInfo(path).fileName(), newName));
        // A change of letter case alone finds the old file itself under the new name.
        const QString stored = PathLookup::Resolve(dataFolder, QFileInfo(target).fileName());
        if (stored != path && (QFileInfo::exists(stored) || QFileInfo(stored).isSymLink()))
            return QStringLiteral("the file '") + QFileInfo(stored).fileName() + QStringLiteral("' exists");
        newFiles << target;
    }
    const auto shared = HoldSharedFiles(dataFolder);
    if (!shared.problem.isEmpty()) return u'\'' + oldName + QStringLiteral("' was not renamed: ") + shared.problem;
    const bool caseOnly = oldName.compare(newName, Qt::CaseInsensitive) == 0;
    ChangeJournal journal(ChangeJournal::Kind::Rename, dataFolder,
                          caseOnly ? QStringList{oldName} : QStringList{oldName, newName});
    if (!journal.IsValid()) return journal.Problem();
    journal.SetRenameTarget(newName);
    QString error;
    if (!journal.Begin(oldFiles + newFiles, &error)) return error;
    Tell(observer, Step::Begun);
    const QString problem = FinishRename(journal, observer);
    if (problem.isEmpty()) return {};
    const QString left = MoveBack(journal);
    return left.isEmpty() ? problem : problem + QStringLiteral("; ") + left;
}

QString CrewFilesChange::Delete(const QString& dataFolder, const QString& name, const StepObserver& observer) {
    if (const QString kept = ChangeJournal::KeptForChange(dataFolder, name); !kept.isEmpty()) return kept;
    const auto shared = HoldSharedFiles(dataFolder);
    if (!shared.problem.isEmpty()) return u'\'' + name + QStringLiteral("' was not deleted: ") + shared.problem;
    ChangeJournal journal(ChangeJournal::Kind::Delete, dataFolder, {name});
    if (!journal.IsValid()) return journal.Problem();
    QString error;
    if (!journal.Begin(CrewFiles(dataFolder, name), &error)) return error;
    Tell(observer, Step::Begun);
    return FinishDelete(journal, observer);
}

QString CrewFilesChange::Finish(ChangeJournal& journal, const StepObserver& observer) {
    return journal.m_kind == ChangeJournal::Kind::Rename ? FinishRename(journal, observer)
                                                         : FinishDelete(journal, observer);
}

// Each step can be repeated: a file already moved is no longer under the old name. Every target is looked at
// before the first file moves, so that a file in the way stops the rename with the crew member still whole.
QString CrewFilesChange::FinishRename(ChangeJournal& journal, const StepObserver& observer) {
    const FolderHandle data(journal.m_dataFolder);
    const FolderHandle aside = data.Sub(journal.WorkingFolderName()).Sub(ChangeJournal::SetAsideFolderName());
    if (!data.IsOpen() || !aside.IsOpen()) return QStringLiteral("its working folder could not be opened");
    const QString oldName = journal.m_crewNames.value(0);
    QString dayFile;
    QStringList others;
    for (const QString& name : journal.m_existed) {
        if (IsDayFile(name)) {
            dayFile = name;
        } else {
            others << name;
        }
    }
    const QString pending = PendingFileName(journal.m_dataFolder, oldName);
    if (data.TypeOf(pending) == EntryType::File) others << pending;
    // A change of letter case alone finds a file it moved already under its new name.
    QStringList toMove;
    for (const QString& name : others) {
        if (name != RenamedFile(name, journal.m_renameTo) && data.TypeOf(name) == EntryType::File) toMove << name;
    }
    const bool dayInData = !dayFile.isEmpty() && data.TypeOf(dayFile) == EntryType::File;
    const bool dayAside = !dayFile.isEmpty() && aside.TypeOf(dayFile) == EntryType::File;
    if (const QString inTheWay = InTheWay(journal, toMove, dayInData || dayAside ? dayFile : QString());
        !inTheWay.isEmpty())
        return inTheWay;
    QString problem;
    if (dayInData) problem = MoveUnlessTaken(data, dayFile, aside, dayFile, observer);
    for (const QString& name : toMove) {
        if (!problem.isEmpty()) break;
        problem = MoveUnlessTaken(data, name, data, RenamedFile(name, journal.m_renameTo), observer);
    }
    if (problem.isEmpty() && (dayInData || dayAside))
        problem = MoveUnlessTaken(aside, dayFile, data, RenamedFile(dayFile, journal.m_renameTo), observer);
    if (!problem.isEmpty()) return problem;
    Tell(observer, Step::NoticesChanging);
    try {
        CrewNotificationFile::RenamePilot(
            PathLookup::Resolve(journal.m_dataFolder, QString::fromLatin1(CrewNotificationFile::kFileName)), oldName,
            journal.m_renameTo);
    } catch (const KytError& error) {
        return error.Description();
    }
    return Done(journal, observer);
}

// The first file of the new name that some other change made where this rename is about to move one, or empty.
QString CrewFilesChange::InTheWay(const ChangeJournal& journal, const QStringList& toMove, const QString& dayFile) {
    const FolderHandle data(journal.m_dataFolder);
    QStringList moving = toMove;
    if (!dayFile.isEmpty()) moving << dayFile;
    for (const QString& name : moving) {
        const QString target = RenamedFile(name, journal.m_renameTo);
        if (data.TypeOf(target) != EntryType::Missing)
            return QStringLiteral("the file '") + target + QStringLiteral("' is in the way");
    }
    return {};
}

// A rename that failed before its notices were written goes back to the old name, file by file.
QString CrewFilesChange::MoveBack(ChangeJournal& journal) {
    const FolderHandle data(journal.m_dataFolder);
    const FolderHandle aside = data.Sub(journal.WorkingFolderName()).Sub(ChangeJournal::SetAsideFolderName());
    QStringList files = journal.m_existed;
    files << PendingFileName(journal.m_dataFolder, journal.m_crewNames.value(0));
    QString problem;
    for (const QString& name : files) {
        if (!problem.isEmpty() || data.TypeOf(name) != EntryType::Missing) continue;
        // A day file still aside never reached the new name: a file there is not this change's.
        const QString renamed = RenamedFile(name, journal.m_renameTo);
        if (aside.TypeOf(name) == EntryType::File) {
            problem = MoveUnlessTaken(aside, name, data, name, {});
        } else if (data.TypeOf(renamed) == EntryType::File) {
            problem = MoveUnlessTaken(data, renamed, data, name, {});
        }
    }
    QString error;
    if (problem.isEmpty() && !journal.Commit(&error)) problem = error;
    return problem;
}

QString CrewFilesChange::FinishDelete(ChangeJournal& journal, const StepObserver& observer) {
    const FolderHandle data(journal.m_dataFolder);
    if (!data.IsOpen()) return QStringLiteral("the data folder could not be opened");
    const QString name = journal.m_crewNames.value(0);
    // The day file goes first: the crew member leaves the list before any other file of theirs goes.
    QStringList files = journal.m_existed;
    files << PendingFileName(journal.m_dataFolder, name);
    for (const QString& file : files) {
        if (data.TypeOf(file) == EntryType::Missing) continue;
        Tell(observer, Step::FileChanging);
        QString error;
        if (!data.Remove(file, &error))
            return QStringLiteral("the file '") + file + QStringLiteral("' could not be removed: ") + error;
    }
    data.Sync();
    Tell(observer, Step::NoticesChanging);
    try {
        CrewNotificationFile::RemovePilot(
            PathLookup::Resolve(journal.m_dataFolder, QString::fromLatin1(CrewNotificationFile::kFileName)), name);
    } catch (const KytError& error) {
        return error.Description();
    }
    return Done(journal, observer);
}

QString CrewFilesChange::Done(ChangeJournal& journal, const StepObserver& observer) {
    Tell(observer, Step::Finished);
    QString error;
    if (!journal.Commit(&error)) return error;
    journal.m_keepWorkingFolder = false;
    return {};
}

}  // namespace kytdb
