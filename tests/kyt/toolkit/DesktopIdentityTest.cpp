// The icon and desktop entry that both programs announce: the icon must be in the program itself at its sizes,
// and each entry they name must be one the project installs.
#include <gtest/gtest.h>
#include <QFileInfo>
#include <QProcessEnvironment>

#include "kyt/toolkit/DesktopIdentity.h"

namespace {

TEST(DesktopIdentityTest, ProgramIconIsBuiltInAtEachSize) {
    const QIcon icon = kyt::DesktopIdentity::ProgramIcon();
    for (const int size : {48, 256}) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
        const QImage picture = icon.pixmap(size).toImage();
        ASSERT_FALSE(picture.isNull()) << size;
        // Drawn, not blank: the page and the clock show in the middle of the picture.
        EXPECT_GT(qAlpha(picture.pixel(size / 2, size / 2)), 0) << size;
    }
}

TEST(DesktopIdentityTest, EntriesNamedAreTheInstalledOnes) {
    const QString desktop = QProcessEnvironment::systemEnvironment().value("KYT_SOURCE_DIR") + "/desktop/";
    for (const char* entry : {kyt::DesktopIdentity::kProgramEntry, kyt::DesktopIdentity::kPackageImportEntry}) {
        EXPECT_TRUE(QFileInfo(desktop + entry + ".desktop").isFile()) << entry;
    }
}

}  // namespace
