#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "kyt/app/JudgedFiles.h"
#include "kyt/app/RestoreChange.h"
#include "kyt/transfer/ArchiveDisks.h"
#include "kyt/transfer/ArchiveObserver.h"
#include "kyt/transfer/ArchiveSourceReader.h"

namespace kytdb {
class CrewMemberLock;
}  // namespace kytdb

namespace kyt {

// Copies the files of chosen crew members from the data folder into an archive folder (archive), or back from one
// (restore) with the restored aircraft register and logbooks merged into the open data folder. Every run is one
// change of the destination folder's journal: what it brings waits in the change's working folder while every
// question is asked, and lands under the folder's lock, register and files, all or nothing. It shows nothing: every
// question, every step and the outcome go to its observer. One object serves one run.
class Archive {
public:
    enum Procedure : int32_t { kytArchive = 0, kytRestore = 1 };

    // The points a run passes, in order, each once a change is on the disk (the file steps once per file).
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
    // The run is of every crew member of the source: a name whose files the source holds in several spellings,
    // which no list of its crew members gives, is left out and named with why.
    bool AllCrew = false;

    // Runs one archive or restore of the crew members named, and returns once it ended or stopped; the observer
    // hears which. Both paths get a trailing "/".
    void ArchivePilots(int32_t eProcedure, const QStringList& colPilots);

    // The files of one pass: the listed crew members' files of the folder, by file type in the library's order,
    // then the aircraft register when there is one. Names that no crew member could have are never taken.
    // A file of a crew member's kind whose name is not UTF-8 text is no crew member's: it is not in the list, and
    // a run of every crew member names it as left out.
    QStringList BuildFileList(const QString& sourceFolder, const QStringList& colPilots) const;

    // Told of each step a run passes: the tests stop a run there (a kill), or hold it.
    void SetStepObserver(std::function<void(Step)> observer) { m_stepObserver = std::move(observer); }
    // Told just before each file of the source is read, by its name: the tests change the source there.
    void SetReadHook(std::function<void(const QString&)> hook) { m_readHook = std::move(hook); }

private:
    // Skipped: of a crew member, the owner chose to keep the destination's files.
    enum class Outcome { Completed, Stopped, Skipped };

    // A file the run brings, kept in its working folder until it lands: the crew member whose it is (empty for the
    // register), its name as the source holds it, where it is kept, and its length.
    struct KeptFile {
        QString crew;
        QString name;
        QString path;
        qint64 size = 0;
    };
    // A crew member of one pass, by the spelling their files are taken under, and those files' names.
    struct CrewFiles {
        QString crew;
        QStringList names;
    };

    // With `namesNotText`, the files of the kinds carried whose names are not text are added there, as shown.
    QStringList BuildFileList(const QString& sourceFolder, const QStringList& colPilots,
                              QStringList* namesNotText) const;
    bool CheckPath(const QString& folder);
    // One run: from the source into the run's working folder, with every question asked, then all at once into
    // the destination.
    bool Run(const QStringList& colPilots);
    Outcome TransferFiles(const QStringList& colPilots);
    void ReportCompletion();
    QStringList CrewCopied() const;
    std::vector<CrewFiles> CrewOf(const QStringList& files, const QStringList& colPilots);
    void NoteOtherSpelling(const QString& file, const QString& crew);
    Outcome KeepListedFiles(const QStringList& files, const QStringList& colPilots);
    std::vector<CrewFiles> ReadWithOtherRegister(const std::vector<CrewFiles>& crew) const;
    QString DestinationRefusal() const;
    bool KeepCrewMember(const ArchiveSourceReader& reader, const CrewFiles& member, const QString& registerName,
                        const QStringList& files);
    QStringList NamesToRead(const CrewFiles& member) const;
    QString SettingsCut(const QString& crew, const ArchiveSourceReader::Reading& reading) const;
    QString JudgedAgain(const CrewFiles& member, const ArchiveSourceReader::Reading& reading);
    QString NotAsJudged(const ArchiveSourceReader::Reading& reading, bool* unjudged) const;
    double Room();
    void ReportKept(const QString& name, const QStringList& files);
    bool IsLeftOut(const QString& crew) const;
    bool LeftOutAsDamaged(const QString& crew);
    void LeaveOutUnlisted(const QStringList& colPilots);
    void LeaveOut(const QString& crew, const QString& reason);
    Outcome AskAboutCrewMember(const QString& crew);
    bool HasFilesInDestination(const QString& crew) const;
    QString KeptText(const QString& crew, bool damaged) const;
    bool Asks() const { return !OverwriteFiles && !m_overwriteAll; }
    QStringList KindsCopied() const;
    bool KeepOneFile(const QString& crew, const QString& name, const QByteArray& bytes);
    // Leaves out whole each crew member of whom not every kind of file came, and the register when no crew
    // member's file remains.
    void LeaveOutIncompleteCrew();
    void LeaveOutKept(const QSet<QString>& crew);
    bool AskAboutRegister();
    // Of a change kept in a journal: holds each listed crew member's lock in the folder it writes for the run;
    // false, with the holder told, when another program has one of them open.
    bool LockCrew(const QString& folder, const QStringList& colPilots);
    QStringList NamesCarried(const QStringList& colPilots);
    QString SourceProblem(const CrewFiles& member, const QString& registerProblem);
    void NoteJudged(const QStringList& names);
    bool BeginJournal(const QStringList& colPilots);
    // Under the destination folder's lock, from the look at the registers to the last file.
    bool Land();
    bool LandRegister(QString* error);
    bool LandCrewFiles(QString* error);
    const KeptFile* KeptRegister() const;
    QStringList KeptLogbooks() const;
    void StopChange(const QString& error);
    void Reached(Step step) const;

