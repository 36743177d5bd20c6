// The drop-down list laid over a grid cell.
#include "designer/editing/grid/GridComboBox.h"

#include <gtest/gtest.h>

#include "designer/editing/grid/GridRows.h"
#include "tests/support/GridFakes.h"

namespace vantorell {
namespace {

// Counts the calls the combo makes on its view, so the tests can check that showing the list asks
// for the focus exactly once.
class FocusRecorder : public ComboBoxView {
public:
    void comboChanged() override { ++changes; }
    void focusCombo() override { ++focusCount; }
    int changes = 0;
    int focusCount = 0;
};

// Clears before adding, so each show that calls it leaves exactly two items: "Independent" at
// index 0 and "Weighted" at index 1.
void fillTypes(ComboBox& combo) {
    combo.clearItems();
    combo.addItem("Independent");
    combo.addItem("Weighted");
}

class GridComboBoxTest : public ::testing::Test {
protected:
    // No fixed columns, so column 0 holds data; row 0 is the heading and rows 1 and 2 are data.
    // The current cell (1, 2) holds "Weighted". The widths 80 and 90 and the row height 20 feed
    // the bounds arithmetic checked in the first test.
    GridComboBoxTest() {
        grid.setFixedCols(0);
        grid.setColCount(3);
        grid.setColWidth(0, 80);
        grid.setColWidth(1, 90);
        grid.setDefaultRowHeight(20);
        nulGridRowSet(grid, 0, 0, {"Name", "Type", "Code"});
        nulGridClear(grid);
        nulGridRowAdd(grid, {"Sales", "Independent", "S"});
        nulGridRowAdd(grid, {"Rate", "Weighted", "R"});
        grid.setCurrentCell(1, 2);
        combo.setView(&view);
    }

    StringGrid grid;
    // Places the grid at (10, 20) on the screen, and the list's bounds are offset by that origin.
    test::FakeGridPort port{grid, Rect{10, 20, 400, 300}};
    ComboBox combo;
    FocusRecorder view;
};

TEST_F(GridComboBoxTest, ShowLaysTheListOverTheCellAndChoosesItsText) {
    grid.includeOption(goEditing);
    grid.setEditorMode(true);
    // The grid's editor is on before the show; afterwards the test expects it off, with the list
    // choosing the item whose text equals the cell's.
    nulGridComboBoxShow(grid, combo, 1, 2, fillTypes);
    // Cell (1, 2): left 80 + 1, top 2 x (20 + 1); grid at (10, 20); grid lines 1 pixel.
    EXPECT_EQ(combo.bounds(), (Rect{10 + 81 + 1, 20 + 42 + 1, 10 + 81 + 1 + 92, 20 + 42 + 1 + 18}));
    EXPECT_EQ(combo.itemIndex(), 1);
    EXPECT_EQ(combo.text(), "Weighted");
    EXPECT_TRUE(combo.visible());
    // Showing asks the view for the focus once; comboChanged is not counted here.
    EXPECT_EQ(view.focusCount, 1);
    EXPECT_FALSE(grid.editorMode());
    EXPECT_EQ(grid.cell(1, 2), "Weighted");
}

// "Gone" is not among the filled items, so nothing is chosen (index -1). Hiding with that same
// text as the earlier value returns false and leaves the cell untouched.
TEST_F(GridComboBoxTest, ATextMissingFromTheListIsKeptWhenNothingIsChosen) {
    grid.setCell(1, 2, "Gone");
    nulGridComboBoxShow(grid, combo, 1, 2, fillTypes);
    EXPECT_EQ(combo.itemIndex(), -1);
    EXPECT_FALSE(flgGridComboBoxHide(grid, combo, "Gone"));
    EXPECT_EQ(grid.cell(1, 2), "Gone");
}

TEST_F(GridComboBoxTest, HideWritesTheChoiceIntoTheCellItWasOpenedForAndFitsTheColumn) {
    nulGridComboBoxShow(grid, combo, 1, 2, fillTypes);
    combo.setItemIndex(0);
    grid.setCurrentCell(0, 1);  // the user clicked elsewhere before the list lost the focus
    // The choice goes into (1, 2), where the list was opened, not into the current cell (0, 1).
    // Hide returns true because it wrote a value.
    EXPECT_TRUE(flgGridComboBoxHide(grid, combo, "Weighted"));
    EXPECT_EQ(grid.cell(1, 2), "Independent");
    EXPECT_EQ(grid.cell(0, 1), "Sales");
    EXPECT_FALSE(combo.visible());
    // The column is refitted to its widest text plus two blanks, plus 20: 13 characters of the
    // fixed character width, plus 20.
    EXPECT_EQ(grid.colWidth(1),
              static_cast<int>(std::string("Independent  ").size()) * test::kCharWidth + 20);
    // The exit handler that follows the hide finds the list closed and writes nothing.
    grid.setCell(1, 2, "Weighted");
    EXPECT_FALSE(flgGridComboBoxHide(grid, combo, "Weighted"));
    EXPECT_EQ(grid.cell(1, 2), "Weighted");
}

TEST_F(GridComboBoxTest, KeysChooseEndsOrRestoreTheTextBeforeEditing) {
    nulGridComboBoxShow(grid, combo, 1, 2, fillTypes);
    const std::string before = "Weighted";

    // Left and Right step the choice down and up the list: from "Weighted" (1), Left gives
    // "Independent" (0) and Right gives 1 again. A letter key leaves the choice as it is.
    nulGridComboBoxKeyDown(grid, combo, vk::Left, {}, before);
    EXPECT_EQ(combo.text(), "Independent");
    nulGridComboBoxKeyDown(grid, combo, vk::Right, {}, before);
    EXPECT_EQ(combo.text(), "Weighted");
    nulGridComboBoxKeyDown(grid, combo, 'A', {}, before);
    EXPECT_EQ(combo.text(), "Weighted");

    const int focusBefore = port.focusCount;
    // Enter only hands the focus back to the grid, which raises the port's count by one; the list
    // stays open until its exit handler runs.
    nulGridComboBoxKeyDown(grid, combo, vk::Return, {}, before);
    EXPECT_EQ(port.focusCount, focusBefore + 1) << "Enter hands the focus back to the grid";
    EXPECT_TRUE(combo.visible()) << "the list's exit handler ends the edit";

    combo.setItemIndex(0);
    // Escape throws away the choice of index 0, writes the text from before the edit back into the
    // cell and hides the list.
    nulGridComboBoxKeyDown(grid, combo, vk::Escape, {}, before);
    EXPECT_EQ(grid.cell(1, 2), "Weighted");
    EXPECT_FALSE(combo.visible());
}

TEST_F(GridComboBoxTest, LeftAndRightOnAnEmptyListChooseNothing) {
    // A null fill leaves the list without items, so Left and Right keep the index at -1 and the
    // list keeps the cell's text.
    nulGridComboBoxShow(grid, combo, 1, 2, nullptr);
    nulGridComboBoxKeyDown(grid, combo, vk::Left, {}, "Weighted");
    nulGridComboBoxKeyDown(grid, combo, vk::Right, {}, "Weighted");
    EXPECT_EQ(combo.itemIndex(), -1);
    EXPECT_EQ(combo.text(), "Weighted");
}

}  // namespace
}  // namespace vantorell
