/*
 * Fills and stores a grid from a description handed to the constructor, with no knowledge of which
 * totals it shows. Each row carries its own read and write functions, and these are matched to the
 * number columns by position.
 */
#include "kyt/setup/NumberTotalsGrid.h"

namespace kyt {

using platform::GridAlignment;

namespace {

// The name takes the first column, the numbers the ones after it.
int NumberColumn(size_t index) {
    // Grid columns count from 1, so index 0 is column 2.
    return static_cast<int>(index) + 2;
}

}  // namespace

NumberTotalsGrid::NumberTotalsGrid(const QString& nameCaption, int nameWidth, std::vector<Column> columns,
                                   std::vector<Row> rows, QWidget* parent)
    : RegulationGrid(parent), m_columns(std::move(columns)), m_rows(std::move(rows)) {
    AddColumn(nameCaption, nameWidth, GridAlignment::Left);
    // The loop goes over the member because the parameter has already been moved from.
    for (const Column& column : m_columns) AddColumn(column.caption, column.width, GridAlignment::Right, column.rule);
}

void NumberTotalsGrid::Fill(const std::shared_ptr<kytdb::PilotSettings>& settings) {
    for (const Row& total : m_rows) {
        const int row = AddNamedRow(total.name);
        // Stops at the shorter of the two lists, so a row with fewer settings leaves its last
        // cells unset.
        for (size_t i = 0; i < total.settings.size() && i < m_columns.size(); ++i) {
            SetNumberCell(row, NumberColumn(i), total.settings[i].read(*settings), true, m_columns[i].maxLength);
        }
    }
}

void NumberTotalsGrid::StoreRow(kytdb::PilotSettings& target, int row) const {
    // Grid rows count from 1 and m_rows from 0: row 1 is m_rows[0]. There is no range check, so
    // row must be one that Fill added.
    const Row& total = m_rows[static_cast<size_t>(row - 1)];
    for (size_t i = 0; i < total.settings.size() && i < m_columns.size(); ++i) {
        total.settings[i].write(target, WholeCell(row, NumberColumn(i)));
    }
}

}  // namespace kyt
