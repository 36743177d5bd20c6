/*
 * Builds the start model with the editors' own commands: the measure row comes first so each added
 * node gets working data for it, and the category goes under the dimension just added and
 * selected.
 */
#include "designer/editing/DefaultModel.h"

#include "designer/editing/DimsCatsCommands.h"
#include "designer/editing/DimsCatsEditor.h"
#include "designer/editing/MeasuresEditor.h"

namespace vantorell {

TreeNode* nulDefaultModelBuild(EditorState& editors) {
    intMeasuresAddRow(editors, false);
    tbnDimsCatsAddSiblingClick(editors);
    tbnDimsCatsAddChildClick(editors);
    TreeNode* dimension = editors.tvwDimsCats.getFirstNode();
    editors.tvwDimsCats.setSelected(dimension);
    nulDimsCatsDisplayCodes(editors);
    nulMeasureValuesAndIrregularitiesSetPanels(editors);
    return dimension;
}

}  // namespace vantorell
