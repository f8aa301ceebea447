#include "kytdb/data/Data.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/CrewRemarks.h"
#include "kytdb/records/RemarksFile.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "tests/support/CrewDayFolder.h"

using namespace kytdb;
using kyttest::DoubleAt;
using kyttest::ExpectKytError;

namespace {

// A remarks record written byte by byte at the documented offsets.
QByteArray RawRemark(double date, const QByteArray& text) {
    QByteArray bytes(168, '\0');
    LittleEndian::PutDouble(bytes.data(), date);
    bytes.replace(8, 80, text.leftJustified(80, ' ', true));
    return bytes;
}

class RemarksFileTest : public kyttest::CrewDayTest {
protected:
    QString RemarksPath() const { return folder + kPilot + QStringLiteral(".60R"); }
    QByteArray RemarksFile() const { return kyttest::ReadAll(RemarksPath()); }
    std::shared_ptr<PilotDay> TheDay(double date) const { return NewPilotDays(kPilot)->Item(date); }
    void WriteRemarksAndReload(const QByteArray& bytes) {
        kyttest::WriteAll(RemarksPath(), bytes);
        Data::RefreshDatabase();
    }
};

TEST_F(RemarksFileTest, ANewCrewMemberHasAnEmptyFileAndNoRemarks) {
    EXPECT_TRUE(QFile::exists(RemarksPath()));
    EXPECT_EQ(TheDay(kDay)->Remarks(), QString());
    EXPECT_EQ(Data::FindDayRemarks(kPilot, kDay), 0);
}

TEST_F(RemarksFileTest, ARemarkIsWrittenByteForByteAndCutToEightyCharacters) {
    const QString hundred = QString(60, QLatin1Char('a')) + QString(40, QLatin1Char('b'));
    TheDay(kDay + 0.25)->setRemarks(hundred);

    const QByteArray file = RemarksFile();
    ASSERT_EQ(file.size(), 168);
    EXPECT_EQ(DoubleAt(file, 0), kDay + 0.25);
    EXPECT_EQ(file.mid(8, 80), hundred.left(80).toLatin1());
    EXPECT_EQ(file.mid(88, 80), QByteArray(80, '\0'));
    EXPECT_EQ(TheDay(kDay + 0.25)->Remarks(), hundred.left(80));
    // The date is compared exactly.
    EXPECT_EQ(TheDay(kDay)->Remarks(), QString());
}

TEST_F(RemarksFileTest, BlanksAroundARemarkAreDropped) {
    TheDay(kDay)->setRemarks(QStringLiteral("   short  "));
    EXPECT_EQ(TheDay(kDay)->Remarks(), QStringLiteral("short"));
    EXPECT_EQ(RemarksFile().mid(8, 10), QByteArray("   short  "));
}

TEST_F(RemarksFileTest, ABlankRemarkWritesNothingNewButBlanksAnExistingOne) {
    TheDay(kDay)->setRemarks(QStringLiteral("   "));
    EXPECT_TRUE(RemarksFile().isEmpty());

    TheDay(kDay)->setRemarks(QStringLiteral("first"));
    TheDay(kDay + 1)->setRemarks(QStringLiteral("second"));
    TheDay(kDay)->setRemarks(QString());
    const QByteArray file = RemarksFile();
    ASSERT_EQ(file.size(), 2 * 168);
    EXPECT_EQ(file.mid(8, 80), QByteArray(80, ' '));
    EXPECT_EQ(TheDay(kDay)->Remarks(), QString());
    EXPECT_EQ(Data::FindDayRemarks(kPilot, kDay), 1);
    EXPECT_EQ(TheDay(kDay + 1)->Remarks(), QStringLiteral("second"));
}

TEST_F(RemarksFileTest, OfTwoRecordsOfADateTheFirstIsReadAndTheLastIsWritten) {
    WriteRemarksAndReload(RawRemark(kDay, "older") + RawRemark(kDay + 1, "other") + RawRemark(kDay, "newer"));
    EXPECT_EQ(TheDay(kDay)->Remarks(), QStringLiteral("older"));
    TheDay(kDay)->setRemarks(QStringLiteral("changed"));
    const QByteArray file = RemarksFile();
    EXPECT_EQ(file.mid(8, 5), QByteArray("older"));
    EXPECT_EQ(file.mid(2 * 168 + 8, 7), QByteArray("changed"));
    EXPECT_EQ(TheDay(kDay)->Remarks(), QStringLiteral("older"));
}

TEST_F(RemarksFileTest, ATrailingPartRecordIsNotARecord) {
    // More than half a record: still not counted, and the next remark goes after the whole records.
    WriteRemarksAndReload(RawRemark(kDay, "whole") + RawRemark(kDay + 1, "part").left(120));
    EXPECT_EQ(TheDay(kDay + 1)->Remarks(), QString());
    TheDay(kDay + 2)->setRemarks(QStringLiteral("new"));
    const QByteArray file = RemarksFile();
    ASSERT_EQ(file.size(), 2 * 168);
    EXPECT_EQ(DoubleAt(file, 168), kDay + 2);
    EXPECT_EQ(TheDay(kDay)->Remarks(), QStringLiteral("whole"));
}

TEST_F(RemarksFileTest, RefreshTakesAChangeMadeByAnotherProgram) {
    TheDay(kDay)->setRemarks(QStringLiteral("mine"));
    kyttest::WriteAll(RemarksPath(), RawRemark(kDay, "theirs") + RawRemark(kDay + 1, "added"));
    EXPECT_EQ(TheDay(kDay)->Remarks(), QStringLiteral("mine"));
    TheDay(kDay)->Refresh();
    EXPECT_EQ(TheDay(kDay)->Remarks(), QStringLiteral("theirs"));
    // A day beyond the set reads the whole file again.
    TheDay(kDay + 1)->Refresh();
    EXPECT_EQ(TheDay(kDay + 1)->Remarks(), QStringLiteral("added"));
}

// A save keeps the set up to date in place only while no one else changed the file: a change by another program,
// of another length or of the same length, makes the save search and read the file again, so nothing the other
// program wrote is written over.
TEST_F(RemarksFileTest, ASaveAfterAnotherProgramChangedTheFileTakesTheFileAsItIs) {
    // Held as the main window holds the crew member it shows: what the test then does to the file stands for what
    // no check under another hold would let through.
    kytdb::CrewMemberLock shown(folder, kPilot);
    ASSERT_TRUE(shown.TryAcquire());
    kytdb::Data::RefuseChangedPilot(kPilot);
    struct Case {
        const char* name;
        QByteArray theirs;  // the file another program leaves after our first save
        double saved;       // the date we then save
        QByteArray expected;
        QString dayAfter;  // the remark then read for the day after kDay
    };
    const std::vector<Case> cases = {
        {"grown", RawRemark(kDay, "theirs") + RawRemark(kDay + 1, "added"), kDay + 2,
         RawRemark(kDay, "theirs") + RawRemark(kDay + 1, "added") + RawRemark(kDay + 2, "ours"), "added"},
        {"same length, other date", RawRemark(kDay + 1, "moved"), kDay,
         RawRemark(kDay + 1, "moved") + RawRemark(kDay, "ours"), "moved"},
        {"same length, same date", RawRemark(kDay, "theirs"), kDay, RawRemark(kDay, "ours"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRemarksAndReload(QByteArray());
        TheDay(kDay)->setRemarks(QStringLiteral("mine"));
        kyttest::WriteAll(RemarksPath(), c.theirs);
        TheDay(c.saved)->setRemarks(QStringLiteral("ours"));
        EXPECT_EQ(RemarksFile(), c.expected);
        EXPECT_EQ(TheDay(c.saved)->Remarks(), QStringLiteral("ours"));
        EXPECT_EQ(TheDay(kDay + 1)->Remarks(), c.dayAfter);
    }
}

TEST_F(RemarksFileTest, SavesInTurnKeepTheSetAndTheFileAlike) {
    // Days out of order, a day saved again, a remark blanked and one that writes nothing.
    const std::vector<std::pair<double, QString>> saves = {
        {kDay + 3, QStringLiteral("c")}, {kDay, QStringLiteral("a")},
        {kDay + 1, QStringLiteral("b")}, {kDay, QStringLiteral("a2")},
        {kDay + 3, QString()},           {kDay + 7, QString()},
        {kDay + 2, QStringLiteral("d")}, {kDay + 1, QStringLiteral("b2")},
    };
    for (const auto& [date, text] : saves) TheDay(date)->setRemarks(text);
    const QByteArray file = RemarksFile();
    ASSERT_EQ(file.size(), 4 * 168);
    std::vector<std::pair<double, QString>> held;
    for (int16_t day = 0; day < 8; ++day) held.emplace_back(kDay + day, TheDay(kDay + day)->Remarks());
    Data::RefreshDatabase();
    for (const auto& [date, text] : held) EXPECT_EQ(TheDay(date)->Remarks(), text) << date - kDay;
    EXPECT_EQ(TheDay(kDay)->Remarks(), QStringLiteral("a2"));
    EXPECT_EQ(TheDay(kDay + 1)->Remarks(), QStringLiteral("b2"));
    EXPECT_EQ(Data::FindDayRemarks(kPilot, kDay + 3), 1);
    EXPECT_EQ(Data::FindDayRemarks(kPilot, kDay + 7), 0);
}

TEST_F(RemarksFileTest, ASavedRemarkIsOnTheDiskWhenTheSaveReturns) {
    const int64_t syncs = RecordFile::SyncedWrites();
    TheDay(kDay)->setRemarks(QStringLiteral("kept"));
    EXPECT_EQ(RecordFile::SyncedWrites() - syncs, 1);
}

TEST_F(RemarksFileTest, AFailedWriteNamesTheFileAndTheReasonAndKeepsTheRemarks) {
    // Held as the main window holds the crew member it shows: what the test then does to the file stands for what
    // no check under another hold would let through.
    kytdb::CrewMemberLock shown(folder, kPilot);
    ASSERT_TRUE(shown.TryAcquire());
    kytdb::Data::RefuseChangedPilot(kPilot);
    TheDay(kDay)->setRemarks(QStringLiteral("kept"));
    const QByteArray before = RemarksFile();
    // A folder in the file's place cannot be written, whoever runs the test, and is named as what it is.
    ASSERT_TRUE(QFile::remove(RemarksPath()));
    ASSERT_TRUE(QDir().mkdir(RemarksPath()));
    ExpectKytError([&] { TheDay(kDay + 1)->setRemarks(QStringLiteral("lost")); }, static_cast<int32_t>(0x80040001),
                   u'\'' + RemarksPath() +
                       QStringLiteral("' is a folder, not a data file of Kyt: move it out of the data folder"));
    EXPECT_EQ(TheDay(kDay)->Remarks(), QStringLiteral("kept"));
    ASSERT_TRUE(QDir().rmdir(RemarksPath()));
    kyttest::WriteAll(RemarksPath(), before);
}

TEST_F(RemarksFileTest, AnUnknownCrewMemberIsOutOfRange) {
    ExpectKytError([] { Data::GetDayRemarks(QStringLiteral("Nobody"), 45000.0); }, 9,
                   QStringLiteral("Subscript out of range"));
}

TEST(DayRemarksRecordTest, LayoutCoversTheRecordWithoutOverlap) {
    RecordLayoutRecorder layout;
    DayRemarksRecord record;
    WalkFields(layout, record);
    EXPECT_EQ(layout.FirstOverlap(), QString());
    EXPECT_EQ(layout.UncoveredBytes(DayRemarksRecord::kLength), 0);
}

}  // namespace

// Remarks taken as the file's bytes are decoded, and their dates sorted, at the first question: changes made
// before it count as if they had been made after.
TEST(RemarksSetTest, ChangesBeforeTheFirstLookupAreFound) {
    constexpr double kDate = 45000;
    const QByteArray file =
        RawRemark(kDate, "a") + RawRemark(kDate + 1, "b") + RawRemark(kDate, "c") + QByteArray(100, 'x');
    RemarksSet remarks;
    remarks.AssignBytes(file);
    EXPECT_EQ(remarks.Count(), 3);
    DayRemarksRecord moved;
    moved.TheDate = kDate + 2;
    remarks.Replace(3, moved);
    DayRemarksRecord added;
    added.TheDate = kDate + 1;
    remarks.Append(added);
    EXPECT_EQ(remarks.FindFirst(kDate), 1);
    EXPECT_EQ(remarks.FindLast(kDate), 1);
    EXPECT_EQ(remarks.FindFirst(kDate + 1), 2);
    EXPECT_EQ(remarks.FindLast(kDate + 1), 4);
    EXPECT_EQ(remarks.FindFirst(kDate + 2), 3);
    EXPECT_EQ(remarks.Record(2).Remarks.Text(), QStringLiteral("b"));

    remarks.Replace(1, moved);  // after the dates were sorted: kept in step
    EXPECT_EQ(remarks.FindFirst(kDate), 0);
    EXPECT_EQ(remarks.FindLast(kDate + 2), 3);
    EXPECT_EQ(remarks.FindFirst(kDate + 2), 1);

    RemarksSet tooMany;
    ExpectKytError([&] { tooMany.AssignBytes(QByteArray(32768 * 168, '\0')); }, 6, QStringLiteral("Overflow"));
    EXPECT_EQ(tooMany.Count(), 0);
}
