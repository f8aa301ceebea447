#pragma once

#include <QDialog>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace kytdb {
class PilotSettings;
class PilotSettingsCopyOptions;
}  // namespace kytdb

namespace kyt {

// Copies the chosen parts of one crew member's settings to every other crew member of a crew group, after the
// user confirmed it. The library does the copying, writing each target at once; the crew members it skipped,
// because another program has them open, are named to the user.
class frmSetupCopy : public QDialog {
    Q_OBJECT
public:
    explicit frmSetupCopy(QWidget* parent = nullptr);

    // The settings to copy from; the crew member they belong to is left out of the copy.
    void Initialize(std::shared_ptr<kytdb::PilotSettings> objSourceSettings);

    QLabel* lblCrewGroup = nullptr;
    QComboBox* cmbCrewGroup = nullptr;
    QLabel* lblSettings = nullptr;
    QCheckBox* chkCopyRegulation = nullptr;
    QCheckBox* chkCopyDutyTotals = nullptr;
    QCheckBox* chkCopyAircraftTypeTotals = nullptr;
    QCheckBox* chkCopyFlightTotals = nullptr;
    QCheckBox* chkCopySectors = nullptr;
    QCheckBox* chkCopyFlightTakeoffsAndLandingsTotals = nullptr;
    QCheckBox* chkCopyInstrumentTotals = nullptr;
    QCheckBox* chkCopyNightFlightTotals = nullptr;
    QCheckBox* chkCopyNightFlightTakeoffsAndLandingsTotals = nullptr;
    QCheckBox* chkCopyInstrumentApproaches = nullptr;
    QCheckBox* chkCopyBaseLocation = nullptr;
    QCheckBox* chkCopyCurrencyCheckNames = nullptr;
    QCheckBox* chkCopyCurrencyDaysNotice = nullptr;
    QCheckBox* chkCopyDutyUnits = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    QCheckBox* NewBox(const QString& caption, const char* name, bool indented);
    void Form_Load();
    void chkCopyRegulation_Click(bool checked);
    void cmdOK_Click();
    bool AnyOptionSelected() const;
    std::shared_ptr<kytdb::PilotSettingsCopyOptions> GetCopyOptions() const;

    std::vector<QCheckBox*> m_boxes;
    std::vector<QCheckBox*> m_regulationDetails;
    std::shared_ptr<kytdb::PilotSettings> m_source;
};

}  // namespace kyt
