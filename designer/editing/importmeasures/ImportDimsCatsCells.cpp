/*
 * Holds the cell rules of the dimensions import grid: which cells can be selected and edited, how
 * keys toggle Include and filter the limit, and how a new name or code is checked against the tree
 * and the grid. SelectCell and GetEditMask record the cell's text before editing in
 * strCellPreviousText, which KeyPress writes back when the typed value clashes. Leaving a cell,
 * leaving the grid and Ok all end an open edit through nulGridEditEndByEnter with KeyPress, so
 * these paths run the same Enter check.
 */
#include "designer/editing/importmeasures/ImportDimsCatsCells.h"

#include "designer/editing/DimsCatsCodes.h"
#include "designer/editing/EditorEnterKey.h"
#include "designer/editing/grid/GridLookups.h"
#include "designer/editing/grid/GridRows.h"
#include "platform/MessageService.h"

namespace vantorell {
namespace {

bool flgLimitKey(char32_t key) {
    // Allows digits, backspace (8) and Enter. Every other key is zeroed.
    return (key >= U'0' && key <= U'9') || key == 8 || key == U'\r';
}

void nulValueClashReport(const std::string& value, int row, const std::string& holder,
                         const char* where) {
    showMessage(dialogCaption(MessageIcon::Error),
                "Sorry, the value entered (i.e. " + value + "), \ris already being used by row " +
                    std::to_string(row) + " (i.e. " + holder + ") \r" + where,
                MessageIcon::Error, kButtonCancel);
}

}  // namespace

bool flgDimsCatsImportHasValues(const ImportDialogState& dialog) {
    return !flgGridIsEmpty(dialog.sgdDimsCatsImport);
}

bool flgDimsCatsImportIsCellAvailable(int col) {
    // The imported dimension's own name is never selectable, so it cannot become the current cell.
    return col != kImportDimension;
}

// Returns -1 when the value is free. Otherwise it returns the 0-based tree position or the grid
// row that holds the value. The tree is searched first, and a tree clash is the only one reported.
// Example: if the third node holds the value, the message says row 3 and 2 is returned.
int intImportValueClash(ImportDialogState& dialog, const std::string& value, int scope) {
    if (TreeNode* first = dialog.editors.tvwDimsCats.getFirstNode()) {
        // A non-null result is the node that already holds the value. The scope is 0 for names and
        // 1 for codes, as KeyPress passes them.
        if (const TreeNode* used = tneTreeIsValueUnique(*first, value, scope, false)) {
            const int position = used->absoluteIndex();
            nulValueClashReport(value, position + 1, used->text(),
                                "in the current models Dimensions/Category Tree.");
            return position;
        }
    }
    const StringGrid& grid = dialog.sgdDimsCatsImport;
    // The grid is searched only in the Import Dimension column.
    const int row = intGridRowFind(grid, kImportDimension, value);
    if (row >= 0) {
        nulValueClashReport(value, row, grid.cell(kImportDimension, row),
                            "in the Import Dimension/Category Grid.");
    }
    return row;
}

bool sgdDimsCatsImportSelectCell(ImportDialogState& dialog, int col, int row) {
    if (!flgDimsCatsImportIsCellAvailable(col)) {
        return false;
    }
    StringGrid& grid = dialog.sgdDimsCatsImport;
    // The edit in progress is checked in its own cell before the text before editing moves on.
    nulGridEditEndByEnter(dialog, grid, sgdDimsCatsImportKeyPress);
    // Recorded before any editing, so that a rejected value can be put back.
    dialog.strCellPreviousText = grid.cell(col, row);
    // Include is changed only by keys and double-clicks, and an empty grid has nothing to edit, so
    // both turn editing off.
    if (col == kImportInclude || !flgDimsCatsImportHasValues(dialog)) {
        grid.excludeOption(goEditing);
    } else {
        grid.includeOption(goEditing);
    }
    return true;
}

bool sgdDimsCatsImportGetEditMask(ImportDialogState& dialog, int col, int row) {
    // Recorded again as the built-in editor opens; true lets it open.
    dialog.strCellPreviousText = dialog.sgdDimsCatsImport.cell(col, row);
    return true;
}

void sgdDimsCatsImportKeyPress(ImportDialogState& dialog, char32_t& key) {
    StringGrid& grid = dialog.sgdDimsCatsImport;
    const int col = grid.col();
    const int row = grid.row();
    switch (col) {
        case kImportInclude:
            if (key == U' ' || key == U'\r') {
                if (flgDimsCatsImportHasValues(dialog)) {
                    grid.setCell(col, row, grid.cell(col, row) == "True" ? "False" : "True");
                }
                // The key is zeroed so the grid does not also act on the space or Enter. A blank
                // grid swallows the key without toggling.
                key = 0;
            }
            break;
        case kImportCategoryLimit:
            if (!flgLimitKey(key)) {
                key = 0;
            }
            break;
        case kImportNewDimensionName:
        case kImportNewDimensionCode:
            // Only Enter while the editor is open is checked. Enter on a closed cell passes
            // through.
            if (key == U'\r' && grid.editorMode()) {
                // Enter ends the edit before its check: the clash message takes the focus
                // from the grid, whose exit would otherwise check the same text again.
                grid.setEditorMode(false);
                if (intImportValueClash(dialog, grid.cell(col, row),
                                        col == kImportNewDimensionName ? 0 : 1) >= 0) {
                    // A clash puts back the text from before the edit.
                    grid.setCell(col, row, dialog.strCellPreviousText);
                }
            }
            break;
        default:
            break;
    }
}

void sgdDimsCatsImportDblClick(ImportDialogState& dialog) {
    StringGrid& grid = dialog.sgdDimsCatsImport;
    if (grid.col() == kImportInclude && flgDimsCatsImportHasValues(dialog)) {
        const int row = grid.row();
        // Any text other than "False" becomes "False".
        grid.setCell(kImportInclude, row,
                     grid.cell(kImportInclude, row) == "False" ? "True" : "False");
    }
}

void sgdDimsCatsImportExit(ImportDialogState& dialog) {
    // Leaving the grid runs the same check as Enter on an open edit.
    nulGridEditEndByEnter(dialog, dialog.sgdDimsCatsImport, sgdDimsCatsImportKeyPress);
}

}  // namespace vantorell
