#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/FileStamp.h"
#include "kytdb/core/FixedText.h"
#include "kytdb/core/PathLookup.h"
#include "kytdb/core/ReadOnlyFile.h"
#include "kytdb/core/RecordCodec.h"
#include "kytdb/core/RecordFile.h"
#include "kytdb/core/Rounding.h"
#include "kytdb/core/SafeFile.h"
#include "kytdb/core/Windows1252.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

TEST(Windows1252, EveryByteRoundTrips) {
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
    const QString text = Windows1252::Decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Windows1252::Encode(text), all);
    EXPECT_TRUE(Windows1252::CanEncode(text));
}

TEST(Windows1252, KnownMappings) {
    struct Case {
        uint8_t byte;
        char16_t ch;
    };
    const std::vector<Case> cases = {{0x41, u'A'},      {0x80, u'\u20AC'}, {0x81, u'\u0081'}, {0x8D, u'\u008D'},
                                     {0x8F, u'\u008F'}, {0x90, u'\u0090'}, {0x9D, u'\u009D'}, {0x92, u'\u2019'},
                                     {0x9F, u'\u0178'}, {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'}, {0x00, u'\0'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(Windows1252::ToUnicode(c.byte), c.ch);
        EXPECT_EQ(Windows1252::FromUnicode(c.ch), c.byte);
    }
}

TEST(Windows1252, CharactersOutsideBecomeQuestionMarks) {
    const QString text = QStringLiteral("a\u2708b\u65E5");
    EXPECT_FALSE(Windows1252::CanEncode(text));
    EXPECT_EQ(Windows1252::Encode(text), QByteArray("a?b?"));
    EXPECT_FALSE(Windows1252::FromUnicode(u'\u0100').has_value());
}

TEST(FixedText, PadsCutsAndTrims) {
    FixedText never(6);
    EXPECT_EQ(never.Raw(), QByteArray(6, '\0'));
    EXPECT_EQ(never.Text(), QString());

    FixedText t(6);
    t.SetText(QStringLiteral("Caf\u00E9"));
    EXPECT_EQ(t.Raw(), QByteArray("Caf\xE9  "));
    EXPECT_EQ(t.Text(), QStringLiteral("Caf\u00E9"));
    t.SetText(QStringLiteral("Too long a name"));
    EXPECT_EQ(t.Raw(), QByteArray("Too lo"));
    t.SetText(QString());
    EXPECT_EQ(t.Raw(), QByteArray(6, ' '));

    FixedText mixed;
    mixed.SetRaw(QByteArray(" ab\0 \0", 6));
    EXPECT_EQ(mixed.Text(), QStringLiteral(" ab"));  // leading blanks stay
}

namespace {

struct Sample {
    int16_t small = 0;
    int32_t large = 0;
    uint8_t byte = 0;
    float single = 0;
    double date = 0;
    FixedText name{5};
    QByteArray reserved{2, '\0'};
};

template <class Io>
void WalkFields(Io& io, Sample& s) {
    io.Int16(0, s.small);
    io.Int32(2, s.large);
    io.UInt8(6, s.byte);
    io.Float(7, s.single);
    io.Double(11, s.date);
    io.Text(19, 5, s.name);
    io.Bytes(24, 2, s.reserved);
}

}  // namespace

TEST(RecordCodec, WritesLittleEndianAndReadsBack) {
    Sample s;
    s.small = -2;
    s.large = 0x01020304;
    s.byte = 200;
    s.single = 1.5f;
    s.date = 36526.25;
    s.name.SetText(QStringLiteral("AB"));
    s.reserved = QByteArray("\x7F\x80", 2);

    QByteArray bytes(26, '\0');
    RecordWriter writer(bytes);
    WalkFields(writer, s);
    EXPECT_EQ(bytes.left(7), QByteArray("\xFE\xFF\x04\x03\x02\x01\xC8", 7));
    EXPECT_EQ(bytes.mid(7, 4), QByteArray("\x00\x00\xC0\x3F", 4));
    EXPECT_EQ(bytes.mid(19, 7), QByteArray("AB   \x7F\x80", 7));

    Sample back;
    RecordReader reader(bytes);
    WalkFields(reader, back);
    EXPECT_EQ(reader.MissingFields(), 0);
    EXPECT_EQ(back.small, -2);
    EXPECT_EQ(back.large, 0x01020304);
    EXPECT_EQ(back.byte, 200);
    EXPECT_EQ(back.single, 1.5f);
    EXPECT_EQ(back.date, 36526.25);
    EXPECT_EQ(back.name, s.name);
    EXPECT_EQ(back.reserved, s.reserved);

    RecordLayoutRecorder layout;
    WalkFields(layout, back);
    EXPECT_EQ(layout.FirstOverlap(), QString());
    EXPECT_EQ(layout.UncoveredBytes(26), 0);
}

TEST(RecordCodec, ShortRecordKeepsDefaultsForMissingFields) {
    Sample s;
    s.date = 5.0;
    QByteArray bytes(11, '\x01');
    RecordReader reader(bytes);
    WalkFields(reader, s);
    EXPECT_EQ(s.small, 0x0101);
    EXPECT_EQ(s.date, 5.0);
    EXPECT_EQ(reader.MissingFields(), 3);
}

TEST(Rounding, HalfToEven) {
    const std::vector<std::pair<double, double>> cases = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {-0.5, 0},
                                                          {-1.5, -2}, {2.4999, 2}, {2.5001, 3}, {7.0, 7}};
    for (const auto& [in, out] : cases) EXPECT_EQ(Rounding::HalfEven(in), out) << in;
    EXPECT_EQ(Rounding::HoursToTenths(2.25f), 22);
    EXPECT_EQ(Rounding::HoursToTenths(2.35f), 24);  // 2.35f is a hair above 2.35
    EXPECT_EQ(Rounding::ToByte(255.4), 255);
    kyttest::ExpectKytError([] { Rounding::ToByte(255.6); }, 6, QStringLiteral("Overflow"));
    kyttest::ExpectKytError([] { Rounding::ToInt16(32767.5); }, 6, QStringLiteral("Overflow"));
    EXPECT_EQ(Rounding::ToInt16(-32768.4), -32768);
}

class RecordFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString PathOf(const QString& name) { return dir.path() + QLatin1Char('/') + name; }
};

TEST_F(RecordFileTest, CountIgnoresTrailingPartialRecord) {
    kyttest::WriteAll(PathOf("x.dat"), QByteArray("aaaabbbbcc"));
    RecordFile file(PathOf("x.dat"), 4, QStringLiteral("test"));
    EXPECT_EQ(file.Count(), 2);
    EXPECT_EQ(file.Read(2), QByteArray("bbbb"));
    EXPECT_EQ(file.ReadAll().size(), 2u);
    EXPECT_THROW(file.Read(3), KytError);
    EXPECT_THROW(file.Read(0), KytError);
}

TEST_F(RecordFileTest, WriteAppendAndRewrite) {
    RecordFile file(PathOf("y.dat"), 3, QStringLiteral("test"));
    EXPECT_FALSE(file.Exists());
    EXPECT_EQ(file.Count(), 0);
    EXPECT_TRUE(file.ReadAll().empty());
    EXPECT_EQ(file.Append("abc"), 1);
    EXPECT_EQ(file.Append("def"), 2);
    file.Write(1, "xyz");
    EXPECT_EQ(kyttest::ReadAll(file.Path()), QByteArray("xyzdef"));
    EXPECT_THROW(file.Write(4, "ghi"), KytError);
    EXPECT_THROW(file.Append("toolong"), KytError);
    file.RewriteAll({"111"});
    EXPECT_EQ(kyttest::ReadAll(file.Path()), QByteArray("111"));
}

