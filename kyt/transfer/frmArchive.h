#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>
#include <optional>

#include "kyt/toolkit/RankedRegistryList.h"
#include "kyt/transfer/ArchiveObserver.h"
#include "kytdb/folder/DamagedCrewMember.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace kyt {

class Archive;
class ArchiveDisks;

// Copies crew members' files to a folder (backup) or back from one and merges them (restore), and sets up the
// automatic zip backup. Each run drives one archive engine and turns what it reports into the progress display
// and messages. Opened for the whole data folder, or for one crew member (PilotToArchive).
class frmArchive : public QDialog, private ArchiveObserver {
    Q_OBJECT

public:
    enum TabIndex { kBackupTab = 0, kRestoreTab = 1, kAutomaticBackupTab = 2 };

    explicit frmArchive(QWidget* parent = nullptr);
    ~frmArchive() override;

    // Whether the window can work on the data folder; the host shows it only then.
    bool Initialize();
    // Restricts the window to one crew member: the caption names them, the selection frames and the automatic
    // backup tab are hidden. A blank name raises error 1.
    void setPilotToArchive(const QString& strPilotName);
    QString PilotToArchive() const { return m_pilotToArchive; }
    bool IsBusy() const { return m_busy; }
    // What the runs ask of the disks under their folders: the system's unless a test gives its own.
    void setDisks(std::shared_ptr<const ArchiveDisks> disks) { m_disks = std::move(disks); }

    // The engine's switches for the visible tab's two boxes.
    bool CopyConfigFileChosen() const;
    bool OverwriteFilesChosen() const;

    QTabWidget* tabArchive = nullptr;
    QComboBox* cmbBackupTo = nullptr;
    QPushButton* cmdBackupBrowse = nullptr;
    QCheckBox* chkPromptOnOverwriteBackup = nullptr;
    QCheckBox* chkCopyConfigBackup = nullptr;
    QPushButton* cmdBackup = nullptr;
    QGroupBox* fraBackupPilotSelection = nullptr;
    QCheckBox* chkSelectedPilotsToBackup = nullptr;
    QListWidget* lstBackup = nullptr;
    QComboBox* cmbRestoreFrom = nullptr;
    QPushButton* cmdRestoreBrowse = nullptr;
    QCheckBox* chkPromptOnOverwriteRestore = nullptr;
    QCheckBox* chkCopyConfigRestore = nullptr;
    QPushButton* cmdRestore = nullptr;
    QGroupBox* fraRestorePilotSelection = nullptr;
    QCheckBox* chkSelectedPilotsToRestore = nullptr;
    QListWidget* lstRestore = nullptr;
    QCheckBox* chkAutomaticBackupRun = nullptr;
    QLabel* lblAutomaticBackupFolder = nullptr;
    QLineEdit* txtAutomaticBackupFolder = nullptr;
    QPushButton* cmdAutomaticBackupFolderBrowse = nullptr;
    QPushButton* cmdBackupAllPilots = nullptr;
    QLabel* lblCopyStatus = nullptr;
    QProgressBar* prgCopyStatus = nullptr;
    QPushButton* cmdClose = nullptr;

public slots:
    // Refused while a run is under way.
    void done(int result) override;

protected:
    // Escape is the Close button: it keeps the automatic backup choice, as the window's close box does not.
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct CopyTab;

    void BuildControls();
    QWidget* BuildCopyTab(CopyTab& tab, const QString& caption, const QString& directions, const QString& pathLabel,
                          const QString& browseTip);
    QWidget* BuildAutomaticBackupTab();
    void ConnectControls();
    void Form_Load();
    void RunProcedure(int eProcedure);
    bool TellZipRestore(const QString& path);
    bool ValidatePath(QComboBox& combo);
    QStringList PilotsToCopy(int eProcedure, const QString& source) const;
    void Browse(QComboBox& combo, const QString& title);
    void SelectedPilotsClicked(int eProcedure);
    void FillPilotList(QListWidget& list, QCheckBox& box, const QString& folder);
    static void AddPilotItem(QListWidget& list, const QString& name,
                             const std::optional<kytdb::DamagedCrewMember>& damaged);
    void BrowseAutomaticBackupFolder();
    void BackupAllPilots();
    void CloseSaving();
    void SetBusy(bool busy);
    OverwriteAnswer AskOverwrite(const QString& question);

    // What the engine reports.
    void Status(const QString& strStatus) override;
    OverwriteAnswer OverwriteFile(const QString& strFile) override;
    OverwriteAnswer OverwriteCrewMember(const QString& strPilot, const QString& strFolder) override;
    void ErrorNoFiles() override;
    void GeneralError(const QString& strError) override;
    void FloppyDriveInaccessable() override;
    bool FloppyInsertNext() override;
    void FileCopy(const QString& strFile, int intPercentage) override;
    void LocalDriveFull() override;
    void CompletedSuccessfully() override;
    void DiskReportedAnError(const QString& text) override;
    void CompletedWithCrewLeftOut(const std::vector<LeftOutCrewMember>& leftOut, const QStringList& copied,
                                  const QStringList& kept) override;

    QString m_pilotToArchive;
    bool m_busy = false;
    std::unique_ptr<Archive> m_archive;
    std::shared_ptr<const ArchiveDisks> m_disks;
    // The run's chosen folder and the one it writes, named in the messages about them.
    QString m_chosenFolder;
    QString m_writtenFolder;
    bool m_restoring = false;
    RankedRegistryList m_pathList;
};

}  // namespace kyt
