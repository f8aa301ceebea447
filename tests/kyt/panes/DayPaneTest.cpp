#include <gtest/gtest.h>

#include "kyt/panes/SectorsPane.h"
#include "kyt/panes/SimpleLayoutManager.h"
#include "kyt/panes/standin/EmptyFlightTimesPane.h"
#include "kyt/panes/standin/EmptyInstrumentPane.h"
#include "kyt/toolkit/Twips.h"
#include "kytdb/settings/PilotHours.h"

namespace {

TEST(DayPaneTest, APaneIsPlacedInTwipsWithinItsContainer) {
    QWidget tab;
    kyt::EmptyFlightTimesPane flight(&tab);
    kyt::SectorsPane sectors(&tab);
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
    kyt::EmptyInstrumentPane instrument(&tab);
    EXPECT_TRUE(instrument.IsStandIn());
    EXPECT_TRUE(instrument.IsVisible());
    EXPECT_FALSE(instrument.Edited());
    kytdb::PilotHours hours;
    hours.setInstrumentFlightTime(2.5f);
    instrument.Display(hours);
    EXPECT_EQ(instrument.InstrumentFlightOrSimulator(), 0.0f);
    kytdb::PilotHours other;
    instrument.Store(other);
    EXPECT_EQ(other.InstrumentFlightTime(), 0.0f);
    EXPECT_EQ(instrument.objectName(), "instrumentPane");
}

}  // namespace
