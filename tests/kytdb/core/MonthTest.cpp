/*
 * Checks how Month holds an index and a year, steps to its neighbours, counts the months between
 * two values and turns into dates through OleDate. Most tests build a known month with Make, while
 * those that need a part left unset start from a bare Month, since the setters refuse to put the
 * unset values back. Refusals are checked by error number and text: 1 for a bad or unset part, 6
 * for a result that does not fit. Names depend on the process-wide default locale, so the tests
 * that read them set it first and restore it afterwards.
 */
#include "kytdb/core/Month.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QLocale>

#include "kytdb/core/OleDate.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

Month Make(int16_t index, int16_t year) {
    Month month;
    month.setIndex(index);
    month.setYear(year);
    return month;
}

// The same text is expected for all twelve months, not just February.
const QString kUnknownYear = QStringLiteral("Cannot determine the value for February for an unknown year");

class EnglishLocale : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(m_old); }

private:
    // A default-constructed QLocale copies the default in force. The fixture is built before SetUp
    // runs, so this holds the earlier locale.
    QLocale m_old;
};

}  // namespace

TEST(Month, NewObject) {
    const Month month;
    EXPECT_EQ(month.Index(), 0);
    EXPECT_EQ(month.Year(), -1);
}

TEST(Month, Days) {
    struct Case {
        int16_t index;
        int16_t year;
        int16_t days;
    };
    // 1900 has no 29 February because a century year must divide by 400; 2000 and year 0 do.
    const std::vector<Case> cases = {{2, 2000, 29}, {2, 1900, 28}, {2, 2016, 29},  {2, 2019, 28},
                                     {1, 2019, 31}, {4, 2019, 30}, {12, 2019, 31}, {2, 0, 29}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << "/" << c.year);
        EXPECT_EQ(Make(c.index, c.year).Days(), c.days);
    }
}

TEST(Month, Neighbours) {
    const auto next = Make(12, 2018).NextMonth();
    EXPECT_EQ(next->Index(), 1);
    EXPECT_EQ(next->Year(), 2019);
    const auto previous = Make(1, 2019).PreviousMonth();
    EXPECT_EQ(previous->Index(), 12);
    EXPECT_EQ(previous->Year(), 2018);
    const auto middle = Make(6, 2019);
    EXPECT_EQ(middle.NextMonth()->Index(), 7);
    EXPECT_EQ(middle.PreviousMonth()->Index(), 5);
    EXPECT_EQ(middle.PreviousMonth()->Year(), 2019);
}

TEST(Month, NeighboursNeedAKnownMonth) {
    Month unknownYear;
    unknownYear.setIndex(3);
    kyttest::ExpectKytError([&] { unknownYear.NextMonth(); }, 1, QStringLiteral("Invalid year: -1"));
    kyttest::ExpectKytError([&] { unknownYear.PreviousMonth(); }, 1, QStringLiteral("Invalid year: -1"));
    Month noIndex;
    noIndex.setYear(2019);
    kyttest::ExpectKytError([&] { noIndex.NextMonth(); }, 1, QStringLiteral("Invalid month: 0"));
    // The step back from January of year 0 lands on year -1, which stands for an unknown year and
    // so is refused.
    kyttest::ExpectKytError([&] { Make(1, 0).PreviousMonth(); }, 1, QStringLiteral("Invalid year: -1"));
    // Year 32768 does not fit in int16_t.
    kyttest::ExpectKytError([&] { Make(12, 32767).NextMonth(); }, 6, QStringLiteral("Overflow"));
}

TEST(Month, Difference) {
    // One year is 12 months and the index goes from 11 to 3, so 12 - 8 = 4.
    EXPECT_EQ(Make(3, 2019).Difference(Make(11, 2018)), 4);
    EXPECT_EQ(Make(11, 2018).Difference(Make(3, 2019)), -4);
    Month unknown;
    unknown.setIndex(1);
    // Difference does not refuse an unknown year but counts with it as the number -1: (0 - (-1)) *
    // 12 = 12.
    EXPECT_EQ(Make(1, 0).Difference(unknown), 12);
    // 30000 years are 360000 months, far above the int16_t limit of 32767.
    kyttest::ExpectKytError([] { Make(1, 30000).Difference(Make(1, 0)); }, 6, QStringLiteral("Overflow"));
}

