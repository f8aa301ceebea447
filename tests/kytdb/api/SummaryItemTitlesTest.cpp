/*
 * Checks the column headings of the totals summary, for one pilot's settings and merged over
 * several pilots. The tests change settings by pilot name, save them, then build the titles anew
 * and ask for a heading by summary item type and index. A heading can be missing, so that Exists
 * is false and Item raises an error, or be there but null, or hold a text, and the tests keep
 * these three apart. The table of cases skips the merging and calls TitleFor on a single settings
 * object.
 */
#include "kytdb/api/PilotViews.h"
#include "kytdb/api/SummaryItemTitles.h"

#include <functional>

#include "kytdb/core/KytCommon.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/settings/SummaryItemSetups.h"
#include "tests/support/TotalsTestSupport.h"

using namespace kytdb;
using namespace totalstest;

namespace {

// Ann is not among the names added here, yet the tests change her settings, so she has to exist
// once the base class has set up.
class SummaryItemTitlesTest : public TotalsTest {
protected:
    // The base class goes first, because the pilots are added to what it prepares.
    void SetUp() override {
        TotalsTest::SetUp();
        for (const char* name : {"Bob", "Cy", "Dee"}) AddPilot(QString::fromLatin1(name));
    }

    // Loads the named pilot's settings, applies the change and saves. Without the save the change
    // would stay in this object, while the tests read the settings again by other ways.
    static void Change(const QString& name, const std::function<void(PilotSettings&)>& change) {
        auto settings = Settings(name);
        change(*settings);
        settings->Save();
    }

    // Sets duty total 1 alone, so its effect is looked for at index 1 of the duty columns.
    static void DutyDays(const QString& name, int16_t days) {
        Change(name, [&](PilotSettings& s) { s.DutyTotal(1)->setDays(days); });
    }

