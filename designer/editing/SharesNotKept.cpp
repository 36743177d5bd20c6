/*
 * Finds the nearest ancestor category whose share of the current independent measure is 0 on the
 * side the measure values page shows, for the group of categories that page shows, and builds the
 * editor's warning from it. The text function calls the finder and writes text only when a node
 * comes back.
 */
#include "designer/editing/SharesNotKept.h"

#include "designer/editing/MeasuresGrid.h"
#include "designer/editing/WorkingCopy.h"
#include "designer/model/NumberReading.h"

namespace vantorell {

const TreeNode* tneMeasureValuesZeroAncestor(const EditorState& editors) {
    const StringGrid& measures = editors.sgdMeasures;
    // With no selection, the tree's first node stands for the shown group.
    const TreeNode* shown = editors.tvwDimsCats.selected() != nullptr
                                ? editors.tvwDimsCats.selected()
                                : editors.tvwDimsCats.getFirstNode();
    if (!editors.flgMeasureValuesPageShown || shown == nullptr ||
        intMeasuresGetTypeNumber(measures, measures.row()) != kMeasureTypeIndependent) {
        return nullptr;
    }
    const bool negative = editors.flgMeasureValuesShowNegatives;
    double negativeTotal = 0;
    // The negative side is tested only when the measure's negative total cell parses to a number
    // above 0. An empty, unparsable or zero total means no warning.
    if (negative &&
        (!flgParseDouble(measures.cell(kMeasuresNegTotal, measures.row()), negativeTotal) ||
         negativeTotal <= 0)) {
        return nullptr;
    }
    const int m = intMeasuresCurrentIndex(measures);
    // The walk runs from the parent upward and stops before level 0, so dimension nodes are never
    // tested. The closest ancestor at 0 wins.
    for (const TreeNode* above = shown->parent(); above != nullptr && above->level() > 0;
         above = above->parent()) {
        const TMeasureValuesWorksetItem* item = measureValueItem(*above, m);
        if (item != nullptr && (negative ? item->intNegPercentage : item->intPercentage) == 0) {
            return above;
        }
    }
    return nullptr;
}

std::string strMeasureValuesNotKeptText(const EditorState& editors) {
    const TreeNode* zero = tneMeasureValuesZeroAncestor(editors);
    if (zero == nullptr) {
        return std::string();
    }
    const StringGrid& measures = editors.sgdMeasures;
    return "Not kept when saved: \"" + zero->text() + "\" has 0 % of \"" +
           measures.cell(kMeasuresName, measures.row()) +
           "\", and a model file keeps no shares below a category at 0 %. Give \"" + zero->text() +
           "\" a share to keep these.";
}

}  // namespace vantorell
