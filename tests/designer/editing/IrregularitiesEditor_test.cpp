// The irregularities editor: one row per dimension for the current measure, loaded from and
// saved into the dimensions' working data, with its presets, its family list and the cells
// that apply to the measure's irregularity type.
#include "designer/editing/IrregularitiesEditor.h"

#include <gtest/gtest.h>

#include "designer/editing/IrregularitiesCells.h"
#include "designer/editing/MeasuresGrid.h"
#include "designer/editing/WorkingCopy.h"
#include "tests/support/GridFakes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestMessages.h"
#include "tests/support/TreeEditors.h"

namespace vantorell {
namespace {

using Texts = std::vector<std::string>;

// Fixture over the small model with Region/North selected and the Revenue measure current, so the
// irregularities grid already holds its rows when a test starts.
class IrregularitiesEditorTest : public ::testing::Test {
protected:
    IrregularitiesEditorTest() {
        e.loadSmallModel();
        e.select("Region/North");
        // The panels are set after the model is loaded and the node is selected, so the grid is
        // filled for that selection.
        nulMeasureValuesAndIrregularitiesSetPanels(e);  // Revenue: up to 2 families
    }

    // Collects the text of every column of row r, where row 0 is the heading row.
    Texts row(int r) const {
        Texts out;
        for (int c = 0; c < grid().colCount(); ++c) {
            out.push_back(grid().cell(c, r));
        }
        return out;
    }
    // Casts away const so that const helpers such as row() can reach the editors' grid.
    StringGrid& grid() const { return const_cast<test::TreeEditors&>(e).sgdIrregularities; }
    // Dereferences the first irregularity item of the named dimension without a check, so the node
    // must exist and must have that item.
    const TIrregularitiesWorksetItem& item(const std::string& dimension) const {
        return *irregularityItem(*e.node(dimension), 0);
    }
    void typeAndEnter(int col, int r, const std::string& text) {
        // Passes whether the move succeeds or the cell is already current.
        ASSERT_TRUE(grid().setCurrentCell(col, r) || (grid().col() == col && grid().row() == r));
        sgdIrregularitiesSelectCell(e, col, r);
        for (char c : text) {
            char32_t key = static_cast<unsigned char>(c);
            sgdIrregularitiesKeyPress(e, key);
            // The handler sets the key to 0 to swallow a character, and only the characters it
            // keeps are appended, as the grid's own editor would append them.
            if (key != 0) {
                grid().setCell(col, r, grid().cell(col, r) + c);
            }
        }
        // Enter goes through a variable because the handler takes the key by reference.
        char32_t enter = U'\r';
        sgdIrregularitiesKeyPress(e, enter);
    }

