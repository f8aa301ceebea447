#include "kytdb/api/PilotsSummaryItems.h"

#include <utility>
#include <vector>

#include "kytdb/core/KytCommon.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/settings/SummaryItemSetup.h"
#include "kytdb/settings/SummaryItemStorage.h"
#include "kytdb/api/SummaryItemTitle.h"
#include "tests/support/TotalsTestSupport.h"

using namespace kytdb;
using namespace totalstest;

namespace {

using Pair = std::pair<int16_t, int16_t>;

class PilotsSummaryItemsTest : public TotalsTest {
protected:
    static void Show(SummaryItemTypeEnum type, int16_t index) {
        const auto setup = Data::GetSummaryItemSetup(type, index);
        setup->setVisible(true);
        setup->Save();
    }
};

TEST_F(PilotsSummaryItemsTest, VisibleColumnsWithAHeadingInDisplayOrder) {
    auto s = Settings();
    s->DutyTotal(1)->setDays(7);
    s->DutyTotal(1)->setMaxHours(KytCommon::NewTotalItemLimit(60));
    s->DutyTotal(2)->Disable();
    s->FlightTotal(1)->setDays(28);
    s->FlightTotal(1)->setEnabled(true);
    s->FlightTotal(1)->setMaxHours(KytCommon::NewTotalItemLimit(100));
    for (int16_t i = 2; i <= 4; ++i) s->FlightTotal(i)->setEnabled(false);
    s->InstrumentApproach(3)->setEnabled(false);
    s->Save();
    Show(dbSummaryItemInstrumentApproach, 3);
    Show(dbSummaryItemEarliestSignOn, 1);
    Show(dbSummaryItemRegulation, 1);
    Show(dbSummaryItemNightLandingsDue, 1);

    const auto crew = KytDatabase().Pilots()->All();
    const auto items = KytDatabase().PilotsSummaryItems(crew);
    EXPECT_EQ(items->Pilots(), crew);
    std::vector<Pair> columns;
    for (const auto& item : *items)
        columns.emplace_back(item->SummaryItem()->TheType(), item->SummaryItem()->TypeIndex());
    // Catalogue order among the new columns: night landings due (-10) before earliest sign-on and regulation.
    const std::vector<Pair> expected{{-2, 1}, {-4, 1}, {-10, 1}, {-17, 1}, {-32, 1}};
    EXPECT_EQ(columns, expected);
    EXPECT_EQ(items->All()->Count(), 5);

    EXPECT_EQ(items->Item(dbSummaryItemDutyRemainingTime, 1)->Title()->Value(), QStringLiteral("7 Day"));
    EXPECT_EQ(items->Item(dbSummaryItemFlightRemainingTime, 1)->Title()->Value(), QStringLiteral("28 Day"));
    EXPECT_EQ(items->Item(dbSummaryItemNightLandingsDue, 1)->Title()->Value(), QStringLiteral("Due"));
    EXPECT_EQ(items->Item(dbSummaryItemEarliestSignOn, 1)->Title(), nullptr);
    EXPECT_EQ(items->Item(dbSummaryItemRegulation, 1)->Title(), nullptr);
    kyttest::ExpectKytError([&] { items->Item(dbSummaryItemDutyRemainingTime, 2); }, kInvalidArgument,
                            "Invalid argument -2 2 not found");
    kyttest::ExpectKytError([&] { items->Item(dbSummaryItemInstrumentApproach, 3); }, kInvalidArgument,
                            "Invalid argument -14 3 not found");
}

TEST_F(PilotsSummaryItemsTest, HiddenColumnsAreLeftOut) {
    const auto hidden = Data::GetSummaryItemSetup(dbSummaryItemDutyRemainingTime, 1);
    hidden->setVisible(false);
    hidden->Save();
    const auto items = KytDatabase().PilotsSummaryItems(KytDatabase().Pilots()->All());
    std::vector<Pair> columns;
    for (const auto& item : *items)
        columns.emplace_back(item->SummaryItem()->TheType(), item->SummaryItem()->TypeIndex());
    // A new crew member keeps duty total 2 and flight totals 3 and 4 with a maximum.
    EXPECT_EQ(columns, (std::vector<Pair>{{-2, 2}, {-4, 3}, {-4, 4}}));
}

}  // namespace
