/*
 * Answers queries over the dimension and category tree, sets node icons, and keeps share groups
 * whole when a category's share changes or the category leaves its group. Share changes go to
 * flgArrSiblingsBalanceTo100Percent for each independent measure and for each sign, with
 * siblingsTake as the fallback when balancing reports failure. nulDimsCatsDisplayCodes copies the
 * visible tree rows into the code list.
 */
#include "designer/editing/DimsCatsEditor.h"

#include <algorithm>

#include "designer/editing/DimsCatsCodes.h"
#include "designer/editing/MeasuresGrid.h"
#include "designer/editing/ShareGroup.h"
#include "designer/editing/SiblingBalancing.h"
#include "designer/editing/tree/rtnTrees.h"
#include "designer/model/ModelRecords.h"

namespace vantorell {

bool flgDimsCatsHasValues(const NodeTree& tree) {
    return tree.count() > 0;
}

bool flgDimsCatsAndMeasuresHasValues(const NodeTree& tree, const StringGrid& sgdMeasures) {
    return flgDimsCatsHasValues(tree) && flgMeasuresHasValues(sgdMeasures);
}

DimsCatsButtonState nulDimsCatsSetButtonState(const NodeTree& tree) {
    // The node buttons follow the selection, and the tree buttons follow the node count.
    return {tree.selected() != nullptr, flgDimsCatsHasValues(tree)};
}

int intDimsCatsDeepestLevel(const TreeNode& node) {
    int deepest = node.level();
    // In pre-order the subtree's nodes follow the node until the walk leaves it.
    for (const TreeNode* n = node.getFirstChild(); n != nullptr && node.isAncestorOf(*n);
         n = n->getNext()) {
        deepest = std::max(deepest, n->level());
    }
    return deepest;
}

std::string strDimsCatsDepthRefusal(const TreeNode& node, const std::string& step) {
    // The \r breaks the message before the level limit.
    return "Sorry, the item (i.e. " + node.text() + ") " + step +
           ": \ra model keeps categories at levels 1 to " + std::to_string(kDeepestCategoryLevel) +
           " only.";
}

void nulDimsCatsNodeSetIcon(TreeNode& node) {
    const bool dimension = node.level() == 0;
    node.setImageIndex(dimension ? kDimensionImage : kCategoryImage);
    node.setSelectedIndex(dimension ? kDimensionSelectedImage : kCategorySelectedImage);
}

bool flgDimsCatsNodeExtDataDelete(TreeNode& node) {
    TDimsCatsData* data = nodeData(node);
    if (data == nullptr || !data->hasExtData()) {
        return false;
    }
    // Resetting the variant to monostate drops the node's working data.
    data->ptrExtData = std::monostate{};
    return true;
}

bool flgNodePercentValueSet(EditorState& editors, TreeNode& node, std::int64_t percentage) {
    const StringGrid& measures = editors.sgdMeasures;
    if (node.level() == 0 || !flgMeasuresHasValues(measures)) {
        return false;
    }
    bool set = false;
    for (int row = measures.fixedRows(); row < measures.rowCount(); ++row) {
        // k counts measures from the first data row: with one fixed row, grid row 3 is measure 2.
        const int k = row - measures.fixedRows();
        const TMeasureValuesWorksetItem* item = measureValueItem(node, k);
        if (item == nullptr || intMeasuresGetTypeNumber(measures, row) != kMeasureTypeIndependent) {
            continue;
        }
        // The change passed is the target minus the current share: 1,000,000 against 300,000
        // passes 700,000. The negative share is handled the same way.
        flgArrSiblingsBalanceTo100Percent(editors, node, false, percentage - item->intPercentage,
                                          k);
        flgArrSiblingsBalanceTo100Percent(editors, node, true, percentage - item->intNegPercentage,
                                          k);
        set = true;
    }
    return set;
}

namespace {

// Returns a reference, so that callers write the chosen share in place.
std::int32_t& shareOf(TMeasureValuesWorksetItem& item, bool negative) {
    return negative ? item.intNegPercentage : item.intPercentage;
}

// The total of measure k's shares of the node's siblings, the node left out.
std::int64_t siblingsTotal(const TreeNode& node, int k, bool negative) {
    std::int64_t total = 0;
    for (TreeNode* n = tneTreeNodeFirstSibling(const_cast<TreeNode*>(&node)); n != nullptr;
         n = n->getNextSibling()) {
        if (n != &node) {
            if (TMeasureValuesWorksetItem* item = measureValueItem(*n, k)) {
                total += shareOf(*item, negative);
            }
        }
    }
    return total;
}

// Hands `rest` to the node's siblings, locked or not, from the first on.
void siblingsTake(const TreeNode& node, int k, bool negative, std::int64_t rest) {
    for (TreeNode* n = tneTreeNodeFirstSibling(const_cast<TreeNode*>(&node));
         n != nullptr && rest > 0; n = n->getNextSibling()) {
        // The node itself and any siblings without an item are passed over.
        TMeasureValuesWorksetItem* item = n != &node ? measureValueItem(*n, k) : nullptr;
        if (item != nullptr) {
            std::int32_t& share = shareOf(*item, negative);
            // Each sibling fills up to kFullShare at most: with rest 50,000 and a share of
            // 980,000, it takes 20,000 and 30,000 goes on to the next sibling.
            const std::int64_t taken = std::min<std::int64_t>(rest, kFullShare - share);
            share = static_cast<std::int32_t>(share + taken);
            rest -= taken;
        }
    }
}

}  // namespace

void nulDimsCatsNodeSharesRelease(EditorState& editors, TreeNode& node) {
    const StringGrid& measures = editors.sgdMeasures;
    if (node.level() == 0 || !flgMeasuresHasValues(measures)) {
        return;
    }
    for (int row = measures.fixedRows(); row < measures.rowCount(); ++row) {
        const int k = row - measures.fixedRows();
        if (intMeasuresGetTypeNumber(measures, row) != kMeasureTypeIndependent) {
            continue;
        }
        for (const bool negative : {false, true}) {
            TMeasureValuesWorksetItem* item = measureValueItem(node, k);
            // A zero share has nothing to hand out.
            if (item == nullptr || shareOf(*item, negative) == 0) {
                continue;
            }
            const std::int64_t share = shareOf(*item, negative);
            // Recording the total before balancing lets a partial result be measured afterwards.
            const std::int64_t before = siblingsTotal(node, k, negative);
            // Balancing is asked to move -share; on failure siblingsTake gets what the siblings
            // still lack. For example, with a share of 200,000 and siblings at 800,000 before and
            // 900,000 after, 100,000 is passed on.
            if (!flgArrSiblingsBalanceTo100Percent(editors, node, negative, -share, k)) {
                siblingsTake(node, k, negative, before + share - siblingsTotal(node, k, negative));
            }
        }
    }
}

void tvwDimsCatsDeletion(TreeNode& node) {
    flgDimsCatsNodeExtDataDelete(node);
}

void nulDimsCatsDisplayCodes(EditorState& editors) {
    CodeList& list = editors.lvwDimsCats;
    // Wrapping the refill in an update sends onChanged once rather than once per item.
    list.beginUpdate();
    list.clear();
    // Starts at the first row in view, or at the first node when there is no top item.
    TreeNode* node = editors.tvwDimsCats.topItem();
    if (node == nullptr) {
        node = editors.tvwDimsCats.getFirstNode();
    }
    // Only visible nodes are listed, and no more than the view's row count.
    for (; node != nullptr && list.count() < list.visibleRowCount();
         node = node->getNextVisible()) {
        list.add(strNodeCode(*node), node);
    }
    list.endUpdate();
}

}  // namespace vantorell
