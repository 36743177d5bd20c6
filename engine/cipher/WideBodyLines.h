#pragma once
// Full body lines decoded in the processor's 512-bit vector registers, a line at a time:
// its 64 byte characters and their lead characters gathered by byte permutations, the
// quotients of the leads looked up the same way. Only for use where wideVectorsSupported().

#include <cstddef>
#include <cstdint>

namespace vantorell::engine {

// The characters of a full body line with its blank and its line feed.
inline constexpr std::size_t kFullBodyLineText = 82;

// Decodes `lines` full body lines from `text`, each kFullBodyLineText characters, into 64
// bytes each at `out`, and xors their body characters into `check`. False when one of them
// is not a blank, 80 characters and a line feed, or when DecodeBodyLine would refuse it;
// what was written to `out` and `check` is then of no use.
bool DecodeFullBodyLines(const char* text, std::size_t lines, std::uint8_t* out, unsigned& check);

}  // namespace vantorell::engine
