#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

#include "kytdb/core/ChangeOutcome.h"

class QLabel;
class QLineEdit;

namespace kyt {

class BackupZipJudge;

// The dated zip of the whole data folder in the backup folder, and the pruning of such zips that are more than
// 90 days old. It does all its work once it is on the screen, shows what it adds, reports the outcome and closes
// itself; the user never closes it by hand. Each zip says in its comment which data folder on which computer it is
// of, so that computers and folders that share one backup folder never replace or prune each other's zips.
class frmAutomaticBackup : public QDialog {
    Q_OBJECT

public:
    explicit frmAutomaticBackup(QWidget* parent = nullptr);
    ~frmAutomaticBackup() override;

    // Set by the caller before the window is shown.
    QString DataFolder;
    QString BackupFolder;
    bool DisplayMessageOnComplete = false;
    // The computer's name, which the comment gives beside the data folder's path: the same path on two computers
    // is two folders.
    QString Computer;

    // Writes today's backup, making the backup folder when it is missing; done when it is complete, else refused with
    // why. A failure leaves an earlier backup of today as it was, and a backup of another data folder is never
    // replaced.
    kytdb::ChangeOutcome CreateBackup(const QString& dataFolder, const QString& backupFolder);
    // Deletes this data folder's backups older than the cut-off, but the newest that holds a crew member the backup
    // left out (damaged, changing, a save cut short, a day file gone or no file); one it cannot delete is passed over.
    void DeleteOldBackups();
    // One progress line of the zip writer.
    void OnZipProgress(const QString& sMsg);

    // The backup file's name for a day: "2019-01-31 KYT Pilot Data.zip", and for a later number
    // "2019-01-31 (2) KYT Pilot Data.zip", which the pruning takes as a backup of the same day.
    static QString BackupFileName(const QDate& day, int number = 1);
    // What a zip's comment says of whose backup it is: the data folder's path and the computer.
    static QString BackupMarker(const QString& dataFolder, const QString& computer);
    // Where the day's backup goes: the first of the day's names that is free or holds a backup with this marker. A
    // backup that holds files of one of `keptFor` (crew members the new zip leaves out, whatever the reason) is passed
    // over: its copy of them may be the last whole one.
    // `judge`: one that has read the zips of this backup already, so that a zip unchanged since is not read again.
    static QString BackupPath(const QString& marker, const QString& backupFolder, const QDate& day,
                              const QStringList& keptFor = {}, BackupZipJudge* judge = nullptr);
    // The names of the data folder's files (the backup writes each crew member's one after another): the shared files,
    // then the files of each crew member the folder lists (and the installation's settings), by kind and name. Every
    // other entry with a data file's name that is no plain file is in it too, so that the zip writer names it as left
    // out. An entry with a data file's name that is no text is left out, its name as shown put in `undecodable` where
    // given.
    static QStringList ContentsList(const QString& dataFolder, QStringList* undecodable = nullptr);

    QLabel* lblFile = nullptr;
    QLineEdit* txtArchiveFile = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // Only the backup itself closes the window.
    void reject() override;

private:
    void BuildControls();
    void RunBackup();
    void ReportFailure(const QString& why);

    void ReportLeftOut();
    static QString MoreText(qsizetype count, qsizetype crew);
    // The crew members (and the installation's settings) the load would call damaged, those another program is
    // changing, and those the listing gives no name for (UnlistedCrew), each told in m_leftOut; m_damaged the damaged
    // ones alone (a day file gone or no file among them).
    QStringList LeaveOutDamaged(const QString& dataFolder);
    bool WriteZip(const QString& dataFolder, const QString& marker, const QStringList& damaged, const QDate& day,
                  BackupZipJudge& judge);

    QString m_zipFileName;
    QString m_errorText;
    // What the backup left out, each as it is told: "'Ben' (the file '…/Ben.60C' is empty)", "'Dan.60L' (a folder)".
    QStringList m_leftOut;
    // How many of them, the first, are crew members; the rest are files.
    qsizetype m_crewLeftOut = 0;
    // Today's earlier zip, kept for the whole copy it holds of a crew member the backup left out; empty when none.
    QString m_keptEarlier;
    // The crew members (and "Admin") the last backup left out as damaged.
    QStringList m_damaged;
    // Every crew member (and "Admin") the last backup left out, whatever the reason: no backup of today that holds
    // them is replaced, and the newest zip that holds each is never pruned.
    QStringList m_keptFor;
    // The names (stems) of the files the zip left out as no plain file, beside whole crew members: the newest zip
    // that holds such a file is never pruned either.
    QStringList m_partlyLeftOut;
    // Those of them that are names whose files stand in several spellings, which no restore mends.
    QStringList m_spelt;
    bool m_started = false;
    bool m_finished = false;
};

}  // namespace kyt
