/*
 * Builds the dimensions and categories pane: a header over the tree, with a list of codes beside
 * it that matches the tree row for row, plus the tool bar and pop-up menu that run tree editor
 * commands. Control runs from view to editor and back: each repaint of the tree makes
 * nulDimsCatsDisplayCodes refill the code list editor, whose onChanged callback refills the list's
 * model through nulCodeListShow. A code edit records its node when it starts (codeEditNode_) and
 * hands the new text to lvwDimsCatsEdited when it ends. The tool bar must exist before the pop-up
 * menu, whose entries reuse its actions, and the destructor clears the editor callbacks before
 * deleting the views.
 */
#include "designer/ui/mainwindow/DimsCatsPane.h"

#include <QAction>
#include <QBoxLayout>
#include <QHeaderView>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStyle>
#include <QToolBar>
#include <algorithm>

#include "designer/editing/DimsCatsCommands.h"
#include "designer/editing/DimsCatsEditor.h"
#include "designer/editing/DimsCatsMoves.h"
#include "designer/editing/DimsCatsRename.h"
#include "designer/ui/mainwindow/EditorToolBar.h"
#include "designer/ui/mainwindow/PaneLayout.h"
#include "designer/ui/mainwindow/TForm1.h"
#include "designer/ui/mainwindow/ToolButtons.h"
#include "designer/ui/views/CodeListModel.h"
#include "designer/ui/views/DimsCatsImages.h"
#include "designer/ui/views/NodeTreeModel.h"
#include "designer/ui/views/NodeTreeView.h"

