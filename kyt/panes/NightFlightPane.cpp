/*
 * Builds the night flight controls and carries the day's figures between them and the library's
 * records. Display fills the inputs under m_loading and then clears the edited flag. From then on
 * a text change in the hours box, or a Changed signal from the counts, ends in MarkEdited. Store
 * reads the values back out of the same boxes, so the widgets are the only place where the pane
 * holds them. UpdateTitles and DisplayTotals write to labels alone and leave the edited state as
 * it was.
 */
#include "kyt/panes/NightFlightPane.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "kyt/panes/PaneLook.h"
#include "kyt/panes/PaneMessages.h"
#include "kyt/panes/TakeoffLandingCounts.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/MaskedBox.h"
#include "kyt/toolkit/TextNumber.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"

namespace kyt {

NightFlightPane::NightFlightPane(QWidget* parent) : INightFlightPane(parent) {
    PaneLook::SetUpPane(*this, QStringLiteral("nightFlightPane"), {0, 0, 11340, 1320});
    fraNightFlight = PaneLook::NewFrame(*this, QStringLiteral("fraNightFlight"), QStringLiteral("Night Flight"),
                                        {0, 0, 11325, 1272});
    QWidget& frame = *fraNightFlight;
    lblCompleted =
        PaneLook::NewLabel(frame, QStringLiteral("lblName(28)"), QStringLiteral("Completed:"), {135, 480, 915, 255});
    lblNightFlightDay =
        PaneLook::NewTitle(frame, QStringLiteral("lblName(12)"), QStringLiteral("Day"), {1275, 240, 675, 195});
    mskNightFlight = PaneLook::NewHoursDisplay(frame, QStringLiteral("mskNightFlight"), {1260, 480, 675, 255});
    lblNightFlightTitle1 = PaneLook::NewTitle(frame, QStringLiteral("lblNightFlightTitle(1)"), QStringLiteral("90 Day"),
                                              {2340, 240, 795, 195});
    lblNightFlightTotal1 = PaneLook::NewValue(frame, QStringLiteral("lblNightFlightTotal(1)"), QStringLiteral("123.4"),
                                              {2340, 480, 675, 285});
    lblCountsDay =
        PaneLook::NewTitle(frame, QStringLiteral("lblName(14)"), QStringLiteral("Day"), {4545, 240, 675, 255});
    // Places are twips within the frame. Index 0 of captionTops and rowTops is the take-offs row
    // and index 1 the landings row. Each caption lies 60 twips below the top of its box (540
    // against 480, 900 against 840).
    TakeoffLandingCounts::Layout layout;
    layout.captionLeft = 3465;
    layout.captionTops = {540, 900};
    layout.boxLeft = 4485;
    layout.rowTops = {480, 840};
    layout.titleTop = 240;
    layout.columnLefts = {5700, 6900, 8040};
    layout.boxPrefix = QStringLiteral("mskNight");
    layout.titleNames = {QStringLiteral("lblTakeoffsAndLandingsTotalTitle(1)"), QStringLiteral("lblName(16)"),
                         QStringLiteral("lblName(17)")};
    // The frame is the QObject parent and deletes counts. The two box pointers taken from it below
    // are shortcuts to the same widgets, for messages and focus checks.
    counts = new TakeoffLandingCounts(frame, layout);
    mskNightTakeoffs = counts->takeoffs;
    mskNightLandings = counts->landings;
    connect(counts, &TakeoffLandingCounts::Changed, this, &NightFlightPane::MarkEdited);
    connect(mskNightFlight, &QLineEdit::textChanged, this, &NightFlightPane::MarkEdited);
}

void NightFlightPane::MarkEdited() {
    if (!m_loading.Loading()) m_edited = true;
}

void NightFlightPane::Initialize() {
    show();
}

void NightFlightPane::UpdateTitles(const kytdb::PilotSettings& settings) {
    // The caption given in the constructor holds only until this call; the number of days comes
    // from the crew member's settings.
    lblNightFlightTitle1->setText(PaneLook::DaysTitle(settings.NightFlightTotal(1)->Days()));
    counts->totalTitle->setText(PaneLook::DaysTitle(settings.NightTakeoffAndLandingsTotal(1)->Days()));
}

void NightFlightPane::Display(const kytdb::PilotHours& hours) {
    {
        // setText emits textChanged before it returns, so the guard has to span both calls. The
        // flag is cleared afterwards to drop edits made to the day shown before.
        LoadingGuard::Scope loading(m_loading);
        setNightFlight(hours.NightFlightTime());
        counts->Display(hours.NightTakeOffs, hours.NightLandings);
    }
    m_edited = false;
}

void NightFlightPane::DisplayTotals(kytdb::PilotDay& day) {
    lblNightFlightTotal1->setText(
        DisplayFormat::SummaryOneDecimal(day.Summary(kytdb::dbSummaryItemNightFlightTime, 1)));
    // The order within each row matters: total, due, required. DisplayTotals picks the number
    // format by position.
    counts->DisplayTotals(day, {{kytdb::dbSummaryItemNightTakeOffs, kytdb::dbSummaryItemNightTakeOffsDue,
                                 kytdb::dbSummaryItemNightTakeOffsRequired},
                                {kytdb::dbSummaryItemNightLandings, kytdb::dbSummaryItemNightLandingsDue,
                                 kytdb::dbSummaryItemNightLandingsRequired}});
}

void NightFlightPane::Store(kytdb::PilotHours& hours) {
    // The time is parsed from the displayed text, so decimals that the display left out are not
    // stored.
    hours.setNightFlightTime(NightFlight());
    // The boxes hold two digits and the day's fields up to 255.
    hours.NightTakeOffs = static_cast<uint8_t>(counts->Takeoffs());
    hours.NightLandings = static_cast<uint8_t>(counts->Landings());
}

bool NightFlightPane::EntriesAreValid() {
    // Store makes no check of its own, and a negative count would wrap in its cast to uint8_t (-1
    // becomes 255), so this check has to pass first. It stops at the first bad box.
    if (counts->Takeoffs() < 0)
        return PaneMessages::RefuseEntry(QStringLiteral("The night takeoffs can not be negative."), mskNightTakeoffs);
    if (counts->Landings() < 0)
        return PaneMessages::RefuseEntry(QStringLiteral("The night landings can not be negative."), mskNightLandings);
    return true;
}

bool NightFlightPane::HasTakeOffsOrLandings() const {
    return counts->HasTakeOffsOrLandings();
}

float NightFlightPane::NightFlight() const {
    return static_cast<float>(TextNumber::Leading(mskNightFlight->text()));
}

void NightFlightPane::setNightFlight(float hours) {
    // QLineEdit emits textChanged only if the text differs, so setting hours that read the same as
    // before marks nothing edited.
    mskNightFlight->setText(DisplayFormat::TwoDigitHours(hours));
}

bool NightFlightPane::NightLandingsHasFocus() const {
    return QApplication::focusWidget() == mskNightLandings;
}

}  // namespace kyt
