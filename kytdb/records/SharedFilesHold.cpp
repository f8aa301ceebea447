#include "kytdb/records/SharedFilesHold.h"

#include <atomic>
#include <stdexcept>

namespace kytdb {
namespace {

std::atomic<SharedFilesHold::Take>& Installed() {
    static std::atomic<SharedFilesHold::Take> installed{nullptr};
    return installed;
}

}  // namespace

void SharedFilesHold::Install(Take take) {
    Installed().store(take);
}

SharedFilesHold::SharedFilesHold(const QString& folder) {
    const Take take = Installed().load(std::memory_order_relaxed);
    // A change of shared files without their hold could give one record number to two programs' records.
    if (!take) throw std::logic_error("No hold of a folder's shared files is installed");
    m_held = take(folder);
}

}  // namespace kytdb
