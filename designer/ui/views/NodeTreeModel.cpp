/*
 * Presents a NodeTree as a one-column QAbstractItemModel. Each index carries its TreeNode pointer,
 * so index, parent and rowCount ask the nodes directly. The model is the tree's listener for its
 * whole lifetime. It turns each about-to and done pair of tree notices into Qt's begin and end
 * calls, so the tree must send them in that order. selected_ records the node whose icon is drawn
 * selected; it is cleared when that node or an ancestor is removed, or when the tree resets.
 * Expansion, selection and reset are sent on as the model's own signals for the view.
 */
#include "designer/ui/views/NodeTreeModel.h"

namespace vantorell {

NodeTreeModel::NodeTreeModel(NodeTree& tree, QObject* parent)
    : QAbstractItemModel(parent), tree_(tree), selected_(tree.selected()) {
    tree_.setListener(this);
}

NodeTreeModel::~NodeTreeModel() {
    tree_.setListener(nullptr);
}

void NodeTreeModel::setImages(std::vector<QIcon> images) {
    images_ = std::move(images);
}

TreeNode* NodeTreeModel::nodeOf(const QModelIndex& index) {
    return index.isValid() ? static_cast<TreeNode*>(index.internalPointer()) : nullptr;
}

QModelIndex NodeTreeModel::indexOf(const TreeNode* node) const {
    if (node == nullptr) {
        return {};
    }
    // createIndex needs the node's row among its siblings, which node->index() gives; the column
    // is 0, the only one there is.
    return createIndex(node->index(), 0, const_cast<TreeNode*>(node));
}

QModelIndex NodeTreeModel::index(int row, int column, const QModelIndex& parent) const {
    // A negative row or any column but 0 gets an invalid index without asking the tree.
    if (column != 0 || row < 0) {
        return {};
    }
    const TreeNode* p = nodeOf(parent);
    // An invalid parent stands for the root, whose rows are the top-level items; a null child
    // gives an invalid index.
    TreeNode* child = p != nullptr ? p->item(row) : tree_.topLevelItem(row);
    return child != nullptr ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex NodeTreeModel::parent(const QModelIndex& index) const {
    const TreeNode* node = nodeOf(index);
    return node != nullptr ? indexOf(node->parent()) : QModelIndex();
}

int NodeTreeModel::rowCount(const QModelIndex& parent) const {
    // Qt may ask for the children of a column above 0; only column 0 items have any.
    if (parent.column() > 0) {
        return 0;
    }
    const TreeNode* p = nodeOf(parent);
    return p != nullptr ? p->count() : tree_.topLevelCount();
}

int NodeTreeModel::columnCount(const QModelIndex& /*parent*/) const {
    return 1;
}

QVariant NodeTreeModel::data(const QModelIndex& index, int role) const {
    const TreeNode* node = nodeOf(index);
    if (node == nullptr) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        return QString::fromStdString(node->text());
    }
    if (role == Qt::DecorationRole) {
        // The selected node shows its selected image; an index outside images_, e.g. -1, or 5 with
        // five icons, shows no icon.
        const int image = node == tree_.selected() ? node->selectedIndex() : node->imageIndex();
        if (image >= 0 && image < static_cast<int>(images_.size())) {
            return images_[static_cast<std::size_t>(image)];
        }
    }
    return {};
}

bool NodeTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    TreeNode* node = nodeOf(index);
    if (node == nullptr || role != Qt::EditRole) {
        return false;
    }
    // The tree decides what the new text does; true only says the edit reached it.
    tree_.edited(*node, value.toString().toStdString());
    return true;
}

Qt::ItemFlags NodeTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void NodeTreeModel::treeAboutToInsert(TreeNode* parent, int index) {
    beginInsertRows(indexOf(parent), index, index);
}

void NodeTreeModel::treeInserted() {
    endInsertRows();
}

void NodeTreeModel::treeAboutToRemove(TreeNode& node) {
    // Removing an ancestor also removes the selected node, so the pointer is dropped before data()
    // or treeSelectionChanged can compare against it.
    if (selected_ != nullptr && (selected_ == &node || node.isAncestorOf(*selected_))) {
        selected_ = nullptr;
    }
    beginRemoveRows(indexOf(node.parent()), node.index(), node.index());
}

void NodeTreeModel::treeRemoved() {
    endRemoveRows();
}

void NodeTreeModel::treeAboutToMove(TreeNode& node, TreeNode* newParent, int index) {
    // beginMoveRows returns false when Qt cannot express the move, such as into the node's own
    // subtree, or to its own row or the next one under the same parent; moving_ tells treeMoved
    // which end call to make.
    moving_ = beginMoveRows(indexOf(node.parent()), node.index(), node.index(), indexOf(newParent),
                            index);
    if (!moving_) {
        beginResetModel();  // a move the view cannot follow row by row
    }
}

void NodeTreeModel::treeMoved() {
    if (moving_) {
        endMoveRows();
    } else {
        endResetModel();
        // Qt's reset forgets expansion and selection, so the view is told to restore them.
        emit modelWasReset();
    }
}

void NodeTreeModel::treeAboutToReset() {
    beginResetModel();
    // Cleared before the tree changes, so no pointer into the old nodes survives; treeReset reads
    // it again afterwards.
    selected_ = nullptr;
}

void NodeTreeModel::treeReset() {
    endResetModel();
    selected_ = tree_.selected();
    emit modelWasReset();
}

void NodeTreeModel::nodeChanged(const TreeNode* node) {
    if (node != nullptr) {
        const QModelIndex at = indexOf(node);
        emit dataChanged(at, at);
    }
}

void NodeTreeModel::treeNodeChanged(TreeNode& node) {
    nodeChanged(&node);
}

void NodeTreeModel::treeExpansionChanged(TreeNode& node) {
    emit expansionChanged(indexOf(&node), node.expanded());
}

void NodeTreeModel::treeSelectionChanged() {
    const TreeNode* old = selected_;
    selected_ = tree_.selected();
    // The old and new nodes both repaint so their icons swap; old is null when nothing was
    // selected or treeAboutToRemove cleared it, and nodeChanged skips null.
    nodeChanged(old);
    nodeChanged(selected_);
    emit selectionChanged(indexOf(selected_));
}

}  // namespace vantorell