// A file with a second name (a hard link) is written, appended to and cut as a copy of its own: the other name keeps
// its bytes, and the file keeps its mode. A cut of a partial record in such a file keeps the whole records.
TEST_F(RecordFileTest, AFileWithASecondNameIsChangedAsACopyOfItsOwn) {
    const std::vector<std::pair<const char*, std::function<void(const RecordFile&)>>> changes{
        {"write", [](const RecordFile& file) { file.Write(2, "xyz"); }},
        {"append", [](const RecordFile& file) { file.Append("xyz"); }},
        {"write over a partial record", [](const RecordFile& file) { file.Write(3, "xyz"); }},
        {"cut", [](const RecordFile& file) { file.Truncate(1); }},
        {"partial record dropped", [](const RecordFile& file) { file.DropPartialRecord(); }},
    };
    const std::map<std::string, QByteArray> expected{
        {"write", "abcxyz"},
        {"append", "abcdefxyz"},
        {"write over a partial record", "abcdefxyz"},
        {"cut", "abc"},
        {"partial record dropped", "abcdef"},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        const QString path = PathOf("z.dat");
        const QString second = PathOf("second");
        QFile::remove(path);
        QFile::remove(second);
        const QByteArray before = std::string(what).find("partial") != std::string::npos ? "abcdefgh" : "abcdef";
        kyttest::WriteAll(path, before);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()), 0);
        const RecordFile file(path, 3, QStringLiteral("test"));
        change(file);
        EXPECT_EQ(kyttest::ReadAll(path), expected.at(what));
        EXPECT_EQ(kyttest::ReadAll(second), before);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        EXPECT_EQ(info.st_nlink, 1u);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
    }
}

TEST_F(RecordFileTest, AWriteWhereAFolderStandsNamesTheFolder) {
    // A folder where the file should be fails every write, also for a user whom permissions do not stop, and is named
    // as what it is rather than sent to its permissions.
    QDir().mkpath(PathOf("blocked.dat"));
    RecordFile file(PathOf("blocked.dat"), 3, QStringLiteral("day"));
    const QString text = "'" + file.Path() + "' is a folder, not a data file of Kyt: move it out of the data folder";
    kyttest::ExpectKytError([&] { file.Write(1, "def"); }, static_cast<int32_t>(0x80040001u), text);
    kyttest::ExpectKytError([&] { file.RewriteAll({"def"}); }, static_cast<int32_t>(0x80040001u), text);
    EXPECT_TRUE(QFileInfo(file.Path()).isDir());
}

// A full disk, a failing disk, or a file that a share will not replace while another program has it open, is no
// question of permissions: the message says what stands in the way, and only the system's refusal for this user's
// rights sends the user to the permissions. The step that failed decides which, by its error number and by what it
// was doing: the same number from a sync is the disk's word, and a refusal is the whole text whatever file it names.
TEST_F(RecordFileTest, AFullDiskOrAFileOpenElsewhereIsToldAsSuch) {
    RecordFile file(PathOf("full.dat"), 3, QStringLiteral("pilot"));
    const QString start = QStringLiteral("An error occurred when writing the pilot data. ");
    const QString elsewhere = PathOf("Aircraft.dat");
    const struct {
        WriteFailure failure;
        QString text;
    } cases[] = {
        {WriteFailure::OfSystem(ENOSPC),
         start + "The disk is full: make room on it for file " + file.Path() + " (No space left on device)"},
        {WriteFailure::OfMove(ENOSPC),
         start + "The disk is full: make room on it for file " + file.Path() + " (No space left on device)"},
        {WriteFailure::OfMove(EBUSY),
         start + "The file could not be replaced: " + file.Path() +
             " (Device or resource busy: the file is open in another program, on this computer or another, and the "
             "file server lets no file be replaced, renamed or removed while it is open; close it there and try "
             "again)"},
        // Busy only where a share refused to replace the file: a write told busy is what the system said there.
        {WriteFailure::OfSystem(EBUSY), start + "File " + file.Path() + ": Device or resource busy"},
        {WriteFailure::OfMove(EACCES),
         start + "Check the permissions for file " + file.Path() + " (Permission denied)"},
        {WriteFailure::OfSystem(EPERM),
         start + "Check the permissions for file " + file.Path() + " (Operation not permitted)"},
        {WriteFailure::OfSystem(EROFS),
         start + "Check the permissions for file " + file.Path() + " (Read-only file system)"},
        // What the disk said is the cause: permissions would send the user the wrong way.
        {WriteFailure::OfSystem(EIO), start + "File " + file.Path() + ": Input/output error"},
        {WriteFailure::OfSync(EIO),
         start + "File " + file.Path() +
             ": the disk reported an error as the change was put on it (Input/output error)"},
        {WriteFailure::OfSync(ENOSPC),
         start + "File " + file.Path() +
             ": the disk reported an error as the change was put on it (No space left on device)"},
        {WriteFailure::OfSync(EACCES),
         start + "File " + file.Path() +
             ": the disk reported an error as the change was put on it (Permission denied)"},
        {WriteFailure::OfSystem(EFBIG), start + "File " + file.Path() + ": File too large"},
        {WriteFailure(), start + "Check the permissions for file " + file.Path()},
        // A refusal is the whole text, whichever file it names: another file of the change may be the link.
        {WriteFailure(WriteFailure::Kind::Refusal, ErrorDescriptions::LinkRefusal(elsewhere)),
         ErrorDescriptions::LinkRefusal(elsewhere)},
        {WriteFailure(WriteFailure::Kind::Refusal, ErrorDescriptions::NotADataFile(file.Path(), "a folder")),
         ErrorDescriptions::NotADataFile(file.Path(), "a folder")},
    };
    for (const auto& c : cases) {
        kyttest::ExpectKytError([&] { file.RaiseWriteError(c.failure); }, static_cast<int32_t>(0x80040001u), c.text);
    }
}

