/*
 * Turns a day's maximum hours into what a pane shows. Show takes its text from Caption and reads
 * an empty caption as the sign to hide the link, while Explanation builds the longer text for a
 * click.
 */
#include "kyt/panes/DayMaximumDisplay.h"

#include "kyt/panes/PaneLook.h"
#include "kyt/toolkit/LinkLabel.h"

#include "kytdb/core/Misc.h"
#include "kytdb/regulation/InfoAggregator.h"

namespace kyt::DayMaximumDisplay {

LinkLabel* NewLink(QWidget& frame, const Twips::Rect& place) {
    auto* link = new LinkLabel(QStringLiteral("lblDayMaxHours"), &frame);
    link->setText(QStringLiteral("Max 12.5hrs"));
    Twips::SetGeometry(*link, place);
    QFont plain = link->font();
    plain.setBold(false);
    link->setFont(plain);
    PaneLook::SetTextColour(*link, PaneLook::kTitleBlue);
    link->SetLinkLook(true);
    link->hide();
    return link;
}

void Show(LinkLabel& link, float hours) {
    const QString caption = Caption(hours);
    link.setText(caption);
    link.setVisible(!caption.isEmpty());
}

QString Caption(float hours) {
    // DutyDayMaximum::Hours gives 0 when it lacks an input, so that case ends here without a
    // caption.
    if (hours <= 0.0f || hours >= 24.0f) return QString();
    return QStringLiteral("Max ") + kytdb::Misc::FormatHours(hours) + QStringLiteral("hrs");
}

QString Explanation(const QString& what, float hours, kytdb::InfoAggregator& reasons) {
    // The reasons must already be in the aggregator, as the sentence goes in front of them in the
    // caller's own object.
    reasons.PrefixInfo(QStringLiteral("The maximum ") + what + QStringLiteral(" is ") +
                       kytdb::Misc::FormatHours(hours) + QStringLiteral(" hours."));
    return reasons.Join(QStringLiteral("\r\n\r\n"));
}

}  // namespace kyt::DayMaximumDisplay
