#pragma once

#include <cstddef>

// The digest's hash over the processor's wide vector instructions (AVX2) where it has them: the same values as the
// hash's code for every processor (XXH3 computes one result on every instruction set), in about half the steps, which a
// load of files written just now pays over every byte it reads.
namespace kytdb::FileDigestWide {

// Whether this processor can run Update.
bool Usable();
// XXH3_64bits_update on the hash state of FileDigest (an XXH3_state_t of the inlined header).
void Update(void* state, const char* data, std::size_t size);
// XXH3_64bits of the bytes at once (FileDigest::Of).
unsigned long long Of(const char* data, std::size_t size);

}  // namespace kytdb::FileDigestWide
