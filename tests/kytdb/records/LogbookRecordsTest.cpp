// The record layouts of the aircraft register, the logbook and the aircraft-type files, and the logbook's
// in-memory set with its indexes.

#include <gtest/gtest.h>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "kytdb/core/PilotFlightHours.h"
#include "kytdb/core/RecordCodec.h"
#include "kytdb/records/AircraftRecord.h"
#include "kytdb/records/LogbookEntryRecord.h"
#include "kytdb/records/LogbookSet.h"
#include "kytdb/records/PilotAircraftTypeRecord.h"
#include "kytdb/records/SetupOptionsRecord.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

using Spans = std::vector<std::pair<int, int>>;

// Walks a default record with the recorder and returns the offset and width of its fields in walk
// order. Overlaps and gaps are checked here for whichever record type is passed. Those checks are
// not fatal, so the spans are still returned for the caller's comparison.
template <class Record>
Spans LayoutOf(int length) {
    RecordLayoutRecorder layout;
    Record record;
    WalkFields(layout, record);
    EXPECT_EQ(layout.FirstOverlap(), QString());
    EXPECT_EQ(layout.UncoveredBytes(length), 0);
    Spans spans;
    for (const auto& span : layout.Spans()) spans.emplace_back(span.offset, span.width);
    return spans;
}

float FloatAt(const QByteArray& bytes, int offset) {
    return LittleEndian::GetFloat(bytes.constData() + offset);
}

int16_t Int16At(const QByteArray& bytes, int offset) {
    return LittleEndian::Get<int16_t>(bytes.constData() + offset);
}

TEST(LogbookRecordLayouts, EachRecordIsCoveredFieldByFieldAtItsOffsets) {
    // Comparing whole vectors also fixes the order of the walk, not just the places. The widths
    // add up to the length: 2 + 20 + 20 + 2 + 2 = 46.
    EXPECT_EQ(LayoutOf<AircraftRecord>(46), (Spans{{0, 2}, {2, 20}, {22, 20}, {42, 2}, {44, 2}}));

    Spans logbook{{0, 8}, {8, 2}, {10, 2}, {12, 30}, {42, 40}, {82, 100}};
    // Thirteen four-byte columns run from 182 to 230, and the 80 reserved bytes from 234 complete
    // the 314.
    for (int offset = 182; offset < 234; offset += 4) logbook.emplace_back(offset, 4);
    logbook.emplace_back(234, 80);
    EXPECT_EQ(LayoutOf<LogbookEntryRecord>(314), logbook);

    const Spans types = LayoutOf<PilotAircraftTypeRecord>(736);
    // Only chosen fields are looked up here, in whatever order the walk gives them; LayoutOf has
    // already established that nothing is missing between them.
    for (const auto& field : Spans{{0, 20},
                                   {20, 100},
                                   {120, 4},
                                   {192, 4},
                                   {196, 100},
                                   {596, 100},
                                   {696, 4},
                                   {700, 4},
                                   {704, 4},
                                   {708, 4},
                                   {712, 24}}) {
        EXPECT_NE(std::find(types.begin(), types.end(), field), types.end()) << field.first;
    }
}

TEST(LogbookRecordLayouts, FlightHoursGoToTheirColumnsAndBack) {
    PilotFlightHours hours;
    // Listed in column order, because the index i below becomes the offset. Single-engine co-pilot
    // is left out since its columns lie apart, at 696 and 700.
    const std::vector<std::shared_ptr<HoursDayNight>> pairs = {
        hours.SingleEngineICUS(), hours.SingleEngineDual(),   hours.SingleEngineCommand(), hours.MultiEngineICUS(),
        hours.MultiEngineDual(),  hours.MultiEngineCommand(), hours.MultiEngineCoPilot()};
    // Distinct values expose swapped columns, and halves are exact in a float, so equality can be
    // tested directly. The pointers refer to the parts of hours, so setting through them fills
    // hours itself.
    for (size_t i = 0; i < pairs.size(); ++i) {
        pairs[i]->setDay(static_cast<float>(i + 1));
        pairs[i]->setNight(static_cast<float>(i + 1) + 0.5f);
    }
    hours.setInstrumentFlight(20.0f);
    hours.setInstrumentGround(21.0f);
    for (int16_t i = 1; i <= 3; ++i) hours.setInstructor(i, 30.0f + i);
    hours.SingleEngineCoPilot()->setDay(40.0f);
    hours.SingleEngineCoPilot()->setNight(41.0f);

    PilotAircraftTypeRecord record;
    record.TheType.SetText(QStringLiteral("B737"));
    // Set before SetFlightHours, which must leave it alone.
    record.Instructor4 = 7.0f;
    record.SetFlightHours(hours);
    const QByteArray bytes = record.ToBytes();
    for (size_t i = 0; i < pairs.size(); ++i) {
        // Each pair takes eight bytes, day before night. The last one, i = 6, is at 168 and 172
        // and holds 7.0 and 7.5, which puts the instrument columns next, at 176.
        EXPECT_EQ(FloatAt(bytes, 120 + 8 * static_cast<int>(i)), static_cast<float>(i + 1)) << i;
        EXPECT_EQ(FloatAt(bytes, 124 + 8 * static_cast<int>(i)), static_cast<float>(i + 1) + 0.5f) << i;
    }
    EXPECT_EQ(FloatAt(bytes, 176), 20.0f);
    EXPECT_EQ(FloatAt(bytes, 180), 21.0f);
    // Instructors 1 to 3 follow the instrument columns at 184, 188 and 192, so the third holds 30
    // + 3.
    EXPECT_EQ(FloatAt(bytes, 192), 33.0f);
    EXPECT_EQ(FloatAt(bytes, 696), 40.0f);
    EXPECT_EQ(FloatAt(bytes, 700), 41.0f);
    EXPECT_EQ(FloatAt(bytes, 704), 7.0f);  // instructor 4 is not a column of the figures
    EXPECT_EQ(bytes.left(20), QByteArray("B737").leftJustified(20, ' '));

    const PilotFlightHours back = PilotAircraftTypeRecord::FromBytes(bytes).FlightHours();
    EXPECT_EQ(back.TotalFlightHours(), hours.TotalFlightHours());
    EXPECT_EQ(back.TotalHours(), hours.TotalHours());
    EXPECT_EQ(back.Instructor(3), 33.0f);
    EXPECT_EQ(back.SingleEngineCoPilot()->Night(), 41.0f);
}

