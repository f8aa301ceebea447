#include "kytdb/core/RecordRegion.h"

#include <sys/mman.h>

#include <QFile>
#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define KYT_REGION_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KYT_REGION_ASAN 1
#endif
#endif

#ifdef KYT_REGION_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace kytdb::RecordRegion {
namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;
constexpr std::size_t kSmallPage = 4096;
// Address space only: pages are made usable as blocks reach them, and take memory only once written. Far more than
// the records of the largest folder a program opens at once, and of the one it opened before.
constexpr std::size_t kReserved = std::size_t{64} << 30;
constexpr std::size_t kCommitStep = std::size_t{32} << 20;
constexpr std::size_t kAlignment = 64;
// Smaller blocks (a short history, a working list of a few weeks) come from the heap: they would not fill a large
// page, and the heap serves them faster.
constexpr std::size_t kRegionBlocksFrom = std::size_t{256} << 10;
// Freed runs shorter than this keep their pages: giving back a few pages costs more than it saves.
constexpr std::size_t kGiveBackAtLeast = std::size_t{64} << 10;

std::size_t RoundUp(std::size_t value, std::size_t step) {
    return (value + step - 1) / step * step;
}

// What the sanitizer is told of the region, so that a read past a block's end or after its release is caught
// as on the heap.
void Poison(const char* at, std::size_t bytes) {
#ifdef KYT_REGION_ASAN
    ASAN_POISON_MEMORY_REGION(at, bytes);
#else
    (void)at;
    (void)bytes;
#endif
}

void Unpoison(const char* at, std::size_t bytes) {
#ifdef KYT_REGION_ASAN
    ASAN_UNPOISON_MEMORY_REGION(at, bytes);
#else
    (void)at;
    (void)bytes;
#endif
}

bool SystemOffersLargePages() {
    if (qgetenv("KYT_RECORD_PAGES") == "small") return false;
    QFile setting(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return setting.open(QIODevice::ReadOnly) && !setting.readAll().contains("[never]");
}

class Region {
public:
    Region() : m_largePages(SystemOffersLargePages()) {
        void* reserved =
            ::mmap(nullptr, kReserved + kLargePage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (reserved == MAP_FAILED) return;
        // Aligned to a large page, so that every large page of the region can be one.
        const auto address = reinterpret_cast<std::uintptr_t>(reserved);
        m_base = reinterpret_cast<char*>(RoundUp(address, kLargePage));
    }

    bool LargePages() const { return m_base != nullptr && m_largePages; }

    bool Owns(const void* block) const {
        const char* at = static_cast<const char*>(block);
        return m_base != nullptr && at >= m_base && at < m_base + kReserved;
    }

    // Null when the region has no room (or there is no region).
    void* Allocate(std::size_t bytes) {
        const std::size_t size = RoundUp(std::max<std::size_t>(bytes, 1), kAlignment);
        const std::lock_guard lock(m_mutex);
        if (m_base == nullptr) return nullptr;
        std::size_t offset = 0;
        if (!TakeFree(size, &offset)) {
            if (size > kReserved - m_top || !Commit(m_top + size)) return nullptr;
            offset = m_top;
            m_top += size;
        }
        m_inUse += size;
        Unpoison(m_base + offset, size);
        return m_base + offset;
    }

    void Release(void* block, std::size_t bytes) {
        std::size_t offset = static_cast<std::size_t>(static_cast<char*>(block) - m_base);
        std::size_t size = RoundUp(std::max<std::size_t>(bytes, 1), kAlignment);
        const std::lock_guard lock(m_mutex);
        m_inUse -= size;
        Poison(m_base + offset, size);
        // Joined with the free runs on either side, so that the region does not crumble into pieces too small for
        // a crew member's records.
        auto next = m_free.lower_bound(offset);
        if (next != m_free.end() && next->first == offset + size) {
            size += next->second;
            next = m_free.erase(next);
        }
        if (next != m_free.begin()) {
            const auto previous = std::prev(next);
            if (previous->first + previous->second == offset) {
                offset = previous->first;
                size += previous->second;
                m_free.erase(previous);
            }
        }
        if (offset + size == m_top) {
            m_top = offset;
        } else {
            m_free.emplace(offset, size);
        }
        GiveBack(offset, size);
    }

    std::size_t InUse() {
        const std::lock_guard lock(m_mutex);
        return m_inUse;
    }

private:
    // The lowest free run that holds the size, which keeps the blocks near the region's start.
    bool TakeFree(std::size_t size, std::size_t* offset) {
        for (auto it = m_free.begin(); it != m_free.end(); ++it) {
            if (it->second < size) continue;
            *offset = it->first;
            const std::size_t rest = it->second - size;
            m_free.erase(it);
            if (rest > 0) m_free.emplace(*offset + size, rest);
            return true;
        }
        return false;
    }

    bool Commit(std::size_t end) {
        if (end <= m_committed) return true;
        const std::size_t target = std::min(RoundUp(end, kCommitStep), kReserved);
        char* from = m_base + m_committed;
        const std::size_t bytes = target - m_committed;
        if (::mprotect(from, bytes, PROT_READ | PROT_WRITE) != 0) return false;
        // A refusal leaves small pages, which work all the same.
        if (m_largePages) ::madvise(from, bytes, MADV_HUGEPAGE);
        Poison(from, bytes);
        m_committed = target;
        return true;
    }

    // The whole pages of a free run go back to the system; they read as zeros when a block takes them again.
    void GiveBack(std::size_t offset, std::size_t size) {
        const std::size_t first = RoundUp(offset, kSmallPage);
        const std::size_t end = (offset + size) / kSmallPage * kSmallPage;
        if (end <= first || end - first < kGiveBackAtLeast) return;
        ::madvise(m_base + first, end - first, MADV_DONTNEED);
    }

    std::mutex m_mutex;
    const bool m_largePages;
    char* m_base = nullptr;
    // The end of the blocks handed out; the free runs all lie below it.
    std::size_t m_top = 0;
    std::size_t m_committed = 0;
    std::map<std::size_t, std::size_t> m_free;  // offset → size
    std::size_t m_inUse = 0;
};

// Never destroyed: records held by objects that outlive the others at exit still point into it.
Region& TheRegion() {
    static Region* region = new Region;
    return *region;
}

}  // namespace

void* Allocate(std::size_t bytes) {
    if (bytes >= kRegionBlocksFrom) {
        if (void* block = TheRegion().Allocate(bytes)) return block;
    }
    return ::operator new(bytes, std::align_val_t(kAlignment));
}

void Release(void* block, std::size_t bytes) noexcept {
    if (block == nullptr) return;
    Region& region = TheRegion();
    if (region.Owns(block)) {
        region.Release(block, bytes);
    } else {
        ::operator delete(block, std::align_val_t(kAlignment));
    }
}

bool AsksForLargePages() {
    return TheRegion().LargePages();
}

std::size_t BytesInUse() {
    return TheRegion().InUse();
}

}  // namespace kytdb::RecordRegion
