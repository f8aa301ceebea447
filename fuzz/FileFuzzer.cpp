// One libFuzzer target per file of the data folder: built once for each kind with KYT_FUZZED_FILE naming it.
#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>

#include "fuzz/FolderHarness.h"

namespace {

constexpr kytfuzz::FolderFile kFile = kytfuzz::FolderFile::KYT_FUZZED_FILE;

}  // namespace

// With KYT_FUZZ_SEED_DIR set, the valid file of the seed folder is put there first, as a start for the corpus.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kytfuzz::Prepare();
    if (const char* dir = std::getenv("KYT_FUZZ_SEED_DIR")) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        QFile seed(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("seed")));
        if (seed.open(QIODevice::WriteOnly)) seed.write(kytfuzz::SeedBytes(kFile));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kytfuzz::OpenWithFile(kFile, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
