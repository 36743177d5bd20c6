/*
 * Puts a NodeTreeModel into a QTreeView and keeps selection and expansion matched to the NodeTree
 * both ways. User changes go to the tree, and tree changes come back through the model's signals;
 * syncing_ stops each change from echoing back. The view is also the tree's port for in-place
 * editing, and TrackingDelegate keeps the current editor so endEdit can close it. A click on the
 * node that is already selected renames it after a single-shot timer runs out the double-click
 * interval. Presses, clicks, keys that change the selection and repaints are passed on to optional
 * callbacks.
 */
#include "designer/ui/views/NodeTreeView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTimer>

#include "designer/ui/views/NodeTreeModel.h"
#include "designer/ui/views/ViewKeys.h"

namespace vantorell {

namespace {

// Hands every editor it makes to `made`, so that an edit can be ended from outside.
class TrackingDelegate : public QStyledItemDelegate {
public:
    TrackingDelegate(QObject* parent, std::function<void(QWidget*)> made)
        : QStyledItemDelegate(parent), made_(std::move(made)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // editor_ holds the newest editor; as a QPointer it becomes null once that editor is
        // destroyed.
        made_(editor);
        return editor;
    }

private:
    std::function<void(QWidget*)> made_;
};

}  // namespace

NodeTreeView::NodeTreeView(NodeTree& tree, QWidget* parent)
    : QTreeView(parent),
      tree_(tree),
      model_(new NodeTreeModel(tree, this)),
      renameWait_(new QTimer(this)) {
    // Single-shot, so each armed click renames at most once.
    renameWait_->setSingleShot(true);
    connect(renameWait_, &QTimer::timeout, this, &NodeTreeView::renameClicked);
    setModel(model_);
    setItemDelegate(new TrackingDelegate(this, [this](QWidget* editor) { editor_ = editor; }));
    setHeaderHidden(true);
    setUniformRowHeights(true);
    // No Qt trigger opens an editor; edits start only from editText's explicit edit call.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::NoDragDrop);

    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        // An expansion applied by the view from the tree must not be written back to the node.
        if (!syncing_) {
            if (TreeNode* node = NodeTreeModel::nodeOf(index)) {
                node->setExpanded(true);
            }
        }
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (!syncing_) {
            if (TreeNode* node = NodeTreeModel::nodeOf(index)) {
                node->setExpanded(false);
            }
        }
    });
    connect(model_, &NodeTreeModel::expansionChanged, this,
            [this](const QModelIndex& index, bool expanded) {
                // syncing_ keeps the expanded and collapsed handlers from writing this same state
                // back into the node.
                syncing_ = true;
                setExpanded(index, expanded);
                syncing_ = false;
            });
    connect(model_, &NodeTreeModel::selectionChanged, this, &NodeTreeView::syncSelection);
    connect(model_, &NodeTreeModel::modelWasReset, this, [this] {
        syncExpansion();
        syncSelection();
    });
    // After a row-by-row move, expansion is applied again from the nodes.
    connect(model_, &QAbstractItemModel::rowsMoved, this, &NodeTreeView::syncExpansion);

    tree_.setPort(this);
    syncExpansion();
    syncSelection();
}

NodeTreeView::~NodeTreeView() {
    // Clears the port only if no other view has taken it since.
    if (tree_.port() == this) {
        tree_.setPort(nullptr);
    }
}

void NodeTreeView::setImages(std::vector<QIcon> images) {
    model_->setImages(std::move(images));
    viewport()->update();
}

TreeNode* NodeTreeView::nodeAt(QPoint viewportPos) const {
    return NodeTreeModel::nodeOf(indexAt(viewportPos));
}

void NodeTreeView::syncSelection() {
    // syncing_ keeps currentChanged from calling setSelected back into the tree while the view
    // follows it.
    syncing_ = true;
    const QModelIndex index = model_->indexOf(tree_.selected());
    if (index.isValid()) {
        setCurrentIndex(index);
    } else {
        clearSelection();
        // NoUpdate clears the current index without touching the selection.
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    syncing_ = false;
    // Scrolling may open the node's parents; the tree hears of it, so that the rows in view
    // and the codes beside them stay the same nodes.
    if (index.isValid()) {
        scrollTo(index);
    }
}

void NodeTreeView::syncExpansion() {
    syncing_ = true;
    // Walks the nodes from getFirstNode along getNext; leaves are skipped, and only differing
    // states are set, so unchanged rows emit nothing.
    for (TreeNode* node = tree_.getFirstNode(); node != nullptr; node = node->getNext()) {
        const QModelIndex index = model_->indexOf(node);
        if (node->hasChildren() && isExpanded(index) != node->expanded()) {
            setExpanded(index, node->expanded());
        }
    }
    syncing_ = false;
}

void NodeTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    // An invalid current, e.g. after syncSelection clears it, leaves the tree's selection as it
    // was.
    if (!syncing_ && current.isValid()) {
        tree_.setSelected(NodeTreeModel::nodeOf(current));
    }
}

