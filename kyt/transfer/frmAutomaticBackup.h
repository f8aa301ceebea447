#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

namespace kyt {

// The dated zip of the whole data folder in the backup folder, and the pruning of such zips that are more than
// 90 days old. It does all its work once it is on the screen, shows what it adds, reports the outcome and closes
// itself; the user never closes it by hand.
class frmAutomaticBackup : public QDialog {
    Q_OBJECT

public:
    explicit frmAutomaticBackup(QWidget* parent = nullptr);
    ~frmAutomaticBackup() override;

    // Set by the caller before the window is shown.
    QString DataFolder;
    QString BackupFolder;
    bool DisplayMessageOnComplete = false;

    // Writes today's backup, making the backup folder when it is missing; true when it is complete. A failure leaves
    // an earlier backup of today as it was, and a backup of another data folder is never replaced.
    bool CreateBackup(const QString& dataFolder, const QString& backupFolder);
    // Deletes the backups older than the cut-off; one it cannot delete is passed over.
    void DeleteOldBackups();
    // One progress line of the zip writer.
    void OnZipProgress(const QString& sMsg);

    // The backup file's name for a day: "2019-01-31 KYT Pilot Data.zip", and for a later number
    // "2019-01-31 (2) KYT Pilot Data.zip", which the pruning takes as a backup of the same day.
    static QString BackupFileName(const QDate& day, int number = 1);
    // Where the day's backup of the data folder goes: the first of the day's names that is free or holds a backup of
    // this same data folder.
    static QString BackupPath(const QString& dataFolder, const QString& backupFolder, const QDate& day);
    // The data folder's files in the order they go into the backup: patterns and names, relative to it.
    static QStringList ContentsList();

    QLabel* lblFile = nullptr;
    QLineEdit* txtArchiveFile = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // Only the backup itself closes the window.
    void reject() override;

private:
    void BuildControls();
    void RunBackup();
    void ReportFailure();

    QString m_zipFileName;
    QString m_errorText;
    bool m_started = false;
    bool m_finished = false;
};

}  // namespace kyt
