#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "kytdb/core/Rounding.h"
#include "kytdb/records/Database.h"
#include "kytdb/records/FlightTakeoffsLandingsMiscBits.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

constexpr int32_t kDay = 45000;

DayRecord Day(int32_t day) {
    DayRecord r;
    r.DayNumber = day;
    return r;
}

DayRecordList ListOf(std::vector<DayRecord> records) {
    DayRecordList list;
    list.AssignRecords(std::move(records));
    return list;
}

DayRecordList Landings(const std::vector<std::pair<int32_t, int32_t>>& dayAndCount) {
    std::vector<DayRecord> records;
    for (const auto& [day, count] : dayAndCount) {
        DayRecord r = Day(day);
        r.NightLandings = count;
        records.push_back(r);
    }
    return ListOf(records);
}

}  // namespace

TEST(DayFieldValue, EachSelectorReadsItsField) {
    DayRecord r = Day(kDay);
    r.DutyDay = 101;
    r.FlightTime = 52;
    r.AircraftSlot1 = 11;
    r.AircraftSlot2 = 12;
    r.AircraftSlot3 = 13;
    r.AircraftOther = 16;
    r.InstrumentFlightTime = 7;
    r.NightTakeOffs = 2;
    r.NightLandings = 3;
    r.setApproach(2, -1);  // stored at offset 36, kind 3 at 32
    r.setApproach(6, -1);
    r.InstrumentFlightCheck = -1;
    r.NightFlightTime = 9;
    r.InstrumentGround = 4;
    r.Sectors = 8224;  // two blanks: the day's hours read 0, the selector reads it as stored
    FlightTakeoffsLandingsMiscBits bits;
    bits.setTakeoffs(5);
    bits.setLandings(6);
    bits.setDutyOffsetAtHomeBase(true);
    r.FlightTakeoffsLandingsMiscBits = bits.Value();

    const std::vector<DayFieldValue> expected = {10.1, 5.2, 1.1, 1.2, 1.3, 1.6, 0.7, 2,    3, 0, -1, 0,
                                                 0,    0,   -1,  -1,  0.9, 1.1, 0.4, 8224, 5, 6, 2};
    ASSERT_EQ(expected.size(), static_cast<size_t>(DayFields::kSelectorCount));
    for (int32_t selector = 0; selector < DayFields::kSelectorCount; ++selector) {
        EXPECT_EQ(Database::GetDayFieldValue(r, selector), expected[static_cast<size_t>(selector)]) << selector;
    }
}

TEST(DayFieldValue, UnknownSelectorsAreRefused) {
    const DayRecordList list = ListOf({Day(kDay)});
    for (const int32_t selector : {-1, 23}) {
        const QString text = QStringLiteral("Invalid argument Getting field value for summary item type ") +
                             QString::number(selector) + QStringLiteral(" failed");
        const auto number = static_cast<int32_t>(0x8004000E);
        kyttest::ExpectKytError([&] { Database::GetDayFieldValue(Day(kDay), selector); }, number, text);
        kyttest::ExpectKytError([&] { Database::SumFieldInRange(list, selector, kDay, kDay); }, number, text);
        kyttest::ExpectKytError([&] { Database::DaysUntilFieldTotalLapses(list, selector, kDay, 9, 1); }, number, text);
    }
}

TEST(SumFieldInRange, TypesAndBounds) {
    std::vector<DayRecord> records;
    for (int i = 0; i < 10; ++i) {
        DayRecord r = Day(kDay + i);
        r.FlightTime = 1;  // 0.1 hours: ten of them are exactly 1 hour, as the tenths are summed whole
        r.NightLandings = i;
        records.push_back(r);
    }
    const DayRecordList list = ListOf(records);
    EXPECT_EQ(Database::SumFieldInRange(list, dbDayFieldFlightTime, kDay, kDay + 9), DayFieldValue(1.0));
    // Dates round halves to even: days 2 to 4.
    EXPECT_EQ(Database::SumFieldInRange(list, dbDayFieldFlightTime, kDay + 2.5, kDay + 3.5), DayFieldValue(0.3));
    EXPECT_EQ(Database::SumFieldInRange(list, dbDayFieldNightLandings, kDay, kDay + 9), DayFieldValue(45));
    EXPECT_EQ(Database::SumFieldInRange(list, dbDayFieldFlightTime, kDay + 20, kDay + 30), DayFieldValue(0));
    EXPECT_EQ(Database::SumFieldInRange(list, dbDayFieldFlightTime, kDay + 9, kDay), DayFieldValue(0));
    EXPECT_EQ(Database::SumFieldOverDays(list, dbDayFieldNightLandings, kDay + 9, 3), DayFieldValue(24));
    EXPECT_EQ(Database::SumFieldOverDays(list, dbDayFieldNightLandings, kDay + 9, 0), DayFieldValue(0));
    EXPECT_EQ(Database::SumDayRecordElement(list, dbDayFieldFlightTime, kDay - 100, kDay + 100), 10);
}

