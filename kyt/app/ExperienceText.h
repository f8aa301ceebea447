#pragma once

#include <QString>

namespace kytdb {
class Pilot;
}

// A crew member's experience as a short text, for the windows that show it beside other figures.
namespace kyt::ExperienceText {

// The crew member's flight hours as at the date: the total, each aircraft type's hours and the instrument time.
QString PastExperienceText(const kytdb::Pilot& pilot, double date);

}  // namespace kyt::ExperienceText
