/*
 * Handles input and painting for the irregularities grid. Selecting a cell ends any open edit by
 * Enter, stores the cell's text in the shared strCellPreviousText, and sets grid editing by
 * column: off for the percentage columns and on for the rest. The family column is then edited
 * through a combo box laid over the cell, and the percentage columns through numeric edits driven
 * from the key handlers. Mouse presses and drags on the two adjustment columns go through the
 * shared bar handlers with kBars. nulIrregularitiesCellsConnect must run before the grid is used,
 * since it sets the headings and hooks these handlers to the grid and the combo box.
 */
#include "designer/editing/IrregularitiesCells.h"

#include "designer/editing/DimsCatsEditor.h"
#include "designer/editing/EditorCellDrawing.h"
#include "designer/editing/EditorEnterKey.h"
#include "designer/editing/IrregularitiesEditor.h"
#include "designer/editing/MeasureValuesPanels.h"
#include "designer/editing/NumericCommit.h"
#include "designer/editing/PercentInput.h"
#include "designer/editing/grid/GridComboBox.h"
#include "designer/editing/grid/GridDrawing.h"
#include "designer/editing/grid/GridNumericEdit.h"
#include "designer/editing/grid/GridRows.h"

namespace vantorell {
namespace {

// Upper bound for numeric commits and Alt-arrow stepping; percentages here are whole numbers,
// hence the unit 1 passed alongside it.
constexpr int kPercentLimit = 100;

// Matches both adjustment headings, which contain "Percent"; the For and Family headings do not.
bool flgPercentColumn(const StringGrid& grid, int col) {
    return grid.cell(col, 0).find("Percent") != std::string::npos;
}

// Keys a percentage cell accepts: digits, the decimal point, backspace (8) and Enter; the key
// press handler swallows anything else.
bool flgNumberKey(char32_t key) {
    return key == U'.' || (key >= U'0' && key <= U'9') || key == 8 || key == U'\r';
}

// Both adjustments' bars, where they apply, against the measure values editor's scale.
const GridBarMouse kBars = {
    .grid = [](EditorState& editors) -> StringGrid& { return editors.sgdIrregularities; },
    .flgBarCell =
        [](const EditorState& editors, int col, int row) {
            // A bar only in a data row of an adjustment column that applies to the current
            // measure, and only while rows are tied to dimension nodes. With balance off, dragging
            // one row's bar changes that row alone.
            return (col == kIrregularitiesAdjustment || col == kIrregularitiesExtraAdjustment) &&
                   row >= editors.sgdIrregularities.fixedRows() &&
                   flgIrregularitiesIsCellAvailable(editors, col) &&
                   !editors.lstIrregularitiesNodes.empty();
        },
    .balance = false,
    .fullScale = dblMeasureValuesScaleGet,
    .unit = 1,
    .previousTextOnMove = false};

}  // namespace

// With tree or measures lacking values, cells may be browsed but not edited, so selection is
// allowed with editing off; an unavailable (hatched) column refuses selection. The pending edit is
// committed against the old previous text before that text is replaced by the new cell's.
bool sgdIrregularitiesSelectCell(EditorState& editors, int col, int row) {
    StringGrid& grid = editors.sgdIrregularities;
    if (!flgDimsCatsAndMeasuresHasValues(editors.tvwDimsCats, editors.sgdMeasures)) {
        grid.excludeOption(goEditing);
        return true;
    }
    if (!flgIrregularitiesIsCellAvailable(editors, col)) {
        return false;
    }
    nulGridEditEndByEnter(editors, grid, sgdIrregularitiesKeyPress);
    editors.strCellPreviousText = grid.cell(col, row);
    nulIrregularitiesEditingSet(grid, col);
    return true;
}

// Decided by the column heading: both adjustment headings contain "Percentage", so any other
// column gets the grid's own editing.
void nulIrregularitiesEditingSet(StringGrid& grid, int col) {
    if (grid.cell(col, 0).find("Percentage") != std::string::npos) {
        grid.excludeOption(goEditing);
    } else {
        grid.includeOption(goEditing);
    }
}

// Only the family column gets the combo box; its text is recorded first as the text before
// editing, which the combo box's key and exit handlers receive.
bool sgdIrregularitiesGetEditMask(EditorState& editors, int col, int row) {
    StringGrid& grid = editors.sgdIrregularities;
    if (col != kIrregularitiesFamily) {
        return true;  // a percentage's numeric edit keeps its own text before editing
    }
    editors.strCellPreviousText = grid.cell(col, row);
    nulGridComboBoxShow(grid, editors.cbxIrregularitiesFamily, col, row, {});
    return false;
}

// Keys on other columns pass through untouched. On a percentage column every handled key is
// consumed by setting it to 0; a digit, point or backspace typed while no numeric edit is open
// starts one with that key, and once one is open such keys reach it unchanged.
void sgdIrregularitiesKeyPress(EditorState& editors, char32_t& key) {
    StringGrid& grid = editors.sgdIrregularities;
    if (!flgPercentColumn(grid, grid.col())) {
        return;
    }
    // Escape restores the text recorded when the cell was selected.
    if (key == U'\x1b') {
        nulGridNumericEditCancel(grid, editors.strCellPreviousText);
        key = 0;
        return;
    }
    if (!flgNumberKey(key)) {
        key = 0;
        return;
    }
    // Enter commits an open edit with a unit of 1 and the 100 limit, or opens a numeric edit when
    // none is open.
    if (key == U'\r') {
        if (grid.hasOption(goEditing)) {
            flgGridNumericEditCommit(grid, 1, kPercentLimit, editors.strCellPreviousText);
        } else {
            nulGridNumericEditStart(grid, false, key, editors.strCellPreviousText);
        }
        key = 0;
    } else if (!grid.hasOption(goEditing)) {
        nulGridNumericEditStart(grid, true, key, editors.strCellPreviousText);
        key = 0;
    }
}

// Alt with the arrow keys steps a percentage by 1 up to 100, without balancing other rows.
void sgdIrregularitiesKeyDown(EditorState& editors, int& key, ShiftState shift) {
    nulGridPercentKeyDown(editors, editors.sgdIrregularities, key, shift, kPercentLimit, 1, false);
}

void sgdIrregularitiesMouseDown(EditorState& editors, const GridMouseEvent& event) {
    nulGridBarMouseDown(editors, kBars, event);
}

void sgdIrregularitiesMouseMove(EditorState& editors, const GridMouseEvent& event) {
    nulGridBarMouseMove(editors, kBars, event);
}

// Takes the same route as pressing Enter, through the key press handler.
void pmuIrregularitiesEditItemClick(EditorState& editors) {
    nulGridEditItemEnter(editors, editors.sgdIrregularities, sgdIrregularitiesKeyPress);
}

// Hides the family list, handing it the text recorded before editing.
void cbxIrregularitiesFamilyExit(EditorState& editors) {
    flgGridComboBoxHide(editors.sgdIrregularities, editors.cbxIrregularitiesFamily,
                        editors.strCellPreviousText);
}

// Headings are drawn first; unavailable columns are then hatched whatever their text, so a stored
// family or extra adjustment is not shown for an irregularity type that does not use them.
void sgdIrregularitiesDrawCell(const EditorState& editors, int col, int row, const Rect& rect,
                               GridDrawState state, GridCanvas& canvas) {
    const StringGrid& grid = editors.sgdIrregularities;
    const std::string& text = grid.cell(col, row);
    if (flgEditorHeadingDrawn(grid, canvas, rect, row, text)) {
        return;
    }
    if (!flgIrregularitiesIsCellAvailable(editors, col)) {
        nulEditorHatchedDraw(grid, canvas, rect, state);
        return;
    }
    if (text.empty()) {
        nulGridCellBackgroundPaint(grid, canvas, rect, state);
    } else if (col == kIrregularitiesFor) {
        // The For column draws the irregularities icon beside the dimension text.
        nulEditorIconCellDraw(grid, canvas, rect, state, kIrregularitiesBitmap, text);
    } else if (grid.cell(col, 0).find("Percentage") != std::string::npos) {
        // Percentage cells are drawn as green bars with unit 1 against a fixed full scale of 100.
        nulGridCellPercentBarDraw(grid, canvas, rect, col, row, state, 1, 100, clGreen,
                                  clWindowText, true);
    } else {
        nulEditorTextCellDraw(grid, canvas, rect, state, text);
    }
}

// Every lambda holds a reference to editors, which must therefore outlive the grid and the combo
// box.
void nulIrregularitiesCellsConnect(EditorState& editors) {
    StringGrid& grid = editors.sgdIrregularities;
    nulSgdIrregularitiesHeadingsSet(grid);
    nulGridClear(grid);
    grid.onSelectCell = [&editors](int col, int row) {
        return sgdIrregularitiesSelectCell(editors, col, row);
    };
    grid.onGetEditMask = [&editors](int col, int row) {
        return sgdIrregularitiesGetEditMask(editors, col, row);
    };
    editors.sgdIrregularitiesExit = [&editors] { nulsgdIrregularitiesSave(editors); };
    ComboBox& family = editors.cbxIrregularitiesFamily;
    // Items are added in array order, so an item's index equals the family number that the editor
    // reads back.
    for (const char* text : kIrregularitiesFamilyTexts) {
        family.addItem(text);
    }
    family.onKeyDown = [&editors](int& key, ShiftState shift) {
        nulGridComboBoxKeyDown(editors.sgdIrregularities, editors.cbxIrregularitiesFamily, key,
                               shift, editors.strCellPreviousText);
    };
    family.onExit = [&editors] { cbxIrregularitiesFamilyExit(editors); };
}

}  // namespace vantorell