// A share's refusal of a file open elsewhere is waited out for about a second, and nothing else is waited on.
TEST(SafeFileTest, OnlyABusyFileIsWaitedForAndForABoundedTime) {
    int attempt = 0;
    EXPECT_FALSE(SafeFile::WaitWhileBusy(EACCES, attempt));
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(attempt, 0);
    QElapsedTimer waited;
    waited.start();
    while (SafeFile::WaitWhileBusy(EBUSY, attempt)) {
    }
    EXPECT_EQ(errno, EBUSY);
    EXPECT_GE(waited.elapsed(), 900);
    // About a second is what it takes; far more is allowed for a loaded machine, as a wait without end never ends.
    EXPECT_LT(waited.elapsed(), 30'000);
}

TEST_F(RecordFileTest, AnAppendStoppedPartWayIsCutBackToWholeRecords) {
    RecordFile file(PathOf("full.dat"), 168, QStringLiteral("pilot"));
    file.Append(QByteArray(168, 'a'));
    file.Append(QByteArray(168, 'b'));
    const QByteArray before = kyttest::ReadAll(file.Path());
    {
        // Room for 64 bytes of the third record, as a full disk or a quota would leave.
        kyttest::FileSizeLimit limit(2 * 168 + 64);
        kyttest::ExpectKytError(
            [&] { file.Append(QByteArray(168, 'c')); }, static_cast<int32_t>(0x80040001u),
            "An error occurred when writing the pilot data. File " + file.Path() + ": File too large");
    }
    EXPECT_EQ(kyttest::ReadAll(file.Path()), before);
    EXPECT_EQ(file.Append(QByteArray(168, 'c')), 3);
}

TEST_F(RecordFileTest, AWriteOverAStoredRecordStoppedPartWayPutsTheOldBytesBack) {
    RecordFile file(PathOf("torn.dat"), 168, QStringLiteral("pilot"));
    for (char fill : {'a', 'b', 'c'}) file.Append(QByteArray(168, fill));
    const QByteArray before = kyttest::ReadAll(file.Path());
    {
        // Room for the first 50 bytes of record 2 only, as a full copy-on-write disk would leave.
        kyttest::FileSizeLimit limit(168 + 50);
        kyttest::ExpectKytError(
            [&] { file.Write(2, QByteArray(168, 'x')); }, static_cast<int32_t>(0x80040001u),
            "An error occurred when writing the pilot data. File " + file.Path() + ": File too large");
    }
    EXPECT_EQ(kyttest::ReadAll(file.Path()), before);
}

TEST_F(RecordFileTest, EveryWriteReachesTheDiskBeforeItReturns) {
    RecordFile file(PathOf("synced.dat"), 3, QStringLiteral("test"));
    const int64_t before = RecordFile::SyncedWrites();
    file.Append("abc");
    file.Write(1, "xyz");
    EXPECT_EQ(RecordFile::SyncedWrites() - before, 2);
    // A pass over many records syncs once at its end.
    file.Write(1, "123", RecordFile::kSyncLater);
    file.Write(1, "456", RecordFile::kSyncLater);
    file.Sync();
    EXPECT_EQ(RecordFile::SyncedWrites() - before, 3);
}

TEST_F(RecordFileTest, SafeWriteReplacesWholeFile) {
    kyttest::WriteAll(PathOf("s.dat"), QByteArray("old content"));
    const auto kept = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(PathOf("s.dat"), kept));
    ASSERT_TRUE(SafeFile::Write(PathOf("s.dat"), "new"));
    EXPECT_EQ(kyttest::ReadAll(PathOf("s.dat")), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // The file keeps who may read it.
    EXPECT_EQ(QFile::permissions(PathOf("s.dat")) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), kept);
}

