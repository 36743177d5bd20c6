/*
 * Builds the measures pane and ties it to the form's measures editor. The constructor makes the
 * pane and grid view, then the tool bar, then the layout, then the pop-up menu, overlay lists and
 * grid handlers, and stores each widget in the form's members. The order matters: the tool bar is
 * built on the pane and grid, the layout places the tool bar, and the menu entries are made from
 * the tool bar's buttons. The buttons' enabled state is recomputed whenever the grid model's rows,
 * data or reset change. The destructor deletes the views it made and clears the form's pointers to
 * them.
 */
#include "designer/ui/mainwindow/MeasuresPane.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QMenu>
#include <QStyle>
#include <QToolBar>

#include "designer/editing/MeasuresCells.h"
#include "designer/editing/MeasuresDrawing.h"
#include "designer/editing/MeasuresEditor.h"
#include "designer/editing/MeasuresGrid.h"
#include "designer/ui/mainwindow/EditorGridEvents.h"
#include "designer/ui/mainwindow/EditorToolBar.h"
#include "designer/ui/mainwindow/PaneLayout.h"
#include "designer/ui/mainwindow/TForm1.h"
#include "designer/ui/mainwindow/ToolButtons.h"
#include "designer/ui/views/DimsCatsImages.h"
#include "designer/ui/views/EditorBitmaps.h"
#include "designer/ui/views/GridBitmaps.h"
#include "designer/ui/views/GridModel.h"
#include "designer/ui/views/GridView.h"
#include "designer/ui/views/OverlayComboBox.h"

