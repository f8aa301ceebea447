#include "kytdb/records/ReadElsewhere.h"

#include <atomic>

namespace kytdb {
namespace {

std::atomic<ReadElsewhere::OfThread>& Installed() {
    static std::atomic<ReadElsewhere::OfThread> installed{nullptr};
    return installed;
}

}  // namespace

void ReadElsewhere::Install(OfThread ofThread) {
    Installed().store(ofThread);
}

const ReadElsewhere* ReadElsewhere::OfThisThread() {
    const OfThread ofThread = Installed().load(std::memory_order_relaxed);
    return ofThread ? ofThread() : nullptr;
}

QString ReadElsewhere::PathOf(const QString& path) {
    const ReadElsewhere* shown = OfThisThread();
    if (!shown || shown->IsEmpty()) return path;
    const QString elsewhere = shown->Elsewhere(path);
    return elsewhere.isEmpty() ? path : elsewhere;
}

}  // namespace kytdb
