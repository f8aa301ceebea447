#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

#include "kytdb/core/OleDate.h"
#include "kytdb/core/RecordCodec.h"
#include "kytdb/records/Database.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

constexpr int32_t kDay = 45000;  // 15 March 2023

// A day record built byte by byte from the documented offsets, independent of DayRecord's own codec.
QByteArray RawDay(int32_t day, int32_t flightTenths, int32_t instrumentGround = 0, double modified = 0.0) {
    QByteArray bytes(168, '\0');
    LittleEndian::Put<int32_t>(bytes.data() + 0, day);
    LittleEndian::Put<int32_t>(bytes.data() + 4, flightTenths);
    LittleEndian::Put<int32_t>(bytes.data() + 118, instrumentGround);
    LittleEndian::PutDouble(bytes.data() + 160, modified);
    bytes[90] = '\x5A';  // reserved bytes that no field names
    bytes[100] = '\x6B';
    bytes[157] = '\x7C';
    return bytes;
}

QByteArray RecordAt(const QByteArray& file, int position) {
    return file.mid((position - 1) * 168, 168);
}

class DayStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    DayStore store;
    std::optional<int16_t> writtenVersion;
    int16_t storedVersion = 8;
    int versionReads = 0;
    int64_t syncsWhenVersionWritten = 0;

    QString Stem() const { return dir.path() + QStringLiteral("/Smith"); }
    QString DayPath() const { return Stem() + QStringLiteral(".60D"); }
    QByteArray DayFile() const { return kyttest::ReadAll(DayPath()); }

    DayFileVersionAccess Version() {
        return {[this] {
                    ++versionReads;
                    return storedVersion;
                },
                [this](int16_t version) {
                    writtenVersion = version;
                    syncsWhenVersionWritten = RecordFile::SyncedWrites();
                }};
    }

    bool Open() {
        const bool ok = Database::OpenDayStore(Stem(), store, Version());
        Database::CloseDayFiles(store);
        return ok;
    }

    // Records 3 and 7 share a date; 100 bytes of a partial record trail the file.
    void WriteDuplicateFixture() {
        QByteArray file;
        for (int i = 1; i <= 8; ++i) file += RawDay(i == 7 ? kDay + 3 : kDay + i, 10 * i);
        file += QByteArray(100, '\x11');
        kyttest::WriteAll(DayPath(), file);
    }
};

}  // namespace

TEST_F(DayStoreTest, NewOrEmptyDayFileReceivesOneBlankRecordForToday) {
    for (const bool fileExists : {false, true}) {
        SCOPED_TRACE(fileExists);
        QFile::remove(DayPath());
        if (fileExists) kyttest::WriteAll(DayPath(), QByteArray());
        ASSERT_TRUE(Open());
        ASSERT_EQ(store.Count(), 1);
        DayRecord expected;
        expected.DayNumber = static_cast<int32_t>(OleDate::Today());
        EXPECT_EQ(store.Record(1), expected);
        EXPECT_EQ(DayFile(), expected.ToBytes());
        EXPECT_TRUE(QFileInfo::exists(Stem() + QStringLiteral(".60R")));
    }
}

