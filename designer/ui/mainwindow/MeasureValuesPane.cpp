/*
 * Builds the measure values page of the lower tab widget: a grid with a tool bar of lock, sign,
 * percent-shape, scale and zoom controls, a maroon note for shares that no file keeps, and a
 * pop-up edit menu, with the grid's input and drawing routed to the shared editor state. Like the
 * irregularities page, it fills form members in an order that later steps rely on.
 * nulValuesPanelsShow brings the tool bar, the tabs, the lower panel and both notes in line with
 * the editor's flags; the editors call it through onPanelsChanged, and MainPanes calls it once at
 * start.
 */
#include "designer/ui/mainwindow/MeasureValuesPane.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>

#include "designer/editing/MeasureValuesCells.h"
#include "designer/editing/MeasureValuesCommands.h"
#include "designer/editing/MeasureValuesDrawing.h"
#include "designer/editing/MeasureValuesEditor.h"
#include "designer/editing/MeasureValuesPanels.h"
#include "designer/editing/PercentShapes.h"
#include "designer/editing/SharesNotKept.h"
#include "designer/ui/mainwindow/EditorGridEvents.h"
#include "designer/ui/mainwindow/EditorToolBar.h"
#include "designer/ui/mainwindow/PaneLayout.h"
#include "designer/ui/mainwindow/TForm1.h"
#include "designer/ui/mainwindow/ToolButtons.h"
#include "designer/ui/views/DimsCatsImages.h"
#include "designer/ui/views/EditorBitmaps.h"
#include "designer/ui/views/GridView.h"

