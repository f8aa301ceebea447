/*
 * Lays out the experience columns of a grid and fills one row of them. The two functions share
 * nothing but the column order: the headers must be added in the order of the positions in
 * ExperienceFigures::Line, or figures would land under the wrong title.
 */
#include "kyt/experience/ExperienceGrid.h"

#include "kyt/toolkit/DisplayFormat.h"
#include "kyt/toolkit/WindowHelpers.h"
#include "kytdb/settings/PilotSettings.h"
#include "platform/grid/KytGrid.h"

namespace kyt::ExperienceGrid {

using platform::GridAlignment;

void AddFigureHeaders(platform::KytGrid& grid, const kytdb::PilotSettings& settings) {
    // The returned number is passed as the parent of the headers grouped beneath it.
    const int instructor = grid.AddHeader(QStringLiteral("Specialist/Instructor"), 100, GridAlignment::Center);
    // Instructor titles are numbered from 1, unlike the figures, which start at 0.
    for (int16_t index = 1; index <= ExperienceFigures::kInstructorCount; ++index)
        grid.AddHeader(settings.InstructorTitle(index), 50, GridAlignment::Center, instructor);
    WindowHelpers::AddExperienceHeaders(grid);
    const int instrument = grid.AddHeader(QStringLiteral("Instrument"), 100, GridAlignment::Center);
    grid.AddHeader(QStringLiteral("Flight"), 50, GridAlignment::Center, instrument);
    grid.AddHeader(QStringLiteral("Ground"), 50, GridAlignment::Center, instrument);
}

void WriteFigures(platform::KytGrid& grid, int row, int firstColumn, const ExperienceFigures::Line& figures) {
    for (int position = 0; position < ExperienceFigures::kCount; ++position) {
        // With a first column of 3, the figure at position 2 goes to column 5.
        const int column = firstColumn + position;
        // The instructor columns' format (DisplayFormat::HoursFormat) is one decimal too.
        grid.setCellText(row, column, DisplayFormat::OneDecimal(figures[position]));
        grid.setCellAlignment(row, column, GridAlignment::Right);
    }
}

}  // namespace kyt::ExperienceGrid
