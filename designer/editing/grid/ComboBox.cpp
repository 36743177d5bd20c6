/*
 * Keeps the list's entries, the chosen entry and its text, and the grid cell it edits. Each change
 * tells the view, when one is set, so it can redraw. Choosing an entry by index also writes its
 * text into the cell the list was opened for.
 */
#include "designer/editing/grid/ComboBox.h"

#include <algorithm>

#include "designer/editing/grid/StringGrid.h"

namespace vantorell {

void ComboBox::changed() {
    if (view_ != nullptr) {
        view_->comboChanged();
    }
}

void ComboBox::clearItems() {
    items_.clear();
    itemIndex_ = -1;
    text_.clear();
    changed();
}

void ComboBox::addItem(const std::string& item) {
    items_.push_back(item);
    changed();
}

void ComboBox::setItemIndex(int index) {
    // Any index outside the list, -1 included, clears both choice and text, and the empty text is
    // written into the cell as well.
    if (index < 0 || index >= static_cast<int>(items_.size())) {
        itemIndex_ = -1;
        text_.clear();
    } else {
        itemIndex_ = index;
        text_ = items_[static_cast<std::size_t>(index)];
    }
    // The cell shows the choice at once; Escape puts the text before the list back.
    if (grid_ != nullptr) {
        grid_->setCell(col_, row_, text_);
    }
    changed();
}

void ComboBox::selectText(const std::string& text) {
    const auto it = std::find(items_.begin(), items_.end(), text);
    itemIndex_ = it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
    text_ = text;
    changed();
}

void ComboBox::setVisible(bool visible) {
    // An unchanged visibility sends no notification.
    if (visible_ == visible) {
        return;
    }
    visible_ = visible;
    changed();
}

void ComboBox::setBounds(const Rect& bounds) {
    bounds_ = bounds;
    changed();
}

void ComboBox::setFocus() {
    if (view_ != nullptr) {
        view_->focusCombo();
    }
}

void ComboBox::openFor(StringGrid* grid, int col, int row) {
    grid_ = grid;
    col_ = col;
    row_ = row;
}

void ComboBox::keyDown(int& key, ShiftState shift) {
    if (onKeyDown) {
        // The key goes by reference, so the handler can change it for the caller.
        onKeyDown(key, shift);
    }
}

void ComboBox::exit() {
    if (onExit) {
        onExit();
    }
}

}  // namespace vantorell
