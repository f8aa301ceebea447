/*
 * Checks how panes are placed in rows and columns, with fake panes that just record the position
 * they get. The Position calls only note the order, and Apply reads each pane's size and
 * visibility and sets its place. The manager works on the caller's own panes, so they must still
 * exist when Apply runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kyt/panes/SimpleLayoutManager.h"
#include "kytdb/core/KytError.h"

using kyt::SimpleLayoutManager;

namespace {

// A pane as the layout sees it: a size, a visibility, and the place the layout gave it.
struct FakePane : kyt::IUserControl {
    FakePane(float width, float height, bool visible = true) : width(width), height(height), visible(visible) {}
    float Width() const override { return width; }
    float Height() const override { return height; }
    void setLeft(float twips) override { left = twips; }
    void setTop(float twips) override { top = twips; }
    bool IsVisible() const override { return visible; }

    float width;
    float height;
    bool visible;
    // No layout in these tests gives -1, so the value marks a pane that was never placed.
    float left = -1.0f;
    float top = -1.0f;
};

TEST(SimpleLayoutManagerTest, RowsAndColumnsFollowTheMarginsAndPaddings) {
    FakePane first(5000, 1000), right(2000, 1400), second(3000, 600);
    SimpleLayoutManager layout;
    layout.PositionFirstControl(first);
    layout.PositionControlRightOfLast(right);
    layout.PositionControlUnderneathLast(second);
    layout.Apply();
    EXPECT_EQ(first.left, 120);
    EXPECT_EQ(first.top, 120);
    EXPECT_EQ(right.left, 120 + 5000 + 120);
    EXPECT_EQ(right.top, 120);
    // Under the tallest pane of the row above.
    EXPECT_EQ(second.left, 120);
    // The row is as high as its tallest pane, 1400 and not the first pane's 1000, so the next
    // starts at 120 + 1400 + 50 = 1570.
    EXPECT_EQ(second.top, 120 + 1400 + 50);

    // A second Apply starts again from the margins, so positions do not add up from call to call.
    layout.Apply();
    EXPECT_EQ(right.left, 5240);
    EXPECT_EQ(second.top, 1570);
}

TEST(SimpleLayoutManagerTest, AnEmptyManagerPlacesNothing) {
    SimpleLayoutManager layout;
    layout.Apply();
    EXPECT_EQ(layout.RowCount(), 0);
}

TEST(SimpleLayoutManagerTest, AnInvisiblePaneLeavesItsPlaceToTheNext) {
    FakePane hidden(4000, 900, false), next(2000, 800);
    hidden.left = 777;
    SimpleLayoutManager layout;
    layout.PositionFirstControl(hidden);
    layout.PositionControlRightOfLast(next);
    layout.Apply();
    // A hidden pane is moved far above the window and its left is not touched, which the 777
    // shows. The next pane starts at the margin as if it were first.
    EXPECT_EQ(hidden.top, -10000);
    EXPECT_EQ(hidden.left, 777);
    EXPECT_EQ(next.left, 120);
    EXPECT_EQ(next.top, 120);
}

TEST(SimpleLayoutManagerTest, ARowWithoutVisibleHeightTakesNoRoom) {
    struct Case {
        bool visible;
        float height;
    };
    for (const Case c : {Case{false, 900}, Case{true, 0}}) {
        FakePane top(5000, 1000), empty(5000, c.height, c.visible), below(5000, 700);
        SimpleLayoutManager layout;
        layout.PositionFirstControl(top);
        layout.PositionControlUnderneathLast(empty);
        layout.PositionControlUnderneathLast(below);
        layout.Apply();
        // The empty row adds neither height nor padding: 120 + 1000 + 50 = 1170. Counting its
        // padding would give 1220.
        EXPECT_EQ(below.top, 1170) << c.visible;
    }
}

TEST(SimpleLayoutManagerTest, APaneThatGrowsMovesTheRowsBelow) {
    FakePane duty(11340, 3030), flight(8910, 1440);
    SimpleLayoutManager layout;
    layout.PositionFirstControl(duty);
    layout.PositionControlUnderneathLast(flight);
    layout.Apply();
    EXPECT_EQ(flight.top, 120 + 3030 + 50);
    // Sizes are read at each Apply, so a new height needs no new positioning: the top goes from
    // 3200 to 2170.
    duty.height = 2000;
    layout.Apply();
    EXPECT_EQ(flight.top, 120 + 2000 + 50);
}

TEST(SimpleLayoutManagerTest, TheGridHoldsTwentyRowsAndTwentyColumns) {
    // Panes 0 to 20 serve the rows and 21 to 40 the columns. The vector is not resized afterwards,
    // which would move panes the managers refer to.
    std::vector<FakePane> panes(41, FakePane(100, 100));
    SimpleLayoutManager rightOfNothing;
    EXPECT_THROW(rightOfNothing.PositionControlRightOfLast(panes[0]), kytdb::KytError);

    SimpleLayoutManager rows;
    // The first call finds no row yet and opens one, whereas placing to the right of nothing
    // throws, as seen above.
    for (int i = 0; i < 20; ++i) rows.PositionControlUnderneathLast(panes[i]);
    EXPECT_THROW(rows.PositionControlUnderneathLast(panes[20]), kytdb::KytError);
    EXPECT_EQ(rows.RowCount(), 20);

    SimpleLayoutManager columns;
    columns.PositionFirstControl(panes[21]);
    for (int i = 22; i < 41; ++i) columns.PositionControlRightOfLast(panes[i]);
    EXPECT_THROW(columns.PositionControlRightOfLast(panes[0]), kytdb::KytError);
    columns.Apply();
    // Each column takes 100 + 120 = 220, so the twentieth starts at 120 + 19 * 220 = 4300.
    EXPECT_EQ(panes[40].left, 120 + 19 * 220);
    // The refused pane got no place. The rows manager holds it too, but is never applied.
    EXPECT_EQ(panes[0].left, -1);
}

}  // namespace
