/*
 * Keeps each tree node's code and its per-measure working array in the node data's variant. Level
 * 0 nodes get irregularity elements and deeper nodes get measure value elements. Arrays are
 * created or resized to the measures grid's data row count, then filled with defaults, where a
 * category's independent shares depend on the sum its siblings already hold. A move between levels
 * redoes both steps and then sets the icon.
 */
#include "designer/editing/WorkingCopy.h"

#include <memory>

#include "designer/editing/DimsCatsCodes.h"
#include "designer/editing/DimsCatsEditor.h"
#include "designer/editing/IrregularitiesEditor.h"
#include "designer/editing/MeasuresGrid.h"
#include "designer/editing/tree/rtnTrees.h"

namespace vantorell {
namespace {

// Both returns must have the same Item* type for the deduced return type, hence the cast of
// nullptr.
template <typename Workset>
auto* itemAt(Workset* workset, int k) {
    using Item = typename Workset::value_type;
    // A missing array, a negative k and a k past the end all give no element.
    if (workset == nullptr || k < 0 || k >= static_cast<int>(workset->size())) {
        return static_cast<Item*>(nullptr);
    }
    return &(*workset)[static_cast<std::size_t>(k)];
}

}  // namespace

std::size_t TDimsCatsData::extDataSize() const {
    if (const auto* irr = irregularities()) {
        return irr->size();
    }
    if (const auto* values = measureValues()) {
        return values->size();
    }
    return 0;
}

TDimsCatsData* nodeData(const TreeNode& node) {
    return node.dataAs<TDimsCatsData>();
}

TMeasureValuesWorksetItem* measureValueItem(const TreeNode& node, int k) {
    TDimsCatsData* data = nodeData(node);
    // A node holding irregularities has no measure values array, so it gives no element here;
    // irregularityItem works the same way the other way round.
    return itemAt(data != nullptr ? data->measureValues() : nullptr, k);
}

TIrregularitiesWorksetItem* irregularityItem(const TreeNode& node, int k) {
    TDimsCatsData* data = nodeData(node);
    return itemAt(data != nullptr ? data->irregularities() : nullptr, k);
}

int intMeasureRowsCount(const StringGrid& sgdMeasures) {
    return sgdMeasures.rowCount() - sgdMeasures.fixedRows();
}

void nulDimsCatsNodeDataCreate(TreeNode& node, bool generateCode, const std::string& codeBase) {
    node.setData(std::make_unique<TDimsCatsData>());
    if (generateCode) {
        nodeData(node)->strCode = strDimsCatsCalcNextCode(node, codeBase);
    }
}

void nulDimsCatsNodeExtDataCreate(TreeNode& node, int count, bool recreate) {
    TDimsCatsData* data = nodeData(node);
    // Working data needs node data, so a node without any first gets data with an empty code.
    if (data == nullptr) {
        nulDimsCatsNodeDataCreate(node, false, {});
        data = nodeData(node);
    }
    if (recreate) {
        flgDimsCatsNodeExtDataDelete(node);
    }
    const bool dimension = node.level() == 0;
    // An array of the other kind is never kept: it belongs to another level.
    if (dimension && data->irregularities() == nullptr) {
        data->ptrExtData = TArrIrregularitiesWorkset{};
    } else if (!dimension && data->measureValues() == nullptr) {
        data->ptrExtData = TArrMeasureValuesWorkset{};
    }
    const auto size = static_cast<std::size_t>(count < 0 ? 0 : count);
    std::visit(
        [size](auto& workset) {
            // The generic lambda must also compile for std::monostate, which has no resize; after
            // the assignment above, the variant never holds it. resize keeps existing elements and
            // value-initialises new ones to their member defaults.
            if constexpr (!std::is_same_v<std::decay_t<decltype(workset)>, std::monostate>) {
                workset.resize(size);
            }
        },
        data->ptrExtData);
}

void nulDimsCatsNodeExtDataSetDefaults(const StringGrid& sgdMeasures, TreeNode& node) {
    const int rows = intMeasureRowsCount(sgdMeasures);
    for (int k = 0; k < rows; ++k) {
        if (node.level() == 0) {
            nulArrIrregularitiesWorksetSetDefaults(node, k);
        } else {
            nulArrMeasureValuesWorksetSetDefaults(sgdMeasures, node, k);
        }
    }
}

void measureValueDefaultsApply(TMeasureValuesWorksetItem& item, int type,
                               long long siblingsNegative, long long siblingsPositive,
                               bool onlyChild) {
    item.flgLocked = false;
    if (type == kMeasureTypeIndependent) {
        // A total below 1 covers both an empty group (0) and the -1 for an empty tree or grid. For
        // example, siblings summing to 1,000,000 leave a new category at 0, while a sum of 0 gives
        // it 1,000,000.
        item.intNegPercentage = siblingsNegative < 1 || onlyChild ? 1'000'000 : 0;
        item.intPercentage = siblingsPositive < 1 || onlyChild ? 1'000'000 : 0;
        item.dblMaximumRatio = 0.0;
        item.dblAverageRatio = 0.0;
        item.dblMinimumRatio = 0.0;
    } else if (type == kMeasureTypeWeighted) {
        item.intNegPercentage = 0;
        item.intPercentage = 0;
        item.dblMaximumRatio = 1.0;
        item.dblAverageRatio = 1.0;
        item.dblMinimumRatio = 1.0;
    }
}

void nulArrMeasureValuesWorksetSetDefaults(const StringGrid& sgdMeasures, TreeNode& node, int k) {
    TMeasureValuesWorksetItem* item = measureValueItem(node, k);
    if (item == nullptr) {
        return;
    }
    // Both totals are read before the item changes, and they include the node's own current
    // shares, since the sum runs over the node and all its siblings.
    const long long negative = intArrSiblingsGetTotalPercentages(sgdMeasures, node, k, true);
    const long long positive = intArrSiblingsGetTotalPercentages(sgdMeasures, node, k, false);
    measureValueDefaultsApply(*item,
                              intMeasuresGetTypeNumber(sgdMeasures, k + sgdMeasures.fixedRows()),
                              negative, positive, flgTreeNodeIsOnlyChild(node));
}

long long intArrSiblingsGetTotalPercentages(const StringGrid& sgdMeasures, const TreeNode& node,
                                            int k, bool negative) {
    if (!flgDimsCatsAndMeasuresHasValues(node.owner(), sgdMeasures)) {
        return -1;
    }
    long long total = 0;
    // The sum is kept in long long, so many siblings at 1,000,000 each cannot overflow; siblings
    // without element k add nothing.
    for (TreeNode* n = tneTreeNodeFirstSibling(const_cast<TreeNode*>(&node)); n != nullptr;
         n = n->getNextSibling()) {
        if (const TMeasureValuesWorksetItem* item = measureValueItem(*n, k)) {
            total += negative ? item->intNegPercentage : item->intPercentage;
        }
    }
    return total;
}

void nulDimsCatsNodesExtDataSwitchLevelType(const StringGrid& sgdMeasures, TreeNode& node) {
    // The array is created before the defaults, which write into its elements.
    nulDimsCatsNodeExtDataCreate(node, intMeasureRowsCount(sgdMeasures), true);
    nulDimsCatsNodeExtDataSetDefaults(sgdMeasures, node);
    nulDimsCatsNodeSetIcon(node);
}

}  // namespace vantorell
