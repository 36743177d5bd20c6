/*
 * Paints one cell of the measures grid and takes the first case that applies, in this order: a
 * heading; a hatched cell the row's type rules out; a plain background for empty text; the name
 * with an icon marking the current row; a bar; coloured totals; or plain text.
 */
#include "designer/editing/MeasuresDrawing.h"

#include "designer/editing/EditorCellDrawing.h"
#include "designer/editing/MeasuresGrid.h"
#include "designer/editing/grid/GridDrawing.h"

namespace vantorell {

void sgdMeasuresDrawCell(const EditorState& editors, int col, int row, const Rect& rect,
                         GridDrawState state, GridCanvas& canvas) {
    const StringGrid& grid = editors.sgdMeasures;
    const std::string& text = grid.cell(col, row);
    if (flgEditorHeadingDrawn(grid, canvas, rect, row, text)) {
        return;
    }
    const bool hasValues = flgMeasuresHasValues(grid);
    // Availability is asked only once a measure exists, so the blank row of an empty grid is never
    // hatched.
    if (hasValues && !flgMeasuresIsCellAvailable(grid, col, row)) {
        nulEditorHatchedDraw(grid, canvas, rect, state);
        return;
    }
    if (text.empty() || !hasValues) {
        nulGridCellBackgroundPaint(grid, canvas, rect, state);
    } else if (col == kMeasuresName) {
        nulEditorIconCellDraw(
            grid, canvas, rect, state,
            row == grid.row() ? kMeasuresSelectedBitmap : kMeasuresUnselectedBitmap, text);
    } else if (grid.cell(col, 0).find("Percentage") != std::string::npos) {
        nulGridCellPercentBarDraw(grid, canvas, rect, col, row, state, 1, 100, clGreen,
                                  clWindowText, true);
    } else if (col == kMeasuresPosTotal || col == kMeasuresNegTotal) {
        nulGridCellBackgroundPaint(grid, canvas, rect, state);
        canvas.setFontColor(col == kMeasuresPosTotal ? clNavy : clMaroon);
        nulGridCellTextDraw(canvas, rect, 0, 0, 0, 0, 0, 0, 2, 0, 2, 1, 0, text);
    } else {
        nulEditorTextCellDraw(grid, canvas, rect, state, text);
    }
}

}  // namespace vantorell