TEST_F(DayStoreTest, DuplicatedDateAndTrailingPartialRecord) {
    WriteDuplicateFixture();
    ASSERT_TRUE(Open());
    ASSERT_EQ(store.Count(), 8);

    // Reads and writes use the later record of the date.
    EXPECT_EQ(Database::FindDayRecord(store, kDay + 3), 7);
    EXPECT_EQ(Database::FindDayRecord(store, kDay + 3.4), 7);
    EXPECT_EQ(Database::FindDayRecord(store, kDay + 7), 0);
    bool notFound = true;
    EXPECT_EQ(Database::GetDayRecord(store, kDay + 3, notFound).FlightTime, 70);
    EXPECT_FALSE(notFound);
    const DayRecord missing = Database::GetDayRecord(store, kDay + 7, notFound);
    EXPECT_TRUE(notFound);
    EXPECT_EQ(missing.DayNumber, kDay + 7);
    EXPECT_EQ(missing.FlightTime, 0);

    const DayRecordList onePerDay = Database::GetDayRecordsInRange(store, kDay + 4, 4, true);
    ASSERT_EQ(onePerDay.Count(), 4);
    EXPECT_EQ(onePerDay.Record(3).DayNumber, kDay + 3);
    EXPECT_EQ(onePerDay.Record(3).FlightTime, 70);

    // Every record of the days, both of the date held twice, in file order.
    const DayRecordList plain = Database::GetDayRecordsInRange(store, kDay + 4, 2, false);
    ASSERT_EQ(plain.Count(), 3);
    EXPECT_EQ(plain.Record(1).FlightTime, 30);
    EXPECT_EQ(plain.Record(2).FlightTime, 70);
    EXPECT_EQ(plain.Record(3).FlightTime, 40);
    EXPECT_EQ(std::get<double>(Database::SumFieldInRange(store, dbDayFieldFlightTime, kDay + 3, kDay + 3)), 10.0);

    DayRecord update = Database::GetDayRecord(store, kDay + 3, notFound);
    update.FlightTime = 99;
    Database::PutDayRecord(update, store);
    EXPECT_EQ(store.Count(), 8);
    EXPECT_EQ(store.Record(7).FlightTime, 99);
    EXPECT_EQ(store.Record(3).FlightTime, 30);
    const QByteArray afterUpdate = DayFile();
    EXPECT_EQ(RecordAt(afterUpdate, 7), update.ToBytes());
    EXPECT_EQ(RecordAt(afterUpdate, 3), RawDay(kDay + 3, 30));

    // A new date is appended even when it is earlier than the others; it replaces the partial record.
    DayRecord earlier;
    earlier.DayNumber = kDay - 10;
    earlier.FlightTime = 5;
    Database::PutDayRecord(earlier, store);
    EXPECT_EQ(store.Count(), 9);
    EXPECT_EQ(Database::FindDayRecord(store, kDay - 10), 9);
    const QByteArray afterAppend = DayFile();
    ASSERT_EQ(afterAppend.size(), 9 * 168);
    EXPECT_EQ(RecordAt(afterAppend, 9), earlier.ToBytes());
}

TEST_F(DayStoreTest, RewriteKeepsReservedBytesAndANewRecordHasThemZero) {
    kyttest::WriteAll(DayPath(), RawDay(kDay, 12, 0, kDay));
    ASSERT_TRUE(Open());
    bool notFound = false;
    DayRecord day = Database::GetDayRecord(store, kDay, notFound);
    day.FlightTime = 34;
    const int64_t syncs = RecordFile::SyncedWrites();
    Database::PutDayRecord(day, store);
    EXPECT_EQ(RecordAt(DayFile(), 1), RawDay(kDay, 34, 0, kDay));

    DayRecord fresh = Database::GetDayRecord(store, kDay + 1, notFound);
    ASSERT_TRUE(notFound);
    fresh.FlightTime = 1;
    Database::PutDayRecord(fresh, store);
    // Each save, in place or appended, is on the disk when it returns.
    EXPECT_EQ(RecordFile::SyncedWrites() - syncs, 2);
    const QByteArray second = RecordAt(DayFile(), 2);
    EXPECT_EQ(second[90], '\0');
    EXPECT_EQ(second[100], '\0');
    EXPECT_EQ(second[157], '\0');
}

TEST_F(DayStoreTest, FailedWritesLeaveTheStoreAsItWas) {
    kyttest::WriteAll(DayPath(), RawDay(kDay, 12, 0, kDay));
    ASSERT_TRUE(Open());
    // The day file's place is taken by a folder, so every write fails.
    ASSERT_TRUE(QFile::remove(DayPath()));
    ASSERT_TRUE(QDir().mkdir(DayPath()));
    const QString text =
        QStringLiteral("An error occurred when writing the pilot data. Check the permissions for file ") + DayPath();
    // What stands in its place is named as what it is.
    const QString withReason =
        u'\'' + DayPath() + QStringLiteral("' is a folder, not a data file of Kyt: move it out of the data folder");

    DayRecord day = store.Record(1);
    day.FlightTime = 50;
    kyttest::ExpectKytError([&] { Database::PutDayRecord(day, store); }, static_cast<int32_t>(0x80040001), withReason);
    EXPECT_EQ(store.Record(1).FlightTime, 12);

    day.DayNumber = kDay + 1;
    // The store's next record number is beyond what the file now holds, which fails before the system is asked.
    kyttest::ExpectKytError([&] { Database::PutDayRecord(day, store); }, static_cast<int32_t>(0x80040001), text);
    EXPECT_EQ(store.Count(), 1);
    EXPECT_EQ(Database::FindDayRecord(store, kDay + 1), 0);

    kyttest::ExpectKytError([&] { Database::RaiseWriteError(QStringLiteral("pilot"), DayPath()); },
                            static_cast<int32_t>(0x80040001), text);
}

