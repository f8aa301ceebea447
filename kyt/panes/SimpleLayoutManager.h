#pragma once

#include <array>
#include <cstdint>

#include "kyt/panes/IUserControl.h"

namespace kyt {

// Places the panes of the "Day Hours" tab in rows and columns, in twips: each row under the tallest visible pane of
// the row above, each pane right of the last visible one of its row. A pane that does not take part is moved out
// of sight and its neighbours close the gap. The manager never resizes a pane and never reads a pane's position.
class SimpleLayoutManager {
public:
    static constexpr int kMaxRows = 20;
    static constexpr int kMaxColumns = 20;
    // Where a pane that takes no part goes.
    static constexpr float kHiddenTop = -10000.0f;

    const int16_t MarginXInTwips = 120;
    const int16_t MarginYInTwips = 120;
    const int16_t PaddingXInTwips = 120;
    const int16_t PaddingYInTwips = 50;

    // The same as PositionControlUnderneathLast.
    void PositionFirstControl(IUserControl& control);
    // Starts a new row with the control in its first column; error 9 past the 20th row.
    void PositionControlUnderneathLast(IUserControl& control);
    // Puts the control in the next column of the last row; error 9 before any row or past the 20th column.
    void PositionControlRightOfLast(IUserControl& control);
    // Places every pane afresh from its present size and IsVisible.
    void Apply();

    int16_t RowCount() const { return m_rows; }

private:
    // Every cell empty at first; the manager keeps references to panes that its owner keeps alive.
    std::array<std::array<IUserControl*, kMaxColumns>, kMaxRows> m_grid{};
    int16_t m_rows = 0;
    int16_t m_column = 0;
};

}  // namespace kyt
