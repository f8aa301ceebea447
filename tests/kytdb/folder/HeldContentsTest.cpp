// On a folder whose locks stay on this computer, every save of a crew member this program holds compares the files
// it replaces with what this program last read or wrote there (HeldContents): of a record file, the digest of its
// records that the reading kept and every road that writes or reads again a record keeps in step (RecordsDigest). A
// digest gone stale would refuse a good save or pass a changed file; these roads run here on a folder of this
// computer, told to keep the digests, so that each is held against the file as it stands.
#include "kytdb/folder/HeldContents.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/RecordsDigest.h"
#include "kytdb/data/PilotAircraftType.h"
#include "kytdb/data/PilotAircraftTypeSet.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/records/DayRecord.h"
#include "kytdb/settings/PilotHours.h"

using namespace kytdb;

namespace {

constexpr double kDay = 45000.0;
const QString kAnn = QStringLiteral("Ann");
const QString kRecordFiles[] = {QStringLiteral(".60D"), QStringLiteral(".60R"), QStringLiteral(".60L"),
                                QStringLiteral(".60A")};

std::shared_ptr<Pilot> Ann(KytDatabase& db) {
    return db.Pilots()->Item(kAnn);
}

// The digests kept as a folder whose locks stay here keeps them, on a folder of this computer; then as before.
class HeldContentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RecordsDigest::InstallKept([] { return true; });
        m_db.OpenDatabase(m_folder.path() + u'/');
        m_db.Pilots()->Add(kAnn)->Save();
    }
    void TearDown() override {
        m_db.CloseDatabase();
        RecordsDigest::InstallKept(&Data::LocksKeptHere);
    }

    // Each of Ann's record files is what her entry holds it to be, by the digest kept of it.
    void ExpectInStep(const char* after) {
        SCOPED_TRACE(after);
        const PilotTableEntry* entry = Data::FindPilotEntry(kAnn);
        ASSERT_NE(entry, nullptr);
        for (const QString& extension : kRecordFiles) {
            SCOPED_TRACE(extension.toStdString());
            const std::optional<HeldContents> held = HeldContents::Of(*entry, extension);
            ASSERT_TRUE(held);
            const HeldContents::Found found = held->At(Data::PilotFilePath(kAnn, extension));
            EXPECT_TRUE(found == HeldContents::Found::Same || (found == HeldContents::Found::Missing && held->Empty()));
        }
        // Kept, and not the records encoded.
        EXPECT_TRUE(entry->DayStore.Digest() && entry->Remarks.Digest() && entry->Logbook.Digest() &&
                    entry->AircraftTypes.Digest());
    }

    // Another program writes a record of Ann's day file in place: its flight time.
    void WriteDayElsewhere(int position, char flightTime) {
        QFile file(Data::PilotFilePath(kAnn, QStringLiteral(".60D")));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(static_cast<qint64>(position - 1) * DayRecord::kLength + 4));
        ASSERT_EQ(file.write(QByteArray(1, flightTime)), 1);
    }

    QTemporaryDir m_folder;
    KytDatabase m_db;
};

