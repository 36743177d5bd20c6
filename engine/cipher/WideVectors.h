#pragma once
// The processor's 512-bit vector registers with byte permutations and bit-matrix products,
// which deciphering uses where the processor has them. Functions that use them are marked
// with VANTORELL_WIDE_TARGET, so the rest of the program runs on any processor, and are
// only called when wideVectorsSupported().

#define VANTORELL_WIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi,gfni")))

namespace vantorell::engine {

// True when this processor has the instructions and they are not turned off.
bool wideVectorsSupported();

// Turns their use off or on again, so that tests run the other way on the same processor.
void allowWideVectors(bool allowed);

}  // namespace vantorell::engine
