#pragma once

#include <QDialog>
#include <memory>

#include "kyt/app/ExperienceFigures.h"
#include "kyt/toolkit/ControlAnchor.h"
#include "kyt/toolkit/FormRestore.h"
#include "kyt/toolkit/FormSizeRestrictor.h"
#include "kyt/toolkit/HeadersRestore.h"

class QLabel;
class QPushButton;

namespace kytdb {
class Pilot;
class PilotFlightHours;
}  // namespace kytdb

namespace kyt::platform {
class KytGrid;
struct GridEditEnding;
}  // namespace kyt::platform

namespace kyt {

class HeaderViewColumns;

// One crew member's flying experience per aircraft type as at a date, with the totals and the two grand figures
// under the grid. Every figure is the library's; only the remarks can be changed, and each is stored as soon as
// its edit ends.
class frmPilotExperienceSummary : public QDialog {
    Q_OBJECT

public:
    // The leaf columns of the grid.
    enum Column : int {
        kAircraftType = 1,
        kTotalTime = 2,
        kDateLastFlown = 3,
        kRemarks = 4,
        kFirstFigure = 5,
        kFirstDayNight = kFirstFigure + ExperienceFigures::kFirstDayNight,
        kLastDayNight = kFirstDayNight + ExperienceFigures::kDayNightCount - 1,
        kLastColumn = kFirstFigure + ExperienceFigures::kCount - 1,
    };
    static constexpr const char* kBroughtForward = "(Brought Fwd)";

    explicit frmPilotExperienceSummary(QWidget* owner = nullptr);
    ~frmPilotExperienceSummary() override;

    // Fills the window for the crew member as at the date; false (after telling the user) when the library could
    // not give the figures.
    bool Load(std::shared_ptr<kytdb::Pilot> pilot, double date);

    platform::KytGrid* grdTotals = nullptr;
    QPushButton* cmdPrint = nullptr;
    QLabel* lblTotalAeronauticalExperienceLabel = nullptr;
    QLabel* lblTotalAeronauticalExperience = nullptr;
    QLabel* lblGrandTotalFlyingHoursLabel = nullptr;
    QLabel* lblGrandTotalFlyingHours = nullptr;
    QLabel* lblHours[2] = {nullptr, nullptr};

private:
    void BuildControls();
    void AnchorControls();
    void BuildHeaders();
    void Fill();
    void AddRow(const QString& name, double date, const QString& remark, const kytdb::PilotFlightHours& hours,
                bool totals);
    void grdTotals_EditEnding(platform::GridEditEnding* edit);
    void cmdPrint_Click();

    std::shared_ptr<kytdb::Pilot> m_pilot;
    double m_date = 0.0;
    ControlAnchor m_anchor;
    FormRestore m_formRestore;
    FormSizeRestrictor m_sizeRestrictor;
    HeadersRestore m_headersRestore;
    HeaderViewColumns* m_columns = nullptr;
};

}  // namespace kyt
