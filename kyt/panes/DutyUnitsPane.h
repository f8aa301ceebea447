#pragma once

#include <array>
#include <memory>

#include "kyt/panes/DayPane.h"
#include "kyt/panes/LoadingGuard.h"

class QGroupBox;
class QLabel;

namespace kytdb {
class KytTime;
}

namespace kyt {

class MaskedBox;

// The duty units of one day: up to 16 hour values, each under the name the crew member's settings give it. It
// follows the pane protocol but is placed on no tab: a window that records duty units places it. Units 1 to 16
// are at index 0 to 15 of the arrays.
class DutyUnitsPane : public DayPane {
    Q_OBJECT
public:
    static constexpr int kUnits = 16;
    // A unit may hold more than a day's hours, up to this many.
    static constexpr double kMaxHours = 25.0;

    explicit DutyUnitsPane(QWidget* parent = nullptr);

    bool Edited() const override { return m_edited; }

    // Keeps the settings and names the units from them.
    void Initialize(std::shared_ptr<kytdb::PilotSettings> settings);
    // Shows and names the units that the settings enable; a unit without a name is hidden.
    void UpdateLabels();
    // Every unit, shown or not.
    void Display(const kytdb::PilotHours& hours);
    void Store(kytdb::PilotHours& hours);
    // All 16 units added up.
    std::shared_ptr<kytdb::KytTime> TotalTime() const;
    // One message for each unit out of range, in order, titled as given; the focus goes to the last failing box
    // that can take it.
    bool CheckEntiesValidWithMessageBox(const QString& title);

    QGroupBox* fraUnits = nullptr;
    QLabel* lblDutyUnits = nullptr;
    std::array<MaskedBox*, kUnits> mskDutyUnit{};
    std::array<QLabel*, kUnits> lblDutyUnitsTitle{};

private:
    double Hours(int index) const;
    QString UnitName(int index) const;

    LoadingGuard m_loading;
    bool m_edited = false;
    std::shared_ptr<kytdb::PilotSettings> m_settings;
};

}  // namespace kyt
