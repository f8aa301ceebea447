// The checks of a crew member's files from elsewhere before they reach a data folder: whole records the library
// reads, and a settings file of its exact size.

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFileInfo>
#include <functional>
#include <vector>

#include "kytdb/data/CrewFileChecks.h"
#include "kytdb/records/DayRecord.h"
#include "kytdb/records/DayRemarksRecord.h"
#include "tests/support/CrewDayFolder.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

class CrewFileChecksTest : public kyttest::CrewDayTest {
protected:
    QString PathOf(const char* extension) const { return folder + kPilot + QString::fromLatin1(extension); }
    // A stored day of the test's date, changed by `edit`.
    static QByteArray EditedDay(const std::function<void(DayRecord&)>& edit) {
        DayRecord day;
        day.DayNumber = kDay;
        edit(day);
        return day.ToBytes();
    }
};

TEST_F(CrewFileChecksTest, AFileIsRefusedWhenTheLibraryWouldReadLessOrCannotReadIt) {
    EXPECT_EQ(CrewFileChecks::CrewFilesProblem(folder, kPilot), QString());
    EXPECT_EQ(CrewFileChecks::CrewFileProblem(folder + QStringLiteral("Nobody.60D")), QString());
    DayRemarksRecord remark;
    remark.TheDate = kDay;
    const struct {
        const char* extension;
        QByteArray bytes;
        QString why;
    } cases[] = {
        {".60D", DayFile() + "x", "it ends inside a record"},
        {".60D", DayFile() + EditedDay([](DayRecord& r) { r.DayNumber = 3'000'000; }),
         "a day in it has no calendar date"},
        {".60D", DayFile() + EditedDay([](DayRecord& r) { r.Duty2Off = 40000; }),
         "the program cannot read it: Overflow"},
        {".60R", remark.ToBytes().repeated(32768), "the program cannot read it: Overflow"},
        {".60L", QByteArray(313, 'L'), "it ends inside a record"},
        {".60A", QByteArray(737, 'A'), "it ends inside a record"},
        {".60C", QByteArray(13936, 'C'), "a settings file is 13937 bytes long, this one 13936"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why.toStdString());
        const QString path = PathOf(c.extension);
        const QByteArray good = kyttest::ReadAll(path);
        kyttest::WriteAll(path, c.bytes);
        const QString expected = QStringLiteral("the file '") + kPilot + QString::fromLatin1(c.extension) +
                                 QStringLiteral("' is damaged (") + c.why + u')';
        EXPECT_EQ(CrewFileChecks::CrewFileProblem(path), expected);
        EXPECT_EQ(CrewFileChecks::CrewFilesProblem(folder, kPilot), expected);
        kyttest::WriteAll(path, good);
    }
}

// What another folder holds under a crew file's or the register's name is read only when it is a regular file of a
// size a data file can have: anything else is refused by its name at once, never waited on or read whole.
TEST_F(CrewFileChecksTest, WhatIsNoRegularFileOfADataFilesSizeIsRefusedAtOnceByName) {
    const QString registerPath = folder + QStringLiteral("Aircraft.dat");
    kyttest::WriteAll(registerPath, {});
    for (const kyttest::OddFile& odd : kyttest::OddFiles()) {
        for (const char* extension : {".60D", ".60R", ".60L", ".60A", ".60C", "Aircraft.dat"}) {
            const bool isRegister = QString::fromLatin1(extension) == QStringLiteral("Aircraft.dat");
            const QString path = isRegister ? registerPath : PathOf(extension);
            SCOPED_TRACE((odd.what + u' ' + QFileInfo(path).fileName()).toStdString());
            const QByteArray good = kyttest::ReadAll(path);
            ASSERT_TRUE(odd.make(path));
            QElapsedTimer clock;
            clock.start();
            const QString problem =
                isRegister ? CrewFileChecks::RegisterProblem(path) : CrewFileChecks::CrewFilesProblem(folder, kPilot);
            // A second is what it may take; far more is allowed for a loaded machine, as a hang never ends.
            EXPECT_LT(clock.elapsed(), 10'000);
            EXPECT_TRUE(problem.startsWith(QStringLiteral("the file '") + QFileInfo(path).fileName() + "' is "))
                << problem.toStdString();
            EXPECT_FALSE(problem.contains(QStringLiteral("damaged"))) << problem.toStdString();
            QFile::remove(path);
            kyttest::WriteAll(path, good);
        }
    }
    ASSERT_TRUE(kyttest::OddFiles().front().make(PathOf(".60R")));
    EXPECT_EQ(CrewFileChecks::CrewFilesProblem(folder, kPilot), "the file 'Ann.60R' is not a regular file");
}

}  // namespace
