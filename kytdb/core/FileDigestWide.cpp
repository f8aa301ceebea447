#include "kytdb/core/FileDigestWide.h"

// The hash's own code, inlined here alone and built for AVX2 (this file's own compile options): nothing else sees its
// names, and nothing here runs unless the processor has the instructions.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace kytdb::FileDigestWide {

bool Usable() {
#if defined(__AVX2__)
    static const bool usable = __builtin_cpu_supports("avx2");
    return usable;
#else
    return false;
#endif
}

void Update(void* state, const char* data, std::size_t size) {
    XXH3_64bits_update(static_cast<XXH3_state_t*>(state), data, size);
}

unsigned long long Of(const char* data, std::size_t size) {
    return XXH3_64bits(data, size);
}

}  // namespace kytdb::FileDigestWide
