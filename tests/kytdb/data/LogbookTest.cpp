// A crew member's logbook (".60L"): entries per date with their numbers, and the day record's flight times that
// every save and delete takes from the logbook.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/core/RecordCodec.h"
#include "kytdb/data/Aircraft.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/LogbookStore.h"
#include "kytdb/data/PilotLogbook.h"
#include "tests/support/CrewDayFolder.h"

using namespace kytdb;
using kyttest::ExpectKytError;
using kyttest::Int32At;

namespace {

// Bytes in one stored entry. The number within its date is at byte 8, texts start at 12, 42 and
// 82, and the last 80 bytes, from 234, are reserved.
constexpr int kEntryLength = 314;

class LogbookTest : public kyttest::CrewDayTest {
protected:
    QString LogbookPath() const { return folder + kPilot + QStringLiteral(".60L"); }
    QByteArray LogbookFile() const { return kyttest::ReadAll(LogbookPath()); }
    // Opens the logbook anew on each call, so what it returns reflects what has been saved and not
    // the state of an entry a test still holds.
    static std::shared_ptr<PilotLogbookDay> Date(double date) { return NewPilotLogbook(kPilot)->Item(date); }

    // Saves a new entry of the date with those day hours of each capacity and gives it back.
    static std::shared_ptr<PilotLogbookEntry> Save(double date, const QString& details, float icusDay = 0,
                                                   float dualDay = 0, float commandNight = 0) {
        auto entry = Date(date)->Add();
        entry->setDetails(details);
        entry->ICUS()->setDay(icusDay);
        entry->Dual()->setDay(dualDay);
        entry->Command()->setNight(commandNight);
        entry->Save();
        // The caller can change this entry and save it again, which overwrites its own record.
        return entry;
    }

    static std::vector<QString> DetailsOn(double date) {
        std::vector<QString> details;
        // The day is held in a variable because the loop needs it alive; looping over the
        // dereferenced call directly would let it go before the first pass.
        const auto day = Date(date);
        for (const auto& entry : *day) details.push_back(entry->Details());
        return details;
    }

