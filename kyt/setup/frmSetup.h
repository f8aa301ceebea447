#pragma once

#include <QDate>
#include <QDialog>
#include <QString>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kytdb {
class Pilot;
class PilotAircraftTypeKYT;
class PilotDetails;
class PilotSettings;
}  // namespace kytdb

namespace kyt {

class BaseLocation;
namespace platform {
class KytGrid;
struct GridEditEnding;
}  // namespace platform

// One crew member's setup: personal details and base, the rule set and its totals, crew group, currency-check
// notice, the record the main window opens to, report certification and the logbook's instructor titles. Two
// pages that are not shown keep the duty-time aircraft types and the starting grand total; what they hold is
// written back only when it was changed. Everything is edited in memory and written on OK; Cancel writes nothing.
class frmSetup : public QDialog {
    Q_OBJECT
public:
    explicit frmSetup(QWidget* parent = nullptr);
    ~frmSetup() override;

    // Fills the dialog for the crew member. usedAdminPassword: the crew member was opened with the administrator's
    // password, which alone allows copying settings to others. Called once, before the dialog is shown.
    void Initialize(std::shared_ptr<kytdb::Pilot> objPilot, bool usedAdminPassword);

    enum Page { kPersonalDetailsPage, kOptionsPage, kAircraftPage, kFlightHoursPage, kLogbookPage };
    static constexpr int kDetails = 8;

    // Index 1 to 8, as the details are numbered, but 5: the address, txtAddress, takes several lines.
    QLineEdit* txtDetails(int index) const;

    QTabWidget* SSTabSetup = nullptr;
    // Page 0.
    QPlainTextEdit* txtAddress = nullptr;  // detail 5, the one of several lines
    kyt::BaseLocation* BaseLocation = nullptr;
    // Page 1.
    QComboBox* cmbRegulations = nullptr;
    QPushButton* cmdRegulationAdvanced = nullptr;
    QComboBox* cmbCrewGroup = nullptr;
    QLineEdit* txtDaysAdvance = nullptr;
    QComboBox* cmbOpenToRecord = nullptr;
    QCheckBox* chkDisplayReportCertification = nullptr;
    // Page 2.
    QComboBox* cmbAircraftSelection = nullptr;
    QLineEdit* txtName = nullptr;
    std::array<QRadioButton*, 2> optTurbine{};  // 0 piston, 1 turbine
    std::array<QRadioButton*, 2> optMulti{};    // 0 single, 1 multi
    QLineEdit* txtStartHours = nullptr;
    QDateEdit* dtpHoursRefDate = nullptr;
    QCheckBox* chkAircraftDef = nullptr;
    // Page 3.
    QLineEdit* txtTotalFlightHrs = nullptr;
    QDateEdit* dtpFlightTotalDate = nullptr;
    // Page 4.
    platform::KytGrid* grdInstructorTitles = nullptr;

    QPushButton* cmdCopySettings = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a hidden page showed, so that OK writes only what the user changed there.
    struct SlotShown {
        QString name;
        bool turbine = false;
        bool multi = false;
        QString hours;
        QDate date;
    };

    QWidget* NewPage(const QString& caption);
    void MakePersonalDetailsPage();
    void MakeOptionsPage();
    void MakeAircraftPage();
    void MakeFlightHoursPage();
    void MakeLogbookPage();
    void Form_Load();

    void DisplayDetails(const kytdb::PilotDetails& details);
    void DisplayOptions(kytdb::PilotSettings& settings);
    void DisplayCrewGroup(const kytdb::PilotSettings& settings);
    void DisplayAircraftType(int slot);
    void StoreAircraftType(int slot);
    void StoreOptions(kytdb::PilotSettings& settings);
    void StoreDetails(kytdb::PilotDetails& details) const;
    void SaveSetup();

    void cmbAircraftSelection_Click(int position);
    void cmbRegulations_Click();
    void cmdRegulationAdvanced_Click();
    void cmdCopySettings_Click();
    void cmdOK_Click();
    void grdInstructorTitles_EditEnding(platform::GridEditEnding* edit);
    bool TitleEditCommitted();
    bool BaseLocationValid();

    std::shared_ptr<kytdb::Pilot> m_pilot;
    std::shared_ptr<kytdb::PilotSettings> m_settings;
    std::shared_ptr<kytdb::PilotSettings> m_settingsForCopying;
    std::array<std::shared_ptr<kytdb::PilotAircraftTypeKYT>, 3> m_aircraft{};
    std::array<SlotShown, 3> m_slotShown{};
    std::array<bool, 3> m_slotChanged{};
    std::array<QLineEdit*, kDetails> m_txtDetails{};
    int m_defaultAircraft = 0;
    int m_defaultAircraftShown = 0;
    int m_aircraftShown = 0;
    QString m_totalFlightHoursShown;
    QDate m_flightTotalDateShown;
    bool m_loading = false;
};

}  // namespace kyt
