// A crew member's aircraft types (".60A") with their past experience, the brought-forward totals, and the
// experience figures worked out from them and the logbook.

#include <gtest/gtest.h>
#include <QFile>
#include <array>
#include <vector>

#include "kytdb/api/Pilot.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/AircraftTypeStore.h"
#include "kytdb/data/ExperienceQueries.h"
#include "kytdb/data/PilotAircraftTypeSet.h"
#include "kytdb/data/PilotExperience.h"
#include "kytdb/data/PilotLogbook.h"
#include "tests/support/CrewDayFolder.h"

using namespace kytdb;
using kyttest::ExpectKytError;

namespace {

// Bytes in one stored aircraft type. Records follow each other without a header, so the file size
// divided by this is the number of types.
constexpr int kTypeLength = 736;
// Shared by two failures: a position beyond the last type, and a type that has no name.
constexpr int32_t kInvalidIndex = static_cast<int32_t>(0x80040007);
const QString kSubscript = QStringLiteral("Subscript out of range");

class ExperienceTest : public kyttest::CrewDayTest {
protected:
    QString TypesPath() const { return folder + kPilot + QStringLiteral(".60A"); }
    QByteArray TypesFile() const { return kyttest::ReadAll(TypesPath()); }
    // Makes a new set on each call, so a check made through it does not lean on an object changed
    // earlier in the test.
    static std::shared_ptr<PilotAircraftTypeSet> Types() { return NewPilotAircraftTypeSet(kPilot); }
    static std::shared_ptr<SetupOptionsAll> Settings() { return Data::GetSetupOptions(kPilot); }

    // Saves the aircraft before its ID is read, so the ID returned belongs to a stored aircraft
    // that entries can refer to.
    static int16_t AddAircraft(const QString& registration, const QString& type, EngineConfigurationEnum engines) {
        auto aircraft = NewAircraftSet()->Add(registration);
        aircraft->setTheType(type);
        aircraft->setEngines(engines);
        aircraft->Save();
        return aircraft->ID();
    }

    // Logs an entry whose hours are set by `fill`.
    template <class Fill>
    static void Log(double date, int16_t aircraftID, Fill fill) {
        auto entry = NewPilotLogbook(kPilot)->Item(date)->Add();
        entry->setAircraftID(aircraftID);
        fill(*entry);
        entry->Save();
    }
    // The entry itself does not say single or multi engine. That comes from the aircraft's engine
    // setting when experience is added up.
    static void LogCommand(double date, int16_t aircraftID, float hours) {
        Log(date, aircraftID, [&](PilotLogbookEntry& e) { e.Command()->setDay(hours); });
    }

    // The hours go into single engine command by day only, so a test can expect the same figure in
    // the type's total.
    static void SaveType(const QString& name, float commandDay, const QString& remarks = QString()) {
        auto type = Types()->Add();
        type->setTheType(name);
        type->setRemarks(remarks);
        type->PastExperience()->SingleEngineCommand()->setDay(commandDay);
        type->Save();
    }

    // Mode 0 adds the brought-forward totals to the logbook, mode 1 adds the past experience of
    // the types instead. Neither setter needs a separate save.
    static void SetTotalling(int16_t mode, double referenceDate) {
        Settings()->setPastExperienceHoursTotalling(mode);
        Settings()->setPastExperienceReferenceDate(referenceDate);
    }

