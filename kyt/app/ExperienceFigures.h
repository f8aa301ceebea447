#pragma once

#include <array>
#include <memory>

namespace kytdb {
class PilotFlightHours;
}

// The figures of one line of a summary of experience, in the order its columns stand: the three instructor columns,
// the sixteen day and night figures (single-engined ICUS, dual, command and co-pilot, then multi-engined), and
// instrument flight and ground time. The windows and the report lay them out alike.
namespace kyt::ExperienceFigures {

constexpr int kInstructorCount = 3;
constexpr int kDayNightCount = 16;
constexpr int kCount = kInstructorCount + kDayNightCount + 2;
// Positions in the line, from 0.
constexpr int kFirstDayNight = kInstructorCount;
constexpr int kInstrumentFlight = kFirstDayNight + kDayNightCount;
constexpr int kInstrumentGround = kInstrumentFlight + 1;

using Line = std::array<float, kCount>;

Line Figures(const kytdb::PilotFlightHours& hours);
// A new set of hours that holds the figures.
std::shared_ptr<kytdb::PilotFlightHours> Hours(const Line& figures);

}  // namespace kyt::ExperienceFigures
