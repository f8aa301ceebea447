/*
 * Checks how a pilot's day travels between PilotHours objects, the store held in memory and the
 * file of 168-byte day records, where times are kept as whole tenths of an hour. In one direction
 * a test sets values on an object, saves it, and looks at the raw bytes or at a freshly read day.
 * In the other direction RawDay builds a record by hand, AppendAndReload puts it in the file, and
 * the test reads it through the library. A save also works out the duty hours and writes the
 * following day, so many tests look at two neighbouring records. The fixture's adjustment object
 * stands in for the rule set and can add hours or raise an error during a save.
 */
#include "kytdb/data/DayHoursStore.h"
#include "kytdb/folder/CrewMemberLock.h"

#include <gtest/gtest.h>

#include <functional>

#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/core/DateTimeExtensions.h"
#include "kytdb/core/KytTime.h"
#include "kytdb/core/TimeDisplacement.h"
#include "kytdb/data/Data.h"
#include "kytdb/records/Database.h"
#include "kytdb/records/SetupOptionsCache.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsMapping.h"
#include "tests/support/CrewDayFolder.h"

using namespace kytdb;
using kyttest::DoubleAt;
using kyttest::ExpectKytError;
using kyttest::Int32At;

namespace {

// The literal is above the int32_t maximum and so has an unsigned type; the cast gives the
// negative number with the same bits, the form the error code is compared in.
constexpr int32_t kInvalidArgument = static_cast<int32_t>(0x8004000E);

// A day record written byte by byte at the documented offsets.
class RawDay {
public:
    // Starts from a full-length record of zero bytes with the day number at offset 0, so a field
    // that a test does not mention is stored as zero.
    explicit RawDay(int32_t day) : m_bytes(168, '\0') { Long(0, day); }
    // Returns the object so that calls can be chained. The offset is not checked here: offset plus
    // four must stay within the 168 bytes.
    RawDay& Long(int offset, int32_t value) {
        LittleEndian::Put<int32_t>(m_bytes.data() + offset, value);
        return *this;
    }
    RawDay& Short(int offset, int16_t value) {
        LittleEndian::Put<int16_t>(m_bytes.data() + offset, value);
        return *this;
    }
    RawDay& Double(int offset, double value) {
        LittleEndian::PutDouble(m_bytes.data() + offset, value);
        return *this;
    }
    RawDay& Byte(int offset, uint8_t value) {
        // The cast keeps the bit pattern where char is signed, so 255 is stored as the byte 0xFF.
        m_bytes[offset] = static_cast<char>(value);
        return *this;
    }
    RawDay& Text(int offset, const QByteArray& text) {
        // Replaces exactly as many bytes as the text has, so the record keeps its length as long
        // as the text fits before the end. No terminator or padding is added.
        m_bytes.replace(offset, text.size(), text);
        return *this;
    }
    // The reference points into this object. A chain on a temporary RawDay must therefore end in a
    // copy to a QByteArray value, as the tests do, because the temporary is gone after the
    // statement.
    const QByteArray& Bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

class DayHoursStoreTest : public kyttest::CrewDayTest {
protected:
    // Saves a day whose only content is its duty periods.
    std::shared_ptr<PilotHours> SaveDuty(int32_t day, int16_t on, int16_t off) {
        auto hours = Day(day);
        hours->setDuty(1, Duty(on, off));
        hours->Save(0.0);
        // Handed back because Save also puts the computed duty hours into the object, where a test
        // can read them with DutyDay().
        return hours;
    }

