/*
 * Helpers that read the measure values grid's lock and percentage columns for balancing. Columns
 * are found by heading on each call, so when the grid shows the ratios every row counts as locked
 * and every percentage reads as 0.
 */
#include "designer/editing/MeasureValuesGrid.h"

#include <charconv>
#include <cstdlib>

namespace vantorell {

int intMeasureValuesLockedColumn(const StringGrid& grid) {
    return intGridColumnIndexGetByHeading(grid, kMeasureValuesSharesHeadings[1]);
}

int intMeasureValuesPercentColumn(const StringGrid& grid) {
    return intGridColumnIndexGetByHeading(grid, kMeasureValuesSharesHeadings[2]);
}

bool flgMeasureValuesRowUnlocked(const StringGrid& grid, int row) {
    const int col = intMeasureValuesLockedColumn(grid);
    return col >= 0 && grid.cell(col, row) == "False";
}

// The whole text must be one signed integer. "-25" gives -25, while "12.5", "" and "25%" give 0.
std::int64_t intPercentTextGet(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

std::int64_t intMeasureValuesPercentGet(const StringGrid& grid, int row) {
    const int col = intMeasureValuesPercentColumn(grid);
    return col < 0 ? 0 : intPercentTextGet(grid.cell(col, row));
}

// Example: unlocked rows hold 30 and -20, and `row` holds 40. The result is 50, because signs are
// dropped and `row` itself is left out.
std::int64_t intGetOtherBarsUsed(const StringGrid& grid, int row) {
    std::int64_t sum = 0;
    for (int r = grid.fixedRows(); r < grid.fixedRows() + grid.dataRowCount(); ++r) {
        if (r != row && flgMeasureValuesRowUnlocked(grid, r)) {
            sum += std::llabs(intMeasureValuesPercentGet(grid, r));
        }
    }
    return sum;
}

int intUnlockedRowsCount(const StringGrid& grid) {
    int count = 0;
    for (int r = grid.fixedRows(); r < grid.fixedRows() + grid.dataRowCount(); ++r) {
        if (flgMeasureValuesRowUnlocked(grid, r)) {
            ++count;
        }
    }
    return count;
}

// The array is emptied first, so a grid without a "Percent" column leaves it empty and returns 0.
// Otherwise the count equals the number of data rows.
int strGridPercentagesToArray(const StringGrid& grid, TDynamicArrayOfStrings& texts) {
    texts.clear();
    const int col = intMeasureValuesPercentColumn(grid);
    if (col < 0) {
        return 0;
    }
    for (int r = grid.fixedRows(); r < grid.fixedRows() + grid.dataRowCount(); ++r) {
        texts.push_back((flgMeasureValuesRowUnlocked(grid, r) ? "" : "|") + grid.cell(col, r));
    }
    return static_cast<int>(texts.size());
}

}  // namespace vantorell
