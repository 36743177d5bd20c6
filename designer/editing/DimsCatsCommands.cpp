/*
 * Carries out the tree editor's add, insert, delete and whole-tree expand and collapse commands.
 * Each command's core commits grid values first, and the click handlers then refresh the lower
 * panels. An add places the node through nodeCreate, then names it, sets its icon and creates its
 * working data; a delete first releases the node's shares and weighting-dimension use, then
 * removes it and selects a neighbour.
 */
#include "designer/editing/DimsCatsCommands.h"

#include "designer/editing/DimsCatsEditor.h"
#include "designer/editing/DimsCatsNames.h"
#include "designer/editing/DimsCatsRename.h"
#include "designer/editing/WorkingCopy.h"
#include "designer/model/ModelRecords.h"
#include "platform/MessageService.h"

namespace vantorell {
namespace {

TreeNode* nodeCreate(NodeTree& tree, TreeNode* node, bool insert, bool child) {
    if (insert && node != nullptr) {
        return tree.insert(node, kNewNodeText);
    }
    if (tree.count() == 0 || node == nullptr) {
        return tree.add(nullptr, kNewNodeText);
    }
    tree.setSelected(nullptr);
    if (child) {
        TreeNode* added = tree.addChild(node, kNewNodeText);
        // The parent is expanded so that the new child is shown.
        node->setExpanded(true);
        return added;
    }
    // Inserting before the next sibling places the node right after `node`; for a last sibling,
    // the node is appended to that sibling's group instead.
    if (TreeNode* next = node->getNextSibling()) {
        return tree.insert(next, kNewNodeText);
    }
    return tree.add(node, kNewNodeText);
}

// The visible node that follows the node's subtree, else the visible node before it.
TreeNode* nodeAfterDeletion(const TreeNode& node) {
    // Climbing the ancestors finds the first next sibling of the node or of one of its ancestors,
    // which is the node after the subtree in pre-order; a last child of a last child yields its
    // grandparent's next sibling.
    for (const TreeNode* n = &node; n != nullptr; n = n->parent()) {
        if (TreeNode* next = n->getNextSibling()) {
            return next;
        }
    }
    return node.getPrevVisible();
}

}  // namespace

TreeNode* fneDimsCatsAddInsertNode(EditorState& editors, TreeNode* node, bool insert, bool child) {
    nulGridsSaveValues(editors);
    NodeTree& tree = editors.tvwDimsCats;
    // This repeats nodeCreate's choice: the child path is taken only when not inserting, with a
    // node given and a non-empty tree.
    const bool asChild = child && !insert && node != nullptr && tree.count() > 0;
    // A node at the deepest category level would give its child a level past that limit.
    if (asChild && node->level() >= kDeepestCategoryLevel) {
        showMessage("Error", strDimsCatsDepthRefusal(*node, "cannot take a child item"),
                    MessageIcon::Error);
        return nullptr;
    }
    TreeNode* added = nodeCreate(tree, node, insert, child);
    // Name, icon and data come only after placement, because the icon depends on the node's level.
    added->setText(strDimsCatsCalcNextName(*added, {}));
    nulDimsCatsNodeSetIcon(*added);
    nulDimsCatsNodeDataCreate(*added, true, {});
    nulDimsCatsNodeExtDataCreate(*added, intMeasureRowsCount(editors.sgdMeasures), false);
    nulDimsCatsNodeExtDataSetDefaults(editors.sgdMeasures, *added);
    tree.setSelected(added);
    nulDimsCatsDisplayCodes(editors);
    // The in-place edit starts last, once the node is selected and the code list has been
    // refilled.
    tree.editText(*added);
    return added;
}

void tbnDimsCatsAddSiblingClick(EditorState& editors) {
    fneDimsCatsAddInsertNode(editors, editors.tvwDimsCats.selected(), false, false);
    nulMeasureValuesAndIrregularitiesSetPanels(editors);
}

void tbnDimsCatsAddChildClick(EditorState& editors) {
    fneDimsCatsAddInsertNode(editors, editors.tvwDimsCats.selected(), false, true);
    nulMeasureValuesAndIrregularitiesSetPanels(editors);
}

void tblDimsCatsInsertSiblingClick(EditorState& editors) {
    TreeNode* selected = editors.tvwDimsCats.selected();
    const bool insert = selected != nullptr && flgDimsCatsHasValues(editors.tvwDimsCats);
    fneDimsCatsAddInsertNode(editors, selected, insert, false);
    nulMeasureValuesAndIrregularitiesSetPanels(editors);
}

TreeNode* fneDimsCatsDeleteNodes(EditorState& editors) {
    nulGridsSaveValues(editors);
    NodeTree& tree = editors.tvwDimsCats;
    TreeNode* node = tree.selected();
    if (node == nullptr) {
        return nullptr;
    }
    // A parent that loses its last child becomes a category without subcategories.
    TreeNode* parent = node->parent();
    // A count of 1 means the node is the parent's only child; on a refusal the node stays and is
    // returned.
    if (parent != nullptr && parent->count() == 1) {
        if (const std::string refusal = strDimsCatsLeafRefusal(*parent); !refusal.empty()) {
            showMessage("Error", refusal, MessageIcon::Error);
            return node;
        }
    }
    // With fewer than two nodes the tree ends up empty, so nothing is selected.
    TreeNode* next = tree.count() >= 2 ? nodeAfterDeletion(*node) : nullptr;
    // The grids were stored above; their node lists may name nodes about to go.
    editors.lstMeasureValuesNodes.clear();
    editors.lstIrregularitiesNodes.clear();
    // Shares are released while the node still belongs to its sibling group.
    nulDimsCatsNodeSharesRelease(editors, *node);
    // No measure keeps a weighting dimension the model no longer has.
    nulWeightingDimensionReplace(editors, *node, {});
    tree.deleteNode(node);
    tree.setSelected(nullptr);
    tree.setSelected(next);
    nulDimsCatsDisplayCodes(editors);
    return next;
}

void tbnDimsCatsRemClick(EditorState& editors) {
    fneDimsCatsDeleteNodes(editors);
    nulMeasureValuesAndIrregularitiesSetPanels(editors);
}

void tbnDimsCatsExpandAllClick(EditorState& editors) {
    nulGridsSaveValues(editors);
    editors.tvwDimsCats.fullExpand();
    nulDimsCatsDisplayCodes(editors);
}

void tbnDimsCatsCollapseAllClick(EditorState& editors) {
    nulGridsSaveValues(editors);
    const TreeNode* selected = editors.tvwDimsCats.selected();
    editors.tvwDimsCats.fullCollapse();
    nulDimsCatsDisplayCodes(editors);
    // A selected category hides with its dimension, which takes the selection: the lower
    // panels follow it.
    if (editors.tvwDimsCats.selected() != selected) {
        nulMeasureValuesAndIrregularitiesSetPanels(editors);
    }
}

}  // namespace vantorell