    // Offset 24 holds the duty hours in tenths, so 4.5 hours reads as 45. The value comes from the
    // file and not from the object that was saved.
    int32_t StoredDutyTenths(int32_t day) const { return Int32At(DayBytesOf(day), 24); }
};

TEST_F(DayHoursStoreTest, ADayWithoutARecordIsBlankAndStoresNothing) {
    const int before = DayCount();
    // The fraction shows that a date is rounded to the nearest day and not cut off: kDay + 0.7
    // becomes kDay + 1.
    const auto hours = Day(kDay + 0.7);
    EXPECT_EQ(hours->TheDate(), kDay + 1);
    EXPECT_EQ(hours->PilotName(), kPilot);
    EXPECT_FALSE(hours->Duty(1)->IsSet());
    EXPECT_FALSE(hours->Duty(2)->IsSet());
    EXPECT_EQ(hours->FlightTime(), 0.0f);
    EXPECT_TRUE(hours->OffDutyDisplacement()->AtHomeBase());
    // Reading a day that has no record must not add one; records come into being through a save.
    EXPECT_EQ(DayCount(), before);
}

TEST_F(DayHoursStoreTest, PilotDaysHandOutTheStoredDay) {
    auto hours = Day(kDay);
    hours->setFlightTime(3.5f);
    hours->Save(0.0);
    const auto day = NewPilotDays(QStringLiteral("ANN"))->Item(kDay);
    EXPECT_EQ(day->TheDate(), kDay);
    EXPECT_EQ(day->Hours()->FlightTime(), 3.5f);
    // Two calls give two separate objects, so a caller that sets values and then saves must hold
    // on to one pointer.
    EXPECT_NE(day->Hours(), day->Hours());
}

TEST_F(DayHoursStoreTest, SaveWritesTheWholeRecordByteForByte) {
    auto h = Day(kDay);
    h->setDuty(1, Duty(730, 1815));
    h->setDuty(2, Duty(1900, 2100));
    h->setInstrumentApproach(2, true);
    h->setInstrumentApproach(3, true);
    h->InstrumentFlightCheck = true;
    h->NightTakeOffs = 3;
    h->NightLandings = 250;
    h->setFlightTime(5.25f);  // 52.5 tenths: half to even
    h->setNightFlightTime(1.5f);
    h->setInstrumentFlightTime(0.75f);  // 7.5 tenths: half to even
    h->setInstrumentGround(2.0f);
    h->setSectors(4);
    h->DutyInfo = QStringLiteral("ABCDEFGHIJKL");
    h->setAircraftFlightHoursByIndex(1, 1.0f);
    h->setAircraftFlightHoursByIndex(2, 2.0f);
    h->setAircraftFlightHoursByIndex(3, 0.5f);
    h->OffDutyDisplacement()->setDirection(dbDirectionEast);
    h->OffDutyDisplacement()->setHoursOffset(2.5f);
    h->OffDutyDisplacement()->setAtHomeBase(false);
    h->CrewConfiguration = dbCrewConfigurationMultiPilot;
    h->MusteringOperation = true;
    h->setFlightTakeoffs(3);
    h->setFlightLandings(2);
    h->DutyRestLocation = dbDutyRestAtSleepingAccomodation;
    h->ConsiderMyselfFitForExtension = true;
    h->TomorrowWillBeLateNightOperation = true;
    h->DutyUnit(1)->setTotalHours(1.0f);
    h->DutyUnit(2)->setTotalHours(2.5f);
    h->DutyUnit(4)->setTotalHours(13.0f);
    h->DutyUnit(16)->setTotalHours(25.5f);
    h->Save(45001.25);

    // Some values here are derived. Offset 80 is the flight time left over by the three named
    // types: 52 - 10 - 20 - 5 = 17 tenths. Duty unit n lies at byte 133 + n, so unit 16 is byte
    // 149, and 25.5 hours fills it with 255. The short at 158 is packed: takeoffs in the low five
    // bits and landings from bit 5, so 3 + 2 * 32 = 0x43, with flags in the upper byte. The text
    // is cut to ten characters.
    const QByteArray expected = RawDay(kDay)
                                    .Long(4, 52)
                                    .Long(8, 730)
                                    .Long(12, 1815)
                                    .Long(16, 1900)
                                    .Long(20, 2100)
                                    .Long(24, 135)
                                    .Long(32, -1)
                                    .Long(36, -1)
                                    .Long(52, 8)
                                    .Long(56, 15)
                                    .Long(60, 3)
                                    .Long(64, 250)
                                    .Long(68, 10)
                                    .Long(72, 20)
                                    .Long(76, 5)
                                    .Long(80, 17)
                                    .Long(84, -1)
                                    .Byte(88, 25)
                                    .Byte(89, 0x05)
                                    .Long(104, 2)
                                    .Text(108, "ABCDEFGHIJ")
                                    .Long(118, 20)
                                    .Long(126, 4)
                                    .Byte(134, 10)
                                    .Byte(135, 25)
                                    .Byte(137, 130)
                                    .Byte(149, 255)
                                    .Short(158, 0x1843)
                                    .Double(160, 45001.25)
                                    .Bytes();
    // Compared as spaced hex so that a failure prints which bytes differ.
    EXPECT_EQ(DayBytesOf(kDay).toHex(' '), expected.toHex(' '));
    // 13.5 hours is the span from 0730 to 2100, including the 45 minutes between the two duty
    // periods; the periods alone add up to 12.75.
    EXPECT_EQ(h->DutyDay(), 13.5f);

    // A fresh read shows what the file can hold, not what was set: 5.25 hours comes back as 5.2,
    // the text has lost its last two letters, and slot 4 has the computed 1.7 that was never set
    // here.
    const auto back = Day(kDay);
    EXPECT_EQ(back->FlightTime(), 5.2f);
    EXPECT_EQ(back->DutyInfo, QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(back->AircraftFlightHoursByIndex(4), 1.7f);
    EXPECT_EQ(back->DutyUnit(16)->TotalHours(), 25.5f);
    EXPECT_EQ(back->OffDutyDisplacement()->HoursOffset(), 2.5f);
    EXPECT_EQ(back->CrewConfiguration, dbCrewConfigurationMultiPilot);
    EXPECT_TRUE(back->MusteringOperation);
    EXPECT_FALSE(back->UrgentOperation);
    EXPECT_TRUE(back->InstrumentApproach(3));
    EXPECT_FALSE(back->InstrumentApproach(4));
    EXPECT_EQ(back->DutyRestLocation, dbDutyRestAtSleepingAccomodation);
    EXPECT_TRUE(back->TomorrowWillBeLateNightOperation);
    EXPECT_EQ(back->ModifiedDateTimeUTC(), 45001.25);
}

// The bytes pass through the getters and setters twice. In the text, the space after \xE9 is
// needed: a hex escape takes in all hex digits that follow, so an A directly behind it would
// become part of the character. The text is then exactly ten bytes with one non-ASCII byte among
// them.
TEST_F(DayHoursStoreTest, ADaySavedAgainAsReadGivesTheSameRecord) {
    // Every mapped field set, so a field that reads back differently from how it was written shows.
    QByteArray stored = RawDay(kDay)
                            .Long(4, 52)
                            .Long(8, 730)
                            .Long(12, 1815)
                            .Long(16, 1900)
                            .Long(20, 2100)
                            .Long(24, 135)
                            .Long(28, -1)
                            .Long(44, -1)
                            .Long(52, 8)
                            .Long(56, 15)
                            .Long(60, 3)
                            .Long(64, 250)
                            .Long(68, 10)
                            .Long(72, 20)
                            .Long(76, 5)
                            .Long(80, 17)
                            .Long(84, -1)
                            .Byte(88, 0x80 | 35)
                            .Byte(89, 0x07)
                            .Long(104, 7)
                            .Text(108, "Caf\xE9 ABCDE")
                            .Long(118, 20)
                            .Long(126, 4)
                            .Byte(134, 10)
                            .Byte(141, 77)
                            .Byte(149, 255)
                            .Short(158, static_cast<int16_t>(0xF843))
                            .Double(160, 45001.25)
                            .Bytes();
    AppendAndReload({stored});
    // The stamp argument of zero leaves the stored 45001.25 in place; any other stamp would make
    // the records differ at offset 160.
    Day(kDay)->Save(0.0);
    const QByteArray first = DayBytesOf(kDay);
    Day(kDay)->Save(0.0);
    // The second save starts from the output of the first, so equality means that a further save
    // changes nothing.
    EXPECT_EQ(DayBytesOf(kDay).toHex(' '), first.toHex(' '));
    // Only the recomputed duty hours may differ from what was stored.
    LittleEndian::Put<int32_t>(stored.data() + 24, Int32At(first, 24));
    EXPECT_EQ(first.toHex(' '), stored.toHex(' '));
}

TEST_F(DayHoursStoreTest, SavingKeepsTheReservedBytesOfTheStoredRecord) {
    QByteArray stored = RawDay(kDay).Long(4, 30).Bytes();
    // Each chosen byte gets its own offset as its value, so a byte that ends up in the wrong place
    // shows as well as one that is lost. The offsets are mostly the edges of the reserved
    // stretches, such as 90 and 103.
    for (int offset : {90, 91, 92, 103, 122, 125, 130, 133, 150, 157}) stored[offset] = static_cast<char>(offset);
    AppendAndReload({stored});

    auto hours = Day(kDay);
    EXPECT_EQ(hours->FlightTime(), 3.0f);
    hours->setFlightTime(4.0f);
    hours->Save(0.0);

    const QByteArray written = DayBytesOf(kDay);
    for (int offset : {90, 91, 92, 103, 122, 125, 130, 133, 150, 157}) {
        EXPECT_EQ(written[offset], static_cast<char>(offset)) << offset;
    }
    EXPECT_EQ(Int32At(written, 4), 40);
    // The day after was created new: its reserved bytes are zero.
    const QByteArray next = DayBytesOf(kDay + 1);
    EXPECT_EQ(next.mid(90, 14), QByteArray(14, '\0'));
}

TEST_F(DayHoursStoreTest, DutyHoursChainAcrossMidnightAndTheNextDayIsCreated) {
    // Half an hour is added to each day the save calculates, the following day included, which
    // makes it visible in both records.
    adjustment->hours = 0.5f;
    const int before = DayCount();

    const auto first = SaveDuty(kDay, 2000, 100);
    // 5 hours, less the hour after midnight, plus the rule set's half hour.
    EXPECT_EQ(first->DutyDay(), 4.5f);
    EXPECT_EQ(StoredDutyTenths(kDay), 45);
    // The next day was made: the hour after midnight plus the adjustment, at home base as a blank day is.
    EXPECT_EQ(DayCount(), before + 2);
    const auto second = Day(kDay + 1);
    EXPECT_EQ(second->DutyDay(), 1.5f);
    EXPECT_TRUE(second->OffDutyDisplacement()->AtHomeBase());
    EXPECT_FALSE(second->Duty(1)->IsSet());

    // Today's 5 hours, less 3 after midnight, plus yesterday's 1 after midnight, plus the adjustment.
    SaveDuty(kDay + 1, 2200, 300);
    EXPECT_EQ(StoredDutyTenths(kDay + 1), 35);
    EXPECT_EQ(StoredDutyTenths(kDay + 2), 35);
    EXPECT_EQ(DayCount(), before + 3);

    // Shortening the first day's duty changes the stored hours of the day after it.
    SaveDuty(kDay, 2000, 2300);
    EXPECT_EQ(StoredDutyTenths(kDay), 35);
    EXPECT_EQ(StoredDutyTenths(kDay + 1), 25);
    EXPECT_EQ(StoredDutyTenths(kDay + 2), 35);
    EXPECT_EQ(DayCount(), before + 3);
}

TEST_F(DayHoursStoreTest, DutyHoursSetByTheUserAreKept) {
    auto hours = Day(kDay);
    hours->setDuty(1, Duty(2000, 100));
    // The user's figure replaces the computed one for this day alone. The next day still gets the
    // one hour that the clock times put after midnight, stored as 10.
    hours->setDutyDay(11.0f);
    hours->Save(0.0);
    EXPECT_EQ(StoredDutyTenths(kDay), 110);
    EXPECT_EQ(StoredDutyTenths(kDay + 1), 10);
    // Read back, they are the library's again and a save recomputes them.
    auto again = Day(kDay);
    EXPECT_FALSE(again->DutyDayIsUserSet());
    again->Save(0.0);
    // The computed figure is back: five hours from 2000 to 0100, less the one after midnight, is
    // 4.0, with no adjustment set in this test.
    EXPECT_EQ(StoredDutyTenths(kDay), 40);
}

TEST_F(DayHoursStoreTest, NamedAircraftHoursAboveTheFlightTimeAreRefusedAndNothingIsWritten) {
    auto hours = Day(kDay);
    hours->setFlightTime(2.0f);
    hours->Save(0.0);
    const QByteArray before = DayFile();

    // Starts from a second object so that the record already in the file has something to lose.
    // The named types add up to 5.5 hours against a flight time of 5.0, each one being below the
    // limit by itself.
    hours = Day(kDay);
    hours->setFlightTime(5.0f);
    hours->setAircraftFlightHoursByIndex(1, 2.0f);
    hours->setAircraftFlightHoursByIndex(2, 2.0f);
    hours->setAircraftFlightHoursByIndex(3, 1.5f);
    ExpectKytError([&] { hours->Save(45002.0); }, kInvalidArgument,
                   QStringLiteral("Invalid argument Total aircraft type hours exceeds the number of flight hours"));
    EXPECT_EQ(DayFile(), before);
    EXPECT_EQ(Day(kDay)->FlightTime(), 2.0f);
}

TEST_F(DayHoursStoreTest, OtherShareIsTheFlightTimeTheNamedTypesLeave) {
    auto hours = Day(kDay);
    hours->setFlightTime(5.0f);
    hours->setAircraftFlightHoursByIndex(1, 2.0f);
    hours->setAircraftFlightHoursByIndex(2, 2.0f);
    hours->setAircraftFlightHoursByIndex(3, 1.0f);
    // The 3.0 set for slot 4 does not survive the save, which works the slot out as 5 - 2 - 2 - 1
    // = 0. After slot 3 is cleared below, the same sum gives 1.0, stored as 10.
    hours->setAircraftFlightHoursByIndex(4, 3.0f);
    hours->Save(0.0);
    EXPECT_EQ(Int32At(DayBytesOf(kDay), 80), 0);

    hours->setAircraftFlightHoursByIndex(3, 0.0f);
    hours->Save(0.0);
    EXPECT_EQ(Int32At(DayBytesOf(kDay), 80), 10);

    // The logbook's recomputation keeps the stored share, even where the named types now pass the flight time.
    hours->setFlightTime(1.0f);
    // With true as the second argument, the share is not worked out again and the check against
    // the flight time does not apply: the named types hold 4.0 hours here against 1.0 flown, and
    // the save still succeeds.
    Data::SavePilotHours(*hours, true);
    EXPECT_EQ(Int32At(DayBytesOf(kDay), 80), 10);
    EXPECT_EQ(Int32At(DayBytesOf(kDay), 4), 10);
}

TEST_F(DayHoursStoreTest, ValuesThatDoNotFitTheirFieldsFailTheSaveBeforeAnythingIsWritten) {
    // Both cases sit just past a limit. 25.6 hours is 256 tenths, one more than a byte holds.
    // Three types of 1100 hours make 33000 tenths, above 32767, while each alone is 11000; the
    // flight time of 4000 hours is set high so that the refusal for exceeding it does not come
    // first.
    const std::vector<std::pair<const char*, std::function<void(PilotHours&)>>> cases{
        {"duty unit of 25.6 hours", [](PilotHours& h) { h.DutyUnit(5)->setTotalHours(25.6f); }},
        {"named types above 32767 tenths",
         [](PilotHours& h) {
             h.setFlightTime(4000.0f);
             for (int16_t slot = 1; slot <= 3; ++slot) h.setAircraftFlightHoursByIndex(slot, 1100.0f);
         }},
    };
    for (const auto& [label, set] : cases) {
        SCOPED_TRACE(label);
        const QByteArray before = DayFile();
        auto hours = Day(kDay);
        hours->setFlightTime(1.0f);
        set(*hours);
        ExpectKytError([&] { hours->Save(0.0); }, 6, QStringLiteral("Overflow"));
        EXPECT_EQ(DayFile(), before);
        // The store in memory must agree with the file after the failure too, or a later save
        // would work from a record that was never written.
        EXPECT_EQ(Data::DayStoreOf(kPilot).Count(), DayCount());
    }
}

TEST_F(DayHoursStoreTest, AnErrorOfTheRuleSetWritesNothing) {
    const QByteArray before = DayFile();
    // The rule set is asked while the duty hours are calculated, so its error must arrive before
    // the first byte is written.
    adjustment->fail = true;
    auto hours = Day(kDay);
    hours->setFlightTime(1.0f);
    EXPECT_THROW(hours->Save(0.0), KytError);
    EXPECT_EQ(DayFile(), before);
}

TEST_F(DayHoursStoreTest, AStampOfZeroKeepsTheStoredStampAndTheNextDayKeepsItsOwn) {
    auto hours = Day(kDay);
    hours->Save(45010.5);
    EXPECT_EQ(DoubleAt(DayBytesOf(kDay), 160), 45010.5);
    // The day after is created by this save but does not take over its stamp; it starts at zero.
    EXPECT_EQ(DoubleAt(DayBytesOf(kDay + 1), 160), 0.0);

    hours = Day(kDay + 1);
    hours->Save(45011.5);
    hours = Day(kDay);
    // Changes the day so that the save has new content to write while both stamps must stay as
    // they are.
    hours->setFlightTime(1.0f);
    hours->Save(0.0);
    EXPECT_EQ(DoubleAt(DayBytesOf(kDay), 160), 45010.5);
    EXPECT_EQ(DoubleAt(DayBytesOf(kDay + 1), 160), 45011.5);
}

TEST_F(DayHoursStoreTest, StoredValuesAreReadThroughTheCheckingSetters) {
    // One bad or odd field per day: 25 in the takeoff bits, the clock time 2460, 24.1 hours on the
    // ground. The sector count 8224 is not an error but reads as 0, and the top bit of the short
    // at 158 means at home base. A failing setter stops the read itself, so the error comes from
    // Day() and not from a later save.
    AppendAndReload({RawDay(kDay).Long(126, 8224).Bytes(), RawDay(kDay + 1).Short(158, 25).Bytes(),
                     RawDay(kDay + 2).Long(8, 2460).Bytes(), RawDay(kDay + 3).Long(118, 241).Bytes(),
                     RawDay(kDay + 4).Short(158, static_cast<int16_t>(0x8000)).Bytes()});
    EXPECT_EQ(Day(kDay)->Sectors(), 0);
    ExpectKytError([&] { Day(kDay + 1); }, kInvalidArgument, QStringLiteral("Invalid argument Flight takeoffs 25"));
    ExpectKytError([&] { Day(kDay + 2); }, kInvalidArgument, QStringLiteral("Invalid argument Time is invalid 2460"));
    ExpectKytError([&] { Day(kDay + 3); }, kInvalidArgument, QStringLiteral("Invalid argument Instrument Ground 24.1"));
    EXPECT_TRUE(Day(kDay + 4)->OffDutyDisplacement()->AtHomeBase());
    // Saving the day after a bad one reads it, and fails the same way.
    EXPECT_THROW(Day(kDay + 4)->Save(0.0), KytError);
}

TEST_F(DayHoursStoreTest, RefreshReadsTheDayFromTheFileWithoutTouchingTheObject) {
    // Held as the main window holds the crew member it shows: what the test then does to the file stands for what
    // no check under another hold would let through.
    kytdb::CrewMemberLock shown(folder, kPilot);
    ASSERT_TRUE(shown.TryAcquire());
    kytdb::Data::RefuseChangedPilot(kPilot);
    auto hours = Day(kDay);
    hours->setFlightTime(1.0f);
    hours->Save(0.0);

    // Another program rewrites the record in place and appends two days.
    QByteArray file = DayFile();
    const qsizetype count = file.size() / 168;
    for (qsizetype n = 0; n < count; ++n) {
        if (Int32At(file.mid(n * 168, 168), 0) == kDay) LittleEndian::Put<int32_t>(file.data() + n * 168 + 4, 70);
    }
    file += RawDay(kDay + 10).Long(4, 10).Bytes();
    file += RawDay(kDay + 11).Long(4, 20).Bytes();
    kyttest::WriteAll(DayPath(), file);

    // Refresh renews the stored record behind the object. The object keeps its 1.0, and a day read
    // afterwards gets the 70 tenths now in the file.
    hours->Refresh();
    EXPECT_EQ(hours->FlightTime(), 1.0f);
    EXPECT_EQ(Day(kDay)->FlightTime(), 7.0f);

    // The date lies in the second of two appended records, and the one before it must be taken in
    // too, since the store's count and positions have to match the file.
    Data::RefreshDay(kPilot, kDay + 11);
    EXPECT_EQ(DayFile(), file);
    EXPECT_EQ(Data::DayStoreOf(kPilot).Count(), count + 2);
    EXPECT_EQ(Day(kDay + 10)->FlightTime(), 1.0f);
    EXPECT_EQ(Day(kDay + 11)->FlightTime(), 2.0f);
    // A later save of such a day writes its own record, not another one's.
    auto eleventh = Day(kDay + 11);
    eleventh->setFlightTime(3.0f);
    Data::SavePilotHours(*eleventh, false);
    EXPECT_EQ(Int32At(DayBytesOf(kDay + 10), 4), 10);
    EXPECT_EQ(Int32At(DayBytesOf(kDay + 11), 4), 30);

    // A date found nowhere changes nothing.
    Data::RefreshDay(kPilot, kDay + 50);
    EXPECT_EQ(Data::DayStoreOf(kPilot).Count(), count + 2);
}

TEST_F(DayHoursStoreTest, RangeHasOneDayPerDateOldestFirst) {
    AppendAndReload({RawDay(kDay).Long(4, 15).Bytes()});
    // The given date is the last of the three, so the range runs from kDay - 1 to kDay + 1, and
    // dates without a record still get an entry.
    const auto days = Data::GetPilotHoursRange(kPilot, kDay + 1, 3, true);
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0]->TheDate(), kDay - 1);
    EXPECT_EQ(days[1]->FlightTime(), 1.5f);
    EXPECT_EQ(days[2]->TheDate(), kDay + 1);
    // A blank day from Day() is at home base, but this one is not, though the test adds no record
    // for it. It agrees with the stored day before it, whose home base bit is clear.
    EXPECT_FALSE(days[2]->OffDutyDisplacement()->AtHomeBase());
}

TEST_F(DayHoursStoreTest, SumsCountsAndDatesOverTheStore) {
    // Stamps later than the blank record of today that the new crew member got.
    AppendAndReload({RawDay(kDay).Long(24, 100).Long(4, 15).Long(52, 5).Long(118, 7).Double(160, 90100.0).Bytes(),
                     RawDay(kDay + 1).Long(24, 120).Long(4, 25).Double(160, 90200.0).Bytes(),
                     RawDay(kDay + 2).Long(24, 140).Long(4, 5).Long(52, 10).Double(160, 90300.0).Bytes(),
                     RawDay(kDay - 400).Long(4, 1000).Double(160, 1.0).Bytes()});
    // The kind -1 adds up duty hours: 10 + 12 + 14 = 36. The kind -4 adds up flight time, here 2.5
    // + 0.5 over the last two days. The kind -5 is refused.
    EXPECT_FLOAT_EQ(Data::GetHoursCompleted(kPilot, -1, kDay, kDay + 2), 36.0f);
    EXPECT_FLOAT_EQ(Data::GetHoursCompleted(kPilot, -4, kDay + 1, kDay + 2), 3.0f);
    ExpectKytError([&] { Data::GetHoursCompleted(kPilot, -5, kDay, kDay); }, static_cast<int32_t>(0x80040008),
                   QStringLiteral("The Method/Property is locked"));
    // The limit itself does not count as exceeding: of 10, 12 and 14 hours, only the 14 is above
    // 12.
    EXPECT_EQ(Data::CountDutiesExceedingMaxHours(kPilot, kDay, kDay + 2, 12.0f), 1);
    // The earliest day was appended last, so the answer has to come from the dates and not from
    // the order in the file.
    EXPECT_EQ(Data::GetFirstEntryDate(kPilot), kDay - 400);
    // The given moment is included: the day stamped exactly 90200 is in the result.
    EXPECT_EQ(Data::GetDaysModifiedSince(kPilot, 90200.0), (std::vector<double>{kDay + 1, kDay + 2}));
    EXPECT_TRUE(Data::GetDaysModifiedSince(kPilot, 1e9).empty());
    // Instrument time in flight and on the ground are added together, 0.5 + 0.7, and the 1.0 of
    // kDay + 2 lies after the given date.
    EXPECT_FLOAT_EQ(Data::GetTotalInstrumentTime(kPilot, kDay + 1), 1.2f);

    const auto settings = Data::GetSetupOptions(kPilot);
    settings->setTotalFlightHours(250.0);
    settings->setTotalFlightReferenceDate(kDay);
    // After the reference date only.
    EXPECT_FLOAT_EQ(Data::GetTotalFlightHours(kPilot, kDay + 2), 253.0f);
    EXPECT_FLOAT_EQ(Data::GetTotalFlightHours(kPilot, kDay), 250.0f);
}

TEST_F(DayHoursStoreTest, LookBackDaysAreTheLongestPeriodPlusTheLongestReset) {
    SetupOptionsAll none;
    EXPECT_EQ(Data::GetTotalsLookBackDays(kPilot, none), 1);
    SetupOptionsAll some;
    some.setFlightTotalDays(3, 28);
    some.setApproachDays(6, 90);
    some.setFlightTotalDaysResetOnConsecutiveDaysRest(2, 3);
    // One day is the base, as the empty options show. The longest period, 90 and not 28, and the
    // longest reset, 3, are added to it: 1 + 90 + 3 = 94.
    EXPECT_EQ(Data::GetTotalsLookBackDays(kPilot, some), 94);
}

TEST_F(DayHoursStoreTest, PreLogbookEntryNeedsARecordWithFlightTimes) {
    // Night time alone, at offset 56, is enough even with a total flight time of zero; duty hours
    // alone, at offset 24, are not.
    AppendAndReload({RawDay(kDay).Long(56, 5).Bytes(), RawDay(kDay + 1).Long(24, 50).Bytes()});
    EXPECT_TRUE(Day(kDay)->IsPreLogbookEntry());
    EXPECT_FALSE(Day(kDay + 1)->IsPreLogbookEntry());
    EXPECT_FALSE(Day(kDay + 5)->IsPreLogbookEntry());
}

TEST_F(DayHoursStoreTest, Part61UpgradeMergesApproachKindsAndSetsTheApproachSettings) {
    const QByteArray plain = RawDay(kDay).Long(28, -1).Double(160, 44000.0).Bytes();
    AppendAndReload({plain, RawDay(kDay + 1).Long(40, -1).Long(48, -1).Double(160, 44000.0).Bytes(),
                     RawDay(kDay + 2).Long(44, -1).Double(160, 44000.0).Bytes()});
    // Taken before the upgrade so that the new stamp of a changed record cannot be earlier than
    // it.
    const double before = DateTimeExtensions::NowUtc();
    Data::UpgradePart61Data(kPilot);

    // A record without any of the kinds to be merged keeps all its bytes, its old stamp included.
    EXPECT_EQ(DayBytesOf(kDay), plain);
    const QByteArray merged = DayBytesOf(kDay + 1);
    EXPECT_EQ(Int32At(merged, 36), -1);  // kind 2
    EXPECT_EQ(Int32At(merged, 32), -1);  // kind 3
    // The merged kinds are copied and not moved: their own fields stay set.
    EXPECT_EQ(Int32At(merged, 40), -1);
    EXPECT_EQ(Int32At(merged, 48), -1);
    EXPECT_GE(DoubleAt(merged, 160), before);
    const QByteArray fifth = DayBytesOf(kDay + 2);
    EXPECT_EQ(Int32At(fifth, 36), 0);
    EXPECT_EQ(Int32At(fifth, 32), -1);

    const auto settings = Data::GetPilotSettings(kPilot);
    EXPECT_TRUE(settings->Part61DataUpgraded());
    EXPECT_EQ(settings->InstrumentApproach(1)->Name(), QStringLiteral("3D"));
    EXPECT_EQ(settings->InstrumentApproach(2)->Name(), QStringLiteral("CDI 2D"));
    EXPECT_EQ(settings->InstrumentApproach(3)->Name(), QStringLiteral("Azimth 2D"));
    EXPECT_EQ(settings->InstrumentApproach(3)->Days(), 90);
    EXPECT_TRUE(settings->InstrumentApproach(2)->Enabled());
}

// A load upgrades the records in memory alone; the first save under the crew member's lock writes them.
TEST_F(DayHoursStoreTest, AnOldDayFileIsUpgradedInMemoryAndToVersionEightAtTheFirstSave) {
    const auto settings = SetupOptionsCache::GetSetupOptions(kPilot);
    settings->setDatabaseVersion(5);
    // The old version must be written before the reload, because the load decides by it whether
    // the day records need upgrading.
    settings->WriteOptions();
    AppendAndReload({RawDay(kDay).Long(118, 30).Bytes()});
    EXPECT_EQ(Int32At(DayBytesOf(kDay), 118), 30);
    EXPECT_EQ(SetupOptionsCache::GetSetupOptions(kPilot)->DatabaseVersion(), 5);
    // Records are numbered from 1, so the count is the number of the last one, the day just
    // appended. Its 3.0 hours are already gone in memory while the file still has 30.
    EXPECT_EQ(Data::DayStoreOf(kPilot).Record(Data::DayStoreOf(kPilot).Count()).InstrumentGround, 0);

    { const CrewWriteHold hold = Data::HoldPilotForSave(kPilot); }
    // The hold above is released at its closing brace; taking it is enough to write the upgraded
    // records and the new version, with no day saved.
    EXPECT_EQ(SetupOptionsCache::GetSetupOptions(kPilot)->DatabaseVersion(), 8);
    const QByteArray upgraded = DayBytesOf(kDay);
    EXPECT_EQ(Int32At(upgraded, 118), 0);
    // The record had a stamp of zero, and the upgrade gives it the day's own date instead.
    EXPECT_EQ(DoubleAt(upgraded, 160), static_cast<double>(kDay));
}

TEST_F(DayHoursStoreTest, AnUnknownCrewMemberIsRefused) {
    ExpectKytError([] { Data::GetPilotHours(QStringLiteral("Nobody"), 45000.0); }, static_cast<int32_t>(0x80040005),
                   QStringLiteral("Pilot not found: Nobody"));
}

}  // namespace
