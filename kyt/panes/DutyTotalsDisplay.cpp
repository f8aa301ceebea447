/*
 * Builds four columns of duty totals on the given frame and fills the first two from the crew
 * member's settings and totals. UpdateTitles decides which labels are visible, while DisplayTotals
 * changes only text, colour and explanation, so either can run without the other. An explanation
 * travels as the tag of its remaining label: DisplayTotals writes it there and a click on the
 * label reads it back.
 */
#include "kyt/panes/DutyTotalsDisplay.h"

#include <QLabel>

#include "kyt/panes/PaneLook.h"
#include "kyt/panes/PaneMessages.h"
#include "kyt/toolkit/LinkLabel.h"
#include "kytdb/core/Misc.h"
#include "kytdb/regulation/InfoAggregator.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotTotals.h"

namespace kyt {
namespace {

// Left edges, 1140 apart: with a width of 795, neighbouring columns are 345 apart.
constexpr std::array<int, DutyTotalsDisplay::kColumns> kLefts = {6900, 8040, 9180, 10320};
constexpr int kTitleTop = 240;
constexpr int kCompletedTop = 480;
constexpr int kRemainingTop = 840;
constexpr int kWidth = 795;
// As many totals as the settings keep.
constexpr int16_t kShownTotals = 2;

}  // namespace

DutyTotalsDisplay::DutyTotalsDisplay(QWidget& frame) : QObject(&frame), m_frame(frame) {
    static const std::array<const char*, kColumns> designTitles = {"7 Day", "14 Day", "15 Day", "16 Day"};
    for (int i = 0; i < kColumns; ++i) {
        const int column = i + 1;
        m_titles[i] = PaneLook::NewTitle(frame, PaneLook::Indexed("lblTotalTitle", column),
                                         QString::fromLatin1(designTitles[i]), {kLefts[i], kTitleTop, kWidth, 195});
        m_completed[i] = PaneLook::NewLabel(frame, PaneLook::Indexed("lblCompleted", column), QString(),
                                            {kLefts[i], kCompletedTop, kWidth, 285});
        PaneLook::MakeValue(*m_completed[i]);
        auto* remaining = new LinkLabel(PaneLook::Indexed("lblRemaining", column), &frame);
        Twips::SetGeometry(*remaining, {kLefts[i], kRemainingTop, kWidth, 285});
        PaneLook::MakeValue(*remaining);
        QFont plain = remaining->font();
        plain.setBold(false);
        remaining->setFont(plain);
        m_remaining[i] = remaining;
        // The lambda captures the label itself, so one handler serves the columns without looking
        // up an index.
        connect(remaining, &LinkLabel::Click, this, [this, remaining] { ShowExplanation(*remaining); });
        // Columns 3 and 4 exist so that the accessors can return them; the later loops end at
        // column 2, so nothing here shows them again.
        if (column > kShownTotals) {
            m_titles[i]->hide();
            m_completed[i]->hide();
            remaining->hide();
        }
    }
}

void DutyTotalsDisplay::UpdateTitles(const kytdb::PilotSettings& settings) {
    for (int16_t i = 1; i <= kShownTotals; ++i) {
        const auto& total = settings.DutyTotal(i);
        Title(i).setText(PaneLook::DaysTitle(total->Days()));
        Title(i).setVisible(total->CompletedVisible());
        Completed(i).setVisible(total->CompletedVisible());
        Remaining(i).setVisible(total->RemainingVisible());
    }
}

void DutyTotalsDisplay::DisplayTotals(const kytdb::PilotTotals& totals) {
    for (int16_t i = 1; i <= kShownTotals; ++i) {
        if (const auto completed = totals.DutyCompleted(i)) {
            Completed(i).setText(kytdb::Misc::FormatHours(completed->Hours()));
        }
        LinkLabel& label = Remaining(i);
        const auto remaining = totals.DutyRemaining(i);
        const bool explained = remaining && remaining->Info() && !remaining->Info()->IsEmpty();
        // Written even when there is no remaining total, so an explanation from an earlier display
        // is cleared.
        label.SetTag(explained ? remaining->Info()->Join(QStringLiteral("\r\n\r\n")) : QString());
        if (remaining) {
            label.setText(kytdb::Misc::FormatHours(remaining->Hours()));
            // Black is set explicitly to undo an earlier red. Exactly 0 hours stays black; -0.5
            // turns red.
            PaneLook::SetTextColour(label, remaining->Hours() < 0.0f ? PaneLook::kBelowZeroRed : QColor(Qt::black));
        }
    }
}

void DutyTotalsDisplay::ShowExplanation(const LinkLabel& label) {
    // An empty tag means that there is nothing to explain, so the click does nothing.
    if (label.Tag().isEmpty()) return;
    PaneMessages::ShowInformation(&m_frame, QStringLiteral("Information"), label.Tag());
}

}  // namespace kyt
