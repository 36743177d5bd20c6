/*
 * Sizes columns from the widest text in a column, measured through the grid's view. Without a view
 * every text measures 0, so the widths come out as the padding alone.
 */
#include "designer/editing/grid/GridSizing.h"

#include <string>

namespace vantorell {

namespace {

// The cell text of the column that measures widest, and its width.
const std::string& widestText(const StringGrid& grid, int col, int& width) {
    static const std::string none;
    const std::string* widest = &none;
    width = 0;
    for (int r = 0; r < grid.rowCount(); ++r) {
        const std::string& text = grid.cell(col, r);
        if (text.empty()) {
            continue;
        }
        const int w = grid.textWidth(text);
        // The first non-empty text is taken even when it measures 0; on a tie the earlier row
        // stays.
        if (w > width || widest->empty()) {
            width = w;
            widest = &text;
        }
    }
    // A column with no text gets the static empty text; any other result refers into the grid and
    // stays valid only while its cells are unchanged.
    return *widest;
}

}  // namespace

int intGridColumnAutoSize(StringGrid& grid, int col) {
    int width = 0;
    widestText(grid, col, width);
    width += 30;
    grid.setColWidth(col, width);
    return width;
}

int intGridColumnTextWidth(const StringGrid& grid, int col) {
    int width = 0;
    const std::string& widest = widestText(grid, col, width);
    return grid.textWidth(widest + "  ");
}

void nulGridColumnsWidthSet(StringGrid& grid, int firstCol, int lastCol, int extra) {
    for (int c = firstCol; c <= lastCol; ++c) {
        grid.setColWidth(c, intGridColumnTextWidth(grid, c) + extra);
    }
}

}  // namespace vantorell
