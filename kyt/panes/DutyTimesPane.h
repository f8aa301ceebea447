#pragma once

#include <QMetaObject>
#include <QPointer>
#include <array>
#include <memory>

#include "kyt/panes/DutyOptionRows.h"
#include "kyt/panes/IDutyTimesPane.h"
#include "kyt/panes/ISectorsPane.h"
#include "kyt/panes/LoadingGuard.h"
#include "kytdb/core/CrewConfigurationType.h"
#include "kytdb/core/DutyRestLocationType.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace kyt {

class DutyTotalsDisplay;
class LinkLabel;
class MaskedBox;
struct DutyDayMaximum;

// The duty times pane of the "Day Hours" tab: the day's two duty periods as four-digit 24-hour times, the facts
// that the crew member's rule set asks for (crew configuration, rest location between split duties, off-duty time
// displacement, fitness for an extension, urgent, mustering and flight-training operations), the day's maximum
// duty with its explanation, and the rolling duty totals. Duties 1 and 2 are at index 0 and 1 of the box arrays.
class DutyTimesPane : public IDutyTimesPane {
    Q_OBJECT
public:
    explicit DutyTimesPane(QWidget* parent = nullptr);
    ~DutyTimesPane() override;

    bool Edited() const override { return m_edited; }

    void Initialize() override;
    void UpdateTitles(const kytdb::PilotSettings& settings) override;
    void UpdateLayout(std::shared_ptr<kytdb::ICAORegulation> regulation) override;
    void Display(std::shared_ptr<kytdb::ICAORegulation> regulation, std::shared_ptr<kytdb::Pilot> pilot,
                 const kytdb::PilotHours& hours) override;
    void Link(ISectorsPane* sectors) override;
    void DisplayTotals(const kytdb::PilotTotals& totals) override;
    bool CheckDutyTimesValid() override;
    std::shared_ptr<kytdb::DutyTimes> GetDutyTimes() const override;
    void Store(kytdb::PilotHours& hours) override;
    void SetFocusOnFirstInput() override;

    std::shared_ptr<kytdb::DutyTimes> GetDutyTimesOrNothingWhenInvalid() const override;
    bool ConsiderMyselfFitForAnExtension() const override;
    bool MusteringOperation() const override;
    kytdb::CrewConfigurationType CrewConfiguration() const override;

    QGroupBox* fraDuty = nullptr;
    QLabel* lblSignOn = nullptr;
    QLabel* lblSignOff = nullptr;
    std::array<QLabel*, 2> lblDutyTimeTitle{};
    std::array<MaskedBox*, 2> mskDutyOn{};
    std::array<MaskedBox*, 2> mskDutyOff{};
    QLineEdit* mskDutyInfo = nullptr;
    QLabel* lblShiftType = nullptr;
    QLabel* lblCompletedTitle = nullptr;
    QLabel* lblRemainingTitle = nullptr;
    QLabel* lblDayTitle = nullptr;
    QLabel* lblDutyDay = nullptr;
    LinkLabel* lblDayMaxHours = nullptr;
    DutyTotalsDisplay* totals = nullptr;
    QLabel* lblCrewConfiguraton = nullptr;
    QComboBox* cmbCrewConfiguration = nullptr;
    QLabel* lblRestLocationTitle = nullptr;
    QComboBox* cmbRestLocation = nullptr;
    QLabel* lblOffDuty = nullptr;
    QComboBox* cmbOffDutyDirection = nullptr;
    MaskedBox* mskOffDutyHoursDisplacement = nullptr;
    QLabel* lblOffDutyHours = nullptr;
    QCheckBox* chkFitForExtension = nullptr;
    QCheckBox* chkConductingFlightTraining = nullptr;
    QCheckBox* chkUrgentOperation = nullptr;
    QCheckBox* chkMusteringOperation = nullptr;

private:
    void CreateControls();
    void CreateOptionControls();
    void ConnectInputs();
    // An option that changes the day's limits was changed outside loading.
    void LimitInputChanged();
    void DutyBoxLeft();
    void FlightTrainingClicked(bool checked);
    void ShowMaximumExplanation();

    bool Fail(const QString& text, const QString& title, QWidget* focus);
    kytdb::DutyRestLocationType RestLocation() const;
    void RebuildRestLocations();
    void ChooseRestLocation(kytdb::DutyRestLocationType location);
    DutyDayMaximum CurrentMaximum() const;
    void ShowDayMaximum();

    LoadingGuard m_loading;
    bool m_edited = false;
    std::shared_ptr<kytdb::ICAORegulation> m_regulation;
    std::shared_ptr<kytdb::Pilot> m_pilot;
    double m_date = 0.0;
    // The shown day's crew configuration, which the list may not hold.
    kytdb::CrewConfigurationType m_dayCrewConfiguration = kytdb::dbCrewConfigurationSinglePilot;
    QPointer<ISectorsPane> m_sectors;
    QMetaObject::Connection m_sectorsConnection;
    DutyOptionRows m_optionRows;
};

}  // namespace kyt
