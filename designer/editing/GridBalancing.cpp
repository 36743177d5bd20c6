/*
 * Moves measure value shares between the rows of the grid. The data rows are read into a
 * ShareGroup as absolute values with their lock flags, changed there, and afterwards only the
 * cells whose values differ are written back. strGridBalanceOtherCellsTo100Percent walks the other
 * rows round-robin from intBalanceRow, which is kept in EditorState, so the next edit starts where
 * the last one stopped. nulGridMeasureValuesBalanceToNPercent hands a row range to
 * flgShareRunBalance instead.
 */
#include "designer/editing/GridBalancing.h"

#include <algorithm>
#include <cstdlib>

#include "designer/editing/Balancing.h"
#include "designer/editing/DimsCatsEditor.h"
#include "designer/editing/MeasureValuesGrid.h"
#include "designer/editing/MeasuresGrid.h"

namespace vantorell {
namespace {

// The data rows' shares (absolute) with their locks, row FixedRows + i as share i.
ShareGroup sharesOfGrid(const StringGrid& grid) {
    std::vector<Share> shares;
    shares.reserve(static_cast<std::size_t>(grid.dataRowCount()));
    for (int r = grid.fixedRows(); r < grid.fixedRows() + grid.dataRowCount(); ++r) {
        // llabs drops the sign, so a negative share enters the group by its size; nulSharesStore
        // compares values the same way.
        shares.push_back(Share{std::llabs(intMeasureValuesPercentGet(grid, r)),
                               !flgMeasureValuesRowUnlocked(grid, r)});
    }
    return ShareGroup(std::move(shares));
}

// Writes the shares that differ from what the grid holds.
void nulSharesStore(StringGrid& grid, const ShareGroup& group) {
    const int col = intMeasureValuesPercentColumn(grid);
    for (int i = 0; i < group.size(); ++i) {
        const int row = grid.fixedRows() + i;
        // A cell showing -300 with group value 300 is left alone and keeps its sign; a changed
        // cell is written as the group's non-negative value.
        if (std::llabs(intMeasureValuesPercentGet(grid, row)) != group.value(i)) {
            grid.setCell(col, row, std::to_string(group.value(i)));
        }
    }
}

// All conditions must hold, and the row must be a data row, so that row - fixedRows() is a valid
// index into the share group.
bool flgBalanceAllowed(const EditorState& editors, int row) {
    const StringGrid& grid = editors.sgdMeasureValues;
    const StringGrid& measures = editors.sgdMeasures;
    return flgDimsCatsAndMeasuresHasValues(editors.tvwDimsCats, measures) &&
           !editors.lstMeasureValuesNodes.empty() &&
           intMeasuresGetTypeNumber(measures, measures.row()) != kMeasureTypeWeighted &&
           intMeasureValuesPercentColumn(grid) >= 0 && row >= grid.fixedRows() &&
           row < grid.fixedRows() + grid.dataRowCount() && flgMeasureValuesRowUnlocked(grid, row) &&
           intUnlockedRowsCount(grid) > 1;
}

}  // namespace

std::string strGridBalanceOtherCellsTo100Percent(EditorState& editors, std::int64_t oldValue,
                                                 int row, std::int64_t& change) {
    const std::string unchanged = std::to_string(oldValue);
    // A refused change is reported back as 0, so the caller sees that nothing moved.
    if (change == 0 || !flgBalanceAllowed(editors, row)) {
        change = 0;
        return unchanged;
    }
    StringGrid& grid = editors.sgdMeasureValues;
    if (change > 0) {
        // A rise is capped by what the other rows hold and by the room left below kFullShare: with
        // oldValue 200 and the others holding 500, a change of 900 becomes 500, unless that room
        // is smaller.
        change = std::min({change, intGetOtherBarsUsed(grid, row), kFullShare - oldValue});
    } else if (change < -oldValue) {
        change = -oldValue;
    }
    if (change == 0) {
        return unchanged;
    }

    // The others move the other way: they give when the row gains.
    const int direction = change > 0 ? -1 : 1;
    std::int64_t remaining = std::llabs(change);
    ShareGroup group = sharesOfGrid(grid);
    const int n = group.size();
    // skip is the edited row's index in the group; that row never gives or takes.
    const int skip = row - grid.fixedRows();
    // An intBalanceRow outside the current data rows restarts at the first data row.
    if (editors.intBalanceRow < grid.fixedRows() || editors.intBalanceRow >= grid.fixedRows() + n) {
        editors.intBalanceRow = grid.fixedRows();
    }
    int idle = 0;  // rows visited since something last moved
    // The loop ends when the change is covered, or when a full lap of n rows passes with no row
    // able to move, so it stops even when remaining can never reach 0.
    while (remaining > 0 && idle < n) {
        const int i = editors.intBalanceRow - grid.fixedRows();
        bool moved = false;
        if (i != skip && !group.locked(i)) {
            const std::int64_t v = group.value(i);
            // Each row moves by at most its own step and never by more than is still left, so a
            // large change is spread over several rows across laps.
            const std::int64_t step = std::min(intPercentageGetStep(v), remaining);
            // If the new value would leave the range or the group refuses the step, the row is
            // passed over and counts as idle.
            if (flgShareInRange(v + direction * step) &&
                group.flgChangeable(step, direction, skip, i)) {
                group.setValue(i, v + direction * step);
                remaining -= step;
                moved = true;
            }
        }
        idle = moved ? 0 : idle + 1;
        // The cursor moves on after every visit, whether or not the row moved, and wraps from the
        // last data row to the first: with 1 fixed row and n = 4, it visits rows 1, 2, 3, 4, 1 and
        // so on.
        editors.intBalanceRow = i + 1 < n ? editors.intBalanceRow + 1 : grid.fixedRows();
    }
    nulSharesStore(grid, group);
    // What the others could not give or take stays with them.
    change += change > 0 ? -remaining : remaining;
    // Worked example: a change of +500 with 120 left unplaced becomes +380, so a row that held 200
    // gets "580".
    return std::to_string(oldValue + change);
}

void nulGridMeasureValuesBalanceToNPercent(EditorState& editors, int first, int last, bool fromEnd,
                                           std::int64_t target) {
    StringGrid& grid = editors.sgdMeasureValues;
    // intBalanceRow is reset to first even when the range is refused just below.
    editors.intBalanceRow = first;
    const int fixed = grid.fixedRows();
    // Nothing happens when there is no Percent column, when the range is reversed, or when it
    // reaches outside the data rows.
    if (intMeasureValuesPercentColumn(grid) < 0 || first < fixed || first > last ||
        last >= fixed + grid.dataRowCount()) {
        return;
    }
    ShareGroup group = sharesOfGrid(grid);
    // Rows are passed as indices from the first data row: with one fixed row, grid rows 2 to 5
    // become shares 1 to 4.
    const bool reached =
        flgShareRunBalance(group, first - fixed, last - fixed, fromEnd, target, false);
    nulSharesStore(grid, group);
    if (!reached) {
        nulBalancingFailedMessage(target);
    }
}

}  // namespace vantorell