namespace vantorell {

DimsCatsPane::DimsCatsPane(TForm1& form, QWidget* parent) : form_(form) {
    form_.pnlDimsCats = named(new QWidget(parent), "pnlDimsCats");
    form_.HeaderControl1 =
        named(new QHeaderView(Qt::Horizontal, form_.pnlDimsCats), "HeaderControl1");
    // A model with no rows and two columns, there only to supply the two headings.
    auto* headings = new QStandardItemModel(0, 2, form_.HeaderControl1);
    headings->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Code")});
    headings->setHeaderData(1, Qt::Horizontal, int(Qt::AlignCenter), Qt::TextAlignmentRole);
    form_.HeaderControl1->setModel(headings);
    // Without stretching, the sections keep the sizes set here and by lvwDimsCatsResize.
    form_.HeaderControl1->setStretchLastSection(false);
    // One row of headings; a header outside a view would otherwise take a scroll area's height.
    form_.HeaderControl1->setFixedHeight(form_.HeaderControl1->sizeHint().height());
    // The resize connection is made further down, so these sizes do not set the tree's width; the
    // tree's width is set below.
    form_.HeaderControl1->resizeSection(0, 215);
    form_.HeaderControl1->resizeSection(1, 79);
    form_.pnlDimsCatsSubSub = named(new QWidget(form_.pnlDimsCats), "pnlDimsCatsSubSub");
    form_.tvwDimsCats =
        named(new NodeTreeView(form_.editors.tvwDimsCats, form_.pnlDimsCatsSubSub), "tvwDimsCats");
    form_.tvwDimsCats->setFixedWidth(216);
    form_.lvwDimsCats = named(new QListView(form_.pnlDimsCatsSubSub), "lvwDimsCats");
    // Must come before the layout, which takes form_.tbrDimsCatsButtons that this call creates.
    nulDimsCatsViewsConnect();
    QBoxLayout* treeAndCodes = tightLayout(form_.pnlDimsCatsSubSub, QBoxLayout::LeftToRight);
    treeAndCodes->addWidget(form_.tvwDimsCats);
    treeAndCodes->addWidget(form_.lvwDimsCats, 1);
    QBoxLayout* dimsCats = tightLayout(form_.pnlDimsCats, QBoxLayout::TopToBottom);
    dimsCats->addWidget(form_.tbrDimsCatsButtons);
    dimsCats->addWidget(form_.HeaderControl1);
    dimsCats->addWidget(form_.pnlDimsCatsSubSub, 1);

    // Dragging the "Name" section sets the tree's width through HeaderControl1SectionResize.
    connect(form_.HeaderControl1, &QHeaderView::sectionResized, this,
            [this](int section, int, int) { HeaderControl1SectionResize(section); });
    // The list's resize sets the "Code" section; the panel's resize sets how many codes are shown.
    form_.lvwDimsCats->installEventFilter(this);
    form_.pnlDimsCatsSubSub->installEventFilter(this);
    form_.editors.lvwDimsCats.onChanged = [this] { nulCodeListShow(); };
    // Every repaint of the tree refills the codes in view, so that they follow scrolling,
    // expanding and collapsing.
    form_.tvwDimsCats->onCustomDraw = [this] { nulDimsCatsDisplayCodes(form_.editors); };
}

// The callbacks capture this pane and its delegate, so they are cleared before the views go;
// otherwise the editors could call into deleted objects.
DimsCatsPane::~DimsCatsPane() {
    form_.editors.lvwDimsCats.onChanged = nullptr;
    form_.editors.lvwDimsCats.onEndEdit = nullptr;
    delete form_.tvwDimsCats;
    form_.tvwDimsCats = nullptr;
    // The code list's delegate and model call back into this pane.
    delete form_.lvwDimsCats;
    form_.lvwDimsCats = nullptr;
}

// Takes the first row's on-screen height; when the tree is empty or not yet laid out, the view's
// size hint for row 0 is used instead. The result is at least 1, so dividing by it in
// pnlDimsCatsSubSubResize is always defined: a first row 18 high gives 18, and an empty tree with
// a hint of 0 or less gives 1.
int DimsCatsPane::intDimsCatsRowHeight() const {
    const QModelIndex first = form_.tvwDimsCats->model()->index(0, 0);
    const int height = first.isValid() ? form_.tvwDimsCats->visualRect(first).height() : 0;
    return std::max(1, height > 0 ? height : form_.tvwDimsCats->sizeHintForRow(0));
}

void DimsCatsPane::nulDimsCatsToolBarCreate() {
    // `tools` may be a local: each button's connection captures the editors, the view and the
    // command, not the EditorToolBar itself.
    EditorToolBar tools(*form_.pnlDimsCats, "tbrDimsCatsButtons", form_.editors,
                        *form_.tvwDimsCats);
    form_.tbrDimsCatsButtons = tools.bar();
    QStyle* style = form_.tbrDimsCatsButtons->style();
    form_.tbnDimsCatsAddSibling =
        tools.button("tbnDimsCatsAddSibling", "Add sibling item", dimsCatsAddIcon({2, 2}, {2, 9}),
                     tbnDimsCatsAddSiblingClick);
    form_.tbnDimsCatsAddChild =
        tools.button("tbnDimsCatsAddChild", "Add child item", dimsCatsAddIcon({2, 2}, {7, 9}),
                     tbnDimsCatsAddChildClick);
    form_.tblDimsCatsInsertSibling =
        tools.button("tblDimsCatsInsertSibling", "Insert sibling item",
                     dimsCatsAddIcon({2, 9}, {2, 2}), tblDimsCatsInsertSiblingClick);
    form_.tbnDimsCatsRem =
        tools.button("tbnDimsCatsRem", "Remove item", dimsCatsRemoveIcon(), tbnDimsCatsRemClick);
    // Separators are actions of the bar too, and count in nulDimsCatsSetButtonState.
    form_.tbrDimsCatsButtons->addSeparator();
    form_.tbnDimsCatsMoveUp =
        tools.button("tbnDimsCatsMoveUp", "Move item up, maintain level ",
                     style->standardIcon(QStyle::SP_ArrowUp), tbnDimsCatsMoveUpClick);
    form_.tbnDimsCatsMoveDown =
        tools.button("tbnDimsCatsMoveDown", "Move item down, maintain level",
                     style->standardIcon(QStyle::SP_ArrowDown), tbnDimsCatsMoveDownClick);
    form_.tbnDimsCatsMoveLeft =
        tools.button("tbnDimsCatsMoveLeft", "Move item left, decrease level",
                     style->standardIcon(QStyle::SP_ArrowLeft), tbnDimsCatsMoveLeftClick);
    form_.tbnDimsCatsMoveRight =
        tools.button("tbnDimsCatsMoveRight", "Move item right, increase level",
                     style->standardIcon(QStyle::SP_ArrowRight), tbnDimsCatsMoveRightClick);
    form_.tbrDimsCatsButtons->addSeparator();
    form_.tbnDimsCatsExpandAll = tools.button("tbnDimsCatsExpandAll", "Expand all items",
                                              dimsCatsExpandIcon(true), tbnDimsCatsExpandAllClick);
    form_.tbnDimsCatsCollapseAll =
        tools.button("tbnDimsCatsCollapseAll", "Collapse all items", dimsCatsExpandIcon(false),
                     tbnDimsCatsCollapseAllClick);
}

void DimsCatsPane::nulDimsCatsPopupMenuCreate() {
    // Called after the tool bar is built, since the entries below reuse its actions; "Edit Item"
    // is the menu's own action.
    form_.pmuDimsCats =
        pmuEditorMenuCreate(form_, "pmuDimsCats", "pmuDimsCatsEditItem", form_.pmuDimsCatsEditItem);
    connect(form_.pmuDimsCatsEditItem, &QAction::triggered, this,
            &DimsCatsPane::pmuDimsCatsEditItemClick);
    const auto entry = [this](const char* caption, QAction* runs) {
        pmuPopupEntryAdd(*form_.pmuDimsCats, caption, runs);
    };
    form_.pmuDimsCats->addSeparator();
    entry("Add Sibling Item", form_.tbnDimsCatsAddSibling);
    entry("Add Child Item", form_.tbnDimsCatsAddChild);
    entry("Insert Sibling Item", form_.tblDimsCatsInsertSibling);
    entry("Delete Item", form_.tbnDimsCatsRem);
    form_.pmuDimsCats->addSeparator();
    entry("Move Item Up", form_.tbnDimsCatsMoveUp);
    entry("Move Item Down", form_.tbnDimsCatsMoveDown);
    entry("Move Item Left", form_.tbnDimsCatsMoveLeft);
    entry("Move Item Right", form_.tbnDimsCatsMoveRight);
}

void DimsCatsPane::nulDimsCatsViewsConnect() {
    nulDimsCatsToolBarCreate();
    nulDimsCatsPopupMenuCreate();

    // Images of the tree's nodes.
    form_.tvwDimsCats->setImages(dimsCatsImages());
    // F2 edits a name in place, as the pop-up's "Edit Item" and a click on the selected node
    // do; the edit ends through the tree editor's checks.
    form_.tvwDimsCats->setEditTriggers(QAbstractItemView::EditKeyPressed);
    // A click on the selected node starts the in-place edit of its name.
    form_.tvwDimsCats->setRenameOnClick(true);
    // Selects the node under the mouse, or none on empty space.
    form_.tvwDimsCats->onMouseDown = [this](const TreeMouseEvent& e) {
        tvwDimsCatsMouseDown(e.node);
    };
    // A click shows the selected node's measure values and irregularities in the lower panels.
    form_.tvwDimsCats->onClick = [this] {
        nulMeasureValuesAndIrregularitiesSetPanels(form_.editors);
    };
    // A node selected by the arrow keys is shown in the lower panels as a clicked one is.
    form_.tvwDimsCats->onKeySelect = form_.tvwDimsCats->onClick;

    // The list is refilled whenever the tree scrolls or changes: an edit belongs to the node
    // its row showed when it started.
    auto* codeList = new CodeListModel(form_.lvwDimsCats, [this](int, std::string& text) {
        // No node was recorded when the edit's row was outside the list, and then the text changes
        // nothing.
        if (codeEditNode_ != nullptr) {
            lvwDimsCatsEdited(form_.editors, *codeEditNode_, text);
        }
    });
    form_.lvwDimsCats->setModel(codeList);
    // The row height callback makes each code row as tall as a tree row; the row callback records
    // the node whose code an edit changes, at the moment the edit starts.
    auto* delegate = new CodeListDelegate(
        form_.lvwDimsCats, [this] { return intDimsCatsRowHeight(); },
        [this](int row) {
            const auto& items = form_.editors.lvwDimsCats.items();
            // An out-of-range row leaves codeEditNode_ null rather than reading past the items.
            codeEditNode_ = row >= 0 && row < static_cast<int>(items.size())
                                ? items[static_cast<std::size_t>(row)].node
                                : nullptr;
        });
    form_.lvwDimsCats->setItemDelegate(delegate);
    // Lets the code list editor close the editor the delegate has open.
    form_.editors.lvwDimsCats.onEndEdit = [delegate] { delegate->endEdit(); };
    // The tree scrolls; the list follows it row for row.
    form_.lvwDimsCats->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    form_.lvwDimsCats->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only F2 starts an edit in the list; clicks are taken by the event filter.
    form_.lvwDimsCats->setEditTriggers(QAbstractItemView::EditKeyPressed);
    // The viewport, not the list, receives mouse presses, so the filter goes on it.
    form_.lvwDimsCats->viewport()->installEventFilter(this);

    // Both views open the same pop-up menu.
    nulEditorMenuPopupOn(*form_.pmuDimsCats, *form_.tvwDimsCats);
    nulEditorMenuPopupOn(*form_.pmuDimsCats, *form_.lvwDimsCats);

    // The buttons follow the tree's nodes and selection, however they change.
    const NodeTreeModel* tree = &form_.tvwDimsCats->treeModel();
    // Rows inserted or removed, a reset and a new selection each set the buttons again.
    nulRowsFollow(*tree, *this, [this] { nulDimsCatsSetButtonState(); });
    connect(tree, &NodeTreeModel::modelWasReset, this, &DimsCatsPane::nulDimsCatsSetButtonState);
    connect(tree, &NodeTreeModel::selectionChanged, this, &DimsCatsPane::nulDimsCatsSetButtonState);
    // Sets the buttons for the starting tree.
    nulDimsCatsSetButtonState();
}

void DimsCatsPane::nulCodeListShow() {
    // Captions in the order of the editor's items, which match the visible tree rows.
    QStringList codes;
    for (const CodeListItem& item : form_.editors.lvwDimsCats.items()) {
        codes << QString::fromStdString(item.caption);
    }
    // The cast holds because the constructor set a CodeListModel as this view's model.
    static_cast<CodeListModel*>(form_.lvwDimsCats->model())->show(codes);
}

void DimsCatsPane::nulDimsCatsSetButtonState() {
    const DimsCatsButtonState state =
        vantorell::nulDimsCatsSetButtonState(form_.editors.tvwDimsCats);
    // The count taken from actions() includes the bar's two separators.
    const int buttons = static_cast<int>(form_.tbrDimsCatsButtons->actions().size());
    nulToolButtonsEnable(*form_.tbrDimsCatsButtons, 3, buttons, state.treeButtons);
    // These five are set after the call above, so for them state.nodeButtons is what holds.
    for (QAction* b : {form_.tbnDimsCatsRem, form_.tbnDimsCatsMoveUp, form_.tbnDimsCatsMoveDown,
                       form_.tbnDimsCatsMoveLeft, form_.tbnDimsCatsMoveRight}) {
        b->setEnabled(state.nodeButtons);
    }
}

void DimsCatsPane::pmuDimsCatsEditItemClick() {
    // With the list focused, only a current item that is also selected is edited; with no such
    // item nothing happens, and the tree is not tried.
    if (form_.lvwDimsCats->hasFocus()) {
        const QModelIndex item = form_.lvwDimsCats->currentIndex();
        if (item.isValid() && form_.lvwDimsCats->selectionModel()->isSelected(item)) {
            form_.lvwDimsCats->edit(item);
        }
        return;
    }
    // No selected node means no edit.
    if (TreeNode* node = form_.editors.tvwDimsCats.selected()) {
        form_.editors.tvwDimsCats.editText(*node);
    }
}

void DimsCatsPane::tvwDimsCatsMouseDown(TreeNode* node) {
    // Any button: the node under the mouse, or none on empty space.
    form_.tvwDimsCats->setFocus(Qt::MouseFocusReason);
    form_.editors.tvwDimsCats.setSelected(node);
}

bool DimsCatsPane::eventFilter(QObject* watched, QEvent* event) {
    // The filter only watches: every event goes on to the base handler afterwards.
    if (event->type() == QEvent::MouseButtonPress && watched == form_.lvwDimsCats->viewport()) {
        lvwDimsCatsMouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if (event->type() == QEvent::Resize) {
        if (watched == form_.lvwDimsCats) {
            lvwDimsCatsResize();
        } else if (watched == form_.pnlDimsCatsSubSub) {
            pnlDimsCatsSubSubResize();
        }
    }
    return QObject::eventFilter(watched, event);
}

void DimsCatsPane::lvwDimsCatsResize() {
    // The code column fills the list; the header's "Code" section follows it.
    form_.HeaderControl1->resizeSection(1, form_.lvwDimsCats->width());
}

void DimsCatsPane::HeaderControl1SectionResize(int section) {
    const QVariant text = form_.HeaderControl1->model()->headerData(section, Qt::Horizontal);
    // The section is found by its heading, not by its index.
    if (text.toString() == QLatin1String("Name")) {
        form_.tvwDimsCats->setFixedWidth(form_.HeaderControl1->sectionSize(section));
    }
}

void DimsCatsPane::pnlDimsCatsSubSubResize() {
    // As many codes as the list can show, one per tree row.
    // The list fills the panel's height; its viewport may not have its new size yet.
    form_.editors.lvwDimsCats.setVisibleRowCount(
        form_.pnlDimsCatsSubSub->height() / intDimsCatsRowHeight() + 1);
    nulDimsCatsDisplayCodes(form_.editors);
}

// A press on an item makes it current; on empty space the selection and the current index are both
// cleared, so the "Edit Item" entry then finds no item in the list to edit.
void DimsCatsPane::lvwDimsCatsMouseDown(QPoint position) {
    form_.lvwDimsCats->setFocus(Qt::MouseFocusReason);
    const QModelIndex item = form_.lvwDimsCats->indexAt(position);
    if (item.isValid()) {
        form_.lvwDimsCats->setCurrentIndex(item);
    } else {
        form_.lvwDimsCats->clearSelection();
        form_.lvwDimsCats->selectionModel()->setCurrentIndex(QModelIndex(),
                                                             QItemSelectionModel::NoUpdate);
    }
}

}  // namespace vantorell
