#pragma once

#include "kyt/panes/IInstrumentPane.h"
#include "kyt/panes/LoadingGuard.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace kyt {

// The instrument pane: the day's instrument flight or simulator time and instrument ground time, which the pane
// shows but the user does not type (the logbook fills them), their sum, whether an instrument flight check was
// done, the instrument totals over the crew member's look-back periods and the days until the next check is due.
class InstrumentPane : public IInstrumentPane {
    Q_OBJECT
public:
    explicit InstrumentPane(QWidget* parent = nullptr);

    bool Edited() const override { return m_edited; }

    void Initialize() override;
    void UpdateTitles(const kytdb::PilotSettings& settings) override;
    void Display(const kytdb::PilotHours& hours) override;
    void DisplayTotals(kytdb::PilotDay& day) override;
    void Store(kytdb::PilotHours& hours) override;
    float InstrumentGround() const override;
    float InstrumentFlightOrSimulator() const override;
    // Both writes count as edits.
    void DisplayExplicitly(float instrumentFlight, float instrumentGround) override;
    // The ground box only shows hours and takes no focus.
    void InstrumentGroundSetFocus() override;

    QGroupBox* fraInstrumentSimulator = nullptr;
    QLabel* lblInstrumentFlightOrSim = nullptr;
    QLineEdit* mskFlightOrSim = nullptr;
    QLabel* lblInstrumentFlightOrSimTotalLabel = nullptr;
    QLabel* lblFlightOrSimulatorTotal = nullptr;
    QLabel* lblInstrumentFlightAddSymbol = nullptr;
    QLabel* lblGroundTitle = nullptr;
    QLineEdit* mskInstrumentGround = nullptr;
    QLabel* lblInstrumentGroundTotalTitle = nullptr;
    QLabel* lblInstrumentGroundTotal = nullptr;
    QLabel* lblInstrumentFlightEqualsSymbol = nullptr;
    QLabel* lblInstrumentTimeTitle = nullptr;
    QLabel* lblInstrumentTime = nullptr;
    QLabel* lblInstrumentTimeTotalTitle = nullptr;
    QLabel* lblInstrumentTimeTotal = nullptr;
    QFrame* lineSeparator = nullptr;
    QLabel* lblInstrumentFlightCheckTitle = nullptr;
    QCheckBox* chkIFCheck = nullptr;
    QLabel* lblCheckPeriodTitle = nullptr;
    QLabel* lblInstrumentCheckTotal1 = nullptr;

private:
    void CreateControls(QWidget& frame);
    void TimeChanged();

    LoadingGuard m_loading;
    bool m_edited = false;
};

}  // namespace kyt