TEST_F(DayStoreTest, AnAppendStoppedPartWayLeavesTheFileAndTheStoreAsTheyWere) {
    kyttest::WriteAll(DayPath(), RawDay(kDay, 12) + RawDay(kDay + 1, 13));
    ASSERT_TRUE(Open());
    DayRecord day;
    day.DayNumber = kDay + 2;
    day.FlightTime = 5;
    {
        kyttest::FileSizeLimit limit(2 * 168 + 64);
        kyttest::ExpectKytError([&] { Database::PutDayRecord(day, store); }, static_cast<int32_t>(0x80040001),
                                QStringLiteral("An error occurred when writing the pilot data. File ") + DayPath() +
                                    QStringLiteral(": File too large"));
    }
    EXPECT_EQ(DayFile(), RawDay(kDay, 12) + RawDay(kDay + 1, 13));
    EXPECT_EQ(store.Count(), 2);
    EXPECT_EQ(Database::FindDayRecord(store, kDay + 2), 0);
}

TEST_F(DayStoreTest, DayFileThatExistsButCannotBeOpenedFailsTheLoad) {
    ASSERT_TRUE(QDir().mkdir(DayPath()));
    kyttest::ExpectKytError(
        [&] { Open(); }, static_cast<int32_t>(0x80040001),
        u'\'' + DayPath() + QStringLiteral("' is a folder, not a data file of Kyt: move it out of the data folder"));
    EXPECT_EQ(versionReads, 0);
}

TEST_F(DayStoreTest, DayFileThatCannotBeCreatedLeavesAnEmptyStore) {
    EXPECT_FALSE(Database::OpenDayStore(dir.path() + QStringLiteral("/missing/Smith"), store, Version()));
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(versionReads, 0);
}

TEST_F(DayStoreTest, DayOutsideTheCalendarStopsTheUpgradeButNotTheLoading) {
    storedVersion = 5;
    kyttest::WriteAll(DayPath(), RawDay(kDay, 12, 7) + RawDay(3000000, 1, 7));
    EXPECT_FALSE(Open());
    EXPECT_EQ(store.Count(), 2);
    EXPECT_EQ(store.Record(1).InstrumentGround, 7);
    EXPECT_EQ(versionReads, 0);
    EXPECT_FALSE(writtenVersion.has_value());
    EXPECT_TRUE(Database::CheckDayDates(Database::GetDayRecordsInRange(store, kDay, 1, false)));
}

// The file is read in pieces of 1560 records: every record is read whatever piece it lies in, and the part record
// after the last is left out; a day outside the calendar is found wherever it lies, and the first and last days of
// the calendar pass.
TEST_F(DayStoreTest, EveryDayOfALongFileIsChecked) {
    constexpr int kRecords = 2000;
    const auto firstDay = static_cast<int32_t>(OleDate::kFirstDay);
    const auto lastDay = static_cast<int32_t>(OleDate::kLastDay);
    struct Case {
        int position;
        int32_t day;
        bool valid;
    };
    for (const Case& c : {Case{1, firstDay - 1, false}, Case{780, lastDay + 1, false}, Case{781, -1000000, false},
                          Case{1561, 9999999, false}, Case{kRecords, lastDay + 1, false}, Case{1, firstDay, true},
                          Case{kRecords, lastDay, true}}) {
        SCOPED_TRACE(testing::Message() << "day " << c.day << " at record " << c.position);
        QByteArray file;
        for (int i = 1; i <= kRecords; ++i) file += RawDay(i == c.position ? c.day : kDay - kRecords + i, i);
        kyttest::WriteAll(DayPath(), file + QByteArray(100, '\x11'));
        EXPECT_EQ(Open(), c.valid);
        ASSERT_EQ(store.Count(), kRecords);
        for (const int position : {1559, 1560, 1561, 1562, kRecords}) {
            EXPECT_EQ(store.Record(position).ToBytes(), RecordAt(file, position)) << position;
        }
        EXPECT_EQ(Database::CheckDayDates(store), c.valid);
        EXPECT_EQ(store.Record(c.position).DayNumber, c.day);
    }
}

