#include <gtest/gtest.h>

#include "kyt/toolkit/ReportDateRange.h"

using kyt::ReportDateRange;

namespace {

// A range may run a hundred years: up to the day before the first day's hundredth anniversary. The anniversary of
// 29 February in a year without one is 1 March, so such a range ends on 28 February.
TEST(ReportDateRangeTest, AHundredYearsEndTheDayBeforeTheFirstDaysHundredthAnniversary) {
    const struct {
        QDate first, last;
        bool refused;
    } cases[] = {
        {QDate(2000, 1, 1), QDate(2099, 12, 31), false},
        {QDate(2000, 1, 1), QDate(2100, 1, 1), true},
        {QDate(2000, 2, 28), QDate(2100, 2, 27), false},
        {QDate(2000, 2, 28), QDate(2100, 2, 28), true},
        {QDate(2000, 2, 29), QDate(2100, 2, 28), false},
        {QDate(2000, 2, 29), QDate(2100, 3, 1), true},
        {QDate(2000, 3, 1), QDate(2100, 2, 28), false},
        {QDate(2000, 3, 1), QDate(2100, 3, 1), true},
        // A hundred years later is a leap year again: its own 29 February is the anniversary.
        {QDate(2004, 2, 29), QDate(2104, 2, 28), false},
        {QDate(2004, 2, 29), QDate(2104, 2, 29), true},
        {QDate(1999, 3, 1), QDate(2099, 2, 28), false},
        {QDate(1999, 3, 1), QDate(2099, 3, 1), true},
        {QDate(2000, 2, 29), QDate(2000, 2, 29), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first.toString(Qt::ISODate).toStdString() + " - " + c.last.toString(Qt::ISODate).toStdString());
        const QString refusal = ReportDateRange::Refusal(c.first, c.last);
        if (c.refused) {
            EXPECT_EQ(refusal, "The date range can not be longer than 100 years. Please choose a shorter range.");
        } else {
            EXPECT_EQ(refusal, QString());
        }
    }
}

}  // namespace
