/*
 * Records panes in a grid of rows and columns, then computes their places in Apply. The position
 * calls only register a pane; nothing moves until Apply runs, and it has to run again after a size
 * or visibility change.
 */
#include "kyt/panes/SimpleLayoutManager.h"

#include <algorithm>

#include "kyt/toolkit/ProgramErrors.h"

namespace kyt {

void SimpleLayoutManager::PositionFirstControl(IUserControl& control) {
    PositionControlUnderneathLast(control);
}

void SimpleLayoutManager::PositionControlUnderneathLast(IUserControl& control) {
    // The check comes before any change, so a refused row leaves the grid as it was.
    if (m_rows >= kMaxRows) ProgramErrors::RaiseSubscriptOutOfRange();
    ++m_rows;
    m_column = 1;
    m_grid[m_rows - 1][0] = &control;
}

void SimpleLayoutManager::PositionControlRightOfLast(IUserControl& control) {
    if (m_rows < 1 || m_column >= kMaxColumns) ProgramErrors::RaiseSubscriptOutOfRange();
    ++m_column;
    m_grid[m_rows - 1][m_column - 1] = &control;
}

void SimpleLayoutManager::Apply() {
    float y = MarginYInTwips;
    float rowHeight = 0.0f;
    for (const auto& row : m_grid) {
        // Rows and columns are filled without gaps, so the first empty cell marks the end.
        if (row[0] == nullptr) break;
        // A row whose visible panes took no height adds no padding: the next row moves up into its place.
        if (rowHeight > 0.0f) y += rowHeight + PaddingYInTwips;
        float x = MarginXInTwips;
        rowHeight = 0.0f;
        for (IUserControl* control : row) {
            if (control == nullptr) break;
            if (!control->IsVisible()) {
                control->setTop(kHiddenTop);
                continue;
            }
            // With a first row 450 high, y goes from 120 to 120 + 450 + 50 = 620 for the second.
            control->setTop(y);
            control->setLeft(x);
            rowHeight = std::max(rowHeight, control->Height());
            x += control->Width() + PaddingXInTwips;
        }
    }
}

}  // namespace kyt
