// The libFuzzer targets whose input lays out a folder as well as a file's bytes (a change's journal, a lock file):
// built once for each with KYT_FUZZ_HARNESS naming the harness's namespace, whose Open() runs one input and tells
// the faults that no input may cause.
#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/JournalHarness.h"
#include "fuzz/LockFileHarness.h"

namespace harness = kytfuzz::KYT_FUZZ_HARNESS;

// With KYT_FUZZ_SEED_DIR set, the harness's seeds are put there first, as a start for the corpus.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kytfuzz::Prepare();
    if (const char* dir = std::getenv("KYT_FUZZ_SEED_DIR")) {
        const QDir seeds(QString::fromLocal8Bit(dir));
        QDir().mkpath(seeds.path());
        int number = 0;
        for (const QByteArray& seed : harness::Seeds()) {
            QFile out(seeds.filePath(QStringLiteral("seed-%1").arg(++number)));
            if (out.open(QIODevice::WriteOnly)) out.write(seed);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const kytfuzz::OpenOutcome outcome =
        harness::Open(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (outcome.faults.isEmpty()) return 0;
    for (const QString& fault : outcome.faults) std::fprintf(stderr, "fault: %s\n", qPrintable(fault));
    std::abort();
}
