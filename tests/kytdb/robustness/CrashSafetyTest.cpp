#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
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
#include "kytdb/data/DayHoursStore.h"
#include "kytdb/data/LogbookStore.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/folder/CrewRemarks.h"
#include "kytdb/folder/DataFolder.h"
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
constexpr int kLeastRounds = 6;
constexpr qint64 kTimeBudgetMs = 12'000;
// How long a writer may take to open the folder or make its first saves: a bound far above any machine's need.
constexpr int kTellAtMostMs = 120'000;

// The writer tells that it has opened the folder and starts saving, and then that its first saves went through.
void Tell(int fd) {
    if (::write(fd, "!", 1) != 1) _exit(4);
}

// Saves days (with their remarks), logbook entries and settings in turn, for ever: the process is killed.
[[noreturn]] void SaveForEver(const QString& folder, int toldFd) {
    try {
        KytDatabase db;
        db.OpenDatabase(folder);
        Tell(toldFd);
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
            if (k == 0) Tell(toldFd);
        }
    } catch (...) {
    }
    _exit(3);  // a save that failed: the parent sees that the child ended by itself
}

// Adds, overwrites, deletes and moves logbook entries of the logged days in turn, for ever: the process is killed.
// Each save writes its value into the entry's command day hours and details.
[[noreturn]] void SaveLogbookForEver(const QString& folder, int toldFd) {
    try {
        KytDatabase db;
        db.OpenDatabase(folder);
        Tell(toldFd);
        const auto pilot = db.Pilots()->Item(kCrew);
        const auto logbook = pilot->Logbook();
        const int16_t aircraft = db.Aircraft()->Item(QStringLiteral("VH-ABC"))->ID();
        for (int k = 0;; ++k) {
            const int value = k % kValues;
            const double date = kFirstLoggedDay + k % kLoggedDays;
            const auto day = logbook->Item(date);
            const int16_t count = day->Count();
            std::shared_ptr<PilotLogbookEntry> entry;
            if (k % 4 == 2) {
                if (count > 0) logbook->Delete(day->Item(int16_t{1}));
                continue;
            }
            if (k % 4 == 3) {
                if (count == 0) continue;
                entry = day->Item(count);
                entry->setTheDate(kFirstLoggedDay + (k + 1) % kLoggedDays);
            } else {
                entry = count < 3 ? day->Add() : day->Item(int16_t{1});
            }
            entry->setAircraftID(aircraft);
            entry->Command()->setDay(static_cast<float>(value) / 10.0f);
            entry->setDetails(QStringLiteral("save %1").arg(value));
            entry->Save();
            if (k == 0) Tell(toldFd);
        }
    } catch (...) {
    }
    _exit(3);
}

int ValueOf(const QString& text) {
    bool ok = false;
    const int value = text.mid(5).toInt(&ok);
    return text.startsWith(QStringLiteral("save ")) && ok ? value : -1;
}

// With the folder open: every logged day's entries hold what one save wrote, whole, are numbered 1 to n, and the
// day's flight time is what they add up to, however many saves the kill split.
void CheckLoggedDays() {
    const LogbookSet& logbook = Data::LogbookOf(kCrew);
    for (int i = 0; i < kLoggedDays; ++i) {
        const double date = kFirstLoggedDay + i;
        SCOPED_TRACE("logged day " + std::to_string(i));
        float sum = 0.0f;
        int16_t number = 0;
        for (int32_t position : logbook.PositionsOn(date)) {
            const LogbookEntryRecord& r = logbook.Record(position);
            const int value = ValueOf(r.Details.Text().trimmed());
            EXPECT_GE(value, 0);
            EXPECT_FLOAT_EQ(r.CommandDay, static_cast<float>(value) / 10.0f);
            EXPECT_EQ(r.Index, ++number);
            sum += r.CommandDay;
        }
        EXPECT_NEAR(Data::GetPilotHours(kCrew, date)->FlightTime(), sum, 0.01f);
    }
}

