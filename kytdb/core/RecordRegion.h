#pragma once

#include <cstddef>
#include <new>

// The memory that a data folder's day records are kept in: one region of address space for all of them, asked of
// the system in large (2 MiB) pages where it hands them out. The records of a large folder take hundreds of
// megabytes, read into fresh memory at every open, and on some machines, virtual ones above all, every small page
// of fresh memory costs a fault of tens of microseconds: most of an open's time. One large page takes one fault
// where 512 small pages took one each. The region is the library's own, so every program that links it gets this
// without starting itself again under the C library's tunables. Safe for use from several threads.
namespace kytdb::RecordRegion {

// A block of at least `bytes` bytes, aligned for any record; std::bad_alloc when neither the region nor the heap
// has room. Small blocks, and every block where the system gives no region, come from the heap.
void* Allocate(std::size_t bytes);
// Gives back a block of Allocate with the size it was asked for; the pages no block uses any more go back to the
// system.
void Release(void* block, std::size_t bytes) noexcept;

// Whether the region asks the system for large pages: not where the system has switched them off, nor when the
// environment variable KYT_RECORD_PAGES is "small" (kept for measuring what the large pages bring).
bool AsksForLargePages();
// The bytes of the blocks handed out and not yet given back.
std::size_t BytesInUse();

}  // namespace kytdb::RecordRegion

namespace kytdb {

// A standard allocator over the record region, for the containers that hold day records.
template <class T>
class RegionAllocator {
public:
    using value_type = T;

    RegionAllocator() noexcept = default;
    template <class U>
    RegionAllocator(const RegionAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(RecordRegion::Allocate(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept { RecordRegion::Release(block, count * sizeof(T)); }

    template <class U>
    bool operator==(const RegionAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace kytdb
