/*
 * Checks the Misc helpers: joining and trimming paths and names, testing file names, small number
 * and clock conversions, and finding or deleting files by name or pattern. The first tests are
 * mostly tables of input and expected result and touch no files. The MiscFiles tests share a
 * fixture that fills a temporary folder before each of them, so a test that deletes files can't
 * disturb another.
 */
#include "kytdb/core/Misc.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "kytdb/core/KytTime.h"
#include "tests/support/TestSupport.h"

using namespace kytdb;

namespace {

const int32_t kInvalidArgument = ErrorNumber(KytErrorCode::InvalidArgument);

struct TextCase {
    QString input;
    QString expected;
};

}  // namespace

TEST(Misc, PathCombineJoinsWithExactlyOneSlash) {
    // The pairs differ just in the separators around the join and at the end of the name, and all
    // must give the same path. Separators after the name are dropped too.
    const std::vector<std::pair<QString, QString>> parts = {
        {"/data/", "Smith.60D"},  {"/data\\", "\\Smith.60D"}, {"/data/\\", "Smith.60D"},
        {"/data", "/Smith.60D/"}, {"/data//", "//Smith.60D"}, {"/data", "\\/Smith.60D/\\"},
    };
    for (const auto& [folder, name] : parts) {
        SCOPED_TRACE(folder.toStdString() + " + " + name.toStdString());
        EXPECT_EQ(Misc::PathCombine(folder, name), QStringLiteral("/data/Smith.60D"));
    }
    // Backslashes go first, so one behind a slash is not a separator at the join.
    EXPECT_EQ(Misc::PathCombine(QStringLiteral("/data\\/"), QStringLiteral("x")), QStringLiteral("/data\\/x"));
    // The root folder is a lone slash, so the result must neither lose it nor double it.
    EXPECT_EQ(Misc::PathCombine(QStringLiteral("/"), QStringLiteral("x")), QStringLiteral("/x"));
}

TEST(Misc, TrimCharFamily) {
    const QString x = QStringLiteral("x");
    EXPECT_EQ(Misc::TrimChar(QStringLiteral("xxaxbxx"), x), QStringLiteral("axb"));
    // Text made up entirely of the trim character ends up empty, which is where a loop from both
    // ends could run past itself.
    EXPECT_EQ(Misc::TrimChar(QStringLiteral("xxx"), x), QString());
    EXPECT_EQ(Misc::TrimChar(QString(), x), QString());
    EXPECT_EQ(Misc::TrimChar(QStringLiteral("XaX"), x), QStringLiteral("XaX"));
    EXPECT_EQ(Misc::TrimChar(QStringLiteral("XaxX"), x, Qt::CaseInsensitive), QStringLiteral("a"));
    EXPECT_EQ(Misc::TrimTrailingChar(QStringLiteral("xax"), x), QStringLiteral("xa"));
    EXPECT_EQ(Misc::TrimLeadingChar(QStringLiteral("xax"), x), QStringLiteral("ax"));
}

TEST(Misc, TrimCharRefusesAnythingButOneCharacter) {
    kyttest::ExpectKytError([] { Misc::TrimChar(QStringLiteral("abba"), QStringLiteral("ab")); }, kInvalidArgument,
                            QStringLiteral("Invalid argument Trim char is invalid 'ab'"));
    // An empty trim character is refused as well, not taken as nothing to trim.
    kyttest::ExpectKytError([] { Misc::TrimChar(QStringLiteral("abba"), QString()); }, kInvalidArgument,
                            QStringLiteral("Invalid argument Trim char is invalid ''"));
}

TEST(Misc, GetFileNameAndRemoveExtension) {
    // A slash, a backslash or a drive colon ends the folder part, and a path that ends in a
    // separator has an empty file name.
    const std::vector<TextCase> fileNames = {
        {"/data/Smith.60D", "Smith.60D"},
        {"C:Smith", "Smith"},
        {"C:\\data\\Smith.60D", "Smith.60D"},
        {"Smith", "Smith"},
        {"/data/", ""},
        {"", ""},
    };
    for (const TextCase& c : fileNames) EXPECT_EQ(Misc::GetFileName(c.input), c.expected) << c.input.toStdString();

    // A dot counts only after the last separator, so /data.old/Smith stays whole. Of several dots
    // the last one decides: a.b.c becomes a.b.
    const std::vector<TextCase> withoutExtension = {
        {"/data/Smith.60D", "/data/Smith"},
        {"/data.old/Smith", "/data.old/Smith"},
        {"C:\\data.old\\Smith", "C:\\data.old\\Smith"},
        {"Smith.", "Smith"},
        {"a.b.c", "a.b"},
        {"", ""},
    };
    for (const TextCase& c : withoutExtension) {
        EXPECT_EQ(Misc::RemoveExtension(c.input), c.expected) << c.input.toStdString();
    }
}

