#pragma once
// One keyed Feistel layer over eight blocks at a time in the processor's 512-bit vector
// registers, for blocks that do not depend on each other (deciphering). The round's
// spreading is linear over the bits and turns a rotation of its input by a byte into the
// same rotation of its output, so it is eight byte-wise bit-matrix products of the input
// rotated; the substitution is a byte permutation over four registers. Only for use where
// wideVectorsSupported().

#include <cstddef>
#include <cstdint>

#include "engine/cipher/CipherSchedule.h"

namespace vantorell::engine {

class WideFeistel {
public:
    explicit WideFeistel(const CipherSchedule& schedule);

    // Each of `count` blocks in place through the layer, as FeistelLayer::applyBlocks.
    void applyBlocks(std::uint8_t* blocks, std::size_t count) const;
    // Deciphers `count` blocks of a chain in place: each through the layer, then xored with
    // the cipher block before it, `before` for the first (read before anything is written).
    void unchainBlocks(std::uint8_t* blocks, std::size_t count, const std::uint8_t* before) const;

private:
    alignas(64) std::uint8_t sbox_[256] = {};
    std::uint64_t subkeys_[kFeistelRounds] = {};
};

}  // namespace vantorell::engine
