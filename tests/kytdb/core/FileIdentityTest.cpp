#include "kytdb/core/FileIdentity.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "kytdb/core/FileStamp.h"
#include "tests/support/TestSupport.h"

namespace {

using kytdb::FileIdentity;
using kytdb::FileStamp;

constexpr int64_t kSecond = 1000000000;
const QByteArray kBytes = "Ann's remarks, noted by a rename";

// Puts the times the file had back on it, as a copy that keeps times does.
void PutTimesBack(const QString& path, const struct stat& before) {
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

struct stat StatOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    return info;
}

// A file moved keeps what the journal noted; any other file under the name, even one of the noted length and times,
// is told apart, where the file system gives a birth time and where it gives none and keeps whole-second times (the
// bytes tell then).
TEST(FileIdentityTest, TheNotedFileIsKnownAgainAndNoOtherFileUnderItsName) {
    const struct {
        const char* what;
        FileStamp::TestLook look;
    } looks[] = {{"birth times", {}}, {"no birth time, whole-second times", {.tickNs = kSecond, .noBirth = true}}};
    const struct {
        const char* what;
        // What is done to the noted file at the path; the path the noted one is looked for at then.
        std::function<QString(const QString& path)> change;
        bool same;
    } changes[] = {
        {"nothing", [](const QString& path) { return path; }, true},
        {"moved to another name",
         [](const QString& path) {
             const QString moved = path + QStringLiteral(".moved");
             EXPECT_TRUE(QFile::rename(path, moved));
             return moved;
         },
         true},
        {"replaced by another file of other bytes with its length and times",
         [](const QString& path) {
             const struct stat before = StatOf(path);
             EXPECT_TRUE(QFile::remove(path));
             kyttest::WriteAll(path, QByteArray(kBytes.size(), 'y'));
             PutTimesBack(path, before);
             return path;
         },
         false},
        {"a byte longer",
         [](const QString& path) {
             QFile file(path);
             EXPECT_TRUE(file.open(QIODevice::Append));
             file.write("!");
             return path;
         },
         false},
        {"gone",
         [](const QString& path) {
             EXPECT_TRUE(QFile::remove(path));
             return path;
         },
         false},
    };
    for (const auto& look : looks) {
        for (const auto& change : changes) {
            SCOPED_TRACE(std::string(look.what) + ", " + change.what);
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("Ann.60R"));
            kyttest::WriteAll(path, kBytes);
            FileStamp::SetTestLook(look.look);
            QString earlier;
            const QString noted = FileIdentity::Of(path, &earlier);
            ASSERT_FALSE(noted.isEmpty());
            // Never the device: a share mounted again, or by another computer, numbers it otherwise.
            EXPECT_TRUE(noted.startsWith(QStringLiteral("-:"))) << noted.toStdString();
            const QString at = change.change(path);
            EXPECT_EQ(FileIdentity::Is(at, noted), change.same);
            // What an earlier version noted is read as well, its device left aside.
            const QString otherDevice = QStringLiteral("4242") + earlier.mid(earlier.indexOf(u':'));
            EXPECT_EQ(FileIdentity::Is(at, earlier), change.same);
            EXPECT_EQ(FileIdentity::Is(at, otherDevice), change.same);
            FileStamp::SetTestLook({});
        }
    }
}

// Sets the file's time of last write, to the nanosecond.
void SetModified(const QString& path, int64_t ns) {
    const struct timespec times[2] = {{ns / kSecond, ns % kSecond}, {ns / kSecond, ns % kSecond}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// A journal noted through a mount whose times are whole seconds (the disk's, cut: sshfs) is finished on the disk,
// whose times are to the nanosecond, and the other way round: the times agree at whole seconds and the digest
// decides. A text without a digest (a disk with birth times) is told by its times exactly.
TEST(FileIdentityTest, TimesNotedAtAnotherPrecisionAreComparedAtTheCoarserAndTheBytesDecide) {
    constexpr int64_t kAt = 1700000000 * kSecond + 123456789;
    const FileStamp::TestLook wholeSeconds{.tickNs = kSecond, .noBirth = true};
    const FileStamp::TestLook nanoseconds{.noBirth = true};
    const struct {
        const char* what;
        FileStamp::TestLook noted;
        FileStamp::TestLook looked;
        // What is done to the file between the note and the look: its time then, and one byte changed.
        int64_t modifiedThen;
        bool byteChanged;
        bool same;
    } cases[] = {
        {"noted in whole seconds, looked at to the ns", wholeSeconds, nanoseconds, kAt, false, true},
        {"noted to the ns, looked at in whole seconds", nanoseconds, wholeSeconds, kAt, false, true},
        {"noted in whole seconds, a byte changed", wholeSeconds, nanoseconds, kAt, true, false},
        {"noted in whole seconds, a second later", wholeSeconds, nanoseconds, kAt + kSecond, false, false},
        {"noted in whole seconds, just before that second", wholeSeconds, nanoseconds, kAt - kAt % kSecond - 1, false,
         false},
        {"noted to the ns, a ns later", nanoseconds, nanoseconds, kAt + 1, false, false},
        {"no digest, noted in whole seconds", {.tickNs = kSecond}, {}, kAt, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Ann.60R"));
        kyttest::WriteAll(path, kBytes);
        SetModified(path, kAt);
        FileStamp::SetTestLook(c.noted);
        const QString noted = FileIdentity::Of(path);
        ASSERT_FALSE(noted.isEmpty());
        // A file system without birth times notes every file with its digest.
        if (!c.noted.noBirth && noted.count(u':') == 5) continue;
        FileStamp::SetTestLook(c.looked);
        if (c.byteChanged) {
            QByteArray bytes = kBytes;
            bytes[0] = 'a';
            kyttest::WriteAll(path, bytes);
        }
        SetModified(path, c.modifiedThen);
        EXPECT_EQ(FileIdentity::Is(path, noted), c.same) << noted.toStdString();
        FileStamp::SetTestLook({});
    }
}

// The journal of a version that noted no birth time (device, number, length, time) is read as it compared them,
// without the device; a text of no known form is no file's.
TEST(FileIdentityTest, TheTextsOfEarlierVersionsAreReadWithoutTheDevice) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Ann.60R"));
    kyttest::WriteAll(path, kBytes);
    const struct stat info = StatOf(path);
    const QString tail = QString::number(info.st_size) + u':' +
                         QString::number(int64_t{info.st_mtim.tv_sec} * kSecond + info.st_mtim.tv_nsec);
    EXPECT_TRUE(FileIdentity::Is(path, QStringLiteral("4242:%1:").arg(info.st_ino) + tail));
    EXPECT_FALSE(FileIdentity::Is(path, QStringLiteral("4242:%1:").arg(info.st_ino + 1) + tail));
    for (const QString& odd :
         {QString(), QStringLiteral("-"), QStringLiteral("-:-:-:") + tail, QStringLiteral("1:2:3:4:5:6:7")})
        EXPECT_FALSE(FileIdentity::Is(path, odd)) << odd.toStdString();
}

}  // namespace
