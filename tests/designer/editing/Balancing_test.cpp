// Balancing a run of shares to a target: the step rule, the changeability test and the
// balancing itself.
#include "designer/editing/Balancing.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/TestMessages.h"

namespace vantorell {
namespace {

// A leading '|' marks a locked entry and is stripped before the entry is parsed and summed.
std::int64_t total(const TDynamicArrayOfStrings& texts) {
    std::int64_t sum = 0;
    for (const std::string& t : texts) {
        sum += std::stoll(t[0] == '|' ? t.substr(1) : t);
    }
    return sum;
}

// The cases show the step is 1 below three digits and then one tenth of the value's leading power
// of ten (345 gives 10, 999999 gives 10000, 1000000 gives 100000). A negative value uses its
// magnitude, and 0 is given 1000.
TEST(BalancingTest, StepRule) {
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {345, 10},  {7, 1},  {12, 1},   {1000000, 100000}, {0, 1000},
        {-345, 10}, {99, 1}, {100, 10}, {999999, 10000},   {1, 1},
    };
    for (const auto& [value, step] : cases) {
        EXPECT_EQ(intPercentageGetStep(value), step) << value;
    }
}

TEST(BalancingTest, AChangeGoesToEntriesOfItsOwnMagnitudeFirst) {
    // Entry 0 (500000) has step 10000, entry 1 (40) has step 1, and entry 2 is locked.
    const TDynamicArrayOfStrings texts = {"500000", "40", "|30"};
    // A step of 10000 matches the first entry's own step.
    EXPECT_TRUE(flgArrPercentagesIsCellChangeable(10000, -1, texts, -1, 0));
    // A step of 1 is the second entry's: the first may not take it while the second can.
    EXPECT_FALSE(flgArrPercentagesIsCellChangeable(1, -1, texts, -1, 0));
    // With entry 1 skipped, only locked entries remain to take the change, so entry 0 must take
    // it.
    EXPECT_TRUE(flgArrPercentagesIsCellChangeable(1, -1, texts, 1, 0));
    // A locked entry never stands in for another.
    EXPECT_TRUE(flgArrPercentagesIsCellChangeable(1, -1, {"500000", "|30"}, -1, 0));
}

// The changeability test as first written: a walk over every entry.
bool changeableByWalk(std::int64_t step, int direction, const std::vector<Share>& shares, int skip,
                      int index) {
    const Share& own = shares[static_cast<std::size_t>(index)];
    // A locked entry compares against step + 1, so it never passes here. An unlocked entry passes
    // when the step is at least its own step.
    if (step >= (own.locked ? step + 1 : intPercentageGetStep(own.value))) {
        return true;
    }
    const int n = static_cast<int>(shares.size());
    // The walk starts at index and wraps around. Index meets itself, but an own entry that reaches
    // the loop is either locked or has a step larger than the step tested, so it never blocks
    // itself.
    for (int i = 0; i < n; ++i) {
        const int p = (index + i) % n;
        const Share& other = shares[static_cast<std::size_t>(p)];
        // Any other unlocked, unskipped entry of the step's magnitude that can move one unit in
        // the direction and stay in range must take the change instead.
        if (!other.locked && p != skip && step >= intPercentageGetStep(other.value) &&
            flgShareInRange(other.value + direction)) {
            return false;
        }
    }
    return true;
}

// Random groups of 1 to 6 shares, about a quarter of them locked, are checked for every step,
// direction, skip (-1 meaning none) and index. That includes step 0 and a step above every step
// the rule gives. After each check, one value changes through setValue, so the counted test must
// stay in step with the changes.
TEST(BalancingTest, TheCountedTestAgreesWithAWalkOverTheGroup) {
    std::mt19937 random(7);
    const std::int64_t values[] = {0,    1,    9,     10,     99,     100,    999,
                                   1000, 5000, 99999, 100000, 999999, 1000000};
    const std::int64_t steps[] = {0, 1, 5, 10, 99, 100, 1000, 10000, 100000, 100001};
    auto pick = [&](auto& from) { return from[random() % std::size(from)]; };
    for (int round = 0; round < 200; ++round) {
        std::vector<Share> shares(1 + random() % 6);
        for (Share& s : shares) {
            s = Share{pick(values), random() % 4 == 0};
        }
        ShareGroup group(shares);
        for (int change = 0; change < 5; ++change) {
            const int n = static_cast<int>(shares.size());
            for (const std::int64_t step : steps) {
                for (const int direction : {-1, 1}) {
                    for (int skip = -1; skip < n; ++skip) {
                        for (int index = 0; index < n; ++index) {
                            ASSERT_EQ(group.flgChangeable(step, direction, skip, index),
                                      changeableByWalk(step, direction, shares, skip, index))
                                << "round " << round << " step " << step << " index " << index;
                        }
                    }
                }
            }
            const int i = static_cast<int>(random() % shares.size());
            shares[static_cast<std::size_t>(i)].value = pick(values);
            group.setValue(i, shares[static_cast<std::size_t>(i)].value);
        }
    }
}

// The shortfall or excess goes to the first entry, or to the last when fromEnd is set (999999
// becomes 1000000). Empty entries are split evenly, and overfull ones are cut back. A locked
// 700000 stays, leaving 300000 for the unlocked pair (290000 and 10000).
TEST(BalancingTest, RunsReachTheirTarget) {
    struct Case {
        TDynamicArrayOfStrings texts;
        bool fromEnd;
        TDynamicArrayOfStrings expected;
    };
    const Case cases[] = {
        {{"333333", "333333", "333333"}, false, {"333334", "333333", "333333"}},
        {{"333333", "333333", "333333"}, true, {"333333", "333333", "333334"}},
        {{"300000"}, false, {"1000000"}},
        {{"0", "0"}, false, {"500000", "500000"}},
        {{"|700000", "100000", "0"}, false, {"|700000", "290000", "10000"}},
        {{"600000", "600000"}, false, {"500000", "500000"}},
    };
    test::TestMessages messages;
    for (const Case& c : cases) {
        TDynamicArrayOfStrings texts = c.texts;
        strArrBalanceToNPercent(texts, 0, static_cast<int>(texts.size()) - 1, c.fromEnd, 1000000);
        EXPECT_EQ(total(texts), 1000000);
        EXPECT_EQ(texts, c.expected);
    }
}

// When locked entries alone fix the total, the texts stay unchanged and one error message is
// shown. The second case fails because the locked 600000 exceeds 500000 and the only unlocked
// entry is 0.
TEST(BalancingTest, ARunThatCannotReachItsTargetSaysSoAndStops) {
    test::TestMessages messages;
    messages.expect("The percent bars where not properly balanced to 1000000 percent.");
    TDynamicArrayOfStrings texts = {"|200000", "|300000"};
    strArrBalanceToNPercent(texts, 0, 1, false, 1000000);
    EXPECT_EQ(texts, (TDynamicArrayOfStrings{"|200000", "|300000"}));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].caption, "Balancing Percentages");
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Error);

    messages.expect("The percent bars where not properly balanced to 500000 percent.");
    TDynamicArrayOfStrings over = {"|600000", "0"};
    strArrBalanceToNPercent(over, 0, 1, false, 500000);
    EXPECT_EQ(over, (TDynamicArrayOfStrings{"|600000", "0"}));
}

// Only entries 1 to 2 are balanced, to 500000 each. The 7 and 9 outside the run are neither
// changed nor counted toward the target.
TEST(BalancingTest, OnlyTheRunIsTouched) {
    test::TestMessages messages;
    TDynamicArrayOfStrings texts = {"7", "200000", "200000", "9"};
    strArrBalanceToNPercent(texts, 1, 2, false, 1000000);
    EXPECT_EQ(texts, (TDynamicArrayOfStrings{"7", "500000", "500000", "9"}));
}

}  // namespace
}  // namespace vantorell
