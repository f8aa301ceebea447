/*
 * Places one pane to the right of another and checks the result in twips and in pixels.
 */
#include <gtest/gtest.h>

#include "kyt/panes/FlightTimesPane.h"
#include "kyt/panes/SectorsPane.h"
#include "kyt/panes/SimpleLayoutManager.h"
#include "kyt/toolkit/Twips.h"
#include "kytdb/settings/PilotHours.h"

namespace {

TEST(DayPaneTest, APaneIsPlacedInTwipsWithinItsContainer) {
    QWidget tab;
    kyt::FlightTimesPane flight(&tab);
    kyt::SectorsPane sectors(&tab);
    EXPECT_EQ(flight.Width(), 8910.0f);
    EXPECT_EQ(flight.Height(), 1440.0f);
    kyt::SimpleLayoutManager layout;
    layout.PositionFirstControl(flight);
    layout.PositionControlRightOfLast(sectors);
    layout.Apply();
    EXPECT_EQ(kyt::Twips::Geometry(sectors), (kyt::Twips::Rect{120 + 8910 + 120, 120, 2340, 1425}));
    // Left is 120 + 8910 + 120 = 9150 twips; at 15 twips a pixel that is 610, and top 120 gives 8.
    EXPECT_EQ(sectors.pos(), QPoint(610, 8));
}

}  // namespace
