#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace kyt {

// What an archive run asks of its owner and tells it. The run waits for each call; the answers a question needs
// are the return values. Every method has a neutral default, so an owner overrides only what it shows.
class ArchiveObserver {
public:
    // The answer to an existing destination file; kytOverwriteAll also answers every later question of the run.
    enum OverwriteAnswer { kytOverwrite, kytSkip, kytCancel, kytOverwriteAll };

    // A crew member whose files the run left where they were, and why (the end of a sentence).
    struct LeftOutCrewMember {
        QString pilot;
        QString reason;
        bool operator==(const LeftOutCrewMember&) const = default;
    };

    virtual ~ArchiveObserver() = default;

    // A step begins that has no file progress.
    virtual void Status(const QString& strStatus) { (void)strStatus; }
    // The destination file (full path) exists and the run was not told to overwrite: of a backup, the aircraft
    // register, where the archive's numbers its aircraft as the data folder's does.
    virtual OverwriteAnswer OverwriteFile(const QString& strFile) {
        (void)strFile;
        return kytOverwrite;
    }
    // The destination folder holds files of a crew member the run brings, and the run was not told to overwrite;
    // asked once per crew member, the answer covers all of their files (skipped, they all stay as they were).
    virtual OverwriteAnswer OverwriteCrewMember(const QString& strPilot, const QString& strFolder) {
        (void)strPilot;
        (void)strFolder;
        return kytOverwrite;
    }
    // No file of a listed crew member lies in the source; the run stops.
    virtual void ErrorNoFiles() {}
    // A copy, or the merge after a restore, failed; the run stops and a restore has put the data folder back.
    virtual void GeneralError(const QString& strError) { (void)strError; }
    // Kept for owners written against disk sets: writes never span disks, so a run never asks this. True cancels.
    virtual bool FloppyDriveFull() { return false; }
    // A folder of the run cannot be read; the run stops.
    virtual void FloppyDriveInaccessable() {}
    // The source carried the mark of a disk set: true ends the set, false reads the disk now in the drive.
    virtual bool FloppyInsertNext() { return false; }
    // Just before a file is copied: "Copying file: " and its name as the source spells it, and the pass's
    // percentage.
    virtual void FileCopy(const QString& strFile, int intPercentage) {
        (void)strFile;
        (void)intPercentage;
    }
    // The next file does not fit on the destination; the run stops.
    virtual void LocalDriveFull() {}
    virtual void CompletedSuccessfully() {}
    // The run's change stood, but the disk reported an error as it was put on it (the text says what and why): told
    // before the run's completion, which follows as ever.
    virtual void DiskReportedAnError(const QString& text) { (void)text; }
    // The run ended without being stopped, but no file of the crew members named in `leftOut` was copied: a logbook
    // of theirs would have come without the aircraft register its entries are numbered in, not all of their files
    // are in the source, one is a link or no plain file, another program was changing them, or (into the data
    // folder) a file of theirs is damaged; or files under another spelling of a name copied stayed. `kept` tells,
    // a sentence each, the crew members whose files in the destination the owner chose to keep ("'Ben' was kept as
    // it is, damaged."). `copied` names the crew members whose files were copied. Raised in place of
    // CompletedSuccessfully.
    virtual void CompletedWithCrewLeftOut(const std::vector<LeftOutCrewMember>& leftOut, const QStringList& copied,
                                          const QStringList& kept) {
        (void)leftOut;
        (void)copied;
        (void)kept;
    }
};

}  // namespace kyt
