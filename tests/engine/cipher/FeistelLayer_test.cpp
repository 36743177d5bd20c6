/*
 * Checks the layer an expanded key drives: ExpandCipherKey fills a CipherSchedule with subkeys and
 * a substitution table for one direction, FeistelLayer, LayerChain and WideFeistel apply it, and
 * CipherStages combines layers from derived key material. Each faster or batched path is compared
 * with a slower one over the same input: the layer with a round function written out here, batches
 * and runs with block-by-block calls, and chained or unchained runs with chaining done by hand.
 * Seeded generators make every test repeat exactly, and two known answers pin the key expansion
 * and layer to fixed bytes.
 */
#include "engine/cipher/FeistelLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "engine/cipher/CipherSchedule.h"
#include "engine/cipher/CipherStages.h"
#include "engine/cipher/KeyDerivation.h"
#include "engine/cipher/LayerChain.h"
#include "engine/cipher/WideFeistel.h"
#include "engine/cipher/WideVectors.h"
#include "tests/support/CipherRequests.h"
#include "tests/support/WideVectorsSwitch.h"

namespace vantorell::engine {
namespace {

using Block = std::array<std::uint8_t, kFeistelBlock>;

// Keeps the low byte of each 32-bit draw; a test's fixed seed makes its keys repeat from run to
// run.
CipherKey randomKey(std::mt19937& rng) {
    CipherKey key;
    for (auto& b : key) {
        b = static_cast<std::uint8_t>(rng());
    }
    return key;
}

Block randomBlock(std::mt19937& rng) {
    Block block;
    for (auto& b : block) {
        b = static_cast<std::uint8_t>(rng());
    }
    return block;
}

// The round function straight from its description: nibble bits scattered one by one,
// rows rotated byte by byte.
Block referenceLayer(Block block, const CipherSchedule& s) {
    // For each set nibble bit b, bit table[b][1] of row byte table[b][0] is flipped; nibble 5
    // through the first table flips row[3] bit 1 and row[6] bit 6.
    const int first[4][2] = {{3, 1}, {4, 0}, {6, 6}, {2, 5}};
    const int second[4][2] = {{5, 3}, {7, 7}, {0, 2}, {1, 4}};
    const auto scatter = [](const int(&table)[4][2], unsigned nibble, std::uint8_t* row) {
        for (int b = 0; b < 4; ++b) {
            if ((nibble >> b) & 1U) {
                row[table[b][0]] ^= static_cast<std::uint8_t>(1U << table[b][1]);
            }
        }
    };
    // Bytes 0 to 7 are the left half and bytes 8 to 15 the right; each round reads the right half
    // and changes the left.
    std::uint8_t* left = block.data();
    std::uint8_t* right = block.data() + 8;
    // Sixteen rounds of eight subkey bytes, 128 in all; round r uses subkeys r*8 to r*8+7.
    for (int r = 0; r < 16; ++r) {
        std::uint8_t t[8];
        std::uint8_t a[8] = {};
        for (int m = 0; m < 8; ++m) {
            t[m] = right[m] ^ s.subkeys[r * 8 + m];
        }
        for (int m = 0; m < 8; ++m) {
            std::uint8_t row[8] = {};
            // Bit 3 of the mirrored byte t[7 - m] picks which nibble of t[m] goes through the
            // first table: for m = 0 it is t[7], and when that bit is set the low nibble goes
            // first.
            const bool lowFirst = (t[7 - m] & 8) != 0;
            scatter(first, lowFirst ? t[m] & 15U : t[m] >> 4U, row);
            scatter(second, lowFirst ? t[m] >> 4U : t[m] & 15U, row);
            // Rotates the row by m bytes while folding it in: with m = 2, row byte 7 lands in
            // a[1].
            for (int d = 0; d < 8; ++d) {
                a[(d + m) % 8] ^= row[d];
            }
        }
        for (int m = 0; m < 8; ++m) {
            left[m] ^= s.sbox[a[m]];
        }
        // The halves are not swapped after the last round, so the same rounds serve both
        // directions and only the schedule changes, as DecipherScheduleRestoresTheBlock checks.
        if (r < 15) {
            std::swap_ranges(left, left + 8, right);
        }
    }
    return block;
}

// The sorted table reads 0 to 255 exactly when each byte value appears once, that is, when the
// table is a permutation and can be inverted.
TEST(FeistelLayerTest, SubstitutionTableIsAPermutation) {
    std::mt19937 rng(1);
    for (int i = 0; i < 50; ++i) {
        CipherSchedule s;
        ExpandCipherKey(randomKey(rng), s, CipherDirection::Encipher);
        std::array<std::uint8_t, 256> sorted = s.sbox;
        std::sort(sorted.begin(), sorted.end());
        for (int v = 0; v < 256; ++v) {
            ASSERT_EQ(sorted[v], v);
        }
    }
}

TEST(FeistelLayerTest, DecipherScheduleRestoresTheBlock) {
    std::mt19937 rng(2);
    for (int i = 0; i < 200; ++i) {
        const CipherKey key = randomKey(rng);
        CipherSchedule forward;
        CipherSchedule backward;
        ExpandCipherKey(key, forward, CipherDirection::Encipher);
        ExpandCipherKey(key, backward, CipherDirection::Decipher);
        // Both schedules share one substitution table, so only the subkeys differ between
        // directions.
        EXPECT_EQ(forward.sbox, backward.sbox);

        const Block plain = randomBlock(rng);
        Block block = plain;
        FeistelLayer(forward).apply(block.data());
        // Makes sure the layer changed the block before checking it comes back, so a layer that
        // did nothing would fail.
        EXPECT_NE(block, plain);
        FeistelLayer(backward).apply(block.data());
        EXPECT_EQ(block, plain);
    }
}

TEST(FeistelLayerTest, AgreesWithTheRoundFunctionAsDescribed) {
    std::mt19937 rng(3);
    for (int i = 0; i < 100; ++i) {
        CipherSchedule s;
        ExpandCipherKey(randomKey(rng), s, CipherDirection::Encipher);
        const Block plain = randomBlock(rng);
        Block fast = plain;
        FeistelLayer(s).apply(fast.data());
        EXPECT_EQ(fast, referenceLayer(plain, s));
    }
}

// Blocks taken two at a time through the rounds come out as when taken one by one.
TEST(FeistelLayerTest, BlocksTakenTogetherAsOneByOne) {
    std::mt19937 rng(4);
    for (const CipherDirection direction : {CipherDirection::Encipher, CipherDirection::Decipher}) {
        CipherSchedule s;
        ExpandCipherKey(randomKey(rng), s, direction);
        const FeistelLayer layer(s);
        // The counts include zero and odd counts, where taking blocks two at a time leaves one
        // block on its own.
        for (std::size_t count = 0; count <= 5; ++count) {
            std::vector<std::uint8_t> together(count * kFeistelBlock);
            for (auto& b : together) {
                b = static_cast<std::uint8_t>(rng());
            }
            std::vector<std::uint8_t> single = together;
            layer.applyBlocks(together.data(), count);
            for (std::size_t i = 0; i < count; ++i) {
                layer.apply(single.data() + i * kFeistelBlock);
            }
            EXPECT_EQ(together, single) << count;
        }
    }
}

// Continues the test's own generator rather than taking a seed as test::randomBytes does.
std::vector<std::uint8_t> randomBytes(std::mt19937& rng, std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(rng());
    }
    return bytes;
}

// The chain over the halves' images gives every block and the last chaining block as the
// layer over the bytes does, across its batches.
TEST(FeistelLayerTest, ChainedBlocksAsBlockByBlock) {
    std::mt19937 rng(5);
    for (int key = 0; key < 3; ++key) {
        CipherSchedule s;
        ExpandCipherKey(randomKey(rng), s, CipherDirection::Encipher);
        const FeistelLayer layer(s);
        const LayerChain chain(s);
        // The counts land just below, at and above multiples of 1024 blocks; with 0 the chaining
        // block must come back unchanged.
        for (const std::size_t count : {0, 1, 2, 1023, 1024, 1025, 2500}) {
            std::vector<std::uint8_t> chained = randomBytes(rng, count * kFeistelBlock);
            std::vector<std::uint8_t> layered = chained;
            Block before = randomBlock(rng);
            Block after = before;
            chain.encipher(chained.data(), count, after);
            for (std::size_t b = 0; b < count; ++b) {
                std::uint8_t* block = layered.data() + b * kFeistelBlock;
                // The expected chain by hand: each block is xored with the previous enciphered
                // block, or with the starting block for the first, then passed through the layer,
                // and the result becomes the next chaining value.
                for (int i = 0; i < kFeistelBlock; ++i) {
                    block[i] ^= before[static_cast<std::size_t>(i)];
                }
                layer.apply(block);
                std::copy(block, block + kFeistelBlock, before.begin());
            }
            EXPECT_EQ(chained, layered) << count;
            EXPECT_EQ(after, before) << count;
        }
    }
}

// Blocks apart through the images, and eight at a time through the vector registers where
// the processor has them, come out as FeistelLayer takes them, in both directions, for
// counts around the groups of blocks they take; the vector registers also decipher a
// chain, each block xored with the one read before it.
TEST(FeistelLayerTest, BlocksApartAsFeistelLayer) {
    std::mt19937 rng(7);
    for (const CipherDirection direction : {CipherDirection::Encipher, CipherDirection::Decipher}) {
        CipherSchedule s;
        ExpandCipherKey(randomKey(rng), s, direction);
        const FeistelLayer layer(s);
        const LayerChain images(s);
        for (const std::size_t count : {0, 1, 2, 3, 7, 8, 9, 31, 32, 33, 63, 65, 100, 1000}) {
            const std::vector<std::uint8_t> blocks = randomBytes(rng, count * kFeistelBlock);
            std::vector<std::uint8_t> viaBytes = blocks;
            std::vector<std::uint8_t> viaImages = blocks;
            layer.applyBlocks(viaBytes.data(), count);
            images.applyBlocks(viaImages.data(), count);
            EXPECT_EQ(viaImages, viaBytes) << count;
            if (!wideVectorsSupported()) {
                continue;
            }
            const WideFeistel wide(s);
            std::vector<std::uint8_t> viaWide = blocks;
            wide.applyBlocks(viaWide.data(), count);
            EXPECT_EQ(viaWide, viaBytes) << count;

            const Block before = randomBlock(rng);
            for (std::size_t i = 0; i < viaBytes.size(); ++i) {
                // Each expected output block is xored with the input block before it, and the
                // first with before; byte 20, for instance, is xored with blocks[4].
                viaBytes[i] ^= i < kFeistelBlock ? before[i] : blocks[i - kFeistelBlock];
            }
            // The original blocks are copied again because viaWide was changed in place above.
            viaWide = blocks;
            wide.unchainBlocks(viaWide.data(), count, before.data());
            EXPECT_EQ(viaWide, viaBytes) << count;
        }
    }
}

// Whole blocks taken a run at a time come out as taken one by one, for every stage set
// and both directions, and the tail after them too.
TEST(FeistelLayerTest, StagesOverRunsOfBlocksAsBlockByBlock) {
    std::mt19937 rng(6);
    // Here bits 1, 2, 4 and 8 map to a, b, c and d in order, unlike the stage numbers of the
    // control file; the loop covers all sixteen sets either way.
    for (int set = 0; set < 16; ++set) {
        const CipherStageFlags stages{(set & 1) != 0, (set & 2) != 0, (set & 4) != 0,
                                      (set & 8) != 0};
        for (const CipherDirection direction :
             {CipherDirection::Encipher, CipherDirection::Decipher}) {
            const CipherKeyMaterial material =
                DeriveCipherKeys(test::keyInput(3000, stages, direction));
            // Two instances from the same material, so both paths start from the same chaining
            // state.
            CipherStages runs(material, stages, direction);
            CipherStages single(material, stages, direction);
            // 187 blocks and 8 bytes: 186 blocks go through in runs of 100 and 86, and the tail
            // call gets the last whole block with the 8 leftover bytes, 24 in all, in both paths.
            std::vector<std::uint8_t> together = randomBytes(rng, 187 * kFeistelBlock + 8);
            std::vector<std::uint8_t> apart = together;
            runs.blocks(together.data(), 100);
            runs.blocks(together.data() + 100 * kFeistelBlock, 86);
            runs.tail(together.data() + 186 * kFeistelBlock, kFeistelBlock + 8);
            for (std::size_t b = 0; b < 186; ++b) {
                single.block(apart.data() + b * kFeistelBlock);
            }
            single.tail(apart.data() + 186 * kFeistelBlock, kFeistelBlock + 8);
            EXPECT_EQ(together, apart) << set << " " << static_cast<int>(direction);
        }
    }
}

// Blocks deciphered apart, as the batches of a large file take them, come out as deciphered
// one by one, with the layers over the vector registers and without them.
TEST(FeistelLayerTest, BlocksUnchainedApartAsBlockByBlock) {
    std::mt19937 rng(9);
    for (const bool withB : {false, true}) {
        const CipherStageFlags stages{true, withB, false, false};
        const CipherKeyMaterial material =
            DeriveCipherKeys(test::keyInput(3000, stages, CipherDirection::Decipher));
        const std::vector<std::uint8_t> cipher = randomBytes(rng, 100 * kFeistelBlock);
        std::vector<std::uint8_t> single = cipher;
        CipherStages oneByOne(material, stages, CipherDirection::Decipher);
        for (std::size_t b = 0; b < 100; ++b) {
            oneByOne.block(single.data() + b * kFeistelBlock);
        }
        for (const bool wide : {true, false}) {
            const test::WideVectorsSwitch use(wide);
            const CipherStages apart(material, stages, CipherDirection::Decipher);
            ASSERT_TRUE(apart.blocksStandAlone());
            std::vector<std::uint8_t> together = cipher;
            // In two runs, the second chained to the last block of the first.
            apart.unchainBlocks(together.data(), 37, apart.chaining().data());
            // The first run chains to the stages' own starting block; the second chains to block
            // 36, the last of the first run, read from cipher because together has already been
            // deciphered in place.
            apart.unchainBlocks(together.data() + 37 * kFeistelBlock, 63,
                                cipher.data() + 36 * kFeistelBlock);
            EXPECT_EQ(together, single) << withB << wide;
        }
    }
}

// Worked out with a separate model of the key expansion and the layer in Python.
TEST(FeistelLayerTest, KnownAnswers) {
    struct Case {
        CipherKey key;
        Block plain;
        Block enciphered;
    };
    // First case: key and plain both run 0 to 15; second: the key runs from 0xFF down to 0xF0 and
    // every plain byte is 0x5A.
    Case cases[2];
    for (int i = 0; i < 16; ++i) {
        cases[0].key[i] = static_cast<std::uint8_t>(i);
        cases[0].plain[i] = static_cast<std::uint8_t>(i);
        cases[1].key[i] = static_cast<std::uint8_t>(0xFF - i);
        cases[1].plain[i] = 0x5A;
    }
    cases[0].enciphered = {0x3a, 0x19, 0x05, 0xc9, 0xe2, 0xc2, 0x24, 0x84,
                           0x2c, 0x1d, 0xdc, 0x9a, 0xe5, 0x87, 0x47, 0xde};
    cases[1].enciphered = {0x0a, 0x07, 0x50, 0x33, 0xd1, 0x06, 0x5f, 0x02,
                           0xbe, 0x1f, 0xb6, 0xee, 0xae, 0x6b, 0xaf, 0x09};
    for (const Case& c : cases) {
        CipherSchedule s;
        ExpandCipherKey(c.key, s, CipherDirection::Encipher);
        Block block = c.plain;
        FeistelLayer(s).apply(block.data());
        EXPECT_EQ(block, c.enciphered);
    }
}

}  // namespace
}  // namespace vantorell::engine