// Every write of a file whose name is a link is refused with the message naming the file, and what the link points
// to keeps its bytes: a record written in place or appended, a file cut back or made, a safe rewrite. A link that
// points nowhere is not made into a file either.
TEST_F(RecordFileTest, NoWriteGoesThroughALink) {
    QDir(dir.path()).mkdir(QStringLiteral("elsewhere"));
    const QString target = PathOf("elsewhere/theirs.dat");
    kyttest::WriteAll(target, "abcdef");
    ASSERT_TRUE(QFile::link(target, PathOf("linked.dat")));
    ASSERT_TRUE(QFile::link(PathOf("elsewhere/none.dat"), PathOf("dangling.dat")));
    const QString refusal =
        "The file '%1' is a link: Kyt does not write through links. Put a copy of the file in "
        "place of the link.";
    const int32_t general = static_cast<int32_t>(0x80040001u);
    const RecordFile linked(PathOf("linked.dat"), 3, QStringLiteral("day"));
    const std::vector<std::pair<const char*, std::function<void()>>> writes{
        {"write", [&] { linked.Write(1, "xyz"); }},
        {"append", [&] { linked.Append("xyz"); }},
        {"blank", [&] { linked.Blank(2); }},
        {"truncate", [&] { linked.Truncate(1); }},
        {"rewrite", [&] { linked.RewriteAll({"xyz"}); }},
    };
    for (const auto& [label, write] : writes) {
        SCOPED_TRACE(label);
        kyttest::ExpectKytError(write, general, refusal.arg(linked.Path()));
    }
    EXPECT_EQ(linked.Read(2), QByteArray("def"));  // reading through it stays allowed
    // One that leads nowhere is named as such: there is no file to put in its place.
    const QString nowhere = "'%1' is a link that leads nowhere, not a data file of Kyt: move it out of the data folder";
    const RecordFile dangling(PathOf("dangling.dat"), 3, QStringLiteral("day"));
    kyttest::ExpectKytError([&] { dangling.EnsureExists(); }, general, nowhere.arg(dangling.Path()));
    kyttest::ExpectKytError([&] { dangling.Append("xyz"); }, general, nowhere.arg(dangling.Path()));
    QString reason;
    EXPECT_FALSE(SafeFile::Write(PathOf("dangling.dat"), "xyz", &reason));
    EXPECT_EQ(reason, nowhere.arg(PathOf("dangling.dat")));

    EXPECT_EQ(kyttest::ReadAll(target), QByteArray("abcdef"));
    EXPECT_EQ(QDir(PathOf("elsewhere")).entryList(QDir::Files | QDir::Hidden), QStringList{"theirs.dat"});
    EXPECT_TRUE(QFileInfo(PathOf("linked.dat")).isSymLink());
    EXPECT_TRUE(QFileInfo(PathOf("dangling.dat")).isSymLink());
}

