/*
 * Builds four columns of labels inside a frame and fills them from the crew member's settings and
 * totals. UpdateTitles only switches labels on or off, while DisplayTotals writes the figures and
 * the real captions, so the design captions stand until totals arrive. The label accessors and the
 * library calls count columns from 1, the arrays from 0. Title and ResetText turn the reset
 * figures into words without touching a label.
 */
#include "kyt/panes/FlightTotalsDisplay.h"

#include <QLabel>

#include "kyt/panes/PaneLook.h"
#include "kytdb/core/Misc.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotTotals.h"

namespace kyt {
namespace {

// Lefts and title widths belong together: the first title ends at 2640 + 1095 = 3735, just before
// the second column at 3780. Widening a title means checking the next left.
constexpr std::array<int, FlightTotalsDisplay::kColumns> kLefts = {2640, 3780, 4980, 6240};
constexpr std::array<int, FlightTotalsDisplay::kColumns> kTitleWidths = {1095, 1095, 1155, 1215};
constexpr int kTitleTop = 300;
constexpr int kCompletedTop = 540;
constexpr int kRemainingTop = 900;

}  // namespace

// The frame becomes the QObject parent and deletes this object with itself, so the object must be
// on the heap or be gone before the frame.
FlightTotalsDisplay::FlightTotalsDisplay(QWidget& frame) : QObject(&frame) {
    static const std::array<const char*, kColumns> designTitles = {"7 Day / Reset", "14 Day / Reset", "28 Day / Reset",
                                                                   "365 Day / Reset"};
    for (int i = 0; i < kColumns; ++i) {
        const int column = i + 1;
        m_titles[i] =
            PaneLook::NewTitle(frame, PaneLook::Indexed("lblTitle", column), QString::fromLatin1(designTitles[i]),
                               {kLefts[i], kTitleTop, kTitleWidths[i], 195});
        m_completed[i] = PaneLook::NewValue(frame, PaneLook::Indexed("lblCompleted", column), QStringLiteral("123.4"),
                                            {kLefts[i], kCompletedTop, 675, 285});
        m_remaining[i] = PaneLook::NewValue(frame, PaneLook::Indexed("lblRemaining", column), QStringLiteral("123.4"),
                                            {kLefts[i], kRemainingTop, 675, 285});
    }
}

void FlightTotalsDisplay::UpdateTitles(const kytdb::PilotSettings& settings) {
    for (int16_t i = 1; i <= kColumns; ++i) {
        const auto& total = settings.FlightTotal(i);
        // The title goes with the completed figure; the remaining figure has a switch of its own.
        TitleLabel(i).setVisible(total->CompletedVisible());
        Completed(i).setVisible(total->CompletedVisible());
        Remaining(i).setVisible(total->RemainingVisible());
    }
}

void FlightTotalsDisplay::DisplayTotals(const kytdb::PilotTotals& totals, const kytdb::PilotSettings& settings) {
    for (int16_t i = 1; i <= kColumns; ++i) {
        // Completed and remaining results are tested separately, because either can be absent
        // without the other.
        if (const auto completed = totals.FlightCompleted(i)) {
            const auto& total = settings.FlightTotal(i);
            const int16_t daysReset = total->DaysResetOnConsecutiveDaysRest();
            TitleLabel(i).setText(Title(total->Days(), daysReset, completed->ResetInDays()));
            // A total without a reset gets an empty tooltip, which also removes one left by an
            // earlier display.
            TitleLabel(i).setToolTip(daysReset > 0 ? ResetText(completed->ResetInDays(), completed->DynamicDays())
                                                   : QString());
            Completed(i).setText(kytdb::Misc::FormatHours(completed->Hours()));
        }
        if (const auto remaining = totals.FlightRemaining(i)) {
            Remaining(i).setText(kytdb::Misc::FormatHours(remaining->Hours()));
            // Black is set explicitly so that a label that was red recovers; exactly 0 hours left
            // is still black.
            PaneLook::SetTextColour(Remaining(i),
                                    remaining->Hours() < 0.0f ? PaneLook::kBelowZeroRed : QColor(Qt::black));
        }
    }
}

// For 7 days with a reset after 2 days of rest, resetInDays 3 gives "7 Day/3" and -1 gives "7
// Day/Reset"; with daysReset 0 it is plain "7 Day".
QString FlightTotalsDisplay::Title(int16_t days, int16_t daysReset, int16_t resetInDays) {
    const QString title = PaneLook::DaysTitle(days);
    if (daysReset <= 0) return title;
    return title + (resetInDays == -1 ? QStringLiteral("/Reset") : u'/' + QString::number(resetInDays));
}

// The value -1 returns early, without saying when the reset was. Otherwise two sentences are
// joined: (3, 5) gives "Total will be reset in 3 more days if no further duty is performed. Total
// was reset 5 days ago."
QString FlightTotalsDisplay::ResetText(int16_t resetInDays, int16_t dynamicDays) {
    if (resetInDays == -1) return QStringLiteral("Total was reset.");
    QString text;
    if (resetInDays == 0) {
        text = QStringLiteral("Total will be reset tomorrow if no further duty is performed.");
    } else if (resetInDays == 1) {
        text = QStringLiteral("Total will be reset in 1 more day if no further duty is performed.");
    } else {
        text = QStringLiteral("Total will be reset in ") + QString::number(resetInDays) +
               QStringLiteral(" more days if no further duty is performed.");
    }
    if (dynamicDays == 1) return text + QStringLiteral(" Total was reset yesterday.");
    return text + QStringLiteral(" Total was reset ") + QString::number(dynamicDays) + QStringLiteral(" days ago.");
}

}  // namespace kyt
