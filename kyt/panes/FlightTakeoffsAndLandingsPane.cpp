/*
 * Shows and takes in the day's take-off and landing counts, leaving the boxes and totals to a
 * TakeoffLandingCounts child. The pane adds the edited mark, the choice of summary items and the
 * upper limit. Store writes the counts without checking them, so EntriesAreValid has to be asked
 * before it.
 */
#include "kyt/panes/FlightTakeoffsAndLandingsPane.h"

#include <QGroupBox>
#include <QLabel>

#include "kyt/panes/PaneLook.h"
#include "kyt/panes/PaneMessages.h"
#include "kyt/panes/TakeoffLandingCounts.h"
#include "kyt/toolkit/MaskedBox.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"

namespace kyt {

FlightTakeoffsAndLandingsPane::FlightTakeoffsAndLandingsPane(QWidget* parent) : IFlightTakeoffsAndLandingsPane(parent) {
    PaneLook::SetUpPane(*this, QStringLiteral("flightTakeoffsAndLandingsPane"), {0, 0, 6030, 1590});
    fraMain = PaneLook::NewFrame(*this, QStringLiteral("fraMain"), QStringLiteral("Flight Takeoffs and Landings"),
                                 {0, 0, 5995, 1575});
    lblDay = PaneLook::NewTitle(*fraMain, QStringLiteral("lblDay"), QStringLiteral("Day"), {1260, 300, 675, 255});
    // The 300 and 1260 repeat the top and left of the Day title above, so the title and the boxes
    // under it have to be moved together.
    TakeoffLandingCounts::Layout layout;
    layout.captionLeft = 135;
    layout.captionTops = {600, 960};
    layout.boxLeft = 1260;
    layout.rowTops = {540, 960};
    layout.titleTop = 300;
    layout.columnLefts = {2340, 3420, 4500};
    layout.boxPrefix = QStringLiteral("msk");
    layout.titleNames = {QStringLiteral("lblTitleTotal(1)"), QStringLiteral("lblTitleDue"),
                         QStringLiteral("lblTitleRequired")};
    counts = new TakeoffLandingCounts(*fraMain, layout);
    // These point at the child's own boxes, so that a refused entry can name the box at fault.
    mskTakeoffs = counts->takeoffs;
    mskLandings = counts->landings;
    connect(counts, &TakeoffLandingCounts::Changed, this, [this] {
        if (!m_loading.Loading()) m_edited = true;
    });
}

void FlightTakeoffsAndLandingsPane::Initialize() {
    show();
}

void FlightTakeoffsAndLandingsPane::UpdateTitles(const kytdb::PilotSettings& settings) {
    counts->totalTitle->setText(PaneLook::DaysTitle(settings.FlightTakeoffAndLandingsTotal(1)->Days()));
}

void FlightTakeoffsAndLandingsPane::Display(const kytdb::PilotHours& hours) {
    {
        // The inner block ends the loading state as soon as the boxes are filled; a change
        // signalled meanwhile is not taken for an edit.
        LoadingGuard::Scope loading(m_loading);
        counts->Display(hours.FlightTakeoffs(), hours.FlightLandings());
    }
    m_edited = false;
}

void FlightTakeoffsAndLandingsPane::DisplayTotals(kytdb::PilotDay& day) {
    // One inner list per row, take-offs first, each in the order of the layout's columns: total,
    // due, required.
    counts->DisplayTotals(day, {{kytdb::dbSummaryItemFlightTakeoffs, kytdb::dbSummaryItemFlightTakeOffsDue,
                                 kytdb::dbSummaryItemFlightTakeOffsRequired},
                                {kytdb::dbSummaryItemFlightLandings, kytdb::dbSummaryItemFlightLandingsDue,
                                 kytdb::dbSummaryItemFlightLandingsRequired}});
}

void FlightTakeoffsAndLandingsPane::Store(kytdb::PilotHours& hours) {
    hours.setFlightTakeoffs(counts->Takeoffs());
    hours.setFlightLandings(counts->Landings());
}

bool FlightTakeoffsAndLandingsPane::HasTakeOffsOrLandings() const {
    return counts->HasTakeOffsOrLandings();
}

bool FlightTakeoffsAndLandingsPane::EntriesAreValid() {
    // The boxes take two digits and the day record at most 24: a count over that is refused here, before any pane
    // has written into the day.
    if (counts->Takeoffs() > kMaxCount)
        return PaneMessages::RefuseEntry(QStringLiteral("The takeoffs can not exceed 24."), mskTakeoffs);
    // The landings are looked at only once the take-offs have passed, so one message appears at a
    // time. The limit itself is allowed: 24 passes, 25 is refused.
    if (counts->Landings() > kMaxCount)
        return PaneMessages::RefuseEntry(QStringLiteral("The landings can not exceed 24."), mskLandings);
    return true;
}

}  // namespace kyt