namespace vantorell {

MeasureValuesPane::MeasureValuesPane(TForm1& form, QTabWidget* pages, const GridBitmaps& bitmaps)
    : form_(form) {
    const GridPane pane = gridPaneCreate(pages, "tstMeasureValues", form_.editors.sgdMeasureValues,
                                         "sgdMeasureValues");
    form_.tstMeasureValues = pane.pane;
    // The grid is stored in the form before the tool bar, which is built on it.
    form_.sgdMeasureValues = pane.grid;
    nulMeasureValuesToolBarCreate();
    // Says when the group shown lies below a category at 0 %, whose shares no file keeps.
    form_.lblMeasureValuesNotKept =
        named(new QLabel(form_.tstMeasureValues), "lblMeasureValuesNotKept");
    form_.lblMeasureValuesNotKept->setWordWrap(true);
    form_.lblMeasureValuesNotKept->setStyleSheet(QStringLiteral("QLabel { color: maroon; }"));
    // Stays hidden until nulValuesPanelsShow gets a non-empty text for it.
    form_.lblMeasureValuesNotKept->hide();
    // Both the tool bar and the note must exist before the layout receives them.
    nulGridPaneLayout(pane, {form_.tbrMeasureValuesButtons, form_.lblMeasureValuesNotKept});
    nulMeasureValuesViewsConnect(bitmaps);
}

MeasureValuesPane::~MeasureValuesPane() {
    // Cleared before the grid goes, since the callback captures this and reaches the pane's
    // widgets.
    form_.editors.onPanelsChanged = nullptr;
    delete form_.sgdMeasureValues;
    form_.sgdMeasureValues = nullptr;
}

void MeasureValuesPane::nulMeasureValuesToolBarCreate() {
    EditorToolBar tools(*form_.tstMeasureValues, "tbrMeasureValuesButtons", form_.editors,
                        *form_.sgdMeasureValues);
    form_.tbrMeasureValuesButtons = tools.bar();
    form_.tbnMeasureValuesLockAll = tools.button("tbnMeasureValuesLockAll", "Lock all items",
                                                 lockIcon(true), tbnMeasureValuesLockAllClick);
    form_.tbnMeasureValuesUnlockAll = tools.button("tbnMeasureValuesUnlockAll", "Unlock all items",
                                                   lockIcon(false), tbnMeasureValuesUnlockAllClick);
    form_.tbrMeasureValuesButtons->addSeparator();
    // A grouped pair of check buttons; the pending edits are stored with the sign shown
    // before the other sign is loaded.
    auto* signs = new QActionGroup(form_.tbrMeasureValuesButtons);
    // Captures tools by reference, which holds only because the lambda runs inside this function
    // while tools exists; the handler it makes keeps negative by value.
    const auto sign = [&tools, signs](const char* name, const char* hint, bool negative) {
        QAction* b = tools.button(name, hint, signIcon(negative), [negative](EditorState& e) {
            tbnMeasureValuesShowClick(e, negative);
        });
        b->setCheckable(true);
        signs->addAction(b);
        return b;
    };
    form_.tbnMeasureValuesShowPos =
        sign("tbnMeasureValuesShowPos", "Percent - Show Positives", false);
    form_.tbnMeasureValuesShowNeg =
        sign("tbnMeasureValuesShowNeg", "Percents - Show Negatives", true);
    // Positives is checked at start, so the group begins with one button checked;
    // nulValuesPanelsShow later follows the editor's flag.
    form_.tbnMeasureValuesShowPos->setChecked(true);
    form_.tbrMeasureValuesButtons->addSeparator();
    const auto shape = [](std::initializer_list<QPoint> points) {
        return shapeIcon(QPolygon(points));
    };
    // Shape points form polylines in y-down coordinates: Rising runs from (2,14) at the lower left
    // to (14,2) at the upper right, and Falling runs the other way.
    form_.tbnMeasureValuesLevel =
        tools.button("tbnMeasureValuesLevel", "Percents - Level", shape({{2, 8}, {14, 8}}),
                     tbnMeasureValuesLevelClick);
    form_.tbnMeasureValuesRising =
        tools.button("tbnMeasureValuesRising", "Percents - Rising", shape({{2, 14}, {14, 2}}),
                     tbnMeasureValuesRisingClick);
    form_.tbnMeasureValuesFalling =
        tools.button("tbnMeasureValuesFalling", "Percents - Falling", shape({{2, 2}, {14, 14}}),
                     tbnMeasureValuesFallingClick);
    form_.tbnMeasureValuesCurvingUp =
        tools.button("tbnMeasureValuesCurvingUp", "Percents - Curving Up",
                     shape({{2, 14}, {8, 12}, {12, 8}, {14, 2}}), tbnMeasureValuesCurvingUpClick);
    form_.tbnMeasureValuesCurvingDown =
        tools.button("tbnMeasureValuesCurvingDown", "Percents - Curving Down",
                     shape({{2, 2}, {4, 8}, {8, 12}, {14, 14}}), tbnMeasureValuesCurvingDownClick);
    form_.tbnMeasureValuesPeak =
        tools.button("tbnMeasureValuesPeak", "Percents - Peak", shape({{2, 14}, {8, 2}, {14, 14}}),
                     tbnMeasureValuesPeakClick);
    form_.tbnMeasureValuesValley =
        tools.button("tbnMeasureValuesValley", "Percents - Valley",
                     shape({{2, 2}, {8, 14}, {14, 2}}), tbnMeasureValuesValleyClick);
    form_.tbnMeasureValuesRandom = tools.button("tbnMeasureValuesRandom", "Percents - Random",
                                                shape({{2, 9}, {5, 3}, {8, 12}, {11, 5}, {14, 10}}),
                                                tbnMeasureValuesRandomClick);
    form_.tbrMeasureValuesButtons->addSeparator();
    form_.tbrMeasureValuesButtons->addWidget(
        new QLabel(QStringLiteral("Scale: 0 .."), form_.tstMeasureValues));
    form_.cbxMeasureValuesScale = new QComboBox(form_.tstMeasureValues);
    form_.cbxMeasureValuesScale->setObjectName(QStringLiteral("cbxMeasureValuesScale"));
    // Filled before the signal below is connected, so the first addItem, which makes index 0
    // current, calls no handler.
    for (const char* item : kMeasureValuesScaleTexts) {
        form_.cbxMeasureValuesScale->addItem(QString::fromUtf8(item));
    }
    form_.tbrMeasureValuesButtons->addWidget(form_.cbxMeasureValuesScale);
    form_.tbrMeasureValuesButtons->addWidget(
        new QLabel(QStringLiteral("%"), form_.tstMeasureValues));
    connect(form_.cbxMeasureValuesScale, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) {
                cbxMeasureValuesScaleChange(form_.editors, index);
                // The viewport is repainted so the cells are drawn again after the scale changes.
                form_.sgdMeasureValues->viewport()->update();
            });
    const auto zoom = [this, &tools](const char* name, const char* hint, bool in) {
        return tools.button(name, hint, dimsCatsExpandIcon(in), [this, in](EditorState& e) {
            (in ? tbnMeasureValuesScaleZoomInClick : tbnMeasureValuesScaleZoomOutClick)(e);
            // When the zoom handler has moved intMeasureValuesScaleIndex, this emits
            // currentIndexChanged, so the handler above runs with the new index and repaints; an
            // unchanged index emits nothing.
            form_.cbxMeasureValuesScale->setCurrentIndex(e.intMeasureValuesScaleIndex);
        });
    };
    form_.tbnMeasureValuesScaleZoomIn =
        zoom("tbnMeasureValuesScaleZoomIn", "Percents - Zoom In", true);
    form_.tbnMeasureValuesScaleZoomOut =
        zoom("tbnMeasureValuesScaleZoomOut", "Percents - Zoom Out", false);
}

