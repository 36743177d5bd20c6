#include "engine/cipher/ByteStep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "common/Scrambler.h"
#include "engine/cipher/TableBuilder.h"

namespace vantorell::engine {
namespace {

std::string randomText(std::mt19937& rng, std::size_t length) {
    std::uniform_int_distribution<int> c(33, 126);
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += static_cast<char>(c(rng));
    }
    return text;
}

template <std::size_t N>
std::vector<std::uint8_t> bytesOf(const std::uint8_t (&bytes)[N]) {
    return {bytes, bytes + N};
}

bool isPermutation(std::vector<std::uint8_t> table) {
    std::sort(table.begin(), table.end());
    for (int v = 0; v < 256; ++v) {
        if (table[v] != v) {
            return false;
        }
    }
    return true;
}

TEST(ByteStepTest, EveryTableIsAPermutation) {
    const ByteStepMaterial m = BuildByteStepTables("Ab3$xyz", "Q!w9", CipherDirection::Encipher);
    for (const auto& table : m.tables) {
        EXPECT_TRUE(isPermutation(bytesOf(table)));
    }
}

TEST(ByteStepTest, BothDirectionsShareTheStateAndInvertTheLayerTables) {
    const ByteStepMaterial e = BuildByteStepTables("first text", "2nd", CipherDirection::Encipher);
    const ByteStepMaterial d = BuildByteStepTables("first text", "2nd", CipherDirection::Decipher);
    EXPECT_EQ(bytesOf(e.counter), bytesOf(d.counter));
    EXPECT_EQ(bytesOf(e.roundBytes), bytesOf(d.roundBytes));
    for (int i = 0; i < kByteStepStateTables; ++i) {
        EXPECT_EQ(bytesOf(e.tables[i]), bytesOf(d.tables[i])) << i;
    }
    for (int i = kByteStepStateTables; i < kByteStepTables; ++i) {
        for (int v = 0; v < 256; ++v) {
            ASSERT_EQ(d.tables[i][e.tables[i][v]], v) << i;
        }
    }
}

// For one state the step maps 0..255 onto 0..255, and the deciphering step of the same
// state takes each value back.
TEST(ByteStepTest, StepIsAPermutationAndItsInverseUndoesIt) {
    std::mt19937 rng(4);
    for (int round = 0; round < 5; ++round) {
        const std::string t1 = randomText(rng, 1 + rng() % 60);
        const std::string t2 = randomText(rng, 1 + rng() % 60);
        ByteStep forward(BuildByteStepTables(t1, t2, CipherDirection::Encipher),
                         CipherDirection::Encipher);
        ByteStep backward(BuildByteStepTables(t1, t2, CipherDirection::Decipher),
                          CipherDirection::Decipher);
        // Advance both states a little, as a run would.
        for (int i = 0; i < 37; ++i) {
            ASSERT_EQ(backward.apply(forward.apply(static_cast<std::uint8_t>(i))), i);
        }
        std::uint8_t image[256] = {};
        for (int a = 0; a < 256; ++a) {
            ByteStep f = forward;
            ByteStep b = backward;
            image[a] = f.apply(static_cast<std::uint8_t>(a));
            EXPECT_EQ(b.apply(image[a]), a);
        }
        EXPECT_TRUE(isPermutation(bytesOf(image)));
    }
}

TEST(ByteStepTest, LongRunsRoundTrip) {
    ByteStep forward(BuildByteStepTables("abc", "xyz", CipherDirection::Encipher),
                     CipherDirection::Encipher);
    ByteStep backward(BuildByteStepTables("abc", "xyz", CipherDirection::Decipher),
                      CipherDirection::Decipher);
    std::mt19937 rng(9);
    // Past 65536 bytes the counter carries into its third byte.
    for (int i = 0; i < 70000; ++i) {
        const auto a = static_cast<std::uint8_t>(rng());
        ASSERT_EQ(backward.apply(forward.apply(a)), a) << i;
    }
}

// Worked out with a separate model of the table builder and the step in Python.
TEST(ByteStepTest, KnownAnswers) {
    ByteStep step(BuildByteStepTables("Ab3$xyz", "Q!w9", CipherDirection::Encipher),
                  CipherDirection::Encipher);
    std::vector<int> got;
    for (const int a : {0, 1, 2, 3, 255, 128, 7, 7}) {
        got.push_back(step.apply(static_cast<std::uint8_t>(a)));
    }
    EXPECT_EQ(got, (std::vector<int>{177, 165, 18, 84, 196, 4, 243, 160}));
}

TEST(ByteStepTest, TableBuilderRefusesEmptyTexts) {
    EXPECT_THROW(BuildByteStepTables("", "x", CipherDirection::Encipher), ScramblerError);
    EXPECT_THROW(BuildByteStepTables("x", "", CipherDirection::Encipher), ScramblerError);
}

}  // namespace
}  // namespace vantorell::engine