TEST(DaysUntilFieldTotalLapses, RollingWindowExamples) {
    struct Case {
        int32_t recordDay;  // relative to the date; 1000 = no record
        int32_t days;
        int16_t expected;
    };
    const std::vector<Case> cases = {{-10, 90, 80}, {1000, 90, 0}, {0, 90, 90}, {-89, 90, 1},
                                     {-90, 90, 0},  {-120, 90, 0}, {5, 10, 0},  {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recordDay);
        DayRecord r = Day(kDay + c.recordDay);
        r.InstrumentFlightCheck = -1;
        const DayRecordList list = ListOf(c.recordDay == 1000 ? std::vector<DayRecord>{} : std::vector{r});
        EXPECT_EQ(Database::DaysUntilFieldTotalLapses(list, dbDayFieldInstrumentFlightCheck, kDay, c.days, 1),
                  c.expected);
    }
    // A record after the date keeps the window above the threshold until it too has left.
    DayRecord later = Day(kDay + 5);
    later.InstrumentFlightCheck = -1;
    EXPECT_EQ(Database::DaysUntilFieldTotalLapses(ListOf({later}), dbDayFieldInstrumentFlightCheck, kDay, 10, 1), 0);
    DayRecord now = Day(kDay);
    now.InstrumentFlightCheck = -1;
    EXPECT_EQ(Database::DaysUntilFieldTotalLapses(ListOf({now, later}), dbDayFieldInstrumentFlightCheck, kDay, 10, 1),
              15);

    kyttest::ExpectKytError(
        [&] { Database::DaysUntilFieldTotalLapses(ListOf({now}), dbDayFieldInstrumentFlightCheck, kDay, 10, 0); },
        static_cast<int32_t>(0x8004000E), QStringLiteral("Invalid argument Threshold must be at least 1: 0"));
}

TEST(GetDueAndRequired, WindowExamples) {
    struct Case {
        std::vector<std::pair<int32_t, int32_t>> landings;
        int32_t required;
        int16_t dueDays;
        int16_t stillRequired;
    };
    const std::vector<Case> cases = {
        {{{-40, 1}, {-20, 1}, {-5, 1}}, 3, 50, 1},
        {{{-20, 1}, {-5, 1}}, 3, 0, 1},
        {{{-20, 1}, {-10, 2}, {-5, 1}, {0, 1}}, 3, 80, 1},
        {{{-90, 5}, {-91, 5}, {3, 5}}, 3, 0, 3},  // on the window's first day, before it and after it
        {{{-30, 2}, {-7, 0}}, 0, 83, 0},          // nothing required: the latest record decides
        {{}, 2, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.required);
        std::vector<std::pair<int32_t, int32_t>> dated;
        for (const auto& [offset, count] : c.landings) dated.emplace_back(kDay + offset, count);
        const DueAndRequired result =
            Database::GetDueAndRequired(Landings(dated), dbDayFieldNightLandings, kDay, 90, c.required);
        EXPECT_EQ(result.DueDays, c.dueDays);
        EXPECT_EQ(result.Required, c.stillRequired);
    }
}

TEST(GetDayRecordsInRange, ListsAreSortedAndOnePerDayFillsGaps) {
    std::vector<DayRecord> records = {Day(kDay + 2), Day(kDay), Day(kDay + 5), Day(kDay + 2)};
    for (size_t i = 0; i < records.size(); ++i) records[i].FlightTime = static_cast<int32_t>(i + 1);
    DayRecordList list = ListOf(records);
    const DayRecordList plain = Database::GetDayRecordsInRange(list, kDay + 5, 5, false);
    ASSERT_EQ(plain.Count(), 3);
    EXPECT_EQ(plain.Record(1).DayNumber, kDay + 2);
    EXPECT_EQ(plain.Record(3).DayNumber, kDay + 5);

    const DayRecordList days = Database::GetDayRecordsInRange(list, kDay + 5, 7, true);
    ASSERT_EQ(days.Count(), 7);
    for (int16_t i = 1; i <= 7; ++i) EXPECT_EQ(days.Record(i).DayNumber, kDay - 2 + i);

    EXPECT_EQ(Database::GetDayRecordsInRange(list, kDay, 0, true).Count(), 0);
    kyttest::ExpectKytError([&] { Database::GetDayRecordsInRange(list, kDay, 40000, true); }, 6,
                            QStringLiteral("Overflow"));

    EXPECT_EQ(plain.Record(1).FlightTime, 1);
    EXPECT_EQ(plain.Record(2).FlightTime, 4);
    EXPECT_EQ(days.Record(4).FlightTime, 4);  // the later record of the date

    // Equal dates keep their order, as the bubble sort of the lists always left them.
    Database::SortDayRecordsByDate(list);
    std::vector<int32_t> order;
    for (const DayRecord& r : list.Records()) order.push_back(r.FlightTime);
    EXPECT_EQ(order, (std::vector<int32_t>{2, 1, 4, 3}));
    EXPECT_EQ(Database::FindDayRecord(list, kDay + 2), 3);
}

