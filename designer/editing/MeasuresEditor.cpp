/*
 * Adds, inserts, removes and swaps measure rows while each tree node's per-measure working data is
 * kept in the same order, and gives a row the defaults its type calls for. Before the rows change,
 * each row command saves pending grid edits and turns off the in-place editor. A new row gets its
 * values, then its type defaults, then its working data at the index of grid row minus heading
 * rows. Editing of the name starts last. The tool-button handlers finish by refreshing the lower
 * panels for the current measure.
 */
#include "designer/editing/MeasuresEditor.h"

#include "designer/editing/MeasuresGrid.h"
#include "designer/editing/MeasuresWorkingData.h"
#include "designer/editing/grid/GridLookups.h"
#include "designer/editing/grid/GridRows.h"
#include "designer/editing/grid/GridSizing.h"

namespace vantorell {
namespace {

// Name, code, type and totals of a new row; its defaults follow from its type.
std::vector<std::string> newRowValues(const StringGrid& grid) {
    return {strGridColumnUniqueValue(grid, kMeasuresName, "Measure "),
            strGridColumnUniqueValue(grid, kMeasuresCode, "MEAS"),
            kMeasureTypeTexts[kMeasureTypeIndependent], "0", "0"};
}

// What adding and inserting share once the row holds its values.
void nulNewRowSetUp(EditorState& editors, int row) {
    StringGrid& grid = editors.sgdMeasures;
    // The type defaults are set before the text before editing is taken, and before the working
    // data is created from the row's type.
    nulMeasuresTypeSetRowDefaults(grid, row);
    editors.strCellPreviousText = grid.cell(kMeasuresName, row);
    // The columns are fitted again because the new name or code may be wider than any text so far.
    nulGridColumnsWidthSet(grid, 0, grid.colCount() - 1, 20);
    // The working-data index is the grid row less the heading rows: with one heading row, grid row
    // 3 is measure 2.
    nulMeasureAddToDimsCats(editors, row - grid.fixedRows());
}

void nulNameEditStart(EditorState& editors, int row) {
    StringGrid& grid = editors.sgdMeasures;
    grid.setCurrentCell(kMeasuresName, row);
    grid.includeOption(goEditing);
    grid.setEditorMode(true);
    grid.setFocus();
    // A lower grid that held the focus has stored its values on losing it, and taken its own
    // current text as the text before editing: the name's checks go back to the new name.
    editors.strCellPreviousText = grid.cell(kMeasuresName, row);
}

}  // namespace

void nulMeasuresTypeSetRowDefaults(StringGrid& sgdMeasures, int row) {
    sgdMeasures.beginUpdate();
    // Only the two known types change the irregularity type. An unknown type text gives -1 and
    // keeps it, and the irregularity defaults below also skip such a row.
    switch (intMeasuresGetTypeNumber(sgdMeasures, row)) {
        case kMeasureTypeIndependent:
            sgdMeasures.setCell(kMeasuresIrregularityType, row, kMeasureIrregTypeTexts[0]);
            break;
        case kMeasureTypeWeighted:
            sgdMeasures.setCell(kMeasuresIrregularityType, row, {});
            break;
        default:
            break;
    }
    sgdMeasures.endUpdate();
    sgdMeasures.refresh();
    nulMeasuresIrregularityTypeSetRowDefaults(sgdMeasures, row);
}

void nulMeasuresIrregularityTypeSetRowDefaults(StringGrid& sgdMeasures, int row) {
    const int type = intMeasuresGetTypeNumber(sgdMeasures, row);
    if (type != kMeasureTypeIndependent && type != kMeasureTypeWeighted) {
        return;
    }
    sgdMeasures.beginUpdate();
    sgdMeasures.setCell(kMeasuresGlobalPercentage, row,
                        type == kMeasureTypeIndependent ? "100" : "");
    sgdMeasures.setCell(kMeasuresSourceMeasure, row, {});
    sgdMeasures.setCell(kMeasuresWeightingDimension, row, {});
    sgdMeasures.endUpdate();
    sgdMeasures.refresh();
}

bool nulMeasuresSetButtonState(const StringGrid& sgdMeasures) {
    return flgMeasuresHasValues(sgdMeasures);
}

int intMeasuresAddRow(EditorState& editors, bool edit) {
    StringGrid& grid = editors.sgdMeasures;
    // Pending edits are saved before the row count changes, so an edit in progress lands in its
    // own row.
    nulGridsSaveValues(editors);
    grid.setEditorMode(false);
    nulGridRowAdd(grid, newRowValues(grid));
    const int row = grid.rowCount() - 1;
    nulNewRowSetUp(editors, row);
    if (edit) {
        nulNameEditStart(editors, row);
    }
    return row;
}

int intMeasuresInsertRow(EditorState& editors, int row) {
    StringGrid& grid = editors.sgdMeasures;
    if (flgGridIsEmpty(grid)) {
        // An empty grid has no data row to insert before, so the measure is added instead, with
        // its name in editing.
        return intMeasuresAddRow(editors, true);
    }
    nulGridsSaveValues(editors);
    grid.setEditorMode(false);
    nulGridRowInsert(grid, row, newRowValues(grid));
    nulNewRowSetUp(editors, row);
    nulNameEditStart(editors, row);
    return row;
}

void nulMeasuresDeleteRow(EditorState& editors, int row) {
    StringGrid& grid = editors.sgdMeasures;
    nulGridsSaveValues(editors);
    // These checks come after saving. A heading row, a row past the end or an empty grid deletes
    // nothing.
    if (row < grid.fixedRows() || row >= grid.rowCount() || flgGridIsEmpty(grid)) {
        return;
    }
    // A weighted measure must not keep a source the model no longer has.
    const std::string name = grid.cell(kMeasuresName, row);
    // Working data is removed while the grid still counts the row, because each array is resized
    // to the current row count minus one.
    nulMeasuresDelFromDimsCats(editors, row - grid.fixedRows());
    nulGridRowDelete(grid, row);
    nulGridCellsReplace(grid, kMeasuresSourceMeasure, kMeasuresSourceMeasure, grid.fixedRows(),
                        grid.rowCount() - 1, name, {});
}

void nulMeasuresSwapRow(EditorState& editors, int other) {
    StringGrid& grid = editors.sgdMeasures;
    // The current row is always one side of the swap. Since `other` must be a data row, moving the
    // first row up or the last row down does nothing.
    const int row = grid.row();
    if (flgGridIsEmpty(grid) || other < grid.fixedRows() || other >= grid.rowCount()) {
        return;
    }
    // Working data is swapped by grid row numbers. The current row follows only when the grid
    // reports that the swap was done.
    nulMeasureSwapInDimsCats(editors, row, other);
    if (flgGridRowsSwap(grid, row, other)) {
        grid.setRow(other);
    }
}

void tbnMeasureAddClick(EditorState& editors) {
    intMeasuresAddRow(editors, true);
    nulMeasureValuesAndIrregularitiesSetPanels(editors);
}

void tbnMeasureInsertClick(EditorState& editors) {
    // Inserting at the current row puts the new measure above it.
    intMeasuresInsertRow(editors, editors.sgdMeasures.row());
    nulMeasureValuesAndIrregularitiesSetPanels(editors);
}

void tbnMeasureRemClick(EditorState& editors) {
    nulMeasuresDeleteRow(editors, editors.sgdMeasures.row());
    nulMeasureValuesAndIrregularitiesSetPanels(editors);
}

void tbnMeasureMoveUpClick(EditorState& editors) {
    // Pending edits are saved before the current row is read, so the swap moves committed values.
    nulGridsSaveValues(editors);
    nulMeasuresSwapRow(editors, editors.sgdMeasures.row() - 1);
    nulMeasureValuesAndIrregularitiesSetPanels(editors);
}

void tbnMeasureMoveDownClick(EditorState& editors) {
    nulGridsSaveValues(editors);
    nulMeasuresSwapRow(editors, editors.sgdMeasures.row() + 1);
    nulMeasureValuesAndIrregularitiesSetPanels(editors);
}

}  // namespace vantorell
