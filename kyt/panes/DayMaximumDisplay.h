#pragma once

#include <QString>

#include "kyt/toolkit/Twips.h"

class QWidget;

namespace kytdb {
class InfoAggregator;
}

namespace kyt {
class LinkLabel;
}

// How the duty and flight panes show a day's maximum hours: the link above the day's box with its caption, and the
// explanation that a click on it opens.
namespace kyt::DayMaximumDisplay {

// The link above the day's box, dark blue and underlined, hidden until a maximum is shown.
LinkLabel* NewLink(QWidget& frame, const Twips::Rect& place);
// Shows the caption of the maximum on the link, or hides it when there is none to show.
void Show(LinkLabel& link, float hours);
// "Max " with the hours and "hrs", or an empty text when the maximum is not to be shown (0 or less, 24 or more).
QString Caption(float hours);
// "The maximum " + what + " is " with the hours and " hours.", then the rule set's reasons, a blank line between
// each; the sentence stands alone when there are no reasons.
QString Explanation(const QString& what, float hours, kytdb::InfoAggregator& reasons);

}  // namespace kyt::DayMaximumDisplay
