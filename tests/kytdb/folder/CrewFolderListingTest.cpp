#include "kytdb/folder/CrewFolderListing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

}  // namespace