// Opens the folder and checks that each record holds what one save wrote, whole; counts the saved days.
void CheckFolder(const QString& folder, int& savedDays) {
    KytDatabase db;
    ASSERT_NO_THROW(db.OpenDatabase(folder));
    CheckLoggedDays();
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
    // This writer saves one entry a day, over and over.
    for (int i = 0; i < kLoggedDays; ++i) EXPECT_LE(Data::CountLogbookEntries(kCrew, kFirstLoggedDay + i), 1);
    const auto settings = Data::GetSetupOptions(kCrew);
    EXPECT_EQ(settings->FlightTotalDays(2) - settings->FlightTotalDays(1), 100);
}

// A copy of the seed folder with the crew member's first two flight totals set 100 days apart.
class CrashSafety : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const auto& [name, bytes] : kytfuzz::SeedFiles()) kyttest::WriteAll(dir.filePath(name), bytes);
        const auto settings = (KytDatabase().OpenDatabase(dir.path()), Data::GetSetupOptions(kCrew));
        settings->setFlightTotalDays(1, 100);
        settings->setFlightTotalDays(2, 200);
        settings->WriteOptions();
    }

    // Starts the writer in a child process, kills it at a random moment and checks the folder, round after round.
    void KillWhileSaving(void (*writer)(const QString&, int), const std::function<void()>& check) {
        QElapsedTimer clock;
        clock.start();
        int killed = 0;
        // At least a few rounds however slow the machine is: the time only bounds the rounds after them.
        for (int round = 0; round < kRounds && (round < kLeastRounds || clock.elapsed() < kTimeBudgetMs); ++round) {
            int told[2];
            ASSERT_EQ(pipe(told), 0);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) writer(dir.path(), told[1]);
            ::close(told[1]);
            // A round in three kills at any moment, even while the child still opens the folder; the others wait
            // until it has opened the folder, or until its first saves went through, so that a busy machine still
            // ends it amid its saves. The pipe stays open until the kill: a write to a closed pipe would end it.
            bool heard = true;
            for (int mark = 0; heard && mark < round % 3; ++mark) {
                char said = 0;
                pollfd ready{told[0], POLLIN, 0};
                heard = poll(&ready, 1, kTellAtMostMs) == 1 && ::read(told[0], &said, 1) == 1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(QRandomGenerator::global()->bounded(10, 400)));
            ASSERT_EQ(kill(child, SIGKILL), 0);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ::close(told[0]);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended by itself with " << WEXITSTATUS(status);
            ASSERT_TRUE(heard) << "the saving process told nothing in " << kTellAtMostMs << " ms";
            ++killed;
            SCOPED_TRACE("after kill " + std::to_string(killed));
            check();
            if (HasFailure()) break;
        }
        EXPECT_GE(killed, 5);
    }

    QTemporaryDir dir;
};

TEST_F(CrashSafety, AFolderKilledWhileSavingOpensWithEveryRecordOldOrNew) {
    int savedDays = 0;
    KillWhileSaving(SaveForEver, [&] { CheckFolder(dir.path(), savedDays); });
    EXPECT_GT(savedDays, 0) << "no save was reached before a kill";
}

// A logbook save writes the logbook and then the day: a kill between the two must not leave them apart.
TEST_F(CrashSafety, AFolderKilledWhileSavingLogbookEntriesOpensWithEveryDayMatchingItsEntries) {
    int entries = 0;
    KillWhileSaving(SaveLogbookForEver, [&] {
        KytDatabase db;
        ASSERT_NO_THROW(db.OpenDatabase(dir.path()));
        CheckLoggedDays();
        for (int i = 0; i < kLoggedDays; ++i) entries += Data::CountLogbookEntries(kCrew, kFirstLoggedDay + i);
    });
    EXPECT_GT(entries, 0) << "no save was reached before a kill";
}

}  // namespace
