// The shape commands: every group they fill is unlocked, holds shares within 0..100 % that
// add up to exactly 100 %, and has the shape's form; the curve routines behind them.
#include "designer/editing/PercentShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "designer/editing/MeasuresGrid.h"
#include "designer/editing/WorkingCopy.h"
#include "tests/support/ShareEditors.h"
#include "tests/support/TestMessages.h"

namespace vantorell {
namespace {

using test::ShareEditors;
using Shares = std::vector<std::string>;
using Values = std::vector<std::int64_t>;

// A group of n siblings whose shares sum to 100 %, every third one locked.
Shares startingShares(int n) {
    // Each share is half of what is left and the last takes the rest, so the sum is always
    // 1000000; for n = 3 that gives 500000, |250000 and 250000. Indices 1, 4, 7 and so on get the
    // lock mark, and for large n the halving reaches 0, so n = 1001 starts with mostly zero
    // shares.
    Shares shares;
    std::int64_t left = 1000000;
    for (int i = 0; i < n; ++i) {
        const std::int64_t share = i + 1 == n ? left : left / 2;
        left -= share;
        shares.push_back((i % 3 == 1 ? "|" : "") + std::to_string(share));
    }
    return shares;
}

// A repeatable random source: 0, 1, 2, ... modulo the bound.
std::function<int(int)> countingRandom() {
    auto next = std::make_shared<int>(0);
    return [next](int bound) { return (*next)++ % bound; };
}

// Checks that v[from..to] never goes down; to is inclusive, and a range of one element counts as
// rising.
bool rising(const Values& v, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i + 1 <= to; ++i) {
        if (v[i] > v[i + 1]) {
            return false;
        }
    }
    return true;
}

// Checks that v[from..to] never goes up; to is inclusive, and a range of one element counts as
// falling.
bool falling(const Values& v, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i + 1 <= to; ++i) {
        if (v[i] < v[i + 1]) {
            return false;
        }
    }
    return true;
}

// Pairs a toolbar command with its name for the trace and with the check its result must pass.
struct ShapeCase {
    const char* name;
    void (*command)(EditorState&);
    // The form the shares must have, given as a check over their values.
    std::function<bool(const Values&)> form;
};

const ShapeCase kShapes[] = {
    // Equal but for the rounding of 100 % / n, which a row or a few take up.
    {"Level", tbnMeasureValuesLevelClick,
     [](const Values& v) {
         // The tolerance is max(1, n / 2): for 3 rows it is 1, which allows 333334 against 333333,
         // and for 1001 rows it is 500.
         const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
         return *hi - *lo <= std::max<std::int64_t>(1, static_cast<std::int64_t>(v.size()) / 2);
     }},
    {"Rising", tbnMeasureValuesRisingClick,
     [](const Values& v) { return rising(v, 0, v.size() - 1); }},
    {"Falling", tbnMeasureValuesFallingClick,
     [](const Values& v) { return falling(v, 0, v.size() - 1); }},
    {"Curving up", tbnMeasureValuesCurvingUpClick,
     [](const Values& v) { return rising(v, 0, v.size() - 1); }},
    {"Curving down", tbnMeasureValuesCurvingDownClick,
     [](const Values& v) { return falling(v, 0, v.size() - 1); }},
    {"Peak", tbnMeasureValuesPeakClick,
     [](const Values& v) {
         // Checks a rise up to index (n - 1) / 2 and a fall from index n / 2. For n = 5 both
         // halves include the top at index 2. For n = 4 they check indices 0..1 and 2..3, so the
         // step between 1 and 2 is not checked.
         const std::size_t middle = (v.size() - 1) / 2;
         return rising(v, 0, middle) && falling(v, v.size() / 2, v.size() - 1);
     }},
    {"Valley", tbnMeasureValuesValleyClick,
     [](const Values& v) {
         // The same split as Peak, but falling first and then rising; for odd n the bottom is at
         // index n / 2.
         const std::size_t middle = (v.size() - 1) / 2;
         return falling(v, 0, middle) && rising(v, v.size() / 2, v.size() - 1);
     }},
    {"Random", tbnMeasureValuesRandomClick, [](const Values&) { return true; }},
};

TEST(PercentShapesTest, EveryShapeFillsTheGroupToExactly100Percent) {
    test::TestMessages messages;  // no balancing message may come
    for (const ShapeCase& shape : kShapes) {
        // The sizes cover a single row, even and odd groups, and 1001 rows, where most starting
        // shares are 0.
        for (const int n : {1, 2, 3, 4, 5, 6, 7, 10, 11, 99, 100, 1001}) {
            SCOPED_TRACE(std::string(shape.name) + " of " + std::to_string(n));
            ShareEditors e(startingShares(n));
            // With the counting source, Random gives the same shares on every run.
            e.randomNumber = countingRandom();
            shape.command(e);
            // The positive side is the one shaped, and the grid must show exactly the node's
            // shares.
            const Shares shares = e.nodeShares(false);
            EXPECT_EQ(e.gridShares(), shares);
            EXPECT_EQ(test::shareSum(shares), 1000000);
            const Values values = test::shareValues(shares);
            for (std::size_t i = 0; i < shares.size(); ++i) {
                // Starting rows with the lock mark must come out unlocked.
                ASSERT_NE(shares[i][0], '|') << "row " << i + 1 << " still locked";
                ASSERT_GE(values[i], 0);
                ASSERT_LE(values[i], 1000000);
            }
            EXPECT_TRUE(shape.form(values)) << ::testing::PrintToString(values);
            // The other sign keeps its shares.
            EXPECT_EQ(test::shareValues(e.nodeShares(true)), test::shareValues(startingShares(n)));
        }
    }
}

