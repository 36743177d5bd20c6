/*
 * Carries out one run's stages on 16-byte blocks and on the tail. The chaining block, the
 * byte-step state and the key stream advance with every call, so block(), blocks() and tail() must
 * see the bytes in file order. Enciphering runs C, then the chaining xor and the layers, then D;
 * deciphering runs D, the layers, the xor, then C. unchainBlocks() is const and works from a given
 * previous cipher block, which lets blocks be deciphered apart. setChaining() then restores the
 * sequential state before the tail.
 */
#include "engine/cipher/CipherStages.h"

#include <algorithm>
#include <vector>

#include "engine/cipher/WideVectors.h"

namespace vantorell::engine {

CipherStages::CipherStages(const CipherKeyMaterial& material, const CipherStageFlags& stages,
                           CipherDirection direction)
    : stages_(stages),
      direction_(direction),
      main_(material.mainLayer),
      second_(material.secondLayer),
      third_(material.thirdLayer),
      chaining_(material.chainingStart),
      byteStep_(material.byteStep, direction),
      stream_(material.keyStream) {
    // The second and third layers only ever follow the main layer.
    stages_.b = stages_.a && stages_.b;
    // The images' round lookups take most of the first-level cache: for one layer they
    // pay, for three they would not stay there.
    if (stages_.a && !stages_.b) {
        // `chain_` is built in either direction whenever the main layer stands alone: blocks()
        // uses it when enciphering, and unlayerBlocks() uses it when no wide layer was built.
        chain_ = std::make_unique<LayerChain>(material.mainLayer);
    }
    if (stages_.a && direction_ == CipherDirection::Decipher && wideVectorsSupported()) {
        wide_[0].emplace(material.mainLayer);
        if (stages_.b) {
            wide_[1].emplace(material.secondLayer);
            wide_[2].emplace(material.thirdLayer);
        }
    }
}

bool CipherStages::blocksStandAlone() const {
    return direction_ == CipherDirection::Decipher && stages_.a && !stages_.c && !stages_.d;
}

const LayerChain* CipherStages::imageChain() const {
    const bool alone = direction_ == CipherDirection::Encipher && !stages_.c && !stages_.d;
    return alone ? chain_.get() : nullptr;
}

void CipherStages::setChaining(const std::uint8_t* block) {
    std::copy(block, block + kFeistelBlock, chaining_.begin());
}

void CipherStages::unchainBlocks(std::uint8_t* blocks, std::size_t count,
                                 const std::uint8_t* before) const {
    // With the main layer alone on wide vectors, the wide layer does the whole unchaining. With
    // three layers the wide layers are still used, through unlayerBlocks() below.
    if (wide_[0] && !stages_.b) {
        wide_[0]->unchainBlocks(blocks, count, before);
        return;
    }
    // Each worker keeps its copy of the cipher blocks from batch to batch: a fresh one of a
    // batch's size would be mapped and faulted in anew each time.
    thread_local std::vector<std::uint8_t> cipher;
    // The cipher blocks are copied first because unlayerBlocks() overwrites them in place, and
    // each block's xor needs the cipher block before it. With count 2, bytes 0..15 are xored with
    // `before` and bytes 16..31 with the copy's bytes 0..15; with count 0 nothing is xored.
    cipher.assign(blocks, blocks + count * kFeistelBlock);
    unlayerBlocks(blocks, count);
    for (std::size_t i = 0; i < kFeistelBlock && i < cipher.size(); ++i) {
        blocks[i] ^= before[i];
    }
    for (std::size_t i = kFeistelBlock; i < cipher.size(); ++i) {
        blocks[i] ^= cipher[i - kFeistelBlock];
    }
}

// The layers are undone in the reverse of layersForward's order: third, second, then main.
void CipherStages::unlayerBlocks(std::uint8_t* blocks, std::size_t count) const {
    if (wide_[0]) {
        if (stages_.b) {
            wide_[2]->applyBlocks(blocks, count);
            wide_[1]->applyBlocks(blocks, count);
        }
        wide_[0]->applyBlocks(blocks, count);
        return;
    }
    if (chain_) {
        chain_->applyBlocks(blocks, count);
        return;
    }
    if (stages_.b) {
        third_.applyBlocks(blocks, count);
        second_.applyBlocks(blocks, count);
    }
    main_.applyBlocks(blocks, count);
}

void CipherStages::layersForward(std::uint8_t* bytes) const {
    main_.apply(bytes);
    if (stages_.b) {
        second_.apply(bytes);
        third_.apply(bytes);
    }
}

// Both directions call the same apply(); whether a pass undoes the layers depends on the schedule
// direction the material was derived with.
void CipherStages::layersBackward(std::uint8_t* bytes) const {
    if (stages_.b) {
        third_.apply(bytes);
        second_.apply(bytes);
    }
    main_.apply(bytes);
}

void CipherStages::chain(std::uint8_t* bytes) const {
    for (std::size_t i = 0; i < kFeistelBlock; ++i) {
        bytes[i] ^= chaining_[i];
    }
}

void CipherStages::stepBytes(std::uint8_t* bytes, std::size_t count) {
    if (stages_.c) {
        for (std::size_t i = 0; i < count; ++i) {
            bytes[i] = byteStep_.apply(bytes[i]);
        }
    }
}

void CipherStages::streamBytes(std::uint8_t* bytes, std::size_t count) {
    if (stages_.d) {
        for (std::size_t i = 0; i < count; ++i) {
            bytes[i] ^= stream_.draw();
        }
    }
}

void CipherStages::block(std::uint8_t* bytes) {
    if (direction_ == CipherDirection::Encipher) {
        stepBytes(bytes, kFeistelBlock);
        if (stages_.a) {
            chain(bytes);
            layersForward(bytes);
            // The enciphered block becomes the chaining block for the next one, which ties each
            // block to all the blocks before it.
            std::copy(bytes, bytes + kFeistelBlock, chaining_.begin());
        }
        streamBytes(bytes, kFeistelBlock);
        return;
    }
    streamBytes(bytes, kFeistelBlock);
    if (stages_.a) {
        // The cipher block is kept before layersBackward() overwrites it, because it is what the
        // next block is chained with.
        std::array<std::uint8_t, kFeistelBlock> kept;
        std::copy(bytes, bytes + kFeistelBlock, kept.begin());
        layersBackward(bytes);
        chain(bytes);
        chaining_ = kept;
    }
    stepBytes(bytes, kFeistelBlock);
}

void CipherStages::blocks(std::uint8_t* bytes, std::size_t count) {
    if (!chain_ || direction_ != CipherDirection::Encipher) {
        for (std::size_t b = 0; b < count; ++b) {
            block(bytes + b * kFeistelBlock);
        }
        return;
    }
    // The byte stages take the bytes in the same order either way; the chaining ties each
    // block only to the one before it.
    stepBytes(bytes, count * kFeistelBlock);
    chain_->encipher(bytes, count, chaining_);
    streamBytes(bytes, count * kFeistelBlock);
}

void CipherStages::tail(std::uint8_t* bytes, std::size_t count) {
    // The layers are used only when the tail holds more than one block. For 20 bytes, the first 16
    // are chained and layered as a block, and `last` starts at byte 4; bytes 4..19 are then
    // layered again without chaining, so bytes 4..15 pass the layers twice. Tails of 1..16 bytes
    // get only stages C and D.
    const bool layers = stages_.a && count > kFeistelBlock;
    std::uint8_t* last = layers ? bytes + (count - kFeistelBlock) : bytes;
    if (direction_ == CipherDirection::Encipher) {
        stepBytes(bytes, count);
        if (layers) {
            chain(bytes);
            layersForward(bytes);
            std::copy(bytes, bytes + kFeistelBlock, chaining_.begin());
            layersForward(last);
        }
        streamBytes(bytes, count);
        return;
    }
    streamBytes(bytes, count);
    if (layers) {
        // The overlapping block was layered last, so it is undone first. The chaining block is not
        // updated after the tail.
        layersBackward(last);
        layersBackward(bytes);
        chain(bytes);
    }
    stepBytes(bytes, count);
}

}  // namespace vantorell::engine
