// Holds every #include of the product's sources against the layers table at the repository root: a file may use
// its own folder and the layers below it, never one above or beside it.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>
#include <vector>

#include "tests/architecture/LayerTable.h"

namespace {

QString SourceRoot() {
    return qEnvironmentVariable("KYT_SOURCE_DIR");
}

// Paths come back relative to the root, as the layers table names them: with root "/src",
// "/src/kytdb/core/A.h" becomes "kytdb/core/A.h". Sorting gives the faults a stable order, which
// the directory iterator does not promise.
QStringList ProductSources(const QString& root) {
    QStringList files;
    for (const QString& top : {QStringLiteral("kytdb"), QStringLiteral("platform"), QStringLiteral("kyt"),
                               QStringLiteral("packageimport")}) {
        QDirIterator it(root + "/" + top, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) files << it.next().mid(root.size() + 1);
    }
    files.sort();
    return files;
}

// The sample table runs from the lowest layer to the highest, and folders sharing a line are
// beside each other: kytdb/records may use kytdb/core but not the reverse, and platform/a may not
// use platform/b.
TEST(IncludeLayers, TableParsesAndRanksLayers) {
    const kyttest::LayerTable table =
        kyttest::LayerTable::Parse("# comment\nplatform/a platform/b\nkytdb/core\nkytdb/records\nkyt packageimport\n");
    EXPECT_EQ(table.FolderOf("kytdb/core/KytTime.h"), "kytdb/core");
    EXPECT_EQ(table.FolderOf("kyt/app/Misc.h"), "kyt");
    // A path under no listed folder yields no value, which the test below reports as a fault of
    // its own.
    EXPECT_FALSE(table.FolderOf("elsewhere/X.h").has_value());
    EXPECT_TRUE(table.MayInclude("kytdb/records", "kytdb/core"));
    EXPECT_TRUE(table.MayInclude("kytdb/records", "kytdb/records"));
    EXPECT_FALSE(table.MayInclude("kytdb/core", "kytdb/records"));
    EXPECT_FALSE(table.MayInclude("platform/a", "platform/b"));
    EXPECT_TRUE(table.MayInclude("kyt", "platform/b"));
    EXPECT_FALSE(table.MayInclude("kyt", "packageimport"));
}

// Gathers every fault before failing, so that one run shows them all; a file without a layer or
// one that cannot be read counts as a fault too.
TEST(IncludeLayers, NoIncludePointsUpOrSideways) {
    const QString root = SourceRoot();
    ASSERT_FALSE(root.isEmpty()) << "KYT_SOURCE_DIR is not set (the test is run by CTest)";
    QFile tableFile(root + "/layers.txt");
    ASSERT_TRUE(tableFile.open(QIODevice::ReadOnly));
    const kyttest::LayerTable table = kyttest::LayerTable::Parse(QString::fromUtf8(tableFile.readAll()));

    // Matches only quoted includes, with spaces allowed around the hash; system and library
    // headers in angle brackets are not checked.
    static const QRegularExpression include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    QStringList faults;
    const QStringList files = ProductSources(root);
    // Without this, a wrong root that yields no files would let the test pass with nothing
    // checked.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        const std::optional<QString> from = table.FolderOf(file);
        if (!from) {
            faults << file + ": its folder is not in layers.txt";
            continue;
        }
        QFile source(root + "/" + file);
        if (!source.open(QIODevice::ReadOnly)) {
            faults << file + ": cannot be read";
            continue;
        }
        QTextStream in(&source);
        for (int line = 1; !in.atEnd(); ++line) {
            const auto match = include.match(in.readLine());
            if (!match.hasMatch()) continue;
            const QString target = match.captured(1);
            // The target is looked up as written, not resolved against the including file's
            // folder, so includes must be spelled from the source root.
            const std::optional<QString> to = table.FolderOf(target);
            if (!to) {
                faults << QStringLiteral("%1:%2: includes \"%3\", which is outside every layer")
                              .arg(file)
                              .arg(line)
                              .arg(target);
            } else if (!table.MayInclude(*from, *to)) {
                // Reads for example: kytdb/core/X.h:12: kytdb/core may not include
                // "kytdb/records/Y.h" (kytdb/records).
                faults << QStringLiteral("%1:%2: %3 may not include \"%4\" (%5)")
                              .arg(file)
                              .arg(line)
                              .arg(*from)
                              .arg(target, *to);
            }
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

}  // namespace
