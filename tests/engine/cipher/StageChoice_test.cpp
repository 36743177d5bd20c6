/*
 * Tests ChooseCipherStages, which turns requested stage flags, an automatic switch, a file length
 * and a key-block flag into the stages A to D to run. With the switch on, the length alone picks
 * the stages at fixed thresholds. With it off, the request stands, except that a length below 16
 * gets C and D.
 */
#include "engine/cipher/StageChoice.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorell::engine {
namespace {

// Spells the set flags as letters in A-to-D order, so a stage set compares as one string.
std::string letters(const CipherStageFlags& s) {
    std::string text;
    text += s.a ? "A" : "";
    text += s.b ? "B" : "";
    text += s.c ? "C" : "";
    text += s.d ? "D" : "";
    return text;
}

TEST(StageChoiceTest, AutomaticChoiceAtEveryThreshold) {
    struct Case {
        std::uint64_t length;
        const char* stages;
    } cases[] = {
        {0, "CD"},     {15, "CD"},      {16, "ABCD"},   {8426, "ABCD"},
        {8427, "ABC"}, {50130, "ABC"},  {50131, "ACD"}, {80204, "ACD"},
        {80205, "AC"}, {3414205, "AC"}, {3414206, "A"}, {1ULL << 40, "A"},
    };
    // The cases pair the last length before each threshold with the first one after it: 15/16,
    // 8426/8427, 50130/50131, 80204/80205 and 3414205/3414206.
    for (const Case& c : cases) {
        EXPECT_EQ(letters(ChooseCipherStages({}, true, c.length, false)), c.stages) << c.length;
        // A key block moves every threshold but the first up by 10402.
        const std::uint64_t shifted = c.length < 16 ? c.length : c.length + 10402;
        // For example 8427 becomes 18829, which must still give ABC once a key block is counted.
        EXPECT_EQ(letters(ChooseCipherStages({}, true, shifted, true)), c.stages) << shifted;
    }
}

TEST(StageChoiceTest, ShortFilesIgnoreTheRequestedStages) {
    // 15 is below one whole block, so the request for A and B is set aside.
    EXPECT_EQ(letters(ChooseCipherStages({true, true, false, false}, false, 15, false)), "CD");
    // The same request on a file of one whole block stands as given.
    EXPECT_EQ(letters(ChooseCipherStages({true, true, false, false}, false, 16, false)), "AB");
    // With the switch off and nothing requested, a long enough file gets no stages at all.
    EXPECT_EQ(letters(ChooseCipherStages({}, false, 1000, false)), "");
}

}  // namespace
}  // namespace vantorell::engine
