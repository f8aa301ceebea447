#include "kytdb/folder/CrewFolderListing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/folder/DayFileGone.h"
#include "tests/support/TestSupport.h"

namespace {

// A listing tells whether the folder changed while it read the entries: the system lists each entry as it stood when
// reached, so another program's rename that began and ended within the listing can leave the crew member under
// neither name, with no working folder seen.
TEST(CrewFolderListingTest, AListingTellsWhetherTheFolderChangedWhileItWasRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* file : {"Ann.60D", "Ann.60C", "Cat.60D", "Cat.60C"})
        kyttest::WriteAll(QDir(dir.path()).filePath(QString::fromLatin1(file)), "days");
    const struct {
        const char* what;
        std::function<void()> meanwhile;
        bool changed;
    } cases[] = {
        {"nothing", [] {}, false},
        {"a rename",
         [&] {
             for (const char* extension : {".60D", ".60C"}) {
                 ASSERT_TRUE(QFile::rename(dir.filePath(QStringLiteral("Ann") + extension),
                                           dir.filePath(QStringLiteral("Bob") + extension)));
             }
         },
         true},
        {"a file written in place", [&] { kyttest::WriteAll(dir.filePath(QStringLiteral("Cat.60D")), "more days"); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kytdb::CrewFolderListing::SetTestWhileListing(c.meanwhile);
        const kytdb::CrewFolderListing listing = kytdb::CrewFolderListing::Of(dir.path(), 100);
        kytdb::CrewFolderListing::SetTestWhileListing({});
        EXPECT_EQ(listing.ChangedWhileListed, c.changed);
        EXPECT_FALSE(kytdb::CrewFolderListing::Of(dir.path(), 100).ChangedWhileListed);
    }
}

// Crew files whose names are not UTF-8 text (another computer's encoding) are no crew member's: looked up by the
// name as decoded, "Jos\xE9" and "Jos\xE8" would both be "Jos\uFFFD", whose files are neither's. They are left out,
// each under a name that tells it apart and that no look takes for a crew member, whatever stands there, and their
// other files make no name spelt several ways. A day file whose text spells such a byte out ("Jos\xE9" with a
// backslash) is shown apart from it.
TEST(CrewFolderListingTest, DayFilesWhoseNamesAreNoTextAreLeftOutEachUnderItsOwnShownName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    kyttest::WriteAll(dir.filePath(QStringLiteral("Ann.60D")), "days");
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    for (const char* name :
         {"Jos\xE9.60D", "Jos\xE9.60C", "Jos\xE8.60D", "Jos\xE8.60C", "JOS\xE8.60C", "Jos\\xE9.60D"}) {
        std::FILE* file = std::fopen((folder + name).constData(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("days", file);
        std::fclose(file);
    }
    ASSERT_EQ(::mkdir((folder + "Max\xE9.60D").constData(), 0755), 0);
    ASSERT_EQ(::symlink("Ann.60D", (folder + "Zed\xFF.60D").constData()), 0);
    const QStringList leftOut{"Jos\\x5CxE9.60D", "Jos\\xE8.60D", "Jos\\xE9.60D", "Max\\xE9.60D", "Zed\\xFF.60D"};
    const kytdb::CrewFolderListing listing = kytdb::CrewFolderListing::Of(dir.path(), 100);
    EXPECT_EQ(listing.Names, QStringList{"Ann"});
    EXPECT_EQ(listing.LeftOut, leftOut);
    EXPECT_TRUE(listing.OddDayFiles.isEmpty()) << listing.OddDayFiles.join(u',').toStdString();
    EXPECT_TRUE(listing.Spellings.isEmpty());
    kytdb::KytDatabase database;
    database.OpenDatabase(dir.path());
    EXPECT_EQ(database.PilotFilesLeftOut(), leftOut);
    // Ann alone, who has no settings file: no name that is no text is taken for a crew member's.
    EXPECT_EQ(database.DamagedPilotNames(), QStringList{"Ann"});
    database.CloseDatabase();
    // QTemporaryDir removes by decoded names, which these are not.
    std::filesystem::remove_all(folder.toStdString());
}

}  // namespace

// The files of a name without a day file in any spelling are given apart, by the stem of the first in the order of
// names: a day file in another spelling, or one that is no regular file (told as damaged), is theirs all the same,
// and the administrator's settings or a pending logbook change are no crew member's files.
TEST(CrewFolderListingTest, FilesOfANameWithoutItsDayFileAreGivenApartInAnySpelling) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* file :
         {"Ann.60D", "ann.60C", "Bob.60C", "BOB.60L", "bob.60A", "Cat.60C", "Admin.60C", "Dan.60L.pending", "Eve.60R"})
        kyttest::WriteAll(dir.filePath(QString::fromLatin1(file)), "days");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Cat.60D")));
    const kytdb::CrewFolderListing listing = kytdb::CrewFolderListing::Of(dir.path(), 100);
    EXPECT_EQ(listing.Names, QStringList{"Ann"});
    ASSERT_EQ(listing.WithoutDayFile.size(), 2);
    EXPECT_EQ(listing.WithoutDayFile[0].Name, QStringLiteral("bob"));
    EXPECT_EQ(listing.WithoutDayFile[0].Files, (QStringList{"bob.60A", "Bob.60C", "BOB.60L"}));
    EXPECT_EQ(listing.WithoutDayFile[1].Name, QStringLiteral("Eve"));
    EXPECT_EQ(listing.WithoutDayFile[1].Files, QStringList{"Eve.60R"});
}

// A group of files without a day file is named by the first of its stems that a crew member could have: "ſam.60C"
// (a long s, which folds to "s") sorts before "Sam.60R" and is no crew member's name, but Sam's file stays all the same
// and is told under his name.
TEST(CrewFolderListingTest, FilesWithoutADayFileAreNamedByTheirFirstStemThatIsACrewMembersName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& file : {QStringLiteral("Ann.60D"), QStringLiteral("Sam.60R"), QString::fromUtf8("ſam.60C")})
        kyttest::WriteAll(dir.filePath(file), "days");
    const kytdb::CrewFolderListing listing = kytdb::CrewFolderListing::Of(dir.path(), 100);
    ASSERT_EQ(listing.WithoutDayFile.size(), 1);
    EXPECT_EQ(listing.WithoutDayFile[0].Name, QStringLiteral("Sam"));
    EXPECT_EQ(listing.WithoutDayFile[0].Files, (QStringList{QString::fromUtf8("ſam.60C"), "Sam.60R"}));
}

