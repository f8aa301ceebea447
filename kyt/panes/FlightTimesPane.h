#pragma once

#include <QPointer>
#include <vector>

#include "kyt/panes/IDutyTimesPane.h"
#include "kyt/panes/IFlightTimesPane.h"
#include "kyt/panes/ISectorsPane.h"
#include "kyt/panes/LoadingGuard.h"

class QGroupBox;
class QLabel;
class QLineEdit;

namespace kyt {

class FlightTotalsDisplay;
class LinkLabel;
struct FlightDayMaximum;

// The flight times pane of the "Day Hours" tab: the day's flight time, which the pane shows but the user does not
// type (the logbook fills it), the day's maximum flight hours under the crew member's rule set for what the duty
// times and sectors panes hold, and the rolling flight totals. The pane stores nothing: the controller reads
// FlightTime.
class FlightTimesPane : public IFlightTimesPane {
    Q_OBJECT
public:
    explicit FlightTimesPane(QWidget* parent = nullptr);
    ~FlightTimesPane() override;

    bool Edited() const override { return m_edited; }

    void Initialize() override;
    void UpdateTitles(const kytdb::PilotSettings& settings) override;
    // The aircraft types play no part in what the pane shows.
    void SetAircraftList(std::shared_ptr<kytdb::Pilot>) override {}
    void Display(std::shared_ptr<kytdb::ICAORegulation> regulation, std::shared_ptr<kytdb::Pilot> pilot,
                 const kytdb::PilotHours& hours) override;
    void Link(IDutyTimesPane* duty, ISectorsPane* sectors) override;
    void DisplayTotals(const kytdb::PilotTotals& totals, const kytdb::PilotSettings& settings) override;
    float FlightTime() const override;
    // Shows the hours as "00.0"; outside Display a change tells FlightTimeChanged and then marks the pane edited.
    void setFlightTime(float hours) override;
    // The box always shows the day's total.
    void ViewTotalFlightTime() override {}
    bool HasFlightTime() const;

    QGroupBox* fraFlightTimes = nullptr;
    QLabel* lblDay = nullptr;
    QLineEdit* mskFlight = nullptr;
    LinkLabel* lblDayMaxHours = nullptr;
    QLabel* lblLimitResetInfo = nullptr;
    QLabel* lblCompletedTitle = nullptr;
    QLabel* lblRemainingTitle = nullptr;
    FlightTotalsDisplay* totals = nullptr;

private:
    void TextChanged();
    void Unlink();
    FlightDayMaximum CurrentMaximum() const;
    void ShowDayMaximum();

    LoadingGuard m_loading;
    bool m_edited = false;
    std::shared_ptr<kytdb::ICAORegulation> m_regulation;
    QPointer<IDutyTimesPane> m_duty;
    QPointer<ISectorsPane> m_sectors;
    std::vector<QMetaObject::Connection> m_links;
};

}  // namespace kyt
