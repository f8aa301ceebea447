#pragma once

#include <array>

#include "kyt/panes/IInstrumentChecksPane.h"
#include "kyt/panes/LoadingGuard.h"

class QCheckBox;
class QGroupBox;
class QLabel;

namespace kyt {

// The instrument checks pane: one box for each kind of instrument approach the crew member keeps current, ticked
// when it was flown on the day, the days until each falls due, and the due and required figures of the approach
// recency requirement. Approaches 1 to 6 are at index 0 to 5 of the arrays.
class InstrumentChecksPane : public IInstrumentChecksPane {
    Q_OBJECT
public:
    static constexpr int kApproaches = 6;

    explicit InstrumentChecksPane(QWidget* parent = nullptr);

    bool Edited() const override { return m_edited; }

    void Initialize() override;
    // Names the boxes from the settings and shows the enabled ones; a disabled one leaves a gap.
    void UpdateTitles(const kytdb::PilotSettings& settings) override;
    // Every box takes the day's tick, hidden or not.
    void Display(const kytdb::PilotHours& hours) override;
    void DisplayTotals(kytdb::PilotDay& day) override;
    // Every box is written, hidden or not.
    void Store(kytdb::PilotHours& hours) override;
    bool HasInstrumentEntry() const override;

    QGroupBox* fraInstrumentChecks = nullptr;
    QLabel* lblApproachTitle = nullptr;
    QLabel* lblDueDaysTitle = nullptr;
    std::array<QCheckBox*, kApproaches> chkInstrumentApproach{};
    std::array<QLabel*, kApproaches> lblInstrumentApproachTotal{};
    QLabel* lblDueTitle = nullptr;
    QLabel* lblDue = nullptr;
    QLabel* lblRequiredTitle = nullptr;
    QLabel* lblRequired = nullptr;

private:
    void ShowApproach(int index);

    LoadingGuard m_loading;
    bool m_edited = false;
    std::array<bool, kApproaches> m_enabled{};
};

}  // namespace kyt
