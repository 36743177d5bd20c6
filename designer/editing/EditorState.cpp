/*
 * Builds the editors' shared state and wires its parts together. The constructor sets up the
 * measures and measure values grids, fills the measure type lists, and installs the callbacks
 * through which the grid, tree and panel events reach the editor functions; the lambdas capture
 * this, which is why the object cannot be copied. The free functions then act through those
 * callbacks and skip any that is empty. The clocks and the random source are std::function values,
 * so tests can swap them.
 */
#include "designer/editing/EditorState.h"

#include <memory>
#include <random>

#include "designer/editing/DimsCatsEditor.h"
#include "designer/editing/DimsCatsRename.h"
#include "designer/editing/IrregularitiesCells.h"
#include "designer/editing/MeasureValuesCells.h"
#include "designer/editing/MeasureValuesEditor.h"
#include "designer/editing/MeasureValuesPanels.h"
#include "designer/editing/MeasuresCells.h"
#include "designer/editing/MeasuresGrid.h"
#include "designer/editing/grid/GridRows.h"

namespace vantorell {
namespace {

// The engine is held by a shared_ptr, so every copy of the returned function draws from one
// sequence instead of each copy advancing its own state. With bound 6, each call yields a value
// from 0 to 5.
std::function<int(int)> clockSeededRandom() {
    const auto seed = static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count());
    auto engine = std::make_shared<std::mt19937>(seed);
    return
        [engine](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(*engine); };
}

}  // namespace

EditorState::EditorState()
    : elapsedClock([] { return std::chrono::steady_clock::now(); }),
      localClock(localTimeNow),
      randomNumber(clockSeededRandom()) {
    nulSgdMeasuresHeadingsSet(sgdMeasures);
    nulGridClear(sgdMeasures);
    // The current cell starts in column 0 on the first data row, below the heading rows.
    sgdMeasures.setCurrentCell(0, sgdMeasures.fixedRows());
    // The items are added in array order, so an item's index in the list is its position in
    // kMeasureTypeTexts.
    for (const char* text : kMeasureTypeTexts) {
        cbxMeasuresType.addItem(text);
    }
    for (const char* text : kMeasureIrregTypeTexts) {
        cbxMeasuresIrregType.addItem(text);
    }
    nulMeasuresCellsConnect(*this);
    nulIrregularitiesCellsConnect(*this);
    nulSgdMeasureValuesHeadingsSet(*this);
    nulGridClear(sgdMeasureValues);
    // Balancing starts at the first data row of the newly cleared grid.
    intBalanceRow = sgdMeasureValues.fixedRows();
    // Cell selection is passed to the editor function, and its return value goes back to the grid.
    sgdMeasureValues.onSelectCell = [this](int col, int row) {
        return sgdMeasureValuesSelectCell(*this, col, row);
    };
    // flgMeasureValuesShowNegatives is read each time the handler runs, not when it is installed.
    sgdMeasureValuesExit = [this] {
        nulSgdMeasureValuesSave(*this, flgMeasureValuesShowNegatives);
    };
    // This is the default chooser; nulMeasureValuesAndIrregularitiesSetPanels clears the node
    // lists only when this has been emptied.
    measureValuesAndIrregularitiesPanelsSet = [this] {
        nulMeasureValuesAndIrregularitiesChoosePanels(*this);
    };
    // Every in-place edit of a name passes the tree editor's checks before the node takes it.
    tvwDimsCats.onEdited = [this](TreeNode& node, std::string& text) {
        tvwDimsCatsEdited(*this, node, text);
    };
    tvwDimsCats.onDeletion = tvwDimsCatsDeletion;
}

// The text is stored even when no listener is set, so statusText() always returns the latest
// value.
void EditorState::setStatusText(const std::string& text) {
    strStatusText_ = text;
    if (onStatusTextChanged) {
        onStatusTextChanged();
    }
}

// The hourglass goes off in the destructor, so it also goes off when the scope is left by an
// exception.
BusyCursor::BusyCursor(EditorState& editors) : editors_(editors) {
    if (editors_.onBusyCursor) {
        editors_.onBusyCursor(true);
    }
}

BusyCursor::~BusyCursor() {
    if (editors_.onBusyCursor) {
        editors_.onBusyCursor(false);
    }
}

void nulGridsSaveValues(EditorState& editors) {
    if (editors.tvwDimsCats.selected() != nullptr) {
        editors.tvwDimsCats.endEdit(false);
    }
    // A code being edited belongs to a node the command may move or delete.
    if (editors.lvwDimsCats.onEndEdit) {
        editors.lvwDimsCats.onEndEdit();
    }
    // The three handlers run in a fixed order, and an empty one is skipped.
    for (const auto* exit : {&editors.sgdMeasuresExit, &editors.sgdMeasureValuesExit,
                             &editors.sgdIrregularitiesExit}) {
        if (*exit) {
            (*exit)();
        }
    }
}

void nulMeasureValuesAndIrregularitiesSetPanels(EditorState& editors) {
    if (editors.measureValuesAndIrregularitiesPanelsSet) {
        editors.measureValuesAndIrregularitiesPanelsSet();
        return;
    }
    editors.lstMeasureValuesNodes.clear();
    editors.lstIrregularitiesNodes.clear();
}

std::tm localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills this local copy rather than a shared static buffer.
    localtime_r(&now, &local);
    return local;
}

}  // namespace vantorell