    test::TempFolder program;
    test::TestMessages messages;
    // Declared after program because members are built in declaration order and the editors need
    // the folder's path.
    test::TreeEditors e{program.path()};
};

TEST_F(IrregularitiesEditorTest, ARowPerDimensionForTheCurrentMeasure) {
    EXPECT_TRUE(e.flgIrregularitiesPageShown);
    // Two data rows under heading row 0, with column 0 fixed as the label column.
    ASSERT_EQ(grid().dataRowCount(), 2);
    EXPECT_EQ(row(0), (Texts{"For", "Adjustment Percentage", "Extra Adj. Percentage", "Family"}));
    EXPECT_EQ(row(1), (Texts{"Region and Revenue", "15", "5", "Family 1"}));
    EXPECT_EQ(row(2), (Texts{"Product and Revenue", "10", "0", "No Family"}));
    EXPECT_EQ(grid().fixedCols(), 1);

    // A fraction shows as the nearest whole percentage and stays as it is until its cell
    // changes; a changed cell goes back as the whole percentage.
    irregularityItem(*e.node("Region"), 0)->dblStandardIrregularity = 0.257;
    irregularityItem(*e.node("Product"), 0)->dblStandardIrregularity = 0.29;
    irregularityItem(*e.node("Product"), 0)->dblInterFamilyIrregularity = 0.054;
    nulsgdIrregularitiesLoad(e);
    // 0.257 shows as 26 and 0.054 shows as 5, each rounded to the nearest whole percentage.
    EXPECT_EQ(grid().cell(kIrregularitiesAdjustment, 1), "26");
    EXPECT_EQ(grid().cell(kIrregularitiesAdjustment, 2), "29");
    EXPECT_EQ(grid().cell(kIrregularitiesExtraAdjustment, 2), "5");
    // No cell changed, so the save keeps the exact fractions.
    nulsgdIrregularitiesSave(e);
    EXPECT_DOUBLE_EQ(item("Region").dblStandardIrregularity, 0.257);
    EXPECT_DOUBLE_EQ(item("Product").dblStandardIrregularity, 0.29);
    EXPECT_DOUBLE_EQ(item("Product").dblInterFamilyIrregularity, 0.054);
    grid().setCell(kIrregularitiesAdjustment, 1, "25");
    nulsgdIrregularitiesSave(e);
    // The edited "25" is saved as 25 / 100 = 0.25.
    EXPECT_DOUBLE_EQ(item("Region").dblStandardIrregularity, 0.25);

    // Another measure without families hides the page and lets go of the rows.
    e.sgdMeasures.setCurrentCell(kMeasuresName, 2);
    EXPECT_FALSE(e.flgIrregularitiesPageShown);
    EXPECT_TRUE(e.lstIrregularitiesNodes.empty());
}

TEST_F(IrregularitiesEditorTest, TypedPercentagesAndTheFamilyReachTheWorkingData) {
    // "150" is clamped to 100, and at 109 it is stored as 1.0.
    typeAndEnter(kIrregularitiesAdjustment, 1, "150");
    EXPECT_EQ(grid().cell(kIrregularitiesAdjustment, 1), "100");
    // The handler drops '-' and 'x', so only "35" reaches the cell, and it is stored as 0.35 at
    // 110.
    typeAndEnter(kIrregularitiesExtraAdjustment, 2, "-3x5");
    EXPECT_EQ(grid().cell(kIrregularitiesExtraAdjustment, 2), "35");
    // The expectation is set before typing because the refusal is reported while Enter is handled,
    // and the cell keeps "35".
    messages.expect("Sorry, the value entered (i.e. 3..) is not a number.");
    typeAndEnter(kIrregularitiesExtraAdjustment, 2, "3..");
    EXPECT_EQ(grid().cell(kIrregularitiesExtraAdjustment, 2), "35");

    test::FakeGridPort port(grid());
    ASSERT_TRUE(grid().setCurrentCell(kIrregularitiesFamily, 2));
    grid().setEditorMode(true);
    // In editor mode the family cell shows the family list instead of a text editor.
    ASSERT_TRUE(e.cbxIrregularitiesFamily.visible());
    e.cbxIrregularitiesFamily.setItemIndex(2);
    e.cbxIrregularitiesFamily.exit();
    EXPECT_EQ(grid().cell(kIrregularitiesFamily, 2), "Family 2");

    // Leaving the grid saves every row into the working data, and no pending messages means each
    // expected message was raised.
    e.sgdIrregularitiesExit();
    EXPECT_DOUBLE_EQ(item("Region").dblStandardIrregularity, 1.0);
    EXPECT_DOUBLE_EQ(item("Product").dblInterFamilyIrregularity, 0.35);
    EXPECT_EQ(item("Product").intIrregularityFamilyNumber, 2);
    EXPECT_EQ(messages.pending(), 0u);
}

TEST_F(IrregularitiesEditorTest, PresetsFillEveryRowWhateverApplies) {
    // The Half preset writes 50 into both percentage columns of every row but leaves the family
    // numbers as they were.
    btnIrregularitiesPercentHalfClick(e);
    EXPECT_EQ(row(2), (Texts{"Product and Revenue", "50", "50", "No Family"}));
    EXPECT_DOUBLE_EQ(item("Region").dblInterFamilyIrregularity, 0.5);
    EXPECT_EQ(item("Region").intIrregularityFamilyNumber, 1) << "Half keeps the families";
    // Reset puts every row back to a default item: 0, 0 and No Family.
    btnIrregularitiesResetClick(e);
    EXPECT_EQ(row(1), (Texts{"Region and Revenue", "0", "0", "No Family"}));
    EXPECT_EQ(item("Region"), TIrregularitiesWorksetItem{});

    // Without families the extra and the family do not apply, yet the presets fill them.
    e.sgdMeasures.setCell(kMeasuresIrregularityType, 1, "Vary by Dimension Irregularity");
    nulMeasureValuesAndIrregularitiesSetPanels(e);
    EXPECT_FALSE(grid().setCurrentCell(kIrregularitiesExtraAdjustment, 1));
    EXPECT_FALSE(grid().setCurrentCell(kIrregularitiesFamily, 2));
    btnIrregularitiesPercentFullClick(e);
    EXPECT_EQ(row(1), (Texts{"Region and Revenue", "100", "100", "No Family"}));
    test::RecordingCanvas canvas;
    // A cell that does not apply is drawn as one rectangle with a backward-diagonal hatch.
    sgdIrregularitiesDrawCell(e, kIrregularitiesExtraAdjustment, 1, Rect{0, 0, 80, 20}, {}, canvas);
    ASSERT_EQ(canvas.ofKind(test::CanvasOp::Kind::Rectangle).size(), 1u);
    EXPECT_EQ(canvas.ofKind(test::CanvasOp::Kind::Rectangle)[0].style, BrushStyle::BDiagonal);
}

}  // namespace
}  // namespace vantorell
