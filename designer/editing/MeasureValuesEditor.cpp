/*
 * Loads the measure values grid from the tree's workset items and saves it back, for the current
 * measure and the sign being shown. Load picks the selected node, or the first node, and if it is
 * a category lists all its siblings as rows, recording each node in lstMeasureValuesNodes; a
 * dimension gets one placeholder row that is never saved. The layout, chosen again on each load,
 * is shares with locks for unweighted measures and three ratios for weighted ones. Share edits end
 * in nulMeasureValuesPercentEditEnd, which balances the other rows. The string-array functions
 * pass a sibling group's shares to and from the balancing code as whole-number texts.
 */
#include "designer/editing/MeasureValuesEditor.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "designer/editing/EditorEnterKey.h"
#include "designer/editing/GridBalancing.h"
#include "designer/editing/MeasureValuesCells.h"
#include "designer/editing/MeasureValuesGrid.h"
#include "designer/editing/MeasuresGrid.h"
#include "designer/editing/NumericCommit.h"
#include "designer/editing/grid/GridRows.h"
#include "designer/editing/grid/GridSizing.h"
#include "designer/editing/tree/rtnTrees.h"
#include "designer/model/ModelNumbers.h"
#include "designer/model/NumberReading.h"

namespace vantorell {
namespace {

// Converts a measure index to its row in the measures grid by adding the fixed rows.
bool weighted(const StringGrid& sgdMeasures, int measureIndex) {
    return intMeasuresGetTypeNumber(sgdMeasures, measureIndex + sgdMeasures.fixedRows()) ==
           kMeasureTypeWeighted;
}

// Ratio cells come in max, average, min order, matching the headings nulRowSave looks up; share
// rows carry the lock and the share of the chosen sign.
std::vector<std::string> sharesRow(const std::string& name, const TMeasureValuesWorksetItem& item,
                                   bool weightedMeasure, bool negative) {
    if (weightedMeasure) {
        return {name, floatText(item.dblMaximumRatio).str(), floatText(item.dblAverageRatio).str(),
                floatText(item.dblMinimumRatio).str()};
    }
    return {name, item.flgLocked ? "True" : "False",
            std::to_string(negative ? item.intNegPercentage : item.intPercentage)};
}

void nulRowSave(const StringGrid& grid, int row, TMeasureValuesWorksetItem& item, bool negative) {
    // Whether a share column exists decides the layout: shares with locks, otherwise ratios.
    const int percentCol = intMeasureValuesPercentColumn(grid);
    if (percentCol >= 0) {
        item.flgLocked = grid.cell(intMeasureValuesLockedColumn(grid), row) == "True";
        std::int32_t share = 0;
        // A share that does not parse as an integer leaves the stored one.
        if (flgParseInteger(grid.cell(percentCol, row), share)) {
            (negative ? item.intNegPercentage : item.intPercentage) = share;
        }
        return;
    }
    double* const ratios[] = {&item.dblMaximumRatio, &item.dblAverageRatio, &item.dblMinimumRatio};
    // Heading entry i+1 belongs to ratios[i], since entry 0 is the name column; a missing column
    // or unreadable text leaves that ratio as stored.
    for (int i = 0; i < 3; ++i) {
        const int col = intGridColumnIndexGetByHeading(
            grid, kMeasureValuesRatiosHeadings[static_cast<std::size_t>(i) + 1]);
        double value = 0.0;
        if (col >= 0 && flgParseDouble(grid.cell(col, row), value)) {
            *ratios[i] = value;
        }
    }
}

}  // namespace

void nulMeasureValuesPercentEditEnd(EditorState& editors) {
    StringGrid& grid = editors.sgdMeasureValues;
    const int col = grid.col();
    const int row = grid.row();
    // The share before the edit, whatever handlers the end of the edit sets off: the others
    // balance against it.
    const std::string previous = editors.strCellPreviousText;
    // The commit uses the percent unit and limit; only when it succeeds is the cell replaced by
    // the balanced text.
    if (flgGridNumericEditCommit(grid, kMeasureValuesPercentUnit, kMeasureValuesPercentLimit,
                                 previous)) {
        grid.setCell(col, row, strMeasureValuesValidateCellEntry(editors, col, row, previous));
    }
}

// Gives one entry per sibling in tree order, which the save below pairs back by position. A
// top-level node yields a single fixed entry instead. Weighted measures give "0" for every
// sibling, and a sibling with no item reads 0.
void nulLoadStringArrayFromMeasureValuesPercentages(const StringGrid& sgdMeasures,
                                                    const NodeTree& tree, TreeNode* node,
                                                    int measureIndex, bool negative,
                                                    TDynamicArrayOfStrings& texts) {
    texts.clear();
    // A null node falls back to the tree's first node; an empty tree leaves texts empty.
    TreeNode* first = tneTreeNodeFirstSibling(node != nullptr ? node : tree.getFirstNode());
    if (first == nullptr) {
        return;
    }
    const bool noShares = weighted(sgdMeasures, measureIndex);
    if (first->level() == 0) {
        texts.push_back(noShares ? "0" : "1000000");
        return;
    }
    for (TreeNode* n = first; n != nullptr; n = n->getNextSibling()) {
        const TMeasureValuesWorksetItem* item = measureValueItem(*n, measureIndex);
        const std::int32_t share = item == nullptr ? 0
                                   : negative      ? item->intNegPercentage
                                                   : item->intPercentage;
        texts.push_back(noShares ? "0" : std::to_string(share));
    }
}

// Writes only for categories, pairing siblings with texts by position and stopping at whichever
// runs out first; a node without an item is skipped but still uses up its text. Weighted measures
// store 0 without reading the text. texts is cleared in every case, even when nothing is written.
void nulSaveStringArrayToMeasureValuesPercentages(const StringGrid& sgdMeasures, TreeNode* node,
                                                  int measureIndex, bool negative,
                                                  TDynamicArrayOfStrings& texts) {
    TreeNode* first = tneTreeNodeFirstSibling(node);
    if (first != nullptr && first->level() > 0) {
        const bool noShares = weighted(sgdMeasures, measureIndex);
        std::size_t i = 0;
        for (TreeNode* n = first; n != nullptr && i < texts.size(); n = n->getNextSibling(), ++i) {
            TMeasureValuesWorksetItem* item = measureValueItem(*n, measureIndex);
            if (item == nullptr) {
                continue;
            }
            std::int32_t share = 0;
            if (!noShares) {
                const std::string& text = texts[i];
                // from_chars must consume the whole text: "12" stores 12, while "12.5" or an empty
                // text leaves the item unchanged.
                const auto [end, ec] =
                    std::from_chars(text.data(), text.data() + text.size(), share);
                if (ec != std::errc() || end != text.data() + text.size()) {
                    continue;  // balancing hands back whole numbers only
                }
            }
            (negative ? item->intNegPercentage : item->intPercentage) = share;
        }
    }
    texts.clear();
}

// Convenience form for the current measure of the measures grid.
void nulLoadStringArrayFromMeasureValuesPercentages(const EditorState& editors, TreeNode* node,
                                                    bool negative, TDynamicArrayOfStrings& texts) {
    nulLoadStringArrayFromMeasureValuesPercentages(editors.sgdMeasures, editors.tvwDimsCats, node,
                                                   intMeasuresCurrentIndex(editors.sgdMeasures),
                                                   negative, texts);
}

void nulSaveStringArrayToMeasureValuesPercentages(EditorState& editors, TreeNode* node,
                                                  bool negative, TDynamicArrayOfStrings& texts) {
    nulSaveStringArrayToMeasureValuesPercentages(
        editors.sgdMeasures, node, intMeasuresCurrentIndex(editors.sgdMeasures), negative, texts);
}

void nulSgdMeasureValuesHeadingsSet(EditorState& editors) {
    StringGrid& grid = editors.sgdMeasureValues;
    // Ratio headings only when measures hold values, the tree is not empty and the measures grid's
    // current row is weighted; otherwise share headings.
    const bool ratios = flgMeasuresHasValues(editors.sgdMeasures) &&
                        editors.tvwDimsCats.count() > 0 &&
                        intMeasuresGetTypeNumber(editors.sgdMeasures, editors.sgdMeasures.row()) ==
                            kMeasureTypeWeighted;
    grid.setFixedRows(1);
    // At least two rows, so the heading row is always followed by a data row.
    grid.setRowCount(std::max(grid.rowCount(), 2));
    if (ratios) {
        grid.setColCount(static_cast<int>(kMeasureValuesRatiosHeadings.size()));
        nulGridRowSet(grid, 0, 0,
                      {kMeasureValuesRatiosHeadings.begin(), kMeasureValuesRatiosHeadings.end()});
    } else {
        grid.setColCount(static_cast<int>(kMeasureValuesSharesHeadings.size()));
        nulGridRowSet(grid, 0, 0,
                      {kMeasureValuesSharesHeadings.begin(), kMeasureValuesSharesHeadings.end()});
    }
}

void nulSgdMeasureValuesLoad(EditorState& editors, bool negative) {
    // Without a selection the first node's group is shown; the tree keeps having none, so
    // that the tree editor's commands still see a press on empty space.
    NodeTree& tree = editors.tvwDimsCats;
    TreeNode* selected = tree.selected() != nullptr ? tree.selected() : tree.getFirstNode();
    StringGrid& grid = editors.sgdMeasureValues;
    const StringGrid& measures = editors.sgdMeasures;
    const int m = intMeasuresCurrentIndex(editors.sgdMeasures);

    nulGridClear(grid);
    grid.beginUpdate();
    editors.lstMeasureValuesNodes.clear();
    nulSgdMeasureValuesHeadingsSet(editors);
    // The balance row is reset to the first data row, since rows of an earlier group no longer
    // exist.
    editors.intBalanceRow = grid.fixedRows();
    if (selected != nullptr && flgMeasuresHasValues(measures)) {
        const bool ratios = weighted(measures, m);
        TreeNode* first = tneTreeNodeFirstSibling(selected);
        // For a category group every sibling becomes a row, and a missing item shows default
        // values.
        if (first->level() > 0) {
            for (TreeNode* n = first; n != nullptr; n = n->getNextSibling()) {
                const TMeasureValuesWorksetItem* item = measureValueItem(*n, m);
                nulGridRowAdd(grid, sharesRow(strMeasuresForText(measures, n->text()),
                                              item != nullptr ? *item : TMeasureValuesWorksetItem{},
                                              ratios, negative));
                // Kept parallel to the rows for nulShownRowsSave.
                editors.lstMeasureValuesNodes.push_back(nodeData(*n));
            }
        } else if (ratios) {
            // A dimension shows what a single category would hold; nothing reaches the model.
            nulGridRowAdd(grid, {strMeasuresForText(measures, selected->text()), "1", "1", "1"});
        } else {
            // A dimension's share placeholder: unlocked, with a fixed share. lstMeasureValuesNodes
            // stays empty here as well.
            nulGridRowAdd(grid,
                          {strMeasuresForText(measures, selected->text()), "False", "1000000"});
        }
    }
    grid.endUpdate();
    nulGridColumnsWidthSet(grid, 0, grid.colCount() - 1, 20);
    grid.setColWidth(0, intGridColumnAutoSize(grid, 0) + 1);
    // The current cell of the new rows is edited as a selected one.
    nulMeasureValuesEditingSet(editors, grid.col());
}

// The open edit is ended by Enter first so its text is in the cell when the rows are read; the
// sign decides which share field each row writes.
void nulSgdMeasureValuesSave(EditorState& editors, bool negative) {
    StringGrid& grid = editors.sgdMeasureValues;
    nulGridEditEndByEnter(editors, grid, sgdMeasureValuesKeyPress);
    editors.strCellPreviousText = grid.cell(grid.col(), grid.row());
    nulShownRowsSave<TMeasureValuesWorksetItem>(
        grid, editors.lstMeasureValuesNodes, intMeasuresCurrentIndex(editors.sgdMeasures),
        [&grid, negative](int row, TMeasureValuesWorksetItem& item) {
            nulRowSave(grid, row, item, negative);
        });
}

std::string strMeasureValuesValidateCellEntry(EditorState& editors, int col, int row,
                                              const std::string& previousText) {
    const StringGrid& grid = editors.sgdMeasureValues;
    const std::string& text = grid.cell(col, row);
    // Cells other than the share come back unchanged.
    if (col < 0 || col != intMeasureValuesPercentColumn(grid)) {
        return text;
    }
    // Absolute values are used, so balancing works on magnitudes whatever the sign. Example: if
    // the previous and new texts read as 30 and 45, before is 30 and change is 15, and both are
    // passed with the row to the balancing helper.
    const std::int64_t before = std::llabs(intPercentTextGet(previousText));
    std::int64_t change = std::llabs(intPercentTextGet(text)) - before;
    return strGridBalanceOtherCellsTo100Percent(editors, before, row, change);
}

namespace {

void nulLocksSet(EditorState& editors, const char* locked) {
    // Pending edits are stored before the locks are overwritten; afterwards the grid is saved with
    // the sign shown.
    nulGridsSaveValues(editors);
    StringGrid& grid = editors.sgdMeasureValues;
    const int col = intMeasureValuesLockedColumn(grid);
    // In the ratio layout there is no lock column, so no row changes, but the grid is still saved.
    for (int r = grid.fixedRows(); col >= 0 && r < grid.fixedRows() + grid.dataRowCount(); ++r) {
        grid.setCell(col, r, locked);
    }
    nulSgdMeasureValuesSave(editors, editors.flgMeasureValuesShowNegatives);
}

}  // namespace

void tbnMeasureValuesLockAllClick(EditorState& editors) {
    nulLocksSet(editors, "True");
}

void tbnMeasureValuesUnlockAllClick(EditorState& editors) {
    nulLocksSet(editors, "False");
}

}  // namespace vantorell
