/*
 * Moves the selected node up, down, left or right in the tree. Each move commits grid values and
 * refreshes the code list and panels at the end, on refused paths too. A left or right move first
 * checks for refusals (a name clash in the new sibling group, a parent left without subcategories,
 * a subtree that would go too deep). It then releases the node's shares before the node leaves its
 * group.
 */
#include "designer/editing/DimsCatsMoves.h"

#include "designer/editing/DimsCatsEditor.h"
#include "designer/editing/DimsCatsRename.h"
#include "designer/editing/ShareGroup.h"
#include "designer/editing/WorkingCopy.h"
#include "designer/editing/tree/rtnTrees.h"
#include "designer/model/ModelRecords.h"
#include "platform/MessageService.h"

namespace vantorell {
namespace {

// Commits pending edits and gives the selected node, none when nothing is selected.
TreeNode* moveBegin(EditorState& editors) {
    nulGridsSaveValues(editors);
    return editors.tvwDimsCats.selected();
}

void moveEnd(EditorState& editors) {
    nulDimsCatsDisplayCodes(editors);
    nulMeasureValuesAndIrregularitiesSetPanels(editors);
}

// The "Sorry..." text that refuses a change of level, empty when none does: the node joins
// the siblings from `firstSibling` on, and `leaf` is left without subcategories (none when
// no node is).
std::string levelChangeRefusal(const TreeNode& node, TreeNode* firstSibling, const TreeNode* leaf) {
    // With no first sibling the node joins an empty group, so no name can clash.
    if (firstSibling != nullptr) {
        if (const TreeNode* other = tneDimsCatsSiblingNamed(*firstSibling, node.text(), &node)) {
            // The row shown is the clashing node's absolute index counted from 1.
            return "Sorry, the item (i.e. " + node.text() + ") cannot be moved there: \rrow " +
                   std::to_string(other->absoluteIndex() + 1) + " (i.e. " + other->text() +
                   ") already has that name.";
        }
    }
    return leaf != nullptr ? strDimsCatsLeafRefusal(*leaf) : std::string();
}

bool refused(const std::string& refusal) {
    if (refusal.empty()) {
        return false;
    }
    showMessage("Error", refusal, MessageIcon::Error);
    return true;
}

// The node's working data follows a move between level 0 and a deeper level.
void levelKindFollow(EditorState& editors, TreeNode& node, int levelBefore) {
    // Only a crossing between level 0 and a deeper level switches the kind of data: a move from 1
    // to 0 does, a move from 2 to 1 does not.
    if ((levelBefore == 0) != (node.level() == 0)) {
        nulDimsCatsNodesExtDataSwitchLevelType(editors.sgdMeasures, node);
    }
}

}  // namespace

void tbnDimsCatsMoveUpClick(EditorState& editors) {
    TreeNode* node = moveBegin(editors);
    if (node != nullptr) {
        if (TreeNode* previous = node->getPrevSibling()) {
            // The node goes in right before its previous sibling.
            node->moveTo(previous, NodeAttachMode::Insert);
        }
    }
    moveEnd(editors);
}

void tbnDimsCatsMoveDownClick(EditorState& editors) {
    TreeNode* node = moveBegin(editors);
    if (node != nullptr) {
        // The next sibling is moved before the node, which moves the node down one place.
        if (TreeNode* next = node->getNextSibling()) {
            next->moveTo(node, NodeAttachMode::Insert);
        }
    }
    moveEnd(editors);
}

void tbnDimsCatsMoveLeftClick(EditorState& editors) {
    TreeNode* node = moveBegin(editors);
    TreeNode* parent = node != nullptr ? node->parent() : nullptr;
    if (parent == nullptr) {
        moveEnd(editors);
        return;
    }
    const int level = node->level();
    // The parent is left without subcategories when the node is its only child.
    const TreeNode* emptied = parent->count() == 1 ? parent : nullptr;
    // The node joins its parent's own sibling group, so its name is checked there.
    if (refused(levelChangeRefusal(*node, tneTreeNodeFirstSibling(parent), emptied))) {
        moveEnd(editors);
        return;
    }
    // Shares are released while the node is still in its old group.
    nulDimsCatsNodeSharesRelease(editors, *node);
    // The node lands right after its parent: before the parent's next sibling, or appended to the
    // parent's group when the parent is the last one.
    if (TreeNode* after = parent->getNextSibling()) {
        node->moveTo(after, NodeAttachMode::Insert);
    } else {
        node->moveTo(parent, NodeAttachMode::Add);
    }
    nulDimsCatsNodeSetIcon(*node);
    levelKindFollow(editors, *node, level);
    moveEnd(editors);
}

void tbnDimsCatsMoveRightClick(EditorState& editors) {
    TreeNode* node = moveBegin(editors);
    TreeNode* previous = node != nullptr ? node->getPrevSibling() : nullptr;
    if (previous == nullptr) {
        moveEnd(editors);
        return;
    }
    const int level = node->level();
    const TreeNode* leaf = node->hasChildren() ? nullptr : node;
    // The whole subtree goes one level deeper, so a subtree that already reaches
    // kDeepestCategoryLevel is refused.
    if (intDimsCatsDeepestLevel(*node) >= kDeepestCategoryLevel) {
        refused(strDimsCatsDepthRefusal(*node, "cannot be moved there"));
        moveEnd(editors);
        return;
    }
    // The node becomes the last child of its previous sibling, so its name is checked against that
    // sibling's children.
    if (refused(levelChangeRefusal(*node, previous->getFirstChild(), leaf))) {
        moveEnd(editors);
        return;
    }
    nulDimsCatsNodeSharesRelease(editors, *node);
    // A dimension that becomes a category weights no measure any more.
    nulWeightingDimensionReplace(editors, *node, {});
    node->moveTo(previous, NodeAttachMode::AddChild);
    previous->setExpanded(true);
    nulDimsCatsNodeSetIcon(*node);
    // An only child is alone in its new group, so it gets the full share.
    if (flgTreeNodeIsOnlyChild(*node)) {
        flgNodePercentValueSet(editors, *node, kFullShare);
    }
    levelKindFollow(editors, *node, level);
    moveEnd(editors);
}

}  // namespace vantorell
