/*
 * Lets the user edit only the "Import Measure" column of the import dialog's measures grid,
 * through a combo box laid over the cell. Selecting a cell or opening the list saves the cell's
 * text in the dialog's strCellPreviousText. The combo box's key and exit handlers hand that saved
 * text to the shared combo helpers.
 */
#include "designer/editing/importmeasures/ImportMeasuresCells.h"

#include "designer/editing/MeasuresGrid.h"
#include "designer/editing/grid/GridComboBox.h"
#include "designer/editing/grid/GridRows.h"

namespace vantorell {

bool flgMeasuresImportHasValues(const ImportDialogState& dialog) {
    return !flgGridIsEmpty(dialog.sgdMeasuresImport);
}

bool flgMeasuresImportIsCellAvailable(int col) {
    return col == kImportMeasure;
}

bool sgdMeasuresImportSelectCell(ImportDialogState& dialog, int col, int row) {
    // Every other column is refused, so the current cell can only move within "Import Measure".
    if (!flgMeasuresImportIsCellAvailable(col)) {
        return false;
    }
    StringGrid& grid = dialog.sgdMeasuresImport;
    dialog.strCellPreviousText = grid.cell(col, row);
    // In-place editing is switched off while the grid has no measures, so an empty grid opens no
    // editor.
    if (flgMeasuresImportHasValues(dialog)) {
        grid.includeOption(goEditing);
    } else {
        grid.excludeOption(goEditing);
    }
    return true;
}

bool sgdMeasuresImportGetEditMask(ImportDialogState& dialog, int col, int row) {
    StringGrid& grid = dialog.sgdMeasuresImport;
    // True for other columns; the handler does nothing there.
    if (col != kImportMeasure) {
        return true;
    }
    dialog.strCellPreviousText = grid.cell(col, row);
    const std::string& type = grid.cell(kTargetType, row);
    nulGridComboBoxShow(grid, dialog.cbxImportMeasures, col, row,
                        [&dialog, letter = type.empty() ? '\0' : type[0]](ComboBox& combo) {
                            nulCbxFillListFromMeasureArray(dialog.arrImport.measures, letter,
                                                           combo);
                            combo.addItem("");  // no measure assigned
                        });
    // False keeps the grid's own editor closed, so only the combo box edits the cell.
    return false;
}

void cbxImportMeasuresKeyDown(ImportDialogState& dialog, int key, ShiftState shift) {
    nulGridComboBoxKeyDown(dialog.sgdMeasuresImport, dialog.cbxImportMeasures, key, shift,
                           dialog.strCellPreviousText);
}

void cbxImportMeasuresExit(ImportDialogState& dialog) {
    flgGridComboBoxHide(dialog.sgdMeasuresImport, dialog.cbxImportMeasures,
                        dialog.strCellPreviousText);
}

}  // namespace vantorell
