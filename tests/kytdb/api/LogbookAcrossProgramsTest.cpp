// A crew member's logbook while two programs share the data folder: the program that holds the crew member saves
// entries, the other only reads and refreshes, and never finishes a change the first is still making.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <map>
#include <vector>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/RecordCodec.h"
#include "kytdb/data/Aircraft.h"
#include "kytdb/data/AircraftSet.h"
#include "kytdb/data/PilotLogbook.h"
#include "kytdb/data/PilotLogbookDay.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/settings/PilotHours.h"
#include "tests/support/CrewLockHolder.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

const QString kBob = QStringLiteral("Bob");
constexpr double kFirstDay = 46000;
constexpr int kDays = 3;
constexpr int kEntries = 30;

QString Details(int entry) {
    return QStringLiteral("entry %1").arg(entry);
}

// The command day hours of an entry: a few different values, so that a day missing one entry shows.
float HoursOf(int entry) {
    return static_cast<float>(entry % 4 + 1) / 10.0f;
}

double DateOf(int entry) {
    return kFirstDay + entry % kDays;
}

void SaveEntry(KytDatabase& database, int entry) {
    const auto saved = database.Pilots()->Item(kBob)->Logbook()->Item(DateOf(entry))->Add();
    saved->setDetails(Details(entry));
    saved->Command()->setDay(HoursOf(entry));
    saved->Save();
}

float DayFlightTime(KytDatabase& database, double date) {
    return database.Pilots()->Item(kBob)->Days()->Item(date)->Hours()->FlightTime();
}

// The program that shows Bob: holds his lock, saves the entries one by one and tells each one saved on `told`
// (its number, one byte), then lets go of Bob and ends.
[[noreturn]] void SaveEntriesHoldingBob(const QString& folder, int told) {
    int code = 1;
    try {
        CrewMemberLock shown(folder, kBob);
        if (shown.TryAcquire()) {
            KytDatabase database;
            database.OpenDatabase(folder);
            for (int entry = 1; entry <= kEntries; ++entry) {
                SaveEntry(database, entry);
                const auto byte = static_cast<unsigned char>(entry);
                if (::write(told, &byte, 1) != 1) break;
            }
            database.CloseDatabase();
            code = 0;
        }
    } catch (...) {
    }
    ::close(told);
    _exit(code);
}

class LogbookAcrossProgramsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        kyt.OpenDatabase(dir.path());
        kyt.Pilots()->Add(kBob)->Save();
        const auto aircraft = kyt.Aircraft()->Add(QStringLiteral("VH-ABC"));
        aircraft->setTheType(QStringLiteral("C172"));
        aircraft->Save();
    }

    // Bob's files (the noted days of a change among them), each with its bytes and its last change.
    std::map<QString, std::pair<QByteArray, qint64>> BobsFiles() const {
        std::map<QString, std::pair<QByteArray, qint64>> files;
        for (const QFileInfo& file : QDir(dir.path()).entryInfoList({QStringLiteral("Bob.*")}, QDir::Files)) {
            files[file.fileName()] = {kyttest::ReadAll(file.filePath()), file.lastModified().toMSecsSinceEpoch()};
        }
        return files;
    }

    QString Pending() const { return dir.filePath(QStringLiteral("Bob.60L.pending")); }

    QTemporaryDir dir;
    KytDatabase kyt;
};

// A change cut short in the program that holds Bob (its day not yet stored) stays that program's: a load, a refresh
// and a crew member's refresh elsewhere leave it and every file of Bob's alone, and a save of his logbook there is
// refused. Once that program has ended, the next refresh completes the change.
TEST_F(LogbookAcrossProgramsTest, AChangeOfAnotherLiveProgramIsLeftToIt) {
    SaveEntry(kyt, 1);
    const auto day = kyt.Pilots()->Item(kBob)->Days()->Item(DateOf(1))->Hours();
    day->setFlightTime(9.0f);  // the day as it was before the change that is still being made
    day->Save(0);
    QByteArray noted(8, '\0');
    LittleEndian::PutDouble(noted.data(), DateOf(1));
    kyttest::WriteAll(Pending(), noted);

    kyttest::CrewLockHolder other(dir.path(), kBob);
    ASSERT_TRUE(other.Held());
    const auto before = BobsFiles();
    ASSERT_TRUE(before.count(QStringLiteral("Bob.60L.pending")));
    EXPECT_NO_THROW(kyt.Refresh());
    EXPECT_NO_THROW(kyt.Pilots()->Item(kBob)->Refresh());
    kyttest::OtherProgram(dir.path(), [](KytDatabase& opened) { EXPECT_EQ(DayFlightTime(opened, DateOf(1)), 9.0f); });
    try {
        SaveEntry(kyt, 2);
        ADD_FAILURE() << "a save of a crew member another program holds went through";
    } catch (const KytError& error) {
        EXPECT_TRUE(error.Description().contains(QStringLiteral("is in use on the computer")))
            << error.Description().toStdString();
    }
    EXPECT_EQ(BobsFiles(), before);

    other.Kill();
    kyt.Refresh();
    EXPECT_FLOAT_EQ(DayFlightTime(kyt, DateOf(1)), HoursOf(1));
    EXPECT_FALSE(QFile::exists(Pending()));
}

// The program that holds Bob saves entries while this one refreshes over and over: afterwards every entry it was
// told of is there, and every day holds what its entries add up to.
TEST_F(LogbookAcrossProgramsTest, EntriesSavedWhileAnotherProgramRefreshesAllStayInLineWithTheirDays) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) SaveEntriesHoldingBob(dir.path(), pipeEnds[1]);
    ::close(pipeEnds[1]);
    ::fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    std::vector<int> told;
    for (bool ended = false; !ended && !HasFailure();) {
        EXPECT_NO_THROW(kyt.Refresh());
        unsigned char byte = 0;
        ssize_t got = 0;
        while ((got = ::read(pipeEnds[0], &byte, 1)) == 1) told.push_back(byte);
        ended = got == 0;
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(told.size(), static_cast<size_t>(kEntries));

    kyttest::OtherProgram(dir.path(), [&](KytDatabase& opened) {
        std::map<double, float> sums;
        std::map<double, QStringList> details;
        for (int date = 0; date < kDays; ++date) {
            const auto logged = opened.Pilots()->Item(kBob)->Logbook()->Item(kFirstDay + date);
            for (const auto& entry : *logged) {
                sums[kFirstDay + date] += entry->Command()->Day();
                details[kFirstDay + date] << entry->Details();
            }
        }
        for (int entry : told) EXPECT_TRUE(details[DateOf(entry)].contains(Details(entry))) << entry;
        for (int date = 0; date < kDays; ++date) {
            EXPECT_NEAR(DayFlightTime(opened, kFirstDay + date), sums[kFirstDay + date], 0.001f) << date;
        }
    });
    EXPECT_FALSE(QFile::exists(Pending()));
}

}  // namespace