// The operations as first written: linear scans in record order and a bubble sort. The indexed operations must
// give the same answers on any set of records, through any sequence of changes. Hours are summed here in whole
// tenths, as the indexed sums do (adding tenths as doubles would only add rounding noise).
namespace reference {

int16_t Find(const std::vector<DayRecord>& records, int64_t day) {
    for (size_t i = records.size(); i > 0; --i) {
        if (records[i - 1].DayNumber == day) return static_cast<int16_t>(i);
    }
    return 0;
}

DayFieldValue Sum(const std::vector<DayRecord>& records, int32_t selector, int64_t from, int64_t to) {
    int64_t raw = 0;
    size_t count = 0;
    for (const DayRecord& r : records) {
        if (r.DayNumber >= from && r.DayNumber <= to) {
            raw += DayFields::Raw(r, selector);
            ++count;
        }
    }
    return DayFields::SumValue(selector, raw, count);
}

void BubbleSort(std::vector<DayRecord>& list) {
    size_t n = list.size();
    bool swapped = true;
    while (swapped && n > 1) {
        swapped = false;
        for (size_t i = 0; i + 1 < n; ++i) {
            if (list[i + 1].DayNumber < list[i].DayNumber) {
                std::swap(list[i], list[i + 1]);
                swapped = true;
            }
        }
        --n;
    }
}

std::vector<DayRecord> Range(const std::vector<DayRecord>& records, int64_t end, int32_t days, bool onePerDay) {
    const int64_t start = end - days;
    std::vector<DayRecord> list;
    if (onePerDay) {
        for (int32_t i = 1; i <= days; ++i) list.push_back(Day(static_cast<int32_t>(start + i)));
    }
    for (const DayRecord& r : records) {
        if (r.DayNumber <= start || r.DayNumber > end) continue;
        if (onePerDay) {
            list[static_cast<size_t>(days - (end - r.DayNumber) - 1)] = r;
        } else {
            list.push_back(r);
        }
    }
    BubbleSort(list);
    return list;
}

int16_t DaysUntil(const std::vector<DayRecord>& records, int32_t selector, int64_t date, int32_t days,
                  int32_t threshold) {
    int64_t d = date;
    int16_t s = 0;
    do {
        s = Rounding::ToInt16(std::fabs(DayFields::ToDouble(Sum(records, selector, d - days + 1, d))));
        ++d;
    } while (s >= threshold);
    return static_cast<int16_t>(d - date - 1);
}

DueAndRequired Due(std::vector<DayRecord> list, int32_t selector, int64_t date, int32_t days, int32_t required) {
    BubbleSort(list);
    const int64_t start = date - days;
    int32_t sum = 0;
    for (size_t i = list.size(); i > 0; --i) {
        const DayRecord& r = list[i - 1];
        if (r.DayNumber < start) break;
        if (r.DayNumber > date || r.DayNumber == start) continue;
        const double value = DayFields::ToDouble(DayFields::Value(r, selector));
        sum = Rounding::ToInt32(sum + value);
        if (sum >= required) {
            return {static_cast<int16_t>(days - (date - r.DayNumber)), Rounding::ToInt16(required - (sum - value))};
        }
    }
    return {0, static_cast<int16_t>(required - sum)};
}

}  // namespace reference

namespace {

DayRecord RandomDay(std::mt19937& random) {
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    DayRecord r = Day(kDay + pick(0, 120));
    r.DutyDay = pick(0, 140);
    r.FlightTime = pick(0, 90);
    r.AircraftSlot1 = pick(0, 30);
    r.AircraftSlot2 = pick(0, 30);
    r.AircraftSlot3 = pick(0, 30);
    r.AircraftOther = pick(0, 30);
    r.InstrumentFlightTime = pick(0, 25);
    r.NightTakeOffs = pick(0, 3);
    r.NightLandings = pick(0, 3);
    for (int16_t kind = 1; kind <= 6; ++kind) r.setApproach(kind, -pick(0, 1));
    r.InstrumentFlightCheck = -(pick(0, 9) == 0 ? 1 : 0);
    r.NightFlightTime = pick(0, 25);
    r.InstrumentGround = pick(0, 15);
    r.Sectors = pick(0, 6);
    r.FlightTakeoffsLandingsMiscBits = static_cast<int16_t>(pick(-32768, 32767));
    return r;
}

}  // namespace