TEST(Misc, EnsureTrailingBackslashAddsOneSlash) {
    // An empty path turns into the root folder, so a caller for whom empty means no folder has to
    // test for that first.
    EXPECT_EQ(Misc::EnsureTrailingBackslash(QString()), QStringLiteral("/"));
    EXPECT_EQ(Misc::EnsureTrailingBackslash(QStringLiteral("/data")), QStringLiteral("/data/"));
    EXPECT_EQ(Misc::EnsureTrailingBackslash(QStringLiteral("/data/")), QStringLiteral("/data/"));
}

TEST(Misc, BlankAndTrimNulls) {
    const QString nuls(3, QChar(0));
    EXPECT_TRUE(Misc::IsBlank(QString()));
    // Null characters count as blank, also mixed with spaces.
    EXPECT_TRUE(Misc::IsBlank(QStringLiteral("   ") + nuls));
    EXPECT_FALSE(Misc::IsBlank(QStringLiteral("  a")));

    EXPECT_EQ(Misc::TrimNulls(QStringLiteral("Smith") + QString(15, QChar(0))), QStringLiteral("Smith"));
    EXPECT_EQ(Misc::TrimNulls(QString(20, QLatin1Char(' '))), QString());
    EXPECT_EQ(Misc::TrimNulls(nuls), QString());
    // Spaces and nulls are removed from the end in any mix, while leading spaces stay. A null
    // between two letters stays as well.
    EXPECT_EQ(Misc::TrimNulls(QStringLiteral("  Jo ") + nuls + QStringLiteral(" ")), QStringLiteral("  Jo"));
    const QString inner = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    EXPECT_EQ(Misc::TrimNulls(inner), inner);
}

TEST(Misc, IsValidFileName) {
    struct Case {
        QString name;
        bool dotRequired;
        bool valid;
    };
    // When a dot is required, one at the very end is enough, as in "Jo.", but a name of dots alone
    // is refused either way. A null character makes a name invalid even at its end.
    std::vector<Case> cases = {
        {"Smith", false, true},
        {"Smith", true, false},
        {"Smith.60D", true, true},
        {"", false, false},
        {"   ", false, false},
        {QString(2, QChar(0)), false, false},
        {"a b", false, true},
        {"..", false, false},
        {".", true, false},
        {"Jo.", true, true},
        {"a" + QString(QChar(0)), false, false},
    };
    // Adds a case for each forbidden character between two plain letters, with no dot required, so
    // that character is the sole reason for the refusal.
    for (QChar bad : QStringLiteral("\\/:*?<>|\"")) cases.push_back({QStringLiteral("a") + bad + "b", false, false});
    for (const Case& c : cases) {
        EXPECT_EQ(Misc::IsValidFileName(c.name, c.dotRequired), c.valid) << c.name.toStdString() << c.dotRequired;
    }
}

TEST(Misc, CollectionHelpers) {
    Collection<QString> names;
    EXPECT_TRUE(Misc::CollectionToArray(names).isEmpty());
    names.Add(std::make_shared<QString>("Smith"), QStringLiteral("smith"));
    names.Add(std::make_shared<QString>("Jones"));
    names.Add(std::make_shared<QString>("Brown"), QStringLiteral("brown"));
    // The array keeps the order of adding and includes items that have no key.
    EXPECT_EQ(Misc::CollectionToArray(names), QStringList({"Smith", "Jones", "Brown"}));
    EXPECT_TRUE(Misc::CollectionHasKey(names, QStringLiteral("SMITH")));
    // Keys are compared without regard to case, but Jones was added without a key, and its text
    // doesn't stand in for one.
    EXPECT_FALSE(Misc::CollectionHasKey(names, QStringLiteral("Jones")));
}