    // Flight, night, instrument flight and instrument ground time of the day record, in tenths.
    std::vector<int32_t> DayTimes(int32_t day) const {
        const QByteArray record = DayBytesOf(day);
        // A missing day gives an empty list, which differs from a stored day whose four times are
        // 0. Check that the day exists before indexing the result.
        if (record.isEmpty()) return {};
        return {Int32At(record, 4), Int32At(record, 56), Int32At(record, 52), Int32At(record, 118)};
    }
};

TEST_F(LogbookTest, ANewCrewMemberHasAnEmptyLogbook) {
    // The logbook belongs to a stored crew member, so one that was only added cannot open it.
    ExpectKytError([] { NewPilots()->Add(QStringLiteral("Unsaved"))->Logbook(); }, static_cast<int32_t>(0x80040006),
                   "Object not saved");
    EXPECT_EQ(NewPilots()->Item(kPilot)->Logbook()->Item(kDay)->TheDate(), kDay);
    EXPECT_TRUE(QFile::exists(LogbookPath()));
    EXPECT_EQ(LogbookFile().size(), 0);
    EXPECT_EQ(Date(kDay)->Count(), 0);
    const auto entry = Date(kDay)->Add();
    EXPECT_EQ(entry->Index(), 1);
    EXPECT_EQ(entry->AircraftID(), 1);  // the register's first aircraft
    EXPECT_EQ(Date(kDay)->Count(), 0);  // nothing is stored until Save
    ExpectKytError([&] { Date(kDay)->Item(1); }, kytRtSubscriptOutOfRange, "Subscript out of range");
}

// The 9 hours typed into the day are replaced, not added to. Flight time is 1.5 + 0.5 + 2.0 = 4.0,
// stored as 40; the night, instrument and ground times become 5, 7 and 12.
TEST_F(LogbookTest, SavingEntriesSetsTheDaysTimesFromAllEntriesOfTheDate) {
    auto day = Day(kDay);
    day->setFlightTime(9.0f);
    day->Save(0);
    auto first = Save(kDay, QStringLiteral("first"), 1.5f, 0, 0.5f);
    first->setInstrumentFlight(0.7f);
    first->setInstrumentGround(1.2f);
    first->Save();
    Save(kDay, QStringLiteral("second"), 0, 2.0f);

    EXPECT_EQ(DayTimes(kDay), (std::vector<int32_t>{40, 5, 7, 12}));
    EXPECT_EQ(LogbookFile().size(), 2 * kEntryLength);
    EXPECT_EQ(DetailsOn(kDay), (std::vector<QString>{"first", "second"}));
    // The first entry was overwritten in place, not appended again.
    EXPECT_EQ(Date(kDay)->Item(1)->InstrumentGround(), 1.2f);
}

// Both entries are offered number 1 because nothing is stored yet. The number is settled on
// saving, so the second becomes 2 instead of overwriting the first.
TEST_F(LogbookTest, EntriesAddedTogetherTakeTheirNumbersWhenSaved) {
    auto a = Date(kDay)->Add();
    auto b = Date(kDay)->Add();
    EXPECT_EQ(b->Index(), 1);
    a->setDetails(QStringLiteral("a"));
    b->setDetails(QStringLiteral("b"));
    a->Save();
    b->Save();
    EXPECT_EQ(b->Index(), 2);
    EXPECT_EQ(DetailsOn(kDay), (std::vector<QString>{"a", "b"}));
}

TEST_F(LogbookTest, DeletingAnEntryRenumbersTheLaterOnesOfItsDate) {
    Save(kDay, QStringLiteral("one"), 1.0f);
    Save(kDay + 1, QStringLiteral("other day"), 4.0f);
    Save(kDay, QStringLiteral("two"), 2.0f);
    Save(kDay, QStringLiteral("three"), 3.0f);

    const auto two = Date(kDay)->Item(2);
    EXPECT_TRUE(NewPilotLogbook(kPilot)->Delete(two));
    EXPECT_EQ(DetailsOn(kDay), (std::vector<QString>{"one", "three"}));
    // Only "one" and "three" are left: 1.0 + 3.0 = 4.0 hours, stored as 40.
    EXPECT_EQ(DayTimes(kDay)[0], 40);
    ExpectKytError([&] { Date(kDay)->Item(3); }, kytRtSubscriptOutOfRange, "Subscript out of range");
    const QByteArray file = LogbookFile();
    ASSERT_EQ(file.size(), 3 * kEntryLength);
    // Records stay in the order they were saved, whatever their date: "one", "other day", "three".
    // The last starts at byte 628, and its number has to be rewritten when the gap closes.
    EXPECT_EQ(LittleEndian::Get<int16_t>(file.constData() + 2 * kEntryLength + 8), 2);  // "three" is number 2 now

    // The object of the deleted entry, and an entry never saved, stand for nothing stored.
    EXPECT_FALSE(NewPilotLogbook(kPilot)->Delete(two));
    EXPECT_FALSE(NewPilotLogbook(kPilot)->Delete(Date(kDay)->Add()));
    EXPECT_TRUE(NewPilotLogbook(kPilot)->Delete(Date(kDay)->Item(1)));
    // Item(1) again on purpose: after the delete above, "three" has moved up to number 1.
    EXPECT_TRUE(NewPilotLogbook(kPilot)->Delete(Date(kDay)->Item(1)));
    // The day record remains with zero times after its last entry is gone, and the following day
    // is untouched.
    EXPECT_EQ(DayTimes(kDay), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(DayTimes(kDay + 1)[0], 40);
}

// Both days must be worked out again: 1 + 8 = 9 hours stay behind and 2 + 4 = 6 are at the new
// date. Four records in the file show that the move left no copy.
TEST_F(LogbookTest, AnEntryGivenAnotherDateMovesThereAsItsLastEntry) {
    Save(kDay, QStringLiteral("stays"), 1.0f);
    Save(kDay + 3, QStringLiteral("there"), 2.0f);
    auto moving = Save(kDay, QStringLiteral("moves"), 4.0f);
    Save(kDay, QStringLiteral("after"), 8.0f);
    moving->setTheDate(kDay + 3);
    moving->Save();

    EXPECT_EQ(moving->Index(), 2);
    EXPECT_EQ(DetailsOn(kDay), (std::vector<QString>{"stays", "after"}));
    EXPECT_EQ(DetailsOn(kDay + 3), (std::vector<QString>{"there", "moves"}));
    EXPECT_EQ(DayTimes(kDay)[0], 90);
    EXPECT_EQ(DayTimes(kDay + 3)[0], 60);
    EXPECT_EQ(LogbookFile().size(), 4 * kEntryLength);
}

TEST_F(LogbookTest, StoredTextsAreCutToTheirWidthsAndReadBackTrimmed) {
    auto entry = Date(kDay)->Add();
    entry->setPilotInCommand(QString(35, 'P'));
    entry->setOtherPilotOrCrew(QStringLiteral("  Crew  "));
    entry->setDetails(QString(120, 'd'));
    entry->setInstructor(2, 1.5f);
    entry->Save();
    const QByteArray record = LogbookFile();
    EXPECT_EQ(record.mid(12, 30), QByteArray(30, 'P'));
    // The leading spaces are stored as given and trimmed only on reading, so the bytes and the
    // value read back differ.
    EXPECT_EQ(record.mid(42, 40), QByteArray("  Crew").leftJustified(40, ' '));
    EXPECT_EQ(record.mid(82, 100), QByteArray(100, 'd'));

    const auto read = Date(kDay)->Item(1);
    EXPECT_EQ(read->OtherPilotOrCrew(), "Crew");
    EXPECT_EQ(read->PilotInCommand(), QString(30, 'P'));
    EXPECT_EQ(read->Instructor(2), 1.5f);
    // Instructor figures are numbered from 1; 0 and 4 are the nearest numbers refused, for reading
    // and for writing.
    ExpectKytError([&] { read->Instructor(0); }, static_cast<int32_t>(0x80040007), "Invalid index: 0");
    ExpectKytError([&] { read->setInstructor(4, 1.0f); }, static_cast<int32_t>(0x80040007), "Invalid index: 4");
    ExpectKytError([&] { read->setAircraft(nullptr); }, static_cast<int32_t>(0x80040009), "Object is Nothing");
}

TEST_F(LogbookTest, ReservedBytesOfAStoredEntrySurviveItsSaveAndARewrite) {
    Save(kDay, QStringLiteral("one"));
    Save(kDay, QStringLiteral("two"));
    QByteArray file = LogbookFile();
    // Marks the reserved bytes of the second record, at 314 + 234 = 548, so that any loss of them
    // shows.
    file.replace(kEntryLength + 234, 80, QByteArray(80, '\x33'));
    kyttest::WriteAll(LogbookPath(), file);
    // The file was changed behind the database's back, so it must be refreshed before the entry is
    // read again.
    Data::RefreshDatabase();

    auto two = Date(kDay)->Item(2);
    two->setDetails(QStringLiteral("two again"));
    two->Save();
    NewPilotLogbook(kPilot)->Delete(Date(kDay)->Item(1));
    // With the first entry deleted, the second is now the first record, so its marked bytes are
    // expected at 234.
    EXPECT_EQ(LogbookFile().mid(234, 80), QByteArray(80, '\x33'));
    EXPECT_EQ(DetailsOn(kDay), (std::vector<QString>{"two again"}));
}

// The day refuses 25 hours of ground time. The save must then fail as a whole: the count stays at
// 1 and the file at one record.
TEST_F(LogbookTest, DayTimesTheDayRefusesLeaveTheLogbookAsItWas) {
    Save(kDay, QStringLiteral("sim"));
    auto entry = Date(kDay)->Add();
    entry->setInstrumentGround(25.0f);
    EXPECT_THROW(entry->Save(), KytError);
    EXPECT_EQ(Date(kDay)->Count(), 1);
    EXPECT_EQ(LogbookFile().size(), kEntryLength);
}

TEST_F(LogbookTest, TheEntrysAircraftIsReadFromTheRegister) {
    auto aircraft = NewAircraftSet()->Add(QStringLiteral("VH-KYT"));
    aircraft->Save();
    auto entry = Date(kDay)->Add();
    entry->setAircraft(aircraft);
    entry->Save();
    EXPECT_EQ(Date(kDay)->Item(1)->Aircraft()->Registration(), "VH-KYT");
    // An ID that no aircraft has can be set without complaint; the error comes only when the
    // aircraft is asked for.
    entry->setAircraftID(9);
    ExpectKytError([&] { entry->Aircraft(); }, static_cast<int32_t>(0x8004000E),
                   "Invalid argument Aircraft ID 9. Aircraft and pilot data must be imported via the archive "
                   "facility and cannot be copied.");
}

// Flight time typed into a day without entries marks it as older than the logbook. The first entry
// saved for that date ends this.
TEST_F(LogbookTest, ADayIsPreLogbookOnlyWithoutAnEntryNumberedOne) {
    auto day = Day(kDay);
    day->setFlightTime(2.0f);
    day->Save(0);
    EXPECT_TRUE(Day(kDay)->IsPreLogbookEntry());
    Save(kDay, QStringLiteral("logged"), 1.0f);
    EXPECT_FALSE(Day(kDay)->IsPreLogbookEntry());
}

// A save that a crash cut short between the logbook and the day leaves its dates noted beside the logbook; the next
// open, or the next change of the logbook, stores those days as the save would have, and makes no day for a noted
// date that has neither.
TEST_F(LogbookTest, ALogbookSaveThatACrashCutShortIsCompletedBeforeAnythingElse) {
    Save(kDay, QStringLiteral("logged"), 1.5f);
    const QString noted = LogbookPath() + QStringLiteral(".pending");
    // Recreates what a crash leaves behind: a day that still has its old 9 hours, and a file of
    // dates beside the logbook.
    const auto cutShort = [&] {
        auto day = Day(kDay);
        day->setFlightTime(9.0f);  // the day as it was before the save the crash cut short
        day->Save(0);
        // Five dates of 8 bytes and 3 stray bytes, as if the last write broke off. Besides the
        // real date there is one with neither day nor entry, a NaN and two numbers far out of
        // range, which must all be passed over.
        QByteArray dates(5 * 8 + 3, '\0');
        const double values[] = {kDay, kDay + 30, std::numeric_limits<double>::quiet_NaN(), 1e300, -1e9};
        for (int i = 0; i < 5; ++i) LittleEndian::PutDouble(dates.data() + i * 8, values[i]);
        kyttest::WriteAll(noted, dates);
    };
    cutShort();
    // Counted after the day is saved and before the database is opened, so a day wrongly made for
    // one of the noted dates would show.
    const int days = DayCount();
    KytDatabase().OpenDatabase(folder);
    // The day gets the 1.5 hours of its entry back in place of the 9, and the note is removed so
    // the work is not repeated.
    EXPECT_EQ(DayTimes(kDay), (std::vector<int32_t>{15, 0, 0, 0}));
    EXPECT_EQ(DayCount(), days);
    EXPECT_FALSE(QFile::exists(noted));

    cutShort();
    // The second way to recovery: saving an entry for another date first completes the noted one,
    // without the database being opened again.
    Save(kDay + 2, QStringLiteral("next day"), 1.0f);
    EXPECT_EQ(DayTimes(kDay), (std::vector<int32_t>{15, 0, 0, 0}));
    EXPECT_FALSE(QFile::exists(noted));
}

}  // namespace
