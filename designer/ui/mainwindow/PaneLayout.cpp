/*
 * Helpers that build the main window's grid panes: box layouts without margins or spacing, a named
 * pane holding a named grid view, and a layout that stacks given widgets above that grid.
 */
#include "designer/ui/mainwindow/PaneLayout.h"

#include "designer/ui/views/GridView.h"

namespace vantorell {

QBoxLayout* tightLayout(QWidget* owner, QBoxLayout::Direction direction) {
    // Given an owner, the layout installs itself as that widget's layout.
    auto* layout = new QBoxLayout(direction, owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

GridPane gridPaneCreate(QWidget* parent, const char* name, StringGrid& grid, const char* gridName) {
    GridPane created;
    created.pane = named(new QWidget(parent), name);
    // The grid is a child of the pane, so it goes with the pane unless it is deleted first.
    created.grid = named(new GridView(grid, created.pane), gridName);
    return created;
}

void nulGridPaneLayout(const GridPane& pane, std::initializer_list<QWidget*> above) {
    QBoxLayout* layout = tightLayout(pane.pane, QBoxLayout::TopToBottom);
    for (QWidget* widget : above) {
        layout->addWidget(widget);
    }
    // Stretch 1 against the others' 0 gives the grid all extra room, and the widgets above keep
    // their preferred heights.
    layout->addWidget(pane.grid, 1);
}

}  // namespace vantorell
