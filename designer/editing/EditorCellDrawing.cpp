/*
 * Paints the editor grids' cells onto a GridCanvas. Each data-cell routine first paints the
 * background for the draw state through nulGridCellBackgroundPaint, then draws its text, bitmap or
 * hatching over it, so the order of those calls decides what stays visible. flgEditorHeadingDrawn
 * lets a caller draw a fixed row as a heading; for any other row it leaves the window's text and
 * brush colours set on the canvas for the data cell the caller draws next.
 */
#include "designer/editing/EditorCellDrawing.h"

#include "designer/editing/grid/GridDrawing.h"

namespace vantorell {

void nulEditorHeadingDraw(GridCanvas& canvas, const Rect& rect, const std::string& text) {
    canvas.setFontColor(clBtnText);
    canvas.setBrush(clBtnFace, BrushStyle::Solid);
    nulGridCellTextDraw(canvas, rect, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, text);
}

bool flgEditorHeadingDrawn(const StringGrid& grid, GridCanvas& canvas, const Rect& rect, int row,
                           const std::string& text) {
    // Rows below fixedRows() are heading rows: with one fixed row, only row 0 is drawn here.
    if (row < grid.fixedRows()) {
        nulEditorHeadingDraw(canvas, rect, text);
        return true;
    }
    // These colours stay set on the canvas for whatever the caller draws next in this cell.
    canvas.setFontColor(clWindowText);
    canvas.setBrush(clWindow, BrushStyle::Solid);
    return false;
}

void nulEditorHatchedDraw(const StringGrid& grid, GridCanvas& canvas, const Rect& rect,
                          GridDrawState state) {
    // The background goes first so the outline and hatching are drawn on top of it.
    nulGridCellBackgroundPaint(grid, canvas, rect, state);
    canvas.setPenColor(clWindow);
    canvas.setBrush(clScrollBar, BrushStyle::BDiagonal);
    canvas.rectangle(rect);
}

void nulEditorIconCellDraw(const StringGrid& grid, GridCanvas& canvas, const Rect& rect,
                           GridDrawState state, const std::string& bitmap,
                           const std::string& text) {
    nulGridCellBackgroundPaint(grid, canvas, rect, state);
    nulGridCellTextDraw(canvas, rect, 23, 0, 0, 0, 23, 0, 0, 0, 0, 1, 0, text);
    const Size size = canvas.bitmapSize(bitmap);
    // The bitmap's top sits half the spare height down, rounded down: a 16-pixel bitmap in a
    // 21-pixel row starts 2 pixels below rect.top.
    canvas.drawBitmap(rect.left + 3, rect.top + (rect.height() - size.height) / 2, bitmap);
}

void nulEditorMarkCellDraw(const StringGrid& grid, GridCanvas& canvas, const Rect& rect,
                           GridDrawState state, const std::string& bitmap) {
    nulGridCellBackgroundPaint(grid, canvas, rect, state);
    const Size size = canvas.bitmapSize(bitmap);
    // A 16-pixel-wide bitmap in a 64-pixel-wide cell starts 24 pixels in from the left.
    canvas.drawBitmap(rect.left + (rect.width() - size.width) / 2,
                      rect.top + (rect.height() - size.height) / 2, bitmap);
}

void nulEditorTextCellDraw(const StringGrid& grid, GridCanvas& canvas, const Rect& rect,
                           GridDrawState state, const std::string& text) {
    nulGridCellBackgroundPaint(grid, canvas, rect, state);
    nulGridCellTextDraw(canvas, rect, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, text);
}

}  // namespace vantorell