// Two histories: days in random order, and one recorded day after day over several blocks of the sums, which stays
// in date order (so that the index keeps no list of its own) through new days, the latest day held twice and records
// re-dated between their neighbours, until its last rounds add earlier days and re-date records anywhere.
TEST(DayRecordIndex, AgreesWithPlainScansThroughChanges) {
    for (const bool dayAfterDay : {false, true}) {
        SCOPED_TRACE(dayAfterDay ? "day after day" : "random order");
        std::mt19937 random(2024);
        auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        std::vector<DayRecord> records;
        for (int i = 0; i < (dayAfterDay ? 300 : 60); ++i) {
            records.push_back(RandomDay(random));
            if (dayAfterDay) records.back().DayNumber = kDay + i;
        }
        DayRecordList list = ListOf(records);
        constexpr int kRounds = 300;
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(round);
            const bool inOrder = dayAfterDay && round < kRounds - 60;
            const int32_t latest = std::max_element(records.begin(), records.end(), [](auto& a, auto& b) {
                                       return a.DayNumber < b.DayNumber;
                                   })->DayNumber;
            const int32_t position = pick(1, static_cast<int>(records.size()));
            const auto at = static_cast<size_t>(position - 1);
            switch (pick(0, 2)) {
                case 0: {  // a new record: often earlier than the latest, or the next day or the latest again
                    DayRecord r = RandomDay(random);
                    if (inOrder) r.DayNumber = latest + pick(0, 2);
                    records.push_back(r);
                    list.AppendRecord(r);
                    break;
                }
                case 1: {  // new values for a day already held
                    DayRecord r = RandomDay(random);
                    r.DayNumber = records[at].DayNumber;
                    records[at] = r;
                    list.ReplaceRecord(position, r);
                    break;
                }
                default: {  // a record re-read with another date
                    DayRecord r = RandomDay(random);
                    if (inOrder) {
                        const int32_t low = at == 0 ? kDay - 5 : records[at - 1].DayNumber;
                        const int32_t high = at + 1 == records.size() ? latest + 5 : records[at + 1].DayNumber;
                        r.DayNumber = pick(low, high);
                    }
                    records[at] = r;
                    list.ReplaceRecord(position, r);
                    break;
                }
            }

            const int64_t date = kDay + pick(-10, std::max(130, latest - kDay + 10));
            const int32_t days = pick(0, 1) == 0 ? pick(0, 60) : pick(60, 200);
            const int32_t selector = pick(0, DayFields::kSelectorCount - 1);
            EXPECT_EQ(Database::FindDayRecord(list, date), reference::Find(records, date));
            EXPECT_EQ(Database::SumFieldOverDays(list, selector, date, days),
                      reference::Sum(records, selector, date - days + 1, date));
            EXPECT_EQ(Database::SumFieldInRange(list, selector, date - days, date + days),
                      reference::Sum(records, selector, date - days, date + days));
            const int32_t threshold = pick(1, 4);
            EXPECT_EQ(Database::DaysUntilFieldTotalLapses(list, selector, date, days, threshold),
                      reference::DaysUntil(records, selector, date, days, threshold));
            const int32_t required = pick(0, 8);
            const DueAndRequired due = Database::GetDueAndRequired(list, selector, date, days, required);
            const DueAndRequired expectedDue = reference::Due(records, selector, date, days, required);
            EXPECT_EQ(due.DueDays, expectedDue.DueDays);
            EXPECT_EQ(due.Required, expectedDue.Required);

            const bool onePerDay = pick(0, 1) == 1;
            const DayRecordList range = Database::GetDayRecordsInRange(list, date, days, onePerDay);
            const std::vector<DayRecord> inRange(range.Records().begin(), range.Records().end());
            EXPECT_EQ(inRange, reference::Range(records, date, days, onePerDay));

            // Limited to a span ending on the date, the whole list answers as a copy of only that span would.
            const int32_t span = pick(0, 70);
            const DayRecordList copy = Database::GetDayRecordsInRange(list, date, span, false);
            const Database::DayWindow within{date - span + 1, date};
            EXPECT_EQ(Database::DaysUntilFieldTotalLapses(list, selector, date, days, threshold, within),
                      Database::DaysUntilFieldTotalLapses(copy, selector, date, days, threshold));
            const DueAndRequired windowed = Database::GetDueAndRequired(list, selector, date, days, required, within);
            const DueAndRequired copied = Database::GetDueAndRequired(copy, selector, date, days, required);
            EXPECT_EQ(windowed.DueDays, copied.DueDays);
            EXPECT_EQ(windowed.Required, copied.Required);
        }
    }
}
