/*
 * Event handlers for the measures grid and its four list editors. Together they check typed names,
 * codes, totals and the global percentage; they open lists for list columns and numeric editing or
 * a dragged bar for the percentage. After a type or weighting change they rebuild working data and
 * reload the lower panel. `strCellPreviousText` is shared by all of them: it is set when a cell is
 * selected or its editor opens. A refused entry restores it, and a name commit uses it to find the
 * references to rename. `nulMeasuresCellsConnect` wires the handlers with lambdas that hold
 * `editors` and the combo boxes by reference, so those must outlive the grid's callbacks.
 */
#include "designer/editing/MeasuresCells.h"

#include <algorithm>

#include "common/ShortString.h"
#include "designer/editing/DimsCatsRename.h"
#include "designer/editing/MeasureValuesPanels.h"
#include "designer/editing/MeasuresEditor.h"
#include "designer/editing/MeasuresGrid.h"
#include "designer/editing/MeasuresWorkingData.h"
#include "designer/editing/NumericCommit.h"
#include "designer/editing/PercentInput.h"
#include "designer/editing/grid/GridComboBox.h"
#include "designer/editing/grid/GridLookups.h"
#include "designer/editing/grid/GridNumericEdit.h"
#include "designer/editing/grid/GridRows.h"
#include "designer/model/NumberReading.h"
#include "designer/model/SmallRoutines.h"
#include "platform/MessageService.h"

