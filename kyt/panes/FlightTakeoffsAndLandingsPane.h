#pragma once

#include "kyt/panes/IFlightTakeoffsAndLandingsPane.h"
#include "kyt/panes/LoadingGuard.h"

class QGroupBox;
class QLabel;

namespace kyt {

class MaskedBox;
class TakeoffLandingCounts;

// The take-offs and landings pane: the day's numbers of take-offs and landings, their totals over the crew
// member's look-back period, and the due and required figures of the take-off and landing recency requirement.
class FlightTakeoffsAndLandingsPane : public IFlightTakeoffsAndLandingsPane {
    Q_OBJECT
public:
    // The most of either that a day record holds.
    static constexpr int16_t kMaxCount = 24;

    explicit FlightTakeoffsAndLandingsPane(QWidget* parent = nullptr);

    bool Edited() const override { return m_edited; }

    void Initialize() override;
    void UpdateTitles(const kytdb::PilotSettings& settings) override;
    void Display(const kytdb::PilotHours& hours) override;
    void DisplayTotals(kytdb::PilotDay& day) override;
    void Store(kytdb::PilotHours& hours) override;
    bool HasTakeOffsOrLandings() const override;
    bool EntriesAreValid() override;

    QGroupBox* fraMain = nullptr;
    QLabel* lblDay = nullptr;
    TakeoffLandingCounts* counts = nullptr;
    MaskedBox* mskTakeoffs = nullptr;
    MaskedBox* mskLandings = nullptr;

private:
    LoadingGuard m_loading;
    bool m_edited = false;
};

}  // namespace kyt