void MeasureValuesPane::nulMeasureValuesViewsConnect(const GridBitmaps& bitmaps) {
    // The grid stores a pointer, so the bitmaps must outlive it; MainPanes destroys them last.
    form_.sgdMeasureValues->setBitmaps(&bitmaps);
    form_.pmuMeasureValues = pmuEditorMenuCreate(
        form_, "pmuMeasureValues", "pmuMeasureValuesEditItem", form_.pmuMeasureValuesEditItem);
    connect(form_.pmuMeasureValuesEditItem, &QAction::triggered, this,
            [this] { pmuMeasureValuesEditItemClick(form_.editors); });
    nulEditorMenuPopupOn(*form_.pmuMeasureValues, *form_.sgdMeasureValues);

    // Unlike the irregularities grid, this grid also takes double-clicks.
    nulEditorGridConnect(*form_.sgdMeasureValues, form_.editors,
                         {.keyDown = sgdMeasureValuesKeyDown,
                          .keyPress = sgdMeasureValuesKeyPress,
                          .mouseDown = sgdMeasureValuesMouseDown,
                          .mouseMove = sgdMeasureValuesMouseMove,
                          .dblClick = sgdMeasureValuesDblClick,
                          .exit = [](EditorState& e) { e.sgdMeasureValuesExit(); },
                          .drawCell = sgdMeasureValuesDrawCell});
    form_.editors.onPanelsChanged = [this] { nulValuesPanelsShow(); };
}

void MeasureValuesPane::nulValuesPanelsShow() {
    // The sign buttons follow the sign shown, which a newly opened model resets.
    (form_.editors.flgMeasureValuesShowNegatives ? form_.tbnMeasureValuesShowNeg
                                                 : form_.tbnMeasureValuesShowPos)
        ->setChecked(true);
    // indexOf finds each page by its widget, so this works whichever tabs are already hidden;
    // MainPanes first calls it after both tabs are added.
    form_.pclValues->setTabVisible(form_.pclValues->indexOf(form_.tstMeasureValues),
                                   form_.editors.flgMeasureValuesPageShown);
    form_.pclValues->setTabVisible(form_.pclValues->indexOf(form_.tstIrregularities),
                                   form_.editors.flgIrregularitiesPageShown);
    form_.pclValues->setVisible(form_.editors.flgValuesPanelShown);
    const int buttons = static_cast<int>(form_.tbrMeasureValuesButtons->actions().size());
    // The range from 0 to the action count covers every action the tool bar holds, separators and
    // embedded widgets' actions included.
    nulToolButtonsEnable(*form_.tbrMeasureValuesButtons, 0, buttons,
                         form_.editors.flgMeasureValuesButtonsEnabled);
    form_.cbxMeasureValuesScale->setEnabled(form_.editors.flgMeasureValuesButtonsEnabled);
    const std::string notKept = strMeasureValuesNotKeptText(form_.editors);
    form_.lblMeasureValuesNotKept->setText(QString::fromStdString(notKept));
    // An empty text hides the note rather than showing an empty label.
    form_.lblMeasureValuesNotKept->setVisible(!notKept.empty());
    // The place the hidden panel leaves says why.
    form_.lblValuesPanelHidden->setText(
        QString::fromStdString(strValuesPanelHiddenReason(form_.editors)));
    // Set opposite to pclValues above, so the label fills the lower panel's place exactly when the
    // tabs are hidden.
    form_.lblValuesPanelHidden->setVisible(!form_.editors.flgValuesPanelShown);
}

}  // namespace vantorell
