/*
 * Shows six approach tick boxes, each above its own figure, and the due and required figures
 * beside them. UpdateTitles brings the names and the enabled flags, Display brings the day's
 * ticks, and both end in ShowApproach, which combines the two, so either may run first. Store
 * copies the ticks back into the hours. The edited flag is raised by clicks and lowered by Display
 * alone; DisplayTotals writes only labels and leaves it as it is.
 */
#include "kyt/panes/InstrumentChecksPane.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

#include "kyt/panes/PaneLook.h"
#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/TextNumber.h"
#include "kyt/toolkit/WindowHelpers.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"

namespace kyt {
namespace {

constexpr int kFirstBoxLeft = 900;
// A box is 15 wider than the step, so neighbours overlap slightly as laid out here. The sixth runs
// from 900 + 5 * 1200 = 6900 to 8115, clear of the Due column at 8640.
constexpr int kBoxStep = 1200;
constexpr int kBoxWidth = 1215;
constexpr int kValueWidth = 675;

// Turns an array index into the library's approach number: index 0 is approach 1, index 5 is
// approach 6.
int16_t Approach(int index) {
    return static_cast<int16_t>(index + 1);
}

}  // namespace

InstrumentChecksPane::InstrumentChecksPane(QWidget* parent) : IInstrumentChecksPane(parent) {
    PaneLook::SetUpPane(*this, QStringLiteral("instrumentChecksPane"), {0, 0, 11340, 1125});
    fraInstrumentChecks = PaneLook::NewFrame(*this, QStringLiteral("fraInstrumentChecks"),
                                             QStringLiteral("Instrument Checks"), {0, 0, 11325, 1092});
    QWidget& frame = *fraInstrumentChecks;
    lblApproachTitle =
        PaneLook::NewLabel(frame, QStringLiteral("lblName(26)"), QStringLiteral("Approach:"), {180, 300, 735, 255});
    lblDueDaysTitle =
        PaneLook::NewLabel(frame, QStringLiteral("lblName(27)"), QStringLiteral("Due (days):"), {180, 720, 855, 255});
    static const std::array<const char*, kApproaches> designNames = {"ILS", "VOR", "NDB", "DGA", "GPS1", "GPS2"};
    for (int i = 0; i < kApproaches; ++i) {
        const int left = kFirstBoxLeft + i * kBoxStep;
        QCheckBox* box = PaneLook::NewCheckBox(frame, PaneLook::Indexed("chkInstrumentApproach", i + 1),
                                               QString::fromLatin1(designNames[i]), {left, 300, kBoxWidth, 255});
        // The tick box at the right end, above the figure of its approach.
        box->setLayoutDirection(Qt::RightToLeft);
        PaneLook::SetTextColour(*box, PaneLook::kTitleBlue);
        chkInstrumentApproach[i] = box;
        // The figure is aligned with the right end of its box, where the tick is: the first starts
        // at 900 + 1215 - 675 = 1440 and both end at 2115.
        lblInstrumentApproachTotal[i] =
            PaneLook::NewValue(frame, PaneLook::Indexed("lblInstrumentApproachTotal", i + 1), QStringLiteral("123"),
                               {left + kBoxWidth - kValueWidth, 660, kValueWidth, 285});
        // Only the user's clicks count: Display ticks the boxes without a click.
        connect(box, &QCheckBox::clicked, this, [this] {
            // The flag records that a click happened, not that the ticks differ: ticking a box and
            // clearing it again still leaves the pane edited.
            if (!m_loading.Loading()) m_edited = true;
        });
    }
    lblDueTitle =
        PaneLook::NewTitle(frame, QStringLiteral("lblDueTitle"), QStringLiteral("Due"), {8640, 300, 675, 255});
    lblDue = PaneLook::NewValue(frame, QStringLiteral("lblDue"), QStringLiteral("123"), {8640, 660, 675, 285});
    lblRequiredTitle = PaneLook::NewTitle(frame, QStringLiteral("lblRequiredTitle"), QStringLiteral("Required"),
                                          {9840, 300, 675, 255});
    lblRequired =
        PaneLook::NewValue(frame, QStringLiteral("lblRequired"), QStringLiteral("123"), {9860, 660, 675, 285});
}

void InstrumentChecksPane::Initialize() {
    show();
}

void InstrumentChecksPane::UpdateTitles(const kytdb::PilotSettings& settings) {
    for (int i = 0; i < kApproaches; ++i) {
        const auto& approach = settings.InstrumentApproach(Approach(i));
        // Kept in the pane because Display gets no settings, yet has to decide again which boxes
        // show.
        m_enabled[i] = approach->Enabled();
        chkInstrumentApproach[i]->setText(approach->Name());
        // Comes after setText, since the fit depends on the new caption.
        WindowHelpers::FitCheckBoxToCaption(*chkInstrumentApproach[i]);
        ShowApproach(i);
    }
}

void InstrumentChecksPane::Display(const kytdb::PilotHours& hours) {
    {
        LoadingGuard::Scope loading(m_loading);
        for (int i = 0; i < kApproaches; ++i) {
            chkInstrumentApproach[i]->setChecked(hours.InstrumentApproach(Approach(i)));
            // Decided anew for each day: a disabled approach that showed because one day had it
            // ticked disappears again on a day without it.
            ShowApproach(i);
        }
    }
    // The day just shown is the new starting point, so edits made to the previous one no longer
    // count.
    m_edited = false;
}

// A disabled approach stays hidden, unless the day shown has it ticked: the day check refuses a ticked approach
// without flight time, and the user must be able to reach the box to clear it.
void InstrumentChecksPane::ShowApproach(int index) {
    // Clicking does not call this method, so a disabled approach that the user unticks stays in
    // view until the next Display or UpdateTitles. The box and its figure always change together.
    const bool shown = m_enabled[index] || chkInstrumentApproach[index]->isChecked();
    chkInstrumentApproach[index]->setVisible(shown);
    lblInstrumentApproachTotal[index]->setVisible(shown);
}

void InstrumentChecksPane::DisplayTotals(kytdb::PilotDay& day) {
    for (int i = 0; i < kApproaches; ++i) {
        const QString figure =
            DisplayFormat::FormatSummaryValue(day.Summary(kytdb::dbSummaryItemInstrumentApproach, Approach(i)));
        QLabel& label = *lblInstrumentApproachTotal[i];
        label.setText(figure);
        // The figure is judged by its displayed text, which need not be a number, so that is
        // tested first. A figure of -3 turns red; 0 and other text stay black.
        const bool overdue = TextNumber::IsNumber(figure) && TextNumber::Leading(figure) < 0.0;
        PaneLook::SetTextColour(label, overdue ? PaneLook::kBelowZeroRed : QColor(Qt::black));
    }
    // These two figures concern the recency requirement as a whole, so they are asked for once
    // with index 1 and not per approach.
    lblDue->setText(DisplayFormat::FormatSummaryValue(day.Summary(kytdb::dbSummaryItemInstrumentApproachesDue, 1)));
    lblRequired->setText(
        DisplayFormat::FormatSummaryValue(day.Summary(kytdb::dbSummaryItemInstrumentApproachesRequired, 1)));
}

// A box that Display left hidden is unticked, so writing it stores false, just as the day had it.
// The edited flag stays set after storing.
void InstrumentChecksPane::Store(kytdb::PilotHours& hours) {
    for (int i = 0; i < kApproaches; ++i) {
        hours.setInstrumentApproach(Approach(i), chkInstrumentApproach[i]->isChecked());
    }
}

// Reads the boxes and not the stored hours, so ticks that have not been stored yet count too.
bool InstrumentChecksPane::HasInstrumentEntry() const {
    for (const QCheckBox* box : chkInstrumentApproach) {
        if (box->isChecked()) return true;
    }
    return false;
}

}  // namespace kyt