TEST_F(DayStoreTest, FileNamesMatchWithoutRegardToCase) {
    kyttest::WriteAll(dir.path() + QStringLiteral("/smith.60d"), RawDay(kDay, 12, 0, kDay));
    ASSERT_TRUE(Open());
    EXPECT_EQ(store.Count(), 1);
    EXPECT_EQ(store.Record(1).FlightTime, 12);
    EXPECT_EQ(store.DayFilePath(), dir.path() + QStringLiteral("/smith.60d"));
    EXPECT_FALSE(QFileInfo::exists(DayPath()));
}

TEST_F(DayStoreTest, RecordCountIsLimitedTo32767) {
    QByteArray full;
    for (int i = 0; i < 32767; ++i) full += RawDay(kDay + i, 1, 0, 1.0);
    kyttest::WriteAll(DayPath(), full);
    ASSERT_TRUE(Open());
    ASSERT_EQ(store.Count(), 32767);
    DayRecord more;
    more.DayNumber = kDay - 1;
    kyttest::ExpectKytError([&] { Database::PutDayRecord(more, store); }, 6, QStringLiteral("Overflow"));
    EXPECT_EQ(DayFile().size(), full.size());

    kyttest::WriteAll(DayPath(), full + RawDay(kDay - 1, 1));
    DayStore other;
    kyttest::ExpectKytError([&] { Database::OpenDayStore(Stem(), other, Version()); }, 6, QStringLiteral("Overflow"));
    EXPECT_EQ(other.Count(), 0);
}

namespace {

struct UpgradeCase {
    int16_t from;
    int16_t to;
    bool writesVersion;
    bool clearsInstrumentGround;
    bool stamps;
};

}  // namespace

TEST_F(DayStoreTest, UpgradesByDatabaseVersion) {
    const std::vector<UpgradeCase> cases = {
        {5, 8, true, true, true},  {7, 8, true, false, false}, {8, 8, false, false, false},
        {6, 8, true, false, true}, {0, 8, true, false, true},  {1, 8, true, true, true},
    };
    for (const UpgradeCase& c : cases) {
        SCOPED_TRACE(c.from);
        writtenVersion.reset();
        storedVersion = c.from;
        const int64_t syncsBefore = RecordFile::SyncedWrites();
        // Records 1 and 3 share a date: each must keep its own content through the rewrite.
        const QByteArray original = RawDay(kDay, 10, 15) + RawDay(kDay + 1, 20, 25, 44000.5) + RawDay(kDay, 30, 35);
        kyttest::WriteAll(DayPath(), original);
        ASSERT_TRUE(Open());
        EXPECT_EQ(writtenVersion, c.writesVersion ? std::optional<int16_t>(c.to) : std::nullopt);
        // The rewritten records reach the disk, in one go, before the version that says they are there.
        const bool rewrites = c.clearsInstrumentGround || c.stamps;
        if (c.writesVersion) {
            EXPECT_EQ(syncsWhenVersionWritten - syncsBefore, rewrites ? 1 : 0);
        }

        const QByteArray file = DayFile();
        ASSERT_EQ(file.size(), 3 * 168);
        const std::vector<QByteArray> expected = {
            RawDay(kDay, 10, c.clearsInstrumentGround ? 0 : 15, c.stamps ? kDay : 0.0),
            RawDay(kDay + 1, 20, c.clearsInstrumentGround ? 0 : 25, 44000.5),
            RawDay(kDay, 30, c.clearsInstrumentGround ? 0 : 35, c.stamps ? kDay : 0.0),
        };
        for (int position = 1; position <= 3; ++position) {
            EXPECT_EQ(RecordAt(file, position), expected[position - 1]) << position;
            EXPECT_EQ(store.Record(position).ToBytes(), expected[position - 1]) << position;
        }
    }
    EXPECT_EQ(Database::UpgradeDayFile(store, 9), 9);
}