TEST(Misc, DaysOrNowAndValueOrNA) {
    EXPECT_EQ(Misc::DaysOrNow(0), (std::variant<int32_t, QString>(QStringLiteral("Now"))));
    // Zero alone becomes text here; a negative count stays a number.
    EXPECT_EQ(Misc::DaysOrNow(-3), (std::variant<int32_t, QString>(-3)));
    EXPECT_EQ(Misc::ValueOrNA<int16_t>(0), (std::variant<int16_t, QString>(QStringLiteral("NA"))));
    EXPECT_EQ(Misc::ValueOrNA<int16_t>(12), (std::variant<int16_t, QString>(int16_t{12})));
    EXPECT_EQ(Misc::ValueOrNA(0.0f), (std::variant<float, QString>(QStringLiteral("NA"))));
}

TEST(Misc, MinAndMaxValueGiveTheSecondOnATie) {
    EXPECT_EQ(Misc::MinValue(1, 2), 1);
    EXPECT_EQ(Misc::MaxValue(1, 2), 2);
    EXPECT_FLOAT_EQ(Misc::MinValue(2, 1.5f), 1.5f);
    EXPECT_DOUBLE_EQ(Misc::MaxValue(0, -0.5), 0.0);
    // 0.0 and -0.0 compare equal but can be told apart.
    EXPECT_TRUE(std::signbit(Misc::MinValue(0.0, -0.0)));
    // With equal arguments the sign bit is the one trace of which was returned: here it is clear,
    // so the second, positive zero came back.
    EXPECT_FALSE(std::signbit(Misc::MinValue(-0.0, 0.0)));
    EXPECT_TRUE(std::signbit(Misc::MaxValue(0.0, -0.0)));
    EXPECT_FALSE(std::signbit(Misc::MaxValue(-0.0, 0.0)));
}

TEST(Misc, CeilingChecksTheSixteenBitRange) {
    // The range is checked after rounding up: -32768.9 becomes -32768 and fits, while 32767.01
    // becomes 32768 and overflows.
    const std::vector<std::pair<double, int16_t>> cases = {
        {1.2, 2}, {-1.2, -1}, {3.0, 3}, {0.0, 0}, {32766.5, 32767}, {-32768.0, -32768}, {-32768.9, -32768},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(Misc::Ceiling(value), expected) << value;
    for (double value : {32767.01, -32769.0, 1e300, std::numeric_limits<double>::quiet_NaN()}) {
        kyttest::ExpectKytError([&] { Misc::Ceiling(value); }, kytRtOverflow, QStringLiteral("Overflow"));
    }
}

TEST(Misc, HHMMArithmetic) {
    EXPECT_EQ(Misc::HHMMToMinutes(2359), 1439);
    EXPECT_EQ(Misc::HHMMToMinutes(930), 570);
    // Hours and minutes both take the sign: -130 is -1 hour and -30 minutes, so -90.
    EXPECT_EQ(Misc::HHMMToMinutes(-130), -90);
    // Counts forward from the second time to the first, past midnight if need be: 23:00 to 01:00
    // is 120 minutes, and the other way round 1320. Equal times give 0, not a full day.
    EXPECT_EQ(Misc::MinutesBetween(100, 2300), 120);
    EXPECT_EQ(Misc::MinutesBetween(2300, 100), 1320);
    EXPECT_EQ(Misc::MinutesBetween(600, 600), 0);
    EXPECT_EQ(Misc::MinutesBetween(0, 2359), 1);
}

TEST(Misc, NewKytTime) {
    const auto time = Misc::NewKytTime(930, -1);
    EXPECT_EQ(time->Hours(), 9);
    EXPECT_EQ(time->Minutes(), 30);
    EXPECT_EQ(time->Day(), -1);
    EXPECT_NE(Misc::NewKytTime(930, -1), time);
    kyttest::ExpectKytError([] { Misc::NewKytTime(960, 0); }, 1,
                            QStringLiteral("Invalid minutes: 60 - valid range 0 to 59"));
}

TEST(Misc, FormatHours) {
    // A small excess over a whole number drops the decimal, so 7.04 gives 7, but a value rounded
    // up to a whole number keeps it, so 12.96 gives 13.0. The tie 7.25 goes up, whereas 7.35 as a
    // float lies just below the tie and gives 7.3.
    const std::vector<std::pair<float, QString>> cases = {
        {7.0f, "7"},      {7.5f, "7.5"},  {7.04f, "7"},   {7.049f, "7"},   {7.05f, "7.1"},  {0.0f, "0"},
        {12.96f, "13.0"}, {7.25f, "7.3"}, {7.35f, "7.3"}, {-0.02f, "0.0"}, {-1.5f, "-1.5"}, {100.01f, "100"},
    };
    for (const auto& [hours, expected] : cases) EXPECT_EQ(Misc::FormatHours(hours), expected) << hours;
}

// Sets up two normal files, a hidden one and a folder whose name looks like a file's, so the tests
// can show that the kind of entry decides and not its name. GoogleTest creates a new fixture
// object for each test, and QTemporaryDir removes its folder when that object goes.
class MiscFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* name : {"Smith.60D", "Smith.60R", ".hidden"}) kyttest::WriteAll(Path(name), "x");
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("sub.60D")));
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

