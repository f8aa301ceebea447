// The C library's tunables that the program starts itself again with: large pages added to what the user set,
// never a second restart, never over the user's own choice about large pages.
#include <gtest/gtest.h>

#include "kyt/app/LargePageMemory.h"

namespace {

TEST(LargePageMemoryTest, TunablesWith) {
    const QByteArray ours = "glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=67108864";
    const struct {
        QByteArray given;
        QByteArray expected;
    } cases[] = {
        {"", ours},
        {"glibc.pthread.rseq=0", "glibc.pthread.rseq=0:" + ours},
        // Set already: by the restart itself, or by the user either way.
        {ours, ours},
        {"glibc.malloc.hugetlb=0", "glibc.malloc.hugetlb=0"},
        {"glibc.malloc.check=3:glibc.malloc.hugetlb=2", "glibc.malloc.check=3:glibc.malloc.hugetlb=2"},
    };
    for (const auto& c : cases) EXPECT_EQ(kyt::LargePageMemory::TunablesWith(c.given), c.expected) << c.given.data();
}

}  // namespace