// Each road that writes one of the files, or reads a record of it again, leaves the digest the file's.
TEST_F(HeldContentsTest, EverySaveRoadKeepsTheDigestInStepWithTheFile) {
    ExpectInStep("made and read");
    const auto saveDay = [&](double date, float flight) {
        const auto hours = Ann(m_db)->Days()->Item(date)->Hours();
        hours->setFlightTime(flight);
        hours->Save(0);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> roads = {
        {"a day saved (its next day with it)", [&] { saveDay(kDay, 2.0f); }},
        {"the same day saved again", [&] { saveDay(kDay, 3.0f); }},
        {"an earlier day saved", [&] { saveDay(kDay - 40, 1.0f); }},
        {"a remark added", [&] { Ann(m_db)->Days()->Item(kDay)->setRemarks(QStringLiteral("one")); }},
        {"a remark changed", [&] { Ann(m_db)->Days()->Item(kDay)->setRemarks(QStringLiteral("two")); }},
        {"a second day's remark", [&] { Ann(m_db)->Days()->Item(kDay + 3)->setRemarks(QStringLiteral("three")); }},
        {"a remark blanked", [&] { Ann(m_db)->Days()->Item(kDay)->setRemarks(QString()); }},
        {"a logbook entry added",
         [&] {
             const auto entry = Ann(m_db)->Logbook()->Item(kDay)->Add();
             entry->setDetails(QStringLiteral("first"));
             entry->Save();
             const auto second = Ann(m_db)->Logbook()->Item(kDay)->Add();
             second->setDetails(QStringLiteral("second"));
             second->Save();
         }},
        {"a logbook entry changed",
         [&] {
             const auto entry = Ann(m_db)->Logbook()->Item(kDay)->Item(1);
             entry->setDetails(QStringLiteral("changed"));
             entry->Save();
         }},
        {"a logbook entry moved to another date (the logbook rewritten)",
         [&] {
             const auto entry = Ann(m_db)->Logbook()->Item(kDay)->Item(1);
             entry->setTheDate(kDay + 5);
             entry->Save();
         }},
        {"a logbook entry deleted",
         [&] { Ann(m_db)->Logbook()->Delete(Ann(m_db)->Logbook()->Item(kDay + 5)->Item(1)); }},
        {"aircraft types added",
         [&] {
             for (const QString& name : {QStringLiteral("C172"), QStringLiteral("PA28")}) {
                 const auto type = Ann(m_db)->AircraftTypes()->Add();
                 type->setTheType(name);
                 type->Save();
             }
         }},
        {"an aircraft type changed",
         [&] {
             const auto type = Ann(m_db)->AircraftTypes()->Item(QStringLiteral("PA28"));
             type->setRemarks(QStringLiteral("changed"));
             type->Save();
         }},
        {"an aircraft type deleted (the file rewritten)",
         [&] {
             const auto types = Ann(m_db)->AircraftTypes();
             types->Delete(types->Item(QStringLiteral("C172")));
         }},
        {"a day another program wrote read again",
         [&] {
             WriteDayElsewhere(Data::FindPilotEntry(kAnn)->DayStore.FindDay(static_cast<int32_t>(kDay + 1)), 'x');
             Ann(m_db)->Days()->Item(kDay + 1)->Hours()->Refresh();
         }},
        {"the folder read again", [&] { m_db.Refresh(); }},
        {"a day saved after it", [&] { saveDay(kDay + 1, 4.0f); }},
    };
    for (const auto& [what, road] : roads) {
        road();
        ExpectInStep(what);
    }
}

// A change another program made to a record of the file is told from this program's own writes, as is the file
// gone; a folder that keeps no digests keeps none.
TEST_F(HeldContentsTest, AnotherProgramsChangeIsToldFromThisProgramsOwnWrites) {
    const auto hours = Ann(m_db)->Days()->Item(kDay)->Hours();
    hours->setFlightTime(2.0f);
    hours->Save(0);
    const PilotTableEntry& entry = *Data::FindPilotEntry(kAnn);
    const QString path = Data::PilotFilePath(kAnn, QStringLiteral(".60D"));
    const int position = entry.DayStore.FindDay(static_cast<int32_t>(kDay));
    ASSERT_GT(position, 0);
    WriteDayElsewhere(position, 'y');
    EXPECT_EQ(HeldContents::Of(entry, QStringLiteral(".60D"))->At(path), HeldContents::Found::Differs);
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(HeldContents::Of(entry, QStringLiteral(".60D"))->At(path), HeldContents::Found::Missing);

    RecordsDigest::InstallKept(&Data::LocksKeptHere);
    m_db.Refresh();
    KytDatabase ordinary;
    QTemporaryDir other;
    ordinary.OpenDatabase(other.path() + u'/');
    ordinary.Pilots()->Add(QStringLiteral("Bob"))->Save();
    EXPECT_FALSE(Data::FindPilotEntry(QStringLiteral("Bob"))->DayStore.Digest());
    ordinary.CloseDatabase();
}

}  // namespace