// A FIFO, a folder or a link to a folder at a record file's name is never opened to wait on and never written: every
// read and write is refused at once with the text that names it. The alarm ends the test binary instead of letting
// an open that waits hold the run.
TEST_F(RecordFileTest, WhatIsNotARegularFileIsNamedAndNeverWaitedOn) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(PathOf("pipe.dat")).constData(), 0666), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.dat")));
    ASSERT_TRUE(QFile::link(PathOf("folder.dat"), PathOf("tofolder.dat")));
    const int32_t general = static_cast<int32_t>(0x80040001u);
    const int32_t access = kytRtPathFileAccess;
    const QString named = "'%1' is %2, not a data file of Kyt: move it out of the data folder";
    ::alarm(60);
    for (const auto& [name, kind] : {std::pair{"pipe.dat", "a named pipe (FIFO)"}, std::pair{"folder.dat", "a folder"},
                                     std::pair{"tofolder.dat", "a link to a folder"}}) {
        SCOPED_TRACE(name);
        const RecordFile file(PathOf(name), 3, QStringLiteral("day"));
        const QString text = named.arg(file.Path(), QString::fromLatin1(kind));
        EXPECT_FALSE(file.Exists());
        kyttest::ExpectKytError([&] { file.EnsureExists(); }, general, text);
        kyttest::ExpectKytError([&] { file.Append("xyz"); }, general, text);
        kyttest::ExpectKytError([&] { file.ReadBytes(); }, access, text);
        kyttest::ExpectKytError([&] { file.ReadAll(); }, access, text);
        kyttest::ExpectKytError([&] { file.ReadInPieces([](const QByteArray&, int) {}); }, access, text);
        QString reason;
        EXPECT_FALSE(SafeFile::Write(file.Path(), "xyz", &reason));
        EXPECT_EQ(reason, text);
        errno = 0;
        EXPECT_LT(SafeFile::OpenForWriting(file.Path(), O_WRONLY | O_CREAT), 0);
    }
    ::alarm(0);
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(PathOf("pipe.dat")).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_TRUE(QFileInfo(PathOf("folder.dat")).isDir());
}

// The rule is about the file's own name: a folder reached through a link is written as any other.
TEST_F(RecordFileTest, AFolderReachedThroughALinkIsWrittenAsAnyOther) {
    QDir(dir.path()).mkdir(QStringLiteral("real"));
    ASSERT_TRUE(QFile::link(PathOf("real"), PathOf("via")));
    const RecordFile file(PathOf("via/x.dat"), 3, QStringLiteral("day"));
    file.EnsureExists();
    file.Append("abc");
    file.Append("def");
    file.Write(1, "xyz");
    file.Truncate(1);
    EXPECT_EQ(kyttest::ReadAll(PathOf("real/x.dat")), QByteArray("xyz"));
    file.RewriteAll({"111", "222"});
    ASSERT_TRUE(SafeFile::Write(PathOf("via/y.dat"), "new"));
    EXPECT_EQ(kyttest::ReadAll(PathOf("real/x.dat")), QByteArray("111222"));
    EXPECT_EQ(kyttest::ReadAll(PathOf("real/y.dat")), QByteArray("new"));
    EXPECT_FALSE(QFileInfo(PathOf("real/x.dat")).isSymLink());
}

