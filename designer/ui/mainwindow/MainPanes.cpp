/*
 * Builds the main window's central widget: an upper panel with the dimension/category pane and the
 * measures pane split by a vertical splitter, then a horizontal splitter and a tab widget holding
 * the measure values and irregularities pages, with a label that stands in while the tabs are
 * hidden. It owns the four panes and the grid bitmaps they draw from, links the editors'
 * status-text and busy-cursor callbacks to the window, and moves the splitters and the tree width
 * to and from the settings' panel sizes.
 */
#include "designer/ui/mainwindow/MainPanes.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <algorithm>

#include "designer/ui/mainwindow/DimsCatsPane.h"
#include "designer/ui/mainwindow/IrregularitiesPane.h"
#include "designer/ui/mainwindow/MeasureValuesPane.h"
#include "designer/ui/mainwindow/MeasuresPane.h"
#include "designer/ui/mainwindow/PaneLayout.h"
#include "designer/ui/mainwindow/PanelSplitter.h"
#include "designer/ui/mainwindow/TForm1.h"
#include "designer/ui/views/EditorBitmaps.h"
#include "designer/ui/views/ElidedStatusBar.h"
#include "designer/ui/views/GridBitmaps.h"
#include "designer/ui/views/NodeTreeView.h"

namespace vantorell {
MainPanes::MainPanes(TForm1& form) : form_(form), gridBitmaps_(std::make_unique<GridBitmaps>()) {
    // Filled before any pane is built, since each grid pane is given these bitmaps.
    nulEditorBitmapsAdd(*gridBitmaps_);
    auto* client = named(new QWidget(&form_), "pnlClient");
    form_.setCentralWidget(client);
    form_.setStatusBar(named(new ElidedStatusBar(&form_), "sbrStatus"));

    // Upper left: the dimension/category tree with the code list beside it; upper right:
    // the measures.
    form_.pnlTop = named(new QWidget(client), "pnlTop");
    dimsCats_ = std::make_unique<DimsCatsPane>(form_, form_.pnlTop);
    // The splitter takes *form_.pnlDimsCats, so that member must be set by the time this line
    // runs.
    form_.sprVertSplitter = named(
        new PanelSplitter(Qt::Horizontal, *form_.pnlDimsCats, form_.pnlTop), "sprVertSplitter");
    measures_ = std::make_unique<MeasuresPane>(form_, form_.pnlTop, *gridBitmaps_);
    auto* top = tightLayout(form_.pnlTop, QBoxLayout::LeftToRight);
    top->addWidget(form_.pnlDimsCats);
    top->addWidget(form_.sprVertSplitter);
    // Stretch 1 gives the measures all the width beyond the tree panel and the splitter.
    top->addWidget(form_.pnlMeasures, 1);

    // Lower: the measure values and irregularities pages.
    form_.sprHorzSplitter =
        named(new PanelSplitter(Qt::Vertical, *form_.pnlTop, client), "sprHorzSplitter");
    form_.pclValues = named(new QTabWidget(client), "pclValues");
    measureValues_ = std::make_unique<MeasureValuesPane>(form_, form_.pclValues, *gridBitmaps_);
    irregularities_ = std::make_unique<IrregularitiesPane>(form_, form_.pclValues, *gridBitmaps_);
    // Added only once both pages exist, measure values first; nulValuesPanelsShow looks the tabs
    // up, so it runs after this.
    form_.pclValues->addTab(form_.tstMeasureValues, QStringLiteral("Measure &Values"));
    form_.pclValues->addTab(form_.tstIrregularities, QStringLiteral("Dimension &Irregularities"));
    // In the lower panel's place while it is hidden, saying why.
    form_.lblValuesPanelHidden = named(new QLabel(client), "lblValuesPanelHidden");
    form_.lblValuesPanelHidden->setAlignment(Qt::AlignCenter);
    form_.lblValuesPanelHidden->setWordWrap(true);
    form_.lblValuesPanelHidden->setFrameShape(QFrame::StyledPanel);
    form_.lblValuesPanelHidden->setMinimumHeight(1);

    // The lower pages take what the upper panel leaves, down to nothing.
    form_.pclValues->setMinimumHeight(1);
    auto* panes = tightLayout(client, QBoxLayout::TopToBottom);
    panes->addWidget(form_.pnlTop);
    panes->addWidget(form_.sprHorzSplitter);
    panes->addWidget(form_.pclValues, 1);
    // Both the tab widget and the label stretch by 1, but only one of them shows at a time, since
    // nulValuesPanelsShow sets them to opposite states.
    panes->addWidget(form_.lblValuesPanelHidden, 1);
    // While the lower pages are hidden, the space they leave stays below the upper panel.
    panes->addStretch();
    // Starting sizes, which nulPanelSizesSet later replaces with the settings file's.
    form_.sprHorzSplitter->setPanelSize(300);
    form_.sprVertSplitter->setPanelSize(304);
    nulEditorViewsConnect();
    measureValues_->nulValuesPanelsShow();
}

MainPanes::~MainPanes() {
    // Cleared first: the status callback captures this, and the editors could otherwise call it
    // after the panes are gone.
    form_.editors.onStatusTextChanged = nullptr;
    form_.editors.onBusyCursor = nullptr;
    irregularities_.reset();
    measureValues_.reset();
    measures_.reset();
    // The panes go in reverse order of creation; gridBitmaps_, declared before them, is destroyed
    // after them, so no grid outlives the bitmaps it points at.
    dimsCats_.reset();
}

void MainPanes::nulEditorViewsConnect() {
    form_.editors.onStatusTextChanged = [this] {
        form_.statusBar()->showMessage(QString::fromStdString(form_.editors.statusText()));
    };
    form_.editors.onBusyCursor = [](bool busy) {
        // Each true pushes a wait cursor on Qt's override stack and each false pops one, so the
        // calls must come in pairs or the wait cursor stays.
        if (busy) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            QApplication::restoreOverrideCursor();
        }
    };
}

void MainPanes::nulPanelSizesSet(const PanelSizes& sizes) {
    const QRect area = form_.screen()->availableGeometry();
    // Example: a stored height of 5000 on a 1040-pixel-high available area becomes 1040, and -20
    // becomes 0.
    form_.sprHorzSplitter->setPanelSize(std::clamp(sizes.topPanelHeight, 0, area.height()));
    form_.sprVertSplitter->setPanelSize(std::clamp(sizes.dimsCatsPanelWidth, 0, area.width()));
    // A fixed width sets the tree's minimum and maximum alike, so minimumWidth below reads back
    // that same width.
    form_.tvwDimsCats->setFixedWidth(std::clamp(sizes.dimsCatsTreeWidth, 0, area.width()));
    // The header's "Name" section takes the tree's width, and the code list the rest.
    form_.HeaderControl1->resizeSection(0, form_.tvwDimsCats->minimumWidth());
    dimsCats_->lvwDimsCatsResize();
}

PanelSizes MainPanes::nulPanelSizesGet() const {
    // The brace order must follow PanelSizes' members: top height, panel width, then tree width.
    return {form_.sprHorzSplitter->panelSize(), form_.sprVertSplitter->panelSize(),
            form_.tvwDimsCats->minimumWidth()};
}

}  // namespace vantorell
