/*
 * Navigates a node tree: whether a node stands alone among its siblings, the first of its
 * siblings, and its top-level ancestor; both finders return null for a null node.
 */
#include "designer/editing/tree/rtnTrees.h"

namespace vantorell {

bool flgTreeNodeIsOnlyChild(const TreeNode& node) {
    return node.getPrevSibling() == nullptr && node.getNextSibling() == nullptr;
}

TreeNode* tneTreeNodeFirstSibling(TreeNode* node) {
    if (node == nullptr) {
        return nullptr;
    }
    // A top-level node's siblings are the tree's top-level nodes, so the owner's first node starts
    // them.
    if (node->parent() == nullptr) {
        return node->owner().getFirstNode();
    }
    if (node->getPrevSibling() != nullptr) {
        return node->parent()->getFirstChild();
    }
    return node;
}

TreeNode* tneTreeNodeTopLevel(TreeNode* node) {
    if (node == nullptr) {
        return nullptr;
    }
    while (node->parent() != nullptr) {
        node = node->parent();
    }
    return node;
}

}  // namespace vantorell