// Offsets inside the block are those of a PilotAircraftTypeRecord file, moved by 3618. Changing
// that record's layout therefore changes the settings file too.
TEST(LogbookRecordLayouts, TheSettingsRecordEmbedsTheAircraftTypeLayoutAsItsBroughtForwardBlock) {
    SetupOptionsRecord settings;
    settings.BroughtForward.Hours[0] = 12.5f;
    settings.BroughtForward.SingleEngineCoPilotNight = 3.0f;
    // The array has its full length before the writer gets it, so the fields are written into
    // existing bytes.
    QByteArray bytes(SetupOptionsRecord::kFileLength, '\0');
    RecordWriter writer(bytes);
    WalkFields(writer, settings);
    EXPECT_EQ(FloatAt(bytes, 3618 + 120), 12.5f);
    EXPECT_EQ(FloatAt(bytes, 3618 + 700), 3.0f);
}

// ---- the logbook set ----

class LogbookSetTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString Path() const { return m_dir.path() + QStringLiteral("/Ann.60L"); }

    // Fields not named here keep their defaults, so tests should rely on date, index and aircraft
    // alone.
    static LogbookEntryRecord Entry(double date, int16_t index, int16_t aircraft = 1) {
        LogbookEntryRecord record;
        record.TheDate = date;
        record.Index = index;
        record.AircraftID = aircraft;
        return record;
    }

    // Writes the records, plus an optional tail, as the whole file and reads it back.
    LogbookSet Load(const std::vector<LogbookEntryRecord>& records, const QByteArray& tail = {}) {
        QByteArray file;
        for (const auto& record : records) file += record.ToBytes();
        // The path is the same for each call, so a second Load in one test replaces the first
        // file.
        kyttest::WriteAll(Path(), file + tail);
        return LogbookSet::ReadFile(Path());
    }

private:
    QTemporaryDir m_dir;
};

TEST_F(LogbookSetTest, AMissingFileReadsEmptyAndAPartialRecordIsIgnored) {
    // Reading a missing file must not create it, which the next check confirms.
    EXPECT_EQ(LogbookSet::ReadFile(Path()).Count(), 0);
    EXPECT_FALSE(QFile::exists(Path()));

    // 314 + 100 = 414 bytes hold one whole record; the 100 left over do not make a second.
    const LogbookSet set = Load({Entry(45000, 1)}, QByteArray(100, 'x'));
    EXPECT_EQ(set.Count(), 1);
}

