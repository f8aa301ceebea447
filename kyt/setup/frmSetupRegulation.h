#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kytdb {
class PilotSettings;
}

namespace kyt {

class ApproachCurrencyBox;
class DutyTotalsGrid;
class DutyUnitsGrid;
class FlightTotalsGrid;
class InstrumentApproachesGrid;
class NumberTotalsGrid;
class RegulationGrid;

// The totals that a crew member's rule set keeps, one tab each, with the limits and days the user may change:
// every grid when the rule set is the user's own ("(Custom)"), else only the approaches and what each flight
// total's own flags open. It works on the two settings objects it is given and reads or writes no file: OK writes
// the same values into both, or into neither when one cannot take them; Cancel leaves both untouched.
class frmSetupRegulation : public QDialog {
    Q_OBJECT

public:
    explicit frmSetupRegulation(QWidget* parent = nullptr);
    ~frmSetupRegulation() override;

    // Keeps the working settings (which fill the grids), the crew member's second settings object from which
    // settings are copied to others, and whether the rule set's totals may be edited; then fills every tab and
    // shows the first. Both objects must exist, and the window is initialised once.
    void Initialize(std::shared_ptr<kytdb::PilotSettings> objPilotSettings,
                    std::shared_ptr<kytdb::PilotSettings> objPilotSettingsForCopying, bool bEditable);

    // The tabs in the order in which they stand.
    enum Tab {
        kDutyTotalsTab,
        kDutyUnitNamesTab,
        kAircraftTypeTotalsTab,
        kFlightTotalsTab,
        kSectorsTotalsTab,
        kFlightTakeoffsAndLandingsTab,
        kInstrumentTotalsTab,
        kNightFlightTotalsTab,
        kNightTakeoffsAndLandingsTab,
        kInstrumentChecksTab,
    };

    QLabel* lblInstrumentApproachesCurrent(int index) const;

    QTabWidget* tabMain = nullptr;
    DutyTotalsGrid* grdDutyTotals = nullptr;
    QLabel* lblDutyUnitsBreakdown = nullptr;
    DutyUnitsGrid* grdDutyUnits = nullptr;
    NumberTotalsGrid* grdAircraftTypeTotals = nullptr;
    FlightTotalsGrid* grdFlightTotals = nullptr;
    NumberTotalsGrid* grdSectorTotals = nullptr;
    NumberTotalsGrid* grdTakeoffsAndLandings = nullptr;
    NumberTotalsGrid* grdInstrumentTimes = nullptr;
    NumberTotalsGrid* grdNightFlightTotals = nullptr;
    NumberTotalsGrid* grdNightTakeoffsAndLandings = nullptr;
    InstrumentApproachesGrid* grdInstrumentApproaches = nullptr;
    QLineEdit* txtInstrumentApproachesCurrentMinRequired = nullptr;
    QLineEdit* txtInstrumentApproachesCurrentRequiredInDays = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    QWidget* NewPage();
    void AddPage(QWidget* page, const QString& caption, const std::vector<QWidget*>& contents);
    QWidget* NewApproachesSentence(QWidget* page);
    void MakeApproachCurrencyBoxes();

    void Load();
    void OK();
    bool CommitOpenEdits();
    bool RefuseDuplicateDays();
    // A value that a settings object would refuse is found before either object is changed, and told.
    bool ValuesCanBeStored();
    void StoreTotals(kytdb::PilotSettings& target, QString& writing) const;

    std::array<QLabel*, 3> m_lblInstrumentApproachesCurrent{};
    std::unique_ptr<ApproachCurrencyBox> m_approachesRequired;
    std::unique_ptr<ApproachCurrencyBox> m_approachesRequiredInDays;
    std::shared_ptr<kytdb::PilotSettings> m_settings;
    std::shared_ptr<kytdb::PilotSettings> m_settingsForCopying;
    bool m_editable = false;
};

}  // namespace kyt
