#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "kyt/app/RestoreChange.h"
#include "kyt/transfer/ArchiveDisks.h"
#include "kyt/transfer/ArchiveObserver.h"

namespace kytdb {
class CrewMemberLock;
}  // namespace kytdb

namespace kyt {

// Copies the files of chosen crew members from the data folder into an archive folder (archive), or back from one
// (restore) and then merges the restored aircraft register and logbooks into the open data folder. It shows
// nothing: every question, every step and the outcome go to its observer. One object serves one run.
class Archive {
public:
    enum Procedure : int32_t { kytArchive = 0, kytRestore = 1 };

    // The points a restore passes, in order, each once a change is on the disk (the file steps once per file).
    using Step = RestoreChange::Step;
    using LeftOutCrewMember = ArchiveObserver::LeftOutCrewMember;

    explicit Archive(ArchiveObserver& observer, std::shared_ptr<const ArchiveDisks> disks = nullptr);
    ~Archive();

    QString DataPath;
    QString ArchivePath;
    // False leaves the crew members' settings files out.
    bool CopyConfigFile = true;
    // False asks the observer before a destination file is replaced.
    bool OverwriteFiles = false;

    // Runs one archive or restore of the crew members named, and returns once it ended or stopped; the observer
    // hears which. Both paths get a trailing "/".
    void ArchivePilots(int32_t eProcedure, const QStringList& colPilots);

    // The files of one pass: the listed crew members' files of the folder, by file type in the library's order,
    // then the aircraft register when there is one. Names that no crew member could have are never taken.
    QStringList BuildFileList(const QString& sourceFolder, const QStringList& colPilots) const;

    // Told of each step a restore passes: the tests stop a restore there (a kill).
    void SetStepObserver(std::function<void(Step)> observer) { m_stepObserver = std::move(observer); }

private:
    // Skipped: of one file, the owner chose to keep the destination's.
    enum class Outcome { Completed, Stopped, Skipped };

    bool CheckPath(const QString& folder);
    Outcome TransferFiles(int32_t eProcedure, const QString& source, const QString& destination,
                          const QStringList& colPilots);
    // Takes out of a pass's list every file of the crew members whose files may not travel, and notes them.
    QStringList WithoutCrewLeftOut(int32_t eProcedure, const QString& source, const QStringList& files);
    void ReportCompletion();
    Outcome CopyListedFiles(int32_t eProcedure, const QStringList& files, const QString& source,
                            const QString& destination);
    Outcome CopyWithPrompt(const QString& sourcePath, const QString& destinationPath);
    bool CopyOneFile(const QString& sourcePath, const QString& destinationPath);
    bool WriteCopy(const QString& destinationPath, const QByteArray& bytes);
    // Of a change kept in a journal: holds each listed crew member's lock in the folder it writes for the run;
    // false, with the holder told, when another program has one of them open.
    bool LockCrew(const QString& folder, const QStringList& colPilots);
    // Of a restore: the transfer and the merge, each change noted first in the restore's journal.
    bool Restore(const QStringList& colPilots);
    // Of an archive: the transfer, and into an archive folder of other registers the merge, as a restore's.
    bool Backup(const QStringList& colPilots);
    bool MergeIntoArchive();
    // Of a backup whose owner kept the archive's register: its aircraft stay as they are, and the data folder's
    // that it lacks are added, so that the logbooks copied still name their own.
    bool AddMissingAircraft(const QString& sourceRegister, const QString& archiveRegister);
    bool BeginJournal(const QString& folder, const QStringList& colPilots, const QStringList& otherFiles);
    bool MergeRestored(const QStringList& colPilots);
    bool MergeRestoredRegister(QString* error);
    void IntegrateRestored(const QStringList& colPilots);
    void StopChange(const QString& error);
    void Reached(Step step) const;

    ArchiveObserver& m_observer;
    std::shared_ptr<const ArchiveDisks> m_disks;
    std::unique_ptr<RestoreChange> m_change;
    std::function<void(Step)> m_stepObserver;
    std::vector<std::unique_ptr<kytdb::CrewMemberLock>> m_crewLocks;
    // The stems of the logbooks written into the destination, and whether a register came (restored, or merged
    // into the archive folder's).
    QStringList m_copiedLogbooks;
    bool m_registerCame = false;
    // Of a backup: the data folder's register is merged into the archive folder's instead of copied over it.
    bool m_registerMerges = false;
    // The crew members whose files this run left where they were.
    std::vector<ArchiveObserver::LeftOutCrewMember> m_leftOut;
};

}  // namespace kyt
