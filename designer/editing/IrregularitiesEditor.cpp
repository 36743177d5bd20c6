/*
 * Moves irregularity data between the dimension nodes' workset items and the irregularities grid,
 * for the measure selected in the measures grid. Load walks the top-level nodes, writing one row
 * for each and recording each node in lstIrregularitiesNodes in the same order. Save relies on
 * that row-to-node order to write the cells back into each node's item for the same measure.
 * Fractions are shown as rounded whole percents and families as list texts; the preset buttons
 * rewrite every row and then save.
 */
#include "designer/editing/IrregularitiesEditor.h"

#include <cmath>

#include "designer/editing/EditorEnterKey.h"
#include "designer/editing/IrregularitiesCells.h"
#include "designer/editing/MeasuresGrid.h"
#include "designer/editing/WorkingCopy.h"
#include "designer/editing/grid/GridRows.h"
#include "designer/editing/grid/GridSizing.h"
#include "designer/model/NumberReading.h"

namespace vantorell {
namespace {

// The nearest whole percent: 0.257 shows as 26.
std::string strWholePercent(double fraction) {
    return std::to_string(std::llround(fraction * 100));
}

// The fraction a percentage cell stands for. A cell that still shows the stored fraction
// leaves it as it is, so that looking at the page changes nothing.
void nulFractionSave(const std::string& cell, double& fraction) {
    // Example: with 0.257 stored, a cell of "26" keeps 0.257, while "30" stores 0.3; text that is
    // not an integer leaves the fraction unchanged.
    std::int32_t percent = 0;
    if (cell != strWholePercent(fraction) && flgParseInteger(cell, percent)) {
        fraction = percent / 100.0;
    }
}

// Numbers outside the list show as an empty cell, which intFamilyNumber reads back as -1, so such
// a family survives a load and save unchanged.
std::string strFamilyText(int family) {
    return family >= 0 && family < static_cast<int>(kIrregularitiesFamilyTexts.size())
               ? kIrregularitiesFamilyTexts[static_cast<std::size_t>(family)]
               : "";
}

int intFamilyNumber(const std::string& text) {
    for (std::size_t i = 0; i < kIrregularitiesFamilyTexts.size(); ++i) {
        if (text == kIrregularitiesFamilyTexts[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Every data row gets the percentages (and, unless none is given, the family).
void nulPresetSet(EditorState& editors, const char* percent, const char* family) {
    // Pending edits are stored first so they are not lost when the cells are overwritten; the
    // final save writes the new cell values into the model.
    nulGridsSaveValues(editors);
    StringGrid& grid = editors.sgdIrregularities;
    for (int r = grid.fixedRows(); r < grid.fixedRows() + grid.dataRowCount(); ++r) {
        grid.setCell(kIrregularitiesAdjustment, r, percent);
        grid.setCell(kIrregularitiesExtraAdjustment, r, percent);
        if (family != nullptr) {
            grid.setCell(kIrregularitiesFamily, r, family);
        }
    }
    nulsgdIrregularitiesSave(editors);
}

}  // namespace

// With no item at k there is nothing to reset.
void nulArrIrregularitiesWorksetSetDefaults(TreeNode& node, int k) {
    if (TIrregularitiesWorksetItem* item = irregularityItem(node, k)) {
        *item = TIrregularitiesWorksetItem{};
    }
}

void nulSgdIrregularitiesHeadingsSet(StringGrid& grid) {
    // The row count is at least 2, so a data row always follows the heading row, even with no
    // dimensions.
    grid.setFixedRows(1);
    grid.setRowCount(std::max(grid.rowCount(), 2));
    grid.setColCount(kIrregularitiesColumnCount);
    grid.setFixedCols(1);
    nulGridRowSet(grid, 0, 0, {kIrregularitiesHeadings.begin(), kIrregularitiesHeadings.end()});
}

bool flgIrregularitiesIsCellAvailable(const EditorState& editors, int col) {
    // Only these two columns depend on the irregularity type in the measures grid's current row; a
    // type number above 1 makes them available.
    if (col == kIrregularitiesExtraAdjustment || col == kIrregularitiesFamily) {
        const StringGrid& measures = editors.sgdMeasures;
        return intMeasuresGetIrregTypeNumber(measures, measures.row()) > 1;
    }
    return true;
}

void nulsgdIrregularitiesLoad(EditorState& editors) {
    StringGrid& grid = editors.sgdIrregularities;
    const StringGrid& measures = editors.sgdMeasures;
    nulGridClear(grid);
    grid.beginUpdate();
    editors.lstIrregularitiesNodes.clear();
    nulSgdIrregularitiesHeadingsSet(grid);
    // Each node's item for measure m becomes one row; a node without an item shows default values.
    const int m = intMeasuresCurrentIndex(editors.sgdMeasures);
    TreeNode* first = editors.tvwDimsCats.getFirstNode();
    // Only level-0 nodes are listed; the walk stops at the end of the sibling chain or at the
    // first node that is not top level.
    for (TreeNode* n = first; n != nullptr && n->level() == 0; n = n->getNextSibling()) {
        const TIrregularitiesWorksetItem* item = irregularityItem(*n, m);
        const TIrregularitiesWorksetItem w = item != nullptr ? *item : TIrregularitiesWorksetItem{};
        nulGridRowAdd(grid, {strMeasuresForText(measures, n->text()),
                             strWholePercent(w.dblStandardIrregularity),
                             strWholePercent(w.dblInterFamilyIrregularity),
                             strFamilyText(w.intIrregularityFamilyNumber)});
        // lstIrregularitiesNodes stays parallel to the data rows, and nulShownRowsSave pairs them
        // by position.
        editors.lstIrregularitiesNodes.push_back(nodeData(*n));
    }
    grid.endUpdate();
    grid.refresh();
    // Data columns get their widths from the helper, then the first column is sized to its widest
    // text plus 1.
    nulGridColumnsWidthSet(grid, 0, grid.colCount() - 1, 20);
    grid.setColWidth(0, intGridColumnAutoSize(grid, 0) + 1);
    // The current cell of the new rows is edited as a selected one.
    nulIrregularitiesEditingSet(grid, grid.col());
}

void nulsgdIrregularitiesSave(EditorState& editors) {
    StringGrid& grid = editors.sgdIrregularities;
    // The open edit is ended by Enter so that its value is in the cell before the rows are read.
    nulGridEditEndByEnter(editors, grid, sgdIrregularitiesKeyPress);
    editors.strCellPreviousText = grid.cell(grid.col(), grid.row());
    nulShownRowsSave<TIrregularitiesWorksetItem>(
        grid, editors.lstIrregularitiesNodes, intMeasuresCurrentIndex(editors.sgdMeasures),
        [&grid](int r, TIrregularitiesWorksetItem& item) {
            nulFractionSave(grid.cell(kIrregularitiesAdjustment, r), item.dblStandardIrregularity);
            nulFractionSave(grid.cell(kIrregularitiesExtraAdjustment, r),
                            item.dblInterFamilyIrregularity);
            // An unknown or empty family text leaves the stored family number as it is.
            if (const int family = intFamilyNumber(grid.cell(kIrregularitiesFamily, r));
                family >= 0) {
                item.intIrregularityFamilyNumber = family;
            }
        });
}

void btnIrregularitiesResetClick(EditorState& editors) {
    // Reset also sets every family to the first list item, which is family number 0.
    nulPresetSet(editors, "0", kIrregularitiesFamilyTexts[0]);
}

void btnIrregularitiesPercentNoneClick(EditorState& editors) {
    nulPresetSet(editors, "0", nullptr);
}

void btnIrregularitiesPercentHalfClick(EditorState& editors) {
    nulPresetSet(editors, "50", nullptr);
}

void btnIrregularitiesPercentFullClick(EditorState& editors) {
    nulPresetSet(editors, "100", nullptr);
}

}  // namespace vantorell