void NodeTreeView::mousePressEvent(QMouseEvent* event) {
    // A press while the rename waits is the second click of a double click.
    const bool secondClick = renameWait_->isActive();
    renameWait_->stop();
    const TreeNode* before = tree_.selected();
    const QModelIndex pressed = indexAt(event->position().toPoint());
    // The rename is armed only by a plain left press that is not the second of a double click, not
    // during an edit, and on the node that was selected before this press; a press on another node
    // selects it instead.
    renamePressed_ = renameOnClick_ && !secondClick && event->button() == Qt::LeftButton &&
                             !isEditing() && before != nullptr &&
                             NodeTreeModel::nodeOf(pressed) == before
                         ? QPersistentModelIndex(pressed)
                         : QPersistentModelIndex();
    // renameClicked later requires the view to have focus.
    setFocus(Qt::MouseFocusReason);
    QTreeView::mousePressEvent(event);
    // Runs after the base handler, so the press has already changed the current row and the tree's
    // selection.
    if (onMouseDown) {
        TreeMouseEvent e;
        e.button = mouseButton(event->button());
        e.shift = shiftState(event->modifiers(), event->buttons());
        e.x = event->position().toPoint().x();
        e.y = event->position().toPoint().y();
        e.node = nodeAt(event->position().toPoint());
        onMouseDown(e);
    }
}

void NodeTreeView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeView::mouseReleaseEvent(event);
    // Only a release over the same row starts the wait; a second press within the system
    // double-click time stops the timer and counts as a double click.
    if (renamePressed_.isValid() && indexAt(event->position().toPoint()) == renamePressed_) {
        renameWait_->start(QApplication::doubleClickInterval());
    } else {
        renamePressed_ = QPersistentModelIndex();
    }
    if (onClick) {
        onClick();
    }
}

void NodeTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click never renames: the pending rename is dropped before Qt handles it.
    renameWait_->stop();
    renamePressed_ = QPersistentModelIndex();
    QTreeView::mouseDoubleClickEvent(event);
}

void NodeTreeView::renameClicked() {
    // A persistent index goes invalid if its row is removed during the wait, and nodeOf then gives
    // null.
    TreeNode* node = NodeTreeModel::nodeOf(renamePressed_);
    renamePressed_ = QPersistentModelIndex();
    // The selection and the focus can change during the wait, so both are checked again.
    if (node != nullptr && node == tree_.selected() && !isEditing() && hasFocus()) {
        tree_.editText(*node);
    }
}

void NodeTreeView::keyPressEvent(QKeyEvent* event) {
    const TreeNode* before = tree_.selected();
    QTreeView::keyPressEvent(event);
    // onKeySelect fires only when the key changed the tree's selection, which happens through
    // currentChanged.
    if (tree_.selected() != before && onKeySelect) {
        onKeySelect();
    }
}

void NodeTreeView::paintEvent(QPaintEvent* event) {
    QTreeView::paintEvent(event);
    if (onCustomDraw) {
        onCustomDraw();
    }
}

void NodeTreeView::editText(TreeNode& node) {
    const QModelIndex index = model_->indexOf(&node);
    // scrollTo brings the row into view first, opening its parents if needed.
    scrollTo(index);
    // A rename starts with the whole name selected, so that typing replaces it.
    if (edit(index, QAbstractItemView::AllEditTriggers, nullptr)) {
        // editor_ was set by the delegate during edit; only a line edit gets its text selected.
        if (auto* line = qobject_cast<QLineEdit*>(editor_.data())) {
            line->selectAll();
        }
    }
}

void NodeTreeView::endEdit(bool cancel) {
    // There is nothing to end when no editor is open or the tracked one is gone.
    if (state() != QAbstractItemView::EditingState || editor_ == nullptr) {
        return;
    }
    QWidget* editor = editor_;
    if (!cancel) {
        // A cancel closes without commitData, so setData never hands the text to the tree.
        commitData(editor);
    }
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool NodeTreeView::isEditing() const {
    return state() == QAbstractItemView::EditingState;
}

TreeNode* NodeTreeView::topItem() const {
    // The row under viewport point (1,1) is the first one shown; it is null for an empty view.
    return nodeAt(QPoint(1, 1));
}

void NodeTreeView::focusTree() {
    setFocus(Qt::OtherFocusReason);
}

}  // namespace vantorell