TEST_F(LogbookSetTest, LookupsByDateFollowTheFileAndItsChanges) {
    // Positions count from 1 in file order, which leaves 0 free as the answer of Find when nothing
    // matches.
    LogbookSet set = Load({Entry(45000, 1, 3), Entry(45001, 1), Entry(45000, 2, 3), Entry(45000, 2, 4)});
    EXPECT_EQ(set.CountOn(45000), 3);
    EXPECT_EQ(set.Find(45000, 2), 3);  // the first of two entries numbered 2
    // Dates are compared with their fraction, so half a day later is a different date.
    EXPECT_EQ(set.Find(45000.5, 1), 0);
    EXPECT_EQ(set.PositionsOn(45000), (std::vector<int32_t>{1, 3, 4}));

    set.Put(2, Entry(45000, 3, 5));  // moved to another date in place
    EXPECT_EQ(set.CountOn(45001), 0);
    EXPECT_EQ(set.PositionsOn(45000), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_TRUE(set.UsesAircraft(5));
    // Positions 1 and 3 were the two users of aircraft 3, so it counts as unused once both are
    // replaced. Aircraft 4 remains at position 4.
    set.Put(1, Entry(45000, 1, 6));
    set.Put(3, Entry(45000, 2, 6));
    EXPECT_FALSE(set.UsesAircraft(3));
    EXPECT_TRUE(set.UsesAircraft(4));

    std::vector<int16_t> visited;
    // The upper bound is included. Entries of one date come by position and not by index, hence 1,
    // 3, 2, 2.
    set.ForEachBetween(44999, 45000, [&](const LogbookEntryRecord& r) { visited.push_back(r.Index); });
    EXPECT_EQ(visited, (std::vector<int16_t>{1, 3, 2, 2}));
    visited.clear();
    // Bounds in reverse order visit nothing.
    set.ForEachBetween(45001, 45000, [&](const LogbookEntryRecord& r) { visited.push_back(r.Index); });
    EXPECT_TRUE(visited.empty());
}

// The entries of a file read are decoded, and their index made, at the first question: changes made before it
// count as if they had been made after.
TEST_F(LogbookSetTest, ChangesBeforeTheFirstLookupAreFound) {
    LogbookSet set = Load({Entry(45000, 1, 3), Entry(45001, 1, 3), Entry(45002, 1, 4)});
    set.Put(2, Entry(45000, 2, 5));
    // Position 4 is one past the last of three entries, so this Put appends.
    set.Put(4, Entry(44999, 1, 6));
    EXPECT_EQ(set.Count(), 4);
    EXPECT_EQ(set.PositionsOn(45000), (std::vector<int32_t>{1, 2}));
    // The file's own second entry was on this date; it must not be counted after being replaced.
    EXPECT_EQ(set.CountOn(45001), 0);
    EXPECT_EQ(set.Find(44999, 1), 4);
    EXPECT_TRUE(set.UsesAircraft(5));
    EXPECT_TRUE(set.UsesAircraft(6));

    LogbookSet rewritten = Load({Entry(45000, 1, 3)});
    // No lookup has been made yet, so the entry read from the file, with aircraft 3, must not turn
    // up in an index made later.
    rewritten.Rewrite({Entry(45003, 1, 7)});
    EXPECT_FALSE(rewritten.UsesAircraft(3));
    EXPECT_EQ(rewritten.Find(45003, 1), 1);
    rewritten.Put(1, Entry(45004, 1, 8));  // after the index was made: kept in step
    EXPECT_EQ(rewritten.Find(45003, 1), 0);
    EXPECT_EQ(rewritten.Find(45004, 1), 1);
    EXPECT_FALSE(rewritten.UsesAircraft(7));
    // Reading the file afresh shows that Put wrote the change to disk and not just to the set.
    EXPECT_EQ(LogbookSet::ReadFile(Path()).Find(45004, 1), 1);
}

TEST_F(LogbookSetTest, ErasingAnEntryRenumbersOnlyTheLaterOnesOfItsDate) {
    std::vector<LogbookEntryRecord> records = {Entry(45000, 1), Entry(45001, 1), Entry(45000, 2), Entry(45000, 3),
                                               Entry(45001, 2)};
    // The position counts from 1, so this erases the first record. On 45000, indexes 2 and 3
    // become 1 and 2, while 45001 keeps its 1 and 2. Only the vector changes; a file needs a
    // Rewrite as well.
    LogbookSet::EraseRenumbering(records, 1);
    std::vector<std::pair<double, int16_t>> left;
    for (const auto& r : records) left.emplace_back(r.TheDate, r.Index);
    EXPECT_EQ(left, (std::vector<std::pair<double, int16_t>>{{45001, 1}, {45000, 1}, {45000, 2}, {45001, 2}}));
}

TEST_F(LogbookSetTest, ReservedBytesSurviveARewrite) {
    LogbookEntryRecord first = Entry(45000, 1);
    // A nonzero pattern is needed, because zeros could not be told from bytes that were lost and
    // filled in again.
    first.Reserved.fill('\x5A');
    LogbookSet set = Load({first, Entry(45000, 2)});
    // Works on a copy of the entries, which reaches the set and its file through Rewrite.
    std::vector<LogbookEntryRecord> records = set.Records();
    LogbookSet::EraseRenumbering(records, 2);
    set.Rewrite(records);

    const QByteArray file = kyttest::ReadAll(Path());
    // One record remains, so the rewritten file must also have become shorter. The survivor keeps
    // index 1, since it came before the erased entry.
    ASSERT_EQ(file.size(), 314);
    EXPECT_EQ(file.mid(234, 80), QByteArray(80, '\x5A'));
    EXPECT_EQ(Int16At(file, 8), 1);
    EXPECT_EQ(LogbookSet::ReadFile(Path()).Find(45000, 2), 0);
}

}  // namespace
