/*
 * Decides what the lower panel shows for the selected tree node and the current measures row, and
 * explains when it is hidden. It also keeps the "For" cells of both lower grids up to date after a
 * node or measure rename. The chooser writes the shown flags into EditorState, loads or clears the
 * grids and their node lists, updates the tool buttons, and only then calls `onPanelsChanged`. The
 * hidden-reason text reads those flags, so it is meaningful only after the chooser has run.
 */
#include "designer/editing/MeasureValuesPanels.h"

#include "designer/editing/DimsCatsEditor.h"
#include "designer/editing/IrregularitiesEditor.h"
#include "designer/editing/MeasureValuesEditor.h"
#include "designer/editing/MeasuresGrid.h"
#include "designer/editing/WorkingCopy.h"
#include "designer/editing/grid/GridRows.h"
#include "designer/editing/tree/rtnTrees.h"

namespace vantorell {

double dblMeasureValuesScaleGet(const EditorState& editors) {
    // A negative index becomes a huge value in this cast, so it fails the range check just as a
    // too-large one does and falls back to item 0, "100".
    const auto index = static_cast<std::size_t>(editors.intMeasureValuesScaleIndex);
    return std::stod(kMeasureValuesScaleTexts[index < kMeasureValuesScaleTexts.size() ? index : 0]);
}

bool nulMeasureValuesSetButtonState(const EditorState& editors) {
    const StringGrid& measures = editors.sgdMeasures;
    return flgDimsCatsAndMeasuresHasValues(editors.tvwDimsCats, measures) &&
           intMeasuresGetTypeNumber(measures, measures.row()) == kMeasureTypeIndependent;
}

void nulMeasureValuesAndIrregularitiesChoosePanels(EditorState& editors) {
    const StringGrid& measures = editors.sgdMeasures;
    // The weighting dimension is compared with the top-level node that holds the selection, so
    // selecting a category of a dimension counts as that dimension.
    TreeNode* top = tneTreeNodeTopLevel(editors.tvwDimsCats.selected());
    const std::string dimension = top != nullptr ? top->text() : std::string();
    const int type = intMeasuresGetTypeNumber(measures, measures.row());
    const bool shown =
        flgDimsCatsAndMeasuresHasValues(editors.tvwDimsCats, measures) &&
        (type == kMeasureTypeIndependent ||
         (type > 0 && measures.cell(kMeasuresWeightingDimension, measures.row()) == dimension));
    editors.flgValuesPanelShown = shown;
    editors.flgMeasureValuesPageShown = shown;
    // The irregularities page can only be shown together with the measure values page.
    editors.flgIrregularitiesPageShown =
        shown && intMeasuresGetIrregTypeNumber(measures, measures.row()) > 0;
    if (shown) {
        // The measure values grid is loaded before the irregularities grid, and the button state
        // is computed after both, so `onPanelsChanged` sees the final state.
        nulSgdMeasureValuesLoad(editors, editors.flgMeasureValuesShowNegatives);
    } else {
        nulGridClear(editors.sgdMeasureValues);
        editors.lstMeasureValuesNodes.clear();
    }
    if (editors.flgIrregularitiesPageShown) {
        nulsgdIrregularitiesLoad(editors);
    } else {
        nulGridClear(editors.sgdIrregularities);
        editors.lstIrregularitiesNodes.clear();
    }
    editors.flgMeasureValuesButtonsEnabled = nulMeasureValuesSetButtonState(editors);
    if (editors.onPanelsChanged) {
        editors.onPanelsChanged();
    }
}

std::string strValuesPanelHiddenReason(const EditorState& editors) {
    if (editors.flgValuesPanelShown) {
        return std::string();
    }
    // The checks run in a fixed order and the first failing one gives the message: no measure,
    // then no dimension, then a type other than weighted, then a weighting dimension missing from
    // the tree. The last message asks the user to select that dimension.
    const StringGrid& measures = editors.sgdMeasures;
    if (!flgMeasuresHasValues(measures)) {
        return "The model has no measure: add one in the measures grid to edit its values.";
    }
    if (!flgDimsCatsHasValues(editors.tvwDimsCats)) {
        return "The model has no dimension: add one in the tree to edit the measures' values.";
    }
    const std::string name = "\"" + measures.cell(kMeasuresName, measures.row()) + "\"";
    if (intMeasuresGetTypeNumber(measures, measures.row()) != kMeasureTypeWeighted) {
        return "The measure " + name + " has no type: choose one in its Type cell.";
    }
    const std::string& dimension = measures.cell(kMeasuresWeightingDimension, measures.row());
    const TreeNode* top = editors.tvwDimsCats.getFirstNode();
    // The weighting dimension is searched for by text among the top-level nodes, starting from the
    // first one.
    while (top != nullptr && top->text() != dimension) {
        top = top->getNextSibling();
    }
    if (dimension.empty() || top == nullptr) {
        return "The weighted measure " + name +
               " has no dimension of the model as its Weighting Dimension: choose one in that "
               "cell to edit its ratios.";
    }
    return "The weighted measure " + name + " has its ratios by the dimension \"" + dimension +
           "\": select that dimension or one of its categories to edit them.";
}

namespace {

// `rows` runs parallel to the grid's data rows, with entry i belonging to row fixedRows + i. Every
// entry that points to `data` gets its column 0 cell rewritten, so duplicates are all renamed.
void nulForCellsRename(StringGrid& grid, const std::vector<TDimsCatsData*>& rows,
                       const TDimsCatsData* data, const std::string& text) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] == data) {
            grid.setCell(0, grid.fixedRows() + static_cast<int>(i), text);
        }
    }
}

}  // namespace

void nulMeasureValuesAndIrregularitiesNodeRenamed(EditorState& editors, const TreeNode& node,
                                                  const std::string& name) {
    // A node without data is shown in no row, so nothing changes.
    const TDimsCatsData* data = nodeData(node);
    if (data == nullptr) {
        return;
    }
    const std::string text = strMeasuresForText(editors.sgdMeasures, name);
    nulForCellsRename(editors.sgdMeasureValues, editors.lstMeasureValuesNodes, data, text);
    nulForCellsRename(editors.sgdIrregularities, editors.lstIrregularitiesNodes, data, text);
    // A dimension shown alone has no row of its own in the list, but its row shows its name.
    TreeNode* selected = editors.tvwDimsCats.selected();
    if (&node == selected && editors.lstMeasureValuesNodes.empty() &&
        editors.sgdMeasureValues.dataRowCount() == 1) {
        editors.sgdMeasureValues.setCell(0, editors.sgdMeasureValues.fixedRows(), text);
    }
}

void nulMeasureValuesAndIrregularitiesMeasureRenamed(EditorState& editors,
                                                     const std::string& previous) {
    // Each "For" cell ending in " and " plus the old name keeps its part before that suffix,
    // followed by the text built for an empty node name. For example, with previous "Sales", the
    // cell "North and Sales" becomes "North" followed by that text.
    const std::string named = strMeasuresForText(editors.sgdMeasures, "");
    const std::string was = " and " + previous;
    for (StringGrid* grid : {&editors.sgdMeasureValues, &editors.sgdIrregularities}) {
        // The loop covers every row below the headings in both lower grids.
        for (int r = grid->fixedRows(); r < grid->rowCount(); ++r) {
            const std::string& cell = grid->cell(0, r);
            if (cell.ends_with(was)) {
                grid->setCell(0, r, cell.substr(0, cell.size() - was.size()) + named);
            }
        }
    }
}

}  // namespace vantorell
