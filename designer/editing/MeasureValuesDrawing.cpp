/*
 * Paints each cell of the measure values grid according to its column. Headings come first, then
 * empty cells as bare background and the first column with an icon. The lock column shows a mark
 * chosen from its text, the share is drawn as a bar, ratio columns as plain text, and anything
 * else as editor text.
 */
#include "designer/editing/MeasureValuesDrawing.h"

#include "designer/editing/EditorCellDrawing.h"
#include "designer/editing/MeasureValuesGrid.h"
#include "designer/editing/MeasureValuesPanels.h"
#include "designer/editing/grid/GridDrawing.h"

namespace vantorell {

void sgdMeasureValuesDrawCell(const EditorState& editors, int col, int row, const Rect& rect,
                              GridDrawState state, GridCanvas& canvas) {
    const StringGrid& grid = editors.sgdMeasureValues;
    const std::string& text = grid.cell(col, row);
    if (flgEditorHeadingDrawn(grid, canvas, rect, row, text)) {
        return;
    }
    if (text.empty()) {
        nulGridCellBackgroundPaint(grid, canvas, rect, state);
    } else if (col == 0) {
        nulEditorIconCellDraw(grid, canvas, rect, state, kMeasureValuesBitmap, text);
    } else if (col == intMeasureValuesLockedColumn(grid)) {
        // Text other than "True" or "False" draws the unknown mark.
        nulEditorMarkCellDraw(grid, canvas, rect, state,
                              text == "True"    ? kLockedBitmap
                              : text == "False" ? kUnlockedBitmap
                                                : kUnknownMarkBitmap);
    } else if (col == intMeasureValuesPercentColumn(grid)) {
        // Maroon for negative shares and navy for positive; the brush is set before the bar helper
        // draws with the same colour.
        const Color bar = editors.flgMeasureValuesShowNegatives ? clMaroon : clNavy;
        canvas.setBrush(bar, BrushStyle::Solid);
        // Drawn in percent units against dblMeasureValuesScaleGet, the same full scale the mouse
        // drag uses.
        nulGridCellPercentBarDraw(grid, canvas, rect, col, row, state,
                                  static_cast<int>(kMeasureValuesPercentUnit),
                                  dblMeasureValuesScaleGet(editors), bar, clWindowText, true);
    } else if (grid.cell(col, 0).find("Ratio") != std::string::npos) {
        nulGridCellBackgroundPaint(grid, canvas, rect, state);
        nulGridCellTextDraw(canvas, rect, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, text);
    } else {
        nulEditorTextCellDraw(grid, canvas, rect, state, text);
    }
}

}  // namespace vantorell