    // The end comes first here, the other way round from ExperienceBetweenDates. A start of 0
    // means no period, so the earlier experience is included.
    static float GrandTotal(double end, double start = 0) {
        return NewPilots()->Item(kPilot)->ExperienceBetweenDates(start, end)->GrandTotalFlyingHours();
    }
};

TEST_F(ExperienceTest, ANewCrewMemberHasAnEmptyAircraftTypeFile) {
    EXPECT_TRUE(QFile::exists(TypesPath()));
    EXPECT_EQ(TypesFile().size(), 0);
    EXPECT_EQ(Types()->Count(), 0);
}

// Command time and instrument ground time each earn their type a record; the PA28, with instructor
// time alone, gets none. Counting again must not add the two types a second time.
TEST_F(ExperienceTest, LoggedRegisterTypesGetARecordOnceButInstructorTimeAloneDoesNotQualify) {
    LogCommand(kDay, AddAircraft("VH-ONE", "C172", kytSingleEngine), 1.5f);
    Log(kDay, AddAircraft("VH-TWO", "PA28", kytSingleEngine), [](PilotLogbookEntry& e) { e.setInstructor(1, 2.0f); });
    Log(kDay, AddAircraft("VH-SIM", "DHC8", kytMultiEngine), [](PilotLogbookEntry& e) { e.setInstrumentGround(1.0f); });

    EXPECT_EQ(Types()->Count(), 2);
    const QByteArray file = TypesFile();
    ASSERT_EQ(file.size(), 2 * kTypeLength);
    // A new record has its name padded with spaces to 20 bytes, then 100 more spaces, then 616
    // zero bytes. The second type starts right behind it at byte 736.
    EXPECT_EQ(file.left(20), QByteArray("C172").leftJustified(20, ' '));
    EXPECT_EQ(file.mid(20, 100), QByteArray(100, ' '));
    EXPECT_EQ(file.mid(120, kTypeLength - 120), QByteArray(kTypeLength - 120, '\0'));
    EXPECT_EQ(file.mid(kTypeLength, 20), QByteArray("DHC8").leftJustified(20, ' '));
    EXPECT_EQ(Types()->Count(), 2);
    EXPECT_EQ(TypesFile().size(), 2 * kTypeLength);
}

// A name is matched without regard to case, but the object keeps the spelling it was asked for,
// here "b737", along with the stored remarks and hours.
TEST_F(ExperienceTest, TypesAreFoundByPositionOrByNameAsGiven) {
    SaveType(QStringLiteral("B737"), 12.5f, QStringLiteral("line training"));
    const auto byPosition = Types()->Item(1);
    const auto byName = Types()->Item(QStringLiteral("b737"));
    EXPECT_EQ(byPosition->TheType(), "B737");
    EXPECT_EQ(byName->TheType(), "b737");
    EXPECT_EQ(byName->Remarks(), "line training");
    EXPECT_EQ(byName->PastExperience()->SingleEngineCommand()->Day(), 12.5f);
    EXPECT_TRUE(Types()->Exists(QStringLiteral("B737")));

    // A floating-point key is refused even when it is a whole number. A position out of range and
    // an unknown name fail with different codes, so callers can tell them apart.
    ExpectKytError([] { Types()->Item(2.0); }, static_cast<int32_t>(0x80040004),
                   "Invalid data type, expected Integer or String");
    ExpectKytError([] { Types()->Item(5); }, kInvalidIndex, "Invalid index: 5");
    ExpectKytError([] { Types()->Item(QStringLiteral("A380")); }, kytRtSubscriptOutOfRange, kSubscript);
    ExpectKytError([] { Types()->Add()->Save(); }, kInvalidIndex, "Invalid index: Aircraft type is null");
    ExpectKytError([] { Types()->Item(1)->setPastExperience(nullptr); }, static_cast<int32_t>(0x80040009),
                   "Object is Nothing");
}

// An object is tied to its record by its current name, not by a position. Changing the name and
// saving therefore adds a record and leaves the old one in place.
TEST_F(ExperienceTest, ARecordIsFoundByItsNameWhenSavedAndDeleted) {
    SaveType(QStringLiteral("C172"), 1.0f);
    auto type = Types()->Item(QStringLiteral("c172"));
    type->Save();  // the record takes the new letter case
    EXPECT_EQ(TypesFile().left(4), "c172");
    type->setTheType(QStringLiteral("C182"));
    type->Save();
    EXPECT_EQ(Types()->Count(), 2);

    // Case is ignored here too: "C172" removes the record spelled "c172", and C182 is the only one
    // left.
    Types()->Delete(Types()->Item(QStringLiteral("C172")));
    EXPECT_EQ(TypesFile().size(), kTypeLength);
    ExpectKytError([&] { Types()->Delete(Types()->Add()); }, kInvalidIndex, "Invalid index: Aircraft type is null");
    // The object came from a real record, but no record carries its new name, so there is nothing
    // to delete.
    type->setTheType(QStringLiteral("A380"));
    ExpectKytError([&] { Types()->Delete(type); }, kytRtSubscriptOutOfRange, kSubscript);
    Types()->Delete(Types()->Item(1));
    EXPECT_EQ(TypesFile().size(), 0);
    EXPECT_EQ(Types()->Count(), 0);
}

// The earlier block has a name and an instructor figure, so that a save which wrote only the
// changed fields would leave traces of it.
TEST_F(ExperienceTest, BroughtForwardTotalsAreHeldBySetAndReplaceTheWholeBlock) {
    SetupOptionsAircraftTypeHours old;
    old.AircraftType = QStringLiteral("OLD");
    old.setInstructor(4, 3.0f);
    Settings()->setAircraftTypesBroughtForwardHours(old);

    const auto set = Types();
    // Saving fails until BroughtForward has been read once on this set. From then on the set hands
    // out the same object, and another set has its own.
    ExpectKytError([&] { set->Save(); }, 91, "Object variable or With block variable not set");
    EXPECT_EQ(set->BroughtForward(), set->BroughtForward());
    EXPECT_NE(set->BroughtForward(), Types()->BroughtForward());
    set->BroughtForward()->MultiEngineCommand()->setNight(7.5f);
    set->BroughtForward()->setInstructor(2, 1.5f);
    set->Save();

    const QByteArray settings = kyttest::ReadAll(folder + kPilot + QStringLiteral(".60C"));
    // The block starts at byte 3618 of the settings file. "OLD" has given way to spaces, the night
    // hours stand 164 bytes in and the second instructor figure 188 bytes in.
    EXPECT_EQ(settings.mid(3618, 20), QByteArray(20, ' '));
    EXPECT_EQ(LittleEndian::GetFloat(settings.constData() + 3618 + 164), 7.5f);
    EXPECT_EQ(LittleEndian::GetFloat(settings.constData() + 3618 + 188), 1.5f);
    EXPECT_EQ(LittleEndian::GetFloat(settings.constData() + 3618 + 704), 0.0f);
    EXPECT_EQ(Types()->BroughtForward()->MultiEngineCommand()->Night(), 7.5f);
}

// Reference date kDay: a C172 (single engine) logged on it and the day after, a B737 (multi engine) as co-pilot
// two days after; 100 hours brought forward and 10 hours of past experience on the C172.
TEST_F(ExperienceTest, PastExperienceCountsByTheTotallingModeAndLogbookHoursFromTheDayAfterTheReferenceDate) {
    const int16_t cessna = AddAircraft("VH-ONE", "C172", kytSingleEngine);
    const int16_t boeing = AddAircraft("VH-TWO", "B737", kytMultiEngine);
    LogCommand(kDay, cessna, 1.0f);
    LogCommand(kDay + 1, cessna, 2.0f);
    Log(kDay + 2, boeing, [](PilotLogbookEntry& e) { e.CoPilot()->setNight(4.0f); });
    SaveType(QStringLiteral("C172"), 10.0f);
    PilotFlightHours broughtForward;
    broughtForward.SingleEngineCommand()->setDay(100.0f);
    Data::SaveBroughtForwardHours(kPilot, broughtForward);
    // Kept across the mode changes below: its experience is worked out on each call, so the same
    // object gives 2 hours in mode 0 and 12 in mode 1.
    const auto cessnaType = Types()->Item(QStringLiteral("C172"));

    SetTotalling(0, kDay);
    const auto experience = NewPilots()->Item(kPilot)->Experience(kDay + 5);
    // 100 brought forward + 2 + 4 = 106. The hour logged on the reference date is left out, as
    // earlier experience is taken to cover it. Aeronautical experience counts co-pilot time by
    // half: 100 + 2 + 2 = 104.
    EXPECT_EQ(experience->GrandTotalFlyingHours(), 106.0f);
    EXPECT_EQ(experience->TotalAeronauticalExperience(), 104.0f);
    EXPECT_EQ(experience->GrandTotals()->MultiEngineCoPilot()->Night(), 4.0f);
    EXPECT_EQ(cessnaType->Experience(kDay + 5)->TotalFlightHours(), 2.0f);

    SetTotalling(1, kDay);
    // The 10 hours of past experience replace the 100 brought forward: 10 + 2 + 4 = 16, and for
    // the C172 alone 10 + 2 = 12.
    EXPECT_EQ(GrandTotal(kDay + 5), 16.0f);
    EXPECT_EQ(cessnaType->Experience(kDay + 5)->SingleEngineCommand()->Day(), 12.0f);
    EXPECT_EQ(GrandTotal(kDay + 5, 0), GrandTotal(kDay + 5));

    // A period counts the logbook alone, in either mode: 3 hours of command and 4 of co-pilot time.
    for (int16_t mode : {0, 1}) {
        SetTotalling(mode, kDay);
        const auto period = NewPilots()->Item(kPilot)->ExperienceBetweenDates(kDay, kDay + 5);
        EXPECT_EQ(period->GrandTotalFlyingHours(), 7.0f) << mode;
        EXPECT_EQ(period->TotalAeronauticalExperience(), 5.0f) << mode;
        // Both end dates belong to the period, and the reference date plays no part: 1 + 2 = 3.
        EXPECT_EQ(cessnaType->ExperienceBetweenDates(kDay, kDay + 1)->TotalFlightHours(), 3.0f);
    }
    // The period starts a day after it ends, which gives no hours rather than an error.
    EXPECT_EQ(GrandTotal(kDay, kDay + 1), 0.0f);
}

// The type has a record but no aircraft in the register, so no logbook entry can match it. Its 30
// hours still reach the grand total: 30 + 2 = 32.
TEST_F(ExperienceTest, ATypeNoAircraftHasCountsOnlyItsPastExperience) {
    LogCommand(kDay + 1, AddAircraft("VH-ONE", "C172", kytSingleEngine), 2.0f);
    SaveType(QStringLiteral("Tiger Moth"), 30.0f);
    SetTotalling(1, kDay);
    EXPECT_EQ(Types()->Item(QStringLiteral("Tiger Moth"))->Experience(kDay + 5)->TotalFlightHours(), 30.0f);
    EXPECT_EQ(GrandTotal(kDay + 5), 32.0f);
    // A last flown date of 0 means none was found in the logbook; HasFlown is true all the same,
    // so one cannot stand in for the other.
    EXPECT_EQ(Types()->Item(QStringLiteral("Tiger Moth"))->LastFlown(), 0.0);
    EXPECT_TRUE(Types()->Item(QStringLiteral("Tiger Moth"))->HasFlown());
}

// Hours of both aircraft are added because they share a type name. The entry without hours adds
// nothing to the totals but still moves the last flown date.
TEST_F(ExperienceTest, LastFlownAndTheTwoTypePeriodsFollowTheLogbookDates) {
    const int16_t cessna = AddAircraft("VH-ONE", "C172", kytSingleEngine);
    const int16_t other = AddAircraft("VH-TWO", "C172", kytSingleEngine);
    LogCommand(kDay - 30, cessna, 1.0f);
    LogCommand(kDay - 29, other, 2.0f);
    Log(kDay + 3, cessna, [](PilotLogbookEntry&) {});  // no hours, still flown that day
    Settings()->setAircraftTypeTotalDays(1, 28);
    Settings()->setAircraftTypeTotalDays(2, 90);

    const auto type = Types()->Item(QStringLiteral("C172"));
    EXPECT_EQ(type->LastFlown(), kDay + 3);
    EXPECT_TRUE(type->HasFlown());
    // With 28 days set, the entry 29 days back still counts and the one 30 days back does not,
    // giving 2 hours. The 90-day period takes both: 1 + 2 = 3.
    EXPECT_EQ(type->TotalledFlightHours(kDay), (std::array<float, 2>{2.0f, 3.0f}));
    // A type without a record raises an error; the answer is not simply false.
    ExpectKytError([] { Data::GetAircraftTypeHasFlown(kPilot, QStringLiteral("B737")); }, kytRtSubscriptOutOfRange,
                   kSubscript);
}

}  // namespace
