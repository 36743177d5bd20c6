// The measures editor's rows: adding, inserting, removing and moving measures keeps every
// node's working data in step with the rows, and the references between measures whole.
#include "designer/editing/MeasuresEditor.h"

#include <gtest/gtest.h>

#include "designer/editing/MeasuresGrid.h"
#include "designer/editing/WorkingCopy.h"
#include "designer/editing/grid/GridRows.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestMessages.h"
#include "tests/support/TreeEditors.h"

namespace vantorell {
namespace {

using Names = std::vector<std::string>;
using Shares = std::vector<int>;

// Fixture whose constructor loads the small model, so every case starts from the measures Revenue
// and Units and their working data in the tree.
class MeasuresEditorTest : public ::testing::Test {
protected:
    MeasuresEditorTest() { e.loadSmallModel(); }

    // Reads the name column from row 1 on, because row 0 holds the headings.
    Names names() const {
        Names out;
        for (int r = 1; r < e.sgdMeasures.rowCount(); ++r) {
            out.push_back(e.sgdMeasures.cell(kMeasuresName, r));
        }
        return out;
    }
    // Every node holds one element per measure row.
    void expectInStep() const {
        // Sizes come from intMeasureRowsCount rather than from rowCount, so the check uses the
        // same count the editor uses to size each node's working data.
        const auto rows = static_cast<std::size_t>(intMeasureRowsCount(e.sgdMeasures));
        for (TreeNode* n = e.tvwDimsCats.getFirstNode(); n != nullptr; n = n->getNext()) {
            EXPECT_EQ(nodeData(*n)->extDataSize(), rows) << n->text();
        }
    }

    // Members are built in declaration order, so program and messages exist before e, which takes
    // program.path().
    test::TempFolder program;
    test::TestMessages messages;
    test::TreeEditors e{program.path()};
};

TEST_F(MeasuresEditorTest, InsertingPutsANewMeasureWithDefaultsBeforeTheCurrentOne) {
    e.sgdMeasures.setCurrentCell(kMeasuresName, 2);  // Units
    // The new measure goes in at the current row 2, and Units moves down to row 3.
    tbnMeasureInsertClick(e);
    EXPECT_EQ(names(), (Names{"Revenue", "Measure 1", "Units"}));
    // The code is made from the measure's number, so "Measure 1" gets MEAS1.
    EXPECT_EQ(e.sgdMeasures.cell(kMeasuresCode, 2), "MEAS1");
    EXPECT_EQ(e.sgdMeasures.cell(kMeasuresGlobalPercentage, 2), "100");
    EXPECT_EQ(e.sgdMeasures.row(), 2);
    EXPECT_TRUE(e.sgdMeasures.editorMode()) << "the new name goes into editing";
    expectInStep();
    // The new measure's working data is its own; the others kept theirs.
    EXPECT_EQ(e.shares("Region", 0, false), (Shares{500000, 300000, 200000}));
    EXPECT_EQ(e.shares("Region", 1, false), (Shares{1000000, 0, 0}));
    EXPECT_EQ(e.shares("Product/Hardware/Computers", 1, true), (Shares{1000000, 0}));
    // Units is now at index 2, and its maximum ratio of 0.3 moved with it.
    EXPECT_DOUBLE_EQ(measureValueItem(*e.node("Product/Services"), 2)->dblMaximumRatio, 0.3);
    // The new measure's irregularity item is all defaults, while Revenue's at index 0 keeps family
    // 1.
    EXPECT_EQ(*irregularityItem(*e.node("Region"), 1), TIrregularitiesWorksetItem{});
    EXPECT_EQ(irregularityItem(*e.node("Region"), 0)->intIrregularityFamilyNumber, 1);
    EXPECT_TRUE(test::treeSharesBalanced(e));
}

TEST_F(MeasuresEditorTest, RemovingAMeasureTakesItsDataAndItsUseAsASource) {
    // Units takes Revenue as its source, so removing Revenue must clear that cell.
    e.sgdMeasures.setCell(kMeasuresSourceMeasure, 2, "Revenue");
    e.sgdMeasures.setCurrentCell(kMeasuresName, 1);
    tbnMeasureRemClick(e);
    EXPECT_EQ(names(), Names{"Units"});
    EXPECT_EQ(e.sgdMeasures.cell(kMeasuresSourceMeasure, 1), "") << "no source it cannot save";
    expectInStep();
    // Units is now measure 0, and its average ratio of 0.2 moved down with it.
    EXPECT_DOUBLE_EQ(measureValueItem(*e.node("Product/Services"), 0)->dblAverageRatio, 0.2);

    // The last measure leaves the blank row and no working data at all.
    tbnMeasureRemClick(e);
    EXPECT_TRUE(flgGridIsEmpty(e.sgdMeasures));
    // Two rows are left: the headings and one blank row.
    EXPECT_EQ(e.sgdMeasures.rowCount(), 2);
    EXPECT_EQ(e.sgdMeasures.cell(kMeasuresName, 1), "");
    for (TreeNode* n = e.tvwDimsCats.getFirstNode(); n != nullptr; n = n->getNext()) {
        EXPECT_EQ(nodeData(*n)->extDataSize(), 0u) << n->text();
    }
    EXPECT_FALSE(nulMeasuresSetButtonState(e.sgdMeasures));
    // Inserting on an empty grid adds.
    tbnMeasureInsertClick(e);
    EXPECT_EQ(names(), Names{"Measure 1"});
    expectInStep();
    EXPECT_EQ(e.shares("Region", 0, false), (Shares{1000000, 0, 0}));
}

TEST_F(MeasuresEditorTest, MovingSwapsRowsAndWorkingDataAndFollowsTheMeasure) {
    e.sgdMeasures.setCurrentCell(kMeasuresName, 1);
    // Row 1 is already at the top, so moving up changes nothing.
    tbnMeasureMoveUpClick(e);
    EXPECT_EQ(names(), (Names{"Revenue", "Units"})) << "the first measure goes no higher";
    // Moving down swaps Revenue and Units, and the current row follows Revenue to row 2.
    tbnMeasureMoveDownClick(e);
    EXPECT_EQ(names(), (Names{"Units", "Revenue"}));
    EXPECT_EQ(e.sgdMeasures.row(), 2);
    // Revenue's Region shares are now found at index 1.
    EXPECT_EQ(e.shares("Region", 1, false), (Shares{500000, 300000, 200000}));
    EXPECT_DOUBLE_EQ(measureValueItem(*e.node("Product/Services"), 0)->dblMaximumRatio, 0.3);
    // The irregularity of family 1 belonged to Revenue, so it now sits at index 1.
    EXPECT_EQ(irregularityItem(*e.node("Region"), 1)->intIrregularityFamilyNumber, 1);
    tbnMeasureMoveDownClick(e);
    EXPECT_EQ(names(), (Names{"Units", "Revenue"})) << "nor the last one lower";
    // The model saved after the move names the moved measures by their new positions.
    const ModelArrays model = e.externalize();
    ASSERT_EQ(model.measures.size(), 2u);
    EXPECT_EQ(model.measures[1].strName.str(), "Revenue");
    EXPECT_EQ(model.irregularities.front().intMeasureIndex, 1);
}

}  // namespace
}  // namespace vantorell
