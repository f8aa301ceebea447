/*
 * Checks the grid of flight hours per aircraft type, summed over day windows that end at a given
 * date. The tests first store a crew member, window lengths, aircraft and logbook entries in the
 * database, then build the window, which fills its grid on construction.
 */
#include <QHeaderView>

#include "kyt/reports/frmAircraftCurrency.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/HoursDayNight.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/data/Aircraft.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/settings/PilotSettings.h"
#include "platform/grid/KytGrid.h"
#include "tests/kyt/support/KytWidgetTest.h"

using namespace kyt;

namespace {

class frmAircraftCurrencyTest : public kyttest::KytWidgetTest {
protected:
    // All dates fall in 2024, a leap year, so February counts 29 days when working out distances.
    static double Day(int month, int day) { return kytdb::OleDate::FromDate(QDate(2024, month, day)); }
    std::shared_ptr<kytdb::Pilot> Ann() { return Database().Pilots()->Item(QStringLiteral("Ann")); }
    int16_t AddAircraft(const QString& registration, const QString& type) {
        auto aircraft = Database().Aircraft()->Add(registration);
        aircraft->setTheType(type);
        aircraft->Save();
        return aircraft->ID();
    }
    // Ann must exist before this is called. The hours go in as daytime command hours, and the
    // aircraft ID is what ties them to a type.
    void Log(double date, int16_t aircraft, float hours) {
        auto entry = Ann()->Logbook()->Item(date)->Add();
        entry->setAircraftID(aircraft);
        entry->Command()->setDay(hours);
        entry->Save();
    }
};

TEST_F(frmAircraftCurrencyTest, EachTypeShowsItsHoursInEachWindowWithOneDecimal) {
    MakeCrewMember("Ann");
    const auto settings = Ann()->Settings();
    // The window lengths also supply the column captions, so 28 becomes "28 Day".
    settings->AircraftTypeTotal(1)->setDays(28);
    settings->AircraftTypeTotal(2)->setDays(365);
    settings->Save();
    // 1 March is 9 days before 10 March and counts in both windows.
    Log(Day(3, 1), AddAircraft("VH-ONE", "C172"), 2.0f);
    // 2 January is 68 days back, outside 28 days but inside 365, hence 0.0 and then 1.3. The value
    // 1.25 is exact in a float, so the result shows that a half is rounded up.
    Log(Day(1, 2), AddAircraft("VH-TWO", "PA28"), 1.25f);

    frmAircraftCurrency window(Ann(), Day(3, 10));
    platform::KytGrid& grid = *window.grdAircraftCurrency;
    ASSERT_EQ(grid.ColumnCount(), 3);
    // Header children are counted from 0, while the rows and columns of CellText start at 1.
    EXPECT_EQ(grid.HeaderCaption(grid.HeaderChildren(platform::kNoHeader)[0]), "Aircraft Type");
    EXPECT_EQ(grid.HeaderCaption(grid.HeaderChildren(platform::kNoHeader)[1]), "28 Day");
    EXPECT_EQ(grid.HeaderCaption(grid.HeaderChildren(platform::kNoHeader)[2]), "365 Day");
    QStringList rows;
    for (int row = 1; row <= grid.RowCount(); ++row)
        rows << grid.CellText(row, 1) + " " + grid.CellText(row, 2) + " " + grid.CellText(row, 3);
    // Sorted so that the test does not depend on the order in which the grid lists the types.
    rows.sort();
    EXPECT_EQ(rows, QStringList({"C172 2.0 2.0", "PA28 0.0 1.3"}));
    EXPECT_EQ(window.windowTitle(), "Aircraft Currency / Flight Hours - (Calculated for " +
                                        QLocale().toString(QDate(2024, 3, 10), QLocale::LongFormat) + ")");
    window.show();
    kyttest::KytWidgetTest::Screenshot(window, "frmAircraftCurrency");
}

TEST_F(frmAircraftCurrencyTest, ACrewMemberWithoutAircraftTypesHasOnlyTheHeaders) {
    MakeCrewMember("Ann");
    frmAircraftCurrency window(Ann(), Day(3, 10));
    // No window lengths were set here, yet the type column and two window columns are still
    // present.
    EXPECT_EQ(window.grdAircraftCurrency->ColumnCount(), 3);
    EXPECT_EQ(window.grdAircraftCurrency->RowCount(), 0);
}

}  // namespace