namespace vantorell {

MeasuresPane::MeasuresPane(TForm1& form, QWidget* parent, const GridBitmaps& bitmaps)
    : form_(form) {
    // The grid view shows form_.editors.sgdMeasures, the editor's own grid, and is a child of the
    // new pane.
    const GridPane pane =
        gridPaneCreate(parent, "pnlMeasures", form_.editors.sgdMeasures, "sgdMeasures");
    form_.pnlMeasures = pane.pane;
    form_.sgdMeasures = pane.grid;
    // Must follow the two assignments above, since the tool bar is built on *form_.pnlMeasures and
    // tied to *form_.sgdMeasures.
    nulMeasuresToolBarCreate();
    // The tool bar sits above the grid, and the grid takes the room left.
    nulGridPaneLayout(pane, {form_.tbrMeasuresButtons});
    nulMeasuresViewsConnect(bitmaps);
    // Column widths come from the texts as the grid's view measures them.
    nulSgdMeasuresHeadingsSet(form_.editors.sgdMeasures);
}

MeasuresPane::~MeasuresPane() {
    // The grid view and the four overlay lists are deleted here instead of with the pane, and each
    // form member is then cleared so the form holds no pointer to a deleted view.
    for (QWidget* view : std::initializer_list<QWidget*>{
             form_.sgdMeasures, form_.cbxMeasuresType, form_.cbxMeasuresIrregType,
             form_.cbxMeasuresSourceMeasure, form_.cbxMeasuresWeightingDimension}) {
        delete view;
    }
    form_.sgdMeasures = nullptr;
    form_.cbxMeasuresType = nullptr;
    form_.cbxMeasuresIrregType = nullptr;
    form_.cbxMeasuresSourceMeasure = nullptr;
    form_.cbxMeasuresWeightingDimension = nullptr;
}

void MeasuresPane::nulMeasuresToolBarCreate() {
    // The lambda hands EditorToolBar this pane's own button-state update.
    EditorToolBar tools(*form_.pnlMeasures, "tbrMeasuresButtons", form_.editors, *form_.sgdMeasures,
                        [this] { nulMeasuresSetButtonState(); });
    form_.tbrMeasuresButtons = tools.bar();
    QStyle* style = form_.tbrMeasuresButtons->style();
    // Add and Insert get icons from one maker with its two points swapped.
    form_.tbnMeasureAdd = tools.button("tbnMeasureAdd", "Add item", dimsCatsAddIcon({2, 2}, {2, 9}),
                                       tbnMeasureAddClick);
    form_.tbnMeasureInsert = tools.button("tbnMeasureInsert", "Insert item",
                                          dimsCatsAddIcon({2, 9}, {2, 2}), tbnMeasureInsertClick);
    form_.tbnMeasureRem =
        tools.button("tbnMeasureRem", "Remove item", dimsCatsRemoveIcon(), tbnMeasureRemClick);
    form_.tbrMeasuresButtons->addSeparator();
    form_.tbnMeasureMoveUp =
        tools.button("tbnMeasureMoveUp", "Move item up", style->standardIcon(QStyle::SP_ArrowUp),
                     tbnMeasureMoveUpClick);
    form_.tbnMeasureMoveDown =
        tools.button("tbnMeasureMoveDown", "Move item down",
                     style->standardIcon(QStyle::SP_ArrowDown), tbnMeasureMoveDownClick);
    // This separator and the two select buttons below are added but hidden, yet they still count
    // among the bar's actions that nulMeasuresSetButtonState covers.
    form_.tbrMeasuresButtons->addSeparator()->setVisible(false);
    // These two are plain tool buttons with no click handler given here, unlike the ones made
    // through tools.button.
    form_.tbnMeasureSelectAll = tbnToolButtonAdd(*form_.tbrMeasuresButtons, "tbnMeasureSelectAll",
                                                 "Select all items", dimsCatsExpandIcon(true));
    form_.tbnMeasureDeselectAll =
        tbnToolButtonAdd(*form_.tbrMeasuresButtons, "tbnMeasureDeselectAll", "De-select all items",
                         dimsCatsExpandIcon(false));
    form_.tbnMeasureSelectAll->setVisible(false);
    form_.tbnMeasureDeselectAll->setVisible(false);
}

void MeasuresPane::nulMeasuresViewsConnect(const GridBitmaps& bitmaps) {
    form_.sgdMeasures->setBitmaps(&bitmaps);

    // The menu's first entry is filled into form_.pmuMeasuresEditItem and handled by
    // pmuMeasuresEditItemClick below.
    form_.pmuMeasures =
        pmuEditorMenuCreate(form_, "pmuMeasures", "pmuMeasuresEditItem", form_.pmuMeasuresEditItem);
    connect(form_.pmuMeasuresEditItem, &QAction::triggered, this,
            &MeasuresPane::pmuMeasuresEditItemClick);
    form_.pmuMeasures->addSeparator();
    // Each entry is made from its tool bar button, which must already exist, so the tool bar is
    // created before this.
    pmuPopupEntryAdd(*form_.pmuMeasures, "Add Item", form_.tbnMeasureAdd);
    pmuPopupEntryAdd(*form_.pmuMeasures, "Insert Item", form_.tbnMeasureInsert);
    pmuPopupEntryAdd(*form_.pmuMeasures, "Delete Item", form_.tbnMeasureRem);
    form_.pmuMeasures->addSeparator();
    pmuPopupEntryAdd(*form_.pmuMeasures, "Move Item Up", form_.tbnMeasureMoveUp);
    pmuPopupEntryAdd(*form_.pmuMeasures, "Move Item Down", form_.tbnMeasureMoveDown);
    nulEditorMenuPopupOn(*form_.pmuMeasures, *form_.sgdMeasures);

    // The lists lie beside the grid, over the cell they edit.
    const auto list = [this](ComboBox& combo, const char* name) {
        // Parented to the pane, not the grid, so the list can lie beside it; the destructor
        // deletes it before the pane goes.
        auto* overlay = new OverlayComboBox(combo, form_.pnlMeasures);
        overlay->setObjectName(QString::fromUtf8(name));
        return overlay;
    };
    form_.cbxMeasuresType = list(form_.editors.cbxMeasuresType, "cbxMeasuresType");
    form_.cbxMeasuresIrregType = list(form_.editors.cbxMeasuresIrregType, "cbxMeasuresIrregType");
    form_.cbxMeasuresSourceMeasure =
        list(form_.editors.cbxMeasuresSourceMeasure, "cbxMeasuresSourceMeasure");
    form_.cbxMeasuresWeightingDimension =
        list(form_.editors.cbxMeasuresWeightingDimension, "cbxMeasuresWeightingDimension");

    // The grid's key, mouse, exit and drawing events are routed to the free handlers named here,
    // together with form_.editors.
    nulEditorGridConnect(*form_.sgdMeasures, form_.editors,
                         {.keyDown = sgdMeasuresKeyDown,
                          .keyPress = sgdMeasuresKeyPress,
                          .mouseDown = sgdMeasuresMouseDown,
                          .mouseMove = sgdMeasuresMouseMove,
                          .exit = sgdMeasuresExit,
                          .drawCell = sgdMeasuresDrawCell});

    // The buttons follow the grid's rows, however they change.
    const GridModel* grid = &form_.sgdMeasures->gridModel();
    // Row inserts and removals, cell changes and whole resets each rerun the button update, so
    // Remove and the Move buttons keep in step with the grid's rows.
    nulRowsFollow(*grid, *this, [this] { nulMeasuresSetButtonState(); });
    connect(grid, &QAbstractItemModel::dataChanged, this, &MeasuresPane::nulMeasuresSetButtonState);
    connect(grid, &GridModel::gridReset, this, &MeasuresPane::nulMeasuresSetButtonState);
    // Sets the starting state, since none of the signals above has fired yet.
    nulMeasuresSetButtonState();
}

void MeasuresPane::nulMeasuresSetButtonState() {
    // The count is read on each call, so the range runs from action 2 to the bar's last action,
    // separators and hidden buttons included; the on/off flag comes from the editor's own rule for
    // its grid.
    const int buttons = static_cast<int>(form_.tbrMeasuresButtons->actions().size());
    nulToolButtonsEnable(*form_.tbrMeasuresButtons, 2, buttons,
                         vantorell::nulMeasuresSetButtonState(form_.editors.sgdMeasures));
}

void MeasuresPane::pmuMeasuresEditItemClick() {
    // The editor's handler runs first, so focus is checked only after it has switched the cell's
    // in-place editor.
    vantorell::pmuMeasuresEditItemClick(form_.editors);
    // A list laid over the cell keeps the focus it took.
    if (qobject_cast<QComboBox*>(QApplication::focusWidget()) == nullptr) {
        form_.sgdMeasures->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace vantorell
