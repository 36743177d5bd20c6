/*
 * Maps mouse positions and Alt-arrow keys on percentage cells to new cell values. The mouse down
 * and move handlers go through nulBarFollowsMouse to nulGridBarSetFromMouse, which gets the change
 * from dblGridBarDeltaFromMouse and either writes the new value or hands the change to the grid
 * balancing. A GridBarMouse record supplies the grid, the cell test and the scale. The key handler
 * either ends an open edit or steps the current cell.
 */
#include "designer/editing/PercentInput.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "designer/editing/GridBalancing.h"
#include "designer/editing/MeasureValuesEditor.h"
#include "designer/editing/MeasureValuesGrid.h"
#include "designer/editing/NumericCommit.h"

namespace vantorell {
namespace {

// A cell with empty text counts as no data, so heading cells and blank rows are never moved.
bool flgDataCell(const StringGrid& grid, int col, int row) {
    return col >= grid.fixedCols() && col < grid.colCount() && row >= grid.fixedRows() &&
           row < grid.rowCount() && !grid.cell(col, row).empty();
}

std::int64_t intCellValue(const StringGrid& grid, int col, int row) {
    return intPercentTextGet(grid.cell(col, row));
}

bool flgPercentColumn(const StringGrid& grid, int col) {
    return grid.cell(col, 0).find("Percent") != std::string::npos;
}

bool flgArrowKey(int key) {
    return key == vk::Left || key == vk::Up || key == vk::Right || key == vk::Down;
}

}  // namespace

double dblGridBarDeltaFromMouse(const StringGrid& grid, int col, int row, double fullScale,
                                double unit, int x) {
    if (!flgDataCell(grid, col, row)) {
        return -1;
    }
    // The position is compared with the value's magnitude, so a negative cell is treated as its
    // absolute value.
    const double old = static_cast<double>(std::llabs(intCellValue(grid, col, row)));
    const Rect cell = grid.cellRect(col, row);
    const int usable = cell.width() - 4;
    if (usable <= 0 || unit <= 0 || fullScale <= 0) {
        return 0;  // no bar to point at
    }
    const double full = fullScale * unit;
    // The position in snapping steps: h / g reduces to whole pixels, so whole-percent
    // positions come out exact.
    const double steps = std::trunc(1e6 * (x - cell.left) / (usable * unit));
    // Example: a cell 104 pixels wide (100 usable), unit 10,000 and fullScale 100 make full
    // 1,000,000; a mouse 50 pixels in gives steps 50 and v 500,000, and with the cell at 300,000
    // the result is 200,000.
    const double v = std::clamp(steps * unit * full / 1e6, 0.0, full);
    return v - old;
}

std::int64_t nulGridBarSetFromMouse(EditorState& editors, StringGrid& grid, int col, int row,
                                    bool balance, double fullScale, double unit, int x) {
    if (!flgDataCell(grid, col, row)) {
        return 0;
    }
    const std::int64_t old = std::llabs(intCellValue(grid, col, row));
    std::int64_t change = static_cast<std::int64_t>(
        std::trunc(dblGridBarDeltaFromMouse(grid, col, row, fullScale, unit, x)));
    if (balance) {
        // With balancing, the other rows give or take the change, and the text returned is what
        // this cell gets.
        grid.setCell(col, row, strGridBalanceOtherCellsTo100Percent(editors, old, row, change));
    } else {
        // old + change is the snapped position itself, written without a sign.
        grid.setCell(col, row, std::to_string(old + change));
    }
    return change;
}

namespace {

void nulBarFollowsMouse(EditorState& editors, const GridBarMouse& bars, const GridMouseEvent& e) {
    if (bars.flgBarCell(editors, e.col, e.row)) {
        nulGridBarSetFromMouse(editors, bars.grid(editors), e.col, e.row, bars.balance,
                               bars.fullScale(editors), bars.unit, e.x);
    }
}

}  // namespace

void nulGridBarMouseDown(EditorState& editors, const GridBarMouse& bars,
                         const GridMouseEvent& event) {
    if (event.button == MouseButton::Left) {
        nulBarFollowsMouse(editors, bars, event);
    }
}

void nulGridBarMouseMove(EditorState& editors, const GridBarMouse& bars,
                         const GridMouseEvent& event) {
    // Moves count only while the left button is held; a plain hover changes nothing.
    if (!event.shift.left) {
        return;
    }
    if (bars.previousTextOnMove) {
        const StringGrid& grid = bars.grid(editors);
        // Taken before the move changes the cell, so strCellPreviousText holds the text it had
        // until now.
        editors.strCellPreviousText = grid.cell(grid.col(), grid.row());
    }
    nulBarFollowsMouse(editors, bars, event);
}

void nulGridPercentKeyDown(EditorState& editors, StringGrid& grid, int& key, ShiftState shift,
                           std::int64_t limit, std::int64_t unit, bool balance) {
    if (!shift.alt || !flgArrowKey(key)) {
        return;
    }
    const int col = grid.col();
    const int row = grid.row();
    // While editing, only a percent column consumes the key and ends the edit; in any other column
    // the key is left for the cell editor.
    if (grid.editorMode()) {
        if (flgPercentColumn(grid, col)) {
            key = 0;
            if (balance) {
                nulMeasureValuesPercentEditEnd(editors);
            } else {
                flgGridNumericEditCommit(grid, unit, limit, editors.strCellPreviousText);
            }
        }
        return;
    }
    // The key is kept before it is cleared, since the branches below need to know which arrow was
    // pressed while the caller must see 0.
    const int pressed = key;
    key = 0;
    if (!flgPercentColumn(grid, col) || !flgDataCell(grid, col, row)) {
        return;
    }
    const std::int64_t v = intCellValue(grid, col, row);
    if (balance) {
        const std::int64_t old = std::llabs(v);
        // Up asks for the rise to limit and Down for the fall to 0, both from the magnitude; e.g.
        // old 300,000 with limit 1,000,000 gives +700,000 for Up and -300,000 for Down, which the
        // balancing may cut.
        std::int64_t change = pressed == vk::Left    ? -1
                              : pressed == vk::Right ? 1
                              : pressed == vk::Up    ? limit - old
                                                     : -old;
        grid.setCell(col, row, strGridBalanceOtherCellsTo100Percent(editors, old, row, change));
        return;
    }
    // Without balancing the value is clamped to 0 .. limit; e.g. 1,000,000 with Right stays
    // 1,000,000.
    const std::int64_t next = pressed == vk::Left    ? std::max<std::int64_t>(0, v - 1)
                              : pressed == vk::Right ? std::min(limit, v + 1)
                              : pressed == vk::Up    ? limit
                                                     : 0;
    grid.setCell(col, row, std::to_string(next));
}

}  // namespace vantorell
