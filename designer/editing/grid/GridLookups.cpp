/*
 * Searches a grid's cells by exact text, and row searches cover only the rows from firstDataRow up
 * to endDataRow, so heading rows and an empty grid's blank row never match. A unique value is
 * found by marking which prefix-plus-number texts the column already holds and taking the first
 * number left unmarked. Replacement walks a rectangle cut to the grid and writes through setCell.
 */
#include "designer/editing/grid/GridLookups.h"

#include <algorithm>
#include <charconv>

#include "common/TrimBlanks.h"

namespace vantorell {

namespace {

// Upper bound on the numbers tried; it also caps the size of the marking table.
constexpr int kUniqueLimit = 1000000;

int firstDataRow(const StringGrid& grid) {
    return grid.fixedRows();
}
// With no data rows this equals firstDataRow, so every loop over data rows does nothing.
int endDataRow(const StringGrid& grid) {
    return grid.fixedRows() + grid.dataRowCount();
}

}  // namespace

int intGridColumnIndexGetByHeading(const StringGrid& grid, const std::string& heading) {
    for (int c = 0; c < grid.colCount(); ++c) {
        // Only row 0 is read as the heading row, whatever fixedRows is.
        if (trimBlanks(grid.cell(c, 0)) == heading) {
            return c;
        }
    }
    return -1;
}

std::string strGridColumnUniqueValue(const StringGrid& grid, int col, const std::string& prefix) {
    // The smallest free number is at most one above the number of rows.
    const int limit = std::min(kUniqueLimit, grid.dataRowCount() + 1);
    std::vector<bool> taken(static_cast<std::size_t>(limit) + 1, false);
    for (int r = firstDataRow(grid); r < endDataRow(grid); ++r) {
        const std::string& text = grid.cell(col, r);
        if (text.size() <= prefix.size() || text.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        // The size check above guarantees at least one character after the prefix, so reading
        // *first is in range.
        const char* first = text.data() + prefix.size();
        const char* last = text.data() + text.size();
        if (*first == '0') {
            continue;  // prefix + n never has a leading zero
        }
        int n = 0;
        const auto [ptr, ec] = std::from_chars(first, last, n);
        // The whole rest must parse, so p12x or p-3 marks nothing.
        if (ec == std::errc() && ptr == last && n >= 1 && n <= limit) {
            taken[static_cast<std::size_t>(n)] = true;
        }
    }
    for (int n = 1; n <= limit; ++n) {
        if (!taken[static_cast<std::size_t>(n)]) {
            return prefix + std::to_string(n);
        }
    }
    // Reached only when every number up to the cap is taken.
    return prefix + std::to_string(kUniqueLimit);
}

int intGridRowFindOther(const StringGrid& grid, int col, const std::string& text, int skippedRow) {
    for (int r = firstDataRow(grid); r < endDataRow(grid); ++r) {
        if (r != skippedRow && grid.cell(col, r) == text) {
            return r;
        }
    }
    return -1;
}

int intGridRowFind(const StringGrid& grid, int col, const std::string& text) {
    return intGridRowFindOther(grid, col, text, -1);
}

int intGridRowFindAll(const StringGrid& grid, int col, const std::string& text) {
    return intGridRowFind(grid, col, text);
}

void nulGridCellsReplace(StringGrid& grid, int firstCol, int lastCol, int firstRow, int lastRow,
                         const std::string& find, const std::string& replacement) {
    firstCol = std::max(firstCol, 0);
    lastCol = std::min(lastCol, grid.colCount() - 1);
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, grid.rowCount() - 1);
    // Each matching cell is set on its own, so each replacement notifies separately; a find equal
    // to the replacement changes nothing.
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstCol; c <= lastCol; ++c) {
            if (grid.cell(c, r) == find) {
                grid.setCell(c, r, replacement);
            }
        }
    }
}

int intGridColumnToStringArray(const StringGrid& grid, int col, TDynamicArrayOfStrings& texts) {
    texts.clear();
    for (int r = firstDataRow(grid); r < endDataRow(grid); ++r) {
        texts.push_back(grid.cell(col, r));
    }
    return static_cast<int>(texts.size());
}

}  // namespace vantorell
