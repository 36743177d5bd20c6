#pragma once
// Shares the measure values editor shows that a saved file would not keep: the group lies
// below a category whose share of the current measure is 0, and a model file holds only the
// values of the categories without subcategories, which are all 0 there.

#include <string>

#include "designer/editing/EditorState.h"

namespace vantorell {

// The category at 0 % (on the side shown) above the group the measure values grid shows, for
// the current independent measure; none when a file keeps the group's shares. The negative
// side counts only for a measure with a negative total, as only then does a file carry it.
const TreeNode* tneMeasureValuesZeroAncestor(const EditorState& editors);

// What the editor says about it; empty when the group is kept.
std::string strMeasureValuesNotKeptText(const EditorState& editors);

}  // namespace vantorell