TEST(Month, FirstAndLastDates) {
    const Month april = Make(4, 2019);
    EXPECT_EQ(OleDate::ToDate(april.FirstDate()), QDate(2019, 4, 1));
    EXPECT_EQ(OleDate::ToDate(april.LastDate()), QDate(2019, 4, 30));
    EXPECT_EQ(OleDate::ToDate(Make(2, 2016).LastDate()), QDate(2016, 2, 29));
    // Year 0 is accepted by Month, but OLE dates begin on 1 January 100.
    kyttest::ExpectKytError([] { Make(1, 0).FirstDate(); }, 6, QStringLiteral("Overflow"));
}

TEST(Month, Contains) {
    const Month april = Make(4, 2019);
    EXPECT_TRUE(april.Contains(OleDate::FromDate(QDate(2019, 4, 1))));
    // LastDate is the midnight that starts 30 April, so a plain comparison with it would lose the
    // rest of that day.
    EXPECT_TRUE(april.Contains(OleDate::FromDate(QDate(2019, 4, 30)) + 0.99));
    EXPECT_FALSE(april.Contains(OleDate::FromDate(QDate(2019, 5, 1))));
    EXPECT_FALSE(april.Contains(OleDate::FromDate(QDate(2018, 4, 15))));
    // Before day 0 the fraction is a time of the named day: -1.75 is still 29 December.
    EXPECT_TRUE(Make(12, 1899).Contains(-1.75));
}

TEST(Month, UnknownYearIsRefusedWhereADateIsNeeded) {
    // Months of fixed length are refused too, as a date or a membership test needs the year
    // whatever the index.
    for (int16_t index = 1; index <= 12; ++index) {
        Month month;
        month.setIndex(index);
        kyttest::ExpectKytError([&] { month.Days(); }, 1, kUnknownYear);
        kyttest::ExpectKytError([&] { month.FirstDate(); }, 1, kUnknownYear);
        kyttest::ExpectKytError([&] { month.LastDate(); }, 1, kUnknownYear);
        kyttest::ExpectKytError([&] { month.Contains(43535.0); }, 1, kUnknownYear);
    }
}

TEST(Month, MonthNeverSetIsRefusedWhereADateIsNeeded) {
    Month month;
    month.setYear(2019);
    kyttest::ExpectKytError([&] { month.Days(); }, 1, QStringLiteral("Invalid month: 0"));
    kyttest::ExpectKytError([&] { month.FirstDate(); }, 1, QStringLiteral("Invalid month: 0"));
}

TEST(Month, Setters) {
    Month month;
    for (const int16_t bad : {int16_t{0}, int16_t{13}, int16_t{-1}}) {
        kyttest::ExpectKytError([&] { month.setIndex(bad); }, 1, QStringLiteral("Invalid month: %1").arg(bad));
    }
    // A refused value must leave the earlier one in place, here the 0 of a new object.
    EXPECT_EQ(month.Index(), 0);
    month.setYear(0);
    EXPECT_EQ(month.Year(), 0);
    kyttest::ExpectKytError([&] { month.setYear(-1); }, 1, QStringLiteral("Invalid year: -1"));
    EXPECT_EQ(month.Year(), 0);
}

TEST_F(EnglishLocale, Names) {
    const Month march = Make(3, 2019);
    EXPECT_EQ(march.Name(), QStringLiteral("March"));
    EXPECT_EQ(march.NameAbbreviated(), QStringLiteral("Mar"));
    EXPECT_EQ(march.toString(), QStringLiteral("March 2019"));
    Month unknown;
    unknown.setIndex(3);
    // Text output does not refuse an unknown year; it prints the stored -1.
    EXPECT_EQ(unknown.toString(), QStringLiteral("March -1"));
    EXPECT_EQ(Month().Name(), QString());
}

TEST(Month, NamesFollowTheUsersLocale) {
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Make(3, 2019).Name(), QStringLiteral("März"));
    // This test has no fixture to restore the locale. EXPECT_EQ does not end the test on a
    // mismatch, so this line is still reached then.
    QLocale::setDefault(old);
}
