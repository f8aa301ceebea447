/*
 * Checks the box for a day's sectors and the signal that tells others of a change. Display fills
 * the box without a signal or an edit, while typing, or a flight time that proposes a count,
 * causes both. Store writes the box back to a record, and titles and totals come from a crew
 * member's saved settings and days.
 */
#include <QLabel>
#include <QSignalSpy>

#include "kyt/panes/SectorsPane.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/settings/PilotHours.h"
#include "tests/kyt/panes/PaneTest.h"

using kyt::SectorsPane;

namespace {

class SectorsPaneTest : public kyttest::PaneTest {
protected:
    void SetUp() override {
        PaneTest::SetUp();
        pane.Initialize();
    }
    void Show(int16_t sectors) {
        kytdb::PilotHours hours;
        hours.setSectors(sectors);
        pane.Display(hours);
    }

    SectorsPane pane;
    // Must stay below the pane: members are constructed in the order they are declared, and the
    // spy connects to the pane.
    QSignalSpy changed{&pane, &SectorsPane::SectorsChanged};
};

TEST_F(SectorsPaneTest, DisplayShowsTwoDigitsWithoutAnEditOrAnEvent) {
    for (const auto& [sectors, shown] : {std::pair{0, "00"}, {3, "03"}, {12, "12"}}) {
        Show(static_cast<int16_t>(sectors));
        EXPECT_EQ(pane.mskSectorsDay->text(), shown);
        EXPECT_EQ(pane.Sectors(), sectors);
        EXPECT_FALSE(pane.Edited());
    }
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(SectorsPaneTest, TypingADigitEditsAndTellsTheFollowersOnce) {
    Show(0);
    {
        // Clearing the box would send a signal of its own, so it is silenced and the count of 1
        // belongs to the digit alone.
        const QSignalBlocker quiet(pane.mskSectorsDay);
        pane.mskSectorsDay->clear();
    }
    pane.mskSectorsDay->insert(QStringLiteral("1"));
    EXPECT_EQ(pane.Sectors(), 1);
    EXPECT_TRUE(pane.Edited());
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(SectorsPaneTest, AFlightTimeProposesTwoSectorsOnlyWhenNoneAreEntered) {
    struct Case {
        const char* box;
        float flightTime;
        const char* after;
        int events;
    };
    // "00" and an empty box both count as none entered and become "02". A count already there is
    // kept, and a flight time of zero or less proposes nothing.
    const Case cases[] = {
        {"00", 1.5f, "02", 1}, {"", 1.5f, "02", 1},    {"01", 1.5f, "01", 0},
        {"00", 0.0f, "00", 0}, {"00", -1.0f, "00", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // Resets the edit that the previous case may have left, on which the check of Edited below
        // relies.
        Show(0);
        {
            // Filling the box the way the test needs it is no part of what is looked at.
            const QSignalBlocker quiet(pane.mskSectorsDay);
            pane.mskSectorsDay->setText(QString::fromLatin1(c.box));
        }
        changed.clear();
        pane.FlightTimeChanged(c.flightTime);
        EXPECT_EQ(pane.mskSectorsDay->text(), c.after);
        EXPECT_EQ(changed.count(), c.events);
        EXPECT_EQ(pane.Edited(), c.events > 0);
    }
    EXPECT_EQ(pane.Sectors(), 0);
}

TEST_F(SectorsPaneTest, StoreWritesTheBoxAndAnEmptyBoxAsNone) {
    Show(5);
    kytdb::PilotHours hours;
    pane.Store(hours);
    EXPECT_EQ(hours.Sectors(), 5);
    pane.mskSectorsDay->clear();
    // A value other than zero, so that the 0 below must come from Store.
    hours.setSectors(7);
    pane.Store(hours);
    EXPECT_EQ(hours.Sectors(), 0);
    EXPECT_TRUE(pane.EntryIsValid());
}

TEST_F(SectorsPaneTest, TitlesAndTotalsComeFromTheCrewMembersSettingsAndDays) {
    Open(kytdb::dbGenericRegulation);
    auto settings = crew->Pilot()->Settings();
    settings->SectorTotal(1)->setDays(28);
    settings->Save();
    // The two days hold 3 and 4 sectors. Both lie within the 28 days up to day 1, which gives the
    // total of 7.
    crew->Store({{0, "0800-1200", {}, 0, {}, 2.0f, {}, 3}, {1, "0800-1200", {}, 0, {}, 2.0f, {}, 4}});
    pane.UpdateTitles(*crew->Pilot()->Settings());
    EXPECT_EQ(pane.lblSectorsTotalTitle1->text(), "28 Day");
    auto day = crew->Pilot()->Days()->Item(kyttest::CrewDays::Date(1));
    pane.DisplayTotals(*day);
    EXPECT_EQ(pane.lblSectorsTotal1->text(), "7");
}

}  // namespace