TEST_F(RecordFileTest, OnlyTheNamesOfTheSafeRewritesTemporaryFilesAreLeftovers) {
    const std::vector<std::pair<QString, QString>> cases{
        {".kyt-save-C016.60C-hyQXYC4k", "C016.60C"},
        {".kyt-save-Ann Lee-2.60L-AbCd0123", "Ann Lee-2.60L"},
        // Names a user may give a copy, and the temporary files of earlier versions, are never the library's.
        {"C016.60C.hyQXYC", ""},
        {"C016.60L.backup", ""},
        {".C016.60L.backup", ""},
        {".kyt-save-C016.60C", ""},
        {".kyt-save--hyQXYC4k", ""},
        {".kyt-save-C016.60C-hyQXYC4", ""},
        {".kyt-save-C016.60C-hyQ-YC4k", ""},
        {"kyt-save-C016.60C-hyQXYC4k", ""},
    };
    for (const auto& [name, target] : cases) EXPECT_EQ(SafeFile::LeftoverTarget(name), target) << name.toStdString();
    // What a write leaves behind when it is stopped is of that form, and a finished one leaves nothing.
    ASSERT_TRUE(SafeFile::Write(PathOf("Ann.60L"), "whole"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Ann.60L"});
}

TEST_F(RecordFileTest, PathLookupIgnoresLetterCase) {
    kyttest::WriteAll(PathOf("Smith.60D"), "x");
    EXPECT_EQ(PathLookup::Resolve(dir.path(), "SMITH.60d"), PathOf("Smith.60D"));
    EXPECT_EQ(PathLookup::Resolve(dir.path() + "/", "Smith.60D"), PathOf("Smith.60D"));
    EXPECT_EQ(PathLookup::Resolve(dir.path(), "Jones.60D"), PathOf("Jones.60D"));
}

// A read on the bare descriptor takes the whole file as it stands while it is read (what it grew by after the open,
// or only what is left of it when cut meanwhile), and the file's stamp from the open's own look.
TEST_F(RecordFileTest, AReadTakesTheFileAsItIsWhileReadAndItsStampFromTheOpen) {
    QByteArray bytes(10000, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
    kyttest::WriteAll(PathOf("grows.dat"), bytes);
    kyttest::WriteAll(PathOf("cut.dat"), bytes);
    ReadOnlyFile grows(PathOf("grows.dat"));
    ReadOnlyFile cut(PathOf("cut.dat"));
    ASSERT_TRUE(grows.IsOpen());
    ASSERT_TRUE(cut.IsOpen());
    EXPECT_TRUE(grows.Stamp().Matches(FileStamp::Of(PathOf("grows.dat"))));
    EXPECT_EQ(grows.Size(), 10000);
    const QByteArray more(5000, 'm');
    QFile appender(PathOf("grows.dat"));
    ASSERT_TRUE(appender.open(QIODevice::Append));
    ASSERT_EQ(appender.write(more), more.size());
    appender.close();
    ASSERT_EQ(::truncate(QFile::encodeName(PathOf("cut.dat")).constData(), 100), 0);
    QByteArray read;
    ASSERT_TRUE(grows.ReadAll(read));
    EXPECT_EQ(read, bytes + more);
    ASSERT_TRUE(cut.ReadAll(read));
    EXPECT_EQ(read, bytes.left(100));
}

// What is no regular file is refused at the open, at once, with the reason; a name that must hold a file of its own
// refuses a link too. Where Count() finds no records (nothing there, no regular file), a read in pieces that may find
// none hands none, and one that finds a file is told its count first.
TEST_F(RecordFileTest, TheOpenOfAReadTellsWhatStandsThereWithoutWaiting) {
    kyttest::WriteAll(PathOf("seven.dat"), "abcdefg");
    ASSERT_TRUE(QFile::link(PathOf("seven.dat"), PathOf("linked.dat")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(PathOf("pipe.dat")).constData(), 0666), 0);
    ::alarm(60);
    EXPECT_TRUE(ReadOnlyFile(PathOf("linked.dat")).IsOpen());
    const struct {
        const char* name;
        bool ownName;
        int failure;
        int pieces;  // of a read in pieces, which reads through a link as any read of the folder may
    } refused[] = {{"linked.dat", true, ELOOP, 1}, {"pipe.dat", false, ENXIO, 0}, {"missing.dat", false, ENOENT, 0}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const ReadOnlyFile file(PathOf(c.name), c.ownName);
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(file.Failure(), c.failure);
        EXPECT_TRUE(file.Stamp().IsEmpty());
        int pieces = 0;
        RecordFile(PathOf(c.name), 3, QStringLiteral("day"))
            .ReadInPieces([&](const QByteArray&, int) { ++pieces; }, {}, true);
        EXPECT_EQ(pieces, c.pieces);
    }
    ::alarm(0);
    int32_t told = -1;
    int records = 0;
    RecordFile(PathOf("seven.dat"), 3, QStringLiteral("day"))
        .ReadInPieces([&](const QByteArray&, int count) { records += count; }, [&](int32_t count) { told = count; });
    EXPECT_EQ(told, 2);
    EXPECT_EQ(records, 2);
}
