#pragma once

#include <QColor>

#include "kyt/app/ExperienceFigures.h"

namespace kytdb {
class PilotSettings;
}

namespace kyt::platform {
class KytGrid;
}

// What the summary of experience and the past experience windows share of their grids: the columns of the figures
// under their captions, the figures in the cells of a row, and the colour of the totals.
namespace kyt::ExperienceGrid {

// The light blue behind the totals that make up the grand total flying hours.
inline const QColor kTotalsColour(223, 248, 255);

// Appends the figures' columns: "Specialist/Instructor" over the crew member's three instructor titles, the
// single- and multi-engined columns and "Instrument" over "Flight" and "Ground", every caption centred.
void AddFigureHeaders(platform::KytGrid& grid, const kytdb::PilotSettings& settings);
// Writes the line's figures with one decimal, right-aligned, into the row from that leaf column on.
void WriteFigures(platform::KytGrid& grid, int row, int firstColumn, const ExperienceFigures::Line& figures);

}  // namespace kyt::ExperienceGrid