namespace vantorell {
namespace {

constexpr int kPercentLimit = 100;

void sorry(const std::string& text) {
    showMessage("Error", text, MessageIcon::Error);
}

bool flgListColumn(int col) {
    return col == kMeasuresType || col == kMeasuresIrregularityType ||
           col == kMeasuresSourceMeasure || col == kMeasuresWeightingDimension;
}

// The characters a number column lets through: ".", digits, Backspace and Enter.
bool flgNumberKey(char32_t key) {
    // Key 8 is Backspace and '\r' is Enter. A minus sign is not let through, so a negative number
    // cannot be typed into these columns.
    return key == U'.' || (key >= U'0' && key <= U'9') || key == 8 || key == U'\r';
}

// The cell gets the text before editing back, with the message.
bool refuse(EditorState& editors, int col, int row, const std::string& message) {
    // Putting back the text from before the edit and returning false lets every check finish with
    // `return refuse(...)`.
    editors.sgdMeasures.setCell(col, row, editors.strCellPreviousText);
    sorry(message);
    return false;
}

bool flgNameOrCodeValid(EditorState& editors, int col, int row) {
    StringGrid& grid = editors.sgdMeasures;
    std::string text = grid.cell(col, row);
    // A text made only of blanks counts as empty.
    if (strBlanksNormalize(text).empty()) {
        return refuse(editors, col, row, kValueRequiredMessage);
    }
    const bool code = col == kMeasuresCode;
    // Only a code has its blanks normalized; a name keeps its blanks. The shortened text is
    // written to the cell before the remaining checks, so a later refusal still restores the text
    // from before editing.
    text = cutUtf8(code ? strBlanksNormalize(text) : text, code ? kCodeLimit : kNameLimit);
    grid.setCell(col, row, text);
    if (const std::string refusal = strModelTextRefusal(text, code); !refusal.empty()) {
        return refuse(editors, col, row, refusal);
    }
    // Another row already holding the same text is refused, and the message names that row by its
    // Name cell.
    const int other = intGridRowFindOther(grid, col, text, row);
    if (other >= 0) {
        return refuse(editors, col, row,
                      strValueUsedMessage(text, other, grid.cell(kMeasuresName, other)));
    }
    return true;
}

void nulPercentKeyPress(EditorState& editors, char32_t& key) {
    StringGrid& grid = editors.sgdMeasures;
    // Escape cancels the numeric edit and is consumed, so the grid never sees it.
    if (key == U'\x1b') {
        nulGridNumericEditCancel(grid, editors.strCellPreviousText);
        key = 0;
        return;
    }
    if (!flgNumberKey(key)) {
        key = 0;
        return;
    }
    // Enter commits an open edit, and only a commit that is accepted goes on to the range check.
    // Without an open edit, Enter starts one.
    if (key == U'\r') {
        if (grid.hasOption(goEditing)) {
            if (flgGridNumericEditCommit(grid, 1, kPercentLimit, editors.strCellPreviousText)) {
                flgMeasuresValidateCell(editors, grid.col(), grid.row());
            }
        } else {
            nulGridNumericEditStart(grid, false, key, editors.strCellPreviousText);
        }
        key = 0;
        return;
    }
    // A digit or dot typed while no edit is open starts the numeric edit with that key and is
    // consumed. While an edit is open, the key passes through to it.
    if (!grid.hasOption(goEditing)) {
        nulGridNumericEditStart(grid, true, key, editors.strCellPreviousText);
        key = 0;
    }
}

// Every "Source Measure" cell that names `name` takes `replacement`.
void nulSourceMeasuresReplace(StringGrid& grid, const std::string& name,
                              const std::string& replacement) {
    // The rows run from the first data row to the last row inclusive.
    nulGridCellsReplace(grid, kMeasuresSourceMeasure, kMeasuresSourceMeasure, grid.fixedRows(),
                        grid.rowCount() - 1, name, replacement);
}

// The global percentage's bar.
const GridBarMouse kBars = {
    .grid = [](EditorState& editors) -> StringGrid& { return editors.sgdMeasures; },
    .flgBarCell =
        [](const EditorState& editors, int col, int row) {
            // Only Global Percentage cells in data rows can be dragged, and only while the grid
            // holds values. `balance` is false, so dragging one row never changes another, and a
            // full bar stands for 100.
            const StringGrid& grid = editors.sgdMeasures;
            return col == kMeasuresGlobalPercentage && row >= grid.fixedRows() &&
                   row < grid.rowCount() && flgMeasuresHasValues(grid);
        },
    .balance = false,
    .fullScale = [](const EditorState&) { return static_cast<double>(kPercentLimit); },
    .unit = 1,
    .previousTextOnMove = false};

// Ends a list edit; the row the list was open for, -1 when the text stayed.
int intListEditEnd(EditorState& editors, ComboBox& combo) {
    // A list opened for another grid yields -1 even if its text changed.
    const int row = combo.grid() == &editors.sgdMeasures ? combo.row() : -1;
    const bool changed =
        flgGridComboBoxHide(editors.sgdMeasures, combo, editors.strCellPreviousText);
    return changed ? row : -1;
}

}  // namespace

bool flgMeasuresValidateCell(EditorState& editors, int col, int row) {
    StringGrid& grid = editors.sgdMeasures;
    switch (col) {
        case kMeasuresName:
        case kMeasuresCode:
            return flgNameOrCodeValid(editors, col, row);
        case kMeasuresPosTotal:
        case kMeasuresNegTotal: {
            double total = 0;
            const std::string& text = grid.cell(col, row);
            // A total only has to parse as a number; any value is accepted.
            return flgParseDouble(text, total) ||
                   refuse(editors, col, row, strNotANumberMessage(text));
        }
        case kMeasuresGlobalPercentage: {
            std::int32_t percent = 0;
            const std::string& text = grid.cell(col, row);
            if (!flgParseInteger(text, percent)) {
                return refuse(editors, col, row, strNotANumberMessage(text));
            }
            // An out-of-range integer is clamped rather than restored, but still returns false.
            // For example, 150 becomes "100" and -3 becomes "0".
            if (percent >= 0 && percent <= kPercentLimit) {
                return true;
            }
            grid.setCell(col, row, percent < 0 ? "0" : "100");
            return false;
        }
        default:
            return true;
    }
}

bool sgdMeasuresSelectCell(EditorState& editors, int col, int row) {
    StringGrid& grid = editors.sgdMeasures;
    if (flgGridIsEmpty(grid)) {
        return false;
    }
    // An open editor is committed as if Enter were pressed, so the cell being left is checked
    // before the move.
    if (grid.editorMode()) {
        char32_t enter = U'\r';
        sgdMeasuresKeyPress(editors, enter);
    }
    // A refused move leaves the current cell as it is: its edit, and the text its check
    // restores and a rename looks for, stay its own.
    if (!flgMeasuresIsCellAvailable(grid, col, row)) {
        return false;
    }
    // The new cell's text is kept here so a later refusal or rename refers to this cell.
    editors.strCellPreviousText = grid.cell(col, row);
    nulMeasuresEditingSet(grid, col);
    return true;
}

void nulMeasuresEditingSet(StringGrid& sgdMeasures, int col) {
    // The global percentage cell never uses the grid's own editor; typing there goes through the
    // numeric edit in `nulPercentKeyPress`.
    if (col == kMeasuresGlobalPercentage) {
        sgdMeasures.excludeOption(goEditing);
    } else {
        sgdMeasures.includeOption(goEditing);
    }
}

bool sgdMeasuresGetEditMask(EditorState& editors, int col, int row) {
    StringGrid& grid = editors.sgdMeasures;
    // A numeric edit has kept the text before the typed character replaced it.
    if (col != kMeasuresGlobalPercentage) {
        editors.strCellPreviousText = grid.cell(col, row);
    }
    switch (col) {
        // List columns return false so the grid's text editor stays closed while a combo box edits
        // the cell.
        case kMeasuresType:
            nulGridComboBoxShow(grid, editors.cbxMeasuresType, col, row, {});
            return false;
        case kMeasuresIrregularityType:
            nulGridComboBoxShow(grid, editors.cbxMeasuresIrregType, col, row, {});
            return false;
        case kMeasuresSourceMeasure: {
            // The list is filled from independent measures, and the row's own name is passed to
            // the fill.
            const std::string own = grid.cell(kMeasuresName, row);
            nulGridComboBoxShow(
                grid, editors.cbxMeasuresSourceMeasure, col, row, [&grid, &own](ComboBox& combo) {
                    nulCbxFillListFromMeasureGrid(grid, kMeasuresHeadings[kMeasuresName], combo,
                                                  kMeasureTypeIndependent,
                                                  kMeasuresHeadings[kMeasuresType], own);
                });
            return false;
        }
        case kMeasuresWeightingDimension:
            nulGridComboBoxShow(grid, editors.cbxMeasuresWeightingDimension, col, row,
                                [&editors](ComboBox& combo) {
                                    // The list is cleared and refilled each time it opens, so it
                                    // follows dimensions added or renamed since.
                                    combo.clearItems();
                                    const NodeTree& tree = editors.tvwDimsCats;
                                    for (int i = 0; i < tree.topLevelCount(); ++i) {
                                        combo.addItem(tree.topLevelItem(i)->text());
                                    }
                                });
            return false;
        default:
            return true;
    }
}

void sgdMeasuresKeyPress(EditorState& editors, char32_t& key) {
    StringGrid& grid = editors.sgdMeasures;
    const int col = grid.col();
    const int row = grid.row();
    if (col == kMeasuresGlobalPercentage) {
        nulPercentKeyPress(editors, key);
        return;
    }
    // Escape reaches the grid's own editor of a total, which gives the cell its text back.
    if ((col == kMeasuresPosTotal || col == kMeasuresNegTotal) && !flgNumberKey(key) &&
        key != U'\x1b') {
        key = 0;
        return;
    }
    // Only Enter with the editor open commits; any other key goes on to the editor.
    if (key != U'\r' || !grid.editorMode()) {
        return;
    }
    if (flgMeasuresValidateCell(editors, col, row) && col == kMeasuresName) {
        // A valid new name replaces the old one in every Source Measure cell and in the lower
        // grids' "For" cells. Both steps need the old text, so `strCellPreviousText` takes the new
        // name only afterwards; a second rename then finds the current name.
        nulSourceMeasuresReplace(grid, editors.strCellPreviousText, grid.cell(col, row));
        // The lower panel shows the measure by its name.
        nulMeasureValuesAndIrregularitiesMeasureRenamed(editors, editors.strCellPreviousText);
        editors.strCellPreviousText = grid.cell(col, row);
    }
}

void sgdMeasuresKeyDown(EditorState& editors, int& key, ShiftState shift) {
    nulGridPercentKeyDown(editors, editors.sgdMeasures, key, shift, kPercentLimit, 1, false);
}

void sgdMeasuresMouseDown(EditorState& editors, const GridMouseEvent& event) {
    nulGridBarMouseDown(editors, kBars, event);
}

void sgdMeasuresMouseMove(EditorState& editors, const GridMouseEvent& event) {
    nulGridBarMouseMove(editors, kBars, event);
}

void sgdMeasuresExit(EditorState& editors) {
    StringGrid& grid = editors.sgdMeasures;
    // List columns are skipped because their combo box exit handlers finish their edits.
    if (!grid.editorMode() || flgListColumn(grid.col())) {
        return;
    }
    char32_t enter = U'\r';
    sgdMeasuresKeyPress(editors, enter);
    // The edit is over: the grid keeps the text as checked.
    grid.setEditorMode(false);
}

void pmuMeasuresEditItemClick(EditorState& editors) {
    StringGrid& grid = editors.sgdMeasures;
    // Closing and reopening the editor starts a fresh edit on the current cell after the pending
    // one has been committed.
    sgdMeasuresExit(editors);
    grid.setEditorMode(false);
    grid.setEditorMode(true);
}

void sgdMeasuresClick(EditorState& editors) {
    editors.sgdMeasures.refresh();
    nulMeasureValuesAndIrregularitiesSetPanels(editors);
}

void cbxMeasuresTypeExit(EditorState& editors) {
    StringGrid& grid = editors.sgdMeasures;
    const int row = intListEditEnd(editors, editors.cbxMeasuresType);
    if (row < 0) {
        return;
    }
    // A measure that is no longer independent is removed from every Source Measure cell that names
    // it.
    if (intMeasuresGetTypeNumber(grid, row) != kMeasureTypeIndependent) {
        nulSourceMeasuresReplace(grid, grid.cell(kMeasuresName, row), {});
    }
    // A type change restarts balancing at the first data row.
    editors.intBalanceRow = editors.sgdMeasureValues.fixedRows();
    // The measure's working data starts again for its new type.
    const int k = row - grid.fixedRows();
    nulMeasuresDelFromDimsCats(editors, k);
    nulMeasuresTypeSetRowDefaults(grid, row);
    nulMeasureAddToDimsCats(editors, k);
    nulMeasureValuesAndIrregularitiesSetPanels(editors);
}

void cbxMeasuresIrregTypeExit(EditorState& editors) {
    const int row = intListEditEnd(editors, editors.cbxMeasuresIrregType);
    if (row < 0) {
        return;
    }
    // The irregularity type resets the row's defaults and balancing, but not the working data in
    // the tree.
    editors.intBalanceRow = editors.sgdMeasureValues.fixedRows();
    nulMeasuresIrregularityTypeSetRowDefaults(editors.sgdMeasures, row);
    nulMeasureValuesAndIrregularitiesSetPanels(editors);
}

void cbxMeasuresSourceMeasureExit(EditorState& editors) {
    intListEditEnd(editors, editors.cbxMeasuresSourceMeasure);
}

void cbxMeasuresWeightingDimensionExit(EditorState& editors) {
    // The panels are rechosen only when the dimension text actually changed.
    if (intListEditEnd(editors, editors.cbxMeasuresWeightingDimension) >= 0) {
        nulMeasureValuesAndIrregularitiesSetPanels(editors);
    }
}

void nulMeasuresCellsConnect(EditorState& editors) {
    StringGrid& grid = editors.sgdMeasures;
    // The first current cell is edited as one the user selected.
    nulMeasuresEditingSet(grid, grid.col());
    grid.onSelectCell = [&editors](int col, int row) {
        return sgdMeasuresSelectCell(editors, col, row);
    };
    grid.onGetEditMask = [&editors](int col, int row) {
        return sgdMeasuresGetEditMask(editors, col, row);
    };
    grid.onClick = [&editors] { sgdMeasuresClick(editors); };
    editors.sgdMeasuresExit = [&editors] { sgdMeasuresExit(editors); };
    // Each combo box gets a key handler that edits the measures grid and an exit handler passed in
    // as a plain function pointer.
    const auto list = [&editors](ComboBox& combo, void (*exit)(EditorState&)) {
        combo.onKeyDown = [&editors, &combo](int& key, ShiftState shift) {
            nulGridComboBoxKeyDown(editors.sgdMeasures, combo, key, shift,
                                   editors.strCellPreviousText);
        };
        combo.onExit = [&editors, exit] { exit(editors); };
    };
    list(editors.cbxMeasuresType, cbxMeasuresTypeExit);
    list(editors.cbxMeasuresIrregType, cbxMeasuresIrregTypeExit);
    list(editors.cbxMeasuresSourceMeasure, cbxMeasuresSourceMeasureExit);
    list(editors.cbxMeasuresWeightingDimension, cbxMeasuresWeightingDimensionExit);
}

}  // namespace vantorell
