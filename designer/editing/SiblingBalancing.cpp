/*
 * Moves a change in one category's share of a measure onto its siblings so the group's total stays
 * put. The siblings' shares are copied into a ShareGroup, and the change is dealt out there one
 * step per visit. Only then are the new values written back to the node items, with the node's own
 * share last.
 */
#include "designer/editing/SiblingBalancing.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "designer/editing/Balancing.h"
#include "designer/editing/DimsCatsEditor.h"
#include "designer/editing/tree/rtnTrees.h"

namespace vantorell {
namespace {

std::vector<TreeNode*> siblingsOf(const TreeNode& node) {
    std::vector<TreeNode*> siblings;
    const TreeNode* parent = node.parent();
    siblings.reserve(static_cast<std::size_t>(parent != nullptr ? parent->count() : 1));
    // The walk starts at the first sibling, so the node itself is in the list at its own position.
    for (TreeNode* n = tneTreeNodeFirstSibling(const_cast<TreeNode*>(&node)); n != nullptr;
         n = n->getNextSibling()) {
        siblings.push_back(n);
    }
    return siblings;
}

std::int32_t& shareOf(TMeasureValuesWorksetItem& item, bool negative) {
    return negative ? item.intNegPercentage : item.intPercentage;
}

Share siblingShare(const TreeNode& sibling, bool negative, int k) {
    TMeasureValuesWorksetItem* item = measureValueItem(sibling, k);
    if (item == nullptr) {
        // A sibling without element k counts as locked, so balancing never moves it, and the
        // write-back has no item for it.
        return Share{0, true};
    }
    return Share{shareOf(*item, negative), item->flgLocked};
}

}  // namespace

int intArrSiblingsPercentagesGet(const TreeNode& node, bool negative, TDynamicArrayOfStrings& texts,
                                 int k) {
    texts.clear();
    for (TreeNode* n : siblingsOf(node)) {
        texts.push_back(strShareText(siblingShare(*n, negative, k)));
    }
    return static_cast<int>(texts.size());
}

bool flgArrSiblingsBalanceTo100Percent(EditorState& editors, TreeNode& node, bool negative,
                                       std::int64_t delta, int k) {
    TMeasureValuesWorksetItem* own = measureValueItem(node, k);
    if (!flgDimsCatsAndMeasuresHasValues(editors.tvwDimsCats, editors.sgdMeasures) ||
        own == nullptr) {
        return false;
    }
    if (delta == 0) {
        return true;
    }
    const std::vector<TreeNode*> siblings = siblingsOf(node);
    ShareGroup group;
    for (TreeNode* n : siblings) {
        group.add(siblingShare(*n, negative, k));
    }
    const int n = group.size();
    const int self = node.index();
    // The siblings move the other way: they give when the node gains.
    const int direction = delta > 0 ? -1 : 1;
    std::int64_t remaining = std::llabs(delta);
    int cursor = 0;
    int idle = 0;  // siblings visited since something last moved
    // The loop stops when all of the change is placed, or after n visits in a row without a move,
    // which is a full round in which no sibling could give or take. A node with no siblings stops
    // after one visit with remaining still above 0.
    while (remaining > 0 && idle < n) {
        bool moved = false;
        if (cursor != self && !group.locked(cursor)) {
            const std::int64_t f = group.value(cursor);
            // Never further than 0 or 1,000,000.
            const std::int64_t room = direction < 0 ? f : kFullShare - f;
            // The step is capped by what is left and by the room, so a sibling at 2,000 that gives
            // moves at most 2,000.
            const std::int64_t step = std::min({intPercentageGetStep(f), remaining, room});
            if (step > 0 && group.flgChangeable(step, direction, self, cursor)) {
                group.setValue(cursor, f + direction * step);
                remaining -= step;
                moved = true;
            }
        }
        idle = moved ? 0 : idle + 1;
        cursor = cursor + 1 < n ? cursor + 1 : 0;
    }
    // Locked siblings are never set in the group above, so writing every other position back
    // leaves their values as they were.
    for (int i = 0; i < n; ++i) {
        if (i == self) {
            continue;
        }
        if (TMeasureValuesWorksetItem* item =
                measureValueItem(*siblings[static_cast<std::size_t>(i)], k)) {
            shareOf(*item, negative) = static_cast<std::int32_t>(group.value(i));
        }
    }
    std::int32_t& share = shareOf(*own, negative);
    // The sum is taken in 64 bits and then clamped, so the own share moves by the full delta
    // whatever the siblings took. For example, 30,000 with a delta of -50,000 ends at 0.
    share = static_cast<std::int32_t>(std::clamp<std::int64_t>(share + delta, 0, kFullShare));
    return remaining == 0;
}

}  // namespace vantorell