TEST_F(MiscFiles, FileExistsHonoursTheAttributes) {
    EXPECT_TRUE(Misc::FileExists(Path("Smith.60D")));
    EXPECT_FALSE(Misc::FileExists(Path("Jones.60D")));
    EXPECT_FALSE(Misc::FileExists(QString()));
    EXPECT_FALSE(Misc::FileExists(Path(".hidden")));
    // Hidden files and folders are found just when the matching attribute is passed.
    EXPECT_TRUE(Misc::FileExists(Path(".hidden"), Misc::kytAttrHidden));
    EXPECT_FALSE(Misc::FileExists(Path("sub.60D")));
    EXPECT_TRUE(Misc::FileExists(Path("sub.60D"), Misc::kytAttrDirectory));
}

TEST_F(MiscFiles, FileExistsTakesWildcards) {
    EXPECT_TRUE(Misc::FileExists(Path("*.60R")));
    EXPECT_TRUE(Misc::FileExists(Path("Sm?th.*")));
    EXPECT_FALSE(Misc::FileExists(Path("*.60C")));
    // The pattern fits .hidden, yet a wildcard doesn't lift the need for the hidden attribute.
    EXPECT_FALSE(Misc::FileExists(Path(".h*")));
    EXPECT_TRUE(Misc::FileExists(Path(".h*"), Misc::kytAttrHidden));
    EXPECT_FALSE(Misc::FileExists(Path("sub*")));
    // A missing folder means no match, not an error.
    EXPECT_FALSE(Misc::FileExists(m_dir.path() + "/missing/*.60D"));
}

TEST_F(MiscFiles, DeleteFileRemovesOnlyMatchingNormalFiles) {
    EXPECT_FALSE(Misc::DeleteFile(Path("Jones.60D")));
    // Folders and hidden files are passed over and stay in place; the result false says that
    // nothing was deleted.
    EXPECT_FALSE(Misc::DeleteFile(Path("sub.60D")));
    EXPECT_TRUE(QFileInfo(Path("sub.60D")).isDir());
    EXPECT_FALSE(Misc::DeleteFile(Path(".hidden")));
    EXPECT_TRUE(QFile::exists(Path(".hidden")));

    EXPECT_TRUE(Misc::DeleteFile(Path("Smith.60D")));
    EXPECT_FALSE(QFile::exists(Path("Smith.60D")));
    EXPECT_FALSE(Misc::DeleteFile(Path("Smith.60D")));

    kyttest::WriteAll(Path("Smith.60L"), "x");
    // Smith.60R from SetUp and the new Smith.60L both match, and both must go, not just the first
    // one found.
    EXPECT_TRUE(Misc::DeleteFile(Path("Smith.*")));
    EXPECT_FALSE(Misc::FileExists(Path("Smith.*")));
}

TEST_F(MiscFiles, WildcardsAreOnlyStarAndQuestionMark) {
    kyttest::WriteAll(Path("Smith 1.60D"), "x");
    kyttest::WriteAll(Path("Smith [1].60D"), "x");
    // Matching ignores case even where the file system doesn't, so this finds Smith.60D.
    EXPECT_TRUE(Misc::FileExists(Path("smith.6?d")));
    EXPECT_FALSE(Misc::FileExists(Path("Smith [2].*")));

    // Brackets are plain characters: deleting one crew member's files leaves the other's.
    EXPECT_TRUE(Misc::DeleteFile(Path("Smith [1].*")));
    EXPECT_FALSE(QFile::exists(Path("Smith [1].60D")));
    EXPECT_TRUE(QFile::exists(Path("Smith 1.60D")));
}
