#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kytdb {
class Pilot;
}

namespace kyt {

// The comma-separated export window: a date range and a location, for the crew member open in the main window (a
// file) or for every crew member (a folder).
class frmDataExport : public QDialog {
    Q_OBJECT

public:
    explicit frmDataExport(QWidget* parent = nullptr);
    ~frmDataExport() override;

    // One crew member into a file; the location last exported to, else the data folder.
    void Initialize(std::shared_ptr<kytdb::Pilot> objPilot);
    // Every crew member into a folder, which only the browser changes.
    void InitializeForAllPilots();

    QLabel* lblTitle = nullptr;
    QGroupBox* fraExportDetails = nullptr;
    QLabel* lblBeginningDate = nullptr;
    QDateEdit* dtpBeginningDate = nullptr;
    QLabel* lblEndingDate = nullptr;
    QDateEdit* dtpEndingDate = nullptr;
    QLabel* lblExportLocation = nullptr;
    QLineEdit* txtExportLocation = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QProgressBar* prgExport = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdClose = nullptr;

public slots:
    // Ignored while an export runs.
    void reject() override;

private:
    void BuildControls();
    void SetDefaultDates();
    void cmdOpen_Click();
    void cmdExport_Click();
    bool ValidateEntries();
    void RunExport();
    void SetBusy(bool busy);

    std::shared_ptr<kytdb::Pilot> m_pilot;
    int32_t m_mode = 1;
    bool m_busy = false;
};

}  // namespace kyt
