/*
 * Builds an editor state holding one dimension whose categories carry one measure's shares, and
 * loads the measure values grid from it. Shares can then be read back from either the grid or the
 * working copy, so tests can compare the two. Share texts go in through shareOfText and come out
 * through strShareText, so a locked share keeps its "|" prefix both ways.
 */
#include "tests/support/ShareEditors.h"

#include "designer/editing/Balancing.h"
#include "designer/editing/MeasureValuesEditor.h"
#include "designer/editing/MeasureValuesGrid.h"
#include "designer/editing/MeasuresEditor.h"
#include "designer/editing/WorkingCopy.h"

namespace vantorell::test {
namespace {

// A null parent adds a root, which the constructor uses for the dimension. The extension data is
// sized by the measure rows, so the measure row must exist before any node is added.
TreeNode* addNode(EditorState& e, TreeNode* parent, const std::string& name) {
    TreeNode* node =
        parent == nullptr ? e.tvwDimsCats.add(nullptr, name) : e.tvwDimsCats.addChild(parent, name);
    // Codes and defaults play no part here: the caller sets the shares.
    nulDimsCatsNodeDataCreate(*node, false, {});
    nulDimsCatsNodeExtDataCreate(*node, intMeasureRowsCount(e.sgdMeasures), false);
    return node;
}

}  // namespace

ShareEditors::ShareEditors(const std::vector<std::string>& shares,
                           const std::vector<std::string>& negativeShares) {
    intMeasuresAddRow(*this, false);
    dimension = addNode(*this, nullptr, "D");
    for (std::size_t i = 0; i < shares.size(); ++i) {
        TreeNode* node = addNode(*this, dimension, "C" + std::to_string(i + 1));
        const Share positive = shareOfText(shares[i]);
        // negativeShares, when given, must be at least as long as shares. The lock is taken from
        // the positive text only.
        const Share negative = shareOfText(negativeShares.empty() ? shares[i] : negativeShares[i]);
        TMeasureValuesWorksetItem& item = *measureValueItem(*node, 0);
        item.intPercentage = static_cast<std::int32_t>(positive.value);
        item.intNegPercentage = static_cast<std::int32_t>(negative.value);
        item.flgLocked = positive.locked;
        categories.push_back(node);
    }
    if (!categories.empty()) {
        tvwDimsCats.setSelected(categories.front());
    }
    load(false);
}

void ShareEditors::load(bool negative) {
    // The state flag is set so it matches the sign the grid is loaded with.
    flgMeasureValuesShowNegatives = negative;
    nulSgdMeasureValuesLoad(*this, negative);
}

std::vector<std::string> ShareEditors::gridShares() const {
    std::vector<std::string> texts;
    strGridPercentagesToArray(sgdMeasureValues, texts);
    return texts;
}

std::vector<std::string> ShareEditors::nodeShares(bool negative) const {
    std::vector<std::string> texts;
    for (const TreeNode* node : categories) {
        const TMeasureValuesWorksetItem& item = *measureValueItem(*node, 0);
        texts.push_back(strShareText(
            Share{negative ? item.intNegPercentage : item.intPercentage, item.flgLocked}));
    }
    return texts;
}

std::int64_t shareSum(const std::vector<std::string>& shares) {
    std::int64_t sum = 0;
    // For example, {"|250000", "750000"} sums to 1000000.
    for (const std::int64_t v : shareValues(shares)) {
        sum += v;
    }
    return sum;
}

std::vector<std::int64_t> shareValues(const std::vector<std::string>& shares) {
    std::vector<std::int64_t> values;
    for (const std::string& text : shares) {
        values.push_back(shareOfText(text).value);
    }
    return values;
}

}  // namespace vantorell::test
