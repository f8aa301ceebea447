#pragma once

#include "kyt/panes/ISectorsPane.h"
#include "kyt/panes/LoadingGuard.h"

class QGroupBox;
class QLabel;

namespace kyt {

class MaskedBox;

// The planned sectors pane: the day's number of sectors, an input of the day's duty and flight maxima, and the
// sectors of the crew member's look-back period up to the day. Every change of the number outside a display tells
// the followers through SectorsChanged.
class SectorsPane : public ISectorsPane {
    Q_OBJECT
public:
    explicit SectorsPane(QWidget* parent = nullptr);

    bool Edited() const override { return m_edited; }

    void Initialize() override;
    void UpdateTitles(const kytdb::PilotSettings& settings) override;
    void Display(const kytdb::PilotHours& hours) override;
    void DisplayTotals(kytdb::PilotDay& day) override;
    bool EntryIsValid() override;
    int16_t Sectors() const override;
    void FlightTimeChanged(float flightTime) override;
    void Store(kytdb::PilotHours& hours) override;

    QGroupBox* fraSectors = nullptr;
    QLabel* lblSectorsDayTitle = nullptr;
    MaskedBox* mskSectorsDay = nullptr;
    QLabel* lblSectorsTotalTitle1 = nullptr;
    QLabel* lblSectorsTotal1 = nullptr;

private:
    void TextChanged();

    LoadingGuard m_loading;
    bool m_edited = false;
};

}  // namespace kyt
