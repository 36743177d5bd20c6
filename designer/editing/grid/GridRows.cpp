/*
 * Keeps StringGrid's data-row count in step with row edits. setHoldsData either counts every
 * non-fixed row as data or marks the grid empty. The helpers choose between reusing the single
 * blank row and resizing the grid. A grid is empty when its data count is zero, even if it shows
 * several blank rows.
 */
#include "designer/editing/grid/GridRows.h"

#include <algorithm>

namespace vantorell {

namespace {

bool isDataRow(const StringGrid& grid, int row) {
    return row >= grid.fixedRows() && row < grid.rowCount();
}

void writeValues(StringGrid& grid, int firstCol, int row, const std::vector<std::string>& values) {
    grid.setColCount(std::max(grid.colCount(), firstCol + static_cast<int>(values.size())));
    for (std::size_t i = 0; i < values.size(); ++i) {
        grid.setCell(firstCol + static_cast<int>(i), row, values[i]);
    }
}

}  // namespace

bool flgGridIsEmpty(const StringGrid& grid) {
    return grid.dataRowCount() == 0;
}

void nulGridClear(StringGrid& grid) {
    grid.beginUpdate();
    // Cleared before the resize so that setRowCount does not recount data rows; beginUpdate and
    // endUpdate fold all the changes into one Reset.
    grid.setHoldsData(false);
    grid.setRowCount(grid.fixedRows() + 1);
    const int row = grid.fixedRows();
    for (int c = 0; c < grid.colCount(); ++c) {
        grid.setCell(c, row, {});
    }
    grid.endUpdate();
}

void nulGridRowSet(StringGrid& grid, int firstCol, int row,
                   const std::vector<std::string>& values) {
    if (row < 0 || row >= grid.rowCount() || firstCol < 0) {
        return;
    }
    writeValues(grid, firstCol, row, values);
    const bool holdsText =
        std::any_of(values.begin(), values.end(), [](const std::string& v) { return !v.empty(); });
    // Writing only empty texts into the blank row leaves the grid empty.
    if (isDataRow(grid, row) && holdsText && flgGridIsEmpty(grid)) {
        grid.setHoldsData(true);
    }
}

void nulGridRowAdd(StringGrid& grid, const std::vector<std::string>& values) {
    int row = 0;
    if (flgGridIsEmpty(grid)) {
        grid.setRowCount(grid.fixedRows() + 1);
        row = grid.fixedRows();
    } else {
        // On a grid that holds data, setRowCount raises the data count itself.
        grid.setRowCount(grid.rowCount() + 1);
        row = grid.rowCount() - 1;
    }
    grid.setHoldsData(true);
    writeValues(grid, 0, row, values);
}

void nulGridRowInsert(StringGrid& grid, int row, const std::vector<std::string>& values) {
    if (flgGridIsEmpty(grid)) {
        nulGridRowAdd(grid, values);
        return;
    }
    // A row equal to rowCount appends at the end.
    if (row < grid.fixedRows() || row > grid.rowCount()) {
        return;
    }
    grid.insertRow(row);
    writeValues(grid, 0, row, values);
}

void nulGridRowDelete(StringGrid& grid, int row) {
    if (!isDataRow(grid, row)) {
        return;
    }
    if (grid.rowCount() - grid.fixedRows() == 1) {
        for (int c = 0; c < grid.colCount(); ++c) {
            grid.setCell(c, row, {});
        }
        grid.setHoldsData(false);
        grid.setEditorMode(false);
        grid.excludeOption(goEditing);
        return;
    }
    // An empty grid that shows several blank rows deletes none of them.
    if (flgGridIsEmpty(grid)) {
        return;
    }
    grid.deleteRow(row);
}

bool flgGridRowsSwap(StringGrid& grid, int a, int b) {
    if (!isDataRow(grid, a) || !isDataRow(grid, b)) {
        return false;
    }
    grid.swapRows(a, b);
    return true;
}

}  // namespace vantorell
