#pragma once

#include "kyt/panes/INightFlightPane.h"
#include "kyt/panes/LoadingGuard.h"

class QGroupBox;
class QLabel;
class QLineEdit;

namespace kyt {

class MaskedBox;
class TakeoffLandingCounts;

// The night flight pane: the day's night flight time, which the pane shows but the user does not type (the
// logbook fills it), the night take-offs and landings the user types, their totals over the crew member's
// look-back periods, and the due and required figures of the night take-off and landing recency requirement.
class NightFlightPane : public INightFlightPane {
    Q_OBJECT
public:
    explicit NightFlightPane(QWidget* parent = nullptr);

    bool Edited() const override { return m_edited; }

    void Initialize() override;
    void UpdateTitles(const kytdb::PilotSettings& settings) override;
    void Display(const kytdb::PilotHours& hours) override;
    void DisplayTotals(kytdb::PilotDay& day) override;
    void Store(kytdb::PilotHours& hours) override;
    bool EntriesAreValid() override;
    bool HasTakeOffsOrLandings() const override;
    float NightFlight() const override;
    // Shows the hours as "00.0"; outside Display the change counts as an edit.
    void setNightFlight(float hours) override;
    bool NightLandingsHasFocus() const;

    QGroupBox* fraNightFlight = nullptr;
    QLabel* lblCompleted = nullptr;
    QLabel* lblNightFlightDay = nullptr;
    QLineEdit* mskNightFlight = nullptr;
    QLabel* lblNightFlightTitle1 = nullptr;
    QLabel* lblNightFlightTotal1 = nullptr;
    QLabel* lblCountsDay = nullptr;
    TakeoffLandingCounts* counts = nullptr;
    MaskedBox* mskNightTakeoffs = nullptr;
    MaskedBox* mskNightLandings = nullptr;

private:
    void MarkEdited();

    LoadingGuard m_loading;
    bool m_edited = false;
};

}  // namespace kyt
