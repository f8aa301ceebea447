/*
 * Shows the day's flight time, the rolling totals and a maximum for the day that follows two other
 * panes. Link subscribes to the duty times and sectors panes, and each of their signals leads to
 * ShowDayMaximum, which gathers the inputs afresh through CurrentMaximum. Display keeps the rule
 * set and fills the box but leaves the maximum alone, so a new rule set reaches that label with
 * the next Link or signal.
 */
#include "kyt/panes/FlightTimesPane.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

#include "kyt/panes/DayMaximumDisplay.h"
#include "kyt/panes/FlightDayMaximum.h"
#include "kyt/panes/FlightTotalsDisplay.h"
#include "kyt/panes/PaneLook.h"
#include "kyt/panes/PaneMessages.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/LinkLabel.h"
#include "kyt/toolkit/ProgramInfo.h"
#include "kyt/toolkit/TextNumber.h"
#include "kytdb/settings/PilotHours.h"

namespace kyt {

FlightTimesPane::FlightTimesPane(QWidget* parent) : IFlightTimesPane(parent) {
    PaneLook::SetUpPane(*this, QStringLiteral("flightTimesPane"), {0, 0, 8910, 1440});
    fraFlightTimes =
        PaneLook::NewFrame(*this, QStringLiteral("fraFlightTimes"), QStringLiteral("Flight Times"), {0, 0, 8880, 1395});
    QWidget& frame = *fraFlightTimes;
    lblDay = PaneLook::NewTitle(frame, QStringLiteral("lblDay"), QStringLiteral("Day"), {1260, 300, 495, 255});
    mskFlight = PaneLook::NewHoursDisplay(frame, QStringLiteral("mskFlight"), {1260, 540, 675, 255});
    lblDayMaxHours = DayMaximumDisplay::NewLink(frame, {1620, 300, 915, 195});
    lblLimitResetInfo = PaneLook::NewLabel(frame, QStringLiteral("lblLimitResetInfo"), QStringLiteral("Limit / Reset:"),
                                           {135, 300, 1035, 255});
    lblCompletedTitle = PaneLook::NewLabel(frame, QStringLiteral("lblCompletedTitle"), QStringLiteral("Completed:"),
                                           {135, 600, 855, 255});
    lblRemainingTitle = PaneLook::NewLabel(frame, QStringLiteral("lblRemainingTitle"), QStringLiteral("Remaining:"),
                                           {135, 960, 855, 255});
    totals = new FlightTotalsDisplay(frame);
    // textChanged also fires for text set by code, which is how setFlightTime leads to
    // FlightTimeChanged.
    connect(mskFlight, &QLineEdit::textChanged, this, [this] { PaneMessages::Run([this] { TextChanged(); }); });
    connect(lblDayMaxHours, &LinkLabel::Click, this, [this] {
        PaneMessages::Run([this] {
            // The maximum is worked out again at the click, so the explanation fits what the
            // linked panes hold at that moment.
            PaneMessages::ShowInformation(this, ProgramInfo::ProgramTitle(), CurrentMaximum().Explanation());
        });
    });
}

FlightTimesPane::~FlightTimesPane() {
    // The handlers capture this pane, and QObject's own destructor would drop the connections only
    // after the members here are gone.
    Unlink();
}

void FlightTimesPane::Initialize() {
    show();
}

void FlightTimesPane::UpdateTitles(const kytdb::PilotSettings& settings) {
    totals->UpdateTitles(settings);
}

void FlightTimesPane::Display(std::shared_ptr<kytdb::ICAORegulation> regulation, std::shared_ptr<kytdb::Pilot>,
                              const kytdb::PilotHours& hours) {
    m_regulation = std::move(regulation);
    {
        LoadingGuard::Scope loading(m_loading);
        setFlightTime(hours.FlightTime());
    }
    m_edited = false;
}

void FlightTimesPane::Link(IDutyTimesPane* duty, ISectorsPane* sectors) {
    // Dropping the old links first keeps a repeated Link from running the handler twice or
    // following panes that were replaced. Either pointer may be null.
    Unlink();
    m_duty = duty;
    m_sectors = sectors;
    // Each follower's handler shows a library error itself, so the pane that raised the event goes on.
    const auto recompute = [this] { PaneMessages::Run([this] { ShowDayMaximum(); }); };
    if (duty != nullptr) {
        // The loop needs all four signals to have the same signature, since their member pointers
        // must share one type.
        for (auto signal : {&IDutyTimesPane::DutyTimesChanged, &IDutyTimesPane::ConsiderMyselfFitForAnExtensionChanged,
                            &IDutyTimesPane::MusteringOperationChanged, &IDutyTimesPane::CrewConfigurationChanged}) {
            m_links.push_back(connect(duty, signal, this, recompute));
        }
    }
    if (sectors != nullptr) m_links.push_back(connect(sectors, &ISectorsPane::SectorsChanged, this, recompute));
    // The signals report later changes only, so the present state is shown here.
    ShowDayMaximum();
}

void FlightTimesPane::Unlink() {
    for (const auto& link : m_links) disconnect(link);
    m_links.clear();
}

void FlightTimesPane::DisplayTotals(const kytdb::PilotTotals& dayTotals, const kytdb::PilotSettings& settings) {
    totals->DisplayTotals(dayTotals, settings);
}

float FlightTimesPane::FlightTime() const {
    // The box's text is the only copy of the time, so the caller gets the hours as shown: 7.21 set
    // becomes "07.2" and reads back as 7.2.
    return static_cast<float>(TextNumber::Leading(mskFlight->text()));
}

void FlightTimesPane::setFlightTime(float hours) {
    mskFlight->setText(DisplayFormat::TwoDigitHours(hours));
}

bool FlightTimesPane::HasFlightTime() const {
    // The test sees the shown tenths, so 0.04 hours, shown as "00.0", counts as no flight time.
    return FlightTime() != 0.0f;
}

void FlightTimesPane::TextChanged() {
    if (m_loading.Loading()) return;
    // The main window hears of the new time before the pane counts it as an edit, which a failing follower does
    // not undo: the box holds the new time all the same.
    const auto markEdited = qScopeGuard([this] { m_edited = true; });
    emit FlightTimeChanged();
}

FlightDayMaximum FlightTimesPane::CurrentMaximum() const {
    FlightDayMaximum maximum;
    maximum.regulation = m_regulation;
    // The QPointer turns null when the linked pane is destroyed. The duties then stay null, for
    // which Hours gives 0.
    if (m_duty) {
        maximum.duties = m_duty->GetDutyTimesOrNothingWhenInvalid();
        maximum.fitForExtension = m_duty->ConsiderMyselfFitForAnExtension();
        maximum.musteringOperation = m_duty->MusteringOperation();
        maximum.crewConfiguration = m_duty->CrewConfiguration();
    }
    maximum.sectors = m_sectors ? m_sectors->Sectors() : int16_t{0};
    return maximum;
}

void FlightTimesPane::ShowDayMaximum() {
    DayMaximumDisplay::Show(*lblDayMaxHours, CurrentMaximum().Hours());
}

}  // namespace kyt
