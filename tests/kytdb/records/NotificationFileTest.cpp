/*
 * Checks the notification and crew notification files down to their bytes: where fields lie, how
 * texts and dates are stored, and how records are appended, overwritten and blanked. The tests
 * open the file again by path for each operation, so state passes between steps only through the
 * disk. Record numbers count from 1 and give a record's place, which is why the expected offsets
 * are multiples of the record length, 1845 or 532 bytes.
 */
#include "kytdb/records/NotificationFile.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QTemporaryDir>

#include "kytdb/core/RecordCodec.h"
#include "kytdb/records/CrewNotificationFile.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

using Spans = std::vector<std::pair<int, int>>;

template <class Record>
Spans LayoutOf(int length) {
    // Walking the record with a recorder collects the offsets and widths from the record's own
    // field list. The checks are EXPECT and not ASSERT because a fatal assertion needs a function
    // that returns void.
    RecordLayoutRecorder layout;
    Record record;
    WalkFields(layout, record);
    EXPECT_EQ(layout.FirstOverlap(), QString());
    EXPECT_EQ(layout.UncoveredBytes(length), 0);
    Spans spans;
    for (const auto& span : layout.Spans()) spans.emplace_back(span.offset, span.width);
    return spans;
}

TEST(NotificationRecordLayout, FieldsLieAtTheDocumentedOffsets) {
    // Each span starts where the one before it ends: 50 + 1024 = 1074, then 1082, 1090 and 1645,
    // and 1645 + 200 = 1845, the full length.
    EXPECT_EQ(LayoutOf<NotificationRecord>(1845),
              (Spans{{0, 50}, {50, 1024}, {1074, 8}, {1082, 8}, {1090, 555}, {1645, 200}}));
    EXPECT_EQ(LayoutOf<NotificationCrewRecord>(532), (Spans{{0, 4}, {4, 20}, {24, 8}, {32, 500}}));
}

TEST(NotificationRecordLayout, TextsArePaddedWithBlanksAndDatesAreLittleEndianDoubles) {
    NotificationRecord record;
    record.Title.SetText(QStringLiteral("Safety"));
    record.Memo.SetText(QStringLiteral("Read \u00e9"));  // é is one byte in Windows-1252
    record.DateCreated = 45000;
    record.AcceptanceDate = 45014.5;
    const QByteArray bytes = record.ToBytes();
    ASSERT_EQ(bytes.size(), 1845);
    EXPECT_EQ(bytes.left(50), QByteArray("Safety").leftJustified(50, ' '));
    EXPECT_EQ(bytes.mid(50, 1024), QByteArray(1024, '\0'));  // never assigned
    EXPECT_EQ(LittleEndian::GetDouble(bytes.constData() + 1074), 45000.0);
    EXPECT_EQ(LittleEndian::GetDouble(bytes.constData() + 1082), 45014.5);
    // Six characters give six bytes, so 549 blanks follow; UTF-8 would take seven bytes and leave
    // 548.
    EXPECT_EQ(bytes.mid(1090, 555), QByteArray("Read \xe9").leftJustified(555, ' '));
    EXPECT_EQ(bytes.mid(1645), QByteArray(200, '\0'));
    EXPECT_EQ(NotificationRecord::FromBytes(bytes), record);
}

class NotificationFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    static NotificationRecord Notice(const QString& title) {
        NotificationRecord record;
        record.Title.SetText(title);
        record.DateCreated = 45000;
        return record;
    }

    // Must stay declared above the paths: members are initialised in declaration order, and both
    // paths are built from it.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Notifications.dat"));
    QString crewPath = dir.filePath(QStringLiteral("NotificationsCrew.dat"));
};

