#include "platform/zip/SyncedZipFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// One step of a write through the zip file's source, as libzip's source calls make it.
struct Step {
    enum { Write, Seek } kind;
    zip_int64_t amount;
    int whence;
};

// Where each step leaves the position, and the file as written at the end, as a plain file gives them: the end that
// SEEK_END counts from is the last byte written, never a place only sought past it.
TEST(SyncedZipFileTest, ASeekFromTheEndCountsFromTheLastByteWrittenAsAFileDoes) {
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"a seek past the end, then from the end",
         {{Step::Write, 1, 0}, {Step::Seek, 65, SEEK_SET}, {Step::Seek, 156, SEEK_END}, {Step::Write, 2, 0}}},
        {"back from the end of bytes still buffered", {{Step::Write, 10, 0}, {Step::Seek, -4, SEEK_END}}},
        {"a gap written past the end", {{Step::Seek, 20, SEEK_SET}, {Step::Write, 3, 0}, {Step::Seek, 0, SEEK_END}}},
        {"from the end after going back",
         {{Step::Write, 30, 0}, {Step::Seek, 5, SEEK_SET}, {Step::Seek, -1, SEEK_END}}},
        {"a buffer's worth and more",
         {{Step::Write, 70000, 0}, {Step::Seek, 100, SEEK_SET}, {Step::Write, 5, 0}, {Step::Seek, 8, SEEK_END}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString zipPath = folder.filePath(QStringLiteral("out.zip"));
        const QString plainPath = folder.filePath(QStringLiteral("plain"));
        std::FILE* plain = std::fopen(QFile::encodeName(plainPath).constData(), "w+b");
        ASSERT_NE(plain, nullptr);

        kyt::platform::SyncedZipFile file(zipPath);
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = file.NewSource(&error);
        ASSERT_NE(source, nullptr);
        ASSERT_EQ(zip_source_begin_write(source), 0);
        char fill = 'a';
        for (const Step& step : c.steps) {
            if (step.kind == Step::Write) {
                const std::string bytes(size_t(step.amount), fill++);
                ASSERT_EQ(zip_source_write(source, bytes.data(), zip_uint64_t(bytes.size())), step.amount);
                ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), plain), bytes.size());
            } else {
                ASSERT_EQ(zip_source_seek_write(source, step.amount, step.whence), 0);
                ASSERT_EQ(std::fseek(plain, long(step.amount), step.whence), 0);
            }
            EXPECT_EQ(zip_source_tell_write(source), std::ftell(plain));
        }
        ASSERT_EQ(zip_source_commit_write(source), 0);
        zip_source_free(source);
        zip_error_fini(&error);
        std::fclose(plain);

        QFile written(zipPath);
        QFile expected(plainPath);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), expected.readAll());
    }
}

}  // namespace