TEST(PercentShapesTest, ValuesOfSmallGroups) {
    test::TestMessages messages;
    struct Case {
        void (*command)(EditorState&);
        int n;
        Shares expected;
    };
    const Case cases[] = {
        // 333333 three times; the balancing adds 1 to the first row.
        {tbnMeasureValuesLevelClick, 3, {"333334", "333333", "333333"}},
        {tbnMeasureValuesLevelClick, 1, {"1000000"}},
        // 125000, 250000, 375000, 500000 less 250000, a tenth of each row at a time.
        {tbnMeasureValuesRisingClick, 4, {"91125", "200125", "303750", "405000"}},
        // The same in reverse, balanced from the last row.
        {tbnMeasureValuesFallingClick, 4, {"405000", "303750", "200125", "91125"}},
        {tbnMeasureValuesPeakClick, 1, {"1000000"}},
        {tbnMeasureValuesValleyClick, 1, {"1000000"}},
        {tbnMeasureValuesPeakClick, 2, {"500000", "500000"}},
        {tbnMeasureValuesValleyClick, 2, {"500000", "500000"}},
    };
    for (const Case& c : cases) {
        ShareEditors e(startingShares(c.n));
        c.command(e);
        EXPECT_EQ(e.nodeShares(false), c.expected);
    }
}

// For n = 5 the middle is index 2: it is below index 3, and indices 1 and 3 are equal, so the
// valley is symmetric.
TEST(PercentShapesTest, OddValleysAreLowestInTheMiddle) {
    test::TestMessages messages;
    for (const int n : {3, 5, 7, 9}) {
        ShareEditors e(startingShares(n));
        tbnMeasureValuesValleyClick(e);
        const Values v = test::shareValues(e.nodeShares(false));
        const auto middle = static_cast<std::size_t>(n / 2);
        EXPECT_LT(v[middle], v[middle + 1]) << n;
        EXPECT_EQ(v[middle - 1], v[middle + 1]) << n;
    }
}

TEST(PercentShapesTest, TheShownSignIsShaped) {
    test::TestMessages messages;
    // The positive shares are 250000 and 750000, the negative ones 900000 and 100000; load(true)
    // shows the negative sign, so Level must change only that side.
    ShareEditors e({"250000", "750000"}, {"900000", "100000"});
    e.load(true);
    tbnMeasureValuesLevelClick(e);
    EXPECT_EQ(e.nodeShares(true), (Shares{"500000", "500000"}));
    EXPECT_EQ(e.nodeShares(false), (Shares{"250000", "750000"}));
}

TEST(PercentShapesTest, RandomSharesComeFromTheGivenSource) {
    test::TestMessages messages;
    ShareEditors first(startingShares(50));
    ShareEditors second(startingShares(50));
    std::vector<int> bounds;
    // Each editor gets a fresh counting source, so both runs start from 0, and bound records every
    // bound either run asks for.
    for (ShareEditors* e : {&first, &second}) {
        auto source = countingRandom();
        e->randomNumber = [source, &bounds](int bound) {
            bounds.push_back(bound);
            return source(bound);
        };
        tbnMeasureValuesRandomClick(*e);
    }
    EXPECT_EQ(first.nodeShares(false), second.nodeShares(false));
    // Both runs give the same result from the same source, so the 100 bounds are 50 per run of 50
    // rows.
    ASSERT_EQ(bounds.size(), 100u);
    EXPECT_EQ(bounds.front(), 20000);  // Round(1,000,000 / 50)
}

// Setting the type cell to weighted makes the shape command leave both the shares and the lock
// mark as they were.
TEST(PercentShapesTest, AWeightedMeasureIsNotShaped) {
    ShareEditors e({"|250000", "750000"});
    e.sgdMeasures.setCell(kMeasuresType, 1, kMeasureTypeTexts[kMeasureTypeWeighted]);
    tbnMeasureValuesRisingClick(e);
    EXPECT_EQ(e.nodeShares(false), (Shares{"|250000", "750000"}));
}

TEST(PercentShapesTest, CurveRoutines) {
    // This is 3 / 4 of 500000.
    EXPECT_DOUBLE_EQ(dblLinearValueGet(3, 4, 500000), 375000);
    // From b + (d - b) / e² at 0 the curve reaches d at c.
    EXPECT_NEAR(dblCurveValueGet(0, 100, 10, 1100), 100 + 1000 / std::exp(2.0), 1e-9);
    EXPECT_NEAR(dblCurveValueGet(10, 100, 10, 1100), 1100, 1e-9);
    EXPECT_NEAR(dblCurveValueGet(5, 100, 10, 1100), 100 + 1000 / std::exp(1.0), 1e-9);
}

}  // namespace
}  // namespace vantorell