// Ann's day file is gone while another program saves Bob at full pace (his pending-days file comes and goes as the
// folder is listed, which moves the folder's stamp): the files that stay are told once a listing holds still, and
// told as undecided where none held still within the looks again; never passed over.
TEST(CrewFolderListingTest, ADayFileGoneIsToldBesideAnotherProgramsSaves) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* file : {"Ann.60C", "Bob.60D", "Bob.60L"})
        kyttest::WriteAll(dir.filePath(QString::fromLatin1(file)), "days");
    const QString pending = dir.filePath(QStringLiteral("Bob.60L.pending"));
    for (const int disturbed : {1, 1000}) {
        SCOPED_TRACE(disturbed == 1 ? "the second listing holds still" : "no listing holds still");
        int saves = disturbed;
        kytdb::CrewFolderListing::SetTestWhileListing([&] {
            if (saves-- <= 0) return;
            if (QFile::exists(pending)) {
                ASSERT_TRUE(QFile::remove(pending));
            } else {
                kyttest::WriteAll(pending, "dates");
            }
        });
        const kytdb::CrewFolderListing listing = kytdb::CrewFolderListing::Of(dir.path(), 100);
        EXPECT_TRUE(listing.ChangedWhileListed);
        const std::vector<kytdb::DayFileGone> gone = kytdb::DayFileGone::Of(listing, dir.path(), {});
        kytdb::CrewFolderListing::SetTestWhileListing({});
        ASSERT_EQ(gone.size(), 1u);
        EXPECT_EQ(gone[0].Name, QStringLiteral("Ann"));
        EXPECT_EQ(gone[0].Files, QStringList{dir.filePath(QStringLiteral("Ann.60C"))});
        EXPECT_EQ(gone[0].Undecided, disturbed > 1);
        const QString told = gone[0].Text();
        EXPECT_TRUE(told.contains(disturbed > 1 ? QStringLiteral("could not be told") : QStringLiteral("is missing")))
            << told.toStdString();
    }
}
