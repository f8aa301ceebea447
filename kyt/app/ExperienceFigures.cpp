/*
 * Converts a set of flight hours into a flat line of figures and back. Both directions walk the
 * same list of pairs, day before night, so each figure returns to the field it came from.
 */
#include "kyt/app/ExperienceFigures.h"

#include "kytdb/core/PilotFlightHours.h"

namespace kyt::ExperienceFigures {
namespace {

// The eight day and night pairs in the order of the columns.
std::array<std::shared_ptr<kytdb::HoursDayNight>, 8> Pairs(const kytdb::PilotFlightHours& hours) {
    // This order alone fixes the columns: the single-engine command pair has index 2, so its day
    // figure stands at 3 + 2 * 2 = 7 and its night figure at 8.
    return {hours.SingleEngineICUS(),    hours.SingleEngineDual(),  hours.SingleEngineCommand(),
            hours.SingleEngineCoPilot(), hours.MultiEngineICUS(),   hours.MultiEngineDual(),
            hours.MultiEngineCommand(),  hours.MultiEngineCoPilot()};
}

}  // namespace

Line Figures(const kytdb::PilotFlightHours& hours) {
    Line line{};
    // Instructor columns count from 1, positions in the line from 0.
    for (int16_t index = 1; index <= kInstructorCount; ++index) line[index - 1] = hours.Instructor(index);
    int position = kFirstDayNight;
    for (const auto& pair : Pairs(hours)) {
        line[position++] = pair->Day();
        line[position++] = pair->Night();
    }
    line[kInstrumentFlight] = hours.InstrumentFlight();
    line[kInstrumentGround] = hours.InstrumentGround();
    return line;
}

std::shared_ptr<kytdb::PilotFlightHours> Hours(const Line& figures) {
    auto hours = std::make_shared<kytdb::PilotFlightHours>();
    for (int16_t index = 1; index <= kInstructorCount; ++index) hours->setInstructor(index, figures[index - 1]);
    int position = kFirstDayNight;
    // Filling the new hours this way relies on the pairs being the set's own objects, not copies.
    for (const auto& pair : Pairs(*hours)) {
        pair->setDay(figures[position++]);
        pair->setNight(figures[position++]);
    }
    hours->setInstrumentFlight(figures[kInstrumentFlight]);
    hours->setInstrumentGround(figures[kInstrumentGround]);
    return hours;
}

}  // namespace kyt::ExperienceFigures
