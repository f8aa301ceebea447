#include <gtest/gtest.h>

#include "kyt/panes/SimpleLayoutManager.h"
#include "kyt/panes/standin/EmptyFlightTimesPane.h"
#include "kyt/panes/standin/EmptySectorsPane.h"
#include "kyt/shell/Twips.h"
#include "kytdb/settings/PilotHours.h"

namespace {

TEST(DayPaneTest, APaneIsPlacedInTwipsWithinItsContainer) {
    QWidget tab;
    kyt::EmptyFlightTimesPane flight(&tab);
    kyt::EmptySectorsPane sectors(&tab);
    EXPECT_EQ(flight.Width(), 8910.0f);
    EXPECT_EQ(flight.Height(), 1440.0f);
    kyt::SimpleLayoutManager layout;
    layout.PositionFirstControl(flight);
    layout.PositionControlRightOfLast(sectors);
    layout.Apply();
    EXPECT_EQ(kyt::Twips::Geometry(sectors), (kyt::Twips::Rect{120 + 8910 + 120, 120, 2340, 1425}));
    EXPECT_EQ(sectors.pos(), QPoint(610, 8));
}

TEST(DayPaneTest, AStandInShowsAndStoresNothing) {
    QWidget tab;
    kyt::EmptySectorsPane sectors(&tab);
    EXPECT_TRUE(sectors.IsStandIn());
    EXPECT_TRUE(sectors.IsVisible());
    EXPECT_FALSE(sectors.Edited());
    EXPECT_TRUE(sectors.EntryIsValid());
    kytdb::PilotHours hours;
    hours.setSectors(3);
    sectors.Display(hours);
    kytdb::PilotHours other;
    sectors.Store(other);
    EXPECT_EQ(other.Sectors(), 0);
    EXPECT_EQ(sectors.objectName(), "sectorsPane");
}

}  // namespace
