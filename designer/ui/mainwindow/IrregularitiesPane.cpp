/*
 * Builds the irregularities page of the lower tab widget: a grid pane with a tool bar of reset and
 * percent-preset buttons, a pop-up edit menu, and a family combo box over the cells, with the
 * grid's input and drawing routed to the shared editor state. Each widget made is stored in a form
 * member that later steps read, so the constructor's order matters. The destructor deletes the
 * grid and the combo box and nulls those members.
 */
#include "designer/ui/mainwindow/IrregularitiesPane.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>

#include "designer/editing/IrregularitiesCells.h"
#include "designer/editing/IrregularitiesEditor.h"
#include "designer/ui/mainwindow/EditorGridEvents.h"
#include "designer/ui/mainwindow/EditorToolBar.h"
#include "designer/ui/mainwindow/PaneLayout.h"
#include "designer/ui/mainwindow/TForm1.h"
#include "designer/ui/mainwindow/ToolButtons.h"
#include "designer/ui/views/DimsCatsImages.h"
#include "designer/ui/views/EditorBitmaps.h"
#include "designer/ui/views/GridView.h"
#include "designer/ui/views/OverlayComboBox.h"

namespace vantorell {

IrregularitiesPane::IrregularitiesPane(TForm1& form, QTabWidget* pages, const GridBitmaps& bitmaps)
    : form_(form) {
    const GridPane pane = gridPaneCreate(pages, "tstIrregularities",
                                         form_.editors.sgdIrregularities, "sgdIrregularities");
    // The tool bar and the views read these two members, so they are stored before either is
    // built.
    form_.tstIrregularities = pane.pane;
    form_.sgdIrregularities = pane.grid;
    nulIrregularitiesToolBarCreate();
    // The tool bar must already exist here, since it is handed to the pane's layout.
    nulGridPaneLayout(pane, {form_.tbrIrregularitiesButtons});
    nulIrregularitiesViewsConnect(bitmaps);
}

IrregularitiesPane::~IrregularitiesPane() {
    // Nulling each member after its delete leaves the form holding no pointer to a freed widget.
    delete form_.sgdIrregularities;
    form_.sgdIrregularities = nullptr;
    delete form_.cbxIrregularitiesFamily;
    form_.cbxIrregularitiesFamily = nullptr;
}

void IrregularitiesPane::nulIrregularitiesToolBarCreate() {
    EditorToolBar tools(*form_.tstIrregularities, "tbrIrregularitiesButtons", form_.editors,
                        *form_.sgdIrregularities);
    form_.tbrIrregularitiesButtons = tools.bar();
    form_.btnIrregularitiesReset = tools.button("btnIrregularitiesReset", "Reset irregularities",
                                                dimsCatsRemoveIcon(), btnIrregularitiesResetClick);
    form_.tbrIrregularitiesButtons->addSeparator();
    // The icons are lines in y-down widget coordinates, so None's line at y 14 sits lowest, Half's
    // at 8 in the middle and Full's at 2 highest.
    form_.btnIrregularitiesPercentNone = tools.button(
        "btnIrregularitiesPercentNone", "Percents - None",
        shapeIcon(QPolygon(QList<QPoint>{{2, 14}, {14, 14}})), btnIrregularitiesPercentNoneClick);
    form_.btnIrregularitiesPercentHalf = tools.button(
        "btnIrregularitiesPercentHalf", "Percents - Half",
        shapeIcon(QPolygon(QList<QPoint>{{2, 8}, {14, 8}})), btnIrregularitiesPercentHalfClick);
    form_.btnIrregularitiesPercentFull = tools.button(
        "btnIrregularitiesPercentFull", "Percents - Full",
        shapeIcon(QPolygon(QList<QPoint>{{2, 2}, {14, 2}})), btnIrregularitiesPercentFullClick);
}

void IrregularitiesPane::nulIrregularitiesViewsConnect(const GridBitmaps& bitmaps) {
    form_.sgdIrregularities->setBitmaps(&bitmaps);
    form_.pmuIrregularities = pmuEditorMenuCreate(
        form_, "pmuIrregularities", "pmuIrregularitiesEditItem", form_.pmuIrregularitiesEditItem);
    // With this as the connection's context object, Qt drops the connection when the pane is
    // destroyed.
    connect(form_.pmuIrregularitiesEditItem, &QAction::triggered, this,
            [this] { pmuIrregularitiesEditItemClick(form_.editors); });
    nulEditorMenuPopupOn(*form_.pmuIrregularities, *form_.sgdIrregularities);
    form_.cbxIrregularitiesFamily =
        new OverlayComboBox(form_.editors.cbxIrregularitiesFamily, form_.tstIrregularities);
    form_.cbxIrregularitiesFamily->setObjectName(QStringLiteral("cbxIrregularitiesFamily"));

    // The exit handler is wrapped in a lambda because the table takes a callable on EditorState;
    // this grid is given no double-click handler.
    nulEditorGridConnect(*form_.sgdIrregularities, form_.editors,
                         {.keyDown = sgdIrregularitiesKeyDown,
                          .keyPress = sgdIrregularitiesKeyPress,
                          .mouseDown = sgdIrregularitiesMouseDown,
                          .mouseMove = sgdIrregularitiesMouseMove,
                          .exit = [](EditorState& e) { e.sgdIrregularitiesExit(); },
                          .drawCell = sgdIrregularitiesDrawCell});
}

}  // namespace vantorell
