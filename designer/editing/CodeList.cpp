/*
 * Keeps the code list's items and batches change notices: inside beginUpdate/endUpdate pairs a
 * change only sets pending_, and the outermost endUpdate calls onChanged once if anything changed.
 */
#include "designer/editing/CodeList.h"

namespace vantorell {

void CodeList::clear() {
    items_.clear();
    changed();
}

void CodeList::add(const std::string& caption, TreeNode* node) {
    items_.push_back({caption, node});
    changed();
}

void CodeList::endUpdate() {
    if (updateDepth_ > 0 && --updateDepth_ == 0 && pending_) {
        pending_ = false;
        if (onChanged) {
            onChanged();
        }
    }
}

void CodeList::changed() {
    if (updateDepth_ > 0) {
        pending_ = true;
    } else if (onChanged) {
        onChanged();
    }
}

}  // namespace vantorell
