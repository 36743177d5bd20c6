/*
 * Input handlers for the measure values grid, which shows either shares with a lock per row or
 * three ratios per row. Selecting a cell commits any pending edit, records the cell's text in
 * strCellPreviousText and sets grid editing by column. Keys, double clicks and mouse drags then
 * act on the current cell; share edits are finished in the editor module, which balances the other
 * unlocked rows. Ratio edits are checked on Enter, and a refusal restores strCellPreviousText, so
 * that text must be recorded on selection. Edits reach the model only for a group of categories,
 * tracked by lstMeasureValuesNodes.
 */
#include "designer/editing/MeasureValuesCells.h"

#include "designer/editing/EditorEnterKey.h"
#include "designer/editing/MeasureValuesEditor.h"
#include "designer/editing/MeasureValuesGrid.h"
#include "designer/editing/MeasureValuesPanels.h"
#include "designer/editing/NumericCommit.h"
#include "designer/editing/PercentInput.h"
#include "designer/editing/grid/GridNumericEdit.h"
#include "designer/model/NumberReading.h"
#include "platform/MessageService.h"

namespace vantorell {
namespace {

// The grid shows a group of categories, whose rows reach the working copy.
bool flgCategoryShown(const EditorState& editors) {
    // The list is empty when a dimension or nothing is shown, because load records nodes only for
    // category rows.
    return !editors.lstMeasureValuesNodes.empty();
}

// Keys allowed on a share: digits, the decimal point, backspace (8) and Enter.
bool flgShareKey(char32_t key) {
    return key == U'.' || (key >= U'0' && key <= U'9') || key == 8 || key == U'\r';
}

// The ratio under the heading in the row; false when the cell holds no number.
bool flgRatioGet(const StringGrid& grid, const char* heading, int row, double& value) {
    // A missing heading gives -1, so that ratio counts as absent and is not compared.
    const int col = intGridColumnIndexGetByHeading(grid, heading);
    return col >= 0 && flgParseDouble(grid.cell(col, row), value);
}

// Restores the text recorded at selection, shows the message, and returns false so that callers
// can return its result directly.
bool refuse(EditorState& editors, int col, int row, const std::string& message) {
    editors.sgdMeasureValues.setCell(col, row, editors.strCellPreviousText);
    showMessage("Error", message, MessageIcon::Error);
    return false;
}

// An unlocked share's bar, with the other unlocked rows balancing; a drag keeps the current
// cell's text as the text before editing.
const GridBarMouse kBars = {
    .grid = [](EditorState& editors) -> StringGrid& { return editors.sgdMeasureValues; },
    .flgBarCell =
        [](const EditorState& editors, int col, int row) {
            // A bar only on the share of an unlocked data row, and only with at least two rows,
            // since a change must be balanced by the others.
            const StringGrid& grid = editors.sgdMeasureValues;
            return col >= 0 && col == intMeasureValuesPercentColumn(grid) &&
                   row >= grid.fixedRows() && grid.dataRowCount() > 1 &&
                   flgMeasureValuesRowUnlocked(grid, row);
        },
    .balance = true,
    .fullScale = dblMeasureValuesScaleGet,
    .unit = static_cast<double>(kMeasureValuesPercentUnit),
    .previousTextOnMove = true};

}  // namespace

// Only columns whose heading contains "Ratio" are checked. All three ratios are read from the row,
// including the one just typed; an absent neighbour skips its comparison, and equal ratios pass.
// Example: with min 1, avg 2 and max 3, typing 1.5 as the max fails because 2 > 1.5, and the cell
// goes back to its text before editing.
bool flgMeasureValuesValidateCell(EditorState& editors, int col, int row) {
    const StringGrid& grid = editors.sgdMeasureValues;
    const std::string heading = grid.cell(col, 0);
    if (heading.find("Ratio") == std::string::npos) {
        return true;
    }
    double ratio = 0;
    if (!flgParseDouble(grid.cell(col, row), ratio)) {
        return refuse(editors, col, row, strNotANumberMessage(grid.cell(col, row)));
    }
    double minimum = 0;
    double average = 0;
    double maximum = 0;
    const bool hasMin = flgRatioGet(grid, "Min. Ratio", row, minimum);
    const bool hasAvg = flgRatioGet(grid, "Avg. Ratio", row, average);
    const bool hasMax = flgRatioGet(grid, "Max. Ratio", row, maximum);
    if (heading == "Min. Ratio" && hasAvg && average < minimum) {
        return refuse(editors, col, row,
                      "Sorry, the Min. Ratio cannot be greater than the Avg. Ratio.");
    }
    if (heading == "Avg. Ratio" &&
        ((hasMin && minimum > average) || (hasMax && maximum < average))) {
        return refuse(editors, col, row,
                      "Sorry, the Avg. Ratio cannot be less than the Min. Ratio or greater than "
                      "the Max. Ratio");
    }
    if (heading == "Max. Ratio" && hasAvg && average > maximum) {
        return refuse(editors, col, row,
                      "Sorry, the Max. Ratio cannot be less than the Avg. Ratio.");
    }
    return true;
}

bool sgdMeasureValuesSelectCell(EditorState& editors, int col, int row) {
    StringGrid& grid = editors.sgdMeasureValues;
    // With an empty tree or no measures, cells may be browsed but not edited.
    if (editors.tvwDimsCats.count() == 0 || editors.sgdMeasures.dataRowCount() == 0) {
        grid.excludeOption(goEditing);
        return true;
    }
    // A dimension's placeholder row cannot be selected.
    if (!flgCategoryShown(editors)) {
        return false;
    }
    nulGridEditEndByEnter(editors, grid, sgdMeasureValuesKeyPress);
    editors.strCellPreviousText = grid.cell(col, row);
    nulMeasureValuesEditingSet(editors, col);
    return true;
}

// Editing is on for every column except the lock and the share, which have their own key, click
// and numeric-edit handling; it is off everywhere while no category group is shown.
void nulMeasureValuesEditingSet(EditorState& editors, int col) {
    StringGrid& grid = editors.sgdMeasureValues;
    if (!flgCategoryShown(editors) || col == intMeasureValuesLockedColumn(grid) ||
        col == intMeasureValuesPercentColumn(grid)) {
        grid.excludeOption(goEditing);
    } else {
        grid.includeOption(goEditing);
    }
}

void sgdMeasureValuesKeyPress(EditorState& editors, char32_t& key) {
    StringGrid& grid = editors.sgdMeasureValues;
    const int col = grid.col();
    const int row = grid.row();
    // The lock toggles on space or Enter, and any text other than "True" becomes "True"; other
    // keys are left to the grid.
    if (col >= 0 && col == intMeasureValuesLockedColumn(grid)) {
        if (key == U' ' || key == U'\r') {
            grid.setCell(col, row, grid.cell(col, row) == "True" ? "False" : "True");
            key = 0;
        }
        return;
    }
    if (col >= 0 && col == intMeasureValuesPercentColumn(grid)) {
        if (key == U'\x1b') {
            nulGridNumericEditCancel(grid, editors.strCellPreviousText);
            key = 0;
            return;
        }
        // A locked row or a lone row cannot change its share, since nothing could balance the
        // change, so every key is swallowed.
        if (!flgMeasureValuesRowUnlocked(grid, row) || grid.dataRowCount() <= 1 ||
            !flgShareKey(key)) {
            key = 0;
            return;
        }
        // Enter commits an open edit, which balances the other rows, or opens a numeric edit in
        // percent units.
        if (key == U'\r') {
            if (grid.editorMode()) {
                nulMeasureValuesPercentEditEnd(editors);
            } else {
                // The share is edited in percent, as the cell shows it.
                nulGridNumericEditStart(grid, false, key, editors.strCellPreviousText,
                                        kMeasureValuesPercentUnit);
            }
            key = 0;
        } else if (!grid.editorMode()) {
            nulGridNumericEditStart(grid, true, key, editors.strCellPreviousText);
            key = 0;
        }
        return;
    }
    // On any other column, Enter with the editor open checks the ratio order. The key is not
    // consumed, so the grid still handles it, and the result is not needed because a refusal
    // restores the cell itself.
    if (key == U'\r' && grid.editorMode()) {
        flgMeasureValuesValidateCell(editors, col, row);
    }
}

void sgdMeasureValuesKeyDown(EditorState& editors, int& key, ShiftState shift) {
    StringGrid& grid = editors.sgdMeasureValues;
    // A single row has nothing to balance against, so Alt-arrow stepping is skipped.
    if (grid.dataRowCount() > 1) {
        nulGridPercentKeyDown(editors, grid, key, shift, kMeasureValuesPercentLimit,
                              kMeasureValuesPercentUnit, true);
    }
}

void sgdMeasureValuesDblClick(EditorState& editors) {
    StringGrid& grid = editors.sgdMeasureValues;
    const int col = grid.col();
    // Only while a category group is shown; "False" becomes "True" and any other text becomes
    // "False".
    if (flgCategoryShown(editors) && col >= 0 && col == intMeasureValuesLockedColumn(grid)) {
        grid.setCell(col, grid.row(), grid.cell(col, grid.row()) == "False" ? "True" : "False");
    }
}

void sgdMeasureValuesMouseDown(EditorState& editors, const GridMouseEvent& event) {
    nulGridBarMouseDown(editors, kBars, event);
}

void sgdMeasureValuesMouseMove(EditorState& editors, const GridMouseEvent& event) {
    nulGridBarMouseMove(editors, kBars, event);
}

// Takes the same route as an Enter, through the key press handler.
void pmuMeasureValuesEditItemClick(EditorState& editors) {
    nulGridEditItemEnter(editors, editors.sgdMeasureValues, sgdMeasureValuesKeyPress);
}

}  // namespace vantorell