TEST_F(NotificationFileTest, AMissingFileIsCreatedEmptyAndHasNoRecords) {
    EXPECT_TRUE(NotificationFile::Open(path).ReadAll().empty());
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

TEST_F(NotificationFileTest, RecordNumbersStayTakenAfterADelete) {
    // Number 0 asks for an append and returns the new record's number; an existing number, as 3
    // below, overwrites that record.
    EXPECT_EQ(NotificationFile::Open(path).Write(0, Notice("A")), 1);
    EXPECT_EQ(NotificationFile::Open(path).Write(0, Notice("B")), 2);
    EXPECT_EQ(NotificationFile::Open(path).Write(0, Notice("C")), 3);
    // Blanking fills record 2 with NULs but keeps its place, so the next append gets number 4 and
    // not the freed 2.
    NotificationFile::Open(path).Blank(2);
    EXPECT_EQ(NotificationFile::Open(path).Write(0, Notice("D")), 4);
    EXPECT_EQ(NotificationFile::Open(path).Write(3, Notice("C2")), 3);

    const QByteArray bytes = kyttest::ReadAll(path);
    ASSERT_EQ(bytes.size(), 4 * 1845);
    EXPECT_EQ(bytes.mid(1845, 1845), QByteArray(1845, '\0'));
    const auto records = NotificationFile::Open(path).ReadAll();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].Title.Text(), "A");
    // A blanked record is still returned, with a zero date, so positions keep matching record
    // numbers: index 2 is record 3.
    EXPECT_EQ(records[1].DateCreated, 0);
    EXPECT_EQ(records[2].Title.Text(), "C2");
    EXPECT_EQ(records[3].Title.Text(), "D");
}

TEST_F(NotificationFileTest, APartialLastRecordIsNotReadAndANewNoticeTakesItsPlace) {
    NotificationFile::Open(path).Write(0, Notice("A"));
    // 1845 + 100 bytes hold one whole record, so the next append is number 2 and starts at 1845,
    // over the leftover bytes.
    kyttest::WriteAll(path, kyttest::ReadAll(path) + QByteArray(100, 'x'));
    EXPECT_EQ(NotificationFile::Open(path).ReadAll().size(), 1u);
    EXPECT_EQ(NotificationFile::Open(path).Write(0, Notice("B")), 2);
    EXPECT_EQ(QFileInfo(path).size(), 2 * 1845);
}

// A kill amid an append leaves part of a record; the next change of a notice in place, or a delete, drops it too.
template <class Record>
void ExpectPartialRecordDroppedByEachChange(const QString& path, NumberedRecordFile<Record> (*open)(const QString&)) {
    SCOPED_TRACE(path.toStdString());
    const auto leavePartialRecord = [&] { kyttest::WriteAll(path, kyttest::ReadAll(path) + QByteArray(100, 'x')); };
    open(path).Write(0, Record{});
    leavePartialRecord();
    open(path).Write(1, Record{});
    EXPECT_EQ(QFileInfo(path).size(), Record::kLength);
    // The write above already cut the leftover off, so it is added again to test the delete by
    // itself.
    leavePartialRecord();
    open(path).Blank(1);
    EXPECT_EQ(QFileInfo(path).size(), Record::kLength);
}

TEST_F(NotificationFileTest, APartialLastRecordIsDroppedByTheNextChangeOfAnyNotice) {
    ExpectPartialRecordDroppedByEachChange(path, NotificationFile::Open);
    ExpectPartialRecordDroppedByEachChange(crewPath, CrewNotificationFile::Open);
}

TEST_F(NotificationFileTest, AddresseeRecordsAreWrittenInPlaceAndBlankedWhole) {
    NotificationCrewRecord record;
    record.NotificationRecordNumber = 7;
    record.PilotName.SetText(QStringLiteral("Ann"));
    EXPECT_EQ(CrewNotificationFile::Open(crewPath).Write(0, record), 1);
    record.PilotName.SetText(QStringLiteral("Bob"));
    EXPECT_EQ(CrewNotificationFile::Open(crewPath).Write(0, record), 2);
    record.AcceptedDate = 45001;
    EXPECT_EQ(CrewNotificationFile::Open(crewPath).Write(2, record), 2);
    CrewNotificationFile::Open(crewPath).Blank(1);

    const QByteArray bytes = kyttest::ReadAll(crewPath);
    ASSERT_EQ(bytes.size(), 2 * 532);
    EXPECT_EQ(bytes.left(532), QByteArray(532, '\0'));
    // Record 2 starts at 532, so its later fields lie at 532 + 4 = 536, 532 + 24 = 556 and 532 +
    // 32 = 564.
    EXPECT_EQ(LittleEndian::Get<int32_t>(bytes.constData() + 532), 7);
    EXPECT_EQ(bytes.mid(536, 20), QByteArray("Bob").leftJustified(20, ' '));
    EXPECT_EQ(LittleEndian::GetDouble(bytes.constData() + 556), 45001.0);
    EXPECT_EQ(bytes.mid(564), QByteArray(500, '\0'));
}

}  // namespace
