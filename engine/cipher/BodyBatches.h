#pragma once
// Deciphering a large body on all cores. When the blocks stand alone (stages A and B only),
// batches of body lines are read, decoded, deciphered and written to their place in the
// output side by side: a batch's first block is chained to the last block of the line
// before it, which its worker decodes as well. Only the tail after the whole blocks waits
// for them all.

#include <cstdint>
#include <optional>

#include "engine/cipher/CipherStages.h"
#include "engine/cipher/SourceFile.h"
#include "platform/AtomicFile.h"

namespace vantorell::engine {

// True when a body of `length` bytes is worth deciphering in batches with these stages.
bool BatchesPay(const CipherStages& stages, std::uint64_t length);

// Deciphers the `length` bytes of the body that starts at offset `bodyStart` of `source`
// into `output`, gives the exclusive-or of the body characters and leaves `source` after
// the body. Gives nothing when the body does not lie in the lines the cipher writes (a line
// ended by a carriage return, a line of the wrong length or with a character that carries no
// byte, a file that ends early): what was written is then of no use, and reading the body
// line by line tells what is wrong with it.
std::optional<int> DecipherBodyInBatches(CipherStages& stages, SourceFile& source,
                                         std::uint64_t bodyStart, std::uint64_t length,
                                         AtomicFile& output);

}  // namespace vantorell::engine