    ArchiveObserver& m_observer;
    std::shared_ptr<const ArchiveDisks> m_disks;
    std::unique_ptr<RestoreChange> m_change;
    std::function<void(Step)> m_stepObserver;
    std::function<void(const QString&)> m_readHook;
    std::vector<std::unique_ptr<kytdb::CrewMemberLock>> m_crewLocks;
    bool m_restoring = false;
    QString m_source;
    QString m_destination;
    // One file of each kind of each crew member, and the register, however often a disk set brought it: each
    // lands, and each logbook is renumbered, once.
    std::vector<KeptFile> m_kept;
    // Where each kept file is in m_kept, by its case-folded name.
    QHash<QString, qsizetype> m_keptIndex;
    // The owner's answer about each crew member, by the name in the source (letter case aside).
    QHash<QString, Outcome> m_answers;
    // Of a backup: the owner kept the archive's register, whose aircraft then stay as they are.
    bool m_keepRegister = false;
    // The owner answered one question for every later one.
    bool m_overwriteAll = false;
    // The crew members whose files this run left where they were.
    std::vector<ArchiveObserver::LeftOutCrewMember> m_leftOut;
    // The crew members whose files in the destination the owner chose to keep, a sentence each.
    QStringList m_keptByOwner;
    // What the disk reported once the run's change stood, or empty.
    QString m_diskReported;
    // Files of the source under another spelling of a crew member's name, which stayed where they were.
    std::vector<ArchiveObserver::LeftOutCrewMember> m_otherSpellings;
    // Files of the source whose names are not UTF-8 text, as shown, each once.
    QStringList m_namesNotText;
    // Of the pass under way: the register kept last, and the one each crew member kept was read with.
    std::optional<QByteArray> m_passRegister;
    QHash<QString, std::optional<QByteArray>> m_readWith;
    // The files of the pass told as kept, by their case-folded names.
    QSet<QString> m_reported;
    // The kinds of a crew member's files the pass carries.
    QStringList m_passKinds;
    // The source's files as listed for the names carried, and those names' crew members, which the first pass takes.
    std::optional<QStringList> m_firstListing;
    std::optional<std::vector<CrewFiles>> m_firstCrew;
    // The names judged whole in the source before any lock was taken, case-folded.
    QSet<QString> m_judged;
    // Each file of those names as the judging first looked at it: whether anything stood there, and which file it was,
    // under how many names.
    JudgedFiles m_judgedFiles;
    // The room the system told for what the run keeps (asked once), and the bytes kept so far.
    std::optional<double> m_room;
    qint64 m_keptBytes = 0;
};

}  // namespace kyt
