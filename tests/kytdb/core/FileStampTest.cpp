#include "kytdb/core/FileStamp.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "tests/support/FuseMirror.h"
#include "tests/support/TestSupport.h"

using kytdb::FileStamp;

namespace {

constexpr int64_t kSecond = 1000000000;

class FileStampTest : public ::testing::Test {
protected:
    void TearDown() override { FileStamp::SetTestLook({}); }

    // A file written now, whose times the file system gives by its own clock: what a lock file's taking tells.
    void WriteProbe() {
        const QString probe = dir.filePath(QStringLiteral(".probe"));
        QFile file(probe);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write("probe"), 5);
        ASSERT_TRUE(file.flush());
        FileStamp::NoteWritten(file.handle());
    }

    QString Path() const { return dir.filePath(QStringLiteral("Ann.60R")); }

    // The file's time of last write set so far ahead of this computer's clock (a copy of a file made on a computer
    // whose clock was ahead, with its times).
    static void DateAhead(const QString& path, int64_t byNs) {
        const struct timespec times[2] = {{.tv_sec = 0, .tv_nsec = UTIME_OMIT},
                                          {.tv_sec = ::time(nullptr) + byNs / kSecond, .tv_nsec = 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }

    QTemporaryDir dir;
};

// A file rewritten in place, the same length, within the tick of its last change leaves every part of a stamp of
// coarse times as it was: no stamp taken within that tick proves the file, whatever this computer's clocks say,
// whether this program has written a file there (a save's lock file, before its check) or only views.
TEST_F(FileStampTest, AChangeWithinOneTickOfTheLastIsNeverProved) {
    struct Case {
        const char* what;
        FileStamp::TestLook look;
        bool written;
    };
    constexpr int64_t kHour = 3600 * kSecond;
    const std::vector<Case> cases{
        {"whole seconds", {.tickNs = kSecond}, true},
        {"whole seconds, no birth time", {.tickNs = kSecond, .noBirth = true}, true},
        {"this computer's clock 10 s ahead", {.tickNs = kSecond, .clockAheadNs = 10 * kSecond}, true},
        {"ahead, no birth time", {.tickNs = kSecond, .noBirth = true, .clockAheadNs = 10 * kSecond}, true},
        {"this computer's clock 10 s behind", {.tickNs = kSecond, .clockAheadNs = -10 * kSecond}, true},
        {"a viewer", {.tickNs = kSecond}, false},
        {"a viewer of a file server's folder", {.tickNs = kSecond, .ownClock = true}, false},
        {"a viewer whose clock is an hour ahead of the server's",
         {.tickNs = kSecond, .clockAheadNs = kHour, .ownClock = true},
         false},
        {"a viewer an hour ahead, no birth time",
         {.tickNs = kSecond, .noBirth = true, .clockAheadNs = kHour, .ownClock = true},
         false},
        {"a viewer whose clock is an hour behind the server's",
         {.tickNs = kSecond, .clockAheadNs = -kHour, .ownClock = true},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileStamp::SetTestLook(c.look);
        kyttest::WriteAll(Path(), "before");
        if (c.written) WriteProbe();
        const FileStamp read = FileStamp::Of(Path());
        kyttest::WriteAll(Path(), "theirs");
        EXPECT_FALSE(read.Settled());
        EXPECT_FALSE(read.Proves(FileStamp::Of(Path())));
    }
}

// A stamp taken a whole tick after the file's last change proves it while every part still matches, its change time
// too, with or without a birth time; a file made anew under the number handed out again has a later change time.
TEST_F(FileStampTest, ASettledStampProvesTheFileWithOrWithoutABirthTime) {
    kyttest::WriteAll(Path(), "before");
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    for (const bool noBirth : {false, true}) {
        SCOPED_TRACE(noBirth ? "no birth time" : "birth time given");
        FileStamp::TestLook look{.tickNs = kSecond, .noBirth = noBirth};
        FileStamp::SetTestLook(look);
        WriteProbe();
        const FileStamp read = FileStamp::Of(Path());
        ASSERT_TRUE(read.Settled());
        EXPECT_TRUE(read.Proves(FileStamp::Of(Path())));
        // Deleted and made anew, the same bytes, under the old number.
        const QString made = Path() + QStringLiteral(".new");
        kyttest::WriteAll(made, "before");
        struct stat old {
        }, anew{};
        ::stat(QFile::encodeName(Path()).constData(), &old);
        ::stat(QFile::encodeName(made).constData(), &anew);
        look.inode = [old = old.st_ino, anew = anew.st_ino](uint64_t inode) { return inode == anew ? old : inode; };
        FileStamp::SetTestLook(look);
        EXPECT_FALSE(read.Proves(FileStamp::Of(made)));
        QFile::remove(made);
    }
}

// Where the file system keeps a clock of its own, a program that has written nothing there knows it by the change
// times its looks saw, carried forward by its boot clock: a stamp taken a whole tick after a look showed the file's
// change settles, whatever this computer's clocks say against that one; a file whose time of last write was set
// ahead by hand (which leaves its change time the kernel's) settles nothing else; and after the file system's
// clock stepped back, this program's next write tells it again.
TEST_F(FileStampTest, TheFileSystemsClockIsWhatItsLooksAndThisProgramsWritesShowed) {
    constexpr int64_t kHour = 3600 * kSecond;
    for (const int64_t aheadNs : {int64_t{0}, kHour, -kHour}) {
        SCOPED_TRACE("this computer's clock ahead by " + std::to_string(aheadNs / kHour) + " h");
        FileStamp::SetTestLook({.tickNs = kSecond, .clockAheadNs = aheadNs, .ownClock = true});
        kyttest::WriteAll(Path(), "before");
        EXPECT_FALSE(FileStamp::Of(Path()).Settled());
        // Another file's time of last write set a day ahead: its change time is now, and nothing settles by it.
        const QString ahead = dir.filePath(QStringLiteral("Bob.60R"));
        kyttest::WriteAll(ahead, "set ahead");
        DateAhead(ahead, 24 * kHour);
        EXPECT_FALSE(FileStamp::Of(ahead).Settled());
        EXPECT_FALSE(FileStamp::Of(Path()).Settled());
        // Four seconds on, nothing else shown of that clock.
        FileStamp::StepTestClock(4 * kSecond);
        EXPECT_TRUE(FileStamp::Of(Path()).Settled());

        // The file system's clock steps back an hour: what looks showed runs ahead of it, until this program's
        // write there (a save's lock file, before its check) shows it.
        FileStamp::StepTestClock(kHour);
        kyttest::WriteAll(Path(), "before");
        const FileStamp read = FileStamp::Of(Path());
        WriteProbe();
        kyttest::WriteAll(Path(), "theirs");
        EXPECT_FALSE(read.Proves(FileStamp::Of(Path())));
    }
}

// Only a file system that moves a file's change time at every change and keeps its number for good keeps the promise
// of a settled stamp that matches: the folder itself does, a FUSE mirror of it does not, whatever its looks show
// (bindfs passes the change time on; with ctime-from-mtime it gives the time of last write, as sshfs does). There the
// stamp proves nothing and needs the bytes, while a view may still go by what the looks show.
TEST_F(FileStampTest, OnlyAFileSystemThatShowsEveryChangeInAStampIsProvedByOne) {
    QTemporaryDir mounts;
    struct Case {
        const char* what;
        const char* options;  // of the mirror; none: the folder itself
        bool proves;
    };
    const std::vector<Case> cases{
        {"the folder itself", nullptr, true},
        {"a FUSE mirror", "", false},
        {"a FUSE mirror that gives the time of last write as the change time", "ctime-from-mtime", false},
    };
    kyttest::WriteAll(Path(), "before");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString mirrored = mounts.filePath(QString::fromLatin1(c.what).replace(u' ', u'-'));
        std::optional<kyttest::FuseMirror> mirror;
        if (c.options) {
            mirror.emplace(dir.path(), mirrored, false, QString::fromLatin1(c.options));
            if (!mirror->Why().isEmpty()) GTEST_SKIP() << mirror->Why().toStdString();
        }
        const QString path = c.options ? QDir(mirrored).filePath(QStringLiteral("Ann.60R")) : Path();
        // Every file time a minute back, the mirror's clock known by a write through it: settled.
        FileStamp::SetTestLook({.agedNs = 60 * kSecond});
        QFile probe(QFileInfo(path).dir().filePath(QStringLiteral(".probe")));
        ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
        FileStamp::NoteWritten(probe.handle());
        const FileStamp read = FileStamp::Of(path);
        ASSERT_TRUE(read.Settled());
        const FileStamp later = FileStamp::Of(path);
        EXPECT_TRUE(read.LooksUnchanged(later));
        EXPECT_EQ(read.Proves(later), c.proves);
        EXPECT_EQ(read.MayProve(), c.proves);
        FileStamp::SetTestLook({});
    }
}

// Through a share whose change time is the time of last write (sshfs; bindfs with ctime-from-mtime), which anyone may
// set, a file dated a day ahead tells nothing of the share's clock: a file written after it stays unsettled for a
// whole tick, as without it. Looks within this computer's clock still tell the share's clock to a program that only
// views; a share whose clock runs ahead of this computer's is known by this program's write there.
TEST_F(FileStampTest, AChangeTimeAnyoneCanSetTellsNothingOfTheSharesClock) {
    QTemporaryDir mounts;
    const QString share = mounts.filePath(QStringLiteral("share"));
    const kyttest::FuseMirror mirror(dir.path(), share, false, QStringLiteral("ctime-from-mtime"));
    if (!mirror.Why().isEmpty()) GTEST_SKIP() << mirror.Why().toStdString();
    constexpr int64_t kHour = 3600 * kSecond;
    // Copied onto the share with its times from a computer whose clock was a day ahead.
    kyttest::WriteAll(dir.filePath(QStringLiteral("Bob.60R")), "set ahead");
    DateAhead(dir.filePath(QStringLiteral("Bob.60R")), 24 * kHour);
    const QString bob = QDir(share).filePath(QStringLiteral("Bob.60R"));
    struct stat shown {};
    ASSERT_EQ(::stat(QFile::encodeName(bob).constData(), &shown), 0);
    ASSERT_GT(shown.st_ctim.tv_sec, ::time(nullptr) + 3600) << "the share shows the change time of the disk";
    struct Case {
        const char* what;
        int64_t aheadNs;  // this computer's clock ahead of the share's
        bool settlesByLooks;
    };
    const std::vector<Case> cases{
        {"clocks alike", 0, true},
        {"this computer's clock an hour ahead of the share's", kHour, true},
        {"this computer's clock an hour behind the share's", -kHour, false},
    };
    int each = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileStamp::SetTestLook({.tickNs = kSecond, .clockAheadNs = c.aheadNs});
        EXPECT_FALSE(FileStamp::Of(bob).Settled());
        // Another program's save on the share, after it.
        const QString name = QStringLiteral("Ann%1.60R").arg(++each);
        kyttest::WriteAll(dir.filePath(name), "theirs");
        const QString ann = QDir(share).filePath(name);
        EXPECT_FALSE(FileStamp::Of(bob).Settled());
        EXPECT_FALSE(FileStamp::Of(ann).Settled());
        FileStamp::StepTestClock(4 * kSecond);
        EXPECT_EQ(FileStamp::Of(ann).Settled(), c.settlesByLooks);
        QFile probe(QDir(share).filePath(QStringLiteral(".probe%1").arg(each)));
        ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
        FileStamp::NoteWritten(probe.handle());
        FileStamp::StepTestClock(4 * kSecond);
        EXPECT_TRUE(FileStamp::Of(ann).Settled());
        EXPECT_FALSE(FileStamp::Of(bob).Settled());
    }
}

}  // namespace
