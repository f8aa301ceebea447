#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "fuzz/FolderHarness.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/TimeOnOff.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/Data.h"
#include "kytdb/data/LogbookStore.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/records/DataFolder.h"
#include "kytdb/records/Database.h"
#include "kytdb/records/RemarksFile.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/settings/PilotHours.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

const QString kCrew = QStringLiteral("Crew");
// Days saved in the loop, and days whose logbook entries are saved in it (apart, as a logbook save sets its day's
// flight times).
constexpr double kFirstSavedDay = 46000;
constexpr int kSavedDays = 4;
constexpr double kFirstLoggedDay = 46100;
constexpr int kLoggedDays = 2;
// Every save of round k writes k % kValues into each field it touches, so that each record shows which save it
// holds and whether all of its fields come from the same one.
constexpr int kValues = 50;
constexpr int kRounds = 25;
constexpr qint64 kTimeBudgetMs = 12'000;

// Saves days (with their remarks), logbook entries and settings in turn, for ever: the process is killed.
[[noreturn]] void SaveForEver(const QString& folder) {
    try {
        KytDatabase db;
        db.OpenDatabase(folder);
        const auto pilot = db.Pilots()->Item(kCrew);
        const int16_t aircraft = db.Aircraft()->Item(QStringLiteral("VH-ABC"))->ID();
        for (int k = 0;; ++k) {
            const int value = k % kValues;
            const double day = kFirstSavedDay + k % kSavedDays;
            const auto hours = pilot->Days()->Item(day)->Hours();
            hours->setFlightTime(static_cast<float>(value) / 10.0f);
            hours->setSectors(static_cast<int16_t>(value + 1));
            hours->Save(0);
            pilot->Days()->Item(day)->setRemarks(QStringLiteral("save %1").arg(value));

            const auto logbookDay = pilot->Logbook()->Item(kFirstLoggedDay + k % kLoggedDays);
            const auto entry = logbookDay->Count() > 0 ? logbookDay->Item(int16_t{1}) : logbookDay->Add();
            entry->setAircraftID(aircraft);
            entry->Command()->setDay(static_cast<float>(value) / 10.0f);
            entry->setDetails(QStringLiteral("save %1").arg(value));
            entry->Save();

            const auto settings = Data::GetSetupOptions(kCrew);
            settings->setFlightTotalDays(1, static_cast<int16_t>(100 + value));
            settings->setFlightTotalDays(2, static_cast<int16_t>(200 + value));
            settings->WriteOptions();
        }
    } catch (...) {
    }
    _exit(3);  // a save that failed: the parent sees that the child ended by itself
}

int ValueOf(const QString& text) {
    bool ok = false;
    const int value = text.mid(5).toInt(&ok);
    return text.startsWith(QStringLiteral("save ")) && ok ? value : -1;
}

// Opens the folder and checks that each record holds what one save wrote, whole; counts the saved days.
void CheckFolder(const QString& folder, int& savedDays) {
    KytDatabase db;
    ASSERT_NO_THROW(db.OpenDatabase(folder));
    const DayStore& days = Data::DayStoreOf(kCrew);
    for (int i = 0; i < kSavedDays; ++i) {
        bool notFound = false;
        const DayRecord record = Database::GetDayRecord(days, kFirstSavedDay + i, notFound);
        if (notFound) continue;
        // Saving a day saves the next one again, which makes a blank record of a day not saved yet.
        if (record.Sectors == 0 && record.FlightTime == 0) continue;
        EXPECT_EQ(record.Sectors, record.FlightTime + 1) << "day " << i;
        ++savedDays;
        EXPECT_LT(record.FlightTime, kValues);
        const QString remark = Data::GetDayRemarks(kCrew, kFirstSavedDay + i);
        if (!remark.isEmpty()) {
            EXPECT_GE(ValueOf(remark), 0) << remark.toStdString();
        }
    }
    const LogbookSet& logbook = Data::LogbookOf(kCrew);
    for (int32_t position = 1; position <= logbook.Count(); ++position) {
        const LogbookEntryRecord& r = logbook.Record(position);
        if (r.TheDate < kFirstLoggedDay) continue;  // the seed folder's own entry
        const int value = ValueOf(r.Details.Text().trimmed());
        EXPECT_GE(value, 0);
        EXPECT_FLOAT_EQ(r.CommandDay, static_cast<float>(value) / 10.0f);
        EXPECT_EQ(r.Index, 1);
    }
    for (int i = 0; i < kLoggedDays; ++i) EXPECT_LE(Data::CountLogbookEntries(kCrew, kFirstLoggedDay + i), 1);
    const auto settings = Data::GetSetupOptions(kCrew);
    EXPECT_EQ(settings->FlightTotalDays(2) - settings->FlightTotalDays(1), 100);
}

TEST(CrashSafety, AFolderKilledWhileSavingOpensWithEveryRecordOldOrNew) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& [name, bytes] : kytfuzz::SeedFiles()) kyttest::WriteAll(dir.filePath(name), bytes);
    {
        const auto settings = (KytDatabase().OpenDatabase(dir.path()), Data::GetSetupOptions(kCrew));
        settings->setFlightTotalDays(1, 100);
        settings->setFlightTotalDays(2, 200);
        settings->WriteOptions();
    }

    QElapsedTimer clock;
    clock.start();
    int killed = 0;
    int savedDays = 0;
    for (int round = 0; round < kRounds && clock.elapsed() < kTimeBudgetMs; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForEver(dir.path());
        // Early rounds may end the child while it still opens the folder; later ones amid the saves.
        std::this_thread::sleep_for(std::chrono::milliseconds(QRandomGenerator::global()->bounded(10, 400)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended by itself with " << WEXITSTATUS(status);
        ++killed;
        SCOPED_TRACE("after kill " + std::to_string(killed));
        CheckFolder(dir.path(), savedDays);
        if (HasFailure()) break;
    }
    EXPECT_GE(killed, 5);
    EXPECT_GT(savedDays, 0) << "no save was reached before a kill";
}

}  // namespace