    // Reads the pilots at the time of the call, so tests call it after their settings are saved.
    static std::shared_ptr<Collection<Pilot>> Crew() { return KytDatabase().Pilots()->All(); }
};

// Days of 7, 7, 28 and 0 give "7, 28 Day": a repeated number is listed once, a zero is left out
// and the unit stands once at the end.
TEST_F(SummaryItemTitlesTest, DetailsOfTheCrewMembersAreMergedUnderOneHeading) {
    DutyDays(QStringLiteral("Ann"), 7);
    DutyDays(QStringLiteral("Bob"), 7);
    DutyDays(QStringLiteral("Cy"), 28);
    DutyDays(QStringLiteral("Dee"), 0);  // adds nothing
    const auto titles = KytDatabase().SummaryItemTitles(Crew());
    EXPECT_EQ(titles->Item(dbSummaryItemDutyCompletedTime, 1)->Value(), QStringLiteral("7, 28 Day"));
}

// A merged heading disappears only if no pilot has the column, so both columns are switched off
// for all four pilots here.
TEST_F(SummaryItemTitlesTest, AColumnNobodyHasSetUpHasNoHeading) {
    for (const QString& name :
         {QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cy"), QStringLiteral("Dee")}) {
        Change(name, [](PilotSettings& s) {
            s.InstrumentApproach(3)->setEnabled(false);
            // Takes away both duty columns of index 2, completed and remaining time.
            s.DutyTotal(2)->Disable();
        });
    }
    // One pilot with another name for approach 5 is enough to make the merged heading a list.
    Change(QStringLiteral("Bob"), [](PilotSettings& s) {
        s.InstrumentApproach(5)->setEnabled(true);
        s.InstrumentApproach(5)->setName(QStringLiteral("RNP"));
    });
    const auto titles = KytDatabase().SummaryItemTitles(Crew());
    EXPECT_FALSE(titles->Exists(dbSummaryItemInstrumentApproach, 3));
    EXPECT_FALSE(titles->Exists(dbSummaryItemDutyCompletedTime, 2));
    EXPECT_FALSE(titles->Exists(dbSummaryItemDutyRemainingTime, 2));
    // The others keep the approach that a new settings file names there.
    EXPECT_EQ(titles->Item(dbSummaryItemInstrumentApproach, 5)->Value(), QStringLiteral("GPS 1, RNP"));
    // Asking for a missing heading is an error and does not give null, so a caller that is unsure
    // has to ask Exists first.
    kyttest::ExpectKytError([&] { titles->Item(dbSummaryItemInstrumentApproach, 3); }, kInvalidArgument,
                            "Invalid argument -14 3 not found");
}

// These columns exist with a null heading, which Exists tells apart from a column that is missing.
TEST_F(SummaryItemTitlesTest, ColumnsWithoutTotalsAlwaysHaveANullHeading) {
    const auto titles = KytDatabase().SummaryItemTitles(Crew());
    for (auto type : {dbSummaryItemEarliestSignOn, dbSummaryItemLastEntry, dbSummaryItemRegulation}) {
        EXPECT_TRUE(titles->Exists(type, 1)) << type;
        EXPECT_EQ(titles->Item(type, 1), nullptr) << type;
    }
    // These headings are fixed words, not built from a number of days.
    EXPECT_EQ(titles->Item(dbSummaryItemInstrumentFlightCheck, 1)->Value(), QStringLiteral("IF Check"));
    EXPECT_EQ(titles->Item(dbSummaryItemFlightLandingsDue, 1)->Value(), QStringLiteral("Due"));
    EXPECT_EQ(titles->Item(dbSummaryItemInstrumentApproachesRequired, 1)->Value(), QStringLiteral("Required"));
    // Without crew members nothing has a heading.
    EXPECT_FALSE(
        KytDatabase().SummaryItemTitles(std::make_shared<Collection<Pilot>>())->Exists(dbSummaryItemRegulation, 1));
}

// One row of the table: the column asked for and the heading expected from Ann's settings.
struct TitleCase {
    SummaryItemTypeEnum type;
    int16_t index;
    const char* value;  // null: no title
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the row in a failure
// message.
void PrintTo(const TitleCase& c, std::ostream* os) { *os << "type " << c.type << ", index " << c.index; }

// Joins the fixture to the table, so each row runs with its own SetUp.
class TitleForTable : public SummaryItemTitlesTest, public ::testing::WithParamInterface<TitleCase> {};

// Ann's settings: duty total 1 of 7 days with a maximum of 60, duty total 2 of 14 days without one, flight total 1
// of 28 days enabled with a maximum of 100, flight total 2 of 0 days, and the other totals' own days.
TEST_P(TitleForTable, OneCrewMembersTitle) {
    Change(QStringLiteral("Ann"), [](PilotSettings& s) {
        s.DutyTotal(1)->setDays(7);
        // The maximum is what gives the remaining time a heading: with 60 here, both duty columns
        // of index 1 read "7 Day".
        s.DutyTotal(1)->setMaxHours(KytCommon::NewTotalItemLimit(60));
        s.DutyTotal(2)->setDays(14);
        // A limit of 0 counts as no maximum, so duty total 2 keeps "14 Day" for completed time but
        // has no heading for remaining time.
        s.DutyTotal(2)->setMaxHours(KytCommon::NewTotalItemLimit(0));
        s.FlightTotal(1)->setDays(28);
        s.FlightTotal(1)->setEnabled(true);
        s.FlightTotal(1)->setMaxHours(KytCommon::NewTotalItemLimit(100));
        // With 0 days a flight total has no heading, whereas the sector total below, also of 0
        // days, still reads "0 Day".
        s.FlightTotal(2)->setDays(0);
        s.NightFlightTotal(1)->setDays(30);
        s.NightTakeoffAndLandingsTotal(1)->setDays(45);
        s.FlightTakeoffAndLandingsTotal(1)->setDays(60);
        s.InstrumentFlightTimeTotal(1)->setDays(91);
        s.InstrumentTimeTotal(1)->setDays(92);
        s.InstrumentGroundTotal(1)->setDays(93);
        s.SectorTotal(1)->setDays(0);
        s.AircraftTypeTotal(2)->setDays(70);
    });
    const auto title = SummaryItemTitles::TitleFor(*Settings(), GetParam().type, GetParam().index);
    if (!GetParam().value) {
        EXPECT_EQ(title, nullptr);
    } else {
        // An assertion that ends the test here, since the next line dereferences the title.
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->Value(), QString::fromLatin1(GetParam().value));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TitleForTable,
    ::testing::Values(
        TitleCase{dbSummaryItemDutyCompletedTime, 1, "7 Day"}, TitleCase{dbSummaryItemDutyRemainingTime, 1, "7 Day"},
        TitleCase{dbSummaryItemDutyCompletedTime, 2, "14 Day"}, TitleCase{dbSummaryItemDutyRemainingTime, 2, nullptr},
        TitleCase{dbSummaryItemFlightCompletedTime, 1, "28 Day"},
        TitleCase{dbSummaryItemFlightRemainingTime, 1, "28 Day"},
        TitleCase{dbSummaryItemFlightCompletedTime, 2, nullptr}, TitleCase{dbSummaryItemNightFlightTime, 1, "30 Day"},
        TitleCase{dbSummaryItemNightLandings, 1, "45 Day"}, TitleCase{dbSummaryItemFlightTakeoffs, 1, "60 Day"},
        TitleCase{dbSummaryItemInstrumentFlightTime, 1, "91 Day"}, TitleCase{dbSummaryItemInstrumentTime, 1, "92 Day"},
        TitleCase{dbSummaryItemInstrumentGround, 1, "93 Day"}, TitleCase{dbSummaryItemSectors, 1, "0 Day"},
        TitleCase{dbSummaryItemAircraftTypeTotal, 2, "70 Day"},
        TitleCase{dbSummaryItemNightTakeOffsRequired, 1, "Required"}, TitleCase{dbSummaryItemLastEntry, 1, nullptr},
        TitleCase{dbSummaryItemNightVisionGogglesAbsoluteTotal, 1, nullptr}));

// Night flight time has a total at index 1 only, and index 2 raises an error where a total without
// a heading would give null.
TEST_F(SummaryItemTitlesTest, AnIndexBeyondTheTypesTotalsIsAnError) {
    kyttest::ExpectKytError([] { SummaryItemTitles::TitleFor(*Settings(), dbSummaryItemNightFlightTime, 2); },
                            ErrorNumber(KytErrorCode::IndexOutOfBounds), "Index: 2 out of bounds");
}

// The pilot is found as "bob" though added as "Bob", and the heading holds only his 20 days, not
// Ann's 10.
TEST_F(SummaryItemTitlesTest, OneCrewMembersHeadings) {
    DutyDays(QStringLiteral("Ann"), 10);
    DutyDays(QStringLiteral("Bob"), 20);
    const auto titles = PilotViews::GetPilot(QStringLiteral("bob"))->SummaryItemTitles();
    EXPECT_EQ(titles->Item(dbSummaryItemDutyCompletedTime, 1)->Value(), QStringLiteral("20 Day"));
}

}  // namespace
