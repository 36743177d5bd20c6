/*
 * Checks arrLostSharesFind against what a save and a read really lose. Each case changes the small
 * model's Revenue shares through setShares, and the categories found are turned into text by
 * text() and compared with the expected string. The model is then written and read back through
 * test::writtenAndRead, and revenueShares of both are compared. The shares must differ exactly
 * when something was found. A second test shows that the negative side is only looked at while the
 * measure has a nonzero negative total.
 */
#include "designer/model/LostShares.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>

#include "tests/support/ModelCompare.h"
#include "tests/support/SmallModel.h"
#include "tests/support/TempFolder.h"

namespace vantorell {
namespace {

// Revenue's value records in the small model, by the category each holds.
constexpr std::size_t kLaptops = 3, kDesktops = 4, kPhones = 5, kServices = 6, kHardware = 7,
                      kComputers = 8;

// Writes each share into the value record at that index of m.values, on the negative side when
// `negative` is set. The indices are the kXxx record numbers, not category indices. A record given
// twice keeps the last share. The case names read 1'000'000 as 100 %.
void setShares(ModelArrays& m, std::initializer_list<std::pair<std::size_t, std::int32_t>> shares,
               bool negative = false) {
    for (const auto& [record, share] : shares) {
        (negative ? m.values[record].intNegPercentage : m.values[record].intPercentage) = share;
    }
}

// The shares of the first measure by category, positive and negative.
std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> revenueShares(const ModelArrays& m) {
    // Keyed by category index, so the comparison does not depend on record order. If a category
    // had two records of measure 0, the later one would win.
    std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> shares;
    for (const TMeasureValueRecord& v : m.values) {
        if (v.intMeasureIndex == 0) {
            shares[v.intCategoryIndex] = {v.intPercentage, v.intNegPercentage};
        }
    }
    return shares;
}

std::string text(const std::vector<LostShares>& lost) {
    std::string t;
    // Each entry becomes "measure:category" plus "+" or "-" and a trailing space, e.g. "0:3+ ". An
    // empty result gives "", which is the cases' way of saying nothing is lost.
    for (const LostShares& l : lost) {
        t += std::to_string(l.intMeasureIndex) + ":" + std::to_string(l.intCategoryIndex) +
             (l.flgNegative ? "-" : "+") + " ";
    }
    return t;
}

// What is found is what a save and a read give back differently: each case is saved and
// opened again.
TEST(LostSharesTest, FoundExactlyWhereTheFileDoesNotKeepTheShares) {
    struct Case {
        const char* what;
        std::function<void(ModelArrays&)> change;
        std::string lost;  // measure:category and side of each category found
    } cases[] = {
        {"the model as it stands", [](ModelArrays&) {}, ""},
        {"a leaf at 0 %",
         [](ModelArrays& m) {
             setShares(m, {{0, 0}, {1, 800000}});
         },
         ""},
        {"Hardware at 0 %",
         [](ModelArrays& m) {
             // The expected text names category index 3, not the record index kHardware. The
             // finding reports categories, while setShares addresses value records.
             setShares(m, {{kHardware, 0}, {kServices, 1'000'000}});
         },
         "0:3+ "},
        {"Hardware at 0 %, the first below it at 100 % in each group",
         [](ModelArrays& m) {
             // With a 100 % share along each group below Hardware, the read gives back the same
             // shares. So nothing may be reported here.
             setShares(m, {{kHardware, 0},
                           {kServices, 1'000'000},
                           {kComputers, 1'000'000},
                           {kPhones, 0},
                           {kLaptops, 1'000'000},
                           {kDesktops, 0}});
         },
         ""},
        {"Hardware and Computers at 0 %: found once, at the upper one",
         [](ModelArrays& m) {
             setShares(
                 m,
                 {{kHardware, 0}, {kServices, 1'000'000}, {kComputers, 0}, {kPhones, 1'000'000}});
         },
         "0:3+ "},
        {"Computers at 0 %",
         [](ModelArrays& m) {
             setShares(m, {{kComputers, 0}, {kPhones, 1'000'000}});
         },
         "0:4+ "},
        // Laptops already hold the whole negative side below Computers.
        {"Computers at 0 % on the negative side",
         [](ModelArrays& m) {
             // The same change as the positive "Computers at 0 %" case, but on intNegPercentage.
             // Here it is expected to survive the round trip.
             setShares(m, {{kComputers, 0}, {kPhones, 1'000'000}}, true);
         },
         ""},
        {"Computers at 0 % on the negative side, Laptops and Desktops halved",
         [](ModelArrays& m) {
             // Splitting the negative side between Laptops and Desktops makes the zeroed Computers
             // lose its shares. It is found on the negative side only.
             setShares(
                 m,
                 {{kComputers, 0}, {kPhones, 1'000'000}, {kLaptops, 500000}, {kDesktops, 500000}},
                 true);
         },
         "0:4- "},
        {"both sides",
         [](ModelArrays& m) {
             // Positive and negative changes in one model. The expected text lists the positive
             // finding for category 4 before the negative one for category 3.
             setShares(m, {{kComputers, 0}, {kPhones, 1'000'000}});
             setShares(m, {{kHardware, 0}, {kServices, 1'000'000}}, true);
         },
         "0:4+ 0:3- "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh model per case, so the changes of one case never carry into the next.
        ModelArrays model = test::smallModel();
        c.change(model);
        EXPECT_EQ(text(arrLostSharesFind(model)), c.lost);

        test::TempFolder dir;
        ModelArrays read;
        ASSERT_TRUE(test::writtenAndRead(dir.file("m.vtm"), model, read));
        // Both directions are checked: a finding must show up as a real difference after the round
        // trip, and an empty finding must mean the shares come back identical.
        EXPECT_EQ(revenueShares(read) == revenueShares(model), c.lost.empty());
    }
}

// Without a negative total the file carries no negative side, and none is found there.
TEST(LostSharesTest, TheNegativeSideCountsOnlyWithANegativeTotal) {
    ModelArrays model = test::smallModel();
    setShares(model, {{kHardware, 0}, {kServices, 1'000'000}}, true);
    // Hardware zeroed only on the negative side is found while measure 0 has its negative total.
    EXPECT_EQ(text(arrLostSharesFind(model)), "0:3- ");
    // With dblNegTotal at 0 the same shares are no longer reported, as the test name states.
    model.measures[0].dblNegTotal = 0;
    EXPECT_EQ(text(arrLostSharesFind(model)), "");
}

}  // namespace
}  // namespace vantorell
