/*
 * Paints each cell of the import dialog's dimensions grid and measures grid. Both painters first
 * let the shared heading painter take the cell, then paint only the background for an empty cell
 * or a grid without values. Otherwise they pick an icon, mark or text painter by column. The first
 * column's icon depends on whether the cell's row is the grid's current row, so moving the current
 * row changes which bitmap is drawn.
 */
#include "designer/editing/importmeasures/ImportDrawing.h"

#include "designer/editing/EditorCellDrawing.h"
#include "designer/editing/MeasureValuesDrawing.h"
#include "designer/editing/MeasuresDrawing.h"
#include "designer/editing/grid/GridDrawing.h"
#include "designer/editing/importmeasures/ImportDimsCatsCells.h"
#include "designer/editing/importmeasures/ImportMeasuresCells.h"

namespace vantorell {
// Leading zeros are dropped first. An empty or all-zero input becomes "0". The reserve covers the
// longest possible result.
std::string strThousandsText(const std::string& digits) {
    const std::size_t first = digits.find_first_not_of('0');
    const std::string number = first == std::string::npos ? "0" : digits.substr(first);
    std::string text;
    text.reserve(number.size() + number.size() / 3);
    for (std::size_t i = 0; i < number.size(); ++i) {
        // A comma goes before each digit with a multiple of three digits left after it. For
        // "12345" (size 5) that happens at i = 2, giving "12,345". At i = 0 it is skipped so that
        // "123456" gets no leading comma.
        if (i > 0 && (number.size() - i) % 3 == 0) {
            text += ',';
        }
        text += number[i];
    }
    return text;
}

void sgdDimsCatsImportDrawCell(const ImportDialogState& dialog, int col, int row, const Rect& rect,
                               GridDrawState state, GridCanvas& canvas) {
    const StringGrid& grid = dialog.sgdDimsCatsImport;
    const std::string& text = grid.cell(col, row);
    // A heading row is fully drawn by the shared painter, and nothing else is painted over it.
    if (flgEditorHeadingDrawn(grid, canvas, rect, row, text)) {
        return;
    }
    // A grid with no values is painted blank even where its cells still hold text.
    if (text.empty() || !flgDimsCatsImportHasValues(dialog)) {
        nulGridCellBackgroundPaint(grid, canvas, rect, state);
    } else if (col == kImportDimension) {
        nulEditorIconCellDraw(grid, canvas, rect, state,
                              row == grid.row() ? kDimsSelectedBitmap : kDimsUnselectedBitmap,
                              text);
    } else if (col == kImportInclude) {
        // Any text other than exactly "True" or "False" shows the unknown mark.
        nulEditorMarkCellDraw(grid, canvas, rect, state,
                              text == "True"    ? kTrueMarkBitmap
                              : text == "False" ? kFalseMarkBitmap
                                                : kUnknownMarkBitmap);
    } else if (col == kImportCategoryLimit) {
        nulGridCellBackgroundPaint(grid, canvas, rect, state);
        // A limit of exactly "0" leaves only the background, so the cell looks empty.
        if (text != "0") {
            nulGridCellTextDraw(canvas, rect, 0, 0, 0, 0, 0, 0, 2, 0, 2, 1, 0,
                                strThousandsText(text));
        }
    } else {
        nulEditorTextCellDraw(grid, canvas, rect, state, text);
    }
}

void sgdMeasuresImportDrawCell(const ImportDialogState& dialog, int col, int row, const Rect& rect,
                               GridDrawState state, GridCanvas& canvas) {
    const StringGrid& grid = dialog.sgdMeasuresImport;
    const std::string& text = grid.cell(col, row);
    if (flgEditorHeadingDrawn(grid, canvas, rect, row, text)) {
        return;
    }
    if (text.empty() || !flgMeasuresImportHasValues(dialog)) {
        nulGridCellBackgroundPaint(grid, canvas, rect, state);
    } else if (col == kTargetMeasure) {
        nulEditorIconCellDraw(
            grid, canvas, rect, state,
            row == grid.row() ? kMeasuresSelectedBitmap : kMeasuresUnselectedBitmap, text);
    } else {
        nulEditorTextCellDraw(grid, canvas, rect, state, text);
    }
}

}  // namespace vantorell
