// The tree editor's commands that add, insert, remove, expand and collapse nodes, over the
// editors' working copy.
#include "designer/editing/DimsCatsCommands.h"

#include <gtest/gtest.h>

#include "designer/editing/DimsCatsCodes.h"
#include "designer/editing/DimsCatsEditor.h"
#include "designer/editing/MeasuresEditor.h"
#include "designer/editing/WorkingCopy.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestMessages.h"
#include "tests/support/TreeEditors.h"

namespace vantorell {
namespace {

using Lines = std::vector<std::string>;
using Shares = std::vector<int>;
// Measure indexes as passed to shares() and measureValueItem(). In share lists, 1000000 is a whole
// group's 100 %.
constexpr int kRevenue = 0;
constexpr int kUnits = 1;

// Each test gets its own temporary program folder, a message checker and a fresh set of editors
// rooted there. Members are built in declaration order, so the folder exists before the editors
// read its path.
class DimsCatsCommandsTest : public ::testing::Test {
protected:
    test::TempFolder program;
    test::TestMessages messages;
    test::TreeEditors e{program.path()};
};

TEST_F(DimsCatsCommandsTest, EveryAddOnAnEmptyTreeMakesTheFirstDimension) {
    // A fresh editor set for each command, so each add starts from an empty tree and all three
    // must give the same first dimension.
    for (const auto command :
         {tbnDimsCatsAddSiblingClick, tbnDimsCatsAddChildClick, tblDimsCatsInsertSiblingClick}) {
        test::TreeEditors empty(program.path());
        command(empty);
        EXPECT_EQ(empty.outline(), Lines{"Dimension 1 DIM"});
        TreeNode* added = empty.tvwDimsCats.getFirstNode();
        EXPECT_EQ(empty.tvwDimsCats.selected(), added);
        EXPECT_EQ(empty.port.edited, added) << "the new name goes into editing";
        EXPECT_EQ(added->imageIndex(), kDimensionImage);
        EXPECT_EQ(added->selectedIndex(), kDimensionSelectedImage);
        // One working element while the measures grid shows only its blank row.
        ASSERT_NE(nodeData(*added)->irregularities(), nullptr);
        EXPECT_EQ(nodeData(*added)->extDataSize(), 1u);
    }
}

TEST_F(DimsCatsCommandsTest, NewNodesGetNumberedNamesAndCodesAndTheirPlaceBesideTheSelection) {
    // One measure row first, so the revenue shares read below exist on every new node.
    intMeasuresAddRow(e, false);
    tbnDimsCatsAddSiblingClick(e);
    tbnDimsCatsAddSiblingClick(e);
    tbnDimsCatsAddChildClick(e);  // under Dimension 2, now selected
    EXPECT_EQ(e.outline(), (Lines{"Dimension 1 DIM", "Dimension 2 DIM1", "  Category 1 CAT"}));
    // The first child takes its whole group on the positive side (false): 1000000.
    EXPECT_EQ(e.shares("Dimension 2", kRevenue, false), Shares{1000000});
    EXPECT_TRUE(e.node("Dimension 2")->expanded());
    EXPECT_EQ(e.node("Dimension 2/Category 1")->imageIndex(), kCategoryImage);

    // Category 2 gets code CAT1. Default codes go CAT, CAT1, CAT2, CAT3 in order of creation, as
    // the outline below shows.
    tbnDimsCatsAddSiblingClick(e);  // after Category 1
    // Default names are unique over every node of the kind, not only among siblings.
    e.select("Dimension 1");
    // This makes Category 3, not Category 1, because Category 1 and 2 already exist under
    // Dimension 2.
    tbnDimsCatsAddChildClick(e);
    // Add sibling goes right after the selected node, Insert sibling right before it.
    e.select("Dimension 1");
    // Dimension 3 DIM2 lands right after Dimension 1, ahead of Dimension 2.
    tbnDimsCatsAddSiblingClick(e);
    e.select("Dimension 2/Category 2");
    // Category 4 CAT3 goes in right before Category 2.
    tblDimsCatsInsertSiblingClick(e);
    EXPECT_EQ(e.outline(),
              (Lines{"Dimension 1 DIM", "  Category 3 CAT2", "Dimension 3 DIM2", "Dimension 2 DIM1",
                     "  Category 1 CAT", "  Category 4 CAT3", "  Category 2 CAT1"}));
    // The inserted node, not the one it went before, ends selected and in name editing.
    EXPECT_EQ(e.tvwDimsCats.selected(), e.node("Dimension 2/Category 4"));
    EXPECT_EQ(e.port.edited, e.node("Dimension 2/Category 4"));
    // Later siblings join with no share, so every group keeps its 100 %.
    EXPECT_EQ(e.shares("Dimension 2", kRevenue, true), (Shares{1000000, 0, 0}));
    EXPECT_TRUE(test::treeSharesBalanced(e));
}

TEST_F(DimsCatsCommandsTest, WithoutASelectedNodeAddsMakeALastDimensionAndTheRestDoNothing) {
    e.loadSmallModel();
    const Lines before = e.outline();
    // With no selection, Remove leaves the loaded tree as it was.
    tbnDimsCatsRemClick(e);
    EXPECT_EQ(e.outline(), before);
    // Nodes present but none selected: the first flag is off and the second on.
    EXPECT_EQ(nulDimsCatsSetButtonState(e.tvwDimsCats), (DimsCatsButtonState{false, true}));

    tbnDimsCatsAddChildClick(e);
    // Add child with no selection appends a dimension at the root, after Region and Product.
    EXPECT_EQ(e.children(""), (Lines{"Region", "Product", "Dimension 1"}));
    ASSERT_NE(nodeData(*e.node("Dimension 1"))->irregularities(), nullptr);
    EXPECT_EQ(nodeData(*e.node("Dimension 1"))->extDataSize(), 2u) << "one per measure";
    // The new dimension is now selected, so both flags are on.
    EXPECT_EQ(nulDimsCatsSetButtonState(e.tvwDimsCats), (DimsCatsButtonState{true, true}));
}

// In these cases the first flag follows a selected node and the second a non-empty tree: empty
// gives {false, false}, loaded with no selection {false, true}, a selection {true, true}.
TEST_F(DimsCatsCommandsTest, ButtonStatesFollowTheNodesAndTheSelection) {
    EXPECT_EQ(nulDimsCatsSetButtonState(e.tvwDimsCats), (DimsCatsButtonState{false, false}));
    e.loadSmallModel();
    EXPECT_EQ(nulDimsCatsSetButtonState(e.tvwDimsCats), (DimsCatsButtonState{false, true}));
    e.select("Product/Services");
    EXPECT_EQ(nulDimsCatsSetButtonState(e.tvwDimsCats), (DimsCatsButtonState{true, true}));
}

TEST_F(DimsCatsCommandsTest, ARemovedCategoryHandsItsSharesToItsSiblingsOnBothSigns) {
    e.loadSmallModel();
    e.select("Region/South");  // 300000 positive, 800000 negative
    // South's 300000 positive and 800000 negative pass to North and West. Here only the balance of
    // every group is checked.
    tbnDimsCatsRemClick(e);
    EXPECT_EQ(e.children("Region"), (Lines{"North", "West"}));
    EXPECT_TRUE(test::treeSharesBalanced(e));
    EXPECT_EQ(e.tvwDimsCats.selected(), e.node("Region/West")) << "the node that followed";

    // West has nothing after it in its group: the next visible node follows it.
    tbnDimsCatsRemClick(e);
    // North is alone in Region now and holds the whole share on both sides.
    EXPECT_EQ(e.shares("Region", kRevenue, false), Shares{1000000});
    EXPECT_EQ(e.shares("Region", kRevenue, true), Shares{1000000});
    // Product is Region's next sibling, the next visible node after the removed West.
    EXPECT_EQ(e.tvwDimsCats.selected(), e.node("Product"));
}

TEST_F(DimsCatsCommandsTest, ARemovedParentGoesWithItsSubtreeAndItsGroupStaysWhole) {
    e.loadSmallModel();
    // A copy of Services' Units item, taken before the delete so it can be compared after it.
    const TMeasureValuesWorksetItem ratios = *measureValueItem(*e.node("Product/Services"), kUnits);
    e.select("Product/Hardware");
    // The delete returns the node selected afterwards: Services, which followed Hardware.
    EXPECT_EQ(fneDimsCatsDeleteNodes(e), e.node("Product/Services"));
    EXPECT_EQ(e.outline(), (Lines{"Region REG", "  North N", "  South S", "  West W", "Product PRD",
                                  "  Services SRV"}));
    // The 11 nodes minus Hardware and its four descendants leave 6.
    EXPECT_EQ(e.tvwDimsCats.count(), 6);
    // Hardware's part passes to Services, which ends with 1000000 on both sides.
    EXPECT_EQ(e.shares("Product", kRevenue, false), Shares{1000000});
    EXPECT_EQ(e.shares("Product", kRevenue, true), Shares{1000000});
    EXPECT_EQ(*measureValueItem(*e.node("Product/Services"), kUnits), ratios)
        << "a weighted measure's ratios are no shares";
    EXPECT_TRUE(test::treeSharesBalanced(e));
}

TEST_F(DimsCatsCommandsTest, LockedSiblingsTakeWhatNoUnlockedOneCan) {
    e.loadSmallModel();
    // Lock both of South's siblings on the revenue measure.
    for (const char* locked : {"Region/North", "Region/West"}) {
        measureValueItem(*e.node(locked), kRevenue)->flgLocked = true;
    }
    e.select("Region/South");
    tbnDimsCatsRemClick(e);
    // North goes from 500000 to 800000 by taking South's 300000; West keeps its 200000.
    EXPECT_EQ(e.shares("Region", kRevenue, false), (Shares{800000, 200000}));
    EXPECT_EQ(e.shares("Region", kRevenue, true), (Shares{1000000, 0}));
}

TEST_F(DimsCatsCommandsTest, RemovingTheLastNodesEmptiesTheTree) {
    // The tree is now Dimension 1 with Category 1 below it, so deleting the dimension takes both.
    intMeasuresAddRow(e, false);
    tbnDimsCatsAddSiblingClick(e);
    tbnDimsCatsAddChildClick(e);
    e.select("Dimension 1");
    // nullptr: no node is left to select.
    EXPECT_EQ(fneDimsCatsDeleteNodes(e), nullptr);
    EXPECT_EQ(e.tvwDimsCats.count(), 0);
    EXPECT_EQ(e.tvwDimsCats.selected(), nullptr);
    // The code list empties together with the tree.
    EXPECT_EQ(e.lvwDimsCats.count(), 0);
    EXPECT_EQ(nulDimsCatsSetButtonState(e.tvwDimsCats), (DimsCatsButtonState{false, false}));
}

TEST_F(DimsCatsCommandsTest, StaleGridRowsNeverReachTheTreeAfterACommand) {
    e.loadSmallModel();
    e.select("Region/South");
    // The measure values grid shows Region's group; the command must not let it be stored
    // back over the shares its siblings took.
    e.lstMeasureValuesNodes = {nodeData(*e.node("Region/North")), nodeData(*e.node("Region/South")),
                               nodeData(*e.node("Region/West"))};
    tbnDimsCatsRemClick(e);
    // The grid shows the group as it is now: North and West, West selected.
    EXPECT_EQ(e.lstMeasureValuesNodes,
              (std::vector<TDimsCatsData*>{nodeData(*e.node("Region/North")),
                                           nodeData(*e.node("Region/West"))}));
    EXPECT_TRUE(test::treeSharesBalanced(e));

    // Counts calls of the hook that refills the measure values and irregularities panels.
    int chosen = 0;
    e.measureValuesAndIrregularitiesPanelsSet = [&] { ++chosen; };
    e.select("Region/North");
    // Removing North selects West, and the panels are set once for that selection.
    tbnDimsCatsRemClick(e);
    EXPECT_EQ(chosen, 1) << "the lower editors show the selection again";
}

TEST_F(DimsCatsCommandsTest, ExpandAndCollapseAllShowEveryCodeOrTheDimensionsOnly) {
    e.loadSmallModel();
    // Expand all lists every node's code in tree order. The small model gives 11, with Product's
    // PRD at index 4, after Region and its three categories.
    tbnDimsCatsExpandAllClick(e);
    EXPECT_EQ(e.lvwDimsCats.count(), 11);
    EXPECT_EQ(e.lvwDimsCats.items()[4].caption, "PRD");
    EXPECT_EQ(e.lvwDimsCats.items()[4].node, e.node("Product"));
    // Collapse all lists only the two dimensions and leaves no node expanded.
    tbnDimsCatsCollapseAllClick(e);
    ASSERT_EQ(e.lvwDimsCats.count(), 2);
    EXPECT_EQ(e.lvwDimsCats.items()[1].caption, "PRD");
    for (TreeNode* n = e.tvwDimsCats.getFirstNode(); n != nullptr; n = n->getNext()) {
        EXPECT_FALSE(n->expanded()) << n->text();
    }
}

}  // namespace
}  // namespace vantorell
